/*
 * Checks the WAVE loader end to end. Each test builds a RIFF file in memory with the support
 * helpers, writes it into a per-test temporary directory and loads it with ALoadWaveFile. The
 * resulting AWave holds the channel count, rate, frame count and samples widened to signed 16
 * bits. Accepted inputs cover mono and stereo, 8 and 16 bits, extra chunks, chunk order and a
 * start offset. Refused inputs cover truncation, header fields that contradict the file or each
 * other, unsupported formats, and paths that are not regular files; the refused headers also go
 * straight to parseWave to check it fails without filling its output.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/seal/audio.h"
#include "engine/seal/wave.h"
#include "support/fixtures.h"
#include "support/wave_files.h"

namespace {

// Each test gets a fresh temporary directory, which is removed with everything in it after the
// test.
class WaveFileTest : public ::testing::Test {
protected:
    std::string dir = test::temporaryDirectory();
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the bytes and loads them with the kit; nullptr when refused.
    std::unique_ptr<AWave> load(const std::vector<uint8_t>& bytes, long offset = 0) {
        // Every call writes to the same path, so a later load in the same test overwrites the
        // earlier file.
        const std::string path = dir + "sound.wav";
        EXPECT_TRUE(test::writeBytes(path, bytes));
        AWave* wave = nullptr;
        if (ALoadWaveFile(path.c_str(), &wave, offset) != AUDIO_ERROR_NONE) {
            // A refused load must leave the out-pointer null, so the caller never receives a
            // half-built wave.
            EXPECT_EQ(wave, nullptr);
            return nullptr;
        }
        // On success the returned unique_ptr takes ownership of the AWave.
        return std::unique_ptr<AWave>(wave);
    }
};

}  // namespace

TEST_F(WaveFileTest, ReadsEachFormatAsSigned16Bits) {
    // 8-bit samples are unsigned and map to (v − 128) × 256, so 255 gives 127 × 256 = 32512 and 64
    // gives −16384. 16-bit samples pass through unchanged.
    struct Case {
        int channels, bits, rate;
        std::vector<int> file;
        std::vector<int16_t> decoded;
    } cases[] = {
        {1, 8, 8000, {0, 128, 255, 64}, {-32768, 0, 32512, -16384}},
        {2, 8, 11025, {128, 0, 255, 192}, {0, -32768, 32512, 16384}},
        {1, 16, 22050, {0, 32767, -32768, -1, 1234}, {0, 32767, -32768, -1, 1234}},
        {2, 16, 44100, {100, -100, 30000, -30000}, {100, -100, 30000, -30000}},
        {1, 16, 48000, {7}, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits, " << c.rate);
        std::unique_ptr<AWave> wave = load(test::makeWave(c.channels, c.bits, c.rate, c.file));
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->rate, c.rate);
        // A frame is one sample per channel, so 4 stereo values give 2 frames.
        EXPECT_EQ(wave->frames, int(c.file.size()) / c.channels);
        EXPECT_EQ(wave->samples, c.decoded);
    }
}

TEST_F(WaveFileTest, SkipsOtherChunksWithTheirPaddingAndTakesAnyOrder) {
    // A "LIST" chunk of odd length (padded to even) between "fmt " and
    // "data", then a file whose "data" comes before "fmt ".
    std::vector<uint8_t> plain = test::makeWave(1, 16, 22050, {5, -5, 9});
    // Keeps the RIFF header and the fmt chunk, which is everything before the data chunk's id.
    std::vector<uint8_t> listed(plain.begin(), plain.begin() + test::WAV_DATA_ID);
    // The chunk size of 3 counts only "abc". The trailing zero is the pad byte a reader must skip
    // to land on the next chunk at an even offset.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    listed.insert(listed.end(), list, list + sizeof list);
    listed.insert(listed.end(), plain.begin() + test::WAV_DATA_ID, plain.end());
    // The RIFF size field counts everything after its own 8 bytes of id and size, so it must grow
    // by the inserted chunk.
    test::put32(listed, test::WAV_RIFF_SIZE, uint32_t(listed.size() - 8));

    // Builds header, then data, then fmt; the total length is unchanged, so the original RIFF size
    // still holds.
    std::vector<uint8_t> swapped(plain.begin(), plain.begin() + test::WAV_FMT_ID);
    swapped.insert(swapped.end(), plain.begin() + test::WAV_DATA_ID, plain.end());
    swapped.insert(swapped.end(), plain.begin() + test::WAV_FMT_ID, plain.begin() + test::WAV_DATA_ID);

    for (const auto& bytes : {listed, swapped}) {
        std::unique_ptr<AWave> wave = load(bytes);
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->samples, (std::vector<int16_t>{5, -5, 9}));
    }
}

TEST_F(WaveFileTest, ReadsFromAnOffsetAndDropsAPartialFrame) {
    std::vector<uint8_t> bytes = test::makeWave(2, 16, 44100, {1, 2, 3, 4});
    // Ten junk bytes in front mean the RIFF header only starts at offset 10.
    bytes.insert(bytes.begin(), 10, 0xEE);
    std::unique_ptr<AWave> wave = load(bytes, 10);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->frames, 2);
    EXPECT_EQ(load(bytes, 0), nullptr) << "no RIFF header at the start";
    EXPECT_EQ(load(bytes, 100000), nullptr) << "offset past the end";

    // Data of 6 bytes in 4-byte frames: one whole frame.
    bytes = test::makeWave(2, 16, 44100, {1, 2, 3});
    // Three stereo 16-bit values make 6 bytes. Frames are 4 bytes, so 6 / 4 = 1 frame and the last
    // 2 bytes are dropped.
    wave = load(bytes);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->frames, 1);
    EXPECT_EQ(wave->samples, (std::vector<int16_t>{1, 2}));
}

TEST_F(WaveFileTest, RefusesTruncatedFilesAndLyingHeaders) {
    const std::vector<uint8_t> good = test::makeWave(1, 16, 22050, {1, 2, 3, 4, 5, 6});
    using Edit = void (*)(std::vector<uint8_t>&);
    // Each case damages one field in a copy of a good mono 16-bit file. For example, "block align
    // lies" sets 4 where 1 channel × 2 bytes gives 2.
    struct Case {
        const char* what;
        Edit edit;
    } cases[] = {
        {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(12); }},
        {"cut inside fmt", [](std::vector<uint8_t>& b) { b.resize(30); }},
        {"cut inside data", [](std::vector<uint8_t>& b) { b.resize(b.size() - 3); }},
        {"not RIFF", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"not WAVE", [](std::vector<uint8_t>& b) { b[8] = 'X'; }},
        {"RIFF size past the end", [](std::vector<uint8_t>& b) { test::put32(b, test::WAV_RIFF_SIZE, 1000); }},
        {"data size past the end", [](std::vector<uint8_t>& b) { test::put32(b, test::WAV_DATA_SIZE, 0xFFFFFFF0); }},
        {"fmt size past the end", [](std::vector<uint8_t>& b) { test::put32(b, test::WAV_FMT_SIZE, 0x7FFFFFFF); }},
        {"fmt too short", [](std::vector<uint8_t>& b) { test::put32(b, test::WAV_FMT_SIZE, 8); }},
        {"no fmt", [](std::vector<uint8_t>& b) { b[test::WAV_FMT_ID] = 'x'; }},
        {"no data", [](std::vector<uint8_t>& b) { b[test::WAV_DATA_ID] = 'x'; }},
        {"zero channels", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_CHANNELS, 0); }},
        {"three channels", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_CHANNELS, 3); }},
        {"24 bits", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_BITS, 24); }},
        {"floating point", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_FORMAT_TAG, 3); }},
        {"compressed", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_FORMAT_TAG, 2); }},
        {"block align lies", [](std::vector<uint8_t>& b) { test::put16(b, test::WAV_BLOCK_ALIGN, 4); }},
        {"rate zero", [](std::vector<uint8_t>& b) { test::put32(b, test::WAV_RATE, 0); }},
    };
    // Confirms the unedited file loads, so each refusal below comes from its own edit.
    ASSERT_NE(load(good), nullptr);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.edit(bytes);
        EXPECT_EQ(load(bytes), nullptr) << c.what;
        AWave untouched;
        EXPECT_FALSE(parseWave(bytes.data(), bytes.size(), untouched)) << c.what;
        // A failed parse must not leave a partial result in the output.
        EXPECT_EQ(untouched.frames, 0) << c.what;
    }
}

// Only a regular file is read; a FIFO is not even opened (that would wait
// for something to write to it).
TEST_F(WaveFileTest, RefusesMissingFilesDirectoriesAndFifos) {
    // Each path must fail with AUDIO_ERROR_FILE, and the out-pointer must stay null across all
    // three calls.
    AWave* wave = nullptr;
    EXPECT_EQ(ALoadWaveFile((dir + "none.wav").c_str(), &wave, 0), AUDIO_ERROR_FILE);
    ASSERT_EQ(mkdir((dir + "folder.wav").c_str(), 0755), 0);
    EXPECT_EQ(ALoadWaveFile((dir + "folder.wav").c_str(), &wave, 0), AUDIO_ERROR_FILE);
    ASSERT_EQ(mkfifo((dir + "fifo.wav").c_str(), 0644), 0);
    EXPECT_EQ(ALoadWaveFile((dir + "fifo.wav").c_str(), &wave, 0), AUDIO_ERROR_FILE);
    EXPECT_EQ(wave, nullptr);
}
