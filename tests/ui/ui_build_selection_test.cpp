#include "ui/ui_build_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battlefield/battlefield_fixture.h"
#include "battlefield/build_selection.h"
#include "battlefield/building_manager.h"
#include "battlefield/building_spot.h"
#include "core/event_broker.h"
#include "core/game_translations.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_measurer.h"

namespace morvale::battlefield_testing {
namespace {

using platform::Vector2;
using platform::ui::Button;
using platform::ui::EventSystem;
using platform::ui::Rect;

// The game scene with its interface, on the reference 1080 x 1920 screen: the canvas and the
// camera both see 1080 x 1920 pixels.
class BuildMenuLook : public BattlefieldTest {
  protected:
    void SetUp() override {
        GameTranslations::SetTranslations(game().translations);
        GameTranslations::SetLanguage("en");
        platform::ui::EventSystem::Reset();
        save().wallsRemaining = 3;
        // One row of seven spots: slots 0 to 6, the outer two with their side menus.
        game().segments = {Row({0, 1, 2, 3, 4, 5, 6}, 0)};
        Load();
        engine.StepFrames(2);
        view = engine.FindObjectOfType<UIBuildSelection>();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        GameTranslations::SetLanguage("en");
        GameTranslations::SetTranslations({});
        EventSystem::Reset();
    }

    BuildingSpot& Spot(int slot) { return *BuildingManager::Instance->SpotBySlot(slot); }
    BuildSelection& Open(int slot) {
        Spot(slot).ShowBuildingSelection();
        engine.StepFrames(1);
        return *Spot(slot).Menu();
    }
    // Where an element is now: the canvas lays out as the renderer and the hit test have it.
    static Rect RectOf(const platform::GameObject* object) {
        object->GetComponentInParent<platform::ui::Canvas>()->UpdateLayout();
        return object->GetComponent<platform::ui::RectTransform>()->rect();
    }
    static Rect RectOf(const platform::Component* component) { return RectOf(component->gameObject()); }
    static Vector2 Centre(const Rect& rect) {
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }
    // A finger's tap on a button of the menu: through the hit test, on the canvas as drawn.
    bool TapOn(const Button* button) {
        const bool took = EventSystem::Tap(Centre(RectOf(button)));
        engine.StepFrames(1);
        return took;
    }
    std::string Name(size_t choice) const { return view->textNames[choice]->text(); }

    UIBuildSelection* view = nullptr;
};

TEST_F(BuildMenuLook, OpensAboveTheTappedSpotAndBuildsWhatItsButtonsSay) {
    EXPECT_FALSE(view->panel->activeSelf());
    BuildSelection& menu = Open(1);
    ASSERT_EQ(view->shownMenu(), &menu);
    ASSERT_TRUE(view->panel->activeSelf());
    // Above the spot: the panel's bottom edge at the menu's point, centred on it.
    const platform::Vector3 spot =
        platform::Camera::main()->WorldToScreenPoint(menu.gameObject()->position());
    const Rect panel = RectOf(view->panel.Get());
    EXPECT_NEAR(panel.yMax(), spot.y, 1.0f);
    EXPECT_LT(panel.yMax(), platform::Camera::main()->WorldToScreenPoint(Spot(1).gameObject()->position()).y);
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_LE(panel.xMax(), 1080.0f);
    EXPECT_EQ(Name(0), "Tower");
    EXPECT_EQ(Name(1), "Hut");
    EXPECT_EQ(Name(2), "Wall");
    EXPECT_EQ(view->textWallQuantity->text(), "x3");
    EXPECT_FALSE(view->tooltip->activeSelf());

    // The panel takes the finger: a tap on it never reaches the battlefield behind.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Centre(panel)));
    ASSERT_TRUE(TapOn(view->buttonWall.Get()));
    EXPECT_EQ(BuildingManager::Instance->walls().size(), 1u);
    EXPECT_EQ(save().wallsRemaining, 2);
    // Building closes the menu, and its look goes with it.
    engine.StepFrames(1);
    EXPECT_FALSE(view->panel->activeSelf());
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Centre(panel)));

    Open(2);
    EXPECT_EQ(view->textWallQuantity->text(), "x2");
    ASSERT_TRUE(TapOn(view->buttonTower.Get()));
    EXPECT_EQ(BuildingManager::Instance->towers().size(), 1u);
}

TEST_F(BuildMenuLook, WithoutAFreeWorkerTheChoicesAreGreyedAndTheHintOffersOne) {
    // Three towers take the three workers.
    std::vector<int> free;
    for (const auto& spot : BuildingManager::Instance->buildingSpots()) {
        if (spot->CanBuild()) {
            free.push_back(spot->buildingSlot);
        }
    }
    ASSERT_EQ(free.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        Open(free[static_cast<size_t>(i)]);
        ASSERT_TRUE(TapOn(view->buttonTower.Get())) << free[static_cast<size_t>(i)];
    }
    ASSERT_EQ(BuildingManager::Instance->towers().size(), 3u);
    save().wallsRemaining = 0;
    BuildSelection& menu = Open(free[3]);
    ASSERT_EQ(view->shownMenu(), &menu);
    EXPECT_FALSE(view->buttonTower->interactable);
    EXPECT_FALSE(view->buttonHut->interactable);
    EXPECT_FALSE(view->buttonWall->interactable);
    for (const auto& overlay : view->overlays) {
        EXPECT_TRUE(overlay->activeSelf());
    }
    EXPECT_FALSE(view->textWallQuantity->gameObject()->parent()->activeSelf());
    ASSERT_TRUE(view->tooltip->activeSelf());
    EXPECT_EQ(view->textTooltip->text(), "No free workers");
    // A tap on a greyed choice is taken by the menu and builds nothing.
    EXPECT_TRUE(TapOn(view->buttonHut.Get()));
    EXPECT_TRUE(BuildingManager::Instance->huts().empty());
    EXPECT_TRUE(menu.IsOpen());
    // The hint's button goes for a worker and closes the menu.
    EXPECT_TRUE(TapOn(view->buttonGetWorker.Get()));
    EXPECT_FALSE(menu.IsOpen());
    engine.StepFrames(1);
    EXPECT_FALSE(view->panel->activeSelf());
    EXPECT_FALSE(view->tooltip->activeSelf());
}

TEST_F(BuildMenuLook, TheTextsFollowTheLanguage) {
    Open(1);
    GameTranslations::SetLanguage("de");
    EventBroker::ExecuteEvent("Language.Changed");
    EXPECT_EQ(Name(0), "Turm");
    EXPECT_EQ(Name(1), "Hütte");
    EXPECT_EQ(Name(2), "Mauer");
    GameTranslations::SetLanguage("cn");
    EventBroker::ExecuteEvent("Language.Changed");
    EXPECT_EQ(Name(0), GameTranslations::t("Tower"));
    EXPECT_NE(Name(0), "Tower");
    // Chinese is written in the CJK face.
    EXPECT_EQ(view->textNames[0]->face(), platform::ui::FontFace::Cjk);
    GameTranslations::SetLanguage("en");
    EventBroker::ExecuteEvent("Language.Changed");
    EXPECT_EQ(Name(0), "Tower");
    EXPECT_EQ(view->textNames[0]->face(), platform::ui::FontFace::Bold);

    // A language whose table lacks a key shows the key, never an empty label.
    GameTranslations::Table table = game().translations;
    table["de"].erase("Hut");
    GameTranslations::SetTranslations(table);
    GameTranslations::SetLanguage("de");
    EventBroker::ExecuteEvent("Language.Changed");
    EXPECT_EQ(Name(0), "Turm");
    EXPECT_EQ(Name(1), "Hut");
}

TEST_F(BuildMenuLook, MenusAtTheEdgesOfARowStayOnTheScreen) {
    // Columns 0 and 6 of the row open their left- and right-aligned menus.
    for (int slot : {0, 6}) {
        ASSERT_TRUE(Spot(slot).isLeftMenu || Spot(slot).isRightMenu);
        Open(slot);
        ASSERT_TRUE(view->panel->activeSelf());
        const Rect panel = RectOf(view->panel.Get());
        EXPECT_GE(panel.x, 0.0f) << slot;
        EXPECT_LE(panel.xMax(), 1080.0f) << slot;
        EventBroker::ExecuteEvent("BuildingSpot.Open", static_cast<BuildingSpot*>(nullptr));
        engine.StepFrames(1);
    }
}

}  // namespace
}  // namespace morvale::battlefield_testing
