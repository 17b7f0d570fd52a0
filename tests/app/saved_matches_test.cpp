// A finished match's result counts once on disk, headless: Continue never
// brings back a match played to its end, a World Cup resumes only with the
// total of its own point whatever cut or failed at the exit, the name
// confirmed with Ok is entered whatever ends the session before its entry,
// the Top 10's Clear takes the results still waiting for its table, an
// exit cut short after any of its commits counts each result once at most,
// and two copies on one folder neither set each other's statistics back nor
// touch the files the other holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/saved_match_lock.h"
#include "interface/alert.h"
#include "interface/keyboard.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "match/game.h"
#include "match/match_record.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/other_copy.h"
#include "support/shell.h"
#include "support/user_files.h"

using test::keysym;
using test::TestWindow;
using test::windowMillis;

namespace {

namespace fs = std::filesystem;

// One session after another over one per-user folder, each a headless
// window with the real game.
class Sessions : public ::testing::Test {
protected:
    test::ShellPaths paths;
    std::vector<std::string> log;
    std::unique_ptr<TestWindow> window;
    GGame* match = nullptr;

    GSettings& settings() const { return *window->resources->settings; }
    // A new session: start-up reads the settings; the title is left as a
    // key would leave it (Autosave on resumes file 0).
    void start() {
        window.reset();
        windowMillis() = 1000;
        window = std::make_unique<TestWindow>(&log, true);
        match = static_cast<GGame*>(window->game);
        match->clockSource = test::readWindowMillis;
        tick();
    }
    void leaveTitle() { window->doCommand(CMD_START); }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            windowMillis() += 30;
            window->onTick(30);
        }
    }
    void tap(uint32_t code) {
        window->onKeyDown(keysym(code));
        window->onKeyUp(keysym(code));
    }
    void untilGone(const IInterface* dialog) {
        for (int i = 0; i < 40 && window->topDialog() == dialog; ++i) tick();
        ASSERT_NE(window->topDialog(), dialog);
    }
    // The dialog on top answered with Return once it takes input.
    void confirmTop() {
        IInterface* dialog = window->topDialog();
        ASSERT_NE(dialog, nullptr);
        tick(10);
        tap(KEY_ENTER);
        untilGone(dialog);
    }
    // The human leads by `lead` to nil at the latest serve, as a save keeps it.
    void humanLeads(int lead) {
        match->humanHead->score = lead;
        match->computerHead->score = 0;
        match->setState(MATCH_SERVE);
    }
    // The running match ends: won 5:0 by the human, or lost 0:5.
    void finish(bool humanWins = true) {
        match->humanHead->score = humanWins ? 5 : 0;
        match->computerHead->score = humanWins ? 0 : 5;
        tick();
        ASSERT_EQ(match->state, MATCH_OVER);
    }
    void end() { window->onDestroy(); }
    static int rowsWith(uint8_t level, int32_t score) {
        ITop10Table t;
        t.reset(nullptr);
        if (!t.load(GSettings::top10FileNumber(level))) return 0;
        int rows = 0;
        for (int32_t s : t.score) rows += s == score;
        return rows;
    }
    static bool there(int n) { return fs::exists(test::UserFiles::path(n)); }
    // Settings for a first session: the level, Autosave on, a remembered
    // name and a running total.
    static void firstSettings(uint8_t level, int32_t total = 0) {
        GSettings s;
        s.level = level;
        s.autosave = 1;
        s.totalScore = total;
        textCopy(s.playerName, "Lobbo");
        ASSERT_TRUE(s.save());
    }
    // An empty per-user folder with those settings.
    static void freshFolder(uint8_t level, int32_t total = 0) {
        fs::remove_all(userDirectory);
        fs::create_directories(userDirectory);
        firstSettings(level, total);
    }
    // The same on a path of its own, of which this process remembers
    // nothing (the lock's answer, the files it found unreadable).
    static void newFolder(uint8_t level) {
        textCopy(userDirectory, test::temporaryDirectory().c_str());
        firstSettings(level);
    }
    // File 0 of an earlier session: the human on the right leads 4:0.
    static void savedLead() {
        GMatchRecord saved;
        saved.rightScore = 4;
        saved.rightServes = 1;
        ASSERT_TRUE(saved.save(USER_FILE_AUTOSAVE));
    }
    static int32_t gamesPlayedKept(uint8_t level) {
        GSettings kept;
        return kept.load() ? kept.levelStats[level].gamesPlayed : -1;
    }
};

}  // namespace

// A match put aside by the demo and continued, or resumed from file 0 at
// start-up and then put aside and continued, takes every file holding an
// earlier point of it as it finishes: Continue over a later demo can no
// longer bring it back, and its result is in the table once. An older match
// put aside and never finished stays for Continue.
TEST_F(Sessions, ContinueNeverBringsBackAFinishedMatch) {
    enum Start { NEW_MATCH, FROM_FILE_0 };
    struct Case {
        const char* name;
        Start from;
        bool finishedBeforeTheLastDemo;  // else a new match was started and finished instead
        int continuedLead;               // what Continue gives at the end: the human's lead, -1 a new match
    } cases[] = {
        {"put aside, continued, won", NEW_MATCH, true, -1},
        {"resumed from file 0, put aside, continued, won", FROM_FILE_0, true, -1},
        {"put aside, then another match played to its end", NEW_MATCH, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(LEVEL_NOVICE);
        if (c.from == FROM_FILE_0) {
            GMatchRecord saved;
            saved.rightScore = 4;  // the human on the right leads 4:0
            saved.rightServes = 1;
            ASSERT_TRUE(saved.save(USER_FILE_AUTOSAVE));
        }
        start();
        leaveTitle();
        if (c.from == NEW_MATCH) humanLeads(4);
        ASSERT_EQ(match->humanHead->score, 4);
        window->doCommand(CMD_DEMO);
        ASSERT_TRUE(there(USER_FILE_CONTINUE)) << "put aside";
        window->doCommand(CMD_CONTINUE);
        ASSERT_EQ(match->humanHead->score, 4) << "continued";
        if (!c.finishedBeforeTheLastDemo) window->doCommand(CMD_NEW_GAME);
        finish();
        const int32_t total = settings().totalScore;
        ASSERT_GT(total, 0);
        EXPECT_EQ(there(USER_FILE_CONTINUE), !c.finishedBeforeTheLastDemo) << "file 10000 as the match ends";
        EXPECT_FALSE(there(USER_FILE_AUTOSAVE)) << "file 0 as the match ends";
        window->doCommand(CMD_DEMO);  // from the result screen: the result is entered
        EXPECT_EQ(rowsWith(LEVEL_NOVICE, total), 1);
        window->doCommand(CMD_CONTINUE);
        EXPECT_EQ(match->mode(), MODE_PLAYING);
        EXPECT_EQ(match->humanHead->score, c.continuedLead < 0 ? 0 : c.continuedLead);
        if (c.continuedLead >= 0) {
            finish();
            window->doCommand(CMD_DEMO);
            window->doCommand(CMD_CONTINUE);
            EXPECT_EQ(match->humanHead->score, 0) << "once played to its end, it does not come back either";
        }
        end();
        // Each match won counts once: the older one too, once played out.
        EXPECT_EQ(rowsWith(LEVEL_NOVICE, total), c.continuedLead < 0 ? 1 : 2);
        EXPECT_FALSE(window->exitSaveFailed);
        start();
        leaveTitle();
        EXPECT_EQ(match->humanHead->score + match->computerHead->score, 0) << "the next start resumes nothing";
    }
}

// A World Cup point resumed from file 0 and put aside by the demo, after
// which the session ends without writing file 0 again: killed in the demo,
// file 0 unwritable at the exit, or Autosave turned off before it (and on
// again later). Two files from before ids, one match in both, start at the
// next session. Either way the next start resumes file 0, the match is
// played out and entered, and Continue after a later demo starts a new
// match: file 10000 held the same match and went with it.
TEST_F(Sessions, AMatchPutAsideByTheDemoCountsOnceWhateverEndsThatSession) {
    enum Ending { KILLED_IN_THE_DEMO, FILE_0_UNWRITABLE, AUTOSAVE_OFF, FILES_FROM_BEFORE_IDS };
    const struct Case {
        const char* name;
        Ending ending;
    } cases[] = {
        {"killed in the demo", KILLED_IN_THE_DEMO},
        {"file 0 cannot be written at the exit", FILE_0_UNWRITABLE},
        {"Autosave turned off before the exit", AUTOSAVE_OFF},
        {"one match in both files, saved before ids", FILES_FROM_BEFORE_IDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(LEVEL_WORLD_CUP, 5000);
        GMatchRecord saved;  // the cup's second stage, the computer 4:0 up
        saved.stage = 1;
        saved.leftScore = 4;
        saved.carriesTotal = true;
        saved.total = 5000;
        ASSERT_TRUE(saved.save(USER_FILE_AUTOSAVE));
        const std::string file0 = test::UserFiles::path(USER_FILE_AUTOSAVE);

        if (c.ending == FILES_FROM_BEFORE_IDS) {
            ASSERT_TRUE(saved.save(USER_FILE_CONTINUE));
        } else {
            start();
            leaveTitle();
            ASSERT_EQ(match->computerHead->score, 4) << "file 0 resumed";
            window->doCommand(CMD_DEMO);
            ASSERT_TRUE(there(USER_FILE_CONTINUE)) << "put aside";
            tick(10);
            testing::internal::CaptureStderr();
            switch (c.ending) {
            case KILLED_IN_THE_DEMO: window.reset(); break;
            case FILE_0_UNWRITABLE:
                fs::rename(file0, file0 + ".aside");
                fs::create_directories(file0 + "/blocked");
                end();
                EXPECT_TRUE(window->exitSaveFailed);
                fs::remove_all(file0);
                fs::rename(file0 + ".aside", file0);
                break;
            case AUTOSAVE_OFF:
                settings().autosave = 0;
                end();
                break;
            default: break;
            }
            testing::internal::GetCapturedStderr();
            if (c.ending == AUTOSAVE_OFF) {
                window.reset();
                GSettings on;
                ASSERT_TRUE(on.load());
                on.autosave = 1;
                ASSERT_TRUE(on.save());
            }
        }
        ASSERT_TRUE(there(USER_FILE_AUTOSAVE));
        ASSERT_TRUE(there(USER_FILE_CONTINUE));

        start();
        leaveTitle();
        ASSERT_EQ(match->stage, 1);
        ASSERT_EQ(match->computerHead->score, 4) << "file 0 resumed again";
        ASSERT_EQ(settings().totalScore, 5000);
        finish(false);
        EXPECT_FALSE(there(USER_FILE_AUTOSAVE)) << "file 0 as the match ends";
        EXPECT_FALSE(there(USER_FILE_CONTINUE)) << "file 10000 as the match ends";
        window->doCommand(CMD_DEMO);  // from the result screen: the result is entered
        EXPECT_EQ(rowsWith(LEVEL_WORLD_CUP, 5000), 1);
        window->doCommand(CMD_CONTINUE);
        EXPECT_EQ(match->mode(), MODE_PLAYING);
        EXPECT_EQ(match->stage, 0) << "a new cup";
        EXPECT_EQ(match->humanHead->score + match->computerHead->score, 0) << "a new cup";
        end();
        EXPECT_EQ(rowsWith(LEVEL_WORLD_CUP, 5000), 1) << "counted once";
        window.reset();
    }
}

// A World Cup resumed in its second stage with 5000 carried wins the stage
// (the total then belongs to the third stage's start), and the exit is cut:
// file 0 cannot be replaced while file 50 is written, or file 50 keeps its
// older bytes (a kill between the two renames, or file 50 failing alone).
// The next start never plays a point with another point's total: it resumes
// the third stage with the won stage's bonuses, or does not resume, saying
// so. A saved match from before points carried their total resumes as it
// always did.
TEST_F(Sessions, ACupsStageAndItsTotalResumeTogether) {
    enum Cut { NOTHING, FILE_0_KEPT, FILE_50_KEPT };
    struct Case {
        const char* name;
        bool totalCarried;  // file 0 at the start carries its own total
        Cut cut;
        int stageAfter;     // -1: a new cup from its first stage
        bool wonTotal;      // the total afterwards is the won stage's, else 0
    } cases[] = {
        {"nothing cut", true, NOTHING, 2, true},
        {"file 0 cannot be replaced", true, FILE_0_KEPT, 1, false},
        {"file 50 keeps its older bytes", true, FILE_50_KEPT, 2, true},
        {"file 0 without its total cannot be replaced", false, FILE_0_KEPT, -1, false},
        {"file 0 without its total, file 50 keeps its older bytes", false, FILE_50_KEPT, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(LEVEL_WORLD_CUP, 5000);
        GMatchRecord saved;
        saved.stage = 1;
        saved.rightScore = 4;
        saved.rightServes = 1;
        saved.carriesTotal = c.totalCarried;
        saved.total = 5000;
        ASSERT_TRUE(saved.save(USER_FILE_AUTOSAVE));
        const std::string file0 = test::UserFiles::path(USER_FILE_AUTOSAVE);
        const std::string file50 = test::UserFiles::path(USER_FILE_SETTINGS);

        start();
        leaveTitle();
        ASSERT_EQ(match->stage, 1);
        ASSERT_EQ(settings().totalScore, 5000);
        for (int i = 0; i < 300 && match->state != MATCH_SERVE; ++i) tick();  // past the stage's banner
        match->humanHead->score = 5;
        tick();
        ASSERT_EQ(match->state, MATCH_CUP_WON);
        const int32_t won = settings().totalScore;
        ASSERT_GT(won, 5000);
        if (c.cut == FILE_0_KEPT) {
            fs::rename(file0, file0 + ".aside");
            fs::create_directories(file0 + "/blocked");  // the exit cannot rename over it
        }
        if (c.cut == FILE_50_KEPT) fs::copy_file(file50, file50 + ".aside");
        testing::internal::CaptureStderr();
        end();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(window->exitSaveFailed, c.cut == FILE_0_KEPT);
        if (c.cut == FILE_0_KEPT) {
            fs::remove_all(file0);
            fs::rename(file0 + ".aside", file0);
        }
        if (c.cut == FILE_50_KEPT) fs::rename(file50 + ".aside", file50);

        testing::internal::CaptureStderr();
        start();
        leaveTitle();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(match->stage, c.stageAfter < 0 ? 0 : c.stageAfter);
        EXPECT_EQ(match->humanHead->score + match->computerHead->score, c.stageAfter == 1 ? 4 : 0);
        if (c.stageAfter == 1) EXPECT_EQ(settings().totalScore, 5000) << "the stage's own total";
        else EXPECT_EQ(settings().totalScore, c.wonTotal ? won : 0);
        EXPECT_EQ(said.find("holds a World Cup match saved with another total") != std::string::npos,
                  c.stageAfter < 0)
            << said;
    }
}

// The name entry's Ok confirms the name as the keyboard is popped; a session
// that ends then (the display lost while the pop shows the window again,
// before the entry's command runs), or while the keyboard still closes,
// enters that name once and remembers it.
TEST_F(Sessions, TheNameConfirmedWithOkIsEnteredWhateverEndsTheSession) {
    struct Case {
        const char* name;
        bool atTheEntrysCommand;  // else during the keyboard's closing
    } cases[] = {
        {"the session ends before the entry's command", true},
        {"the session ends while the keyboard closes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshFolder(LEVEL_NOVICE);
        start();
        leaveTitle();
        finish();
        const int32_t total = settings().totalScore;
        window->onPointerDown(100, 420);  // the match ends at once; the check runs next
        window->onPointerUp(100, 420);
        tick();
        auto* keyboard = dynamic_cast<IKeyboardWnd*>(window->topDialog());
        ASSERT_NE(keyboard, nullptr);
        tick(10);
        for (int i = 0; i < 5; ++i) tap(KEY_BACKSPACE);
        for (const char* ch = "Ace"; *ch; ++ch) window->onChar(*ch);
        if (c.atTheEntrysCommand) window->endSessionAtCommand = CMD_TOP10_ENTER;
        tap(KEY_ENTER);
        if (c.atTheEntrysCommand) {
            untilGone(keyboard);
        } else {
            tick(2);
            ASSERT_EQ(window->topDialog(), keyboard) << "still closing";
            end();
        }
        EXPECT_EQ(rowsWith(LEVEL_NOVICE, total), 1);
        ITop10Table t;
        ASSERT_TRUE(t.load(GSettings::top10FileNumber(LEVEL_NOVICE)));
        EXPECT_STREQ(t.name[0], "Ace");
        GSettings kept;
        ASSERT_TRUE(kept.load());
        EXPECT_STREQ(kept.playerName, "Ace") << "remembered";
        EXPECT_FALSE(window->exitSaveFailed);
        window.reset();
    }
}

// Results whose tables could not be written wait for the exit; the Top 10's
// Clear of a level takes that level's waiting results with its rows, and
// leaves the other levels' to be written.
TEST_F(Sessions, ClearTakesTheResultsWaitingForItsTable) {
    firstSettings(LEVEL_NOVICE);
    start();
    leaveTitle();
    int32_t totals[2] = {};
    const uint8_t levels[2] = {LEVEL_NOVICE, LEVEL_EXPERT};
    for (int i = 0; i < 2; ++i) {
        settings().level = levels[i];
        window->doCommand(CMD_NEW_GAME);
        finish();
        totals[i] = settings().totalScore;
        const std::string table = test::UserFiles::path(GSettings::top10FileNumber(levels[i]));
        fs::create_directories(table + "/blocked");
        window->onPointerDown(100, 420);
        window->onPointerUp(100, 420);
        tick();
        testing::internal::CaptureStderr();
        confirmTop();  // the keyboard's Ok, with the remembered name
        testing::internal::GetCapturedStderr();
        confirmTop();  // the table shown, closed: a new match
        fs::remove_all(table);
    }
    settings().level = LEVEL_NOVICE;
    window->doCommand(CMD_TOP10);
    auto* top10 = dynamic_cast<ITop10Wnd*>(window->topDialog());
    ASSERT_NE(top10, nullptr);
    tick(10);
    top10->activated = top10->clear;
    tick();
    confirmTop();  // "Are you sure?" Ok
    tick(10);
    tap(KEY_ENTER);
    untilGone(top10);
    end();
    EXPECT_FALSE(window->exitSaveFailed);
    EXPECT_EQ(rowsWith(LEVEL_NOVICE, totals[0]), 0) << "cleared, and nothing brought back";
    EXPECT_EQ(rowsWith(LEVEL_EXPERT, totals[1]), 1) << "another level's waiting result is written";
}

namespace {

// The per-user folder as an exit cut short after each of its commits leaves
// it: a copy taken after every rename and removal.
std::vector<std::string>& snapshots() {
    static std::vector<std::string> kept;
    return kept;
}
void keepSnapshot(int) {
    const std::string copy = test::temporaryDirectory();
    fs::copy(userDirectory, copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    snapshots().push_back(copy);
}

}  // namespace

// A session ends with commits to make, and the exit is cut short after each
// one in turn (a kill, a power cut): what the next start finds never counts
// a result twice, never resumes a finished match, and never plays a World
// Cup point with another point's total or loses one that was saved. Run
// with the exit's commits in another order (the settings before the saved
// match or before the finished match's entry, an entry before its match's
// removal), one of the cuts breaks one of these.
TEST_F(Sessions, AnExitCutShortAfterAnyCommitCountsEachResultOnceAtMost) {
    enum Ending { CUP_STAGE_WON, CUP_LOST_OVER_AN_OLDER_POINT, ENTRY_HELD_BACK_BY_ITS_MATCH };
    struct Case {
        const char* name;
        Ending ending;
    } cases[] = {
        {"a cup point saved without its total, a stage won since", CUP_STAGE_WON},
        {"a new cup lost with a total to enter, over an older cup point", CUP_LOST_OVER_AN_OLDER_POINT},
        {"an entry held back by its match's file, which could not go at its end", ENTRY_HELD_BACK_BY_ITS_MATCH},
    };
    const uint8_t NOVICE = LEVEL_NOVICE, CUP = LEVEL_WORLD_CUP;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint8_t level = c.ending == ENTRY_HELD_BACK_BY_ITS_MATCH ? NOVICE : CUP;
        freshFolder(level, level == CUP ? 5000 : 0);
        // The older point: a cup's second stage with the human 4:0 up, as
        // saved before points carried their total, or a Novice match at 4:0.
        GMatchRecord older;
        older.stage = level == CUP ? 1 : 0;
        older.rightScore = 4;
        older.rightServes = 1;
        ASSERT_TRUE(older.save(USER_FILE_AUTOSAVE));
        const std::string file0 = test::UserFiles::path(USER_FILE_AUTOSAVE);

        start();
        int32_t result = 0, wonTotal = 0;
        testing::internal::CaptureStderr();
        switch (c.ending) {
        case CUP_STAGE_WON:
            leaveTitle();
            ASSERT_EQ(match->stage, 1);
            for (int i = 0; i < 300 && match->state != MATCH_SERVE; ++i) tick();
            match->humanHead->score = 5;
            tick();
            ASSERT_EQ(match->state, MATCH_CUP_WON);
            wonTotal = settings().totalScore;
            break;
        case CUP_LOST_OVER_AN_OLDER_POINT:
            window->doCommand(CMD_NEW_GAME);  // a new cup; the older point stays
            for (int i = 0; i < 300 && match->state != MATCH_SERVE; ++i) tick();
            match->humanHead->score = 5;
            tick();
            for (int i = 0; i < 2000 && match->state != MATCH_SERVE; ++i) tick();
            ASSERT_EQ(match->stage, 1);
            finish(false);
            result = settings().totalScore;
            ASSERT_GT(result, 5000);
            break;
        case ENTRY_HELD_BACK_BY_ITS_MATCH:
            leaveTitle();
            ASSERT_EQ(match->humanHead->score, 4);
            if (!test::setImmutable(file0, true)) {
                testing::internal::GetCapturedStderr();
                GTEST_SKIP() << "the file system or the user cannot make a file immutable";
            }
            finish();
            result = settings().totalScore;
            window->onPointerDown(100, 420);
            window->onPointerUp(100, 420);
            tick();
            confirmTop();  // Ok: held back while the finished match's file stands
            ASSERT_EQ(rowsWith(NOVICE, result), 0);
            test::setImmutable(file0, false);  // it can go at the exit
            break;
        }
        snapshots().clear();
        setCommitListener(keepSnapshot);
        end();
        setCommitListener(nullptr);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(window->exitSaveFailed);
        ASSERT_GE(snapshots().size(), 2u) << "commits to cut between";
        if (result != 0) {
            EXPECT_EQ(rowsWith(level, result), 1) << "entered once when nothing is cut";
        }

        const std::string whole = test::temporaryDirectory();
        fs::copy(userDirectory, whole, fs::copy_options::recursive);
        std::vector<std::string> states = snapshots();
        states.pop_back();  // the last commit leaves the folder whole
        states.push_back(whole);
        for (size_t k = 0; k < states.size(); ++k) {
            SCOPED_TRACE("cut after commit " + std::to_string(k + 1) + " of " + std::to_string(states.size()));
            fs::remove_all(userDirectory);
            fs::copy(states[k], userDirectory, fs::copy_options::recursive);
            EXPECT_LE(rowsWith(level, result), 1);
            testing::internal::CaptureStderr();
            start();
            leaveTitle();
            testing::internal::GetCapturedStderr();
            const int stage = match->stage, scored = match->humanHead->score + match->computerHead->score;
            const int32_t total = settings().totalScore;
            switch (c.ending) {
            case CUP_STAGE_WON:
                // The older point with its own total, or the newer with its own.
                EXPECT_TRUE((stage == 1 && scored == 4 && total == 5000) || (stage == 2 && scored == 0 && total == wonTotal))
                    << "stage " << stage << ", " << scored << " points, total " << total;
                break;
            case CUP_LOST_OVER_AN_OLDER_POINT:
                // The older point with its own total, or a new cup.
                EXPECT_TRUE((stage == 1 && scored == 4 && total == 5000) || (stage == 0 && scored == 0 && total == 0))
                    << "stage " << stage << ", " << scored << " points, total " << total;
                break;
            case ENTRY_HELD_BACK_BY_ITS_MATCH:
                EXPECT_EQ(scored, 0) << "the finished match is not resumed";
                break;
            }
            window.reset();
        }
    }
}

// Two copies of the game on one folder, Autosave on, started one after the
// other as a double start from a desktop makes them: the first stands on
// its title while the second resumes file 0 and plays that match to its
// end. Whichever window is played or closed first, neither writes back
// statistics it read before the other's session: the first takes the saved
// matches only as its title gives way, or at its exit from the title, and
// reads file 50 again then; while the second still runs, the first is
// refused them and keeps nothing.
TEST_F(Sessions, TwoCopiesNeverSetEachOthersStatisticsBack) {
    struct Case {
        const char* name;
        bool secondEndsFirst;  // else it runs until the first has ended
        bool firstPlays;       // a match played to its end, else closed from the title
        int32_t gamesPlayed;   // what file 50 keeps at the end
    } cases[] = {
        {"the second ends, then the first is closed from its title", true, false, 1},
        {"the second ends, then the first plays a match to its end", true, true, 2},
        {"both play at once: the second to leave its title is refused", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newFolder(LEVEL_NOVICE);
        savedLead();
        start();  // the first copy, on its title
        testing::internal::CaptureStderr();
        test::OtherCopy second([&] {
            // This process's copy of the first window is the parent's to
            // close, never this one's.
            (void)window.release();
            start();
            leaveTitle();
            if (match->humanHead->score != 4) return false;
            finish();
            end();
            return gamesPlayedKept(LEVEL_NOVICE) == 1;
        });
        ASSERT_TRUE(second.holds()) << "the second copy resumed the match and kept its end";
        if (c.secondEndsFirst) second.end();
        if (c.firstPlays) {
            leaveTitle();
            EXPECT_EQ(match->humanHead->score + match->computerHead->score, 0) << "a new match";
            finish(false);
        }
        end();
        second.end();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.find("another copy of the game holds the saved matches") != std::string::npos,
                  !c.secondEndsFirst)
            << said;
        EXPECT_EQ(gamesPlayedKept(LEVEL_NOVICE), c.gamesPlayed);
        EXPECT_FALSE(there(USER_FILE_AUTOSAVE)) << "the match played to its end is not kept";
        window.reset();
    }
}

// A copy refused the saved matches, because another running copy holds
// them, touches none of that copy's files, whatever it plays with Autosave
// on: a match played to its end (whose exit removes file 0 in a copy that
// holds them), a match still running at the exit (kept in file 0), or the
// demo over a running match (file 10000, then file 0 at the exit). Its Top
// 10 entry counts all the same.
TEST_F(Sessions, ACopyRefusedTheSavedMatchesLeavesTheOthersFilesAlone) {
    enum Play { TO_ITS_END, RUNNING_AT_EXIT, DEMO_OVER_IT };
    const struct Case {
        const char* name;
        Play play;
    } cases[] = {
        {"a match played to its end", TO_ITS_END},
        {"a match running at the exit", RUNNING_AT_EXIT},
        {"the demo over a running match", DEMO_OVER_IT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newFolder(LEVEL_NOVICE);
        savedLead();
        GMatchRecord aside;  // the other copy's demo put this one aside
        aside.leftScore = 2;
        aside.matchId = 0x0A51;
        ASSERT_TRUE(aside.save(USER_FILE_CONTINUE));
        const int files[] = {USER_FILE_AUTOSAVE, USER_FILE_CONTINUE, USER_FILE_SETTINGS};
        std::vector<std::vector<uint8_t>> before;
        for (const int n : files) before.push_back(test::UserFiles::readRaw(n));
        test::OtherCopy other(holdSavedMatches);
        ASSERT_TRUE(other.holds());

        testing::internal::CaptureStderr();
        start();
        leaveTitle();
        EXPECT_EQ(match->humanHead->score, 0) << "the other copy's match is not resumed";
        int32_t total = 0;
        switch (c.play) {
        case TO_ITS_END:
            finish();
            total = settings().totalScore;
            break;
        case RUNNING_AT_EXIT: humanLeads(2); break;
        case DEMO_OVER_IT:
            humanLeads(2);
            window->doCommand(CMD_DEMO);
            ASSERT_EQ(match->mode(), MODE_DEMO);
            break;
        }
        end();
        testing::internal::GetCapturedStderr();
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(test::UserFiles::readRaw(files[i]), before[i]) << "file " << files[i];
        if (total != 0) {
            EXPECT_EQ(rowsWith(LEVEL_NOVICE, total), 1) << "its Top 10 entry counts";
        }
        EXPECT_FALSE(window->exitSaveFailed);
        window.reset();
    }
}
