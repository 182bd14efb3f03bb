/*
 * Holds four things to one another: the catalogue of ids, the helpers that build an id, the sprite
 * functions that return kept strings, and the SVG files on disk. The catalogue is the hub: what
 * the helpers build is looked up in it, and ids and files are matched in both directions. The kept
 * strings are compared with the helpers' text, and their addresses are checked as well. The art
 * itself is read as text for elements the reader lacks and, where SDL_image is built in, drawn to
 * see that something shows.
 */
#include "data/visual_ids.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#ifdef MORVALE_HAVE_SDL_IMAGE
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace morvale::visual_ids {
namespace {

namespace fs = std::filesystem;

// An id is a path relative to this folder, with forward slashes and without the extension.
const fs::path kArtDir = fs::path(MORVALE_SOURCE_DIR) / "assets" / "art";

// A file that cannot be opened gives an empty string, not an error. The callers notice: empty text
// fails the "<svg" check, and the JSON parser throws on it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path ArtFile(const std::string& id) {
    return kArtDir / (id + ".svg");
}

bool InCatalogue(const std::string& id) {
    // Built once, on the first call, since the tests look up ids in long loops.
    static const std::set<std::string> all(AllVisualIds().begin(), AllVisualIds().end());
    return all.count(id) == 1;
}

TEST(VisualIdsTest, CatalogueListsEveryIdOnce) {
    const auto& ids = AllVisualIds();
    // The set drops repeats, so a duplicate id shows as a smaller size.
    std::set<std::string> unique(ids.begin(), ids.end());
    EXPECT_EQ(unique.size(), ids.size());
    for (const auto& id : ids) {
        EXPECT_FALSE(id.empty());
        // ArtFile appends the extension, so an id that carried it would lead to a name ending in
        // ".svg.svg".
        EXPECT_EQ(id.find(".svg"), std::string::npos) << id;
    }
}

TEST(VisualIdsTest, HelpersNameIdsOfTheCatalogue) {
    struct Case {
        std::string id;
        std::string expected;
    };
    // Many rows pin down input outside the usual range. Wall flags are bits, first one lowest: the
    // first and third give 1 + 4 = 5, and mask 19 keeps its low four bits, 3. Frames wrap, so
    // panic frame -1 becomes panic_1. The ring has twelve steps and rounds down: 0.999 * 12 =
    // 11.988 gives 11, so 12 means full. 7 is held at 12, and -1 and NaN give 0. The damaged flag
    // changes an active tower but not a deserted one.
    const Case cases[] = {
        {TowerId(TowerTypes::Sniper, TowerLook::Active), "tower/sniper/active"},
        {TowerId(TowerTypes::Normal, BuildingState::Building, false), "tower/normal/building"},
        {TowerId(TowerTypes::Gunner, BuildingState::Active, true), "tower/gunner/damaged"},
        {TowerId(TowerTypes::Bomber, BuildingState::Deserted, true), "tower/bomber/deserted"},
        {TowerId(TowerTypes::Bomber, BuildingState::Destroyed, false), "building/rubble"},
        {TowerPartId(TowerTypes::Gunner, TowerPart::TopDamaged), "tower/gunner/top_damaged"},
        {HutId(BuildingState::Active, true, false), "hut/open"},
        {HutId(BuildingState::Active, false, true), "hut/damaged"},
        {WallId(true, false, true, false), "wall/join_5"},
        {WallId(19), "wall/join_3"},
        {EnemyId(3, EnemyPose::Move, 3), "enemy/jetman/move_1"},
        {EnemyId(5, EnemyPose::Attack, 0), "enemy/truck/attack_0"},
        {WorkerId(WorkerPose::Walk, 4), "worker/walk_1"},
        {WorkerId(WorkerPose::Panic, -1), "worker/panic_1"},
        {SpotId(5), "spot/destroyed"},
        {SpotId(4), "spot/occupied"},
        {GroundId(2), "ground/ruins"},
        {GroundId(9), "ground/sand"},
        {GroundRowId(1), "ground/row_rocks"},
        {GroundRowId(-1), "ground/row_meadow"},
        {ObstacleId(1, 3), "obstacle/rocks_1"},
        {DecorationId(0, 2), "decoration/meadow_2"},
        {BulletId(TowerTypes::Bomber), "projectile/shell"},
        {ExplosionId(5), "fx/explosion_2"},
        {UpgradeIconId("rate_of_fire"), "Icons/Upgrades/rate_of_fire"},
        {QuestIconId(0), "Icons/Quests/achivement_0"},
        {QuestIconId(40), "Icons/Quests/achivement_8"},
        {SpecIconId(TowerTypes::Sniper), "ui/spec_sniper"},
        {EnemyId(1, EnemyPose::Hit, 0), "enemy/meatball/hit_0"},
        {ProgressRingId(0.0f), "marker/progress_ring_0"},
        {ProgressRingId(0.999f), "marker/progress_ring_11"},
        {ProgressRingId(0.5f), "marker/progress_ring_6"},
        {ProgressRingId(1.0f), "marker/progress_ring_12"},
        {ProgressRingId(7.0f), "marker/progress_ring_12"},
        {ProgressRingId(-1.0f), "marker/progress_ring_0"},
        {ProgressRingId(std::nanf("")), "marker/progress_ring_0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, c.expected);
        // The text alone could match a misspelt expectation; the lookup shows that the catalogue
        // lists it too.
        EXPECT_TRUE(InCatalogue(c.id)) << c.id;
    }
    // Unlike the ground or spot helpers, this one has no fallback for an unknown number: callers
    // get an empty string, which is never a catalogue id.
    EXPECT_TRUE(EnemyId(0).empty());
    EXPECT_TRUE(EnemyId(6).empty());
}

TEST(VisualIdsTest, KeptSpritesNameWhatTheHelpersName) {
    // The ranges start below zero and run on past the named values, so the fallbacks of both
    // functions must agree too.
    for (int type = -1; type <= 4; ++type) {
        for (int state = -1; state <= 4; ++state) {
            for (bool flag : {false, true}) {
                const auto towerType = static_cast<TowerTypes>(type);
                const auto buildingState = static_cast<BuildingState>(state);
                EXPECT_EQ(TowerSprite(towerType, buildingState, flag),
                          TowerId(towerType, buildingState, flag));
                for (bool door : {false, true}) {
                    EXPECT_EQ(HutSprite(buildingState, door, flag), HutId(buildingState, door, flag));
                }
            }
        }
    }
    for (int status = -1; status <= 6; ++status) {
        EXPECT_EQ(SpotSprite(status), SpotId(status));
    }
    // Panic is taken as the last pose; one added after it would not be covered by this loop.
    for (int pose = 0; pose <= static_cast<int>(WorkerPose::Panic); ++pose) {
        // Negative frames and frames past the end must wrap alike in both functions.
        for (int frame = -4; frame <= 7; ++frame) {
            EXPECT_EQ(WorkerSprite(static_cast<WorkerPose>(pose), frame),
                      WorkerId(static_cast<WorkerPose>(pose), frame));
        }
    }
    // Runs one mask past either end of the table.
    for (int mask = -1; mask <= kWallMaskCount; ++mask) {
        EXPECT_EQ(WallSprite(mask), WallId(mask));
    }
    EXPECT_EQ(WallDestroyedSprite(), kWallDestroyed);
}

// A look tells an unchanged sprite by the kept string's address: the same text must always come
// back at the same address, inside the tables and outside them (values no enumeration names).
TEST(VisualIdsTest, AKeptSpriteAlwaysComesBackAtTheSameAddress) {
    const auto unknownType = static_cast<TowerTypes>(9);
    const auto unknownState = static_cast<BuildingState>(7);
    const std::string* outside = &TowerSprite(unknownType, BuildingState::Active, false);
    const std::string* inside = &TowerSprite(TowerTypes::Sniper, BuildingState::Active, true);
    // Asks for a second unknown tower between two requests for the first. If all unknown values
    // shared one slot, this call would overwrite it and the addresses would match.
    EXPECT_NE(&TowerSprite(unknownType, unknownState, true), outside);
    EXPECT_EQ(&TowerSprite(unknownType, BuildingState::Active, false), outside);
    // The text behind the first address must also have survived the other request.
    EXPECT_EQ(*outside, TowerId(unknownType, BuildingState::Active, false));
    EXPECT_EQ(&TowerSprite(TowerTypes::Sniper, BuildingState::Active, true), inside);
    const std::string* hut = &HutSprite(unknownState, true, false);
    EXPECT_NE(&HutSprite(unknownState, false, true), hut);
    EXPECT_EQ(&HutSprite(unknownState, true, false), hut);
    EXPECT_EQ(*hut, HutId(unknownState, true, false));
    const auto unknownPose = static_cast<WorkerPose>(11);
    // An unknown pose has one frame: every frame names the same text.
    EXPECT_EQ(&WorkerSprite(unknownPose, 1), &WorkerSprite(unknownPose, 2));
    EXPECT_EQ(WorkerSprite(unknownPose, 1), WorkerId(unknownPose, 1));
    // The mask wraps before the lookup, so both calls reach the same entry.
    EXPECT_EQ(&WallSprite(3), &WallSprite(3 + kWallMaskCount));
}

TEST(VisualIdsTest, EveryIdHasAFileAndEveryFileAnId) {
    for (const auto& id : AllVisualIds()) {
        EXPECT_TRUE(fs::is_regular_file(ArtFile(id))) << "no art for " << id;
    }
    // The other direction: a drawing that no id names would never be shown. Files of other types
    // are ignored.
    for (const auto& entry : fs::recursive_directory_iterator(kArtDir)) {
        if (entry.is_regular_file() && entry.path().extension() == ".svg") {
            // Turns a path back into an id, so "tower/sniper/active.svg" under the art folder
            // becomes "tower/sniper/active". generic_string keeps the forward slashes on every
            // platform, as the ids have them.
            std::string id = fs::relative(entry.path(), kArtDir).replace_extension("").generic_string();
            EXPECT_TRUE(InCatalogue(id)) << entry.path() << " is not in the catalogue";
        }
    }
}

// The icons the game data names are looked up by path; a new upgrade or a longer quest needs
// its icon drawn.
TEST(VisualIdsTest, GameDataIconsAreInTheCatalogue) {
    auto doc = nlohmann::json::parse(ReadFile(fs::path(MORVALE_SOURCE_DIR) / "assets" / "data.json"));
    const auto& data = doc.at("game_data");
    for (const char* list : {"upgrades", "special_abilities"}) {
        for (const auto& entry : data.at(list)) {
            // An entry without an icon reads as empty and is skipped; only a named icon must
            // exist.
            std::string icon = entry.value("icon", "");
            if (!icon.empty()) {
                EXPECT_TRUE(InCatalogue(UpgradeIconId(icon))) << icon;
            }
        }
    }
    for (const auto& quest : data.at("quests")) {
        // With more steps than icons, some steps of a quest would have to share one.
        EXPECT_LE(quest.at("steps").size(), static_cast<size_t>(kQuestIconCount)) << quest.at("id");
    }
}

// Our SVG reader knows shapes, paths and gradients only: what it does not know would be dropped
// without a word.
TEST(VisualIdsTest, ArtUsesOnlyWhatTheReaderKnows) {
    // A plain text search, so these words count even inside an SVG comment.
    const char* unknown[] = {"<text",     "<filter", "<style", "style=",   "<use",
                             "<clipPath", "<mask",   "<image", "<pattern", "filter="};
    for (const auto& id : AllVisualIds()) {
        std::string text = ReadFile(ArtFile(id));
        // Searching backwards from position 0 tests the very start only, so nothing may stand
        // before the tag, not even an XML declaration.
        EXPECT_EQ(text.rfind("<svg", 0), 0u) << id;
        EXPECT_NE(text.find("viewBox="), std::string::npos) << id;
        for (const char* word : unknown) {
            EXPECT_EQ(text.find(word), std::string::npos) << id << " uses " << word;
        }
    }
}

#ifdef MORVALE_HAVE_SDL_IMAGE
bool HasVisiblePixels(SDL_Surface* surface) {
    // RGBA32 fixes the byte order in memory whatever the machine's endianness, so alpha is always
    // the fourth byte. If the conversion fails, the picture counts as empty.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    bool visible = false;
    for (int y = 0; y < rgba->h && !visible; ++y) {
        // Rows are pitch bytes apart, which may be more than width * 4 because of padding.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && !visible; ++x) {
            // Alpha runs to 255; 8 or less is too faint to count as drawn.
            visible = row[x * 4 + 3] > 8;
        }
    }
    // Frees the converted copy only; the surface passed in stays with the caller.
    SDL_FreeSurface(rgba);
    return visible;
}

TEST(VisualIdsTest, EveryFileRasterisesIntoAPicture) {
    for (const auto& id : AllVisualIds()) {
        std::string text = ReadFile(ArtFile(id));
        // The stream reads straight from the string without copying it, so text must outlive rw.
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        ASSERT_NE(rw, nullptr);
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, 64, 64);
        // The loader leaves the stream open. It is closed before the assertion below, which would
        // otherwise return from the test without releasing it.
        SDL_RWclose(rw);
        ASSERT_NE(surface, nullptr) << id << ": " << IMG_GetError();
        EXPECT_TRUE(HasVisiblePixels(surface)) << id << " comes out empty";
        SDL_FreeSurface(surface);
    }
}
#endif

}  // namespace
}  // namespace morvale::visual_ids
