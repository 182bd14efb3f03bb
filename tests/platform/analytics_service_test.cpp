/*
 * Exercises two analytics services: one that appends events as JSON lines to a file, and one that
 * keeps them in memory. The file tests write through LocalAnalyticsService into a folder of their
 * own and parse the log back with Lines, so a line that isn't valid JSON fails the test by
 * throwing. In both services events are dropped until collection is switched on, while a user id
 * set earlier is kept.
 */
#include "platform/local_analytics_service.h"

#include "platform/recording_analytics_service.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace morvale::platform {
namespace {

// "2026-01-02T03:04:05.678Z": digits where the pattern has 9, the rest as it stands.
bool IsUtcTimestamp(const std::string& text) {
    const std::string pattern = "9999-99-99T99:99:99.999Z";
    // Equal sizes are what keep text[i] in range in the loop.
    if (text.size() != pattern.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        bool fits = pattern[i] == '9' ? text[i] >= '0' && text[i] <= '9' : text[i] == pattern[i];
        if (!fits) {
            return false;
        }
    }
    return true;
}

class LocalAnalyticsServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture don't read each other's
        // logs.
        folder = std::filesystem::temp_directory_path() /
                 ("morvale_analytics_" +
                  std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left; old lines would be appended to and
        // counted.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<nlohmann::json> Lines() const {
        std::vector<nlohmann::json> lines;
        // A missing log reads as no lines. Line breaks inside texts are escaped in the log, so
        // getline splits it just between events.
        std::ifstream in(folder / "analytics.jsonl", std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::json::parse(line));  // throws, and so fails, on a broken line
        }
        return lines;
    }

    std::filesystem::path folder;
};

TEST_F(LocalAnalyticsServiceTest, AppendsOneObjectPerEventOnceCollectionIsOn) {
    {
        // The block ends the first service before the second one opens the same log.
        LocalAnalyticsService service(folder);
        service.LogEvent("before_enable");
        // Set while collection is still off, yet the login line carries it. The second service
        // starts without an id, so its line has null there.
        service.SetUserId("8F14E45F-CEEA-467A-9575-7C3D3A1F2B6E");
        service.SetAnalyticsCollectionEnabled(true);
        service.LogEvent(AnalyticsService::EventLogin);
        service.LogEvent("claim_daily", "daily", 3);
    }
    {
        // A later run appends to what the earlier one wrote.
        LocalAnalyticsService service(folder);
        service.SetAnalyticsCollectionEnabled(true);
        service.LogEvent("tutorial", "complete", 0.25);
        service.SetAnalyticsCollectionEnabled(false);
        service.LogEvent("after_disable");
    }

    auto lines = Lines();
    // Five events were logged; before_enable and after_disable leave no line.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "login");
    EXPECT_TRUE(lines[0]["parameter"].is_null());
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_EQ(lines[0]["user_id"], "8F14E45F-CEEA-467A-9575-7C3D3A1F2B6E");
    EXPECT_EQ(lines[1]["name"], "claim_daily");
    EXPECT_EQ(lines[1]["parameter"], "daily");
    EXPECT_EQ(lines[1]["value"].get<double>(), 3.0);
    EXPECT_EQ(lines[2]["value"].get<double>(), 0.25);
    EXPECT_TRUE(lines[2]["user_id"].is_null());
    for (const auto& line : lines) {
        EXPECT_TRUE(IsUtcTimestamp(line["time"].get<std::string>())) << line.dump();
    }
}

// A very long game keeps the log to its size: the full file becomes the older half and a new
// one begins, every line of both whole, the newest event last in the current file.
TEST_F(LocalAnalyticsServiceTest, TheLogIsKeptToItsSizeByHandingTheFullFileToTheOlderHalf) {
    // Small enough to be filled many times over: 600 lines with a 24-character time in each come
    // to more than 14,000 bytes.
    constexpr std::uintmax_t kCap = 2000;
    const std::filesystem::path older = folder / "analytics.jsonl.1";
    // The second run begins with a partly filled file, whose size has to count towards the cap.
    // Values are 0 to 299, then 1000 to 1299, so they rise across both runs and show the order of
    // the lines.
    for (int run = 0; run < 2; ++run) {
        LocalAnalyticsService service(folder, kCap);
        service.SetAnalyticsCollectionEnabled(true);
        for (int i = 0; i < 300; ++i) {
            service.LogEvent("wave_start", "wave", run * 1000 + i);
            // Checked after each event, since a file over its size for a moment would go unnoticed
            // at the end. file_size throws if there is no current file.
            ASSERT_LE(std::filesystem::file_size(folder / "analytics.jsonl"), kCap) << i;
        }
    }
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), kCap);
    std::ifstream in(older, std::ios::binary);
    // Lies below the first value, 0. After the loop it holds the last value of the older file,
    // which the current file has to exceed.
    double previous = -1;
    for (std::string line; std::getline(in, line);) {
        const double value = nlohmann::json::parse(line)["value"].get<double>();
        EXPECT_GT(value, previous);
        previous = value;
    }
    const auto lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines.front()["value"].get<double>(), previous)
        << "the current file goes on where the older ends";
    EXPECT_EQ(lines.back()["value"].get<double>(), 1299.0);
}

TEST_F(LocalAnalyticsServiceTest, EscapesTextSoEveryLineStaysValidJson) {
    struct Case {
        std::string in;
        std::string read;  // as a JSON reader gives it back
    };
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD, the replacement character
    // A sequence that is cut short becomes one replacement, where ToValidUtf8 gives one for each
    // byte: E4 B8 before x gives one. Bytes that can't belong together are replaced one by one, so
    // ED A0 80 gives three. The text with a zero byte needs its length of 7, or the string would
    // end at "nul". The b is added apart because \xFFb would be read as one escape.
    const Case cases[] = {
        {R"(say "hi")", R"(say "hi")"},
        {R"(C:\saves\)", R"(C:\saves\)"},
        {"line\nbreak\r\ttab", "line\nbreak\r\ttab"},
        {std::string("nul\0x\x01\x1F", 7), std::string("nul\0x\x01\x1F", 7)},
        {"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},  // kept as it is
        {std::string("a\xFF") + "b", "a" + bad + "b"},                                     // a stray byte
        {"\xC3", bad},                                // cut short at the end
        {std::string("\xE4\xB8") + "x", bad + "x"},   // one broken character, one replacement
        {"\xC0\xAF", bad + bad},                      // an overlong "/"
        {"\xED\xA0\x80", bad + bad + bad},            // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", bad + bad + bad + bad},  // past U+10FFFF
    };
    LocalAnalyticsService service(folder);
    service.SetAnalyticsCollectionEnabled(true);
    for (const Case& c : cases) {
        // The same text goes through all three text fields, so one that is written without
        // escaping shows up.
        service.SetUserId(c.in);
        service.LogEvent(c.in, c.in, 1);
    }

    auto lines = Lines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], cases[i].read) << "case " << i;
        EXPECT_EQ(lines[i]["parameter"], cases[i].read) << "case " << i;
        EXPECT_EQ(lines[i]["user_id"], cases[i].read) << "case " << i;
    }
}

// JSON has no form for NaN or infinity, and a bare nan would make the whole line unreadable. Large
// finite numbers such as 1e300 must come back exactly.
TEST_F(LocalAnalyticsServiceTest, NumbersJsonCannotHoldBecomeNull) {
    LocalAnalyticsService service(folder);
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("x", "nan", std::nan(""));
    service.LogEvent("x", "inf", -std::numeric_limits<double>::infinity());
    service.LogEvent("x", "big", 1e300);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0]["value"].is_null());
    EXPECT_TRUE(lines[1]["value"].is_null());
    EXPECT_EQ(lines[2]["value"].get<double>(), 1e300);
}

TEST_F(LocalAnalyticsServiceTest, AnUnwritableFolderLosesTheEventQuietly) {
    std::filesystem::path missing = folder / "no" / "such" / "folder";
    std::filesystem::path notAFolder = folder / "file";
    // The temporary stream closes at the end of the statement, so the file is there before the
    // loop. It stands where the service expects a folder.
    std::ofstream(notAFolder) << "x";
    for (const auto& place : {missing, notAFolder}) {
        LocalAnalyticsService service(place);
        service.SetAnalyticsCollectionEnabled(true);
        EXPECT_NO_THROW(service.LogEvent("wave_start"));
        // The service doesn't create the missing folders either.
        EXPECT_FALSE(std::filesystem::exists(service.path()));
    }
}

TEST(RecordingAnalyticsService, KeepsEventsOnlyWhileCollectionIsOn) {
    RecordingAnalyticsService service;
    service.LogEvent("dropped");
    service.SetUserId("U1");
    service.SetAnalyticsCollectionEnabled(true);
    service.LogEvent("wave_start");
    service.LogEvent("quest_claim", "build_huts", 2);
    using Event = RecordingAnalyticsService::Event;
    // An event without a number is kept as 0.0 here, where the log file has null. The first event
    // is absent, and U1 was set before collection began.
    EXPECT_EQ(service.events, (std::vector<Event>{{"wave_start", std::nullopt, 0.0, "U1"},
                                                  {"quest_claim", "build_huts", 2.0, "U1"}}));
}

}  // namespace
}  // namespace morvale::platform
