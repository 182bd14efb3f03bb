#pragma once

#include <optional>

namespace morvale::platform {
class Engine;
}

namespace morvale {

// Opens the portrait game window and runs frames on the real clock until the window is closed,
// Application::Quit is called, `seconds` of real time have passed or SIGINT/SIGTERM arrives;
// then the normal quit. Losing focus or being minimised pauses the application. Returns the
// exit status (non-zero when no window could be opened).
int RunWindowed(platform::Engine& engine, std::optional<double> seconds);

}  // namespace morvale
