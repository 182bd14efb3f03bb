/*
 * Sets up the combat world the tests share: a fixed data table, the managers that work on it, and
 * helpers to record events and place enemies. The data manager is filled by hand before the other
 * managers and the combat objects are created, and one frame runs before the test body starts.
 * Event listeners live in the static broker rather than in the engine, so the fixture resets the
 * broker at both ends and each counter removes its own listeners.
 */
#include "combat/combat_fixture.h"

#include "combat/enemy.h"
#include "combat/enemy_manager.h"
#include "core/event_broker.h"
#include "data/experience_manager.h"
#include "data/game_data_reader.h"
#include "data/quest_manager.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "game/combat_templates.h"
#include "platform/behaviour_tree/behavior_tree.h"
#include "platform/game_object.h"
#include "platform/navigation/path_mover.h"
#include "platform/random.h"

namespace morvale::combat_testing {

// One listener exists per name, because the plain callback receives no argument that would tell it
// which event was raised.
struct EventCounter::Listener {
    EventCounter* counter = nullptr;
    std::string name;
    void Plain() { counter->order.push_back(name); }
    void Progress(float share) {
        counter->order.push_back(name);
        counter->progress.push_back(share);
    }
};

EventCounter::EventCounter(std::vector<std::string> names) {
    for (std::string& name : names) {
        // The broker is given the listener's address, so each one is allocated separately: growth
        // of the vector moves the pointers but not the listeners.
        _listeners.push_back(std::make_unique<Listener>(Listener{this, name}));
        // This event carries a float and needs the handler that takes one; its raises enter both
        // lists, so Count works for it too.
        if (name == "Wave.Progress") {
            EventBroker::RegisterEvent(name, _listeners.back().get(), &Listener::Progress);
        } else {
            EventBroker::RegisterEvent(name, _listeners.back().get(), &Listener::Plain);
        }
    }
}

// Each listener is unregistered with the same object and method it was registered with, before its
// memory is freed.
EventCounter::~EventCounter() {
    for (const auto& listener : _listeners) {
        if (listener->name == "Wave.Progress") {
            EventBroker::UnregisterEvent(listener->name, listener.get(), &Listener::Progress);
        } else {
            EventBroker::UnregisterEvent(listener->name, listener.get(), &Listener::Plain);
        }
    }
}

int EventCounter::Count(const std::string& name) const {
    int count = 0;
    for (const std::string& entry : order) {
        count += entry == name ? 1 : 0;
    }
    return count;
}

namespace {

// Fields not set here keep the defaults of EnemyData, among them the loot settings.
EnemyData Kind(const char* name, float health, float rate) {
    EnemyData data;
    data.name = name;
    data.health = health;
    data.rate = rate;
    data.speed = 0.5f;
    data.attackDamage = 5;
    return data;
}

}  // namespace

GameMasterData CombatGameData() {
    GameDataReadResult read = ReadGameData(BuiltInGameData());
    GameMasterData document = std::move(*read.data);
    GameData& game = document.gameData;
    game.enemies = {Kind("Meatball", 100, 20), Kind("Punk", 40, 5), Kind("JetMan", 60, 0),
                    Kind("Pyroman", 10, 0), Kind("Truck", 300, 50)};
    game.enemies[1].lootChance = 1;
    // Equal bounds take the chance out of the bag's value: 0.1 of 40 health is 4 bolts.
    game.enemies[1].lootBoltValueMin = 0.1f;
    game.enemies[1].lootBoltValueMax = 0.1f;
    game.waves = {{{0, 2}}, {{1, 3, 2, 0.5f, 4}}, {{1, 4}, {3, 2}}};
    // Three entries, matching the three waves above.
    game.waveDestroySpots = {0, 0, 0};
    return document;
}

CombatTest::CombatTest() {
    // Listeners left by an earlier test must go before the new managers register theirs.
    EventBroker::ResetForTesting();
    platform::Random::InitState(1);
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Kept from starting: it would read the save file and the game data of its own.
    dataManager->SetEnabled(false);
    dataManager->data = SaveData();
    dataManager->gameData = CombatGameData();
    platform::GameObject::Create("WalletManager")->AddComponent<WalletManager>();
    platform::GameObject::Create("UpgradeManager")->AddComponent<UpgradeManager>();
    platform::GameObject::Create("ExperienceManager")->AddComponent<ExperienceManager>();
    platform::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
    BuildCombat();
    engine.StepFrames(1);
}

CombatTest::~CombatTest() {
    // This body runs before the engine member is destroyed, so the broker is emptied while the
    // listening objects still exist.
    EventBroker::ResetForTesting();
}

Enemy* CombatTest::SpawnAt(int32_t enemyId, platform::Vector3 position, int32_t behavior) {
    Enemy* enemy = EnemyManager::Instance->SpawnEnemy(enemyId, -1, behavior, position.y);
    // Spawning scatters the position a little, so the exact point is set afterwards.
    enemy->gameObject()->SetPosition(position);
    // It stands where it was put: its tree would walk it away.
    if (auto* tree = enemy->gameObject()->GetComponent<platform::BehaviorTree>()) {
        tree->SetEnabled(false);
    }
    if (auto* mover = enemy->gameObject()->GetComponent<platform::PathMover>()) {
        mover->SetEnabled(false);
    }
    return enemy;
}

}  // namespace morvale::combat_testing
