// The text table: every text the dialogs and menus show, as 100 numbered
// items in the current language (0 English, 1 French).
//
// Screens fetch their texts by number each time they are built, so a new
// select changes what is built from then on. French texts are bytes of code
// page 850; the bitmap font draws each byte as the glyph of that number.
#pragma once
#include <cstdint>

#include "engine/base.h"

// Items read in several places.
enum : int {
    TXT_OPTIONS = 4,
    TXT_HELP = 5,
    TXT_TOP10 = 6,
    TXT_EXIT = 9,
    TXT_PUBLISH = 12,
    TXT_CLEAR = 13,
    TXT_EASYRIDE = 14,  // the level names are TXT_EASYRIDE + level
    TXT_NOVICE = 15,
    TXT_EXPERT = 16,
    TXT_MASTER = 17,
    TXT_WORLD_CUP = 18,
    TXT_OK = 25,
    TXT_CANCEL = 26,
    TXT_PICK_GAME = 30,
    TXT_ABOUT = 39,
    TXT_STATISTICS = 67,
    TXT_LANGUAGE = 73,
};

enum : int { LANGUAGE_ENGLISH = 0, LANGUAGE_FRENCH = 1 };

// One filled item of a language: its number and its text.
struct GLanguageItem {
    int16_t item;
    const char* text;
};

class GLanguage : public CBase {
public:
    enum { SLOT_COUNT = 100, EMPTY_ITEM = 81 };

    // A new table with English selected.
    static GLanguage* create();
    GLanguage();
    ~GLanguage() override;
    GLanguage(const GLanguage&) = delete;
    GLanguage& operator=(const GLanguage&) = delete;

    // Empty slots, then English.
    void init();
    // Fills the items of language 0 or 1; any other value leaves every item
    // empty. Texts fetched before stay valid only until this call.
    void select(int language);
    // The text of item n, or the empty text for an empty slot or a number
    // outside 0-99.
    const char* text(int n) const;
    // Frees every text and empties all slots.
    void clear();

    // The filled items of language 0 or 1 in item order (count 0 for any
    // other language).
    static const GLanguageItem* items(int language, int& count);

private:
    char* slots[SLOT_COUNT] = {};

    void store(int n, const char* text);
};

struct IResources;
// Text item n of the shared record's table, or the empty text without one.
const char* itemText(const IResources* resources, int n);
