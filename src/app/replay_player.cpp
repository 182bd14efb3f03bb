/*
 * Plays a recorded run back by frame number. Load parses the file and sorts its records by kind,
 * and LayOut writes the recorded data files into a folder. For a given frame, FrameStarts tells
 * the time step and any pause change, and BeforeFrame sets the play area's size and feeds in the
 * inputs that are due. BeforeFrame keeps its place with _nextSize and _nextInput, which only move
 * forward, so its frames must not go back.
 */
#include "app/replay_player.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/data_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/input.h"
#include "platform/ui/canvas.h"

namespace morvale {
namespace {

// The exit status of a replay that this game cannot play as it was played.
constexpr int kRefusedStatus = 2;
// Larger than any replay a run could write in a day: not read whole.
constexpr size_t kLargestReplay = size_t{1} << 30;

}  // namespace

// Gives null and a reason in error when the file or its header cannot be read. Damage among the
// records is no failure: the player holds those before it and notes it in _damage.
std::unique_ptr<ReplayPlayer> ReplayPlayer::Load(const std::string& path, std::string& error) {
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) {
        error = sizeError.message();
        return nullptr;
    }
    if (size > kLargestReplay) {
        error = "it is too large to be a replay";
        return nullptr;
    }
    std::optional<std::string> text = platform::FileIo::ReadAllText(path, kLargestReplay);
    if (!text) {
        error = "it cannot be read";
        return nullptr;
    }
    ReplayFormat::Parsed parsed = ReplayFormat::Parse(*text);
    if (!parsed.header) {
        error = parsed.error;
        return nullptr;
    }
    auto player = std::unique_ptr<ReplayPlayer>(new ReplayPlayer());
    player->_header = std::move(*parsed.header);
    player->_damage = parsed.damage;
    bool ended = false;
    for (ReplayRecord& record : parsed.records) {
        // Without an End record, this ends up as the frame of the last whole record.
        player->_endFrame = std::max(player->_endFrame, record.frame);
        switch (record.kind) {
            case ReplayRecord::Kind::Input:
                player->_inputs.emplace_back(record.frame, std::move(record.input));
                break;
            case ReplayRecord::Kind::Step:
                if (player->_steps.size() <= static_cast<size_t>(record.frame)) {
                    player->_steps.resize(static_cast<size_t>(record.frame) + 1,
                                          platform::Clock::kHeadlessStep);
                }
                player->_steps[static_cast<size_t>(record.frame)] = record.step;
                break;
            case ReplayRecord::Kind::Size:
                player->_sizes.push_back({record.frame, {record.width, record.height}});
                break;
            case ReplayRecord::Kind::Pause:
                player->_pauses.emplace_back(record.frame, record.paused);
                break;
            case ReplayRecord::Kind::GameData:
                player->_gameData = record.digest;
                break;
            case ReplayRecord::Kind::End:
                ended = true;
                break;
        }
    }
    // Parse reports a damaged line but not a text that just stops, as after a crash; the missing
    // End record shows that. A damaged line's own message is kept.
    if (!ended && player->_damage.empty()) {
        player->_damage = "it ends before the run did";
    }
    return player;
}

bool ReplayPlayer::LayOut(const std::string& folder, std::string& error) const {
    namespace fs = std::filesystem;
    for (const ReplayDataFile& file : _header.files) {
        const fs::path path = fs::path(folder) / fs::path(file.name);
        // A name may hold folders, as in "a/b.txt", so they are made first. The first failure ends
        // the work and leaves the files already written.
        if (!platform::FileIo::CreateDirectories(path.parent_path()) ||
            !platform::FileIo::WriteAllText(path, file.bytes)) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

// Steps are indexed by frame; one beyond the recorded steps, as in a headless recording, gets the
// headless step. An empty pause means no change, unlike false, which means the window came back.
// Of several pause records at one frame, the last counts.
std::pair<double, std::optional<bool>> ReplayPlayer::FrameStarts(int64_t frame) const {
    std::optional<bool> pause;
    for (const auto& [at, paused] : _pauses) {
        if (at == frame) {
            pause = paused;
        }
    }
    const auto index = static_cast<size_t>(frame);
    return {index < _steps.size() ? _steps[index] : platform::Clock::kHeadlessStep, pause};
}

void ReplayPlayer::BeforeFrame(platform::Input& input, int64_t frame) {
    CheckGameData();
    // Keeps the latest size due: with sizes at frames 0 and 10, frame 4 uses the first and leaves
    // the second waiting.
    for (; _nextSize < _sizes.size() && _sizes[_nextSize].first <= frame; ++_nextSize) {
        _size = _sizes[_nextSize].second;
    }
    // Set on each call, not just on a change, so a canvas made since the last frame gets it too.
    // It comes before the inputs, which then meet the new size.
    if (_sizesPlayArea && _size) {
        // What the window's drawing does before each frame: the camera and every canvas take the
        // play area's size.
        if (platform::Camera* camera = platform::Camera::main()) {
            camera->SetPixelSize(_size->first, _size->second);
        }
        for (platform::ui::Canvas* canvas : platform::ui::Canvas::AllTopmostFirst()) {
            canvas->SetScreenSize(static_cast<float>(_size->first), static_cast<float>(_size->second));
        }
    }
    // With <= an input from a frame that was passed over arrives late, in recorded order, instead
    // of being lost.
    for (; _nextInput < _inputs.size() && _inputs[_nextInput].first <= frame; ++_nextInput) {
        const platform::InputEvent& event = _inputs[_nextInput].second;
        switch (event.kind) {
            case platform::InputEvent::Kind::Down:
                input.PointerDown(event.position);
                break;
            case platform::InputEvent::Kind::Move:
                input.PointerMove(event.position);
                break;
            case platform::InputEvent::Kind::Up:
                input.PointerUp(event.position);
                break;
            case platform::InputEvent::Kind::Wheel:
                input.Wheel(event.steps);
                break;
            case platform::InputEvent::Kind::Key:
                input.Key(event.key);
                break;
        }
    }
}

// The run must be played on the numbers it was recorded with, or it is another run.
void ReplayPlayer::CheckGameData() {
    // Without a recorded digest there is nothing to compare. While the game data has no digest
    // yet, the check is put off until the next BeforeFrame.
    if (_gameDataChecked || _gameData.empty() || !DataManager::Instance ||
        DataManager::Instance->gameDataDigest().empty()) {
        return;
    }
    // Set before comparing, so a mismatch is reported once.
    _gameDataChecked = true;
    if (DataManager::Instance->gameDataDigest() != _gameData) {
        std::fprintf(stderr,
                     "morvale: the replay was recorded on other game data (digest %s) than this game "
                     "plays on (%s); it cannot be played back\n",
                     _gameData.c_str(), DataManager::Instance->gameDataDigest().c_str());
        platform::Application::QuitWithFailure(kRefusedStatus);
    }
}

}  // namespace morvale
