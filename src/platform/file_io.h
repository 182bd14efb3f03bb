#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morvale::platform {

// Whole-file access in the persistent data folder. Writes are atomic: the new contents go to a
// temporary file in the same folder, are flushed to the disk and renamed over the old file, and
// the folder is synced, so a crash or a full disk leaves either the old file or the new one
// (a cache's write leaves the flushing to the system: see Durability).
// Nothing here throws; failures are reported by the return value, and where a caller must tell
// one failure from another, by an error code: the system's errno, or for a read
// std::errc::file_too_large (over the limit) and std::errc::invalid_argument (not a regular file).
class FileIo {
  public:
    static constexpr size_t NoLimit = SIZE_MAX;

    // True for any entry at the path: a file, a folder, a device.
    static bool Exists(const std::filesystem::path& path);
    // Only regular files are read (a pipe or a device could block or never end); files larger
    // than maxBytes are refused.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                            size_t maxBytes = NoLimit,
                                                            std::error_code* error = nullptr);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  size_t maxBytes = NoLimit);
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                              std::error_code* error = nullptr);
    // How a write reaches the disk. Durable: the file and its folder are flushed before the write
    // returns (the save, anything the player earned). Cache: put in place just as atomically, the
    // flushing left to the system, for a copy that can be had again; a crash soon after may leave
    // the old file or a damaged one, which its reader sets aside.
    enum class Durability { Durable, Cache };
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text,
                             Durability durability = Durability::Durable);
    // Copies a regular file; the copy replaces an existing target atomically.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    // A rename that never replaces an entry already at `to` (it fails instead).
    static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                                std::error_code* error = nullptr);
    // Removes the temporary files that an atomic write of `path` leaves behind when the program is
    // killed between creating one and renaming it; returns how many were removed. Only names of
    // our own pattern (".<name>.tmp-XXXXXX" beside the file) are touched.
    static int RemoveStaleTemporaries(const std::filesystem::path& path);
    static bool Remove(const std::filesystem::path& path);
    static bool CreateDirectories(const std::filesystem::path& path);
};

}  // namespace morvale::platform
