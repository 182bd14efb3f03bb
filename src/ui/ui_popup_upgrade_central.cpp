#include "ui/ui_popup_upgrade_central.h"

#include "battlefield/hut.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "data/ads_settings_data.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/save_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/date_time.h"
#include "platform/random.h"
#include "ui/ui_upgrade_list.h"
#include "ui/ui_widgets.h"

namespace morvale {

namespace {

bool AdReady() {
    return AdsManager::Instance && AdsManager::Instance->IsAvailable();
}

bool InTutorial() {
    return TutorialManager::Instance && TutorialManager::Instance->TutorialMode();
}

AdsSettingsData AdSettings() {
    const GameData* game = DataManager::CurrentGameData();
    return game != nullptr ? game->settings.adSettings : AdsSettingsData{};
}

// Whether a reward taken at `last` is more than `cooldown` seconds in the past. A time still to
// come (the clock was turned back, or a damaged save) is brought back to now, so the wait is never
// longer than the cooldown.
bool CooledDown(platform::DateTime& last, float cooldown) {
    const platform::DateTime now = platform::DateTime::Now();
    if (last > now) {
        last = now;
    }
    return now.SecondsSince(last) > cooldown;
}

}  // namespace

// ---- library

void UIPopupUpgradeCentral::OnEnable() {
    EventBroker::RegisterEvent(events::kAdWatched, this, &UIPopupUpgradeCentral::OnAdWatched);
    EventBroker::RegisterEvent(events::kAdLoaded, this, &UIPopupUpgradeCentral::OnAdLoaded);
    SetupCells();
    EventBroker::ExecuteEvent(events::kLibraryUpgrade, false);
}

void UIPopupUpgradeCentral::OnDisable() {
    EventBroker::UnregisterEvent(events::kAdWatched, this, &UIPopupUpgradeCentral::OnAdWatched);
    EventBroker::UnregisterEvent(events::kAdLoaded, this, &UIPopupUpgradeCentral::OnAdLoaded);
    UIPopup::OnDisable();
}

void UIPopupUpgradeCentral::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("library"));
    CheckAd();
}

void UIPopupUpgradeCentral::CheckAd() {
    SaveData* save = DataManager::CurrentSave();
    SetShown(ad, save != nullptr && AdReady() && !InTutorial() &&
                     CooledDown(save->libraryReward, AdSettings().libraryCooldown));
}

// An advertisement that loads while the library is open brings the offer.
void UIPopupUpgradeCentral::OnAdLoaded(AdType) {
    CheckAd();
}

void UIPopupUpgradeCentral::ShowAd() {
    if (!AdReady()) {
        return;
    }
    // One advertisement, one badge: the offer goes while it plays.
    SetShown(ad, false);
    AdsManager::Instance->ShowAd(AdType::Library);
}

void UIPopupUpgradeCentral::OnAdWatched(AdType adType) {
    if (adType != AdType::Library) {
        return;
    }
    AdsManager::GiveReward(RewardData{.badge = 1});
    SetShown(ad, false);
}

// ---- troops

void UIPopupTroops::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIPopupTroops::SetTranslations);
    EventBroker::RegisterEvent(events::kAdWatched, this, &UIPopupTroops::OnAdWatched);
    EventBroker::RegisterEvent(events::kAdLoaded, this, &UIPopupTroops::OnAdLoaded);
    SetTranslations();
    SetupCells();
}

void UIPopupTroops::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIPopupTroops::SetTranslations);
    EventBroker::UnregisterEvent(events::kAdWatched, this, &UIPopupTroops::OnAdWatched);
    EventBroker::UnregisterEvent(events::kAdLoaded, this, &UIPopupTroops::OnAdLoaded);
    UIPopup::OnDisable();
}

void UIPopupTroops::SetTranslations() {
    SetText(textWatchAd, GameTranslations::t("WATCH AD"));
    SetText(textGetFreeWorker, GameTranslations::t("Get Free Worker"));
    SetText(textReadyForDuty, GameTranslations::t("Ready for duty"));
}

void UIPopupTroops::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("troops"));
    // A new draw with every opening.
    _drawn = platform::Random::value() > AdSettings().workerChancePopup;
    CheckAd();
}

void UIPopupTroops::CheckAd() {
    SaveData* save = DataManager::CurrentSave();
    const UpgradeData* workers =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade("workers") : nullptr;
    SetShown(ad, _drawn && save != nullptr && AdReady() && !InTutorial() && workers != nullptr &&
                     !workers->IsMax() && CooledDown(save->workerReward, AdSettings().workerCooldown));
}

void UIPopupTroops::OnAdLoaded(AdType) {
    CheckAd();
}

void UIPopupTroops::ShowAd() {
    if (!AdReady()) {
        return;
    }
    SetShown(ad, false);
    AdsManager::Instance->ShowAd(AdType::Troops);
}

void UIPopupTroops::OnAdWatched(AdType adType) {
    if (adType != AdType::Troops) {
        return;
    }
    AdsManager::GiveReward(RewardData{.workers = 1});
    // The list shows the new level; the cooldown now keeps the offer away.
    SetupCells();
}

// ---- towers and hut

void UIPopupTowers::OnEnable() {
    SetupCells();
}

void UIPopupTowers::SetupCells() {
    FillUpgradeCells(templateUpgradeCell, containerUpgrades.Get(), UpgradesOf("towers"));
}

void UIPopupHut::Setup(Hut* hut) {
    _hut = hut;
    // The hut's own level; without a hut, the shared entry of the game data.
    UpgradeData* capacity = hut != nullptr ? hut->capacity() : nullptr;
    if (capacity == nullptr && UpgradeManager::Instance) {
        capacity = UpgradeManager::Instance->GetUpgrade("hut_capacity");
    }
    FillUpgradeCells(templateUpgradeCell, containerUpgrade.Get(),
                     capacity != nullptr ? std::vector<UpgradeData*>{capacity} : std::vector<UpgradeData*>{});
    Show();
}

}  // namespace morvale
