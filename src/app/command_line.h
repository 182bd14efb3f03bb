#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvale {

// A window size in pixels.
struct WindowSize {
    int32_t width = 0;
    int32_t height = 0;
};

// What the command line asked for.
struct CommandLineOptions {
    bool headless = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> serverUrl;
    std::optional<double> seconds;
    std::optional<int32_t> seed;
    // --check-data FILE: check a game-data document and exit instead of playing.
    std::optional<std::string> checkDataFile;
    // --screenshot FILE: the last frame drawn, saved as a PNG at quit.
    std::optional<std::string> screenshotFile;
    // --gallery DIR: one picture per view of the interface and language, then quit.
    std::optional<std::string> galleryDir;
    // --window WxH: the window's size.
    std::optional<WindowSize> windowSize;
    // --dump-scene FILE: write a JSON picture of the live game at quit.
    std::optional<std::string> dumpSceneFile;
    // --view-file FILE: what the interface shows, rewritten a few times a second while the game runs.
    std::optional<std::string> viewFile;
    // --report FILE: write a JSON report of the run at quit.
    std::optional<std::string> reportFile;
    // --autoplay [normal|passive]: a player bot plays.
    std::optional<std::string> autoplay;
    // --ads ok|no-fill|fail-show: how the simulated advertisement service behaves.
    std::string ads = "ok";
    // --skip-tutorial: a save that has not finished the tutorial starts as if it had.
    bool skipTutorial = false;
    // --record FILE: write the run down (seed, starting files, every input with its frame).
    std::optional<std::string> recordFile;
    // --replay FILE: play a recorded run back, in a data folder of its own.
    std::optional<std::string> replayFile;
    bool help = false;
    bool version = false;
};

// The program's flags. Each takes its value as the next argument or after "=".
class CommandLine {
  public:
    struct Result {
        CommandLineOptions options;
        // Empty when the command line was fine.
        std::string error;
    };

    // The arguments after the program name.
    static Result Parse(std::span<const std::string_view> arguments);
    static std::string HelpText();
};

}  // namespace morvale
