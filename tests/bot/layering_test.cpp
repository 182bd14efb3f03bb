#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The bot plays as a player does: it reads the interface's view and presses the screen, so it
// needs no header of the simulation. Its includes keep it honest.
TEST(Layering, TheBotIncludesNoHeaderOfTheSimulation) {
    const std::filesystem::path folder = std::filesystem::path(MORVALE_SOURCE_DIR) / "src" / "bot";
    const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    const std::vector<std::string> forbidden{"battlefield/", "combat/", "workers/"};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp") {
            continue;
        }
        ++files;
        std::ifstream file(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(file, line)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, include)) {
                continue;
            }
            for (const std::string& folderName : forbidden) {
                EXPECT_FALSE(match[1].str().starts_with(folderName))
                    << entry.path().filename().string() << ":" << number << " includes " << match[1].str();
            }
        }
    }
    EXPECT_GT(files, 0) << "no sources found in " << folder;
}

}  // namespace
