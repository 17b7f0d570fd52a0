/*
 * Translates between the game's key codes and X keysyms through one table, whose rows give a code,
 * the keysym it maps to and, for letters, a second keysym that also maps to it.
 */
#include "engine/platform.h"

namespace {

struct KeyRow {
    uint32_t code;
    uint32_t keysym;       // the one keysymFromKeyCode gives
    uint32_t otherKeysym;  // the lower-case letter, or 0
};

const KeyRow keyTable[] = {
    {KEY_HOME, 0xFF50, 0},      {KEY_UP, 0xFF52, 0},        {KEY_PAGE_UP, 0xFF55, 0},
    {KEY_LEFT, 0xFF51, 0},      {KEY_RIGHT, 0xFF53, 0},     {KEY_END, 0xFF57, 0},
    {KEY_DOWN, 0xFF54, 0},      {KEY_PAGE_DOWN, 0xFF56, 0}, {KEY_SPACE, 0x20, 0},
    {KEY_ENTER, 0xFF0D, 0},     {KEY_ESCAPE, 0xFF1B, 0},    {KEY_BACKSPACE, 0xFF08, 0},
    {KEY_DELETE, 0xFFFF, 0},    {KEY_W, 0x57, 0x77},        {KEY_A, 0x41, 0x61},
    {KEY_D, 0x44, 0x64},        {KEY_S, 0x53, 0x73},        {KEY_X, 0x58, 0x78},
    {KEY_PAUSE, 0x13, 0},
};

}  // namespace

uint32_t keyCodeFromKeysym(uint32_t keysym) {
    // Either keysym of a letter row gives its code, as 0x57 and 0x77 both give KEY_W; a keysym in
    // no row gives KEY_NONE.
    for (const KeyRow& row : keyTable)
        if (row.keysym == keysym || (row.otherKeysym != 0 && row.otherKeysym == keysym)) return row.code;
    return KEY_NONE;
}

uint32_t keysymFromKeyCode(uint32_t code) {
    // Only the row's first keysym is given back, and 0 for a code not listed.
    for (const KeyRow& row : keyTable)
        if (row.code == code) return row.keysym;
    return 0;
}
