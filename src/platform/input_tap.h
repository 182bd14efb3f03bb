#pragma once

#include <cstdint>
#include <string>

#include "platform/vector.h"

namespace morvale::platform {

class Input;

// One thing the player did, as the input applies it at the start of a frame.
struct InputEvent {
    enum class Kind { Down, Move, Up, Wheel, Key };
    Kind kind = Kind::Move;
    // Down, Move, Up: the screen point.
    Vector2 position;
    // Wheel: the steps.
    float steps = 0.0f;
    // Key: the key's name ("Space", "Escape", "T").
    std::string key;
};

// Looks at what the input applies, and may hand it more: a recording writes every event down
// with its frame, a replay queues the recorded ones before their frame.
class InputTap {
  public:
    virtual ~InputTap() = default;
    // Before the input applies the events of `frame` (the engine's frame count).
    virtual void BeforeFrame(Input& input, int64_t frame) = 0;
    // Each event of `frame` as it is applied.
    virtual void Applied(int64_t frame, const InputEvent& event) = 0;
};

}  // namespace morvale::platform
