#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/cost.h"
#include "data/special_ability_data.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "ui/ui_popup.h"

namespace morvale::platform {
class GameObject;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace morvale::platform

namespace morvale {

class Building;
class PopupManager;
class Tower;

// One specialisation choice of the tower popup.
struct UITowerSpecs {
    std::string type;  // "Sniper", "Gunner", "Bomber"
    platform::Ref<platform::GameObject> tip;
    std::string icon;
    std::string top;
    std::string bottom;
    std::string confirmImage;
    // The choice's button; its highlight marks the choice under confirmation.
    platform::Ref<platform::ui::Button> button;
    platform::Ref<platform::GameObject> active;
};

// A special ability of a specialised tower, bought for that tower alone.
class UISpecialAbility : public platform::Component {
  public:
    // Registers the "SpecialAbilityCell" template the tower popup fills its list with.
    static void RegisterTemplate();

    platform::Ref<platform::ui::Image> icon;
    platform::Ref<platform::ui::Label> textTitle;
    platform::Ref<platform::ui::Label> textDescription;
    platform::Ref<platform::ui::Label> textDuration;
    platform::Ref<platform::ui::Label> textCooldown;
    platform::Ref<platform::GameObject> costBolts;
    platform::Ref<platform::GameObject> costDrops;
    platform::Ref<platform::GameObject> costBadges;
    platform::Ref<platform::ui::Label> textCostBolts;
    platform::Ref<platform::ui::Label> textCostDrops;
    platform::Ref<platform::ui::Label> textCostBadges;
    platform::Ref<platform::ui::Button> buttonBuy;
    platform::Ref<platform::GameObject> stateActive;
    platform::Ref<platform::GameObject> stateLocked;

    SpecialAbilityData _specialAbility;
    platform::Ref<Tower> _tower;
    Cost _cost;

    // Pulses of a bought ability's mark each second: it is ready for the next wave.
    static constexpr float kPulseRate = 1.25f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Setup(Tower* tower, SpecialAbilityData specialAbility);
    void UpdateData();
    void CanAfford();
    void Buy();
};

// The tower's dialog: its workers, statistics and specialisation or special abilities.
class UIPopupTower : public UIPopup {
  public:
    // The popup, closed, on the canvas; the manager finds it as its tower popup.
    static UIPopupTower* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<platform::ui::Label> textWorkers;
    platform::Ref<platform::ui::Label> textTowerTitle;
    platform::Ref<platform::ui::Button> buttonMinus;
    platform::Ref<platform::ui::Button> buttonPlus;
    platform::Ref<platform::ui::Image> towerBottom;
    platform::Ref<platform::ui::Image> towerTop;
    std::string towerBottomDefault;
    std::string towerTopDefault;
    platform::Ref<Tower> _tower;
    platform::Ref<platform::GameObject> buttonDelete;
    platform::Ref<platform::GameObject> toolTip;
    platform::Ref<platform::ui::Label> textToolTip;
    std::string _toolTipType;
    platform::Ref<platform::ui::Image> specIcon;
    platform::Ref<platform::ui::Label> textAbilities;
    platform::Ref<platform::ui::Label> textHp;
    platform::Ref<platform::ui::Label> textDamage;
    platform::Ref<platform::ui::Label> textRof;
    platform::Ref<platform::ui::Label> textRange;
    platform::Ref<platform::ui::Label> textCritical;
    platform::Ref<platform::GameObject> confirmPopup;
    platform::Ref<platform::ui::Image> imageSpec;
    platform::Ref<platform::ui::Label> textSpecTitle;
    platform::Ref<platform::ui::Label> textSpecDescription;
    platform::Ref<platform::ui::Label> textSpecPrice;
    platform::Ref<platform::ui::Button> buttonBuy;
    std::vector<UITowerSpecs> towerSpecs;
    std::string _towerCofirmation;
    // What shows for a basic tower (the choices) and for a specialised one (its abilities).
    platform::Ref<platform::GameObject> specialisations;
    platform::Ref<platform::GameObject> abilities;
    platform::Ref<platform::GameObject> containerSpecialAbilitie;
    std::string templateSpecialAbility;

    void OnEnable() override;
    void OnDisable() override;

    void Setup(Tower* tower);
    void UpdateData();
    void AddWorker();
    void RemoveWorker();
    void AskForConfirmation(const std::string& type);
    // The confirmation itself, past the tutorial's say (the gallery pictures it on any save).
    void ShowConfirmation(const std::string& type);
    void CancelConfirmation();
    void SetSpecialization();
    void TriggerToolTip();
    void DestroyTower();
    void Close() override;

    bool BelowWorkerLimit() const;
    static float GetSpecializationPrice(std::string_view type);
    static std::string GetSpecializationDescription(std::string_view type);
    static bool CanBuySpecialization(std::string_view type);
    void UpdateConfirmData();
    void UpdateBuyButton();
    void UpdateSelected();
    void SetupSpecialities();

    // "Sniper" for a sniper tower; "Normal" for a basic one.
    static std::string TypeName(int32_t towerType);
};

// "Demolish this building?": a tower's, a hut's or a wall's, asked before it goes.
class UIPopupDeleteBuilding : public UIPopup {
  public:
    static UIPopupDeleteBuilding* Create(platform::GameObject& canvas, PopupManager& manager);

    platform::Ref<Building> _building;
    platform::Ref<platform::ui::Label> textQuestion;

    void Setup(Building* building);
    void CancelDelete();
    void ConfirmDelete();
};

}  // namespace morvale
