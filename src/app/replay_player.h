#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/replay_format.h"
#include "platform/input_tap.h"

namespace morvale {

// --replay FILE: plays a recorded run back. The program starts it from the recorded data folder
// (laid out in a fresh folder of its own) with the recorded seed and options; the player then
// queues each recorded input at the input stage of its frame, hands the loops each frame's
// recorded time step and pause, and says when the recorded end is reached. A headless replay of
// a window recording gives the play area the recorded size, as the window did.
class ReplayPlayer : public platform::InputTap {
  public:
    // Reads the file; none (with the reason) when there is nothing to play: no such file, not a
    // replay, a damaged header. Damaged records end the replay where they begin (`damage`).
    static std::unique_ptr<ReplayPlayer> Load(const std::string& path, std::string& error);

    const ReplayHeader& header() const { return _header; }
    // The digest of the game data the run played on; empty when the file stops before it loaded.
    const std::string& recordedGameData() const { return _gameData; }
    // Why the records stop early: a damaged line, or a file that ends before the run did. Empty
    // for a whole recording.
    const std::string& damage() const { return _damage; }
    int64_t endFrame() const { return _endFrame; }
    // The play area's size in the recording, as it was last (none when no scene came up). Before the
    // window's first picture the camera has its default size, so the first one would not do.
    std::optional<std::pair<int32_t, int32_t>> recordedSize() const {
        return _sizes.empty() ? std::nullopt : std::optional(_sizes.back().second);
    }

    // Writes the recorded files into the folder; false (with the reason) when one cannot be.
    bool LayOut(const std::string& folder, std::string& error) const;

    // Whether frames up to `framesRun` are all that was recorded.
    bool Finished(int64_t framesRun) const { return framesRun >= _endFrame; }
    // The real time step of the frame about to run, and a pause or its end when one came.
    std::pair<double, std::optional<bool>> FrameStarts(int64_t frame) const;

    // Headless, the play area has the window's size (a recording made in the window).
    void SetSizesPlayArea(bool sizes) { _sizesPlayArea = sizes; }

    void BeforeFrame(platform::Input& input, int64_t frame) override;
    void Applied(int64_t, const platform::InputEvent&) override {}

  private:
    void CheckGameData();

    ReplayHeader _header;
    std::string _gameData;
    std::string _damage;
    int64_t _endFrame = 0;
    std::vector<std::pair<int64_t, platform::InputEvent>> _inputs;
    std::vector<std::pair<int64_t, std::pair<int32_t, int32_t>>> _sizes;
    std::vector<std::pair<int64_t, bool>> _pauses;
    // Indexed by frame; empty for a headless recording.
    std::vector<double> _steps;
    size_t _nextInput = 0;
    size_t _nextSize = 0;
    std::optional<std::pair<int32_t, int32_t>> _size;
    bool _sizesPlayArea = false;
    bool _gameDataChecked = false;
};

}  // namespace morvale
