// The "Top 10" window: what it shows of the level's file, its buttons, and
// Clear with its question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "support/setup_dialogs.h"
#include "support/user_files.h"

namespace {

// Every text given to the error listener lands here. It lives in a function-local static so the
// plain function report can reach it, which is why the fixture clears it for each test.
std::vector<std::string>& reported() {
    static std::vector<std::string> texts;
    return texts;
}
void report(const char* text) { reported().push_back(text); }

struct Top10Window : ::testing::Test, test::GameDialogs<test::AskingManager> {
    test::UserFiles files;
    ITop10Wnd* window = nullptr;

    Top10Window() {
        settings.level = LEVEL_EXPERT;  // file 110
        reported().clear();
        // The listener is installed here and removed in the destructor, so only reports made while
        // this fixture lives reach reported().
        setErrorListener(report);
    }
    ~Top10Window() override { setErrorListener(nullptr); }

    // Creates the window with the command it hands back when it closes (CMD_NONE unless given).
    // The open result is kept in window, which shown() and the checks read.
    ITop10Wnd& show(int16_t command = CMD_NONE) {
        window = open(ITop10Wnd::create(&manager, command));
        return *window;
    }
    // Writes file 110, the Expert level's file, from the given name and score pairs. The table is
    // first blanked by reset(nullptr), so rows past the list keep their blank values. The
    // ASSERT_TRUE only returns from this helper on failure, and the calling test goes on.
    static void store(const std::vector<std::pair<const char*, int32_t>>& rows) {
        ITop10Table t;
        t.reset(nullptr);
        for (size_t i = 0; i < rows.size(); ++i) {
            textCopy(t.name[i], rows[i].first);
            t.score[i] = rows[i].second;
        }
        ASSERT_TRUE(t.save(110));
    }
    // Joins each of the ROWS name and score texts with "|", so a whole table compares as one
    // vector; the first stored row {"Lobbo", 12345} reads "Lobbo|12345".
    std::vector<std::string> shown() const {
        std::vector<std::string> rows;
        for (int i = 0; i < ITop10Wnd::ROWS; ++i)
            rows.push_back(std::string(window->names[i]->text) + "|" + window->scores[i]->text);
        return rows;
    }
};

// Ten rows that each show the language's empty-slot word and "-" for the score, such as "Vide|-"
// in French.
std::vector<std::string> emptyRows(const char* name) { return std::vector<std::string>(10, std::string(name) + "|-"); }

TEST_F(Top10Window, AMissingFileShowsTenEmptyRowsAndOnlyOk) {
    show();
    EXPECT_EQ(shown(), emptyRows("Empty"));
    EXPECT_EQ(window->publish->state, CONTROL_DISABLED);
    EXPECT_EQ(window->clear->state, CONTROL_DISABLED);
    EXPECT_EQ(window->ok->state, CONTROL_FOCUSED);
    tap(KEY_RIGHT);
    EXPECT_EQ(window->ok->state, CONTROL_FOCUSED) << "nothing else takes the focus";
    EXPECT_STREQ(window->levelFrame->text, "Expert");
    EXPECT_STREQ(window->title->text, "Top 10");
}

TEST_F(Top10Window, ShowsTheLevelsRowsInColumns) {
    // The test expects rows 3 to 10 to show a blank name and "-". That includes the explicitly
    // stored {"", 0}, and it differs from the "Empty" shown when the file is missing.
    store({{"Lobbo", 12345}, {"Sandy", 900}, {"", 0}});
    show();
    std::vector<std::string> rows = {"Lobbo|12345", "Sandy|900"};
    for (int i = 2; i < 10; ++i) rows.push_back("|-");
    EXPECT_EQ(shown(), rows);
    EXPECT_EQ(window->publish->state, CONTROL_NORMAL);
    EXPECT_EQ(window->clear->state, CONTROL_NORMAL);
    const ORect& f = window->levelFrame->rect;
    for (int i = 0; i < 10; ++i) {
        // Worked: the third row (i = 2) has its top at f.top + 12 + 40 = f.top + 52.
        EXPECT_EQ(window->names[i]->rect.top, f.top + 12 + 20 * i) << "rows 20 pixels apart";
        EXPECT_EQ(window->names[i]->rect.left, f.left + 10);
        EXPECT_EQ(window->scores[i]->rect.right, f.right - 10) << "scores right-aligned";
        EXPECT_EQ(window->scores[i]->style.fixedWidth, 1);
        EXPECT_EQ(window->names[i]->state, CONTROL_DISABLED);
    }
    const ORect& d = window->rect;
    // The width is 25 of the theme's "W" widths. The +1 on the height counts both the top and
    // bottom pixel rows, since ORect corners are inclusive.
    EXPECT_EQ(test::widthOf(d), 25 * manager.theme().textWidth("W"));
    EXPECT_EQ(d.bottom - d.top + 1, 292);
    EXPECT_EQ(window->ok->rect.right, d.right - 11);
    EXPECT_EQ(window->publish->rect.left, d.left + 10);
    EXPECT_EQ(window->clear->rect.top, window->publish->rect.top);
}

TEST_F(Top10Window, ReturnAndEscapeCloseWithTheResultCommand) {
    // Each key gets a fresh window and a cleared command list, so each pass sees only the command
    // of its own close.
    for (uint32_t code : {KEY_ENTER, KEY_ESCAPE}) {
        manager.commands.clear();
        show(CMD_NEW_GAME);
        tap(code);
        closeOut();
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_NEW_GAME}) << code;
    }
}

TEST_F(Top10Window, PublishClosesWithThePublishCommand) {
    store({{"Lobbo", 500}});
    show(CMD_NEW_GAME);
    click(window->publish);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_PUBLISH});
}

TEST_F(Top10Window, ClearAsksFirst) {
    struct Case {
        const char* what;
        bool ok;
        uint8_t language;
        std::vector<std::string> rows;
    } cases[] = {
        {"Cancel keeps the table", false, LANGUAGE_ENGLISH, {}},
        {"Ok empties it", true, LANGUAGE_ENGLISH, emptyRows("Empty")},
        {"in the current language", true, LANGUAGE_FRENCH, emptyRows("Vide")},
    };
    // Each case sets the language, rewrites the file with one row and opens a new window, so no
    // case inherits another's table or window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.resources->language->select(c.language);
        store({{"Lobbo", 500}});
        show();
        const std::vector<std::string> before = shown();
        click(window->clear);
        // One tick after the click raises the question. The window then waits in DIALOG_WAITING
        // until the answer is read on the next tick.
        manager.onTick(30);
        EXPECT_EQ(window->state, DIALOG_WAITING);
        ASSERT_EQ(manager.asked.size(), 1u);
        // The expected text is number 32 of the selected language rather than a literal, so the
        // French case also checks that the question is asked in French.
        EXPECT_EQ(manager.asked[0].text, manager.resources->language->text(32)) << "Are you sure?";
        manager.answer(c.ok);
        manager.onTick(30);
        EXPECT_EQ(window->state, DIALOG_ACTIVE);
        EXPECT_EQ(shown(), c.ok ? c.rows : before);
        EXPECT_EQ(window->publish->state, c.ok ? CONTROL_DISABLED : CONTROL_NORMAL);
        ITop10Table t;
        ASSERT_TRUE(t.load(110));
        // Reloading file 110 shows the clear was saved, not just drawn.
        EXPECT_EQ(t.score[0], c.ok ? 0 : 500) << "the file holds what is shown";
        // Emptied so that the next case's size check counts only its own question.
        manager.asked.clear();
        tap(KEY_ENTER);
        closeOut();
    }
    // Restores English so that later tests do not run in French.
    manager.resources->language->select(LANGUAGE_ENGLISH);
}

// The save says the failure on stderr itself; nothing says it again.
TEST_F(Top10Window, AFailedClearKeepsTheOldFileAndSaysSoOnce) {
    // The row is stored before SavesFail comes into scope, so only the save made by Clear fails.
    // SavesFail stays in force until the test ends.
    store({{"Lobbo", 500}});
    const test::SavesFail full;
    show();
    click(window->clear);
    manager.onTick(30);
    manager.answer(true);
    manager.onTick(30);
    EXPECT_EQ(shown()[0], "Lobbo|500");
    EXPECT_EQ(reported(), std::vector<std::string>{});
}

TEST_F(Top10Window, AQuestionThatFindsNoRoomClearsNothing) {
    store({{"Lobbo", 500}});
    // Four dialogs below the window: the stack has no room for the alert.
    for (int i = 0; i < 4; ++i) manager.pushDialog(test::TestDialog::create(&manager, ORect(0, 0, 9, 9), nullptr));
    // Starting from 0 means a refused question that left lastCancelled alone would read as Ok. The
    // test expects nothing to be cleared.
    manager.lastCancelled = 0;  // an earlier alert's Ok
    show();
    click(window->clear);
    manager.onTick(30);
    // Four dialogs plus the window fill the five places of the dialog stack, so the alert is
    // refused and the window stays on top.
    EXPECT_EQ(manager.topDialog(), window);
    manager.onTick(30);
    EXPECT_EQ(window->state, DIALOG_ACTIVE);
    EXPECT_STREQ(window->scores[0]->text, "500");
}

}  // namespace
