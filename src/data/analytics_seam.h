#pragma once

#include <string>
#include <string_view>

namespace morvale {

// What the economy, the battlefield and the waves report to analytics without knowing the
// analytics manager. The analytics manager installs itself from its waking to its destruction;
// without one nothing is reported.
class AnalyticsSeam {
  public:
    virtual ~AnalyticsSeam() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(std::string_view eventName) = 0;
    // Fire-and-forget usage statistics for the data server.
    virtual void SendStats(std::string_view extra) = 0;

    static void Install(AnalyticsSeam* analytics);
    // Only the installed one uninstalls.
    static void Uninstall(AnalyticsSeam* analytics);
    static AnalyticsSeam* Current();

    // The reports with the fallback above, for the callers.
    static void UserId(const std::string& userId);
    static void Event(std::string_view eventName);
    static void Stats(std::string_view extra);
};

}  // namespace morvale
