#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "engine/present_areas.h"
#include "support/fixtures.h"
#include "support/rect_print.h"

// present widens the rectangle by one pixel right and down, then clips it
// to the surface; what lies wholly outside presents nothing.
TEST(Present, WidensAndClipsToTheSurface) {
    struct Case {
        ORect asked;
        bool sent;
        ORect presented;
    } cases[] = {
        {ORect(0, 0, 639, 479), true, ORect(0, 0, 639, 479)},    // the widening is clipped away
        {ORect(10, 20, 10, 20), true, ORect(10, 20, 11, 21)},    // one pixel sends 2 x 2
        {ORect(-5, -5, 3, 3), true, ORect(0, 0, 4, 4)},
        {ORect(630, 470, 700, 500), true, ORect(630, 470, 639, 479)},
        {ORect(700, 0, 710, 10), false, ORect()},                // beyond the right edge
        {ORect(0, 480, 10, 490), false, ORect()},                // below the bottom edge
        {ORect(-20, -20, -2, 5), false, ORect()},                // left of the surface even widened
        {ORect(-20, 0, -1, 5), true, ORect(0, 0, 0, 6)},         // widened onto column 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.left << "," << c.asked.top << "," << c.asked.right << ","
                                        << c.asked.bottom);
        test::HeadlessWindow window;
        window.present(c.asked);
        EXPECT_EQ(window.presentCount, c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(window.lastPresented, c.presented);
        }
    }
}

namespace {

std::vector<ORect> plan(std::initializer_list<ORect> rects) {
    const std::vector<ORect> in(rects);
    OPresentAreas areas;
    planPresent(in.data(), int(in.size()), 640, 480, areas);
    std::vector<ORect> out(areas.items, areas.items + areas.count);
    std::sort(out.begin(), out.end(), [](const ORect& a, const ORect& b) {
        return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
    });
    return out;
}

int64_t pixelsOf(const ORect& r) { return int64_t(r.right - r.left + 1) * (r.bottom - r.top + 1); }

}  // namespace

// Dirty rectangles are sent as areas of their own, widened and clipped as a
// single present is; close ones are merged where one area is cheaper than
// two requests.
TEST(Present, PlansOneAreaPerDistantRectangleAndMergesCloseOnes) {
    struct Case {
        const char* name;
        std::initializer_list<ORect> asked;
        std::vector<ORect> areas;
    } cases[] = {
        {"two far apart stay apart", {ORect(10, 10, 59, 59), ORect(500, 400, 549, 449)},
         {ORect(10, 10, 60, 60), ORect(500, 400, 550, 450)}},
        {"neighbours become one", {ORect(100, 100, 139, 139), ORect(145, 100, 184, 139)},
         {ORect(100, 100, 185, 140)}},
        {"the widening makes stacked bands overlap", {ORect(0, 0, 199, 9), ORect(0, 10, 199, 19)},
         {ORect(0, 0, 200, 20)}},
        {"small ones far apart are cheaper as one", {ORect(0, 0, 1, 1), ORect(30, 30, 31, 31)},
         {ORect(0, 0, 32, 32)}},
        {"outside the surface sends nothing", {ORect(700, 10, 720, 20), ORect(-30, -30, -2, -2)}, {}},
        {"the outside part of a list is dropped", {ORect(700, 10, 720, 20), ORect(10, 20, 10, 20)},
         {ORect(10, 20, 11, 21)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plan(c.asked), c.areas);
    }
}

// Whatever the rectangles, the areas cover every pixel asked for, stay on
// the surface, and never cost more than the bounding box alone.
TEST(Present, PlannedAreasCoverWhatWasAskedAndCostNoMoreThanTheBox) {
    constexpr int W = 200, H = 150;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-30, W + 20), y(-30, H + 20), size(0, 60), count(1, 80);
    for (int round = 0; round < 300; ++round) {
        std::vector<ORect> asked(size_t(count(random)));
        for (ORect& r : asked) {
            const int left = x(random), top = y(random);
            r = ORect(left, top, left + size(random), top + size(random));
        }
        OPresentAreas areas;
        planPresent(asked.data(), int(asked.size()), W, H, areas);
        ASSERT_LE(areas.count, PRESENT_MAX_AREAS);

        std::vector<uint8_t> wanted(W * H), sent(W * H);
        bool any = false;
        ORect box;
        for (const ORect& r : asked) {
            ORect c;
            if (!clipForPresent(r, W, H, c)) continue;
            box = any ? unionOf(box, c) : c;
            any = true;
            for (int py = c.top; py <= c.bottom; ++py)
                for (int px = c.left; px <= c.right; ++px) wanted[size_t(py * W + px)] = 1;
        }
        ASSERT_EQ(areas.count > 0, any);
        for (int i = 0; i < areas.count; ++i) {
            const ORect& a = areas.items[i];
            ASSERT_TRUE(a.left >= 0 && a.top >= 0 && a.right < W && a.bottom < H && !a.isEmpty());
            for (int py = a.top; py <= a.bottom; ++py)
                for (int px = a.left; px <= a.right; ++px) sent[size_t(py * W + px)] = 1;
        }
        for (size_t i = 0; i < wanted.size(); ++i) ASSERT_FALSE(wanted[i] && !sent[i]) << "round " << round;
        if (any) {
            EXPECT_LE(areas.pixels() + int64_t(areas.count) * PRESENT_REQUEST_PIXELS,
                      pixelsOf(box) + PRESENT_REQUEST_PIXELS);
        }
    }
}

// More rectangles than one present sends go as their bounding box.
TEST(Present, TooManyRectanglesGoAsTheirBoundingBox) {
    std::vector<ORect> asked;
    for (int i = 0; i <= PRESENT_MAX_AREAS; ++i) asked.push_back(ORect(i * 9, i * 7, i * 9 + 1, i * 7 + 1));
    OPresentAreas areas;
    planPresent(asked.data(), int(asked.size()), 640, 480, areas);
    ASSERT_EQ(areas.count, 1);
    EXPECT_EQ(areas.items[0], ORect(0, 0, PRESENT_MAX_AREAS * 9 + 2, PRESENT_MAX_AREAS * 7 + 2));
}

// A list is presented in one go: counted once, with the bounding box of the
// areas and the pixels they hold; an empty or wholly outside list is not.
TEST(Present, AListCountsOncePresentingItsAreas) {
    test::HeadlessWindow window;
    ORectList list(8);
    window.present(list);
    list.append(ORect(700, 0, 710, 10));
    window.present(list);
    EXPECT_EQ(window.presentCount, 0);
    EXPECT_EQ(window.presentedPixels, 0);

    list.append(ORect(10, 10, 19, 19));
    list.append(ORect(400, 300, 449, 349));
    window.present(list);
    EXPECT_EQ(window.presentCount, 1);
    EXPECT_EQ(window.lastPresented, ORect(10, 10, 450, 350));
    EXPECT_EQ(window.presentedPixels, 11 * 11 + 51 * 51);
    EXPECT_EQ(window.surface->lockedPixels, nullptr) << "the surface is unlocked again";
}
