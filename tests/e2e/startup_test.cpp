// Start-up of the real program: where it finds its data, what it says when
// it finds none, and a missing or over-long HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "harness.h"

namespace {

const char MISSING_DATA[] = "Error open resource. Please reinstall. \n";

// An installed copy would be found first and mask the folder under test.
bool installedDataPresent() {
    struct stat info;
    return stat("/usr/local/share/SandyLobbo-1.6/640x480/bmst.bin", &info) == 0 &&
           stat("/usr/local/share/SandyLobbo-1.6/wav/0.wav", &info) == 0;
}

}  // namespace

TEST(StartUp, FindsDataBesideItsStartPathOrStopsWithStatus255) {
    if (installedDataPresent()) GTEST_SKIP() << "an installed copy of the data is found first";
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

// A picture archive that cannot be read is said as one line on stderr; the
// game still opens its (blank) window and closes as usual.
TEST(StartUp, ADamagedPictureArchiveIsSaidOnStderr) {
    struct Case {
        const char* name;
        std::string header;        // the bytes of 640x480/bmst.bin
        bool missingDataFile;      // the message names 640x480/bmdt0.bin
    } cases[] = {
        {"an empty header", "", false},
        {"a header cut short", std::string("\x01\x00\x05", 3), false},
        {"a missing data file", std::string("\x01\x00\x05\x00", 4), true},
    };
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Install data(e2e::gamePath(), false);
        data.addFile("640x480/bmst.bin", c.header);
        data.addFile("wav/0.wav");
        ASSERT_TRUE(s.start(data.program));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        const std::string expected = c.missingDataFile ? "Cannot open file " + data.dir() + "640x480/bmdt0.bin\n"
                                                       : std::string("Cannot open file bmst.bin!\n");
        EXPECT_EQ(s.errorsBesidesSound(), expected);
    }
}
