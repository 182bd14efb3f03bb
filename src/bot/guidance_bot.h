#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "platform/vector.h"

namespace morvale {

class InterfaceView;

// What the bot's finger does next: nothing, a tap or a drag at screen points, or a key.
struct BotAction {
    enum class Kind { None, Tap, Drag, Key };
    Kind kind = Kind::None;
    platform::Vector2 from;
    platform::Vector2 to;
    std::string key;

    static BotAction Tap(platform::Vector2 at) { return {Kind::Tap, at, at, {}}; }
    static BotAction Drag(platform::Vector2 from, platform::Vector2 to) { return {Kind::Drag, from, to, {}}; }
    static BotAction Key(std::string key) { return {Kind::Key, {}, {}, std::move(key)}; }
    bool Acts() const { return kind != Kind::None; }
};

// The bot's side of the tutorial as a player meets it on the screen: it does what the step
// points at (a tower, a hut, a worker added in the tower popup, the wave button, the sniper, the
// finish button). Each call looks at the view and gives the one press to make now.
class GuidanceBot {
  public:
    // The press the tutorial's step asks for; none while the game is busy with it (a building
    // going up). Only called while the tutorial holds the controls.
    static BotAction FollowTutorial(const InterfaceView& view);
    // The topmost popup closed: its close button, else Escape.
    static BotAction ClosePopup(const InterfaceView& view);
    // A tap on the named element; none when it is not there to press.
    static BotAction Press(const InterfaceView& view, const std::string& name);
};

}  // namespace morvale
