// The best-results table through its real load path, then the "Top 10"
// window that shows it.
//
// The input is the table's per-user file as it lies on disk (scrambled),
// written into a per-user folder of the process's own. The loader reads the
// first 340 bytes only; the byte after them, which no loader reads, chooses
// the level (and so the file number and its scrambling) and the language.
// A short file must read as missing and leave the table alone; a whole one
// must give names the font draws, cut to their field, and scores in range,
// the same again through the real save and another load, and through
// inserting results. The window then reads the same file and draws it, over
// the build's real archive, and closes on Escape.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "fuzz.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

class Manager : public IWndManager {
public:
    Manager() { openHeadless(640, 480); }
};

Manager& manager() {
    static Manager* m = [] {
        textCopy(dataDirectory, fuzz::buildDataDirectory());
        textCopy(userDirectory, fuzz::scratchDirectory().c_str());
        return new Manager;
    }();
    return *m;
}

void checkTable(const ITop10Table& t) {
    for (int i = 0; i < ITop10Table::ROWS; ++i) {
        const int length = int(strnlen(t.name[i], ITop10Table::NAME_SIZE));
        FUZZ_CHECK(length <= ITop10Table::NAME_LIMIT);
        for (int j = 0; j < length; ++j) {
            const uint8_t c = uint8_t(t.name[i][j]);
            FUZZ_CHECK(c >= ' ' && c != 127);
        }
        FUZZ_CHECK(t.score[i] >= 0 && t.score[i] <= ITop10Table::SCORE_LIMIT);
    }
}

bool sameRecord(const ITop10Table& a, const ITop10Table& b) {
    uint8_t x[ITop10Table::RECORD_SIZE], y[ITop10Table::RECORD_SIZE];
    a.write(x);
    b.write(y);
    return memcmp(x, y, sizeof x) == 0;
}

// The window as the main menu opens it: what its rows show is the table
// (ten "Empty" rows for a file that cannot be read).
void showTheWindow(IWndManager& m, const ITop10Table& shown) {
    ITop10Wnd* window = ITop10Wnd::create(&m, CMD_NONE);
    FUZZ_CHECK(window != nullptr);
    m.pushDialog(window);
    for (int i = 0; i < 10 && window->state != DIALOG_ACTIVE; ++i) m.onTick(30);
    FUZZ_CHECK(window->state == DIALOG_ACTIVE);
    for (int i = 0; i < ITop10Wnd::ROWS; ++i) {
        FUZZ_CHECK(strcmp(window->names[i]->text, shown.name[i]) == 0);
        char score[12];
        if (shown.score[i] == 0)
            textCopy(score, "-");
        else
            intToText(score, shown.score[i]);
        FUZZ_CHECK(strcmp(window->scores[i]->text, score) == 0);
    }
    m.onKeyDown(keysymFromKeyCode(KEY_ESCAPE));
    m.onKeyUp(keysymFromKeyCode(KEY_ESCAPE));
    for (int i = 0; i < 40 && m.topDialog() == window; ++i) m.onTick(30);
    FUZZ_CHECK(m.topDialog() != window);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IWndManager& m = manager();
    GSettings& settings = *m.resources->settings;
    const uint8_t choice = size > size_t(ITop10Table::RECORD_SIZE) ? data[ITop10Table::RECORD_SIZE] : 0;
    settings.level = uint8_t(choice % 5);
    settings.language = uint8_t(choice / 5 % 2);
    m.resources->language->select(settings.language);
    const int number = settings.top10FileNumber();
    char path[1100];
    userFilePath(number, path, sizeof path);
    FUZZ_CHECK(fuzz::writeFile(path, data, size));

    ITop10Table table;
    const ITop10Table untouched = table;
    if (!table.load(number)) {
        FUZZ_CHECK(size < size_t(ITop10Table::RECORD_SIZE));
        FUZZ_CHECK(sameRecord(table, untouched));
        table.reset(m.resources);
    } else {
        FUZZ_CHECK(size >= size_t(ITop10Table::RECORD_SIZE));
        checkTable(table);
        FUZZ_CHECK(table.save(number));
        ITop10Table again;
        FUZZ_CHECK(again.load(number));
        FUZZ_CHECK(sameRecord(again, table));
    }
    showTheWindow(m, table);

    // Results entered into what was read keep the table whole.
    ITop10Table entered = table;
    const int32_t results[] = {std::min(entered.score[0] + 1, ITop10Table::SCORE_LIMIT), entered.score[9], 1, ITop10Table::SCORE_LIMIT, 0, -5};
    for (int32_t result : results) {
        entered.insert(result % 2 ? "" : "a name much longer than the twenty-nine characters", result, 1, m.resources);
        checkTable(entered);
    }
    return 0;
}
