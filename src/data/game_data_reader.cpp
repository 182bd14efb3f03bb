/*
 * Turns the text of a game-data document into a GameMasterData, or into a list of messages saying
 * why not. The text passes a size test and a nesting test before nlohmann parses it into a tree.
 * DocumentReader then walks that tree with one Read overload per kind of target: those for objects
 * name the document keys and hand each member back to Read, so the recursion follows the types of
 * the members. A Path grows alongside to name the place of a wrong value. Reading goes on after a
 * failure to collect further messages, and the data is handed out only if there are none.
 */
#include "data/game_data_reader.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>

namespace morvale {

namespace {

using Json = nlohmann::json;

// A hostile document could have a wrong value in every one of a million places; the first few
// say enough.
constexpr std::size_t kMaxErrors = 50;

// The nesting of brackets outside strings. Runs before the parser, so no deeply nested text
// ever reaches code that walks the tree by recursion. A string is passed over in one search for
// its closing quote: one after an even run of backslashes (an odd run escapes it).
bool NestedDeeperThan(std::string_view text, int limit) {
    // Counts the brackets open at this point. With a limit of 64, the 64th open bracket passes and
    // the 65th returns true.
    int depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char c = *at++;
        if (c == '"') {
            for (;;) {
                const auto* quote =
                    static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
                // The string runs to the end of the text, so no bracket can follow it; the parser
                // refuses the unclosed string itself.
                if (quote == nullptr) {
                    return false;
                }
                const char* run = quote;
                // Walks back over the backslashes right before the quote, no further than the
                // stretch not yet searched. One backslash makes the quote part of the string and
                // the search goes on; two are an escaped backslash, so the quote closes the
                // string.
                while (run > at && run[-1] == '\\') {
                    --run;
                }
                at = quote + 1;
                if ((quote - run) % 2 == 0) {
                    break;
                }
            }
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets are not counted below zero, or they would hide the depth of
            // the brackets opened after them.
            --depth;
        }
    }
    return false;
}

std::string Described(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::null:
            return "null";
        // Signed, unsigned and floating-point numbers are separate types in nlohmann and share
        // this wording.
        default:
            return "a number";
    }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower accepts only the values of an unsigned char or EOF, so a char that is negative,
        // as in UTF-8 text, has to be cast first.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is the useful part.
std::string WithoutExceptionId(const char* what) {
    // The view points into the exception's own message, so the result is copied into a string that
    // can outlive it. A message without the bracketed prefix comes back whole.
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        auto end = text.find("] ");
        if (end != std::string_view::npos) {
            text.remove_prefix(end + 2);
        }
    }
    return std::string(text);
}

// Where a value sits in the document: the document itself, a field of an object, an element of
// an array or an entry of a map. Spelt out only for a message or the list of keys present, so
// a clean read builds no text for the thousands of values it visits.
class Path {
  public:
    Path() = default;

    // These hold pointers to the parent, the key and the entry name, not copies, so a Path must
    // not outlive them. The readers below keep to this by making each one just for the length of a
    // Read call.
    static Path Field(const Path& object, const char* key) { return Path(&object, key, 0, nullptr); }
    static Path Element(const Path& array, std::size_t index) {
        return Path(&array, nullptr, index, nullptr);
    }
    static Path Entry(const Path& map, const std::string& key) { return Path(&map, nullptr, 0, &key); }

    // "settings.tower_damage", "segments[2].structure[0]", "translations[\"en\"]"; empty for
    // the document. Spelt once, so the places under it build on it.
    const std::string& Text() const {
        // A parent spells itself first and keeps the result, so many wrong elements of one array
        // spell the array's place just once.
        if (_parent != nullptr && !_text) {
            const std::string& text = _parent->Text();
            if (_key != nullptr) {
                _text = text.empty() ? std::string(_key) : text + "." + _key;
            } else if (_entry != nullptr) {
                // Dumping the key as JSON adds the quotes and escapes any quotes inside it, which
                // keeps odd keys readable in a message.
                _text = text + "[" + Json(*_entry).dump() + "]";
            } else {
                _text = text + "[" + std::to_string(_index) + "]";
            }
        }
        return _text ? *_text : Empty();
    }

  private:
    Path(const Path* parent, const char* key, std::size_t index, const std::string* entry)
        : _parent(parent), _key(key), _index(index), _entry(entry) {}

    // At most one of _key and _entry is set. With both null and a parent present, the place is the
    // element at _index; with no parent it is the document.
    const Path* _parent = nullptr;
    const char* _key = nullptr;
    std::size_t _index = 0;
    const std::string* _entry = nullptr;
    mutable std::optional<std::string> _text;

    // Text returns a reference, so the empty text needs an object that outlives the call.
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }
};

class DocumentReader {
  public:
    DocumentReader(bool recordKeys, std::set<std::string>& keys, std::vector<std::string>& errors)
        : _recordKeys(recordKeys), _keys(keys), _errors(errors) {}

    // Each failure is counted, but its place is spelt and its message stored only while the list
    // has room.
    void Fail(const Path& path, const std::string& what) {
        ++_failures;
        if (_errors.size() < kMaxErrors) {
            const std::string& place = path.Text();
            _errors.push_back((place.empty() ? std::string("the document") : place) + ": " + what);
        }
    }

    // Belongs after the whole walk, once. With 53 failures the list holds 50 messages and gains
    // "... and 3 more wrong values". The subtraction relies on the list having been empty when
    // reading began.
    void Finish() {
        if (_failures > _errors.size()) {
            _errors.push_back("... and " + std::to_string(_failures - _errors.size()) + " more wrong values");
        }
    }

    void Record(const Path& path) {
        if (_recordKeys) {
            _keys.insert(path.Text());
        }
    }

    // Unsigned is tested first because nlohmann's is_number_integer is also true for unsigned
    // values, and a large one would not fit int64_t. Any 64-bit integer lies within the float
    // range, so the two integer branches cannot fail, though precision may be lost: 16777217
    // becomes 16777216.
    void Read(const Json& value, const Path& path, float& out) {
        if (value.is_number_unsigned()) {
            out = static_cast<float>(value.get<uint64_t>());
        } else if (value.is_number_integer()) {
            out = static_cast<float>(value.get<int64_t>());
        } else if (value.is_number_float()) {
            // The negated comparison below also turns away NaN, which compares false with
            // everything. 1e39 fails it, since the largest float is about 3.4e38.
            double number = value.get<double>();
            // Converting a double outside the float range is undefined, not just imprecise.
            if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
                Fail(path, "the number " + value.dump() + " does not fit a 32-bit float");
                return;
            }
            out = static_cast<float>(number);
        } else {
            Fail(path, "expected a number, found " + Described(value));
        }
    }

    // A failed read leaves out as it was. The branches follow how nlohmann stores a parsed number:
    // 7 as unsigned, -7 as signed, 7.0 as floating point.
    void Read(const Json& value, const Path& path, int32_t& out) {
        constexpr auto kMin = std::numeric_limits<int32_t>::min();
        constexpr auto kMax = std::numeric_limits<int32_t>::max();
        if (value.is_number_unsigned()) {
            auto number = value.get<uint64_t>();
            // Compared as unsigned 64-bit, so 2147483647 passes, 2147483648 is refused, and
            // nothing wraps before the test.
            if (number > static_cast<uint64_t>(kMax)) {
                Fail(path, "the integer " + value.dump() + " does not fit 32 bits");
                return;
            }
            out = static_cast<int32_t>(number);
        } else if (value.is_number_integer()) {
            auto number = value.get<int64_t>();
            if (number < kMin || number > kMax) {
                Fail(path, "the integer " + value.dump() + " does not fit 32 bits");
                return;
            }
            out = static_cast<int32_t>(number);
        } else if (value.is_number_float()) {
            // A fraction is refused before the range is looked at. 3e9 is whole but too large, and
            // has to be caught before the cast, because converting an out-of-range double to
            // int32_t is undefined.
            double number = value.get<double>();
            if (std::trunc(number) != number) {
                Fail(path, "expected an integer, found " + value.dump());
                return;
            }
            if (number < kMin || number > kMax) {
                Fail(path, "the integer " + value.dump() + " does not fit 32 bits");
                return;
            }
            out = static_cast<int32_t>(number);
        } else {
            Fail(path, "expected an integer, found " + Described(value));
        }
    }

    void Read(const Json& value, const Path& path, std::string& out) {
        if (!value.is_string()) {
            Fail(path, "expected a string, found " + Described(value));
            return;
        }
        // get_ref throws when the type does not match, which the test above rules out.
        out = value.get_ref<const std::string&>();
    }

    void Read(const Json& value, const Path& path, TileType& out) {
        if (value.is_string()) {
            const auto& name = value.get_ref<const std::string&>();
            // Names are matched whole, without trimming: "spot" is found, " spot" is not.
            for (auto [tileName, tile] : kTileNames) {
                if (EqualsIgnoringCase(name, tileName)) {
                    out = tile;
                    return;
                }
            }
            Fail(path, "unknown tile " + value.dump());
            return;
        }
        if (!value.is_number()) {
            Fail(path, "expected a tile number or name, found " + Described(value));
            return;
        }
        int32_t number = 0;
        // The integer overload reports its own errors, so a change in the count means this value
        // already has its message. The length of the error list would not do for this test, as it
        // stops growing at kMaxErrors.
        std::size_t failuresBefore = _failures;
        Read(value, path, number);
        if (_failures != failuresBefore) {
            return;
        }
        // Tested before the cast, so 3 or -1 gets a message instead of being turned into a tile.
        if (number < 0 || number > 2) {
            Fail(path, "unknown tile " + value.dump());
            return;
        }
        out = static_cast<TileType>(number);
    }

    // Replaces the member's default list: an empty array in the document gives an empty list,
    // while a missing key keeps the default. An element that fails stays in the list, so the
    // places of later elements still match the document.
    template <class T>
    void Read(const Json& value, const Path& path, std::vector<T>& out) {
        if (!value.is_array()) {
            Fail(path, "expected an array, found " + Described(value));
            return;
        }
        out.clear();
        out.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            // The element is made with its defaults first, so keys its object lacks keep those.
            // The overload that fills it depends on T.
            out.emplace_back();
            Read(value[i], Path::Element(path, i), out.back());
        }
    }

    // Drops the default entries as the list overload does, but only once the value is known to be
    // an object. Each entry is created by out[key] and then filled by the overload for T, so a
    // table of tables would pass through here twice.
    template <class T, class Compare>
    void Read(const Json& value, const Path& path, std::map<std::string, T, Compare>& out) {
        if (!value.is_object()) {
            Fail(path, "expected an object, found " + Described(value));
            return;
        }
        out.clear();
        for (const auto& [key, entry] : value.items()) {
            Read(entry, Path::Entry(path, key), out[key]);
        }
    }

    // The pattern for the object overloads below: Fields tests that the value is an object, and
    // each call after it fills one member. The order of the calls affects only the order of the
    // messages, not the data.
    void Read(const Json& value, const Path& path, GameMasterData& out) {
        auto field = Fields(value, path);
        field("version", out.version);
        field("game_data", out.gameData);
    }

    // Key and member names differ in places, such as "tutorial" and tutorialData. A key has to
    // match the document letter for letter: one that is not found leaves the default without a
    // message.
    void Read(const Json& value, const Path& path, GameData& out) {
        auto field = Fields(value, path);
        field("settings", out.settings);
        field("enemies", out.enemies);
        field("upgrades", out.upgrades);
        field("segments", out.segments);
        field("waves", out.waves);
        field("destroy_spots", out.waveDestroySpots);
        field("upgrade_bolts", out.upgradeBolts);
        field("upgrade_drops", out.upgradeDrops);
        field("upgrade_badges", out.upgradeBadges);
        field("daily_rewards", out.dailyRewards);
        field("badges_goal", out.badgesGoal);
        field("special_abilities", out.specialAbilities);
        field("quests", out.quests);
        field("tutorial", out.tutorialData);
        field("translations", out.translations);
    }

    void Read(const Json& value, const Path& path, SettingsData& out) {
        auto field = Fields(value, path);
        field("start_bolts", out.startBolts);
        field("start_drops", out.startDrops);
        field("tower_build", out.buildTower);
        field("hut_build", out.buildHut);
        field("wall_build", out.buildWall);
        field("hut_hp", out.hpHut);
        field("wall_hp", out.hpWall);
        // the plain tower
        field("tower_damage", out.towerDamage);
        field("tower_rof", out.towerRof);
        field("tower_range", out.towerRange);
        field("tower_critical", out.towerCritical);
        field("tower_bullet_speed", out.towerBulletSpeed);
        // sniper
        field("tower_sniper_damage", out.towerSniperDamage);
        field("tower_sniper_rof", out.towerSniperRof);
        field("tower_sniper_range", out.towerSniperRange);
        field("tower_sniper_price", out.towerSniperPrice);
        field("tower_sniper_critical", out.towerSniperCritical);
        field("tower_sniper_buy_title", out.towerSniperBuyTitle);
        field("tower_sniper_buy_description", out.towerSniperBuyDescription);
        field("tower_sniper_bullet_speed", out.towerSniperBulletSpeed);
        // gunner
        field("tower_gunner_damage", out.towerGunnerDamage);
        field("tower_gunner_rof", out.towerGunnerRof);
        field("tower_gunner_range", out.towerGunnerRange);
        field("tower_gunner_price", out.towerGunnerPrice);
        field("tower_gunner_critical", out.towerGunnerCritical);
        field("tower_gunner_buy_title", out.towerGunnerBuyTitle);
        field("tower_gunner_buy_description", out.towerGunnerBuyDescription);
        field("tower_gunner_bullet_speed", out.towerGunnerBulletSpeed);
        // bomber
        field("tower_bomber_damage", out.towerBomberDamage);
        field("tower_bomber_rof", out.towerBomberRof);
        field("tower_bomber_range", out.towerBomberRange);
        field("tower_bomber_damage_radius", out.towerBomberDamageRadius);
        field("tower_bomber_price", out.towerBomberPrice);
        field("tower_bomber_critical", out.towerBomberCritical);
        field("tower_bomber_buy_title", out.towerBomberBuyTitle);
        field("tower_bomber_buy_description", out.towerBomberBuyDescription);
        field("tower_bomber_bullet_speed", out.towerBomberBulletSpeed);
        // the rest
        field("bag_dissapear_wave", out.bagDissapearWave);
        // Read as an object of its own, so the places of its members start with
        // "game_data.settings.ads_settings".
        field("ads_settings", out.adSettings);
        field("tooltip_workers", out.tooltipWorkers);
        field("tooltip_wave", out.tooltipWave);
        field("rate_popup_after_wave", out.ratePopupAfterWave);
        field("rate_popup_repeat_if_negative", out.ratePopupRepeatIfNegative);
        field("time_speed_price", out.timeSpeedPrice);
        field("time_speed_duration", out.timeSpeedDuration);
        field("additional_walls_for_waves", out.additionalWallsForWaves);
        field("menu_troops_enabled_at_wave", out.menuTroopsEnabledAtWave);
        field("menu_towers_enabled_at_wave", out.menuTowersEnabledAtWave);
        field("menu_tasks_enabled_at_wave", out.menuTasksEnabledAtWave);
        field("menu_reward_enabled_at_wave", out.menuRewardEnabledAtWave);
        field("menu_library_enabled_at_wave", out.menuLibraryEnabledAtWave);
        field("languages", out.languages);
    }

    void Read(const Json& value, const Path& path, AdsSettingsData& out) {
        auto field = Fields(value, path);
        field("min_timer", out.minTimer);
        field("max_timer", out.maxTimer);
        field("ad_timer", out.adTimer);
        field("drop_chance", out.dropChance);
        field("drop_rewards", out.dropRewards);
        field("worker_chance", out.workerChance);
        field("worker_chance_popup", out.workerChancePopup);
        field("worker_cooldown", out.workerCooldown);
        field("library_cooldown", out.libraryCooldown);
    }

    void Read(const Json& value, const Path& path, EnemyData& out) {
        auto field = Fields(value, path);
        field("name", out.name);
        field("health", out.health);
        field("rate", out.rate);
        field("attack_damage", out.attackDamage);
        field("attack_range", out.attackRange);
        field("speed", out.speed);
        field("area_damage", out.areaDamage);
        field("loot_chance", out.lootChance);
        field("loot_drop_chance", out.lootDropChance);
        field("loot_bolt_value_min", out.lootBoltValueMin);
        field("loot_bolt_value_max", out.lootBoltValueMax);
    }

    void Read(const Json& value, const Path& path, SegmentData& out) {
        auto field = Fields(value, path);
        field("segment_id", out.segmentId);
        field("start_at_wave", out.atWave);
        field("unlock_percent", out.unlockedPercent);
        field("structure", out.spots);
    }

    // Only the JSON type and the range of a number are tested here. A step of 0 reads cleanly, and
    // it is CheckGameData that reports it.
    void Read(const Json& value, const Path& path, UpgradeData& out) {
        auto field = Fields(value, path);
        field("id", out.id);
        field("category", out.category);
        field("icon", out.icon);
        field("title", out.title);
        field("currency", out.currency);
        field("bolt_start", out.boltStart);
        field("bolt_step", out.boltStep);
        field("drops_start", out.dropsStart);
        field("drops_step", out.dropsStep);
        field("badges_start", out.badgesStart);
        field("badges_step", out.badgesStep);
        field("start", out.start);
        field("step", out.step);
        field("max", out.max);
    }

    void Read(const Json& value, const Path& path, SpecialAbilityData& out) {
        auto field = Fields(value, path);
        field("id", out.id);
        field("category", out.category);
        field("type", out.type);
        field("title", out.title);
        field("description", out.description);
        field("duration", out.duration);
        field("cooldown", out.cooldown);
        field("modifier", out.modifier);
        field("icon", out.icon);
        field("bolt_start", out.boltStart);
        field("bolt_step", out.boltStep);
        field("drops_start", out.dropsStart);
        field("drops_step", out.dropsStep);
    }

    // The steps are objects inside a list inside an object, giving places such as
    // "game_data.quests[1].steps[0].goal" from a chain of Paths, one for each part.
    void Read(const Json& value, const Path& path, QuestData& out) {
        auto field = Fields(value, path);
        field("id", out.id);
        field("description", out.description);
        field("steps", out.steps);
    }

    void Read(const Json& value, const Path& path, QuestStepData& out) {
        auto field = Fields(value, path);
        field("goal", out.goal);
        field("bolts", out.bolts);
        field("drops", out.drops);
    }

    void Read(const Json& value, const Path& path, DailyRewardData& out) {
        auto field = Fields(value, path);
        field("bolts", out.bolts);
        field("drops", out.drops);
    }

    void Read(const Json& value, const Path& path, TutorialData& out) {
        auto field = Fields(value, path);
        field("id", out.id);
        field("description", out.description);
    }

    void Read(const Json& value, const Path& path, Language& out) {
        auto field = Fields(value, path);
        field("name", out.name);
        field("key", out.key);
    }

  private:
    // Each name stands beside its enum value instead of being indexed by it, so the order of the
    // rows has no effect on what a name reads as.
    static constexpr std::pair<std::string_view, TileType> kTileNames[] = {
        {"Empty", TileType::Empty},
        {"Spot", TileType::Spot},
        {"Obstacle", TileType::Obstacle},
    };

    // The members of one object, each filled from its key when the object has that key.
    class ObjectFields {
      public:
        // A value that is not an object is reported here once. _object then stays null and the
        // calls that follow do nothing, so one wrong value does not give a message for each
        // member.
        ObjectFields(DocumentReader& reader, const Json& value, const Path& path)
            : _reader(reader), _path(path) {
            if (value.is_object()) {
                _object = &value;
            } else {
                reader.Fail(path, "expected an object, found " + Described(value));
            }
        }

        template <class T>
        ObjectFields& operator()(const char* key, T& member) {
            if (_object == nullptr) {
                return *this;
            }
            auto found = _object->find(key);
            // null is treated as a missing key, so it is not recorded as present either.
            if (found == _object->end() || found->is_null()) {
                return *this;
            }
            // A named local, since Record and Read both use it and text spelt for the first is
            // kept for the second. It also outlives the Paths made beneath it, which point to it.
            const Path place = Path::Field(_path, key);
            // Comes before the read, so a key with a wrong value is recorded too.
            _reader.Record(place);
            // The type of the member picks the overload. Giving a member a type not yet handled
            // needs a new Read, while the lists of keys stay as they are.
            _reader.Read(*found, place, member);
            return *this;
        }

      private:
        DocumentReader& _reader;
        // Refers to the Path that the object overload received as a parameter, which outlives this
        // helper.
        const Path& _path;
        const Json* _object = nullptr;
    };

    ObjectFields Fields(const Json& value, const Path& path) { return ObjectFields(*this, value, path); }

    bool _recordKeys;
    std::set<std::string>& _keys;
    std::vector<std::string>& _errors;
    // Can run past the number of stored messages; Finish reports the difference.
    std::size_t _failures = 0;
};

}  // namespace

GameDataReadResult ReadGameData(std::string_view text, const GameDataReadOptions& options) {
    GameDataReadResult result;
    // Size comes first because it is known at once, while the nesting test scans the text. A text
    // of exactly kMaxGameDataBytes is accepted.
    if (text.size() > kMaxGameDataBytes) {
        result.errors.push_back("the document is larger than " + std::to_string(kMaxGameDataBytes) +
                                " bytes");
        return result;
    }
    if (!options.builtIn && NestedDeeperThan(text, kMaxGameDataDepth)) {
        result.errors.push_back("the document is nested deeper than " + std::to_string(kMaxGameDataDepth) +
                                " levels");
        return result;
    }
    try {
        // Throws on malformed text, including anything but whitespace after the document's value;
        // the handler below turns that into a message.
        Json document = Json::parse(text.begin(), text.end());
        // Filled apart from the result, so a document that fails halfway leaves no half-read data
        // in it.
        GameMasterData data;
        DocumentReader reader(options.recordKeys, result.presentKeys, result.errors);
        // The temporary Path stands for the document and lives until this whole call ends, as the
        // Paths beneath it need.
        reader.Read(document, Path(), data);
        reader.Finish();
        // One wrong value anywhere leaves data unset. The recorded keys stay in the result either
        // way.
        if (result.errors.empty()) {
            result.data = std::move(data);
        }
    } catch (const Json::exception& e) {
        result.errors.push_back("not JSON: " + WithoutExceptionId(e.what()));
    } catch (const std::bad_alloc&) {
        // Memory ran out during parsing or the walk, so what was gathered covers only part of the
        // document and is dropped. Clearing also gives memory back before the new message is
        // added.
        result.errors.clear();
        result.presentKeys.clear();
        result.errors.push_back("the document is too large to read");
    }
    return result;
}

}  // namespace morvale
