#pragma once

#include <cstddef>
#include <filesystem>

#include "data/save_data.h"

namespace morvale {

// The save game file. Only the data manager calls this.
class SaveFile {
  public:
    enum class Status { Missing, Loaded, Unreadable };

    struct ReadResult {
        Status status = Status::Missing;
        // The save game when Loaded; a fresh SaveData otherwise.
        SaveData data;
    };

    // A save game is a few kilobytes (a long game some tens); a file far larger than any real one
    // is not read, which also bounds what a hostile file can make the reader build in memory.
    static constexpr size_t MaxFileSize = size_t{2} * 1024 * 1024;

    // Replaces the file atomically: on failure the old file is left as it was.
    static bool Write(const std::filesystem::path& path, const SaveData& data);
    static ReadResult Read(const std::filesystem::path& path);
    // Moves an unreadable file aside to "<name>.corrupt", replacing an older copy, so that what
    // the player earned can still be rescued after a new save game takes its place.
    static bool KeepCorrupt(const std::filesystem::path& path);
    static std::filesystem::path CorruptPath(const std::filesystem::path& path);
};

}  // namespace morvale
