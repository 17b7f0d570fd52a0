// The real program with a FIFO where a per-user file belongs: the settings
// read at start-up, the saved match resumed when the title is left with
// autosave on, and the best-results table read when Top 10 opens. Each
// reads as missing, so the game starts, answers and closes on request, and
// nothing is written outside the per-user folder. And under a file-size
// limit or in a read-only folder the save fails and says so, and the game
// still closes cleanly, with status 1; without a folder at all it was never
// to keep anything, and ends with 0. At the start the game removes the
// temporary files that interrupted saves left, but never one that a running
// save holds, however old it looks. A file there that the game cannot read
// is said, and kept as it is.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/file.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"

namespace {

constexpr e2e::Area TABLE_ROWS = {205, 110, 60, 200};    // inside Top 10, left of the menu

std::string fileName(int number) {
    char name[32];
    snprintf(name, sizeof name, "%06d.bin", number);
    return name;
}

bool isFifo(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool covered(e2e::Session& s, Window w, const e2e::Area& area) {
    return e2e::shareOf(e2e::shoot(s, w, area), e2e::Picture::BEACH) < 0.2;
}

// Leaves the title for the beach with a key.
bool play(e2e::Session& s, Window w) {
    if (!e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); })) return false;
    s.tap(XK_Return);
    return e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); });
}

// Opens Top 10 from the main menu over the running match: the sixth entry,
// past New game, Pick game, Demo, Options and Language.
bool openTopTen(e2e::Session& s, Window w) {
    if (!play(s, w)) return false;
    s.tap(XK_Escape);
    if (!e2e::moveMenuFocusDown(s, w, 5)) return false;
    s.tap(XK_Return);
    return e2e::waitUntil([&] { return covered(s, w, TABLE_ROWS); });
}

}  // namespace

TEST(UserFiles, AFifoInPlaceOfAFileReadsAsMissing) {
    struct Case {
        const char* name;
        int fifo;             // the file that is a FIFO
        bool autosave;        // a settings file with autosave on first
        bool (*drive)(e2e::Session&, Window);
        int writtenAtExit;    // the length of the record the exit writes in its place; 0: none
    } cases[] = {
        {"settings", USER_FILE_SETTINGS, false, play, GSettings::RECORD_SIZE},
        {"saved match", USER_FILE_AUTOSAVE, true, play, GMatchRecord::RECORD_SIZE},
        {"best results", USER_FILE_TOP10, false, openTopTen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Session s;
        e2e::Install data{e2e::gamePath(), false};
        data.linkBuildArt();
        if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
        const e2e::TemporaryFolder workingFolder;
        const std::string folder = e2e::userFolder(s);
        if (c.autosave) {
            GSettings settings;
            settings.autosave = 1;
            std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
            settings.write(bytes.data());
            ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes));
        }
        const std::string fifo = folder + fileName(c.fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const std::set<std::string> installed = e2e::folderEntries(data.dir());

        ASSERT_TRUE(s.start(data.program, "", workingFolder.path()));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << "the window opens; " << s.errors();
        EXPECT_TRUE(c.drive(s, w)) << "the game answers";
        if (c.fifo == USER_FILE_AUTOSAVE) {
            EXPECT_TRUE(e2e::leftScoreShows(s, w, 0) && e2e::rightScoreShows(s, w, 0)) << "a new match";
        }
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);

        EXPECT_EQ(e2e::folderEntries(s.home()), std::set<std::string>{".SandyLobbo-1.6"});
        EXPECT_TRUE(e2e::folderEntries(workingFolder.path()).empty());
        EXPECT_EQ(e2e::folderEntries(data.dir()), installed);
        std::set<std::string> kept = {fileName(USER_FILE_SETTINGS), fileName(c.fifo)};
        if (c.autosave) kept.insert(fileName(USER_FILE_AUTOSAVE));
        std::set<std::string> entries = e2e::folderEntries(folder);
        entries.erase("saved-matches.lock");  // the lock of the saved matches, no record
        EXPECT_EQ(entries, kept) << "no temporary file is left";
        EXPECT_TRUE(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE)) << "the settings are kept";
        if (c.writtenAtExit)
            EXPECT_TRUE(e2e::readUserFile(s, c.fifo, c.writtenAtExit)) << "a record replaced the FIFO";
        else
            EXPECT_TRUE(isFifo(fifo)) << "nothing was written there";
        EXPECT_EQ(s.errors().find("cannot save"), std::string::npos) << s.errors();
    }
}

// A file-size limit below the settings record: the save at exit fails with
// one line on stderr instead of the limit's signal ending the game, the
// older settings file stays whole, and the game ends with status 1.
TEST(UserFiles, ASizeLimitFailsTheSaveAndKeepsTheOlderFile) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    if (access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit";
    // The game itself, started by its own path so that it finds its data,
    // with files limited to 250 bytes.
    data.addFile("limited", "#!/bin/sh\nexec /usr/bin/prlimit --fsize=250 \"$(dirname \"$0\")/sandylobbo\"\n");
    ASSERT_EQ(chmod((data.dir() + "limited").c_str(), 0755), 0);
    GSettings older;
    older.level = LEVEL_EXPERT;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    older.write(bytes.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes));
    const std::string folder = e2e::userFolder(s);
    const std::set<std::string> before = e2e::folderEntries(folder);

    ASSERT_TRUE(s.start(data.dir() + "limited"));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    EXPECT_TRUE(play(s, w));
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 1) << "not ended by a signal, and no success";
    EXPECT_NE(s.errors().find("cannot save ~/.SandyLobbo-1.6/000050.bin: File too large\n"), std::string::npos)
        << s.errors();
    std::set<std::string> locked = before;
    locked.insert("saved-matches.lock");  // the lock the settings are kept under, empty
    EXPECT_EQ(e2e::folderEntries(folder), locked) << "no temporary file is left";
    EXPECT_EQ(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE), std::optional(bytes))
        << "the older settings stay whole (the match started would have changed them)";
}

// The per-user folder read-only, or no folder at all (a file has its name):
// the first fails the save at exit and ends with status 1, the second was
// said at start-up, keeps nothing and ends with 0.
TEST(UserFiles, TheExitStatusSaysWhetherTheSessionWasKept) {
    struct Case {
        const char* name;
        bool folderIsAFile;  // else the folder exists, read-only
        int status;
        const char* message;
    } cases[] = {
        {"a read-only folder", false, 1, "cannot save ~/.SandyLobbo-1.6/000050.bin: Permission denied\n"},
        {"no folder", true, 0, "cannot make ~/.SandyLobbo-1.6/: Not a directory; settings and best results will not be kept.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions do not hold for root.
        if (!c.folderIsAFile && geteuid() == 0) continue;
        e2e::Session s;
        e2e::Install data{e2e::gamePath(), false};
        data.linkBuildArt();
        if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
        const std::string folder = s.home() + ".SandyLobbo-1.6";
        if (c.folderIsAFile) {
            FILE* f = fopen(folder.c_str(), "w");
            ASSERT_NE(f, nullptr);
            fclose(f);
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0555), 0);
        }
        ASSERT_TRUE(s.start(data.program));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        EXPECT_TRUE(play(s, w));
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), c.status);
        EXPECT_NE(s.errorsBesidesSound().find(c.message), std::string::npos) << s.errors();
        chmod(folder.c_str(), 0755);  // for the clean-up
    }
}

// Two temporary files of saves dated an hour back, as a copy of the game on
// a machine whose clock is ahead would date a save it runs now: the one
// whose lock is held (by this test, as by that save) stays through the
// game's start, the other, left by a save cut short, goes.
TEST(UserFiles, TheStartLeavesATemporaryFileThatASaveHolds) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const std::string folder = e2e::userFolder(s);
    const std::string held = "000050.bin.5ea7c0de.tmp", left = "000120.bin.00c0ffee.tmp";
    const int fd = open((folder + held).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    const int leftover = open((folder + left).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(leftover, 0);
    close(leftover);
    for (const std::string& name : {held, left}) {
        const auto hourBack = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::filesystem::last_write_time(folder + name, hourBack);
    }

    ASSERT_TRUE(s.start(data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    const std::set<std::string> atStart = e2e::folderEntries(folder);
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_TRUE(atStart.count(held)) << "the running save's file stays";
    EXPECT_FALSE(atStart.count(left)) << "the leftover goes";
    EXPECT_TRUE(e2e::folderEntries(folder).count(held));
    close(fd);
}

// A settings file, a saved match or a best-results table that the player
// cannot read (mode 000, as a file left by sudo is to its user): the game
// says so when it reads it and leaves it as it is, where it used to take it
// for a missing one and write over it at exit. A World Cup's result of 5000
// that the unread table of ten results from 81000 up seems to take waits
// for it, and the exit says it is not entered. The settings, the saved
// match or the result that could not be kept end the game with status 1.
// The game runs as a user that permissions hold for ("nobody" when the test
// runs as root).
TEST(UserFiles, AFileTheGameCannotReadIsSaidAndKept) {
    const int cupTable = USER_FILE_TOP10 + 5 * LEVEL_WORLD_CUP;
    struct Case {
        const char* name;
        int unreadable;  // the file of mode 000
        bool autosave;   // a readable settings file with autosave on first
    } cases[] = {
        {"settings", USER_FILE_SETTINGS, false},
        {"saved match", USER_FILE_AUTOSAVE, true},
        {"best results", cupTable, true},
    };
    if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs setpriv to run as nobody";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Session s;
        e2e::Install data{e2e::gamePath(), false};
        data.linkBuildArt();
        if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
        const std::string folder = e2e::userFolder(s);
        std::vector<uint8_t> settings(GSettings::RECORD_SIZE);
        GSettings record;
        record.autosave = c.autosave ? 1 : 0;
        if (c.unreadable == cupTable) {
            // A World Cup in its second stage at 4:0 to the computer, 5000 carried.
            record.level = LEVEL_WORLD_CUP;
            record.totalScore = 5000;
            strcpy(record.playerName, "Lobbo");
            GMatchRecord saved;
            saved.stage = 1;
            saved.leftScore = 4;
            std::vector<uint8_t> point(GMatchRecord::RECORD_SIZE);
            saved.write(point.data());
            ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_AUTOSAVE, point));
            // Ten names of 30 bytes, then ten 32-bit scores, little-endian.
            std::vector<uint8_t> table(340);
            for (int i = 0; i < 10; ++i) {
                memcpy(table.data() + 30 * i, "Old", 3);
                const uint32_t score = 90000 - 1000 * i;
                for (int b = 0; b < 4; ++b) table[300 + 4 * i + b] = uint8_t(score >> 8 * b);
            }
            ASSERT_TRUE(e2e::writeUserFile(s, cupTable, table));
        } else if (c.unreadable != USER_FILE_SETTINGS) {
            ASSERT_TRUE(e2e::writeUserFile(s, c.unreadable, std::vector<uint8_t>(GMatchRecord::RECORD_SIZE, 0)));
        }
        record.write(settings.data());
        ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, settings));
        const std::string path = folder + fileName(c.unreadable);
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        struct stat before;
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        const std::vector<std::string> asPlayer = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                   "--clear-groups"};
        if (geteuid() == 0) {
            // The player's home and folder are open to them, and so is the game.
            for (const std::string& open : {s.home(), folder, data.dir()}) ASSERT_EQ(chmod(open.c_str(), 0777), 0);
            ASSERT_TRUE(s.startUnder(asPlayer, data.program));
        } else {
            ASSERT_TRUE(s.start(data.program));
        }
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        EXPECT_TRUE(play(s, w));
        if (c.unreadable == cupTable) {
            ASSERT_TRUE(e2e::waitForLossServingWhenAsked(s, w, 90000)) << "the cup is lost";
            // A press ends the match; the keyboard asks for a name; Ok.
            s.movePointer(w, 100, 420);
            s.button(1, true);
            s.button(1, false);
            constexpr e2e::Area IN_KEYBOARD = {203, 130, 5, 200};
            ASSERT_TRUE(e2e::waitUntil([&] { return covered(s, w, IN_KEYBOARD); })) << "the name is asked for";
            s.tap(XK_Return);
            ASSERT_TRUE(e2e::waitUntil([&] { return covered(s, w, TABLE_ROWS); })) << "the table is shown";
        }
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 1) << s.errors();
        EXPECT_NE(s.errors().find("cannot read ~/.SandyLobbo-1.6/" + fileName(c.unreadable) +
                                  ": Permission denied; the game leaves it as it is\n"),
                  std::string::npos)
            << s.errors();
        if (c.unreadable == cupTable) {
            EXPECT_NE(s.errors().find("not entered in the World Cup best results: Lobbo, 5000\n"), std::string::npos)
                << s.errors();
        }
        struct stat after;
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was not replaced";
        EXPECT_EQ(after.st_mtime, before.st_mtime);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}
