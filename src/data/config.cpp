/*
 * Gives out the program's settings and builds the request addresses for the data server. The base
 * URL is kept by the platform's application object and the live advertisement unit in a static
 * here. Both addresses begin with the same three parameters and differ in endpoint and in what
 * follows.
 */
#include "data/config.h"

#include <utility>

#include "platform/application.h"
#include "platform/url.h"

namespace morvale {
namespace {

// A static inside a function is built at first use, so no other file's static initialisation can
// come too early for it.
std::string& LiveAdUnit() {
    static std::string unitId;
    return unitId;
}

platform::Url BaseQuery(std::string_view endpoint, std::string_view userId) {
    // Joined without a separator, which is why the base must end in "/".
    platform::Url url(Config::backend_url() + std::string(endpoint));
    url.Query("app", Config::GetAppId()).Query("user_id", userId).Query("ver", Config::GetAppVer());
    return url;
}

}  // namespace

const std::string& Config::backend_url() {
    return platform::Application::dataServerUrl();
}

void Config::SetBackendUrl(std::string url) {
    platform::Application::SetDataServerUrl(std::move(url));
}

const std::string& Config::live_ad_unit_id() {
    return LiveAdUnit();
}

void Config::SetLiveAdUnitId(std::string unitId) {
    LiveAdUnit() = std::move(unitId);
}

std::string Config::GetAppVer() {
    return std::string(platform::Application::version());
}

std::string Config::GetAppId() {
    return std::string(android_game_id);
}

std::string Config::GetAdUnitId(bool testAds) {
    return testAds ? std::string(test_ad_unit_id) : live_ad_unit_id();
}

std::string Config::GetSettingsURL(std::string_view userId) {
    return BaseQuery(endpoint_settings, userId).str();
}

std::string Config::GetStatsURL(std::string_view userId, int64_t duration, int64_t level, int64_t workers,
                                std::string_view extra) {
    platform::Url url = BaseQuery(endpoint_stats, userId);
    // The raw text goes last and must bring its own "&", as "&type=quit" does.
    url.Query("duration", duration).Query("level", level).Query("workers", workers).Raw(extra);
    return url.str();
}

}  // namespace morvale
