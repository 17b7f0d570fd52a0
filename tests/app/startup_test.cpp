/*
 * Checks how start-up picks the data folder, cuts the directory part from the start path, forms
 * the per-user folder from HOME, and what startUp says and leaves on disk. Helpers build throwaway
 * folders holding either probe file or both, switch the working directory for one scope, and set
 * HOME while saving and restoring the dataDirectory and userDirectory globals that startUp writes.
 * chooseDataDirectory tries the installed folder first and then the start path's directory part. A
 * folder counts only when both probe files are regular files in it. The case tables pin the result
 * code and the text written out for each mix.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "app/startup.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "support/fixtures.h"

namespace {

// Makes an empty file after creating only its immediate parent. mkdir's result is ignored, so an
// existing parent is fine; deeper missing levels are not created. Every path here has a slash, so
// the parent is everything before the last one.
void makeFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* f = fopen(path.c_str(), "w");
    if (f) fclose(f);
}

// A folder holding both, one or none of the two probe files.
std::string dataFolder(bool archive, bool sound) {
    // Each call gets a new temporary folder. The paths appended here assume it ends with '/', as
    // every concatenation in this file does.
    const std::string dir = test::temporaryDirectory();
    if (archive) makeFile(dir + "640x480/bmst.bin");
    if (sound) makeFile(dir + "wav/0.wav");
    return dir;
}

// Runs the enclosing scope in another working directory, and goes back.
class WorkingDirectory {
public:
    // Stores the current directory in the fixed buffer before moving, so the destructor can return
    // to it. A failure shows up as a test failure, not an exception.
    explicit WorkingDirectory(const std::string& dir) {
        EXPECT_NE(getcwd(saved, sizeof saved), nullptr);
        EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
    }
    // Going back matters because later tests resolve bare start paths against the working
    // directory.
    ~WorkingDirectory() { EXPECT_EQ(chdir(saved), 0); }
    // Not copyable, so only one object returns to the saved directory.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    char saved[1024] = "";
};

}  // namespace

TEST(DataDirectory, InstalledFirstThenBesideTheProgram) {
    // Each start path names a program inside one of these folders, and its directory part is that
    // folder: complete + "sandylobbo" yields complete.
    const std::string complete = dataFolder(true, true), archiveOnly = dataFolder(true, false);
    const std::string soundOnly = dataFolder(false, true), empty = dataFolder(false, false);
    // A FIFO in place of a file is no data, and is never opened (that would
    // wait for something to write to it).
    const std::string archiveFifo = dataFolder(false, true), soundFifo = dataFolder(true, false);
    // dataFolder(false, ...) did not make the archive's parent, so it is made here before the FIFO
    // takes the archive's place; soundFifo likewise lacks its wav folder.
    ASSERT_EQ(mkdir((archiveFifo + "640x480").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((archiveFifo + "640x480/bmst.bin").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((soundFifo + "wav").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((soundFifo + "wav/0.wav").c_str(), 0644), 0);
    // installed wins only with both files present as regular files; otherwise the directory of
    // startPath is tried. chosen is what out must hold afterwards, empty when neither qualifies or
    // the start path is too long.
    struct Case {
        const char* name;
        std::string installed, startPath;
        DataChoice choice;
        std::string chosen;
    } cases[] = {
        {"installed complete", complete, empty + "sandylobbo", DATA_INSTALLED, complete},
        {"installed archive only", archiveOnly, complete + "sandylobbo", DATA_BESIDE_PROGRAM, complete},
        {"installed sound only", soundOnly, complete + "sandylobbo", DATA_BESIDE_PROGRAM, complete},
        {"installed missing", "/nonexistent/", complete + "sandylobbo", DATA_BESIDE_PROGRAM, complete},
        {"installed archive a FIFO", archiveFifo, complete + "sandylobbo", DATA_BESIDE_PROGRAM, complete},
        {"installed sound a FIFO", soundFifo, complete + "sandylobbo", DATA_BESIDE_PROGRAM, complete},
        {"beside has one file only", empty, archiveOnly + "sandylobbo", DATA_MISSING, ""},
        {"neither", empty, empty + "sandylobbo", DATA_MISSING, ""},
        {"bare name: the working directory", empty, "sandylobbo", DATA_MISSING, ""},
        {"no start path at all", empty, "", DATA_MISSING, ""},
        {"start path too long", empty, "/" + std::string(1200, 'd') + "/sandylobbo", DATA_START_PATH_LONG, ""},
    };
    // A start path without a "/" looks in the working directory: make it
    // one without the data, wherever the tests run.
    const WorkingDirectory inEmpty(empty);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a non-empty buffer shows that out is overwritten, to "" on every failure
        // too.
        char out[1024] = "garbage";
        EXPECT_EQ(chooseDataDirectory(c.installed.c_str(), c.startPath.c_str(), out, sizeof out), c.choice);
        EXPECT_EQ(std::string(out), c.chosen);
    }
}

TEST(DataDirectory, BareNameLooksInTheWorkingDirectory) {
    // With the data in the working directory, a bare name finds it, and the chosen directory is
    // the empty relative prefix rather than the absolute working path.
    const WorkingDirectory inComplete(dataFolder(true, true));
    char out[1024] = "garbage";
    EXPECT_EQ(chooseDataDirectory("/nonexistent/", "sandylobbo", out, sizeof out), DATA_BESIDE_PROGRAM);
    EXPECT_STREQ(out, "");
    // A null start path is taken like a bare name.
    EXPECT_EQ(chooseDataDirectory("/nonexistent/", nullptr, out, sizeof out), DATA_BESIDE_PROGRAM);
}

TEST(DataDirectory, DirectoryPartEndsAtTheLastSlash) {
    // ok is what directoryPart returns; part keeps everything up to and including the last '/', or
    // nothing when there is none.
    struct Case {
        const char* startPath;
        bool ok;
        std::string part;
    } cases[] = {
        {"/opt/games/sandy", true, "/opt/games/"},
        {"./sandy", true, "./"},
        {"sandy", true, ""},
        {"/sandy", true, "/"},
        {"bin/", true, "bin/"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        char out[1024];
        EXPECT_EQ(directoryPart(c.startPath, out, sizeof out), c.ok) << c.startPath;
        EXPECT_EQ(std::string(out), c.part) << c.startPath;
    }
    // DIRECTORY_MAX - 1 'd's plus the slash make a directory part of exactly DIRECTORY_MAX
    // characters, the longest accepted. One more character is refused and leaves out empty.
    const std::string longest = std::string(DIRECTORY_MAX - 1, 'd') + "/x", tooLong = "d" + longest;
    char out[1024];
    EXPECT_TRUE(directoryPart(longest.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out).size(), size_t(DIRECTORY_MAX));
    EXPECT_FALSE(directoryPart(tooLong.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(UserDirectory, FormedFromHome) {
    // 17 characters go after HOME, so a HOME of DIRECTORY_MAX - 17 characters forms a folder of
    // exactly DIRECTORY_MAX; one more character gives HOME_TOO_LONG.
    const std::string suffix = "/.SandyLobbo-1.6/";
    const std::string longestHome(DIRECTORY_MAX - suffix.size(), 'h'), tooLongHome = "h" + longestHome;
    struct Case {
        const char* name;
        const char* home;
        HomeChoice choice;
        std::string formed;
    } cases[] = {
        {"normal", "/home/ann", HOME_USED, "/home/ann/.SandyLobbo-1.6/"},
        {"unset", nullptr, HOME_UNSET, ""},
        {"empty", "", HOME_UNSET, ""},
        {"longest accepted", longestHome.c_str(), HOME_USED, longestHome + suffix},
        {"one too long", tooLongHome.c_str(), HOME_TOO_LONG, ""},
    };
    // Unset and empty HOME are the same case, and every refusal empties out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[1024] = "garbage";
        EXPECT_EQ(formUserDirectory(c.home, out, sizeof out), c.choice);
        EXPECT_EQ(std::string(out), c.formed);
    }
}

namespace {

// Runs startUp with HOME set, the data beside the start path, and what
// start-up set put back afterwards.
class StartUpWithHome {
public:
    explicit StartUpWithHome(const std::string& home) {
        // hadHome tells an unset HOME from an empty one, so the destructor puts back exactly what
        // was there.
        const char* value = getenv("HOME");
        hadHome = value != nullptr;
        if (value) savedHome = value;
        setenv("HOME", home.c_str(), 1);
    }
    // Restores the environment and both globals that startUp overwrites, so later tests see the
    // state from before.
    ~StartUpWithHome() {
        if (hadHome) setenv("HOME", savedHome.c_str(), 1);
        else unsetenv("HOME");
        textCopy(dataDirectory, savedData.c_str());
        textCopy(userDirectory, savedUser.c_str());
    }
    StartUpWithHome(const StartUpWithHome&) = delete;
    StartUpWithHome& operator=(const StartUpWithHome&) = delete;

    // What startUp returned and wrote on stderr.
    std::pair<int, std::string> run() {
        // A fresh complete data folder per run, with the program named inside it, lets startUp
        // find its data beside the program.
        const std::string program = dataFolder(true, true) + "sandylobbo";
        // Only stderr is captured; the result comes back paired with every line startUp wrote
        // there.
        testing::internal::CaptureStderr();
        const int result = startUp(program.c_str());
        return {result, testing::internal::GetCapturedStderr()};
    }

private:
    bool hadHome = false;
    // The globals are copied as the object is built, before any startUp in run can change them.
    std::string savedHome, savedData = dataDirectory, savedUser = userDirectory;
};

}  // namespace

// The per-user folder is made, or found; one that cannot be had is said
// once with the reason, and there is then no per-user directory. Each
// failure is real for root too: a regular file or nothing stands in the way.
TEST(UserDirectory, AFolderThatCannotBeMadeIsSaidOnce) {
    const char KEPT_NOT[] = "; settings and best results will not be kept.\n";
    struct Case {
        const char* name;
        const char* home;     // under a fresh folder
        const char* fileAt;   // a regular file made there first (none: "")
        bool folderFirst;     // the per-user folder exists already
        std::string said;
    } cases[] = {
        {"made", "", "", false, ""},
        {"already there", "", "", true, ""},
        {"a file in its place", "", ".SandyLobbo-1.6", false,
         "cannot make ~/.SandyLobbo-1.6/: Not a directory" + std::string(KEPT_NOT)},
        {"HOME is a file", "file", "file", false, "cannot make ~/.SandyLobbo-1.6/: Not a directory" + std::string(KEPT_NOT)},
        {"HOME is missing", "missing", "", false,
         "cannot make ~/.SandyLobbo-1.6/: No such file or directory" + std::string(KEPT_NOT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // top ends with '/', so an empty c.home makes HOME the fresh folder itself, and home +
        // ".SandyLobbo-1.6" lands inside it.
        const std::string top = test::temporaryDirectory(), home = top + c.home;
        // makeFile only tries to make top, which exists. The file then blocks either the per-user
        // folder or HOME itself.
        if (c.fileAt[0]) makeFile(top + c.fileAt);
        if (c.folderFirst) {
            ASSERT_EQ(mkdir((home + ".SandyLobbo-1.6").c_str(), 0755), 0);
        }
        // Trailing slashes are stripped from HOME. The expected folder is built from the
        // unstripped home, which has exactly one.
        StartUpWithHome start(home.substr(0, home.find_last_not_of('/') + 1));
        const auto [result, said] = start.run();
        EXPECT_EQ(result, 0) << "the game plays on";
        EXPECT_EQ(said, c.said);
        struct stat info;
        // Success is checked on disk too: the recorded path must exist as a directory.
        if (c.said.empty()) {
            EXPECT_EQ(std::string(userDirectory), home + ".SandyLobbo-1.6/");
            EXPECT_TRUE(stat(userDirectory, &info) == 0 && S_ISDIR(info.st_mode));
        } else {
            EXPECT_STREQ(userDirectory, "") << "no per-user directory for the run";
        }
    }
}

// Start-up removes the temporary files that saves cut short left an hour
// ago, once the folder is there; the records stay.
TEST(UserDirectory, StartUpRemovesLeftoverTemporaries) {
    const std::string home = test::temporaryDirectory(), folder = home + ".SandyLobbo-1.6/";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    makeFile(folder + "000050.bin");
    makeFile(folder + "000050.bin.89abcdef.tmp");
    // Both the access and the modification time are set an hour back, on the temporary file only;
    // the record keeps its fresh times.
    const struct timespec lastHour[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (folder + "000050.bin.89abcdef.tmp").c_str(), lastHour, 0), 0);
    // HOME is given without the temporary folder's trailing slash.
    StartUpWithHome start(home.substr(0, home.size() - 1));
    // Nothing goes to stderr: the existing folder is used quietly.
    EXPECT_EQ(start.run(), std::make_pair(0, std::string()));
    struct stat info;
    EXPECT_EQ(stat((folder + "000050.bin").c_str(), &info), 0);
    EXPECT_NE(stat((folder + "000050.bin.89abcdef.tmp").c_str(), &info), 0);
}
