/*
 * Runs tables of names and byte strings through the name checks and the UTF-8 helpers and compares
 * each answer with the one in its row, so a new case needs just a new row. The type name table
 * goes through both forms of IsNrbfTypeName: the plain one, and the one that carries a list of
 * known libraries from name to name, which must not change an answer.
 */
#include "nrbf/nrbf_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "nrbf/utf8.h"

namespace morvale {
namespace {

// Stands inside [[...]] below, where the inner brackets keep its commas apart from those between
// type arguments.
const std::string Int32Element =
    "System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";

TEST(NrbfNames, AssemblyNamesParseAsDotNetParsesThem) {
    struct Case {
        std::string name;
        bool valid;
    };
    // A version has two to four parts of at most 65535: 1.2 passes, 1 and 1.2.3.4.5 do not. A key
    // token is null or 16 hex digits, so the one with 15 fails. Keys are compared without regard
    // to case, which makes Version and version a duplicate.
    const Case cases[] = {
        {"Morvale, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null", true},
        {"mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089", true},
        {"Morvale", true},
        {"Morvale,Version=1.2", true},
        {"Morvale, Version=65535.0.0.0", true},
        {"Morvale, Version=65536.0.0.0", false},
        {"Morvale, Version=1", false},
        {"Morvale, Version=1.2.3.4.5", false},
        {"Morvale, Version=1..2", false},
        {"Morvale, PublicKeyToken=b77a5c561934e08", false},
        {"Morvale, PublicKeyToken=nope", false},
        {"Morvale, Culture=", false},
        {"Morvale, neutral", false},
        {"Morvale, Version=1.0, version=2.0", false},
        {"Morvale,", false},
        {"", false},
        {" , Version=1.0", false},
        {"Mor[vale", false},
        {"Morvale\n, Version=1.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNrbfAssemblyName(c.name), c.valid) << c.name;
    }
}

TEST(NrbfNames, TypeNamesFollowTheGrammar) {
    struct Case {
        std::string name;
        bool valid;
    };
    // The literal with the control character is split because \x takes in all hex digits that
    // follow, and the D and a of Data are hex digits.
    const Case cases[] = {
        {"SaveData", true},
        {"BuildingSaveData[]", true},
        {"System.Int32[,]", true},
        {"System.Object[*]", true},
        {"Outer+Inner", true},
        {"System.Collections.Generic.List`1[[" + Int32Element + "]]", true},
        {"System.Collections.Generic.Dictionary`2[[" + Int32Element + "],[" + Int32Element + "]]", true},
        {"System.Collections.Generic.List`1[System.Int32]", true},
        {"System.Collections.Generic.List`1[[" + Int32Element + "]][]", true},
        {"", false},
        {"[]", false},
        {"SaveData[", false},
        {"SaveData]", false},
        {"SaveData[[", false},
        {"List`1[[System.Int32, ]]", false},
        {"List`1[[System.Int32, mscorlib, Version=x]]", false},
        {"List`1[[System.Int32, mscorlib]", false},
        {"Save,Data", false},
        {"Save\x01"
         "Data",
         false},
        {std::string(100, '[') + "x" + std::string(100, ']'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsNrbfTypeName(c.name), c.valid) << c.name;
    }
    // A reader that remembers the libraries it found valid answers the same, twice over.
    std::vector<std::string_view> known;
    // The second round starts with known already filled. Its views own no text, so cases has to
    // outlive them.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(IsNrbfTypeName(c.name, known), c.valid) << c.name;
        }
    }
    EXPECT_FALSE(known.empty());
}

TEST(Utf8, OnlyWellFormedSequencesAreValidAndTheRestBecomeReplacements) {
    struct Case {
        std::string text;
        bool valid;
        std::string repaired;
    };
    // Each byte of a broken sequence gets its own replacement here: the cut-off E2 82 gives two.
    // F4 8F BF BF is U+10FFFF, the last code point, so F4 90 is out of range.
    const Case cases[] = {
        {"", true, ""},
        {"plain", true, "plain"},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
        {"a\x80z", false, "a\xEF\xBF\xBDz"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xE0\x80\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"x\xE2\x82", false, "x\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFF\xFE", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(ToValidUtf8(c.text), c.repaired) << c.text;
        EXPECT_TRUE(IsValidUtf8(ToValidUtf8(c.text)));
    }
}

}  // namespace
}  // namespace morvale
