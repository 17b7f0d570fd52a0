// The saved matches' lock: one running copy of the game holds it; another
// is refused, once, with one line; where no lock can be made nothing is
// guarded. Other copies are child processes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform.h"
#include "engine/saved_match_lock.h"
#include "engine/text.h"
#include "support/fixtures.h"
#include "support/other_copy.h"

namespace {

using test::lockByHand;
using test::OtherCopy;

class SavedMatchLockTest : public ::testing::Test {
protected:
    std::string saved = userDirectory;
    std::string base = test::temporaryDirectory();
    std::string user = base + "user/";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";

    void SetUp() override {
        ASSERT_EQ(mkdir(user.c_str(), 0755), 0);
        textCopy(userDirectory, user.c_str());
        setenv("HOME", base.c_str(), 1);
    }
    void TearDown() override {
        textCopy(userDirectory, saved.c_str());
        setenv("HOME", savedHome.c_str(), 1);
    }
};

}  // namespace

// The first copy holds the matches for as long as it runs; a second copy is
// refused and says so once, and keeps that answer for its whole run, also
// once the first has ended (the first may have saved its match at exit).
// The lock goes with the copy that held it.
TEST_F(SavedMatchLockTest, OneRunningCopyHoldsTheSavedMatches) {
    OtherCopy first(holdSavedMatches);
    ASSERT_EQ(first.answer, 'y');
    testing::internal::CaptureStderr();
    const bool refused = !holdSavedMatches();
    const bool again = !holdSavedMatches();
    first.end();
    const bool afterward = !holdSavedMatches();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(refused && again && afterward);
    EXPECT_EQ(said,
              "another copy of the game holds the saved matches in ~/user/: this one starts new matches and keeps no "
              "saved match, settings or statistics\n");
    EXPECT_TRUE(lockByHand(user + "saved-matches.lock")) << "the lock went with the copy that held it";
}

// A copy alone holds them, in a plain empty file of the usual mode that it
// never writes; another copy is then refused.
TEST_F(SavedMatchLockTest, ACopyAloneHoldsThemInAPlainFile) {
    const mode_t before = umask(022);
    const bool held = holdSavedMatches();
    umask(before);
    EXPECT_TRUE(held);
    EXPECT_TRUE(holdSavedMatches());
    struct stat info;
    ASSERT_EQ(lstat((user + "saved-matches.lock").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(info.st_size, 0);
    OtherCopy second([this] { return lockByHand(user + "saved-matches.lock"); });
    EXPECT_EQ(second.answer, 'n');
}

// Where no lock can be made, nothing could guard the matches: the copy goes
// on as though it held them, says nothing, and changes nothing outside the
// folder.
TEST_F(SavedMatchLockTest, WhereNoLockCanBeMadeNothingIsGuarded) {
    const std::string outside = base + "outside/";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> place;
        bool unprivileged;  // the copy runs as a user permissions hold for
    } cases[] = {
        {"no per-user folder", [](const std::string&) { userDirectory[0] = 0; }, false},
        {"a folder that is not there", [](const std::string& f) { ASSERT_EQ(rmdir(f.c_str()), 0); }, false},
        {"a link in the lock's place",
         [&outside](const std::string& f) {
             ASSERT_EQ(symlink((outside + "planted").c_str(), (f + "saved-matches.lock").c_str()), 0);
         },
         false},
        {"a folder in the lock's place",
         [](const std::string& f) { ASSERT_EQ(mkdir((f + "saved-matches.lock").c_str(), 0755), 0); }, false},
        {"a FIFO in the lock's place",
         [](const std::string& f) { ASSERT_EQ(mkfifo((f + "saved-matches.lock").c_str(), 0644), 0); }, false},
        {"a read-only folder", [](const std::string& f) { ASSERT_EQ(chmod(f.c_str(), 0555), 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string caseBase = test::temporaryDirectory();
        const std::string folder = caseBase + "user/";
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_EQ(chmod(caseBase.c_str(), 0755), 0);  // the child may have to reach it
        textCopy(userDirectory, folder.c_str());
        c.place(folder);
        testing::internal::CaptureStderr();
        char answer = '?';
        if (c.unprivileged) {
            OtherCopy copy(holdSavedMatches, true);
            answer = copy.answer;
        } else {
            answer = holdSavedMatches() ? 'y' : 'n';
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(answer, 'y');
        EXPECT_NE(access((outside + "planted").c_str(), F_OK), 0) << "nothing made through the link";
        chmod(folder.c_str(), 0755);
    }
}
