#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/headless_loop.h"
#include "app/window_loop.h"
#include "game/scenes.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/random.h"

namespace {

int RunGame(const morvale::CommandLineOptions& options) {
    using morvale::platform::Application;
    morvale::platform::Engine engine;
    if (options.dataDir) {
        Application::SetPersistentDataPath(*options.dataDir);
    }
    if (options.serverUrl) {
        Application::SetDataServerUrl(*options.serverUrl);
    }
    morvale::platform::Random::InitState(options.seed ? *options.seed
                                                      : static_cast<int32_t>(std::random_device()()));
    morvale::RegisterScenes();
    engine.LoadSceneNow(morvale::kStartScene);
    return options.headless ? morvale::RunHeadless(engine, options.seconds)
                            : morvale::RunWindowed(engine, options.seconds);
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
    // Modes that check something and exit instead of playing (the game-data check) go here.
    return RunGame(options);
}
