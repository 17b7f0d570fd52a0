#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/text.h"
#include "support/fixtures.h"

namespace {

// An archive file written byte by byte, little-endian.
struct Bytes {
    std::vector<uint8_t> data;
    Bytes& u8(int v) {
        data.push_back(uint8_t(v));
        return *this;
    }
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    Bytes& u32(uint32_t v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    Bytes& append(const Bytes& o) {
        data.insert(data.end(), o.data.begin(), o.data.end());
        return *this;
    }
    Bytes& fill(int n, int v) {
        for (int i = 0; i < n; ++i) u8(v);
        return *this;
    }
    // A record header followed by `length` bytes of value `v` and, when
    // `pad`, one pad byte.
    Bytes& record(int kindWord, int w, int h, uint32_t extra, int length, int v, bool pad = false) {
        u16(kindWord).u16(w).u16(h).u32(extra).fill(length, v);
        if (pad) u8(0xEE);
        return *this;
    }
};

std::vector<std::string> errors;
void collectError(const char* text) { errors.push_back(text); }

class BankTest : public ::testing::Test {
protected:
    std::string saved = dataDirectory;
    std::string root = test::temporaryDirectory();
    std::string dir = root + "640x480";

    void SetUp() override {
        textCopy(dataDirectory, root.c_str());
        mkdir(dir.c_str(), 0755);
        errors.clear();
        setErrorListener(collectError);
    }
    void TearDown() override {
        setErrorListener(nullptr);
        textCopy(dataDirectory, saved.c_str());
    }

    void write(const std::string& name, const Bytes& bytes) {
        FILE* f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.data.empty()) fwrite(bytes.data.data(), 1, bytes.data.size(), f);
        fclose(f);
    }
    void header(int files, int items) { write("bmst.bin", Bytes().u16(files).u16(items)); }

    int existingImages(const OResourceBank& bank) {
        int n = 0;
        for (int i = 0; i < bank.imageCount; ++i) n += bank.image(i) != nullptr;
        return n;
    }
};

// First pixel's blue byte of an image's own pixel data.
int firstByte(const OImage* image) { return image && image->pixels ? image->pixels->data[0] : -1; }

TEST_F(BankTest, ItemsAreNumberedAcrossTheDataFilesInOrder) {
    header(2, 5);
    write("bmdt0.bin", Bytes()
                           .record(0, 1, 1, 0, 3, 10, true)
                           .record(1, 2, 1, 0x123456, 6, 11)
                           .record(0, 1, 2, 0, 6, 12));
    write("bmdt1.bin", Bytes().record(0, 2, 2, 0, 12, 13).record(0, 3, 1, 0, 9, 14, true));
    OResourceBank* bank = OResourceBank::create("640x480");
    EXPECT_EQ(bank->itemCount, 5);
    ASSERT_EQ(bank->imageCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(firstByte(bank->image(i)), 10 + i) << i;
    EXPECT_EQ(bank->image(1)->kind, IMAGE_KEYED);
    EXPECT_EQ(bank->image(1)->key, 0x123456u);
    EXPECT_EQ(bank->width(4), 3);
    EXPECT_EQ(bank->height(3), 2);
    EXPECT_EQ(bank->image(5), nullptr);
    EXPECT_TRUE(errors.empty());
    delete bank;
}

TEST_F(BankTest, MaskItemsTakeNoImageNumber) {
    header(1, 3);
    write("bmdt0.bin", Bytes()
                           .record(15, 2, 2, 0, 4, 128)
                           .record(0, 2, 2, 0, 12, 20)
                           .record(2, 2, 2, 0, 12, 30));
    OResourceBank* bank = OResourceBank::create("640x480");
    ASSERT_EQ(bank->imageCount, 2);
    EXPECT_EQ(bank->image(0)->kind, IMAGE_OPAQUE);
    EXPECT_EQ(firstByte(bank->image(0)), 20);
    EXPECT_EQ(bank->image(1)->kind, IMAGE_MASKED);
    EXPECT_EQ(bank->image(1)->mask, bank->buffers[0]);
    EXPECT_EQ(bank->buffers[0]->refCount, 2);
    EXPECT_EQ(bank->buffers[1]->refCount, 2);
    delete bank;
}

TEST_F(BankTest, OddRecordsArePaddedToAnEvenLength) {
    // 3 x 1 opaque: 9 data bytes and a pad (20 bytes in all); 2 x 2 shadow:
    // 4 data bytes, no pad; then one more record that must still line up.
    Bytes file;
    file.record(0, 3, 1, 0, 9, 40, true);
    EXPECT_EQ(file.data.size(), 20u);
    file.record(14, 2, 2, 0, 4, 41).record(0x0012, 1, 1, 3, 3, 42, true).record(15, 1, 1, 0, 1, 7, true);
    header(1, 4);
    write("bmdt0.bin", file);
    OResourceBank* bank = OResourceBank::create("640x480");
    ASSERT_EQ(bank->imageCount, 3);
    EXPECT_EQ(firstByte(bank->image(0)), 40);
    EXPECT_EQ(bank->buffers[0]->size, 9);  // the pad byte is not kept
    EXPECT_EQ(bank->image(1)->kind, IMAGE_SHADOW);
    EXPECT_EQ(bank->image(1)->pixels, nullptr);
    EXPECT_EQ(bank->image(1)->mask->data[3], 41);
    EXPECT_EQ(bank->image(2)->kind, IMAGE_MASKED);  // kind word 0x0012: high bits ignored
    EXPECT_EQ(firstByte(bank->image(2)), 42);
    EXPECT_EQ(bank->image(2)->mask->data[0], 7);
    delete bank;
}

TEST_F(BankTest, OneMaskServesSeveralImages) {
    header(1, 4);
    write("bmdt0.bin", Bytes()
                           .record(2, 2, 1, 3, 6, 1)
                           .record(2, 2, 1, 3, 6, 2)
                           .record(12, 2, 1, 3, 2, 200)
                           .record(15, 2, 1, 0, 2, 64));
    OResourceBank* bank = OResourceBank::create("640x480");
    ASSERT_EQ(bank->imageCount, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bank->image(i)->mask, bank->buffers[3]) << i;
    EXPECT_EQ(bank->buffers[3]->refCount, 4);
    EXPECT_EQ(bank->image(2)->kind, IMAGE_PALETTED);
    EXPECT_EQ(bank->image(2)->indexData()[1], 200);
    delete bank;  // each image releases the mask once, the bank last
}

TEST_F(BankTest, OtherKindsAreReadButMakeNoImage) {
    header(1, 3);
    write("bmdt0.bin", Bytes().record(5, 1, 1, 0, 3, 1, true).record(0, 1, 1, 0, 3, 2, true).record(13, 1, 1, 0, 3, 3, true));
    OResourceBank* bank = OResourceBank::create("640x480");
    EXPECT_EQ(bank->imageCount, 3);  // slots for kinds 0-14, numbers only for pictures
    EXPECT_EQ(firstByte(bank->image(0)), 2);
    EXPECT_EQ(bank->image(1), nullptr);
    EXPECT_EQ(bank->buffers[2]->data[0], 3);
    delete bank;
}

TEST_F(BankTest, MissingDataFileKeepsTheItemsBeforeIt) {
    header(3, 4);
    write("bmdt0.bin", Bytes().record(0, 1, 1, 0, 3, 5, true).record(0, 1, 1, 0, 3, 6, true));
    write("bmdt2.bin", Bytes().record(0, 1, 1, 0, 3, 7, true));
    OResourceBank* bank = OResourceBank::create("640x480");
    EXPECT_EQ(bank->itemCount, 4);
    ASSERT_EQ(bank->imageCount, 2);
    EXPECT_EQ(firstByte(bank->image(1)), 6);
    EXPECT_EQ(bank->image(2), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Cannot open file " + dir + "/bmdt1.bin");
    delete bank;
}

// A record cut short ends the reading of its own file only: the next data
// file is read, and its items keep the numbers the archive gives them (the
// refused record keeps its own, and its image number when it is a picture).
// The cut file is said once; an image of the next file that names the
// refused mask follows from it and adds no line.
TEST_F(BankTest, ARecordCutShortEndsItsFileOnly) {
    struct Case {
        const char* name;
        Bytes cut;                // bmdt0.bin's last record, after one whole picture
        Bytes second;             // bmdt1.bin
        std::vector<int> images;  // first byte of each image, -1 where none is made
    };
    const Bytes twoPictures = Bytes().record(0, 1, 1, 0, 3, 20, true).record(0, 1, 1, 0, 3, 21, true);
    const Case cases[] = {
        {"picture data cut short", Bytes().record(0, 2, 2, 0, 5, 99), twoPictures, {10, -1, 20, 21}},
        {"picture header cut short", Bytes().u16(1).u16(2).u8(2), twoPictures, {10, -1, 20, 21}},
        {"a single byte of a picture", Bytes().u8(0x02), twoPictures, {10, -1, 20, 21}},
        {"mask data cut short", Bytes().record(15, 2, 2, 0, 3, 99), twoPictures, {10, 20, 21}},
        {"an image naming the cut mask", Bytes().record(15, 2, 2, 0, 3, 99),
         Bytes().record(2, 2, 2, 1, 12, 30).record(0, 1, 1, 0, 3, 21, true), {10, -1, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        header(2, 4);
        write("bmdt0.bin", Bytes().record(0, 1, 1, 0, 3, 10, true).append(c.cut));
        write("bmdt1.bin", c.second);
        OResourceBank* bank = OResourceBank::create("640x480");
        EXPECT_EQ(bank->itemCount, 4);
        EXPECT_EQ(bank->buffers[1], nullptr) << "the cut record is refused";
        ASSERT_EQ(bank->imageCount, int(c.images.size()));
        for (int i = 0; i < bank->imageCount; ++i) EXPECT_EQ(firstByte(bank->image(i)), c.images[i]) << "image " << i;
        const std::string cut = "Cannot read file " + dir + "/bmdt0.bin: item 1 runs past the end of the file";
        EXPECT_EQ(errors, std::vector<std::string>{cut});
        delete bank;
    }
}

// Broken archives: each is refused where it stops fitting, without a crash,
// said in one line naming the damaged file, and whatever images remain can
// be drawn without reading outside a buffer.
TEST_F(BankTest, BrokenArchivesAreRefusedSafely) {
    struct Case {
        const char* name;
        Bytes header;
        Bytes data;
        int images;        // images that exist afterwards
        std::string said;  // the one line, "" for none; "H:" and "D:" stand for the header's and the data file's path
    };
    const Bytes good = Bytes().record(0, 2, 1, 0, 6, 9);
    std::vector<Case> cases;
    cases.push_back({"data past the end of the file", Bytes().u16(1).u16(2), Bytes(good).record(0, 4, 4, 0, 20, 1), 1,
                     "D: item 1 runs past the end of the file"});
    cases.push_back({"record header cut short", Bytes().u16(1).u16(2), Bytes(good).u16(0).u16(2).u16(2), 1,
                     "D: item 1 runs past the end of the file"});
    cases.push_back({"huge picture in a small file", Bytes().u16(1).u16(2),
                     Bytes(good).record(0, 0xFFFF, 0xFFFF, 0, 8, 1), 1, "D: item 1 runs past the end of the file"});
    cases.push_back({"mask item that does not exist", Bytes().u16(1).u16(2), Bytes(good).record(2, 2, 1, 99, 6, 1), 1,
                     "D: item 1 names mask item 99, past the 2 items"});
    cases.push_back({"mask item that is a picture", Bytes().u16(1).u16(2), Bytes(good).record(2, 2, 1, 0, 6, 1), 1,
                     "D: item 1 names item 0 as its mask, which is no mask"});
    cases.push_back({"mask naming itself", Bytes().u16(1).u16(2), Bytes(good).record(2, 2, 1, 1, 6, 1), 1,
                     "D: item 1 names item 1 as its mask, which is no mask"});
    cases.push_back({"mask of the wrong size", Bytes().u16(1).u16(3),
                     Bytes(good).record(15, 1, 1, 0, 1, 0, true).record(2, 2, 1, 1, 6, 1), 1,
                     "D: item 2 names a mask of another size (item 1)"});
    cases.push_back({"paletted image with a short mask", Bytes().u16(1).u16(3),
                     Bytes(good).record(15, 1, 1, 0, 1, 0, true).record(12, 2, 1, 1, 2, 1), 1,
                     "D: item 2 names a mask of another size (item 1)"});
    cases.push_back({"more records than the header counts", Bytes().u16(1).u16(1), Bytes(good).append(good), 1,
                     "D: it holds more items than the 1 that bmst.bin counts"});
    cases.push_back({"fewer records than the header counts", Bytes().u16(1).u16(9), Bytes(good), 1,
                     "H: it counts more items (9) than the data files hold (1)"});
    cases.push_back({"items but no data file", Bytes().u16(0).u16(3), Bytes(good), 0,
                     "H: it counts more items (3) than the data files hold (0)"});
    cases.push_back({"picture wider than an image can be", Bytes().u16(1).u16(2),
                     Bytes(good).record(14, 40000, 1, 0, 40000, 1), 1,
                     "D: item 1 is too large for a picture (40000 x 1)"});
    cases.push_back({"a bad mask and a cut record in one file", Bytes().u16(1).u16(3),
                     Bytes().record(2, 2, 1, 99, 6, 1).append(good).u16(0).u16(2), 1,
                     "D: item 2 runs past the end of the file"});
    cases.push_back({"two bad masks in one file", Bytes().u16(1).u16(3),
                     Bytes(good).record(2, 2, 1, 99, 6, 1).record(12, 2, 1, 0, 2, 1), 1,
                     "D: item 1 names mask item 99, past the 3 items"});
    cases.push_back({"negative item count", Bytes().u16(1).u16(0xFFFF), Bytes(good), 0, "Cannot open file bmst.bin!"});
    cases.push_back({"negative file count", Bytes().u16(0x8000).u16(1), Bytes(good), 0, "Cannot open file bmst.bin!"});
    cases.push_back({"header cut short", Bytes().u16(1), Bytes(good), 0, "Cannot open file bmst.bin!"});
    cases.push_back({"empty data file", Bytes().u16(1).u16(1), Bytes(), 0, "D: it is empty"});
    cases.push_back({"no items at all", Bytes().u16(1).u16(0), Bytes(), 0, "H: it counts no items"});
    cases.push_back({"no items in a data file of records", Bytes().u16(1).u16(0), Bytes(good), 0,
                     "H: it counts no items"});
    cases.push_back({"no files and no items", Bytes().u16(0).u16(0), Bytes(), 0, "H: it counts no items"});
    cases.push_back({"an archive that fits", Bytes().u16(1).u16(2), Bytes(good).append(good), 2, ""});

    OSurface* surface = OSurface::create(8, 8, 24);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        write("bmst.bin", c.header);
        write("bmdt0.bin", c.data);
        OResourceBank* bank = OResourceBank::create("640x480");
        EXPECT_EQ(existingImages(*bank), c.images);
        std::string said = c.said;
        if (said.rfind("H: ", 0) == 0) said = "Cannot read file " + dir + "/bmst.bin: " + said.substr(3);
        if (said.rfind("D: ", 0) == 0) said = "Cannot read file " + dir + "/bmdt0.bin: " + said.substr(3);
        EXPECT_EQ(errors, said.empty() ? std::vector<std::string>{} : std::vector<std::string>{said});
        surface->lock();
        for (int i = 0; i < bank->imageCount; ++i) {
            const OImage* image = bank->image(i);
            surface->drawOpaque(image, 0, 0);
            surface->drawAlpha(image, 1, 1);
            surface->drawShadow(image, 0, 0);
            surface->drawAlphaSub(image, 0, 0, 100, 30);
        }
        surface->unlock();
        delete bank;
    }
    delete surface;
}

// Every damaged file is said once: what the reading meets first, in file
// order, then the pictures that cannot be drawn. A file whose pictures name
// bad masks does not end the reading; a folder in a data file's place ends
// it there, as a missing file does.
TEST_F(BankTest, EachDamagedFileIsSaidOnceAndTheOthersAreRead) {
    header(3, 5);
    write("bmdt0.bin", Bytes().record(2, 2, 1, 60, 6, 1).record(2, 2, 1, 61, 6, 2));
    write("bmdt1.bin", Bytes().record(0, 1, 1, 0, 3, 7, true).record(0, 1, 1, 0, 3, 8, true));
    mkdir((dir + "/bmdt2.bin").c_str(), 0755);
    OResourceBank* bank = OResourceBank::create("640x480");
    EXPECT_EQ(bank->itemCount, 5);
    ASSERT_EQ(bank->imageCount, 4);
    EXPECT_EQ(bank->image(0), nullptr);
    EXPECT_EQ(bank->image(1), nullptr);
    EXPECT_EQ(firstByte(bank->image(2)), 7);
    EXPECT_EQ(firstByte(bank->image(3)), 8);
    const std::vector<std::string> said = {
        "Cannot read file " + dir + "/bmdt2.bin: it is a folder",
        "Cannot read file " + dir + "/bmdt0.bin: item 0 names mask item 60, past the 5 items",
    };
    EXPECT_EQ(errors, said);
    delete bank;
}

// A file of the archive that cannot be read, whatever stands in its place,
// is said. A header gives an empty bank; a data file ends the reading as a
// missing one does: the items of the files after it never take its
// numbers, so no picture is drawn with another's frame. What is not a
// regular file is not even opened (a FIFO would hold the start until
// something wrote to it).
TEST_F(BankTest, AnArchiveFileThatCannotBeReadIsSaid) {
    struct Case {
        const char* name;
        std::function<void(const char* path)> make;  // what stands in the file's place
        std::string why;  // said after a data file's path; empty: it is missing
    } cases[] = {
        {"missing", [](const char*) {}, ""},
        {"a folder", [](const char* path) { ASSERT_EQ(mkdir(path, 0755), 0); }, ": it is a folder"},
        {"a FIFO", [](const char* path) { ASSERT_EQ(mkfifo(path, 0644), 0); }, ": it is not a regular file"},
        {"a link to a device", [](const char* path) { ASSERT_EQ(symlink("/dev/zero", path), 0); },
         ": it is not a regular file"},
    };
    const std::string headerPath = dir + "/bmst.bin", dataPath = dir + "/bmdt1.bin";
    for (const Case& c : cases)
        for (bool ofHeader : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (ofHeader ? " for the header" : " for a data file"));
            for (const std::string& path : {headerPath, dataPath}) std::filesystem::remove_all(path);
            header(3, 3);
            write("bmdt0.bin", Bytes().record(0, 1, 1, 0, 3, 10, true));
            write("bmdt1.bin", Bytes().record(0, 1, 1, 0, 3, 20, true));
            write("bmdt2.bin", Bytes().record(0, 1, 1, 0, 3, 30, true));
            const std::string& path = ofHeader ? headerPath : dataPath;
            std::filesystem::remove_all(path);
            c.make(path.c_str());
            errors.clear();
            OResourceBank* bank = OResourceBank::create("640x480");
            if (ofHeader) {
                EXPECT_EQ(bank->itemCount, 0);
                EXPECT_EQ(bank->imageCount, 0);
                EXPECT_EQ(bank->image(0), nullptr);
                EXPECT_EQ(bank->width(0), 0);
                EXPECT_EQ(errors, std::vector<std::string>{"Cannot open file bmst.bin!"});
            } else {
                EXPECT_EQ(bank->itemCount, 3);
                EXPECT_EQ(bank->imageCount, 1);
                EXPECT_EQ(firstByte(bank->image(0)), 10);
                const std::string said = c.why.empty() ? "Cannot open file " + path : "Cannot read file " + path + c.why;
                EXPECT_EQ(errors, std::vector<std::string>{said});
            }
            delete bank;
        }
}

// An empty data file holds no records: that is damage only when records
// the header counts are missing, and then it is the file said.
TEST_F(BankTest, AnEmptyDataFileIsSaidOnlyWhenRecordsAreMissing) {
    const Bytes two = Bytes().record(0, 1, 1, 0, 3, 10, true).record(0, 1, 1, 0, 3, 11, true);
    struct Case {
        const char* name;
        int items;  // the header's count
        Bytes first, second;
        int images;
        std::string said;
    } cases[] = {
        {"the first empty, every record in the second", 2, Bytes(), two, 2, ""},
        {"the second empty, every record in the first", 2, two, Bytes(), 2, ""},
        {"the first empty and a record missing", 3, Bytes(), two, 2,
         "Cannot read file " + dir + "/bmdt0.bin: it is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        header(2, c.items);
        write("bmdt0.bin", c.first);
        write("bmdt1.bin", c.second);
        OResourceBank* bank = OResourceBank::create("640x480");
        EXPECT_EQ(existingImages(*bank), c.images);
        EXPECT_EQ(firstByte(bank->image(0)), 10);
        EXPECT_EQ(errors, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        delete bank;
    }
}

}  // namespace
