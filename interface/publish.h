// The publish dialog and the contest code.
//
// The dialog shows the best result of the current level with a contest
// code, for typing into the online contest's web form by hand; Ok, Return
// and Escape close it with its result. Nothing in the game opens it (the
// best-results window submits through the browser instead).
//
// The contest code is 16 lowercase hexadecimal digits made from an 8-byte
// block: two zero bytes, a check byte, the level's tag and the score most
// significant byte first; each half is XORed (little-endian) with a mixing
// constant and bytes 3-7 are chained, each XORed with the byte before it.
// The contest's server holds the same tag table, modulus and constant.
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/formatted_text.h"
#include "interface/standard_controls.h"

struct IResources;

class IPublishWnd : public IInterface {
public:
    enum { CAPACITY = 30, BUTTON_HEIGHT = 32, LINE_HEIGHT = 13, WRAP_WIDTH = 318, TEXT_SIZE = 1024 };

    IWinFrame* titleFrame = nullptr;
    IButton* okButton = nullptr;
    IFrame* groupBox = nullptr;  // no caption
    IText* text = nullptr;

    // The dialog attached to the manager and laid out; the caller pushes it.
    // None without the manager's resources.
    static IPublishWnd* create(IWndManager* manager, int16_t resultCommand);
    ~IPublishWnd() override;

    void init(IWndManager* manager, int16_t resultCommand);
    // Reads the level's best score, makes its code and sizes the dialog for the text; 1.
    int onOpen() override;
    // Closes with its result once Ok has been activated.
    int onTick() override;
    // Return and Escape act as Ok; 0 while not active.
    int onKeyDown(uint32_t keysym) override;

private:
};

// The contest code of a score at a level: 16 digits and a NUL (17 bytes);
// sixteen zeros for a score below 1.
void makeContestCode(char* buffer, int32_t score, int level);
// The value as 8 lowercase hexadecimal digits, zero-padded, and a NUL.
void formatHex32(char* buffer, uint32_t value);
// The level's tag byte in the contest code (0 for a level outside 0-4).
uint8_t contestLevelTag(int level);
// The CRC-32/BZIP2 checksum (polynomial 0x04C11DB7, most significant bit
// first, initial value and final XOR all ones) of the first `length` bytes.
uint32_t crc32Msb(const uint8_t* data, uint16_t length);
// Copies the text with A-Z turned into a-z; writes no terminating NUL.
void toLowerCopy(char* destination, const char* source);
// Writes the publish text's format with its fields filled in order: "%s"
// takes the next text (the level name, then the code), "%ld" the score,
// "%%" is a "%". Stops at size - 1 characters; always terminated.
void formatPublishText(char* out, int size, const char* format, const char* levelName, int32_t score,
                       const char* code);
