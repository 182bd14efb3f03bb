/*
 * Builds a list of named views of the interface, each with one function that puts the live game
 * into the state to be shown and one that clears it away. The views work on the real popups,
 * towers, save and field guide, so the two functions belong together and must both run before the
 * next view begins. Helpers raise a tower, set walls, make up saves or prepare another wave for
 * them. Ready tells when the list may be built. The remaining functions switch language and size,
 * so that the same views can be gone through in each.
 */
#include "ui/interface_gallery.h"

#include <cmath>
#include <vector>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "battlefield/wall.h"
#include "combat/floating_number.h"
#include "combat/loot_manager.h"
#include "combat/rubble_burst.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "core/reward_flights.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "data/upgrade_manager.h"
#include "data/wave_snapshots.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "ui/field_guide.h"
#include "ui/interface_settings.h"
#include "ui/popup_manager.h"
#include "ui/reward_gallery_views.h"
#include "ui/statistics_gallery_views.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_quit.h"
#include "ui/ui_popup_rate.h"
#include "ui/ui_popup_saves.h"
#include "ui/ui_popup_settings.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_popup_upgrade.h"
#include "ui/ui_popup_upgrade_central.h"
#include "ui/ui_refusal.h"
#include "ui/ui_replay_badge.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_wave.h"

namespace morvale {
namespace {

// There is no null test here: the caller must have seen Ready return true. That holds for building
// the list too, since Views reads several popup pointers at once.
PopupManager& Popups() {
    return *PopupManager::Instance;
}

template <class T>
T* Find(bool includeInactive = false) {
    return platform::Engine::Current().FindObjectOfType<T>(includeInactive);
}

// The wave button, also while a view has it switched off.
ButtonWave* WaveButton() {
    return Find<ButtonWave>(true);
}

// A tower to show: the first on the strip (the first not yet specialised when `normal`), or one
// raised on the first free spot.
Tower* SomeTower(bool normal = false) {
    // The lookup changes the game when no tower fits: the one it raises stays on the strip, where
    // later views can find it and use it again.
    BuildingManager* buildings = BuildingManager::Instance.Get();
    if (buildings == nullptr) {
        return nullptr;
    }
    for (const auto& building : buildings->buildings()) {
        // The cast drops huts and walls as well as null entries, since a dynamic cast of null
        // gives null.
        if (auto* tower = dynamic_cast<Tower*>(building.Get());
            tower != nullptr && (!normal || tower->TowerType() == TowerTypes::Normal)) {
            return tower;
        }
    }
    for (const auto& spot : buildings->buildingSpots()) {
        if (spot && spot->status == BuildingSpot::kFree) {
            // Its health as its first frame will set it: the popup reads it at once.
            Tower* tower = buildings->BuildTower(spot.Get());
            if (tower != nullptr) {
                tower->UpdateHealth();
            }
            return tower;
        }
    }
    return nullptr;
}

// Between waves the wave button shows, whatever step of the tutorial the save is at.
void ShowHud() {
    if (auto* wave = WaveButton()) {
        // ShowWaveButton comes first because it makes its own choice of what to show; the two
        // switches after it then override that choice.
        wave->ShowWaveButton();
        if (wave->button) {
            wave->button->gameObject()->SetActive(true);
        }
        if (wave->previewRows && wave->previewRows->parent() != nullptr) {
            wave->previewRows->parent()->SetActive(true);
        }
    }
}

void HideHud() {
    // The same call without the two overrides, so the button falls back to what it would show by
    // itself.
    if (auto* wave = WaveButton()) {
        wave->ShowWaveButton();
    }
}

// The route preview's view: the gallery's tower (working once its worker has built it) and
// walls on two more spots that the coming wave must walk round. The walls go again at once, so
// the views after it show the strip as it was (the figures that were walking may have taken
// another step meanwhile).
struct RouteLayout {
    std::vector<platform::Ref<Wall>> walls;
};

RouteLayout& Route() {
    // One layout lives for the whole run, created on the first call, so that the hide step can
    // find the walls the show step built.
    static RouteLayout layout;
    return layout;
}

void ShowRouteLayout() {
    BuildingManager* buildings = BuildingManager::Instance.Get();
    // SomeTower is called for its effect: the tower has to take its spot before the walls use up
    // the free ones.
    if (buildings == nullptr || SomeTower() == nullptr) {
        return;
    }
    RouteLayout& layout = Route();
    for (const auto& spot : buildings->buildingSpots()) {
        // A spot where no wall could be built does not count, and the next is tried. Walls kept
        // from an earlier call do count, so calling twice without taking down builds no third.
        if (layout.walls.size() < 2 && spot && spot->status == BuildingSpot::kFree && spot->unlocked) {
            if (Wall* wall = buildings->BuildWall(spot.Get(), true)) {
                layout.walls.emplace_back(wall);
            }
        }
    }
}

// Each wall is undone in a fixed order: free its spot, drop it from the manager, then destroy the
// object. The spot is reached through the wall, so destroying first would lose the way to it.
void TakeDownRouteLayout() {
    RouteLayout& layout = Route();
    for (const auto& ref : layout.walls) {
        if (Wall* wall = ref.Get()) {
            if (BuildingSpot* spot = wall->buildingSpot()) {
                spot->UpdateStatus(BuildingSpot::kFree, true);
            }
            if (BuildingManager::Instance) {
                BuildingManager::Instance->RemoveWall(wall);
            }
            platform::Destroy(wall->gameObject());
        }
    }
    // Emptied so that the next showing can build two walls again.
    layout.walls.clear();
    if (platform::GridGraph* graph = platform::GridGraph::active()) {
        graph->Rescan();
    }
}

void ClosePopups() {
    for (UIPopup* popup : Popups().OpenPopups()) {
        popup->Hide();
    }
}

std::function<void()> Showing(UIPopup* popup) {
    // The pointer is fixed when the list is built. The null test covers a popup missing at that
    // time, not one destroyed later, so the list must not outlive the popups.
    return [popup] {
        if (popup != nullptr) {
            popup->Show();
        }
    };
}

// Saves to show, newest first: the game left behind by a trip back, and the starts of the four
// waves before it, each with a little less built. Fixed dates, so the pictures stay the same.
std::vector<WaveSnapshot> GallerySaves() {
    std::vector<WaveSnapshot> saves;
    const SaveData* current = DataManager::CurrentSave();
    constexpr BuildingType kKinds[] = {BuildingType::Tower, BuildingType::Hut,  BuildingType::Tower,
                                       BuildingType::Wall,  BuildingType::Wall, BuildingType::Tower};
    for (int32_t i = 0; i < 5; ++i) {
        WaveSnapshot save;
        save.kind = i == 0 ? WaveSnapshot::Kind::BeforeRewind : WaveSnapshot::Kind::WaveStart;
        save.number = 20 - i;
        const int32_t wave = 10 - i;
        // Holds seconds: a count of minutes times 60. The 26 inside the brackets sets the saves 26
        // minutes apart.
        const int64_t minutes = (29'000'000 - 26 * i) * int64_t{60};
        save.taken = platform::DateTime(
            platform::DateTime::UnixEpochTicks + minutes * platform::DateTime::TicksPerSecond,
            platform::DateTimeKind::Local);
        if (current != nullptr) {
            // The player's save fills in what the lines below do not set. Its buildings are held
            // by pointer, so the copy shares them with the real save; that is why they are
            // replaced with new ones and not edited.
            save.data = *current;
        }
        save.data.wave = wave;
        // Whole-number halving drops the remainder, so these fall at every second save: 6, 6, 5,
        // 5, 4 spawned and 4, 4, 3, 3, 2 unlocked.
        save.data.segmentSpawned = 6 - i / 2;
        save.data.segmentUnlocked = 4 - i / 2;
        save.data.bolts = static_cast<float>(1480 - 230 * i);
        save.data.drops = static_cast<float>(14 - i);
        save.data.badges = static_cast<float>(3 - i / 2);
        save.data.buildingSaveData.clear();
        save.data.destroyedSpots = {4};
        // Two slots fewer per save: 14 for the newest down to 6 for the oldest. Slot 4 is the
        // destroyed one and stays empty, which leaves 13 and 5 buildings.
        for (int32_t slot = 0; slot < 14 - 2 * i; ++slot) {
            if (slot == 4) {
                continue;
            }
            const BuildingType type = kKinds[slot % 6];
            // The second to last slot is under construction, except in the oldest save, where 12 -
            // 8 is the empty slot 4. Slot 7 is deserted in the four newer saves; the oldest ends
            // at slot 5.
            const BuildingState state = slot == 12 - 2 * i ? BuildingState::Building
                                        : slot == 7        ? BuildingState::Deserted
                                                           : BuildingState::Active;
            save.data.buildingSaveData.push_back(std::make_shared<BuildingSaveData>(
                BuildingSaveData{slot, state, type,
                                 type == BuildingType::Tower ? TowerTypes::Sniper : TowerTypes::Normal, 1}));
        }
        saves.push_back(std::move(save));
    }
    return saves;
}

// The guide shows some of each: three enemy kinds and two towers met.
void PretendGuide() {
    // Pretending leaves the real record untouched and holds back writing to its file, until
    // EndGuide lifts it.
    if (FieldGuide* guide = FieldGuide::Instance.Get()) {
        guide->Pretend({FieldGuideEntry::Enemy(0).Id(), FieldGuideEntry::Enemy(1).Id(),
                        FieldGuideEntry::Enemy(2).Id(), FieldGuideEntry::Tower(TowerTypes::Normal).Id(),
                        FieldGuideEntry::Tower(TowerTypes::Sniper).Id()});
    }
}

void EndGuide() {
    // The popup goes first, while the pretence still holds, so it has no chance to show the
    // player's own pages.
    ClosePopups();
    if (FieldGuide* guide = FieldGuide::Instance.Get()) {
        guide->EndPretence();
    }
}

// The fourth wave brings the punk after the meatballs of the first three.
constexpr int32_t kWaveWithNewKind = 3;

// The wave button with the preview of a coming wave (its 0-based index), or with -1 of the
// player's own. The save's wave is the player's again at once: only the prepared groups differ.
void ShowComingWave(int32_t wave) {
    SaveData* save = DataManager::CurrentSave();
    if (save == nullptr || !WaveManager::Instance) {
        return;
    }
    // PrepareWave takes no argument and goes by the save, so the wave number is swapped in for
    // that one call. With a save at 7 and a wanted wave of 3, the save reads 3 during the call and
    // 7 after it. Nothing in between may return early, or the player's progress would stay
    // changed.
    const int32_t own = save->wave;
    if (wave >= 0) {
        save->wave = wave;
    }
    WaveManager::Instance->PrepareWave();
    save->wave = own;
    ButtonWave* button = WaveButton();
    if (button == nullptr) {
        return;
    }
    button->ShowWaveButton();
    // With -1 the button is left as ShowWaveButton set it, so ending the view brings back its
    // normal look.
    if (wave >= 0) {
        if (button->button) {
            button->button->gameObject()->SetActive(true);
        }
        if (button->previewRows && button->previewRows->parent() != nullptr) {
            button->previewRows->parent()->SetActive(true);
        }
    }
}

}  // namespace

bool InterfaceGallery::Ready() {
    // The order guards the later tests: the data manager is known to exist before it is asked
    // about its data, and the building manager before its spots. Without spots the build-menu and
    // route views would have no place to build.
    return platform::Engine::HasCurrent() && PopupManager::Instance && WaveManager::Instance &&
           DataManager::Instance && DataManager::Instance->IsDataLoaded() && BuildingManager::Instance &&
           !BuildingManager::Instance->buildingSpots().empty();
}

std::vector<InterfaceGallery::View> InterfaceGallery::Views() {
    // The order counts: the views share one running game, so what an earlier one leaves behind,
    // such as a raised tower, is there for the later ones. The lambdas look up their objects when
    // a view is shown; the popups given to Showing are looked up now.
    std::vector<View> views;
    views.push_back({"hud", ShowHud, HideHud});
    views.push_back({"wave",
                     [] {
                         // The parts are driven directly and no wave-start event is sent from
                         // here, so listeners such as the field guide do not take this for a real
                         // wave.
                         if (auto* bar = Find<UIBottomBar>()) {
                             bar->HideBottomBar();
                         }
                         if (auto* button = Find<ButtonWave>()) {
                             button->gameObject()->SetActive(false);
                         }
                         if (auto* threat = Find<UIThreatLevel>()) {
                             threat->Setup();
                             threat->SetProgress(0.64f);
                         }
                         if (auto* banners = Find<UIStartEndWave>()) {
                             banners->OnWaveStart();
                         }
                     },
                     [] {
                         if (auto* threat = Find<UIThreatLevel>()) {
                             threat->OnWaveEnd();
                         }
                         if (auto* banners = Find<UIStartEndWave>()) {
                             banners->startWave->SetActive(false);
                         }
                         if (auto* bar = Find<UIBottomBar>()) {
                             bar->CheckMenus();
                         }
                         // Found through WaveButton, since the show step switched the object off
                         // and a plain Find would pass it by.
                         if (auto* button = WaveButton()) {
                             button->ShowWaveButton();
                         }
                     }});
    views.push_back({"wave-end",
                     [] {
                         if (auto* banners = Find<UIStartEndWave>()) {
                             banners->OnWaveEnd();
                         }
                     },
                     [] {
                         if (auto* banners = Find<UIStartEndWave>()) {
                             banners->endWave->SetActive(false);
                         }
                     }});
    views.push_back({"tower", [] { Popups().towerPopup->Setup(SomeTower()); }, ClosePopups});
    views.push_back({"tower-confirm",
                     [] {
                         Popups().towerPopup->Setup(SomeTower(true));
                         Popups().towerPopup->ShowConfirmation("Gunner");
                     },
                     ClosePopups});
    views.push_back({"delete", [] { Popups().deleteBuildingPopup->Setup(SomeTower()); }, ClosePopups});
    views.push_back({"library", Showing(Popups().upgradeCentralPopup.Get()), ClosePopups});
    views.push_back({"troops", Showing(Popups().troopsPopup.Get()), ClosePopups});
    views.push_back({"towers", Showing(Popups().towersPopup.Get()), ClosePopups});
    views.push_back({"hut", [] { Popups().hutPopup->Setup(nullptr); }, ClosePopups});
    views.push_back({"upgrade",
                     [] {
                         if (UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("tower_damage")) {
                             Popups().upgradePopup->Setup(*upgrade);
                         }
                     },
                     ClosePopups});
    views.push_back({"special-ability",
                     [] {
                         const auto abilities = UpgradeManager::Instance->GetSpecialAbilities("sniper");
                         // front() of an empty list is undefined, so without an ability the view
                         // opens no popup.
                         if (!abilities.empty()) {
                             Popups().upgradePopup->Setup(*abilities.front());
                         }
                     },
                     ClosePopups});
    views.push_back({"settings", Showing(Popups().settingsPopup.Get()), ClosePopups});
    views.push_back({"time-speed", Showing(Popups().timeSpeedPopup.Get()), ClosePopups});
    views.push_back({"rate", Showing(Popups().ratePopup.Get()), ClosePopups});
    views.push_back({"game-over", Showing(Popups().gameOverPopup.Get()), ClosePopups});
    views.push_back({"quit", Showing(Popups().quitPopup.Get()), ClosePopups});
    views.push_back({"build-menu",
                     [] {
                         // Stops at the first spot that accepts a building, so just one menu is
                         // asked for. The hide step sends the open event with a null spot, so it
                         // need not remember which spot was used.
                         for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
                             if (spot && spot->CanBuild()) {
                                 spot->ShowBuildingSelection();
                                 break;
                             }
                         }
                     },
                     [] { EventBroker::ExecuteEvent<BuildingSpot*>(events::kBuildingSpotOpen, nullptr); }});
    views.push_back({"refusal",
                     [] {
                         if (UIRefusal* refusal = UIRefusal::Instance.Get()) {
                             refusal->Show(GameTranslations::t("Towers open between waves"), {540, 900});
                         }
                     },
                     [] {
                         if (UIRefusal* refusal = UIRefusal::Instance.Get()) {
                             refusal->gameObject()->SetActive(false);
                         }
                     }});
    // A recorded run playing back in the window.
    views.push_back({"replay",
                     [] {
                         if (auto* badge = Find<UIReplayBadge>(true)) {
                             badge->gameObject()->SetActive(true);
                         }
                     },
                     [] {
                         if (auto* badge = Find<UIReplayBadge>(true)) {
                             // Set from the flag rather than to false: if a recorded run is really
                             // playing, its badge stays.
                             badge->gameObject()->SetActive(UIReplayBadge::replaying);
                         }
                     }});
    // The battlefield's answers to hits and rewards, caught in flight.
    views.push_back(
        {"effects",
         [] {
             const platform::Camera* camera = platform::Camera::main();
             if (camera == nullptr) {
                 return;
             }
             // Positions are taken from the camera, so the effects appear in view wherever it
             // stands: with the camera at (5, 2) the first number shows at (3.4, 2.6). The hide
             // step is empty, as no handle to these effects is kept.
             const platform::Vector3 c = camera->gameObject()->position();
             FloatingNumber::ShowDamage({c.x - 1.6f, c.y + 0.6f, 0}, 24, FloatingNumber::Style::Hit);
             FloatingNumber::ShowDamage({c.x - 0.2f, c.y + 0.6f, 0}, 137, FloatingNumber::Style::Critical);
             FloatingNumber::ShowDamage({c.x + 1.4f, c.y + 0.6f, 0}, 8, FloatingNumber::Style::BuildingHit);
             if (LootManager::Instance) {
                 LootManager::Instance->SetupCoinIndicator({c.x - 1.2f, c.y - 1.0f, 0}, 15);
             }
             RewardFlights::Push({c.x + 1.2f, c.y - 1.8f, 0}, RewardFlights::Kind::Drops);
             RubbleBurst::ShowAt({c.x + 1.2f, c.y - 0.6f, 0});
         },
         [] {}});
    for (View& view : RewardGalleryViews()) {
        views.push_back(std::move(view));
    }
    for (View& view : StatisticsGalleryViews()) {
        views.push_back(std::move(view));
    }
    // The coming wave's route round a few buildings, with the wave button that switches it.
    views.push_back({"route",
                     [] {
                         ShowRouteLayout();
                         ShowHud();
                     },
                     [] {
                         TakeDownRouteLayout();
                         HideHud();
                     }});
    // Last, so that the views before them are taken at the moments they always were.
    views.push_back({"saves", [] { Popups().savesPopup->ShowSnapshots(GallerySaves()); }, ClosePopups});
    views.push_back({"saves-confirm",
                     [] {
                         Popups().savesPopup->ShowSnapshots(GallerySaves());
                         Popups().savesPopup->AskToRewind(2);
                     },
                     ClosePopups});
    // The field guide as a player a few waves in has it: some pages met, the others locked.
    views.push_back({"guide",
                     [] {
                         // The pretence has to be in place before Show, or the popup would be
                         // filled from the player's own record.
                         PretendGuide();
                         Popups().fieldGuidePopup->Show();
                     },
                     EndGuide});
    views.push_back({"guide-enemy",
                     [] {
                         PretendGuide();
                         Popups().fieldGuidePopup->Show();
                         // Enemy 1 is among the pretended names, so its page opens as met.
                         Popups().fieldGuidePopup->OpenPage(FieldGuideEntry::Enemy(1));
                     },
                     EndGuide});
    views.push_back({"guide-tower",
                     [] {
                         PretendGuide();
                         Popups().fieldGuidePopup->Show();
                         Popups().fieldGuidePopup->OpenPage(FieldGuideEntry::Tower(TowerTypes::Sniper));
                     },
                     EndGuide});
    // The coming wave brings a kind never met: the preview marks it.
    views.push_back({"wave-new",
                     [] {
                         if (FieldGuide* guide = FieldGuide::Instance.Get()) {
                             // With just enemy 0 known, another kind in the prepared wave counts
                             // as new. This has to be set before the preview is made.
                             guide->Pretend({FieldGuideEntry::Enemy(0).Id()});
                         }
                         ShowComingWave(kWaveWithNewKind);
                     },
                     [] {
                         // The pretence ends before the player's own wave is prepared again, so
                         // the preview then goes by the real record.
                         if (FieldGuide* guide = FieldGuide::Instance.Get()) {
                             guide->EndPretence();
                         }
                         ShowComingWave(-1);
                     }});
    return views;
}

std::vector<std::string> InterfaceGallery::Languages() {
    std::vector<std::string> keys;
    if (const GameData* data = DataManager::CurrentGameData()) {
        for (const Language& language : data->settings.languages) {
            if (!language.key.empty()) {
                keys.push_back(language.key);
            }
        }
    }
    // The result is never empty: without game data, or with blank keys alone, English remains, so
    // a run through the languages has at least one pass.
    if (keys.empty()) {
        keys.emplace_back("en");
    }
    return keys;
}

std::vector<float> InterfaceGallery::Sizes() {
    return {1.0f, InterfaceSettings::kMinScale, InterfaceSettings::kMaxScale};
}

std::string InterfaceGallery::SizeSuffix(float size) {
    // Rounded rather than cut, so that a float just under a whole percent does not lose one: 1.25
    // gives "-125", and 1.0 gives an empty suffix.
    const long percent = std::lround(size * 100.0f);
    return percent == 100 ? std::string() : "-" + std::to_string(percent);
}

void InterfaceGallery::SetSize(float size) {
    for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
        canvas->SetUserScale(size);
    }
}

void InterfaceGallery::SetLanguage(const std::string& key) {
    // Overwrites the language in the live save, so a caller that goes through several must put the
    // player's own back at the end.
    if (SaveData* save = DataManager::CurrentSave()) {
        save->currentLanguage = key;
    }
    // The translations are switched before the event goes out, so that listeners fetching their
    // texts anew get the new language.
    GameTranslations::SetLanguage(key);
    EventBroker::ExecuteEvent(events::kLanguageChanged);
}

}  // namespace morvale
