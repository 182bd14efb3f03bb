#pragma once

#include <optional>

namespace morvale::platform {
class Engine;
}

namespace morvale {

class ReplayPlayer;

// Runs frames of 1/60 s of simulated time as fast as the machine allows, except while
// background work is pending (a request, a scene load): then at 60 frames per second of wall
// time, so time-outs and answers keep their real meaning. Ends through the normal quit after
// `seconds` of simulated time, on Application::Quit, or on SIGINT/SIGTERM. Returns the exit
// status. With a replay, the frames have the recorded time steps and pauses, and the run ends
// where the recording did.
int RunHeadless(platform::Engine& engine, std::optional<double> seconds,
                const ReplayPlayer* replay = nullptr);

}  // namespace morvale
