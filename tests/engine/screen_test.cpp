/*
 * Tests OEngine drawing onto a 64 x 48 headless window from clips that refer to images in a
 * resource bank. drawChanged redraws only what changed since the last frame, using each clip's
 * redraw, wasVisible and bounds and gathering dirty rectangles into the attached ORectList.
 * drawAll repaints every clip without touching that tracking. Most tests draw one frame to settle
 * the state, change a clip, then check the next frame's result, its changed rectangle and pixels
 * read back from the surface. Positions are in 1/256 of a pixel, so whole-pixel and sub-pixel
 * sprites react differently to small steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/bank.h"
#include "engine/clip.h"
#include "engine/screen.h"
#include "support/fixtures.h"

namespace {

// A screen over a small bank: image 0 is a 16x16 opaque square, image 1 a
// 16x16 opaque square of another colour, image 2 a masked 6x6 picture with a
// transparent one-pixel border (for sub-pixel sprites).
class ScreenTest : public ::testing::Test {
protected:
    test::HeadlessWindow window{64, 48};
    OResourceBank bank;
    // Room for 16 clips and 64 dirty rectangles. The clips are allocated by sprite() and freed in
    // TearDown, not by the list.
    OClipList clips{16};
    ORectList rects{64};
    OEngine screen;

    void SetUp() override {
        bank.addImage(test::makeImage(IMAGE_OPAQUE, 16, 16, 0xFF0000));
        bank.addImage(test::makeImage(IMAGE_OPAQUE, 16, 16, 0x00FF00));
        OImage* bordered = test::makeImage(IMAGE_MASKED, 6, 6, 0x0000FF, 255);
        // Clears the mask over the inner 4 x 4 block (rows and columns 1 to 4), leaving 255 only
        // on the outer ring. The sub-pixel tests expect that block drawn and the ring left out of
        // the bounds.
        for (int y = 1; y < 5; ++y) memset(bordered->mask->data + y * 6 + 1, 0, 4);
        bank.addImage(bordered);
        screen.attach(&window, &bank, &clips, &rects);
        screen.backgroundColour = 0x101010;
        screen.fillBackground = 1;
        // Called after the settings, so it paints the 0x101010 background that the pixel checks
        // compare against.
        screen.clearSurface(true);
    }

    // Appends a visible, fully opaque clip at whole-pixel (x, y). Later clips are drawn above
    // earlier ones.
    OClip* sprite(int image, int x, int y) {
        OClip* c = new OClip;
        c->place(image, x, y);
        c->visible = 1;
        c->opacity = 255;
        clips.append(c);
        return c;
    }
    void TearDown() override {
        for (int i = 0; i < clips.count; ++i) delete clips[i];
    }
    uint32_t at(int x, int y) { return window.surface->colourAt(x, y); }
    // Resets changed first, because drawChanged leaves it untouched on a quiet frame. Returns 1
    // when the frame drew something and 0 otherwise.
    int frame(ORect& changed) {
        changed = ORect();
        return screen.drawChanged(changed);
    }
};

}  // namespace

TEST_F(ScreenTest, QuietFrameTouchesNothing) {
    sprite(0, 10, 10);
    ORect changed;
    ASSERT_EQ(frame(changed), 1);
    test::paint(*window.surface, 0x777777);
    changed = ORect(1, 2, 3, 4);
    // The surface was painted grey before a frame with no changes. A result of 0, the unchanged
    // rectangle and the grey pixel together show nothing was drawn.
    EXPECT_EQ(screen.drawChanged(changed), 0);
    EXPECT_EQ(changed, ORect(1, 2, 3, 4));
    EXPECT_EQ(at(12, 12), 0x777777u);
}

TEST_F(ScreenTest, MoveDirtiesOldAndNewAreasAsOneRectangle) {
    OClip* s = sprite(0, 10, 10);
    ORect changed;
    frame(changed);
    // 12 * 256 is pixel 12 in 1/256 units. The old area 10..25 and the new 12..27 merge into one
    // rectangle.
    s->x = 12 * 256;
    ASSERT_EQ(frame(changed), 1);
    EXPECT_EQ(changed, ORect(10, 10, 27, 25));
    EXPECT_EQ(s->redraw, REDRAW_CHANGE);
    EXPECT_EQ(at(10, 10), 0x101010u) << "the uncovered strip gets the background";
    EXPECT_EQ(at(12, 10), 0xFF0000u);
}

TEST_F(ScreenTest, HiddenSpriteUncoversWhatLiesBelow) {
    OClip* below = sprite(1, 0, 0);
    OClip* above = sprite(0, 8, 8);
    ORect changed;
    frame(changed);
    // Hiding the red square dirties 8..23. The green square at 0..15 is painted again inside that
    // area, though its own redraw stays REDRAW_NONE.
    above->visible = 0;
    ASSERT_EQ(frame(changed), 1);
    EXPECT_EQ(above->redraw, REDRAW_HIDE);
    EXPECT_EQ(above->wasVisible, 0);
    EXPECT_EQ(below->redraw, REDRAW_NONE);
    EXPECT_EQ(at(10, 10), 0x00FF00u) << "the unchanged sprite is repainted inside the dirty area";
    EXPECT_EQ(at(20, 20), 0x101010u);
}

TEST_F(ScreenTest, LaterSpritesCoverEarlierOnes) {
    sprite(1, 0, 0);
    sprite(0, 8, 8);
    ORect changed;
    frame(changed);
    EXPECT_EQ(at(10, 10), 0xFF0000u);
    // drawAll keeps the list order, so (10, 10) stays red.
    screen.drawAll();
    EXPECT_EQ(at(10, 10), 0xFF0000u);
}

TEST_F(ScreenTest, WholePixelSpritesIgnoreSubPixelMotion) {
    OClip* s = sprite(0, 10, 10);
    ORect changed;
    frame(changed);
    int redraws = 0;
    // 256 steps of 1/256 add up to one whole pixel, the only step a whole-pixel sprite redraws
    // for.
    for (int i = 0; i < 256; ++i) {
        s->x += 1;
        redraws += frame(changed);
    }
    EXPECT_EQ(redraws, 1);
}

TEST_F(ScreenTest, SubPixelSpritesRedrawOnEverySubPixelStep) {
    OClip* s = sprite(2, 10, 10);
    // With subPixel set, each 1/256 step counts as a change, so ten steps give ten redrawn frames.
    s->subPixel = 1;
    ORect changed;
    frame(changed);
    int redraws = 0;
    for (int i = 0; i < 10; ++i) {
        s->x += 1;
        redraws += frame(changed);
    }
    EXPECT_EQ(redraws, 10);
}

TEST_F(ScreenTest, SubPixelAtWholePositionMatchesWholePixelDrawing) {
    OClip* s = sprite(2, 10, 10);
    s->subPixel = 1;
    ORect changed;
    frame(changed);
    // At x = 10 the drawn block runs from 11 to 14, one pixel inside each side of the 6 x 6
    // picture.
    EXPECT_EQ(s->bounds, ORect(11, 11, 14, 14)) << "bounds leave out the border";
    EXPECT_EQ(at(11, 11), 0x0000FFu);
    EXPECT_EQ(at(14, 14), 0x0000FFu);
    EXPECT_EQ(at(15, 15), 0x101010u);
    EXPECT_EQ(at(10, 10), 0x101010u);
}

TEST_F(ScreenTest, OpacityChangeRedrawsFrameFractionDoesNot) {
    OClip* s = sprite(0, 10, 10);
    ORect changed;
    frame(changed);
    // Moving frame on alone draws nothing, while dropping opacity from 255 to 10 counts as a
    // change.
    s->frame += 7;
    EXPECT_EQ(frame(changed), 0);
    s->opacity = 10;
    EXPECT_EQ(frame(changed), 1);
}

TEST_F(ScreenTest, DrawAllWithoutBackgroundKeepsTheSurface) {
    sprite(0, 0, 0);
    // Without the fill, drawAll paints only the sprite, so (30, 30) keeps the paint.
    screen.fillBackground = 0;
    test::paint(*window.surface, 0x445566);
    screen.drawAll();
    EXPECT_EQ(at(5, 5), 0xFF0000u);
    EXPECT_EQ(at(30, 30), 0x445566u);
    EXPECT_EQ(clips[0]->wasVisible, 0) << "drawAll leaves the change tracking alone";
}

TEST_F(ScreenTest, AnchorsPlaceThePicture) {
    struct Case {
        uint8_t anchor;
        ORect bounds;
    } cases[] = {
        {ANCHOR_TOP_LEFT, ORect(20, 20, 35, 35)},   {ANCHOR_CENTRE, ORect(12, 12, 27, 27)},
        {ANCHOR_TOP_RIGHT, ORect(5, 20, 20, 35)},   {ANCHOR_BOTTOM_LEFT, ORect(20, 5, 35, 20)},
        {ANCHOR_BOTTOM_RIGHT, ORect(5, 5, 20, 20)},
    };
    // This clip is never listed: boundsOf only computes where the 16 x 16 picture at (20, 20)
    // would go. ANCHOR_CENTRE puts its middle there, giving 12..27, and ANCHOR_BOTTOM_RIGHT ends
    // it there, giving 5..20.
    OClip clip;
    clip.place(0, 20, 20);
    for (const Case& c : cases) {
        clip.anchor = c.anchor;
        EXPECT_EQ(screen.boundsOf(clip), c.bounds) << int(c.anchor);
    }
}

TEST_F(ScreenTest, MissingImageDrawsNothingAndCannotCrash) {
    // Image 999 is not in the bank, so the frame reports nothing drawn and the pixel keeps the
    // background.
    sprite(999, 5, 5);
    ORect changed;
    EXPECT_EQ(frame(changed), 0);
    screen.drawAll();
    EXPECT_EQ(at(5, 5), 0x101010u);
}

TEST_F(ScreenTest, LineSpritesDrawFromTheirAnchorCorner) {
    OClip* line = new OClip;
    line->drawMode = DRAW_LINE;
    line->visible = 1;
    line->colour = 0xFFFF00;
    // The end is given above the start (row 5 to row 2). normaliseLine turns this into
    // ANCHOR_BOTTOM_LEFT, and both end pixels are drawn.
    line->bounds = ORect(30, 5, 30, 2);
    line->normaliseLine();
    EXPECT_EQ(line->anchor, ANCHOR_BOTTOM_LEFT);
    // Appended so that TearDown frees it. The second drawChangedLines returns 0 because nothing
    // has changed.
    clips.append(line);
    ORect changed;
    ASSERT_EQ(screen.drawChangedLines(changed), 1);
    EXPECT_EQ(at(30, 2), 0xFFFF00u);
    EXPECT_EQ(at(30, 5), 0xFFFF00u);
    EXPECT_EQ(screen.drawChangedLines(changed), 0);
}

// The background fill is left out under opaque pictures that cover a dirty
// rectangle; wherever they do not, the rectangle must still get the
// background. The surface is soiled before the changed frame, so a fill
// wrongly left out shows: inside every dirty rectangle the frame must equal
// what drawing everything gives.
TEST_F(ScreenTest, DirtyAreasMatchAFullRedrawWhereverOpaquePicturesCoverThemOrNot) {
    // Added after the fixture's three images, so it gets index 3.
    bank.addImage(test::makeImage(IMAGE_MASKED, 10, 10, 0x0000FF, 128));
    const int half = 3;  // a half-transparent 10x10 picture, after the fixture's three
    // Lays two opaque tiles at x 16 and 32 and the half-transparent sprite at (x, y). The returned
    // function moves the sprite by (dx, dy) and holds the clip pointer by value, so it still works
    // after this call returns.
    auto across = [&](int x, int y, int dx, int dy) {
        sprite(0, 16, 16);
        sprite(1, 32, 16);
        OClip* s = sprite(half, x, y);
        return std::function<void()>([=] { s->place(half, x + dx, y + dy); });
    };
    struct Case {
        const char* name;
        std::function<std::function<void()>()> build;  // places the clips, gives the change
    } cases[] = {
        // Two tiles side by side cover 16..47 x 16..31; the sprite moves
        // inside them or past one of their edges.
        {"a sprite moving inside two tiles that meet", [&] { return across(20, 18, 1, 1); }},
        {"a sprite moving past the tiles' left edge", [&] { return across(12, 20, 1, 0); }},
        {"a sprite moving past the tiles' right edge", [&] { return across(40, 20, 1, 0); }},
        {"a sprite moving past the tiles' top edge", [&] { return across(20, 12, 0, 1); }},
        {"a sprite moving past the tiles' bottom edge", [&] { return across(20, 26, 0, 1); }},
        {"a tile hidden while a sprite moves over it",
         [&] {
             sprite(0, 0, 0);
             OClip* b = sprite(1, 16, 0);
             OClip* s = sprite(half, 14, 2);
             return std::function<void()>([b, s] {
                 b->visible = 0;
                 s->place(s->image(), 15, 2);
             });
         }},
        {"a tile moving away",
         [&] {
             OClip* a = sprite(0, 0, 0);
             return std::function<void()>([a] { a->place(a->image(), 0, 20); });
         }},
        {"a dirty area running off the surface",
         [&] {
             sprite(0, 48, 0);
             OClip* s = sprite(half, 58, 2);
             return std::function<void()>([s] { s->place(s->image(), 60, 2); });
         }},
        {"a sub-pixel tile, which draws no opaque picture",
         [&] {
             OClip* a = sprite(0, 0, 0);
             a->subPixel = 1;
             OClip* s = sprite(half, 2, 2);
             return std::function<void()>([s] { s->place(s->image(), 3, 3); });
         }},
        {"overlapping tiles that leave a gap",
         [&] {
             sprite(0, 0, 0);
             sprite(1, 8, 8);
             OClip* s = sprite(half, 12, 1);
             return std::function<void()>([s] { s->place(s->image(), 13, 2); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case frees and clears the previous case's clips and starts from a freshly cleared
        // surface.
        for (int i = 0; i < clips.count; ++i) delete clips[i];
        clips.clear();
        screen.clearSurface(true);
        const std::function<void()> change = c.build();
        ORect changed;
        // The first frame draws everything and settles the tracking; only the frame after change()
        // is the changed one.
        ASSERT_EQ(frame(changed), 1);
        change();
        test::paint(*window.surface, 0x777777);
        ASSERT_EQ(frame(changed), 1);
        // The dirty rectangles and the drawn pixels are copied before drawAll repaints the whole
        // surface.
        std::vector<ORect> dirty(rects.items, rects.items + rects.count);
        std::vector<uint32_t> drawn;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) drawn.push_back(at(x, y));
        screen.drawAll();
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                for (const ORect& r : dirty)
                    if (r.contains(x, y) && drawn[size_t(y * 64 + x)] != at(x, y)) {
                        if (wrong++ == 0) ADD_FAILURE() << "first wrong pixel at " << x << "," << y;
                        break;
                    }
        EXPECT_EQ(wrong, 0);
    }
}
