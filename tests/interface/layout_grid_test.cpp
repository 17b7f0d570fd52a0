/*
 * Tests IInterface::layoutGrid, which places a list's controls on a rows-by-columns grid inside an
 * area with a margin, by mode: packed, equal cells or column widths. Each case builds fresh
 * controls at (100, 100) with Controls, lays them out and compares every new top-left corner,
 * sizes unchanged. Controls beyond rows times columns, unknown modes and zero counts leave
 * controls where they were.
 */
#include <gtest/gtest.h>

#include <vector>

#include "interface/dialog.h"
#include "support/rect_print.h"

namespace {

struct Size {
    int w, h;
};

struct GridCase {
    const char* what;
    ORect area;
    uint8_t rows, columns, mode;
    int16_t margin;
    std::vector<Size> sizes;
    std::vector<std::pair<int, int>> corners;  // expected top-left corners
};

// Controls at (100, 100) with the given sizes.
struct Controls {
    // Holds up to 16 controls; the destructor deletes every control the list holds.
    IControlList list{16};
    explicit Controls(const std::vector<Size>& sizes) {
        for (const Size& s : sizes) {
            IControl* c = IControl::create(nullptr, 0);
            c->rect = ORect(100, 100, 100 + s.w - 1, 100 + s.h - 1);
            list.append(c);
        }
    }
    ~Controls() {
        for (int i = 0; i < list.count; ++i) delete list.items[i];
    }
};

TEST(LayoutGrid, PlacesControlsByMode) {
    const std::vector<Size> four{{20, 10}, {30, 12}, {25, 8}, {10, 10}};
    const std::vector<Size> three{{20, 10}, {20, 10}, {20, 10}};
    // In column-widths mode each control starts after the previous one's width plus the margin: 4,
    // 4 + 20 + 4 = 28, 28 + 30 + 4 = 62. Packed mode does the same row by row, so the second row's
    // second control lands at 5 + 25 + 5 = 35.
    const GridCase cases[] = {
        {"packed", {0, 0, 199, 99}, 2, 2, 0, 5, four, {{5, 5}, {30, 5}, {5, 51}, {35, 51}}},
        {"equal cells", {0, 0, 199, 99}, 2, 2, 1, 5, four, {{5, 5}, {100, 5}, {5, 51}, {100, 51}}},
        // 100 / 3 = 33.33: every step rounds to 33, fractions do not pile up.
        {"thirds", {0, 0, 99, 49}, 1, 3, 1, 0, three, {{0, 0}, {33, 0}, {66, 0}}},
        {"column widths", {0, 0, 199, 49}, 1, 3, 2, 4, {{20, 10}, {30, 10}, {25, 10}}, {{4, 4}, {28, 4}, {62, 4}}},
        {"one column", {0, 0, 99, 99}, 3, 1, 0, 10, three, {{10, 10}, {10, 36}, {10, 62}}},
        // Controls beyond rows x columns keep their places.
        {"overflow", {0, 0, 99, 99}, 1, 2, 0, 0, three, {{0, 0}, {20, 0}, {100, 100}}},
        {"area offset", {50, 60, 149, 109}, 1, 2, 0, 0, {{20, 10}, {20, 10}}, {{50, 60}, {70, 60}}},
    };
    for (const GridCase& c : cases) {
        Controls controls(c.sizes);
        IInterface::layoutGrid(&controls.list, c.area, c.rows, c.columns, c.mode, c.margin);
        for (size_t i = 0; i < c.corners.size(); ++i) {
            const ORect& r = controls.list.items[i]->rect;
            const auto [x, y] = c.corners[i];
            EXPECT_EQ(r, ORect(x, y, x + c.sizes[i].w - 1, y + c.sizes[i].h - 1)) << c.what << " control " << i;
        }
    }
}

TEST(LayoutGrid, RowsFollowEachOtherByHeightMarginAndGap) {
    // Two rows of one: heights 10 and 20, margin 2, area 100 high:
    // gap = (100 - (12 + 22) - 4) / 2 = 31; row 1 at 2 + 10 + 2 + 31 = 45.
    Controls controls({{10, 10}, {10, 20}});
    IInterface::layoutGrid(&controls.list, ORect(0, 0, 49, 99), 2, 1, 0, 2);
    EXPECT_EQ(controls.list.items[1]->rect.top, 45);
    // Column widths: the next row starts without the margin.
    Controls byColumn({{10, 10}, {10, 20}});
    IInterface::layoutGrid(&byColumn.list, ORect(0, 0, 49, 99), 2, 1, 2, 2);
    // 43 is the 45 above less the 2-pixel margin this mode leaves out between rows.
    EXPECT_EQ(byColumn.list.items[1]->rect.top, 43);
}

TEST(LayoutGrid, ModesOutsideTheTableAndZeroCountsChangeNothing) {
    // Mode 3, zero rows and zero columns each leave the control at its starting rectangle.
    for (auto [rows, columns, mode] : {std::tuple{1, 1, 3}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}}) {
        Controls controls({{20, 10}});
        IInterface::layoutGrid(&controls.list, ORect(0, 0, 99, 99), uint8_t(rows), uint8_t(columns), uint8_t(mode), 5);
        EXPECT_EQ(controls.list.items[0]->rect, ORect(100, 100, 119, 109))
            << rows << "x" << columns << " mode " << mode;
    }
}

}  // namespace
