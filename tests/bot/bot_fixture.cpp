/*
 * Builds a complete game in process, lets the bot play it frame by frame, then collects the report
 * and the save file. The event broker, the default ad service and the tutorial switch are shared
 * static state, so they are set before the start scene loads and put back afterwards. The inner
 * scope destroys the engine and the ad service before the last broker reset and the removal of the
 * folder. Runs therefore have to follow one another within a process.
 */
#include "bot/bot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/event_broker.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/save_file.h"
#include "game/run_report.h"
#include "game/scenes.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/simulated_ad_service.h"
#include "ui/popup_manager.h"

namespace morvale::bot_testing {

RunResult PlayHeadless(int32_t seed, PlayerBot::Mode mode, double seconds, int32_t stopAtWave) {
    EventBroker::ResetForTesting();
    // The same seed and mode give the same path within one test process, so a repeated run must
    // empty the folder first or it would continue from the earlier save.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("morvale_bot_" + std::to_string(seed) + "_" + std::to_string(static_cast<int>(mode)) + "_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    RunResult result;
    {
        // As the program runs: advertisements load and pay, and the passive bot starts past
        // the tutorial.
        platform::SimulatedAdService ads(platform::SimulatedAdService::Mode::Ok);
        AdsManager::defaultService = &ads;
        TutorialManager::skipTutorial = mode == PlayerBot::Mode::Passive;
        platform::Engine engine;
        platform::Input input(engine);
        input.SetKeyHandler(PopupManager::KeyPressed);
        platform::Application::SetPersistentDataPath(folder.string());
        platform::Random::InitState(seed);
        RegisterScenes();
        engine.LoadSceneNow(kStartScene);
        RunReport::Create();
        PlayerBot::Create(mode, seed);
        // The limit is in frames at 60 to the second: 900 seconds become 54000 steps.
        const auto frames = static_cast<int32_t>(seconds * 60.0);
        int32_t gameOvers = 0;
        int32_t lostWave = -1;
        int32_t inARow = 0;
        engine.StepUntil(
            [&] {
                const SaveData* save = DataManager::CurrentSave();
                // Comparing with the last count handles each rise once, although this runs again
                // and again. Losses on waves 4, 4 and 5 give streaks of 1, 2 and 1, so the result
                // is 2.
                if (save != nullptr && RunReport::Instance && RunReport::Instance->gameOvers > gameOvers) {
                    gameOvers = RunReport::Instance->gameOvers;
                    inARow = save->wave == lostWave ? inARow + 1 : 1;
                    lostWave = save->wave;
                    result.mostLossesInARow = std::max(result.mostLossesInARow, inARow);
                }
                return stopAtWave > 0 && save != nullptr && save->wave >= stopAtWave;
            },
            frames);
        // The quit notice comes before both reads, so the report and the file show the state after
        // quitting; the report also needs its instance, which lives in the engine.
        engine.NotifyApplicationQuit();
        result.report = nlohmann::json::parse(RunReport::Instance->ToJson());
        SaveFile::ReadResult read = SaveFile::Read((folder / Config::savedata_file).string());
        result.save = std::move(read.data);
        // The service is a local object, so the static pointer must be cleared before the scope
        // ends or it would dangle.
        AdsManager::defaultService = nullptr;
        TutorialManager::skipTutorial = false;
    }
    EventBroker::ResetForTesting();
    std::filesystem::remove_all(folder);
    return result;
}

}  // namespace morvale::bot_testing
