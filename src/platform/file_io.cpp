#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <system_error>

namespace morvale::platform {
namespace {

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
        _fd = -1;
        return ::close(fd) == 0;
    }

  private:
    int _fd;
};

bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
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
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes through fill into a temporary file beside path, then puts it in place of path.
bool ReplaceAtomically(const std::filesystem::path& path, const std::function<bool(int)>& fill) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    std::string temporary = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.Valid()) {
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones for a data file.
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = fill(file.Get()) && ::fchmod(file.Get(), mode) == 0 && ::fsync(file.Get()) == 0;
    if (!file.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable only once the folder is synced. Some file systems cannot sync a
    // folder at all; the file is in place then, and that is all they offer.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid()) {
        return true;
    }
    return ::fsync(dir.Get()) == 0 || errno == EINVAL || errno == ENOTSUP;
}

}  // namespace

bool FileIo::Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) && !error;
}

std::optional<std::vector<uint8_t>> FileIo::ReadAllBytes(const std::filesystem::path& path, size_t maxBytes) {
    struct stat info {};
    Descriptor file(OpenRegular(path, info));
    if (!file.Valid() || static_cast<uint64_t>(info.st_size) > maxBytes) {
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
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        // The file may grow while it is read.
        if (static_cast<size_t>(count) > maxBytes - bytes.size()) {
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    return bytes;
}

std::optional<std::string> FileIo::ReadAllText(const std::filesystem::path& path, size_t maxBytes) {
    std::optional<std::vector<uint8_t>> bytes = ReadAllBytes(path, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool FileIo::WriteAllBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    return ReplaceAtomically(path, [&](int fd) { return WriteFully(fd, bytes.data(), bytes.size()); });
}

bool FileIo::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileIo::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
    struct stat info {};
    Descriptor source(OpenRegular(from, info));
    if (!source.Valid()) {
        return false;
    }
    return ReplaceAtomically(to, [&](int fd) {
        uint8_t buffer[65536];
        for (;;) {
            ssize_t count = ::read(source.Get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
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

bool FileIo::Remove(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::remove(path, error) && !error;
}

bool FileIo::CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return !error && std::filesystem::is_directory(path, error);
}

}  // namespace morvale::platform
