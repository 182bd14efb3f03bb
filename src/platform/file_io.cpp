/*
 * Reads, replaces, copies, renames and removes files through POSIX calls and std::filesystem,
 * turning failures into return values. The two write methods and Copy each hand ReplaceAtomically
 * a callback that fills an open temporary file; the helper then sets its mode, optionally syncs it
 * and renames it over the target. Reads and the source side of Copy go through OpenRegular.
 * TemporaryPrefix is shared by the writer and by RemoveStaleTemporaries, so the clean-up matches
 * the names that writes produce. No state is kept between calls.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <system_error>

namespace morvale::platform {
namespace {

// Sole owner of a file descriptor, so early returns release it; a negative value means it owns
// nothing. Copying is deleted because two owners would close the same number twice, and by then it
// may belong to another file.
class Descriptor {
  public:
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int Get() const { return _fd; }
    bool Valid() const { return _fd >= 0; }
    // Closing can report a late write error, so it is checked where it matters.
    bool Close() {
        int fd = _fd;
        // Given up before closing, so the destructor does not close the number a second time, even
        // if this close fails.
        _fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int _fd;
};

// write may accept only part of the data, so the loop advances by what was taken: of 100 bytes
// with 60 written, the next call gets the remaining 40. Size 0 succeeds without a write.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            // A signal arrived before anything was written; the same range is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Opens a regular file for reading without blocking on a pipe at the path.
int OpenRegular(const std::filesystem::path& path, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    // The type is checked on the open descriptor, not the path, so the entry checked is the one
    // later read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
// mkostemp's "XXXXXX".
constexpr size_t kTemporarySuffixLength = 6;

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    // A bare name such as "save.json" has an empty parent, which cannot be opened or listed as a
    // folder.
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// For "save.json" this gives ".save.json.tmp-".
std::string TemporaryPrefix(const std::filesystem::path& path) {
    return "." + path.filename().string() + std::string(kTemporaryInfix);
}

void SetError(std::error_code* error, int code) {
    if (error != nullptr) {
        *error = std::error_code(code, std::generic_category());
    }
}

void SetError(std::error_code* error, std::errc code) {
    if (error != nullptr) {
        *error = std::make_error_code(code);
    }
}

// Writes through fill into a temporary file beside path, then puts it in place of path.
bool ReplaceAtomically(const std::filesystem::path& path, const std::function<bool(int)>& fill,
                       std::error_code* error = nullptr, bool flush = true) {
    // The temporary file sits in the target's folder because rename cannot cross file systems.
    std::filesystem::path folder = FolderOf(path);
    std::string temporary = (folder / (TemporaryPrefix(path) + "XXXXXX")).string();
    // mkostemp writes the chosen name into the string itself; the rename and unlink below rely on
    // that.
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.Valid()) {
        SetError(error, errno);
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones for a data file.
    struct stat old {};
    // The mask drops the file type bits from st_mode. The mode must be set explicitly, since
    // mkostemp creates files that only the owner can access.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // stat leaves ENOENT behind for a new file; uncleared, it could be reported as the cause of a
    // later failure that sets no errno.
    errno = 0;
    bool written =
        fill(file.Get()) && ::fchmod(file.Get(), mode) == 0 && (!flush || ::fsync(file.Get()) == 0);
    // The order matters: contents, mode and sync come before the rename, so path never names a
    // half-filled file. A failure up to and including the rename leaves the old file as it was.
    if (!written || !file.Close() || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // A short write on a full disk may leave errno unset.
        SetError(error, errno != 0 ? errno : ENOSPC);
        ::unlink(temporary.c_str());
        return false;
    }
    if (!flush) {
        return true;
    }
    // The rename is durable only once the folder is synced. Some file systems cannot sync a
    // folder at all; the file is in place then, and that is all they offer.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return true;
    }
    if (::fsync(dir.Get()) == 0 || errno == EINVAL || errno == ENOTSUP) {
        return true;
    }
    // Unlike the failures above, this one comes after the rename: path already holds the new
    // contents, but their durability is unconfirmed.
    SetError(error, errno);
    return false;
}

}  // namespace

bool FileIo::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // A path whose status cannot be determined counts as absent.
    return std::filesystem::exists(path, error) && !error;
}

std::optional<std::vector<uint8_t>> FileIo::ReadAllBytes(const std::filesystem::path& path, size_t maxBytes,
                                                         std::error_code* error) {
    struct stat info {};
    errno = 0;
    Descriptor file(OpenRegular(path, info));
    if (!file.Valid()) {
        // OpenRegular leaves errno at 0 for an entry that opened but is not a regular file.
        if (errno != 0) {
            SetError(error, errno);
        } else {
            SetError(error, std::errc::invalid_argument);
        }
        return std::nullopt;
    }
    // Refuses by the reported size before allocating anything.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        SetError(error, std::errc::file_too_large);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetError(error, errno);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        // The file may grow while it is read.
        if (static_cast<size_t>(count) > maxBytes - bytes.size()) {
            // bytes never outgrows maxBytes, so the subtraction cannot wrap. With a limit of
            // 100000 and 65536 bytes held, 34464 remain, and a chunk of 40000 is refused.
            SetError(error, std::errc::file_too_large);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

// The bytes are taken unchanged, with no encoding check or newline conversion.
std::optional<std::string> FileIo::ReadAllText(const std::filesystem::path& path, size_t maxBytes) {
    std::optional<std::vector<uint8_t>> bytes = ReadAllBytes(path, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool FileIo::WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                           std::error_code* error) {
    return ReplaceAtomically(
        path, [&](int fd) { return WriteFully(fd, bytes.data(), bytes.size()); }, error);
}

bool FileIo::WriteAllText(const std::filesystem::path& path, std::string_view text, Durability durability) {
    return ReplaceAtomically(
        path,
        [&](int fd) { return WriteFully(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size()); },
        nullptr, durability == Durability::Durable);
}

bool FileIo::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat info {};
    Descriptor source(OpenRegular(from, info));
    if (!source.Valid()) {
        return false;
    }
    // The copy takes the mode of an existing target, or 0644, not that of the source.
    return ReplaceAtomically(to, [&](int fd) {
        uint8_t buffer[65536];
        for (;;) {
            ssize_t count = ::read(source.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                // Zero is the end of the source; a read error returns false, which makes
                // ReplaceAtomically discard the temporary file.
                return count == 0;
            }
            if (!WriteFully(fd, buffer, static_cast<size_t>(count))) {
                return false;
            }
        }
    });
}

bool FileIo::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool FileIo::RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                             std::error_code* error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only these two codes mean the flag or call is unsupported. Others, such as EEXIST for a
    // taken name, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        SetError(error, errno);
        return false;
    }
    // A file system without the flag: a hard link never replaces, then the old name goes.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    SetError(error, errno);
    return false;
}

int FileIo::RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string prefix = TemporaryPrefix(path);
    std::error_code error;
    std::filesystem::directory_iterator entries(FolderOf(path), error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        // For "save.json" the prefix has 15 characters, so only names of exactly 21 match. A write
        // of path still in progress uses such a name too, so none may be running.
        if (name.size() == prefix.size() + kTemporarySuffixLength && name.starts_with(prefix) &&
            entries->is_regular_file(error) && ::unlink(entries->path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool FileIo::Remove(const std::filesystem::path& path) {
    std::error_code error;
    // False also when there was nothing to remove.
    return std::filesystem::remove(path, error) && !error;
}

bool FileIo::CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a folder that already exists, so its result is ignored
    // and the folder's presence decides.
    return !error && std::filesystem::is_directory(path, error);
}

}  // namespace morvale::platform
