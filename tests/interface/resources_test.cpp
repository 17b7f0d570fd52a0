/*
 * Checks that IResources::create, given a font bank, fills the record's settings, language texts,
 * sine table and a theme built on that same bank. It also checks that release nulls every one of
 * these pointers and can be called again before the record is deleted.
 */
#include <gtest/gtest.h>

#include "interface/language.h"
#include "interface/theme.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/font_bank.h"

TEST(Resources, CreateFillsTheRecordAndReleaseEmptiesIt) {
    auto bank = test::makeFontBank();
    IResources* resources = IResources::create(bank.get());
    ASSERT_NE(resources->settings, nullptr);
    EXPECT_EQ(resources->settings->level, LEVEL_NOVICE);
    EXPECT_EQ(resources->settings->language, 0);
    ASSERT_NE(resources->language, nullptr);
    EXPECT_STREQ(resources->language->text(1), "New game") << "the settings' language is selected";
    ASSERT_NE(resources->sineTable, nullptr);
    // The entry for 90 is 256, so the table's values are scaled by 256.
    EXPECT_EQ(resources->sineTable[90], 256);
    EXPECT_EQ(resources->sineTable[330], -127);
    ASSERT_NE(resources->theme, nullptr);
    EXPECT_EQ(resources->theme->bank, bank.get());
    EXPECT_EQ(resources->theme->textColour[0][2], 0x208020u);

    resources->release();
    EXPECT_EQ(resources->language, nullptr);
    EXPECT_EQ(resources->settings, nullptr);
    EXPECT_EQ(resources->sineTable, nullptr);
    EXPECT_EQ(resources->theme, nullptr);
    resources->release();  // twice is harmless
    delete resources;
}
