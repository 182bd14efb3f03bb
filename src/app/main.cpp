#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/headless_loop.h"
#include "app/quit_signal.h"
#include "app/view_file.h"
#include "app/window_loop.h"
#include "bot/player_bot.h"
#include "bot/run_report.h"
#include "data/config.h"
#include "data/game_data_checker.h"
#include "game/game_trees.h"
#include "game/scene_dump.h"
#include "game/scenes.h"
#include "meta/ads_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/random.h"
#include "platform/simulated_ad_service.h"
#if MORVALE_TEXT
#include "text/ttf_text_measurer.h"
#endif

namespace {

// Reports still under way at quit (the "quit" statistics) get this much wall time to go out.
constexpr double kHttpDrainSeconds = 1.0;

int RunGame(const morvale::CommandLineOptions& options) {
    using morvale::platform::Application;
    // Before anything of the game exists: a quit signal during start-up takes the quit path too.
    morvale::QuitSignal::Install();
    // Declared before the engine so that it outlives every manager that was handed it.
    std::optional<morvale::platform::HttpClient> http;
    morvale::platform::SimulatedAdService ads(
        morvale::platform::SimulatedAdService::ParseMode(options.ads).value_or(
            morvale::platform::SimulatedAdService::Mode::Ok));
    morvale::AdsManager::defaultService = &ads;
    morvale::platform::Engine engine;
    // The gallery plays on a save of its own, beside its pictures.
    if (options.dataDir) {
        Application::SetPersistentDataPath(*options.dataDir);
    } else if (options.galleryDir) {
        Application::SetPersistentDataPath(*options.galleryDir + "/.data");
    }
    if (options.serverUrl) {
        morvale::Config::SetBackendUrl(*options.serverUrl);
    }
    morvale::platform::Random::InitState(options.seed ? *options.seed
                                                      : static_cast<int32_t>(std::random_device()()));
    http.emplace();
#if MORVALE_TEXT
    // Headless too: the interface lays its texts out with the fonts the window draws them in.
    morvale::text::TtfTextMeasurer::InstallGameFonts();
#endif
    morvale::RegisterScenes({.http = &*http});
    engine.LoadSceneNow(morvale::kStartScene);
    if (options.reportFile) {
        morvale::RunReport::Create();
    }
    if (options.autoplay) {
        morvale::PlayerBot::Create(
            *options.autoplay == "passive" ? morvale::PlayerBot::Mode::Passive : morvale::PlayerBot::Mode::Normal,
            options.seed.value_or(0));
    }
    int status = options.headless ? morvale::RunHeadless(engine, options.seconds)
                                  : morvale::RunWindowed(engine, options);
    // The last view: the game as it was left.
    if (options.viewFile && !morvale::ViewFile(*options.viewFile).Write()) {
        std::fprintf(stderr, "morvale: cannot write the view to '%s'\n", options.viewFile->c_str());
        status = status == 0 ? 1 : status;
    }
    if (options.dumpSceneFile && !morvale::SceneDump::Write(*options.dumpSceneFile)) {
        std::fprintf(stderr, "morvale: cannot write the scene to '%s'\n", options.dumpSceneFile->c_str());
        status = status == 0 ? 1 : status;
    }
    if (options.reportFile &&
        (!morvale::RunReport::Instance || !morvale::RunReport::Instance->Write(*options.reportFile))) {
        std::fprintf(stderr, "morvale: cannot write the report to '%s'\n", options.reportFile->c_str());
        status = status == 0 ? 1 : status;
    }
    http->Drain(kHttpDrainSeconds);
    morvale::AdsManager::defaultService = nullptr;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    morvale::CommandLine::Result parsed = morvale::CommandLine::Parse(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "morvale: %s\nTry 'morvale --help'.\n", parsed.error.c_str());
        return 2;
    }
    const morvale::CommandLineOptions& options = parsed.options;
    if (options.help) {
        std::fputs(morvale::CommandLine::HelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("morvale %s\n", std::string(morvale::platform::Application::version()).c_str());
        return 0;
    }
    if (options.checkDataFile) {
        return morvale::RunCheckData(*options.checkDataFile, std::cout, std::cerr);
    }
    // A broken behaviour-tree layout would leave figures standing still in play: refuse to start.
    if (std::string problems = morvale::CheckGameTrees(); !problems.empty()) {
        std::fprintf(stderr, "morvale: %s", problems.c_str());
        return 1;
    }
    return RunGame(options);
}
