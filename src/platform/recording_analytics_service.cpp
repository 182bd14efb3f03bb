/*
 * Appends each accepted event to a public list, stamped with the user id set at that moment, so a
 * later SetUserId leaves earlier events unchanged.
 */
#include "platform/recording_analytics_service.h"

namespace morvale::platform {

void RecordingAnalyticsService::SetAnalyticsCollectionEnabled(bool on) {
    enabled = on;
}

void RecordingAnalyticsService::SetUserId(std::string_view id) {
    userId = std::string(id);
}

void RecordingAnalyticsService::LogEvent(std::string_view name) {
    if (enabled) {
        // nullopt keeps this distinct from an event logged with an empty parameter name.
        events.push_back({std::string(name), std::nullopt, 0.0, userId});
    }
}

void RecordingAnalyticsService::LogEvent(std::string_view name, std::string_view parameter, double value) {
    if (enabled) {
        events.push_back({std::string(name), std::string(parameter), value, userId});
    }
}

}  // namespace morvale::platform
