#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "app/startup.h"
#include "engine/platform.h"
#include "support/fixtures.h"

namespace {

void makeFile(const std::string& path) {
    const size_t slash = path.rfind('/');
    mkdir(path.substr(0, slash).c_str(), 0755);
    FILE* f = fopen(path.c_str(), "w");
    if (f) fclose(f);
}

// A folder holding both, one or none of the two probe files.
std::string dataFolder(bool archive, bool sound) {
    const std::string dir = test::temporaryDirectory();
    if (archive) makeFile(dir + "640x480/bmst.bin");
    if (sound) makeFile(dir + "wav/0.wav");
    return dir;
}

// Runs the enclosing scope in another working directory, and goes back.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) {
        EXPECT_NE(getcwd(saved, sizeof saved), nullptr);
        EXPECT_EQ(chdir(dir.c_str()), 0) << dir;
    }
    ~WorkingDirectory() { EXPECT_EQ(chdir(saved), 0); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    char saved[1024] = "";
};

}  // namespace

TEST(DataDirectory, InstalledFirstThenBesideTheProgram) {
    const std::string complete = dataFolder(true, true), archiveOnly = dataFolder(true, false);
    const std::string soundOnly = dataFolder(false, true), empty = dataFolder(false, false);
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
        char out[1024] = "garbage";
        EXPECT_EQ(chooseDataDirectory(c.installed.c_str(), c.startPath.c_str(), out, sizeof out), c.choice);
        EXPECT_EQ(std::string(out), c.chosen);
    }
}

TEST(DataDirectory, BareNameLooksInTheWorkingDirectory) {
    const WorkingDirectory inComplete(dataFolder(true, true));
    char out[1024] = "garbage";
    EXPECT_EQ(chooseDataDirectory("/nonexistent/", "sandylobbo", out, sizeof out), DATA_BESIDE_PROGRAM);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(chooseDataDirectory("/nonexistent/", nullptr, out, sizeof out), DATA_BESIDE_PROGRAM);
}

TEST(DataDirectory, DirectoryPartEndsAtTheLastSlash) {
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
    const std::string longest = std::string(DIRECTORY_MAX - 1, 'd') + "/x", tooLong = "d" + longest;
    char out[1024];
    EXPECT_TRUE(directoryPart(longest.c_str(), out, sizeof out));
    EXPECT_EQ(std::string(out).size(), size_t(DIRECTORY_MAX));
    EXPECT_FALSE(directoryPart(tooLong.c_str(), out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(UserDirectory, FormedFromHome) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[1024] = "garbage";
        EXPECT_EQ(formUserDirectory(c.home, out, sizeof out), c.choice);
        EXPECT_EQ(std::string(out), c.formed);
    }
}
