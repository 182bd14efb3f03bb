#include "data/save_file.h"

#include <optional>
#include <vector>

#include "data/nrbf_save_format.h"
#include "platform/file_io.h"

namespace morvale {

bool SaveFile::Write(const std::filesystem::path& path, const SaveData& data) {
    return platform::FileIo::WriteAllBytes(path, NrbfSaveFormat::Encode(data));
}

SaveFile::ReadResult SaveFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    if (!platform::FileIo::Exists(path)) {
        return result;
    }
    result.status = Status::Unreadable;
    std::optional<std::vector<uint8_t>> bytes = platform::FileIo::ReadAllBytes(path, MaxFileSize);
    if (!bytes) {
        return result;
    }
    std::optional<SaveData> data = NrbfSaveFormat::Decode(*bytes);
    if (!data) {
        return result;
    }
    result.status = Status::Loaded;
    result.data = std::move(*data);
    return result;
}

bool SaveFile::KeepCorrupt(const std::filesystem::path& path) {
    // Moved, not copied: a rename needs no free space, so the file is kept even on a full disk.
    return platform::FileIo::Rename(path, CorruptPath(path));
}

std::filesystem::path SaveFile::CorruptPath(const std::filesystem::path& path) {
    std::filesystem::path corrupt = path;
    corrupt += ".corrupt";
    return corrupt;
}

}  // namespace morvale
