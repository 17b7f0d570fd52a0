// String and number helpers on NUL-terminated byte strings. Characters
// compare as unsigned bytes; the caller provides buffers large enough.
#pragma once
#include <cstdint>

int32_t textLength(const char* text);
// Index of the first byte equal to c, or the length when there is none.
int32_t textFindChar(const char* text, char c);
int32_t textCountChar(const char* text, char c);
void textCopy(char* destination, const char* source);
char* textAppend(char* destination, const char* source);
// Copies at most n characters and a terminator (n + 1 bytes needed).
char* textCopyN(char* destination, const char* source, int32_t n);
// Appends while the destination is shorter than n characters.
char* textAppendN(char* destination, const char* source, int32_t n);
// Inserts c at the position (0 to the length); needs room for one more byte.
void textInsertChar(char* text, char c, int32_t position);
// Removes n characters from the position (the text ends there when fewer follow).
void textDeleteChars(char* text, int32_t position, int32_t n);
// 0 when equal, 1 otherwise.
int textDiffers(const char* a, const char* b);
// 0 when the first n characters of a match b (comparing up to the end of a).
int textDiffersN(const char* a, const char* b, int32_t n);
// The first occurrence of the pattern, or none.
const char* textFindText(const char* text, const char* pattern);
// The value in decimal (at most 12 bytes with the terminator).
void intToText(char* destination, int32_t value);
// An optional sign and decimal digits up to the first non-digit.
int32_t parseInt(const char* text);
// Hexadecimal digits up to the first non-digit; 0 when the first is none.
int32_t parseHex(const char* text);
