#pragma once

#include "data/ads_settings_data.h"
#include "data/reward_data.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace morvale {

class UIAd;

// Decides when the advertisement teaser pops up between waves and what it offers: now and then
// (a random wait between the settings' bounds) and only while no wave runs, an advertisement is
// loaded, the tutorial is over and no teaser shows. It offers a worker (rarely, with a cooldown),
// else drops, else bolts worth a few waves.
class AdsController : public platform::Component {
  public:
    platform::Ref<UIAd> adBasic;

    bool isRunning() const { return _running; }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void StartAdTimer();
    // Whether a teaser may be offered now.
    bool CanOffer() const;
    // What a teaser offers now, by the settings.
    RewardData ChooseReward() const;

  private:
    platform::Routine CheckForAds();

    bool _isActive = false;
    AdsSettingsData _settings;
    bool _running = false;
};

}  // namespace morvale
