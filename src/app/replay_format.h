#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_tap.h"

namespace morvale {

// A file of the data folder as the recorded run found it at its start.
struct ReplayDataFile {
    // Relative to the data folder, with "/" between folders.
    std::string name;
    std::string bytes;
};

// What a recorded run started from: everything but the inputs that makes it the run it was.
struct ReplayHeader {
    int32_t seed = 0;
    // The local and universal dates at the start; the run's dates are these plus its real time.
    int64_t localStartTicks = 0;
    int64_t utcStartTicks = 0;
    // The window's real clock (each frame's step is recorded) or the headless 1/60 s frames.
    bool windowClock = false;
    std::string ads = "ok";
    bool skipTutorial = false;
    // "none", "normal" or "passive": who played (the recording holds the bot's taps either way).
    std::string autoplay = "none";
    // The system language the run found (platform::SystemLanguage); none in a file without it.
    std::optional<int32_t> language;
    // The save game and the other files of the data folder (not the game-data copy).
    std::vector<ReplayDataFile> files;
};

// One line after the header: something that happened at a frame (the engine's frame count).
struct ReplayRecord {
    enum class Kind {
        // What the input applied.
        Input,
        // The window's real time step of the frame.
        Step,
        // The play area's size in pixels, when it changed.
        Size,
        // The window was minimised or hidden (paused) or came back.
        Pause,
        // The game data in play, by its digest.
        GameData,
        // The run ended after this frame.
        End,
    };
    int64_t frame = 0;
    Kind kind = Kind::Input;
    platform::InputEvent input;
    double step = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    bool paused = false;
    std::string digest;
};

// Our replay file: a versioned header in lines of text (the data folder's files as counted bytes
// within it), then one line per record, frames never going back. It is written as the run goes;
// a run that crashed leaves a file whose last line may be cut: a reader keeps every whole record
// before it. Numbers are written so that they read back to the same bits.
class ReplayFormat {
  public:
    static constexpr std::string_view kMagic = "morvale replay";
    static constexpr int32_t kVersion = 1;

    struct Parsed {
        // None when the header cannot be read (error says why).
        std::optional<ReplayHeader> header;
        std::string error;
        // The whole records before the end or before the first damaged line.
        std::vector<ReplayRecord> records;
        // Set when the records stop at a damaged line (the line's number and why).
        std::string damage;
    };

    static std::string Header(const ReplayHeader& header);
    static std::string Record(const ReplayRecord& record);
    static Parsed Parse(std::string_view text);
};

}  // namespace morvale
