#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace morvale::platform {

// The rewarded-advertisement service as the game sees it. An advertisement object is created for
// a unit id with its five callbacks and loads at once; when loaded it may be shown once. The
// service may report from its own threads: it queues every callback and runs it only from
// DispatchCallbacks, which the game calls once per frame on the main thread.
class RewardedAdService {
  public:
    struct Callbacks {
        std::function<void()> loaded;
        std::function<void()> failedToLoad;
        std::function<void()> failedToShow;
        std::function<void()> rewardEarned;
        std::function<void()> closed;
    };

    // One advertisement. Dropping the handle forgets it, but an advertisement on screen still
    // reports its reward and its close.
    class Ad {
      public:
        virtual ~Ad() = default;
        virtual void Show() = 0;
    };

    virtual ~RewardedAdService() = default;

    // Where the platform can, the application is paused while an advertisement is on screen.
    virtual void SetPauseAppDuringAd(bool pause) = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    // Creates an advertisement for the unit and requests it with the default request.
    virtual std::shared_ptr<Ad> LoadRewardedAd(std::string_view unitId, Callbacks callbacks) = 0;
    // Runs the callbacks that came in since the last call, in the order they came.
    virtual void DispatchCallbacks() = 0;
};

}  // namespace morvale::platform
