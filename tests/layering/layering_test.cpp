#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The source folders from the bottom up (src/README.md draws the same map). A folder includes
// its own headers and those of the folders below it, never one above: a lower part that must
// call up declares a seam of its own, which the upper part installs.
constexpr std::array<std::string_view, 14> kLayers{
    "platform", "nrbf", "core", "data", "battlefield", "workers", "combat",
    "meta",     "ui",   "game", "bot",  "text",        "render",  "app",
};

// The bot plays as a player does: it reads the interface's view and presses through the
// engine's input, so beside the engine it includes this one header of the game.
constexpr std::string_view kBotView = "ui/interface_view.h";

// Only these folders talk to SDL; the game library links without its video, and the program
// without any of SDL (in app/ only the window module's files reach it). curl and Box2D are the
// engine's alone: the game reaches them through platform/.
constexpr std::array<std::string_view, 3> kSdlFolders{"render", "text", "app"};

struct Include {
    std::string file;  // relative to src/
    int line = 0;
    std::string target;
    bool angled = false;
};

std::vector<Include> IncludesUnderSrc() {
    const std::filesystem::path src = std::filesystem::path(MORVALE_SOURCE_DIR) / "src";
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        std::ifstream file(entry.path());
        std::string text;
        int number = 0;
        while (std::getline(file, text)) {
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, include)) {
                found.push_back({std::filesystem::relative(entry.path(), src).generic_string(), number,
                                 match[2].str(), match[1].str() == "<"});
            }
        }
    }
    return found;
}

std::string FolderOf(std::string_view path) {
    const size_t slash = path.find('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

int LayerOf(std::string_view folder) {
    const auto* at = std::find(kLayers.begin(), kLayers.end(), folder);
    return at == kLayers.end() ? -1 : static_cast<int>(at - kLayers.begin());
}

// The files of app/ built into the window module; the rest of app/ is the program, which links
// no SDL (it opens the module only for a window).
bool InWindowModule(std::string_view file) {
    return file.starts_with("app/window_loop.") || file == "app/window_module_entry.cpp";
}

// Why this include breaks the map; empty when it keeps to it.
std::string BrokenRule(const Include& include) {
    const std::string from = FolderOf(include.file);
    const bool program = from == "app" && !InWindowModule(include.file);
    if (include.angled) {
        const bool sdl = include.target.starts_with("SDL");
        if (sdl && std::find(kSdlFolders.begin(), kSdlFolders.end(), from) == kSdlFolders.end()) {
            return "SDL outside render/, text/ and app/";
        }
        if (sdl && program) {
            return "SDL in the program's part of app/, outside the window module";
        }
        const bool engineOnly = include.target.starts_with("curl/") || include.target.starts_with("box2d/");
        if (engineOnly && from != "platform") {
            return "HTTP and physics libraries outside platform/";
        }
        return {};
    }
    const std::string to = FolderOf(include.target);
    if (to.empty() || to == from || LayerOf(to) < 0) {
        return {};
    }
    if (program && (to == "render" || to == "text")) {
        return "the program's part of app/ reaches " + to + "/ only through the window module";
    }
    if (from == "bot") {
        return to == "platform" || include.target == kBotView ? std::string()
                                                              : "the bot reads only the interface's view";
    }
    return LayerOf(to) < LayerOf(from) ? std::string() : from + "/ includes " + to + "/, which lies above it";
}

TEST(Layering, EveryIncludeUnderSrcKeepsToTheMapOfFolders) {
    const std::vector<Include> includes = IncludesUnderSrc();
    ASSERT_GT(includes.size(), 1000u) << "the sources were not found under " << MORVALE_SOURCE_DIR;
    for (const Include& include : includes) {
        EXPECT_GE(LayerOf(FolderOf(include.file)), 0)
            << include.file << " lies in a folder the map does not know";
        const std::string broken = BrokenRule(include);
        EXPECT_TRUE(broken.empty()) << include.file << ":" << include.line << " includes " << include.target
                                    << ": " << broken;
    }
}

// The rules themselves, on includes made up for the purpose: a test that passes because it
// never looks would be worse than none.
TEST(Layering, TheRulesCatchWhatRunsUp) {
    struct Case {
        Include include;
        bool broken;
    };
    const Case cases[] = {
        {{"battlefield/tower.cpp", 1, "combat/enemy.h", false}, true},
        {{"combat/tower_shooting.cpp", 1, "battlefield/tower.h", false}, false},
        {{"core/sound_manager.cpp", 1, "data/data_manager.h", false}, true},
        {{"data/data_manager.cpp", 1, "core/event_broker.h", false}, false},
        {{"meta/game_manager.cpp", 1, "ui/popup_manager.h", false}, true},
        {{"ui/ui_hud.cpp", 1, "meta/game_manager.h", false}, false},
        {{"platform/engine.cpp", 1, "core/misc.h", false}, true},
        {{"bot/player_bot.cpp", 1, "ui/interface_view.h", false}, false},
        {{"bot/player_bot.cpp", 1, "ui/popup_manager.h", false}, true},
        {{"bot/player_bot.cpp", 1, "platform/input.h", false}, false},
        {{"bot/run_report.cpp", 1, "data/data_manager.h", false}, true},
        {{"bot/player_bot.cpp", 1, "workers/worker.h", false}, true},
        {{"ui/ui_hud.cpp", 1, "SDL2/SDL.h", true}, true},
        {{"render/window.cpp", 1, "SDL2/SDL.h", true}, false},
        {{"ui/ui_hud.cpp", 1, "vector", true}, false},
        {{"combat/enemy.cpp", 1, "box2d/box2d.h", true}, true},
        {{"platform/http_client.cpp", 1, "curl/curl.h", true}, false},
        {{"app/window_loop.cpp", 1, "render/window.h", false}, false},
        {{"app/window_module_entry.cpp", 1, "text/ttf_text_measurer.h", false}, false},
        {{"app/main.cpp", 1, "text/ttf_text_measurer.h", false}, true},
        {{"app/headless_loop.cpp", 1, "SDL2/SDL.h", true}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(!BrokenRule(c.include).empty(), c.broken) << c.include.file << " -> " << c.include.target;
    }
}

}  // namespace
