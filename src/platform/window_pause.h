#pragma once

#include <optional>

namespace morvale::platform {

// Decides from the window's events when the application counts as paused: while the window is
// minimised or hidden. Losing the focus is no pause: a player who switches to another window for
// a moment (Alt-Tab) still sees the game, and a pause would save and send a "quit" report.
class WindowPause {
  public:
    enum class Event { Minimised, Restored, Hidden, Shown, FocusLost, FocusGained };

    // The change of the paused state this event makes (true: now paused), if any.
    std::optional<bool> On(Event event);
    bool paused() const { return _minimised || _hidden; }

  private:
    bool _minimised = false;
    bool _hidden = false;
};

}  // namespace morvale::platform
