#include "bot/player_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battlefield/building.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "battlefield/hut.h"
#include "battlefield/tower.h"
#include "battlefield/tower_shooting.h"
#include "battlefield/special_ability_indicator.h"
#include "bot/guidance_bot.h"
#include "combat/wave_manager.h"
#include "data/data_manager.h"
#include "data/game_data.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "workers/worker_manager.h"
#include "ui/interface_presser.h"

namespace morvale {
namespace {

int32_t WaveNumber() {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wave : 0;
}

const SettingsData* Settings() {
    const GameData* gameData = DataManager::CurrentGameData();
    return gameData != nullptr ? &gameData->settings : nullptr;
}

float UpgradeValue(const char* id, float fallback) {
    const UpgradeData* upgrade = UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade(id) : nullptr;
    return upgrade != nullptr ? upgrade->GetValue() : fallback;
}

std::vector<Tower*> Towers() {
    std::vector<Tower*> towers;
    if (BuildingManager::Instance) {
        for (const auto& ref : BuildingManager::Instance->towers()) {
            if (ref && ref->State() != BuildingState::Destroyed) {
                towers.push_back(ref.Get());
            }
        }
    }
    return towers;
}

int32_t LivingHuts() {
    int32_t count = 0;
    if (BuildingManager::Instance) {
        for (const auto& ref : BuildingManager::Instance->huts()) {
            count += ref && ref->State() != BuildingState::Destroyed ? 1 : 0;
        }
    }
    return count;
}

// Buys the next level when it is there to buy and the wallet covers it.
bool TryBuy(const char* id) {
    UpgradeData* upgrade = UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade(id) : nullptr;
    if (upgrade == nullptr || upgrade->IsMax() || !WalletManager::Instance ||
        !WalletManager::Instance->CanAfford(upgrade->GetNextLevelCost())) {
        return false;
    }
    const int32_t before = upgrade->GetLevel();
    // Through the upgrade's cell where the interface shows it.
    if (!InterfacePresser::BuyUpgrade(id) && upgrade->GetLevel() == before) {
        upgrade->BuyIncrease();
    }
    return upgrade->GetLevel() > before;
}

float SpecialisationPrice(TowerTypes type) {
    const SettingsData* s = Settings();
    if (s == nullptr) {
        return 0;
    }
    switch (type) {
        case TowerTypes::Sniper: return s->towerSniperPrice;
        case TowerTypes::Gunner: return s->towerGunnerPrice;
        case TowerTypes::Bomber: return s->towerBomberPrice;
        case TowerTypes::Normal: break;
    }
    return 0;
}

const char* Category(TowerTypes type) {
    switch (type) {
        case TowerTypes::Sniper: return "sniper";
        case TowerTypes::Gunner: return "gunner";
        case TowerTypes::Bomber: return "bomber";
        case TowerTypes::Normal: break;
    }
    return "normal";
}

}  // namespace

PlayerBot* PlayerBot::Create(Mode mode, int32_t seed) {
    platform::GameObject* object = platform::GameObject::Create("PlayerBot");
    platform::DontDestroyOnLoad(object);
    auto* bot = object->AddComponent<PlayerBot>();
    bot->mode = mode;
    bot->_random.seed(static_cast<uint32_t>(seed));
    bot->_firstSpecialisation = static_cast<int32_t>(bot->_random() % 3);
    return bot;
}

void PlayerBot::Update() {
    const float dt = platform::Time::deltaTime();
    _timer += dt;
    const WaveManager* waves = WaveManager::Instance.Get();
    if (waves != nullptr && !waves->IsWaveActive()) {
        _sinceWaveEnd += dt;
    } else {
        _sinceWaveEnd = 0;
    }
    if (waves != nullptr && waves->IsGameOver()) {
        _sinceGameOver += dt;
    } else {
        _sinceGameOver = 0;
    }
    if (_timer >= thinkInterval) {
        _timer = 0;
        Think();
    }
}

void PlayerBot::Think() {
    WaveManager* waves = WaveManager::Instance.Get();
    if (waves == nullptr || !BuildingManager::Instance) {
        return;
    }
    if (waves->IsGameOver()) {
        // The game-over popup's button, once the player has read it.
        if (_sinceGameOver > 2.0f) {
            ++_restarts;
            if (!InterfacePresser::Restart()) {
                waves->Restart();
            }
            _sinceGameOver = 0;
        }
        return;
    }
    if (waves->IsWaveActive()) {
        DuringWave();
        return;
    }
    BetweenWaves();
}

void PlayerBot::DuringWave() {
    if (mode == Mode::Passive) {
        return;
    }
    // A tap on a tower starts its ready abilities.
    for (Tower* tower : Towers()) {
        auto* weapons = tower->gameObject()->GetComponent<TowerShooting>();
        if (weapons == nullptr || tower->State() != BuildingState::Active) {
            continue;
        }
        for (const auto& indicator : weapons->specialAbilities()) {
            if (indicator && indicator->State() == SpecialAbilityState::Ready) {
                weapons->OnTap();
                break;
            }
        }
    }
}

void PlayerBot::BetweenWaves() {
    ++_decisions;
    if (mode == Mode::Normal) {
        // While the tutorial runs it says what to do; the wave comes when it asks for it.
        GuidanceBot::TutorialAction tutorial = GuidanceBot::FollowTutorial();
        if (tutorial == GuidanceBot::TutorialAction::StartWave && WaveManager::Instance->EnemiesInWave() > 0) {
            StartWave();
        }
        if (tutorial != GuidanceBot::TutorialAction::None) {
            return;
        }
        GuidanceBot::CollectRewards(_decisions);
        BuyUpgrades();
        Specialise();
        BuyAbilities();
        while (PlaceBuildings()) {
        }
        PlaceWalls();
    }
    if (ReadyForWave()) {
        StartWave();
    }
}

bool PlayerBot::ReadyForWave() const {
    // The data must be in and the wave prepared.
    if (WaveManager::Instance->EnemiesInWave() <= 0) {
        return false;
    }
    if (mode == Mode::Passive) {
        return _sinceWaveEnd > 3.0f;
    }
    if (_sinceWaveEnd < _pause) {
        return false;
    }
    bool building = false;
    for (const auto& ref : BuildingManager::Instance->buildings()) {
        building = building || (ref && ref->State() == BuildingState::Building);
    }
    // Every tower's workers inside it (those out for loot come back first).
    const std::vector<Tower*> towers = Towers();
    bool manned = !towers.empty();
    for (Tower* tower : towers) {
        manned = manned && tower->State() == BuildingState::Active &&
                 static_cast<int32_t>(tower->workersInside().size()) >= tower->GetWorkerCount();
    }
    // Workers out collecting loot come back to their towers; a beginner waits for them, but
    // not for ever.
    return (!building && manned) || _sinceWaveEnd > 45.0f;
}

void PlayerBot::StartWave() {
    ++_wavesStarted;
    _pause = std::uniform_real_distribution<float>(4.0f, 8.0f)(_random);
    if (!InterfacePresser::StartWave() && !WaveManager::Instance->IsWaveActive()) {
        WaveManager::Instance->StartWave();
    }
}

int32_t PlayerBot::MaxWorkersPerTower() const {
    return static_cast<int32_t>(std::lround(UpgradeValue("tower_max_workers", 2)));
}

BuildingSpot* PlayerBot::BestSpot(bool forWall) const {
    BuildingSpot* best = nullptr;
    float bestScore = 0;
    float highestTower = -1e9f;
    for (Tower* tower : Towers()) {
        highestTower = std::max(highestTower, tower->gameObject()->position().y);
    }
    for (const auto& ref : BuildingManager::Instance->buildingSpots()) {
        BuildingSpot* spot = ref.Get();
        if (spot == nullptr || !spot->CanBuild() || !spot->gameObject()->activeInHierarchy()) {
            continue;
        }
        const platform::Vector3 p = spot->gameObject()->position();
        // Towers low and central; walls just above the highest tower.
        const float score = forWall ? std::abs(p.y - (highestTower + 1.0f)) * 4 + std::abs(p.x)
                                    : p.y * 4 + std::abs(p.x);
        if (best == nullptr || score < bestScore) {
            best = spot;
            bestScore = score;
        }
    }
    return best;
}

bool PlayerBot::PlaceBuildings() {
    WorkerManager* workers = WorkerManager::Instance.Get();
    if (workers == nullptr || workers->GetFreeWorkers() <= 0) {
        return false;
    }
    const std::vector<Tower*> towers = Towers();
    // A hut once there are towers to defend it, so workers have somewhere to hide.
    const int32_t workforce = workers->GetTotalWorkers();
    const int32_t hutsWanted = towers.size() >= 2 ? 1 + workforce / 8 : 0;
    if (LivingHuts() < hutsWanted) {
        if (BuildingSpot* spot = BestSpot(false)) {
            spot->BuildHut();
            return true;
        }
    }
    // Fill the towers up before building more, keeping one new tower per few waves.
    const int32_t perTower = MaxWorkersPerTower();
    const int32_t towersWanted = 2 + WaveNumber() / 2;
    if (static_cast<int32_t>(towers.size()) >= towersWanted || BestSpot(false) == nullptr) {
        for (Tower* tower : towers) {
            if (tower->GetWorkerCount() < perTower) {
                const int32_t before = workers->GetFreeWorkers();
                if (!InterfacePresser::AddWorker(*tower)) {
                    workers->AssignWorker(tower);
                    tower->UpdateHealth();
                    tower->UpdateWorkerCount();
                }
                return workers->GetFreeWorkers() < before;
            }
        }
    }
    if (BuildingSpot* spot = BestSpot(false)) {
        const size_t before = Towers().size();
        spot->BuildTower();
        return Towers().size() > before;
    }
    return false;
}

void PlayerBot::PlaceWalls() {
    const SaveData* save = DataManager::CurrentSave();
    if (save == nullptr || save->wallsRemaining <= 0 || Towers().size() < 3) {
        return;
    }
    if (BuildingSpot* spot = BestSpot(true)) {
        spot->BuildWall();
    }
}

void PlayerBot::BuyUpgrades() {
    const SettingsData* s = Settings();
    const int32_t wave = WaveNumber();
    // In the order a beginner values them: more hands first, then what makes towers hit harder.
    std::vector<const char*> wanted;
    if (s == nullptr || wave >= s->menuTroopsEnabledAtWave) {
        wanted.push_back("workers");
    }
    if (s == nullptr || wave >= s->menuLibraryEnabledAtWave) {
        for (const char* id : {"tower_damage", "upgrade_rate_of_fire", "tower_hp", "tower_range",
                               "upgrade_critical_hit"}) {
            wanted.push_back(id);
        }
    }
    if (s == nullptr || wave >= s->menuTowersEnabledAtWave) {
        for (const char* id : {"tower_max_workers", "upgrade_enemy_bolts", "wall_hp"}) {
            wanted.push_back(id);
        }
    }
    if (s == nullptr || wave >= s->menuTroopsEnabledAtWave) {
        for (const char* id : {"worker_speed", "worker_capacity"}) {
            wanted.push_back(id);
        }
    }
    // Whatever the wallet covers, the cheapest in bolts first, again and again while it lasts.
    for (int guard = 0; guard < 50; ++guard) {
        const char* cheapest = nullptr;
        float price = 0;
        for (const char* id : wanted) {
            const UpgradeData* upgrade = UpgradeManager::Instance ? UpgradeManager::Instance->GetUpgrade(id) : nullptr;
            if (upgrade == nullptr || upgrade->IsMax() || !WalletManager::Instance ||
                !WalletManager::Instance->CanAfford(upgrade->GetNextLevelCost())) {
                continue;
            }
            // Drops are kept for the towers' specialisations.
            const Cost cost = upgrade->GetNextLevelCost();
            if (cost.drops > 0 && _specialisations < 3) {
                continue;
            }
            if (cheapest == nullptr || cost.bolts < price) {
                cheapest = id;
                price = cost.bolts;
            }
        }
        if (cheapest == nullptr || !TryBuy(cheapest)) {
            return;
        }
    }
}

void PlayerBot::Specialise() {
    const SettingsData* s = Settings();
    if (s == nullptr || WaveNumber() < s->menuTowersEnabledAtWave || !WalletManager::Instance) {
        return;
    }
    constexpr TowerTypes kOrder[] = {TowerTypes::Gunner, TowerTypes::Sniper, TowerTypes::Bomber};
    const TowerTypes type = kOrder[(_firstSpecialisation + _specialisations) % 3];
    const float price = SpecialisationPrice(type);
    if (!WalletManager::Instance->HasDrops(price)) {
        return;
    }
    for (Tower* tower : Towers()) {
        if (tower->TowerType() == TowerTypes::Normal && tower->State() == BuildingState::Active) {
            if (!InterfacePresser::Specialise(*tower, type)) {
                WalletManager::Instance->SpendDrops(price);
                tower->SetSpecialization(type, false);
            }
            ++_specialisations;
            return;
        }
    }
}

void PlayerBot::BuyAbilities() {
    if (!UpgradeManager::Instance || !WalletManager::Instance) {
        return;
    }
    for (Tower* tower : Towers()) {
        auto* weapons = tower->gameObject()->GetComponent<TowerShooting>();
        if (weapons == nullptr || tower->TowerType() == TowerTypes::Normal) {
            continue;
        }
        for (const SpecialAbilityData* ability : UpgradeManager::Instance->GetSpecialAbilities(Category(tower->TowerType()))) {
            SpecialAbilityData copy = ability->Clone();
            copy._building = tower->Slot();
            if (copy.IsMax() || !WalletManager::Instance->CanAfford(copy.GetNextLevelCost())) {
                continue;
            }
            if (copy.BuyIncrease()) {
                weapons->AddSpecialAbility(copy);
            }
        }
    }
}

}  // namespace morvale
