// Every text the game shows, in both languages, can be drawn with the
// generated dialog font: a missing French letter shows here first.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "interface/language.h"

namespace {

// Returns null when SANDY_BUILD_DIR is unset, and the test turns that into a skip. Otherwise it
// points the global dataDirectory at that directory with a trailing slash and creates the bank
// with "640x480". It then puts the saved path back, so later code reads its usual data again.
std::unique_ptr<OResourceBank> generatedBank() {
    const char* dir = getenv("SANDY_BUILD_DIR");
    if (!dir) return nullptr;
    const std::string saved = dataDirectory;
    textCopy(dataDirectory, (std::string(dir) + "/").c_str());
    std::unique_ptr<OResourceBank> bank(OResourceBank::create("640x480"));
    textCopy(dataDirectory, saved.c_str());
    return bank;
}

}  // namespace

TEST(TextGlyphs, EveryByteOfEveryItemHasAGlyphOfTheFontsHeight) {
    std::unique_ptr<OResourceBank> bank = generatedBank();
    if (!bank) GTEST_SKIP() << "SANDY_BUILD_DIR is not set";
    // The height of image 12, the first glyph, is the line height that every other glyph must
    // match.
    const int lineHeight = bank->height(12);
    ASSERT_GT(lineHeight, 0);
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        int count = 0;
        const GLanguageItem* items = GLanguage::items(language, count);
        ASSERT_GT(count, 0);
        for (int i = 0; i < count; ++i) {
            const unsigned char* text = reinterpret_cast<const unsigned char*>(items[i].text);
            for (int k = 0; text[k]; ++k) {
                const int c = text[k];
                if (c == '\t' || c == '\n' || c == ' ') continue;
                // Each isdigit stops the && chain at the terminator, so the three-digit check
                // never reads past the end of the text.
                if (c == '^' && isdigit(text[k + 1]) && isdigit(text[k + 2]) && isdigit(text[k + 3])) {
                    // An inline picture: ^ and three digits name image 12 + n.
                    const int n = (text[k + 1] - '0') * 100 + (text[k + 2] - '0') * 10 + (text[k + 3] - '0');
                    EXPECT_NE(bank->image(12 + n), nullptr) << "language " << language << " item " << items[i].item;
                    // Together with the loop's ++k, this steps over the ^ and all three digits.
                    k += 3;
                    continue;
                }
                // A byte maps to image 12 + ((c - 33) & 0xFF): '!' (33) is image 12, 'A' (65) is
                // image 44, and byte 1 wraps round to 12 + 224 = 236.
                const int image = 12 + ((c - 33) & 0xFF);
                EXPECT_GT(bank->width(image), 0)
                    << "byte " << c << " of item " << items[i].item << " in language " << language;
                EXPECT_EQ(bank->height(image), lineHeight) << "byte " << c;
            }
        }
    }
}
