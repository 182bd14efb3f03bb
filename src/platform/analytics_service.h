#pragma once

#include <string_view>

namespace morvale::platform {

// The analytics event service as the game sees it: named events, optionally with one
// numeric parameter, tagged with the player's id. Where the events go is the
// implementation's business.
class AnalyticsService {
  public:
    // The service's predefined event for a player starting a session.
    static constexpr std::string_view EventLogin = "login";

    virtual ~AnalyticsService() = default;

    // Until collection is switched on, events are dropped, not held back.
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::string_view parameter, double value) = 0;
};

}  // namespace morvale::platform
