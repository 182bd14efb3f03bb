#include "game/scenes.h"

#include <string>

#include "data/data_manager.h"
#include "data/experience_manager.h"
#include "data/quest_manager.h"
#include "data/upgrade_manager.h"
#include "data/wallet_manager.h"
#include "meta/analytics_manager.h"
#include "platform/game_object.h"
#include "platform/scene_manager.h"

namespace morvale {
namespace {

// The start scene holds the persistent managers that load the game data and the save game.
void BuildStartScene() {
    platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    platform::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
}

// Each game-scene manager sits on an object of its own, named after it.
template <class Manager>
void AddManager(const char* name) {
    platform::GameObject::Create(name)->AddComponent<Manager>();
}

}  // namespace

void BuildGameScene() {
    // The managers of the game scene, created anew with every load of it.
    AddManager<WalletManager>("WalletManager");
    AddManager<UpgradeManager>("UpgradeManager");
    AddManager<ExperienceManager>("ExperienceManager");
    AddManager<QuestManager>("QuestManager");
}

void RegisterScenes() {
    platform::SceneManager::Register(std::string(kStartScene), BuildStartScene);
    platform::SceneManager::Register(std::string(kGameScene), BuildGameScene);
}

}  // namespace morvale
