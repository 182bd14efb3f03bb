#include <gtest/gtest.h>

#include <string>

#include "battlefield/battlefield_fixture.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "platform/input.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "ui/interface_view.h"
#include "ui/popup_manager.h"

namespace morvale::battlefield_testing {
namespace {

// The game scene past the tutorial with one row of seven spots, played by a finger through the
// input and the positions the view gives, as the bot and the play tests do.
class InterfaceViewTest : public BattlefieldTest {
  protected:
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        platform::ui::EventSystem::Reset();
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        save().finishedTutorial = {1, 2, 3, 4, 5, 6, 7};
        save().bolts = 10000;
        save().badges = 100;
    }
    void Start() {
        Load();
        engine.StepFrames(2);
    }
    void TearDown() override {
        GameTranslations::SetTranslations({});
        platform::ui::EventSystem::Reset();
        platform::Time::SetTimeScale(1.0f);
    }
    // A tap at the centre of a rectangle the view gave, and time for what it opens to open.
    void TapAt(const InterfaceView::ScreenRect& rect) {
        input.Tap(rect.Centre());
        StepSeconds(0.5f);
    }
    bool Press(const std::string& name) {
        const InterfaceView view = InterfaceView::Capture();
        const InterfaceView::Element* element = view.Find(name);
        if (element == nullptr) {
            return false;
        }
        TapAt(element->rect);
        return true;
    }

    platform::Input input{engine};
};

TEST_F(InterfaceViewTest, AFingerBuildsAndOpensATowerByTheViewsPositionsAlone) {
    Start();
    InterfaceView view = InterfaceView::Capture();
    ASSERT_TRUE(view.available);
    EXPECT_EQ(view.screenSize.x, 1080.0f);
    ASSERT_NE(view.Find("TopBar/Settings"), nullptr);
    ASSERT_EQ(view.spots.size(), 7u);
    const InterfaceView::Spot spot = view.spots[3];
    ASSERT_TRUE(spot.canBuild);
    ASSERT_TRUE(spot.tappable);
    EXPECT_TRUE(view.battlefieldArea.Contains(spot.rect.Centre()));
    EXPECT_EQ(view.buildMenuSlot, -1);

    TapAt(spot.rect);
    view = InterfaceView::Capture();
    EXPECT_EQ(view.buildMenuSlot, spot.slot);
    ASSERT_TRUE(Press("BuildMenu/Tower"));
    view = InterfaceView::Capture();
    const InterfaceView::Building* tower = view.BuildingAt(spot.slot);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->type, "Tower");
    EXPECT_EQ(tower->towerType, "Normal");
    EXPECT_GT(tower->maxWorkers, 0);
    const InterfaceView::Spot* taken = view.SpotAt(spot.slot);
    EXPECT_TRUE(taken == nullptr || !taken->canBuild);

    // Built, the tower opens its popup under a tap on its foot; the popup hides what lies
    // under it, so only its own buttons are listed.
    StepSeconds(30.0f);
    view = InterfaceView::Capture();
    ASSERT_EQ(view.BuildingAt(spot.slot)->state, "Active");
    ASSERT_TRUE(view.BuildingAt(spot.slot)->tappable);
    TapAt(view.BuildingAt(spot.slot)->rect);
    view = InterfaceView::Capture();
    EXPECT_EQ(view.TopPopup(), "TowerPopup");
    EXPECT_EQ(view.towerPopupSlot, spot.slot);
    EXPECT_NE(view.Find("TowerPopup/Close"), nullptr);
    EXPECT_NE(view.Find("TowerPopup/Sniper"), nullptr);
    EXPECT_EQ(view.Find("TopBar/Settings"), nullptr);
    for (const InterfaceView::Element& element : view.elements) {
        EXPECT_TRUE(element.name.starts_with("TowerPopup")) << element.name;
    }
    ASSERT_TRUE(Press("TowerPopup/Close"));
    view = InterfaceView::Capture();
    EXPECT_TRUE(view.popups.empty());
    EXPECT_NE(view.Find("TopBar/Settings"), nullptr);
}

TEST_F(InterfaceViewTest, UpgradeCellsAreNamedByTheirUpgradeAndTheWalletIsTheSaves) {
    // The library opens after the first waves.
    save().wave = 20;
    Start();
    InterfaceView view = InterfaceView::Capture();
    EXPECT_EQ(view.wallet.bolts, 10000.0);
    ASSERT_NE(view.UpgradeOf("tower_damage"), nullptr);
    EXPECT_EQ(view.UpgradeOf("tower_damage")->category, "library");
    EXPECT_TRUE(view.UpgradeOf("tower_damage")->affordable);
    const int32_t before = view.UpgradeOf("tower_damage")->level;
    PopupManager::KeyPressed("L");
    StepSeconds(0.5f);
    view = InterfaceView::Capture();
    ASSERT_FALSE(view.popups.empty());
    const std::string list = view.TopPopup();
    ASSERT_TRUE(Press(list + "/Upgrade:tower_damage"));
    view = InterfaceView::Capture();
    EXPECT_EQ(view.UpgradeOf("tower_damage")->level, before + 1);
    EXPECT_LT(view.wallet.bolts, 10000.0);
}

}  // namespace
}  // namespace morvale::battlefield_testing
