#pragma once

#include <string_view>

// The names of the game's events, one constant each, so that a misspelt name does not compile
// instead of silently reaching nobody. The text of each name is what EventBroker keys on: keep it
// exactly as it is. The payload of each is said where it is raised.
namespace morvale::events {

// Game data, settings and the player's language.
inline constexpr std::string_view kDataLoaded = "Data.Loaded";
inline constexpr std::string_view kSettingsChanged = "Settings.Changed";
inline constexpr std::string_view kLanguageChanged = "Language.Changed";

// The wallet and the player's progress: currencies, experience, quests, the daily reward.
inline constexpr std::string_view kWalletUpdate = "Wallet.Update";
inline constexpr std::string_view kWalletBolts = "Wallet.Bolts";
inline constexpr std::string_view kWalletDrops = "Wallet.Drops";
inline constexpr std::string_view kWalletBadges = "Wallet.Badges";
inline constexpr std::string_view kLibraryUpgrade = "Library.Upgrade";
inline constexpr std::string_view kExpUpdate = "Exp.Update";
inline constexpr std::string_view kQuestUpdate = "Quest.Update";
inline constexpr std::string_view kQuestClaimable = "Quest.Claimable";
inline constexpr std::string_view kDailyAvailable = "Daily.Available";
// What the wallet really gained or lost in bolts (a float), for the statistics.
inline constexpr std::string_view kWalletBoltsEarned = "Wallet.BoltsEarned";
inline constexpr std::string_view kWalletBoltsSpent = "Wallet.BoltsSpent";

// Upgrades. A bought upgrade raises its prefix followed by the upgrade's id; the names below are the
// ones the game listens to.
inline constexpr std::string_view kUpgradePrefix = "Upgrade.";
inline constexpr std::string_view kUpgradeHutCapacity = "Upgrade.hut_capacity";
inline constexpr std::string_view kUpgradeTowerDamage = "Upgrade.tower_damage";
inline constexpr std::string_view kUpgradeTowerHp = "Upgrade.tower_hp";
inline constexpr std::string_view kUpgradeTowerMaxWorkers = "Upgrade.tower_max_workers";
inline constexpr std::string_view kUpgradeTowerRange = "Upgrade.tower_range";
inline constexpr std::string_view kUpgradeCriticalHit = "Upgrade.upgrade_critical_hit";
inline constexpr std::string_view kUpgradeRateOfFire = "Upgrade.upgrade_rate_of_fire";
inline constexpr std::string_view kUpgradeWallHp = "Upgrade.wall_hp";
inline constexpr std::string_view kUpgradeWorkerCapacity = "Upgrade.worker_capacity";
inline constexpr std::string_view kUpgradeWorkerSpeed = "Upgrade.worker_speed";
inline constexpr std::string_view kUpgradeWorkers = "Upgrade.workers";
// A bought special-ability level raises this prefix followed by the ability's id.
inline constexpr std::string_view kSpecialAbilityPrefix = "SpecialAbility.";

// The battlefield: segments, building spots, buildings and the workers in them.
inline constexpr std::string_view kSegmentInited = "Segment.Inited";
inline constexpr std::string_view kSegmentChange = "Segment.Change";
inline constexpr std::string_view kBuildingSpotOpen = "BuildingSpot.Open";
inline constexpr std::string_view kBuildingBuilt = "Building.Built";
inline constexpr std::string_view kBuildingDestroyed = "Building.Destroyed";
inline constexpr std::string_view kBuildingLoaded = "Building.Loaded";
// A building placed on a spot (still to be built, or a wall at once), and one taken off the strip.
inline constexpr std::string_view kBuildingPlaced = "Building.Placed";
inline constexpr std::string_view kBuildingRemoved = "Building.Removed";
inline constexpr std::string_view kWorkersChange = "Workers.Change";
inline constexpr std::string_view kTowerRange = "Tower.Range";
// The health a building lost to an enemy (its BuildingType and a float).
inline constexpr std::string_view kBuildingDamage = "Building.Damage";
// A worker emptied its load at a hut (the bolts and the drops, floats).
inline constexpr std::string_view kLootDelivered = "Loot.Delivered";

// Combat: the waves, the enemies and the boss's bomb.
inline constexpr std::string_view kWaveReady = "Wave.Ready";
inline constexpr std::string_view kWaveStart = "Wave.Start";
inline constexpr std::string_view kWaveProgress = "Wave.Progress";
inline constexpr std::string_view kWaveEnd = "Wave.End";
inline constexpr std::string_view kGameOver = "Game.Over";
// Raised twice for one death: with the enemy's EnemyType, then plainly.
inline constexpr std::string_view kEnemyDied = "Enemy.Died";
// The health a tower's bullet or shell took from an enemy (the tower's slot and a float).
inline constexpr std::string_view kTowerDamage = "Tower.Damage";
inline constexpr std::string_view kNukeExploded = "Nuke.Exploded";
inline constexpr std::string_view kNukeFailed = "Nuke.Failed";

// Advertisements: the service raises this prefix followed by the name of its new state
// (AdStateName).
inline constexpr std::string_view kAdPrefix = "Ad.";
inline constexpr std::string_view kAdLoaded = "Ad.Loaded";
inline constexpr std::string_view kAdWatched = "Ad.Watched";
inline constexpr std::string_view kAdClosed = "Ad.Closed";
inline constexpr std::string_view kAdFailedToLoad = "Ad.FailedToLoad";
inline constexpr std::string_view kAdFailedToShow = "Ad.FailedToShow";

// The tutorial and the interface.
inline constexpr std::string_view kTutorialMode = "Tutorial.Mode";
inline constexpr std::string_view kAdTeaserClose = "AdTeaser.Close";
inline constexpr std::string_view kAddTimeSpeed = "Add.TimeSpeed";
inline constexpr std::string_view kHideDelete = "Hide.Delete";

}  // namespace morvale::events
