// Best-results entry and results submission: the application window's
// commands that join a finished match to its level's table and the table
// to the online contest.
//
// Road of an entry: the game over -> CMD_TOP10_CHECK -> the keyboard
// ("Enter your name:", the remembered name, at most 25 characters) -> Ok
// -> CMD_TOP10_ENTER -> the table written and shown -> closing it starts
// a new match (its Publish closes it with CMD_PUBLISH instead, and the
// next tick's check, finding a total of 0, starts the match). A total that
// does not qualify, a cancelled keyboard and two-player mode start a new
// match at once. A session that ends at the keyboard enters what its field
// holds, without showing the table.
//
// A finished match can be left before its check: the session ends on the
// result screen, or the menu over it starts the demo, a new match or, by
// Pick game, another level. enterFinishedResult then enters a qualifying
// total under the remembered name, as if the keyboard's Ok had been chosen
// at once, and spends the total, so that it can never be entered again
// under settings changed since.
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
#include "match/settings.h"

namespace {

enum : int { TEXT_ENTER_NAME = 43, NAME_MAX = 25, LINE_SIZE = 512 };

// The result code's constants, shared with the contest's server.
constexpr uint8_t CHECK_CONSTANT = 0x5A;
constexpr uint8_t START_BYTE = 0xC3;
constexpr uint8_t KEY_TABLE[10] = {0x17, 0x8E, 0x3B, 0xD4, 0x62, 0xA9, 0x05, 0xF1, 0x4C, 0x98};

// The contest's numbers of the levels, EasyRide to World Cup.
constexpr int CONTEST_LEVEL_CODES[] = {4, 2, 3, 4, 5};

// The level's table; without a readable file, ten "Empty" rows.
ITop10Table readTable(const GSettings& settings, const IResources* resources) {
    ITop10Table table;
    table.reset(nullptr);
    if (!table.load(settings.top10FileNumber())) table.reset(resources);
    return table;
}

// True when the running total enters the level's table. Two players share
// the keyboard: their results are never entered.
bool totalQualifies(const GSettings& settings, const IResources* resources) {
    return settings.humanSide != HUMAN_TWO_PLAYER && readTable(settings, resources).qualifies(settings.totalScore, 1);
}

// The remembered name as the keyboard offers it: at most 25 characters,
// all of them drawable.
void offerRememberedName(char* buffer, const GSettings& settings) {
    textCopyN(buffer, settings.playerName, GSettings::NAME_SIZE - 1);
    ITop10Table::cleanName(buffer, NAME_MAX);
}

// The dialog when it is the keyboard asking for a best result's name.
const IKeyboardWnd* nameEntryOf(const IInterface* dialog) {
    const auto* keyboard = dynamic_cast<const IKeyboardWnd*>(dialog);
    return keyboard && keyboard->resultCommand == CMD_TOP10_ENTER ? keyboard : nullptr;
}

}  // namespace

void GWindow::checkBestResult() {
    GSettings& settings = *resources->settings;
    if (!totalQualifies(settings, resources)) {
        if (game) game->newGame();
        return;
    }
    offerRememberedName(nameBuffer, settings);
    pushDialog(IKeyboardWnd::create(this, CMD_TOP10_ENTER, nameBuffer, NAME_MAX,
                                    resources->language->text(TEXT_ENTER_NAME)));
}

void GWindow::enterBestResult() {
    recordBestResult();
    pushDialog(ITop10Wnd::create(this, CMD_NEW_GAME));
}

bool GWindow::recordBestResult() {
    GSettings& settings = *resources->settings;
    ITop10Table table = readTable(settings, resources);
    ITop10Table::cleanName(nameBuffer, NAME_MAX);
    // No text table: an empty name is "Anonymous" in every language.
    table.insert(nameBuffer, settings.totalScore, 1, nullptr);
    textCopyN(settings.playerName, nameBuffer, GSettings::NAME_SIZE - 1);
    // A failed write keeps the older file (which the window then shows) and
    // is said on stderr by the save itself.
    const bool written = table.save(settings.top10FileNumber());
    settings.totalScore = 0;
    return written;
}

bool GWindow::enterOpenNameEntry() {
    const IKeyboardWnd* keyboard = nameEntryOf(topDialog());
    if (!keyboard) return true;
    // Its Cancel was chosen: nothing is entered.
    const bool closing = keyboard->state == DIALOG_CLOSING || keyboard->state == DIALOG_CLOSED;
    if (closing && keyboard->cancelled) return true;
    if (keyboard->edit && keyboard->edit->text) textCopyN(nameBuffer, keyboard->edit->text, NAME_BUFFER_SIZE - 1);
    return recordBestResult();
}

bool GWindow::enterFinishedResult() {
    if (!game || !resources || !resources->settings || !game->matchFinished()) return true;
    // The check has run and asked for the name: its keyboard decides.
    if (nameEntryOf(topDialog())) return true;
    GSettings& settings = *resources->settings;
    bool written = true;
    if (totalQualifies(settings, resources)) {
        // The name the keyboard would have offered, confirmed at once; none
        // remembered enters "Anonymous".
        offerRememberedName(nameBuffer, settings);
        written = recordBestResult();
    }
    // Spent, whatever it was: left standing, it could be entered later under
    // settings changed since (Pick game changes the level and the sides
    // before its new match starts).
    settings.totalScore = 0;
    return written;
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
