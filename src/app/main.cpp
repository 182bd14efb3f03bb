#include <cstdio>
#include <filesystem>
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
#include "core/scene_names.h"
#include "data/config.h"
#include "data/game_data_checker.h"
#include "game/game_trees.h"
#include "game/run_report.h"
#include "game/scene_dump.h"
#include "game/scenes.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/simulated_ad_service.h"
#include "ui/popup_manager.h"
#if MORVALE_TEXT
#include "text/ttf_text_measurer.h"
#endif

namespace {

// Reports still under way at quit (the "quit" statistics) get this much wall time to go out.
constexpr double kHttpDrainSeconds = 1.0;

// The gallery's own data folder in its picture folder; with a data folder to show, a fresh copy
// of the files in it.
std::string GalleryDataFolder(const std::string& galleryDir, const std::optional<std::string>& dataDir) {
    namespace fs = std::filesystem;
    if (!dataDir) {
        return galleryDir + "/.data";
    }
    const fs::path copy = fs::path(galleryDir) / ".data-copy";
    std::error_code error;
    fs::remove_all(copy, error);
    fs::create_directories(copy, error);
    for (fs::directory_iterator it(*dataDir, error), end; !error && it != end; it.increment(error)) {
        std::error_code skipped;
        if (it->is_regular_file(skipped)) {
            fs::copy_file(it->path(), copy / it->path().filename(), fs::copy_options::overwrite_existing,
                          skipped);
        }
    }
    return copy.string();
}

int RunGame(const morvale::CommandLineOptions& options) {
    using morvale::platform::Application;
    // Before anything of the game exists: a quit signal during start-up takes the quit path too.
    morvale::QuitSignal::Install();
    // Declared before the engine so that it outlives every manager that was handed it.
    std::optional<morvale::platform::HttpClient> http;
    morvale::platform::SimulatedAdService ads(morvale::platform::SimulatedAdService::ParseMode(options.ads)
                                                  .value_or(morvale::platform::SimulatedAdService::Mode::Ok));
    morvale::AdsManager::defaultService = &ads;
    morvale::platform::Engine engine;
    // The gallery plays on a save of its own, beside its pictures: a copy of the data folder's
    // when one is given, so its views (a language each, a tower raised) never reach the player's.
    if (options.galleryDir) {
        Application::SetPersistentDataPath(GalleryDataFolder(*options.galleryDir, options.dataDir));
    } else if (options.dataDir) {
        Application::SetPersistentDataPath(*options.dataDir);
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
    // The passive bot only presses the wave button, which the tutorial holds back.
    morvale::TutorialManager::skipTutorial =
        options.skipTutorial || (options.autoplay && *options.autoplay == "passive");
    // Headless, the bot's finger needs an input of its own; the window has one.
    std::optional<morvale::platform::Input> botInput;
    if (options.headless && options.autoplay) {
        botInput.emplace(engine);
        botInput->SetKeyHandler(morvale::PopupManager::KeyPressed);
    }
    morvale::RegisterScenes({.http = &*http});
    engine.LoadSceneNow(morvale::kStartScene);
    if (options.reportFile) {
        morvale::RunReport::Create();
    }
    if (options.autoplay) {
        morvale::PlayerBot::Create(*options.autoplay == "passive" ? morvale::PlayerBot::Mode::Passive
                                                                  : morvale::PlayerBot::Mode::Normal,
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
    // No display: one line, and nothing of the game starts (no save read or written).
    if (!options.headless && !morvale::WindowHasDisplay()) {
        return 1;
    }
    return RunGame(options);
}
