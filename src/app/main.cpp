#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/deferred_text_measurer.h"
#include "app/headless_loop.h"
#include "app/quit_signal.h"
#include "app/replay_folder.h"
#include "app/replay_player.h"
#include "app/replay_recorder.h"
#include "app/view_file.h"
#include "app/window_module.h"
#include "bot/player_bot.h"
#include "core/scene_names.h"
#include "core/sound_manager.h"
#include "data/config.h"
#include "data/data_manager.h"
#include "data/game_data_checker.h"
#include "data/game_data_digest.h"
#include "game/game_trees.h"
#include "game/run_report.h"
#include "game/scene_dump.h"
#include "game/scenes.h"
#include "meta/ads_manager.h"
#include "meta/tutorial_manager.h"
#include "platform/application.h"
#include "platform/date_time.h"
#include "platform/engine.h"
#include "platform/http_client.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/simulated_ad_service.h"
#include "platform/ui/text_measurer.h"
#include "ui/popup_manager.h"
#include "ui/ui_replay_badge.h"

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

// The exit status of a replay that cannot be played as it was recorded.
constexpr int kReplayRefusedStatus = 2;

// Reads the replay and lays its files out in the folder, and makes the options its own: its
// seed, advertisements and tutorial, the folder. None (said on stderr) when it cannot be played.
std::unique_ptr<morvale::ReplayPlayer> PrepareReplay(morvale::CommandLineOptions& options,
                                                     const morvale::ReplayFolder& folder) {
    const std::string& file = *options.replayFile;
    std::string error;
    std::unique_ptr<morvale::ReplayPlayer> replay = morvale::ReplayPlayer::Load(file, error);
    if (!replay) {
        std::fprintf(stderr, "morvale: cannot play the replay %s: %s\n", file.c_str(), error.c_str());
        return nullptr;
    }
    // Without a data server the replay plays on this game's own copy of the game data.
    const std::string ours = morvale::GameDataDigest::Of(morvale::BuiltInGameData());
    if (!options.serverUrl && !replay->recordedGameData().empty() && replay->recordedGameData() != ours) {
        std::fprintf(stderr,
                     "morvale: cannot play the replay %s: it was recorded on other game data (digest %s) "
                     "than this game's (%s)\n",
                     file.c_str(), replay->recordedGameData().c_str(), ours.c_str());
        return nullptr;
    }
    if (folder.path().empty() || !replay->LayOut(folder.path(), error)) {
        std::fprintf(stderr, "morvale: cannot lay out the replay's data folder: %s\n",
                     folder.path().empty() ? "no temporary folder" : error.c_str());
        return nullptr;
    }
    if (!replay->damage().empty()) {
        std::fprintf(stderr, "morvale: the replay %s is not whole (%s); it plays up to frame %lld\n",
                     file.c_str(), replay->damage().c_str(), static_cast<long long>(replay->endFrame()));
    }
    const morvale::ReplayHeader& header = replay->header();
    options.seed = header.seed;
    options.ads = header.ads;
    options.skipTutorial = header.skipTutorial;
    options.dataDir = folder.path();
    // Headless, the play area keeps the recorded window's size; in the window, the window opens at it.
    replay->SetSizesPlayArea(options.headless && header.windowClock);
    if (!options.headless) {
        std::printf("morvale: playing back %s; the window does not listen to the mouse or the keys\n",
                    file.c_str());
        std::fflush(stdout);
    }
    return replay;
}

// What a recording starts with: the seed, the dates, what changes play, the data folder's files.
morvale::ReplayHeader RecordingHeader(const morvale::CommandLineOptions& options, int32_t seed,
                                      morvale::platform::DateTime local, morvale::platform::DateTime utc) {
    using morvale::platform::Application;
    return {
        .seed = seed,
        .localStartTicks = local.Ticks(),
        .utcStartTicks = utc.Ticks(),
        .windowClock = !options.headless,
        .ads = options.ads,
        .skipTutorial = options.skipTutorial || (options.autoplay && *options.autoplay == "passive"),
        .autoplay = options.autoplay.value_or("none"),
        .language = static_cast<int32_t>(Application::systemLanguage()),
        .files = morvale::ReplayRecorder::DataFolderFiles(Application::persistentDataPath()),
    };
}

// The window's run (its module opened) or, with none, the headless one.
int RunGame(const morvale::CommandLineOptions& given, const morvale::WindowModuleEntry* window) {
    using morvale::platform::Application;
    // Before anything of the game exists: a quit signal during start-up takes the quit path too.
    morvale::QuitSignal::Install();
    morvale::CommandLineOptions options = given;
    std::optional<morvale::ReplayFolder> replayFolder;
    std::unique_ptr<morvale::ReplayPlayer> replay;
    if (options.replayFile) {
        replayFolder.emplace();
        replay = PrepareReplay(options, *replayFolder);
        if (!replay) {
            return kReplayRefusedStatus;
        }
    }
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
    const int32_t seed = options.seed ? *options.seed : static_cast<int32_t>(std::random_device()());
    morvale::platform::Random::InitState(seed);
    // A recorded run and its replay read the same dates: the recorded start plus the run's time.
    std::optional<morvale::ReplayRecorder> recorder;
    if (replay) {
        morvale::platform::DateTime::Pin(
            morvale::platform::DateTime(replay->header().localStartTicks,
                                        morvale::platform::DateTimeKind::Local),
            morvale::platform::DateTime(replay->header().utcStartTicks, morvale::platform::DateTimeKind::Utc),
            [&engine] { return engine.clock().unscaledTime(); });
    } else if (options.recordFile) {
        const morvale::platform::DateTime local = morvale::platform::DateTime::Now();
        const morvale::platform::DateTime utc = morvale::platform::DateTime::UtcNow();
        const morvale::ReplayHeader header = RecordingHeader(options, seed, local, utc);
        std::string error;
        recorder.emplace();
        if (!recorder->Open(*options.recordFile, header, error)) {
            std::fprintf(stderr, "morvale: cannot record the run to %s: %s\n", options.recordFile->c_str(),
                         error.c_str());
            morvale::AdsManager::defaultService = nullptr;
            return kReplayRefusedStatus;
        }
        morvale::platform::DateTime::Pin(local, utc, [&engine] { return engine.clock().unscaledTime(); });
    }
    if (replay && replay->header().language) {
        Application::SetSystemLanguage(
            static_cast<morvale::platform::SystemLanguage>(*replay->header().language));
    }
    morvale::platform::InputTap* tap = replay     ? static_cast<morvale::platform::InputTap*>(replay.get())
                                       : recorder ? &*recorder
                                                  : nullptr;
    http.emplace();
    // Headless too, the interface lays its texts out with the fonts the window draws them in:
    // opened when a text is first measured.
    static const morvale::DeferredTextMeasurer deferredFonts;
    morvale::platform::ui::TextMeasurer::Install(window != nullptr ? window->gameFonts() : &deferredFonts);
    // Headless, the outputs are silent and what they were asked to play is read by no one.
    morvale::SoundManager::unheard = window == nullptr;
    // The passive bot only presses the wave button, which the tutorial holds back.
    morvale::TutorialManager::skipTutorial =
        options.skipTutorial || (options.autoplay && *options.autoplay == "passive");
    // Headless, the bot's finger, a recording and a replay need an input of their own; the window
    // has one.
    std::optional<morvale::platform::Input> headlessInput;
    if (options.headless && (options.autoplay || tap != nullptr)) {
        headlessInput.emplace(engine);
        headlessInput->SetKeyHandler(morvale::PopupManager::KeyPressed);
        headlessInput->SetTap(tap);
    }
    morvale::UIReplayBadge::replaying = replay != nullptr;
    morvale::RegisterScenes({.http = &*http});
    engine.LoadSceneNow(morvale::kStartScene);
    if (options.reportFile) {
        morvale::RunReport::Create();
    }
    if (options.autoplay && !replay) {
        morvale::PlayerBot::Create(*options.autoplay == "passive" ? morvale::PlayerBot::Mode::Passive
                                                                  : morvale::PlayerBot::Mode::Normal,
                                   options.seed.value_or(0));
    }
    int status = window == nullptr ? morvale::RunHeadless(engine, options.seconds, replay.get())
                                   : window->runWindowed(engine, options, tap,
                                                         recorder ? &*recorder : nullptr, replay.get());
    if (recorder) {
        recorder->End(engine.clock().frameCount());
    }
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
    if (headlessInput) {
        headlessInput->SetTap(nullptr);
    }
    morvale::platform::DateTime::Unpin();
#if !defined(__SANITIZE_ADDRESS__)
    // Everything the run writes is written and flushed. The system takes the memory of a headless
    // run back whole, sooner than the scene is taken apart object by object (a replay's folder
    // and a recording's file are closed by their owners). Under the address sanitizer the scene
    // is taken apart as before, so the leak check still sees all of it.
    if (window == nullptr && !replay && !recorder) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
#endif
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
    if (options.headless) {
        return RunGame(options, nullptr);
    }
#if MORVALE_WINDOW
    const morvale::WindowModuleEntry* window = morvale::WindowModule::Load();
    if (window == nullptr) {
        std::fprintf(stderr, "morvale: cannot open the window: %s\n", morvale::WindowModule::error().c_str());
        return 1;
    }
    // No display: one line, and nothing of the game starts (no save read or written).
    if (!window->hasDisplay()) {
        return 1;
    }
    return RunGame(options, window);
#else
    std::fputs("morvale: this build has no window; run it with --headless\n", stderr);
    return 1;
#endif
}
