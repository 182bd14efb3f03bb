#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/input_tap.h"
#include "platform/vector.h"

namespace morvale::platform {

class Engine;

// Pointer input: the mouse is the finger. The windowed program feeds it the window's events,
// tests and the player bot feed it scripted presses, drags and taps; game code reads it
// through the static queries, which answer "nothing is pressed" when no Input exists (a
// headless run without a bot).
//
// Positions are screen points of the play area (see Camera): pixels, origin top-left.
//
// Events are queued and applied at the input stage of the next frame, at most one press,
// release or scripted drag step per frame, so a press and its release never fall into the
// same frame and every press is seen held for at least one frame, however fast the events
// came.
//
// Every press, move, release and wheel step goes on to the interface toolkit's event system
// as it is applied (buttons, sliders and scroll lists work from them). A key goes to the key
// receiver (the interface's key bindings) at the input stage of the next frame, like the pointer,
// and takes no frame of its own.
//
// A tap (see InputTap) sees every event as it is applied, with its frame, and may queue more
// before a frame's events are applied: what a recording writes down and a replay feeds back.
//
// A tap is a press released within kTapSeconds of real time that never strayed further than
// kTapSlop of the play area's height from where it began. It goes first to the interface
// (the interface hit test: "does the interface take this point?", by default the toolkit's);
// when the interface does not take it, and did not take the press either, it goes to the
// world: the world tap receives the world point under it (physics hands it to the topmost
// collider there).
class Input {
  public:
    static constexpr double kTapSeconds = 0.5;
    static constexpr float kTapSlop = 0.015f;

    using InterfaceHitTest = std::function<bool(Vector2 screen)>;
    using WorldTap = std::function<void(Vector3 world)>;
    // Takes a key by name ("Escape", "Space", ...); true when it did something.
    using KeyHandler = std::function<bool(std::string_view key)>;

    // Becomes the current input and takes the engine's input stage. The engine must outlive it.
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The current input; nullptr when there is none.
    static Input* Current();

    // The queries of game code (the primary button or the finger).
    static bool GetMouseButtonDown();
    static bool GetMouseButton();
    static bool GetMouseButtonUp();
    static Vector3 mousePosition();
    // Wheel steps this frame: positive when the wheel turned away from the player.
    static float mouseScrollDelta();
    // Whether the interface takes the pointer's current point.
    static bool IsPointerOverUserInterface();

    // Feeding: from the window, or scripted.
    void PointerDown(Vector2 screen);
    void PointerMove(Vector2 screen);
    void PointerUp(Vector2 screen);
    void Wheel(float steps);
    // A key pressed, by its name ("Space", "Escape", "T").
    void Key(std::string_view name);
    // A press and release at one point (two frames).
    void Tap(Vector2 screen);
    // A press at `from`, `steps` moves along the line to `to`, a release there: one frame each.
    void Drag(Vector2 from, Vector2 to, int32_t steps);
    bool HasPendingEvents() const { return !_queue.empty(); }

    // Replaces the toolkit's hit test (tests).
    void SetInterfaceHitTest(InterfaceHitTest hitTest) { _interfaceHitTest = std::move(hitTest); }
    // Replaces the world's receiver of taps (by default the topmost tappable collider under the
    // point gets OnTap: never a tower's range, which lies over the spots around it).
    void SetWorldTap(WorldTap tap) { _worldTap = std::move(tap); }
    // Who takes the keys (the interface's popups, set by the program); without one they go nowhere.
    void SetKeyHandler(KeyHandler handler) { _keyHandler = std::move(handler); }
    bool InterfaceTakes(Vector2 screen) const { return _interfaceHitTest && _interfaceHitTest(screen); }
    // The tap, or none; it must outlive the input or be taken away first.
    void SetTap(InputTap* tap) { _tap = tap; }

    // Taps counted since the input was made, and where they went.
    int32_t interfaceTaps() const { return _interfaceTaps; }
    int32_t worldTaps() const { return _worldTaps; }

  private:
    using Kind = InputEvent::Kind;
    struct Event {
        InputEvent what;
        // A scripted move that takes a frame of its own.
        bool ownFrame = false;
    };

    // The input stage: applies queued events, then routes a finished tap.
    void BeginFrame();
    void Apply(const InputEvent& event);
    void FinishPress();
    float tapSlopPixels() const;

    static Input* _current;

    Engine& _engine;
    std::deque<Event> _queue;
    InterfaceHitTest _interfaceHitTest;
    WorldTap _worldTap;
    KeyHandler _keyHandler;
    InputTap* _tap = nullptr;

    Vector2 _position;
    bool _held = false;
    bool _down = false;
    bool _up = false;
    float _wheel = 0.0f;

    Vector2 _pressPosition;
    double _pressTime = 0.0;
    float _pressTravel = 0.0f;
    bool _pressOverInterface = false;

    int32_t _interfaceTaps = 0;
    int32_t _worldTaps = 0;
};

}  // namespace morvale::platform
