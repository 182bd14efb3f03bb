#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data/save_data.h"

namespace morvale {

// The save game file. Only the data manager calls this.
class SaveFile {
  public:
    enum class Status {
        Missing,
        Loaded,
        // The file is there but is not a save game (not the format, damaged, far too large).
        Unreadable,
        // The file could not be read at all (permission denied, an I/O error): it may well be a
        // good save game, so it must be left as it is.
        Inaccessible,
    };

    struct ReadResult {
        Status status = Status::Missing;
        // The save game when Loaded; a fresh SaveData otherwise.
        SaveData data;
        // Why the file could not be read, when Inaccessible.
        std::error_code error;
    };

    // A save game is a few kilobytes (a long game some tens); a file far larger than any real one
    // is not read, which also bounds what a hostile file can make the reader build in memory.
    static constexpr size_t MaxFileSize = size_t{2} * 1024 * 1024;
    // Rescued copies of unreadable saves kept beside the save; past this many the oldest goes.
    static constexpr size_t MaxRescuedCopies = 5;

    // Replaces the file atomically: on failure the old file is left as it was.
    static bool Write(const std::filesystem::path& path, const SaveData& data,
                      std::error_code* error = nullptr);
    static ReadResult Read(const std::filesystem::path& path);
    // Moves an unreadable file aside as "<name>.corrupt-<n>", n one above every copy already
    // there, so that what the player earned can still be rescued after a new save game takes its
    // place. No older copy is replaced; past MaxRescuedCopies the oldest ones are removed. Gives
    // the rescued copy's path, or none when the file could not be moved (it is then still there).
    static std::optional<std::filesystem::path> KeepCorrupt(const std::filesystem::path& path,
                                                            std::error_code* error = nullptr);
    // The rescued copies beside the save, oldest first.
    static std::vector<std::filesystem::path> RescuedCopies(const std::filesystem::path& path);
    // Temporary files that an interrupted write of the save left behind.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);
};

}  // namespace morvale
