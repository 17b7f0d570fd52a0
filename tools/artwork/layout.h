// Image numbers of the bank and the places on the 640 x 480 screen that
// the pictures must agree with: where the game puts its sprites, where
// the physics has the sand, the net and the walls.
#pragma once

namespace art {

constexpr int IMAGE_COUNT = 432;

// Image numbers.
enum : int {
    IMG_GROUP_CORNERS = 0,  // 0-3: top-left, top-right, bottom-left, bottom-right
    IMG_BEVEL = 4,          // 4-7: the same four corners of a button
    IMG_CHECK_OFF = 8,
    IMG_CHECK_ON = 9,
    IMG_RADIO_OFF = 10,
    IMG_RADIO_ON = 11,
    IMG_GLYPHS = 12,  // byte c: 12 + ((c - 33) mod 256)
    IMG_LOGO = 235,
    IMG_BALL = 236,        // 236-239
    IMG_HEAD_LEFT = 240,   // 57 each
    IMG_HEAD_RIGHT = 297,
    IMG_TITLE = 354,  // 16 tiles
    IMG_BEACH = 370,  // 16 tiles
    IMG_HUD_DIGITS = 386,  // "0"-"9", then "-" at 396
    IMG_HUD_HYPHEN = 396,
    IMG_MENU_PRESSED = 397,
    IMG_OVERLAY = 398,
    IMG_COURT = 399,
    IMG_BANNER_LOST = 400,
    IMG_VERDICT_WON = 401,
    IMG_VERDICT_LOST = 402,
    IMG_SHIP_LEFTWARD = 403,
    IMG_SHIP_RIGHTWARD = 404,
    IMG_DECOR_LEFT = 405,
    IMG_DECOR_RIGHT = 406,
    IMG_HEAD_SHADOW = 407,
    IMG_BALL_SHADOW = 408,
    IMG_EXIT_PRESSED = 409,  // 409-413: exit, help, iconify, sound, postcard
    IMG_LABEL_WIN_BONUS = 414,
    IMG_LABEL_TIME_BONUS = 415,
    IMG_CUP_BANNERS = 416,  // 416-420
    IMG_LABEL_TOTAL = 421,
    IMG_LEVEL_MARKS = 422,   // 422-425
    IMG_STAGE_MARKS = 426,   // 426-430
    IMG_BANNER_WON = 431,
};

constexpr int HEAD_FRAMES = 57;

// The court, in screen pixels (screen y = 445 - world y).
constexpr float GROUND_Y = 445;        // world y 0: the sand the heads stand on
constexpr float NET_X = 319.5f;        // the net's line
constexpr float NET_TOP_Y = 237;       // world y 208: top of the net band
constexpr float NET_BAND_BOTTOM_Y = 362;  // world y 83: the band's lower edge, the gap below it
constexpr float HEAD_RADIUS = 22.5f;   // a head's contact radius (ball 19 + head = 41.5)
constexpr float HEAD_CENTRE_ABOVE_SAND = 30.5f;
constexpr float BALL_RADIUS = 19;

// The scenery.
constexpr float HORIZON_Y = 188;  // the far ship's waterline
constexpr float SHORE_Y = 290;    // where the sand begins

// Sprites placed by the game (top-left corners unless said).
constexpr int DECOR_LEFT_X = 123, DECOR_LEFT_Y = 188;
constexpr int DECOR_RIGHT_X = 382, DECOR_RIGHT_Y = 202;
constexpr int OVERLAY_X = 300, OVERLAY_Y = 228;
constexpr int COURT_X = 320, COURT_Y = 238;
constexpr int SHIP_RIGHTWARD_Y = 210, SHIP_LEFTWARD_Y = 167;

// The buttons of the game screen: the resting look is part of the beach
// picture, the pressed look an image laid exactly over it.
struct ButtonPlace {
    int image;
    int x, y, width, height;
};
constexpr ButtonPlace MENU_BUTTON{IMG_MENU_PRESSED, 10, 8, 58, 20};
// Postcard, help, iconify, sound, exit, left to right; each ends before
// its right-hand neighbour begins.
constexpr ButtonPlace TOOLBAR[5] = {
    {413, 547, 8, 22, 17},  // postcard
    {410, 572, 8, 13, 17},  // help
    {411, 586, 8, 15, 17},  // iconify
    {412, 603, 8, 16, 17},  // sound
    {409, 621, 8, 17, 17},  // exit
};

// The score display's rows (sprite glyphs 17 pixels high).
constexpr int HUD_GLYPH_HEIGHT = 17;
constexpr int CLOCK_ROW_Y = 43;

}  // namespace art
