/*
 * Turns pointer events into hover, press, click, drag and scroll on the topmost interface element.
 * Each event lays out and tests the canvases afresh through TopHit, while one shared PointerState
 * carries the gesture from PointerDown over the moves to PointerUp. A press becomes either a click
 * or a scroll drag: once a drag begins, the pressed element is let go.
 */
#include "platform/ui/event_system.h"

#include <cmath>

#include "platform/ref.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_list.h"
#include "platform/ui/selectable.h"

namespace morvale::platform::ui {
namespace {

// The gesture in progress. Elements are held by Ref and fetched again at each event, with a check
// for null; the points are in canvas units.
struct PointerState {
    Ref<Selectable> pressed;
    Ref<Selectable> hovered;
    Ref<ScrollList> scroll;
    Ref<Canvas> canvas;
    Vector2 pressPoint;
    Vector2 lastPoint;
    bool down = false;
    bool overInterface = false;
    bool dragging = false;
};

PointerState& Pointer() {
    static PointerState state;
    return state;
}

// Stops at the first canvas hit, so those beneath it are not laid out here; without a hit
// `canvasOut` is left untouched.
Canvas::Hit TopHit(Vector2 screen, Canvas** canvasOut = nullptr) {
    for (Canvas* canvas : Canvas::AllTopmostFirst()) {
        Canvas::Hit hit = canvas->LayOutAndRaycast(screen);
        if (hit) {
            if (canvasOut != nullptr) {
                *canvasOut = canvas;
            }
            return hit;
        }
    }
    return {};
}

void SetHovered(Selectable* selectable) {
    PointerState& state = Pointer();
    if (Selectable* old = state.hovered.Get(); old != nullptr && old != selectable) {
        old->SetPointerHovered(false);
    }
    state.hovered = selectable;
    if (selectable != nullptr) {
        selectable->SetPointerHovered(true);
    }
}

// Ends the press without a click: with `pressed` empty, PointerUp has nothing to click.
void ReleasePressed() {
    PointerState& state = Pointer();
    if (Selectable* pressed = state.pressed.Get()) {
        pressed->SetPointerPressed(false);
    }
    state.pressed.Reset();
}

}  // namespace

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    return static_cast<bool>(TopHit(screen));
}

Selectable* EventSystem::InteractableAt(Vector2 screen) {
    return TopHit(screen).selectable;
}

bool EventSystem::PointerDown(Vector2 screen) {
    PointerState& state = Pointer();
    // A second press without a release between them must not leave the earlier element looking
    // pressed.
    ReleasePressed();
    Canvas* canvas = nullptr;
    const Canvas::Hit hit = TopHit(screen, &canvas);
    state.down = true;
    state.dragging = false;
    state.overInterface = static_cast<bool>(hit);
    state.pressPoint = hit.canvasPoint;
    state.lastPoint = hit.canvasPoint;
    state.scroll = hit.scroll;
    state.canvas = canvas;
    SetHovered(hit.selectable);
    if (hit.selectable != nullptr) {
        state.pressed = hit.selectable;
        hit.selectable->SetPointerPressed(true);
        hit.selectable->OnPointerDown(hit.canvasPoint);
    }
    return state.overInterface;
}

bool EventSystem::PointerMove(Vector2 screen) {
    PointerState& state = Pointer();
    const Canvas::Hit hit = TopHit(screen);
    if (!state.down) {
        SetHovered(hit.selectable);
        return static_cast<bool>(hit);
    }
    const Canvas* canvas = state.canvas.Get();
    // Measured on the canvas of the press, even if another canvas now lies under the pointer, so
    // that the point compares with `pressPoint` and `lastPoint`.
    const Vector2 point = canvas != nullptr ? canvas->ScreenToCanvas(screen) : hit.canvasPoint;
    if (ScrollList* scroll = state.scroll.Get()) {
        // The slop is measured from the press, the scrolling from the previous event: pressed at
        // 800, last at 830 and now at 850 gives 50 against the slop but scrolls by 20.
        const float along = scroll->vertical ? point.y - state.pressPoint.y : point.x - state.pressPoint.x;
        if (!state.dragging && std::fabs(along) > kDragSlop) {
            state.dragging = true;
            ReleasePressed();
        }
        if (state.dragging) {
            scroll->DragBy(scroll->vertical ? point.y - state.lastPoint.y : point.x - state.lastPoint.x);
        }
    }
    state.lastPoint = point;
    if (Selectable* pressed = state.pressed.Get()) {
        // A pressed element keeps its pressed look only while the pointer stays on it.
        SetHovered(hit.selectable == pressed ? pressed : nullptr);
        pressed->OnDrag(point);
    }
    // The press decides who owns the gesture, so sliding off the interface does not change the
    // answer.
    return state.overInterface;
}

bool EventSystem::PointerUp(Vector2 screen) {
    PointerState& state = Pointer();
    const Canvas::Hit hit = TopHit(screen);
    const bool took = state.down ? state.overInterface : static_cast<bool>(hit);
    // Fetched before ReleasePressed empties it, for the comparison below.
    Selectable* pressed = state.pressed.Get();
    ReleasePressed();
    state.down = false;
    state.dragging = false;
    state.scroll.Reset();
    SetHovered(hit.selectable);
    // A click needs the release to hit the element that was pressed; the gesture is already
    // cleared when OnClick runs.
    if (pressed != nullptr && hit.selectable == pressed) {
        pressed->OnClick();
    }
    return took;
}

bool EventSystem::Wheel(Vector2 screen, float steps) {
    const Canvas::Hit hit = TopHit(screen);
    if (hit.scroll != nullptr) {
        hit.scroll->Wheel(steps);
    }
    // True over a plain panel too, where nothing scrolls.
    return static_cast<bool>(hit);
}

bool EventSystem::Tap(Vector2 screen) {
    const bool took = PointerDown(screen);
    PointerUp(screen);
    return took;
}

void EventSystem::Reset() {
    // The elements are told first, since overwriting the state alone would leave them looking
    // pressed or hovered.
    ReleasePressed();
    SetHovered(nullptr);
    Pointer() = PointerState{};
}

}  // namespace morvale::platform::ui
