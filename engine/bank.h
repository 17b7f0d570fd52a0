// The resource bank: every picture of one layout's image archive, read
// once at start-up. Image n is the n-th picture item of the archive; mask
// items take no number. The frame numbers of sprites, the theme and the
// game index it.
#pragma once
#include <cstdint>
#include <cstdio>

#include "engine/image.h"

class OResourceBank {
public:
    int16_t itemCount = 0;
    int16_t imageCount = 0;
    OBuffer** buffers = nullptr;  // itemCount slots: each item's data
    OImage** images = nullptr;    // imageCount slots
    char dir[1024] = "";          // dataDirectory + the layout's sub-directory

    // A bank filled from dataDirectory + subDirectory; empty when nothing
    // could be read.
    static OResourceBank* create(const char* subDirectory);
    OResourceBank() = default;
    ~OResourceBank();
    OResourceBank(const OResourceBank&) = delete;
    OResourceBank& operator=(const OResourceBank&) = delete;

    // What the reader keeps of a record while it reads the data files.
    struct Descriptor {
        uint8_t kind = 0;
        uint16_t width = 0;
        uint16_t height = 0;
        uint32_t extra = 0;    // colour key, or the item number of a mask
        int16_t file = 0;      // the data file it came from
        bool refused = false;  // a picture that cannot be drawn safely: no image
    };

    // Fills the bank from dir + "/bmst.bin" and the data files it counts.
    // A record that does not fit its file, comes beyond the header's count
    // or names a bad mask is refused; everything else is kept. Each damaged
    // file is said in one line through showError, and only a damaged one: a
    // header that counts no items is, an empty data file only when records
    // the header counts are missing. Only regular files are opened.
    void load(const char* subDirectory);
    // Reads the header: the number of data files and of items. False (and
    // the message) when it cannot be opened or read or holds a negative count.
    bool readHeader(int& fileCount, int& items);
    // Reads the records of every data file in turn into buffers and
    // descriptors, then marks the pictures that cannot be drawn; returns how
    // many items were numbered. A record cut short ends its own file only,
    // and its buffer stays empty; a file that cannot be opened or read (a
    // folder, a FIFO, a failed read) ends the reading, so that no later
    // item takes another's number.
    int readItems(int fileCount, Descriptor* descriptors);
    // Whether picture `item` can be drawn safely, of the `read` items read:
    // a size an image can have and, for a masked or paletted picture, a
    // mask item of its size. When it cannot, what is wrong goes to `damage`,
    // unless it follows from a record refused or never read (said already).
    bool drawable(int item, int read, const Descriptor* descriptors, char* damage, size_t size) const;
    // Reads one data file's records (`end` bytes) from item number `item`
    // on; returns the number after its last. What is wrong with the file,
    // when something is, is written to `damage` (empty when it read whole);
    // readFailed tells a failed read, after which nothing more is read.
    int readFile(FILE* f, int64_t end, int file, int item, Descriptor* descriptors, char* damage, size_t size,
                 bool& readFailed);

    // Image n, or none when the bank has no such image.
    const OImage* image(int n) const { return n >= 0 && n < imageCount ? images[n] : nullptr; }
    int width(int n) const { const OImage* i = image(n); return i ? i->width : 0; }
    int height(int n) const { const OImage* i = image(n); return i ? i->height : 0; }

    // Appends an image made elsewhere (tests and tools); the bank deletes it.
    void addImage(OImage* image);
};
