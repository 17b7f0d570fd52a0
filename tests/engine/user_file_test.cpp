// The per-user files: the scrambling, short and long files, and a table of
// hostile folders (things that are not files, planted links, no permission,
// a size limit) run against the real save and load.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <map>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/write_signals.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr int SETTINGS = 50;
constexpr int LENGTH = 252;

Bytes pattern(int step) {
    Bytes bytes(LENGTH);
    for (int i = 0; i < LENGTH; ++i) bytes[size_t(i)] = static_cast<unsigned char>(i * step + 1);
    return bytes;
}
const Bytes OLD = pattern(7);
const Bytes NEW = pattern(13);

// The bytes of a record as file n stores them.
Bytes scrambled(int n, const Bytes& record) {
    Bytes bytes = record;
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= static_cast<unsigned char>((size_t(n) + i) & 0xFF);
    return bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// What a folder holds, entry by entry: the kind, and a file's bytes or a
// link's target. Nothing but a regular file is ever opened.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return entries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) continue;
        std::string& what = entries[name];
        if (S_ISREG(info.st_mode)) {
            what = "file:";
            FILE* f = fopen(path.c_str(), "rb");
            for (int c; f && (c = fgetc(f)) != EOF;) what += char(c);
            if (f) fclose(f);
        } else if (S_ISLNK(info.st_mode)) {
            char target[1024];
            const ssize_t length = readlink(path.c_str(), target, sizeof target);
            what = "link:" + std::string(target, size_t(length > 0 ? length : 0));
        } else {
            what = S_ISDIR(info.st_mode) ? "folder" : S_ISFIFO(info.st_mode) ? "fifo" : "special";
        }
    }
    closedir(dir);
    return entries;
}

std::string asFile(const Bytes& bytes) { return "file:" + std::string(bytes.begin(), bytes.end()); }

// A per-user folder and a folder beside it that nothing may change. A
// deadline ends the test program if a read blocks.
class UserFileTest : public ::testing::Test {
protected:
    std::string saved = userDirectory;
    std::string base = test::temporaryDirectory();
    std::string user = base + "user/";
    std::string outside = base + "outside/";

    void SetUp() override {
        ASSERT_EQ(mkdir(user.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
        textCopy(userDirectory, user.c_str());
        alarm(60);
    }
    void TearDown() override {
        alarm(0);
        chmod(user.c_str(), 0755);
        textCopy(userDirectory, saved.c_str());
    }
    std::string path(int n) const {
        char p[1100];
        userFilePath(n, p, sizeof p);
        return p;
    }
    std::string record() const { return path(SETTINGS); }
};

}  // namespace

TEST_F(UserFileTest, BytesAreScrambledByNumberAndPosition) {
    const unsigned char record[3] = {0x00, 0x01, 0xFF};
    ASSERT_TRUE(saveUserFile(50, record, 3));
    EXPECT_EQ(path(50), user + "000050.bin");
    EXPECT_EQ(snapshot(user), (std::map<std::string, std::string>{{"000050.bin", "file:\x32\x32\xCB"}}));
}

TEST_F(UserFileTest, RoundTripOnlyWithTheSameNumber) {
    Bytes back(LENGTH);
    ASSERT_TRUE(saveUserFile(105, OLD.data(), LENGTH));
    ASSERT_TRUE(loadUserFile(105, back.data(), LENGTH));
    EXPECT_EQ(back, OLD);
    rename(path(105).c_str(), path(110).c_str());
    ASSERT_TRUE(loadUserFile(110, back.data(), LENGTH));
    EXPECT_NE(back, OLD);
}

// Without a per-user directory (no HOME) nothing is written anywhere, not
// even in the working directory, and nothing is read; a folder that does
// not exist keeps nothing either.
TEST_F(UserFileTest, NoUserDirectoryKeepsNothing) {
    Bytes back(4, 7);
    char cwd[1024];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(user.c_str()), 0);
    userDirectory[0] = 0;
    EXPECT_FALSE(saveUserFile(SETTINGS, OLD.data(), 4));
    EXPECT_TRUE(snapshot(user).empty());
    writeFile(user + "000050.bin", {1, 2, 3, 4});
    EXPECT_FALSE(loadUserFile(SETTINGS, back.data(), 4));
    EXPECT_EQ(back, Bytes(4, 7));
    ASSERT_EQ(chdir(cwd), 0);

    textCopy(userDirectory, (base + "missing/").c_str());
    EXPECT_FALSE(saveUserFile(SETTINGS, OLD.data(), 4));
    EXPECT_EQ(snapshot(base).size(), 2u) << "nothing made beside the missing folder";
}

namespace {

// Where a save runs: here, or in a child process whose changes die with it.
enum class Runs {
    HERE,
    UNPRIVILEGED,  // as a user the folder's permissions hold for (root is not)
    SIZE_LIMITED,  // with a 100-byte file-size limit, the limit's signal set up as at start-up
};

// The save's answer, or none when the child did not exit by itself (a
// signal ended it).
std::optional<bool> save(Runs how, int n, const Bytes& record) {
    if (how == Runs::HERE) return saveUserFile(n, record.data(), int(record.size()));
    const pid_t child = fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        if (how == Runs::UNPRIVILEGED && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        }
        if (how == Runs::SIZE_LIMITED) {
            signal(SIGXFSZ, SIG_DFL);
            ignoreWriteSignals();
            const rlimit limit{100, 100};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        }
        _exit(saveUserFile(n, record.data(), int(record.size())) ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return std::nullopt;
    return WEXITSTATUS(status) == 1;
}

struct Folders {
    std::string user, outside, record;
};

void makeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }
void makeLink(const std::string& target, const std::string& path) {
    ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
}
void makeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

}  // namespace

// Each case damages the folder, then loads and saves the settings record.
// Always: the load answers as listed and leaves the record alone when it
// fails; nothing outside the per-user folder changes; no temporary file is
// left; a failed save changes nothing in the folder (the older file stays
// whole); a good save replaces the record's name only, with the new record
// in a regular file.
TEST_F(UserFileTest, HostileFoldersNeverBlockLeakOrLoseTheOlderFile) {
    struct Case {
        const char* name;
        std::function<void(const Folders&)> damage;
        bool loads;            // loadUserFile's answer
        const Bytes* read;     // what it reads when it answers true
        Runs runs;
        bool saves;            // saveUserFile's answer
    } cases[] = {
        {"a good older record", [](const Folders& f) { writeFile(f.record, scrambled(SETTINGS, OLD)); },
         true, &OLD, Runs::HERE, true},
        {"no file", [](const Folders&) {}, false, nullptr, Runs::HERE, true},
        {"a FIFO", [](const Folders& f) { makeFifo(f.record); }, false, nullptr, Runs::HERE, true},
        {"a link to a FIFO outside",
         [](const Folders& f) {
             makeFifo(f.outside + "fifo");
             makeLink(f.outside + "fifo", f.record);
         },
         false, nullptr, Runs::HERE, true},
        {"a link to a device", [](const Folders& f) { makeLink("/dev/zero", f.record); }, false, nullptr,
         Runs::HERE, true},
        {"a socket", [](const Folders& f) { makeSocket(f.record); }, false, nullptr, Runs::HERE, true},
        {"a folder", [](const Folders& f) { ASSERT_EQ(mkdir(f.record.c_str(), 0755), 0); }, false, nullptr,
         Runs::HERE, false},
        {"a link to a record outside",
         [](const Folders& f) {
             writeFile(f.outside + "record", scrambled(SETTINGS, OLD));
             makeLink(f.outside + "record", f.record);
         },
         true, &OLD, Runs::HERE, true},
        {"a link planted at the old temporary name",
         [](const Folders& f) {
             writeFile(f.record, scrambled(SETTINGS, OLD));
             writeFile(f.outside + "victim", {'k', 'e', 'e', 'p'});
             makeLink(f.outside + "victim", f.record + ".tmp");
         },
         true, &OLD, Runs::HERE, true},
        {"a dangling link planted at the old temporary name",
         [](const Folders& f) { makeLink(f.outside + "new", f.record + ".tmp"); }, false, nullptr, Runs::HERE,
         true},
        {"a file left at the old temporary name",
         [](const Folders& f) {
             writeFile(f.record, scrambled(SETTINGS, OLD));
             writeFile(f.record + ".tmp", {'h', 'a', 'l', 'f'});
         },
         true, &OLD, Runs::HERE, true},
        {"a folder at the old temporary name",
         [](const Folders& f) {
             writeFile(f.record, scrambled(SETTINGS, OLD));
             ASSERT_EQ(mkdir((f.record + ".tmp").c_str(), 0755), 0);
         },
         true, &OLD, Runs::HERE, true},
        {"a read-only folder",
         [](const Folders& f) {
             writeFile(f.record, scrambled(SETTINGS, OLD));
             ASSERT_EQ(chmod(f.user.c_str(), 0555), 0);
             ASSERT_EQ(chmod((f.user + "../").c_str(), 0755), 0);  // the child may have to reach it
         },
         true, &OLD, Runs::UNPRIVILEGED, false},
        {"a file-size limit", [](const Folders& f) { writeFile(f.record, scrambled(SETTINGS, OLD)); }, true,
         &OLD, Runs::SIZE_LIMITED, false},
        {"a truncated file", [](const Folders& f) { writeFile(f.record, Bytes(LENGTH - 1, 0x55)); }, false,
         nullptr, Runs::HERE, true},
        {"an empty file", [](const Folders& f) { writeFile(f.record, {}); }, false, nullptr, Runs::HERE, true},
        {"an oversized file",
         [](const Folders& f) {
             Bytes longer = scrambled(SETTINGS, OLD);
             longer.resize(LENGTH + 4000, 0x99);
             writeFile(f.record, longer);
         },
         true, &OLD, Runs::HERE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caseBase = test::temporaryDirectory();
        const Folders f{caseBase + "user/", caseBase + "outside/", caseBase + "user/000050.bin"};
        ASSERT_EQ(mkdir(f.user.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(f.outside.c_str(), 0755), 0);
        textCopy(userDirectory, f.user.c_str());
        c.damage(f);
        const auto userBefore = snapshot(f.user), outsideBefore = snapshot(f.outside);

        Bytes back(LENGTH, 0xAA);
        EXPECT_EQ(loadUserFile(SETTINGS, back.data(), LENGTH), c.loads);
        EXPECT_EQ(back, c.loads ? *c.read : Bytes(LENGTH, 0xAA));

        EXPECT_EQ(save(c.runs, SETTINGS, NEW), std::optional<bool>(c.saves)) << "none: the save was killed";
        chmod(f.user.c_str(), 0755);
        EXPECT_EQ(snapshot(f.outside), outsideBefore) << "nothing outside the folder changes";
        auto expected = userBefore;
        if (c.saves) expected["000050.bin"] = asFile(scrambled(SETTINGS, NEW));
        EXPECT_EQ(snapshot(f.user), expected);
        if (c.saves) {
            EXPECT_TRUE(loadUserFile(SETTINGS, back.data(), LENGTH));
            EXPECT_EQ(back, NEW);
        }
    }
}

// A saved file gets the mode a plain creation gives, not a private one.
TEST_F(UserFileTest, SavedFileHasTheUsualMode) {
    const mode_t before = umask(022);
    ASSERT_TRUE(saveUserFile(SETTINGS, OLD.data(), LENGTH));
    umask(before);
    struct stat info;
    ASSERT_EQ(stat(record().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A failed save says so on stderr once per file number and run, naming the
// file under the home folder as "~" and the reason.
TEST_F(UserFileTest, AFailedSaveSaysSoOncePerFile) {
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", base.c_str(), 1);
    ASSERT_EQ(mkdir(path(71).c_str(), 0755), 0);
    ASSERT_EQ(mkdir(path(72).c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    const bool first = saveUserFile(71, OLD.data(), LENGTH);
    const bool again = saveUserFile(71, NEW.data(), LENGTH);
    const bool other = saveUserFile(72, OLD.data(), LENGTH);
    const std::string said = testing::internal::GetCapturedStderr();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_FALSE(first || again || other);
    EXPECT_EQ(said,
              "cannot save ~/user/000071.bin: Is a directory\n"
              "cannot save ~/user/000072.bin: Is a directory\n");
}

// Dates an entry (a link itself, not its target) the given seconds back.
void age(const std::string& path, int seconds) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec times[2] = {{now.tv_sec - seconds, 0}, {now.tv_sec - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Removing a record: a file goes, a missing one is fine, and one that
// cannot be removed (a folder in its place) stays and is said on stderr.
TEST_F(UserFileTest, RemovingARecord) {
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", base.c_str(), 1);
    ASSERT_TRUE(saveUserFile(0, OLD.data(), LENGTH));
    ASSERT_EQ(mkdir(path(10000).c_str(), 0755), 0);
    testing::internal::CaptureStderr();
    const bool removed = removeUserFile(0);
    const bool missing = removeUserFile(0);
    const bool folder = removeUserFile(10000);
    const std::string said = testing::internal::GetCapturedStderr();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_TRUE(removed);
    EXPECT_TRUE(missing);
    EXPECT_FALSE(folder);
    EXPECT_EQ(said, "cannot remove ~/user/010000.bin: Is a directory\n");
    EXPECT_EQ(snapshot(user), (std::map<std::string, std::string>{{"010000.bin", "folder"}}));
}

// What a save cut short leaves, a temporary file beside the record, goes at
// start-up once it is older than any save can take; names that only look
// like one, and anything that is not a regular file, stay. Both old
// leftovers come from real saves: one ended by the file-size signal halfway
// through its write, one named as a save names it. A newer one may be the
// save in progress of another copy of the game: it stays.
TEST_F(UserFileTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        saveUserFile(SETTINGS, NEW.data(), LENGTH);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was cut short";
    const auto cutShort = snapshot(user);
    ASSERT_EQ(cutShort.size(), 1u);
    ASSERT_EQ(cutShort.begin()->first.size(), std::string("000050.bin.01234567.tmp").size()) << cutShort.begin()->first;

    writeFile(record(), scrambled(SETTINGS, OLD));
    writeFile(user + "010000.bin.ffffffff.tmp", {1});
    writeFile(outside + "target", {'k', 'e', 'e', 'p'});
    const char* const lookAlikes[] = {
        "000050.bin.tmp",           "000050.bin.0123abc.tmp",  "000050.bin.0123abcde.tmp", "000050.bin.0123ABCD.tmp",
        "00050.bin.0123abcd.tmp",   "0000500.bin.0123abcd.tmp", "-00050.bin.0123abcd.tmp", "+00050.bin.0123abcd.tmp",
        "000050.bin.0123abcd.tmp~", "x000050.bin.0123abcd.tmp", "000050.bin.0x23abcd.tmp", "000050.bin. 123abcd.tmp",
        "000050.bin.0123abcd.TMP",  "000050.dat.0123abcd.tmp",  "settings.bin.0123abcd.tmp",
    };
    for (const char* name : lookAlikes) writeFile(user + name, {2});
    makeLink(outside + "target", user + "000100.bin.00000001.tmp");
    makeLink(outside + "missing", user + "000105.bin.00000002.tmp");
    ASSERT_EQ(mkdir((user + "000110.bin.00000003.tmp").c_str(), 0755), 0);
    makeFifo(user + "000115.bin.00000004.tmp");
    // All but these two are dated past the limit of five minutes.
    writeFile(user + "000000.bin.0badf00d.tmp", {3});
    writeFile(user + "000105.bin.00c0ffee.tmp", {4});
    for (const auto& entry : snapshot(user)) age(user + entry.first, 6 * 60);
    age(user + "000000.bin.0badf00d.tmp", 0);
    age(user + "000105.bin.00c0ffee.tmp", 4 * 60);
    auto expected = snapshot(user);
    expected.erase(cutShort.begin()->first);
    expected.erase("010000.bin.ffffffff.tmp");
    const auto outsideBefore = snapshot(outside);

    removeLeftoverTemporaries();
    EXPECT_EQ(snapshot(user), expected);
    EXPECT_EQ(snapshot(outside), outsideBefore);
    Bytes back(LENGTH);
    EXPECT_TRUE(loadUserFile(SETTINGS, back.data(), LENGTH));
    EXPECT_EQ(back, OLD) << "the record stays";
}

// A record in place whose folder could not be flushed counts as saved, and
// says so once per file number, like a failure. (A folder's flush cannot be
// made to fail on demand; the report is checked on its own.)
TEST_F(UserFileTest, ASavedRecordNotYetOnDiskSaysSoOncePerFile) {
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", base.c_str(), 1);
    testing::internal::CaptureStderr();
    const bool first = reportSavedNotOnDisk(81, path(81).c_str(), EIO);
    const bool again = reportSavedNotOnDisk(81, path(81).c_str(), EIO);
    const bool other = reportSavedNotOnDisk(82, path(82).c_str(), ENOSPC);
    const std::string said = testing::internal::GetCapturedStderr();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_TRUE(first && again && other);
    EXPECT_EQ(said,
              "saved ~/user/000081.bin, but it may not be on the disk yet: Input/output error\n"
              "saved ~/user/000082.bin, but it may not be on the disk yet: No space left on device\n");
}
