#include "match/sprite_text.h"

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "match/random.h"

namespace {

// Glyph indices of the character codes 33 ('!') to 92 ('\'), letters
// already folded to upper case. Signs without a glyph of their own borrow
// one: '!' the 4, '$' the 5, the rest the A.
const uint8_t glyphTable[60] = {
    30, 42, 0,  31, 0,  0,  0,  44, 45, 43,  // ! " # $ % & ' ( ) *
    0,  38, 36, 37, 39,                      // + , - . /
    26, 27, 28, 29, 30, 31, 32, 33, 34, 35,  // 0-9
    40, 0,  0,  0,  0,  0,  41,              // : ; < = > ? @
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,   // A-J
    10, 11, 12, 13, 14, 15, 16, 17, 18, 19,  // K-T
    20, 21, 22, 23, 24, 25,                  // U-Z
    0,  46,                                  // [ backslash
};

}  // namespace

int glyphIndex(uint8_t charMode, uint8_t c) {
    if (charMode == 0) {
        if (c >= 'a' && c <= 'z') c = uint8_t(c - 'a' + 'A');
        // Codes the table does not cover show the hyphen, a glyph every
        // font of the game has.
        if (c < 33 || c > 92) return GLYPH_INDEX_HYPHEN;
        return glyphTable[c - 33];
    }
    if (charMode == 255) {
        if (c >= '0' && c <= '9') return c - 16;
        if (c >= 192) return c - 192;
        return 0;
    }
    return 0;
}

GString* GString::create(uint8_t charMode, int capacity) {
    GString* string = new GString;
    onNew(string);
    string->init(charMode, capacity);
    return string;
}

GString::~GString() {
    if (!glyphs) return;
    for (int i = 0; i < glyphs->count; ++i) delete glyphs->items[i];
    delete glyphs;
}

void GString::init(uint8_t mode, int capacity) {
    if (glyphs) {
        for (int i = 0; i < glyphs->count; ++i) delete glyphs->items[i];
        delete glyphs;
        glyphs = nullptr;
    }
    charMode = mode;
    glyphCount = 0;
    // glyphCount is a byte: no text is longer than 255 glyphs.
    if (capacity > 255) capacity = 255;
    if (capacity <= 0) return;
    glyphs = new OClipList(capacity);
    for (int i = 0; i < capacity; ++i) {
        GChar* g = new GChar;
        g->setState(GLYPH_HIDDEN);
        glyphs->append(g);
    }
}

void GString::setState(uint8_t value) {
    if (!glyphs) return;
    state = value;
    const bool delayed = value == GLYPH_SHOWING || value == GLYPH_HIDING;
    for (int i = 0; i < glyphCount; ++i) {
        GChar* g = glyph(i);
        if (g->state == GLYPH_SPACE) continue;
        if (delayed) g->delay = int8_t(seedPointer ? nextRandom(*seedPointer) % 30 : 0);
        g->setState(value);
    }
}

void GString::onTick() {
    if (!glyphs) return;
    // True when every glyph of the text but the blanks is in the state.
    auto all = [this](uint8_t s) {
        for (int i = 0; i < glyphCount; ++i) {
            const uint8_t st = glyph(i)->state;
            if (st != s && st != GLYPH_SPACE) return false;
        }
        return true;
    };
    if (state == GLYPH_SHOWING && all(GLYPH_SHOW_WAIT)) state = GLYPH_SHOW_WAIT;
    if ((state == GLYPH_SHOWING || state == GLYPH_SHOW_WAIT) && all(GLYPH_SHOWN)) state = GLYPH_SHOWN;
    if (state == GLYPH_HIDING && all(GLYPH_HIDE_WAIT)) state = GLYPH_HIDE_WAIT;
    if ((state == GLYPH_HIDING || state == GLYPH_HIDE_WAIT) && all(GLYPH_HIDDEN)) state = GLYPH_HIDDEN;
    for (int i = 0; i < glyphCount; ++i)
        if (glyph(i)->state != GLYPH_SPACE) glyph(i)->onTick();
}

void GString::attachTo(OEngine* engine, OResourceBank*) {
    if (!glyphs || !engine || !engine->clips) return;
    for (int i = 0; i < glyphs->count; ++i) {
        glyph(i)->wasVisible = 0;
        engine->clips->append(glyph(i));
    }
}

void GString::moveTo(int32_t newX, int32_t newY) {
    const int64_t dx = int64_t(newX) - x, dy = int64_t(newY) - y;
    GControl::moveTo(newX, newY);
    if (!glyphs) return;
    for (int i = 0; i < glyphCount; ++i) {
        GChar* g = glyph(i);
        g->x = int32_t(g->x + dx);
        g->y = int32_t(g->y + dy);
    }
}

void GString::setEnabled(bool flag) { GControl::setEnabled(flag); }

void GString::clear() {
    if (!glyphs) return;
    for (int i = 0; i < glyphs->count; ++i) glyph(i)->setState(GLYPH_HIDDEN);
    glyphCount = 0;
}

void GString::setText(const char* text, GFont* f) {
    if (!glyphs) return;
    clear();
    font = f;
    if (!f || !f->bank || !text) return;
    const OResourceBank& bank = *f->bank;
    const int cell = f->firstFrame + GLYPH_INDEX_W;
    int w = 0, blanks = 0;
    for (const char* p = text; *p && glyphCount < glyphs->count; ++p) {
        GChar* g = glyph(glyphCount);
        const uint8_t c = uint8_t(*p);
        if (c == ' ') {
            g->setState(GLYPH_SPACE);
            ++blanks;
            w += f->blankWidth + f->letterSpacing;
        } else {
            const int image = f->firstFrame + glyphIndex(charMode, c);
            g->frame = image * 256;
            g->setState(state);
            const int measured = f->fixedWidth ? cell : image;
            w += f->letterSpacing + (f->vertical ? bank.height(measured) : bank.width(measured));
        }
        ++glyphCount;
    }
    layOut(w, blanks);
    width = int16_t(w);
}

void GString::setNumber(int32_t number, GFont* f) {
    char digits[12];
    intToText(digits, number);
    setText(digits, f);
}

// Places the glyphs of the text: the box of the text by the font's
// alignment, then a pen from its start that every glyph advances. A
// vertical font runs the pen down a column as wide as the W cell.
void GString::layOut(int textWidth, int blanks) {
    const GFont& f = *font;
    const OResourceBank& bank = *f.bank;
    const bool vertical = f.vertical != 0;
    const int cell = f.firstFrame + GLYPH_INDEX_W;
    const int px = x >> 8, py = y >> 8;
    const int lineHeight = bank.height(f.firstFrame + GLYPH_INDEX_ZERO);
    const int boxWidth = vertical ? bank.width(cell) : textWidth;
    const int boxHeight = vertical ? textWidth : lineHeight;

    // Justified text (and an unknown alignment) keeps the box it had,
    // which is the hit box without its margin.
    int x1 = hitBox.left + 3, y1 = hitBox.top + 3, x2 = hitBox.right - 3, y2 = hitBox.bottom - 3;
    int blankAdvance = f.blankWidth + f.letterSpacing;
    switch (f.alignment) {
    case 0: x1 = px, y1 = py, x2 = px + boxWidth, y2 = py + boxHeight; break;
    // Halves of whole pixels taken off the 24.8 position leave its whole part
    // less the halves.
    case 1:
        x1 = px - boxWidth / 2, y1 = py - boxHeight / 2, x2 = px + boxWidth / 2, y2 = py + boxHeight / 2;
        break;
    case 2: x1 = px - boxWidth, y1 = py, x2 = px, y2 = py + boxHeight; break;
    case 3: x1 = px, y1 = py - boxHeight, x2 = px + boxWidth, y2 = py; break;
    case 4: x1 = px - boxWidth, y1 = py - boxHeight, x2 = px, y2 = py; break;
    case 5: {
        const int stretch = (vertical ? y2 - y1 : x2 - x1) - textWidth;
        const int wider = f.letterSpacing + (blanks >= 2 ? stretch / blanks : stretch);
        if (wider > blankAdvance) blankAdvance = wider;
        break;
    }
    default: break;
    }

    int64_t pen = vertical ? y1 : x1;
    for (int i = 0; i < glyphCount; ++i) {
        GChar* g = glyph(i);
        g->x = int32_t((vertical ? x1 : pen) * 256);
        g->y = int32_t((vertical ? pen : y1) * 256);
        if (g->state == GLYPH_SPACE) {
            pen += blankAdvance;
        } else {
            const int measured = f.fixedWidth ? cell : g->image();
            pen += f.letterSpacing + (vertical ? bank.height(measured) : bank.width(measured));
        }
    }
    hitBox = ORect(x1 - 3, y1 - 3, x2 + 3, y2 + 3);
}
