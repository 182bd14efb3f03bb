#include "game/interface_templates.h"

#include <string>
#include <string_view>
#include <vector>

#include "battlefield/tower.h"
#include "data/visual_ids.h"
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
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_refusal.h"
#include "ui/ui_route_toggle.h"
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
    // The caption leaves the button's right end to the route preview's switch, which sits on the
    // button (a new face beside it would take taps the battlefield had).
    caption->gameObject()->GetComponent<RectTransform>()->Stretch(120, 4, 124, 4);
    Picture(*button->gameObject(), visual_ids::kUiStartWave, kLeft, {18, 0}, {100, 100});
    wave->button = button;
    wave->textWave = caption;
    BindKey("Space", button, "Start the wave");
    BindKey("P", UIRouteToggle::Create(*button->gameObject())->button.Get(), "Route preview");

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

// ---- popups

}  // namespace

void BuildInterfaceViews(GameObject& canvasObject) {
    UIUpgradeCell::RegisterTemplate();
    UISpecialAbility::RegisterTemplate();
    if (auto* canvas = canvasObject.GetComponent<platform::ui::Canvas>()) {
        canvas->SetUserScale(InterfaceSettings::Scale());
    }
    auto* manager = GameObject::Create("PopupManager")->AddComponent<PopupManager>();
    building = manager;
    UIWallet* wallet = BuildTopBar(canvasObject);
    BuildBottomBar(canvasObject);
    BuildWaveControls(canvasObject);
    UISidebarTimeSpeed::Create(canvasObject, *manager);
    BuildRewardFlyers(canvasObject, *wallet);
    UIPopupTower::Create(canvasObject, *manager);
    UIPopupUpgradeCentral::Create(canvasObject, *manager);
    UIPopupTroops::Create(canvasObject, *manager);
    UIPopupTowers::Create(canvasObject, *manager);
    UIPopupHut::Create(canvasObject, *manager);
    UIPopupUpgrade::Create(canvasObject, *manager);
    UIPopupSettings::Create(canvasObject, *manager);
    UIPopupTimeSpeed::Create(canvasObject, *manager);
    UIPopupRate::Create(canvasObject, *manager);
    UIPopupGameOver::Create(canvasObject, *manager);
    UIPopupQuit::Create(canvasObject, *manager);
    // Over every other popup: it asks about the popup under it.
    UIPopupDeleteBuilding::Create(canvasObject, *manager);
    manager->CreateKeyTooltip(canvasObject);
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
