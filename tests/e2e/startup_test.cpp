// Start-up of the real program: where it finds its data, what it says when
// it finds none or finds it damaged, a missing or over-long HOME, and
// standard streams that were closed before it started.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/settings.h"

namespace {

const char MISSING_DATA[] = "Error open resource. Please reinstall. \n";

}  // namespace

TEST(StartUp, FindsDataBesideItsStartPathOrStopsWithStatus255) {
    SKIP_WHEN_INSTALLED_DATA_SHOWS();
    struct Case {
        const char* name;
        bool archive, sound;  // which probe files the folder holds
        bool bareName;        // started as "sandylobbo" from inside the folder
        bool opens;
    } cases[] = {
        {"both files, started by path", true, true, false, true},
        {"both files, started by bare name", true, true, true, true},
        {"archive header only", true, false, false, false},
        {"sound only", false, true, false, false},
        {"neither", false, false, false, false},
        {"neither, bare name", false, false, true, false},
    };
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(s.home() + ".SandyLobbo-1.6");
        e2e::Install data(e2e::gamePath(), false);
        if (c.archive) data.addFile("640x480/bmst.bin");
        if (c.sound) data.addFile("wav/0.wav");
        // A bare name: the program is found by its path, argv[0] has no "/".
        ASSERT_TRUE(s.start(data.program, c.bareName ? "sandylobbo" : "", c.bareName ? data.dir() : ""));
        if (c.opens) {
            const Window w = s.waitForWindow("Sandy Lobbo");
            ASSERT_NE(w, 0u) << s.output() << s.errors();
            s.requestClose(w);
            EXPECT_EQ(s.waitExit(), 0);
            EXPECT_EQ(s.output(), "");
        } else {
            EXPECT_EQ(s.waitExit(), 255);
            EXPECT_EQ(s.output(), MISSING_DATA);
            struct stat info;
            EXPECT_NE(stat((s.home() + ".SandyLobbo-1.6").c_str(), &info), 0) << "no per-user directory made";
        }
    }
}

// Without HOME, or with one too long for the path buffers, the game runs
// with defaults and keeps nothing.
TEST(StartUp, RunsWithoutUsableHome) {
    struct Case {
        const char* name;
        std::string home;  // "HOME" alone removes it
        const char* message;
    } cases[] = {
        {"unset", "HOME", "HOME is not set: settings and best results will not be kept.\n"},
        {"too long", "HOME=/tmp/" + std::string(1500, 'h'), "HOME is too long: settings and best results will not be kept.\n"},
    };
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    // The build's pictures, so that the archive adds no line of its own.
    e2e::Install data{e2e::gamePath(), false};
    ASSERT_TRUE(data.linkBuildArt());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(s.start(data.program, "", "", {c.home}));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        EXPECT_EQ(s.errorsBesidesSound(), c.message);
    }
}

namespace {

// A file of the build's own data, whole ("" when it is missing).
std::string buildFile(const std::string& name) {
    const char* build = getenv("SANDY_BUILD_DIR");
    std::ifstream in(std::string(build ? build : ".") + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned u16At(const std::string& s, size_t at) { return uint8_t(s[at]) | unsigned(uint8_t(s[at + 1])) << 8; }

// The records of an archive data file: where each starts, its kind and size.
struct Record {
    size_t at;
    int kind;
    unsigned width, height;
};

std::vector<Record> recordsOf(const std::string& data) {
    std::vector<Record> records;
    for (size_t at = 0; at + 10 <= data.size();) {
        const Record r{at, int(u16At(data, at) & 0xF), u16At(data, at + 2), u16At(data, at + 4)};
        const size_t length = size_t(r.width) * r.height * (r.kind == 12 || r.kind > 13 ? 1 : 3);
        records.push_back(r);
        at += 10 + length + length % 2;
    }
    return records;
}

// The data file with the first masked picture's mask item number replaced;
// `wrongSize` names a mask item of another size, else an item past the end.
std::string withBadMask(std::string data, bool wrongSize) {
    const std::vector<Record> records = recordsOf(data);
    const auto picture = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.kind == 2; });
    if (picture == records.end()) return "";
    uint32_t named = 60000;
    if (wrongSize) {
        const auto other = std::find_if(records.begin(), records.end(), [&](const Record& r) {
            return r.kind == 15 && r.width * r.height != picture->width * picture->height;
        });
        if (other == records.end()) return "";
        named = uint32_t(other - records.begin());
    }
    for (int i = 0; i < 4; ++i) data[picture->at + 6 + size_t(i)] = char(named >> (8 * i));
    return data;
}

}  // namespace

// A picture archive that cannot be read is said as one line on stderr that
// names the file; the game still opens its window (blank, or with pictures
// missing) and closes as usual.
TEST(StartUp, ADamagedPictureArchiveIsSaidOnStderr) {
    SKIP_WHEN_INSTALLED_DATA_SHOWS();
    const std::string header = buildFile("640x480/bmst.bin"), records = buildFile("640x480/bmdt0.bin");
    ASSERT_EQ(header.size(), 4u);
    ASSERT_GT(records.size(), 1000u);
    const unsigned items = u16At(header, 2);
    auto counting = [&](unsigned n) { return header.substr(0, 2) + char(n & 0xFF) + char(n >> 8); };
    std::string scrambled = records;
    std::mt19937 random(7);
    for (size_t i = 0; i < 64; ++i) scrambled[i] = char(random());
    const std::string maskMissing = withBadMask(records, false), maskOfWrongSize = withBadMask(records, true);
    ASSERT_FALSE(maskMissing.empty() || maskOfWrongSize.empty()) << "the archive has a masked picture";

    const std::string headerPath = "<dir>640x480/bmst.bin", dataPath = "<dir>640x480/bmdt0.bin";
    struct Case {
        const char* name;
        std::string header;               // the bytes of 640x480/bmst.bin
        std::optional<std::string> data;  // of 640x480/bmdt0.bin; none: no such file
        bool dataFolder;                  // a folder in the data file's place
        std::string said;                 // the line, <dir> standing for the installed folder
        bool whole;                       // said is the whole line, else how it starts
    } cases[] = {
        {"an empty header", "", std::nullopt, false, "Cannot open file bmst.bin!\n", true},
        {"a header cut short", std::string("\x01\x00\x05", 3), std::nullopt, false, "Cannot open file bmst.bin!\n",
         true},
        {"a header counting no items", std::string(4, '\0'), std::nullopt, false,
         "Cannot read file " + headerPath + ": it counts no items\n", true},
        {"a header counting a data file but no items", header.substr(0, 2) + std::string(2, '\0'), records, false,
         "Cannot read file " + headerPath + ": it counts no items\n", true},
        {"a missing data file", std::string("\x01\x00\x05\x00", 4), std::nullopt, false,
         "Cannot open file " + dataPath + "\n", true},
        {"an empty data file", header, "", false, "Cannot read file " + dataPath + ": it is empty\n", true},
        {"a data file cut in half", header, records.substr(0, records.size() / 2), false,
         "Cannot read file " + dataPath + ": ", false},
        {"random bytes at the data file's start", header, scrambled, false, "Cannot read file " + dataPath + ": ",
         false},
        {"a folder in the data file's place", header, std::nullopt, true,
         "Cannot read file " + dataPath + ": it is a folder\n", true},
        {"a header counting more items than the data file holds", counting(items + 3), records, false,
         "Cannot read file " + headerPath + ": it counts more items (" + std::to_string(items + 3) +
             ") than the data files hold (" + std::to_string(items) + ")\n",
         true},
        {"a header counting fewer items than the data file holds", counting(items - 1), records, false,
         "Cannot read file " + dataPath + ": it holds more items than the " + std::to_string(items - 1) +
             " that bmst.bin counts\n",
         true},
        {"a picture naming a mask that does not exist", header, maskMissing, false,
         "Cannot read file " + dataPath + ": ", false},
        {"a picture naming a mask of the wrong size", header, maskOfWrongSize, false,
         "Cannot read file " + dataPath + ": ", false},
    };
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Install data(e2e::gamePath(), false);
        data.addFile("640x480/bmst.bin", c.header);
        if (c.data) data.addFile("640x480/bmdt0.bin", *c.data);
        if (c.dataFolder) std::filesystem::create_directories(data.dir() + "640x480/bmdt0.bin");
        data.addFile("wav/0.wav");
        ASSERT_TRUE(s.start(data.program));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        std::string expected = c.said;
        if (const size_t at = expected.find("<dir>"); at != std::string::npos) expected.replace(at, 5, data.dir());
        const std::string said = s.errorsBesidesSound();
        if (c.whole) {
            EXPECT_EQ(said, expected);
        } else {
            EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
            EXPECT_GT(said.size(), expected.size() + 5) << "what is wrong follows: " << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
        }
    }
}

// A FIFO in place of a data file is never opened: opening it would hold
// the start until something wrote to it. In place of a file the start-up
// looks for, the folder holds no data; in place of the archive's data
// file, that is said and the game runs without its pictures.
TEST(StartUp, AFifoInPlaceOfADataFileNeverHoldsTheStart) {
    SKIP_WHEN_INSTALLED_DATA_SHOWS();
    const std::vector<std::string> files = {"640x480/bmst.bin", "640x480/bmdt0.bin", "wav/0.wav", "wav/1.wav",
                                            "wav/2.wav", "wav/3.wav"};
    struct Case {
        const char* name;
        std::string fifo;                 // the file a FIFO stands in for
        std::optional<std::string> said;  // on stderr, <dir> for the folder; none: no data found
    } cases[] = {
        {"the archive's header", "640x480/bmst.bin", std::nullopt},
        {"the archive's data file", "640x480/bmdt0.bin",
         "Cannot read file <dir>640x480/bmdt0.bin: it is not a regular file\n"},
        {"the first sound", "wav/0.wav", std::nullopt},
    };
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Install data(e2e::gamePath(), false);
        for (const std::string& file : files) {
            const std::string bytes = buildFile(file);
            ASSERT_FALSE(bytes.empty()) << file;
            data.addFile(file, bytes);
        }
        const std::string fifo = data.dir() + c.fifo;
        ASSERT_EQ(unlink(fifo.c_str()), 0);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        ASSERT_TRUE(s.start(data.program));
        if (!c.said) {
            EXPECT_EQ(s.waitExit(), 255);
            EXPECT_EQ(s.output(), MISSING_DATA);
            continue;
        }
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        std::string expected = *c.said;
        expected.replace(expected.find("<dir>"), 5, data.dir());
        EXPECT_EQ(s.errorsBesidesSound(), expected);
    }
}

// Started with standard streams closed (as a launcher that closes its own
// does), the game opens each on /dev/null before it opens anything else:
// otherwise the X connection takes descriptor 2 and a line meant for
// standard error goes into it. Keys and the close work as ever, and the
// settings are written at the close.
TEST(StartUp, ClosedStandardStreamsAreOpenedOnDevNull) {
    struct Case {
        const char* name;
        std::vector<int> closed;
    } cases[] = {
        {"standard error closed", {2}},
        {"all three closed", {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Session s;
        e2e::Install data{e2e::gamePath(), false};
        if (!s.displayOk() || !e2e::GameArt::get().ok() || !data.linkBuildArt())
            GTEST_SKIP() << "needs Xvfb and the build's archive";
        s.closeStandard(c.closed);
        ASSERT_TRUE(s.start(data.program));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << "status " << s.waitExit(0).value_or(-1);
        for (int standard : c.closed) {
            const std::string link = "/proc/" + std::to_string(s.pid()) + "/fd/" + std::to_string(standard);
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(link, error), "/dev/null") << "descriptor " << standard;
        }
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
        s.tap(XK_Return);
        EXPECT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); })) << "the key is heard";
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        EXPECT_TRUE(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE)) << "the settings are written";
    }
}
