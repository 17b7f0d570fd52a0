// The best-results table: its order, its record and its file.
#include "interface/top10.h"

#include <cstring>

#include "engine/platform.h"
#include "engine/text.h"
#include "interface/language.h"
#include "match/resources.h"

namespace {

// Item numbers in the resources' text table for an empty row's name and for the word that replaces
// an empty entered name.
enum : int { TEXT_EMPTY = 10, TEXT_ANONYMOUS = 11 };

const char FIXED_ANONYMOUS[] = "Anonymous";


// Bytes 0-31 would draw skin and sprite pictures, 127 has no glyph.
bool drawable(uint8_t c) { return c >= ' ' && c != 127; }

}  // namespace

// Compacts in place: kept never passes i, so each byte is read before it can be overwritten. At
// most limit bytes are kept and then a terminator is written, so the buffer needs limit + 1 bytes.
void ITop10Table::cleanName(char* text, int limit) {
    if (!text) return;
    int kept = 0;
    for (int i = 0; text[i] && kept < limit; ++i)
        if (drawable(uint8_t(text[i]))) text[kept++] = text[i];
    text[kept] = 0;
}

void ITop10Table::reset(const IResources* res) {
    memset(name, 0, sizeof name);
    for (int i = 0; i < ROWS; ++i) {
        textCopyN(name[i], res ? itemText(res, TEXT_EMPTY) : "", NAME_LIMIT);
        score[i] = 0;
    }
}

// Only the tenth row is compared. With higher-is-better and a tenth score of 500, a value of 500
// gives 1 and 499 gives 0.
int ITop10Table::qualifies(int32_t value, int order) const {
    if (value == 0) return 0;
    if (order > 0) return value >= score[ROWS - 1] ? 1 : 0;
    return value <= score[ROWS - 1] || score[ROWS - 1] == 0 ? 1 : 0;
}

void ITop10Table::insert(const char* newName, int32_t value, int order, const IResources* res) {
    if (value == 0 || !qualifies(value, order)) return;
    int row = ROWS;
    if (order > 0) {
        // One past the last row at least as good.
        row = 0;
        for (int i = 0; i < ROWS; ++i)
            if (score[i] >= value) row = i + 1;
    } else {
        // Lower-is-better: the result goes at the first row scoring at least as much; an empty row
        // takes it only up to EMPTY_ROW_LIMIT.
        for (int i = 0; i < ROWS; ++i) {
            if (score[i] != 0 ? score[i] >= value : value <= EMPTY_ROW_LIMIT) {
                row = i;
                break;
            }
        }
    }
    // Row 10 means the result ranks below every row, so the table stays unchanged.
    if (row >= ROWS) return;
    // Copies run from the bottom so each one reads a row not yet overwritten; the old tenth row
    // drops out.
    for (int j = ROWS - 1; j > row; --j) {
        score[j] = score[j - 1];
        memcpy(name[j], name[j - 1], NAME_SIZE);
    }
    // Zeroing first leaves the tail of the field zero after a shorter name.
    memset(name[row], 0, NAME_SIZE);
    const char* shown = newName && newName[0] ? newName : (res ? itemText(res, TEXT_ANONYMOUS) : FIXED_ANONYMOUS);
    textCopyN(name[row], shown, NAME_LIMIT);
    score[row] = value;
}

void ITop10Table::write(uint8_t* bytes) const {
    memset(bytes, 0, RECORD_SIZE);
    for (int i = 0; i < ROWS; ++i) {
        // Nothing after the terminator: the rest of the field stays zero.
        for (int j = 0; j < NAME_LIMIT && name[i][j]; ++j) bytes[i * NAME_SIZE + j] = uint8_t(name[i][j]);
        const uint32_t v = uint32_t(score[i]);
        // Row i's score takes bytes 300 + 4i to 303 + 4i, lowest byte first; row 2 uses bytes
        // 308-311.
        for (int b = 0; b < 4; ++b) bytes[SCORES_AT + i * 4 + b] = uint8_t(v >> (8 * b));
    }
}

void ITop10Table::read(const uint8_t* bytes) {
    memset(name, 0, sizeof name);
    for (int i = 0; i < ROWS; ++i) {
        for (int j = 0; j < NAME_LIMIT && bytes[i * NAME_SIZE + j]; ++j) name[i][j] = char(bytes[i * NAME_SIZE + j]);
        cleanName(name[i], NAME_LIMIT);
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= uint32_t(bytes[SCORES_AT + i * 4 + b]) << (8 * b);
        const int32_t s = int32_t(v);
        // Stored bytes FF FF FF FF read as -1, outside the range, so that row becomes empty.
        score[i] = s >= 0 && s <= SCORE_LIMIT ? s : 0;
    }
}

bool ITop10Table::load(int fileNumber) {
    uint8_t bytes[RECORD_SIZE];
    if (!loadUserFile(fileNumber, bytes, RECORD_SIZE)) return false;
    // read runs only after a whole record has loaded, so a failed load leaves the table as it was.
    read(bytes);
    return true;
}

bool ITop10Table::save(int fileNumber) const {
    uint8_t bytes[RECORD_SIZE];
    write(bytes);
    return saveUserFile(fileNumber, bytes, RECORD_SIZE);
}

ITop10Table ITop10Files::table(uint8_t level) const {
    ITop10Table t;
    t.reset(nullptr);
    if (!t.load(GSettings::top10FileNumber(level))) t.reset(resources);
    return t;
}

// An order of 1 means higher is better, as in enter.
bool ITop10Files::qualifies(uint8_t level, int32_t total) { return table(level).qualifies(total, 1) != 0; }

bool ITop10Files::enter(uint8_t level, const char* name, int32_t total) {
    ITop10Table t = table(level);
    // No text table: an empty name is "Anonymous" in every language.
    t.insert(name, total, 1, nullptr);
    // A failed write keeps the older file and is said on stderr by the save.
    return t.save(GSettings::top10FileNumber(level));
}
