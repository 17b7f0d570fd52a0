/*
 * Builds the match screen GGame on a test scene host and checks it. The tests cover the shared
 * objects it keeps, the order its clips are appended to the shared list, and where its pictures,
 * heads, ball and shadows start. They also cover the HUD strings lined up on their columns, the
 * six court segments and the first drawn frame. Further tests check the segment arithmetic at the
 * 32-bit limits, repeated building and deleting with the sound thread, and that deleting the game
 * leaves the host's lists and bank alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/seal/seal.h"
#include "engine/window.h"
#include "match/background.h"
#include "match/game.h"
#include "support/scene.h"

namespace {

// Each test sets the host's settings first and then calls build, since the game reads them while
// it is built.
class GameTest : public ::testing::Test {
protected:
    test::SceneHost host;
    std::unique_ptr<GGame> game;

    void build() { game.reset(host.makeGame()); }

    // Copies the first count entries of the shared clip list so order and duplicates can be
    // compared.
    std::vector<OClip*> clipList() const {
        return std::vector<OClip*>(host.clips.items, host.clips.items + host.clips.count);
    }
    // Appends every glyph slot of the string, used or not, because each slot is a clip in the
    // scene.
    static void addGlyphs(std::vector<OClip*>& list, const GString* string) {
        for (int i = 0; i < string->glyphs->count; ++i) list.push_back(string->glyphs->items[i]);
    }
    // The left edge of a string's first glyph and the right end of its last.
    static std::pair<int, int> extent(const GString* string, const OResourceBank& bank) {
        const GChar* first = string->glyph(0);
        const GChar* last = string->glyph(string->glyphCount - 1);
        // Glyph positions are 24.8 fixed point, so >> 8 gives whole pixels. The right end is the
        // last glyph's left edge plus its image width, one past its last column: a 7 px glyph at
        // 280 gives 287.
        return {first->x >> 8, (last->x >> 8) + bank.width(last->image())};
    }
};

}  // namespace

TEST_F(GameTest, InitStoresTheSharedObjectsAndStartsInTheRally) {
    // Zero-filled is enough: only the table's address is compared.
    int32_t sine[360] = {};
    host.shared.resources.sineTable = sine;
    build();
    EXPECT_EQ(game->window, &host.window);
    EXPECT_EQ(game->bank, &host.bank);
    EXPECT_EQ(game->clips, &host.clips);
    EXPECT_EQ(game->rects, &host.rects);
    EXPECT_EQ(game->resources, &host.shared.resources);
    EXPECT_EQ(game->seedPointer, &host.shared.resources.randomSeed);
    EXPECT_EQ(game->sineTable, sine);
    EXPECT_EQ(game->state, MATCH_RALLY);
    // The rally starts with the left head receiving and the right head serving.
    EXPECT_EQ(game->receiverHead, game->leftHead);
    EXPECT_EQ(game->serverHead, game->rightHead);
    EXPECT_EQ(game->humanHead, nullptr) << "chosen with the options";
    EXPECT_NE(game->menuButton, nullptr) << "this platform has a pointing device";
    EXPECT_NE(game->sound, nullptr);
    EXPECT_EQ(game->onActivate(), 1);
    EXPECT_EQ(game->onReserved(), 1);
}

// Default-constructed and never passed to create: only the fonts carry their alignments (0 left, 1
// centre, 2 right), and every owned pointer is null.
TEST_F(GameTest, AGameNeverBuiltHasItsFontsAndNothingElse) {
    GGame bare;
    EXPECT_EQ(bare.fontLeft.alignment, 0);
    EXPECT_EQ(bare.fontRight.alignment, 2);
    EXPECT_EQ(bare.fontCentre.alignment, 1);
    EXPECT_EQ(bare.sound, nullptr);
    EXPECT_EQ(bare.background, nullptr);
    EXPECT_EQ(bare.record.stats.gamesPlayed, 0);
    EXPECT_EQ(bare.matchStats.maxScoreTime, 0);
    EXPECT_EQ(bare.ship.speed, 0);
    // Its destructor deletes nothing.
}

// Rebuilds the expected list in the drawing order: 16 beach tiles, the level mark, the HUD
// strings' glyphs, the pictures and buttons, shadows, heads and ball, the result pictures, then
// the bonus strings and labels.
TEST_F(GameTest, SceneIsAppendedInDrawingOrder) {
    build();
    std::vector<OClip*> expected;
    for (int i = 0; i < 16; ++i) expected.push_back(game->background->tiles->items[i]);
    expected.push_back(&game->levelMark);
    for (const GString* s : {game->scoreLeftText, game->scoreRightText, game->touchMarksLeft, game->touchMarksRight,
                             game->clockMinutesText, game->clockSecondsText, game->pointsText})
        addGlyphs(expected, s);
    for (OClip* c : std::initializer_list<OClip*>{&game->ship, &game->decorLeft, &game->decorRight,
                                                  &game->courtClip, game->menuButton, &game->exitButton,
                                                  &game->iconifyButton, &game->soundButton, &game->helpButton,
                                                  &game->postcardButton, &game->leftShadow, &game->rightShadow,
                                                  &game->ballShadow, game->leftHead, game->rightHead, game->ball,
                                                  &game->overlayClip, game->resultBanner, game->resultVerdict,
                                                  &game->winBonusLabel, &game->timeBonusLabel})
        expected.push_back(c);
    for (const GString* s : {game->winBonusText, game->timeBonusText, game->totalText}) addGlyphs(expected, s);
    expected.push_back(&game->totalLabel);
    expected.push_back(&game->cupBanner);

    const std::vector<OClip*> actual = clipList();
    EXPECT_EQ(actual, expected);
    // A set drops duplicates, so equal sizes mean no clip is listed twice.
    EXPECT_EQ(std::set<OClip*>(actual.begin(), actual.end()).size(), actual.size()) << "nothing appended twice";
}

TEST_F(GameTest, PicturesAndButtonsStandWhereTheSceneNeedsThem) {
    build();
    struct Case {
        const char* name;
        const OClip* clip;
        int image, x, y;
        uint8_t visible;
    };
    // Images and positions are written in whole units; clips store both times 256, hence the
    // multiplication below. Only the two decorations start visible.
    const Case cases[] = {
        {"decorLeft", &game->decorLeft, 405, 123, 188, 1},
        {"decorRight", &game->decorRight, 406, 382, 202, 1},
        {"courtClip", &game->courtClip, 399, 320, 238, 0},
        {"overlayClip", &game->overlayClip, 398, 300, 228, 0},
        {"menuButton", game->menuButton, 397, 10, 8, 0},
        {"exitButton", &game->exitButton, 409, 621, 8, 0},
        {"iconifyButton", &game->iconifyButton, 411, 586, 8, 0},
        {"soundButton", &game->soundButton, 412, 603, 8, 0},
        {"helpButton", &game->helpButton, 410, 572, 8, 0},
        {"postcardButton", &game->postcardButton, 413, 547, 8, 0},
        {"winBonusLabel", &game->winBonusLabel, 414, 0, 0, 0},
        {"timeBonusLabel", &game->timeBonusLabel, 415, 0, 0, 0},
        {"totalLabel", &game->totalLabel, 421, 0, 0, 0},
        {"cupBanner", &game->cupBanner, 416, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.clip->frame, c.image * 256);
        EXPECT_EQ(c.clip->x, c.x * 256);
        EXPECT_EQ(c.clip->y, c.y * 256);
        EXPECT_EQ(c.clip->visible, c.visible);
        EXPECT_EQ(c.clip->anchor, ANCHOR_TOP_LEFT);
    }
    EXPECT_EQ(game->menuButton->state, 1) << "released";

    // The shadows glide under the heads and the ball.
    EXPECT_EQ(game->leftShadow.frame, 407 * 256);
    EXPECT_EQ(game->rightShadow.frame, 407 * 256);
    EXPECT_EQ(game->ballShadow.frame, 408 * 256);
    for (const OClip* shadow : {&game->leftShadow, &game->rightShadow, &game->ballShadow}) {
        EXPECT_EQ(shadow->subPixel, 1);
        EXPECT_EQ(shadow->visible, 1);
    }

    // Heads and ball know their side, images, record and bank.
    EXPECT_EQ(game->leftHead->side, 1);
    EXPECT_EQ(game->leftHead->frame, FRAME_HEAD_LEFT * 256);
    EXPECT_EQ(game->rightHead->side, 0);
    EXPECT_EQ(game->rightHead->frame, FRAME_HEAD_RIGHT * 256);
    for (const GHead* head : {game->leftHead, game->rightHead}) {
        EXPECT_EQ(head->bank, &host.bank);
        EXPECT_EQ(head->resources, &host.shared.resources);
    }
    EXPECT_EQ(game->ball->frame, FRAME_BALL * 256);

    // The ship's first crossing is under way, seen with the effects on.
    EXPECT_EQ(game->ship.frame, FRAME_SHIP_RIGHTWARD * 256);
    // Speed 64 is set by building; the bare game above keeps 0.
    EXPECT_EQ(game->ship.speed, 64);
    EXPECT_EQ(game->ship.visible, 1);

    // The result pictures exist and are not shown.
    EXPECT_EQ(game->resultBanner->visible, 0);
    EXPECT_EQ(game->resultVerdict->visible, 0);
}

TEST_F(GameTest, TheShipStaysHiddenWithTheEffectsOff) {
    // Changed before build, since the ship's visibility is checked straight after building.
    host.shared.settings.effects = 0;
    build();
    EXPECT_EQ(game->ship.visible, 0);
}

// A centre-anchored clip stores its centre, so y is the top row plus half the height. A 20 px tall
// mark would have y = (10 + 9) * 256, and boundsOf turns that back into a box with top 9 and an
// inclusive right edge.
TEST_F(GameTest, LevelMarkIsCentredAtX449WithItsTopAt9) {
    build();
    EXPECT_EQ(game->levelMark.anchor, ANCHOR_CENTRE);
    EXPECT_EQ(game->levelMark.frame, FRAME_LEVEL_MARK * 256);
    EXPECT_EQ(game->levelMark.x, 449 * 256);
    EXPECT_EQ(game->levelMark.y, (test::LEVEL_MARK_HEIGHT / 2 + 9) * 256);
    const ORect box = game->boundsOf(game->levelMark);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.left, 449 - test::LEVEL_MARK_WIDTH / 2);
    EXPECT_EQ(box.right - box.left + 1, test::LEVEL_MARK_WIDTH);
}

TEST_F(GameTest, FontsUseTheScoreGlyphsOfTheGamesBank) {
    build();
    for (const GFont* font : {&game->fontLeft, &game->fontRight, &game->fontCentre}) {
        EXPECT_EQ(font->firstFrame, FRAME_HUD_FONT);
        EXPECT_EQ(font->bank, &host.bank);
    }
    // Every string starts hidden, with room for ten glyphs from the glyph
    // table; only the state machine and the modes show them.
    for (const GString* s : {game->scoreLeftText, game->scoreRightText, game->touchMarksLeft, game->touchMarksRight,
                             game->clockMinutesText, game->clockSecondsText, game->winBonusText, game->timeBonusText,
                             game->totalText, game->pointsText}) {
        EXPECT_EQ(s->glyphs->count, 10);
        EXPECT_EQ(s->charMode, 0);
        for (int i = 0; i < s->glyphs->count; ++i) EXPECT_EQ(s->glyph(i)->visible, 0);
    }
    // Only the left score starts with a glyph, the zero; the marks and clock strings start empty.
    EXPECT_EQ(game->scoreLeftText->glyphCount, 1);
    EXPECT_EQ(game->scoreLeftText->glyph(0)->image(), FRAME_HUD_FONT + int(GLYPH_INDEX_ZERO));
    EXPECT_EQ(game->touchMarksLeft->glyphCount, 0);
    EXPECT_EQ(game->clockMinutesText->glyphCount, 0);
    // The bonus and total strings start with one hidden glyph in the left font.
    for (const GString* s : {game->winBonusText, game->timeBonusText, game->totalText}) {
        EXPECT_EQ(s->glyphCount, 1);
        EXPECT_EQ(s->font, &game->fontLeft);
        EXPECT_EQ(s->state, GLYPH_HIDDEN);
    }
}

// Fifteen points to win makes the centred match-length string two digits wide.
TEST_F(GameTest, ScoreDisplayLinesUpOnItsColumns) {
    host.shared.settings.pointsToWin = 15;
    build();
    const OResourceBank& bank = host.bank;
    auto w = test::hudDigitWidth;

    // As built: each side's 0 against its column, the match length centred.
    EXPECT_EQ(extent(game->scoreLeftText, bank), std::make_pair(280 - w(0), 280));
    EXPECT_EQ(extent(game->scoreRightText, bank), std::make_pair(360, 360 + w(0)));
    const int fifteen = w(1) + w(5);
    // Centred text starts half its width left of 320, halved with integer division: digit widths 6
    // and 9 give 15, so the text runs from 313 to 328.
    EXPECT_EQ(extent(game->pointsText, bank), std::make_pair(320 - fifteen / 2, 320 - fifteen / 2 + fifteen));

    // Texts set later keep to the same columns, in the fonts the strings use.
    struct Case {
        const char* name;
        GString* string;
        const char* text;
        GFont* font;
        int left, right, top;  // top: of the glyphs
    };
    // The touch marks are two hyphens.
    const int twelve = w(1) + w(2), marks = 2 * test::HUD_HYPHEN_WIDTH;
    // Each row sets its text in a font: fontRight ends it on the column, fontLeft starts it there
    // and fontCentre straddles it. Rows 6, 24 and 43 are the score, marks and clock lines.
    const Case cases[] = {
        {"left score", game->scoreLeftText, "12", &game->fontRight, 280 - twelve, 280, 6},
        {"right score", game->scoreRightText, "12", &game->fontLeft, 360, 360 + twelve, 6},
        {"left marks", game->touchMarksLeft, "--", &game->fontRight, 285 - marks, 285, 24},
        {"right marks", game->touchMarksRight, "--", &game->fontLeft, 355, 355 + marks, 24},
        {"minutes", game->clockMinutesText, "03", &game->fontRight, 316 - w(0) - w(3), 316, 43},
        {"seconds", game->clockSecondsText, "07", &game->fontLeft, 324, 324 + w(0) + w(7), 43},
        // Centred on row 12 too.
        {"points", game->pointsText, "10", &game->fontCentre, 320 - (w(1) + w(0)) / 2,
         320 - (w(1) + w(0)) / 2 + w(1) + w(0), 12 - test::HUD_GLYPH_HEIGHT / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.string->setText(c.text, c.font);
        // ASSERT ends the whole test, not just this case, so glyph(1) is never read from a string
        // that holds fewer than two glyphs.
        ASSERT_EQ(c.string->glyphCount, 2);
        EXPECT_EQ(extent(c.string, bank), std::make_pair(c.left, c.right));
        // The second glyph follows the first without a gap.
        EXPECT_EQ(c.string->glyph(1)->x >> 8, c.left + bank.width(c.string->glyph(0)->image()));
        EXPECT_EQ(c.string->glyph(0)->y >> 8, c.top);
        EXPECT_EQ(c.string->glyph(1)->y >> 8, c.top);
    }
}

// World y points up: the ground at world 0 lies on screen row 445 and the ceiling at 445 on row 0.
// dx and dy are whole pixels and lengthSquared is dx² + dy², for example 639² = 408321 and 83² =
// 6889.
TEST_F(GameTest, CourtSegments) {
    build();
    struct Case {
        const char* name;
        double fromX, fromY, toX, toY;
        int dx, dy, lengthSquared, thickness;
        uint8_t type;
        ORect screenBox;
    };
    // Rows follow the order of the game's segment array. The net at x 319.5 covers screen columns
    // 319 and 320, and only the ground and the gap under the net have thickness 0.
    const Case cases[COURT_SEGMENT_COUNT] = {
        {"ground", 0, 0, 639, 0, 639, 0, 408321, 0, SEGMENT_GROUND, ORect(0, 445, 639, 445)},
        {"gap under the net", 319.5, 83, 319.5, 0, 0, -83, 6889, 0, SEGMENT_NET_GAP, ORect(319, 362, 320, 445)},
        {"net band", 319.5, 208, 319.5, 83, 0, -125, 15625, 1, SEGMENT_WALL, ORect(319, 237, 320, 362)},
        {"left wall", 0, 445, 0, 0, 0, -445, 198025, 1, SEGMENT_WALL, ORect(0, 0, 0, 445)},
        {"ceiling", 0, 445, 639, 445, 639, 0, 408321, 1, SEGMENT_WALL, ORect(0, 0, 639, 0)},
        {"right wall", 639, 445, 639, 0, 0, -445, 198025, 1, SEGMENT_WALL, ORect(639, 0, 639, 445)},
    };
    for (int i = 0; i < COURT_SEGMENT_COUNT; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const GSegment& s = *game->segments[i];
        EXPECT_EQ(s.x1, test::px(c.fromX));
        EXPECT_EQ(s.y1, test::px(c.fromY));
        EXPECT_EQ(s.x2, test::px(c.toX));
        EXPECT_EQ(s.y2, test::px(c.toY));
        EXPECT_EQ(s.dx, c.dx);
        EXPECT_EQ(s.dy, c.dy);
        EXPECT_EQ(s.lengthSquared, c.lengthSquared);
        EXPECT_EQ(s.thickness, c.thickness);
        EXPECT_EQ(s.type, c.type);
        EXPECT_EQ(s.screenBox, c.screenBox);
    }
}

TEST(SegmentTest, EndpointsAtTheLimitsOfTheWorldStayDefined) {
    // Differences and squares of such endpoints pass 32 bits; the results
    // are rounded, saturated and clamped, never wrapped.
    GSegment s;
    // Opposite corners of the world: the span 2^32 - 1 in 1/65536 pixel units rounds to 65536
    // pixels, and dx² + dy² saturates at INT32_MAX.
    s.setEndpoints(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
    EXPECT_EQ(s.dx, 65536);
    EXPECT_EQ(s.dy, -65536);
    EXPECT_EQ(s.lengthSquared, INT32_MAX);
    s.computeScreenBox();
    // Screen y 445 - 32768 at the top; the other edges lie beyond 16 bits.
    EXPECT_EQ(s.screenBox, ORect(INT16_MIN, 445 - 32768, INT16_MAX, INT16_MAX));

    // A fresh segment is a wall of thickness 1.
    const GSegment fresh;
    EXPECT_EQ(fresh.type, SEGMENT_WALL);
    EXPECT_EQ(fresh.thickness, 1);
}

TEST_F(GameTest, FirstFrameDrawsTheWholeBeach) {
    build();
    ORect changed;
    // drawChanged returns 1 and fills changed when something must be presented, and 0 when nothing
    // changed.
    ASSERT_EQ(game->drawChanged(changed), 1);
    // Sprites off the edges (the ship waiting left of the screen) widen the
    // rectangle; presenting clips it to the window.
    host.window.present(changed);
    EXPECT_EQ(host.window.lastPresented, ORect(0, 0, 639, 479)) << "the first frame presents the whole scene";
    OSurface& surface = *host.window.surface;
    // Samples each tile of the 4 x 4 beach at its centre: tile 5 is column 1, row 1, so its centre
    // lies 1.5 tile widths across and 1.5 tile heights down.
    for (int tile = 0; tile < 16; ++tile) {
        const int cx = (tile % 4) * test::BEACH_TILE_WIDTH + test::BEACH_TILE_WIDTH / 2;
        const int cy = (tile / 4) * test::BEACH_TILE_HEIGHT + test::BEACH_TILE_HEIGHT / 2;
        EXPECT_EQ(surface.colourAt(cx, cy), test::beachTileColour(tile)) << "tile " << tile;
    }
    // Nothing moves without a tick: the next frame has nothing to present.
    EXPECT_EQ(game->drawChanged(changed), 0);
}

// Over twenty rounds, each build must start the audio thread and append as many clips as the first
// round, and each delete must stop the thread and leave soundThreadState at 0.
TEST_F(GameTest, CreatedAndDeletedManyTimesTheSoundModuleStartsAndStops) {
    int16_t sceneSize = 0;
    for (int round = 0; round < 20; ++round) {
        // Each game is the first screen of fresh shared lists.
        host.clips.clear();
        build();
        ASSERT_TRUE(audioThreadRunning()) << "round " << round;
        if (round == 0) sceneSize = host.clips.count;
        ASSERT_EQ(host.clips.count, sceneSize);
        // Deletes the game before the next build, so two games never share the lists.
        game.reset();
        ASSERT_FALSE(audioThreadRunning()) << "round " << round;
        ASSERT_EQ(soundThreadState, 0);
    }
}

TEST_F(GameTest, DeletingTheGameTouchesNeitherTheListsNorTheBank) {
    // The owner may free the shared lists and the bank first: the game's
    // destructor only frees what it made.
    auto bank = std::make_unique<OResourceBank>();
    test::fillSceneBank(*bank);
    auto clips = std::make_unique<OClipList>(2000);
    auto rects = std::make_unique<ORectList>(2000);
    // Built with its own lists and bank instead of the host's, so they can be freed while the game
    // still exists.
    GGame* built = GGame::create(&host.window, bank.get(), clips.get(), rects.get(), &host.shared.resources);
    ASSERT_GT(clips->count, 0);
    clips.reset();
    rects.reset();
    bank.reset();
    // Deleting last must not touch the freed lists or bank, and it still stops the audio thread.
    delete built;
    EXPECT_FALSE(audioThreadRunning());
}
