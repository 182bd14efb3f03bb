/*
 * Judges a game-data document against what the game's code can play and returns the problems as
 * lines of text, an empty list meaning that none was found. The text first goes through
 * ReadGameData, which also records the keys that were present; when it yields no data, its own
 * errors are the result. The checks then run one after another and append what they find instead
 * of stopping at the first fault. Along the way they gather the text keys the document refers to,
 * so the translation check has to come last. RunCheckData wraps this for a file and turns the
 * outcome into an exit status.
 */
#include "data/game_data_checker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "data/game_data_reader.h"
#include "data/interface_texts.h"

namespace morvale {

namespace {

// The oldest document the game accepts.
constexpr int32_t kRequiredVersion = 11;
// An enemy id indexes the game's enemy templates too, so the kinds must match them one to one.
constexpr std::size_t kEnemyKinds = 5;
// The kMin values are lower limits and a longer list passes, whereas the enemy kinds, the calendar
// days and the tutorial steps must match exactly.
constexpr std::size_t kMinWaves = 40;
constexpr std::size_t kMinSegments = 12;
constexpr std::size_t kMinQuests = 8;
constexpr std::size_t kCalendarDays = 7;
constexpr int32_t kTutorialSteps = 7;
constexpr std::size_t kMinLanguages = 6;
// The count, not the highest number: a group may name behaviours 0 to 4.
constexpr int kEnemyBehaviours = 5;  // Random, Passive, Attack, CenterPassive, CenterAttack

// What the game plays with. Beyond these a value is no balance any more but a fault: a count
// that stalls the frame, a sum that overflows into the save game, a rate that stops a reload.
// They are generous, many times what any sensible document holds.
struct Bounds {
    // Both ends belong to the range, so a share of exactly 0 or exactly 1 passes.
    float low;
    float high;
};
constexpr Bounds kShare = {0, 1};
// CheckEnemies takes just the high end from here, because the lower end is exclusive and has a
// message of its own.
constexpr Bounds kEnemyHealth = {0, 1e6f};      // above 0: at 0 an enemy dies before it is hit
constexpr Bounds kEnemyHealthRate = {0, 1e5f};  // hit points added per wave
constexpr Bounds kEnemyDamage = {0, 1e6f};
// A speed of 0 or less gets its own message in CheckEnemies, and this range is then applied to
// positive speeds alone, so one bad speed gives one problem.
constexpr Bounds kEnemySpeed = {0.05f, 20};  // the strip is a few units wide; slower ones never arrive
constexpr Bounds kLootBoltFactor = {0, 1000};
// The two limits work together: four groups of 500 fill a wave to its 2000, and a fifth group is
// reported for the wave although each group is within its own limit.
constexpr int kMaxGroupEnemies = 500;
constexpr int kMaxWaveEnemies = 2000;
constexpr Bounds kGroupPause = {0, 60};  // seconds
constexpr std::size_t kMaxSegments = 500;
constexpr std::size_t kMaxTiles = 100;
constexpr Bounds kPrice = {0, 1e12f};
// Applies to the start and step indices of upgrades and abilities, not to the length of the price
// tables.
constexpr int32_t kMaxPriceIndex = 10000;
// Starts at 1, while CheckPriceTables first asks for a goal above 0: a goal of 0.5 passes that
// test and is reported by this range.
constexpr Bounds kBadgeGoal = {1, 1e12f};
constexpr Bounds kReward = {0, 1e9f};
constexpr Bounds kQuestGoal = {0, 1e12f};
// As with the enemy health, CheckTowerSettings refuses 0 separately and uses the high end alone.
constexpr Bounds kTowerDamage = {0, 1e6f};    // above 0
constexpr Bounds kTowerReload = {0.02f, 60};  // seconds between shots
constexpr Bounds kTowerRange = {0.1f, 20};
constexpr Bounds kBulletSpeed = {0.1f, 100};
constexpr Bounds kBuildWork = {0, 1e6f};
// Shared by the hut setting and by the values of the tower and wall upgrades; the wall setting
// replaces the low end with 0.
constexpr Bounds kHitPoints = {1, 1e7f};
constexpr Bounds kStartWallet = {0, 1e9f};
constexpr Bounds kDropPrice = {0, 1e6f};
constexpr Bounds kWallsPerWave = {0, 100};
constexpr Bounds kWaveNumber = {0, 1000};  // unlocks by wave and wave intervals
constexpr Bounds kAbilitySeconds = {0, 3600};
constexpr Bounds kAbilityCooldown = {0, 36000};
constexpr Bounds kAbilityModifier = {0, 100};
// The top is one day. Settings that may not be 0 pair this high end with a low end of 1 where they
// are checked.
constexpr Bounds kTimer = {0, 86400};  // seconds of a timer or cooldown

// The value range (from "start" to "max") of each upgrade the game reads, in its own unit.
struct UpgradeBounds {
    // Matched exactly against the upgrade's id; an upgrade whose id is not in the table gets no
    // range check on its values, just the check of its levels.
    std::string_view id;
    Bounds values;
};
constexpr std::array<UpgradeBounds, 12> kUpgradeValues = {{
    {"tower_damage", {0, 10000}},          // % added to the damage
    {"upgrade_rate_of_fire", {0, 190}},    // % of the base rate; at 200 a tower would never reload
    {"tower_range", {10, 1000}},           // % of the base range
    {"upgrade_critical_hit", {0, 10000}},  // % added to the critical chance
    {"tower_hp", kHitPoints},
    {"workers", {1, 200}},  // the workforce; each one walks and thinks every frame
    {"worker_speed", {0.1f, 20}},
    {"worker_capacity", {1, 1e7f}},
    {"tower_max_workers", {1, 20}},
    {"wall_hp", kHitPoints},
    {"upgrade_enemy_bolts", {0, 10000}},  // % of an enemy's hit points paid for the kill
    {"hut_capacity", {1, 100}},
}};

// The offered languages must include these; further ones may be added, and each of them then needs
// a full translation table as well.
constexpr std::array<std::string_view, 6> kRequiredLanguages = {"en", "de", "fr", "es", "ru", "cn"};
// "hut" holds the capacity upgrade that each hut shows in its own popup, outside the three lists.
constexpr std::array<std::string_view, 4> kUpgradeCategories = {"library", "towers", "troops", "hut"};
// Doubles as the list of allowed ability categories and as the wording of the message about a
// wrong one.
constexpr std::array<std::string_view, 3> kSpecialisations = {"sniper", "gunner", "bomber"};

// An entry is looked up by id first and its category compared afterwards, so a known id in the
// wrong list is told apart from a missing one.
struct RequiredEntry {
    std::string_view id;
    std::string_view category;  // empty: any of the upgrade categories
};

// The upgrades the game's code reads by id, in the popup that lists them.
constexpr std::array<RequiredEntry, 12> kRequiredUpgrades = {{
    {"tower_damage", "library"},
    {"upgrade_rate_of_fire", "library"},
    {"tower_range", "library"},
    {"upgrade_critical_hit", "library"},
    {"tower_hp", "library"},
    {"workers", "troops"},
    {"worker_speed", "troops"},
    {"worker_capacity", "troops"},
    {"tower_max_workers", "towers"},
    {"wall_hp", "towers"},
    {"upgrade_enemy_bolts", "towers"},
    {"hut_capacity", "hut"},
}};

// One ability per specialisation has to exist under exactly this id; others may be added beside
// them.
constexpr std::array<RequiredEntry, 3> kRequiredSpecialAbilities = {{
    {"sniper_rof", "sniper"},
    {"gunner_rof", "gunner"},
    {"bomber_rof", "bomber"},
}};

// The counters the game increases; a quest over any other name would never move.
constexpr std::array<std::string_view, 11> kQuestCounters = {
    "build_huts",        "build_towers",        "enemies_killed",       "enemy_killed_meatball",
    "enemy_killed_punk", "enemy_killed_jetman", "enemy_killed_pyroman", "enemy_killed_truck",
    "waves_finished",    "looting_bonus",       "specialize_towers",
};

// The comparison is exact, so a different case or a stray blank counts as not contained.
template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view value) {
    for (auto entry : list) {
        if (entry == value) {
            return true;
        }
    }
    return false;
}

// Joins the entries for a message: the first gets no separator, the last gets " or " and those
// between get a comma, as in "sniper, gunner or bomber".
template <std::size_t N>
std::string Listed(const std::array<std::string_view, N>& list) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        text += (i == 0 ? "" : (i + 1 == N ? " or " : ", ")) + std::string(list[i]);
    }
    return text;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A stream is used instead of std::to_string because it drops trailing zeros: 0.05 stays "0.05"
// and not "0.050000". It keeps six significant digits, so one million reads "1e+06".
std::string Number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Zero takes the plural as well: "0 waves", "1 wave", "2 waves".
std::string Count(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

std::string Indexed(std::string_view list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

// The "{0}", "{1}" ... places of a text.
std::set<int> Placeholders(std::string_view text) {
    // A set, so a place used twice counts once and the order of the places in the sentence does
    // not matter; translations may reorder them freely.
    std::set<int> found;
    // The search resumes one character after the brace just looked at, whether or not it opened a
    // place, so "{{0}" still yields 0 from its second brace.
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        std::size_t end = open + 1;
        int number = 0;
        // Reads at most three digits, which keeps the number below 1000 and out of reach of an
        // overflow.
        while (end < text.size() && end - open <= 3 && text[end] >= '0' && text[end] <= '9') {
            number = number * 10 + (text[end] - '0');
            ++end;
        }
        // Needs at least one digit and then a closing brace or a colon that begins a format.
        // "{12:0.0}" yields 12; "{}" and "{name}" yield nothing, and neither does "{1234}", whose
        // fourth digit stands where the brace should be.
        if (end > open + 1 && end < text.size() && (text[end] == '}' || text[end] == ':')) {
            found.insert(number);
        }
    }
    return found;
}

// Writes the places as they appear in a text, for example "{0} {1}", in ascending order because
// the set is sorted.
std::string Listed(const std::set<int>& placeholders) {
    if (placeholders.empty()) {
        return "none";
    }
    std::string text;
    for (int n : placeholders) {
        text += (text.empty() ? "{" : " {") + std::to_string(n) + "}";
    }
    return text;
}

// Holds one document for one run of Check. The single checks share two stores: _problems, which
// they append to, and _textKeys, which they fill for CheckTranslations. The document and the key
// set are held by reference, so both must outlive the checker.
class GameDataChecker {
  public:
    GameDataChecker(const GameMasterData& document, const std::set<std::string>& presentKeys)
        : _document(document), _data(document.gameData), _presentKeys(presentKeys) {}

    // The order of the calls is also the order of the messages. CheckTranslations must stay behind
    // the checks that call NeedsTranslation, or the keys they gather would not be looked up. With
    // a scope other than Everything the keys are gathered but not used.
    std::vector<std::string> Check(GameDataCheck scope) {
        CheckVersion();
        CheckEnemies();
        CheckWaves();
        CheckSegments();
        CheckPriceTables();
        CheckUpgrades();
        CheckSpecialAbilities();
        CheckQuests();
        CheckDailyRewards();
        CheckTutorial();
        CheckSettings();
        CheckLanguages();
        if (scope == GameDataCheck::Everything) {
            CheckTranslations();
        }
        // A member is not moved by a plain return, so the move is spelled out to avoid copying the
        // list. It empties the checker, which is why an object serves for a single call.
        return std::move(_problems);
    }

  private:
    void Problem(const std::string& place, const std::string& what) {
        _problems.push_back(place + ": " + what);
    }

    // A value outside what the game plays with; NaN never is within.
    void Within(const std::string& place, std::string_view key, float value, Bounds bounds) {
        // Written as the negation of "inside" because each comparison with NaN is false; testing
        // for below or above instead would let NaN through.
        if (!(value >= bounds.low && value <= bounds.high)) {
            Problem(place, std::string(key) + " " + Number(value) + " is not within " + Number(bounds.low) +
                               " to " + Number(bounds.high));
        }
    }

    // The upper end only, for a value whose lower end has its own message.
    void AtMost(const std::string& place, std::string_view key, float value, float high) {
        // The limit itself is allowed: a pause of exactly 60 seconds passes.
        if (value > high) {
            Problem(place, std::string(key) + " " + Number(value) + " is above " + Number(high) +
                               ", more than the game plays with");
        }
    }

    // The recorded keys are dotted paths from the root of the document, so "settings.ads_settings"
    // is looked up as "game_data.settings.ads_settings". This tells a key that was left out from
    // one that was given with the same value as the default.
    bool Present(const std::string& place) const { return _presentKeys.count("game_data." + place) > 0; }

    // A text key the document refers to; every language must translate it.
    void NeedsTranslation(const std::string& key, const std::string& from) { _textKeys.emplace(key, from); }

    // An empty key is reported at once and not gathered, so it does not come up again as a missing
    // translation in each language.
    void NeedsText(const std::string& place, const std::string& what, const std::string& key) {
        if (key.empty()) {
            Problem(place, "no " + what);
        } else {
            NeedsTranslation(key, place + " " + what);
        }
    }

    void CheckVersion() {
        // Only the lower end is tested; a document with a higher version goes on to the other
        // checks.
        if (_document.version < kRequiredVersion) {
            Problem("version", std::to_string(_document.version) + " is below " +
                                   std::to_string(kRequiredVersion) + ", the oldest the game reads");
        }
    }

    void CheckEnemies() {
        // A wrong number of kinds does not stop the check: the kinds that are there are still
        // looked at, and the wave groups are later compared with the actual number.
        if (_data.enemies.size() != kEnemyKinds) {
            Problem("enemies",
                    Count(_data.enemies.size(), "kind") + ", the game has " + std::to_string(kEnemyKinds));
        }
        for (std::size_t i = 0; i < _data.enemies.size(); ++i) {
            const auto& enemy = _data.enemies[i];
            // The negated form refuses NaN along with 0 and negative numbers.
            if (!(enemy.health > 0)) {
                Problem(Indexed("enemies", i), "health must be above 0");
            }
            if (!(enemy.speed > 0)) {
                Problem(Indexed("enemies", i), "speed must be above 0");
            }
            std::string place = Indexed("enemies", i);
            AtMost(place, "health", enemy.health, kEnemyHealth.high);
            if (enemy.speed > 0) {
                Within(place, "speed", enemy.speed, kEnemySpeed);
            }
            Within(place, "rate", enemy.rate, kEnemyHealthRate);
            Within(place, "attack_damage", enemy.attackDamage, kEnemyDamage);
            Within(place, "loot_chance", enemy.lootChance, kShare);
            Within(place, "loot_drop_chance", enemy.lootDropChance, kShare);
            Within(place, "loot_bolt_value_min", enemy.lootBoltValueMin, kLootBoltFactor);
            Within(place, "loot_bolt_value_max", enemy.lootBoltValueMax, kLootBoltFactor);
            // Equal ends are allowed and give a fixed factor. The test is separate from the ranges
            // above because 5 and 2 are each within theirs and still make no range.
            if (enemy.lootBoltValueMax < enemy.lootBoltValueMin) {
                Problem(place, "loot_bolt_value_max " + Number(enemy.lootBoltValueMax) +
                                   " is below loot_bolt_value_min " + Number(enemy.lootBoltValueMin));
            }
        }
    }

    void CheckWaves() {
        if (_data.waves.size() < kMinWaves) {
            Problem("waves", Count(_data.waves.size(), "wave") + ", at least " + std::to_string(kMinWaves) +
                                 " needed");
        }
        for (std::size_t w = 0; w < _data.waves.size(); ++w) {
            const auto& wave = _data.waves[w];
            if (wave.empty()) {
                // Deaths end a wave, so a wave without enemies would never end.
                Problem(Indexed("waves", w), "no enemy groups");
            }
            // Summed as double, so that large float counts add up without losing whole enemies.
            double enemies = 0;
            for (std::size_t g = 0; g < wave.size(); ++g) {
                CheckGroup(Indexed("waves", w) + "[" + std::to_string(g) + "]", wave[g]);
                // Counts are cut to whole numbers as in CheckGroup, so 2.9 adds 2. A group too
                // short to have a count adds 0 and has already been reported there.
                enemies += wave[g].size() > 1 ? std::trunc(wave[g][1]) : 0;
            }
            if (enemies > kMaxWaveEnemies) {
                Problem(Indexed("waves", w), std::to_string(static_cast<long long>(enemies)) +
                                                 " enemies, more than the " +
                                                 std::to_string(kMaxWaveEnemies) + " a wave may bring");
            }
        }
        // A missing key and an empty list look the same in the loaded data, so the recorded keys
        // decide which message is given. A list that is present but empty falls into the other
        // branch and is reported for having no boss wave.
        if (!Present("destroy_spots")) {
            Problem("destroy_spots", "missing, so every wave would end with the boss bomber");
        } else {
            bool anyBoss = false;
            for (auto entry : _data.waveDestroySpots) {
                anyBoss = anyBoss || entry == 1;
            }
            if (!anyBoss) {
                Problem("destroy_spots", "no boss wave (no entry 1) among the listed waves");
            }
        }
    }

    // A group is a plain row of numbers whose meaning lies in their position: enemy and count are
    // required, and the other three can be left off from the end.
    void CheckGroup(const std::string& place, const std::vector<float>& group) {
        if (group.size() < 2 || group.size() > 5) {
            Problem(place, "a group has 2 to 5 numbers (enemy, count, behaviour, position, pause), found " +
                               std::to_string(group.size()));
            // The tests below index the row, so a row that is too short must not reach them.
            return;
        }
        // The number is cut before it is compared: with five kinds 4.7 names enemy 4 and passes,
        // while 5 is refused. The message shows the number as it was written.
        float enemy = std::trunc(group[0]);
        if (!(enemy >= 0 && enemy < static_cast<float>(_data.enemies.size()))) {
            Problem(place, "enemy " + Number(group[0]) + " does not exist (" +
                               std::to_string(_data.enemies.size()) + " kinds)");
        }
        float count = std::trunc(group[1]);
        // Cutting comes first here too, so a count of 0.9 becomes 0 and is refused.
        if (!(count >= 1)) {
            Problem(place, "count " + Number(group[1]) + " must be at least 1");
        } else if (count > kMaxGroupEnemies) {
            Problem(place, "count " + Number(group[1]) + " is above " + std::to_string(kMaxGroupEnemies) +
                               ", more than a group may bring");
        }
        // From here on each entry is tested just when the row is long enough to hold it.
        if (group.size() > 2) {
            float behaviour = std::trunc(group[2]);
            if (!(behaviour >= 0 && behaviour < kEnemyBehaviours)) {
                Problem(place, "behaviour " + Number(group[2]) + " is not 0 to " +
                                   std::to_string(kEnemyBehaviours - 1));
            }
        }
        // Has an upper end alone; 1 is the edge and still allowed.
        if (group.size() > 3 && group[3] > 1) {
            Problem(place, "spawn position " + Number(group[3]) + " is beyond the right edge (at most 1)");
        }
        // A negative pause gets this message, and the limit is tested in the other branch, so a
        // bad pause is reported once.
        if (group.size() > 4 && group[4] < 0) {
            Problem(place, "pause " + Number(group[4]) + " must not be negative");
        } else if (group.size() > 4) {
            AtMost(place, "pause", group[4], kGroupPause.high);
        }
    }

    void CheckSegments() {
        if (_data.segments.size() < kMinSegments) {
            Problem("segments", Count(_data.segments.size(), "segment") + ", at least " +
                                    std::to_string(kMinSegments) + " needed");
        }
        if (_data.segments.size() > kMaxSegments) {
            Problem("segments", Count(_data.segments.size(), "segment") + ", more than the " +
                                    std::to_string(kMaxSegments) + " a strip may grow to");
        }
        // segment_id -> the first segment built from that template
        std::map<int32_t, std::size_t> firstOfTemplate;
        // A segment goes through all its tests even when an early one fails, so one pass can list
        // several problems for it.
        for (std::size_t i = 0; i < _data.segments.size(); ++i) {
            const auto& segment = _data.segments[i];
            std::string place = Indexed("segments", i);
            if (segment.spots.empty()) {
                Problem(place, "empty structure");
            } else {
                // One buildable tile is enough, wherever it stands in the row.
                bool anySpot = false;
                for (auto tile : segment.spots) {
                    anySpot = anySpot || tile == TileType::Spot;
                }
                if (!anySpot) {
                    Problem(place, "no Spot in its structure");
                }
                if (segment.spots.size() > kMaxTiles) {
                    Problem(place, Count(segment.spots.size(), "tile") + " in a row, more than " +
                                       std::to_string(kMaxTiles));
                }
            }
            if (segment.segmentId < 0) {
                // The two branches together leave 0 up to one below kGameDataSegmentTemplates as
                // valid ids.
                Problem(place, "segment_id must not be negative");
            } else if (segment.segmentId >= kGameDataSegmentTemplates) {
                Problem(place, "segment_id " + std::to_string(segment.segmentId) +
                                   " names no segment template (0 to " +
                                   std::to_string(kGameDataSegmentTemplates - 1) + ")");
            }
            if (segment.atWave < 0) {
                Problem(place, "start_at_wave must not be negative");
            }
            // Both ends are valid, and the negated form refuses NaN.
            if (!(segment.unlockedPercent >= 0 && segment.unlockedPercent <= 1)) {
                Problem(place, "unlock_percent " + Number(segment.unlockedPercent) + " is not within 0 to 1");
            }
            // The emplace does not replace an existing entry, so the map keeps the first segment
            // of each template, and for that segment itself the model is the segment. If segments
            // 0 and 3 both use template 2 with 9 and 8 tiles, segment 3 is reported with
            // segments[0] as the reference.
            auto [first, inserted] = firstOfTemplate.emplace(segment.segmentId, i);
            const auto& model = _data.segments[first->second];
            // An empty row on either side is left out of the comparison, since it has already been
            // reported as an empty structure.
            if (!inserted && !segment.spots.empty() && !model.spots.empty() &&
                segment.spots.size() != model.spots.size()) {
                Problem(place, std::to_string(segment.spots.size()) + " tiles, but segment_id " +
                                   std::to_string(segment.segmentId) + " has " +
                                   std::to_string(model.spots.size()) + " in " +
                                   Indexed("segments", first->second));
            }
        }
    }

    void CheckNotEmpty(const std::string& place, const std::vector<float>& table) {
        if (table.empty()) {
            Problem(place, "empty");
        }
    }

    void CheckPriceTables() {
        CheckNotEmpty("upgrade_bolts", _data.upgradeBolts);
        CheckNotEmpty("upgrade_drops", _data.upgradeDrops);
        CheckNotEmpty("upgrade_badges", _data.upgradeBadges);
        // Levels past the list keep the last goal, so an empty list has no goal at all.
        CheckNotEmpty("badges_goal", _data.badgesGoal);
        for (std::size_t i = 0; i < _data.badgesGoal.size(); ++i) {
            // Split in two so that a goal of 0 or less gets the plain message and not a second one
            // about the range.
            if (!(_data.badgesGoal[i] > 0)) {
                Problem(Indexed("badges_goal", i), "goal must be above 0");
            } else {
                Within(Indexed("badges_goal", i), "goal", _data.badgesGoal[i], kBadgeGoal);
            }
        }
        // A negative price would pay the buyer.
        for (auto [name, table] : {std::pair{"upgrade_bolts", &_data.upgradeBolts},
                                   std::pair{"upgrade_drops", &_data.upgradeDrops},
                                   std::pair{"upgrade_badges", &_data.upgradeBadges}}) {
            // The tables come as pointers, so the loop looks at the document's own lists without
            // copying them. A price of 0 is within the range.
            for (std::size_t i = 0; i < table->size(); ++i) {
                Within(Indexed(name, i), "price", (*table)[i], kPrice);
            }
        }
    }

    // Past its table a price grows with the index, so a far index is a price beyond reach.
    void CheckPriceIndex(const std::string& place, const char* key, int32_t index) {
        // Used for the first index as well as for the step per level; 0 is valid for both, and so
        // is the limit itself.
        if (index < 0) {
            Problem(place, std::string(key) + " must not be negative");
        } else if (index > kMaxPriceIndex) {
            Problem(place, std::string(key) + " " + std::to_string(index) + " is above " +
                               std::to_string(kMaxPriceIndex));
        }
    }

    // The highest level is (max - start) / step cut to a whole number, in the game's own float
    // arithmetic; a max that this misses by a fraction of a step is never reached.
    void CheckLevels(const std::string& place, const UpgradeData& upgrade) {
        // Comes first because the step is the divisor below.
        if (!(upgrade.step > 0)) {
            Problem(place, "step must be above 0");
            return;
        }
        // With start 10, max 50 and step 10 this gives 4, and level 4 reaches 50. With max 55 it
        // gives 4.5, which is cut to 4 and reaches 50 again, so the max is missed by 5 and
        // reported.
        float levels = (upgrade.max - upgrade.start) / upgrade.step;
        // Catches a max below the start, a max less than one step away and a NaN, for which the
        // last test would say nothing useful.
        if (!(levels >= 1)) {
            Problem(place, "max " + Number(upgrade.max) + " leaves no level to buy (start " +
                               Number(upgrade.start) + ", step " + Number(upgrade.step) + ")");
            return;
        }
        if (levels > 1e6f) {
            Problem(place, "max " + Number(upgrade.max) + " is more than a million steps away");
            return;
        }
        // Stays in float on purpose: if the division gives 9.9999 where 10 was meant, cutting
        // loses a whole level, and the comparison below shows it.
        float highest = std::trunc(levels);
        float reached = upgrade.start + upgrade.step * highest;
        // A thousandth of a step is allowed for rounding in the multiplication and addition; a
        // lost level is off by about a whole step and is well beyond that.
        if (std::fabs(reached - upgrade.max) > upgrade.step * 1e-3f) {
            Problem(place, "max " + Number(upgrade.max) + " is not reached: the highest level " +
                               Number(highest) + " gives " + Number(reached));
        }
    }

    void CheckUpgrades() {
        // Maps an id to the first upgrade that has it. It is filled during the loop and read by
        // the check of the required ids after it.
        std::map<std::string, std::size_t> byId;
        for (std::size_t i = 0; i < _data.upgrades.size(); ++i) {
            const auto& upgrade = _data.upgrades[i];
            // The id is added to the position, as in upgrades[3] "workers", so that a message can
            // be found in the document either way.
            std::string place = Indexed("upgrades", i) + (upgrade.id.empty() ? "" : " " + Quoted(upgrade.id));
            if (upgrade.id.empty()) {
                Problem(place, "no id");
            } else if (auto [first, inserted] = byId.emplace(upgrade.id, i); !inserted) {
                // The earlier upgrade keeps the id, and the later one is named as the duplicate.
                Problem(place, "the id is taken by " + Indexed("upgrades", first->second));
            }
            if (!Contains(kUpgradeCategories, upgrade.category)) {
                Problem(place,
                        "category " + Quoted(upgrade.category) + " is not " + Listed(kUpgradeCategories));
            }
            CheckLevels(place, upgrade);
            for (const auto& bounds : kUpgradeValues) {
                if (bounds.id == upgrade.id) {
                    // Both ends are tested, because a sensible start says nothing about the value
                    // at the highest level.
                    Within(place, "start", upgrade.start, bounds.values);
                    Within(place, "max", upgrade.max, bounds.values);
                }
            }
            CheckPriceIndex(place, "bolt_start", upgrade.boltStart);
            CheckPriceIndex(place, "bolt_step", upgrade.boltStep);
            CheckPriceIndex(place, "drops_start", upgrade.dropsStart);
            CheckPriceIndex(place, "drops_step", upgrade.dropsStep);
            CheckPriceIndex(place, "badges_start", upgrade.badgesStart);
            CheckPriceIndex(place, "badges_step", upgrade.badgesStep);
            NeedsText(place, "title", upgrade.title);
            // The unit after a value: a leading blank stands for a blank before the translated,
            // trimmed unit; otherwise the unit is translated as it is.
            if (!upgrade.currency.empty() && upgrade.currency.front() == ' ') {
                // Trims both ends, so " per shot " asks for a translation of "per shot". A unit
                // made of blanks alone finds no first character and needs no translation.
                auto first = upgrade.currency.find_first_not_of(' ');
                if (first != std::string::npos) {
                    auto last = upgrade.currency.find_last_not_of(' ');
                    NeedsTranslation(upgrade.currency.substr(first, last - first + 1), place + " currency");
                }
            } else if (!upgrade.currency.empty()) {
                // Not trimmed: the whole string is the key, including blanks at its end.
                NeedsTranslation(upgrade.currency, place + " currency");
            }
        }
        // Runs after the loop, so the order of the upgrades in the document does not matter.
        for (auto required : kRequiredUpgrades) {
            auto found = byId.find(std::string(required.id));
            if (found == byId.end()) {
                Problem(
                    "upgrades",
                    Quoted(required.id) + " is missing" +
                        (required.category.empty() ? "" : " (category " + Quoted(required.category) + ")"));
            } else if (!required.category.empty() &&
                       _data.upgrades[found->second].category != required.category) {
                Problem(Indexed("upgrades", found->second) + " " + Quoted(required.id),
                        "category " + Quoted(_data.upgrades[found->second].category) +
                            ", the game lists it under " + Quoted(required.category));
            }
        }
    }

    void CheckSpecialAbilities() {
        // Serves the same two purposes as in CheckUpgrades: finding duplicate ids, then looking up
        // the required ones.
        std::map<std::string, std::size_t> byId;
        for (std::size_t i = 0; i < _data.specialAbilities.size(); ++i) {
            const auto& ability = _data.specialAbilities[i];
            std::string place =
                Indexed("special_abilities", i) + (ability.id.empty() ? "" : " " + Quoted(ability.id));
            if (ability.id.empty()) {
                Problem(place, "no id");
            } else if (auto [first, inserted] = byId.emplace(ability.id, i); !inserted) {
                Problem(place, "the id is taken by " + Indexed("special_abilities", first->second));
            }
            if (!Contains(kSpecialisations, ability.category)) {
                Problem(place,
                        "category " + Quoted(ability.category) + " is not " + Listed(kSpecialisations));
            }
            // An ability needs a duration above 0, while a cooldown of 0 is accepted by the next
            // test.
            if (!(ability.duration > 0)) {
                Problem(place, "duration must be above 0");
            }
            if (ability.cooldown < 0) {
                Problem(place, "cooldown must not be negative");
            }
            // The lower ends were judged above with messages of their own, so these two calls add
            // the upper limits alone.
            AtMost(place, "duration", ability.duration, kAbilitySeconds.high);
            AtMost(place, "cooldown", ability.cooldown, kAbilityCooldown.high);
            Within(place, "modifier", ability.modifier, kAbilityModifier);
            CheckPriceIndex(place, "bolt_start", ability.boltStart);
            CheckPriceIndex(place, "bolt_step", ability.boltStep);
            CheckPriceIndex(place, "drops_start", ability.dropsStart);
            CheckPriceIndex(place, "drops_step", ability.dropsStep);
            NeedsText(place, "title", ability.title);
            NeedsText(place, "description", ability.description);
        }
        for (auto required : kRequiredSpecialAbilities) {
            auto found = byId.find(std::string(required.id));
            if (found == byId.end()) {
                Problem("special_abilities",
                        Quoted(required.id) + " is missing (category " + Quoted(required.category) + ")");
            } else if (_data.specialAbilities[found->second].category != required.category) {
                Problem(Indexed("special_abilities", found->second) + " " + Quoted(required.id),
                        "category " + Quoted(_data.specialAbilities[found->second].category) + ", expected " +
                            Quoted(required.category));
            }
        }
    }

    void CheckQuests() {
        if (_data.quests.size() < kMinQuests) {
            Problem("quests", Count(_data.quests.size(), "quest") + ", at least " +
                                  std::to_string(kMinQuests) + " needed");
        }
        // Maps a counter to its first quest; two quests may not share one.
        std::map<std::string, std::size_t> byId;
        for (std::size_t i = 0; i < _data.quests.size(); ++i) {
            const auto& quest = _data.quests[i];
            std::string place = Indexed("quests", i) + (quest.id.empty() ? "" : " " + Quoted(quest.id));
            // An unknown counter does not enter the map, so two quests over the same unknown name
            // are each reported as unknown and not as duplicates. Counters without a quest are not
            // reported.
            if (!Contains(kQuestCounters, quest.id)) {
                Problem(place, "the game counts no " + Quoted(quest.id));
            } else if (auto [first, inserted] = byId.emplace(quest.id, i); !inserted) {
                Problem(place, "the counter is taken by " + Indexed("quests", first->second));
            }
            NeedsText(place, "description", quest.description);
            if (quest.steps.empty()) {
                Problem(place, "no steps");
            }
            // Starts at 0, so the first goal has to be above 0 as well.
            float previous = 0;
            for (std::size_t s = 0; s < quest.steps.size(); ++s) {
                const auto& step = quest.steps[s];
                // Goals must rise strictly: with 10, 25 and 25 the third is reported. Rewards of a
                // step are judged separately below, whatever the goal is.
                if (!(step.goal > previous)) {
                    Problem(place, Indexed("steps", s) + " goal " + Number(step.goal) + " must rise above " +
                                       Number(previous));
                }
                // Moves on even after a failed comparison, so the next goal is measured against
                // its direct neighbour: in 10, 5, 7 the 5 is reported and the 7 is not.
                previous = step.goal;
                if (step.bolts < 0 || step.drops < 0) {
                    Problem(place, Indexed("steps", s) + " reward must not be negative");
                } else {
                    AtMost(place + " " + Indexed("steps", s), "bolts", step.bolts, kReward.high);
                    AtMost(place + " " + Indexed("steps", s), "drops", step.drops, kReward.high);
                }
                AtMost(place + " " + Indexed("steps", s), "goal", step.goal, kQuestGoal.high);
            }
        }
    }

    void CheckDailyRewards() {
        // The number of days has to match exactly; too many are reported just like too few.
        if (_data.dailyRewards.size() != kCalendarDays) {
            Problem("daily_rewards", Count(_data.dailyRewards.size(), "day") + ", the calendar has " +
                                         std::to_string(kCalendarDays));
        }
        for (std::size_t i = 0; i < _data.dailyRewards.size(); ++i) {
            // A day may give nothing at all, since 0 is allowed for both currencies.
            if (_data.dailyRewards[i].bolts < 0 || _data.dailyRewards[i].drops < 0) {
                Problem(Indexed("daily_rewards", i), "reward must not be negative");
            } else {
                AtMost(Indexed("daily_rewards", i), "bolts", _data.dailyRewards[i].bolts, kReward.high);
                AtMost(Indexed("daily_rewards", i), "drops", _data.dailyRewards[i].drops, kReward.high);
            }
        }
    }

    void CheckTutorial() {
        // Collects the valid step numbers, so the steps may stand in any order in the document.
        std::set<int32_t> seen;
        for (std::size_t i = 0; i < _data.tutorialData.size(); ++i) {
            const auto& step = _data.tutorialData[i];
            std::string place = Indexed("tutorial", i);
            if (step.id < 1 || step.id > kTutorialSteps) {
                Problem(place,
                        "step " + std::to_string(step.id) + " is not 1 to " + std::to_string(kTutorialSteps));
            } else if (!seen.insert(step.id).second) {
                // With steps 1, 2, 2 and 4 to 7 this reports step 2 as given twice, and the loop
                // below then reports step 3 as missing.
                Problem(place, "step " + std::to_string(step.id) + " is given twice");
            }
            NeedsText(place, "description", step.description);
        }
        for (int32_t id = 1; id <= kTutorialSteps; ++id) {
            if (seen.count(id) == 0) {
                Problem("tutorial", "step " + std::to_string(id) + " is missing");
            }
        }
    }

    void CheckSettings() {
        const auto& settings = _data.settings;
        // When the block was left out, its fields hold defaults, and judging those would report
        // values that nobody wrote; one message about the missing block replaces them.
        if (!Present("settings.ads_settings")) {
            Problem("settings.ads_settings", "missing");
        } else {
            const auto& ads = settings.adSettings;
            if (ads.dropRewards.empty()) {
                Problem("settings.ads_settings.drop_rewards", "empty, so a drops offer has nothing to pick");
            }
            // Equal timers are allowed and make a fixed wait. The minimum may be 0, because the
            // maximum alone has to reach 1 second below.
            if (ads.minTimer < 0 || ads.maxTimer < ads.minTimer) {
                Problem("settings.ads_settings", "min_timer " + Number(ads.minTimer) + " and max_timer " +
                                                     Number(ads.maxTimer) + " are no range of waits");
            }
            const std::string place = "settings.ads_settings";
            // Teasers with no wait between them would come every frame.
            Within(place, "max_timer", ads.maxTimer, {1, kTimer.high});
            Within(place, "ad_timer", ads.adTimer, {1, kTimer.high});
            Within(place, "worker_cooldown", ads.workerCooldown, kTimer);
            Within(place, "library_cooldown", ads.libraryCooldown, kTimer);
            Within(place, "drop_chance", ads.dropChance, kShare);
            Within(place, "worker_chance", ads.workerChance, kShare);
            Within(place, "worker_chance_popup", ads.workerChancePopup, kShare);
            for (std::size_t i = 0; i < ads.dropRewards.size(); ++i) {
                // An offered reward has to be worth at least 1, so the low end of the general
                // reward range is replaced.
                Within(Indexed(place + ".drop_rewards", i), "drops", static_cast<float>(ads.dropRewards[i]),
                       {1, kReward.high});
            }
        }
        CheckTowerSettings();
        CheckEconomySettings();
        // Just the presence is tested here; CheckEconomySettings judges the values of the same
        // five keys. A missing key would leave a default that could pass there unnoticed.
        for (const char* key :
             {"menu_troops_enabled_at_wave", "menu_towers_enabled_at_wave", "menu_tasks_enabled_at_wave",
              "menu_reward_enabled_at_wave", "menu_library_enabled_at_wave"}) {
            if (!Present(std::string("settings.") + key)) {
                Problem("settings", Quoted(key) + " is missing");
            }
        }
        if (settings.tooltipWorkers.size() != 2) {
            Problem("settings.tooltip_workers", Count(settings.tooltipWorkers.size(), "key") +
                                                    ", two needed (one free worker at most, more)");
        }
        for (std::size_t i = 0; i < settings.tooltipWorkers.size(); ++i) {
            // Looks at whatever keys are there, even when their number is wrong, so a missing
            // translation is still found in the same run.
            NeedsText(Indexed("settings.tooltip_workers", i), "text key", settings.tooltipWorkers[i]);
        }
        NeedsText("settings.tooltip_wave", "text key", settings.tooltipWave);
        NeedsText("settings.tower_sniper_buy_description", "text key", settings.towerSniperBuyDescription);
        NeedsText("settings.tower_gunner_buy_description", "text key", settings.towerGunnerBuyDescription);
        NeedsText("settings.tower_bomber_buy_description", "text key", settings.towerBomberBuyDescription);
        // Waves past the list gain the last entry's walls, which an empty list lacks.
        if (settings.additionalWallsForWaves.empty()) {
            Problem("settings.additional_walls_for_waves", "empty");
        }
        for (std::size_t i = 0; i < settings.additionalWallsForWaves.size(); ++i) {
            Within(Indexed("settings.additional_walls_for_waves", i), "walls",
                   static_cast<float>(settings.additionalWallsForWaves[i]), kWallsPerWave);
        }
    }

    void CheckTowerSettings() {
        const auto& s = _data.settings;
        // Gathers the same five values of the basic tower and the three specialised ones, so one
        // set of limits applies to the four of them.
        struct TowerSet {
            const char* prefix;
            float damage, rof, range, critical, bulletSpeed;
        };
        for (const TowerSet& set : {
                 TowerSet{"tower_", s.towerDamage, s.towerRof, s.towerRange, s.towerCritical,
                          s.towerBulletSpeed},
                 TowerSet{"tower_sniper_", s.towerSniperDamage, s.towerSniperRof, s.towerSniperRange,
                          s.towerSniperCritical, s.towerSniperBulletSpeed},
                 TowerSet{"tower_gunner_", s.towerGunnerDamage, s.towerGunnerRof, s.towerGunnerRange,
                          s.towerGunnerCritical, s.towerGunnerBulletSpeed},
                 TowerSet{"tower_bomber_", s.towerBomberDamage, s.towerBomberRof, s.towerBomberRange,
                          s.towerBomberCritical, s.towerBomberBulletSpeed},
             }) {
            // The prefix rebuilds the key of the document for the message: "tower_sniper_" and
            // "rof" give "tower_sniper_rof".
            std::string prefix = set.prefix;
            // The upper limit is tested separately below, so a damage of 0 gives this message
            // alone.
            if (!(set.damage > 0)) {
                // A tower that deals nothing can never end a wave.
                Problem("settings", prefix + "damage must be above 0");
            }
            AtMost("settings", prefix + "damage", set.damage, kTowerDamage.high);
            // This is the time between two shots, so a smaller number means a faster tower, and
            // the low end is what limits the rate of fire.
            Within("settings", prefix + "rof", set.rof, kTowerReload);
            Within("settings", prefix + "range", set.range, kTowerRange);
            Within("settings", prefix + "critical", set.critical, kShare);
            Within("settings", prefix + "bullet_speed", set.bulletSpeed, kBulletSpeed);
        }
        Within("settings", "tower_sniper_price", s.towerSniperPrice, kDropPrice);
        Within("settings", "tower_gunner_price", s.towerGunnerPrice, kDropPrice);
        Within("settings", "tower_bomber_price", s.towerBomberPrice, kDropPrice);
        Within("settings", "tower_build", s.buildTower, kBuildWork);
        Within("settings", "hut_build", s.buildHut, kBuildWork);
        Within("settings", "hut_hp", s.hpHut, kHitPoints);
        // A wall may be set to 0 hit points, unlike a hut, which needs at least 1.
        Within("settings", "wall_hp", s.hpWall, {0, kHitPoints.high});
    }

    void CheckEconomySettings() {
        const auto& s = _data.settings;
        Within("settings", "start_bolts", s.startBolts, kStartWallet);
        Within("settings", "start_drops", s.startDrops, kStartWallet);
        // 0 or less keeps the bags for ever.
        AtMost("settings", "bag_dissapear_wave", static_cast<float>(s.bagDissapearWave), kWaveNumber.high);
        Within("settings", "rate_popup_after_wave", static_cast<float>(s.ratePopupAfterWave), kWaveNumber);
        // The low end is raised from 0 to 1, as it is for the duration of the time speed-up below.
        Within("settings", "rate_popup_repeat_if_negative", static_cast<float>(s.ratePopupRepeatIfNegative),
               {1, kWaveNumber.high});
        Within("settings", "time_speed_price", static_cast<float>(s.timeSpeedPrice), kDropPrice);
        Within("settings", "time_speed_duration", static_cast<float>(s.timeSpeedDuration), {1, kTimer.high});
        for (auto [key, wave] : {std::pair{"menu_troops_enabled_at_wave", s.menuTroopsEnabledAtWave},
                                 std::pair{"menu_towers_enabled_at_wave", s.menuTowersEnabledAtWave},
                                 std::pair{"menu_tasks_enabled_at_wave", s.menuTasksEnabledAtWave},
                                 std::pair{"menu_reward_enabled_at_wave", s.menuRewardEnabledAtWave},
                                 std::pair{"menu_library_enabled_at_wave", s.menuLibraryEnabledAtWave}}) {
            // Wave 0 is valid, which leaves a menu unlocked from the first wave index on.
            Within("settings", key, static_cast<float>(wave), kWaveNumber);
        }
    }

    void CheckLanguages() {
        const auto& languages = _data.settings.languages;
        if (languages.size() < kMinLanguages) {
            Problem("settings.languages", Count(languages.size(), "language") + ", at least " +
                                              std::to_string(kMinLanguages) + " needed");
        }
        // Holds each non-empty key once, for the duplicate test and then for the required
        // languages.
        std::set<std::string> keys;
        for (std::size_t i = 0; i < languages.size(); ++i) {
            std::string place = Indexed("settings.languages", i);
            if (languages[i].key.empty()) {
                // A language without a key is left out of the set, so two of them are both
                // reported as having no key and not as duplicates.
                Problem(place, "no key");
            } else if (!keys.insert(languages[i].key).second) {
                Problem(place, "language " + Quoted(languages[i].key) + " is offered twice");
            }
            if (languages[i].name.empty()) {
                Problem(place, "no name");
            }
        }
        // Tested in addition to the count, because six languages can be offered with one of the
        // required ones missing.
        for (auto required : kRequiredLanguages) {
            if (keys.count(std::string(required)) == 0) {
                Problem("settings.languages", Quoted(required) + " is missing");
            }
        }
    }

    void CheckTranslations() {
        // Added after the document's own keys. NeedsTranslation keeps the first place, so a text
        // used by a quest and by the interface is reported with the quest.
        for (auto key : InterfaceTextKeys()) {
            NeedsTranslation(std::string(key), "the interface");
        }
        std::set<std::string> checked;
        for (const auto& language : _data.settings.languages) {
            // Languages without a key and repeated ones were reported by CheckLanguages; skipping
            // them avoids listing the same missing texts twice.
            if (language.key.empty() || !checked.insert(language.key).second) {
                continue;
            }
            auto table = _data.translations.find(language.key);
            if (table == _data.translations.end()) {
                Problem("translations", "no table for " + Quoted(language.key));
                // One message stands for the whole table, instead of one for each text key.
                continue;
            }
            // Starts from the keys that are needed, so a text in the table that nothing refers to
            // is no problem here.
            for (const auto& [key, from] : _textKeys) {
                auto text = table->second.find(key);
                if (text == table->second.end()) {
                    Problem("translations " + Quoted(language.key),
                            Quoted(key) + " is missing (" + from + ")");
                } else if (text->second.empty()) {
                    // An empty text is told apart from a missing one, since the entry exists and
                    // just has to be filled in.
                    Problem("translations " + Quoted(language.key), Quoted(key) + " is empty (" + from + ")");
                }
            }
        }
        CheckPlaceholders();
    }

    // A translation shows the same values as its key. Keys that are names rather than English
    // text ("tutorial1") carry no places of their own; the English text shows which they need.
    void CheckPlaceholders() {
        auto english = _data.translations.find("en");
        // Goes through the tables themselves, so texts that no check asked for and languages that
        // are not offered are looked at too.
        for (const auto& [language, table] : _data.translations) {
            for (const auto& [key, text] : table) {
                auto expected = Placeholders(key);
                // With the key "tutorial1" and the English text "Build {0} huts", the places come
                // from the English text, and a German text without {0} is reported. A key such as
                // "Wave {0}" brings its own, and the English text is measured against it like the
                // others.
                if (expected.empty() && english != _data.translations.end()) {
                    auto englishText = english->second.find(key);
                    if (englishText != english->second.end()) {
                        expected = Placeholders(englishText->second);
                    }
                }
                auto found = Placeholders(text);
                // Compares the sets as a whole, so an additional place is reported just like a
                // lost one.
                if (found != expected) {
                    Problem("translations " + Quoted(language) + " " + Quoted(key),
                            "placeholders " + Listed(found) + " where " + Listed(expected) + " belong");
                }
            }
        }
    }

    // The caller's document, not a copy; CheckGameData builds the checker and runs it within one
    // expression, so the reference holds for that time.
    const GameMasterData& _document;
    const GameData& _data;
    const std::set<std::string>& _presentKeys;
    // Sorted by key, which makes the order of the translation messages the same on each run.
    std::map<std::string, std::string> _textKeys;  // key -> the first place that refers to it
    std::vector<std::string> _problems;
};

// Describes the document in one line for the success message. The number of texts is that of the
// largest table, so tables of different sizes are shown by their maximum.
std::string Summary(const GameMasterData& document) {
    const auto& data = document.gameData;
    std::size_t texts = 0;
    for (const auto& [language, table] : data.translations) {
        texts = std::max(texts, table.size());
    }
    return "version " + std::to_string(document.version) + ", " + std::to_string(data.enemies.size()) +
           " enemies, " + std::to_string(data.waves.size()) + " waves, " +
           std::to_string(data.segments.size()) + " segments, " + std::to_string(data.upgrades.size()) +
           " upgrades, " + std::to_string(data.specialAbilities.size()) + " special abilities, " +
           std::to_string(data.quests.size()) + " quests, " + std::to_string(data.settings.languages.size()) +
           " languages, " + std::to_string(texts) + " texts each";
}

}  // namespace

std::vector<std::string> CheckGameData(std::string_view text) {
    // The keys have to be recorded, because the checks ask the set whether a setting was given;
    // without it they would report present settings as missing.
    auto read = ReadGameData(text, {.recordKeys = true});
    if (!read.data) {
        // Without data there is nothing to check, so the reader's errors take the place of the
        // problems.
        return read.errors;
    }
    return CheckGameData(*read.data, read.presentKeys);
}

std::vector<std::string> CheckGameData(const GameMasterData& document,
                                       const std::set<std::string>& presentKeys, GameDataCheck scope) {
    return GameDataChecker(document, presentKeys).Check(scope);
}

// Returns 0 for a document without problems, 1 when problems were found and 2 when the file could
// not be read at all. Problems go to err and the summary goes to out, each line of a failure
// beginning with the path.
int RunCheckData(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code error;
    // Asked before opening, because on some platforms a folder opens like a file and fails later.
    // The overload with an error code does not throw; a path that does not exist counts as no
    // folder here and is reported by the open below.
    if (std::filesystem::is_directory(path, error)) {
        err << path << ": is a folder, not a game-data document\n";
        return 2;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        err << path << ": cannot be opened\n";
        return 2;
    }
    // One byte past the limit is enough for the reader to refuse an oversized file, and a huge
    // file is never read whole.
    std::string text(kMaxGameDataBytes + 1, '\0');
    // A file shorter than the buffer sets the end and fail flags, which is the normal case, so the
    // test below looks at the bad flag alone.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (file.bad()) {
        err << path << ": cannot be read\n";
        return 2;
    }
    // Cuts the buffer to what was read; the zero bytes left behind it would otherwise be part of
    // the document.
    text.resize(static_cast<std::size_t>(file.gcount()));

    // Read once: the checks and the summary look at the same reading.
    auto read = ReadGameData(text, {.recordKeys = true});
    // Reader errors and check problems are printed the same way, so both end in status 1. The
    // summary below uses the data without asking again, which relies on a reading without data
    // bringing at least one error.
    const auto problems = read.data ? CheckGameData(*read.data, read.presentKeys) : read.errors;
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            err << path << ": " << problem << '\n';
        }
        return 1;
    }
    out << "ok: " << Summary(*read.data) << '\n';
    return 0;
}

}  // namespace morvale
