#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "data/game_statistics.h"

namespace morvale {

// "statistics.json" beside the save: the player's statistics as a small JSON document of its own,
// so the save game's format never changes for them. Written atomically; a damaged file is moved
// aside and the statistics start afresh, the save is never touched.
class StatisticsFile {
  public:
    static constexpr const char* kFileName = "statistics.json";
    // Far above what the bounded statistics can reach (a few hundred kilobytes).
    static constexpr size_t kMaxFileSize = size_t{4} * 1024 * 1024;

    // Inaccessible: the file is there but could not be read at all (permission denied, an I/O
    // error); it may be good, so it is left as it is.
    enum class Status { Missing, Loaded, Damaged, Inaccessible };
    struct ReadResult {
        Status status = Status::Missing;
        GameStatistics statistics;
    };

    static std::string Encode(const GameStatistics& statistics);
    // The statistics in the text; false when it is not a statistics document.
    static bool Decode(const std::string& text, GameStatistics& statistics);

    static bool Write(const std::filesystem::path& path, const GameStatistics& statistics);
    // A document Encode made.
    static bool Write(const std::filesystem::path& path, std::string_view document);
    // A damaged file is renamed "<name>.damaged" (replacing an older one) before fresh statistics
    // are handed back.
    static ReadResult Read(const std::filesystem::path& path);
};

}  // namespace morvale
