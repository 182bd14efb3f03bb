#include "ui/ui_popup_tower.h"

#include <cmath>
#include <numbers>

#include "battlefield/tower.h"
#include "combat/tower_shooting.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "core/misc.h"
#include "core/sound_seam.h"
#include "data/building_type.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/quest_manager.h"
#include "data/save_data.h"
#include "data/tower_types.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui/popup_manager.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

const SettingsData* Settings() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? &data->settings : nullptr;
}

}  // namespace

// ---- special-ability cell

void UISpecialAbility::OnEnable() {
    EventBroker::RegisterEvent("Wallet.Update", this, &UISpecialAbility::CanAfford);
    EventBroker::RegisterEvent("Language.Changed", this, &UISpecialAbility::UpdateData);
}

void UISpecialAbility::OnDisable() {
    EventBroker::UnregisterEvent("Wallet.Update", this, &UISpecialAbility::CanAfford);
    EventBroker::UnregisterEvent("Language.Changed", this, &UISpecialAbility::UpdateData);
}

// A bought ability's mark breathes, as its marker does over the tower when a wave starts.
void UISpecialAbility::Update() {
    if (platform::GameObject* mark = stateActive.Get(); mark != nullptr && mark->activeSelf()) {
        const float pulse = 1.0f + 0.08f * std::sin(2.0f * std::numbers::pi_v<float> * kPulseRate *
                                                    platform::Time::unscaledTime());
        mark->SetLocalScale({pulse, pulse, 1.0f});
    }
}

void UISpecialAbility::Setup(Tower* tower, SpecialAbilityData specialAbility) {
    _tower = tower;
    _specialAbility = std::move(specialAbility);
    SetShown(stateActive, _specialAbility.IsMax());
    SetShown(stateLocked, !_specialAbility.IsMax());
    UpdateData();
}

void UISpecialAbility::UpdateData() {
    if (icon) {
        icon->sprite = "Icons/Upgrades/" + _specialAbility.icon;
    }
    SetText(textTitle, GameTranslations::t(_specialAbility.title));
    SetText(textDescription, GameTranslations::t(_specialAbility.description));
    SetText(textDuration, GameTranslations::t("{0}s", Misc::ToNumber(_specialAbility.duration, 1)));
    SetText(textCooldown, GameTranslations::t("{0}s", Misc::ToNumber(_specialAbility.cooldown, 1)));
    _cost = _specialAbility.GetNextLevelCost();
    ShowPrice(costBolts, textCostBolts, _cost.bolts);
    ShowPrice(costDrops, textCostDrops, _cost.drops);
    ShowPrice(costBadges, textCostBadges, _cost.badges);
    CanAfford();
}

void UISpecialAbility::CanAfford() {
    if (buttonBuy) {
        buttonBuy->interactable =
            !_specialAbility.IsMax() && WalletManager::Instance && WalletManager::Instance->CanAfford(_cost);
    }
}

void UISpecialAbility::Buy() {
    if (!_specialAbility.BuyIncrease()) {
        return;
    }
    if (Tower* tower = _tower.Get()) {
        if (auto* shooting = tower->gameObject()->GetComponent<TowerShooting>()) {
            shooting->AddSpecialAbility(_specialAbility);
        }
    }
    SetShown(stateActive, _specialAbility.IsMax());
    SetShown(stateLocked, !_specialAbility.IsMax());
    CanAfford();
    SoundSeam::PlaySoundClip("ui-special-ability-confirm");
    if (PopupManager::Instance && PopupManager::Instance->upgradePopup) {
        PopupManager::Instance->upgradePopup->Setup(_specialAbility);
    }
}

// ---- tower popup

void UIPopupTower::OnEnable() {
    EventBroker::RegisterEvent("Wallet.Update", this, &UIPopupTower::UpdateBuyButton);
    EventBroker::RegisterEvent("Upgrade.workers", this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent("Upgrade.tower_max_workers", this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent("Language.Changed", this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent("Workers.Change", this, &UIPopupTower::UpdateData);
}

void UIPopupTower::OnDisable() {
    EventBroker::UnregisterEvent("Wallet.Update", this, &UIPopupTower::UpdateBuyButton);
    EventBroker::UnregisterEvent("Upgrade.workers", this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent("Upgrade.tower_max_workers", this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent("Language.Changed", this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent("Workers.Change", this, &UIPopupTower::UpdateData);
    UIPopup::OnDisable();
}

std::string UIPopupTower::TypeName(int32_t towerType) {
    switch (static_cast<TowerTypes>(towerType)) {
        case TowerTypes::Sniper:
            return "Sniper";
        case TowerTypes::Gunner:
            return "Gunner";
        case TowerTypes::Bomber:
            return "Bomber";
        default:
            return "Normal";
    }
}

void UIPopupTower::Setup(Tower* tower) {
    _tower = tower;
    _towerCofirmation.clear();
    UpdateData();
    SetShown(confirmPopup, false);
    Show();
    // The tutorial's pointer moves on from the tower to the popup's button.
    if (TutorialManager* tutorial = TutorialManager::Instance.Get();
        tutorial != nullptr && (tutorial->CurStep() == 3 || tutorial->CurStep() == 5)) {
        tutorial->IncTarget(0.15f);
    }
    if (tower != nullptr && tower->TowerType() == TowerTypes::Normal) {
        UpdateSelected();
    } else {
        SetupSpecialities();
    }
}

bool UIPopupTower::BelowWorkerLimit() const {
    const Tower* tower = _tower.Get();
    const UpgradeData* limit =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade("tower_max_workers") : nullptr;
    if (tower == nullptr || limit == nullptr) {
        return false;
    }
    return static_cast<float>(tower->GetWorkerCount()) < std::floor(limit->GetValue());
}

void UIPopupTower::UpdateData() {
    Tower* tower = _tower.Get();
    if (tower == nullptr) {
        return;
    }
    const int32_t workers = tower->GetWorkerCount();
    SetText(textWorkers, std::to_string(workers));
    if (buttonMinus) {
        buttonMinus->interactable = workers > 0;
    }
    const bool freeWorker = WorkerManager::Instance && WorkerManager::Instance->IsFreeWorker();
    const bool canAdd = freeWorker && BelowWorkerLimit();
    if (buttonPlus) {
        buttonPlus->interactable = canAdd;
    }
    if (canAdd) {
        SetShown(toolTip, false);
    } else {
        _toolTipType = freeWorker ? "moreCapacity" : "moreWorkers";
        SetText(textToolTip, GameTranslations::t(freeWorker ? "Upgrade Capacity" : "Buy more Workers"));
        SetShown(toolTip, !_toolTipType.empty());
    }

    const bool basic = tower->TowerType() == TowerTypes::Normal;
    SetShown(specialisations, basic);
    SetShown(abilities, !basic);
    if (basic) {
        if (towerBottom) {
            towerBottom->sprite = towerBottomDefault;
        }
        if (towerTop) {
            towerTop->sprite = towerTopDefault;
        }
        SetText(textTowerTitle, GameTranslations::t("Basic"));
        UpdateSelected();
    } else {
        const std::string type = TypeName(static_cast<int32_t>(tower->TowerType()));
        for (const UITowerSpecs& choice : towerSpecs) {
            if (choice.type != type) {
                continue;
            }
            if (towerBottom) {
                towerBottom->sprite = choice.bottom;
            }
            if (towerTop) {
                towerTop->sprite = choice.top;
            }
            if (specIcon) {
                specIcon->sprite = choice.icon;
            }
            SetText(textAbilities, GameTranslations::t("{0} Abilities", GameTranslations::t(type)));
            SetText(textTowerTitle, GameTranslations::t(type));
        }
    }
    if (auto* shooting = tower->gameObject()->GetComponent<TowerShooting>()) {
        // Each statistic to the precision its unit reads at: whole hit points, tenths of damage
        // and of a per cent, hundredths of a second and of a metre.
        SetText(textHp, GameTranslations::t("{0} HP", Misc::ToNumber(tower->Health(), 0)));
        SetText(textDamage, Misc::ToNumber(shooting->Damage(), 1));
        SetText(textRof, GameTranslations::t("{0} s", Misc::ToNumber(shooting->Rof(), 2)));
        SetText(textRange, GameTranslations::t("{0} m", Misc::ToNumber(shooting->Range(), 2)));
        SetText(textCritical, GameTranslations::t("{0} %", Misc::ToNumber(shooting->Critical(), 1)));
    }
    // The tutorial's tower stays: no delete button while it runs.
    SetShown(buttonDelete, !(TutorialManager::Instance && TutorialManager::Instance->TutorialMode()));
    UpdateConfirmData();
}

void UIPopupTower::AddWorker() {
    Tower* tower = _tower.Get();
    if (tower == nullptr || !BelowWorkerLimit() || !WorkerManager::Instance) {
        return;
    }
    WorkerManager::Instance->AssignWorker(tower);
    SoundSeam::PlaySoundClip("ui-tower-add-troops");
    tower->UpdateHealth();
    UpdateData();
    tower->UpdateWorkerCount(false);
    // The tutorial's manning step; the next step waits for the popup to close.
    if (TutorialManager::Instance && TutorialManager::Instance->CurStep() == 3) {
        TutorialManager::Instance->FinishStep(0);
    }
}

void UIPopupTower::RemoveWorker() {
    Tower* tower = _tower.Get();
    // The tutorial's tower keeps its workers.
    if (tower == nullptr || tower->GetWorkerCount() <= 0 ||
        (TutorialManager::Instance && TutorialManager::Instance->TutorialMode())) {
        return;
    }
    tower->RemoveWorker(false, true);
    SoundSeam::PlaySoundClip("ui-tower-remove-troops");
    UpdateData();
}

void UIPopupTower::TriggerToolTip() {
    if (!PopupManager::Instance) {
        return;
    }
    if (_toolTipType == "moreWorkers" && PopupManager::Instance->troopsPopup) {
        PopupManager::Instance->troopsPopup->Show();
    } else if (_toolTipType == "moreCapacity" && PopupManager::Instance->towersPopup) {
        PopupManager::Instance->towersPopup->Show();
    }
}

float UIPopupTower::GetSpecializationPrice(std::string_view type) {
    const SettingsData* settings = Settings();
    if (settings == nullptr) {
        return 0;
    }
    if (type == "Sniper") {
        return settings->towerSniperPrice;
    }
    if (type == "Gunner") {
        return settings->towerGunnerPrice;
    }
    if (type == "Bomber") {
        return settings->towerBomberPrice;
    }
    return 0;
}

std::string UIPopupTower::GetSpecializationDescription(std::string_view type) {
    const SettingsData* settings = Settings();
    if (settings == nullptr) {
        return {};
    }
    if (type == "Sniper") {
        return settings->towerSniperBuyDescription;
    }
    if (type == "Gunner") {
        return settings->towerGunnerBuyDescription;
    }
    if (type == "Bomber") {
        return settings->towerBomberBuyDescription;
    }
    return {};
}

bool UIPopupTower::CanBuySpecialization(std::string_view type) {
    return WalletManager::Instance && WalletManager::Instance->HasDrops(GetSpecializationPrice(type));
}

void UIPopupTower::AskForConfirmation(const std::string& type) {
    const Tower* tower = _tower.Get();
    if (tower == nullptr || tower->TowerType() != TowerTypes::Normal) {
        return;
    }
    // The tutorial teaches the sniper, and only in its step.
    const TutorialManager* tutorial = TutorialManager::Instance.Get();
    if (tutorial != nullptr && tutorial->TutorialMode() && (type != "Sniper" || tutorial->CurStep() != 5)) {
        return;
    }
    ShowConfirmation(type);
    SoundSeam::PlaySoundClip("ui-icon-move");
    if (TutorialManager::Instance && TutorialManager::Instance->CurStep() == 5) {
        TutorialManager::Instance->FinishStep(0);
    }
}

void UIPopupTower::ShowConfirmation(const std::string& type) {
    const Tower* tower = _tower.Get();
    if (tower == nullptr || tower->TowerType() != TowerTypes::Normal) {
        return;
    }
    _towerCofirmation = type;
    UpdateConfirmData();
    SetShown(confirmPopup, true);
    UpdateSelected();
}

void UIPopupTower::CancelConfirmation() {
    _towerCofirmation.clear();
    SetShown(confirmPopup, false);
    UpdateSelected();
}

void UIPopupTower::UpdateSelected() {
    for (const UITowerSpecs& choice : towerSpecs) {
        SetShown(choice.active, !_towerCofirmation.empty() && choice.type == _towerCofirmation);
    }
}

void UIPopupTower::UpdateConfirmData() {
    for (const UITowerSpecs& choice : towerSpecs) {
        if (choice.type != _towerCofirmation) {
            SetShown(choice.tip, false);
            continue;
        }
        SetText(textSpecTitle, GameTranslations::t(choice.type));
        SetText(textSpecDescription, GameTranslations::t(GetSpecializationDescription(choice.type)));
        if (imageSpec) {
            imageSpec->sprite = choice.confirmImage;
        }
        UpdateBuyButton();
        SetText(textSpecPrice, Misc::ToNumber(GetSpecializationPrice(choice.type), 0));
        SetShown(choice.tip, true);
    }
}

void UIPopupTower::UpdateBuyButton() {
    if (!_towerCofirmation.empty() && buttonBuy) {
        buttonBuy->interactable = CanBuySpecialization(_towerCofirmation);
    }
}

void UIPopupTower::SetSpecialization() {
    Tower* tower = _tower.Get();
    if (tower == nullptr || tower->TowerType() != TowerTypes::Normal ||
        !CanBuySpecialization(_towerCofirmation)) {
        return;
    }
    const float price = GetSpecializationPrice(_towerCofirmation);
    if (price <= 0 && _towerCofirmation.empty()) {
        return;
    }
    TowerTypes type = TowerTypes::Normal;
    std::string sound;
    if (_towerCofirmation == "Sniper") {
        type = TowerTypes::Sniper;
        sound = "ui-select-speciality-sniper";
    } else if (_towerCofirmation == "Gunner") {
        type = TowerTypes::Gunner;
        sound = "ui-select-speciality-gunner";
    } else if (_towerCofirmation == "Bomber") {
        type = TowerTypes::Bomber;
        sound = "ui-select-speciality-bomber";
    } else {
        return;
    }
    WalletManager::Instance->SpendDrops(price);
    if (QuestManager::Instance) {
        QuestManager::Instance->IncreaseQuestProgress("specialize_towers", 1);
    }
    tower->SetSpecialization(type, false);
    SoundSeam::PlaySoundClip(sound);
    SetShown(confirmPopup, false);
    UpdateData();
    SetupSpecialities();
}

void UIPopupTower::SetupSpecialities() {
    Tower* tower = _tower.Get();
    platform::GameObject* container = containerSpecialAbilitie.Get();
    if (tower == nullptr || container == nullptr) {
        return;
    }
    ClearChildren(container);
    if (tower->TowerType() == TowerTypes::Normal || !UpgradeManager::Instance) {
        return;
    }
    for (const SpecialAbilityData* ability :
         UpgradeManager::Instance->GetSpecialAbilities(SpecialisationCategory(tower->TowerType()))) {
        SpecialAbilityData copy = ability->Clone();
        copy._building = tower->Slot();
        platform::GameObject* object = platform::Instantiate(templateSpecialAbility, container);
        if (auto* cell = object != nullptr ? object->GetComponent<UISpecialAbility>() : nullptr) {
            cell->Setup(tower, std::move(copy));
        }
    }
}

void UIPopupTower::DestroyTower() {
    if (TutorialManager::Instance && TutorialManager::Instance->TutorialMode()) {
        return;
    }
    if (PopupManager::Instance && PopupManager::Instance->deleteBuildingPopup) {
        PopupManager::Instance->deleteBuildingPopup->Setup(_tower.Get());
    }
}

void UIPopupTower::Close() {
    CancelConfirmation();
    UIPopup::Close();
    if (TutorialManager* tutorial = TutorialManager::Instance.Get();
        tutorial != nullptr && tutorial->TutorialMode()) {
        if (tutorial->CurStep() == 0) {
            // Between steps: the step after this popup's comes next.
            tutorial->StartTimerForTutorialInit();
        } else {
            // Closed without doing the step: the pointer goes back to the tower.
            tutorial->SetTarget(0);
        }
    }
}

// ---- delete popup

void UIPopupDeleteBuilding::Setup(Building* building) {
    if (building == nullptr) {
        return;
    }
    _building = building;
    SetText(textQuestion, GameTranslations::t("Demolish this building?"));
    gameObject()->SetActive(true);
    _phase = Phase::Still;
    if (PopupManager::Instance) {
        PopupManager::Instance->Opened(*this);
    }
}

void UIPopupDeleteBuilding::CancelDelete() {
    _building.Reset();
    Close();
}

void UIPopupDeleteBuilding::ConfirmDelete() {
    Building* building = _building.Get();
    if (building == nullptr) {
        Close();
        return;
    }
    if (building->Type() == BuildingType::Wall) {
        if (SaveData* save = DataManager::CurrentSave()) {
            save->wallsRemaining += 1;
        }
    } else if (building->Type() == BuildingType::Tower && PopupManager::Instance &&
               PopupManager::Instance->towerPopup) {
        PopupManager::Instance->towerPopup->Close();
    }
    _building.Reset();
    building->BuildingDestroyed(true, false, true, true);
    Close();
}

}  // namespace morvale
