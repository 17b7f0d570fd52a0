#include "engine/bank.h"

#include <cstring>

#include "engine/platform.h"

OResourceBank* OResourceBank::create(const char* subDirectory) {
    OResourceBank* bank = new OResourceBank;
    onNew(bank);
    bank->load(subDirectory);
    return bank;
}

OResourceBank::~OResourceBank() {
    for (int i = 0; i < imageCount; ++i) {
        delete images[i];
        images[i] = nullptr;
    }
    delete[] images;
    images = nullptr;
    for (int i = 0; i < itemCount; ++i) {
        delete buffers[i];
        buffers[i] = nullptr;
    }
    delete[] buffers;
    buffers = nullptr;
}

void OResourceBank::addImage(OImage* image) {
    OImage** grown = new OImage*[imageCount + 1];
    if (imageCount > 0) memcpy(grown, images, sizeof(OImage*) * size_t(imageCount));
    grown[imageCount] = image;
    delete[] images;
    images = grown;
    ++imageCount;
}

void OResourceBank::load(const char* subDirectory) {
    // The archive reader comes with the image archive.
    (void)subDirectory;
}
