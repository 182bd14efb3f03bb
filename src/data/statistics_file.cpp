/*
 * Turns the player's statistics into JSON text and back, and keeps that text in a file. Encode
 * streams the nested totals, waves and runs through a Writer that places the commas; Decode parses
 * the text into a json tree and rebuilds the structure, leaving absent values at their defaults.
 * The key names and their nesting must agree between each Write function and its FromJson partner.
 * Read tells a missing, an unreadable, a damaged and a good file apart, and moves the file aside
 * only when it counts as damaged.
 */
#include "data/statistics_file.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_io.h"

namespace morvale {
namespace {

using nlohmann::json;

// Decode accepts only this number, so raising it makes Read treat documents written before as
// damaged and move them aside.
constexpr int kVersion = 1;

// A missing value keeps its default; in anything but an object, at() throws as a value of the
// wrong kind does.
template <class T>
void Get(const json& object, const char* key, T& value) {
    // contains() answers false for a list or a number, so without the first test a value of the
    // wrong kind would pass as a missing one.
    if (!object.is_object() || object.contains(key)) {
        value = object.at(key).get<T>();
    }
}

// The document is written as it is made, with no tree of values in between: a long run's waves
// would otherwise make a tree of a few hundred kilobytes at every save. Keys come in the order a
// JSON object keeps them (sorted), numbers as nlohmann's dump writes them, so the text is the one
// the reader has always read.
class Writer {
  public:
    // Keeps a reference to the text, so the string must outlive the writer.
    explicit Writer(std::string& out) : _out(out) {}

    void Open() {
        _out += '{';
        _first = true;
    }
    // The closed object is itself a value of whatever encloses it, so the next entry there needs a
    // comma.
    void Close() {
        _out += '}';
        _first = false;
    }
    void OpenList() {
        _out += '[';
        _first = true;
    }
    void CloseList() {
        _out += ']';
        _first = false;
    }
    // The next value of a list.
    void Next() {
        if (!_first) {
            _out += ',';
        }
        _first = true;
    }
    // Keys go out unescaped, so they must hold no quote, backslash or control character. After
    // Open, Field("a", 1) and Field("b", 2) give {"a":1,"b":2 because the first Key finds `_first`
    // true and writes no comma, the value clears it, and the second Key writes one.
    void Key(std::string_view key) {
        Next();
        _out += '"';
        _out += key;
        _out += "\":";
    }
    void Value(int32_t value) {
        _out += std::to_string(value);
        _first = false;
    }
    void Value(bool value) {
        _out += value ? "true" : "false";
        _first = false;
    }
    // A number that is not finite would be written as null, which no reader takes for a number:
    // it is written as the 0 reading would make of it.
    void Value(float value) {
        // Widening to double is exact, so the text reads back as the same float: 0.1f is written
        // as 0.10000000149011612.
        _out += json(std::isfinite(value) ? static_cast<double>(value) : 0.0).dump();
        _first = false;
    }
    // The length is fixed by N; reading the list back throws when it holds fewer numbers.
    template <size_t N>
    void Value(const std::array<float, N>& values) {
        OpenList();
        for (float value : values) {
            Next();
            Value(value);
        }
        CloseList();
    }
    template <class T>
    void Field(std::string_view key, const T& value) {
        Key(key);
        Value(value);
    }

  private:
    std::string& _out;
    // True while the next entry needs no comma: after an opening bracket or a separator, until a
    // value is written or a bracket closes.
    bool _first = true;
};

// The calls stand in byte order of their keys, because the Writer does not sort: "damage" comes
// before "damageTaken". A new field goes at its sorted place here and also into TotalsFromJson.
void WriteTotals(Writer& writer, const GameStatistics::Totals& totals) {
    writer.Open();
    writer.Field("boltsEarned", totals.boltsEarned);
    writer.Field("boltsSpent", totals.boltsSpent);
    writer.Field("damage", totals.damageByType);
    writer.Field("damageTaken", totals.damageTaken);
    writer.Field("highestWave", totals.highestWave);
    writer.Field("kills", totals.kills);
    writer.Field("lootBolts", totals.lootBolts);
    writer.Field("lootDrops", totals.lootDrops);
    writer.Field("seconds", totals.seconds);
    writer.Field("waves", totals.waves);
    writer.Close();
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

// Keys are in sorted order here too, which is why the tower list sits between "seconds" and
// "wave".
void WriteWave(Writer& writer, const GameStatistics::Wave& wave) {
    writer.Open();
    writer.Field("boltsEarned", wave.boltsEarned);
    writer.Field("boltsSpent", wave.boltsSpent);
    writer.Field("damageTaken", wave.damageTaken);
    writer.Field("kills", wave.kills);
    writer.Field("lootBolts", wave.lootBolts);
    writer.Field("lootDrops", wave.lootDrops);
    writer.Field("lost", wave.lost);
    writer.Field("seconds", wave.seconds);
    writer.Key("towers");
    writer.OpenList();
    for (const GameStatistics::TowerDamage& tower : wave.towers) {
        writer.Next();
        writer.Open();
        writer.Field("damage", tower.damage);
        writer.Field("row", tower.row);
        writer.Field("slot", tower.slot);
        writer.Field("type", tower.type);
        writer.Close();
    }
    writer.CloseList();
    writer.Field("wave", wave.wave);
    writer.Close();
}

GameStatistics::Wave WaveFromJson(const json& object) {
    GameStatistics::Wave wave;
    Get(object, "wave", wave.wave);
    Get(object, "kills", wave.kills);
    if (object.contains("towers")) {
        // A null list gives no entries. A plain number is visited once as itself, and Get then
        // throws because it is not an object.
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

// Writes a run with all its waves; Encode uses it for the current run alone.
void WriteRun(Writer& writer, const GameStatistics::Run& run) {
    writer.Open();
    writer.Field("ended", run.ended);
    writer.Field("number", run.number);
    writer.Key("totals");
    WriteTotals(writer, run.totals);
    writer.Key("waves");
    writer.OpenList();
    for (const GameStatistics::Wave& wave : run.waves) {
        writer.Next();
        WriteWave(writer, wave);
    }
    writer.CloseList();
    writer.Close();
}

// Also reads the entries of "runs", which Encode writes with only a number and totals; for those
// `ended` keeps its default and the waves stay empty.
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

// Ten waves and five runs reserve 1024 + 20480 + 2000 = 23504 bytes; a longer text still grows as
// needed.
std::string StatisticsFile::Encode(const GameStatistics& statistics) {
    std::string text;
    // About what a wave of forty towers takes, so a long run's text grows in few steps.
    text.reserve(1024 + 2048 * statistics.current.waves.size() + 400 * statistics.runs.size());
    Writer writer(text);
    writer.Open();
    writer.Key("allTime");
    WriteTotals(writer, statistics.allTime);
    writer.Key("run");
    WriteRun(writer, statistics.current);
    writer.Key("runs");
    writer.OpenList();
    // These entries leave out the waves and `ended`, so a run adds about the same small amount of
    // text however many waves it had.
    for (const GameStatistics::Run& run : statistics.runs) {
        writer.Next();
        writer.Open();
        writer.Field("number", run.number);
        writer.Key("totals");
        WriteTotals(writer, run.totals);
        writer.Close();
    }
    writer.CloseList();
    writer.Field("version", kVersion);
    writer.Close();
    return text;
}

bool StatisticsFile::Decode(const std::string& text, GameStatistics& statistics) {
    // With exceptions switched off, broken JSON gives a discarded value, which is no object and so
    // fails the next test.
    const json document = json::parse(text, nullptr, false);
    // The const operator[] requires the key to exist, so contains() has to come first.
    if (!document.is_object() || !document.contains("version") || document["version"] != kVersion) {
        return false;
    }
    // A value of the wrong kind anywhere makes the document a damaged one, read no further.
    try {
        // Filled apart from the caller's object, so a throw halfway leaves `statistics` as it was.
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
        // Applied before the move, so the caller receives the numbers only after Clamp has run on
        // them.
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
    // A file that is too large or gives an invalid argument falls through and counts as damaged.
    // Any other failure says nothing about the content, so the file is not renamed.
    if (!bytes && error != std::errc::file_too_large && error != std::errc::invalid_argument) {
        result.status = Status::Inaccessible;
        return result;
    }
    // An empty file ends as damaged because its text does not parse, and so does a document with
    // another version number.
    if (bytes && Decode(std::string(bytes->begin(), bytes->end()), result.statistics)) {
        result.status = Status::Loaded;
        return result;
    }
    result.status = Status::Damaged;
    result.statistics = GameStatistics{};
    std::filesystem::path aside = path;
    // += extends the file name itself, where / would add a path component: statistics.json becomes
    // statistics.json.damaged.
    aside += ".damaged";
    platform::FileIo::Rename(path, aside);
    return result;
}

}  // namespace morvale
