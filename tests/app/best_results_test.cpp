// The best-results entry of a finished match and the results submission,
// through the application window with a game that only records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window.h"
#include "engine/commands.h"
#include "interface/keyboard.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/shell.h"
#include "support/user_files.h"

using Log = std::vector<std::string>;
using test::keysym;
using test::openedUrls;

namespace {

std::vector<std::string>& reported() {
    static std::vector<std::string> texts;
    return texts;
}
void report(const char* text) { reported().push_back(text); }

const int NOVICE_FILE = 105;

class BestResults : public ::testing::Test {
protected:
    test::ShellPaths paths;
    Log log;
    std::unique_ptr<test::TestWindow> window;

    BestResults() {
        // Both lists are shared by every test, so they are emptied first; a URL opened or an error
        // reported by an earlier test would otherwise be counted here.
        openedUrls().clear();
        reported().clear();
        // Set before the window is made, so anything reported while it is built also lands in
        // reported().
        setErrorListener(report);
        window = std::make_unique<test::TestWindow>(&log);
        settings().level = LEVEL_NOVICE;
        textCopy(settings().playerName, "Lobbo");
        // Whatever the window logged while being built is dropped, so each test's expected Log
        // lists only what its own steps add.
        log.clear();
    }
    // The listener is taken away with the fixture, so later code no longer pushes into this list.
    ~BestResults() override { setErrorListener(nullptr); }

    GSettings& settings() const { return *window->resources->settings; }
    test::ShellGame& game() const { return *window->shellGame(); }
    IInterface* top() const { return window->topDialog(); }
    // dynamic_cast gives null when there is no top dialog or it is of another kind, which the
    // tests check with ASSERT_NE before using it.
    IKeyboardWnd* keyboard() const { return dynamic_cast<IKeyboardWnd*>(top()); }
    ITop10Wnd* table() const { return dynamic_cast<ITop10Wnd*>(top()); }

    // The match is over with this total (a won match's bonuses, at the
    // settings' level and sides); the next tick runs the check.
    void gameOver(int32_t total) {
        GResult& result = window->resources->result;
        result.startMatch(1, false);
        GMatchEnd end;
        end.bonuses = total;
        end.level = settings().level;
        end.onePlayer = settings().humanSide != HUMAN_TWO_PLAYER;
        end.matchId = 1;
        result.finish(end);
        // An ASSERT in a helper returns only from gameOver, not from the calling test, which goes
        // on running.
        ASSERT_EQ(result.total(), total);
        // With the mode at MODE_GAME_OVER, the single tick that follows runs the check: either a
        // keyboard asking for a name, or a new match at once.
        game().gameMode = MODE_GAME_OVER;
        window->onTick(30);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) window->onTick(30);
    }
    void tap(uint32_t code) {
        window->onKeyDown(keysym(code));
        window->onKeyUp(keysym(code));
    }
    // Ticks until the top dialog is no longer `dialog`.
    void untilGone(const IInterface* dialog) {
        // At most 30 ticks, so a dialog that never closes fails the ASSERT_NE below instead of
        // looping forever.
        for (int i = 0; i < 30 && top() == dialog; ++i) window->onTick(30);
        ASSERT_NE(top(), dialog);
    }
    // Types the name over the remembered one and confirms with Return.
    void enterName(const char* name) {
        IKeyboardWnd* k = keyboard();
        ASSERT_NE(k, nullptr);
        ticks(10);  // the opening
        // Nothing is typed for an empty name, so the remembered one would stay in the field; it is
        // cleared so that Return confirms an empty field.
        if (!name[0]) k->edit->clear();
        for (const char* c = name; *c; ++c) window->onChar(*c);
        tap(KEY_ENTER);
        untilGone(k);
    }
    // Rows beyond the vector keep what reset gave them; row 0 gets firstName and every other given
    // row "Old". For example, store({900}) writes one row and nine reset rows.
    static void store(const std::vector<int32_t>& scores, const char* firstName = "Sandy") {
        ITop10Table t;
        t.reset(nullptr);
        for (size_t i = 0; i < scores.size(); ++i) {
            textCopy(t.name[i], i == 0 ? firstName : "Old");
            t.score[i] = scores[i];
        }
        ASSERT_TRUE(t.save(NOVICE_FILE));
    }
    // EXPECT rather than ASSERT: a failed load is recorded, and the caller still gets a table to
    // compare.
    static ITop10Table stored(int file = NOVICE_FILE) {
        ITop10Table t;
        t.reset(nullptr);
        EXPECT_TRUE(t.load(file));
        return t;
    }
};

// Ten rows in falling order, with 100 as the tenth: 99 is below it, 100 ties it and 1000 would top
// it.
const std::vector<int32_t> FULL = {900, 800, 700, 600, 500, 400, 300, 200, 150, 100};

TEST_F(BestResults, AQualifyingTotalAsksForANameEntersItAndShowsTheTable) {
    gameOver(1200);
    IKeyboardWnd* k = keyboard();
    ASSERT_NE(k, nullptr) << "the keyboard asks for the name";
    EXPECT_STREQ(k->titleFrame->text, "Enter your name:");
    EXPECT_EQ(k->resultCommand, CMD_TOP10_ENTER);
    EXPECT_EQ(k->edit->textCapacity, 25);
    EXPECT_STREQ(k->edit->text, "Lobbo") << "the remembered name";
    EXPECT_EQ(log, Log{"command 100"}) << "no new match yet";
    ticks(5);
    EXPECT_EQ(top(), k) << "no second check while the keyboard is open";

    log.clear();
    enterName("Ace");
    EXPECT_EQ(log, (Log{"resume", "command 101"}));
    ASSERT_NE(table(), nullptr) << "the table is shown";
    EXPECT_EQ(table()->resultCommand, CMD_NEW_GAME);
    const ITop10Table t = stored();
    EXPECT_STREQ(t.name[0], "Ace");
    EXPECT_EQ(t.score[0], 1200);
    EXPECT_STREQ(t.name[1], "Empty") << "a missing file was ten empty rows";
    EXPECT_STREQ(settings().playerName, "Ace");
    EXPECT_EQ(settings().totalScore, 0);

    ticks(10);
    EXPECT_STREQ(table()->names[0]->text, "Ace");
    EXPECT_STREQ(table()->scores[0]->text, "1200");
    log.clear();
    tap(KEY_ESCAPE);
    untilGone(table());
    EXPECT_EQ(log, (Log{"resume", "command 1", "newGame"})) << "closing the table starts a new match";
    EXPECT_EQ(top(), nullptr);
}

TEST_F(BestResults, TotalsThatDoNotQualifyStartANewMatchAtOnce) {
    // Each case ends without a keyboard: 0 does not qualify even against empty rows, 99 is under
    // the tenth's 100, and two-player mode never qualifies, even with 5000.
    struct Case {
        const char* what;
        std::vector<int32_t> table;
        int32_t total;
        uint8_t side;
    } cases[] = {
        {"a total of 0 after a lost match", {}, 0, HUMAN_RIGHT},
        {"below the tenth", FULL, 99, HUMAN_RIGHT},
        {"two-player mode", {}, 5000, HUMAN_TWO_PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewritten each case, so a case starts from its own table and not from what the previous
        // case left.
        store(c.table);
        settings().humanSide = c.side;
        log.clear();
        gameOver(c.total);
        EXPECT_EQ(log, (Log{"command 100", "newGame", "tick"})) << "the new match runs that frame";
        EXPECT_EQ(top(), nullptr);
        // An empty case table expects a top score of 0, the score its rows keep after reset.
        EXPECT_EQ(stored().score[0], c.table.empty() ? 0 : c.table[0]) << "the table stays";
    }
}

TEST_F(BestResults, CancellingTheKeyboardEntersNothing) {
    store(FULL);
    gameOver(1000);
    IKeyboardWnd* k = keyboard();
    ASSERT_NE(k, nullptr);
    ticks(10);
    window->onChar('x');
    log.clear();
    tap(KEY_ESCAPE);
    untilGone(k);
    // Cancel logs the new match (command 1, newGame) before the dialog's own resume and command 0.
    EXPECT_EQ(log, (Log{"command 1", "newGame", "resume", "command 0"}));
    EXPECT_EQ(top(), nullptr);
    EXPECT_EQ(stored().score[0], 900);
    // The typed 'x' was cancelled along with the dialog, so the remembered name is unchanged.
    EXPECT_STREQ(settings().playerName, "Lobbo");
}

TEST_F(BestResults, ATotalEqualToTheTenthIsAskedForButNotEntered) {
    store(FULL);
    // 100 equals FULL's tenth score: the name is still asked for, but an equal total does not take
    // the row.
    gameOver(100);
    ASSERT_NE(keyboard(), nullptr);
    enterName("Tie");
    ASSERT_NE(table(), nullptr);
    const ITop10Table t = stored();
    EXPECT_EQ(t.score[9], 100);
    EXPECT_STREQ(t.name[9], "Old") << "the older result keeps its row";
    EXPECT_STREQ(settings().playerName, "Tie") << "the name is remembered all the same";
}

TEST_F(BestResults, AnEmptyNameIsAnonymousInEveryLanguage) {
    window->resources->language->select(LANGUAGE_FRENCH);
    gameOver(500);
    enterName("");
    EXPECT_STREQ(stored().name[0], "Anonymous");
    // Only the table row gets the fallback name; the remembered name stays empty.
    EXPECT_STREQ(settings().playerName, "");
}

TEST_F(BestResults, TheRememberedNameIsCutToWhatTheKeyboardTakes) {
    // A settings file from elsewhere: 29 characters with a control byte.
    textCopy(settings().playerName, "abcdefghij\x01klmnopqrstuvwxyz01");
    gameOver(500);
    ASSERT_NE(keyboard(), nullptr);
    EXPECT_STREQ(keyboard()->edit->text, "abcdefghijklmnopqrstuvwxy");
    ticks(10);
    tap(KEY_ENTER);
    untilGone(keyboard());
    EXPECT_STREQ(stored().name[0], "abcdefghijklmnopqrstuvwxy");
}

// The save says the failure on stderr itself; nothing says it again.
TEST_F(BestResults, AFailedWriteKeepsTheOldTableAndSaysSoOnce) {
    store({900});
    {
        // The scope ends before stored() reads the file back, so only the saves inside the block
        // fail.
        const test::SavesFail full;
        gameOver(1000);
        enterName("New");
    }
    // Nothing reaches the listener: the failed save is reported only by the save itself.
    EXPECT_EQ(reported(), std::vector<std::string>{});
    EXPECT_EQ(stored().score[0], 900);
    ticks(10);
    ASSERT_NE(table(), nullptr);
    EXPECT_STREQ(table()->scores[0]->text, "900") << "the window shows what the file holds";
    // The total is cleared even though the table could not be written.
    EXPECT_EQ(settings().totalScore, 0);
}

// Undoes the result code with the constants the contest's server shares.
std::string decodeResult(const std::string& code) {
    const uint8_t key[10] = {0x17, 0x8E, 0x3B, 0xD4, 0x62, 0xA9, 0x05, 0xF1, 0x4C, 0x98};
    uint8_t previous = 0xC3;
    std::string block;
    // Each three-digit group is one byte, XORed with the previous plain byte (a fixed seed for the
    // first) and a key byte that repeats every 10 positions, so group 12 uses key[2].
    for (size_t j = 0; j * 3 < code.size(); ++j) {
        const uint8_t v = uint8_t(std::stoi(code.substr(j * 3, 3)));
        const uint8_t plain = uint8_t(v ^ previous ^ key[j % 10]);
        block += char(plain);
        previous = plain;
    }
    return block;
}

TEST_F(BestResults, TheResultCodeIsThreeDigitsAByteAfterTwoCheckBytes) {
    const char line[] = "1000\t2\tLobbo\tsbx\texe";
    char code[200];
    ASSERT_TRUE(GWindow::encodeResult(line, code, sizeof code));
    const std::string digits = code;
    // 20 characters plus two check bytes make 22 bytes, so 66 digits.
    ASSERT_EQ(digits.size(), 3 * (strlen(line) + 2));
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
    const std::string block = decodeResult(digits);
    EXPECT_EQ(block.substr(2), line);
    // Both wrap through uint8_t: the first check byte is the byte sum modulo 256, the second the
    // sum of each byte XOR 0x5A.
    uint8_t sum = 0, checked = 0;
    for (const char* c = line; *c; ++c) {
        sum = uint8_t(sum + uint8_t(*c));
        checked = uint8_t(checked + (uint8_t(*c) ^ 0x5A));
    }
    EXPECT_EQ(uint8_t(block[0]), sum);
    EXPECT_EQ(uint8_t(block[1]), checked);

    // Bytes above 127 are values 0-255 like any other.
    const char french[] = "5\t4\tMa\x8C" "tre\xFF";
    ASSERT_TRUE(GWindow::encodeResult(french, code, sizeof code));
    EXPECT_EQ(decodeResult(code).substr(2), french);
    // char may be signed, so this checks that no group went negative or past a byte's range.
    for (size_t j = 0; j + 3 <= strlen(code); j += 3) EXPECT_LE(std::stoi(std::string(code + j, 3)), 255);

    // The code never runs past its buffer.
    char small[3 * 22 + 1];
    // 66 bytes leave no room for the terminator after 66 digits, so encoding fails and leaves an
    // empty string; 67 is just enough.
    EXPECT_FALSE(GWindow::encodeResult(line, small, sizeof small - 1));
    EXPECT_STREQ(small, "");
    EXPECT_TRUE(GWindow::encodeResult(line, small, sizeof small));
}

TEST_F(BestResults, ContestLevelCodes) {
    // Level 0 and level 3 share code 4; novice gives 2, the 2 in the result line of the publish
    // test.
    const int codes[] = {4, 2, 3, 4, 5};
    for (uint8_t level = 0; level < 5; ++level) {
        settings().level = level;
        EXPECT_EQ(window->contestLevelCode(), codes[level]) << int(level);
    }
}

TEST_F(BestResults, PublishOpensTheContestWithTheBestResult) {
    // The sent line carries the top row's score 1000, novice's code 2 and the top row's name.
    store({1000, 900}, "Lobbo");
    window->doCommand(CMD_PUBLISH);
    ASSERT_EQ(openedUrls().size(), 1u);
    const std::string url = openedUrls()[0];
    const std::string prefix = "http://www.example.com/cgi-bin/gameres.pl?g=sbx&e=";
    ASSERT_EQ(url.substr(0, prefix.size()), prefix);
    EXPECT_EQ(decodeResult(url.substr(prefix.size())).substr(2), "1000\t2\tLobbo\tsbx\texe");
}

TEST_F(BestResults, PublishWithoutATableFileSendsNothing) {
    // The fixture writes no novice table, so there is no best result to send.
    window->doCommand(CMD_PUBLISH);
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(BestResults, PublishAfterAnEntryThenStartsTheNextMatch) {
    gameOver(700);
    enterName("Ace");
    ITop10Wnd* t = table();
    ASSERT_NE(t, nullptr);
    ticks(10);
    log.clear();
    // Setting activated to the publish button stands in for choosing it; the next tick acts on it.
    t->activated = t->publish;
    window->onTick(30);
    untilGone(t);
    ASSERT_EQ(openedUrls().size(), 1u);
    EXPECT_EQ(log, (Log{"resume", "command 106"}));
    log.clear();
    window->onTick(30);
    // The next tick goes straight to a new match, with no second keyboard.
    EXPECT_EQ(log, (Log{"command 100", "newGame", "tick"})) << "the total was cleared: no second entry";
}

TEST_F(BestResults, TheMenusTop10ShowsTheTable) {
    store({1000});
    window->doCommand(CMD_TOP10);
    ASSERT_NE(table(), nullptr);
    EXPECT_EQ(table()->resultCommand, CMD_NONE);
    EXPECT_EQ(table()->backgroundColour, 0x3098F8u);
}

}  // namespace

// The session ends while the keyboard asks for the name: the result is
// entered as its Ok would enter it, with what the field holds, and the name
// is remembered, with autosave on or off. Nothing is shown: the display may
// be gone.
TEST_F(BestResults, ASessionEndingAtTheNameEntryEntersTheName) {
    // How far the player got on the keyboard before the session ends.
    enum Stage { OPENING, TYPED, OK_CHOSEN, CANCEL_CHOSEN };
    struct Case {
        const char* what;
        std::vector<int32_t> table;
        int32_t total;
        Stage stage;
        uint8_t autosave;
        const char* name;        // the top row afterwards, or none
        const char* remembered;  // the remembered name afterwards
    } cases[] = {
        {"still opening: the remembered name", {}, 1200, OPENING, 0, "Lobbo", "Lobbo"},
        {"a name typed", {}, 1200, TYPED, 1, "Ace", "Ace"},
        {"Ok chosen, closing", {}, 1200, OK_CHOSEN, 0, "Ace", "Ace"},
        {"Cancel chosen, closing", FULL, 1000, CANCEL_CHOSEN, 1, nullptr, "Lobbo"},
        {"a total equal to the tenth", FULL, 100, TYPED, 0, nullptr, "Ace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new window, and the settings are set again on it because they live in
        // the window's resources.
        window = std::make_unique<test::TestWindow>(&log);
        settings().level = LEVEL_NOVICE;
        settings().autosave = c.autosave;
        textCopy(settings().playerName, "Lobbo");
        store(c.table);
        // Kept for the cases that enter nothing, whose table must come out row for row the same.
        const ITop10Table before = stored();
        gameOver(c.total);
        IKeyboardWnd* k = keyboard();
        ASSERT_NE(k, nullptr);
        if (c.stage != OPENING) {
            ticks(10);
            for (const char* ch = "Ace"; *ch; ++ch) window->onChar(*ch);
        }
        if (c.stage == OK_CHOSEN) tap(KEY_ENTER);
        if (c.stage == CANCEL_CHOSEN) tap(KEY_ESCAPE);
        if (c.stage == OK_CHOSEN || c.stage == CANCEL_CHOSEN) {
            ticks(1);
            // Ok or Cancel has been chosen, but the dialog is still closing when the session ends.
            ASSERT_EQ(k->state, DIALOG_CLOSING);
        }
        log.clear();
        const int32_t presents = window->presentCount;
        window->onDestroy();

        EXPECT_EQ(top(), k) << "no dialog is pushed";
        EXPECT_EQ(window->presentCount, presents) << "nothing is presented";
        // With autosave on, the one logged call saves or removes the newest match; with it off,
        // nothing is logged.
        EXPECT_EQ(log, c.autosave ? Log{"saveOrRemoveNewestMatch 0"} : Log{});
        const ITop10Table after = stored();
        if (c.name) {
            EXPECT_STREQ(after.name[0], c.name);
            EXPECT_EQ(after.score[0], c.total);
        } else {
            for (int i = 0; i < ITop10Table::ROWS; ++i) {
                EXPECT_STREQ(after.name[i], before.name[i]) << i;
                EXPECT_EQ(after.score[i], before.score[i]) << i;
            }
        }
        uint8_t bytes[GSettings::RECORD_SIZE];
        // Read back through GSettings::read, so the remembered name is checked as the file holds
        // it.
        ASSERT_TRUE(loadUserFile(USER_FILE_SETTINGS, bytes, GSettings::RECORD_SIZE));
        GSettings written;
        written.read(bytes);
        EXPECT_STREQ(written.playerName, c.remembered);
        // Cancel enters nothing, so its total is not checked.
        if (c.stage != CANCEL_CHOSEN) {
            EXPECT_EQ(written.totalScore, 0) << "the entered total is not carried on";
        }
        // The window is released first, then the novice table is deleted so the next case's store
        // starts from no file.
        window.reset();
        char path[1100];
        userFilePath(NOVICE_FILE, path, sizeof path);
        remove(path);
    }
}
