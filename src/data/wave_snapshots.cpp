#include "data/wave_snapshots.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <string>
#include <system_error>
#include <utility>

#include "data/nrbf_save_format.h"
#include "data/save_bounds.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

constexpr std::array<uint8_t, 6> kMagic{'M', 'V', 'S', 'N', 'A', 'P'};
constexpr uint8_t kVersion = 1;
// Magic, version, kind, ticks, length of the save game, its checksum.
constexpr size_t kHeaderSize = kMagic.size() + 1 + 1 + 8 + 4 + 8;
constexpr std::string_view kPrefix = "snapshot-";
constexpr std::string_view kSuffix = ".dat";
// A temporary of an interrupted write: ".snapshot-<n>.dat.tmp-XXXXXX".
constexpr std::string_view kTemporaryPrefix = ".snapshot-";
constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr size_t kMaxNumberDigits = 18;

// FNV-1a: a damaged byte anywhere changes it.
uint64_t Checksum(std::span<const uint8_t> bytes, uint64_t hash = 14695981039346656037ull) {
    for (uint8_t byte : bytes) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

void PutLittle(std::vector<uint8_t>& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

uint64_t GetLittle(std::span<const uint8_t> in, size_t at, size_t bytes) {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i) {
        value |= static_cast<uint64_t>(in[at + i]) << (8 * i);
    }
    return value;
}

std::optional<int64_t> NumberOf(const std::string& name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    const char* first = name.data() + kPrefix.size();
    const char* last = name.data() + name.size() - kSuffix.size();
    if (last <= first || static_cast<size_t>(last - first) > kMaxNumberDigits || *first == '0') {
        return std::nullopt;
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || number < 1) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::vector<uint8_t> WaveSnapshots::Encode(WaveSnapshot::Kind kind, const SaveData& data,
                                           platform::DateTime taken) {
    const std::vector<uint8_t> save = NrbfSaveFormat::Encode(data);
    std::vector<uint8_t> bytes(kMagic.begin(), kMagic.end());
    bytes.push_back(kVersion);
    bytes.push_back(static_cast<uint8_t>(kind));
    PutLittle(bytes, static_cast<uint64_t>(taken.Ticks()), 8);
    PutLittle(bytes, save.size(), 4);
    // The header's fields count too: a damaged date or kind is no snapshot either.
    const uint64_t checksum = Checksum(save, Checksum(std::span(bytes).subspan(kMagic.size())));
    PutLittle(bytes, checksum, 8);
    bytes.insert(bytes.end(), save.begin(), save.end());
    return bytes;
}

std::optional<WaveSnapshot> WaveSnapshots::Decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < kHeaderSize || bytes.size() > kMaxFileSize ||
        !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) || bytes[kMagic.size()] != kVersion) {
        return std::nullopt;
    }
    const uint8_t kind = bytes[kMagic.size() + 1];
    if (kind != static_cast<uint8_t>(WaveSnapshot::Kind::WaveStart) &&
        kind != static_cast<uint8_t>(WaveSnapshot::Kind::BeforeRewind)) {
        return std::nullopt;
    }
    const auto ticks = static_cast<int64_t>(GetLittle(bytes, kMagic.size() + 2, 8));
    const uint64_t length = GetLittle(bytes, kMagic.size() + 10, 4);
    const uint64_t checksum = GetLittle(bytes, kMagic.size() + 14, 8);
    const std::span<const uint8_t> save = bytes.subspan(kHeaderSize);
    if (save.size() != length ||
        Checksum(save, Checksum(bytes.subspan(kMagic.size(), kHeaderSize - kMagic.size() - 8))) != checksum) {
        return std::nullopt;
    }
    std::optional<SaveData> data = NrbfSaveFormat::Decode(save);
    if (!data) {
        return std::nullopt;
    }
    // As a loaded save game: only numbers the game can play with.
    SaveBounds::ToPlayable(*data);
    WaveSnapshot snapshot;
    snapshot.kind = static_cast<WaveSnapshot::Kind>(kind);
    snapshot.taken = platform::DateTime(ticks, platform::DateTimeKind::Local);
    snapshot.data = std::move(*data);
    return snapshot;
}

std::optional<WaveSnapshot> WaveSnapshots::Read(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> bytes = platform::FileIo::ReadAllBytes(file, kMaxFileSize);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<WaveSnapshot> snapshot = Decode(*bytes);
    if (snapshot) {
        snapshot->file = file;
        snapshot->number = NumberOf(file.filename().string()).value_or(0);
    }
    return snapshot;
}

std::vector<WaveSnapshots::Entry> WaveSnapshots::Files() const {
    std::vector<Entry> files;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(_folder, error);
         !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (std::optional<int64_t> number = NumberOf(entries->path().filename().string())) {
            files.push_back({*number, entries->path()});
        }
    }
    std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });
    return files;
}

bool WaveSnapshots::Keep(WaveSnapshot::Kind kind, const SaveData& data, platform::DateTime taken) const {
    if (_folder.empty() || !platform::FileIo::CreateDirectories(_folder)) {
        return false;
    }
    // Room first, so that the folder holds no more than the bounds even while the new one is
    // written (a kill between the two leaves one snapshot fewer, never one too many).
    Prune(Incoming{kind, data.wave});
    const std::vector<Entry> files = Files();
    const int64_t number = files.empty() ? 1 : files.back().number + 1;
    const std::filesystem::path file =
        _folder / (std::string(kPrefix) + std::to_string(number) + std::string(kSuffix));
    return platform::FileIo::WriteAllBytes(file, Encode(kind, data, taken));
}

std::vector<WaveSnapshot> WaveSnapshots::List() const {
    std::vector<WaveSnapshot> snapshots;
    const std::vector<Entry> files = Files();
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (std::optional<WaveSnapshot> snapshot = Read(it->file)) {
            snapshots.push_back(std::move(*snapshot));
        }
    }
    return snapshots;
}

// Newest first: the newest wave-start snapshot of each wave, up to its count; the newest games
// left by going back, up to theirs. Whatever else is there goes, damaged files first, so the
// folder never holds more than kMaxFiles. A snapshot about to be written takes its place first:
// one of its kind fewer stays, and an older start of its wave goes.
void WaveSnapshots::Prune(std::optional<Incoming> incoming) const {
    const std::vector<Entry> files = Files();
    std::vector<std::filesystem::path> kept;
    std::vector<std::filesystem::path> damaged;
    std::map<int32_t, bool> waves;
    size_t waveStarts = 0;
    size_t beforeRewind = 0;
    if (incoming) {
        if (incoming->kind == WaveSnapshot::Kind::WaveStart) {
            waves[incoming->wave] = true;
            ++waveStarts;
        } else {
            ++beforeRewind;
        }
    }
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        std::optional<WaveSnapshot> snapshot = Read(it->file);
        bool keep = false;
        if (!snapshot) {
            damaged.push_back(it->file);
            continue;
        }
        if (snapshot->kind == WaveSnapshot::Kind::BeforeRewind) {
            keep = ++beforeRewind <= kMaxBeforeRewind;
        } else if (!waves[snapshot->data.wave]) {
            waves[snapshot->data.wave] = true;
            keep = ++waveStarts <= kMaxWaveStarts;
        }
        if (keep) {
            kept.push_back(it->file);
        } else {
            platform::FileIo::Remove(it->file);
        }
    }
    // Damaged files are kept only where they take no good snapshot's room: the oldest go first.
    const size_t room = kMaxFiles - (incoming ? 1 : 0);
    for (size_t i = 0; i < damaged.size(); ++i) {
        if (kept.size() + (damaged.size() - i) > room) {
            platform::FileIo::Remove(damaged[damaged.size() - 1 - i]);
        }
    }
}

void WaveSnapshots::Tidy() const {
    std::error_code error;
    std::vector<std::filesystem::path> temporaries;
    for (std::filesystem::directory_iterator entries(_folder, error);
         !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (name.starts_with(kTemporaryPrefix) && name.find(kTemporaryInfix) != std::string::npos) {
            temporaries.push_back(entries->path());
        }
    }
    for (const std::filesystem::path& temporary : temporaries) {
        platform::FileIo::Remove(temporary);
    }
    Prune(std::nullopt);
}

}  // namespace morvale
