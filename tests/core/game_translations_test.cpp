/*
 * Checks the path from a key to the text shown: look the key up in the current language, fall back
 * to the key itself where no entry exists, then fill the numbered placeholders. Tables and
 * language are static, so the fixture installs a small set before each test and empties it
 * afterwards. The later tests cover values with trailing blanks and texts that cannot be filled.
 */
#include "core/game_translations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace morvale {
namespace {

class GameTranslationsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tables differ on purpose of the lookups below: "wave" exists only in English and
        // "order" only in German, so a result shows which table was read.
        GameTranslations::SetTranslations({
            {"en", {{"wave", "Wave {0}"}, {"Broken", "Stray { brace"}}},
            {"de",
             {{"Complete WAVE {0}", "Schließe WELLE {0} ab"},
              {"order", "{1} vor {0}"},
              {"Broken", "Kaputt {0"},
              {"braces", "{{{0}}}"}}},
        });
        GameTranslations::SetLanguage("de");
    }
    void TearDown() override {
        GameTranslations::SetTranslations({});
        GameTranslations::SetLanguage("");
    }
};

TEST_F(GameTranslationsTest, LooksUpTheCurrentLanguageAndFillsPlaceholders) {
    EXPECT_EQ(GameTranslations::t("Complete WAVE {0}", 12), "Schließe WELLE 12 ab");
    // Placeholders go by number, not by position: {1} takes the second argument although it comes
    // first in the text.
    EXPECT_EQ(GameTranslations::t("order", "Bolts", std::string("Drops")), "Drops vor Bolts");
    // The text "{{{0}}}" reads as an escaped brace, the field {0} and another escaped brace, which
    // gives "{3}".
    EXPECT_EQ(GameTranslations::t("braces", 3), "{3}");
    // Missing here: the key itself, formatted; English is no fallback.
    EXPECT_EQ(GameTranslations::t("Get +{0}", 500), "Get +500");
    EXPECT_EQ(GameTranslations::t("wave", 1), "wave");
    EXPECT_EQ(GameTranslations::t(""), "");
    EXPECT_EQ(GameTranslations::t("", 5), "");

    GameTranslations::SetLanguage("");
    EXPECT_EQ(GameTranslations::CurrentLanguage(), "en");
    EXPECT_EQ(GameTranslations::t("wave", 3), "Wave 3");
    // A device language the document has no table for ("it", "pl") reads English; a key
    // English lacks still shows the key.
    for (const char* code : {"it", "pl", "xx"}) {
        GameTranslations::SetLanguage(code);
        EXPECT_EQ(GameTranslations::t("wave", 3), "Wave 3") << code;
        EXPECT_EQ(GameTranslations::t("Complete WAVE {0}", 3), "Complete WAVE 3") << code;
    }
}

TEST_F(GameTranslationsTest, WithNoTranslationsEveryLookupGivesTheFormattedKey) {
    GameTranslations::SetTranslations({});
    EXPECT_EQ(GameTranslations::t("Complete WAVE {0}", 4), "Complete WAVE 4");
    EXPECT_EQ(GameTranslations::t("Settings"), "Settings");
}

TEST_F(GameTranslationsTest, NumbersAreWrittenInTheirUsualForm) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A float must print in its own shortest form, not with the extra digits it gains when widened
    // to double. The two large integers fit neither 32 bits nor, for the unsigned one, a signed
    // 64-bit type.
    const Case cases[] = {
        {GameTranslations::t("{0}", 0.1f), "0.1"},
        {GameTranslations::t("{0}", 1.5), "1.5"},
        {GameTranslations::t("{0}", 2.0f), "2"},
        {GameTranslations::t("{0}", -7), "-7"},
        {GameTranslations::t("{0}", uint64_t{18446744073709551615u}), "18446744073709551615"},
        {GameTranslations::t("{0}", int64_t{-9000000000}), "-9000000000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.expected);
    }
}

// The money format ends in its blank when it has no suffix: a text never doubles it.
TEST_F(GameTranslationsTest, AValueEndingInABlankDoesNotDoubleTheTextsBlank) {
    // Replaces the fixture's tables and leaves English out, so the "en" cases fill the key itself.
    GameTranslations::SetTranslations(
        {{"de", {{"Survive {0} waves", "Überstehe {0} Wellen"}, {"Get +{0}", "Erhalte +{0}"}}}});
    struct Case {
        const char* language;
        const char* key;
        std::string value;
        const char* expected;
    };
    // Trailing blanks of a value are dropped even where no blank follows, while leading and inner
    // ones stay: " m  " becomes " m", and a value of blanks alone becomes empty.
    const Case cases[] = {
        {"de", "Survive {0} waves", "3 ", "Überstehe 3 Wellen"},
        {"en", "Survive {0} waves", "3 ", "Survive 3 waves"},
        {"de", "Get +{0}", "500 ", "Erhalte +500"},
        {"en", "{0} Drops", "5 K", "5 K Drops"},
        {"en", "{0}|", " m  ", " m|"},
        {"en", "[{0}]", "   ", "[]"},
    };
    for (const Case& c : cases) {
        GameTranslations::SetLanguage(c.language);
        EXPECT_EQ(GameTranslations::t(c.key, c.value), c.expected) << c.language << " " << c.key;
    }
}

TEST_F(GameTranslationsTest, ATextThatCannotBeFilledIsReturnedAsWritten) {
    EXPECT_EQ(GameTranslations::t("Broken", 1), "Kaputt {0");
    // {1} has no argument here, and the whole text comes back untouched; {0} is not filled on its
    // own.
    EXPECT_EQ(GameTranslations::t("order", "only one"), "{1} vor {0}");
    // Called without arguments, the text is not formatted at all, so its placeholders remain.
    EXPECT_EQ(GameTranslations::t("Complete WAVE {0}"), "Schließe WELLE {0} ab");
    EXPECT_EQ(GameTranslations::t("Missing } key {", 2), "Missing } key {");
    GameTranslations::SetLanguage("en");
    EXPECT_EQ(GameTranslations::t("Broken"), "Stray { brace");
}

// A downloaded text must not be able to make a label gigabytes long; small widths still work.
TEST_F(GameTranslationsTest, AFieldAskingForAHugeWidthIsShownAsWritten) {
    EXPECT_EQ(GameTranslations::t("Get +{0:2000000000}", 5), "Get +{0:2000000000}");
    EXPECT_EQ(GameTranslations::t("Get +{0:.999999999}", 1.5), "Get +{0:.999999999}");
    EXPECT_EQ(GameTranslations::t("Get +{0:>4}", 5), "Get +   5");
    // Digits between doubled braces are literal text, not a field or a width, so the limit must
    // not trip over them.
    EXPECT_EQ(GameTranslations::t("{{100}} +{0}", 5), "{100} +5");
}

}  // namespace
}  // namespace morvale
