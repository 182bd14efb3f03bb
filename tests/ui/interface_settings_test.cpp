/*
 * Tests that the interface scale, screen shake and route preview settings survive a round trip
 * through their file, and that missing or unusable values give defaults. The fixture points the
 * persistent data path at a temporary folder of its own. The settings and the shake switch are
 * static state, so each test starts by forgetting loaded values and ends by restoring the path and
 * the shake.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/screen_shake.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "ui/interface_settings.h"

namespace morvale {
namespace {

class InterfaceSettingsFile : public ::testing::Test {
  protected:
    InterfaceSettingsFile() {
        folder = std::filesystem::temp_directory_path() /
                 ("morvale-interface-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed and test name can repeat between runs, so leftovers are cleared first; the test
        // expects to start without a settings file.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = platform::Application::persistentDataPath();
        platform::Application::SetPersistentDataPath(folder.string());
        InterfaceSettings::Forget();
    }
    ~InterfaceSettingsFile() override {
        platform::Application::SetPersistentDataPath(previous);
        InterfaceSettings::Forget();
        ScreenShake::SetEnabled(true);
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the settings are forgotten.
        std::ofstream(folder / InterfaceSettings::kFileName) << text;
        InterfaceSettings::Forget();
    }
    nlohmann::json Read() {
        auto text = platform::FileIo::ReadAllText(folder / InterfaceSettings::kFileName, 4096);
        // Broken JSON yields a discarded value instead of throwing, and an unreadable file yields
        // null; neither equals an expected object.
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }

    platform::Engine engine;
    std::filesystem::path folder;
    std::string previous;
};

TEST_F(InterfaceSettingsFile, TheShakeAndTheRoutePreviewAreKeptBesideTheScaleAndABadFileLeavesThemOn) {
    EXPECT_TRUE(InterfaceSettings::Shake());
    EXPECT_TRUE(InterfaceSettings::RoutePreview());
    InterfaceSettings::SetScale(1.25f);
    InterfaceSettings::SetShake(false);
    InterfaceSettings::SetRoutePreview(false);
    EXPECT_FALSE(ScreenShake::enabled());
    EXPECT_EQ(Read(), (nlohmann::json{{"scale", 1.25f}, {"shake", false}, {"routePreview", false}}));

    // Read again from the file, as at the next start.
    InterfaceSettings::Forget();
    // Switched on by hand, so the false seen below can only come from the file.
    ScreenShake::SetEnabled(true);
    EXPECT_FALSE(InterfaceSettings::Shake());
    EXPECT_FALSE(ScreenShake::enabled());
    EXPECT_FALSE(InterfaceSettings::RoutePreview());
    EXPECT_FLOAT_EQ(InterfaceSettings::Scale(), 1.25f);

    // Files of older versions (no shake, no route preview), values of the wrong kind, a broken file.
    const struct {
        const char* text;
        bool shake;
        float scale;
        // Each value falls back alone: in the third case "big" gives scale 1.0 and the number 0
        // gives true, while shake stays false.
        bool routePreview;
    } cases[] = {
        {R"({"scale": 0.8})", true, 0.8f, true},
        {R"({"scale": 1.1, "shake": "no"})", true, 1.1f, true},
        {R"({"scale": "big", "shake": false, "routePreview": 0})", false, 1.0f, true},
        {R"({"scale": 0.9, "shake": true, "routePreview": false})", true, 0.9f, false},
        {R"({"shake": fal)", true, 1.0f, true},
        {"[]", true, 1.0f, true},
    };
    for (const auto& c : cases) {
        Write(c.text);
        EXPECT_EQ(InterfaceSettings::Shake(), c.shake) << c.text;
        EXPECT_FLOAT_EQ(InterfaceSettings::Scale(), c.scale) << c.text;
        EXPECT_EQ(InterfaceSettings::RoutePreview(), c.routePreview) << c.text;
        EXPECT_EQ(ScreenShake::enabled(), c.shake) << c.text;
    }
}

}  // namespace
}  // namespace morvale
