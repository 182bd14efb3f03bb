#pragma once

#include "platform/vector.h"

namespace morvale::platform::ui {

class Selectable;

// Routes the pointer to the interface: presses, drags, releases and the wheel, in screen points
// of the play area. The window's input and the tests feed it the same way, so a test or the bot
// presses a button exactly where a finger would.
//
// A click is a release over the element the press began on. A press that moves further than
// `kDragSlop` canvas units inside a scroll list turns into a drag of the list and clicks nothing.
class EventSystem {
  public:
    static constexpr float kDragSlop = 24.0f;

    // Whether an element of an interface takes the point (then it must not reach the battlefield).
    static bool IsPointerOverUI(Vector2 screen);
    // The interactable element a press at the point would press; none where nothing would.
    static Selectable* InteractableAt(Vector2 screen);

    // Each returns whether the interface took it.
    static bool PointerDown(Vector2 screen);
    static bool PointerMove(Vector2 screen);
    static bool PointerUp(Vector2 screen);
    static bool Wheel(Vector2 screen, float steps);
    // A press and its release at one point.
    static bool Tap(Vector2 screen);

    // Forgets the press under way (a scene load).
    static void Reset();
};

}  // namespace morvale::platform::ui
