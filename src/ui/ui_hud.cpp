#include "ui/ui_hud.h"

#include <cmath>

#include "battlefield/building_manager.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/reward_flights.h"
#include "data/data_manager.h"
#include "data/experience_manager.h"
#include "data/game_data.h"
#include "data/quest_manager.h"
#include "data/save_data.h"
#include "meta/tutorial_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/wait.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// How long a counter pops when its currency changes, in real seconds.
constexpr float kPopTime = 0.2f;

void ShowPopup(UIPopup* popup) {
    if (popup != nullptr) {
        popup->Show();
    }
}

// The tutorial holds back the hints and badges while it runs.
bool TutorialRuns() {
    return TutorialManager::Instance && TutorialManager::Instance->TutorialMode();
}

}  // namespace

// ---- top bar

namespace {
float chosenSpeed = 1.0f;
}

void UITopBar::Awake() {
    chosenSpeed = 1.0f;
}

void UITopBar::OnDestroy() {
    chosenSpeed = 1.0f;
}

float UITopBar::SpeedFactor() {
    return chosenSpeed;
}

void UITopBar::OnEnable() {
    SetText(textWorkers, "0/0");
    EventBroker::RegisterEvent(events::kWorkersChange, this, &UITopBar::UpdateWorkersCount);
    EventBroker::RegisterEvent(events::kTutorialMode, this, &UITopBar::UpdateWorkersCount);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UITopBar::UpdateWorkersCount);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UITopBar::SetTranslations);
    StartCoroutine(DelayUpdate());
}

void UITopBar::OnDisable() {
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kTutorialMode, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UITopBar::UpdateWorkersCount);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UITopBar::SetTranslations);
}

platform::Routine UITopBar::DelayUpdate() {
    co_await platform::WaitForSeconds(1.0f);
    UpdateWorkersCount();
}

void UITopBar::UpdateWorkersCount() {
    const WorkerManager* workers = WorkerManager::Instance.Get();
    _freeWorkers = workers != nullptr ? workers->GetFreeWorkers() : 0;
    const int total = workers != nullptr ? workers->GetTotalWorkers() : 0;
    SetText(textWorkers, GameTranslations::t("{0}/{1}", _freeWorkers, total));
    const bool buildings =
        BuildingManager::Instance && BuildingManager::Instance->GetFreeBuildingSpotsPercent() > 0;
    if (!TutorialRuns() && !WaveSeam::WaveActive() && _freeWorkers > 0 && buildings) {
        SetShown(tooltipBuildTowers, true);
        SetTranslations();
    } else {
        SetShown(tooltipBuildTowers, false);
    }
}

void UITopBar::SetTranslations() {
    const GameData* data = DataManager::CurrentGameData();
    if (data == nullptr || data->settings.tooltipWorkers.empty()) {
        return;
    }
    const auto& keys = data->settings.tooltipWorkers;
    const std::string& key = _freeWorkers > 1 && keys.size() > 1 ? keys[1] : keys[0];
    SetText(textTooltip, GameTranslations::t(key, _freeWorkers));
}

void UITopBar::OpenSettings() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->settingsPopup.Get());
    }
}

void UITopBar::ToggleGameSpeed() {
    _curSpeed = (_curSpeed + 1) % static_cast<int>(_gameSpeed.size());
    const int factor = _gameSpeed[static_cast<size_t>(_curSpeed)];
    // A boosted wave stays boosted at the new speed.
    const float boost = platform::Time::timeScale() / chosenSpeed;
    chosenSpeed = static_cast<float>(factor);
    platform::Time::SetTimeScale(boost * chosenSpeed);
    SetText(textSpeed, "x" + std::to_string(factor));
}

void UITopBar::Reload() {
    platform::SceneManager::LoadScene(platform::SceneManager::GetActiveSceneName());
}

// ---- wallet

void UIWallet::Start() {
    UpdateWallet();
    UpdateExp();
}

void UIWallet::OnEnable() {
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &UIWallet::UpdateWallet);
    EventBroker::RegisterEvent(events::kExpUpdate, this, &UIWallet::UpdateExp);
    EventBroker::RegisterEvent(events::kWalletBadges, this, &UIWallet::AnimateBadges);
    EventBroker::RegisterEvent(events::kWalletBolts, this, &UIWallet::AnimateBolts);
    EventBroker::RegisterEvent(events::kWalletDrops, this, &UIWallet::AnimateDrops);
}

void UIWallet::OnDisable() {
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &UIWallet::UpdateWallet);
    EventBroker::UnregisterEvent(events::kExpUpdate, this, &UIWallet::UpdateExp);
    EventBroker::UnregisterEvent(events::kWalletBadges, this, &UIWallet::AnimateBadges);
    EventBroker::UnregisterEvent(events::kWalletBolts, this, &UIWallet::AnimateBolts);
    EventBroker::UnregisterEvent(events::kWalletDrops, this, &UIWallet::AnimateDrops);
}

void UIWallet::UpdateWallet() {
    const SaveData* save = DataManager::CurrentSave();
    if (save == nullptr) {
        return;
    }
    SetText(textBolts, Misc::ToMoney(save->bolts, false));
    SetText(textDrops, Misc::ToMoney(save->drops, false));
    SetText(textBadges, Misc::ToMoney(save->badges, false));
}

void UIWallet::UpdateExp() {
    const ExperienceManager* experience = ExperienceManager::Instance.Get();
    if (experience == nullptr) {
        return;
    }
    if (expFill) {
        expFill->SetFillAmount(experience->GetGoalPercent());
    }
    const auto current = static_cast<long long>(std::nearbyint(experience->ExpCurrent()));
    const auto goal = static_cast<long long>(std::nearbyint(experience->NextGoal()));
    SetText(textExp, GameTranslations::t("{0}/{1}", current, goal));
    _expInited = true;
}

void UIWallet::AnimateBolts() {
    _pop[0] = kPopTime;
}

void UIWallet::AnimateDrops() {
    _pop[1] = kPopTime;
}

void UIWallet::AnimateBadges() {
    _pop[2] = kPopTime;
}

void UIWallet::StartFlights() {
    platform::Camera* camera = platform::Camera::main();
    const auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    if (camera == nullptr || canvas == nullptr) {
        RewardFlights::Clear();
        return;
    }
    RewardFlights::Drain([&](const RewardFlights::Flight& flight) {
        for (size_t i = 0; i < kFlyers; ++i) {
            platform::ui::Image* image = flyers[i].Get();
            if (image == nullptr || image->gameObject()->activeSelf()) {
                continue;
            }
            const platform::Vector3 screen = camera->WorldToScreenPoint(flight.from);
            const bool drops = flight.kind == RewardFlights::Kind::Drops;
            _flights[i] = {canvas->ScreenToCanvas({screen.x, screen.y}), drops ? 1 : 0, 0.0f};
            image->sprite = drops ? dropSprite : boltSprite;
            image->gameObject()->SetActive(true);
            break;
        }
    });
}

// A flying coin starts with a hop away from its counter, then speeds up into it (ease-in),
// shrinking to the size of the counter's icon.
void UIWallet::MoveFlights() {
    const platform::Ref<platform::GameObject>* counters[3] = {&boltAmount, &dropAmount, &expAmount};
    for (size_t i = 0; i < kFlyers; ++i) {
        platform::ui::Image* image = flyers[i].Get();
        if (image == nullptr || !image->gameObject()->activeSelf()) {
            continue;
        }
        Flight& flight = _flights[i];
        const platform::GameObject* counter = counters[flight.counter]->Get();
        auto* target = counter != nullptr ? counter->GetComponent<platform::ui::RectTransform>() : nullptr;
        flight.age += platform::Time::unscaledDeltaTime();
        if (target == nullptr || flight.age >= kFlightTime) {
            image->gameObject()->SetActive(false);
            _pop[static_cast<size_t>(flight.counter)] = kPopTime;
            continue;
        }
        const platform::ui::Rect& rect = target->rect();
        // The counter's icon sits at its left end.
        const platform::Vector2 to{rect.x + 0.22f * rect.width, rect.y + 0.5f * rect.height};
        const float t = flight.age / kFlightTime;
        const float ease = t * t;
        const float hop = 90.0f * std::sin(t * 3.14159265f) * (1.0f - t);
        auto* place = image->gameObject()->GetComponent<platform::ui::RectTransform>();
        if (place != nullptr) {
            place->anchoredPosition = {flight.from.x + (to.x - flight.from.x) * ease,
                                       flight.from.y + (to.y - flight.from.y) * ease + hop};
        }
        const float scale = 1.15f - 0.35f * t;
        image->gameObject()->SetLocalScale({scale, scale, 1.0f});
    }
}

// A counter grows a little and settles back as its currency changes.
void UIWallet::Update() {
    if (RewardFlights::waiting() > 0) {
        StartFlights();
    }
    MoveFlights();
    const platform::Ref<platform::GameObject>* counters[3] = {&boltAmount, &dropAmount, &expAmount};
    for (size_t i = 0; i < 3; ++i) {
        if (_pop[i] <= 0 || !*counters[i]) {
            continue;
        }
        _pop[i] = std::max(0.0f, _pop[i] - platform::Time::unscaledDeltaTime());
        const float t = _pop[i] / kPopTime;
        const float scale = 1.0f + 0.25f * std::sin(t * 3.14159265f);
        (*counters[i])->SetLocalScale({scale, scale, 1.0f});
    }
}

// ---- bottom bar

void UIBottomBar::OnEnable() {
    EventBroker::RegisterEvent(events::kQuestClaimable, this, &UIBottomBar::QuestNotification);
    EventBroker::RegisterEvent(events::kDailyAvailable, this, &UIBottomBar::DailyNotification);
    EventBroker::RegisterEvent(events::kLibraryUpgrade, this, &UIBottomBar::LibraryNotification);
    EventBroker::RegisterEvent(events::kWaveStart, this, &UIBottomBar::HideBottomBar);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &UIBottomBar::CheckMenus);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIBottomBar::DelayCheckMenus);
    CheckMenus();
}

void UIBottomBar::OnDisable() {
    EventBroker::UnregisterEvent(events::kQuestClaimable, this, &UIBottomBar::QuestNotification);
    EventBroker::UnregisterEvent(events::kDailyAvailable, this, &UIBottomBar::DailyNotification);
    EventBroker::UnregisterEvent(events::kLibraryUpgrade, this, &UIBottomBar::LibraryNotification);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &UIBottomBar::HideBottomBar);
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &UIBottomBar::CheckMenus);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIBottomBar::DelayCheckMenus);
}

void UIBottomBar::CheckMenus() {
    _visible = true;
    SetShown(bar, true);
    const GameData* data = DataManager::CurrentGameData();
    const int32_t wave = WaveSeam::WaveNumber();
    const std::array<int32_t, 5> thresholds =
        data == nullptr ? std::array<int32_t, 5>{}
                        : std::array<int32_t, 5>{
                              data->settings.menuTroopsEnabledAtWave, data->settings.menuTowersEnabledAtWave,
                              data->settings.menuTasksEnabledAtWave, data->settings.menuRewardEnabledAtWave,
                              data->settings.menuLibraryEnabledAtWave};
    for (size_t i = 0; i < menus.size(); ++i) {
        const bool open = wave >= thresholds[i];
        if (menus[i].button) {
            menus[i].button->interactable = open;
        }
        SetShown(menus[i].disabled, !open);
        if (!open) {
            SetText(menus[i].textUnlock, GameTranslations::t("Complete WAVE {0}", thresholds[i]));
        }
    }
    if (wave < thresholds[2]) {
        SetShown(questsNofication, false);
    } else if (QuestManager::Instance) {
        QuestManager::Instance->CheckQuestsForNotification();
    }
    if (wave < thresholds[3]) {
        SetShown(dailyNotification, false);
    }
    if (wave < thresholds[4]) {
        SetShown(libraryNotification, false);
    }
}

void UIBottomBar::DelayCheckMenus() {
    StartCoroutine(NextFrameCheck());
}

platform::Routine UIBottomBar::NextFrameCheck() {
    co_await platform::NextFrame();
    CheckMenus();
}

void UIBottomBar::HideBottomBar() {
    _visible = false;
    SetShown(bar, false);
}

void UIBottomBar::ShowContent(bool available) {
    SetShown(bar, available);
}

namespace {
bool Interactable(const platform::Ref<platform::ui::Button>& button) {
    return button && button->interactable;
}
}  // namespace

void UIBottomBar::QuestNotification(bool claimable) {
    SetShown(questsNofication, claimable && !TutorialRuns() && Interactable(menus[2].button));
}

void UIBottomBar::DailyNotification(bool available) {
    SetShown(dailyNotification, available && !TutorialRuns() && Interactable(menus[3].button));
}

void UIBottomBar::LibraryNotification(bool available) {
    const bool libraryOpen = PopupManager::Instance && PopupManager::Instance->upgradeCentralPopup &&
                             PopupManager::Instance->upgradeCentralPopup->IsOpen();
    SetShown(libraryNotification, available && Interactable(menus[4].button) && !libraryOpen);
}

void UIBottomBar::OpenTroops() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->troopsPopup.Get());
    }
}

void UIBottomBar::OpenTowers() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->towersPopup.Get());
    }
}

void UIBottomBar::OpenTasks() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->tasksPopup.Get());
    }
}

void UIBottomBar::OpenRewards() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->dailyRewardPopup.Get());
    }
}

void UIBottomBar::OpenUpgrades() {
    if (PopupManager::Instance) {
        ShowPopup(PopupManager::Instance->upgradeCentralPopup.Get());
    }
}

}  // namespace morvale
