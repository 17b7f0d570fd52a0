// The artwork tool: draws all 432 pictures of the game into the image
// archive "<data>/640x480/bmst.bin" + "bmdt0.bin" and synthesises the four
// sounds "<data>/wav/0.wav" .. "3.wav". It runs at build time; the same
// source always gives the same bytes (no clock, fixed-seed randomness).
//
// Usage: artwork <data directory> <font directory>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tools/artwork/archive.h"
#include "tools/artwork/artwork.h"
#include "tools/artwork/sound.h"

using namespace art;

void Artwork::fault(const std::string& message) {
    fprintf(stderr, "artwork: %s\n", message.c_str());
    faulty = true;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <data directory> <font directory>\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], fontDir = argv[2];
    Fonts fonts;
    if (!fonts.sans.open(fontDir + "/DejaVuSans.ttf") || !fonts.bold.open(fontDir + "/DejaVuSans-Bold.ttf")) {
        fprintf(stderr, "artwork: cannot read the DejaVu fonts in %s\n", fontDir.c_str());
        return 1;
    }

    Artwork artwork(fonts);
    drawSkin(artwork);
    drawDialogFont(artwork);
    drawLogo(artwork);
    drawBall(artwork);
    drawHeads(artwork);
    drawScenery(artwork);
    drawHud(artwork);
    drawToolbar(artwork);
    drawSprites(artwork);
    if (artwork.faulty) return 1;
    for (int n = 0; n < IMAGE_COUNT; ++n)
        if (!artwork.has(n)) {
            fprintf(stderr, "artwork: image %d was not drawn\n", n);
            return 1;
        }

    const std::string images = data + "/640x480", sounds = data + "/wav";
    mkdir(data.c_str(), 0755);
    mkdir(images.c_str(), 0755);
    mkdir(sounds.c_str(), 0755);
    if (!writeArchive(images, artwork.pictures)) {
        fprintf(stderr, "artwork: cannot write the archive in %s\n", images.c_str());
        return 1;
    }
    for (int n = 0; n < 4; ++n) {
        const std::string path = sounds + "/" + std::to_string(n) + ".wav";
        if (!writeWav(path, synthesiseSound(n))) {
            fprintf(stderr, "artwork: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
