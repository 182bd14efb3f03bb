#include "data/statistics_file.h"

#include <optional>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_io.h"

namespace morvale {
namespace {

using nlohmann::json;

constexpr int kVersion = 1;

// A missing value keeps its default; in anything but an object, at() throws as a value of the
// wrong kind does.
template <class T>
void Get(const json& object, const char* key, T& value) {
    if (!object.is_object() || object.contains(key)) {
        value = object.at(key).get<T>();
    }
}

json TotalsToJson(const GameStatistics::Totals& totals) {
    return {{"kills", totals.kills},
            {"damage", totals.damageByType},
            {"damageTaken", totals.damageTaken},
            {"lootBolts", totals.lootBolts},
            {"lootDrops", totals.lootDrops},
            {"boltsEarned", totals.boltsEarned},
            {"boltsSpent", totals.boltsSpent},
            {"seconds", totals.seconds},
            {"waves", totals.waves},
            {"highestWave", totals.highestWave}};
}

GameStatistics::Totals TotalsFromJson(const json& object) {
    GameStatistics::Totals totals;
    Get(object, "kills", totals.kills);
    Get(object, "damage", totals.damageByType);
    Get(object, "damageTaken", totals.damageTaken);
    Get(object, "lootBolts", totals.lootBolts);
    Get(object, "lootDrops", totals.lootDrops);
    Get(object, "boltsEarned", totals.boltsEarned);
    Get(object, "boltsSpent", totals.boltsSpent);
    Get(object, "seconds", totals.seconds);
    Get(object, "waves", totals.waves);
    Get(object, "highestWave", totals.highestWave);
    return totals;
}

json WaveToJson(const GameStatistics::Wave& wave) {
    json towers = json::array();
    for (const GameStatistics::TowerDamage& tower : wave.towers) {
        towers.push_back(
            {{"slot", tower.slot}, {"row", tower.row}, {"type", tower.type}, {"damage", tower.damage}});
    }
    return {{"wave", wave.wave},
            {"kills", wave.kills},
            {"towers", towers},
            {"damageTaken", wave.damageTaken},
            {"lootBolts", wave.lootBolts},
            {"lootDrops", wave.lootDrops},
            {"boltsEarned", wave.boltsEarned},
            {"boltsSpent", wave.boltsSpent},
            {"seconds", wave.seconds},
            {"lost", wave.lost}};
}

GameStatistics::Wave WaveFromJson(const json& object) {
    GameStatistics::Wave wave;
    Get(object, "wave", wave.wave);
    Get(object, "kills", wave.kills);
    if (object.contains("towers")) {
        for (const json& entry : object.at("towers")) {
            GameStatistics::TowerDamage tower;
            Get(entry, "slot", tower.slot);
            Get(entry, "row", tower.row);
            Get(entry, "type", tower.type);
            Get(entry, "damage", tower.damage);
            wave.towers.push_back(tower);
        }
    }
    Get(object, "damageTaken", wave.damageTaken);
    Get(object, "lootBolts", wave.lootBolts);
    Get(object, "lootDrops", wave.lootDrops);
    Get(object, "boltsEarned", wave.boltsEarned);
    Get(object, "boltsSpent", wave.boltsSpent);
    Get(object, "seconds", wave.seconds);
    Get(object, "lost", wave.lost);
    return wave;
}

json RunToJson(const GameStatistics::Run& run) {
    json waves = json::array();
    for (const GameStatistics::Wave& wave : run.waves) {
        waves.push_back(WaveToJson(wave));
    }
    return {
        {"number", run.number}, {"ended", run.ended}, {"totals", TotalsToJson(run.totals)}, {"waves", waves}};
}

GameStatistics::Run RunFromJson(const json& object) {
    GameStatistics::Run run;
    Get(object, "number", run.number);
    Get(object, "ended", run.ended);
    if (object.contains("totals")) {
        run.totals = TotalsFromJson(object.at("totals"));
    }
    if (object.contains("waves")) {
        for (const json& wave : object.at("waves")) {
            run.waves.push_back(WaveFromJson(wave));
        }
    }
    return run;
}

}  // namespace

std::string StatisticsFile::Encode(const GameStatistics& statistics) {
    json runs = json::array();
    for (const GameStatistics::Run& run : statistics.runs) {
        runs.push_back({{"number", run.number}, {"totals", TotalsToJson(run.totals)}});
    }
    const json document{{"version", kVersion},
                        {"run", RunToJson(statistics.current)},
                        {"runs", runs},
                        {"allTime", TotalsToJson(statistics.allTime)}};
    return document.dump();
}

bool StatisticsFile::Decode(const std::string& text, GameStatistics& statistics) {
    const json document = json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("version") || document["version"] != kVersion) {
        return false;
    }
    // A value of the wrong kind anywhere makes the document a damaged one, read no further.
    try {
        GameStatistics read;
        if (document.contains("run")) {
            read.current = RunFromJson(document.at("run"));
        }
        if (document.contains("runs")) {
            for (const json& run : document.at("runs")) {
                read.runs.push_back(RunFromJson(run));
            }
        }
        if (document.contains("allTime")) {
            read.allTime = TotalsFromJson(document.at("allTime"));
        }
        read.Clamp();
        statistics = std::move(read);
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

bool StatisticsFile::Write(const std::filesystem::path& path, const GameStatistics& statistics) {
    return Write(path, Encode(statistics));
}

bool StatisticsFile::Write(const std::filesystem::path& path, std::string_view document) {
    return platform::FileIo::WriteAllText(path, document);
}

StatisticsFile::ReadResult StatisticsFile::Read(const std::filesystem::path& path) {
    ReadResult result;
    std::error_code error;
    const std::optional<std::vector<uint8_t>> bytes =
        platform::FileIo::ReadAllBytes(path, kMaxFileSize, &error);
    if (!bytes && error == std::errc::no_such_file_or_directory) {
        // Nothing there, or a link to nothing: a first start.
        return result;
    }
    if (!bytes && error != std::errc::file_too_large && error != std::errc::invalid_argument) {
        result.status = Status::Inaccessible;
        return result;
    }
    if (bytes && Decode(std::string(bytes->begin(), bytes->end()), result.statistics)) {
        result.status = Status::Loaded;
        return result;
    }
    result.status = Status::Damaged;
    result.statistics = GameStatistics{};
    std::filesystem::path aside = path;
    aside += ".damaged";
    platform::FileIo::Rename(path, aside);
    return result;
}

}  // namespace morvale
