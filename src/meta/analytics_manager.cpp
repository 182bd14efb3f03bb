#include "meta/analytics_manager.h"

#include "core/singleton.h"

namespace morvale {

platform::Ref<AnalyticsManager> AnalyticsManager::Instance;

void AnalyticsManager::Awake() {
    SetupSingleton(this, Instance, true);
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    (void)userId;
}

void AnalyticsManager::LogEvent(std::string_view eventName) {
    (void)eventName;
}

void AnalyticsManager::LogEvent(std::string_view eventName, std::string_view parameter, double value) {
    (void)eventName;
    (void)parameter;
    (void)value;
}

void AnalyticsManager::SendStats(std::string_view extra) {
    (void)extra;
}

}  // namespace morvale
