#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "app/replay_format.h"
#include "platform/input_tap.h"

namespace morvale {

// --record FILE: writes the run down as it goes (ReplayFormat), each frame's lines flushed at once,
// so a run that crashes still leaves a file that replays up to the crash. Taps the input for
// every event it applies, and notes the play area's size and the game data in play at the start
// of each frame; the window's loop hands it each frame's time step and pause.
class ReplayRecorder : public platform::InputTap {
  public:
    ReplayRecorder() = default;
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The data folder's files that the header carries: every regular file in it and its folders,
    // except the game-data copy (it goes by digest), the window's placement, the analytics log and
    // the temporaries of interrupted writes (nor an earlier recording kept there).
    static std::vector<ReplayDataFile> DataFolderFiles(const std::string& folder);

    // Creates the file and writes the header; false (with the reason) when it cannot.
    bool Open(const std::string& path, const ReplayHeader& header, std::string& error);

    // The window's frame about to run: its real step, and a pause or its end when one came.
    void FrameStarts(int64_t frame, double step, std::optional<bool> pause);
    // The last frame has run.
    void End(int64_t frame);

    void BeforeFrame(platform::Input& input, int64_t frame) override;
    void Applied(int64_t frame, const platform::InputEvent& event) override;

  private:
    void Write(const ReplayRecord& record);

    std::FILE* _file = nullptr;
    bool _failed = false;
    std::string _path;
    int32_t _width = 0;
    int32_t _height = 0;
    bool _gameDataWritten = false;
};

}  // namespace morvale
