/*
 * Builds the world the economy tests run in and records the events raised there. EventLog gives
 * each Listen call its own Listener, which the broker calls back and which appends its name and
 * payload to the shared entries list in order of arrival. TestGameData makes the small document,
 * and EconomyTest puts it into a data manager, then registers and loads the game scene, so the
 * data is in place when the scene is built.
 */
#include "data/economy_fixture.h"

#include "core/event_broker.h"
#include "data/special_ability_data.h"
#include "data/upgrade_data.h"
#include "game/scenes.h"
#include "platform/game_object.h"

namespace morvale::economy_testing {

struct EventLog::Listener {
    EventLog* log = nullptr;
    std::string name;

    void Plain() { log->entries.push_back(name); }
    void Flag(bool value) { log->entries.push_back(name + (value ? "=true" : "=false")); }
    void Upgrade(const UpgradeData& upgrade) {
        log->entries.push_back(name + "(level " + std::to_string(upgrade.GetLevel()) + ")");
    }
    void Ability(const SpecialAbilityData& ability) {
        log->entries.push_back(name + "(level " + std::to_string(ability.GetLevel()) + ")");
    }
};

// Defined here because destroying the unique_ptr members needs the complete Listener type, which
// the header only declares.
EventLog::EventLog() = default;
EventLog::~EventLog() = default;

EventLog::Listener& EventLog::Add(const std::string& name) {
    // The broker is given this object's address, so each Listener sits in its own allocation and
    // keeps its place when _listeners grows.
    _listeners.push_back(std::make_unique<Listener>(Listener{this, name}));
    return *_listeners.back();
}

void EventLog::Listen(const std::string& name) {
    EventBroker::RegisterEvent(name, &Add(name), &Listener::Plain);
}

void EventLog::ListenFlag(const std::string& name) {
    EventBroker::RegisterEvent(name, &Add(name), &Listener::Flag);
}

void EventLog::ListenUpgrade(const std::string& name) {
    EventBroker::RegisterEvent(name, &Add(name), &Listener::Upgrade);
}

void EventLog::ListenSpecialAbility(const std::string& name) {
    EventBroker::RegisterEvent(name, &Add(name), &Listener::Ability);
}

namespace {

UpgradeData Upgrade(std::string id, std::string category, int32_t boltStart, int32_t badgesStart,
                    int32_t badgesStep, float start, float step, float max) {
    UpgradeData upgrade;
    upgrade.id = std::move(id);
    upgrade.category = std::move(category);
    upgrade.boltStart = boltStart;
    upgrade.boltStep = 1;
    upgrade.badgesStart = badgesStart;
    upgrade.badgesStep = badgesStep;
    upgrade.start = start;
    upgrade.step = step;
    upgrade.max = max;
    return upgrade;
}

}  // namespace

GameMasterData TestGameData() {
    GameMasterData document;
    document.version = 11;
    GameData& game = document.gameData;
    game.upgradeBolts = {10, 20, 30, 40, 50};
    game.upgradeDrops = {0, 4, 10};
    game.upgradeBadges = {1, 2, 3};
    game.badgesGoal = {100, 200};
    // Bolt prices begin at index 2, so the first level costs 30 bolts; the other upgrades begin at
    // index 0, at 10.
    game.upgrades.push_back(Upgrade("tower_damage", "library", 2, 0, 1, 0, 5, 50));
    game.upgrades.push_back(Upgrade("tower_range", "library", 0, 0, 1, 100, 5, 110));
    game.upgrades.push_back(Upgrade("workers", "troops", 0, 0, 0, 3, 1, 25));
    game.upgrades.push_back(Upgrade("hut_capacity", "hut", 0, 0, 0, 5, 1, 10));

    SpecialAbilityData sniper;
    sniper.id = "sniper_rof";
    sniper.category = "sniper";
    sniper.modifier = 0.5f;
    sniper.boltStart = 1;
    sniper.dropsStart = 1;
    game.specialAbilities.push_back(sniper);

    QuestData huts;
    huts.id = "build_huts";
    // Each step is goal, bolts, drops, and the goals rise within a quest.
    huts.steps = {{10, 100, 1}, {25, 250, 2}};
    QuestData waves;
    waves.id = "waves_finished";
    waves.steps = {{3, 50, 1}};
    game.quests = {huts, waves};
    return document;
}

EconomyTest::EconomyTest() {
    // Clears what an earlier test left registered before this test's managers and listeners sign
    // up.
    EventBroker::ResetForTesting();
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dataManager->data = SaveData();
    dataManager->gameData = TestGameData();
    RegisterScenes();
    engine.LoadSceneNow(kGameScene);
}

EconomyTest::~EconomyTest() {
    // This body runs before log and engine are destroyed, so the broker has let go of the
    // listeners by then.
    EventBroker::ResetForTesting();
}

}  // namespace morvale::economy_testing
