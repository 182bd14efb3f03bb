/*
 * Checks that ParseMarkup splits tagged text into the expected styled runs and that StripMarkup
 * leaves just the visible text. Small builders set one style, or one combination of styles, on a
 * default StyledRun, and a table pairs each input with the runs it must give. One parameterized
 * test compares the whole lists, so the places where runs split count as much as their styles.
 * Separate tests cover very deep nesting and stripping.
 */
#include "platform/ui/markup.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace morvale::platform::ui {
namespace {

// What the colour name yellow must resolve to, at full alpha; it is not pure 255, 255, 0.
constexpr Color kYellow{255, 214, 64, 255};

StyledRun Plain(std::string text) {
    StyledRun run;
    run.text = std::move(text);
    return run;
}
StyledRun Sized(std::string text, float factor) {
    StyledRun run;
    run.text = std::move(text);
    run.sizeFactor = factor;
    return run;
}
StyledRun Colored(std::string text, Color color) {
    StyledRun run;
    run.text = std::move(text);
    run.color = color;
    return run;
}

struct MarkupCase {
    const char* name;
    std::string text;
    std::vector<StyledRun> runs;
};

class MarkupTest : public testing::TestWithParam<MarkupCase> {};

// Equality covers the number of runs too: "a<br>b" has to come back as one run with a newline
// inside, not as three pieces.
TEST_P(MarkupTest, GivesTheRuns) {
    EXPECT_EQ(ParseMarkup(GetParam().text), GetParam().runs);
}

StyledRun Incr(std::string text) {
    StyledRun run;
    run.text = std::move(text);
    run.incr = true;
    return run;
}

// Tags opened inside one another add up on the same run, so the nested case needs bold, colour and
// size together.
StyledRun BoldYellowHalf(std::string text) {
    StyledRun run;
    run.text = std::move(text);
    run.bold = true;
    run.color = kYellow;
    run.sizeFactor = 0.5f;
    return run;
}

StyledRun Absolute(std::string text, float size) {
    StyledRun run;
    run.text = std::move(text);
    run.absoluteSize = size;
    return run;
}

// Percent sizes become factors that multiply through the nesting: 50% inside 50% gives 0.25, and
// closing the inner tag returns to 0.5. Factors are held between 0.05 and 10, so 100000%, which
// would be 1000, gives 10; absolute sizes stop at 1000. A known tag with a bad value stays as text
// while its closing tag vanishes, whereas an unknown tag keeps both ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, MarkupTest,
    testing::Values(
        MarkupCase{"plain", "Wave 3", {Plain("Wave 3")}}, MarkupCase{"empty", "", {}},
        // The upgrade cell's value with its unit in a smaller size.
        MarkupCase{"unit", "1.5 <size=75%> m</size>", {Plain("1.5 "), Sized(" m", 0.75f)}},
        // The time-speed description.
        MarkupCase{"color",
                   "Double Battle Speed for <color=yellow>10:00 mins</color> Do you wish to purchase it?",
                   {Plain("Double Battle Speed for "), Colored("10:00 mins", kYellow),
                    Plain(" Do you wish to purchase it?")}},
        // The wave banners.
        MarkupCase{"incr", "<incr>12</incr>", {Incr("12")}},
        MarkupCase{"hex colour", "<color=#F29E38>x3</color>", {Colored("x3", {0xF2, 0x9E, 0x38, 255})}},
        MarkupCase{"hex with alpha", "<color=#00000080>a</color>", {Colored("a", {0, 0, 0, 0x80})}},
        MarkupCase{"nested",
                   "<size=50%><color=yellow><b>Go</b></color></size>!",
                   {BoldYellowHalf("Go"), Plain("!")}},
        MarkupCase{
            "sizes multiply", "<size=50%><size=50%>a</size>b</size>", {Sized("a", 0.25f), Sized("b", 0.5f)}},
        MarkupCase{"absolute size", "<size=30>a</size>", {Absolute("a", 30.0f)}},
        MarkupCase{"line break", "a<br>b", {Plain("a\nb")}},
        // What is not one of our tags reads as written.
        MarkupCase{"comparison", "a < b > c", {Plain("a < b > c")}},
        MarkupCase{"unknown tag", "<blink>hi</blink>", {Plain("<blink>hi</blink>")}},
        MarkupCase{"bad colour", "<color=chartreuse-ish>x</color>", {Plain("<color=chartreuse-ish>x")}},
        MarkupCase{"bad size", "<size=abc%>x", {Plain("<size=abc%>x")}},
        MarkupCase{"unclosed", "<color=yellow>x", {Colored("x", kYellow)}},
        MarkupCase{"stray close", "x</size>y", {Plain("xy")}},
        MarkupCase{"lone bracket at end", "x <", {Plain("x <")}},
        // What a hostile document could ask for stays within bounds.
        MarkupCase{"huge size", "<size=100000%>a</size>", {Sized("a", 10.0f)}},
        MarkupCase{"tiny size", "<size=0%>a</size>", {Sized("a", 0.05f)}},
        MarkupCase{"huge absolute size", "<size=99999>a</size>", {Absolute("a", 1000.0f)}},
        MarkupCase{"cyrillic", "<color=yellow>Волна</color> 5", {Colored("Волна", kYellow), Plain(" 5")}}),
    [](const testing::TestParamInfo<MarkupCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "hex colour" becomes
        // "hex_colour". Names must still differ after this replacement.
        std::string name = info.param.name;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

TEST(MarkupNesting, TagsNestedBeyondAnyTextOfOursAreDropped) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += "<b>";
    }
    text += "deep";
    const std::vector<StyledRun> runs = ParseMarkup(text);
    // Stops the test here on a wrong count, since runs[0] below would not exist in an empty list.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "deep");
    EXPECT_TRUE(runs[0].bold);
}

TEST(MarkupStrip, ReadsAsThePlayerSeesIt) {
    // The {0} placeholder has to survive stripping so that it can still be filled in afterwards.
    EXPECT_EQ(StripMarkup("Double <color=yellow>{0} mins</color>!"), "Double {0} mins!");
    EXPECT_EQ(StripMarkup("<incr>4</incr>"), "4");
}

}  // namespace
}  // namespace morvale::platform::ui
