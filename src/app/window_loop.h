#pragma once

namespace morvale::platform {
class Engine;
class InputTap;
}  // namespace morvale::platform

namespace morvale {

struct CommandLineOptions;
class ReplayPlayer;
class ReplayRecorder;

// Opens the portrait game window (of the --window size if given) and runs frames on the real
// clock until the window is closed, Application::Quit is called, --seconds of real time have
// passed or SIGINT/SIGTERM arrives; then the normal quit, and the --screenshot if asked for.
// Losing focus or being minimised pauses the application. Returns the exit status (non-zero
// when no window could be opened or the screenshot could not be written).
//
// The tap sees the window's input. A recording is handed each frame's real time step and pause;
// a replay gives them instead of the real ones (the mouse and the keys of the window are not
// heard then, and the window opens at the recorded play area's size unless --window says
// otherwise) and ends the run where the recording did.
int RunWindowed(platform::Engine& engine, const CommandLineOptions& options,
                platform::InputTap* tap = nullptr, ReplayRecorder* recorder = nullptr,
                const ReplayPlayer* replay = nullptr);

// Whether the window can hope for a display: an X or Wayland display named in the environment,
// or a video driver chosen by name (SDL_VIDEODRIVER: dummy and offscreen draw with no display).
// Otherwise says so in one line on stderr, before anything of the game starts.
bool WindowHasDisplay();

}  // namespace morvale
