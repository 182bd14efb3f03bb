#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvale::platform {

// Whole-file access in the persistent data folder. Writes are atomic: the new contents go to a
// temporary file in the same folder, are flushed to the disk and renamed over the old file, and
// the folder is synced, so a crash or a full disk leaves either the old file or the new one.
// Nothing here throws; failures are reported by the return value.
class FileIo {
  public:
    static constexpr size_t NoLimit = SIZE_MAX;

    // True for any entry at the path: a file, a folder, a device.
    static bool Exists(const std::filesystem::path& path);
    // Only regular files are read (a pipe or a device could block or never end); files larger
    // than maxBytes are refused.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path,
                                                            size_t maxBytes = NoLimit);
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path,
                                                  size_t maxBytes = NoLimit);
    static bool WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);
    static bool WriteAllText(const std::filesystem::path& path, std::string_view text);
    // Copies a regular file; the copy replaces an existing target atomically.
    static bool Copy(const std::filesystem::path& from, const std::filesystem::path& to);
    static bool Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    static bool Remove(const std::filesystem::path& path);
    static bool CreateDirectories(const std::filesystem::path& path);
};

}  // namespace morvale::platform
