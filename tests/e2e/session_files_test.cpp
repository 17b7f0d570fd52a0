// The real program and the files of a session around it: a file-size limit
// that leaves room for nothing never ends the game, the browser opener it
// starts gets the write signals as the game got them, a per-user folder
// that cannot be made is said once at start-up while the game plays on, and
// a second copy sharing the folder leaves the first one's save alone and
// resumes no saved match the first one holds.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"

namespace {

// A signal's bit in a signal mask of /proc/PID/status.
constexpr unsigned long long maskBit(int number) { return 1ull << (number - 1); }

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The settings of an expert player, written as the game stores them.
std::vector<uint8_t> expertSettings(const e2e::Session& s) {
    GSettings settings;
    settings.level = LEVEL_EXPERT;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes);
    return bytes;
}

// True when strace can run a program here, slowing its flushes; otherwise
// why not.
bool straceWorks(std::string& why) {
    const e2e::TemporaryFolder folder;
    e2e::Process probe;
    if (!probe.start("/bin/sh",
                     {"sh", "-c", "exec strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=1 true"},
                     {}, "", "", folder.path() + "err"))
        return false;
    const std::optional<int> status = probe.waitExit();
    why = readText(folder.path() + "err");
    return status == 0;
}

// The game with the build's pictures, so that a test sees where it is.
struct ArtInstall {
    e2e::Install data{e2e::gamePath(), false};
    ArtInstall() {
        data.linkBuildArt();
    }
};

}  // namespace

// With "ulimit -f 0" and the output going to regular files, every write to
// a file fails: the lines the game writes and its saves at exit. The game
// still plays and closes, with status 1 for the failed saves (not killed
// by the limit's signal), and the older files stay whole.
TEST(SessionFiles, NoRoomForAnyFileNeverEndsTheGame) {
    e2e::Session s;
    ArtInstall art;
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const std::vector<uint8_t> older = expertSettings(s);
    const std::string folder = e2e::userFolder(s);
    const std::set<std::string> before = e2e::folderEntries(folder);

    ASSERT_TRUE(s.start(art.data.program, "", "", {}, 0));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << "status " << s.waitExit(0).value_or(-1);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
    s.tap(XK_Return);
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); })) << "the game plays";
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 1) << "the failed saves, not the file-size signal (status 153)";
    std::set<std::string> locked = before;
    locked.insert("saved-matches.lock");  // empty: the limit leaves it
    EXPECT_EQ(e2e::folderEntries(folder), locked) << "no record and no temporary file added";
    EXPECT_EQ(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE), std::optional(older));
}

// A press in the home-page corner after a save starts the browser opener,
// here a stand-in first on the search path that records its own ignored
// signals. The game ignores the write signals (SIGXFSZ, SIGPIPE) for itself
// only: the opener gets each back at its default, unless the game was
// itself started with it ignored.
TEST(SessionFiles, TheBrowserOpenerGetsTheWriteSignalsAsTheGameDid) {
    struct Case {
        const char* name;
        const char* ignoredByParent;  // the signal the game's parent ignores (a trap name), or none
    } cases[] = {
        {"started as usual", nullptr},
        {"started with the file-size signal ignored", "XFSZ"},
        {"started with the pipe signal ignored", "PIPE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Session s;
        ArtInstall art;
        if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
        const e2e::TemporaryFolder opener;
        const std::string record = opener.path() + "record";
        {
            std::ofstream script(opener.path() + "xdg-open");
            script << "#!/bin/sh\ngrep SigIgn /proc/self/status > " << record << ".part\nmv " << record
                   << ".part " << record << "\n";
        }
        ASSERT_EQ(chmod((opener.path() + "xdg-open").c_str(), 0755), 0);
        // Started by its own path from the wrapper, so that it finds its data.
        if (c.ignoredByParent) {
            art.data.addFile("ignoring", std::string("#!/bin/sh\ntrap '' ") + c.ignoredByParent +
                                             "\nexec \"$(dirname \"$0\")/sandylobbo\"\n");
            ASSERT_EQ(chmod((art.data.dir() + "ignoring").c_str(), 0755), 0);
        }
        const char* path = getenv("PATH");
        const std::string search = "PATH=" + opener.path() + ":" + (path ? path : "/usr/bin:/bin");

        ASSERT_TRUE(s.start(c.ignoredByParent ? art.data.dir() + "ignoring" : art.data.program, "", "", {search}));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        // A save first: the demo, started from the menu over a match, keeps
        // the match in its file.
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
        s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); }));
        s.tap(XK_Escape);
        ASSERT_TRUE(e2e::moveMenuFocusDown(s, w, 2));  // past New game and Pick game to Demo
        s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::readUserFile(s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE).has_value(); }));
        s.movePointer(w, 600, 470);
        s.button(1, true);
        s.button(1, false);
        std::string recorded;
        ASSERT_TRUE(e2e::waitUntil([&] { return !(recorded = readText(record)).empty(); })) << "the opener ran";
        unsigned long long ignored = 0;
        ASSERT_EQ(sscanf(recorded.c_str(), "SigIgn: %llx", &ignored), 1) << recorded;
        for (const auto& [number, trapName] : {std::pair(SIGXFSZ, "XFSZ"), std::pair(SIGPIPE, "PIPE")}) {
            const bool ignoredByParent = c.ignoredByParent && std::string(c.ignoredByParent) == trapName;
            EXPECT_EQ((ignored & maskBit(number)) != 0, ignoredByParent) << trapName << ": " << recorded;
        }
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
    }
}

// A per-user folder that cannot be made is said once, at start-up, with the
// reason; the game plays on and the saves at exit add nothing to it. The
// failures are real for root too: a regular file stands in the way.
TEST(SessionFiles, AnUnmakeableUserFolderIsSaidOnceAtStartUp) {
    const char MESSAGE[] = "cannot make ~/.SandyLobbo-1.6/: Not a directory; settings and best results will not be kept.\n";
    struct Case {
        const char* name;
        std::string fileAt;  // under the temporary HOME
        std::string home;    // HOME as the game gets it, under the temporary HOME
    } cases[] = {
        {"a file in place of the folder", ".SandyLobbo-1.6", ""},
        {"HOME is a file", "file", "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Session s;
        ArtInstall art;
        if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
        std::ofstream(s.home() + c.fileAt) << "mine";
        const std::string home = s.home() + c.home;
        ASSERT_TRUE(s.start(art.data.program, "", "", {"HOME=" + home.substr(0, home.find_last_not_of('/') + 1)}));
        const Window w = s.waitForWindow("Sandy Lobbo");
        ASSERT_NE(w, 0u) << s.errors();
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
        s.tap(XK_Return);
        EXPECT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); })) << "the game plays";
        s.requestClose(w);
        EXPECT_EQ(s.waitExit(), 0);
        EXPECT_EQ(s.errorsBesidesSound(), MESSAGE);
        EXPECT_EQ(readText(s.home() + c.fileAt), "mine");
        EXPECT_EQ(e2e::folderEntries(s.home()), std::set<std::string>{c.fileAt});
    }
}

// Two copies of the game share one HOME. The first one's save at exit is
// slowed in its flush (strace delays every fsync by 3 s), and the second
// copy starts meanwhile: its start-up, which removes what interrupted saves
// left, leaves the temporary file of the save in progress alone, and the
// first copy's settings reach their file.
TEST(SessionFiles, ASecondCopyLeavesASaveInProgressAlone) {
    e2e::Session s;
    ArtInstall art;
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    std::string why;
    if (!straceWorks(why)) GTEST_SKIP() << "strace cannot trace a program here: " << why;
    // A sanitizer build's leak check cannot run under a tracer: the traced
    // copy goes without it.
    art.data.addFile("slowed", "#!/bin/sh\nexport ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"\n"
                               "exec strace -f -qq -o /dev/null -e trace=fsync -e inject=fsync:delay_enter=3000000 "
                               "\"$(dirname \"$0\")/sandylobbo\"\n");
    ASSERT_EQ(chmod((art.data.dir() + "slowed").c_str(), 0755), 0);
    const std::string folder = e2e::userFolder(s);

    ASSERT_TRUE(s.start(art.data.dir() + "slowed"));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    s.requestClose(w);
    std::string temporary;
    ASSERT_TRUE(e2e::waitUntil([&] {
        for (const std::string& name : e2e::folderEntries(folder))
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) temporary = name;
        return !temporary.empty();
    })) << "the save at exit began";

    // The second copy runs its start-up and ends there: it has no display.
    e2e::Process second;
    const std::string home = "HOME=" + s.home().substr(0, s.home().size() - 1);
    ASSERT_TRUE(second.start(art.data.program, {art.data.program}, {home, "DISPLAY"}, "", "", ""));
    EXPECT_TRUE(second.waitExit().has_value());
    EXPECT_EQ(e2e::folderEntries(folder).count(temporary), 1u) << "the second copy left the save's file alone";

    EXPECT_EQ(s.waitExit(), 0) << s.errors();
    EXPECT_EQ(s.errors().find("cannot save"), std::string::npos) << s.errors();
    EXPECT_TRUE(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE)) << "the first copy's settings";
    EXPECT_EQ(e2e::folderEntries(folder), (std::set<std::string>{"000050.bin", "saved-matches.lock"}))
        << "no temporary file is left";
}

// Two copies of the game share one HOME, Autosave on. The first resumes the
// saved match; the second, whose title gives way by itself, finds the saved
// matches held, says so and starts a new match; closed, it keeps nothing:
// no saved match, and no settings that would set the first copy's
// statistics back. The first keeps its match at exit, once.
TEST(SessionFiles, ASavedMatchIsResumedByOneCopyOnly) {
    e2e::Session s;
    ArtInstall art;
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    GSettings settings;
    settings.autosave = 1;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    GMatchRecord saved;
    saved.leftScore = 3;  // the computer leads 3:0
    std::vector<uint8_t> record(GMatchRecord::RECORD_SIZE);
    saved.write(record.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes) && e2e::writeUserFile(s, USER_FILE_AUTOSAVE, record));

    ASSERT_TRUE(s.start(art.data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::leftScoreShows(s, w, 3); })) << "the first copy resumes it";

    e2e::Process second;
    const e2e::TemporaryFolder output;
    const std::string errors = output.path() + "errors";
    ASSERT_TRUE(second.start(art.data.program, {art.data.program},
                             {"HOME=" + s.home().substr(0, s.home().size() - 1), "DISPLAY=" + s.displayName()}, "",
                             "", errors));
    const std::string settingsFile = e2e::userFolder(s) + "000050.bin";
    struct stat before {};
    ASSERT_EQ(::stat(settingsFile.c_str(), &before), 0);
    const std::string refused = "another copy of the game holds the saved matches in ~/.SandyLobbo-1.6/: this one "
                                "starts new matches and keeps no saved match, settings or statistics";
    EXPECT_TRUE(e2e::waitUntil([&] { return readText(errors).find(refused) != std::string::npos; }, 15000))
        << "the second copy says so as its title gives way: " << readText(errors);
    ::kill(second.pid(), SIGTERM);
    EXPECT_EQ(second.waitExit(), 0) << readText(errors);
    const auto afterSecond = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(afterSecond);
    EXPECT_EQ(*afterSecond, record) << "the second copy kept nothing of its own";
    struct stat after {};
    ASSERT_EQ(::stat(settingsFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the second copy kept no settings";
    EXPECT_EQ(e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE), bytes);

    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0) << s.errors();
    const auto kept = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(kept);
    GMatchRecord resumed;
    resumed.read(kept->data());
    EXPECT_GE(resumed.leftScore + resumed.rightScore, 3) << "the first copy's match";
}
