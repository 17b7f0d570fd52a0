/*
 * Tests the glyph GChar and the control GControl. For GChar they check how setState sets
 * visibility from the previous visibility, the delay, wait and shown sequence over ticks, and the
 * dropped attach when the clip list is full. For GControl they check the hit box from anchor and
 * picture size, the inclusive hit test, moves in whole pixels, and the enabled and flag bits.
 */
#include <gtest/gtest.h>

#include "engine/bank.h"
#include "engine/screen.h"
#include "match/glyph.h"
#include "support/fixtures.h"

// Shown and hiding force the glyph visible; hidden, showing and space force it hidden; the two
// wait states keep what it had. So each state is tried from both a hidden and a shown glyph.
TEST(Glyph, StatesSetTheVisibility) {
    struct Case {
        uint8_t state;
        uint8_t fromHidden, fromShown;
    } cases[] = {
        {GLYPH_SHOWN, 1, 1},     {GLYPH_HIDDEN, 0, 0},    {GLYPH_SHOWING, 0, 0}, {GLYPH_SHOW_WAIT, 0, 1},
        {GLYPH_HIDING, 1, 1},    {GLYPH_HIDE_WAIT, 0, 1}, {GLYPH_SPACE, 0, 0},
    };
    for (const Case& c : cases) {
        GChar g;
        g.visible = 0;
        g.setState(c.state);
        EXPECT_EQ(g.visible, c.fromHidden) << int(c.state);
        EXPECT_EQ(g.state, c.state);
        g.visible = 1;
        g.setState(c.state);
        EXPECT_EQ(g.visible, c.fromShown) << int(c.state);
    }
}

TEST(Glyph, FreshGlyph) {
    GChar g;
    EXPECT_EQ(g.visible, 0);
    EXPECT_EQ(g.anchor, ANCHOR_TOP_LEFT);
    EXPECT_EQ(g.delay, 0);
    EXPECT_EQ(g.opacity, 255);
}

namespace {

// A glyph that takes a few frames to appear.
class SlowGlyph : public GChar {
public:
    int framesLeft = 2;
    // Post-decrement gives 2 > 0 and 1 > 0 as true, then false from the third call on.
    int isAppearing() override { return framesLeft-- > 0; }
};

}  // namespace

TEST(Glyph, DelayThenWaitThenShown) {
    SlowGlyph g;
    g.delay = 2;
    g.setState(GLYPH_SHOWING);
    // delay 2, 1, 0 counted down, then below 0: waiting; two frames appearing.
    const uint8_t expected[] = {GLYPH_SHOWING, GLYPH_SHOWING, GLYPH_SHOW_WAIT, GLYPH_SHOW_WAIT, GLYPH_SHOW_WAIT,
                                GLYPH_SHOWN};
    for (uint8_t s : expected) {
        g.onTick();
        EXPECT_EQ(g.state, s);
    }
    EXPECT_EQ(g.visible, 1);

    // A plain GChar is not held by isAppearing: hiding with no delay waits one tick still visible,
    // then becomes hidden.
    GChar h;
    h.setState(GLYPH_SHOWN);
    h.delay = 0;
    h.setState(GLYPH_HIDING);
    h.onTick();
    EXPECT_EQ(h.state, GLYPH_HIDE_WAIT);
    EXPECT_EQ(h.visible, 1);
    h.onTick();
    EXPECT_EQ(h.state, GLYPH_HIDDEN);
    EXPECT_EQ(h.visible, 0);

    h.delay = -128;  // the smallest delay does not wrap around to a long one
    h.setState(GLYPH_SHOWING);
    h.onTick();
    EXPECT_EQ(h.state, GLYPH_SHOW_WAIT);
}

// A list with room for one keeps the first glyph and drops the second without an error.
TEST(Glyph, AttachDropsWhenTheListIsFull) {
    OEngine screen;
    OClipList clips(1);
    screen.clips = &clips;
    GChar a, b;
    a.attachTo(&screen, nullptr);
    b.attachTo(&screen, nullptr);
    EXPECT_EQ(clips.count, 1);
    EXPECT_EQ(clips[0], &a);
    a.attachTo(nullptr, nullptr);
}

TEST(Control, FreshControl) {
    GControl c;
    EXPECT_EQ(c.state, GLYPH_HIDDEN);
    EXPECT_EQ(c.opacity, 255);
    EXPECT_EQ(c.flags, CONTROL_FLAG_ENABLED);
    // All -1 until attachTo measures the picture.
    EXPECT_EQ(c.hitBox, ORect(-1, -1, -1, -1));
    EXPECT_EQ(c.reservedQueryA(), 0);
    EXPECT_EQ(c.reservedQueryB(), 0);
}

// A 10 x 6 picture at (50, 40): the hit box is one pixel wider than the
// picture on every side, placed by the anchor.
TEST(Control, HitBoxByAnchor) {
    OResourceBank bank;
    bank.addImage(test::makeImage(IMAGE_OPAQUE, 10, 6));
    struct Case {
        uint8_t anchor;
        int frame;
        ORect box;
    } cases[] = {
        {ANCHOR_TOP_LEFT, 0, {49, 39, 61, 47}},
        {ANCHOR_CENTRE, 0, {44, 36, 56, 44}},
        {ANCHOR_TOP_RIGHT, 0, {39, 39, 51, 47}},
        {ANCHOR_BOTTOM_LEFT, 0, {49, 33, 61, 41}},
        {ANCHOR_BOTTOM_RIGHT, 0, {39, 33, 51, 41}},
        {7, 0, {-1, -1, -1, -1}},
        {ANCHOR_TOP_LEFT, 999, {49, 39, 51, 41}},  // a missing picture measures 0 x 0
    };
    for (const Case& c : cases) {
        GControl control;
        control.anchor = c.anchor;
        control.place(c.frame, 50, 40);
        control.attachTo(nullptr, &bank);
        EXPECT_EQ(control.hitBox, c.box) << int(c.anchor) << " " << c.frame;
    }
}

TEST(Control, HitTestAtTheEdges) {
    GControl c;
    c.hitBox = ORect(49, 39, 61, 47);
    struct Case {
        int16_t x, y;
        bool hit;
    } cases[] = {
        {49, 39, true},  {61, 47, true},  {55, 43, true},  {48, 39, false},
        {62, 47, false}, {49, 38, false}, {61, 48, false},
    };
    for (const Case& p : cases) {
        EXPECT_EQ(c.hitTest(p.x, p.y), p.hit) << p.x << "," << p.y;
        // Both pointer handlers report the same hit as hitTest for each point.
        EXPECT_EQ(c.onPointerDown(p.x, p.y), p.hit);
        EXPECT_EQ(c.onPointerUp(p.x, p.y), p.hit);
    }
}

TEST(Control, MoveShiftsTheHitBoxByWholePixels) {
    GControl c;
    c.place(0, 50, 40);
    c.hitBox = ORect(49, 39, 61, 47);
    // moveTo takes 24.8 positions: 53.5 px floors to 53, so the box shifts by +3 and -2 pixels. A
    // second move that floors to 53 again leaves the box in place.
    c.moveTo(53 * 256 + 128, 38 * 256);
    EXPECT_EQ(c.hitBox, ORect(52, 37, 64, 45));
    int16_t px, py;
    c.position(px, py);
    EXPECT_EQ(px, 53);
    EXPECT_EQ(py, 38);
    c.moveTo(53 * 256 + 200, 38 * 256);  // less than a pixel: the box stays
    EXPECT_EQ(c.hitBox, ORect(52, 37, 64, 45));
}

TEST(Control, EnabledAndFlagBits) {
    GControl c;
    c.setEnabled(false);
    EXPECT_EQ(c.flags, 0);
    // Disabling clears the enabled flag and dims the opacity to 100; enabling restores 255.
    EXPECT_EQ(c.opacity, 100);
    c.setEnabled(true);
    EXPECT_EQ(c.flags, CONTROL_FLAG_ENABLED);
    EXPECT_EQ(c.opacity, 255);
    c.setFlag40(true);
    c.setFlag20(true);
    EXPECT_EQ(c.flags, CONTROL_FLAG_ENABLED | CONTROL_FLAG_20 | CONTROL_FLAG_40);
    c.setFlag40(false);
    EXPECT_EQ(c.flags, CONTROL_FLAG_ENABLED | CONTROL_FLAG_20);
    c.setFlag20(false);
    EXPECT_EQ(c.flags, CONTROL_FLAG_ENABLED);
}
