/*
 * Decides which building choices a spot's menu offers and passes a press on to the spot. Enabling
 * the menu's object subscribes it to worker changes and works out the choices at once: a running
 * tutorial step may allow a single building, otherwise free workers and the wall stock decide. The
 * result lies in plain button flags, overlays and the wall text, and the view, if there is one, is
 * told to redraw from them. Disabling the object ends the subscription, so a closed menu does not
 * follow worker changes.
 */
#include "battlefield/build_selection.h"

#include <string>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tutorial_seam.h"
#include "battlefield/workforce_seam.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/sound_seam.h"
#include "data/data_manager.h"
#include "platform/game_object.h"

namespace morvale {

namespace {

void ShowExactly(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

// Without a save the stock counts as 0, which leaves the wall choice disabled.
int32_t WallsRemaining() {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wallsRemaining : 0;
}

int32_t FreeWorkers() {
    const WorkforceSeam* workforce = WorkforceSeam::Current();
    return workforce != nullptr ? workforce->GetFreeWorkers() : 0;
}

}  // namespace

void BuildSelection::OnEnable() {
    EventBroker::RegisterEvent(events::kWorkersChange, this, &BuildSelection::CheckForTutorial);
    // Changes that came while the menu was closed were not heard, so the choices are worked out
    // afresh on opening.
    CheckForTutorial();
    SoundSeam::PlaySoundClip(FreeWorkers() > 0 ? "ui-building-type" : "ui-desert-popup");
    UpdateWallQuantity();
}

void BuildSelection::OnDisable() {
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &BuildSelection::CheckForTutorial);
}

void BuildSelection::Open() {
    // While the tutorial runs the menu opens only for the building its step asks for, and only
    // until that building is placed.
    const TutorialSeam* tutorial = TutorialSeam::Current();
    if (tutorial != nullptr && tutorial->TutorialMode()) {
        const BuildingManager* buildings = BuildingManager::Instance.Get();
        const int32_t step = tutorial->CurStep();
        // Without a building manager neither step can match, and the menu stays shut for as long
        // as the tutorial runs.
        const bool towerStep = step == 1 && buildings != nullptr && buildings->towers().empty();
        const bool hutStep = step == 2 && buildings != nullptr && buildings->huts().empty();
        if (!towerStep && !hutStep) {
            return;
        }
    }
    gameObject()->SetActive(true);
}

void BuildSelection::CheckForTutorial() {
    // The tower step offers only the tower until one stands, the hut step only the hut.
    const TutorialSeam* tutorial = TutorialSeam::Current();
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    // Step 0 stands for "no tutorial": it matches neither test below and leads to the ordinary
    // rules.
    const int32_t step = tutorial != nullptr && tutorial->TutorialMode() ? tutorial->CurStep() : 0;
    const bool towerOnly = step == 1 && buildings != nullptr && buildings->towers().empty();
    const bool hutOnly = step == 2 && buildings != nullptr && buildings->huts().empty();
    if (!towerOnly && !hutOnly) {
        UpdateAvailability();
        return;
    }
    ShowExactly(selection, true);
    // Exactly one of the two flags is true here, so one choice is open and the other covered. Free
    // workers are not asked about in these steps.
    buttonTower.interactable = towerOnly;
    ShowExactly(towerDisabled, !towerOnly);
    buttonHut.interactable = hutOnly;
    ShowExactly(hutDisabled, !hutOnly);
    buttonWall.interactable = false;
    ShowExactly(wallDisabled, true);
    ShowExactly(objTooltip, false);
    Refresh();
}

void BuildSelection::UpdateAvailability() {
    ShowExactly(selection, true);
    const int32_t n = FreeWorkers();
    buttonTower.interactable = n > 0;
    buttonHut.interactable = n > 0;
    ShowExactly(towerDisabled, n <= 0);
    ShowExactly(hutDisabled, n <= 0);
    const int32_t walls = WallsRemaining();
    // Walls depend on the stock alone. With no free worker and 3 walls left, tower and hut are
    // covered and the hint shows, yet the wall can still be pressed.
    buttonWall.interactable = walls > 0;
    ShowExactly(wallDisabled, walls <= 0);
    ShowExactly(objTooltip, n <= 0);
    Refresh();
}

void BuildSelection::UpdateWallQuantity() {
    const int32_t walls = WallsRemaining();
    if (walls <= 0) {
        // The old text stays in textWallQuantity, so a reader must look at this flag first.
        textWallQuantityShown = false;
        ShowExactly(wallDisabled, true);
    } else {
        textWallQuantityShown = true;
        textWallQuantity = "x" + std::to_string(walls);
        ShowExactly(wallDisabled, false);
    }
    Refresh();
}

void BuildSelection::BuyWorker() {
    if (view != nullptr) {
        view->ShowTroops();
    }
    gameObject()->SetActive(false);
}

void BuildSelection::PressTower() {
    if (IsOpen() && buttonTower.interactable && spot) {
        spot->BuildTower();
    }
}

void BuildSelection::PressHut() {
    if (IsOpen() && buttonHut.interactable && spot) {
        spot->BuildHut();
    }
}

void BuildSelection::PressWall() {
    if (IsOpen() && buttonWall.interactable && spot) {
        spot->BuildWall();
    }
}

bool BuildSelection::IsOpen() const {
    // Asks the whole hierarchy: a menu under a hidden parent counts as closed, and presses on it
    // do nothing.
    return gameObject()->activeInHierarchy();
}

void BuildSelection::Refresh() {
    if (view != nullptr) {
        view->Refresh(*this);
    }
}

}  // namespace morvale
