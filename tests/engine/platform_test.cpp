#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform.h"
#include "engine/text.h"
#include "support/fixtures.h"

TEST(Keys, KeysymsMapToEngineCodes) {
    struct Case {
        uint32_t keysym, code;
    } cases[] = {
        {0x77, KEY_W},        {0x57, KEY_W},       {0x61, KEY_A},        {0x44, KEY_D},
        {0x73, KEY_S},        {0x78, KEY_X},       {0xFF51, KEY_LEFT},   {0xFF53, KEY_RIGHT},
        {0xFF52, KEY_UP},     {0xFF54, KEY_DOWN},  {0x20, KEY_SPACE},    {0xFF0D, KEY_ENTER},
        {0xFF1B, KEY_ESCAPE}, {0xFF08, KEY_BACKSPACE}, {0xFFFF, KEY_DELETE}, {0x13, KEY_PAUSE},
        {0xFF96, KEY_NONE},   {0x62, KEY_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(keyCodeFromKeysym(c.keysym), c.code) << std::hex << c.keysym;
    EXPECT_EQ(keysymFromKeyCode(KEY_SPACE), 0x20u);
    EXPECT_EQ(keysymFromKeyCode(KEY_BACKSPACE), 0xFF08u);
    EXPECT_EQ(keysymFromKeyCode(KEY_DELETE), 0xFFFFu);
    EXPECT_EQ(keysymFromKeyCode(KEY_W), 0x57u);
    EXPECT_EQ(keysymFromKeyCode(KEY_NONE), 0u);
    EXPECT_EQ(keysymFromKeyCode(20), 0u);
}

TEST(Clock, WrapsWithinItsRange) {
    EXPECT_LE(currentMillis(), 4294967u);
    struct Case {
        uint64_t seconds;
        uint32_t micros, millis;
    } cases[] = {
        {0, 0, 0},
        {1, 500000, 1500},
        {4294, 967295, 4294967},        // the last reading before the fall back
        {4294, 967296, 0},              // 2^32 microseconds: back to 0
        {(1u << 24) + 3, 999, 3000},    // seconds count modulo 2^24
    };
    for (const Case& c : cases) EXPECT_EQ(millisFromTimeOfDay(c.seconds, c.micros), c.millis) << c.seconds;
    // Across the fall back the unsigned difference is huge, not small.
    EXPECT_GT(millisFromTimeOfDay(4294, 967296) - millisFromTimeOfDay(4294, 967295), 4000000000u);
}

namespace {

class UserFileTest : public ::testing::Test {
protected:
    std::string saved = userDirectory;
    std::string dir = test::temporaryDirectory();
    void SetUp() override { textCopy(userDirectory, dir.c_str()); }
    void TearDown() override { textCopy(userDirectory, saved.c_str()); }
    std::string path(int n) {
        char p[1100];
        userFilePath(n, p, sizeof p);
        return p;
    }
    void writeRaw(int n, int length) {
        FILE* f = fopen(path(n).c_str(), "wb");
        for (int i = 0; i < length; ++i) fputc(i, f);
        fclose(f);
    }
};

}  // namespace

TEST_F(UserFileTest, BytesAreScrambledByNumberAndPosition) {
    const unsigned char record[3] = {0x00, 0x01, 0xFF};
    ASSERT_TRUE(saveUserFile(50, record, 3));
    EXPECT_EQ(path(50), dir + "000050.bin");
    FILE* f = fopen(path(50).c_str(), "rb");
    unsigned char raw[4] = {};
    EXPECT_EQ(fread(raw, 1, 4, f), 3u);
    fclose(f);
    EXPECT_EQ(raw[0], 0x32);
    EXPECT_EQ(raw[1], 0x32);
    EXPECT_EQ(raw[2], 0xCB);
}

TEST_F(UserFileTest, RoundTripOnlyWithTheSameNumber) {
    unsigned char record[252], back[252];
    for (int i = 0; i < 252; ++i) record[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(saveUserFile(105, record, 252));
    ASSERT_TRUE(loadUserFile(105, back, 252));
    EXPECT_EQ(memcmp(record, back, 252), 0);
    rename(path(105).c_str(), path(110).c_str());
    ASSERT_TRUE(loadUserFile(110, back, 252));
    EXPECT_NE(memcmp(record, back, 252), 0);
}

TEST_F(UserFileTest, ShortFileIsMissingAndLeavesTheRecord) {
    writeRaw(50, 251);
    unsigned char record[252];
    memset(record, 0xAA, sizeof record);
    EXPECT_FALSE(loadUserFile(50, record, 252));
    EXPECT_EQ(record[0], 0xAA);
    EXPECT_EQ(record[250], 0xAA);
    writeRaw(50, 300);
    EXPECT_TRUE(loadUserFile(50, record, 252));
    EXPECT_FALSE(loadUserFile(7, record, 252)) << "no such file";
}

TEST_F(UserFileTest, FailedSaveKeepsTheOldFile) {
    const unsigned char record[4] = {1, 2, 3, 4};
    ASSERT_TRUE(saveUserFile(0, record, 4));
    // A directory where the temporary file must go makes the write fail.
    mkdir((path(0) + ".tmp").c_str(), 0755);
    const unsigned char other[4] = {9, 9, 9, 9};
    EXPECT_FALSE(saveUserFile(0, other, 4));
    unsigned char back[4] = {};
    ASSERT_TRUE(loadUserFile(0, back, 4));
    EXPECT_EQ(back[3], 4);
    textCopy(userDirectory, "/nonexistent-dir/");
    EXPECT_FALSE(saveUserFile(0, record, 4));
}

// A write cut short (here by a file size limit, as a full disk would) fails
// and leaves the old file whole; so does a temporary file left by a crash.
TEST_F(UserFileTest, InterruptedWriteLeavesTheOldFileWhole) {
    unsigned char old[252], fresh[252], back[252];
    for (int i = 0; i < 252; ++i) old[i] = static_cast<unsigned char>(i), fresh[i] = static_cast<unsigned char>(~i);
    ASSERT_TRUE(saveUserFile(50, old, 252));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(saveUserFile(50, fresh, 252) ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the cut write must report failure";
    ASSERT_TRUE(loadUserFile(50, back, 252));
    EXPECT_EQ(memcmp(back, old, 252), 0);
    EXPECT_NE(access((path(50) + ".tmp").c_str(), F_OK), 0) << "no temporary file left";

    FILE* stale = fopen((path(50) + ".tmp").c_str(), "wb");
    fputs("half", stale);
    fclose(stale);
    ASSERT_TRUE(loadUserFile(50, back, 252));
    EXPECT_EQ(memcmp(back, old, 252), 0);
    ASSERT_TRUE(saveUserFile(50, fresh, 252));
    ASSERT_TRUE(loadUserFile(50, back, 252));
    EXPECT_EQ(memcmp(back, fresh, 252), 0);
}

// Without a per-user directory (no HOME) nothing is written anywhere, not
// even in the working directory, and nothing is read.
TEST_F(UserFileTest, NoUserDirectoryKeepsNothing) {
    const unsigned char record[4] = {1, 2, 3, 4};
    unsigned char back[4] = {7, 7, 7, 7};
    char saved[1024];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    userDirectory[0] = 0;
    EXPECT_FALSE(saveUserFile(50, record, 4));
    EXPECT_NE(access("000050.bin", F_OK), 0);
    EXPECT_NE(access("000050.bin.tmp", F_OK), 0);
    FILE* f = fopen("000050.bin", "wb");
    fputs("abcd", f);
    fclose(f);
    EXPECT_FALSE(loadUserFile(50, back, 4));
    EXPECT_EQ(back[0], 7);
    ASSERT_EQ(chdir(saved), 0);
}
