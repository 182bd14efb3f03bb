/*
 * Runs one build tile: a tap goes to the living building standing on it or else opens the build
 * menu, and a menu choice passes through here to the building registry. The status and the
 * unlocked flag gate each menu opening and each build. An opened menu raises an event on which the
 * other listening spots close theirs, while a starting wave closes the menu and hides the marker.
 * Once the status is destroyed, UpdateStatus no longer changes it.
 */
#include "battlefield/building_spot.h"

#include <algorithm>

#include "battlefield/build_selection.h"
#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/wave_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "platform/animator.h"
#include "platform/game_object.h"

namespace morvale {

namespace {

void HideObject(const platform::Ref<platform::GameObject>& object) {
    if (object) {
        object->SetActive(false);
    }
}

// An unset menu object counts as hidden, so a spot may lack some variants.
bool Shown(const platform::Ref<platform::GameObject>& object) {
    return object && object->activeSelf();
}

}  // namespace

void BuildingSpot::OnEnable() {
    EventBroker::RegisterEvent(events::kBuildingSpotOpen, this, &BuildingSpot::OnSpotOpen);
    EventBroker::RegisterEvent(events::kWaveStart, this, &BuildingSpot::CloseBuildingSelection);
    EventBroker::RegisterEvent(events::kWaveStart, this, &BuildingSpot::HideBuildingSpot);
    EventBroker::RegisterEvent(events::kWaveReady, this, &BuildingSpot::ShowBuildingSpot);
}

void BuildingSpot::OnDisable() {
    EventBroker::UnregisterEvent(events::kBuildingSpotOpen, this, &BuildingSpot::OnSpotOpen);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &BuildingSpot::CloseBuildingSelection);
    EventBroker::UnregisterEvent(events::kWaveStart, this, &BuildingSpot::HideBuildingSpot);
    EventBroker::UnregisterEvent(events::kWaveReady, this, &BuildingSpot::ShowBuildingSpot);
}

void BuildingSpot::OnTap() {
    // The spot's collider lies over the foot of the building standing on it: a tap there is
    // meant for the building (a tower's popup or abilities, a hut's or wall's delete button).
    if (BuildingManager::Instance) {
        for (const auto& building : BuildingManager::Instance->buildings()) {
            if (building && building->buildingSpot() == this && !building->died()) {
                const platform::Ref<platform::GameObject> target = building->gameObject();
                // The size is read again on each pass, because a handler may change the component
                // list.
                for (size_t i = 0; target && i < target->components().size(); ++i) {
                    if (platform::Component* component = target->components()[i].get();
                        component->isActiveAndEnabled()) {
                        component->OnTap();
                    }
                }
                // Returns even when no component reacts, so a tap cannot open the menu under a
                // living building. A dead one does not match and lets the tap reach the menu.
                return;
            }
        }
    }
    if (!IsShowingBuildingSelection()) {
        ShowBuildingSelection();
    }
}

bool BuildingSpot::IsShowingBuildingSelection() const {
    return Shown(buildingSelection) || Shown(buildingSelectionLeft) || Shown(buildingSelectionRight);
}

void BuildingSpot::Setup(int32_t segmentId_, int32_t segmentColumn_, int32_t buildingSlot_, int32_t status_,
                         bool unlocked_, bool isLeftMenu_, bool isRightMenu_) {
    segmentId = segmentId_;
    segmentColumn = segmentColumn_;
    buildingSlot = buildingSlot_;
    isLeftMenu = isLeftMenu_;
    isRightMenu = isRightMenu_;
    // Runs last, so the fields above are in place before the object may become active.
    UpdateStatus(status_, unlocked_);
}

void BuildingSpot::UpdateStatus(int32_t status_, bool unlocked_) {
    // The nuke's crater is for good.
    if (status == kDestroyed) {
        gameObject()->SetActive(false);
        return;
    }
    status = status_;
    if (status == kDestroyed) {
        gameObject()->SetActive(false);
        return;
    }
    // A locked spot still takes the new status, but its whole object stays inactive.
    unlocked = unlocked_;
    gameObject()->SetActive(unlocked);
    HideMenus();
    if (WaveSeam::WaveActive()) {
        HideBuildingSpot();
    } else {
        ShowBuildingSpot();
    }
}

bool BuildingSpot::IsActive() const {
    // A spot not set up counts only while its object is active, and a destroyed one does not
    // count. An unlocked spot with status 4 is active, yet CanBuild refuses it.
    return unlocked &&
           (status == kFree || status == kOccupied || (status == kNotSetUp && gameObject()->activeSelf()));
}

bool BuildingSpot::CanBuild() const {
    return unlocked && status == kFree;
}

void BuildingSpot::OnSpotOpen(BuildingSpot* buildingSpot) {
    // The sender hears its own event too and must skip it, or it would close the menu it has just
    // opened.
    if (buildingSpot != this) {
        CloseBuildingSelection();
    }
}

BuildSelection* BuildingSpot::Menu() const {
    // The left menu wins if both flags are set.
    const platform::Ref<platform::GameObject>& variant =
        isLeftMenu ? buildingSelectionLeft : (isRightMenu ? buildingSelectionRight : buildingSelection);
    return variant ? variant->GetComponent<BuildSelection>() : nullptr;
}

void BuildingSpot::ShowBuildingSelection() {
    if (!unlocked || status != kFree || WaveSeam::WaveActive()) {
        return;
    }
    if (BuildSelection* menu = Menu()) {
        menu->Open();
    }
    // The menu may be absent or stay closed, so the other spots are told only when one is really
    // showing.
    if (IsShowingBuildingSelection()) {
        EventBroker::ExecuteEvent<BuildingSpot*>(events::kBuildingSpotOpen, this);
    }
}

void BuildingSpot::CloseBuildingSelection() {
    HideMenus();
}

void BuildingSpot::HideMenus() {
    HideObject(buildingSelection);
    HideObject(buildingSelectionLeft);
    HideObject(buildingSelectionRight);
}

void BuildingSpot::ShowBuildingSpot() {
    if (auto* animator = gameObject()->GetComponent<platform::Animator>()) {
        animator->SetBool("Visible", true);
    }
}

void BuildingSpot::HideBuildingSpot() {
    // Only the marker changes: the object stays active and registered, so the wave-ready event can
    // show it again.
    if (auto* animator = gameObject()->GetComponent<platform::Animator>()) {
        animator->SetBool("Visible", false);
    }
}

bool BuildingSpot::markerVisible() const {
    const auto* animator = gameObject()->GetComponent<platform::Animator>();
    return animator != nullptr && animator->GetBool("Visible");
}

void BuildingSpot::BuildTower() {
    if (!BuildingManager::Instance || !CanBuild()) {
        return;
    }
    SoundSeam::PlaySoundClip("building-appears");
    BuildingManager::Instance->BuildTower(this);
}

void BuildingSpot::BuildHut() {
    if (!BuildingManager::Instance || !CanBuild()) {
        return;
    }
    SoundSeam::PlaySoundClip("building-appears");
    BuildingManager::Instance->BuildHut(this);
}

void BuildingSpot::BuildWall() {
    SaveData* save = DataManager::CurrentSave();
    // The stock of walls is kept in the save, so without a save no wall is built. With 1 left the
    // build goes ahead and leaves 0, and the next call returns here.
    if (save == nullptr || save->wallsRemaining <= 0 || !BuildingManager::Instance || !CanBuild()) {
        return;
    }
    SoundSeam::PlaySoundClip("building-appears");
    BuildingManager::Instance->BuildWall(this, true);
    save->wallsRemaining -= 1;
}

void BuildingSpot::Hide() {
    // The occupied status makes CanBuild refuse the spot from here on, whereas HideBuildingSpot
    // leaves the status alone.
    status = kOccupied;
    HideMenus();
    gameObject()->SetActive(false);
}

void BuildingSpot::Destroy() {
    status = kDestroyed;
    if (SaveData* save = DataManager::CurrentSave()) {
        auto& destroyed = save->destroyedSpots;
        // Each slot is recorded once, so a repeated call adds no duplicate. Without a save only
        // the spot itself changes.
        if (std::find(destroyed.begin(), destroyed.end(), buildingSlot) == destroyed.end()) {
            destroyed.push_back(buildingSlot);
        }
    }
    gameObject()->SetActive(false);
}

}  // namespace morvale
