/*
 * Prepares the game scene for battlefield tests with a wave that tests switch by hand. The
 * constructor clears the event broker, fixes the random seed, installs the wave and fills a
 * disabled data manager, so all of that is in place before Load() brings up the scene and
 * announces the data. Tests can therefore change the save or the segments between construction and
 * Load().
 */
#include "battlefield/battlefield_fixture.h"

#include "core/event_broker.h"
#include "data/game_data_reader.h"
#include "game/scenes.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace morvale::battlefield_testing {

int32_t HandWave::Wave() const {
    const SaveData* save = DataManager::CurrentSave();
    return save != nullptr ? save->wave : 0;
}

void HandWave::Start() {
    active = true;
    EventBroker::ExecuteEvent("Wave.Start");
}

// The flag is cleared and the saved wave number raised before the events go out, so listeners
// already see the next wave's number. With no save the events are still raised.
void HandWave::End() {
    active = false;
    if (SaveData* save = DataManager::CurrentSave()) {
        save->wave += 1;
    }
    EventBroker::ExecuteEvent("Wave.End");
    EventBroker::ExecuteEvent("Wave.Ready");
}

// Columns index the tiles unchecked, so they must lie between 0 and 6.
SegmentData Row(std::vector<int> spotColumns, int32_t atWave, float unlockedPercent) {
    SegmentData row;
    row.atWave = atWave;
    row.unlockedPercent = unlockedPercent;
    row.spots.assign(7, TileType::Empty);
    for (int column : spotColumns) {
        row.spots[static_cast<size_t>(column)] = TileType::Spot;
    }
    return row;
}

BattlefieldTest::BattlefieldTest() {
    EventBroker::ResetForTesting();
    platform::Random::InitState(7);
    WaveSeam::Install(&wave);
    auto* dataManager = platform::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Its first frame would read the save file: the tests hand it theirs instead.
    dataManager->SetEnabled(false);
    // A player past the tutorial, which holds the build menus back while it runs.
    dataManager->data.finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
    GameDataReadResult read = ReadGameData(BuiltInGameData());
    dataManager->gameData = std::move(read.data);
    RegisterScenes();
}

BattlefieldTest::~BattlefieldTest() {
    WaveSeam::Uninstall(&wave);
    EventBroker::ResetForTesting();
}

void BattlefieldTest::Load() {
    engine.LoadSceneNow(kGameScene);
    engine.StepFrames(1);
    EventBroker::ExecuteEvent("Data.Loaded");
}

}  // namespace morvale::battlefield_testing
