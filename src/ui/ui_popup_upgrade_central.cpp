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
#include "data/visual_ids.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/date_time.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"
#include "ui/ui_upgrade_list.h"
#include "ui/ui_widgets.h"

namespace morvale {

namespace {

using namespace ui_layout;
using namespace ui_style;

// A popup of upgrades: the dialog with its scrolling list of "UpgradeCell" rows.
template <class Popup>
Popup* ListPopup(GameObject& canvas, std::string_view name, std::string_view title, GameObject*& container) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<Popup>(canvas, name, title, 1400, &body);
    popup->templateUpgradeCell = "UpgradeCell";
    container = ScrollingList(*body, 140, 1230, 14.0f);
    return popup;
}

// The offer of a reward for watching an advertisement, at the head of an upgrade list: the
// reward's picture with the advertisement's sign on it, what it gives, and the button that plays
// the advertisement. Hidden until its popup offers it.
struct AdOfferParts {
    GameObject* root = nullptr;
    Label* title = nullptr;
    Label* subtitle = nullptr;
    Label* watch = nullptr;
};

// With `captions` the texts follow the language by themselves; without, the popup translates
// them (they start with their keys).
AdOfferParts AdOffer(GameObject& list, PopupManager& manager, std::string_view picture,
                     std::string_view titleKey, std::string_view subtitleKey, bool captions,
                     std::function<void()> onClick) {
    AdOfferParts parts;
    GameObject* root = GameObject::Create("AdOffer", &list);
    root->AddComponent<platform::ui::RectTransform>()->sizeDelta = {kPopupWidth - 60, 190};
    Fill(*root, kOffer, 24.0f);
    Picture(*root, picture, kLeft, {20, 0}, {130, 130});
    Picture(*root, visual_ids::kUiAd, kLeft, {100, 44}, {72, 72});
    auto text = [&](std::string_view key, Vector2 position, Vector2 size, float fontSize, Color color) {
        if (captions) {
            return Caption(*root, key, kTopLeft, position, size, fontSize, color, HorizontalAlignment::Left);
        }
        Label* label =
            TextAt(*root, key, kTopLeft, position, size, fontSize, color, true, HorizontalAlignment::Left);
        label->SetText(std::string(key));
        return label;
    };
    // Without a second line the title stands in the middle.
    const bool twoLines = !subtitleKey.empty();
    parts.title =
        text(titleKey, {190, twoLines ? 16.0f : 30.0f}, {440, twoLines ? 100.0f : 130.0f}, 42.0f, kText);
    if (twoLines) {
        parts.subtitle = text(subtitleKey, {190, 120}, {440, 54}, 34.0f, kMuted);
    }
    Label* caption = nullptr;
    Button* button = CaptionButton(*root, "Watch", captions ? "WATCH AD" : "", kRight, {-20, 0}, {250, 130},
                                   kAccent, std::move(onClick), &caption);
    caption->wrap = true;
    caption->fontSize = kBodySize;
    caption->SetText("WATCH AD");
    parts.watch = caption;
    manager.BindKey("W", button, "WATCH AD");
    root->SetActive(false);
    parts.root = root;
    return parts;
}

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

UIPopupUpgradeCentral* UIPopupUpgradeCentral::Create(platform::GameObject& canvas, PopupManager& manager) {
    GameObject* container = nullptr;
    auto* library = ListPopup<UIPopupUpgradeCentral>(canvas, "LibraryPopup", "Library", container);
    library->containerUpgrades = container;
    library->ad = AdOffer(*container, manager, visual_ids::kUiBadge, "Get a free Badge", "", true, [library] {
                      library->ShowAd();
                  }).root;
    manager.upgradeCentralPopup = library;
    return library;
}

UIPopupTroops* UIPopupTroops::Create(platform::GameObject& canvas, PopupManager& manager) {
    GameObject* container = nullptr;
    auto* troops = ListPopup<UIPopupTroops>(canvas, "TroopsPopup", "Troops", container);
    troops->containerUpgrades = container;
    // The troops popup translates the offer's texts itself.
    const AdOfferParts offer = AdOffer(*container, manager, visual_ids::kUiWorker, "Get Free Worker",
                                       "Ready for duty", false, [troops] { troops->ShowAd(); });
    troops->ad = offer.root;
    troops->textGetFreeWorker = offer.title;
    troops->textReadyForDuty = offer.subtitle;
    troops->textWatchAd = offer.watch;
    manager.troopsPopup = troops;
    return troops;
}

UIPopupTowers* UIPopupTowers::Create(platform::GameObject& canvas, PopupManager& manager) {
    GameObject* container = nullptr;
    auto* towers = ListPopup<UIPopupTowers>(canvas, "TowersPopup", "Towers", container);
    towers->containerUpgrades = container;
    manager.towersPopup = towers;
    return towers;
}

UIPopupHut* UIPopupHut::Create(platform::GameObject& canvas, PopupManager& manager) {
    GameObject* container = nullptr;
    auto* hut = ListPopup<UIPopupHut>(canvas, "HutPopup", "Hut", container);
    hut->containerUpgrade = container;
    manager.hutPopup = hut;
    return hut;
}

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
