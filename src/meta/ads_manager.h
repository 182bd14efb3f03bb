#pragma once

#include <memory>

#include "data/advertisement_status.h"
#include "data/reward_data.h"
#include "meta/ad_type.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/rewarded_ad_service.h"
#include "platform/routine.h"
#include "platform/routine_handle.h"

namespace morvale {

// The game's one contact with the rewarded-advertisement service. It keeps one advertisement
// loaded, shows it when a place that offers one asks, and turns the service's reports into
// "Ad.Loaded", "Ad.Watched", "Ad.Closed", "Ad.FailedToLoad" and "Ad.FailedToShow", each carrying
// the type of the advertisement last shown. After a close or a failure it waits 10 s of game time
// and loads again, without limit. A single instance of the game scene.
class AdsManager : public platform::Component, public AdvertisementStatus {
  public:
    static platform::Ref<AdsManager> Instance;

    // The program's advertisement service, set before the game scene is built; without one no
    // advertisement is ever offered.
    static platform::RewardedAdService* defaultService;
    // This manager's service; taken from defaultService when it wakes unless set before.
    platform::RewardedAdService* service = nullptr;

    bool IsAvailable() const { return _isAvailable; }
    bool IsWatching() const { return _isWatching; }
    bool IsShowingAd() const override { return _isWatching; }
    AdType adType() const { return _adType; }
    AdState state() const { return _state; }
    float waitBeforeNextLoad() const { return _waitBeforeNextLoad; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowAd(AdType adType);
    // Pays a reward: a worker (the "workers" upgrade one level up, free), drops, bolts, a badge,
    // each shown in the reward popup.
    static void GiveReward(const RewardData& rewardData);
    // Seconds of game time since the last worker paid. The manager starts from the save's date of
    // the last one (a worker paid two minutes before the game was closed is two minutes old), and
    // counts game time from there, so a teaser's cooldown is time played, not time on the wall.
    double SecondsSinceWorkerReward() const;

    void LoadAd();
    void HandleAd(AdState state);

  private:
    platform::Routine WaitAndLoadAd();

    // The game time of the last worker paid, as far as this manager knows.
    double _workerRewardTime = 0.0;
    bool _isAvailable = false;
    bool _isWatching = false;
    float _waitBeforeNextLoad = 10.0f;
    std::shared_ptr<platform::RewardedAdService::Ad> rewardedAd;
    AdType _adType = AdType::Basic;
    AdState _state = AdState::None;
    platform::RoutineHandle _waitRoutine;
    // Reports of advertisements made by an earlier manager must not reach this one.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace morvale
