#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/save_data.h"
#include "platform/date_time.h"

namespace morvale {

// A game kept to go back to: the save game as it was at the start of a wave, or as it was when
// the player went back to an earlier one (so that nothing is lost by going back).
struct WaveSnapshot {
    enum class Kind : uint8_t { WaveStart = 1, BeforeRewind = 2 };

    Kind kind = Kind::WaveStart;
    // The player's clock when it was taken; only shown.
    platform::DateTime taken;
    SaveData data;
    // The file it was read from, and the number in its name: the higher, the newer.
    std::filesystem::path file;
    int64_t number = 0;
};

// The rolling set of snapshots in a folder of their own beside the save game, one file each
// ("snapshot-<number>.dat"): a short header (kind, date, length and checksum of what follows) and
// the save game in the save file's own encoding. Each file is written atomically; a file that
// does not read back whole (damaged, cut, not ours) is passed over, and the others still count.
// The folder stays bounded: one snapshot per wave for the last kMaxWaveStarts waves and the last
// kMaxBeforeRewind games left by going back, at most kMaxFiles files in all.
class WaveSnapshots {
  public:
    static constexpr std::string_view kFolderName = "snapshots";
    static constexpr size_t kMaxWaveStarts = 10;
    static constexpr size_t kMaxBeforeRewind = 2;
    static constexpr size_t kMaxFiles = kMaxWaveStarts + kMaxBeforeRewind;
    // A save game is at most SaveFile::MaxFileSize; the header adds a few bytes.
    static constexpr size_t kMaxFileSize = size_t{2} * 1024 * 1024 + 64;

    explicit WaveSnapshots(std::filesystem::path folder) : _folder(std::move(folder)) {}

    const std::filesystem::path& folder() const { return _folder; }

    // Writes a new snapshot, then drops what the bounds no longer hold: an older snapshot of the
    // same wave's start, and the oldest past the counts. False when it could not be written; the
    // snapshots already there stay as they were.
    bool Keep(WaveSnapshot::Kind kind, const SaveData& data, platform::DateTime taken) const;
    // The snapshots that read back whole, newest first.
    std::vector<WaveSnapshot> List() const;
    // Removes the temporaries of writes a killed run left behind, and what lies past the bounds.
    void Tidy() const;

    static std::vector<uint8_t> Encode(WaveSnapshot::Kind kind, const SaveData& data,
                                       platform::DateTime taken);
    static std::optional<WaveSnapshot> Decode(std::span<const uint8_t> bytes);
    static std::optional<WaveSnapshot> Read(const std::filesystem::path& file);

  private:
    struct Entry {
        int64_t number = 0;
        std::filesystem::path file;
    };
    // Every file named as a snapshot, oldest first, whether it reads or not.
    std::vector<Entry> Files() const;
    struct Incoming {
        WaveSnapshot::Kind kind;
        int32_t wave = 0;
    };
    void Prune(std::optional<Incoming> incoming) const;

    std::filesystem::path _folder;
};

}  // namespace morvale
