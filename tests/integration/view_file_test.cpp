/*
 * Runs the program for a few seconds with `--view-file` and checks the JSON found at that path
 * once the run has ended. Each run gets its own DataFolder, so it starts without a save and its
 * view file cannot be left over from another run. One test reads the view back and compares it
 * with the screen size of the run; the other gives a path that cannot be written and expects the
 * run to fail with a message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace morvale {
namespace {

using testing_support::DataFolder;
using testing_support::ProgramRun;
using testing_support::RunProgram;

// Parses with exceptions turned off: a missing, empty or malformed file gives a discarded value,
// which is no object, so the test fails at its `is_object` check instead of throwing.
nlohmann::json ReadView(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

// Allows half a point of rounding at the right and bottom edges but none at the left and top. On a
// screen 540 wide, x 500 with width 40.4 passes, and with width 40.6 it fails.
bool OnScreen(const nlohmann::json& rect, const nlohmann::json& screen) {
    const float x = rect["x"], y = rect["y"], width = rect["width"], height = rect["height"];
    return width > 0 && height > 0 && x >= 0 && y >= 0 && x + width <= float(screen["x"]) + 0.5f &&
           y + height <= float(screen["y"]) + 0.5f;
}

// What a script that plays the window reads: a fresh game shows the tutorial's first step, its
// spots and its buttons where they are drawn, in the points of the screen the program has (the
// window's pixels, or the reference screen headless).
TEST(ViewFile, AFreshGameShowsTheFirstTutorialStepItsSpotsAndButtonsOnItsScreen) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        float width, height;
    };
    // The dummy SDL drivers let the windowed case run on a machine without a display or sound
    // device.
    const std::vector<Case> cases{
        {{"--headless", "--seconds", "4"}, {}, 1080, 1920},
        {{"--seconds", "4", "--window", "540x960"},
         {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
         540,
         960},
    };
    for (const Case& c : cases) {
        DataFolder data("view-file");
        const std::string file = (data.Path() / "view.json").string();
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(),
                         {"--data-dir", (data.Path() / "save").string(), "--seed", "3", "--view-file", file});
        ProgramRun run = RunProgram(arguments, c.environment);
        if (run.err.find("this build has no window") != std::string::npos) {
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err;
        const nlohmann::json view = ReadView(file);
        ASSERT_TRUE(view.is_object()) << arguments.front();
        EXPECT_TRUE(view["available"]);
        EXPECT_EQ(view["screenSize"], (nlohmann::json{{"x", c.width}, {"y", c.height}}));
        EXPECT_EQ(view["tutorial"]["step"], 1);
        EXPECT_EQ(view["tutorial"]["textKey"], "tutorial1");
        EXPECT_EQ(view["language"], "en");
        EXPECT_EQ(view["wave"]["number"], 0);
        EXPECT_GT(view["wallet"]["bolts"], 0);
        EXPECT_GT(view["frame"], 0);
        ASSERT_FALSE(view["spots"].empty());
        for (const nlohmann::json& spot : view["spots"]) {
            // Spots that cannot be tapped may lie off the screen, so only tappable ones are
            // checked.
            if (spot["tappable"]) {
                EXPECT_TRUE(OnScreen(spot["rect"], view["screenSize"])) << spot.dump();
            }
        }
        bool settings = false;
        for (const nlohmann::json& element : view["elements"]) {
            EXPECT_TRUE(OnScreen(element["rect"], view["screenSize"])) << element.dump();
            settings = settings || element["name"] == "TopBar/Settings";
        }
        EXPECT_TRUE(settings) << view["elements"].dump();
    }
}

// The folder `missing` is never created, so the view file cannot be opened for writing.
TEST(ViewFile, AFileThatCannotBeWrittenEndsTheRunWithAMessage) {
    DataFolder data("view-file-refused");
    ProgramRun run = RunProgram({"--headless", "--seconds", "0.5", "--data-dir", data.String(), "--view-file",
                                 (data.Path() / "missing" / "view.json").string()});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("cannot write the view"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace morvale
