/*
 * Shows one tutorial step at a time: a frame with a face and text, and a finger that points either
 * at the battlefield or at an interface element. Create builds everything hidden, Setup fills it
 * for a step, and the target methods move the finger along that step's targets. They all go
 * through PlacePointer, which decides what is pointed at and whether the frame must keep away from
 * it. LateUpdate then keeps finger and frame in place every frame. The current step, target index
 * and interface target are the state these methods share.
 */
#include "ui/tutorial_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/tower.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/game_translations.h"
#include "data/visual_ids.h"
#include "meta/tutorial_manager.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_layout.h"
#include "ui/ui_style.h"

namespace morvale {

using namespace ui_layout;
using namespace ui_style;
using platform::GameObject;

namespace {
constexpr float kFrameWidth = 1000.0f;
constexpr float kFrameHeight = 300.0f;
}  // namespace

// Builds the frame and both fingers and wires them to the controller. The root object itself stays
// active; only the frame and the fingers are switched off, until Setup shows them. The targets on
// the interface are not set here, and a target left unset gets no finger movement.
TutorialController* TutorialController::Create(GameObject& canvasObject) {
    GameObject* root = GameObject::Create("Tutorial", &canvasObject);
    root->AddComponent<platform::ui::RectTransform>()->Stretch();
    auto* controller = root->AddComponent<TutorialController>();
    // Setup uses the step's characterFace as an index into this list, so the order here has to
    // match that enum's values.
    controller->faces = {visual_ids::kUiFaceNormal, visual_ids::kUiFaceAngry, visual_ids::kUiFacePanic};

    GameObject* frame = At("Frame", *root, kBottom, {0, 0}, {kFrameWidth, kFrameHeight});
    frame->GetComponent<platform::ui::RectTransform>()->KeepInside(8.0f);
    Fill(*frame, kPanel, 32.0f, false);
    controller->tutorialContainer = frame;
    GameObject* face = At("Face", *frame, kLeft, {30, 0}, {220, 220});
    controller->characterFace = PictureOn(*face, visual_ids::kUiFaceNormal);
    GameObject* text = At("Description", *frame, kTop, {130, 15}, {700, 190});
    controller->description = Text(*text, 38.0f);
    Button* finish = MakeButton(
        *frame, "Finish", kBottomRight, {-24, -14}, {140, 70}, kAccent,
        [controller] { controller->FinishStep(); }, 28.0f);
    Picture(*finish->gameObject(), visual_ids::kUiCheck, kCentre, {0, 0}, {50, 50});
    controller->buttonFinish = finish->gameObject();

    GameObject* uiPointer = At("PointerUI", *root, kCentre, {0, 0}, {140, 140});
    PictureOn(*uiPointer, visual_ids::kUiPointer);
    controller->pointerUI = uiPointer;
    // The battlefield finger lives in the world, with the spots and towers it points at.
    GameObject* gamePointer = GameObject::Create("PointerGame");
    // This finger has no parent on the canvas, so hiding the interface does not hide it;
    // HideTutorial switches it off separately.
    auto* look = gamePointer->AddComponent<platform::SpriteRenderer>();
    look->sprite = std::string(visual_ids::kUiPointer);
    look->sortingOrder = 90;
    look->size = {0.9f, 0.9f};
    controller->pointerGame = gamePointer;

    uiPointer->SetActive(false);
    gamePointer->SetActive(false);
    frame->SetActive(false);
    return controller;
}

// Judged by the frame alone; the fingers may be hidden while a step is shown.
bool TutorialController::IsShown() const {
    return tutorialContainer && tutorialContainer->activeSelf();
}

// A language change rewrites the text of the current step at once. OnDisable has to unregister
// with the same event, object and method.
void TutorialController::OnEnable() {
    EventBroker::RegisterEvent(events::kLanguageChanged, this, &TutorialController::SetTranslations);
}

void TutorialController::OnDisable() {
    EventBroker::UnregisterEvent(events::kLanguageChanged, this, &TutorialController::SetTranslations);
}

// Takes its own copy of the step, so the caller's may go away, and starts at the first target. The
// frame is switched on last, when its text, face and place are already those of the new step.
void TutorialController::Setup(const TutorialStep& step) {
    _step = step;
    _curTarget = 0;
    if (buttonFinish) {
        // Only a step without a finger is finished by this button, which matches the test in
        // FinishStep.
        buttonFinish->SetActive(!step.pointer);
    }
    SetTranslations();
    if (characterFace) {
        characterFace->sprite = std::string(faces[static_cast<size_t>(step.characterFace)]);
    }
    // Has to come before PlacePointer, which may move the frame to the other end when it would be
    // near its interface target.
    UpdatePosition(step.tutorialPosition);
    PlacePointer();
    if (tutorialContainer) {
        tutorialContainer->SetActive(true);
    }
}

void TutorialController::SetTranslations() {
    // Before the first Setup there is no step, and a language change then does nothing. For the
    // step with id 2 the key is "tutorial2".
    if (_step && description) {
        description->SetText(GameTranslations::t("tutorial" + std::to_string(_step->id)));
    }
}

void TutorialController::UpdatePosition(TutorialPosition position) {
    if (!tutorialContainer) {
        return;
    }
    auto* frame = tutorialContainer->GetComponent<platform::ui::RectTransform>();
    const float h = frame->sizeDelta.y;
    const float x = frame->anchoredPosition.x;
    // The frame's centre, h / 2 further from the edge than its near side (the canvas counts y
    // downwards from the top).
    frame->pivot = {0.5f, 0.5f};
    // The offsets have opposite signs because y grows downwards. With a frame 300 high, the centre
    // lies 150 plus kBottomOffset above the lower edge, or 150 plus kTopOffset below the upper
    // one. The horizontal offset is kept as it was.
    if (position == TutorialPosition::Bottom) {
        frame->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        frame->anchoredPosition = {x, -(h / 2 + kBottomOffset)};
    } else {
        frame->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        frame->anchoredPosition = {x, h / 2 + kTopOffset};
    }
}

// The spot the finger shows: the middle free one for the first tower; for the hut, the free
// spot nearest the first tower, so that the tower guards the hut through the first wave (the
// first in the list on a tie).
static BuildingSpot* SpotToPoint(const std::vector<BuildingSpot*>& free, int32_t stepId) {
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    const Tower* tower =
        buildings != nullptr && !buildings->towers().empty() ? buildings->towers().front().Get() : nullptr;
    // The list must not be empty, which PlacePointer checks beforehand. The middle is index size /
    // 2: index 2 for both four and five free spots.
    if (stepId != 2 || tower == nullptr) {
        return free[free.size() / 2];
    }
    const platform::Vector3 centre = tower->gameObject()->position();
    BuildingSpot* nearest = nullptr;
    float best = 0;
    for (BuildingSpot* spot : free) {
        const platform::Vector3 p = spot->gameObject()->position();
        // Squared distances order the spots just as real ones would, so no root is needed. Depth
        // is left out.
        const float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
        if (nearest == nullptr || d < best) {
            nearest = spot;
            best = d;
        }
    }
    return nearest;
}

// Works out the finger from the step and the target index alone. What the previous target left
// behind is cleared first, so it can be called again at any time.
void TutorialController::PlacePointer() {
    auto show = [this](bool game, bool ui) {
        if (pointerGame) {
            pointerGame->SetActive(game);
        }
        if (pointerUI) {
            pointerUI->SetActive(ui);
        }
    };
    _uiTarget = nullptr;
    // The previous target had pushed the frame aside, so it returns to the place the step asks for
    // before the new target is looked at.
    if (_awayFromTarget && _step) {
        UpdatePosition(_step->tutorialPosition);
    }
    _awayFromTarget = false;
    if (!_step || !_step->pointer || _step->targets.empty()) {
        show(false, false);
        return;
    }
    // A second tap before the popup opens would run past the last target: stay on it.
    _curTarget = std::clamp(_curTarget, 0, static_cast<int32_t>(_step->targets.size()) - 1);
    const TutorialStepTarget& target = _step->targets[static_cast<size_t>(_curTarget)];
    // The target's type picks the finger first; the cases below may overrule it for particular
    // names.
    show(target.pointerType == PointerType::Game, target.pointerType == PointerType::UI);
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    const std::string& name = target.pointerObject;
    if (name == "freeBuildingSpot" && buildings != nullptr) {
        std::vector<BuildingSpot*> free;
        for (const auto& spot : buildings->buildingSpots()) {
            if (spot && spot->CanBuild()) {
                free.push_back(spot.Get());
            }
        }
        // No free spot: the finger has nothing to show.
        if (free.empty()) {
            show(false, false);
        } else if (pointerGame) {
            // The finger is placed once here and does not follow the spot afterwards.
            pointerGame->SetPosition(SpotToPoint(free, _step->id)->gameObject()->position());
        }
    } else if (name == "tower" && buildings != nullptr) {
        if (!buildings->towers().empty() && buildings->towers().front() && pointerGame) {
            pointerGame->SetPosition(buildings->towers().front()->gameObject()->position());
        }
    } else if (name == "towerPlus") {
        _uiTarget = towerWorkerPlus;
        // Asks FollowUITarget to keep the frame in the half of the screen opposite this element,
        // whatever position the step names.
        _awayFromTarget = true;
    } else if (name == "buttonStartWave") {
        // The wave button is on the interface: the interface's finger shows it.
        _uiTarget = buttonStartWave;
        show(false, true);
    } else if (name == "towerSniper") {
        _uiTarget = towerSniper;
        _awayFromTarget = true;
    }
    // Done at once, so the finger does not wait for the next LateUpdate at its old place.
    FollowUITarget();
}

// At most one of the two moves the frame: FollowUITarget only when _awayFromTarget is set, and
// KeepClearOfGameTarget only when it is not.
void TutorialController::LateUpdate() {
    FollowUITarget();
    KeepClearOfGameTarget();
}

// The finger over the battlefield points at a spot or the tower: the frame stays where the step
// puts it unless it would cover that point (as it does at a larger interface size), then it
// takes the other end of the screen.
void TutorialController::KeepClearOfGameTarget() {
    if (!_step || _awayFromTarget || !pointerGame || !pointerGame->activeSelf() || !tutorialContainer) {
        return;
    }
    platform::Camera* camera = platform::Camera::main();
    const auto* own = gameObject()->GetComponent<platform::ui::RectTransform>();
    auto* canvas = gameObject()->GetComponentInParent<platform::ui::Canvas>();
    if (camera == nullptr || own == nullptr || canvas == nullptr) {
        return;
    }
    // The world position goes to screen pixels and from there to canvas units, because the frame
    // is measured in the latter.
    const platform::Vector3 screen = camera->WorldToScreenPoint(pointerGame->position());
    const float target = canvas->ScreenToCanvas({screen.x, screen.y}).y;
    const float height = own->rect().height;
    const float frame = tutorialContainer->GetComponent<platform::ui::RectTransform>()->sizeDelta.y;
    // Canvas units kept between the frame and the point: the finger's own size.
    constexpr float kClearance = 90.0f;
    const auto covers = [&](TutorialPosition position) {
        // Gives the frame's upper edge at that end of the screen. A frame 300 high at the top
        // therefore covers targets from kTopOffset - 90 to kTopOffset + 390.
        const float top = position == TutorialPosition::Bottom ? height - kBottomOffset - frame : kTopOffset;
        return target > top - kClearance && target < top + frame + kClearance;
    };
    const TutorialPosition chosen = _step->tutorialPosition;
    const TutorialPosition other =
        chosen == TutorialPosition::Top ? TutorialPosition::Bottom : TutorialPosition::Top;
    // The step's own position wins when it is clear, and also when both ends would cover the
    // point. Starting from that position every frame, not from the current one, lets the frame
    // return as soon as it can and keeps it from flipping back and forth.
    UpdatePosition(covers(chosen) && !covers(other) ? other : chosen);
}

void TutorialController::FollowUITarget() {
    if (!_uiTarget || !pointerUI) {
        return;
    }
    const platform::ui::Rect& rect = _uiTarget->rect();
    auto* finger = pointerUI->GetComponent<platform::ui::RectTransform>();
    // Anchored at the canvas origin, the offset is simply the target's centre: x 100 with width 80
    // gives 140. It is read again every frame because the element may move.
    finger->SetAnchors({0, 0}, {0, 0});
    finger->anchoredPosition = {rect.x + rect.width / 2, rect.y + rect.height / 2};
    if (_awayFromTarget) {
        const auto* own = gameObject()->GetComponent<platform::ui::RectTransform>();
        // The middle of the controller's own rectangle divides the screen, with 960 standing in
        // when there is none. A target centred at 250 is in the upper half, so the frame goes to
        // the bottom.
        const float middle = own != nullptr ? own->rect().y + own->rect().height / 2 : 960.0f;
        UpdatePosition(rect.y + rect.height / 2 < middle ? TutorialPosition::Bottom : TutorialPosition::Top);
    }
}

// May step past the last target; PlacePointer brings the index back into range when the step has
// targets.
void TutorialController::IncTarget() {
    ++_curTarget;
    PlacePointer();
}

// Going below the first target is held at 0 in the same way.
void TutorialController::DecreaseTarget() {
    --_curTarget;
    PlacePointer();
}

void TutorialController::SetTargetStep(int32_t targetStep) {
    _curTarget = targetStep;
    PlacePointer();
}

// The step and the target index stay set; the next Setup replaces them.
void TutorialController::HideTutorial() {
    if (pointerGame) {
        pointerGame->SetActive(false);
    }
    if (pointerUI) {
        pointerUI->SetActive(false);
    }
    if (tutorialContainer) {
        tutorialContainer->SetActive(false);
    }
}

// Steps with a finger are ignored here: they end by other means than the Finish button. The
// manager is told that the step is done, and this controller neither hides itself nor chooses the
// next step.
void TutorialController::FinishStep() {
    if (_step && !_step->pointer && TutorialManager::Instance) {
        TutorialManager::Instance->FinishStep(0.1f);
    }
}

}  // namespace morvale
