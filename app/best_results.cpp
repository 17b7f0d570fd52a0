// Best-results entry and results submission: the application window's
// commands that join a finished match's result to its level's table and the
// table to the online contest. The result itself, its states and its ways
// out are the owner's (match/result.h); the whole road of a result, this
// file's check, keyboard and entry among its steps, is told at the top of
// app/main.cpp. Here are the check, the keyboard that asks for the name,
// what the result reads of it, and what the player sees.
#include <cstdio>

#include "app/window.h"
#include "engine/commands.h"
#include "engine/maker.h"
#include "engine/text.h"
#include "interface/keyboard.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "match/game_base.h"
#include "match/resources.h"
#include "match/result.h"
#include "match/settings.h"

namespace {

enum : int { TEXT_ENTER_NAME = 43, LINE_SIZE = 512 };

// The result code's constants, shared with the contest's server.
constexpr uint8_t CHECK_CONSTANT = 0x5A;
constexpr uint8_t START_BYTE = 0xC3;
constexpr uint8_t KEY_TABLE[10] = {0x17, 0x8E, 0x3B, 0xD4, 0x62, 0xA9, 0x05, 0xF1, 0x4C, 0x98};

// The contest's numbers of the levels, EasyRide to World Cup.
constexpr int CONTEST_LEVEL_CODES[] = {4, 2, 3, 4, 5};

// The remembered name as the keyboard offers it: at most 25 characters,
// all of them drawable.
void offerRememberedName(char* buffer, const GSettings& settings) {
    textCopyN(buffer, settings.playerName, GSettings::NAME_SIZE - 1);
    ITop10Table::cleanName(buffer, GWindow::NAME_ENTRY_LIMIT);
}

}  // namespace

void GWindow::checkFinishedMatch() {
    GResult& result = resources->result;
    // Nothing to enter: the new match leaves the finished one.
    if (!result.qualifies()) {
        if (game) game->newGame();
        return;
    }
    offerRememberedName(nameBuffer, *resources->settings);
    IKeyboardWnd* keyboard = IKeyboardWnd::create(this, CMD_TOP10_ENTER, nameBuffer, NAME_ENTRY_LIMIT,
                                                  resources->language->text(TEXT_ENTER_NAME));
    pushDialog(keyboard);
    if (keyboard && topDialog() == keyboard) {
        nameEntry = keyboard;
        result.ask();
    }
}

void GWindow::enterTypedName() {
    resources->result.leave();
    // A table that could not be written shows what its file holds.
    showBestResults(CMD_NEW_GAME);
}

void GWindow::showBestResults(int command) { pushDialog(ITop10Wnd::create(this, int16_t(command))); }

const char* GWindow::offeredName() {
    offerRememberedName(offered, *resources->settings);
    return offered;
}

const char* GWindow::typedName() {
    if (!nameEntry) return nullptr;
    // The keyboard decides: its field as its Ok would take it, unless its
    // Cancel was chosen.
    const bool closing = nameEntry->state == DIALOG_CLOSING || nameEntry->state == DIALOG_CLOSED;
    if (closing && nameEntry->cancelled) return nullptr;
    const bool field = nameEntry->edit && nameEntry->edit->text;
    textCopyN(typed, field ? nameEntry->edit->text : nameBuffer, NAME_BUFFER_SIZE - 1);
    ITop10Table::cleanName(typed, NAME_ENTRY_LIMIT);
    return typed;
}

int GWindow::contestLevelCode() const {
    const uint8_t level = resources->settings->level;
    return level <= LEVEL_WORLD_CUP ? CONTEST_LEVEL_CODES[level] : 0;
}

bool GWindow::encodeResult(const char* line, char* out, int size) {
    if (!out || size <= 0) return false;
    out[0] = 0;
    const int n = line ? textLength(line) : 0;
    if (3 * (int64_t(n) + 2) + 1 > size) return false;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(line ? line : "");
    uint8_t sum = 0, checked = 0;
    for (int i = 0; i < n; ++i) {
        sum = uint8_t(sum + bytes[i]);
        checked = uint8_t(checked + (bytes[i] ^ CHECK_CONSTANT));
    }
    uint8_t previous = START_BYTE;
    char* digits = out;
    for (int j = 0; j < n + 2; ++j) {
        const uint8_t plain = j == 0 ? sum : j == 1 ? checked : bytes[j - 2];
        const int v = previous ^ plain ^ KEY_TABLE[j % 10];
        digits[0] = char('0' + v / 100);
        digits[1] = char('0' + v / 10 % 10);
        digits[2] = char('0' + v % 10);
        digits += 3;
        previous = plain;
    }
    *digits = 0;
    return true;
}

void GWindow::publishBestResult() {
    const GSettings& settings = *resources->settings;
    ITop10Table table;
    table.reset(nullptr);
    // No table, no result: nothing is sent.
    if (!table.load(settings.top10FileNumber())) return;
    char line[LINE_SIZE];
    const int length = snprintf(line, sizeof line, "%d\t%d\t%s\tsbx\texe", int(table.score[0]), contestLevelCode(),
                                table.name[0]);
    if (length < 0 || length >= int(sizeof line)) return;
    char code[3 * (LINE_SIZE + 2) + 1];
    if (!encodeResult(line, code, sizeof code)) return;
    // Only digits follow the fixed part: the address cannot be anything but
    // the contest's page.
    char address[sizeof code + 128];
    snprintf(address, sizeof address, "http://%s%s?g=sbx&e=%s", MAKER_HOST, MAKER_CONTEST_PATH, code);
    urlOpener(address);
}
