/*
 * Simulates rewarded advertisements on its own clock, _now. LoadRewardedAd tracks each
 * advertisement weakly until Advance brings the clock to its ready time and queues the loaded or
 * failed callback, as the mode decides. Show then holds it in _showing until Advance reaches its
 * end or CloseShowing ends it early. Outcomes go through Queue and run later from
 * DispatchCallbacks, so no advertisement callback runs inside Show or LoadRewardedAd.
 */
#include "platform/simulated_ad_service.h"

#include <algorithm>
#include <utility>

#include "platform/application.h"
#include "platform/time.h"

namespace morvale::platform {

class SimulatedAdService::SimulatedAd : public RewardedAdService::Ad,
                                        public std::enable_shared_from_this<SimulatedAd> {
  public:
    SimulatedAd(SimulatedAdService& service, Callbacks callbacks, double readyAt)
        : service(service), callbacks(std::move(callbacks)), readyAt(readyAt) {}

    void Show() override { service.ShowAd(*this); }

    SimulatedAdService& service;
    Callbacks callbacks;
    double readyAt;
    bool loaded = false;
    // An advertisement is shown at most once.
    bool used = false;
};

std::optional<SimulatedAdService::Mode> SimulatedAdService::ParseMode(std::string_view text) {
    if (text == "ok") {
        return Mode::Ok;
    }
    if (text == "no-fill") {
        return Mode::NoFill;
    }
    if (text == "fail-show") {
        return Mode::FailShow;
    }
    return std::nullopt;
}

void SimulatedAdService::Initialize(std::function<void()> onComplete) {
    if (onComplete) {
        Queue(std::move(onComplete));
    }
}

std::shared_ptr<RewardedAdService::Ad> SimulatedAdService::LoadRewardedAd(std::string_view unitId,
                                                                          Callbacks callbacks) {
    _lastUnitId = std::string(unitId);
    auto ad = std::make_shared<SimulatedAd>(*this, std::move(callbacks), _now + kLoadDelay);
    _loading.push_back(ad);
    return ad;
}

void SimulatedAdService::Queue(std::function<void()> callback) {
    if (!callback) {
        return;
    }
    std::lock_guard lock(_mutex);
    _queue.push_back(std::move(callback));
}

void SimulatedAdService::DispatchCallbacks() {
    if (followEngineClock) {
        // Advancing before the queue is taken lets callbacks that come due now run in this same
        // call.
        Advance(static_cast<double>(Time::unscaledTime()) - _now);
    }
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(_mutex);
        // Callbacks run outside the lock, so one that queues another cannot deadlock; the new one
        // waits for the next dispatch.
        due.swap(_queue);
    }
    for (auto& callback : due) {
        callback();
    }
}

void SimulatedAdService::Advance(double realSeconds) {
    if (realSeconds > 0) {
        _now += realSeconds;
    }
    for (auto& weak : _loading) {
        std::shared_ptr<SimulatedAd> ad = weak.lock();
        if (!ad || _now < ad->readyAt) {
            continue;
        }
        // The mode is read when the load comes due, not when it was requested. FailShow still
        // loads and fails only in ShowAd.
        if (_mode == Mode::NoFill) {
            Queue(ad->callbacks.failedToLoad);
        } else {
            ad->loaded = true;
            Queue(ad->callbacks.loaded);
        }
        weak.reset();
    }
    std::erase_if(_loading, [](const std::weak_ptr<SimulatedAd>& weak) { return weak.expired(); });
    if (_showing && _now >= _showEnds) {
        Finish(true);
    }
}

void SimulatedAdService::ShowAd(SimulatedAd& ad) {
    // A refused show leaves `used` unset, so an advertisement refused because another was on
    // screen can be shown later.
    if (!ad.loaded || ad.used || _showing || _mode == Mode::FailShow) {
        Queue(ad.callbacks.failedToShow);
        return;
    }
    ad.used = true;
    _showing = ad.shared_from_this();
    _showEnds = _now + kAdLength;
    if (_pauseDuringAd) {
        Application::NotifyPause(true);
    }
}

double SimulatedAdService::SecondsLeft() const {
    return _showing ? std::max(0.0, _showEnds - _now) : 0.0;
}

void SimulatedAdService::CloseShowing() {
    if (_showing) {
        Finish(false);
    }
}

void SimulatedAdService::Finish(bool rewarded) {
    // The local keeps the advertisement alive while its callbacks are copied into the queue, even
    // if the caller has dropped its handle.
    std::shared_ptr<SimulatedAd> ad = std::move(_showing);
    _showing.reset();
    // Only a full run earns the reward, and it is queued ahead of closed.
    if (rewarded) {
        Queue(ad->callbacks.rewardEarned);
    }
    Queue(ad->callbacks.closed);
    if (_pauseDuringAd) {
        Application::NotifyPause(false);
    }
}

}  // namespace morvale::platform
