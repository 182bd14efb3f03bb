#include "game/scenes.h"

#include <string>

#include "battlefield/building_manager.h"
#include "battlefield/sand_storm.h"
#include "battlefield/segment_manager.h"
#include "core/random_manager.h"
#include "core/sound_manager.h"
#include "core/translator_manager.h"
#include "data/data_manager.h"
#include "data/experience_manager.h"
#include "data/quest_manager.h"
#include "data/upgrade_manager.h"
#include "data/visual_ids.h"
#include "data/wallet_manager.h"
#include "game/battlefield_templates.h"
#include "game/combat_templates.h"
#include "game/interface_templates.h"
#include "game/route_preview.h"
#include "meta/ads_manager.h"
#include "meta/analytics_manager.h"
#include "meta/game_manager.h"
#include "meta/statistics_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/scene_manager.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/ads_controller.h"
#include "ui/pan_and_zoom.h"
#include "ui/popup_manager.h"
#include "ui/tutorial_controller.h"
#include "ui/ui_ad.h"
#include "ui/ui_ad_placeholder.h"
#include "ui/ui_build_selection.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup_daily_reward.h"
#include "ui/ui_popup_reward.h"
#include "ui/ui_popup_tasks.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_refusal.h"
#include "ui/ui_wave.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

// Each game-scene manager sits on an object of its own, named after it.
template <class Manager>
void AddManager(const char* name) {
    platform::GameObject::Create(name)->AddComponent<Manager>();
}

// The camera over the bottom of the strip, with its controller. The strip's ground reaches down
// below the first row to where idle workers wait, and a little further, so that the bar of
// buttons along the bottom of the screen does not hide them.
void BuildCamera() {
    auto* holder = platform::GameObject::Create("Main Camera");
    holder->tag = "MainCamera";
    auto* camera = holder->AddComponent<platform::Camera>();
    auto* pan = holder->AddComponent<PanAndZoom>();
    pan->cam = camera;
    pan->levelBounds = {{-0.5f * kStripWidth, -6.3f}, {0.5f * kStripWidth, 60.0f}};
}

// The strip, its buildings and the workforce; the managers first, then the storm above them.
void BuildBattlefield() {
    RegisterBattlefieldTemplates();
    AddManager<RandomManager>("RandomManager");
    auto* buildings = platform::GameObject::Create("BuildingManager")->AddComponent<BuildingManager>();
    buildings->buildingContainer = platform::GameObject::Create("Buildings");
    auto* segments = platform::GameObject::Create("SegmentManager")->AddComponent<SegmentManager>();
    segments->segmentContainer = platform::GameObject::Create("Segments");
    auto* workers = platform::GameObject::Create("WorkerManager")->AddComponent<WorkerManager>();
    workers->spotIdle = platform::GameObject::Create("SpotIdle");
    // Just below the first row, in view: free workers wait where the player sees them.
    workers->spotIdle->SetPosition({0, segments->startY - 0.7f, 0});
    // The walkable ground; the segment manager grows it with the strip.
    auto* graph = platform::GameObject::Create("Pathfinding")->AddComponent<platform::GridGraph>();
    graph->SetBounds(platform::Bounds2D::FromMinMax({-segments->graphHalfWidth, segments->graphBottom},
                                                    {segments->graphHalfWidth, segments->startY}));
    auto* storm = platform::GameObject::Create("SandStorm");
    storm->AddComponent<SandStorm>();
    // The storm's front of cloud stands on the top line; only its grit blows over the row below.
    auto* look = platform::GameObject::Create("Look", storm)->AddComponent<platform::SpriteRenderer>();
    look->gameObject()->SetLocalPosition({0, 0.55f, 0});
    look->sprite = std::string(visual_ids::kSandStorm0);
    look->sortingOrder = 40;
    storm->SetPosition({0, 6, 0});
}

// The rewarded advertisements with their teaser, the tutorial with its panel, and the popups of
// daily rewards, tasks and the reward received.
void BuildGuidance(platform::GameObject& canvasObject, PopupManager& manager) {
    AddManager<AdsManager>("AdsManager");
    auto* ads = platform::GameObject::Create("AdsController")->AddComponent<AdsController>();
    ads->adBasic = UIAd::Create(canvasObject);
    auto* tutorial = platform::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    TutorialController* guide = TutorialController::Create(canvasObject);
    tutorial->tutorialController = guide;
    // The guide explains the popup it points into.
    manager.overlays.emplace_back(guide->gameObject());
    if (auto* bottomBar = canvasObject.GetComponentInChildren<UIBottomBar>(true)) {
        platform::Ref<UIBottomBar> bar(bottomBar);
        tutorial->showBottomBar = [bar](bool shown) {
            if (bar) {
                bar->ShowContent(shown);
            }
        };
    }
    if (auto* wave = canvasObject.GetComponentInChildren<ButtonWave>(true); wave && wave->button) {
        guide->buttonStartWave = wave->button->gameObject()->GetComponent<platform::ui::RectTransform>();
    }
    UIPopupDailyReward::Create(canvasObject, manager);
    UIPopupTasks::Create(canvasObject, manager);
    // Last: the reward it tells of comes over the popup that paid it.
    UIPopupReward::Create(canvasObject, manager);
    // Over everything while an advertisement plays.
    UIAdPlaceholder::Create(canvasObject, manager);
    // What the game refuses, said over everything.
    UIRefusal::Create(canvasObject, manager);
    if (manager.towerPopup) {
        UIPopupTower& tower = *manager.towerPopup;
        if (tower.buttonPlus) {
            guide->towerWorkerPlus =
                tower.buttonPlus->gameObject()->GetComponent<platform::ui::RectTransform>();
        }
        for (const UITowerSpecs& choice : tower.towerSpecs) {
            if (choice.type == "Sniper" && choice.button) {
                guide->towerSniper = choice.button->gameObject()->GetComponent<platform::ui::RectTransform>();
            }
        }
    }
}

// The interface over the battlefield: one canvas holding the build menu (the popups and the
// head-up display join it).
void BuildInterface() {
    auto* canvasObject = platform::GameObject::Create("Interface");
    canvasObject->AddComponent<platform::ui::RectTransform>();
    canvasObject->AddComponent<platform::ui::Canvas>();
    UIBuildSelection::Create(*canvasObject);
    PopupManager& manager = BuildInterfaceViews(*canvasObject);
    BuildGuidance(*canvasObject, manager);
}

}  // namespace

void BuildStartScene(const SceneServices& services) {
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dataManager->http = services.http;
    auto* analyticsManager =
        platform::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analyticsManager->http = services.http;
    analyticsManager->service = services.analytics;
}

void BuildGameScene() {
    // The managers of the game scene, created anew with every load of it.
    AddManager<WalletManager>("WalletManager");
    AddManager<UpgradeManager>("UpgradeManager");
    AddManager<ExperienceManager>("ExperienceManager");
    AddManager<QuestManager>("QuestManager");
    AddManager<GameManager>("GameManager");
    AddManager<SoundManager>("SoundManager");
    AddManager<TranslatorManager>("TranslatorManager");
    AddManager<StatisticsManager>("StatisticsManager");
    BuildBattlefield();
    BuildCombat();
    AddManager<RoutePreview>("RoutePreview");
    BuildCamera();
    BuildInterface();
}

void RegisterScenes(SceneServices services) {
    platform::SceneManager::Register(std::string(kStartScene), [services] { BuildStartScene(services); });
    platform::SceneManager::Register(std::string(kGameScene), BuildGameScene);
}

}  // namespace morvale
