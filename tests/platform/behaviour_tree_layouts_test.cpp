/*
 * Checks the built-in tree layouts and plays an example layout through the engine. The first test
 * compares the built-in list with the .json files in the source folder, then runs the check on
 * that list with the game's own task registry. The second flips one shared variable and reads the
 * name of the running task after each frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/game_trees.h"
#include "platform/behaviour_tree/built_in_trees.h"
#include "platform/behaviour_tree/tree_layout.h"
#include "platform/behaviour_tree_fixture.h"

namespace morvale::platform {
namespace {

using testing::TreeFixture;
using testing::TreeLog;

TEST(BuiltInTreesTest, EveryLayoutOfTheFolderIsBuiltInAndPassesTheCheck) {
    std::set<std::string> onDisk;
    // A missing folder leaves the set empty, which then matches only an empty built-in list.
    const std::filesystem::path folder = std::filesystem::path(MORVALE_SOURCE_DIR) / "assets" / "trees";
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ".json") {
                // The prefix is put on by hand to give the same relative form as the built-in
                // paths. Sets make the unspecified order of the directory listing harmless.
                onDisk.insert("assets/trees/" + entry.path().filename().string());
            }
        }
    }
    std::set<std::string> builtIn;
    for (const LayoutFile& file : BuiltInTreeLayouts()) {
        builtIn.insert(std::string(file.path));
    }
    EXPECT_EQ(builtIn, onDisk);

    for (const std::string& problem : CheckTreeLayouts(GameTaskRegistry(), BuiltInTreeLayouts())) {
        ADD_FAILURE() << problem;
    }
    EXPECT_NO_THROW(GameTrees());
}

TEST(ExampleTreeTest, WorksBetweenWavesAndSheltersDuringOne) {
    std::ifstream in(std::string(MORVALE_SOURCE_DIR) + "/tests/platform/behaviour_tree_example.json");
    std::stringstream text;
    text << in.rdbuf();
    TreeFixture fixture;
    const std::string json = text.str();
    fixture.tree->SetLayout(fixture.Load(json, "tests/platform/behaviour_tree_example.json"));
    ASSERT_TRUE(fixture.engine.StepUntil([&] { return fixture.tree->currentTaskName() == "work"; }, 5));
    ASSERT_NE(fixture.tree->FindTask<testing::ActTask>(), nullptr);
    EXPECT_EQ(fixture.tree->FindTask<testing::ActTask>()->id, "home");
    EXPECT_EQ(fixture.tree->Tasks().size(), 4u);

    // The wave starts while the figure works: it leaves its work, walks home and hides.
    fixture.tree->variables().Set("wave", true);
    fixture.engine.StepFrames(1);
    EXPECT_EQ(fixture.tree->currentTaskName(), "walk home");
    fixture.engine.StepFrames(1);
    EXPECT_EQ(fixture.tree->currentTaskName(), "hide");

    // The wave ends while it hides: back to work at once.
    TreeLog().clear();
    fixture.tree->variables().Set("wave", false);
    fixture.engine.StepFrames(1);
    EXPECT_EQ(fixture.tree->currentTaskName(), "work");
    // One frame holds the whole switch: the guard reads off, the hiding task is aborted and ended,
    // and work starts and ticks. There are no bars because the engine ticks the tree, not the
    // fixture.
    EXPECT_EQ(TreeLog(), "?off !hide >hide <work work");
}

}  // namespace
}  // namespace morvale::platform
