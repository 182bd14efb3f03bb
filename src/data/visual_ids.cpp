/*
 * Builds the text ids under which pictures are known, from game values such as type, state, pose
 * and frame. The Id functions make a new string on each call and fold, clamp or replace values
 * that are out of range. The Sprite functions give the same ids as references into tables filled
 * once from the Id functions, so repeated lookups inside the tables build no strings. AllVisualIds
 * lists the catalogue, which is put together from the fixed constants and the same Id functions,
 * so a change to an id's form reaches the tables and the catalogue together.
 */
#include "data/visual_ids.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

namespace morvale::visual_ids {

namespace {

// The position is the template number: 0 is meadow, 1 rocks, 2 ruins. Raising the count without
// adding a name would leave an empty one at the end.
constexpr std::array<std::string_view, kSegmentTemplateCount> kTemplateNames = {"meadow", "rocks", "ruins"};
// TowerSprite takes its number of types from this list and casts 0 to 3 back to a type, so the
// enumeration must stay numbered from 0 without gaps.
constexpr std::array<TowerTypes, 4> kTowerTypes = {TowerTypes::Normal, TowerTypes::Sniper, TowerTypes::Gunner,
                                                   TowerTypes::Bomber};
constexpr std::array<TowerLook, 4> kTowerLooks = {TowerLook::Building, TowerLook::Active, TowerLook::Deserted,
                                                  TowerLook::Damaged};
constexpr std::array<TowerPart, 4> kTowerParts = {TowerPart::Bottom, TowerPart::BottomDamaged, TowerPart::Top,
                                                  TowerPart::TopDamaged};
// WorkerSprite takes its number of rows from this list, so a new pose has to be added here as well
// as in WorkerPoseName and WorkerFrameCount.
constexpr std::array<WorkerPose, 7> kWorkerPoses = {WorkerPose::Idle,  WorkerPose::Walk, WorkerPose::Carry,
                                                    WorkerPose::Build, WorkerPose::Dump, WorkerPose::Loot,
                                                    WorkerPose::Panic};
// The catalogue covers the types from first to last; the range has to match the cases of
// EnemyKindName.
constexpr int kFirstEnemyType = 1;
constexpr int kLastEnemyType = 5;

// A frame number folded into [0, count).
int WrapFrame(int frame, int count) {
    // Also keeps the remainder below from dividing by zero.
    if (count <= 0) {
        return 0;
    }
    // The remainder takes the sign of the frame, so negatives need the count added: with 3 frames,
    // 7 gives 1, while -1 gives -1 and then 2.
    int wrapped = frame % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

std::string Join(std::string_view a, std::string_view b) {
    std::string id(a);
    id += b;
    return id;
}

// The one kept string of an id outside the tables (values no enumeration names): made on the
// first ask, never moved or changed.
const std::string& Kept(std::string id) {
    static std::unordered_set<std::string> kept;
    // insert() points to the equal string already there, or to the new one. The set's nodes stay
    // in place when it grows, so references handed out earlier remain good.
    return *kept.insert(std::move(id)).first;
}

// For group "obstacle", template 1, variant 5 and a count of 3 the result is "obstacle/rocks_2".
std::string VariantId(std::string_view group, int segmentTemplate, int variant, int count) {
    std::string id(group);
    id += '/';
    id += SegmentTemplateName(segmentTemplate);
    id += '_';
    id += std::to_string(WrapFrame(variant, count));
    return id;
}

// The last return serves a value cast from outside the enumeration. With no default in the switch,
// a compiler can warn when a new look is not handled.
std::string_view TowerLookName(TowerLook look) {
    switch (look) {
        case TowerLook::Building:
            return "building";
        case TowerLook::Active:
            return "active";
        case TowerLook::Deserted:
            return "deserted";
        case TowerLook::Damaged:
            return "damaged";
    }
    return "active";
}

std::string_view TowerPartName(TowerPart part) {
    switch (part) {
        case TowerPart::Bottom:
            return "bottom";
        case TowerPart::BottomDamaged:
            return "bottom_damaged";
        case TowerPart::Top:
            return "top";
        case TowerPart::TopDamaged:
            return "top_damaged";
    }
    return "bottom";
}

// Where an id depends on a value, the loops call the public Id function instead of spelling the
// text again. Loop limits are the same counts the Id functions wrap by, so no frame or variant is
// folded onto an earlier one and listed twice.
std::vector<std::string> BuildCatalogue() {
    std::vector<std::string> ids;
    // emplace_back is needed here, since a string_view does not turn into a string implicitly.
    auto add = [&ids](std::string_view id) { ids.emplace_back(id); };

    for (auto id : {kGroundSand, kGroundMeadow, kGroundRocks, kGroundRuins, kGroundRowMeadow, kGroundRowRocks,
                    kGroundRowRuins, kGroundEdgeLeft, kGroundEdgeRight, kGroundBaseLine, kGroundLocked,
                    kSpotFree, kSpotOccupied, kSpotDestroyed}) {
        add(id);
    }
    for (int t = 0; t < kSegmentTemplateCount; ++t) {
        for (int v = 0; v < kObstacleVariants; ++v) {
            add(ObstacleId(t, v));
        }
        for (int v = 0; v < kDecorationVariants; ++v) {
            add(DecorationId(t, v));
        }
    }
    for (TowerTypes type : kTowerTypes) {
        for (TowerLook look : kTowerLooks) {
            add(TowerId(type, look));
        }
        for (TowerPart part : kTowerParts) {
            add(TowerPartId(type, part));
        }
    }
    for (auto id : {kTowerRange, kTowerSpecialReady, kTowerSpecialActive, kHutBuilding, kHutOpen, kHutClosed,
                    kHutDamaged}) {
        add(id);
    }
    // Runs up to and including the last step, so there is one ring more than there are steps: the
    // empty one.
    for (int n = 0; n <= kProgressRingSteps; ++n) {
        // The cast keeps the division from being a whole-number one, which would give 0 for each n
        // below the last.
        add(ProgressRingId(static_cast<float>(n) / kProgressRingSteps));
    }
    for (auto id : {kBarBack, kBarHealth, kBarEnemy, kBarProgress, kSelection}) {
        add(id);
    }
    for (int mask = 0; mask < kWallMaskCount; ++mask) {
        add(WallId(mask));
    }
    for (auto id : {kWallCracks, kWallDestroyed, kBuildingRubble, kBuildingDeleteButton}) {
        add(id);
    }
    for (int type = kFirstEnemyType; type <= kLastEnemyType; ++type) {
        for (int f = 0; f < kEnemyMoveFrames; ++f) {
            add(EnemyId(type, EnemyPose::Move, f));
        }
        for (int f = 0; f < kEnemyAttackFrames; ++f) {
            add(EnemyId(type, EnemyPose::Attack, f));
        }
        for (int f = 0; f < kEnemyHitFrames; ++f) {
            add(EnemyId(type, EnemyPose::Hit, f));
        }
    }
    // The flight mark is shared, so the loop leaves it out and it is added once afterwards. Type 3
    // is the one skipped.
    for (int type = kFirstEnemyType; type <= kLastEnemyType; ++type) {
        if (RouteMarkId(type) != kRouteFlight) {
            add(RouteMarkId(type));
        }
    }
    add(kRouteFlight);
    add(kRouteTarget);
    add(kBossBomber);
    add(kBossBomberFrame1);
    for (WorkerPose pose : kWorkerPoses) {
        // Each pose has its own number of frames; going further would wrap and list the first
        // frame again.
        for (int f = 0; f < WorkerFrameCount(pose); ++f) {
            add(WorkerId(pose, f));
        }
    }
    for (auto id : {kBulletNormal, kBulletSniper, kBulletGunner, kShell, kJetPackBomb, kTruckShell, kNuke,
                    kNukeShadow}) {
        add(id);
    }
    for (int f = 0; f < kExplosionFrames; ++f) {
        add(ExplosionId(f));
    }
    for (auto id : {kNukeBlast, kMuzzleFlash, kHitSpark, kSmoke0, kSmoke1, kDust, kJetFlame, kFire,
                    kDeathPuff, kBagAppear, kBagGlow, kLootBagBolts, kLootBagDrops, kCoinIndicator,
                    kCriticalIndicator, kSandStorm0, kSandStorm1}) {
        add(id);
    }
    for (auto id : kNumberGlyphs) {
        add(id);
    }
    for (auto id : {kNumberPlus, kNumberThousands, kRubbleChunk}) {
        add(id);
    }
    // An icon added to UpgradeIconNames gets into the catalogue through this loop.
    for (auto icon : UpgradeIconNames()) {
        add(UpgradeIconId(icon));
    }
    for (int i = 0; i < kQuestIconCount; ++i) {
        add(QuestIconId(i));
    }
    for (auto id :
         {kUiBolt,       kUiDrop,         kUiBadge,      kUiTimeBoost,   kUiWorker,      kUiWallStock,
          kUiBuildTower, kUiBuildHut,     kUiBuildWall,  kUiDelete,      kUiSpecBasic,   kUiSpecSniper,
          kUiSpecGunner, kUiSpecBomber,   kUiFaceNormal, kUiFaceAngry,   kUiFacePanic,   kUiPointer,
          kUiLock,       kUiNotification, kUiCheck,      kUiClose,       kUiPlus,        kUiMinus,
          kUiArrow,      kUiSettings,     kUiStartWave,  kUiSpeed,       kUiAd,          kUiLibrary,
          kUiTroops,     kUiTowers,       kUiTasks,      kUiDailyReward, kUiStar,        kUiThreat,
          kUiMusic,      kUiSound,        kUiLanguage,   kUiRange,       kUiPerformance, kUiRoute,
          kUiStatistics, kUiSaves,        kMissing}) {
        add(id);
    }
    // The field guide's book, and the way back through its pages.
    for (auto id : {kUiFieldGuide, kUiArrowLeft}) {
        add(id);
    }
    return ids;
}

}  // namespace

std::string_view SegmentTemplateName(int segmentTemplate) {
    // Tested before the cast below, where a negative number would turn into a huge index. Numbers
    // out of range fall back to meadow.
    if (segmentTemplate < 0 || segmentTemplate >= kSegmentTemplateCount) {
        return kTemplateNames[0];
    }
    return kTemplateNames[static_cast<size_t>(segmentTemplate)];
}

// Needs its own range test, since SegmentTemplateName would turn an unknown template into meadow
// and the sand would never be chosen. GroundRowId has no such test, so an unknown template gets
// the meadow row.
std::string GroundId(int segmentTemplate) {
    if (segmentTemplate < 0 || segmentTemplate >= kSegmentTemplateCount) {
        return std::string(kGroundSand);
    }
    return Join("ground/", SegmentTemplateName(segmentTemplate));
}

std::string GroundRowId(int segmentTemplate) {
    return Join("ground/row_", SegmentTemplateName(segmentTemplate));
}

// Each status other than 4 and 5 shares the free spot's id, which is why three entries are enough
// for SpotSprite.
std::string SpotId(int status) {
    switch (status) {
        case 4:
            return std::string(kSpotOccupied);
        case 5:
            return std::string(kSpotDestroyed);
        default:
            return std::string(kSpotFree);
    }
}

std::string ObstacleId(int segmentTemplate, int variant) {
    return VariantId("obstacle", segmentTemplate, variant, kObstacleVariants);
}

std::string DecorationId(int segmentTemplate, int variant) {
    return VariantId("decoration", segmentTemplate, variant, kDecorationVariants);
}

// The category text of the game data is also a part of the tower ids, so changing it there renames
// the pictures asked for here.
std::string_view TowerTypeName(TowerTypes type) {
    return SpecialisationCategory(type);
}

// A sniper with the damaged look gives "tower/sniper/damaged".
std::string TowerId(TowerTypes type, TowerLook look) {
    std::string id = Join("tower/", TowerTypeName(type));
    id += '/';
    id += TowerLookName(look);
    return id;
}

std::string TowerPartId(TowerTypes type, TowerPart part) {
    std::string id = Join("tower/", TowerTypeName(type));
    id += '/';
    id += TowerPartName(part);
    return id;
}

// `damaged` counts only for an active tower; while building or deserted it is ignored. A destroyed
// tower loses its type as well, because the rubble is one picture shared with the huts.
std::string TowerId(TowerTypes type, BuildingState state, bool damaged) {
    switch (state) {
        case BuildingState::Building:
            return TowerId(type, TowerLook::Building);
        case BuildingState::Deserted:
            return TowerId(type, TowerLook::Deserted);
        case BuildingState::Destroyed:
            return std::string(kBuildingRubble);
        case BuildingState::Active:
            break;
    }
    return TowerId(type, damaged ? TowerLook::Damaged : TowerLook::Active);
}

// A deserted hut looks like an active one. Damage goes before the door: a damaged hut gives the
// same id whether its door is open or closed.
std::string HutId(BuildingState state, bool doorOpen, bool damaged) {
    switch (state) {
        case BuildingState::Building:
            return std::string(kHutBuilding);
        case BuildingState::Destroyed:
            return std::string(kBuildingRubble);
        case BuildingState::Active:
        case BuildingState::Deserted:
            break;
    }
    if (damaged) {
        return std::string(kHutDamaged);
    }
    return std::string(doorOpen ? kHutOpen : kHutClosed);
}

std::string ProgressRingId(float fraction) {
    // Not-a-number counts as no progress; a little slack lets n / steps name step n itself.
    float f = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;
    // The cast below cuts off the fraction, so a ring shows the steps completed. With 8 steps,
    // 0.49 gives 3.9201 and ring 3, while 0.5 gives 4.0001 and ring 4.
    float steps = f * kProgressRingSteps + 1e-4f;
    int n = std::clamp(static_cast<int>(steps), 0, kProgressRingSteps);
    return Join("marker/progress_ring_", std::to_string(n));
}

// Keeps only the low bits of the mask, which covers each join only while kWallMaskCount is a power
// of two. With a count of 16, 21 becomes 5 and -1 becomes 15.
std::string WallId(int mask) {
    return Join("wall/join_", std::to_string(mask & (kWallMaskCount - 1)));
}

// Each side adds its own bit, so a wall joined left and up asks for the mask kWallLeft | kWallUp.
std::string WallId(bool left, bool right, bool up, bool down) {
    return WallId((left ? kWallLeft : 0) | (right ? kWallRight : 0) | (up ? kWallUp : 0) |
                  (down ? kWallDown : 0));
}

// An empty name stands for an unknown type, and callers must test for it: EnemyId answers with an
// empty id, RouteMarkId with the flight mark.
std::string_view EnemyKindName(int enemyType) {
    switch (enemyType) {
        case 1:
            return "meatball";
        case 2:
            return "punk";
        case 3:
            return "jetman";
        case 4:
            return "pyroman";
        case 5:
            return "truck";
        default:
            return {};
    }
}

// Type 2 gives "route/punk"; type 3 and unknown types share the flight mark.
std::string RouteMarkId(int enemyType) {
    std::string_view kind = EnemyKindName(enemyType);
    // The jet man flies.
    return kind.empty() || enemyType == 3 ? std::string(kRouteFlight) : Join("route/", kind);
}

// A pose other than Attack and Hit is taken as moving. Type 5 attacking at frame 0 gives
// "enemy/truck/attack_0".
std::string EnemyId(int enemyType, EnemyPose pose, int frame) {
    std::string_view kind = EnemyKindName(enemyType);
    if (kind.empty()) {
        return {};
    }
    std::string id = Join("enemy/", kind);
    if (pose == EnemyPose::Attack) {
        id += "/attack_";
        id += std::to_string(WrapFrame(frame, kEnemyAttackFrames));
    } else if (pose == EnemyPose::Hit) {
        id += "/hit_";
        id += std::to_string(WrapFrame(frame, kEnemyHitFrames));
    } else {
        id += "/move_";
        id += std::to_string(WrapFrame(frame, kEnemyMoveFrames));
    }
    return id;
}

// WorkerId and WorkerSprite wrap by this count. The largest value must not exceed kMostFrames in
// WorkerSprite, or an index would run into the next pose's row.
int WorkerFrameCount(WorkerPose pose) {
    switch (pose) {
        case WorkerPose::Walk:
            return 3;
        case WorkerPose::Carry:
        case WorkerPose::Build:
        case WorkerPose::Panic:
            return 2;
        case WorkerPose::Idle:
        case WorkerPose::Dump:
        case WorkerPose::Loot:
            return 1;
    }
    return 1;
}

std::string_view WorkerPoseName(WorkerPose pose) {
    switch (pose) {
        case WorkerPose::Idle:
            return "idle";
        case WorkerPose::Walk:
            return "walk";
        case WorkerPose::Carry:
            return "carry";
        case WorkerPose::Build:
            return "build";
        case WorkerPose::Dump:
            return "dump";
        case WorkerPose::Loot:
            return "loot";
        case WorkerPose::Panic:
            return "panic";
    }
    return "idle";
}

// The frame may be a counter that keeps running: walking at frame 4 gives "worker/walk_1", and a
// pose with one frame always ends in 0.
std::string WorkerId(WorkerPose pose, int frame) {
    std::string id = Join("worker/", WorkerPoseName(pose));
    id += '_';
    id += std::to_string(WrapFrame(frame, WorkerFrameCount(pose)));
    return id;
}

std::string BulletId(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper:
            return std::string(kBulletSniper);
        case TowerTypes::Gunner:
            return std::string(kBulletGunner);
        case TowerTypes::Bomber:
            return std::string(kShell);
        case TowerTypes::Normal:
            break;
    }
    return std::string(kBulletNormal);
}

std::string ExplosionId(int frame) {
    return Join("fx/explosion_", std::to_string(WrapFrame(frame, kExplosionFrames)));
}

// The views point to literals and the list is static, so both the reference and the names stay
// good after the call.
const std::vector<std::string_view>& UpgradeIconNames() {
    static const std::vector<std::string_view> names = {
        "tower_damage", "rate_of_fire", "tower_range",     "critical_hit",      "tower_hp",
        "workers",      "worker_speed", "worker_capacity", "tower_max_workers", "wall_hp",
        "enemy_bolts",  "hut_capacity", "sniper_rof",      "gunner_rof",        "bomber_rof"};
    return names;
}

// The name is not checked against UpgradeIconNames; an icon not listed there gives an id the
// catalogue does not hold.
std::string UpgradeIconId(std::string_view icon) {
    return Join(kUpgradeIconPath, icon);
}

// Clamps where frames wrap: an index past the end gives the last icon, a negative one the first.
std::string QuestIconId(int iconIndex) {
    int index = std::clamp(iconIndex, 0, kQuestIconCount - 1);
    return Join(kQuestIconPath, std::to_string(index));
}

std::string SpecIconId(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper:
            return std::string(kUiSpecSniper);
        case TowerTypes::Gunner:
            return std::string(kUiSpecGunner);
        case TowerTypes::Bomber:
            return std::string(kUiSpecBomber);
        case TowerTypes::Normal:
            break;
    }
    return std::string(kUiSpecBasic);
}

// The table is filled on the first call, in the order type, state, damage, and the index at the
// end must follow the same order. Type 2, state 3, damaged is (2 * 4 + 3) * 2 + 1 = 23 of 32
// entries. The reference stays good for the rest of the run.
const std::string& TowerSprite(TowerTypes type, BuildingState state, bool damaged) {
    constexpr int kTypes = static_cast<int>(kTowerTypes.size());
    // Has to equal the number of building states, counted from 0; a state beyond it is not in the
    // table and goes through Kept.
    constexpr int kStates = 4;
    static const std::vector<std::string> table = [] {
        std::vector<std::string> ids;
        for (int t = 0; t < kTypes; ++t) {
            for (int s = 0; s < kStates; ++s) {
                for (int d = 0; d < 2; ++d) {
                    ids.push_back(TowerId(static_cast<TowerTypes>(t), static_cast<BuildingState>(s), d == 1));
                }
            }
        }
        return ids;
    }();
    const int t = static_cast<int>(type);
    const int s = static_cast<int>(state);
    // Tests the type and the state separately, because a state too large would otherwise land in
    // the next type's entries.
    if (t < 0 || t >= kTypes || s < 0 || s >= kStates) {
        return Kept(TowerId(type, state, damaged));
    }
    return table[static_cast<size_t>((t * kStates + s) * 2 + (damaged ? 1 : 0))];
}

// Four variants per state: bit 0 is the open door, bit 1 the damage. State 2 with an open door and
// damage is 2 * 4 + 1 + 2 = 11, the place the filling loop gave it.
const std::string& HutSprite(BuildingState state, bool doorOpen, bool damaged) {
    constexpr int kStates = 4;
    static const std::vector<std::string> table = [] {
        std::vector<std::string> ids;
        for (int s = 0; s < kStates; ++s) {
            for (int variant = 0; variant < 4; ++variant) {
                ids.push_back(HutId(static_cast<BuildingState>(s), (variant & 1) != 0, (variant & 2) != 0));
            }
        }
        return ids;
    }();
    const int s = static_cast<int>(state);
    if (s < 0 || s >= kStates) {
        return Kept(HutId(state, doorOpen, damaged));
    }
    return table[static_cast<size_t>(s * 4 + (doorOpen ? 1 : 0) + (damaged ? 2 : 0))];
}

// The table's places 0, 1 and 2 hold the ids of statuses 0, 4 and 5, so the status has to be
// translated before it can be an index.
const std::string& SpotSprite(int status) {
    static const std::array<std::string, 3> table = {SpotId(0), SpotId(4), SpotId(5)};
    return table[status == 4 ? 1 : status == 5 ? 2 : 0];
}

// Each pose gets a row of three entries, whatever its number of frames. A pose with two frames has
// its first id again in the third place, which is never read because the frame is wrapped by the
// pose's own count. Row 2 with two frames at frame 5 is 2 * 3 + 1 = 7.
const std::string& WorkerSprite(WorkerPose pose, int frame) {
    constexpr size_t kPoses = kWorkerPoses.size();
    constexpr int kMostFrames = 3;
    static const std::vector<std::string> table = [] {
        std::vector<std::string> ids;
        for (size_t p = 0; p < kPoses; ++p) {
            for (int f = 0; f < kMostFrames; ++f) {
                ids.push_back(WorkerId(static_cast<WorkerPose>(p), f));
            }
        }
        return ids;
    }();
    // As an unsigned number a negative pose becomes huge, so the one comparison below covers both
    // ends.
    const auto p = static_cast<size_t>(pose);
    if (p >= kPoses) {
        return Kept(WorkerId(pose, frame));
    }
    return table[p * kMostFrames + static_cast<size_t>(WrapFrame(frame, WorkerFrameCount(pose)))];
}

// Folds the mask just as WallId does, so each int finds an entry and Kept is not needed.
const std::string& WallSprite(int mask) {
    static const std::vector<std::string> table = [] {
        std::vector<std::string> ids;
        for (int m = 0; m < kWallMaskCount; ++m) {
            ids.push_back(WallId(m));
        }
        return ids;
    }();
    return table[static_cast<size_t>(mask & (kWallMaskCount - 1))];
}

// Held as a static string because the caller gets a reference, which must not point to a
// temporary.
const std::string& WallDestroyedSprite() {
    static const std::string id(kWallDestroyed);
    return id;
}

// The catalogue is built on the first call and the same list is handed out from then on.
const std::vector<std::string>& AllVisualIds() {
    static const std::vector<std::string> ids = BuildCatalogue();
    return ids;
}

}  // namespace morvale::visual_ids
