#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/analytics_seam.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace morvale {

namespace platform {
class AnalyticsService;
class HttpClient;
class LocalAnalyticsService;
}  // namespace platform

// Reports named events to the analytics service and short usage statistics to the data
// server. Persists across scene loads; the first one wins.
class AnalyticsManager : public platform::Component, public AnalyticsSeam {
  public:
    static platform::Ref<AnalyticsManager> Instance;

    // A report nobody waits for still gets this long before it is given up.
    static constexpr double kStatsTimeout = 10.0;

    // Set by whoever builds the manager, before it wakes. Without a client (or without a server
    // URL) no report is sent; without a service the events go to "analytics.jsonl" in the
    // persistent data folder.
    platform::HttpClient* http = nullptr;
    platform::AnalyticsService* service = nullptr;

    AnalyticsManager();
    ~AnalyticsManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetUserId(const std::string& userId) override;
    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, std::string_view parameter, double value);
    // Fire-and-forget: the answer, and any failure, are ignored.
    void SendStats(std::string_view extra) override;

  private:
    platform::Routine AutoSendStats();

    float _statsTimer = 60;
    std::unique_ptr<platform::LocalAnalyticsService> _localService;
};

}  // namespace morvale
