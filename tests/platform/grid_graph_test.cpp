/*
 * Tests the navigation grid and the agents that walk on it, with real colliders and stepped
 * frames. A test places boxes, asks for a rescan and then looks at blocked nodes or found paths,
 * because the grid does not follow colliders until told to. The agent tests give a walker a
 * destination and step the engine, since a path is searched for and walked only as frames run.
 * Their distances and frame counts rest on frames of 1/60 second.
 */
#include "platform/navigation/grid_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/path_agent.h"
#include "platform/navigation/path_mover.h"
#include "platform/physics/collider2d.h"

namespace morvale::platform {
namespace {

// A strip 7 wide and 10 high, nodes of 0.5.
class GridGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Seven by ten units at 0.5 per node make 14 columns and 20 rows. Node edges fall on
        // multiples of 0.5, which the box positions in the tests count on.
        graph = GameObject::Create("Pathfinding")->AddComponent<GridGraph>();
        graph->nodeSize = 0.5f;
        graph->SetBounds(Bounds2D::FromMinMax({0.0f, 0.0f}, {7.0f, 10.0f}));
    }
    GameObject* Box(Vector2 center, Vector2 size, PhysicsLayer layer = PhysicsLayer::Wall,
                    bool trigger = false) {
        GameObject* object = GameObject::Create("box");
        object->SetPosition({center.x, center.y, 0.0f});
        auto* collider = object->AddComponent<Collider2D>();
        collider->SetSize(size);
        collider->SetLayer(layer);
        collider->SetTrigger(trigger);
        return object;
    }
    // A wall across the strip at height y with a gap of one unit starting at gapX.
    std::vector<GameObject*> WallWithGap(float y, float gapX) {
        // With gapX = 5 the left box spans x 0 to 5 and the right one, centred at (5 + 1 + 7) / 2
        // = 6.5 and 1 wide, spans 6 to 7. A wall at y = 5 fills 4.5 to 5.5.
        return {Box({gapX * 0.5f, y}, {gapX, 1.0f}),
                Box({(gapX + 1.0f + 7.0f) * 0.5f, y}, {7.0f - gapX - 1.0f, 1.0f})};
    }
    PathAgent* Walker(Vector2 at, float speed) {
        GameObject* object = GameObject::Create("worker");
        object->SetPosition({at.x, at.y, 0.0f});
        auto* agent = object->AddComponent<PathAgent>();
        agent->maxSpeed = speed;
        object->AddComponent<PathMover>();
        return agent;
    }
    int32_t BlockedCount() const {
        int32_t count = 0;
        for (uint8_t blocked : graph->grid().blocked) {
            count += blocked;
        }
        return count;
    }
    // Samples 101 points on each segment, both ends included. On a segment of 8 units they lie
    // 0.08 apart, fine enough not to step over an area one unit wide.
    static bool PassesThrough(const NavPath& path, Bounds2D area) {
        for (size_t i = 1; i < path.points.size(); ++i) {
            for (int32_t s = 0; s <= 100; ++s) {
                Vector2 p = path.points[i - 1] +
                            (path.points[i] - path.points[i - 1]) * (static_cast<float>(s) / 100.0f);
                if (area.Contains(p)) {
                    return true;
                }
            }
        }
        return false;
    }

    // The fixture builds this before SetUp creates the first object, and each test gets its own,
    // so no collider or agent carries over.
    Engine engine;
    GridGraph* graph = nullptr;
};

TEST_F(GridGraphTest, NodesAreBlockedByNonTriggerCollidersOfTheBlockingLayersOnly) {
    Box({1.5f, 1.5f}, {1.0f, 1.0f});                                // exactly four nodes
    Box({4.25f, 1.25f}, {0.2f, 0.2f}, PhysicsLayer::Obstacle);      // inside one node
    Box({5.5f, 5.5f}, {1.0f, 1.0f}, PhysicsLayer::Spot);            // not a blocking layer
    Box({1.5f, 5.5f}, {1.0f, 1.0f}, PhysicsLayer::Building, true);  // a trigger
    graph->Rescan();
    EXPECT_EQ(BlockedCount(), 5);
    EXPECT_FALSE(graph->IsWalkable({1.2f, 1.2f}));
    EXPECT_TRUE(graph->IsWalkable({0.9f, 1.5f})) << "a collider touching a node's edge does not block it";
    EXPECT_FALSE(graph->IsWalkable({4.25f, 1.25f}));
    EXPECT_TRUE(graph->IsWalkable({5.5f, 5.5f}));
    EXPECT_TRUE(graph->IsWalkable({1.5f, 5.5f}));

    // With room kept for a figure's body, the ring of nodes around the square blocks too.
    graph->agentRadius = 0.2f;
    // The square grows to 0.8 to 2.2 on each axis and reaches 4 by 4 nodes; the small box grows to
    // 3.95 to 4.55 by 0.95 to 1.55 and reaches 3 by 3.
    graph->Rescan();
    EXPECT_FALSE(graph->IsWalkable({0.9f, 1.5f}));
    EXPECT_TRUE(graph->IsWalkable({0.4f, 1.5f}));
    EXPECT_EQ(BlockedCount(), 16 + 9);
}

TEST_F(GridGraphTest, RescansThatAddOrRemoveAWallChangeTheWay) {
    const Vector2 start{1.0f, 1.0f};
    const Vector2 goal{1.0f, 9.0f};
    const Bounds2D gap = Bounds2D::FromMinMax({5.0f, 4.5f}, {6.0f, 5.5f});
    NavPath open = graph->FindPath(start, goal);
    EXPECT_TRUE(open.complete);
    EXPECT_EQ(open.points.size(), 2u) << "straight up";

    std::vector<GameObject*> wall = WallWithGap(5.0f, 5.0f);
    EXPECT_EQ(graph->FindPath(start, goal).points, open.points)
        << "the graph knows of the wall only after a rescan";
    uint64_t before = graph->changeSerial();
    graph->Rescan(Bounds2D::FromMinMax({0.0f, 4.0f}, {7.0f, 6.0f}));
    EXPECT_GT(graph->changeSerial(), before);
    NavPath around = graph->FindPath(start, goal);
    EXPECT_TRUE(around.complete);
    EXPECT_TRUE(PassesThrough(around, gap)) << "through the gap";

    Box({5.5f, 5.0f}, {1.0f, 1.0f});
    graph->Rescan();
    NavPath closed = graph->FindPath(start, goal);
    EXPECT_FALSE(closed.complete);
    EXPECT_LT(closed.points.back().y, 4.5f) << "the closest reachable place, below the wall";

    before = graph->changeSerial();
    graph->Rescan();
    EXPECT_EQ(graph->changeSerial(), before) << "a rescan that changes nothing is no change";

    // The box in the gap stays, but it covers only x 5 to 6 and the straight way runs along x = 1.
    // No frame runs between Destroy and the rescan, so the scan has to leave out destroyed
    // colliders at once.
    for (GameObject* part : wall) {
        Destroy(part);
    }
    graph->Rescan();
    EXPECT_EQ(graph->FindPath(start, goal).points, open.points);
}

TEST_F(GridGraphTest, ARescanWhileATemplateIsBeingBuiltWaitsForItsColliders) {
    {
        // The boxes, the growth and the rescan all fall inside the scope and no rescan follows it,
        // so the checks below need the scan to take in the finished colliders once the scope
        // closes.
        Engine::ConstructionScope scope(engine);
        Box({3.5f, 5.0f}, {7.0f, 1.0f});
        graph->GrowToInclude(Bounds2D::FromMinMax({0.0f, 0.0f}, {7.0f, 12.0f}));
        Box({3.5f, 11.0f}, {7.0f, 1.0f});
        graph->Rescan();
    }
    EXPECT_FALSE(graph->FindPath({1.0f, 1.0f}, {1.0f, 9.0f}).complete);
    EXPECT_FALSE(graph->IsWalkable({1.0f, 11.0f}));
}

TEST_F(GridGraphTest, GrowingKeepsTheScannedNodesAndScansOnlyTheNewOnes) {
    Box({3.5f, 3.5f}, {1.0f, 1.0f});
    graph->Rescan();
    Box({3.5f, 11.5f}, {1.0f, 1.0f});
    GameObject* moved = Box({1.5f, 1.5f}, {1.0f, 1.0f});
    graph->GrowToInclude(Bounds2D::FromMinMax({0.0f, 10.0f}, {7.0f, 13.0f}));
    EXPECT_EQ(graph->bounds(), Bounds2D::FromMinMax({0.0f, 0.0f}, {7.0f, 13.0f}));
    EXPECT_FALSE(graph->IsWalkable({3.5f, 3.5f}));
    EXPECT_FALSE(graph->IsWalkable({3.5f, 11.5f}));
    EXPECT_TRUE(graph->IsWalkable({1.5f, 1.5f})) << "old ground waits for its own rescan";
    (void)moved;
    uint64_t serial = graph->changeSerial();
    // The area lies over the unscanned box at (1.5, 1.5); a scan here would block nodes and raise
    // the serial.
    graph->GrowToInclude(Bounds2D::FromMinMax({1.0f, 1.0f}, {2.0f, 2.0f}));
    EXPECT_EQ(graph->changeSerial(), serial) << "already covered";
    // At 0.5 per node this would take 20 million rows of 14 nodes, and the next call has a NaN
    // edge. Either must leave bounds and serial as they were.
    graph->GrowToInclude(Bounds2D::FromMinMax({0.0f, 0.0f}, {7.0f, 1.0e7f}));
    graph->SetBounds(Bounds2D{{0.0f, 0.0f}, {std::nanf(""), 1.0f}});
    EXPECT_EQ(graph->changeSerial(), serial) << "absurd areas are refused";
    EXPECT_EQ(graph->bounds(), Bounds2D::FromMinMax({0.0f, 0.0f}, {7.0f, 13.0f}));
    EXPECT_TRUE(graph->FindPath({0.5f, 0.5f}, {0.5f, 12.5f}).complete);
}

TEST_F(GridGraphTest, AnAgentWalksItsPathAndReportsArrival) {
    WallWithGap(5.0f, 5.0f);
    graph->Rescan();
    PathAgent* agent = Walker({1.0f, 1.0f}, 3.0f);
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    agent->SetDestination({1.0f, 9.0f, 0.0f});
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    engine.StepFrames(2);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FALSE(agent->reachedEndOfPath());
    float remaining = agent->remainingDistance();
    EXPECT_GT(remaining, 8.0f) << "round by the gap, longer than straight";
    // Asked only whether it is within a limit, the agent adds the path up no further than that.
    EXPECT_EQ(agent->remainingDistanceUpTo(remaining), remaining);
    EXPECT_EQ(agent->remainingDistanceUpTo(100.0f), remaining);
    // With a limit of 1 the sum stops once it has passed 1, so the result says only that more than
    // that is left.
    EXPECT_GT(agent->remainingDistanceUpTo(1.0f), 1.0f);
    EXPECT_LT(agent->remainingDistanceUpTo(1.0f), remaining) << "the rest of the path is not added";
    EXPECT_NEAR(agent->endOfPath().y, 9.0f, 1e-4f);

    ASSERT_TRUE(engine.StepUntil([&] { return agent->reachedEndOfPath(); }, 600));
    Vector3 at = agent->gameObject()->position();
    EXPECT_NEAR(at.x, 1.0f, 0.06f);
    EXPECT_NEAR(at.y, 9.0f, 0.06f);
    EXPECT_LT(agent->remainingDistance(), agent->endReachedDistance);
    // Compared below with the expected walk: 12 units left at speed 3 would take 12 / 3 * 60 = 240
    // frames, plus the two frames stepped before the distance was read.
    int64_t arrivedAt = engine.clock().frameCount();

    // A new destination: until its path is there, the agent has arrived nowhere.
    agent->SetDestination({6.0f, 9.0f, 0.0f});
    EXPECT_FALSE(agent->reachedEndOfPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    EXPECT_TRUE(std::isinf(agent->remainingDistanceUpTo(1.0f)));
    engine.StepFrames(1);
    // The agent stands near (1, 9), 5 units from the goal, and this one frame both finds the path
    // and walks 3 / 60 = 0.05 of it.
    EXPECT_NEAR(agent->remainingDistance(), 5.0f - 3.0f / 60.0f, 0.01f);
    // About remaining / speed seconds of walking.
    EXPECT_NEAR(static_cast<float>(arrivedAt), remaining / 3.0f * 60.0f + 2.0f, 6.0f);
}

TEST_F(GridGraphTest, StoppedAgentsAndSwitchedOffMoversStandStill) {
    PathAgent* agent = Walker({1.0f, 1.0f}, 3.0f);
    agent->SetDestination({1.0f, 9.0f, 0.0f});
    engine.StepFrames(10);
    float y = agent->gameObject()->position().y;
    EXPECT_GT(y, 1.2f);

    agent->Stop();
    engine.StepFrames(10);
    EXPECT_EQ(agent->gameObject()->position().y, y);
    agent->Go();
    engine.StepFrames(1);
    EXPECT_GT(agent->gameObject()->position().y, y);

    y = agent->gameObject()->position().y;
    agent->gameObject()->GetComponent<PathMover>()->SetEnabled(false);
    engine.StepFrames(10);
    EXPECT_EQ(agent->gameObject()->position().y, y);
    EXPECT_TRUE(agent->hasPath()) << "the path waits for the mover";

    // Stopped before the mover comes back on, so that only SetDestination can be what sets it
    // walking again.
    agent->Stop();
    agent->gameObject()->GetComponent<PathMover>()->SetEnabled(true);
    agent->SetDestination({6.0f, 9.0f, 0.0f});
    EXPECT_TRUE(engine.StepUntil([&] { return agent->reachedEndOfPath(); }, 600))
        << "SetDestination undoes Stop";
}

TEST_F(GridGraphTest, AgentsReplanOnlyAfterARescanThatTouchesTheirPath) {
    PathAgent* near = Walker({1.0f, 1.0f}, 1.0f);
    PathAgent* far = Walker({6.5f, 1.0f}, 1.0f);
    near->SetDestination({1.0f, 9.0f, 0.0f});
    far->SetDestination({6.5f, 9.0f, 0.0f});
    engine.StepFrames(5);
    // The front of a path is where its search began, so a different front shows a new search and
    // an equal one shows that the old path was kept.
    Vector2 nearStart = near->path().front();
    Vector2 farStart = far->path().front();

    // A wall right across the near agent's way, with a gap at the far side.
    Box({2.5f, 5.0f}, {5.0f, 1.0f});
    // Scans the whole strip, yet only nodes at x 0 to 5 change. The far agent at x = 6.5 has to
    // judge by what changed, not by what was scanned.
    graph->Rescan();
    engine.StepFrames(1);
    EXPECT_NE(near->path().front(), nearStart) << "searched again from where it stood";
    EXPECT_EQ(far->path().front(), farStart) << "the change is nowhere near its path";
    EXPECT_GT(near->remainingDistance(), 9.0f - near->gameObject()->position().y + 1.0f);

    // At speed 1 a way of about 12 units takes some 700 frames, hence the larger limit.
    ASSERT_TRUE(engine.StepUntil([&] { return near->reachedEndOfPath() && far->reachedEndOfPath(); }, 1200));
    EXPECT_NEAR(near->gameObject()->position().y, 9.0f, 0.06f);
}

TEST_F(GridGraphTest, AnUnreachableDestinationLeadsToTheClosestPlaceAndEnds) {
    Box({3.5f, 5.0f}, {7.0f, 1.0f});
    graph->Rescan();
    PathAgent* agent = Walker({1.0f, 1.0f}, 4.0f);
    agent->SetDestination({1.0f, 9.0f, 0.0f});
    ASSERT_TRUE(engine.StepUntil([&] { return agent->reachedEndOfPath(); }, 600));
    EXPECT_TRUE(agent->pathPartial());
    EXPECT_LT(agent->gameObject()->position().y, 4.5f);
    EXPECT_GT(agent->gameObject()->position().y, 3.5f);

    // Opening the wall lets it go on by itself.
    Destroy(GameObject::Find("box"));
    graph->Rescan();
    // The agent still stands at the end of its partial path, so reachedEndOfPath alone could end
    // the wait before it has moved. It heads for the destination given at the start; no new one is
    // set.
    EXPECT_TRUE(engine.StepUntil([&] { return agent->reachedEndOfPath() && !agent->pathPartial(); }, 600));
    EXPECT_NEAR(agent->gameObject()->position().y, 9.0f, 0.06f);
}

TEST_F(GridGraphTest, TheFrameBudgetSpreadsManySearchesOverFrames) {
    // Of four requests made before the same frame, one is served and three wait; three more frames
    // serve the rest.
    graph->frameSearchBudget = 1;
    std::vector<PathAgent*> agents;
    for (int32_t i = 0; i < 4; ++i) {
        agents.push_back(Walker({0.5f + static_cast<float>(i), 0.5f}, 1.0f));
        agents.back()->SetDestination({6.5f, 9.5f, 0.0f});
    }
    engine.StepFrames(1);
    int32_t pending = 0;
    for (PathAgent* agent : agents) {
        pending += agent->pathPending() ? 1 : 0;
    }
    EXPECT_EQ(pending, 3) << "one search per frame at this budget";
    engine.StepFrames(3);
    for (PathAgent* agent : agents) {
        EXPECT_TRUE(agent->hasPath());
    }
}

TEST_F(GridGraphTest, FlyersAndAgentsWithoutAGraphGoStraight) {
    Box({3.5f, 5.0f}, {7.0f, 1.0f});
    graph->Rescan();
    PathAgent* flyer = Walker({1.0f, 1.0f}, 6.0f);
    flyer->useGraph = false;
    flyer->SetDestination({4.0f, 9.0f, 0.0f});
    engine.StepFrames(1);
    // The line from (1, 1) to (4, 9) crosses the wall at y = 5, where the graph has no way
    // through.
    ASSERT_EQ(flyer->path().size(), 2u) << "over the wall";
    EXPECT_EQ(flyer->path().back(), (Vector2{4.0f, 9.0f}));

    // An inactive graph is no longer the active one, and an agent that would use it falls back to
    // the straight line.
    graph->gameObject()->SetActive(false);
    EXPECT_EQ(GridGraph::active(), nullptr);
    PathAgent* agent = Walker({0.0f, 0.0f}, 6.0f);
    agent->SetDestination({3.0f, 4.0f, 0.0f});
    engine.StepFrames(1);
    EXPECT_EQ(agent->path().size(), 2u);
    // 3 and 4 units make a distance of 5, less the 6 / 60 = 0.1 walked in the first frame.
    EXPECT_NEAR(agent->remainingDistance(), 4.9f, 0.01f);
}

}  // namespace
}  // namespace morvale::platform
