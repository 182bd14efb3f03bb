/*
 * Takes a snapshot of what the player can see and press, as plain data that can be searched by
 * name, slot or id. Capture first lays out the canvases and builds one hit-test list, then fills
 * in the pressable elements, the battlefield's area, the game's figures, the popups and the map.
 * The hit list decides both whether an element is listed and whether a spot or building on the map
 * can be tapped. The map comes after the area because its tap test needs it. Managers that do not
 * exist are passed over, which leaves their fields at their defaults.
 */
#include "ui/interface_view.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "battlefield/build_selection.h"
#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "combat/enemy_manager.h"
#include "combat/special_ability_indicator.h"
#include "combat/tower_shooting.h"
#include "combat/wave_manager.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/camera.h"
#include "platform/component_kind.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "ui/popup_manager.h"
#include "ui/ui_build_selection.h"
#include "ui/ui_hud.h"
#include "ui/ui_popup.h"
#include "ui/ui_popup_field_guide.h"
#include "ui/ui_popup_tasks.h"
#include "ui/ui_popup_tower.h"
#include "ui/ui_time_speed.h"
#include "ui/ui_upgrade_cell.h"
#include "workers/worker_manager.h"

namespace morvale {
namespace {

using platform::GameObject;
using platform::Vector2;
using ScreenRect = InterfaceView::ScreenRect;

// Takes the raw number rather than an enum, so a value outside the three known ones is reported as
// "NotSetUp".
const char* StatusName(int32_t status) {
    switch (status) {
        case BuildingSpot::kFree:
            return "Free";
        case BuildingSpot::kOccupied:
            return "Occupied";
        case BuildingSpot::kDestroyed:
            return "Destroyed";
        default:
            return "NotSetUp";
    }
}

const char* StateName(BuildingState state) {
    switch (state) {
        case BuildingState::Building:
            return "Building";
        case BuildingState::Active:
            return "Active";
        case BuildingState::Deserted:
            return "Deserted";
        case BuildingState::Destroyed:
            return "Destroyed";
    }
    return "Building";
}

// The fallback stands in both when there is no upgrade manager and when it does not know the id.
float UpgradeValue(const char* id, float fallback) {
    const UpgradeData* upgrade =
        UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade(id) : nullptr;
    return upgrade != nullptr ? upgrade->GetValue() : fallback;
}

// The screen rectangle of a canvas rectangle.
ScreenRect OnScreen(const platform::ui::Canvas& canvas, const platform::ui::Rect& area) {
    const Vector2 a = canvas.CanvasToScreen({area.x, area.y});
    const Vector2 b = canvas.CanvasToScreen({area.x + area.width, area.y + area.height});
    // The corners may swap order on the way to the screen, so the smaller coordinate becomes the
    // origin and the size is taken without its sign. Corners at y 300 and y 200 give y 200 and
    // height 100.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The screen rectangle of the tappable colliders on an object (the union of their bounds).
bool ColliderRect(const GameObject& object, const platform::Camera& camera, ScreenRect& rect,
                  Vector2& world) {
    // The rectangle and the world point are written only on success; a false result leaves the
    // caller's values as they were.
    bool found = false;
    platform::Bounds2D bounds;
    for (const auto& component : object.components()) {
        if (!platform::IsComponentKind<platform::Collider2D>(*component)) {
            continue;
        }
        const auto* collider = static_cast<const platform::Collider2D*>(component.get());
        // Colliders that are switched off or on a layer taps do not look at are left out, so the
        // rectangle covers just what a tap could hit.
        if (!collider->isActiveAndEnabled() ||
            (platform::PhysicsLayers::kTappable & platform::PhysicsLayers::Mask(collider->layer())) == 0) {
            continue;
        }
        // The first collider replaces the default bounds instead of joining them, or the default
        // box would become part of the union.
        bounds = found ? bounds.Union(collider->bounds()) : collider->bounds();
        found = true;
    }
    if (!found) {
        return false;
    }
    const platform::Vector3 lo = camera.WorldToScreenPoint({bounds.min().x, bounds.min().y, 0.0f});
    const platform::Vector3 hi = camera.WorldToScreenPoint({bounds.max().x, bounds.max().y, 0.0f});
    rect = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
    // This is the centre of the joined bounds, which need not lie on a collider when an object has
    // several set apart.
    world = bounds.center;
    return true;
}

// The interface's hit test as the view is taken. Nothing moves while the view is taken, so every
// canvas is laid out once and what takes the pointer on each is found once, with the elements
// that could be pressed; each point asked after is tested against that list instead of walking
// the canvases again.
class InterfaceHits {
  public:
    InterfaceHits() : _canvases(platform::ui::Canvas::AllTopmostFirst()) {
        // Bottom canvas first, the order they are drawn in.
        std::reverse(_canvases.begin(), _canvases.end());
        // The three vectors share one index per canvas. This one gets its full size up front
        // because each layout call below fills in its own entry.
        _pressables.resize(_canvases.size());
        for (size_t i = 0; i < _canvases.size(); ++i) {
            _targets.push_back(_canvases[i]->LayOutAndListTargets(_pressables[i]));
        }
    }

    // The canvases from the bottom one up.
    const std::vector<platform::ui::Canvas*>& canvases() const { return _canvases; }
    // The elements with a selectable of each of them, in draw order.
    const std::vector<platform::ui::Canvas::Pressable>& pressables(size_t canvas) const {
        return _pressables[canvas];
    }

    // What takes a press at the point: the topmost canvas that takes the pointer there decides.
    platform::ui::Canvas::Hit At(Vector2 point) const {
        // Index 0 is the bottom canvas, so counting down asks the topmost first. The test comes
        // before the decrement, which lets the unsigned index end at 0 without wrapping into the
        // body.
        for (size_t i = _canvases.size(); i-- > 0;) {
            if (platform::ui::Canvas::Hit hit = _canvases[i]->Raycast(point, _targets[i])) {
                return hit;
            }
        }
        // An empty hit tells the callers that no canvas takes the pointer here.
        return {};
    }

  private:
    std::vector<platform::ui::Canvas*> _canvases;
    std::vector<std::vector<platform::ui::Canvas::Target>> _targets;
    std::vector<std::vector<platform::ui::Canvas::Pressable>> _pressables;
};

// A tap at the rectangle's centre reaches one of the objects: the centre lies within the
// battlefield's part of the screen, no interface takes it, and the topmost tappable collider
// there belongs to one of them.
bool TapReaches(const ScreenRect& rect, const ScreenRect& area, const InterfaceHits& hits,
                const platform::Camera& camera, const GameObject* first, const GameObject* second) {
    const Vector2 centre = rect.Centre();
    // Two opposite corners are tested, so the whole rectangle has to lie in the area and not just
    // its centre: a building partly behind the top bar counts as out of reach. The interface is
    // asked before the map because it takes the tap first.
    if (!area.Contains({rect.x, rect.y}) || !area.Contains({rect.x + rect.width, rect.y + rect.height}) ||
        hits.At(centre)) {
        return false;
    }
    const platform::Vector3 world = camera.ScreenToWorldPoint({centre.x, centre.y, 0.0f});
    const platform::Collider2D* hit =
        platform::Physics2D::OverlapPoint({world.x, world.y}, platform::PhysicsLayers::kTappable);
    // The collider may sit on a child of the object asked for, so its ancestors are compared too.
    // Passing null as the second object is harmless, as the walk stops before a null node.
    for (const GameObject* node = hit != nullptr ? hit->gameObject() : nullptr; node != nullptr;
         node = node->parent()) {
        if (node == first || node == second) {
            return true;
        }
    }
    return false;
}

// The interface's top-level object that an element lies in (the canvas's own child).
const GameObject* PanelOf(const GameObject& object, const GameObject& canvas) {
    // For a button in a list in a popup on the canvas this climbs to the popup. An object directly
    // under the canvas is its own panel, which CaptureElements relies on to leave out the prefix.
    const GameObject* node = &object;
    while (node->parent() != nullptr && node->parent() != &canvas) {
        node = node->parent();
    }
    return node;
}

// Takes the first label found on the object or below it; an element without one gets an empty
// text.
std::string TextOn(const GameObject& object) {
    const auto* label = object.GetComponentInChildren<platform::ui::Label>();
    return label != nullptr ? label->text() : std::string();
}

// The names that list elements carry: an upgrade's cell, an ability's, a task's.
std::string ListName(platform::ui::Selectable& selectable) {
    GameObject* object = selectable.gameObject();
    // Only the cell's buy button gets the upgrade's name. Another control in the same cell falls
    // through to the later checks and in the end to its object's name. The casts bring both
    // pointers to the same base type before they are compared.
    if (auto* cell = object->GetComponentInParent<UIUpgradeCell>();
        cell != nullptr && static_cast<platform::ui::Selectable*>(cell->buttonBuy.Get()) == &selectable &&
        cell->_upgrade != nullptr) {
        return "Upgrade:" + cell->_upgrade->id;
    }
    if (auto* ability = object->GetComponentInParent<UISpecialAbility>();
        ability != nullptr &&
        static_cast<platform::ui::Selectable*>(ability->buttonBuy.Get()) == &selectable) {
        return "Ability:" + ability->_specialAbility.id;
    }
    if (auto* task = object->GetComponentInParent<UITaskCell>();
        task != nullptr && static_cast<platform::ui::Selectable*>(task->buttonClaim.Get()) == &selectable) {
        const GameObject* list = task->gameObject()->parent();
        // The number is the count of task cells before this one in the list, so the third task's
        // button is "Claim:2". Siblings that are not task cells do not count, and a change in the
        // list's order changes the names.
        int32_t index = 0;
        if (list != nullptr) {
            for (const GameObject* sibling : list->children()) {
                if (sibling == task->gameObject()) {
                    break;
                }
                index += sibling->GetComponent<UITaskCell>() != nullptr ? 1 : 0;
            }
        }
        return "Claim:" + std::to_string(index);
    }
    if (auto* guide = object->GetComponentInParent<UIPopupFieldGuide>()) {
        // A control of the guide that belongs to no card, such as one that closes it, keeps its
        // object's name.
        for (const UIPopupFieldGuide::Card& card : guide->cards) {
            if (static_cast<platform::ui::Selectable*>(card.button.Get()) == &selectable) {
                return "Guide:" + card.entry.Id();
            }
        }
    }
    return object->name;
}

void CaptureElements(InterfaceView& view, const InterfaceHits& hits) {
    // Counts names over all canvases together, so a repeat on another canvas is numbered as well.
    std::map<std::string, int32_t> seen;
    // Bottom canvas first, so that drawing order (and the "#2" of a repeated name) is the
    // order on the screen from back to front.
    for (size_t i = 0; i < hits.canvases().size(); ++i) {
        const platform::ui::Canvas& canvas = *hits.canvases()[i];
        const GameObject& root = *canvas.gameObject();
        for (const platform::ui::Canvas::Pressable& pressable : hits.pressables(i)) {
            GameObject& object = *pressable.object;
            platform::ui::Selectable* selectable = pressable.selectable;
            // The canvas's own object is no element, and a control that is switched off or not
            // interactable would not answer a press.
            if (&object == &root || !selectable->enabled() || !selectable->IsInteractable()) {
                continue;
            }
            const ScreenRect rect = OnScreen(canvas, pressable.rect);
            // An element counts only if a press at its centre would go to it. This drops buttons
            // covered by a popup and list cells whose centre is scrolled out of reach.
            if (hits.At(rect.Centre()).selectable != selectable) {
                continue;
            }
            const GameObject* panel = PanelOf(object, root);
            std::string name = panel == &object ? object.name : panel->name + "/" + ListName(*selectable);
            // The count is kept under the name without its suffix: three equal names become "A/B",
            // "A/B#2" and "A/B#3".
            const int32_t count = ++seen[name];
            if (count > 1) {
                name += "#" + std::to_string(count);
            }
            view.elements.push_back({std::move(name), rect, true, TextOn(object)});
        }
    }
}

// The screen between the top bar and the bottom bar, where taps reach the battlefield.
ScreenRect BattlefieldArea(Vector2 screen) {
    // Starts from the whole screen, and each bar found cuts into it. Screen y grows downwards: on
    // a screen 1920 high, a top bar ending at 120 and a bottom bar starting at 1700 leave y 120
    // and height 1580.
    float top = 0.0f;
    float bottom = screen.y;
    for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
        for (GameObject* child : canvas->gameObject()->children()) {
            const auto* rect = child->GetComponent<platform::ui::RectTransform>();
            if (rect == nullptr || !child->activeInHierarchy()) {
                continue;
            }
            const ScreenRect on = OnScreen(*canvas, rect->rect());
            if (child->name == "TopBar") {
                top = std::max(top, on.y + on.height);
            } else if (child->name == "BottomBar" &&
                       child->GetComponentInChildren<UIBottomBar>() != nullptr) {
                const UIBottomBar* bar = child->GetComponentInChildren<UIBottomBar>();
                // The bottom bar's object can be active while the bar inside it is hidden, and
                // then it takes nothing from the area.
                if (bar->bar && bar->bar->activeInHierarchy()) {
                    bottom = std::min(bottom, on.y);
                }
            }
        }
    }
    // Bars that overlap on a very low screen would give a negative height, so it stops at 0.
    return {0.0f, top, screen.x, std::max(0.0f, bottom - top)};
}

void CaptureFacts(InterfaceView& view) {
    // The save comes first and the live managers after it, so the running wave's number replaces
    // the saved one. The walls, the wallet and the finished tutorial steps come from the save
    // alone.
    if (const SaveData* save = DataManager::CurrentSave()) {
        view.wallet = {save->bolts, save->drops, save->badges};
        view.wave.wallsRemaining = save->wallsRemaining;
        view.wave.number = save->wave;
        view.tutorial.finishedSteps = static_cast<int32_t>(save->finishedTutorial.size());
    }
    if (const WaveManager* waves = WaveManager::Instance.Get()) {
        view.wave.number = waves->Wave();
        view.wave.active = waves->IsWaveActive();
        view.wave.gameOver = waves->IsGameOver();
        view.wave.enemiesLeft = waves->IsWaveActive() ? waves->EnemiesToKill() : 0;
        // The share of the wave still to be killed: 5 of 20 gives 0.25. Between waves, or for a
        // wave without enemies, it is 0, which also avoids dividing by zero.
        view.wave.threat =
            waves->IsWaveActive() && waves->EnemiesInWave() > 0
                ? static_cast<float>(waves->EnemiesToKill()) / static_cast<float>(waves->EnemiesInWave())
                : 0.0f;
    }
    view.wave.enemiesAlive = InterfaceView::EnemiesAlive();
    if (const WorkerManager* workers = WorkerManager::Instance.Get()) {
        view.workers = {workers->GetFreeWorkers(), workers->GetTotalWorkers()};
    }
    if (const TutorialManager* tutorial = TutorialManager::Instance.Get()) {
        view.tutorial.active = tutorial->TutorialMode();
        view.tutorial.step = tutorial->CurStep();
    }
    if (const GameData* data = DataManager::CurrentGameData()) {
        view.specialisationPrices = {data->settings.towerSniperPrice, data->settings.towerGunnerPrice,
                                     data->settings.towerBomberPrice};
    }
    // The speed factor is a fraction type while the view holds a whole number, so it is rounded to
    // the nearest instead of cut off.
    view.gameSpeed = static_cast<int32_t>(std::lround(UITopBar::SpeedFactor()));
    if (const auto* boost = platform::Engine::Current().FindObjectOfType<UISidebarTimeSpeed>()) {
        view.boostRunning = boost->state == SpeedTimerState::Speed2;
    }
    if (const auto* bottom = platform::Engine::Current().FindObjectOfType<UIBottomBar>()) {
        // A badge that was never assigned counts as not shown, the same as a hidden one.
        const auto shown = [](const platform::Ref<GameObject>& badge) {
            return badge && badge->activeInHierarchy();
        };
        view.notifications = {shown(bottom->questsNofication), shown(bottom->dailyNotification),
                              shown(bottom->libraryNotification)};
    }
    view.watchingAd = AdsManager::Instance && AdsManager::Instance->IsWatching();
    if (UpgradeManager::Instance) {
        // The order of these categories is the order of the upgrades in the view.
        for (const char* category : {"library", "troops", "towers", "hut"}) {
            for (const UpgradeData* upgrade : UpgradeManager::Instance->GetUpgrades(category)) {
                const Cost cost = upgrade->GetNextLevelCost();
                // An upgrade at its highest level is never affordable, whatever its cost says, and
                // neither is any while there is no wallet.
                const bool affordable =
                    !upgrade->IsMax() && WalletManager::Instance && WalletManager::Instance->CanAfford(cost);
                view.upgrades.push_back({upgrade->id, upgrade->category, upgrade->GetLevel(),
                                         upgrade->IsMax(), cost.bolts, cost.drops, cost.badges, affordable});
            }
        }
    }
}

void CapturePopups(InterfaceView& view) {
    const PopupManager* popups = PopupManager::Instance.Get();
    if (popups == nullptr) {
        return;
    }
    // One already closing is gone for the player.
    for (const UIPopup* popup : popups->OpenPopups()) {
        // A closing popup is left out of the names, so PopupOpen and TopPopup no longer see it;
        // the flag still tells that one is on its way out.
        if (!popup->IsClosing()) {
            view.popups.push_back(popup->gameObject()->name);
        } else {
            view.popupClosing = true;
        }
    }
    // The popup can exist without being open or without a tower, and the slot is then left at its
    // default.
    if (popups->towerPopup && popups->towerPopup->IsOpen() && popups->towerPopup->_tower) {
        view.towerPopupSlot = popups->towerPopup->_tower->Slot();
    }
    if (const auto* menus = platform::Engine::Current().FindObjectOfType<UIBuildSelection>()) {
        // The menu's spot is checked as well, since the slot is read through it.
        if (const BuildSelection* menu = menus->shownMenu(); menu != nullptr && menu->spot) {
            view.buildMenuSlot = menu->spot->buildingSlot;
        }
    }
}

void CaptureMap(InterfaceView& view, const InterfaceHits& hits) {
    const BuildingManager* manager = BuildingManager::Instance.Get();
    const platform::Camera* camera = platform::Camera::main();
    // Without a camera no place on the map can be turned into a screen position, so spots and
    // buildings both stay empty.
    if (manager == nullptr || camera == nullptr) {
        return;
    }
    for (const auto& ref : manager->buildingSpots()) {
        const BuildingSpot* spot = ref.Get();
        if (spot == nullptr || !spot->gameObject()->activeInHierarchy()) {
            continue;
        }
        InterfaceView::Spot entry;
        entry.slot = spot->buildingSlot;
        entry.status = StatusName(spot->status);
        entry.unlocked = spot->unlocked;
        entry.canBuild = spot->CanBuild();
        // A spot without a tappable collider is still listed, with its status, but keeps the
        // default rectangle and is not marked tappable.
        if (ColliderRect(*spot->gameObject(), *camera, entry.rect, entry.world)) {
            entry.tappable =
                TapReaches(entry.rect, view.battlefieldArea, hits, *camera, spot->gameObject(), nullptr);
        }
        view.spots.push_back(std::move(entry));
    }
    // The limit is one upgrade's value for all towers, so it is looked up once, before the loop.
    // The value is rounded down, 3.7 to 3, and is 2 when the upgrade is not known.
    const int32_t towerWorkers = static_cast<int32_t>(std::floor(UpgradeValue("tower_max_workers", 2)));
    for (const auto& ref : manager->buildings()) {
        const Building* building = ref.Get();
        // Only an empty reference is skipped; unlike a spot, a building whose object is inactive
        // still gets its entry.
        if (building == nullptr) {
            continue;
        }
        InterfaceView::Building entry;
        entry.slot = building->Slot();
        entry.type = ToString(building->Type());
        entry.state = StateName(building->State());
        entry.towerType = ToString(building->GetSpecialisation());
        entry.health = building->CurrentHealth();
        entry.maxHealth = building->Health();
        entry.workers = building->GetWorkerCount();
        entry.workersInside = static_cast<int32_t>(building->workersInside().size());
        // The limit applies to towers alone; another kind of building reports 0 here even when it
        // has workers.
        entry.maxWorkers = building->Type() == BuildingType::Tower ? towerWorkers : 0;
        if (const auto* weapons = building->gameObject()->GetComponent<TowerShooting>()) {
            for (const auto& indicator : weapons->specialAbilities()) {
                // One ready ability is enough, and a later one that is not ready does not take it
                // back.
                entry.abilityReady =
                    entry.abilityReady || (indicator && indicator->State() == SpecialAbilityState::Ready);
            }
        }
        // A tap on its body reaches it, or on its foot through the spot it stands on.
        const BuildingSpot* spot = building->buildingSpot();
        const GameObject* foot =
            spot != nullptr && spot->gameObject()->activeInHierarchy() ? spot->gameObject() : nullptr;
        // The body's rectangle is preferred, and the foot's is measured only when the body has no
        // tappable collider. The tap test accepts a hit on either of them in both cases, as the
        // spot's collider may lie on top at the body's centre.
        if (ColliderRect(*building->gameObject(), *camera, entry.rect, entry.world) ||
            (foot != nullptr && ColliderRect(*foot, *camera, entry.rect, entry.world))) {
            entry.tappable =
                TapReaches(entry.rect, view.battlefieldArea, hits, *camera, building->gameObject(), foot);
        }
        view.buildings.push_back(std::move(entry));
    }
}

}  // namespace

InterfaceView InterfaceView::Capture() {
    InterfaceView view;
    view.available = static_cast<bool>(PopupManager::Instance);
    const platform::Camera* camera = platform::Camera::main();
    // The screen's size is filled in even when the interface is not there; without a camera it is
    // the reference size.
    view.screenSize = camera != nullptr ? Vector2{static_cast<float>(camera->pixelWidth()),
                                                  static_cast<float>(camera->pixelHeight())}
                                        : Vector2{static_cast<float>(platform::Camera::kReferenceWidth),
                                                  static_cast<float>(platform::Camera::kReferenceHeight)};
    if (!view.available) {
        return view;
    }
    // Must come before anything that reads rectangles, since building it lays out every canvas. It
    // holds pointers into the live scene, so it lasts only for this call, while the view it helps
    // to fill keeps copies.
    const InterfaceHits hits;
    CaptureElements(view, hits);
    view.battlefieldArea = BattlefieldArea(view.screenSize);
    CaptureFacts(view);
    CapturePopups(view);
    CaptureMap(view, hits);
    return view;
}

int32_t InterfaceView::EnemiesAlive() {
    // Stands apart from Capture so that the count can be had without laying out the interface; it
    // is 0 without an enemy manager.
    return EnemyManager::Instance ? EnemyManager::Instance->AliveCount() : 0;
}

// The whole name has to match, including the panel and a "#2". The pointer leads into this view's
// own list, so it must not outlive the view or a change to that list.
const InterfaceView::Element* InterfaceView::Find(std::string_view name) const {
    for (const Element& element : elements) {
        if (element.name == name) {
            return &element;
        }
    }
    return nullptr;
}

// Elements are stored from back to front, so of several matches this gives the one furthest back.
// It helps where the end of a name varies, as with "Guide:" and an entry's id.
const InterfaceView::Element* InterfaceView::FindPrefix(std::string_view prefix) const {
    for (const Element& element : elements) {
        if (element.name.starts_with(prefix)) {
            return &element;
        }
    }
    return nullptr;
}

bool InterfaceView::PopupOpen(std::string_view name) const {
    return std::find(popups.begin(), popups.end(), name) != popups.end();
}

// Takes the last name in the popup manager's order, closing ones left out; an empty string means
// that none is open.
std::string InterfaceView::TopPopup() const {
    return popups.empty() ? std::string() : popups.back();
}

// Null means that no building was listed for the slot when the view was taken; the slot's spot may
// still be found through SpotAt.
const InterfaceView::Building* InterfaceView::BuildingAt(int32_t slot) const {
    for (const Building& building : buildings) {
        if (building.slot == slot) {
            return &building;
        }
    }
    return nullptr;
}

// A spot whose object was inactive at the capture was not listed, so it gives null just like an
// unknown slot.
const InterfaceView::Spot* InterfaceView::SpotAt(int32_t slot) const {
    for (const Spot& spot : spots) {
        if (spot.slot == slot) {
            return &spot;
        }
    }
    return nullptr;
}

// Finds only upgrades of the four categories that CaptureFacts goes through. The level and cost
// are those of the moment of capture, so a purchase needs a new view to show.
const InterfaceView::Upgrade* InterfaceView::UpgradeOf(std::string_view id) const {
    for (const Upgrade& upgrade : upgrades) {
        if (upgrade.id == id) {
            return &upgrade;
        }
    }
    return nullptr;
}

}  // namespace morvale
