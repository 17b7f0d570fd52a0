// The window icon: a 32x32 volleyball with blue, yellow and white panels,
// lit from the top left. The first colour is transparent.
#include "engine/window_icon.h"

const char* windowIconXpm[] = {
    "32 32 10 1",
    "  c None",  // transparent
    "o c #1C234A",  // outline and seams
    "W c #FFFFFF",  // white panel, lit
    "w c #E0E4EE",  // white panel
    "v c #B4BACC",  // white panel, shaded
    "Y c #FFE040",  // yellow panel, lit
    "y c #F0B818",  // yellow panel, shaded
    "z c #C08810",  // yellow panel, dark
    "B c #4890F0",  // blue panel, lit
    "b c #2C68D0",  // blue panel, shaded
    "                                ",
    "              oooo              ",
    "          oooooooooooo          ",
    "        oooBBBBBBBBBoooo        ",
    "       ooBooBBBBBBBBBoboo       ",
    "      ooBBBoBBBBBBBBBobboo      ",
    "     oBBBBBBoBBBBBBBBBobbbo     ",
    "    ooBBBBBBBoBBBBBBBBobbboo    ",
    "   ooooBBWWWBooBBBBBBBbobbboo   ",
    "   oYYoBBWWWBBoBBBBBBBbobbboo   ",
    "  ooYYYoBWWWBBBoBBBBBBbobooooo  ",
    "  oYYYYYoBBBBBBBoBBBoooooowooo  ",
    "  oYYYYYYoBBBBBBooooowwwowwwoo  ",
    "  oYYYYYYYooBBooooWWwwwwowwvoo  ",
    " oooYYYYYYYoooWWWoWwwwwwwowvvoo ",
    " ooooYYYYYYoWWWWWowwwwwwwovvvoo ",
    " ooYYoYYYYYoWWWWWowwwwwwwovvvoo ",
    " ooYYYooYYYoWWWWwowwwwwwwovvvoo ",
    "  oYYYYoooYoWWWwwowwwwwwvvovvo  ",
    "  oYYYYYYoooWwwwwowwwwwwvvovvo  ",
    "  oyyYYYYYyowwwwwowwwwwvvvovvo  ",
    "  ooyyyyyyyowwwwwowwwwvvvvovoo  ",
    "   oyyyyyyyowwwwwowwwvvvvvovo   ",
    "   ooyyyyyyowwwwwowvvvvvvvooo   ",
    "    ooyyyyyowwwwwovvvvvvvvoo    ",
    "     ooooyyowwwvvovvvvvvvoo     ",
    "      ooyyyovvvvvovvvvvvoo      ",
    "       oozzovvvvvovvvvvoo       ",
    "        oooovvvvvovvvooo        ",
    "          oooooooooooo          ",
    "              oooo              ",
    "                                ",
};
