// Measuring, page breaking and drawing of the formatted text.
//
// One reader of the markup (tokenAt) serves the three, so that they always
// agree on where a line ends: the drawing draws up to the `next` that the
// measuring reported, and the next line starts there.
//
// Every line moves the position on and every page holds at least one
// line, so a picture wider than the rectangle, or a rectangle too low for
// a single line, still ends the pagination: the picture stays on a line of
// its own. Positions are 32-bit offsets; nothing is read at or past the
// text's terminator.
#include "interface/formatted_text.h"

#include <algorithm>
#include <new>

#include "engine/align.h"
#include "engine/text.h"
#include "interface/drawing.h"
#include "interface/theme.h"

namespace {

enum TokenKind : uint8_t {
    TOKEN_NEWLINE,
    TOKEN_BLANK,
    TOKEN_TAB,
    TOKEN_PAGE_BREAK,
    TOKEN_GLYPH,           // value: the byte
    TOKEN_ALIGNMENT,       // value: ALIGN_*
    TOKEN_COLOUR,          // value: 0xRRGGBB
    TOKEN_DEFAULT_COLOUR,
    TOKEN_PICTURE,         // value: the bank image
    TOKEN_INLINE_IMAGE,    // value: NNN, the glyph image NNN + 12
    TOKEN_NOTHING,         // a dropped "#"
};

struct Token {
    TokenKind kind;
    int32_t length;  // bytes consumed, at least 1
    int32_t value;
};

// A picture number far beyond any bank: more digits change nothing.
constexpr int32_t PICTURE_NUMBER_LIMIT = 1 << 20;
// A kind of picture drawn faded (at full opacity here).
constexpr uint8_t IMAGE_FADED = 3;

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The markup item at pos (pos < length, length the offset of the terminator).
Token tokenAt(const uint8_t* t, int32_t length, int32_t pos) {
    const uint8_t c = t[pos];
    switch (c) {
    case '\n': return {TOKEN_NEWLINE, 1, 0};
    case ' ': return {TOKEN_BLANK, 1, 0};
    case '\t': return {TOKEN_TAB, 1, 0};
    case '^': {
        // Only with three characters after it; else it is a glyph itself.
        if (length - pos <= 3) return {TOKEN_GLYPH, 1, c};
        char digits[4];
        textCopyN(digits, reinterpret_cast<const char*>(t + pos + 1), 3);
        return {TOKEN_INLINE_IMAGE, 4, parseInt(digits)};
    }
    case '#': break;
    default: return {TOKEN_GLYPH, 1, c};
    }
    if (pos + 1 >= length) return {TOKEN_NOTHING, 1, 0};
    const uint8_t d = t[pos + 1];
    switch (d) {
    case '#': return {TOKEN_GLYPH, 2, '#'};
    case '!': return {TOKEN_PAGE_BREAK, 2, 0};
    case 't': return {TOKEN_TAB, 2, 0};
    case '~': return {TOKEN_ALIGNMENT, 2, ALIGN_CENTRE};
    case '-': return {TOKEN_ALIGNMENT, 2, ALIGN_JUSTIFY};
    case '<': return {TOKEN_ALIGNMENT, 2, ALIGN_LEFT};
    case '>': return {TOKEN_ALIGNMENT, 2, ALIGN_RIGHT};
    case 'c':
    case 'C': {
        const uint8_t e = pos + 2 < length ? t[pos + 2] : 0;
        if (e == 'd' || e == 'D') return {TOKEN_DEFAULT_COLOUR, 3, 0};
        if (e != '(') break;
        int32_t end = pos + 3;
        while (end < length && t[end] != ')') ++end;
        // Everything up to and including the ")" goes, or the rest of the text.
        const int32_t consumed = (end < length ? end + 1 : length) - pos;
        const uint32_t colour = uint32_t(parseHex(reinterpret_cast<const char*>(t + pos + 3)));
        return {TOKEN_COLOUR, consumed, int32_t(colour & 0xFFFFFF)};
    }
    case 'P':
    case 'p': {
        int32_t end = pos + 2;
        int32_t number = 0;
        for (; end < length && isDigit(t[end]); ++end)
            number = std::min(number * 10 + (t[end] - '0'), PICTURE_NUMBER_LIMIT);
        if (end == pos + 2) break;  // no digits: not a picture
        return {TOKEN_PICTURE, end - pos, number};
    }
    default: break;
    }
    // The "#" is dropped; the character after it is read normally.
    return {TOKEN_NOTHING, 1, 0};
}

// The theme's font and pictures as the measuring and the drawing need them.
struct Metrics {
    const ITheme* theme;
    int u;  // width of "!"

    explicit Metrics(const ITheme* t)
        : theme(t), u(t && t->bank ? t->bank->width(ITheme::IMAGE_FIRST_GLYPH) : 0) {}

    const OImage* glyph(uint8_t c) const { return theme ? theme->glyph(c) : nullptr; }
    const OImage* inlineImage(int32_t n) const { return theme ? theme->picture(n) : nullptr; }
    const OImage* picture(int32_t n) const { return theme && theme->bank ? theme->bank->image(n) : nullptr; }
};

// Room an image takes on a line; a missing image takes none.
int32_t advanceOf(const OImage* image) { return image ? image->width + 1 : 0; }

int32_t heightOf(const OImage* image) { return image ? image->height + 1 : 0; }

const uint8_t* bytesOf(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

int32_t skipBlanks(const uint8_t* t, int32_t length, int32_t pos) {
    while (pos < length && t[pos] == ' ') ++pos;
    return pos;
}

// Measures the line of t that starts at `from` within `limit` pixels.
void measureLine(const Metrics& m, const uint8_t* t, int32_t length, int32_t from, int32_t limit, ITextLine& line,
                 uint8_t& alignment) {
    line = ITextLine{};
    // The last place the line may break: the offset the next line would
    // start at and the width up to it. Only one with a width above 0 counts.
    int32_t breakAt = 0, breakWidth = 0;
    bool breakIsBlank = false;
    const int32_t start = skipBlanks(t, length, from);
    int32_t pos = start;
    // The first item is always taken, so every line moves the position on.
    while (pos < length && (line.width <= limit || pos == start)) {
        const Token token = tokenAt(t, length, pos);
        const int32_t after = pos + token.length;
        switch (token.kind) {
        case TOKEN_NEWLINE:
            line.next = after;
            line.endsWithNewline = 1;
            return;
        case TOKEN_PAGE_BREAK:
            line.next = after;
            line.endsPage = 1;
            return;
        case TOKEN_BLANK:
            line.width += 3 * m.u;
            line.blanks += 1;
            breakAt = after, breakWidth = line.width, breakIsBlank = true;
            break;
        case TOKEN_TAB:
            // A tab that does not fit is no place to break: the line ends
            // at the break before it, or keeps it when there is none.
            line.width += 12 * m.u;
            if (line.width <= limit) breakAt = after, breakWidth = line.width, breakIsBlank = false;
            break;
        case TOKEN_GLYPH: line.width += advanceOf(m.glyph(uint8_t(token.value))); break;
        case TOKEN_ALIGNMENT: alignment = uint8_t(token.value); break;
        case TOKEN_PICTURE: {
            const OImage* image = m.picture(token.value);
            line.width += advanceOf(image);
            line.height = std::max(line.height, heightOf(image));
            if (line.width > limit && breakWidth > 0) {
                line.width = breakWidth;
                line.next = breakAt;
                return;
            }
            if (line.width <= limit) breakAt = after, breakWidth = line.width, breakIsBlank = false;
            break;
        }
        case TOKEN_INLINE_IMAGE: {
            const OImage* image = m.inlineImage(token.value);
            const int32_t advance = advanceOf(image);
            if (line.width + advance > limit && breakWidth > 0) {
                line.width = breakWidth;
                line.next = breakAt;
                return;
            }
            if (line.width + advance <= limit) breakAt = pos, breakWidth = line.width, breakIsBlank = false;
            line.width += advance;
            line.height = std::max(line.height, heightOf(image));
            break;
        }
        case TOKEN_COLOUR:
        case TOKEN_DEFAULT_COLOUR:
        case TOKEN_NOTHING: break;
        }
        pos = after;
    }
    if (line.width <= limit) {
        // The text has ended: the next line starts past its end.
        line.next = pos + 1;
    } else if (breakWidth > 0 && breakIsBlank) {
        // The line ends before the blank; the next line starts at it and skips it.
        line.width = breakWidth - 3 * m.u;
        line.blanks -= 1;
        line.next = breakAt - 1;
    } else if (breakWidth > 0) {
        line.next = breakAt;
        line.width = breakWidth;
    } else {
        // A word longer than the line: the item that overflowed stays on it.
        line.next = pos;
    }
}

// Draws a bank picture by its kind; other kinds (paletted skins) draw nothing.
void drawPicture(OSurface* surface, const OImage* image, int x, int y) {
    switch (image->kind) {
    case IMAGE_OPAQUE: surface->drawOpaque(image, x, y); break;
    case IMAGE_KEYED: surface->drawKeyed(image, x, y); break;
    case IMAGE_MASKED: surface->drawAlpha(image, x, y); break;
    case IMAGE_FADED: surface->drawAlphaFaded(image, x, y, 255); break;
    case IMAGE_SHADOW: surface->drawShadow(image, x, y); break;
    default: break;
    }
}

}  // namespace

IText* IText::create(const ITheme* theme) { return makeControl<IText>(theme, 0); }

IText::~IText() {
    delete[] content;
    content = nullptr;
    delete[] pageStarts;
    pageStarts = nullptr;
}

void IText::setup(const char* text, const ORect& r, uint32_t firstPage) {
    IControl::setup(r, nullptr);
    setState(CONTROL_DISABLED);
    delete[] content;
    content = nullptr;
    contentLength = 0;
    if (text) {
        content = new (std::nothrow) char[size_t(textLength(text)) + 1];
        if (content) textCopy(content, text);
        if (content) contentLength = textLength(content);
    }
    paginate();
    page = 0;
    setPage(firstPage);
    dirty = 1;
}

int IText::setPage(uint32_t n) {
    if (n >= pageCount) return 0;
    page = n;
    dirty = 1;
    return 1;
}

int32_t IText::measureWidth(const char* text) const {
    if (!text) return 0;
    ITextLine line;
    uint8_t alignment = ALIGN_JUSTIFY;
    measureLine(Metrics(theme), bytesOf(text), textLength(text), 0, MEASURE_LIMIT, line, alignment);
    return line.width;
}

void IText::breakLine(int32_t from, ITextLine& line, uint8_t& alignment) const {
    measureLine(Metrics(theme), content ? bytesOf(content) : bytesOf(""), contentLength, from,
                int32_t(rect.right) - rect.left + 1, line, alignment);
}

uint32_t IText::countPages(uint32_t* starts) const {
    if (!content) return 0;
    const int32_t length = contentLength;
    uint32_t count = 0;
    int32_t pos = 0;
    uint8_t alignment = ALIGN_JUSTIFY;
    while (pos < length) {
        if (starts) starts[count] = uint32_t(pos);
        ++count;
        int32_t y = rect.top;
        bool first = true;
        while (pos < length) {
            ITextLine line;
            breakLine(pos, line, alignment);
            y += line.height;
            if (line.endsPage) {
                pos = line.next;
                break;
            }
            // A line that would reach the bottom 24 pixels opens the next
            // page, unless it is the page's only line.
            if (y > rect.bottom - 24 && !first) break;
            pos = line.next;
            first = false;
        }
    }
    if (starts) starts[count] = uint32_t(length);
    return count;
}

void IText::paginate() {
    delete[] pageStarts;
    pageStarts = nullptr;
    pageCount = 0;
    const uint32_t count = countPages(nullptr);
    if (count == 0) return;
    pageStarts = new (std::nothrow) uint32_t[count + 1];
    if (!pageStarts) return;
    countPages(pageStarts);
    pageCount = count;
}

void IText::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(theme->backgroundColour, rect);
    if (state == CONTROL_HIDDEN || !content || pageCount == 0 || page >= pageCount) return;
    const Metrics metrics(theme);
    const uint8_t* t = bytesOf(content);
    const int32_t length = contentLength;
    const uint32_t defaultColour = theme->textColour[0][CONTROL_NORMAL];

    // The state at the page's start: every alignment and colour before it.
    uint8_t alignment = ALIGN_JUSTIFY;
    uint32_t colour = defaultColour;
    const int32_t pageStart = int32_t(pageStarts[page]);
    for (int32_t pos = 0; pos < pageStart;) {
        const Token token = tokenAt(t, length, pos);
        if (token.kind == TOKEN_ALIGNMENT) alignment = uint8_t(token.value);
        if (token.kind == TOKEN_COLOUR) colour = uint32_t(token.value);
        if (token.kind == TOKEN_DEFAULT_COLOUR) colour = defaultColour;
        pos += token.length;
    }

    const int x1 = rect.left, x2 = rect.right, y2 = rect.bottom;
    const int32_t w = x2 - x1 + 1;
    if (rect.top > y2 - LINE_HEIGHT) return;
    int32_t y = rect.top;
    int32_t lineStart = pageStart;
    for (;;) {
        ITextLine line;
        breakLine(lineStart, line, alignment);
        int32_t x = x1;
        int32_t blankWidth = 3 * metrics.u;
        switch (alignment) {
        case ALIGN_CENTRE: x = x1 + (w - line.width) / 2; break;
        case ALIGN_RIGHT: x = x2 - line.width; break;
        case ALIGN_JUSTIFY:
            // The last line of a paragraph keeps its blanks; the spare room
            // of the others goes into their blanks (the remainder of the
            // division stays at the right end).
            if (!line.endsWithNewline) {
                const int32_t spare = w - (line.width - line.blanks * 3 * metrics.u);
                blankWidth = line.blanks >= 2 ? spare / line.blanks : spare;
            }
            break;
        default: break;
        }
        const int32_t end = std::min(line.next, length);
        for (int32_t pos = skipBlanks(t, length, lineStart); pos < end;) {
            const Token token = tokenAt(t, length, pos);
            pos += token.length;
            if (token.kind == TOKEN_NEWLINE || token.kind == TOKEN_PAGE_BREAK) break;
            switch (token.kind) {
            case TOKEN_BLANK: x += blankWidth; break;
            case TOKEN_TAB: x += 12 * metrics.u; break;
            case TOKEN_GLYPH:
            case TOKEN_INLINE_IMAGE: {
                const OImage* image = token.kind == TOKEN_GLYPH ? metrics.glyph(uint8_t(token.value))
                                                                : metrics.inlineImage(token.value);
                paintGlyphMask(surface, image, x, y + (line.height - LINE_HEIGHT) / 2, colour);
                x += advanceOf(image);
                break;
            }
            case TOKEN_PICTURE:
                if (const OImage* image = metrics.picture(token.value)) {
                    drawPicture(surface, image, x, y + (line.height - image->height) / 2);
                    x += advanceOf(image);
                }
                break;
            case TOKEN_COLOUR: colour = uint32_t(token.value); break;
            case TOKEN_DEFAULT_COLOUR: colour = defaultColour; break;
            default: break;
            }
        }
        if (line.endsPage) return;
        y += line.height + 1;
        if (y > y2 - LINE_HEIGHT || line.next >= length) return;
        lineStart = line.next;
    }
}
