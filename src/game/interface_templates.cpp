#include "game/interface_templates.h"

#include <string>
#include <string_view>
#include <vector>

#include "battlefield/tower.h"
#include "game/visual_ids.h"
#include "platform/game_object.h"
#include "platform/templates.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#include "ui/ui_hud.h"
#include "ui/ui_layout.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_refusal.h"
#include "ui/ui_style.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_translated_text.h"
#include "ui/ui_upgrade_cell.h"
#include "ui/ui_wave.h"

namespace morvale {
namespace {

using namespace ui_layout;
using namespace ui_style;
using platform::ui::RectTransform;

// The manager of the interface being built (its Awake may not have run yet).
PopupManager* building = nullptr;

void BindKey(const std::string& key, Button* button, const std::string& caption) {
    if (building != nullptr) {
        building->BindKey(key, button, caption);
    }
}

void RegisterUpgradeCell() {
    platform::Templates::Register("UpgradeCell", [](GameObject& root) {
        root.AddComponent<RectTransform>()->sizeDelta = {kPopupWidth - 60, 190};
        Fill(root, kCard, 24.0f);
        auto* cell = root.AddComponent<UIUpgradeCell>();
        cell->icon = Picture(root, visual_ids::kIconTowerDamage, kLeft, {20, 0}, {130, 130});
        // The title keeps clear of the level; the button is wide enough for the longer words of
        // "Upgrade" ("Verbesserung", "Amélioration").
        cell->textTitle = TextAt(root, "Title", kTopLeft, {170, 16}, {330, 60}, 40.0f, kText, true,
                                 HorizontalAlignment::Left);
        cell->textLevel = TextAt(root, "Level", kTopLeft, {510, 16}, {125, 60}, 32.0f, kAccent, true,
                                 HorizontalAlignment::Right);
        cell->textCurValue = TextAt(root, "Value", kTopLeft, {170, 78}, {250, 50}, 36.0f, kText, false,
                                    HorizontalAlignment::Left);
        cell->textIncValue = TextAt(root, "Increase", kTopLeft, {430, 78}, {210, 50}, 36.0f, kGreen, true,
                                    HorizontalAlignment::Left);
        GameObject* prices = At("Prices", root, kTopLeft, {170, 128}, {500, 56});
        cell->costBolts = Price(*prices, visual_ids::kUiBolt, 0, cell->textCostBolts);
        cell->costDrops = Price(*prices, visual_ids::kUiDrop, 165, cell->textCostDrops);
        cell->costBadges = Price(*prices, visual_ids::kUiBadge, 330, cell->textCostBadges);
        Label* caption = nullptr;
        cell->buttonBuy = CaptionButton(
            root, "Buy", "", kRight, {-20, 0}, {230, 110}, kAccent, [cell] { cell->BuyUpgrade(); }, &caption);
        cell->textBuyWorker = caption;
    });
}

void RegisterSpecialAbilityCell() {
    platform::Templates::Register("SpecialAbilityCell", [](GameObject& root) {
        root.AddComponent<RectTransform>()->sizeDelta = {kPopupWidth - 60, 200};
        Fill(root, kCard, 24.0f);
        auto* cell = root.AddComponent<UISpecialAbility>();
        cell->icon = Picture(root, visual_ids::kIconRateOfFire, kLeft, {20, 0}, {120, 120});
        cell->textTitle = TextAt(root, "Title", kTopLeft, {160, 12}, {480, 56}, 38.0f, kText, true,
                                 HorizontalAlignment::Left);
        cell->textDescription = TextAt(root, "Description", kTopLeft, {160, 66}, {480, 76}, 28.0f, kMuted,
                                       false, HorizontalAlignment::Left);
        cell->textDuration = TextAt(root, "Duration", kTopLeft, {160, 144}, {130, 48}, 30.0f, kText, true,
                                    HorizontalAlignment::Left);
        cell->textCooldown = TextAt(root, "Cooldown", kTopLeft, {300, 144}, {130, 48}, 30.0f, kMuted, true,
                                    HorizontalAlignment::Left);
        // The prices shown, side by side at the right of the same row, clear of the times.
        GameObject* prices = At("Prices", root, kTopLeft, {440, 140}, {440, 56});
        auto* priceRow = prices->AddComponent<platform::ui::HorizontalLayoutGroup>();
        priceRow->spacing = 4.0f;
        priceRow->childAlignmentX = HorizontalAlignment::Right;
        priceRow->controlChildSize = false;
        cell->costBolts = Price(*prices, visual_ids::kUiBolt, 0, cell->textCostBolts);
        cell->costDrops = Price(*prices, visual_ids::kUiDrop, 0, cell->textCostDrops);
        cell->costBadges = Price(*prices, visual_ids::kUiBadge, 0, cell->textCostBadges);
        for (GameObject* price : {cell->costBolts.Get(), cell->costDrops.Get(), cell->costBadges.Get()}) {
            price->GetComponent<RectTransform>()->sizeDelta = {144, 56};
        }
        GameObject* locked = At("Locked", root, kRight, {-20, -20}, {200, 100});
        cell->buttonBuy = CaptionButton(*locked, "Buy", "Buy", kCentre, {0, 0}, {200, 100}, kAccent,
                                        [cell] { cell->Buy(); });
        cell->stateLocked = locked;
        GameObject* active = At("Active", root, kRight, {-20, -20}, {200, 100});
        Fill(*active, kGreen, 22.0f, false);
        Picture(*active, visual_ids::kUiCheck, kCentre, {0, 0}, {64, 64});
        cell->stateActive = active;
        active->SetActive(false);
    });
}

// ---- head-up display

UIWallet* BuildTopBar(GameObject& canvas) {
    GameObject* top = Node("TopBar", canvas, kTop, kTop, {0, 0}, {1080, 150});
    top->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0});
    top->GetComponent<RectTransform>()->sizeDelta = {0, 150};
    Fill(*top, kPanel, 0.0f);
    auto* bar = top->AddComponent<UITopBar>();
    // The bar's row is laid out for the reference width; on a narrower canvas (a larger
    // interface size) it shrinks as a whole rather than let the buttons cover the counters.
    GameObject* row = KeptInside(At("Row", *top, kCentre, {0, 0}, {1080, 150}), 0.0f);
    GameObject* workers = At("Workers", *row, kLeft, {16, 0}, {220, 110});
    Fill(*workers, kCard, 24.0f, false);
    Picture(*workers, visual_ids::kUiWorker, kLeft, {10, 0}, {80, 80});
    bar->textWorkers = TextAt(*workers, "Count", kLeft, {90, 0}, {126, 90}, 46.0f);

    auto* wallet = top->AddComponent<UIWallet>();
    const auto counter = [row](std::string_view name, std::string_view sprite, float x) {
        GameObject* element = At(name, *row, kLeft, {x, 0}, {190, 96});
        Fill(*element, kCard, 24.0f, false);
        Picture(*element, sprite, kLeft, {8, 0}, {70, 70});
        return element;
    };
    GameObject* bolts = counter("Bolts", visual_ids::kUiBolt, 248);
    wallet->textBolts = TextAt(*bolts, "Amount", kLeft, {78, 0}, {108, 90}, 40.0f);
    wallet->boltAmount = bolts;
    GameObject* drops = counter("Drops", visual_ids::kUiDrop, 448);
    wallet->textDrops = TextAt(*drops, "Amount", kLeft, {78, 0}, {108, 90}, 40.0f);
    wallet->dropAmount = drops;
    GameObject* badges = counter("Badges", visual_ids::kUiBadge, 648);
    wallet->textBadges = TextAt(*badges, "Amount", kLeft, {78, 0}, {108, 90}, 40.0f);
    wallet->expAmount = badges;

    Label* speedText = nullptr;
    Button* speed = CaptionButton(
        *row, "Speed", "", kRight, {-130, 0}, {100, 96}, kAccent, [bar] { bar->ToggleGameSpeed(); },
        &speedText);
    speedText->SetText("x1");
    bar->textSpeed = speedText;
    bar->buttonSpeed = speed->gameObject();
    BindKey("F", speed, "Game speed");
    Button* settings =
        MakeButton(*row, "Settings", kRight, {-12, 0}, {106, 96}, kCard, [bar] { bar->OpenSettings(); });
    Picture(*settings->gameObject(), visual_ids::kUiSettings, kCentre, {0, 0}, {70, 70});
    BindKey("O", settings, "Settings");

    // The experience bar just below.
    GameObject* exp = KeptInside(Node("Experience", canvas, kTop, kTop, {0, 158}, {700, 44}));
    Fill(*exp, kPanel, 22.0f, false);
    GameObject* fill = Stretched("Fill", *exp, 4, 4, 4, 4);
    Image* fillImage = Fill(*fill, kAccent, 18.0f, false);
    fillImage->type = Image::Type::Filled;
    wallet->expFill = fillImage;
    wallet->textExp = Text(*Stretched("Text", *exp), 30.0f);

    // The hint to put idle workers to work.
    GameObject* hint = KeptInside(Node("BuildHint", canvas, kTop, kTop, {0, 214}, {760, 90}));
    Fill(*hint, kAccent, 26.0f, false);
    bar->textTooltip = Text(*Stretched("Text", *hint, 20, 4, 20, 4), 34.0f, kDark);
    bar->tooltipBuildTowers = hint;
    hint->SetActive(false);
    return wallet;
}

// The coins and drops that fly to the wallet's counters: over the bars, under the popups.
void BuildRewardFlyers(GameObject& canvas, UIWallet& wallet) {
    wallet.boltSprite = std::string(visual_ids::kUiBolt);
    wallet.dropSprite = std::string(visual_ids::kUiDrop);
    for (auto& flyer : wallet.flyers) {
        GameObject* object = Node("RewardFlyer", canvas, {0, 0}, kCentre, {0, 0}, {64, 64});
        auto* image = object->AddComponent<Image>();
        image->sprite = wallet.boltSprite;
        image->preserveAspect = true;
        image->raycastTarget = false;
        flyer = image;
        object->SetActive(false);
    }
}

void BuildBottomBar(GameObject& canvas) {
    GameObject* holder = Node("BottomBar", canvas, kBottom, kBottom, {0, 0}, {0, 200});
    holder->GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    auto* bottom = holder->AddComponent<UIBottomBar>();
    GameObject* bar = Stretched("Bar", *holder);
    Fill(*bar, kPanel, 0.0f);
    // Five menus across the reference width: the row shrinks as a whole on a narrower canvas.
    GameObject* menuRow = KeptInside(At("Row", *bar, kBottom, {0, 0}, {1080, 200}), 0.0f);
    auto* row = menuRow->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->SetPadding(14.0f);
    row->spacing = 12.0f;
    bottom->bar = bar;
    struct Entry {
        const char* name;
        std::string_view icon;
        const char* key;
        void (UIBottomBar::*open)();
    };
    const Entry entries[5] = {{"Troops", visual_ids::kUiTroops, "T", &UIBottomBar::OpenTroops},
                              {"Towers", visual_ids::kUiTowers, "G", &UIBottomBar::OpenTowers},
                              {"Tasks", visual_ids::kUiTasks, "K", &UIBottomBar::OpenTasks},
                              {"Rewards", visual_ids::kUiDailyReward, "R", &UIBottomBar::OpenRewards},
                              {"Library", visual_ids::kUiLibrary, "L", &UIBottomBar::OpenUpgrades}};
    for (size_t i = 0; i < 5; ++i) {
        const Entry& entry = entries[i];
        GameObject* cell = GameObject::Create(entry.name, menuRow);
        cell->AddComponent<RectTransform>()->sizeDelta = {196, 172};
        Image* face = Fill(*cell, kCard, 24.0f);
        auto* button = cell->AddComponent<Button>();
        button->targetGraphic = face;
        const auto open = entry.open;
        button->onClick.AddListener([bottom, open] { (bottom->*open)(); });
        Picture(*cell, entry.icon, kTop, {0, 10}, {100, 100});
        Caption(*cell, entry.name, kBottom, {0, -8}, {186, 52}, 32.0f);
        GameObject* locked = Stretched("Locked", *cell);
        Fill(*locked, kLocked, 24.0f, false);
        Picture(*locked, visual_ids::kUiLock, kTop, {0, 14}, {64, 64});
        Label* unlock = TextAt(*locked, "Unlock", kBottom, {0, -8}, {186, 80}, 28.0f);
        bottom->menus[i] = {locked, button, unlock};
        BindKey(entry.key, button, entry.name);
        if (i >= 2) {
            GameObject* badge = At("Notification", *cell, kTopRight, {6, -6}, {54, 54});
            Image* dot = Fill(*badge, kRed, 27.0f, false);
            dot->sprite = std::string(visual_ids::kUiNotification);
            badge->SetActive(false);
            (i == 2   ? bottom->questsNofication
             : i == 3 ? bottom->dailyNotification
                      : bottom->libraryNotification) = badge;
        }
    }
}

void BuildWaveControls(GameObject& canvas) {
    // As wide as its preview and tooltip, which stay on the screen with it.
    GameObject* holder = KeptInside(Node("WaveButton", canvas, kBottom, kBottom, {0, -224}, {760, 300}));
    auto* wave = holder->AddComponent<ButtonWave>();
    // The coming wave: its enemy kinds with their counts, and the boss. The panel stands on the
    // button; when the boss ends the wave its line shares the panel with a smaller row.
    GameObject* preview =
        Node("Preview", *holder, kTop, kBottom, {0, 138}, {740, ButtonWave::kPreviewHeight});
    Fill(*preview, kPanel, 26.0f, false);
    GameObject* rows = At("Kinds", *preview, kTop, {0, 8}, {724, 96});
    auto* line = rows->AddComponent<platform::ui::HorizontalLayoutGroup>();
    line->spacing = 4.0f;
    line->childAlignmentX = HorizontalAlignment::Center;
    line->controlChildSize = false;
    for (int i = 0; i < 5; ++i) {
        GameObject* kind = GameObject::Create("Kind", rows);
        kind->AddComponent<RectTransform>()->sizeDelta = {141, 96};
        // The enemies' sprites leave room around the figure: the picture reaches past the cell.
        Picture(*kind, "", kLeft, {-16, 0}, {124, 124});
        TextAt(*kind, "Count", kRight, {0, 0}, {52, 70}, 36.0f, kText, true, HorizontalAlignment::Left);
        // A kind the player has never met is marked as new.
        // Above the figure, on the panel's edge, so it covers nothing of it.
        GameObject* mark = At("New", *kind, kTopLeft, {4, -48}, {96, 36});
        Fill(*mark, kAccent, 18.0f, false);
        Caption(*mark, "NEW", kCentre, {0, 0}, {92, 34}, 26.0f, kDark);
        mark->SetActive(false);
        kind->SetActive(false);
    }
    wave->previewRows = rows;
    wave->enemyPictures = {std::string(visual_ids::kEnemyMeatball), std::string(visual_ids::kEnemyPunk),
                           std::string(visual_ids::kEnemyJetMan), std::string(visual_ids::kEnemyPyroman),
                           std::string(visual_ids::kEnemyTruck)};
    wave->textBoss = TextAt(*preview, "Boss", kBottom, {0, -4}, {700, 34}, 28.0f, kRed);

    Label* caption = nullptr;
    Button* button = CaptionButton(
        *holder, "Start", "", kBottom, {0, 0}, {460, 150}, kAccent, [wave] { wave->StartWave(); }, &caption);
    caption->fontSize = 56.0f;
    caption->gameObject()->GetComponent<RectTransform>()->Stretch(120, 4, 12, 4);
    Picture(*button->gameObject(), visual_ids::kUiStartWave, kLeft, {18, 0}, {100, 100});
    wave->button = button;
    wave->textWave = caption;
    BindKey("Space", button, "Start the wave");

    GameObject* tip = Node("Tooltip", *holder, kTop, kBottom, {0, -34}, {760, 110});
    Fill(*tip, kCard, 24.0f, false);
    wave->textToolTip = Text(*Stretched("Text", *tip, 20, 4, 20, 4), 34.0f);
    wave->toolTip = tip;
    tip->SetActive(false);

    // The threat bar at the top during a wave.
    GameObject* threatHolder = KeptInside(Node("Threat", canvas, kTop, kTop, {0, 212}, {760, 80}));
    auto* threat = threatHolder->AddComponent<UIThreatLevel>();
    GameObject* bar = Stretched("Bar", *threatHolder);
    Fill(*bar, kPanel, 30.0f, false);
    Picture(*bar, visual_ids::kUiThreat, kLeft, {10, 0}, {64, 64});
    GameObject* track = Stretched("Track", *bar, 90, 16, 110, 16);
    Fill(*track, kCard, 20.0f, false);
    GameObject* fill = Stretched("Fill", *track);
    Image* fillImage = Fill(*fill, kRed, 20.0f, false);
    fillImage->type = Image::Type::Filled;
    threat->progressBar = fillImage;
    threat->textProgress = TextAt(*bar, "Percent", kRight, {-10, 0}, {96, 70}, 40.0f);
    threat->bar = bar;
    bar->SetActive(false);

    // The banners.
    auto* banners = Stretched("Banners", canvas)->AddComponent<UIStartEndWave>();
    const auto banner = [&canvas](std::string_view name, std::string_view key, platform::Ref<Label>& number) {
        GameObject* object = Node(name, canvas, kCentre, kCentre, {0, -360}, {700, 220});
        Fill(*object, kPanel, 40.0f, false);
        Caption(*object, key, kTop, {0, 16}, {660, 80}, 56.0f, kAccent);
        number = TextAt(*object, "Number", kBottom, {0, -12}, {660, 110}, 96.0f);
        object->SetActive(false);
        return object;
    };
    banners->startWave = banner("WaveStart", "WAVE", banners->textStartWave);
    banners->endWave = banner("WaveEnd", "WAVE COMPLETED", banners->textEndWave);
    GameObject* walls = At("Walls", *banners->endWave, kBottom, {0, 96}, {300, 80});
    Fill(*walls, kCard, 30.0f, false);
    Picture(*walls, visual_ids::kUiWallStock, kLeft, {10, 0}, {64, 64});
    banners->textWallsGained = TextAt(*walls, "Gained", kRight, {-10, 0}, {200, 70}, 44.0f, kGreen);
    banners->walls = walls;
}

void BuildTimeSpeedButton(GameObject& canvas, UISidebarTimeSpeed*& sidebar) {
    GameObject* holder = Node("TimeSpeed", canvas, kTopRight, kTopRight, {-12, 320}, {150, 170});
    sidebar = holder->AddComponent<UISidebarTimeSpeed>();
    UISidebarTimeSpeed* side = sidebar;
    Button* button = MakeButton(
        *holder, "Button", kTop, {0, 0}, {150, 170}, kCard, [side] { side->OpenTimePopup(); }, 30.0f);
    side->button = button;
    Picture(*button->gameObject(), visual_ids::kUiTimeBoost, kTop, {0, 8}, {100, 100});
    const auto state = [button](std::string_view name, Color color, platform::Ref<Label>* text) {
        GameObject* object = Node(name, *button->gameObject(), kBottom, kBottom, {0, -6}, {140, 54});
        Fill(*object, color, 20.0f, false);
        Label* label = Text(*Stretched("Text", *object), 32.0f, color == kAccent ? kDark : kText);
        if (text != nullptr) {
            *text = label;
        } else {
            label->SetText("--:--");
        }
        return object;
    };
    side->stateIdle = state("Idle", kPanel, &side->textTimerIdle);
    side->stateSpeed1 = state("Off", kPanel, &side->textTimerSpeed1);
    side->stateSpeed2 = state("On", kAccent, &side->textTimerSpeed2);
    side->stateNone = state("Empty", kOverlay, nullptr);
    BindKey("B", button, "Boost");
}

// ---- popups

void BuildTowerPopup(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupTower>(canvas, "TowerPopup", "", 1500, &body);
    manager.towerPopup = popup;
    popup->templateSpecialAbility = "SpecialAbilityCell";
    popup->textTowerTitle = TextAt(*body, "Title", kTop, {0, 24}, {700, 90}, 58.0f, kAccent);
    popup->specIcon = Picture(*body, visual_ids::kUiSpecBasic, kTopLeft, {30, 24}, {90, 90});

    // The tower and its workers.
    popup->towerBottomDefault = std::string(visual_ids::kTowerNormalBottom);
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
    BindKey("=", popup->buttonPlus.Get(), "Add a worker");
    BindKey("Keypad +", popup->buttonPlus.Get(), "Add a worker");
    BindKey("+", popup->buttonPlus.Get(), "Add a worker");
    BindKey("Keypad -", popup->buttonMinus.Get(), "Remove a worker");
    BindKey("-", popup->buttonMinus.Get(), "Remove a worker");
    Button* hint = MakeButton(*body, "Hint", kTopLeft, {30, 580}, {330, 100}, kCard,
                              [popup] { popup->TriggerToolTip(); });
    popup->textToolTip = Text(*Stretched("Text", *hint->gameObject(), 10, 4, 10, 4), 32.0f, kAccent);
    popup->toolTip = hint->gameObject();

    // The statistics.
    GameObject* stats = At("Stats", *body, kTopRight, {-30, 140}, {520, 440});
    Fill(*stats, kCard, 26.0f, false);
    const auto stat = [stats](int row, std::string_view icon, platform::Ref<Label>& text) {
        GameObject* line =
            At("Stat", *stats, kTopLeft, {20, 16.0f + 84.0f * static_cast<float>(row)}, {480, 76});
        Picture(*line, icon, kLeft, {0, 0}, {64, 64});
        text =
            TextAt(*line, "Value", kLeft, {84, 0}, {390, 70}, 40.0f, kText, true, HorizontalAlignment::Left);
    };
    stat(0, visual_ids::kIconTowerHp, popup->textHp);
    stat(1, visual_ids::kIconTowerDamage, popup->textDamage);
    stat(2, visual_ids::kIconRateOfFire, popup->textRof);
    stat(3, visual_ids::kIconTowerRange, popup->textRange);
    stat(4, visual_ids::kIconCriticalHit, popup->textCritical);

    // A basic tower's three specialisations.
    GameObject* choices = At("Specialisations", *body, kTop, {0, 720}, {kPopupWidth - 60, 660});
    Caption(*choices, "Choose a specialisation", kTop, {0, 0}, {880, 70}, 40.0f, kMuted);
    struct Choice {
        const char* type;
        std::string_view icon, top, bottom;
        const char* key;
    };
    const Choice kinds[3] = {{"Sniper", visual_ids::kUiSpecSniper, visual_ids::kTowerSniperTop,
                              visual_ids::kTowerSniperBottom, "1"},
                             {"Gunner", visual_ids::kUiSpecGunner, visual_ids::kTowerGunnerTop,
                              visual_ids::kTowerGunnerBottom, "2"},
                             {"Bomber", visual_ids::kUiSpecBomber, visual_ids::kTowerBomberTop,
                              visual_ids::kTowerBomberBottom, "3"}};
    for (int i = 0; i < 3; ++i) {
        const Choice& kind = kinds[i];
        const std::string type = kind.type;
        Button* button = MakeButton(
            *choices, type, kTopLeft, {20.0f + 300.0f * static_cast<float>(i), 80}, {260, 250}, kCard,
            [popup, type] { popup->AskForConfirmation(type); }, 26.0f);
        Picture(*button->gameObject(), kind.icon, kTop, {0, 14}, {150, 150});
        Caption(*button->gameObject(), type, kBottom, {0, -12}, {240, 60}, 38.0f);
        GameObject* active = Stretched("Chosen", *button->gameObject(), -6, -6, -6, -6);
        Fill(*active, {242, 158, 56, 90}, 30.0f, false);
        active->SetActive(false);
        GameObject* tip = At("Tip", *button->gameObject(), kTopRight, {-8, 8}, {48, 48});
        Picture(*tip, visual_ids::kUiCheck, kCentre, {0, 0}, {48, 48});
        tip->SetActive(false);
        popup->towerSpecs.push_back({type, tip, std::string(kind.icon), std::string(kind.top),
                                     std::string(kind.bottom), std::string(kind.icon), button, active});
        BindKey(kind.key, button, type);
    }
    // The confirmation of a choice.
    GameObject* confirm = At("Confirm", *choices, kTop, {0, 350}, {kPopupWidth - 60, 300});
    Fill(*confirm, kCard, 26.0f);
    popup->imageSpec = Picture(*confirm, visual_ids::kUiSpecSniper, kLeft, {20, 0}, {140, 140});
    popup->textSpecTitle = TextAt(*confirm, "Title", kTopLeft, {180, 16}, {480, 60}, 44.0f, kAccent, true,
                                  HorizontalAlignment::Left);
    popup->textSpecDescription = TextAt(*confirm, "Description", kTopLeft, {180, 80}, {480, 200}, 30.0f,
                                        kText, false, HorizontalAlignment::Left);
    popup->buttonBuy = MakeButton(*confirm, "Buy", kTopRight, {-20, 30}, {190, 120}, kAccent,
                                  [popup] { popup->SetSpecialization(); });
    Picture(*popup->buttonBuy->gameObject(), visual_ids::kUiDrop, kLeft, {10, 0}, {56, 56});
    popup->textSpecPrice =
        TextAt(*popup->buttonBuy->gameObject(), "Price", kRight, {-10, 0}, {110, 100}, 44.0f, kDark);
    BindKey("Return", popup->buttonBuy.Get(), "Buy");
    CaptionButton(*confirm, "Cancel", "Cancel", kTopRight, {-20, 170}, {190, 100}, kMuted,
                  [popup] { popup->CancelConfirmation(); });
    popup->confirmPopup = confirm;
    confirm->SetActive(false);
    popup->specialisations = choices;

    // A specialised tower's abilities.
    GameObject* abilities = At("Abilities", *body, kTop, {0, 720}, {kPopupWidth - 60, 660});
    popup->textAbilities = TextAt(*abilities, "Heading", kTop, {0, 0}, {880, 70}, 40.0f, kMuted);
    GameObject* window = At("List", *abilities, kTop, {0, 80}, {kPopupWidth - 60, 570});
    Fill(*window, platform::ui::Color::Clear());
    auto* list = window->AddComponent<platform::ui::ScrollList>();
    GameObject* content = GameObject::Create("Content", window);
    list->content = content->AddComponent<RectTransform>();
    auto* column = content->AddComponent<platform::ui::VerticalLayoutGroup>();
    column->spacing = 14.0f;
    column->fitContent = true;
    popup->containerSpecialAbilitie = content;
    popup->abilities = abilities;
    abilities->SetActive(false);

    Button* remove =
        MakeButton(*body, "Delete", kBottom, {0, -24}, {300, 96}, kRed, [popup] { popup->DestroyTower(); });
    Picture(*remove->gameObject(), visual_ids::kUiDelete, kLeft, {14, 0}, {64, 64});
    Caption(*remove->gameObject(), "Delete", kRight, {-14, 0}, {200, 80}, 38.0f);
    popup->buttonDelete = remove->gameObject();
    BindKey("Delete", remove, "Delete");
}

void BuildDeletePopup(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupDeleteBuilding>(canvas, "DeletePopup", "", 480, &body);
    body->GetComponent<RectTransform>()->sizeDelta = {800, 480};
    manager.deleteBuildingPopup = popup;
    popup->textQuestion = TextAt(*body, "Question", kTop, {0, 120}, {700, 120}, 48.0f);
    CaptionButton(*body, "Cancel", "Cancel", kBottom, {-190, -40}, {300, 120}, kMuted,
                  [popup] { popup->CancelDelete(); });
    Button* confirm = CaptionButton(*body, "Confirm", "Delete", kBottom, {190, -40}, {300, 120}, kRed,
                                    [popup] { popup->ConfirmDelete(); });
    BindKey("Return", confirm, "Delete");
}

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
AdOfferParts AdOffer(GameObject& list, std::string_view picture, std::string_view titleKey,
                     std::string_view subtitleKey, bool captions, std::function<void()> onClick) {
    AdOfferParts parts;
    GameObject* root = GameObject::Create("AdOffer", &list);
    root->AddComponent<RectTransform>()->sizeDelta = {kPopupWidth - 60, 190};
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
    caption->fontSize = 36.0f;
    caption->SetText("WATCH AD");
    parts.watch = caption;
    BindKey("W", button, "WATCH AD");
    root->SetActive(false);
    parts.root = root;
    return parts;
}

void BuildUpgradePopups(GameObject& canvas, PopupManager& manager) {
    GameObject* container = nullptr;
    auto* library = ListPopup<UIPopupUpgradeCentral>(canvas, "LibraryPopup", "Library", container);
    library->containerUpgrades = container;
    library->ad = AdOffer(*container, visual_ids::kUiBadge, "Get a free Badge", "", true, [library] {
                      library->ShowAd();
                  }).root;
    manager.upgradeCentralPopup = library;
    auto* troops = ListPopup<UIPopupTroops>(canvas, "TroopsPopup", "Troops", container);
    troops->containerUpgrades = container;
    {
        // The troops popup translates the offer's texts itself.
        const AdOfferParts offer = AdOffer(*container, visual_ids::kUiWorker, "Get Free Worker",
                                           "Ready for duty", false, [troops] { troops->ShowAd(); });
        troops->ad = offer.root;
        troops->textGetFreeWorker = offer.title;
        troops->textReadyForDuty = offer.subtitle;
        troops->textWatchAd = offer.watch;
    }
    manager.troopsPopup = troops;
    auto* towers = ListPopup<UIPopupTowers>(canvas, "TowersPopup", "Towers", container);
    towers->containerUpgrades = container;
    manager.towersPopup = towers;
    auto* hut = ListPopup<UIPopupHut>(canvas, "HutPopup", "Hut", container);
    hut->containerUpgrade = container;
    manager.hutPopup = hut;

    GameObject* body = nullptr;
    auto* upgrade = MakePopup<UIPopupUpgrade>(canvas, "UpgradePopup", "", 720, &body);
    manager.upgradePopup = upgrade;
    upgrade->textHeader = TextAt(*body, "Header", kTop, {0, 24}, {700, 90}, 58.0f, kAccent);
    upgrade->icon = Picture(*body, visual_ids::kIconTowerDamage, kTop, {0, 130}, {200, 200});
    GameObject* level = At("Upgrade", *body, kTop, {0, 350}, {kPopupWidth - 60, 330});
    upgrade->textUpgradeTitle = TextAt(*level, "Title", kTop, {0, 0}, {880, 80}, 46.0f);
    upgrade->textCurValue = TextAt(*level, "Current", kTop, {-250, 120}, {360, 100}, 52.0f, kMuted);
    Picture(*level, visual_ids::kUiArrow, kTop, {0, 130}, {90, 80});
    upgrade->textNextValue = TextAt(*level, "Next", kTop, {250, 120}, {360, 100}, 52.0f, kGreen);
    upgrade->upgradeState = level;
    GameObject* ability = At("Ability", *body, kTop, {0, 350}, {kPopupWidth - 60, 330});
    upgrade->textSpecialAbilityTitle = TextAt(*ability, "Title", kTop, {0, 0}, {880, 80}, 46.0f);
    upgrade->textSpecialAbilityDescription =
        TextAt(*ability, "Description", kTop, {0, 90}, {820, 200}, 36.0f, kMuted, false);
    upgrade->specialAbilityState = ability;
}

// A switch with its caption and its two sides' texts.
platform::ui::Toggle* Switch(GameObject& body, float y, std::string_view icon, platform::Ref<Label>& caption,
                             platform::Ref<Label>& onText, platform::Ref<Label>& offText, UIToggle& entry) {
    GameObject* line = At("Setting", body, kTop, {0, y}, {kPopupWidth - 80, 120});
    Fill(*line, kCard, 24.0f, false);
    Picture(*line, icon, kLeft, {16, 0}, {80, 80});
    caption =
        TextAt(*line, "Caption", kLeft, {110, 0}, {440, 100}, 40.0f, kText, true, HorizontalAlignment::Left);
    GameObject* object = At("Switch", *line, kRight, {-16, 0}, {280, 96});
    Image* face = Fill(*object, kPanel, 48.0f);
    auto* toggle = object->AddComponent<platform::ui::Toggle>();
    toggle->targetGraphic = face;
    toggle->showKnob = false;
    // What shows while the switch is on (its off side to press) and while it is off.
    GameObject* onSide = Stretched("On", *object);
    Fill(*onSide, kAccent, 48.0f, false);
    onText = Text(*onSide, 36.0f, kDark);
    GameObject* offSide = Stretched("Off", *object);
    Fill(*offSide, kCard, 48.0f, false);
    offText = Text(*offSide, 36.0f, kMuted);
    // The state's objects: the "on" label is visible while the switch is on.
    entry = UIToggle(toggle, offSide, onSide);
    return toggle;
}

void BuildSettingsPopup(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupSettings>(canvas, "SettingsPopup", "Settings", 1420, &body);
    manager.settingsPopup = popup;
    UIToggle entries[5];
    popup->toggleMusic = Switch(*body, 140, visual_ids::kUiMusic, popup->textMusic, popup->textMusicOn,
                                popup->textMusicOff, entries[0]);
    popup->toggleSound = Switch(*body, 280, visual_ids::kUiSound, popup->textSound, popup->textSoundOn,
                                popup->textSoundOff, entries[1]);
    popup->togglePerformance = Switch(*body, 420, visual_ids::kUiSpeed, popup->textPerformance,
                                      popup->textPerformanceOn, popup->textPerformanceOff, entries[2]);
    popup->toggleRange = Switch(*body, 560, visual_ids::kUiRange, popup->textRange, popup->textRangeOn,
                                popup->textRangeOff, entries[3]);
    popup->toggleShake = Switch(*body, 700, visual_ids::kNukeBlast, popup->textShake, popup->textShakeOn,
                                popup->textShakeOff, entries[4]);
    popup->toggleList.assign(entries, entries + 5);

    GameObject* language = At("Language", *body, kTop, {0, 840}, {kPopupWidth - 80, 120});
    Fill(*language, kCard, 24.0f, false);
    Picture(*language, visual_ids::kUiLanguage, kLeft, {16, 0}, {80, 80});
    popup->textLanguage = TextAt(*language, "Caption", kLeft, {110, 0}, {300, 100}, 40.0f, kText, true,
                                 HorizontalAlignment::Left);
    GameObject* list = At("List", *language, kRight, {-16, 0}, {420, 96});
    Image* listFace = Fill(*list, kPanel, 24.0f);
    auto* dropdown = list->AddComponent<platform::ui::Dropdown>();
    dropdown->targetGraphic = listFace;
    dropdown->captionText = Text(*Stretched("Caption", *list, 16, 0, 16, 0), 38.0f);
    popup->languageList = dropdown;

    GameObject* scale = At("Scale", *body, kTop, {0, 980}, {kPopupWidth - 80, 160});
    Fill(*scale, kCard, 24.0f, false);
    popup->textScale = TextAt(*scale, "Caption", kTopLeft, {24, 8}, {560, 64}, 40.0f, kText, true,
                              HorizontalAlignment::Left);
    popup->textScaleValue = TextAt(*scale, "Value", kTopRight, {-24, 8}, {200, 64}, 40.0f, kAccent, true,
                                   HorizontalAlignment::Right);
    GameObject* track = At("Slider", *scale, kBottom, {0, -20}, {kPopupWidth - 140, 60});
    Fill(*track, kPanel, 30.0f);
    auto* slider = track->AddComponent<platform::ui::Slider>();
    GameObject* fill = Stretched("Fill", *track);
    Fill(*fill, kAccent, 30.0f, false);
    GameObject* handle = At("Handle", *track, kLeft, {0, 0}, {60, 60});
    Fill(*handle, kText, 30.0f, false);
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    popup->sliderScale = slider;

    popup->textVersion = TextAt(*body, "Version", kBottom, {0, -30}, {700, 60}, 30.0f, kMuted, false);
}

void BuildTimeSpeedPopup(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* popup = MakePopup<UIPopupTimeSpeed>(canvas, "TimeSpeedPopup", "Boost", 900, &body);
    manager.timeSpeedPopup = popup;
    Picture(*body, visual_ids::kUiTimeBoost, kTop, {0, 130}, {180, 180});
    popup->timer = TextAt(*body, "Timer", kTop, {0, 320}, {400, 90}, 64.0f);
    popup->textDescription = TextAt(*body, "Description", kTop, {0, 420}, {820, 180}, 40.0f, kText, false);
    // The ways to get boost time, side by side: the free claim first, afterwards drops and an
    // advertisement.
    GameObject* options = At("Options", *body, kBottom, {0, -60}, {kPopupWidth - 60, 140});
    auto* row = options->AddComponent<platform::ui::HorizontalLayoutGroup>();
    row->childAlignmentX = HorizontalAlignment::Center;
    row->controlChildSize = false;
    row->spacing = 30.0f;
    Button* claim = CaptionButton(*options, "Claim", "Claim", kTopLeft, {0, 0}, {420, 140}, kGreen,
                                  [popup] { popup->Claim(); });
    popup->goButtonClaim = claim->gameObject();
    BindKey("Return", claim, "Claim");
    Label* price = nullptr;
    Button* buy = CaptionButton(
        *options, "Buy", "", kTopLeft, {0, 0}, {400, 140}, kAccent, [popup] { popup->Buy(); }, &price);
    price->gameObject()->GetComponent<RectTransform>()->Stretch(100, 4, 12, 4);
    Picture(*buy->gameObject(), visual_ids::kUiDrop, kLeft, {24, 0}, {70, 70});
    popup->priceBuy = price;
    popup->buttonBuy = buy;
    popup->goButtonBuy = buy->gameObject();
    BindKey("Return", buy, "Buy");
    Label* watch = nullptr;
    Button* ad = CaptionButton(
        *options, "Ad", "WATCH AD", kTopLeft, {0, 0}, {400, 140}, kAccent, [popup] { popup->ShowAd(); },
        &watch);
    watch->gameObject()->GetComponent<RectTransform>()->Stretch(100, 4, 12, 4);
    watch->wrap = true;
    Picture(*ad->gameObject(), visual_ids::kUiAd, kLeft, {18, 0}, {80, 80});
    popup->buttonAd = ad;
    popup->goButtonAd = ad->gameObject();
    BindKey("W", ad, "WATCH AD");
    ad->gameObject()->SetActive(false);
}

void BuildSmallPopups(GameObject& canvas, PopupManager& manager) {
    GameObject* body = nullptr;
    auto* rate = MakePopup<UIPopupRate>(canvas, "RatePopup", "", 620, &body);
    manager.ratePopup = rate;
    Picture(*body, visual_ids::kUiStar, kTop, {0, 40}, {160, 160});
    rate->textQuestion = TextAt(*body, "Question", kTop, {0, 220}, {820, 160}, 48.0f);
    CaptionButton(*body, "Later", "Later", kBottom, {-200, -40}, {340, 130}, kMuted,
                  [rate] { rate->Close(); });
    CaptionButton(*body, "Rate", "Rate us", kBottom, {200, -40}, {340, 130}, kAccent,
                  [rate] { rate->ButtonRate(); });

    auto* over = MakePopup<UIPopupGameOver>(canvas, "GameOverPopup", "", 620, &body);
    manager.gameOverPopup = over;
    // Only the restart leads on from a lost wave.
    for (int32_t i = 0; i < body->childCount(); ++i) {
        if (body->GetChild(i)->name == "Close") {
            body->GetChild(i)->SetActive(false);
        }
    }
    over->textTitle = TextAt(*body, "Title", kTop, {0, 60}, {820, 120}, 80.0f, kRed);
    Caption(*body, "The enemy broke through!", kTop, {0, 200}, {820, 120}, 40.0f, kMuted);
    Label* restartText = nullptr;
    Button* restart = CaptionButton(
        *body, "Restart", "", kBottom, {0, -50}, {460, 150}, kAccent, [over] { over->RestartGame(); },
        &restartText);
    over->textRestart = restartText;
    BindKey("Return", restart, "Try Again");

    auto* quit = MakePopup<UIPopupQuit>(canvas, "QuitPopup", "", 520, &body);
    manager.quitPopup = quit;
    quit->textQuestion = TextAt(*body, "Question", kTop, {0, 110}, {820, 120}, 54.0f);
    Label* stay = nullptr;
    Label* leave = nullptr;
    // "Keep playing" is the highlighted choice, so Return keeps playing.
    Button* keep = CaptionButton(
        *body, "Stay", "", kBottom, {-200, -40}, {340, 130}, kAccent, [quit] { quit->Close(); }, &stay);
    CaptionButton(
        *body, "Quit", "", kBottom, {200, -40}, {340, 130}, kRed, [quit] { quit->ConfirmQuit(); }, &leave);
    quit->textStay = stay;
    quit->textQuit = leave;
    BindKey("Return", keep, "Keep playing");
}

void BuildKeyTooltip(GameObject& canvas, PopupManager& manager) {
    GameObject* tip = Node("KeyTooltip", canvas, kTopLeft, kBottom, {0, 0}, {420, 76});
    Fill(*tip, {12, 14, 18, 235}, 20.0f, false);
    Label* text = Text(*Stretched("Text", *tip, 12, 2, 12, 2), 32.0f);
    text->wrap = false;
    manager.keyTooltip = tip;
    manager.overlays.emplace_back(tip);
    manager.textKeyTooltip = text;
    tip->SetActive(false);
}

}  // namespace

void BuildInterfaceViews(GameObject& canvasObject) {
    RegisterUpgradeCell();
    RegisterSpecialAbilityCell();
    if (auto* canvas = canvasObject.GetComponent<platform::ui::Canvas>()) {
        canvas->SetUserScale(InterfaceSettings::Scale());
    }
    auto* manager = GameObject::Create("PopupManager")->AddComponent<PopupManager>();
    building = manager;
    UIWallet* wallet = BuildTopBar(canvasObject);
    BuildBottomBar(canvasObject);
    BuildWaveControls(canvasObject);
    UISidebarTimeSpeed* sidebar = nullptr;
    BuildTimeSpeedButton(canvasObject, sidebar);
    BuildRewardFlyers(canvasObject, *wallet);
    BuildTowerPopup(canvasObject, *manager);
    BuildUpgradePopups(canvasObject, *manager);
    BuildSettingsPopup(canvasObject, *manager);
    BuildTimeSpeedPopup(canvasObject, *manager);
    BuildSmallPopups(canvasObject, *manager);
    UIPopupFieldGuide::Create(canvasObject, *manager);
    // Over every other popup: it asks about the popup under it.
    BuildDeletePopup(canvasObject, *manager);
    BuildKeyTooltip(canvasObject, *manager);
    building = nullptr;

    // A tap on a tower between waves opens its popup; the delete buttons of huts and walls ask
    // the delete popup.
    Tower::towerPopup = [](Tower& tower) {
        if (PopupManager::Instance && PopupManager::Instance->towerPopup &&
            !PopupManager::Instance->TopPopup()) {
            PopupManager::Instance->towerPopup->Setup(&tower);
        }
    };
    Building::refused = [](Building& building, const std::string& text) {
        UIRefusal::AtWorld(text, building.gameObject()->position());
    };
    Building::deletePopup = [](Building& building) {
        if (PopupManager::Instance && PopupManager::Instance->deleteBuildingPopup) {
            PopupManager::Instance->deleteBuildingPopup->Setup(&building);
        }
    };
}

}  // namespace morvale
