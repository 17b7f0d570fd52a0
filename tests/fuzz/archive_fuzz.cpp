// The image archive and the resource bank, then every image through every
// blitter at the edges of a small surface.
//
// The input stands for the archive's files, joined by the file mark: the
// header "bmst.bin" first, then "bmdt0.bin", "bmdt1.bin" and so on. They are
// written into a layout folder of the process's own and read by the real
// bank, which must refuse what does not fit and make only images whose
// buffers hold what their kind needs. Drawing each one half outside every
// edge of the surface, with and without a limit, must touch nothing beyond
// the surface's pixels (its spare row behind the last is watched too). A
// damaged file is said in one line, never twice.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/text.h"
#include "fuzz.h"
#include "interface/drawing.h"

namespace {

constexpr int DATA_FILES_MAX = 4;
constexpr int SURFACE_WIDTH = 48, SURFACE_HEIGHT = 36;
constexpr uint8_t SPARE_ROW_BYTE = 0xA5;

const std::string& layoutFolder() {
    static const std::string folder = [] {
        const std::string f = fuzz::scratchDirectory() + "640x480";
        mkdir(f.c_str(), 0700);
        textCopy(dataDirectory, fuzz::scratchDirectory().c_str());
        return f + "/";
    }();
    return folder;
}

std::string dataFileName(int n) { return "bmdt" + std::to_string(n) + ".bin"; }

void writeArchive(const uint8_t* data, size_t size) {
    const std::string& folder = layoutFolder();
    unlink((folder + "bmst.bin").c_str());
    for (int n = 0; n < DATA_FILES_MAX; ++n) unlink((folder + dataFileName(n)).c_str());
    const std::vector<std::vector<uint8_t>> files = fuzz::splitFiles(data, size);
    for (size_t i = 0; i < files.size() && i <= size_t(DATA_FILES_MAX); ++i) {
        const std::string name = i == 0 ? "bmst.bin" : dataFileName(int(i) - 1);
        FUZZ_CHECK(fuzz::writeFile(folder + name, files[i].data(), files[i].size()));
    }
}

// What the bank promises of every image it made.
void checkImage(const OImage& image) {
    FUZZ_CHECK(image.width >= 0 && image.height >= 0);
    const bool empty = image.width == 0 || image.height == 0;
    switch (image.kind) {
    case IMAGE_OPAQUE:
    case IMAGE_KEYED: FUZZ_CHECK(empty || image.pixelData()); break;
    case IMAGE_MASKED: FUZZ_CHECK(empty || (image.pixelData() && image.maskData())); break;
    case IMAGE_PALETTED: FUZZ_CHECK(empty || (image.indexData() && image.maskData())); break;
    case IMAGE_SHADOW: FUZZ_CHECK(!image.pixels && (empty || image.maskData())); break;
    default: FUZZ_CHECK(!"an image of a kind the bank does not make");
    }
}

// Every blitter, whatever the kind: one that lacks the data it reads must
// draw nothing rather than read past a buffer.
void drawEveryWay(OSurface& s, const OImage* image, int x, int y, const ORect* limit, int n) {
    static const struct Grey {
        uint32_t colour[256];
        Grey() {
            for (int i = 0; i < 256; ++i) colour[i] = uint32_t(i) * 0x010101u;
        }
    } palette;
    const int fx = (n * 37) & 255, fy = (n * 91) & 255, opacity = (n * 53) & 255;
    s.drawOpaque(image, x, y, limit);
    s.drawKeyed(image, x, y, limit);
    s.drawAlpha(image, x, y, limit);
    s.drawAlphaFaded(image, x, y, opacity, limit);
    s.drawShadow(image, x, y, limit);
    s.drawAlphaSub(image, x, y, fx, fy, limit);
    s.drawAlphaFadedSub(image, x, y, fx, fy, opacity, limit);
    s.drawShadowSub(image, x, y, fx, fy, limit);
    drawPalettedImage(&s, image, x, y, palette.colour, limit);
    paintGlyphMask(&s, image, x, y, 0x123456, limit);
}

void drawAtTheEdges(OSurface& s, const OImage* image, int n) {
    const int w = image->width, h = image->height, W = s.width, H = s.height;
    // Half outside each edge and corner, one pixel in from each side,
    // wholly outside, and at the far ends of a 16-bit position.
    const int places[][2] = {
        {-w / 2, -h / 2}, {W - w / 2, -h / 2}, {-w / 2, H - h / 2}, {W - w / 2, H - h / 2},
        {1 - w, 1 - h},   {W - 1, H - 1},      {W, 0},              {0, -h},
        {(W - w) / 2, (H - h) / 2}, {-32768, 32767 - h},
    };
    for (const auto& p : places) {
        drawEveryWay(s, image, p[0], p[1], nullptr, n);
        // A limit inside the image's region that still crosses the surface's edges.
        const ORect limit(p[0] + 1, p[1] + 1, p[0] + w - 2, p[1] + h - 2);
        drawEveryWay(s, image, p[0], p[1], &limit, n);
    }
}

// The file each showError line names: the text before ": ", or the whole
// line ("Cannot open file ...").
std::vector<std::string> namedFiles;
void noteNamedFile(const char* text) {
    const std::string line = text;
    namedFiles.push_back(line.substr(0, line.find(": ")));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeArchive(data, size);
    namedFiles.clear();
    setErrorListener(noteNamedFile);
    OResourceBank* bank = OResourceBank::create("640x480");
    setErrorListener(nullptr);
    for (size_t i = 0; i < namedFiles.size(); ++i)
        for (size_t j = i + 1; j < namedFiles.size(); ++j) FUZZ_CHECK(namedFiles[i] != namedFiles[j]);
    FUZZ_CHECK(bank->itemCount >= 0 && bank->imageCount >= 0 && bank->imageCount <= bank->itemCount);

    OSurface* surface = OSurface::create(SURFACE_WIDTH, SURFACE_HEIGHT, 24);
    uint8_t* spareRow = surface->pixelMemory + size_t(surface->pitch) * SURFACE_HEIGHT;
    memset(surface->pixelMemory, 0x80, size_t(surface->pitch) * SURFACE_HEIGHT);
    memset(spareRow, SPARE_ROW_BYTE, size_t(surface->pitch));
    surface->lock();
    for (int n = 0; n < bank->imageCount; ++n) {
        const OImage* image = bank->image(n);
        if (!image) continue;
        checkImage(*image);
        drawAtTheEdges(*surface, image, n);
    }
    surface->unlock();
    for (int i = 0; i < surface->pitch; ++i) FUZZ_CHECK(spareRow[i] == SPARE_ROW_BYTE);
    delete surface;
    delete bank;
    return 0;
}
