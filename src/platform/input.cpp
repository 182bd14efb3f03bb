/*
 * Queues pointer, wheel and key events, applies them from the engine's input stage, and decides
 * whether a finished press was a tap. The feeding methods only append to the queue. BeginFrame
 * drains it through Apply, which updates the state the static queries read, passes pointer and
 * wheel events to the interface toolkit, and hands a released press to FinishPress. The static
 * queries go through the one current instance and give neutral answers without one.
 */
#include "platform/input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/event_system.h"

namespace morvale::platform {

namespace {

InputEvent Pointer(InputEvent::Kind kind, Vector2 position) {
    InputEvent event;
    event.kind = kind;
    event.position = position;
    return event;
}

}  // namespace

Input* Input::_current = nullptr;

Input::Input(Engine& engine)
    : _engine(engine), _interfaceHitTest(&ui::EventSystem::IsPointerOverUI), _worldTap([](Vector3 world) {
          Physics2D::Tap({world.x, world.y});
      }) {
    // The static queries reach a single instance, so a second Input would draw them away from the
    // first.
    if (_current != nullptr) {
        std::fputs("morvale: a second Input while one exists\n", stderr);
        std::abort();
    }
    _current = this;
    _engine.SetStageHook(Engine::Stage::Input, [this] { BeginFrame(); });
    ui::EventSystem::Reset();
}

Input::~Input() {
    // The hook captures this, so it has to be cleared before the object is gone.
    _engine.SetStageHook(Engine::Stage::Input, {});
    ui::EventSystem::Reset();
    _current = nullptr;
}

Input* Input::Current() {
    return _current;
}

bool Input::GetMouseButtonDown() {
    return _current != nullptr && _current->_down;
}

bool Input::GetMouseButton() {
    return _current != nullptr && _current->_held;
}

bool Input::GetMouseButtonUp() {
    return _current != nullptr && _current->_up;
}

Vector3 Input::mousePosition() {
    if (_current == nullptr) {
        return {};
    }
    return {_current->_position.x, _current->_position.y, 0.0f};
}

float Input::mouseScrollDelta() {
    return _current != nullptr ? _current->_wheel : 0.0f;
}

bool Input::IsPointerOverUserInterface() {
    return _current != nullptr && _current->InterfaceTakes(_current->_position);
}

void Input::PointerDown(Vector2 screen) {
    _queue.push_back({Pointer(Kind::Down, screen)});
}

void Input::PointerMove(Vector2 screen) {
    _queue.push_back({Pointer(Kind::Move, screen)});
}

void Input::PointerUp(Vector2 screen) {
    _queue.push_back({Pointer(Kind::Up, screen)});
}

void Input::Wheel(float steps) {
    InputEvent event;
    event.kind = Kind::Wheel;
    event.steps = steps;
    _queue.push_back({std::move(event)});
}

void Input::Key(std::string_view name) {
    InputEvent event;
    event.kind = Kind::Key;
    event.key = std::string(name);
    _queue.push_back({std::move(event)});
}

void Input::Tap(Vector2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void Input::Drag(Vector2 from, Vector2 to, int32_t steps) {
    PointerDown(from);
    // At least one move keeps the division below valid. From (0, 0) to (10, 0) in 2 steps queues a
    // press at 0, moves at 5 and 10 and a release at 10: four frames.
    steps = std::max(steps, 1);
    for (int32_t i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        _queue.push_back({Pointer(Kind::Move, from + (to - from) * t), true});
    }
    PointerUp(to);
}

void Input::BeginFrame() {
    _down = false;
    _up = false;
    _wheel = 0.0f;
    const int64_t frame = _engine.clock().frameCount();
    // Comes before the loop, so events the tap queues here can still be applied this frame, behind
    // those already waiting.
    if (_tap != nullptr) {
        _tap->BeforeFrame(*this, frame);
    }
    // At most one press, release or scripted step per frame.
    bool frameTaken = false;
    // Down, Move, Up, Down queued together take three frames: Down and Move, then Up, then the
    // second Down.
    while (!_queue.empty()) {
        // Key events take no frame, so this move cannot strip the name from an event that stays
        // queued at the break.
        Event event = std::move(_queue.front());
        bool takesFrame = event.what.kind == Kind::Down || event.what.kind == Kind::Up || event.ownFrame;
        if (takesFrame && frameTaken) {
            break;
        }
        frameTaken = frameTaken || takesFrame;
        _queue.pop_front();
        if (_tap != nullptr) {
            _tap->Applied(frame, event.what);
        }
        Apply(event.what);
    }
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case Kind::Key:
            if (_keyHandler) {
                _keyHandler(event.key);
            }
            return;
        case Kind::Wheel:
            _wheel += event.steps;
            ui::EventSystem::Wheel(_position, event.steps);
            return;
        case Kind::Move:
            _position = event.position;
            ui::EventSystem::PointerMove(_position);
            if (_held) {
                // Keeps the farthest distance, not the latest, so a press that wanders off and
                // returns is still no tap.
                _pressTravel = std::max(_pressTravel, (_position - _pressPosition).Magnitude());
            }
            return;
        case Kind::Down:
            _position = event.position;
            // A press while one is held only moves the pointer; the first keeps its start, time
            // and travel.
            if (_held) {
                return;
            }
            _held = true;
            _down = true;
            _pressPosition = _position;
            _pressTime = _engine.clock().unscaledTime();
            _pressTravel = 0.0f;
            // Asked before the toolkit handles the press, and remembered, so an interface element
            // that vanishes during the press still keeps the tap from the world.
            _pressOverInterface = InterfaceTakes(_position);
            ui::EventSystem::PointerDown(_position);
            return;
        case Kind::Up:
            _position = event.position;
            if (!_held) {
                return;
            }
            _pressTravel = std::max(_pressTravel, (_position - _pressPosition).Magnitude());
            _held = false;
            _up = true;
            ui::EventSystem::PointerUp(_position);
            FinishPress();
            return;
    }
}

void Input::FinishPress() {
    double held = _engine.clock().unscaledTime() - _pressTime;
    // Both limits are inclusive: a press of exactly kTapSeconds still counts.
    if (held > kTapSeconds || _pressTravel > tapSlopPixels()) {
        return;
    }
    if (_pressOverInterface || InterfaceTakes(_position)) {
        ++_interfaceTaps;
        return;
    }
    Camera* camera = Camera::main();
    if (camera == nullptr || !_worldTap) {
        return;
    }
    ++_worldTaps;
    _worldTap(camera->ScreenToWorldPoint({_position.x, _position.y, 0.0f}));
}

// The slop scales with the play area: a height of 1000 pixels allows 15 pixels of travel.
float Input::tapSlopPixels() const {
    Camera* camera = Camera::main();
    int32_t height = camera != nullptr ? camera->pixelHeight() : Camera::kReferenceHeight;
    return kTapSlop * static_cast<float>(height);
}

}  // namespace morvale::platform
