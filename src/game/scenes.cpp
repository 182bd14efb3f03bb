#include "game/scenes.h"

#include <string>

#include "core/random_manager.h"
#include "core/sound_manager.h"
#include "core/translator_manager.h"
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

// Each game-scene manager sits on an object of its own, named after it.
template <class Manager>
void AddManager(const char* name) {
    platform::GameObject::Create(name)->AddComponent<Manager>();
}

}  // namespace

void BuildStartScene(const SceneServices& services) {
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dataManager->http = services.http;
    auto* analyticsManager =
        platform::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    analyticsManager->http = services.http;
    analyticsManager->service = services.analytics;
}

void BuildGameScene() {
    // The managers of the game scene, created anew with every load of it.
    AddManager<WalletManager>("WalletManager");
    AddManager<UpgradeManager>("UpgradeManager");
    AddManager<ExperienceManager>("ExperienceManager");
    AddManager<QuestManager>("QuestManager");
    AddManager<RandomManager>("RandomManager");
    AddManager<SoundManager>("SoundManager");
    AddManager<TranslatorManager>("TranslatorManager");
}

void RegisterScenes(SceneServices services) {
    platform::SceneManager::Register(std::string(kStartScene), [services] { BuildStartScene(services); });
    platform::SceneManager::Register(std::string(kGameScene), BuildGameScene);
}

}  // namespace morvale
