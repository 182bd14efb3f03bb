#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rewarded_ad_service.h"

namespace morvale::platform {

// A local stand-in for the advertisement network with the real one's life cycle. An
// advertisement loads a short real-time delay after it was requested; shown, it is a full-screen
// placeholder that counts down and pays the reward when the count ends; the player may close it
// early with its close button, which pays nothing. The mode makes every load fail (no-fill) or
// every show fail, for players who want no advertisements and for tests.
//
// Its clock is the engine's real time (in a headless run the simulated one, so runs stay
// deterministic).
class SimulatedAdService : public RewardedAdService {
  public:
    enum class Mode { Ok, NoFill, FailShow };

    static constexpr double kLoadDelay = 1.5;
    static constexpr double kAdLength = 5.0;

    // "ok", "no-fill", "fail-show"; none for anything else.
    static std::optional<Mode> ParseMode(std::string_view text);

    explicit SimulatedAdService(Mode mode = Mode::Ok) : _mode(mode) {}

    Mode mode() const { return _mode; }
    void SetMode(Mode mode) { _mode = mode; }

    void SetPauseAppDuringAd(bool pause) override { _pauseDuringAd = pause; }
    bool pausesAppDuringAd() const { return _pauseDuringAd; }
    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<Ad> LoadRewardedAd(std::string_view unitId, Callbacks callbacks) override;
    void DispatchCallbacks() override;

    // With it, each dispatch first brings the service's clock to the engine's real time; tests
    // that drive the service without an engine switch it off and call Advance.
    bool followEngineClock = true;
    // Moves the service's clock on by this many real seconds.
    void Advance(double realSeconds);

    // The placeholder on screen: whether one shows, the seconds left on its countdown, and its
    // close button (closing early pays nothing).
    bool IsShowing() const { return _showing != nullptr; }
    double SecondsLeft() const;
    void CloseShowing();
    // The unit id of the last request.
    const std::string& lastUnitId() const { return _lastUnitId; }

  private:
    class SimulatedAd;
    friend class SimulatedAd;

    void Queue(std::function<void()> callback);
    void ShowAd(SimulatedAd& ad);
    void Finish(bool rewarded);

    Mode _mode;
    bool _pauseDuringAd = false;
    double _now = 0.0;
    std::string _lastUnitId;
    std::optional<std::function<void()>> _initialized;
    // Advertisements still loading, by weak reference: a dropped one never reports.
    std::vector<std::weak_ptr<SimulatedAd>> _loading;
    // The one on screen is held until it closes.
    std::shared_ptr<SimulatedAd> _showing;
    double _showEnds = 0.0;
    std::mutex _mutex;
    std::deque<std::function<void()>> _queue;
};

}  // namespace morvale::platform
