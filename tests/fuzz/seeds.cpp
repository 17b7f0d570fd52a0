// Writes the fuzz targets' seed corpora, one folder a target, from what the
// build makes: small archives of the build's real pictures written by the
// artwork tool's archive writer, the starts of the synthesised sounds
// written by its WAV writer, per-user records written by the game's own
// save routines (a match played by the computer on both sides among them),
// and every text of the text table.
//
// Usage: fuzz_seeds <folder>; the folder gets a file "made" when all is written.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "fuzz.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "match/settings.h"
#include "match_host.h"
#include "tools/artwork/archive.h"
#include "tools/artwork/picture.h"
#include "tools/artwork/sound.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string root;
bool failed = false;

void seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::string folder = root + "/" + target;
    mkdir(folder.c_str(), 0755);
    if (!fuzz::writeFile(folder + "/" + name, bytes.data(), bytes.size())) {
        fprintf(stderr, "fuzz_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        failed = true;
    }
}

// --- The image archive -------------------------------------------------

// A bank image as the artwork tool holds a picture.
art::Picture pictureOf(const OImage& image, uint8_t kind) {
    art::Picture p;
    p.kind = kind;
    p.width = image.width;
    p.height = image.height;
    const size_t pixels = size_t(image.width) * size_t(image.height);
    if (image.kind == IMAGE_PALETTED) p.pixels.assign(image.pixels->data, image.pixels->data + pixels);
    else if (image.pixels) p.pixels.assign(image.pixels->data, image.pixels->data + pixels * 3);
    if (image.mask) p.mask.assign(image.mask->data, image.mask->data + pixels);
    return p;
}

// The archive's two files as the archive writer wrote them.
struct Archive {
    Bytes header, data;
};

Archive written(const std::vector<art::Picture>& pictures) {
    const std::string folder = fuzz::scratchDirectory() + "archive";
    mkdir(folder.c_str(), 0700);
    if (!art::writeArchive(folder, pictures)) failed = true;
    return Archive{fuzz::readFile(folder + "/bmst.bin"), fuzz::readFile(folder + "/bmdt0.bin")};
}

void archiveSeeds(const OResourceBank& bank) {
    auto picture = [&](int n, uint8_t kind) {
        const OImage* image = bank.image(n);
        if (!image) {
            fprintf(stderr, "fuzz_seeds: the archive has no image %d\n", n);
            failed = true;
            return art::Picture{};
        }
        return pictureOf(*image, kind);
    };
    // The skin: twelve paletted pieces whose masks they share.
    std::vector<art::Picture> skin;
    for (int n = 0; n < 12; ++n) skin.push_back(picture(n, IMAGE_PALETTED));
    // A few glyphs, one of them keyed, a score digit and a shadow.
    std::vector<art::Picture> mixed;
    for (const char* c = "Sandy"; *c; ++c) mixed.push_back(picture(12 + uint8_t(*c - 33), IMAGE_OPAQUE));
    mixed.push_back(picture(12 + ('!' - 33), IMAGE_KEYED));
    mixed.push_back(picture(386, IMAGE_MASKED));
    mixed.push_back(picture(408, IMAGE_SHADOW));
    // Glyphs alone, with no mask to renumber when they follow another file.
    std::vector<art::Picture> glyphs;
    for (const char* c = "Lobbo"; *c; ++c) glyphs.push_back(picture(12 + uint8_t(*c - 33), IMAGE_OPAQUE));

    const Archive a = written(skin), b = written(mixed), c = written(glyphs);
    seed("archive", "skin", fuzz::joinFiles({a.header, a.data}));
    seed("archive", "glyphs-digit-shadow", fuzz::joinFiles({b.header, b.data}));
    // Two data files: the header counts both, the items of the second follow
    // those of the first.
    const int items = (a.header[2] | a.header[3] << 8) + (c.header[2] | c.header[3] << 8);
    const Bytes twoFiles = {2, 0, uint8_t(items), uint8_t(items >> 8)};
    seed("archive", "two-files", fuzz::joinFiles({twoFiles, a.data, c.data}));
}

// --- The sounds --------------------------------------------------------

void waveSeeds() {
    // The start of each effect: enough to hold every part of the file.
    constexpr size_t SAMPLES = 1200;
    for (int n = 0; n < 4; ++n) {
        std::vector<float> samples = art::synthesiseSound(n);
        if (samples.size() > SAMPLES) samples.resize(SAMPLES);
        const std::string path = fuzz::scratchDirectory() + "seed.wav";
        if (!art::writeWav(path, samples)) failed = true;
        seed("wave", "effect-" + std::to_string(n), fuzz::readFile(path));
    }
}

// --- The per-user records ----------------------------------------------

Bytes userFile(int n) {
    char path[1100];
    userFilePath(n, path, sizeof path);
    return fuzz::readFile(path);
}

void settingsSeeds() {
    GSettings fresh;
    if (!fresh.save()) failed = true;
    seed("settings", "defaults", userFile(USER_FILE_SETTINGS));

    GSettings played;
    played.level = LEVEL_WORLD_CUP;
    played.pointsToWin = 15;
    played.autosave = 1;
    played.language = LANGUAGE_FRENCH;
    played.humanSide = HUMAN_TWO_PLAYER;
    played.totalScore = 123456;
    textCopy(played.playerName, "Sandy");
    for (int level = 0; level < 5; ++level) {
        GLevelStats& s = played.levelStats[level];
        s.addTimeToScore(700 + 100 * level);
        s.addTimeToScore(4200);
        s.addScoreline(13, 15);
        s.addGame(180000, 1, 15);
        s.addGame(90000, 0, 5);
    }
    if (!played.save()) failed = true;
    seed("settings", "played", userFile(USER_FILE_SETTINGS));
}

// A match played by the computer on both sides, saved as the game saves it
// at exit, with the bytes after the record that choose the settings.
void savedMatchSeeds() {
    struct Match {
        const char* name;
        uint8_t level, lengthChoice, side;  // pointsToWin = 5, 10, 15 by lengthChoice
        int frames;
    };
    const Match matches[] = {
        {"novice-5", LEVEL_NOVICE, 0, HUMAN_RIGHT, 700},
        {"master-10-left", LEVEL_MASTER, 1, HUMAN_LEFT, 1500},
        {"world-cup-15", LEVEL_WORLD_CUP, 2, HUMAN_RIGHT, 2500},
        {"two-players", LEVEL_EASYRIDE, 0, HUMAN_TWO_PLAYER, 400},
    };
    const uint8_t lengths[] = {5, 10, 15};
    for (const Match& m : matches) {
        fuzz::MatchHost host;
        GSettings& s = host.settings();
        s.level = m.level;
        s.pointsToWin = lengths[m.lengthChoice];
        s.humanSide = m.side;
        GGame& game = host.build();
        game.newGame();
        // The latest record the game would save: once a match has ended it
        // saves nothing, so the record is the last one taken while it ran.
        Bytes bytes;
        for (int frame = 0; frame <= m.frames && game.mode() == MODE_PLAYING; ++frame) {
            if (frame % 50 == 0 && game.saveMatch(USER_FILE_AUTOSAVE) == 1) bytes = userFile(USER_FILE_AUTOSAVE);
            host.robotFrame();
        }
        if (bytes.empty()) {
            fprintf(stderr, "fuzz_seeds: the %s match was never saved\n", m.name);
            failed = true;
            continue;
        }
        bytes.insert(bytes.end(), {m.level, m.lengthChoice, m.side});
        seed("saved_match", m.name, bytes);
    }
}

void top10Seeds() {
    struct Table {
        const char* name;
        uint8_t level, language;
        std::vector<std::pair<const char*, int32_t>> results;
    };
    const Table tables[] = {
        {"empty-easyride", LEVEL_EASYRIDE, LANGUAGE_ENGLISH, {}},
        {"novice", LEVEL_NOVICE, LANGUAGE_ENGLISH, {{"Sandy", 5400}, {"", 3300}, {"Lobbo", 3300}, {"Bob", 120}}},
        {"world-cup-french",
         LEVEL_WORLD_CUP,
         LANGUAGE_FRENCH,
         {{"Ren\x82", 98000}, {"Fran\x87ois", 87000}, {"A name of twenty-nine letters", 76000}, {"Zo\x89", 1},
          {"a", 2}, {"b", 3}, {"c", 4}, {"d", 5}, {"e", 6}, {"f", 7}, {"g", 8}}},
    };
    for (const Table& t : tables) {
        ITop10Table table;
        table.reset(nullptr);
        for (const auto& [name, score] : t.results) table.insert(name, score, 1, nullptr);
        const int number = t.level * 5 + USER_FILE_TOP10;
        if (!table.save(number)) failed = true;
        Bytes bytes = userFile(number);
        bytes.push_back(uint8_t(t.level + 5 * t.language));
        seed("top10", t.name, bytes);
    }
}

// --- The texts ---------------------------------------------------------

// A layout (see the text target) and the text.
Bytes textSeed(const uint8_t layout[8], const char* text) {
    Bytes bytes(layout, layout + 8);
    bytes.insert(bytes.end(), text, text + textLength(text));
    return bytes;
}

void textSeeds() {
    enum { HELP_TEXT = 76 };
    for (int language = 0; language < 2; ++language) {
        int count = 0;
        const GLanguageItem* items = GLanguage::items(language, count);
        for (int i = 0; i < count; ++i) {
            const std::string name = std::string(language ? "french-" : "english-") + std::to_string(items[i].item);
            if (items[i].item == HELP_TEXT) {
                // The help dialog's text rectangle, justified, page by page.
                const uint8_t help[8] = {191, 185, 32, 32, 5 << 2, 0xFF, 0, 1};
                seed("text", name, textSeed(help, items[i].text));
            } else {
                // A label's rectangle, in a style and state that vary with the item.
                const uint8_t n = uint8_t(items[i].item);
                const uint8_t label[8] = {uint8_t(40 + n), 10, uint8_t(32 + n), 40, uint8_t(n * 13), 0xFF,
                                          uint8_t(n % 3), 0};
                seed("text", name, textSeed(label, items[i].text));
            }
        }
    }
    // Markup and picture codes the game's texts do not use.
    const uint8_t page[8] = {100, 60, 20, 20, 0, 0xFF, 0, 0};
    seed("text", "markup", textSeed(page, "#~Centred #c(00ff0000)red#cd and #<left ##1 #P236 ^065 x^065y\t#t\n"
                                          "#>right#!next page ab^12 ^ab123 #p408 end"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    root = argv[1];
    mkdir(root.c_str(), 0755);
    textCopy(dataDirectory, fuzz::buildDataDirectory());
    textCopy(userDirectory, fuzz::scratchDirectory().c_str());

    OResourceBank* bank = OResourceBank::create("640x480");
    archiveSeeds(*bank);
    delete bank;
    waveSeeds();
    settingsSeeds();
    savedMatchSeeds();
    top10Seeds();
    textSeeds();
    if (failed) return 1;
    seed(".", "made", Bytes{});
    return 0;
}
