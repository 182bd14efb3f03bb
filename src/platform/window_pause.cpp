/*
 * Keeps two flags from the window's events and reports a change only when their combined state
 * flips.
 */
#include "platform/window_pause.h"

namespace morvale::platform {

std::optional<bool> WindowPause::On(Event event) {
    bool before = paused();
    switch (event) {
        case Event::Minimised:
            _minimised = true;
            break;
        case Event::Restored:
            _minimised = false;
            break;
        case Event::Hidden:
            _hidden = true;
            break;
        case Event::Shown:
            // A window shown again is no longer minimised either.
            _hidden = false;
            _minimised = false;
            break;
        case Event::FocusLost:
        case Event::FocusGained:
            break;
    }
    // Minimised then Hidden reports true once; Restored then reports nothing, as the window is
    // still hidden, and Shown reports false.
    if (paused() == before) {
        return std::nullopt;
    }
    return paused();
}

}  // namespace morvale::platform
