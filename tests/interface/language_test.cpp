/*
 * Checks the GLanguage text table: the English and French item arrays that items() exposes, and
 * the copy of one array that select() writes into the numbered slots. It also checks what text()
 * returns for empty, out-of-range or unknown-language slots. Each test gets a fresh table from
 * table(), which starts in English, and select() then swaps every slot at once. Further tests
 * check every text's bytes against the font, the shape of the help, about and publish texts, and
 * the level names GSettings builds through the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "engine/maker.h"
#include "interface/language.h"
#include "match/settings.h"

namespace {

// Owns what GLanguage::create returns, so each test starts from a fresh English table that is
// freed at scope end.
std::unique_ptr<GLanguage> table() { return std::unique_ptr<GLanguage>(GLanguage::create()); }

// Copies into a std::string so EXPECT_EQ compares contents rather than pointers.
std::string itemOf(GLanguage& language, int n) { return language.text(n); }

// Counts one paragraph plus one per blank-line separator. The search resumes two bytes past each
// match, so three new lines in a row count once and four count twice. Example: "a\n\nb\n\nc" gives
// 3.
int paragraphCount(const std::string& text) {
    int n = 1;
    for (size_t at = text.find("\n\n"); at != std::string::npos; at = text.find("\n\n", at + 2)) ++n;
    return n;
}

}  // namespace

// Unused slot numbers, negatives and large numbers must all read as an empty C string rather than
// null, since EXPECT_STREQ tells the two apart.
TEST(Language, EmptySlotsAndNumbersOutsideReadAsTheEmptyText) {
    auto language = table();
    for (int n : {0, 7, 44, 81, 82, 99, -1, 100, 1000}) EXPECT_STREQ(language->text(n), "") << n;
}

// The same item numbers read English by default, French after selecting LANGUAGE_FRENCH, and
// English again after switching back; TXT_EASYRIDE + 4 reaches an item by offset from the first
// level name.
TEST(Language, SelectSwitchesEveryItem) {
    auto language = table();
    EXPECT_EQ(itemOf(*language, 1), "New game");
    EXPECT_EQ(itemOf(*language, TXT_EASYRIDE + 4), "World Cup");
    language->select(LANGUAGE_FRENCH);
    EXPECT_EQ(itemOf(*language, 1), "Nouveau jeu");
    EXPECT_EQ(itemOf(*language, TXT_EASYRIDE + 4), "Le Mondial");
    EXPECT_EQ(itemOf(*language, 3), "D\x82" "mo");
    language->select(LANGUAGE_ENGLISH);
    EXPECT_EQ(itemOf(*language, 1), "New game");
}

// A language number other than the two known ones (here 2, -1 and 255) empties every slot up to
// SLOT_COUNT instead of keeping the previous language.
TEST(Language, AnyOtherLanguageLeavesEveryItemEmpty) {
    auto language = table();
    for (int choice : {2, -1, 255}) {
        language->select(choice);
        for (int n = 0; n < GLanguage::SLOT_COUNT; ++n) EXPECT_STREQ(language->text(n), "") << choice << " " << n;
    }
}

// Seventeen named item constants in both languages; several French texts equal the English ones,
// so for those items only the slot number is really checked.
TEST(Language, NamedItems) {
    struct Case {
        int item;
        const char* english;
        const char* french;
    } cases[] = {
        {TXT_OPTIONS, "Options", "Options"},     {TXT_HELP, "Help", "Aide"},
        {TXT_TOP10, "Top 10", "Top 10"},         {TXT_EXIT, "Exit", "Sortie"},
        {TXT_PUBLISH, "Publish", "Publier"},     {TXT_CLEAR, "Clear", "D\x82" "gager"},
        {TXT_EASYRIDE, "EasyRide", "TourFacile"}, {TXT_NOVICE, "Novice", "Novice"},
        {TXT_EXPERT, "Expert", "Expert"},        {TXT_MASTER, "Master", "Ma\x8C" "tre"},
        {TXT_WORLD_CUP, "World Cup", "Le Mondial"}, {TXT_OK, "Ok", "Ok"},
        {TXT_CANCEL, "Cancel", "Annuler"},       {TXT_PICK_GAME, "Pick game", "Choisi le jeu"},
        {TXT_ABOUT, "About", "Au sujet"},        {TXT_STATISTICS, "Statistics", "Statistics"},
        {TXT_LANGUAGE, "Language", "Langue"},
    };
    auto language = table();
    for (const Case& c : cases) EXPECT_STREQ(language->text(c.item), c.english) << c.item;
    // The cases are read first from the fresh English table, then after one select, so the two
    // loops must stay in this order.
    language->select(LANGUAGE_FRENCH);
    for (const Case& c : cases) EXPECT_STREQ(language->text(c.item), c.french) << c.item;
}

// Both tables fill the same items, every one non-empty, and select stores
// each text whole.
TEST(Language, BothTablesFillTheSameItemsWithWholeTexts) {
    int englishCount = 0, frenchCount = 0;
    const GLanguageItem* english = GLanguage::items(LANGUAGE_ENGLISH, englishCount);
    const GLanguageItem* french = GLanguage::items(LANGUAGE_FRENCH, frenchCount);
    // Each array holds 68 items, and the French one must match in count so both can be walked with
    // one index.
    ASSERT_EQ(englishCount, 68);
    ASSERT_EQ(frenchCount, englishCount);
    // Starts at -1 so the next check proves items() writes 0 for an unknown language rather than
    // leaving the count alone.
    int none = -1;
    EXPECT_EQ(GLanguage::items(2, none), nullptr);
    EXPECT_EQ(none, 0);

    auto language = table();
    // Each language is selected and every listed item read back from its slot; STREQ against the
    // array text shows select stores each text whole.
    for (int l : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        const GLanguageItem* items = l == LANGUAGE_ENGLISH ? english : french;
        language->select(l);
        int previous = 0;
        for (int i = 0; i < englishCount; ++i) {
            const int n = items[i].item;
            // Both arrays list the same item numbers, strictly rising from above zero, each below
            // SLOT_COUNT and none equal to EMPTY_ITEM.
            EXPECT_EQ(n, english[i].item);
            EXPECT_GT(n, previous) << "items in order";
            EXPECT_LT(n, GLanguage::SLOT_COUNT);
            EXPECT_NE(n, GLanguage::EMPTY_ITEM);
            EXPECT_GT(std::string(items[i].text).size(), 0u) << l << " " << n;
            EXPECT_STREQ(language->text(n), items[i].text) << l << " " << n;
            previous = n;
        }
    }
}

// The bitmap font has glyphs for 33-126 and 128-255; blank and new line are
// spacing, and the help text's paragraphs open with a tab (its indent). The
// only bytes above 126 are the French letters.
TEST(Language, EveryByteIsOneTheFontDraws) {
    // The exact set of bytes above 126 the French array must use, no more and no fewer.
    const std::set<int> frenchLetters = {0x82, 0x83, 0x85, 0x87, 0x88, 0x8A, 0x8C, 0x93, 0x96};
    for (int l : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        int count = 0;
        const GLanguageItem* items = GLanguage::items(l, count);
        std::set<int> high;
        for (int i = 0; i < count; ++i) {
            for (const char* p = items[i].text; *p; ++p) {
                const int c = uint8_t(*p);
                // Drawn means 33-126 or 128 and up, so 127 and any control code other than the
                // allowed spacing bytes fail.
                const bool drawn = (c >= 33 && c <= 126) || c >= 128;
                // A tab passes only in item 76, the help text.
                const bool spacing = c == ' ' || c == '\n' || (c == '\t' && items[i].item == 76);
                EXPECT_TRUE(drawn || spacing) << "language " << l << " item " << items[i].item << " byte " << c;
                if (c >= 128) high.insert(c);
            }
        }
        // A new high byte in the French texts fails here until it is added to frenchLetters.
        if (l == LANGUAGE_ENGLISH)
            EXPECT_TRUE(high.empty()) << "English texts are plain ASCII";
        else
            EXPECT_EQ(high, frenchLetters);
    }
}

// The expected credit, closing, support and contest strings are built from the maker constants
// rather than spelled out, so the texts must follow those constants.
TEST(Language, HelpAboutAndPublishTextsNameTheMaker) {
    const std::string host = MAKER_HOST;
    // The credit splits the host after its first character, with #c markup before that character
    // and #cd before the rest.
    const std::string credit = "(c) #c(00ff0000)" + host.substr(0, 1) + "#cd" + host.substr(1);
    const std::string closing = credit + "\n#~" + MAKER_YEARS + "\n";
    const std::string support = std::string("#cd\n#~") + MAKER_SUPPORT_ADDRESS + "\n\n";
    const std::string contest = host + MAKER_CONTEST_PATH + "\n";
    auto language = table();
    for (int l : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        language->select(l);
        // Item 76 is read as the help text, 78 as the about text and 79 as the publish text.
        const std::string help = language->text(76);
        // The French help must count two more paragraphs than the English one, as paragraphCount
        // measures them.
        EXPECT_EQ(paragraphCount(help), l == LANGUAGE_ENGLISH ? 12 : 14);
        // rfind must land exactly at size minus the closing's length, so the closing line is the
        // help's very end.
        EXPECT_EQ(help.rfind(closing), help.size() - closing.size()) << "help ends with the closing line";
        EXPECT_NE(help.find(support), std::string::npos);
        // The help opens with #- followed by the tab that indents its first paragraph.
        EXPECT_EQ(help.substr(0, 3), "#-\t");
        const std::string about = language->text(78);
        // The about text ends with the credit and a single new line.
        EXPECT_EQ(about.rfind(credit + "\n"), about.size() - credit.size() - 1);
        const std::string publish = language->text(79);
        EXPECT_NE(publish.find(contest), std::string::npos);
        // A printf format for a text, a long and a text, in that order.
        EXPECT_EQ(std::count(publish.begin(), publish.end(), '%'), 3);
        // With exactly three % signs, the first and last %s differ only if there are two, so this
        // order check also rejects a format with one %s.
        const size_t s = publish.find("%s"), ld = publish.find("%ld"), code = publish.rfind("%s");
        EXPECT_TRUE(s < ld && ld < code) << publish;
    }
}

// The English help must hold a literal three-dot ellipsis between those two sentence parts.
TEST(Language, EnglishHelpShowsAnEllipsisWhereTheSentenceBreaks) {
    auto language = table();
    EXPECT_NE(std::string(language->text(76)).find("long-awaited vacations... Cheerful"), std::string::npos);
}

// levelName writes the current level's name through the given table; levels 7 and 255 give an
// empty string, and so does a null table even for a valid level.
TEST(Language, LevelNames) {
    struct Case {
        uint8_t level;
        const char* english;
        const char* french;
    } cases[] = {
        {LEVEL_EASYRIDE, "EasyRide", "TourFacile"}, {LEVEL_NOVICE, "Novice", "Novice"},
        {LEVEL_EXPERT, "Expert", "Expert"},         {LEVEL_MASTER, "Master", "Ma\x8C" "tre"},
        {LEVEL_WORLD_CUP, "World Cup", "Le Mondial"}, {7, "", ""},
        {255, "", ""},
    };
    auto language = table();
    GSettings settings;
    char buffer[64];
    for (int l : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        language->select(l);
        for (const Case& c : cases) {
            settings.level = c.level;
            // Filling the buffer with 'x' first makes a name left unwritten or unterminated fail
            // the STREQ.
            memset(buffer, 'x', sizeof buffer);
            settings.levelName(buffer, language.get());
            EXPECT_STREQ(buffer, l == LANGUAGE_ENGLISH ? c.english : c.french) << int(c.level);
        }
    }
    settings.level = LEVEL_NOVICE;
    settings.levelName(buffer, nullptr);
    EXPECT_STREQ(buffer, "");
}
