#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/tower_types.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace morvale {

struct GameData;
struct SaveData;

// One page of the field guide: an enemy kind (by its id in the game data), the boss bomber, or a
// tower type (the basic tower and its three specialisations).
struct FieldGuideEntry {
    enum class Kind { Enemy, Boss, Tower };
    Kind kind = Kind::Enemy;
    int32_t enemyId = 0;
    TowerTypes towerType = TowerTypes::Normal;

    // The entry's name in the guide's file: "enemy/0", "boss", "tower/Sniper".
    std::string Id() const;
    bool operator==(const FieldGuideEntry&) const = default;

    static FieldGuideEntry Enemy(int32_t enemyId) { return {Kind::Enemy, enemyId, TowerTypes::Normal}; }
    static FieldGuideEntry Boss() { return {Kind::Boss, 0, TowerTypes::Normal}; }
    static FieldGuideEntry Tower(TowerTypes type) { return {Kind::Tower, 0, type}; }
};

// What the player has met of the enemies and the towers. An entry unlocks when first met: an
// enemy kind when a wave that brings it starts, the boss bomber when a wave that ends with it
// starts, the basic tower when the first tower stands, a specialisation when a tower takes it.
// What was met is kept in a small file of its own beside the save ("field_guide.json"); what
// the save shows the player has met (the towers on the strip, the enemies of the waves already
// passed) counts as met too, so an existing player's first start, or a damaged file, loses
// nothing. A single instance of the game scene.
class FieldGuide : public platform::Component {
  public:
    static platform::Ref<FieldGuide> Instance;
    static constexpr const char* kFileName = "field_guide.json";
    // The file holds a few dozen names; anything much larger is not ours.
    static constexpr size_t kMaxFileSize = 64 * 1024;

    void Awake() override;
    void OnDestroy() override;

    // Every page in the guide's order: the enemy kinds of the game data, the boss bomber, the
    // basic tower and the three specialisations.
    static std::vector<FieldGuideEntry> Entries(const GameData& gameData);
    // The 1-based number of the first wave that brings the entry's enemy kind (the boss: that
    // ends with it); 0 when no wave of the table does (the boss: past the table, every wave).
    static int32_t FirstWave(const GameData& gameData, const FieldGuideEntry& entry);
    // What the save shows the player has met.
    static std::set<std::string> MetInSave(const SaveData& save, const GameData& gameData);

    bool IsMet(const FieldGuideEntry& entry);
    // Unlocks the entry; true when it was not met before (the file is written then).
    bool Meet(const FieldGuideEntry& entry);

    // The gallery's pretence: the guide shows only these as met and writes nothing until it ends.
    void Pretend(std::set<std::string> met);
    void EndPretence();

    // The file beside the save; empty without a data folder.
    static std::filesystem::path FilePath();
    // Reads the names in the file; none when it is missing, and when it is damaged (it is then
    // moved aside as "field_guide.json.damaged", replacing an older one, so the next write does
    // not hide what it held).
    static std::set<std::string> ReadFile(const std::filesystem::path& path);

  private:
    void EnsureLoaded();
    void Write() const;
    void OnWaveStart();
    // The towers on the strip: a tower that stands, and its specialisation.
    void MeetTowers();

    bool _loaded = false;
    std::set<std::string> _met;
    std::optional<std::set<std::string>> _pretended;
};

}  // namespace morvale
