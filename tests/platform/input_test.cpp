/*
 * Drives Input one engine frame at a time and checks what game code would see of taps, drags, keys
 * and the wheel. Calls such as Tap or PointerDown only queue events; StepFrames applies them, so
 * the tests queue, step and then read the static queries or what the callbacks recorded. The
 * fixture shares one Engine, an Input built on it, a main camera and a list of world taps. The
 * last tests build an engine of their own.
 */
#include "platform/input.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics/collider2d.h"

namespace morvale::platform {
namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 8.0f;
        input.SetWorldTap([this](Vector3 world) { worldTaps.push_back(world); });
    }

    // Declared before input, which is built from it; members are destroyed in reverse order, so
    // the Input goes before its engine.
    Engine engine;
    Input input{engine};
    Camera* camera = nullptr;
    std::vector<Vector3> worldTaps;
};

TEST_F(InputTest, PressAndReleaseNeverShareAFrame) {
    // Press and release are queued together but take effect a frame apart, so code that polls once
    // a frame sees both: down in the first frame, up in the second, nothing in the third.
    input.Tap({100, 200});
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetMouseButtonUp());
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown());
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_FALSE(input.HasPendingEvents());
}

TEST_F(InputTest, WheelStepsLastOneFrame) {
    input.Wheel(1.0f);
    // Steps queued before the same frame add up, 1 + 2 = 3, and the sum is gone in the next frame.
    input.Wheel(2.0f);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 3.0f);
    engine.StepFrames(1);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);
}

// What a recording sees: every event with the frame it was applied in; a replay's tap queues
// events before a frame and they are applied in it.
class TapTest : public InputTest, public InputTap {
  protected:
    void BeforeFrame(Input& fed, int64_t frame) override {
        if (frame == feedAt) {
            fed.PointerDown({10, 20});
        }
    }
    void Applied(int64_t frame, const InputEvent& event) override { seen.emplace_back(frame, event.kind); }

    // Frames count from 1 here, so -1 keeps BeforeFrame from feeding anything until a test sets a
    // frame.
    int64_t feedAt = -1;
    std::vector<std::pair<int64_t, InputEvent::Kind>> seen;
};

TEST_F(TapTest, ItSeesEveryEventAtItsFrameAndKeysComeAtTheInputStageInTheirTurn) {
    using Kind = InputEvent::Kind;
    std::vector<std::pair<int64_t, std::string>> keys;
    input.SetKeyHandler([&](std::string_view key) {
        keys.emplace_back(engine.clock().frameCount(), std::string(key));
        return true;
    });
    input.SetTap(this);
    input.Drag({100, 200}, {100, 300}, 2);
    input.Key("Escape");
    EXPECT_TRUE(keys.empty()) << "a key waits for the next frame";
    engine.StepFrames(5);
    // The drag gives each pointer event its own frame, with two moves for the 2 passed in; the key
    // shares frame 4 with the release that was queued before it.
    const std::vector<std::pair<int64_t, Kind>> expected{
        {1, Kind::Down}, {2, Kind::Move}, {3, Kind::Move}, {4, Kind::Up}, {4, Kind::Key}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(keys, (std::vector<std::pair<int64_t, std::string>>{{4, "Escape"}}));

    feedAt = engine.clock().frameCount() + 1;
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown()) << "what the tap queues is applied in the same frame";
    EXPECT_EQ(seen.back(), std::make_pair(feedAt, Kind::Down));
    // The Input sits in the base fixture and outlives the InputTap part of this object, so it must
    // not keep the pointer.
    input.SetTap(nullptr);
}

// Pointer paths: how long the press is held and how far it strays decide a tap.
struct PathCase {
    const char* name;
    // Frames stepped between the move and the release. With the press's own frame the button is
    // down for heldFrames + 1 frames: 28 for 27, still a tap, and 41 for 40, too long.
    int32_t heldFrames;
    Vector2 detour;   // the furthest point the pointer reaches, relative to the press
    Vector2 release;  // where it lets go, relative to the press
    bool tap;
    friend void PrintTo(const PathCase& path, std::ostream* os) { *os << path.name; }
};

class InputPathTest : public InputTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(InputPathTest, ShortStillPressesAreTaps) {
    const PathCase& path = GetParam();
    Vector2 start{540, 960};
    input.PointerDown(start);
    engine.StepFrames(1);
    // The furthest point counts even if the pointer returns: 60 pixels out and back is no tap,
    // while the jitter of (10, -12) is about 15.6 pixels and still is one.
    input.PointerMove(start + path.detour);
    engine.StepFrames(path.heldFrames);
    input.PointerUp(start + path.release);
    engine.StepFrames(1);
    EXPECT_EQ(worldTaps.size(), path.tap ? 1u : 0u);
}

// The slop is 1.5 % of 1920 = 28.8 pixels; a tap is at most half a second (30 frames).
INSTANTIATE_TEST_SUITE_P(Paths, InputPathTest,
                         ::testing::Values(PathCase{"still", 3, {0, 0}, {0, 0}, true},
                                           PathCase{"jitter", 3, {10, -12}, {4, 3}, true},
                                           PathCase{"justInsideSlop", 3, {28, 0}, {0, 0}, true},
                                           PathCase{"strayedAndCameBack", 3, {0, 60}, {0, 0}, false},
                                           PathCase{"dragged", 3, {0, 0}, {0, 200}, false},
                                           PathCase{"heldTooLong", 40, {0, 0}, {0, 0}, false},
                                           PathCase{"heldAlmostTooLong", 27, {0, 0}, {0, 0}, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InputTest, ATapReachesTheWorldPointUnderIt) {
    GameObject* holder = camera->gameObject();
    holder->SetPosition({1.0f, 4.0f, -7.0f});
    // The centre of the 1080 x 1920 screen, so the tap lands on the camera's own x and y. It is
    // reported on the release, hence the two frames.
    input.Tap({540, 960});
    engine.StepFrames(2);
    ASSERT_EQ(worldTaps.size(), 1u);
    EXPECT_FLOAT_EQ(worldTaps[0].x, 1.0f);
    EXPECT_FLOAT_EQ(worldTaps[0].y, 4.0f);
    // The top-left corner: half the view up, half its width (8 * 9/16 = 4.5) to the left.
    input.Tap({0, 0});
    engine.StepFrames(2);
    ASSERT_EQ(worldTaps.size(), 2u);
    EXPECT_FLOAT_EQ(worldTaps[1].x, 1.0f - 4.5f);
    EXPECT_FLOAT_EQ(worldTaps[1].y, 4.0f + 8.0f);
}

TEST_F(InputTest, TheInterfaceTakesTapsFirst) {
    // A bar along the bottom 200 pixels of the screen.
    input.SetInterfaceHitTest([](Vector2 screen) { return screen.y > 1720; });
    input.Tap({540, 1800});
    engine.StepFrames(2);
    EXPECT_TRUE(worldTaps.empty());
    EXPECT_EQ(input.interfaceTaps(), 1);
    // A press that began on the bar and slid off it a little is still the interface's.
    input.PointerDown({540, 1730});
    engine.StepFrames(1);
    // Twenty pixels is within the slop, so this is a tap, and its owner is decided by where the
    // press began.
    input.PointerUp({540, 1710});
    engine.StepFrames(1);
    EXPECT_TRUE(worldTaps.empty());
    input.Tap({540, 900});
    engine.StepFrames(2);
    EXPECT_EQ(worldTaps.size(), 1u);
}

class TapCounter : public Component {
  public:
    int32_t taps = 0;
    void OnTap() override { ++taps; }
};

TEST(InputWorld, ATapReachesTheColliderUnderItThroughATowersRange) {
    Engine engine;
    Input input(engine);
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    GameObject* spot = GameObject::Create("Spot");
    spot->AddComponent<Collider2D>()->SetLayer(PhysicsLayer::Spot);
    auto* counter = spot->AddComponent<TapCounter>();
    GameObject* tower = GameObject::Create("ShootingArea");
    tower->SetPosition({1.0f, 0.0f, 0.0f});
    auto* range = tower->AddComponent<Collider2D>();
    range->SetShape(Collider2D::Shape::Circle);
    // Centred 1 unit to the right, a radius of 3 covers the origin, so the tap at the screen's
    // centre falls on both colliders and the range has to be passed over.
    range->SetRadius(3.0f);
    range->SetTrigger(true);
    range->SetLayer(PhysicsLayer::TowerRange);
    auto* rangeCounter = tower->AddComponent<TapCounter>();
    engine.StepFrames(1);
    input.Tap({540, 960});
    engine.StepFrames(2);
    EXPECT_EQ(counter->taps, 1);
    EXPECT_EQ(rangeCounter->taps, 0);
    EXPECT_EQ(input.worldTaps(), 1);
}

TEST(InputAbsent, QueriesAnswerNothing) {
    Engine engine;
    // The queries are static and can be asked with no Input alive; they then answer false or zero
    // instead of failing.
    EXPECT_EQ(Input::Current(), nullptr);
    EXPECT_FALSE(Input::GetMouseButton());
    EXPECT_FALSE(Input::IsPointerOverUserInterface());
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);
}

TEST(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->gameObject()->SetPosition({0.5f, 10.0f, -7.0f});
    camera->orthographicSize = 5.0f;
    camera->SetPixelSize(540, 960);
    EXPECT_EQ(Camera::main(), camera);
    // Half the view is 5 units high and 5 * 540 / 960 = 2.8125 wide. Pixel 135 lies halfway from
    // the centre to the left edge, so -1.40625; pixel 720 lies halfway to the bottom, so -2.5.
    Vector3 world = camera->ScreenToWorldPoint({135, 720, 0});
    EXPECT_FLOAT_EQ(world.x, 0.5f - 1.40625f);
    EXPECT_FLOAT_EQ(world.y, 10.0f - 2.5f);
    Vector3 back = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, 135.0f, 1e-3);
    EXPECT_NEAR(back.y, 720.0f, 1e-3);
    // main() passes over a camera whose object is switched off, here the only one.
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace morvale::platform
