#include "ui/pan_and_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "battlefield/building_spot.h"
#include "core/event_broker.h"
#include "game/battlefield_templates.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace morvale {
namespace {

using platform::Vector2;
using platform::Vector3;

int32_t spotOpenRaised = 0;
void OnSpotOpen(BuildingSpot* const& spot) {
    if (spot == nullptr) {
        ++spotOpenRaised;
    }
}

// A strip 6 units wide from y = -6 to `top` + 2 (its background's top, as long as no segments
// exist), on a 1080 x 1920 screen: the view is 6 wide and 10.67 high (orthographic size 5.33),
// and one screen pixel is 1/180 of a unit. A free spot, with its collider, sits at the world's
// origin; a bar takes the bottom 200 pixels of the screen.
constexpr float kHalfHeight = 6.0f * 1920.0f / 1080.0f * 0.5f;
constexpr float kPixelsPerUnit = 180.0f;

class PanAndZoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        spotOpenRaised = 0;
        EventBroker::RegisterEvent("BuildingSpot.Open", &OnSpotOpen);
        input.SetInterfaceHitTest([](Vector2 screen) { return screen.y > 1720.0f; });
        auto* holder = platform::GameObject::Create("Main Camera");
        holder->SetPosition({0.0f, 0.0f, -7.0f});
        camera = holder->AddComponent<platform::Camera>();
        RegisterBattlefieldTemplates();
        spot = platform::Instantiate("BuildingSpot")->GetComponent<BuildingSpot>();
        spot->Setup(0, 3, 0, BuildingSpot::kFree, true, false, false);
        pan = holder->AddComponent<PanAndZoom>();
        pan->cam = camera;
        SetTop(10.0f);
        engine.StepFrames(2);
    }
    void TearDown() override { EventBroker::ResetForTesting(); }

    void SetTop(float top) { pan->levelBounds = {{-3.0f, -6.0f}, {3.0f, top + 2.0f}}; }
    float viewY() const { return camera->gameObject()->position().y; }
    // Moves the view to y and lets it rest there.
    void RestAt(float y) {
        camera->gameObject()->SetPosition({0.0f, y, -7.0f});
        pan->flag = false;
        pan->distance = 0.0f;
        pan->target_position = camera->gameObject()->position();
    }
    // Drags the finger down the screen by so many pixels, in strokes that keep clear of the bar.
    void DragDown(float pixels) {
        while (pixels > 0.0f) {
            float stroke = std::min(pixels, 1500.0f);
            input.Drag({900.0f, 100.0f}, {900.0f, 100.0f + stroke}, 10);
            engine.StepFrames(600);
            pixels -= stroke;
        }
    }
    // The screen point of a world point.
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 screen = camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    platform::Engine engine;
    platform::Input input{engine};
    platform::Camera* camera = nullptr;
    PanAndZoom* pan = nullptr;
    BuildingSpot* spot = nullptr;
    Vector3 spotPosition;
};

TEST_F(PanAndZoomTest, TheViewIsAsWideAsTheStripAndStaysInIt) {
    EXPECT_NEAR(camera->orthographicSize, 5.333f, 1e-3);
    EXPECT_FLOAT_EQ(camera->halfWidth(), 3.0f);
    EXPECT_FLOAT_EQ(camera->gameObject()->position().z, -7.0f);
    // A strip narrower than the view from top to bottom: the view sits at the bottom.
    SetTop(-5.0f);
    EventBroker::ExecuteEvent("Segment.Change");
    EXPECT_FLOAT_EQ(viewY(), -6.0f + kHalfHeight);
}

// Drags: where the view starts, how far the finger moves down the screen, where it ends.
struct DragCase {
    const char* name;
    float startY;
    float fingerDown;  // pixels; negative moves the finger up
    float endY;
    friend void PrintTo(const DragCase& drag, std::ostream* os) { *os << drag.name; }
};

class PanAndZoomDragTest : public PanAndZoomTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PanAndZoomDragTest, TheStripFollowsTheFingerWithinItsLimits) {
    const DragCase& drag = GetParam();
    RestAt(drag.startY);
    // Away from the spot, so that nothing opens.
    Vector2 from{900.0f, drag.fingerDown > 0.0f ? 100.0f : 1700.0f};
    input.Drag(from, {from.x, from.y + drag.fingerDown}, 10);
    engine.StepFrames(600);
    EXPECT_NEAR(viewY(), drag.endY, 1e-3);
}

// The lowest view is at -6 + 5.33, the highest at top 10 + 2 - 5.33.
INSTANTIATE_TEST_SUITE_P(Drags, PanAndZoomDragTest,
                         ::testing::Values(DragCase{"fingerDownViewUp", 0.0f, 360.0f, 2.0f},
                                           DragCase{"fingerUpViewDown", 3.0f, -360.0f, 1.0f},
                                           DragCase{"pastTheTop", 0.0f, 1600.0f, 12.0f - kHalfHeight},
                                           DragCase{"pastTheBottom", 3.0f, -1600.0f, -6.0f + kHalfHeight},
                                           DragCase{"still", 1.0f, 0.0f, 1.0f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PanAndZoomTest, AfterReleaseTheViewGlidesASixthOfTheGapEachFrame) {
    RestAt(0.0f);
    input.Drag({900, 300}, {900, 660}, 1);
    engine.StepFrames(2);  // the press, the move
    engine.StepFrames(1);  // the release
    float gap = pan->target_position.y - viewY();
    ASSERT_GT(gap, 0.5f);
    engine.StepFrames(1);
    EXPECT_NEAR(pan->target_position.y - viewY(), gap * 5.0f / 6.0f, 1e-4);
    EXPECT_TRUE(pan->flag);
}

TEST_F(PanAndZoomTest, APressOnASpotOpensItsMenuOnlyWhileTheViewRests) {
    RestAt(0.0f);
    input.PointerDown(ScreenOf(spotPosition));
    engine.StepFrames(1);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());  // during the press, before any release
    input.PointerUp(ScreenOf(spotPosition));
    engine.StepFrames(1);
    EXPECT_EQ(spotOpenRaised, 0);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());

    // The same press while the view glides towards a target far away.
    pan->target_position = {0.0f, 5.0f, -7.0f};
    pan->flag = true;
    engine.StepFrames(1);
    EXPECT_FALSE(spot->IsShowingBuildingSelection());  // the moving view closed it
    input.PointerDown(ScreenOf(spotPosition));
    pan->distance = 1.0f;
    engine.StepFrames(1);
    EXPECT_FALSE(spot->IsShowingBuildingSelection());
}

TEST_F(PanAndZoomTest, APressOnEmptyGroundClosesTheMenus) {
    RestAt(0.0f);
    spot->ShowBuildingSelection();
    ASSERT_TRUE(spot->IsShowingBuildingSelection());
    input.Tap(ScreenOf({2.0f, 2.0f, 0.0f}));
    engine.StepFrames(2);
    EXPECT_GE(spotOpenRaised, 1);
    EXPECT_FALSE(spot->IsShowingBuildingSelection());
}

TEST_F(PanAndZoomTest, APressOnTheInterfaceNeitherMovesTheViewNorClosesMenus) {
    RestAt(0.0f);
    spot->ShowBuildingSelection();
    input.Drag({540, 1800}, {540, 1900}, 5);
    engine.StepFrames(60);
    EXPECT_FLOAT_EQ(viewY(), 0.0f);
    EXPECT_EQ(spotOpenRaised, 0);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());
}

TEST_F(PanAndZoomTest, ATapOnAPanelOverASpotNeverReachesTheSpot) {
    RestAt(0.0f);
    // The real toolkit's hit test: a panel of the interface right over the spot.
    input.SetInterfaceHitTest(&platform::ui::EventSystem::IsPointerOverUI);
    auto* canvasObject = platform::GameObject::Create("Canvas");
    canvasObject->AddComponent<platform::ui::RectTransform>();
    canvasObject->AddComponent<platform::ui::Canvas>();
    auto* panel = platform::GameObject::Create("Panel", canvasObject);
    panel->AddComponent<platform::ui::RectTransform>()->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                                              {300.0f, 300.0f});
    panel->AddComponent<platform::ui::Image>();
    input.Tap(ScreenOf(spotPosition));
    engine.StepFrames(2);
    EXPECT_FALSE(spot->IsShowingBuildingSelection());
    EXPECT_EQ(input.interfaceTaps(), 1);
    // Without the panel the same tap opens the menu.
    panel->SetActive(false);
    input.Tap(ScreenOf(spotPosition));
    engine.StepFrames(2);
    EXPECT_TRUE(spot->IsShowingBuildingSelection());
}

TEST_F(PanAndZoomTest, TheTopLineFollowsTheGrowingMap) {
    RestAt(0.0f);
    DragDown(20.0f * kPixelsPerUnit);
    EXPECT_NEAR(viewY(), 12.0f - kHalfHeight, 1e-3);
    SetTop(20.0f);
    EventBroker::ExecuteEvent("Segment.Change");
    DragDown(20.0f * kPixelsPerUnit);
    EXPECT_NEAR(viewY(), 22.0f - kHalfHeight, 1e-3);
    // A wave lowers the line to the fight: the view comes down with it.
    SetTop(4.0f);
    EventBroker::ExecuteEvent("Wave.Start");
    EXPECT_NEAR(viewY(), 6.0f - kHalfHeight, 1e-3);
}

TEST_F(PanAndZoomTest, TheWheelGlidesTheViewWithinTheLimits) {
    RestAt(0.0f);
    input.Wheel(1.0f);
    engine.StepFrames(300);
    EXPECT_NEAR(viewY(), 0.15f * 2.0f * kHalfHeight, 1e-3);
    input.Wheel(-100.0f);
    engine.StepFrames(600);
    EXPECT_NEAR(viewY(), -6.0f + kHalfHeight, 1e-3);
    // Off while the tutorial runs.
    pan->dragEnabled = false;
    input.Wheel(1.0f);
    engine.StepFrames(60);
    EXPECT_NEAR(viewY(), -6.0f + kHalfHeight, 1e-3);
}

}  // namespace
}  // namespace morvale
