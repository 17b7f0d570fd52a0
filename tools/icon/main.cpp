// The window icon tool: writes the window's own built-in icon
// (engine/window_icon.cpp) as a PNG file for the desktop's icon theme, so
// that the menus show the very picture the window has, its transparent
// colour as alpha 0. It runs at build time.
//
// Usage: window_icon_png <file.png>
#include <cstdio>
#include <string>

#include "engine/window_icon.h"
#include "tools/icon/xpm.h"
#include "tools/png.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    RgbaPicture icon;
    const std::string fault = readXpm(windowIconXpm, icon);
    if (!fault.empty()) {
        fprintf(stderr, "window_icon_png: the window icon cannot be read: %s\n", fault.c_str());
        return 1;
    }
    if (!writePngRgba(argv[1], icon.width, icon.height, icon.pixels.data())) {
        fprintf(stderr, "window_icon_png: cannot write %s\n", argv[1]);
        remove(argv[1]);  // a partial file would look up to date to the next build
        return 1;
    }
    return 0;
}
