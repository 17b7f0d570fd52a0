// Texts for controls whose text capacity is an 8-bit count: a text longer
// than 255 characters is shown cut to 255, never refused or overflowed.
#pragma once
#include <cstdint>

#include "engine/text.h"

struct ICutText {
    enum { LIMIT = 255 };
    char bytes[LIMIT + 1];

    // The first 255 characters of the text (an empty text for none).
    explicit ICutText(const char* text) { textCopyN(bytes, text ? text : "", LIMIT); }
    // The capacity a control needs to show it.
    uint8_t length() const { return uint8_t(textLength(bytes)); }
    const char* c_str() const { return bytes; }
};
