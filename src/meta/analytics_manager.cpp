/*
 * Sends the game's analytics by two routes: named events go to an analytics service, and a line of
 * play statistics goes to the backend over HTTP. Awake makes this object the one reached through
 * AnalyticsSeam and falls back to a local service if none was given; Start logs the login and
 * begins the periodic statistics. Other code calls LogEvent and SendStats whenever something
 * happens.
 */
#include "meta/analytics_manager.h"

#include <cmath>
#include <cstdint>

#include "core/singleton.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/level_snapshot_source.h"
#include "platform/application.h"
#include "platform/http_client.h"
#include "platform/local_analytics_service.h"
#include "platform/wait.h"

namespace morvale {

namespace {

// Truncated to whole seconds. A play time read from a damaged save may be no number at all or
// far beyond any real one; it is reported as 0 rather than converted.
int64_t WholeSeconds(float seconds) {
    // The limit lies just under the largest int64_t, about 9.22e18; converting a float beyond
    // that, or one that is not a number, is undefined in C++.
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.0e18f) {
        return 0;
    }
    return static_cast<int64_t>(seconds);
}

}  // namespace

platform::Ref<AnalyticsManager> AnalyticsManager::Instance;

AnalyticsManager::AnalyticsManager() = default;
AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::Awake() {
    if (!SetupSingleton(this, Instance, true)) {
        // Leaves before the seam is installed, so an instance that was turned down does not take
        // the place of the accepted one.
        return;
    }
    AnalyticsSeam::Install(this);
    if (service == nullptr) {
        _localService =
            std::make_unique<platform::LocalAnalyticsService>(platform::Application::persistentDataPath());
        service = _localService.get();
    }
}

void AnalyticsManager::Start() {
    service->SetAnalyticsCollectionEnabled(true);
    service->LogEvent(platform::AnalyticsService::EventLogin);
    StartCoroutine(AutoSendStats());
}

void AnalyticsManager::OnDestroy() {
    AnalyticsSeam::Uninstall(this);
}

platform::Routine AnalyticsManager::AutoSendStats() {
    for (;;) {
        // Waits in real time, so statistics go on while game time is stopped. The wait comes
        // first: nothing is sent at the start.
        co_await platform::WaitForSecondsRealtime(_statsTimer);
        SendStats("&type=invoke");
    }
}

void AnalyticsManager::SetUserId(const std::string& userId) {
    if (service != nullptr) {
        service->SetUserId(userId);
    }
}

void AnalyticsManager::LogEvent(std::string_view eventName) {
    if (service != nullptr) {
        service->LogEvent(eventName);
    }
}

void AnalyticsManager::LogEvent(std::string_view eventName, std::string_view parameter, double value) {
    if (service != nullptr) {
        service->LogEvent(eventName, parameter, value);
    }
}

void AnalyticsManager::SendStats(std::string_view extra) {
    // Without an HTTP client or a backend address the statistics are dropped, not queued; events
    // sent through LogEvent are unaffected.
    if (http == nullptr || Config::backend_url().empty()) {
        return;
    }
    // These defaults are what is sent when there is no data manager; the worker count also stays 0
    // while no level source is set.
    std::string userId;
    int64_t duration = 0;
    int64_t level = 0;
    int64_t workers = 0;
    if (DataManager* dataManager = DataManager::Instance.Get()) {
        userId = dataManager->data.userId.value_or("");
        duration = WholeSeconds(dataManager->data.timeTotal);
        level = dataManager->data.wave;
        if (const LevelSnapshotSource* source = dataManager->levelSource()) {
            workers = source->WorkerCount();
        }
    }
    // The extra text is passed on as given, so callers supply it as a query part with its own "&",
    // as in "&type=invoke". The result of the request is not looked at.
    http->Get(Config::GetStatsURL(userId, duration, level, workers, extra), kStatsTimeout);
}

}  // namespace morvale
