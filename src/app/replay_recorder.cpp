/*
 * Writes a run to one open file as a stream of lines: Open puts the header first, then
 * FrameStarts, BeforeFrame, Applied and End each build a record with At and pass it to Write. The
 * caller gives FrameStarts the coming frame before stepping the engine, so a frame's pause and
 * step stand ahead of the size, digest and inputs noted while it runs. Write is the one way out
 * for records, and its failure flag silences all later ones.
 */
#include "app/replay_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "data/config.h"
#include "data/data_manager.h"
#include "platform/camera.h"
#include "platform/file_io.h"
#include "platform/local_analytics_service.h"

namespace morvale {
namespace {

// A data folder's file bigger than this is no part of a game's state: it is left out.
constexpr size_t kLargestFile = 16u << 20;
// The file of the window's size and place (render/window_placement), which is no part of play.
constexpr std::string_view kWindowPlacementFile = "window.ini";

ReplayRecord At(int64_t frame, ReplayRecord::Kind kind) {
    ReplayRecord record;
    record.frame = frame;
    record.kind = kind;
    return record;
}

}  // namespace

ReplayRecorder::~ReplayRecorder() {
    if (_file != nullptr) {
        std::fclose(_file);
    }
}

// Walks the tree with error codes instead of exceptions. A folder that cannot be opened gives an
// empty list, and an error part way ends the walk with the files gathered so far.
std::vector<ReplayDataFile> ReplayRecorder::DataFolderFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<ReplayDataFile> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        // Names are kept relative and with forward slashes: for the folder /a/data, the file
        // /a/data/saves/x.json becomes "saves/x.json".
        const fs::path relative = it->path().lexically_relative(folder);
        const std::string name = relative.generic_string();
        const std::string leaf = it->path().filename().string();
        // The dot test looks at the last part of the name only, while the others compare the whole
        // relative name: window.ini at the top is skipped, sub/window.ini is kept. The analytics
        // test matches a prefix, so longer names that begin with it are skipped too.
        if (!it->is_regular_file(ignored) || leaf.starts_with(".") || name == Config::json_file ||
            name == kWindowPlacementFile || name.starts_with(platform::LocalAnalyticsService::FileName)) {
            continue;
        }
        std::optional<std::string> bytes = platform::FileIo::ReadAllText(it->path(), kLargestFile);
        // An earlier recording kept in the folder is no part of the game.
        if (!bytes || bytes->starts_with(ReplayFormat::kMagic)) {
            continue;
        }
        files.push_back({name, std::move(*bytes)});
    }
    return files;
}

bool ReplayRecorder::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
    _path = path;
    _file = std::fopen(path.c_str(), "wb");
    if (_file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const std::string text = ReplayFormat::Header(header);
    if (std::fwrite(text.data(), 1, text.size(), _file) != text.size() || std::fflush(_file) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void ReplayRecorder::FrameStarts(int64_t frame, double step, std::optional<bool> pause) {
    // A pause has three cases: none writes nothing, true records a pause, false records its end.
    if (pause) {
        ReplayRecord record = At(frame, ReplayRecord::Kind::Pause);
        record.paused = *pause;
        Write(record);
    }
    ReplayRecord record = At(frame, ReplayRecord::Kind::Step);
    record.step = step;
    Write(record);
}

void ReplayRecorder::End(int64_t frame) {
    Write(At(frame, ReplayRecord::Kind::End));
}

void ReplayRecorder::BeforeFrame(platform::Input&, int64_t frame) {
    // The stored size starts at 0 by 0, so the first camera with a real size is recorded, then
    // only changes: 540x960 for a hundred frames and then 600x960 makes two records.
    if (const platform::Camera* camera = platform::Camera::main();
        camera != nullptr && (camera->pixelWidth() != _width || camera->pixelHeight() != _height)) {
        _width = camera->pixelWidth();
        _height = camera->pixelHeight();
        ReplayRecord record = At(frame, ReplayRecord::Kind::Size);
        record.width = _width;
        record.height = _height;
        Write(record);
    }
    // The digest is empty until the data has loaded, so this is asked again at each frame until it
    // is there, then written once.
    if (!_gameDataWritten && DataManager::Instance && !DataManager::Instance->gameDataDigest().empty()) {
        _gameDataWritten = true;
        ReplayRecord record = At(frame, ReplayRecord::Kind::GameData);
        record.digest = DataManager::Instance->gameDataDigest();
        Write(record);
    }
}

void ReplayRecorder::Applied(int64_t frame, const platform::InputEvent& event) {
    ReplayRecord record = At(frame, ReplayRecord::Kind::Input);
    record.input = event;
    Write(record);
}

void ReplayRecorder::Write(const ReplayRecord& record) {
    // After one failed write nothing more is added, so the file has no gap in the middle and the
    // message below is printed once.
    if (_file == nullptr || _failed) {
        return;
    }
    const std::string line = ReplayFormat::Record(record);
    // Flushed at once: a crash loses nothing written before it.
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size() || std::fflush(_file) != 0) {
        _failed = true;
        std::fprintf(stderr, "morvale: cannot write the replay %s (%s); the recording stops here\n",
                     _path.c_str(), std::strerror(errno));
    }
}

}  // namespace morvale
