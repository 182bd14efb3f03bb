/*
 * Runs the popup of one selected tower: manning it, reading its statistics, choosing a
 * specialisation, buying a specialised tower's abilities and demolishing it, the last through a
 * second popup that asks first. The layouts are built once and handed to the popup manager; Setup
 * then points a popup at a tower or building and opens it. Specialising takes two steps: the
 * pressed kind is kept by name as pending, and the buy button then spends the drops and changes
 * the tower. Wallet, worker, upgrade and language events bring the enabled popup up to date. While
 * the tutorial runs, some actions are refused and others move its steps on.
 */
#include "ui/ui_popup_tower.h"

#include <cmath>
#include <numbers>

#include "battlefield/tower.h"
#include "combat/tower_shooting.h"
#include "core/event_broker.h"
#include "core/event_names.h"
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
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/game_object.h"
#include "platform/templates.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "ui/popup_manager.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_style.h"
#include "ui/ui_widgets.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// Null while no game data is loaded, so callers check it; a price then reads as 0 and a
// description as empty.
const SettingsData* Settings() {
    const GameData* data = DataManager::CurrentGameData();
    return data != nullptr ? &data->settings : nullptr;
}

}  // namespace

// ---- special-ability cell

void UISpecialAbility::RegisterTemplate() {
    using namespace ui_layout;
    using namespace ui_style;
    // The name is the link to the tower popup, which holds the same string in
    // templateSpecialAbility. The template must be registered before SetupSpecialities makes cells
    // from it.
    platform::Templates::Register("SpecialAbilityCell", [](GameObject& root) {
        root.AddComponent<platform::ui::RectTransform>()->sizeDelta = {kPopupWidth - 60, 200};
        Fill(root, kCard, 24.0f);
        auto* cell = root.AddComponent<UISpecialAbility>();
        cell->icon = Picture(root, visual_ids::kIconRateOfFire, kLeft, {20, 0}, {120, 120});
        cell->textTitle = TextAt(root, "Title", kTopLeft, {160, 12}, {480, 56}, 38.0f, kText, true,
                                 HorizontalAlignment::Left);
        cell->textDescription = TextAt(root, "Description", kTopLeft, {160, 66}, {480, 76}, kSmallSize,
                                       kMuted, false, HorizontalAlignment::Left);
        cell->textDuration = TextAt(root, "Duration", kTopLeft, {160, 144}, {130, 48}, 30.0f, kText, true,
                                    HorizontalAlignment::Left);
        cell->textCooldown = TextAt(root, "Cooldown", kTopLeft, {300, 144}, {130, 48}, 30.0f, kMuted, true,
                                    HorizontalAlignment::Left);
        // The prices shown, side by side at the right of the same row, clear of the times.
        GameObject* prices = At("Prices", root, kTopLeft, {440, 140}, {440, 56});
        auto* priceRow = prices->AddComponent<platform::ui::HorizontalLayoutGroup>();
        priceRow->spacing = 4.0f;
        priceRow->childAlignmentX = HorizontalAlignment::Right;
        // Leaves the prices at the width set for them below.
        priceRow->controlChildSize = false;
        cell->costBolts = Price(*prices, visual_ids::kUiBolt, 0, cell->textCostBolts);
        cell->costDrops = Price(*prices, visual_ids::kUiDrop, 0, cell->textCostDrops);
        cell->costBadges = Price(*prices, visual_ids::kUiBadge, 0, cell->textCostBadges);
        // Three prices of 144 with two gaps of 4 make 3 * 144 + 2 * 4 = 440, exactly the width of
        // the row.
        for (GameObject* price : {cell->costBolts.Get(), cell->costDrops.Get(), cell->costBadges.Get()}) {
            price->GetComponent<platform::ui::RectTransform>()->sizeDelta = {144, 56};
        }
        GameObject* locked = At("Locked", root, kRight, {-20, -20}, {200, 100});
        cell->buttonBuy = CaptionButton(*locked, "Buy", "Buy", kCentre, {0, 0}, {200, 100}, kAccent,
                                        [cell] { cell->Buy(); });
        cell->stateLocked = locked;
        // Takes the same place as the buy button's group; Setup and Buy show one of the two,
        // depending on whether the ability is at its maximum.
        GameObject* active = At("Active", root, kRight, {-20, -20}, {200, 100});
        Fill(*active, kGreen, 22.0f, false);
        Picture(*active, visual_ids::kUiCheck, kCentre, {0, 0}, {64, 64});
        cell->stateActive = active;
        active->SetActive(false);
    });
}

// A change in the wallet touches nothing but the buy button, so it skips the full redraw; a new
// language needs every text again.
void UISpecialAbility::OnEnable() {
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &UISpecialAbility::CanAfford);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UISpecialAbility::UpdateData);
}

void UISpecialAbility::OnDisable() {
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &UISpecialAbility::CanAfford);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UISpecialAbility::UpdateData);
}

// A bought ability's mark breathes, as its marker does over the tower when a wave starts.
void UISpecialAbility::Update() {
    if (platform::GameObject* mark = stateActive.Get(); mark != nullptr && mark->activeSelf()) {
        // The scale swings between 0.92 and 1.08. It is worked out from the clock each time and
        // not from the last scale, so no error builds up, and unscaled time keeps the beat
        // independent of the game's speed.
        const float pulse = 1.0f + 0.08f * std::sin(2.0f * std::numbers::pi_v<float> * kPulseRate *
                                                    platform::Time::unscaledTime());
        mark->SetLocalScale({pulse, pulse, 1.0f});
    }
}

// The ability comes by value and is moved in: the cell owns its copy, and Buy raises the level on
// that copy.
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
    // Kept in a field because wallet events call CanAfford on its own later; it must be set before
    // the call at the end of this method.
    _cost = _specialAbility.GetNextLevelCost();
    ShowPrice(costBolts, textCostBolts, _cost.bolts);
    ShowPrice(costDrops, textCostDrops, _cost.drops);
    ShowPrice(costBadges, textCostBadges, _cost.badges);
    CanAfford();
}

void UISpecialAbility::CanAfford() {
    if (buttonBuy) {
        // An ability at its maximum stays off however full the wallet is.
        buttonBuy->interactable = !_specialAbility.IsMax() && WalletManager::Instance->CanAfford(_cost);
    }
}

// BuyIncrease decides whether the purchase goes through; when it refuses, nothing below runs and
// the cell stays as it was.
void UISpecialAbility::Buy() {
    if (!_specialAbility.BuyIncrease()) {
        return;
    }
    // The purchase stands even if the tower has gone or cannot shoot. Otherwise the tower is given
    // the ability as it is after the increase, not as it was when the cell was set up.
    if (Tower* tower = _tower.Get()) {
        if (auto* shooting = tower->gameObject()->GetComponent<TowerShooting>()) {
            shooting->AddSpecialAbility(_specialAbility);
        }
    }
    SetShown(stateActive, _specialAbility.IsMax());
    SetShown(stateLocked, !_specialAbility.IsMax());
    CanAfford();
    SoundSeam::PlaySoundClip("ui-special-ability-confirm");
    if (PopupManager::Instance->upgradePopup) {
        PopupManager::Instance->upgradePopup->Setup(_specialAbility);
    }
}

// ---- tower popup

UIPopupTower* UIPopupTower::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    // The popup's own title is left empty: the title here changes with the tower's type, so it
    // gets a label of its own below.
    auto* popup = MakePopup<UIPopupTower>(canvas, "TowerPopup", "", 1500, &body);
    manager.towerPopup = popup;
    popup->templateSpecialAbility = "SpecialAbilityCell";
    popup->textTowerTitle = TextAt(*body, "Title", kTop, {0, 24}, {700, 90}, kTitleSize, kAccent);
    popup->specIcon = Picture(*body, visual_ids::kUiSpecBasic, kTopLeft, {30, 24}, {90, 90});

    // The tower and its workers.
    popup->towerBottomDefault = std::string(visual_ids::kTowerNormalBottom);
    // The basic look is remembered so that UpdateData can put it back after the same popup has
    // shown a specialised tower.
    popup->towerTopDefault = std::string(visual_ids::kTowerNormalTop);
    // The two halves share one frame: the top half is drawn over the bottom one.
    popup->towerBottom = Picture(*body, popup->towerBottomDefault, kTopLeft, {40, 120}, {320, 330});
    popup->towerTop = Picture(*body, popup->towerTopDefault, kTopLeft, {40, 120}, {320, 330});
    GameObject* workers = At("Workers", *body, kTopLeft, {40, 460}, {300, 110});
    popup->buttonMinus = MakeButton(
        *workers, "Minus", kLeft, {0, 0}, {96, 96}, kCard, [popup] { popup->RemoveWorker(); }, 48);
    Picture(*popup->buttonMinus->gameObject(), visual_ids::kUiMinus, kCentre, {0, 0}, {56, 56});
    popup->textWorkers = TextAt(*workers, "Count", kCentre, {0, 0}, {100, 96}, 56.0f);
    popup->buttonPlus = MakeButton(
        *workers, "Plus", kRight, {0, 0}, {96, 96}, kAccent, [popup] { popup->AddWorker(); }, 48);
    Picture(*popup->buttonPlus->gameObject(), visual_ids::kUiPlus, kCentre, {0, 0}, {56, 56});
    // The window names keys as SDL does: the character on the key, "Keypad +" on the number pad.
    // "=" is where "+" is on many layouts; the tooltip names the last binding.
    manager.BindKey("=", popup->buttonPlus.Get(), "Add a worker");
    manager.BindKey("Keypad +", popup->buttonPlus.Get(), "Add a worker");
    manager.BindKey("+", popup->buttonPlus.Get(), "Add a worker");
    // The same order as for plus: the plain key is bound last, so it is the one the tooltip names.
    manager.BindKey("Keypad -", popup->buttonMinus.Get(), "Remove a worker");
    manager.BindKey("-", popup->buttonMinus.Get(), "Remove a worker");
    // Shown while no worker can be added. It says why, and a press opens the popup where that can
    // be changed.
    Button* hint = MakeButton(*body, "Hint", kTopLeft, {30, 580}, {330, 100}, kCard,
                              [popup] { popup->TriggerToolTip(); });
    popup->textToolTip = Text(*Stretched("Text", *hint->gameObject(), 10, 4, 10, 4), 32.0f, kAccent);
    popup->toolTip = hint->gameObject();

    // The statistics.
    GameObject* stats = At("Stats", *body, kTopRight, {-30, 140}, {520, 440});
    Fill(*stats, kCard, 26.0f, false);
    // Builds one line and puts its label into the popup's field through the reference. Rows are 84
    // apart from 16 down: row 4 starts at 16 + 4 * 84 = 352 and ends at 428, inside the card's
    // 440.
    const auto stat = [stats](int row, std::string_view icon, platform::Ref<Label>& text) {
        GameObject* line =
            At("Stat", *stats, kTopLeft, {20, 16.0f + 84.0f * static_cast<float>(row)}, {480, 76});
        Picture(*line, icon, kLeft, {0, 0}, {64, 64});
        text = TextAt(*line, "Value", kLeft, {84, 0}, {390, 70}, kButtonSize, kText, true,
                      HorizontalAlignment::Left);
    };
    stat(0, visual_ids::kIconTowerHp, popup->textHp);
    stat(1, visual_ids::kIconTowerDamage, popup->textDamage);
    stat(2, visual_ids::kIconRateOfFire, popup->textRof);
    stat(3, visual_ids::kIconTowerRange, popup->textRange);
    stat(4, visual_ids::kIconCriticalHit, popup->textCritical);

    // A basic tower's three specialisations.
    GameObject* choices = At("Specialisations", *body, kTop, {0, 720}, {kPopupWidth - 60, 660});
    Caption(*choices, "Choose a specialisation", kTop, {0, 0}, {880, 70}, kButtonSize, kMuted);
    struct Choice {
        const char* type;
        std::string_view icon, top, bottom;
        const char* key;
    };
    // The type strings are more than captions: they are translation keys and are compared by name
    // in the price, description and purchase methods and with TypeName. A name changed here must
    // be changed there too, or the choice has no price and cannot be bought.
    const Choice kinds[3] = {{"Sniper", visual_ids::kUiSpecSniper, visual_ids::kTowerSniperTop,
                              visual_ids::kTowerSniperBottom, "1"},
                             {"Gunner", visual_ids::kUiSpecGunner, visual_ids::kTowerGunnerTop,
                              visual_ids::kTowerGunnerBottom, "2"},
                             {"Bomber", visual_ids::kUiSpecBomber, visual_ids::kTowerBomberTop,
                              visual_ids::kTowerBomberBottom, "3"}};
    for (int i = 0; i < 3; ++i) {
        const Choice& kind = kinds[i];
        const std::string type = kind.type;
        // The buttons stand 300 apart and are 260 wide, so they start at 20, 320 and 620 with gaps
        // of 40. The handler captures its own copy of the type.
        Button* button = MakeButton(
            *choices, type, kTopLeft, {20.0f + 300.0f * static_cast<float>(i), 80}, {260, 250}, kCard,
            [popup, type] { popup->AskForConfirmation(type); }, 26.0f);
        Picture(*button->gameObject(), kind.icon, kTop, {0, 14}, {150, 150});
        Caption(*button->gameObject(), type, kBottom, {0, -12}, {240, 60}, 38.0f);
        // The negative margins let the frame stand out by 6 units around the button.
        GameObject* active = Stretched("Chosen", *button->gameObject(), -6, -6, -6, -6);
        Fill(*active, kChosen, 30.0f, false);
        active->SetActive(false);
        GameObject* tip = At("Tip", *button->gameObject(), kTopRight, {-8, 8}, {48, 48});
        Picture(*tip, visual_ids::kUiCheck, kCentre, {0, 0}, {48, 48});
        tip->SetActive(false);
        // The icon goes in twice, for the popup's corner and for the confirmation's picture, so
        // the two can be changed separately.
        popup->towerSpecs.push_back({type, tip, std::string(kind.icon), std::string(kind.top),
                                     std::string(kind.bottom), std::string(kind.icon), button, active});
        manager.BindKey(kind.key, button, type);
    }
    // The confirmation of a choice.
    GameObject* confirm = At("Confirm", *choices, kTop, {0, 350}, {kPopupWidth - 60, 300});
    Fill(*confirm, kCard, 26.0f);
    popup->imageSpec = Picture(*confirm, visual_ids::kUiSpecSniper, kLeft, {20, 0}, {140, 140});
    popup->textSpecTitle = TextAt(*confirm, "Title", kTopLeft, {180, 16}, {480, 60}, kHeadingSize, kAccent,
                                  true, HorizontalAlignment::Left);
    popup->textSpecDescription = TextAt(*confirm, "Description", kTopLeft, {180, 80}, {480, 200}, 30.0f,
                                        kText, false, HorizontalAlignment::Left);
    // The one button that buys a specialisation; pressing a kind merely opens this confirmation.
    popup->buttonBuy = MakeButton(*confirm, "Buy", kTopRight, {-20, 30}, {190, 120}, kAccent,
                                  [popup] { popup->SetSpecialization(); });
    Picture(*popup->buttonBuy->gameObject(), visual_ids::kUiDrop, kLeft, {10, 0}, {56, 56});
    popup->textSpecPrice =
        TextAt(*popup->buttonBuy->gameObject(), "Price", kRight, {-10, 0}, {110, 100}, kHeadingSize, kDark);
    manager.BindKey("Return", popup->buttonBuy.Get(), "Buy");
    CaptionButton(*confirm, "Cancel", "Cancel", kTopRight, {-20, 170}, {190, 100}, kMuted,
                  [popup] { popup->CancelConfirmation(); });
    popup->confirmPopup = confirm;
    confirm->SetActive(false);
    popup->specialisations = choices;

    // A specialised tower's abilities.
    GameObject* abilities = At("Abilities", *body, kTop, {0, 720}, {kPopupWidth - 60, 660});
    // Left without text here, since the heading names the tower's type and UpdateData writes it.
    popup->textAbilities = TextAt(*abilities, "Heading", kTop, {0, 0}, {880, 70}, kButtonSize, kMuted);
    GameObject* window = At("List", *abilities, kTop, {0, 80}, {kPopupWidth - 60, 570});
    Fill(*window, platform::ui::Color::Clear());
    auto* list = window->AddComponent<platform::ui::ScrollList>();
    GameObject* content = GameObject::Create("Content", window);
    list->content = content->AddComponent<platform::ui::RectTransform>();
    auto* column = content->AddComponent<platform::ui::VerticalLayoutGroup>();
    column->spacing = 14.0f;
    // The content grows with its cells, which gives the scroll list its length to move over.
    column->fitContent = true;
    popup->containerSpecialAbilitie = content;
    popup->abilities = abilities;
    abilities->SetActive(false);

    Button* remove =
        MakeButton(*body, "Delete", kBottom, {0, -24}, {300, 96}, kRed, [popup] { popup->DestroyTower(); });
    Picture(*remove->gameObject(), visual_ids::kUiDelete, kLeft, {14, 0}, {64, 64});
    Caption(*remove->gameObject(), "Delete", kRight, {-14, 0}, {200, 80}, 38.0f);
    // Kept as an object and not as a button, because the tutorial hides it whole.
    popup->buttonDelete = remove->gameObject();
    manager.BindKey("Delete", remove, "Delete");
    return popup;
}

// The wallet matters to the buy button alone; the other events can change texts, counts and
// limits, so they redraw everything. The ability cells listen for themselves and are not redrawn
// from here.
void UIPopupTower::OnEnable() {
    EventBroker::RegisterEvent(events::kWalletUpdate, this, &UIPopupTower::UpdateBuyButton);
    EventBroker::RegisterEvent(events::kUpgradeWorkers, this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent(events::kUpgradeTowerMaxWorkers, this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &UIPopupTower::UpdateData);
    EventBroker::RegisterEvent(events::kWorkersChange, this, &UIPopupTower::UpdateData);
}

void UIPopupTower::OnDisable() {
    EventBroker::UnregisterEvent(events::kWalletUpdate, this, &UIPopupTower::UpdateBuyButton);
    EventBroker::UnregisterEvent(events::kUpgradeWorkers, this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent(events::kUpgradeTowerMaxWorkers, this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &UIPopupTower::UpdateData);
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &UIPopupTower::UpdateData);
    // This override replaces the base method, so the base's own work has to be called for.
    UIPopup::OnDisable();
}

// Gives the same names as the entries of towerSpecs, so a tower can be matched to its pictures.
// Any other value falls to "Normal", which matches none of them.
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
    // Cleared before the redraw, or a choice left pending on the last tower would be filled in
    // again for this one.
    _towerCofirmation.clear();
    UpdateData();
    SetShown(confirmPopup, false);
    Show();
    // The tutorial's pointer moves on from the tower to the popup's button.
    if (TutorialManager* tutorial = TutorialManager::Instance.Get();
        tutorial != nullptr && (tutorial->CurStep() == 3 || tutorial->CurStep() == 5)) {
        // Steps 3 and 5 are the two that are done inside this popup: adding a worker and choosing
        // the sniper.
        tutorial->IncTarget(0.15f);
    }
    if (tower != nullptr && tower->TowerType() == TowerTypes::Normal) {
        // No need to empty the ability list for a basic tower: UpdateData has hidden it, cells of
        // an earlier tower included.
        UpdateSelected();
    } else {
        SetupSpecialities();
    }
}

// False as well when there is no tower or no such upgrade, so nothing can be added without a known
// limit.
bool UIPopupTower::BelowWorkerLimit() const {
    const Tower* tower = _tower.Get();
    const UpgradeData* limit =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade("tower_max_workers") : nullptr;
    if (tower == nullptr || limit == nullptr) {
        return false;
    }
    // The upgrade's value may be a fraction and is rounded down: at 3.7 the limit is 3, so a tower
    // with 2 workers takes one more and a tower with 3 does not.
    return static_cast<float>(tower->GetWorkerCount()) < std::floor(limit->GetValue());
}

// Redraws everything that depends on the tower except the ability cells, which SetupSpecialities
// makes. With no tower the popup is left as last drawn.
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
    // Two separate conditions: somebody must be free, and the tower must have room.
    const bool canAdd = freeWorker && BelowWorkerLimit();
    if (buttonPlus) {
        buttonPlus->interactable = canAdd;
    }
    if (canAdd) {
        SetShown(toolTip, false);
    } else {
        // A lack of free workers is named first: a full tower with nobody free says "Buy more
        // Workers", and "Upgrade Capacity" comes up when someone is free but the tower is full.
        // TriggerToolTip reads this type, so it has to agree with the text.
        _toolTipType = freeWorker ? "moreCapacity" : "moreWorkers";
        SetText(textToolTip, GameTranslations::t(freeWorker ? "Upgrade Capacity" : "Buy more Workers"));
        SetShown(toolTip, !_toolTipType.empty());
    }

    const bool basic = tower->TowerType() == TowerTypes::Normal;
    SetShown(specialisations, basic);
    SetShown(abilities, !basic);
    if (basic) {
        if (towerBottom) {
            // Put back by hand because the popup is shared and may still carry the pictures of a
            // specialised tower.
            towerBottom->sprite = towerBottomDefault;
        }
        if (towerTop) {
            towerTop->sprite = towerTopDefault;
        }
        SetText(textTowerTitle, GameTranslations::t("Basic"));
        UpdateSelected();
    } else {
        const std::string type = TypeName(static_cast<int32_t>(tower->TowerType()));
        // Finds the pictures by type name; a type with no entry leaves pictures and titles
        // unchanged.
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
    // A tower without a shooting component keeps the figures last shown, hit points included.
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
    // Lets a pending confirmation follow too, so a change of language also rewrites its title and
    // description.
    UpdateConfirmData();
}

void UIPopupTower::AddWorker() {
    Tower* tower = _tower.Get();
    // The limit is checked here again and not left to the button's state alone.
    if (tower == nullptr || !BelowWorkerLimit() || !WorkerManager::Instance) {
        return;
    }
    WorkerManager::Instance->AssignWorker(tower);
    SoundSeam::PlaySoundClip("ui-tower-add-troops");
    // The tower's health is brought up to date before the redraw, which reads it for the hit
    // points.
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
    // Redrawn after the removal, so taking the last worker away also switches the minus button
    // off.
    UpdateData();
}

// Follows the reason UpdateData stored last. If the popup it leads to does not exist, the press
// does nothing.
void UIPopupTower::TriggerToolTip() {
    if (_toolTipType == "moreWorkers" && PopupManager::Instance->troopsPopup) {
        PopupManager::Instance->troopsPopup->Show();
    } else if (_toolTipType == "moreCapacity" && PopupManager::Instance->towersPopup) {
        PopupManager::Instance->towersPopup->Show();
    }
}

// Prices are in drops. A 0 can mean missing settings or an unknown name as well as a price of
// nothing, so it does not prove that the type exists; SetSpecialization checks the name itself.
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

// Returns the text untranslated; UpdateConfirmData passes it through the translations.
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
    return WalletManager::Instance->HasDrops(GetSpecializationPrice(type));
}

// The way in for the three buttons and their keys. It adds the tutorial's rules and the sound, and
// leaves the opening itself to ShowConfirmation.
void UIPopupTower::AskForConfirmation(const std::string& type) {
    const Tower* tower = _tower.Get();
    if (tower == nullptr || tower->TowerType() != TowerTypes::Normal) {
        return;
    }
    // The tutorial teaches the sniper, and only in its step.
    const TutorialManager* tutorial = TutorialManager::Instance.Get();
    // In step 5, for example, "Gunner" is refused and "Sniper" goes through; in step 3 both are
    // refused.
    if (tutorial != nullptr && tutorial->TutorialMode() && (type != "Sniper" || tutorial->CurStep() != 5)) {
        return;
    }
    ShowConfirmation(type);
    SoundSeam::PlaySoundClip("ui-icon-move");
    if (TutorialManager::Instance && TutorialManager::Instance->CurStep() == 5) {
        // The step counts as done once the confirmation is open, before anything is bought.
        TutorialManager::Instance->FinishStep(0);
    }
}

void UIPopupTower::ShowConfirmation(const std::string& type) {
    const Tower* tower = _tower.Get();
    if (tower == nullptr || tower->TowerType() != TowerTypes::Normal) {
        return;
    }
    // The pending name comes first, since the calls below compare against it. The panel is then
    // filled before it is shown, so the text of an earlier choice does not appear.
    _towerCofirmation = type;
    UpdateConfirmData();
    SetShown(confirmPopup, true);
    UpdateSelected();
}

// An empty name means that nothing is pending: the frames go out, and wallet events leave the buy
// button alone.
void UIPopupTower::CancelConfirmation() {
    _towerCofirmation.clear();
    SetShown(confirmPopup, false);
    UpdateSelected();
}

// Lights the frame of the pending kind and puts out the others; with nothing pending they all go
// out.
void UIPopupTower::UpdateSelected() {
    for (const UITowerSpecs& choice : towerSpecs) {
        SetShown(choice.active, !_towerCofirmation.empty() && choice.type == _towerCofirmation);
    }
}

// Fills the confirmation from the pending kind and marks that kind with its tip. With nothing
// pending the tips are all hidden and the panel's texts stay untouched.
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
    // Wallet events arrive with no choice pending as well, and then there is no price to compare.
    if (!_towerCofirmation.empty() && buttonBuy) {
        buttonBuy->interactable = CanBuySpecialization(_towerCofirmation);
    }
}

// Carries out the pending choice. Tower, type and balance are checked again at the press, because
// each may have changed since the confirmation opened.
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
    // The name is turned into a type before any drops are spent, so an unknown name leaves here
    // without costing anything.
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
    QuestManager::Instance->IncreaseQuestProgress("specialize_towers", 1);
    // Has to come before the two redraws below: they read the tower's type to switch from the
    // choices to the abilities and to find which abilities to list.
    tower->SetSpecialization(type, false);
    SoundSeam::PlaySoundClip(sound);
    SetShown(confirmPopup, false);
    UpdateData();
    // UpdateData shows the ability group but does not fill it, so the cells are made here.
    SetupSpecialities();
}

// Makes the list of abilities anew for the tower's type, one cell per ability.
void UIPopupTower::SetupSpecialities() {
    Tower* tower = _tower.Get();
    platform::GameObject* container = containerSpecialAbilitie.Get();
    if (tower == nullptr || container == nullptr) {
        return;
    }
    // Emptied before the type is looked at, so a basic tower ends with an empty list and not with
    // another tower's cells.
    ClearChildren(container);
    if (tower->TowerType() == TowerTypes::Normal || !UpgradeManager::Instance) {
        return;
    }
    for (const SpecialAbilityData* ability :
         UpgradeManager::Instance->GetSpecialAbilities(SpecialisationCategory(tower->TowerType()))) {
        // A copy for this tower: the level a cell buys is raised on the copy, while the upgrade
        // manager keeps its own entry.
        SpecialAbilityData copy = ability->Clone();
        // Tied to the tower's slot before the cell is set up, because Setup at once asks the
        // ability for its state and its next cost.
        copy._building = tower->Slot();
        platform::GameObject* object = platform::Instantiate(templateSpecialAbility, container);
        // If no cell could be made, that ability is left out and the loop goes on with the next.
        if (auto* cell = object != nullptr ? object->GetComponent<UISpecialAbility>() : nullptr) {
            cell->Setup(tower, std::move(copy));
        }
    }
}

// Destroys nothing itself: it passes the tower to the popup that asks, and that popup ignores a
// null.
void UIPopupTower::DestroyTower() {
    if (TutorialManager::Instance && TutorialManager::Instance->TutorialMode()) {
        return;
    }
    if (PopupManager::Instance->deleteBuildingPopup) {
        PopupManager::Instance->deleteBuildingPopup->Setup(_tower.Get());
    }
}

void UIPopupTower::Close() {
    // The pending choice is dropped on closing, so the popup does not open again with an old
    // confirmation.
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

UIPopupDeleteBuilding* UIPopupDeleteBuilding::Create(platform::GameObject& canvas, PopupManager& manager) {
    using namespace ui_layout;
    using namespace ui_style;
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupDeleteBuilding>(canvas, "DeletePopup", "", 480, &body);
    // Narrower than the popup MakePopup builds; the height stays at the 480 asked for above.
    body->GetComponent<platform::ui::RectTransform>()->sizeDelta = {800, 480};
    manager.deleteBuildingPopup = popup;
    popup->textQuestion = TextAt(*body, "Question", kTop, {0, 120}, {700, 120}, 48.0f);
    // The buttons are 300 wide with centres 190 to either side, so they span -340 to -40 and 40 to
    // 340, with a gap of 80 in the middle of the 800.
    CaptionButton(*body, "Cancel", "Cancel", kBottom, {-190, -40}, {300, 120}, kMuted,
                  [popup] { popup->CancelDelete(); });
    Button* confirm = CaptionButton(*body, "Confirm", "Delete", kBottom, {190, -40}, {300, 120}, kRed,
                                    [popup] { popup->ConfirmDelete(); });
    manager.BindKey("Return", confirm, "Delete");
    return popup;
}

// Opens the question for one building. Without a building it stays closed, as there would be
// nothing to confirm.
void UIPopupDeleteBuilding::Setup(Building* building) {
    if (building == nullptr) {
        return;
    }
    _building = building;
    SetText(textQuestion, GameTranslations::t("Demolish this building?"));
    gameObject()->SetActive(true);
    // This popup is opened by hand and not through Show, so the phase has to be set and the
    // manager told of the opening here.
    _phase = Phase::Still;
    PopupManager::Instance->Opened(*this);
}

void UIPopupDeleteBuilding::CancelDelete() {
    // The building is forgotten, so a later confirmation cannot act on one that was spared.
    _building.Reset();
    Close();
}

void UIPopupDeleteBuilding::ConfirmDelete() {
    Building* building = _building.Get();
    // The building may have gone while the question was open; there is nothing left to demolish,
    // so the popup just closes.
    if (building == nullptr) {
        Close();
        return;
    }
    if (building->Type() == BuildingType::Wall) {
        if (SaveData* save = DataManager::CurrentSave()) {
            // A demolished wall goes back to the player's stock: with 4 remaining, the count
            // becomes 5. Without a current save there is no count to raise.
            save->wallsRemaining += 1;
        }
    } else if (building->Type() == BuildingType::Tower && PopupManager::Instance->towerPopup) {
        // The tower popup shows the very tower that is about to go, so it is closed before the
        // tower is destroyed.
        PopupManager::Instance->towerPopup->Close();
    }
    // The popup lets go of the building before it is destroyed; the local pointer carries it
    // through the next call and must not be used after that.
    _building.Reset();
    building->BuildingDestroyed(true, false, true, true);
    Close();
}

}  // namespace morvale
