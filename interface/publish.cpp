// The publish dialog's layout and the contest code.
//
// Layout: 13 pixels a line of the text plus 13 for each time a line wider
// than 317 pixels wraps at 318, plus 113; as wide as the widest line
// (counted as at most 318) plus 40; each at most the window less 2,
// centred. The group box is 10 in from the sides, 28 below the top and 52
// above the bottom; the text hangs 10 inside it; Ok at the bottom right.
#include "interface/publish.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/window.h"
#include "interface/cut_text.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// CODE_SIZE holds the 16 hex digits of a contest code plus its terminator; only the last
// CODE_SHOWN of them go into the text.
enum : int { TEXT_PUBLISH_FORMAT = 79, LEVEL_NAME_SIZE = 64, CODE_SIZE = 17, CODE_SHOWN = 12 };

// The contest code's constants, shared with the contest's server.
const uint8_t LEVEL_TAGS[5] = {0x4B, 0x6E, 0x93, 0xB5, 0xD8};  // EasyRide .. World Cup
constexpr int CHECK_MODULUS = 251;
constexpr uint32_t MIXING_CONSTANT = 0x2F6A1C5Du;

uint32_t littleEndian(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void putLittleEndian(uint8_t* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}

uint32_t bigEndian(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

}  // namespace

// A level outside 0 to 4 gets tag 0.
uint8_t contestLevelTag(int level) { return level >= 0 && level < 5 ? LEVEL_TAGS[level] : 0; }

// Writes eight lowercase hex digits, most significant first, and a terminator, so the buffer needs
// 9 bytes; 0x2C gives "0000002c".
void formatHex32(char* buffer, uint32_t value) {
    static const char DIGITS[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) buffer[i] = DIGITS[(value >> (28 - 4 * i)) & 0xF];
    buffer[8] = 0;
}

// The buffer needs 17 bytes. A score below 1 leaves sixteen zeros. Otherwise b[3] is the level
// tag, b[4..7] the score most significant first, and b[2] a check byte over b[3..7] read as signed
// bytes; b[0] and b[1] start at 0. Each half is then mixed with the constant, and each byte from
// b[3] on is XORed with the byte before it, in order, so every change runs on to the end.
void makeContestCode(char* buffer, int32_t score, int level) {
    textCopy(buffer, "0000000000000000");
    if (score < 1) return;
    uint8_t b[8] = {0, 0, 0, contestLevelTag(level)};
    const uint32_t s = uint32_t(score);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(s >> (24 - 8 * i));
    int sum = 0;
    // Score 300 with an out-of-range level gives bytes 0, 0, 0, 1, 0x2C: sum 45, so b[2] is 45. A
    // byte 0xC8 counts as -56, and a sum of -56 leaves the byte 200.
    for (int i = 3; i < 8; ++i) sum += int8_t(b[i]);
    b[2] = uint8_t(sum % CHECK_MODULUS);  // a negative remainder wraps into the byte
    // Reading the half little-endian and printing it big-endian puts the constant's lowest byte on
    // the first hex pair.
    putLittleEndian(b, littleEndian(b) ^ MIXING_CONSTANT);
    putLittleEndian(b + 4, littleEndian(b + 4) ^ MIXING_CONSTANT);
    for (int k = 3; k < 8; ++k) b[k] ^= b[k - 1];
    formatHex32(buffer, bigEndian(b));
    formatHex32(buffer + 8, bigEndian(b + 4));
}

// Rebuilds its 256-entry table on every call. Bits are shifted in from the top, and the result
// starts as all ones and ends XORed with all ones, so zero length gives 0.
uint32_t crc32Msb(const uint8_t* data, uint16_t length) {
    uint32_t table[256];
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n << 24;
        for (int bit = 0; bit < 8; ++bit) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        table[n] = c;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (uint16_t i = 0; i < length; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

// Lowers only ASCII A to Z; every other byte is copied unchanged.
void toLowerCopy(char* destination, const char* source) {
    for (; *source; ++source, ++destination)
        *destination = *source >= 'A' && *source <= 'Z' ? char(*source - 'A' + 'a') : *source;
}

// Understands only %s, %ld and %%. The first %s takes the level name, the second the code, and any
// later one puts nothing. Output stops at size - 1 characters and is always terminated.
void formatPublishText(char* out, int size, const char* format, const char* levelName, int32_t score,
                       const char* code) {
    if (!out || size <= 0) return;
    char number[12];
    intToText(number, score);
    const char* texts[] = {levelName ? levelName : "", code ? code : ""};
    int nextText = 0, n = 0;
    auto put = [&](const char* s) {
        for (; *s && n < size - 1; ++s) out[n++] = *s;
    };
    for (const char* f = format ? format : ""; *f && n < size - 1; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            put(nextText < 2 ? texts[nextText++] : "");
            ++f;
        } else if (f[0] == '%' && f[1] == 'l' && f[2] == 'd') {
            put(number);
            f += 2;
        } else if (f[0] == '%' && f[1] == '%') {
            put("%");
            ++f;
        } else {
            out[n++] = *f;
        }
    }
    out[n] = 0;
}

IPublishWnd* IPublishWnd::create(IWndManager* manager, int16_t resultCommand) {
    // init dereferences the resources and settings unchecked, so it relies on this test.
    if (!manager || !manager->resources || !manager->resources->settings) return nullptr;
    IPublishWnd* dialog = new IPublishWnd;
    onNew(dialog);
    dialog->init(manager, resultCommand);
    return dialog;
}

IPublishWnd::~IPublishWnd() {
    deleteUnlisted(titleFrame);
    deleteUnlisted(okButton);
    deleteUnlisted(groupBox);
    deleteUnlisted(text);
}

void IPublishWnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager->resources;
    theme = resources->theme;
    // Each caption's capacity is the length of its text; the group box gets 0 because it is set up
    // without a caption.
    titleFrame = IWinFrame::create(theme, ICutText(item(TXT_PUBLISH)).length());
    okButton = IButton::create(theme, ICutText(item(TXT_OK)).length());
    groupBox = IFrame::create(theme, 0);
    text = IText::create(theme);
    attach(manager, CAPACITY, resultCommand);
}

int IPublishWnd::onOpen() {
    const GSettings& settings = *resources->settings;
    const int bw = std::max(theme->textWidth(item(TXT_OK)), theme->textWidth(item(TXT_CANCEL))) + 20;

    // 2-4: the best score, its code and the text.
    ITop10Table table;
    table.reset(nullptr);
    // When the file cannot be loaded, the table is reset a second time, now with the resources.
    if (!table.load(settings.top10FileNumber())) table.reset(resources);
    char levelName[LEVEL_NAME_SIZE];
    settings.levelName(levelName, resources->language);
    char code[CODE_SIZE];
    makeContestCode(code, table.score[0], settings.level);
    char body[TEXT_SIZE];
    formatPublishText(body, sizeof body, item(TEXT_PUBLISH_FORMAT), levelName, table.score[0],
                      code + (CODE_SIZE - 1 - CODE_SHOWN));

    // 5-6: the size, from the lines up to the last line feed.
    int height = LINE_HEIGHT * textCountChar(body, '\n') + 113;
    int widest = 0;
    for (const char* line = body; *line;) {
        const int end = textFindChar(line, '\n');
        // A last line without a line feed is not measured.
        if (!line[end]) break;
        const int w = text->measureWidth(line);
        // With the file's 13-pixel lines and wraps at 318, three line feeds and one 700-pixel line
        // give 13 * 3 + 113 + 13 * 2 = 178 high. That line counts as 318 wide, so the dialog is
        // 358 wide.
        if (w > WRAP_WIDTH - 1) height += LINE_HEIGHT * (w / WRAP_WIDTH);
        widest = std::max(widest, std::min(w, int(WRAP_WIDTH)));
        line += end + 1;
    }
    // Without a window the dialog is sized and centred for 640 by 480.
    const int windowWidth = window ? window->width : 640, windowHeight = window ? window->height : 480;
    const int w = std::min(widest + 40, windowWidth - 2);
    const int h = std::min(height, windowHeight - 2);
    rect = ORect(0, 0, w - 1, h - 1);
    rect.align(ORect(0, 0, windowWidth, windowHeight), ALIGN_CENTRE, 0);

    // 7-8: the controls.
    IInterface::onOpen();
    titleFrame->setup(rect, ICutText(item(TXT_PUBLISH)).c_str());
    titleFrame->setState(CONTROL_DISABLED);
    groupBox->setup(ORect(rect.left + 10, rect.top + 28, rect.right - 10, rect.bottom - 52), nullptr);
    groupBox->setState(CONTROL_DISABLED);
    // The text is 40 narrower and 100 lower than the dialog, hung 10 below the group box's top.
    ORect textRect(0, 0, w - 40 - 1, h - 100 - 1);
    textRect.align(groupBox->rect, ALIGN_TOP_CENTRE, 10);
    text->setup(body, textRect, 0);
    ORect okRect(0, 0, bw - 1, BUTTON_HEIGHT - 1);
    okRect.align(rect, ALIGN_BOTTOM_RIGHT, 10);
    okButton->setup(okRect, ICutText(item(TXT_OK)).c_str());

    // The order of appending gives the control indices: title 0, box 1, text 2, Ok 3.
    appendControl(titleFrame);
    appendControl(groupBox);
    appendControl(text);
    appendControl(okButton);
    setState(DIALOG_OPENING);
    focusControl(okButton);
    return 1;
}

int IPublishWnd::onTick() {
    IInterface::onTick();
    closeWhenChosen(okButton);
    return 1;
}

int IPublishWnd::onKeyDown(uint32_t keysym) { return onKeyDownOkOnly(keysym, okButton); }
