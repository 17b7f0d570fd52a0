// Formatted and styled text over the build's real font: the markup and its
// picture codes, the page breaking, and the drawing of every page.
//
// The input is a small layout, then the text (up to the first NUL byte):
//   byte 0    width of the rectangle, 16 + 3 x the byte
//   byte 1    height of the rectangle, 8 + 2 x the byte
//   byte 2, 3 its left and top edge, the byte - 32 (it may cross the
//             surface's edges)
//   byte 4    the style: bit 0 vertical, bit 1 fixed width, bits 2-4 the
//             alignment (0-7, two beyond the six there are), bits 5-6 the
//             control state
//   byte 5, 6 the style's blank width and spacing (signed)
//   byte 7    the page to show first
// The formatted text control breaks the text into pages that must cover it
// in order, and draws each (up to the 24th); the theme draws and measures
// the same bytes as plain text (picture codes, new lines, a clip) and, cut
// to the 255 bytes a styled text may hold, as a styled one. Nothing may be
// drawn outside the surface's pixels (its spare row behind the last is
// watched).
#include <cstring>
#include <string>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/text.h"
#include "fuzz.h"
#include "interface/formatted_text.h"
#include "interface/theme.h"

namespace {

constexpr size_t LAYOUT_BYTES = 8;
constexpr uint32_t PAGES_DRAWN = 24;
constexpr int SURFACE_WIDTH = 320, SURFACE_HEIGHT = 240;
constexpr uint8_t SPARE_ROW_BYTE = 0x5A;
constexpr int STYLED_TEXT_MAX = 255;

const ITheme& theme() {
    static const ITheme* t = [] {
        textCopy(dataDirectory, fuzz::buildDataDirectory());
        return new ITheme(OResourceBank::create("640x480"));
    }();
    return *t;
}

struct Layout {
    ORect rect;
    ITextStyle style;
    uint8_t state = 0;
    uint32_t firstPage = 0;

    explicit Layout(const uint8_t* b) {
        const int left = b[2] - 32, top = b[3] - 32;
        rect = ORect(left, top, left + 16 + 3 * b[0] - 1, top + 8 + 2 * b[1] - 1);
        style.vertical = b[4] & 1;
        style.fixedWidth = (b[4] >> 1) & 1;
        style.alignment = uint8_t((b[4] >> 2) & 7);
        state = uint8_t((b[4] >> 5) & 3);
        style.spaceWidth = int8_t(b[5]);
        style.spacing = int8_t(b[6]);
        firstPage = b[7];
    }
};

// The pages start at 0, follow one another and end at the text's end.
void checkPages(const IText& text, int32_t length, uint32_t firstPage) {
    FUZZ_CHECK((text.pageCount == 0) == (length == 0));
    if (text.pageCount == 0) return;
    FUZZ_CHECK(text.pageStarts[0] == 0);
    for (uint32_t p = 0; p < text.pageCount; ++p) FUZZ_CHECK(text.pageStarts[p] < text.pageStarts[p + 1]);
    FUZZ_CHECK(text.pageStarts[text.pageCount] == uint32_t(length));
    FUZZ_CHECK(text.page == (firstPage < text.pageCount ? firstPage : 0));
}

void drawFormatted(OSurface& surface, const char* content, const Layout& layout) {
    IText* text = IText::create(&theme());
    text->setup(content, layout.rect, layout.firstPage);
    checkPages(*text, textLength(content), layout.firstPage);
    FUZZ_CHECK(text->measureWidth(content) >= 0);
    for (uint32_t p = 0; p < text->pageCount && p < PAGES_DRAWN; ++p) {
        FUZZ_CHECK(text->setPage(p) == 1);
        text->draw(&surface);
    }
    FUZZ_CHECK(text->setPage(text->pageCount) == 0);
    delete text;
}

void drawPlainAndStyled(OSurface& surface, const char* content, const Layout& layout) {
    const ITheme& t = theme();
    t.drawText(&surface, content, layout.rect.left, layout.rect.top, layout.state, 0);
    t.drawText(&surface, content, layout.rect.left, layout.rect.top, layout.state, 0, &layout.rect);
    t.drawText(&surface, content, SURFACE_WIDTH - 8, SURFACE_HEIGHT - 8, layout.state, 0);
    (void)t.textWidth(content);

    char styled[STYLED_TEXT_MAX + 1];
    textCopyN(styled, content, STYLED_TEXT_MAX);
    (void)t.styledTextWidth(styled, layout.style);
    t.drawStyledText(&surface, styled, layout.rect, layout.style, layout.state, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < LAYOUT_BYTES) return 0;
    const Layout layout(data);
    const std::string content(reinterpret_cast<const char*>(data + LAYOUT_BYTES),
                              strnlen(reinterpret_cast<const char*>(data + LAYOUT_BYTES), size - LAYOUT_BYTES));

    static OSurface* surface = OSurface::create(SURFACE_WIDTH, SURFACE_HEIGHT, 24);
    uint8_t* spareRow = surface->pixelMemory + size_t(surface->pitch) * SURFACE_HEIGHT;
    memset(spareRow, SPARE_ROW_BYTE, size_t(surface->pitch));
    surface->lock();
    surface->fill(0xFFFFFF);
    drawFormatted(*surface, content.c_str(), layout);
    drawPlainAndStyled(*surface, content.c_str(), layout);
    surface->unlock();
    for (int i = 0; i < surface->pitch; ++i) FUZZ_CHECK(spareRow[i] == SPARE_ROW_BYTE);
    return 0;
}
