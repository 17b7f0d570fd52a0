// The best results of one level: ten rows of a name and a score, best
// first, kept whole in per-user file level x 5 + 100 (340 bytes: ten names
// of 30 bytes, each NUL-terminated with zeros after it, then ten signed
// 32-bit little-endian scores). A score of 0 marks an empty row.
//
// With the order used here (higher is better) the scores fall from row 1
// to row 10 and equal scores keep the order they were entered in: a new
// result goes below every equal one, so a result equal to the tenth row
// ranks below it and is not entered.
#pragma once
#include <cstdint>

#include "match/result.h"
#include "match/settings.h"

struct IResources;

struct ITop10Table {
    enum { ROWS = 10, NAME_SIZE = 30, NAME_LIMIT = NAME_SIZE - 1, RECORD_SIZE = 340, SCORES_AT = 300 };
    // No running total comes near it; a stored score beyond it is damage.
    static constexpr int32_t SCORE_LIMIT = GSettings::TOTAL_SCORE_LIMIT;
    // Above it, a lower-is-better table skips its empty rows.
    static constexpr int32_t EMPTY_ROW_LIMIT = 10000000;

    char name[ROWS][NAME_SIZE] = {};
    int32_t score[ROWS] = {};

    // Every name "Empty" in the resources' language (the empty text without
    // resources), every score 0.
    void reset(const IResources* res);
    // 0 for a score of 0. Order > 0 (higher is better): 1 when the score is
    // at least the tenth. Order <= 0: 1 when at most the tenth, or the tenth
    // row is empty.
    int qualifies(int32_t value, int order) const;
    // Enters a qualifying result below the rows that are as good; the name
    // is cut to 29 characters, an empty one becomes "Anonymous" (the
    // language's word with resources). A result ranking below row 10
    // changes nothing.
    void insert(const char* newName, int32_t value, int order, const IResources* res);

    // The 340-byte record.
    void write(uint8_t* bytes) const;
    // Reads the record, checked: every name is cut to its field and keeps
    // only bytes the font draws; a score outside 0..SCORE_LIMIT reads as 0.
    void read(const uint8_t* bytes);
    // Reads per-user file n; true when read whole. Otherwise the table stays as it was.
    bool load(int fileNumber);
    // Writes per-user file n; true when written whole (the old file stays otherwise).
    bool save(int fileNumber) const;

    // Keeps the bytes of a name that the bitmap font draws (the blank,
    // 33-126 and the code-page letters 128-255) and cuts it to `limit`
    // characters, in place.
    static void cleanName(char* text, int limit);
};

// The tables of every level in the per-user folder, as a finished match's
// result is entered into them. A level without a readable file counts as
// ten rows named "Empty" in the resources' language; an entry's empty name
// is "Anonymous" in every language.
class ITop10Files : public GResultTables {
public:
    explicit ITop10Files(const IResources* res) : resources(res) {}
    // The level's table as its file holds it, or the ten "Empty" rows.
    ITop10Table table(uint8_t level) const;
    bool qualifies(uint8_t level, int32_t total) override;
    bool enter(uint8_t level, const char* name, int32_t total) override;

private:
    const IResources* resources;
};
