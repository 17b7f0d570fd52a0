// The text viewer's lines, wrapping, pages and drawing.
//
// Wrapping measures a glyph by its image width and a blank by the style's
// space width (the height of "!" when that is negative) plus the letter
// spacing, and compares the running width with the row width less 3 at
// each blank and at the end.
#include "interface/text_viewer.h"

#include <algorithm>

#include "engine/text.h"

namespace {

enum : uint8_t { ROW_LEFT = 0, ROW_CENTRED = 1, ROW_RIGHT = 2, ROW_JUSTIFIED = 5 };

}  // namespace

// Each row label gets room for rowCapacity + 1 characters; a negative rowCount makes no rows, so
// shownRows is then 0 and nothing is filled or drawn.
ITextViewer* ITextViewer::create(const ITheme* theme, int16_t rowCount, int16_t capacity) {
    ITextViewer* viewer = makeControl<ITextViewer>(theme, 0);
    // A row label's buffer holds capacity + 1 characters in an 8-bit count.
    viewer->rowCapacity = std::clamp<int16_t>(capacity, 0, MAX_ROW_CAPACITY);
    const int count = std::max<int>(rowCount, 0);
    viewer->rows = new IControlList(count);
    for (int i = 0; i < count; ++i)
        viewer->rows->append(IFormattedLabel::create(theme, uint8_t(viewer->rowCapacity + 1)));
    return viewer;
}

ITextViewer::~ITextViewer() {
    if (rows) {
        for (int i = 0; i < rows->count; ++i) delete rows->items[i];
        delete rows;
        rows = nullptr;
    }
    freeLines();
}

// Can be called again safely, since it nulls the array; lineCount 0 then makes nextRow report the
// end at once.
void ITextViewer::freeLines() {
    if (lines) {
        for (int i = 0; i < lineCount; ++i) delete[] lines[i];
        delete[] lines;
    }
    lines = nullptr;
    lineCount = 0;
}

// Counting: "ab\ncd" has one "\n" and no final one, so 2 lines; "ab\n" gives 1; an empty text
// gives 0.
void ITextViewer::setLines(const char* text) {
    freeLines();
    dirty = 1;
    if (!text) return;
    int count = textCountChar(text, '\n');
    const int32_t length = textLength(text);
    if (length > 0 && text[length - 1] != '\n') ++count;  // an unterminated last line
    count = std::min(count, int(INT16_MAX));
    lines = new char*[count]();
    const char* at = text;
    for (int i = 0; i < count; ++i) {
        const int32_t end = textFindChar(at, '\n');
        // Offsets in a line are 16-bit: a longer line is cut.
        const int32_t kept = std::min<int32_t>(end, MAX_LINE);
        lines[i] = new char[kept + 1];
        textCopyN(lines[i], at, kept);
        // The step is by the full line length even when the copy was cut at MAX_LINE, so the next
        // line starts after this one's "\n".
        at += end;
        if (*at) ++at;
    }
    lineCount = int16_t(count);
}

// The + 1 keeps the height at least 1, so the division in shownRows never divides by zero, even
// with no theme or bank.
int ITextViewer::rowHeight() const { return (theme && theme->bank ? theme->bank->height(ITheme::IMAGE_FIRST_GLYPH) : 0) + 1; }

// For example, a rectangle with bottom - top = 60 and rows 12 high fits 5 rows; with only 4
// labels, 4 are shown.
int ITextViewer::shownRows() const {
    const int fit = std::max(0, (rect.bottom - rect.top) / rowHeight());
    return rows ? std::min<int>(fit, rows->count) : 0;
}

// The width is checked at each blank before that blank is added. Example: width 10 (limit 7),
// glyphs 3 wide and blanks 2 wide on "ab cd ef". The first blank comes at run 6, below 7, so it is
// remembered. The second comes at run 14, so 3 is returned: "ab " with its blank, which nextRow
// trims.
int32_t ITextViewer::wordBreak(const char* text, int width) const {
    if (!text) return 0;
    const int limit = width - 3;
    int blank = style.spaceWidth;
    if (blank < 0) blank = theme && theme->bank ? theme->bank->height(ITheme::IMAGE_FIRST_GLYPH) : 0;
    blank += style.spacing;
    int64_t run = 0;
    int32_t lastBlank = -1;
    int32_t i = 0;
    for (; text[i]; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == ' ') {
            if (run >= limit) return lastBlank >= 0 ? lastBlank + 1 : i + 1;
            lastBlank = i;
            run += blank;
        } else {
            const OImage* glyph = theme ? theme->glyph(c) : nullptr;
            run += glyph ? glyph->width : 0;
        }
    }
    if (run >= limit && lastBlank >= 0) return lastBlank + 1;
    return i;
}

// The cursor's offset counts characters into the current line and returns to 0 when the line is
// used up. An empty line yields one empty left-aligned row.
bool ITextViewer::nextRow(Cursor& cursor, Row& row) const {
    if (!lines || cursor.line >= lineCount) return false;
    const char* line = lines[cursor.line];
    if (line[0] == '#') {
        // A tagged line takes one row as it is.
        row = Row{line, int(textLength(line)), ROW_LEFT};
        switch (line[1]) {
        case '>': row.alignment = ROW_RIGHT; break;
        case '~': row.alignment = ROW_CENTRED; break;
        case '<': row.alignment = ROW_LEFT; break;
        default: break;
        }
        if (line[1] == '>' || line[1] == '~' || line[1] == '<') row.text += 2, row.length -= 2;
        ++cursor.line;
        cursor.offset = 0;
        return true;
    }
    const char* rest = line + cursor.offset;
    const int piece = rest[0] ? int(wordBreak(rest, rect.right - rect.left)) : 0;
    const bool lastOfLine = rest[piece] == 0;
    row = Row{rest, piece, lastOfLine ? ROW_LEFT : ROW_JUSTIFIED};
    if (lastOfLine) {
        ++cursor.line;
        cursor.offset = 0;
    } else {
        cursor.offset += piece;
    }
    while (row.length > 0 && row.text[row.length - 1] == ' ') --row.length;
    return true;
}

// A page start is recorded only when a row follows a full page, so pageCount counts pages that
// have rows. perPage is at least 1, so the walk always advances even when no row is shown.
void ITextViewer::buildPages() {
    const int perPage = std::max(1, shownRows());
    pageStarts[0] = IPageStart{};
    pageCount = 1;
    Cursor cursor;
    Row row;
    int onPage = 0;
    while (cursor.line < lineCount) {
        if (onPage == perPage) {
            if (pageCount == MAX_PAGES) break;
            pageStarts[pageCount++] = IPageStart{int16_t(cursor.offset), int16_t(cursor.line)};
            onPage = 0;
        }
        if (!nextRow(cursor, row)) break;
        ++onPage;
    }
}

// The clamp keeps page 0 when pageCount is 0. Rows past the text are filled empty and set atEnd.
// The page number fits the extra byte because MAX_PAGES is 50.
void ITextViewer::showPage(int page) {
    page = std::clamp(page, 0, std::max(0, pageCount - 1));
    Cursor cursor{pageStarts[page].line, pageStarts[page].offset};
    atEnd = 0;
    const int shown = shownRows();
    for (int i = 0; i < shown; ++i) {
        IFormattedLabel* label = static_cast<IFormattedLabel*>(rows->items[i]);
        Row row;
        if (!nextRow(cursor, row)) {
            row = Row{};
            atEnd = 1;
        }
        ITextStyle rowStyle;
        rowStyle.alignment = row.alignment;
        label->setStyle(rowStyle);
        char piece[MAX_ROW_CAPACITY + 2];
        textCopyN(piece, row.text, std::min<int>(row.length, label->textCapacity));
        label->setText(piece);
        lastRow = int16_t(i);
    }
    if (cursor.line >= lineCount) atEnd = 1;
    extra = uint8_t(page);
    dirty = 1;
}

// Order matters: the rectangle comes first because buildPages and showPage size pages by it. The
// lines are taken before the page table is built from them.
void ITextViewer::setup(const char* text, const ORect& r, int page) {
    rect = r;
    setState(CONTROL_NORMAL);
    setState(CONTROL_DISABLED);
    setLines(text);
    dirty = 1;
    buildPages();
    showPage(page);
}

void ITextViewer::setState(uint8_t value) {
    dirty = value != state;
    state = value;
    if (rows)
        for (int i = 0; i < rows->count; ++i) rows->items[i]->setState(value);
}

// Each row's theme and rectangle are set again at every draw, so a moved viewer or a changed theme
// shows up without another setup.
void ITextViewer::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    const int height = rowHeight();
    const int shown = shownRows();
    for (int i = 0; i < shown; ++i) {
        IControl* row = rows->items[i];
        row->theme = theme;
        row->rect = ORect(rect.left, rect.top + i * height, rect.right, rect.top + (i + 1) * height);
        row->draw(surface);
    }
}
