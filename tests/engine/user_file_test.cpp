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
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/write_signals.h"
#include "support/fixtures.h"
#include "support/other_copy.h"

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
        setTemporaryLockCall(nullptr);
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
// start-up however new it is, since no save holds its lock any more; names
// that only look like one, and anything that is not a regular file, stay.
// Both kinds of leftover come from real saves: one ended by the file-size
// signal halfway through its write, one named as a save names it.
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
    auto expected = snapshot(user);
    expected.erase(cutShort.begin()->first);
    // Leftovers of every age go: one from a moment ago, one of an hour, one
    // dated ahead as a machine with a fast clock would date it.
    const std::pair<const char*, int> leftovers[] = {
        {"000000.bin.0badf00d.tmp", 0}, {"010000.bin.ffffffff.tmp", 3600}, {"000105.bin.00c0ffee.tmp", -600}};
    for (const auto& [name, secondsBack] : leftovers) {
        writeFile(user + name, {3});
        age(user + name, secondsBack);
    }
    const auto outsideBefore = snapshot(outside);

    removeLeftoverTemporaries();
    EXPECT_EQ(snapshot(user), expected);
    EXPECT_EQ(snapshot(outside), outsideBefore);
    Bytes back(LENGTH);
    EXPECT_TRUE(loadUserFile(SETTINGS, back.data(), LENGTH));
    EXPECT_EQ(back, OLD) << "the record stays";
}

// A temporary file whose lock a running save holds stays, however old it
// looks: the copy of the game saving it may run on a machine whose clock is
// ahead, or be slow. Once its holder is gone it is a leftover like any other.
TEST_F(UserFileTest, ATemporaryHeldByARunningSaveStays) {
    const std::string name = user + "000050.bin.1234abcd.tmp";
    writeFile(name, {5});
    age(name, 3600);
    // Another copy's save holds its temporary file's lock.
    test::OtherCopy save([&] { return test::lockByHand(name); });
    ASSERT_TRUE(save.holds());
    removeLeftoverTemporaries();
    EXPECT_EQ(snapshot(user), (std::map<std::string, std::string>{{"000050.bin.1234abcd.tmp", "file:\x05"}}));
    save.end();
    removeLeftoverTemporaries();
    EXPECT_TRUE(snapshot(user).empty());
}

namespace {

// What the clean-up of another copy does in the moment between a save's
// creation of its temporary file and its lock, given to the save's listener;
// it acts on the first temporary file only.
std::function<void(const char*)> atFirstTemporary;
int temporariesMade = 0;
void onTemporary(const char* path) {
    if (temporariesMade++ == 0 && atFirstTemporary) atFirstTemporary(path);
}

}  // namespace

// The clean-up of another copy that starts just as a save has created its
// temporary file, before the save could lock it: whether the clean-up
// removed the file already or holds its lock still, the save makes another
// and succeeds, and nothing is left once the clean-up is done.
TEST_F(UserFileTest, ACleanUpBetweenASavesCreationAndItsLockCostsTheSaveNothing) {
    int held = -1;
    struct Case {
        const char* name;
        std::function<void(const char*)> cleanUp;
    } cases[] = {
        {"removed already", [](const char*) { removeLeftoverTemporaries(); }},
        {"lock held",
         [&held](const char* path) {
             held = open(path, O_RDWR);
             ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = test::temporaryDirectory();
        textCopy(userDirectory, folder.c_str());
        temporariesMade = 0;
        atFirstTemporary = c.cleanUp;
        setTemporaryListener(onTemporary);
        const bool saved = saveUserFile(SETTINGS, NEW.data(), LENGTH);
        setTemporaryListener(nullptr);
        EXPECT_TRUE(saved);
        EXPECT_EQ(temporariesMade, 2) << "a second temporary file";
        if (held >= 0) {
            close(held);  // the clean-up ends: the file it locked goes
            held = -1;
            removeLeftoverTemporaries();
        }
        EXPECT_EQ(snapshot(folder), (std::map<std::string, std::string>{{"000050.bin", asFile(scrambled(SETTINGS, NEW))}}));
    }
    atFirstTemporary = nullptr;
}

namespace {

// A file system that cannot lock files, or a lock that a save holds: every
// lock fails with lockError, once atLock (given the descriptor) has had its
// moment.
int lockError = 0;
std::function<void(int)> atLock;
int failingLock(int fd, int) {
    if (atLock) atLock(fd);
    errno = lockError;
    return -1;
}

}  // namespace

// Where the file system cannot lock files, the clean-up goes by a temporary
// file's date instead: older than five minutes it goes, newer or dated ahead
// it stays (a save may be writing it), and a link or folder so named stays
// at any age. A save there runs unlocked and leaves nothing behind. A lock
// refused because a save holds it keeps even an old file.
TEST_F(UserFileTest, WhereFilesCannotBeLockedLeftoversGoByTheirAge) {
    const struct {
        const char* name;
        int error;
        bool oldOnesGo;
    } cases[] = {
        {"no locks (ENOLCK)", ENOLCK, true},
        {"no locks (EINVAL)", EINVAL, true},
        {"held by a save (EWOULDBLOCK)", EWOULDBLOCK, false},
    };
    writeFile(outside + "target", {'k', 'e', 'e', 'p'});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = test::temporaryDirectory();
        textCopy(userDirectory, folder.c_str());
        const struct {
            const char* name;
            int secondsBack;
            bool old;
        } leftovers[] = {
            {"000050.bin.00000001.tmp", 3600, true}, {"000050.bin.00000002.tmp", 6 * 60, true},
            {"000050.bin.00000003.tmp", 4 * 60, false}, {"000050.bin.00000004.tmp", 0, false},
            {"000050.bin.00000005.tmp", -600, false},
        };
        for (const auto& leftover : leftovers) {
            writeFile(folder + leftover.name, {3});
            age(folder + leftover.name, leftover.secondsBack);
        }
        makeLink(outside + "target", folder + "000100.bin.00000006.tmp");
        age(folder + "000100.bin.00000006.tmp", 3600);
        ASSERT_EQ(mkdir((folder + "000110.bin.00000007.tmp").c_str(), 0755), 0);
        age(folder + "000110.bin.00000007.tmp", 3600);
        auto expected = snapshot(folder);
        if (c.oldOnesGo)
            for (const auto& leftover : leftovers)
                if (leftover.old) expected.erase(leftover.name);
        const auto outsideBefore = snapshot(outside);

        lockError = c.error;
        setTemporaryLockCall(failingLock);
        removeLeftoverTemporaries();
        EXPECT_EQ(snapshot(folder), expected);
        EXPECT_EQ(snapshot(outside), outsideBefore);
        if (c.oldOnesGo) {
            EXPECT_TRUE(saveUserFile(SETTINGS, NEW.data(), LENGTH));
            expected["000050.bin"] = asFile(scrambled(SETTINGS, NEW));
            EXPECT_EQ(snapshot(folder), expected) << "the save left only its record";
        }
        setTemporaryLockCall(nullptr);
    }
}

// Without locks, an old temporary file's name goes only while it names the
// file that the clean-up opened and dated: a file renamed over it in the
// meantime, however old, stays.
TEST_F(UserFileTest, WithoutLocksANameTakenMeanwhileStays) {
    const std::string name = user + "000050.bin.0000abcd.tmp";
    writeFile(name, {3});
    age(name, 3600);
    atLock = [&](int) {
        writeFile(user + "other", {9});
        age(user + "other", 3600);
        ASSERT_EQ(rename((user + "other").c_str(), name.c_str()), 0);
    };
    lockError = ENOLCK;
    setTemporaryLockCall(failingLock);
    removeLeftoverTemporaries();
    setTemporaryLockCall(nullptr);
    atLock = nullptr;
    EXPECT_EQ(snapshot(user), (std::map<std::string, std::string>{{"000050.bin.0000abcd.tmp", "file:\x09"}}));
}

namespace {

// What a child process reports of its calls, and what it said on stderr.
struct ChildReport {
    std::string answers;  // what the body returned; empty when the child failed
    std::string said;
};

// Runs the body in a child process, as a user the folder's permissions hold
// for (root is not: it becomes "nobody"), with stderr in a file. Marks,
// once-a-run lines and locks of the child die with it.
ChildReport inUnprivilegedChild(const std::function<std::string()>& body) {
    ChildReport report;
    char errors[] = "/tmp/sandy-said-XXXXXX";
    const int said = mkstemp(errors);
    int answers[2];
    if (said < 0 || pipe(answers) != 0) return report;
    const pid_t child = fork();
    if (child == 0) {
        close(answers[0]);
        dup2(said, STDERR_FILENO);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        const std::string text = body();
        if (write(answers[1], text.data(), text.size()) != ssize_t(text.size())) _exit(3);
        _exit(0);
    }
    close(answers[1]);
    char buffer[512];
    for (ssize_t got; (got = read(answers[0], buffer, sizeof buffer)) > 0;) report.answers.append(buffer, size_t(got));
    close(answers[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report.answers.clear();
    for (char c; pread(said, &c, 1, off_t(report.said.size())) == 1;) report.said += c;
    close(said);
    unlink(errors);
    return report;
}

const char* answerName(UserFileRead answer) {
    return answer == USER_FILE_READ ? "read" : answer == USER_FILE_MISSING ? "missing" : "unreadable";
}

}  // namespace

// A file that is there but cannot be read may hold a record this run cannot
// see (a Top 10 of ten entries, the player's settings): it is said once,
// marked, and never written over nor removed in the run, whichever of a
// read, a save or a removal meets it first. A file that is missing, short or
// no file at all is new ground, as before: replaced without a word. Each
// case runs as a user that permissions hold for.
TEST_F(UserFileTest, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string cannot = "cannot read ~/user/000050.bin: ";
    const std::string denied = cannot + "Permission denied; the game leaves it as it is\n";
    const std::string kept = ": it could not be read, and is left as it is\n";
    const std::string saveLine = "cannot save ~/user/000050.bin" + kept;
    const std::string removeLine = "cannot remove ~/user/000050.bin" + kept;
    const auto modeNone = [](const std::string& r, const std::string&) {
        writeFile(r, scrambled(SETTINGS, OLD));
        ASSERT_EQ(chmod(r.c_str(), 0), 0);
    };
    const auto nothing = [](const std::string&, const std::string&) {};
    struct Case {
        const char* name;
        std::function<void(const std::string& record, const std::string& outside)> place;
        std::vector<const char*> calls;  // in this order: read, save, remove, marked (userFileUnreadable)
        const char* answers;
        std::string said;
        bool kept;  // the folder stays as it was
    } cases[] = {
        {"a file of mode 000 (one left by sudo), read first", modeNone, {"read", "marked", "save", "remove", "read"},
         "read=unreadable marked=1 save=0 remove=0 read=unreadable", denied + saveLine + removeLine, true},
        {"a file of mode 000, saved first", modeNone, {"save", "marked", "save", "read"},
         "save=0 marked=1 save=0 read=unreadable", denied + saveLine, true},
        {"a file of mode 000, removed first", modeNone, {"remove", "marked", "remove", "save"},
         "remove=0 marked=1 remove=0 save=0", denied + removeLine + saveLine, true},
        {"a link into a folder that cannot be searched",
         [](const std::string& r, const std::string& o) {
             ASSERT_EQ(mkdir((o + "closed").c_str(), 0755), 0);
             writeFile(o + "closed/record", scrambled(SETTINGS, OLD));
             ASSERT_EQ(chmod((o + "closed").c_str(), 0), 0);
             makeLink(o + "closed/record", r);
         },
         {"read", "save"}, "read=unreadable save=0", denied + saveLine, true},
        {"a link that leads to itself", [](const std::string& r, const std::string&) { makeLink(r, r); },
         {"read", "save"}, "read=unreadable save=0",
         cannot + "Too many levels of symbolic links; the game leaves it as it is\n" + saveLine, true},
        {"no file", nothing, {"read", "marked", "save", "remove"}, "read=missing marked=0 save=1 remove=1", "", false},
        {"no file, saved first", nothing, {"save", "marked"}, "save=1 marked=0", "", false},
        {"a short file", [](const std::string& r, const std::string&) { writeFile(r, Bytes(LENGTH - 1, 7)); },
         {"read", "save"}, "read=missing save=1", "", false},
        {"a FIFO", [](const std::string& r, const std::string&) { makeFifo(r); }, {"read", "save"},
         "read=missing save=1", "", false},
        {"a readable file, removed first",
         [](const std::string& r, const std::string&) { writeFile(r, scrambled(SETTINGS, OLD)); },
         {"remove", "read"}, "remove=1 read=missing", "", false},
    };
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caseBase = test::temporaryDirectory();
        const std::string caseUser = caseBase + "user/", caseOutside = caseBase + "outside/";
        // Open to the child whatever the umask: it writes in the folder.
        ASSERT_EQ(mkdir(caseUser.c_str(), 0777), 0);
        ASSERT_EQ(mkdir(caseOutside.c_str(), 0755), 0);
        ASSERT_EQ(chmod(caseUser.c_str(), 0777), 0);
        ASSERT_EQ(chmod(caseBase.c_str(), 0755), 0);
        textCopy(userDirectory, caseUser.c_str());
        setenv("HOME", caseBase.c_str(), 1);
        c.place(record(), caseOutside);
        const auto before = snapshot(caseUser);

        const ChildReport report = inUnprivilegedChild([&c] {
            std::string answers;
            for (const std::string call : c.calls) {
                Bytes back(LENGTH, 0xAA);
                std::string answer;
                if (call == "read") answer = answerName(readUserFile(SETTINGS, back.data(), LENGTH));
                if (call == "save") answer = std::to_string(saveUserFile(SETTINGS, NEW.data(), LENGTH));
                if (call == "remove") answer = std::to_string(removeUserFile(SETTINGS));
                if (call == "marked") answer = std::to_string(userFileUnreadable(SETTINGS));
                if (call == "read" && answer != "read" && back != Bytes(LENGTH, 0xAA)) answer += "(record changed)";
                answers += (answers.empty() ? "" : " ") + call + "=" + answer;
            }
            return answers;
        });
        chmod((caseOutside + "closed").c_str(), 0755);
        EXPECT_EQ(report.answers, c.answers);
        EXPECT_EQ(report.said, c.said);
        if (c.kept) {
            EXPECT_EQ(snapshot(caseUser), before) << "the file stays as it was";
        }
    }
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

// On a read-only file system unlink answers EROFS before it looks for the
// name: a record that is not there is removed already, silently; one that
// is there stays and is said. The folder is a tmpfs mounted read-only in a
// mount namespace of a child's own (as root, or as a user in a user
// namespace of its own where the system allows one).
TEST_F(UserFileTest, RemovingOnAReadOnlyFileSystem) {
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", base.c_str(), 1);
    char errors[] = "/tmp/sandy-said-XXXXXX";
    const int said = mkstemp(errors);
    ASSERT_GE(said, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(said, STDERR_FILENO);
        const int space = geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (unshare(space) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", user.c_str(), "tmpfs", 0, "mode=0755") != 0)
            _exit(2);
        const unsigned char byte = 1;
        if (!saveUserFile(USER_FILE_AUTOSAVE, &byte, 1) ||
            mount(nullptr, user.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            _exit(2);
        const bool missing = removeUserFile(USER_FILE_CONTINUE);
        const bool present = removeUserFile(USER_FILE_AUTOSAVE);
        _exit(missing && !present ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    std::string text;
    for (char c; pread(said, &c, 1, off_t(text.size())) == 1;) text += c;
    close(said);
    unlink(errors);
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot mount a read-only tmpfs here (needs root or user namespaces)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the missing one is removed, the one there is not";
    EXPECT_EQ(text, "cannot remove ~/user/000000.bin: Read-only file system\n");
}

// A record in place whose folder could not be flushed counts as saved, and
// says so once per file number, like a failure. (A folder's flush cannot be
// made to fail on demand; the report is checked on its own.)
TEST_F(UserFileTest, ASavedRecordNotYetOnDiskSaysSoOncePerFile) {
    const char* home = getenv("HOME");
    const std::string savedHome = home ? home : "";
    setenv("HOME", base.c_str(), 1);
    testing::internal::CaptureStderr();
    const bool first = reportSavedNotOnDisk(path(81).c_str(), EIO);
    const bool again = reportSavedNotOnDisk(path(81).c_str(), EIO);
    const bool other = reportSavedNotOnDisk(path(82).c_str(), ENOSPC);
    const std::string said = testing::internal::GetCapturedStderr();
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_TRUE(first && again && other);
    EXPECT_EQ(said,
              "saved ~/user/000081.bin, but it may not be on the disk yet: Input/output error\n"
              "saved ~/user/000082.bin, but it may not be on the disk yet: No space left on device\n");
}
