#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/building_state.h"
#include "data/tower_types.h"

// The names of every sprite the game shows. A visual id is the path of its SVG file under
// assets/art/ without ".svg"; the renderer finds the pixels, the game only names them. The
// interface icons keep the paths the game data reads them by ("Icons/Upgrades/<icon>",
// "Icons/Quests/achivement_<n>").
namespace morvale::visual_ids {

// ---- Ground: one tile of open ground per segment template, the strip's borders ----------------
inline constexpr std::string_view kGroundSand = "ground/sand";
inline constexpr std::string_view kGroundMeadow = "ground/meadow";
inline constexpr std::string_view kGroundRocks = "ground/rocks";
inline constexpr std::string_view kGroundRuins = "ground/ruins";
inline constexpr std::string_view kGroundEdgeLeft = "ground/edge_left";
inline constexpr std::string_view kGroundEdgeRight = "ground/edge_right";
inline constexpr std::string_view kGroundBaseLine = "ground/base_line";  // the line enemies run for
inline constexpr std::string_view kGroundLocked = "ground/locked";       // veil over a locked row

// The names of the three segment templates, in segment-id order.
inline constexpr int kSegmentTemplateCount = 3;
std::string_view SegmentTemplateName(int segmentTemplate);  // "meadow", "rocks", "ruins"
// Ground tile of a template (out-of-range templates get the plain sand).
std::string GroundId(int segmentTemplate);
// The ground of a whole row of seven tiles (490 × 100), for drawing a segment in one piece:
// "ground/row_<template>" (out-of-range templates get the first).
inline constexpr std::string_view kGroundRowMeadow = "ground/row_meadow";
inline constexpr std::string_view kGroundRowRocks = "ground/row_rocks";
inline constexpr std::string_view kGroundRowRuins = "ground/row_ruins";
std::string GroundRowId(int segmentTemplate);

// ---- Building spots (status 1 free, 4 occupied, 5 destroyed) ----------------------------------
inline constexpr std::string_view kSpotFree = "spot/free";
inline constexpr std::string_view kSpotOccupied = "spot/occupied";
inline constexpr std::string_view kSpotDestroyed = "spot/destroyed";  // the nuke's scorched crater
std::string SpotId(int status);

// ---- Obstacles and decorations, a few looks per segment template ------------------------------
inline constexpr int kObstacleVariants = 2;
inline constexpr int kDecorationVariants = 3;
// "obstacle/<template>_<variant>", "decoration/<template>_<variant>"; the variant wraps around.
std::string ObstacleId(int segmentTemplate, int variant);
std::string DecorationId(int segmentTemplate, int variant);

// ---- Towers -----------------------------------------------------------------------------------
// A whole tower as it stands: "tower/<type>/<look>", type normal, sniper, gunner or bomber.
enum class TowerLook { Building, Active, Deserted, Damaged };
inline constexpr std::string_view kTowerNormalBuilding = "tower/normal/building";
inline constexpr std::string_view kTowerNormalActive = "tower/normal/active";
inline constexpr std::string_view kTowerNormalDeserted = "tower/normal/deserted";
inline constexpr std::string_view kTowerNormalDamaged = "tower/normal/damaged";
inline constexpr std::string_view kTowerSniperBuilding = "tower/sniper/building";
inline constexpr std::string_view kTowerSniperActive = "tower/sniper/active";
inline constexpr std::string_view kTowerSniperDeserted = "tower/sniper/deserted";
inline constexpr std::string_view kTowerSniperDamaged = "tower/sniper/damaged";
inline constexpr std::string_view kTowerGunnerBuilding = "tower/gunner/building";
inline constexpr std::string_view kTowerGunnerActive = "tower/gunner/active";
inline constexpr std::string_view kTowerGunnerDeserted = "tower/gunner/deserted";
inline constexpr std::string_view kTowerGunnerDamaged = "tower/gunner/damaged";
inline constexpr std::string_view kTowerBomberBuilding = "tower/bomber/building";
inline constexpr std::string_view kTowerBomberActive = "tower/bomber/active";
inline constexpr std::string_view kTowerBomberDeserted = "tower/bomber/deserted";
inline constexpr std::string_view kTowerBomberDamaged = "tower/bomber/damaged";

// The two halves of a tower (the base and the turret on it), normal and damaged, drawn on the
// same canvas as the whole tower so that they stack: "tower/<type>/<part>".
enum class TowerPart { Bottom, BottomDamaged, Top, TopDamaged };
inline constexpr std::string_view kTowerNormalBottom = "tower/normal/bottom";
inline constexpr std::string_view kTowerNormalBottomDamaged = "tower/normal/bottom_damaged";
inline constexpr std::string_view kTowerNormalTop = "tower/normal/top";
inline constexpr std::string_view kTowerNormalTopDamaged = "tower/normal/top_damaged";
inline constexpr std::string_view kTowerSniperBottom = "tower/sniper/bottom";
inline constexpr std::string_view kTowerSniperBottomDamaged = "tower/sniper/bottom_damaged";
inline constexpr std::string_view kTowerSniperTop = "tower/sniper/top";
inline constexpr std::string_view kTowerSniperTopDamaged = "tower/sniper/top_damaged";
inline constexpr std::string_view kTowerGunnerBottom = "tower/gunner/bottom";
inline constexpr std::string_view kTowerGunnerBottomDamaged = "tower/gunner/bottom_damaged";
inline constexpr std::string_view kTowerGunnerTop = "tower/gunner/top";
inline constexpr std::string_view kTowerGunnerTopDamaged = "tower/gunner/top_damaged";
inline constexpr std::string_view kTowerBomberBottom = "tower/bomber/bottom";
inline constexpr std::string_view kTowerBomberBottomDamaged = "tower/bomber/bottom_damaged";
inline constexpr std::string_view kTowerBomberTop = "tower/bomber/top";
inline constexpr std::string_view kTowerBomberTopDamaged = "tower/bomber/top_damaged";

inline constexpr std::string_view kTowerRange = "tower/range";                   // range circle
inline constexpr std::string_view kTowerSpecialReady = "tower/special_ready";    // ability ready
inline constexpr std::string_view kTowerSpecialActive = "tower/special_active";  // ability running

std::string_view TowerTypeName(TowerTypes type);  // "normal", "sniper", "gunner", "bomber"
std::string TowerId(TowerTypes type, TowerLook look);
std::string TowerPartId(TowerTypes type, TowerPart part);
// The look of a tower in a building state; `damaged` when its health bar is below 40 %.
// A destroyed tower is rubble.
std::string TowerId(TowerTypes type, BuildingState state, bool damaged);

// ---- Huts ---------------------------------------------------------------------------------------
inline constexpr std::string_view kHutBuilding = "hut/building";
inline constexpr std::string_view kHutOpen = "hut/open";      // door open for workers outside
inline constexpr std::string_view kHutClosed = "hut/closed";  // everyone home, door shut
inline constexpr std::string_view kHutDamaged = "hut/damaged";
std::string HutId(BuildingState state, bool doorOpen, bool damaged);

// ---- Walls: one piece per pattern of wall neighbours --------------------------------------------
inline constexpr int kWallLeft = 1;
inline constexpr int kWallRight = 2;
inline constexpr int kWallUp = 4;
inline constexpr int kWallDown = 8;
inline constexpr int kWallMaskCount = 16;
// "wall/join_<mask>" with mask = the sum of the neighbour bits above (0 … 15).
std::string WallId(int mask);
std::string WallId(bool left, bool right, bool up, bool down);
inline constexpr std::string_view kWallSingle = "wall/join_0";
inline constexpr std::string_view kWallCracks = "wall/cracks";        // over a damaged piece
inline constexpr std::string_view kWallDestroyed = "wall/destroyed";  // fallen stones

// ---- What is left of any destroyed building, and its smoke --------------------------------------
inline constexpr std::string_view kBuildingRubble = "building/rubble";
inline constexpr std::string_view kBuildingDeleteButton = "building/delete";

// ---- World-space markers ----------------------------------------------------------------------------
// A build-progress ring in steps: "marker/progress_ring_<n>", n of kProgressRingSteps filled.
inline constexpr int kProgressRingSteps = 12;
// The ring for a progress 0 … 1, rounded down so that only a finished build shows it full.
std::string ProgressRingId(float fraction);
// Bars over buildings and enemies: the back, and fills to be drawn stretched to the fill amount.
inline constexpr std::string_view kBarBack = "marker/bar_back";
inline constexpr std::string_view kBarHealth = "marker/bar_health";  // a building's health
inline constexpr std::string_view kBarEnemy = "marker/bar_enemy";    // an enemy's health
inline constexpr std::string_view kBarProgress = "marker/bar_progress";
inline constexpr std::string_view kSelection = "marker/selection";  // under a tapped spot

// ---- Enemies: "enemy/<kind>/<pose>_<frame>" -----------------------------------------------------
// Kinds by their enemy-type value: 1 Meatball, 2 Punk, 3 JetMan, 4 Pyroman, 5 Truck.
// Hit is the figure's white silhouette, flashed over it for a moment when a shot lands.
enum class EnemyPose { Move, Attack, Hit };
inline constexpr int kEnemyMoveFrames = 2;
inline constexpr int kEnemyAttackFrames = 1;
inline constexpr int kEnemyHitFrames = 1;
inline constexpr std::string_view kEnemyMeatball = "enemy/meatball/move_0";
inline constexpr std::string_view kEnemyPunk = "enemy/punk/move_0";
inline constexpr std::string_view kEnemyJetMan = "enemy/jetman/move_0";
inline constexpr std::string_view kEnemyPyroman = "enemy/pyroman/move_0";
inline constexpr std::string_view kEnemyTruck = "enemy/truck/move_0";
inline constexpr std::string_view kBossBomber = "enemy/boss_bomber/move_0";
inline constexpr std::string_view kBossBomberFrame1 = "enemy/boss_bomber/move_1";
std::string_view EnemyKindName(int enemyType);  // "meatball" … "truck"; empty when unknown
// The frame wraps around the pose's frame count; an unknown kind gives an empty id.
std::string EnemyId(int enemyType, EnemyPose pose = EnemyPose::Move, int frame = 0);

// ---- The route preview: the coming wave's walk, laid along the way in pieces ------------------
// "route/<kind>": three marks in the kind's accent colour and the shape of its ground mark,
// pointing ahead; the flyers' straight flight is "route/flight" dashes; "route/target" rings
// what the wave will attack.
std::string RouteMarkId(int enemyType);  // the flight's for the jet man
inline constexpr std::string_view kRouteFlight = "route/flight";
inline constexpr std::string_view kRouteTarget = "route/target";

// ---- Workers: "worker/<pose>_<frame>" -----------------------------------------------------------
enum class WorkerPose { Idle, Walk, Carry, Build, Dump, Loot, Panic };
int WorkerFrameCount(WorkerPose pose);
std::string_view WorkerPoseName(WorkerPose pose);  // "idle", "walk", "carry", …
std::string WorkerId(WorkerPose pose, int frame = 0);
inline constexpr std::string_view kWorkerIdle = "worker/idle_0";
inline constexpr std::string_view kWorkerWalk0 = "worker/walk_0";
inline constexpr std::string_view kWorkerWalk1 = "worker/walk_1";
inline constexpr std::string_view kWorkerWalk2 = "worker/walk_2";
inline constexpr std::string_view kWorkerCarry0 = "worker/carry_0";
inline constexpr std::string_view kWorkerCarry1 = "worker/carry_1";
inline constexpr std::string_view kWorkerBuild0 = "worker/build_0";
inline constexpr std::string_view kWorkerBuild1 = "worker/build_1";
inline constexpr std::string_view kWorkerDump = "worker/dump_0";
inline constexpr std::string_view kWorkerLoot = "worker/loot_0";
inline constexpr std::string_view kWorkerPanic0 = "worker/panic_0";
inline constexpr std::string_view kWorkerPanic1 = "worker/panic_1";

// ---- Everything that flies ------------------------------------------------------------------------
inline constexpr std::string_view kBulletNormal = "projectile/bullet_normal";
inline constexpr std::string_view kBulletSniper = "projectile/bullet_sniper";
inline constexpr std::string_view kBulletGunner = "projectile/bullet_gunner";
inline constexpr std::string_view kShell = "projectile/shell";               // the bomber's shell
inline constexpr std::string_view kJetPackBomb = "projectile/jetpack_bomb";  // "ProjectileJetPack"
inline constexpr std::string_view kTruckShell = "projectile/truck_shell";    // "Truck Projectile"
inline constexpr std::string_view kNuke = "projectile/nuke";                 // "NukeBomb"
inline constexpr std::string_view kNukeShadow = "projectile/nuke_shadow";    // target marker
// The projectile a tower of the type fires (the bomber lobs its shell).
std::string BulletId(TowerTypes type);

// ---- Effects --------------------------------------------------------------------------------------
inline constexpr int kExplosionFrames = 3;
inline constexpr std::string_view kExplosion0 = "fx/explosion_0";
inline constexpr std::string_view kExplosion1 = "fx/explosion_1";
inline constexpr std::string_view kExplosion2 = "fx/explosion_2";
std::string ExplosionId(int frame);
inline constexpr std::string_view kNukeBlast = "fx/nuke_blast";
inline constexpr std::string_view kMuzzleFlash = "fx/muzzle_flash";
inline constexpr std::string_view kHitSpark = "fx/hit_spark";
inline constexpr std::string_view kSmoke0 = "fx/smoke_0";
inline constexpr std::string_view kSmoke1 = "fx/smoke_1";
inline constexpr std::string_view kDust = "fx/dust";           // a walking enemy's feet
inline constexpr std::string_view kJetFlame = "fx/jet_flame";  // the jet man's pack
inline constexpr std::string_view kFire = "fx/fire";           // the pyroman's attack
inline constexpr std::string_view kDeathPuff = "fx/death_puff";
inline constexpr std::string_view kBagAppear = "fx/bag_appear";
inline constexpr std::string_view kBagGlow = "fx/bag_glow";

// ---- Loot and floating markers ----------------------------------------------------------------------
inline constexpr std::string_view kLootBagBolts = "loot/bag_bolts";
inline constexpr std::string_view kLootBagDrops = "loot/bag_drops";
inline constexpr std::string_view kCoinIndicator = "indicator/coin";
inline constexpr std::string_view kCriticalIndicator = "indicator/critical";
// The glyphs of floating numbers (damage, bolts): white figures in a dark outline, tinted.
inline constexpr std::string_view kNumberGlyphs[] = {
    "indicator/n0", "indicator/n1", "indicator/n2", "indicator/n3", "indicator/n4",
    "indicator/n5", "indicator/n6", "indicator/n7", "indicator/n8", "indicator/n9"};
inline constexpr std::string_view kNumberPlus = "indicator/plus";
inline constexpr std::string_view kNumberThousands = "indicator/k";
inline constexpr std::string_view kRubbleChunk = "fx/rubble_chunk";  // a destroyed building's burst

// ---- Sand storm (a wide band; two frames that drift) -------------------------------------------------
inline constexpr std::string_view kSandStorm0 = "storm/sand_storm_0";
inline constexpr std::string_view kSandStorm1 = "storm/sand_storm_1";

// ---- Upgrade and special-ability icons, by the game data's "icon" names --------------------------
inline constexpr std::string_view kUpgradeIconPath = "Icons/Upgrades/";
inline constexpr std::string_view kIconTowerDamage = "Icons/Upgrades/tower_damage";
inline constexpr std::string_view kIconRateOfFire = "Icons/Upgrades/rate_of_fire";
inline constexpr std::string_view kIconTowerRange = "Icons/Upgrades/tower_range";
inline constexpr std::string_view kIconCriticalHit = "Icons/Upgrades/critical_hit";
inline constexpr std::string_view kIconTowerHp = "Icons/Upgrades/tower_hp";
inline constexpr std::string_view kIconWorkers = "Icons/Upgrades/workers";
inline constexpr std::string_view kIconWorkerSpeed = "Icons/Upgrades/worker_speed";
inline constexpr std::string_view kIconWorkerCapacity = "Icons/Upgrades/worker_capacity";
inline constexpr std::string_view kIconTowerMaxWorkers = "Icons/Upgrades/tower_max_workers";
inline constexpr std::string_view kIconWallHp = "Icons/Upgrades/wall_hp";
inline constexpr std::string_view kIconEnemyBolts = "Icons/Upgrades/enemy_bolts";
inline constexpr std::string_view kIconHutCapacity = "Icons/Upgrades/hut_capacity";
inline constexpr std::string_view kIconSniperRof = "Icons/Upgrades/sniper_rof";
inline constexpr std::string_view kIconGunnerRof = "Icons/Upgrades/gunner_rof";
inline constexpr std::string_view kIconBomberRof = "Icons/Upgrades/bomber_rof";
// The icon names the catalogue has files for, in the game data's order.
const std::vector<std::string_view>& UpgradeIconNames();
// "Icons/Upgrades/" + icon, as the upgrade popups load it.
std::string UpgradeIconId(std::string_view icon);

// ---- Quest icons, one per stage: "Icons/Quests/achivement_<n>" ----------------------------------------
inline constexpr std::string_view kQuestIconPath = "Icons/Quests/achivement_";
inline constexpr int kQuestIconCount = 9;  // the longest quest has nine steps
std::string QuestIconId(int iconIndex);    // clamped to the icons there are

// ---- Interface icons ---------------------------------------------------------------------------------
inline constexpr std::string_view kUiBolt = "ui/bolt";
inline constexpr std::string_view kUiDrop = "ui/drop";
inline constexpr std::string_view kUiBadge = "ui/badge";
inline constexpr std::string_view kUiTimeBoost = "ui/time_boost";
inline constexpr std::string_view kUiWorker = "ui/worker";
inline constexpr std::string_view kUiWallStock = "ui/wall_stock";
inline constexpr std::string_view kUiBuildTower = "ui/build_tower";
inline constexpr std::string_view kUiBuildHut = "ui/build_hut";
inline constexpr std::string_view kUiBuildWall = "ui/build_wall";
inline constexpr std::string_view kUiDelete = "ui/delete";
inline constexpr std::string_view kUiSpecBasic = "ui/spec_basic";
inline constexpr std::string_view kUiSpecSniper = "ui/spec_sniper";
inline constexpr std::string_view kUiSpecGunner = "ui/spec_gunner";
inline constexpr std::string_view kUiSpecBomber = "ui/spec_bomber";
inline constexpr std::string_view kUiFaceNormal = "ui/face_normal";  // tutorial character
inline constexpr std::string_view kUiFaceAngry = "ui/face_angry";
inline constexpr std::string_view kUiFacePanic = "ui/face_panic";
inline constexpr std::string_view kUiPointer = "ui/pointer";  // tutorial finger
inline constexpr std::string_view kUiLock = "ui/lock";
inline constexpr std::string_view kUiNotification = "ui/notification";
inline constexpr std::string_view kUiCheck = "ui/check";
inline constexpr std::string_view kUiClose = "ui/close";
inline constexpr std::string_view kUiPlus = "ui/plus";
inline constexpr std::string_view kUiMinus = "ui/minus";
inline constexpr std::string_view kUiArrow = "ui/arrow";
inline constexpr std::string_view kUiArrowLeft = "ui/arrow_left";  // back through a list
inline constexpr std::string_view kUiSettings = "ui/settings";
inline constexpr std::string_view kUiStartWave = "ui/start_wave";
inline constexpr std::string_view kUiSpeed = "ui/speed";
inline constexpr std::string_view kUiAd = "ui/ad";
inline constexpr std::string_view kUiLibrary = "ui/library";
inline constexpr std::string_view kUiTroops = "ui/troops";
inline constexpr std::string_view kUiTowers = "ui/towers";
inline constexpr std::string_view kUiTasks = "ui/tasks";
inline constexpr std::string_view kUiFieldGuide = "ui/field_guide";  // the enemies' and towers' book
inline constexpr std::string_view kUiDailyReward = "ui/daily_reward";
inline constexpr std::string_view kUiStar = "ui/star";
inline constexpr std::string_view kUiThreat = "ui/threat";  // skull of the wave's threat
inline constexpr std::string_view kUiMusic = "ui/music";
inline constexpr std::string_view kUiSound = "ui/sound";
inline constexpr std::string_view kUiLanguage = "ui/language";
inline constexpr std::string_view kUiSaves = "ui/saves";              // the kept games to go back to
inline constexpr std::string_view kUiRange = "ui/range";              // show the towers' range
inline constexpr std::string_view kUiPerformance = "ui/performance";  // the lighter drawing
inline constexpr std::string_view kUiRoute = "ui/route";              // show the coming wave's route
inline constexpr std::string_view kUiStatistics = "ui/statistics";    // the statistics' bar chart
std::string SpecIconId(TowerTypes type);

// The placeholder the renderer shows for an id with no file.
inline constexpr std::string_view kMissing = "missing";

// The ids the battlefield's looks name every frame, each made once and kept: the same text as
// TowerId, HutId, SpotId, WorkerId and WallId give, without building a new string per call.
// Each text has one kept string that lives as long as the program, so two answers with the
// same address name the same sprite (a look that remembers the address it showed last needs
// no compare of texts).
const std::string& TowerSprite(TowerTypes type, BuildingState state, bool damaged);
const std::string& HutSprite(BuildingState state, bool doorOpen, bool damaged);
const std::string& SpotSprite(int status);
const std::string& WorkerSprite(WorkerPose pose, int frame);
const std::string& WallSprite(int mask);
const std::string& WallDestroyedSprite();

// Every id of the catalogue, each once, in a stable order.
const std::vector<std::string>& AllVisualIds();

}  // namespace morvale::visual_ids
