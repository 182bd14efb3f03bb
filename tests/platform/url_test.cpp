/*
 * Checks percent-encoding of single values and the building of query strings on top of it. A table
 * pairs raw input with its encoded form, and the builder test chains calls on one Url and compares
 * the final string.
 */
#include "platform/url.h"

#include <gtest/gtest.h>

#include <string>

namespace morvale::platform {
namespace {

struct EncodeCase {
    // A std::string can hold a zero byte, which the "a\0b" case needs along with its explicit
    // length of 3.
    std::string in;
    std::string out;
};

TEST(Url, EncodesEverythingButTheUnreservedCharacters) {
    const EncodeCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"8F14E45F-CEEA-467A-9575-7C3D3A1F2B6E", "8F14E45F-CEEA-467A-9575-7C3D3A1F2B6E"},  // a player id
        {"0.1.0", "0.1.0"},
        {"a b", "a%20b"},
        {"x&type=quit", "x%26type%3Dquit"},
        {"?#/%+", "%3F%23%2F%25%2B"},
        {"../etc", "..%2Fetc"},
        {"\r\n", "%0D%0A"},
        {std::string("a\0b", 3), "a%00b"},
        {"\x7F", "%7F"},
        {"\xC3\xA9", "%C3%A9"},  // é, one escape per byte, upper-case hex
        {"\xFF", "%FF"},
    };
    for (const EncodeCase& c : cases) {
        EXPECT_EQ(Url::Encode(c.in), c.out) << "input: " << c.in;
    }
}

TEST(Url, BuilderStartsTheQueryOnceAndEncodesOnlyValues) {
    Url url("http://data.example/stats.php");
    // The & inside "A&B" becomes %26, while Raw adds its & and = untouched.
    url.Query("app", "and.p1").Query("user_id", "A&B").Query("duration", int64_t{125}).Raw("&type=quit");
    EXPECT_EQ(url.str(), "http://data.example/stats.php?app=and.p1&user_id=A%26B&duration=125&type=quit");

    // A base that already has a ? gets its next parameter after an &.
    EXPECT_EQ(Url("http://host/s.php?x=1").Query("level", 0).str(), "http://host/s.php?x=1&level=0");
    EXPECT_EQ(Url("http://host/s.php").Query("n", int64_t{-3}).str(), "http://host/s.php?n=-3");
}

}  // namespace
}  // namespace morvale::platform
