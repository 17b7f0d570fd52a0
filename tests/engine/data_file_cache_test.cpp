/*
 * Exercises the data file cache against real files in a temporary directory. The fixture points
 * the global dataDirectory there, writes Data1.dat to Data3.dat, and restores the old directory
 * afterwards. The tests check that load returns a file's bytes and size once per number. They also
 * check that it refuses a duplicate number, a missing file, a full cache and anything but a
 * regular file, and that unload keeps the entries packed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "engine/data_file_cache.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "support/fixtures.h"

namespace {

class DataFileCacheTest : public ::testing::Test {
protected:
    // Copied before SetUp changes the global, so TearDown can put it back for the tests that
    // follow.
    std::string saved = dataDirectory;
    std::string dir = test::temporaryDirectory();
    void SetUp() override {
        textCopy(dataDirectory, dir.c_str());
        for (int n : {1, 2, 3}) {
            FILE* f = fopen((dir + "Data" + std::to_string(n) + ".dat").c_str(), "wb");
            // Each file holds "file N", six bytes, which is the size the first test expects.
            fprintf(f, "file %d", n);
            fclose(f);
        }
    }
    void TearDown() override { textCopy(dataDirectory, saved.c_str()); }
};

}  // namespace

TEST_F(DataFileCacheTest, LoadsOnceAndUnloadsByMovingTheLastEntry) {
    std::unique_ptr<ODataFileCache> cache(ODataFileCache::create(4));
    int32_t size = 0;
    const uint8_t* first = cache->load(1, &size);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(size, 6);
    // EXPECT_STREQ reads up to a zero byte, so this passes only if a zero follows the six loaded
    // bytes.
    EXPECT_STREQ(reinterpret_cast<const char*>(first), "file 1");
    ASSERT_NE(cache->load(2, nullptr), nullptr);
    ASSERT_NE(cache->load(3, nullptr), nullptr);
    // The size pointer may be null, and a number that is already loaded yields null rather than a
    // second copy.
    EXPECT_EQ(cache->load(2, nullptr), nullptr) << "a number already loaded";
    cache->unload(1);
    EXPECT_EQ(cache->count, 2);
    // Unloading entry 0 moved the last entry, number 3, into its slot instead of shifting the rest
    // down.
    EXPECT_EQ(cache->entries[0].number, 3);
    EXPECT_EQ(cache->load(9, nullptr), nullptr) << "a missing file";
    EXPECT_EQ(cache->count, 2);
}

TEST_F(DataFileCacheTest, FullCacheRefuses) {
    std::unique_ptr<ODataFileCache> cache(ODataFileCache::create(1));
    ASSERT_NE(cache->load(1, nullptr), nullptr);
    EXPECT_EQ(cache->load(2, nullptr), nullptr);
}

// Only a regular file is read: a folder or a FIFO is refused, the FIFO
// without being opened (that would wait for something to write to it).
TEST_F(DataFileCacheTest, OnlyRegularFilesAreRead) {
    ASSERT_EQ(mkdir((dir + "Data4.dat").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir + "Data5.dat").c_str(), 0644), 0);
    std::unique_ptr<ODataFileCache> cache(ODataFileCache::create(4));
    EXPECT_EQ(cache->load(4, nullptr), nullptr);
    EXPECT_EQ(cache->load(5, nullptr), nullptr);
    EXPECT_EQ(cache->count, 0);
}
