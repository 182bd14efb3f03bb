/*
 * Handles a wall of the strip: its health, how it joins the walls next to it, its removal and its
 * destruction. Each wall finds its neighbours through the column and segment of their building
 * spots and shows the entry of `walls` whose four connection flags fit. CheckNeighbours does this
 * for the wall and those beside it; BuildingDestroyed does it for the ones around the gap before
 * it rescans the path-finding graph. Deleting takes three steps: a tap shows the button,
 * DestroyWall raises the popup, and ConfirmDelete credits the wall to the save and hands over to
 * Building.
 */
#include "battlefield/wall.h"

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tutorial_seam.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "data/data_manager.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"
#include "platform/navigation/grid_graph.h"
#include "platform/physics/collider2d.h"
#include "platform/wait.h"

namespace morvale {

namespace {

// The tutorial's buildings stay: no delete button while it runs.
bool TutorialRuns() {
    return TutorialSeam::InTutorial();
}

// Where a wall sits in the grid of the strip: column and segment of its spot.
struct GridPlace {
    int32_t col = 0;
    int32_t seg = 0;
    bool known = false;
};

GridPlace PlaceOf(const Wall& wall) {
    const BuildingSpot* spot = wall.buildingSpot();
    return spot != nullptr ? GridPlace{spot->segmentColumn, spot->segmentId, true} : GridPlace{};
}

}  // namespace

void Wall::OnEnable() {
    SetState(BuildingState::Building);
    EventBroker::RegisterEvent(events::kWaveEnd, this, &Wall::SetMaxHealth);
    EventBroker::RegisterEvent(events::kUpgradeWallHp, this, &Wall::SetWallHealth);
}

void Wall::OnDisable() {
    EventBroker::UnregisterEvent(events::kWaveEnd, this, &Wall::SetMaxHealth);
    EventBroker::UnregisterEvent(events::kUpgradeWallHp, this, &Wall::SetWallHealth);
}

void Wall::Start() {
    // A wall that has already died keeps its state instead of becoming Active.
    if (!_died) {
        SetState(BuildingState::Active);
    }
    buildTime = 0;
    SetWallHealth();
    UpdateHealthBar();
    HideDeleteObject();
}

// Sets the maximum and fills health to it, so a damaged wall is whole again after an upgrade. The
// upgrade's value comes first, then the game settings; with neither, both numbers stay as they
// are.
void Wall::SetWallHealth() {
    const UpgradeData* upgrade = UpgradeManager::Instance->GetUpgrade("wall_hp");
    if (upgrade != nullptr) {
        _maxHealth = _health = upgrade->GetValue();
    } else if (const GameData* gameData = DataManager::CurrentGameData()) {
        _maxHealth = _health = gameData->settings.hpWall;
    }
    UpdateHealthBar();
}

void Wall::SetMaxHealth() {
    _health = _maxHealth;
    UpdateHealthBar();
}

void Wall::SetActiveState() {
    if (animator) {
        animator->SetBool("Active", true);
    }
}

// dCol and dSeg give the step to the other wall: from column 2, segment 3, a step of -1, 0 asks
// for column 1, segment 3. A wall that has died counts as absent, and so does one without a spot.
bool Wall::IsNeighbour(const Wall& other, int32_t dCol, int32_t dSeg) const {
    if (&other == this || other.died()) {
        return false;
    }
    const GridPlace mine = PlaceOf(*this);
    const GridPlace theirs = PlaceOf(other);
    return mine.known && theirs.known && theirs.col == mine.col + dCol && theirs.seg == mine.seg + dSeg;
}

std::vector<Wall*> Wall::Neighbours() const {
    std::vector<Wall*> found;
    for (const auto& other : BuildingManager::Instance->walls()) {
        if (other && (IsNeighbour(*other, -1, 0) || IsNeighbour(*other, 0, 1) || IsNeighbour(*other, 1, 0) ||
                      IsNeighbour(*other, 0, -1))) {
            found.push_back(other.Get());
        }
    }
    return found;
}

void Wall::FindCorrectWall() {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    for (const auto& other : BuildingManager::Instance->walls()) {
        if (other) {
            left = left || IsNeighbour(*other, -1, 0);
            top = top || IsNeighbour(*other, 0, 1);
            right = right || IsNeighbour(*other, 1, 0);
            bottom = bottom || IsNeighbour(*other, 0, -1);
        }
    }
    int32_t choice = -1;
    for (size_t i = 0; i < walls.size(); ++i) {
        const WallObject& piece = walls[i];
        // All four sides must match, missing ones too: with walls only to the left and right, a
        // piece that also connects at the top is passed over. The first match wins.
        if (piece.connectionLeft == left && piece.connectionTop == top && piece.connectionRight == right &&
            piece.connectionBottom == bottom) {
            choice = static_cast<int32_t>(i);
            break;
        }
    }
    if (choice < 0) {
        // With no match and a list too short for the fallback, the piece shown so far stays.
        if (walls.size() <= kFallbackPiece) {
            return;
        }
        choice = static_cast<int32_t>(kFallbackPiece);
    }
    // Hides the old piece before the new one shows, so two are not seen at once; the same choice
    // again skips this.
    if (activeWallObject >= 0 && activeWallObject != choice &&
        walls[static_cast<size_t>(activeWallObject)].wallObject) {
        walls[static_cast<size_t>(activeWallObject)].wallObject->SetActive(false);
    }
    WallObject& piece = walls[static_cast<size_t>(choice)];
    if (piece.wallObject) {
        piece.wallObject->SetActive(true);
    }
    activeWallObject = choice;
    if (piece.animator) {
        piece.animator->SetBool("Destroyed", false);
    }
}

// Calls FindCorrectWall and not CheckNeighbours on each one; otherwise two adjoining walls would
// keep calling each other without end.
void Wall::SetCorrectNeighboursWall() {
    for (Wall* neighbour : Neighbours()) {
        neighbour->FindCorrectWall();
    }
}

void Wall::CheckNeighbours() {
    FindCorrectWall();
    SetCorrectNeighboursWall();
}

const WallObject* Wall::ActivePiece() const {
    return activeWallObject >= 0 && static_cast<size_t>(activeWallObject) < walls.size()
               ? &walls[static_cast<size_t>(activeWallObject)]
               : nullptr;
}

void Wall::Hit(float damage) {
    Building::Hit(damage);
    if (const WallObject* piece = ActivePiece(); piece != nullptr && piece->animator) {
        piece->animator->SetTrigger("Hit");
    }
}

void Wall::BuildingDestroyed(bool removeSpecials, bool workerPanic, bool updateStatus,
                             bool playDestroyedSound) {
    // A second call goes straight to the base, without touching the collider, the neighbours or
    // the graph again.
    if (_died) {
        Building::BuildingDestroyed(removeSpecials, workerPanic, updateStatus, playDestroyedSound);
        return;
    }
    const WallObject* piece = ActivePiece();
    if (piece != nullptr && piece->collider) {
        piece->collider->SetActive(false);
    }
    Building::BuildingDestroyed(removeSpecials, workerPanic, updateStatus, playDestroyedSound);
    if (piece != nullptr && piece->animator) {
        piece->animator->SetBool("Destroyed", true);
    }
    // Comes after the base call because IsNeighbour leaves out walls that have died; earlier, the
    // neighbours would still connect to this one.
    SetCorrectNeighboursWall();
    // Enemies may path through the gap at once.
    if (platform::GridGraph* graph = platform::GridGraph::active()) {
        const auto* collider = piece != nullptr && piece->collider
                                   ? piece->collider->GetComponent<platform::Collider2D>()
                                   : nullptr;
        if (collider != nullptr) {
            graph->Rescan(collider->bounds());
        } else {
            graph->Rescan();
        }
    }
}

void Wall::RemoveBuilding(bool removeSpecials) {
    (void)removeSpecials;
    if (BuildingManager::Instance) {
        BuildingManager::Instance->RemoveWall(this);
    }
}

void Wall::OnTap() {
    // Without a refused callback, a tap during a wave falls through to the next check and does
    // nothing.
    if (WaveSeam::WaveActive() && refused) {
        refused(*this, GameTranslations::t("Not during a wave"));
        return;
    }
    if (_state == BuildingState::Building || WaveSeam::WaveActive() || TutorialRuns() || !deleteObject) {
        return;
    }
    deleteObject->SetActive(true);
    StartCoroutine(DelayHideDeleteObject());
}

platform::Routine Wall::DelayHideDeleteObject() {
    co_await platform::WaitForSeconds(2.0f);
    HideDeleteObject();
}

void Wall::HideDeleteObject() {
    if (deleteObject) {
        deleteObject->SetActive(false);
    }
}

// Only asks: the wall stays until ConfirmDelete. The button goes away whether or not the popup
// opened.
void Wall::DestroyWall() {
    if (deletePopup && !TutorialRuns()) {
        deletePopup(*this);
    }
    HideDeleteObject();
}

void Wall::ConfirmDelete() {
    // wallsRemaining goes up only for a wall that still stands; one that has died gives nothing
    // back.
    if (_died) {
        return;
    }
    if (SaveData* save = DataManager::CurrentSave()) {
        save->wallsRemaining += 1;
    }
    Building::ConfirmDelete();
}

}  // namespace morvale
