/*
 * Forwards reports to the one installed receiver and drops them while there is none.
 */
#include "data/analytics_seam.h"

namespace morvale {

namespace {
// Not owned: a receiver must uninstall itself before it is destroyed.
AnalyticsSeam* installed = nullptr;
}

void AnalyticsSeam::Install(AnalyticsSeam* analytics) {
    installed = analytics;
}

void AnalyticsSeam::Uninstall(AnalyticsSeam* analytics) {
    // A receiver that leaves after its successor was installed must not clear the successor.
    if (installed == analytics) {
        installed = nullptr;
    }
}

AnalyticsSeam* AnalyticsSeam::Current() {
    return installed;
}

void AnalyticsSeam::UserId(const std::string& userId) {
    if (installed != nullptr) {
        installed->SetUserId(userId);
    }
}

void AnalyticsSeam::Event(std::string_view eventName) {
    if (installed != nullptr) {
        installed->LogEvent(eventName);
    }
}

void AnalyticsSeam::Stats(std::string_view extra) {
    if (installed != nullptr) {
        installed->SendStats(extra);
    }
}

}  // namespace morvale
