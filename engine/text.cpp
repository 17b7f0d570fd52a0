/*
 * Helpers on NUL-terminated byte strings: lengths, searches, copies, edits in place and number
 * conversions. None checks the room in a destination, so the caller's buffer must hold the result
 * and its terminator.
 */
#include "engine/text.h"

int32_t textLength(const char* text) {
    int32_t n = 0;
    while (text[n]) ++n;
    return n;
}

// Gives the index of the first c, or the length when there is none: "abc" with 'x' gives 3.
int32_t textFindChar(const char* text, char c) {
    int32_t i = 0;
    while (text[i] && text[i] != c) ++i;
    return i;
}

int32_t textCountChar(const char* text, char c) {
    int32_t n = 0;
    for (; *text; ++text)
        if (*text == c) ++n;
    return n;
}

void textCopy(char* destination, const char* source) {
    while ((*destination++ = *source++)) {
    }
}

char* textAppend(char* destination, const char* source) {
    textCopy(destination + textLength(destination), source);
    return destination;
}

// The terminator lands at index n when source is that long, so destination needs n + 1 bytes.
char* textCopyN(char* destination, const char* source, int32_t n) {
    int32_t i = 0;
    for (; i < n && source[i]; ++i) destination[i] = source[i];
    destination[i] = 0;
    return destination;
}

// Here n limits the whole result, not what is added: "ab" with "xyz" and n 4 gives "abxy".
char* textAppendN(char* destination, const char* source, int32_t n) {
    int32_t length = textLength(destination);
    if (length >= n) return destination;
    while (length < n && *source) destination[length++] = *source++;
    destination[length] = 0;
    return destination;
}

void textInsertChar(char* text, char c, int32_t position) {
    const int32_t length = textLength(text);
    if (position < 0 || position > length) return;
    // Moving from the terminator down opens the gap: "ac" with 'b' at 1 becomes "abc", one byte
    // longer.
    for (int32_t i = length; i >= position; --i) text[i + 1] = text[i];
    text[position] = c;
}

void textDeleteChars(char* text, int32_t position, int32_t n) {
    const int32_t length = textLength(text);
    if (position < 0 || position >= length || n <= 0) return;
    // A run reaching the end only truncates; otherwise "abcde" from 1 with n 2 becomes "ade".
    if (position + n >= length) {
        text[position] = 0;
        return;
    }
    int32_t i = position;
    for (; text[i + n]; ++i) text[i] = text[i + n];
    text[i] = 0;
}

int textDiffers(const char* a, const char* b) {
    const int32_t length = textLength(a);
    if (length != textLength(b)) return 1;
    for (int32_t i = 0; i < length; ++i)
        if (a[i] != b[i]) return 1;
    return 0;
}

int textDiffersN(const char* a, const char* b, int32_t n) {
    // Stops at the end of a, so a "ab" and b "abc" with n 3 count as equal.
    for (int32_t i = 0; i < n && a[i]; ++i)
        if (a[i] != b[i]) return 1;
    return 0;
}

const char* textFindText(const char* text, const char* pattern) {
    for (const char* start = text;; ++start) {
        int32_t i = 0;
        while (pattern[i] && start[i] && start[i] == pattern[i]) ++i;
        // An empty pattern matches at text itself, and the terminator's position is tried before
        // giving up.
        if (!pattern[i]) return start;
        if (!*start) return nullptr;
    }
}

void intToText(char* destination, int32_t value) {
    char* p = destination;
    // Work on the magnitude as unsigned so that the most negative value fits.
    uint32_t magnitude = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    if (value < 0) *p++ = '-';
    char* digits = p;
    do {
        *p++ = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    *p = 0;
    // Digits come out lowest first and are reversed here: -120 writes '-', then "021", turned into
    // "120"; the longest result, -2147483648, needs 12 bytes.
    for (char* q = p - 1; digits < q; ++digits, --q) {
        const char t = *digits;
        *digits = *q;
        *q = t;
    }
}

int32_t parseInt(const char* text) {
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulate unsigned: wrapping, never signed overflow.
    uint32_t value = 0;
    // No spaces are skipped and the first non-digit ends the number: "-12a" gives -12.
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + uint32_t(*text - '0');
    return int32_t(negative ? 0u - value : value);
}

int32_t parseHex(const char* text) {
    uint32_t value = 0;
    for (;; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else break;
        // No "0x" prefix is understood: "ff" gives 255, "0x10" gives 0, and "FFFFFFFF" gives -1.
        value = value * 16 + digit;
    }
    return int32_t(value);
}
