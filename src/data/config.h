#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvale {

// The game's fixed settings: server endpoints, file names, application and advertisement ids.
// The data server base URL and the live advertisement unit id are settings the program gives
// at start; everything else is a constant.
class Config {
  public:
    static constexpr std::string_view endpoint_settings = "settings.php";
    static constexpr std::string_view endpoint_stats = "stats.php";
    static constexpr std::string_view android_market_id = "com.korvut.p1";
    static constexpr std::string_view android_game_id = "and.p1";
    static constexpr std::string_view savedata_file = "morvale.dat";
    static constexpr std::string_view json_file = "data.json";
    static constexpr bool test_ads = false;
    // The advertisement service's published test unit for rewarded advertisements.
    static constexpr std::string_view test_ad_unit_id = "ca-app-pub-3940256099942544/5224354917";
    static constexpr int32_t version_required = 11;

    // The data server base URL, ending in "/"; empty when none was given, and then the game
    // sends no request at all. Kept with the current engine's application facts.
    static const std::string& backend_url();
    static void SetBackendUrl(std::string url);

    static const std::string& live_ad_unit_id();
    static void SetLiveAdUnitId(std::string unitId);

    static std::string GetAppVer();
    static std::string GetAppId();
    // The test unit while testing advertisements, else the live one.
    static std::string GetAdUnitId(bool testAds = test_ads);

    // Each query value is percent-encoded, so a user id or version read from a file can never
    // add a parameter or change the path; a GUID and plain numbers pass through unchanged.
    static std::string GetSettingsURL(std::string_view userId);
    // `extra` is the game's own text (such as "&type=quit") and is appended as it is.
    static std::string GetStatsURL(std::string_view userId, int64_t duration, int64_t level, int64_t workers,
                                   std::string_view extra);
};

}  // namespace morvale
