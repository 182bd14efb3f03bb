// Layout of the interface's texts measured with the game's real fonts.
#if MORVALE_TEXT

#include "platform/ui/text_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_translations.h"
#include "platform/ui/label.h"
#include "platform/ui/markup.h"
#include "platform/ui/utf8.h"
#include "text/font_library.h"
#include "text/ttf_text_measurer.h"

namespace morvale::text {
namespace {

using platform::ui::FontFace;
using platform::ui::LayoutText;
using platform::ui::ParseMarkup;
using platform::ui::TextLayout;
using platform::ui::TextLayoutOptions;

class RealFonts : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fonts = new FontLibrary();
        available = fonts->Open({}, true);
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
    }
    void SetUp() override {
        if (!available) {
            GTEST_SKIP() << "the game's fonts are not installed";
        }
    }

    TextLayout Lay(const std::string& text, float width, float height, TextLayoutOptions options = {}) const {
        return LayoutText(ParseMarkup(text), width, height, options, TtfTextMeasurer(*fonts));
    }
    // Every run's text is whole characters of the original (no glyph cut in two).
    static std::string Joined(const TextLayout& layout) {
        std::string joined;
        for (const auto& run : layout.runs) {
            joined += run.text;
        }
        return joined;
    }

    static FontLibrary* fonts;
    static bool available;
};

FontLibrary* RealFonts::fonts = nullptr;
bool RealFonts::available = false;

TEST_F(RealFonts, TheFacesAreTheGameFontsWithTheirScripts) {
    TtfTextMeasurer measurer(*fonts);
    EXPECT_NE(fonts->path(FontFace::Regular).find("DejaVuSans.ttf"), std::string::npos);
    EXPECT_NE(fonts->path(FontFace::Bold).find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(fonts->path(FontFace::Cjk).find("wqy-microhei"), std::string::npos);
    EXPECT_TRUE(measurer.HasGlyph(FontFace::Regular, U'Ж'));
    EXPECT_TRUE(measurer.HasGlyph(FontFace::Cjk, U'波'));
    EXPECT_FALSE(measurer.HasGlyph(FontFace::Regular, U'波'));
    // Wider text measures wider, bold wider than regular, and sizes scale.
    EXPECT_GT(measurer.Width(FontFace::Regular, 40, "WWW"), measurer.Width(FontFace::Regular, 40, "iii"));
    EXPECT_GT(measurer.Width(FontFace::Bold, 40, "Wave"), measurer.Width(FontFace::Regular, 40, "Wave"));
    EXPECT_NEAR(measurer.Width(FontFace::Regular, 80, "Wave 12"),
                2 * measurer.Width(FontFace::Regular, 40, "Wave 12"), 2.0f);
    // Beyond the largest font the game opens, widths still grow with the size.
    EXPECT_NEAR(measurer.Width(FontFace::Regular, 2048, "Wave"),
                4 * measurer.Width(FontFace::Regular, 512, "Wave"), 4.0f);
}

struct WrapCase {
    const char* text;
    float width;
    int lines;
};

TEST_F(RealFonts, TextsWrapAtSpacesAndBetweenChineseCharacters) {
    TextLayoutOptions options;
    options.fontSize = 40.0f;
    options.shrinkToFit = false;
    const std::vector<WrapCase> cases = {
        {"Wave 1", 1000.0f, 1},
        {"Double Battle Speed for 10:00 mins Do you wish to purchase it?", 1000.0f, 2},
        {"Double Battle Speed for 10:00 mins Do you wish to purchase it?", 400.0f, 4},
        {"Удвоенная скорость боя", 300.0f, 2},
        {"双倍战斗速度十分钟", 200.0f, 2},
        {"First line\nsecond", 1000.0f, 2},
    };
    for (const WrapCase& c : cases) {
        const TextLayout layout = Lay(c.text, c.width, 2000.0f, options);
        EXPECT_EQ(layout.lineCount, c.lines) << c.text << " in " << c.width;
        EXPECT_LE(layout.width, c.width + 0.5f) << c.text;
        EXPECT_TRUE(layout.fits);
    }
}

TEST_F(RealFonts, ATextThatDoesNotFitShrinksAsAWholeAndIsNeverCut) {
    TextLayoutOptions options;
    options.fontSize = 60.0f;
    options.minFontSize = 10.0f;
    const std::string text = "Upgrade Capacity of the tower to hold more workers";
    const TextLayout roomy = Lay(text, 1000.0f, 400.0f, options);
    EXPECT_FLOAT_EQ(roomy.fontSize, 60.0f);
    const TextLayout tight = Lay(text, 300.0f, 120.0f, options);
    EXPECT_LT(tight.fontSize, 60.0f);
    EXPECT_TRUE(tight.fits);
    EXPECT_LE(tight.height, 120.0f + 0.5f);
    EXPECT_LE(tight.width, 300.0f + 0.5f);
    // Nothing lost, nothing cut: the runs hold every word once (spaces at breaks aside).
    std::string words;
    for (char c : Joined(tight)) {
        if (c != ' ') {
            words += c;
        }
    }
    std::string expected;
    for (char c : text) {
        if (c != ' ') {
            expected += c;
        }
    }
    EXPECT_EQ(words, expected);
    // A single line that may not wrap ("x12" on the wall button) shrinks to its width.
    options.wrap = false;
    const TextLayout oneLine = Lay("Complete WAVE 12", 200.0f, 100.0f, options);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_LE(oneLine.width, 200.5f);
}

TEST_F(RealFonts, AWordWiderThanTheBoxBreaksBetweenCharactersOnlyWhenTheTextMayNotShrink) {
    TextLayoutOptions options;
    options.fontSize = 40.0f;
    options.minFontSize = 40.0f;
    options.shrinkToFit = false;
    const std::string word = "Kampfgeschwindigkeitsverdopplung";
    const TextLayout layout = Lay(word, 200.0f, 1000.0f, options);
    EXPECT_GT(layout.lineCount, 1);
    EXPECT_EQ(Joined(layout), word);
    for (const auto& run : layout.runs) {
        EXPECT_LE(run.x + run.width, 200.5f) << run.text;
        // Each piece is valid UTF-8 made of whole characters.
        size_t offset = 0;
        while (offset < run.text.size()) {
            EXPECT_NE(platform::ui::NextCodePoint(run.text, offset), U'\uFFFD');
        }
    }
    // In a box too low for all lines, whole lines are left out.
    const TextLayout low = Lay(word, 200.0f, 100.0f, options);
    EXPECT_FALSE(low.fits);
    EXPECT_GE(low.lineCount, 1);
    EXPECT_LE(low.height, 100.5f);
    // A text that may shrink keeps the word whole: smaller than its smallest size if it must.
    options.shrinkToFit = true;
    const TextLayout shrunk = Lay(word, 200.0f, 100.0f, options);
    EXPECT_TRUE(shrunk.fits);
    EXPECT_EQ(shrunk.lineCount, 1);
    EXPECT_LT(shrunk.fontSize, 40.0f);
    EXPECT_EQ(Joined(shrunk), word);
}

// Where each language lets a line break: every line of the laid-out text, in boxes where the
// old breaking went wrong.
TEST_F(RealFonts, ALineBreaksOnlyWhereTheLanguageAllowsIt) {
    struct Case {
        const char* language;
        std::string text;
        float width;
        float height;
        float fontSize;
        float minFontSize;
        std::vector<std::string> forbiddenLineStarts;
    };
    const std::vector<Case> cases = {
        // The German ability description in its cell: shrunk whole, never "sc" + "hnell".
        {"de",
         "Der Scharfschütze feuert für kurze Zeit doppelt so schnell. Tippe während einer Welle auf den "
         "Turm, um sie "
         "einzusetzen.",
         480.0f,
         76.0f,
         28.0f,
         16.0f,
         {"hnell", "chnell", "nell", "ell"}},
        {"de",
         "Sie kommen! Tippe auf den freien Bauplatz und bau einen Turm – schnell!",
         300.0f,
         90.0f,
         40.0f,
         16.0f,
         {"hnell", "!"}},
        // A closing mark never starts a line, in Chinese nor after a French blank.
        {"cn", "敌人来了！点击空地建造一座塔！", 330.0f, 400.0f, 40.0f, 40.0f, {"！"}},
        {"cn", "（双倍）战斗速度，十分钟。", 210.0f, 400.0f, 40.0f, 40.0f, {"）", "，", "。"}},
        {"fr", "Ils arrivent ! Construis une tour !", 300.0f, 400.0f, 40.0f, 40.0f, {"!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GameTranslations::SetLanguage(c.language);
        TextLayoutOptions options;
        options.fontSize = c.fontSize;
        options.minFontSize = c.minFontSize;
        options.face = std::string(c.language) == "cn" ? FontFace::Cjk : FontFace::Regular;
        const TextLayout layout = Lay(c.text, c.width, c.height, options);
        EXPECT_TRUE(layout.fits);
        // Every character is there once, in order.
        std::string kept;
        std::string all;
        for (char ch : Joined(layout)) {
            if (ch != ' ')
                kept += ch;
        }
        for (char ch : c.text) {
            if (ch != ' ')
                all += ch;
        }
        EXPECT_EQ(kept, all);
        // Lines: runs that start at the left edge of a left-aligned box begin a line.
        options.horizontal = platform::ui::HorizontalAlignment::Left;
        const TextLayout left = Lay(c.text, c.width, c.height, options);
        for (size_t i = 1; i < left.runs.size(); ++i) {
            if (left.runs[i].x > 0.5f) {
                continue;
            }
            for (const std::string& start : c.forbiddenLineStarts) {
                EXPECT_NE(left.runs[i].text.rfind(start, 0), 0u)
                    << "a line starts with \"" << left.runs[i].text << "\"";
            }
        }
    }
    GameTranslations::SetLanguage("en");
}

TEST_F(RealFonts, MarkedUpRunsKeepTheirSizeAndColour) {
    TextLayoutOptions options;
    options.fontSize = 40.0f;
    options.horizontal = platform::ui::HorizontalAlignment::Left;
    const TextLayout layout = Lay("1.5 <size=75%> m</size>", 1000.0f, 100.0f, options);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_FLOAT_EQ(layout.runs[0].size, 40.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].size, 30.0f);
    EXPECT_FLOAT_EQ(layout.runs[1].x, layout.runs[0].width);
    // Both share one baseline.
    EXPECT_FLOAT_EQ(layout.runs[0].baseline, layout.runs[1].baseline);
    const TextLayout colored = Lay("for <color=yellow>10:00 mins</color>", 1000.0f, 100.0f, options);
    ASSERT_EQ(colored.runs.size(), 2u);
    EXPECT_EQ(colored.runs[1].color, (platform::ui::Color{255, 214, 64, 255}));
}

TEST_F(RealFonts, ChineseTextsGetTheCjkFaceAndOtherGlyphsFallBackToIt) {
    TextLayoutOptions options;
    options.fontSize = 40.0f;
    // The language list in English shows "中文" in the CJK face, the rest in DejaVu.
    const TextLayout mixed = Lay("English 中文", 1000.0f, 100.0f, options);
    ASSERT_EQ(mixed.runs.size(), 2u);
    EXPECT_EQ(mixed.runs[0].face, FontFace::Regular);
    EXPECT_EQ(mixed.runs[1].face, FontFace::Cjk);
    EXPECT_EQ(mixed.runs[1].text, "中文");

    // A label follows the language: switching to Chinese gives it the CJK face, switching back
    // gives it DejaVu again.
    platform::ui::TextMeasurer::Install(nullptr);
    static const TtfTextMeasurer measurer(*fonts);
    platform::ui::TextMeasurer::Install(&measurer);
    platform::ui::Label label;
    label.SetText("波次 {0}");
    GameTranslations::SetLanguage("cn");
    EXPECT_EQ(label.face(), FontFace::Cjk);
    EXPECT_EQ(label.LayoutIn(500.0f, 100.0f).runs.front().face, FontFace::Cjk);
    GameTranslations::SetLanguage("en");
    label.SetText("Wave {0}");
    EXPECT_EQ(label.face(), FontFace::Regular);
    EXPECT_EQ(label.LayoutIn(500.0f, 100.0f).runs.front().face, FontFace::Regular);
    // A per-language font choice set on the label wins.
    label.font = FontFace::Bold;
    EXPECT_EQ(label.LayoutIn(500.0f, 100.0f).runs.front().face, FontFace::Bold);
    platform::ui::TextMeasurer::Install(nullptr);
}

TEST_F(RealFonts, MissingFacesFallBackToAnotherAndNoFontsAtAllLeaveTheEstimate) {
    // A folder with only the regular face: bold and Chinese are written with it.
    const auto folder = std::filesystem::temp_directory_path() / "morvale-fonts-test";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(fonts->path(FontFace::Regular), folder / "DejaVuSans.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    {
        FontLibrary onlyRegular;
        ASSERT_TRUE(onlyRegular.Open(folder.string(), true, false));
        EXPECT_EQ(onlyRegular.Resolve(FontFace::Bold), FontFace::Regular);
        EXPECT_EQ(onlyRegular.Resolve(FontFace::Cjk), FontFace::Regular);
        EXPECT_NE(onlyRegular.Font(FontFace::Cjk, 30), nullptr);
        // Sizes out of range are clamped, not refused.
        EXPECT_EQ(onlyRegular.Font(FontFace::Regular, 0), onlyRegular.Font(FontFace::Regular, 1));
    }
    std::filesystem::remove_all(folder);

    FontLibrary none;
    EXPECT_FALSE(none.Open("/nonexistent-morvale-fonts", true, false));
    EXPECT_EQ(none.Font(FontFace::Regular, 30), nullptr);
    // Measuring without fonts still gives usable widths.
    EXPECT_GT(TtfTextMeasurer(none).Width(FontFace::Regular, 40, "Wave"), 0.0f);
}

}  // namespace
}  // namespace morvale::text

#endif
