#include "data/save_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "data/nrbf_save_format.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

constexpr std::string_view kRescuedInfix = ".corrupt-";
// Numbers of rescued copies stay far below this; a larger one is no copy of ours.
constexpr size_t kMaxNumberDigits = 18;

// The number of a rescued copy of save from its file name, or none for any other file.
std::optional<int64_t> RescuedNumber(const std::filesystem::path& save, const std::string& name) {
    std::string prefix = save.filename().string() + std::string(kRescuedInfix);
    if (!name.starts_with(prefix) || name.size() == prefix.size() ||
        name.size() > prefix.size() + kMaxNumberDigits) {
        return std::nullopt;
    }
    int64_t number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < 1 || *first == '0') {
        return std::nullopt;
    }
    return number;
}

std::vector<std::pair<int64_t, std::filesystem::path>> NumberedCopies(const std::filesystem::path& path) {
    std::vector<std::pair<int64_t, std::filesystem::path>> copies;
    std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error);
         !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (std::optional<int64_t> number = RescuedNumber(path, entries->path().filename().string())) {
            copies.emplace_back(*number, entries->path());
        }
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace

bool SaveFile::Write(const std::filesystem::path& path, const SaveData& data, std::error_code* error) {
    return platform::FileIo::WriteAllBytes(path, NrbfSaveFormat::Encode(data), error);
}

SaveFile::ReadResult SaveFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    std::error_code error;
    std::optional<std::vector<uint8_t>> bytes = platform::FileIo::ReadAllBytes(path, MaxFileSize, &error);
    if (!bytes) {
        if (error == std::errc::no_such_file_or_directory) {
            // Nothing there, or a link to nothing.
            result.status = platform::FileIo::Exists(path) ? Status::Inaccessible : Status::Missing;
            result.error = error;
        } else if (error == std::errc::file_too_large || error == std::errc::invalid_argument) {
            // Far larger than any save, or a folder or a device in its place: not a save game.
            result.status = Status::Unreadable;
        } else {
            result.status = Status::Inaccessible;
            result.error = error;
        }
        return result;
    }
    std::optional<SaveData> data = NrbfSaveFormat::Decode(*bytes);
    if (!data) {
        result.status = Status::Unreadable;
        return result;
    }
    result.status = Status::Loaded;
    result.data = std::move(*data);
    return result;
}

std::optional<std::filesystem::path> SaveFile::KeepCorrupt(const std::filesystem::path& path,
                                                           std::error_code* error) {
    std::vector<std::pair<int64_t, std::filesystem::path>> copies = NumberedCopies(path);
    int64_t number = copies.empty() ? 1 : copies.back().first + 1;
    std::filesystem::path rescued = path;
    rescued += std::string(kRescuedInfix) + std::to_string(number);
    // Moved, not copied: a rename needs no free space, so the file is kept even on a full disk.
    // It never replaces a copy that is already there.
    if (!platform::FileIo::RenameNoReplace(path, rescued, error)) {
        return std::nullopt;
    }
    copies.emplace_back(number, rescued);
    for (size_t i = 0; i + MaxRescuedCopies < copies.size(); ++i) {
        platform::FileIo::Remove(copies[i].second);
    }
    return rescued;
}

std::vector<std::filesystem::path> SaveFile::RescuedCopies(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> paths;
    for (auto& [number, copy] : NumberedCopies(path)) {
        paths.push_back(std::move(copy));
    }
    return paths;
}

int SaveFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    return platform::FileIo::RemoveStaleTemporaries(path);
}

}  // namespace morvale
