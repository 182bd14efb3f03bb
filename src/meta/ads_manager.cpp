/*
 * Runs the cycle of loading, showing and reloading a rewarded advertisement, and pays rewards.
 * Start initialises the service, and its completion calls LoadAd; from then on the service's
 * reports arrive through Update and all end in HandleAd, which updates the flags, starts the next
 * load and tells the broker and analytics. GiveReward is separate from this cycle: nothing here
 * calls it, and it works without a manager. The callbacks share the _alive flag, which OnDestroy
 * clears.
 */
#include "meta/ads_manager.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/analytics_manager.h"
#include "meta/reward_popup_seam.h"
#include "platform/date_time.h"
#include "platform/time.h"
#include "platform/wait.h"

namespace morvale {

platform::Ref<AdsManager> AdsManager::Instance;
platform::RewardedAdService* AdsManager::defaultService = nullptr;

void AdsManager::Awake() {
    SetupSingleton(this, Instance, false);
    // A service assigned before waking is kept; the program's default merely fills the gap.
    if (service == nullptr) {
        service = defaultService;
    }
}

void AdsManager::OnEnable() {
    // Without a service nothing is ever shown, and the manager has nothing to tell.
    if (DataManager::Instance && service != nullptr) {
        DataManager::Instance->RegisterAdvertisementStatus(this);
    }
}

void AdsManager::OnDisable() {
    if (DataManager::Instance) {
        DataManager::Instance->UnregisterAdvertisementStatus(this);
    }
}

void AdsManager::OnDestroy() {
    // A report of this manager's advertisements that comes in later finds nobody.
    *_alive = false;
}

void AdsManager::Start() {
    const double now = platform::Time::time();
    // With no save the last worker counts as paid a billion seconds ago, so a cooldown of ordinary
    // length has passed.
    _workerRewardTime = now - 1e9;
    if (const SaveData* save = DataManager::CurrentSave()) {
        // A worker paid 120 s ago, with game time at 5, gives -115, and SecondsSinceWorkerReward
        // returns 120 at once. A saved date in the future, as after the clock was set back, is
        // taken as just now.
        _workerRewardTime = now - std::max(0.0, platform::DateTime::Now().SecondsSince(save->workerReward));
    }
    if (service == nullptr) {
        return;
    }
    service->SetPauseAppDuringAd(true);
    std::weak_ptr<bool> alive = _alive;
    service->Initialize([this, alive] {
        // Two tests are needed: the lock fails once the manager's memory is gone, and the flag is
        // false when it was destroyed but the object still exists.
        if (auto live = alive.lock(); live && *live) {
            LoadAd();
        }
    });
}

void AdsManager::Update() {
    // The service's reports reach the game here, on the main thread, once per frame.
    if (service != nullptr) {
        service->DispatchCallbacks();
    }
}

void AdsManager::LoadAd() {
    if (service == nullptr) {
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    // Makes one callback per state. The weak pointer is copied into it, so a late report neither
    // keeps the manager's flag alive nor touches a destroyed manager.
    auto report = [this, alive](AdState state) {
        return [this, alive, state] {
            if (auto live = alive.lock(); live && *live) {
                HandleAd(state);
            }
        };
    };
    platform::RewardedAdService::Callbacks callbacks{
        .loaded = report(AdState::Loaded),
        .failedToLoad = report(AdState::FailedToLoad),
        .failedToShow = report(AdState::FailedToShow),
        .rewardEarned = report(AdState::Watched),
        .closed = report(AdState::Closed),
    };
    rewardedAd = service->LoadRewardedAd(Config::GetAdUnitId(), std::move(callbacks));
}

// The flags and the type are set before showing, because a failure can be handled within this
// call: HandleAd sends _adType with its event, and the routine it starts clears both flags. Set
// afterwards, _isWatching would stay true.
void AdsManager::ShowAd(AdType adType) {
    _isAvailable = false;
    _isWatching = true;
    _adType = adType;
    if (rewardedAd) {
        rewardedAd->Show();
    } else {
        // Nothing was ever loaded: report it the way the service would.
        HandleAd(AdState::FailedToShow);
    }
}

void AdsManager::HandleAd(AdState state) {
    _state = state;
    switch (state) {
        case AdState::Watched:
            if (AnalyticsManager::Instance) {
                AnalyticsManager::Instance->SendStats("&type=watched_ad");
            }
            // The next one loads while this one is still on screen.
            LoadAd();
            break;
        case AdState::Loaded:
            _isAvailable = true;
            break;
        case AdState::Closed:
        case AdState::FailedToLoad:
        case AdState::FailedToShow:
            _waitRoutine = StartCoroutine(WaitAndLoadAd());
            break;
        case AdState::None:
            break;
    }
    // The event goes out after the switch, so a listener to "Ad.Loaded" already finds IsAvailable
    // true.
    std::string name(AdStateName(state));
    EventBroker::ExecuteEvent<AdType>(std::string(events::kAdPrefix) + name, _adType);
    if (AnalyticsManager::Instance) {
        std::string event = "ad_";
        for (char c : name) {
            // tolower is undefined for negative values, hence the unsigned cast. FailedToLoad is
            // logged as "ad_failedtoload".
            event += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        AnalyticsManager::Instance->LogEvent(event);
    }
}

double AdsManager::SecondsSinceWorkerReward() const {
    return platform::Time::time() - _workerRewardTime;
}

platform::Routine AdsManager::WaitAndLoadAd() {
    // Cleared before the wait, so that during the pause the game neither offers an advertisement
    // nor believes one is on screen.
    _isAvailable = false;
    _isWatching = false;
    co_await platform::WaitForSeconds(_waitBeforeNextLoad);
    LoadAd();
}

void AdsManager::GiveReward(const RewardData& rewardData) {
    // Any count above zero raises the upgrade by one level.
    if (rewardData.workers > 0) {
        if (UpgradeManager::Instance) {
            if (UpgradeData* workers = UpgradeManager::Instance->GetUpgrade("workers")) {
                workers->UpgradeLevel();
            }
        }
        // The date in the save serves the next start of the manager, and the game time below
        // serves the one running now; both must be set or the cooldown would differ after a
        // reload.
        if (SaveData* save = DataManager::CurrentSave()) {
            save->workerReward = platform::DateTime::Now();
        }
        if (Instance) {
            Instance->_workerRewardTime = platform::Time::time();
        }
    }
    WalletManager* wallet = WalletManager::Instance.Get();
    if (rewardData.drops > 0 && wallet != nullptr) {
        wallet->AddDrops(rewardData.drops);
    }
    if (rewardData.bolts > 0 && wallet != nullptr) {
        wallet->AddBolts(rewardData.bolts);
    }
    if (rewardData.badge > 0) {
        if (wallet != nullptr) {
            wallet->AddBadges(static_cast<float>(rewardData.badge));
        }
        // Paying a badge also dates the library reward, whichever place the reward came from.
        if (SaveData* save = DataManager::CurrentSave()) {
            save->libraryReward = platform::DateTime::Now();
        }
    }
    // One popup tells of every currency paid.
    if (rewardData.drops > 0 || rewardData.bolts > 0 || rewardData.badge > 0) {
        // A reward of workers alone opens no popup here.
        RewardPopupSeam::Show(rewardData);
    }
}

}  // namespace morvale
