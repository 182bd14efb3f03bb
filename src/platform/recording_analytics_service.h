#pragma once

#include "platform/analytics_service.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvale::platform {

// Keeps the events in memory for tests of the parts that report them. Follows the same
// rule as the real sink: nothing is kept while collection is off.
class RecordingAnalyticsService : public AnalyticsService {
  public:
    struct Event {
        std::string name;
        std::optional<std::string> parameter;
        double value = 0.0;
        std::string userId;

        bool operator==(const Event&) const = default;
    };

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetUserId(std::string_view userId) override;
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, std::string_view parameter, double value) override;

    bool enabled = false;
    std::string userId;
    std::vector<Event> events;
};

}  // namespace morvale::platform
