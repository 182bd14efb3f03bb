/*
 * Keeps a set of entry names for what the player has met and mirrors it in a JSON file. The set is
 * filled on first use from the file joined with what the save proves, then grows through Meet,
 * which the wave, building and worker events feed. A new name rewrites the whole file. Names from
 * the file and the save pass a filter against the guide's pages. A pretended set can stand in
 * front of the real one for display, and while it does nothing is written.
 */
#include "ui/field_guide.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "combat/wave_manager.h"
#include "core/event_broker.h"
#include "core/event_names.h"
#include "core/singleton.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/save_data.h"
#include "platform/application.h"
#include "platform/file_io.h"

namespace morvale {
namespace {

constexpr TowerTypes kTowerTypes[] = {TowerTypes::Normal, TowerTypes::Sniper, TowerTypes::Gunner,
                                      TowerTypes::Bomber};

// The enemy kinds a wave's groups ([enemy id, count, ...] each) bring.
std::set<int32_t> KindsOf(const std::vector<std::vector<float>>& groups) {
    std::set<int32_t> kinds;
    for (const auto& group : groups) {
        // Non-finite numbers have no defined conversion to an integer, so they are turned away
        // before the cast. A count below 1 brings nobody: {{0, 5}, {2, 0}} gives just kind 0.
        if (group.size() >= 2 && std::isfinite(group[0]) && std::isfinite(group[1]) && group[1] >= 1) {
            kinds.insert(static_cast<int32_t>(group[0]));
        }
    }
    return kinds;
}

// Whether the wave with this 0-based index ends with the boss bomber, as the wave manager
// decides it for the loaded game data, here for any game data.
bool BringsBoss(const GameData& gameData, int32_t wave) {
    const auto& spots = gameData.waveDestroySpots;
    // An index outside the table counts as a boss wave: with spots {0, 1}, index 0 has none, 1 has
    // one, and so do 2 and beyond.
    return wave < 0 || static_cast<size_t>(wave) >= spots.size() || spots[static_cast<size_t>(wave)] == 1;
}

// The waves of the table played in the wave with this 0-based index: past the table the last
// one again, as the wave manager prepares them.
const std::vector<std::vector<float>>* WaveGroups(const GameData& gameData, int32_t wave) {
    if (gameData.waves.empty() || wave < 0) {
        return nullptr;
    }
    // With 10 waves in the table, index 14 becomes 9. The empty table is ruled out above, as
    // size() - 1 would wrap round.
    const auto index = std::min(static_cast<size_t>(wave), gameData.waves.size() - 1);
    return &gameData.waves[index];
}

// Only names the guide has pages for are kept: a file from elsewhere adds nothing else.
std::set<std::string> Known(std::set<std::string> names, const GameData* gameData) {
    if (gameData == nullptr) {
        return names;
    }
    std::set<std::string> pages;
    for (const FieldGuideEntry& entry : FieldGuide::Entries(*gameData)) {
        pages.insert(entry.Id());
    }
    std::erase_if(names, [&pages](const std::string& name) { return !pages.contains(name); });
    return names;
}

}  // namespace

platform::Ref<FieldGuide> FieldGuide::Instance;

std::string FieldGuideEntry::Id() const {
    switch (kind) {
        case Kind::Enemy:
            return "enemy/" + std::to_string(enemyId);
        case Kind::Boss:
            return "boss";
        case Kind::Tower:
            break;
    }
    return "tower/" + std::string(ToString(towerType));
}

void FieldGuide::Awake() {
    if (!SetupSingleton(this, Instance, false)) {
        return;
    }
    // The guide's holder may hide with the interface; it listens for its whole life.
    EventBroker::RegisterEvent(events::kWaveStart, this, &FieldGuide::OnWaveStart);
    EventBroker::RegisterEvent(events::kBuildingBuilt, this, &FieldGuide::MeetTowers);
    EventBroker::RegisterEvent(events::kWorkersChange, this, &FieldGuide::MeetTowers);
}

void FieldGuide::OnDestroy() {
    EventBroker::UnregisterEvent(events::kWaveStart, this, &FieldGuide::OnWaveStart);
    EventBroker::UnregisterEvent(events::kBuildingBuilt, this, &FieldGuide::MeetTowers);
    EventBroker::UnregisterEvent(events::kWorkersChange, this, &FieldGuide::MeetTowers);
    // Only the registered instance clears the pointer; a duplicate being destroyed must leave the
    // real one in place.
    if (Instance.Get() == this) {
        Instance.Reset();
    }
}

std::vector<FieldGuideEntry> FieldGuide::Entries(const GameData& gameData) {
    std::vector<FieldGuideEntry> entries;
    // An enemy's id is its position in the game data's list, so reordering that list changes what
    // the stored names mean.
    for (size_t id = 0; id < gameData.enemies.size(); ++id) {
        entries.push_back(FieldGuideEntry::Enemy(static_cast<int32_t>(id)));
    }
    entries.push_back(FieldGuideEntry::Boss());
    for (TowerTypes type : kTowerTypes) {
        entries.push_back(FieldGuideEntry::Tower(type));
    }
    return entries;
}

int32_t FieldGuide::FirstWave(const GameData& gameData, const FieldGuideEntry& entry) {
    const auto waves = static_cast<int32_t>(gameData.waves.size());
    for (int32_t wave = 0; wave < waves; ++wave) {
        // The boss is looked up in the destroy-spot table, not in the groups: spots {0, 0, 1} with
        // three waves give 3.
        const bool brings = entry.kind == FieldGuideEntry::Kind::Boss
                                ? BringsBoss(gameData, wave)
                                : KindsOf(gameData.waves[static_cast<size_t>(wave)]).contains(entry.enemyId);
        if (brings) {
            return wave + 1;
        }
    }
    return 0;
}

std::set<std::string> FieldGuide::MetInSave(const SaveData& save, const GameData& gameData) {
    std::set<std::string> met;
    // save.wave is the 0-based wave still to be played, so it is left out: a save at wave 3 proves
    // waves 0, 1 and 2.
    for (int32_t wave = 0; wave < save.wave; ++wave) {
        if (const auto* groups = WaveGroups(gameData, wave)) {
            for (int32_t kind : KindsOf(*groups)) {
                met.insert(FieldGuideEntry::Enemy(kind).Id());
            }
        }
        if (BringsBoss(gameData, wave)) {
            met.insert(FieldGuideEntry::Boss().Id());
        }
        // Past the table every wave is the last one again: nothing new comes.
        if (static_cast<size_t>(wave) >= gameData.waves.size()) {
            break;
        }
    }
    for (const auto& building : save.buildingSaveData) {
        if (building && building->buildingType == BuildingType::Tower &&
            building->buildingState != BuildingState::Building) {
            // A standing tower proves the basic page too, whatever it has become since.
            met.insert(FieldGuideEntry::Tower(TowerTypes::Normal).Id());
            met.insert(FieldGuideEntry::Tower(building->towerType).Id());
        }
    }
    return Known(std::move(met), &gameData);
}

std::filesystem::path FieldGuide::FilePath() {
    const std::string& folder = platform::Application::persistentDataPath();
    // An empty folder gives an empty path, not a bare file name that would land in the working
    // directory.
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / kFileName;
}

std::set<std::string> FieldGuide::ReadFile(const std::filesystem::path& path) {
    std::set<std::string> names;
    if (path.empty() || !platform::FileIo::Exists(path)) {
        return names;
    }
    const std::optional<std::string> text = platform::FileIo::ReadAllText(path, kMaxFileSize);
    // Parsing is told not to throw: broken text gives a discarded value, as does a failed read,
    // and the object test below refuses both.
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false)
                                         : nlohmann::json(nlohmann::json::value_t::discarded);
    // The order matters: a const lookup of a missing key is undefined, so contains has to come
    // before it.
    const bool readable = document.is_object() && document.contains("met") && document["met"].is_array();
    if (!readable) {
        // Kept aside for whoever looks into it; the guide starts again from what the save shows.
        platform::FileIo::Rename(path, path.string() + ".damaged");
        return names;
    }
    for (const nlohmann::json& name : document["met"]) {
        if (name.is_string()) {
            names.insert(name.get<std::string>());
        }
    }
    return names;
}

void FieldGuide::EnsureLoaded() {
    const GameData* gameData = DataManager::CurrentGameData();
    const SaveData* save = DataManager::CurrentSave();
    // Until both the game data and a save are there, _loaded stays false and the next call tries
    // again.
    if (_loaded || gameData == nullptr || save == nullptr) {
        return;
    }
    _loaded = true;
    const std::set<std::string> inFile = Known(ReadFile(FilePath()), gameData);
    _met = inFile;
    _met.merge(MetInSave(*save, *gameData));
    // Written back only when the save added something; names the filter dropped do not by
    // themselves cause a write.
    if (_met != inFile) {
        Write();
    }
}

bool FieldGuide::IsMet(const FieldGuideEntry& entry) {
    if (_pretended) {
        return _pretended->contains(entry.Id());
    }
    EnsureLoaded();
    return _met.contains(entry.Id());
}

bool FieldGuide::Meet(const FieldGuideEntry& entry) {
    EnsureLoaded();
    const GameData* gameData = DataManager::CurrentGameData();
    const bool page = entry.kind != FieldGuideEntry::Kind::Enemy ||
                      (gameData != nullptr && entry.enemyId >= 0 &&
                       static_cast<size_t>(entry.enemyId) < gameData->enemies.size());
    // The insert stands last so that it runs only for a valid page on a loaded guide. Its second
    // is false for a name already there, which spares a write on each repeat.
    if (!_loaded || !page || !_met.insert(entry.Id()).second) {
        return false;
    }
    Write();
    return true;
}

void FieldGuide::Pretend(std::set<std::string> met) {
    _pretended = std::move(met);
}

void FieldGuide::EndPretence() {
    _pretended.reset();
}

void FieldGuide::Write() const {
    const std::filesystem::path path = FilePath();
    // Names met during a pretence stay in _met and go out with the next write after it, since the
    // whole set is written each time.
    if (path.empty() || _pretended) {
        return;
    }
    nlohmann::json names = nlohmann::json::array();
    for (const std::string& name : _met) {
        names.push_back(name);
    }
    platform::FileIo::WriteAllText(path, nlohmann::json{{"version", 1}, {"met", names}}.dump(1));
}

void FieldGuide::OnWaveStart() {
    const WaveManager* waves = WaveManager::Instance.Get();
    if (waves == nullptr) {
        return;
    }
    for (int32_t kind : KindsOf(waves->WaveData())) {
        Meet(FieldGuideEntry::Enemy(kind));
    }
    if (WaveManager::SpawnBossBomber(waves->Wave())) {
        Meet(FieldGuideEntry::Boss());
    }
}

void FieldGuide::MeetTowers() {
    const BuildingManager* buildings = BuildingManager::Instance.Get();
    // The workers change all through a wave: once every tower is met there is nothing to look for.
    const bool allMet = std::all_of(std::begin(kTowerTypes), std::end(kTowerTypes), [this](TowerTypes type) {
        // Reads _met directly: before loading it is empty, so the scan goes on and Meet does the
        // loading.
        return _met.contains(FieldGuideEntry::Tower(type).Id());
    });
    if (buildings == nullptr || allMet) {
        return;
    }
    for (const auto& ref : buildings->buildings()) {
        const Building* building = ref.Get();
        if (building == nullptr || building->Type() != BuildingType::Tower ||
            building->State() == BuildingState::Building) {
            continue;
        }
        Meet(FieldGuideEntry::Tower(TowerTypes::Normal));
        Meet(FieldGuideEntry::Tower(building->GetSpecialisation()));
    }
}

}  // namespace morvale
