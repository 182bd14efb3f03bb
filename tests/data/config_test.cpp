#include "data/config.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace morvale {
namespace {

// A user id from a damaged or edited save can not add parameters or change the path.
TEST(Config, AddressesEncodeTheirValuesAndKeepTheGamesOwnExtra) {
    platform::Engine engine;
    Config::SetBackendUrl("https://data.example/p1/");
    EXPECT_EQ(Config::GetSettingsURL("ABC-123"),
              std::string("https://data.example/p1/settings.php?app=and.p1&user_id=ABC-123&ver=") +
                  MORVALE_VERSION);
    EXPECT_EQ(
        Config::GetStatsURL("x&type=invoke/../", 1, 2, 3, "&type=quit"),
        std::string("https://data.example/p1/stats.php?app=and.p1&user_id=x%26type%3Dinvoke%2F..%2F&ver=") +
            MORVALE_VERSION + "&duration=1&level=2&workers=3&type=quit");
    EXPECT_EQ(Config::GetAdUnitId(true), "ca-app-pub-3940256099942544/5224354917");
    Config::SetLiveAdUnitId("live-unit");
    EXPECT_EQ(Config::GetAdUnitId(), "live-unit");
    Config::SetLiveAdUnitId("");
}

}  // namespace
}  // namespace morvale
