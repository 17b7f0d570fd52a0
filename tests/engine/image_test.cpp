#include <gtest/gtest.h>

#include <cstdint>

#include "engine/image.h"
#include "engine/surface.h"

TEST(Image, SharedBufferSurvivesUntilItsLastUser) {
    OBuffer* shared = OBuffer::create(16);
    shared->retain();  // the bank's own reference
    OImage* a = OImage::create(2, 2, 0, IMAGE_MASKED, nullptr, shared);
    OImage* b = OImage::create(2, 2, 0, IMAGE_MASKED, nullptr, shared);
    EXPECT_EQ(shared->refCount, 3);
    delete a;
    delete b;
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_NE(shared->data, nullptr);
    EXPECT_TRUE(shared->release());
}

TEST(Image, BorrowedDataIsNeverFreed) {
    uint8_t data[4] = {1, 2, 3, 4};
    OBuffer* borrowed = OBuffer::create(4, data);
    EXPECT_EQ(borrowed->owned, 0);
    borrowed->retain();
    EXPECT_TRUE(borrowed->release());  // deleting it must leave data alone
    EXPECT_EQ(data[3], 4);
}

TEST(Image, MissingBuffersAreMadeForTheKind) {
    OImage* opaque = OImage::create(3, 2, 0, IMAGE_OPAQUE, nullptr, nullptr);
    EXPECT_NE(opaque->pixels, nullptr);
    EXPECT_EQ(opaque->mask, nullptr);
    OImage* shadow = OImage::create(3, 2, 0, IMAGE_SHADOW, nullptr, nullptr);
    EXPECT_EQ(shadow->pixels, nullptr);
    EXPECT_NE(shadow->mask, nullptr);
    delete opaque;
    delete shadow;
}

TEST(Image, TooSmallBufferGivesNoData) {
    OBuffer* small = OBuffer::create(5);
    OImage* image = OImage::create(2, 2, 0, IMAGE_OPAQUE, small, nullptr);
    EXPECT_EQ(image->pixelData(), nullptr);  // 12 bytes needed
    delete image;
}

TEST(Image, AHugeImageNeedsMoreThanAnyBufferHolds) {
    // 30000 x 30000 x 3 bytes do not fit in 32 bits; a buffer of the largest
    // size there is still holds too little.
    uint8_t byte = 0;
    OBuffer* claimed = OBuffer::create(INT32_MAX, &byte);
    OImage* image = OImage::create(30000, 30000, 0, IMAGE_OPAQUE, claimed, nullptr);
    EXPECT_EQ(image->pixelData(), nullptr);
    EXPECT_EQ(image->indexData(), &byte);
    delete image;
}

TEST(Surface, CreateAllocatesPitchTimesOneSpareRow) {
    OSurface* s = OSurface::create(640, 480, 24);
    EXPECT_EQ(s->pitch, 1920);
    EXPECT_EQ(s->lockedPixels, nullptr);
    s->lock();
    // The spare row behind the last one is ours to write.
    s->pixelMemory[1920 * 481 - 1] = 7;
    s->unlock();
    delete s;
}
