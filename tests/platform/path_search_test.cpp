/*
 * Checks grid path finding on small maps drawn as text. Draw turns the rows into a NavGrid with a
 * start and a goal, PathSearch::Find searches it, and the parameterised test checks where the path
 * ends, how long it is and, through ExpectWalkable, that it keeps clear of blocked nodes. Each of
 * those queries runs again with a fresh search and with the regions labelled, and must give the
 * same points. Later tests try points off the grid, a tight node budget and LineOfSight on its
 * own.
 */
#include "platform/navigation/path_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace morvale::platform {
namespace {

// A grid drawn as text, top row first, one unit per node: '#' blocked, 'S' start, 'G' goal,
// 'X' a goal on a blocked node, 'B' a start on a blocked node, anything else open.
struct Drawing {
    NavGrid grid;
    Vector2 start;
    Vector2 goal;
};

// The first row sets the width and the others must be as long. A drawing without a start or goal
// letter leaves that field unset, so such tests pass their own points.
Drawing Draw(const std::vector<std::string>& rows) {
    Drawing drawing;
    auto height = static_cast<int32_t>(rows.size());
    auto width = static_cast<int32_t>(rows.front().size());
    drawing.grid.Resize({0.0f, 0.0f}, 1.0f, width, height);
    for (int32_t row = 0; row < height; ++row) {
        // Text runs downward and grid rows upward: of five rows the first becomes y = 4, so a 'G'
        // at its end lies at (4.5, 4.5).
        int32_t y = height - 1 - row;
        for (int32_t x = 0; x < width; ++x) {
            char c = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
            drawing.grid.SetBlocked(x, y, c == '#' || c == 'X' || c == 'B');
            if (c == 'S' || c == 'B') {
                drawing.start = drawing.grid.Center(x, y);
            } else if (c == 'G' || c == 'X') {
                drawing.goal = drawing.grid.Center(x, y);
            }
        }
    }
    return drawing;
}

// Walks the path in small steps and fails on a blocked node (other than a blocked start node
// it is leaving), or on a step from one node to a diagonal neighbour past a blocked node.
void ExpectWalkable(const NavGrid& grid, const std::vector<Vector2>& points, const std::string& name) {
    int32_t startX = grid.ColumnOf(points.front().x);
    int32_t startY = grid.RowOf(points.front().y);
    for (size_t i = 1; i < points.size(); ++i) {
        Vector2 a = points[i - 1];
        Vector2 b = points[i];
        // Samples lie less than 0.005 apart, and the added 1 keeps the divisor above zero when two
        // points coincide.
        int32_t steps = static_cast<int32_t>(std::ceil((b - a).Magnitude() / 0.005f)) + 1;
        int32_t lastX = grid.ColumnOf(a.x);
        int32_t lastY = grid.RowOf(a.y);
        for (int32_t s = 0; s <= steps; ++s) {
            Vector2 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
            int32_t x = grid.ColumnOf(p.x);
            int32_t y = grid.RowOf(p.y);
            ASSERT_TRUE(grid.Walkable(x, y) || (x == startX && y == startY))
                << name << ": crosses blocked node " << x << "," << y;
            // Row and column changed at once, so the line went past a corner: from (0, 0) to (1,
            // 1) both (0, 1) and (1, 0) must be open.
            if (x != lastX && y != lastY) {
                ASSERT_TRUE(grid.Walkable(lastX, y) && grid.Walkable(x, lastY))
                    << name << ": cuts the corner at " << x << "," << y;
            }
            lastX = x;
            lastY = y;
        }
    }
}

float Length(const std::vector<Vector2>& points) {
    float total = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) {
        total += (points[i] - points[i - 1]).Magnitude();
    }
    return total;
}

struct SearchCase {
    // Goes into failure messages; the generated test names use the index, as GoogleTest allows no
    // spaces or colons in them.
    const char* name;
    std::vector<std::string> rows;
    bool complete;
    // Where the path must end: the goal, or for an incomplete path the closest node.
    Vector2 end;
    // Bounds on the walked length.
    float minLength;
    float maxLength;
};

class PathSearchCases : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PathSearchCases, FindsTheExpectedWayWithoutCrossingOrCuttingABlockedNode) {
    const SearchCase& c = GetParam();
    Drawing drawing = Draw(c.rows);
    PathSearch search;
    NavPath path = search.Find(drawing.grid, drawing.start, drawing.goal, 10000);
    // Must hold before front() and back() are read below.
    ASSERT_FALSE(path.points.empty()) << c.name;
    EXPECT_EQ(path.complete, c.complete) << c.name;
    EXPECT_EQ(path.points.front(), drawing.start) << c.name;
    EXPECT_NEAR(path.points.back().x, c.end.x, 1e-4f) << c.name;
    EXPECT_NEAR(path.points.back().y, c.end.y, 1e-4f) << c.name;
    float length = Length(path.points);
    EXPECT_GE(length, c.minLength - 1e-3f) << c.name;
    EXPECT_LE(length, c.maxLength + 1e-3f) << c.name;
    ExpectWalkable(drawing.grid, path.points, c.name);

    PathSearch again;
    EXPECT_EQ(again.Find(drawing.grid, drawing.start, drawing.goal, 10000).points, path.points)
        << c.name << ": the same query gives the same path";

    // Knowing the connected areas changes only the work, not the way.
    drawing.grid.LabelRegions();
    // Using the first search object again also shows that it carries nothing over from its last
    // query.
    NavPath labelled = search.Find(drawing.grid, drawing.start, drawing.goal, 10000);
    EXPECT_EQ(labelled.points, path.points) << c.name;
    EXPECT_EQ(labelled.complete, path.complete) << c.name;
    EXPECT_LE(labelled.expanded, path.expanded) << c.name;
}

// On open ground four nodes up and across make 4 * sqrt(2) = 5.657. Past one blocked corner the
// way is one node up and one right, 2. For the walled-in goal, nodes (1, 0) and (3, 2) are both 2
// away from it, and the path must end at (1, 0), one step from the start. The blocked start costs
// 1 to step out and sqrt(5) = 2.236 to the goal, 3.236 in all, inside its bounds.
INSTANTIATE_TEST_SUITE_P(
    Grids, PathSearchCases,
    ::testing::Values(
        SearchCase{"open ground: one straight line",
                   {"....G", ".....", ".....", ".....", "S...."},
                   true,
                   {4.5f, 4.5f},
                   5.656f,
                   5.657f},
        SearchCase{"around a wall",
                   {".......", "..#....", "S.#..G.", "..#....", "......."},
                   true,
                   {5.5f, 2.5f},
                   5.5f,
                   7.2f},
        SearchCase{
            "diagonal past one blocked corner goes round it", {".G", "S#"}, true, {1.5f, 1.5f}, 2.0f, 2.0f},
        SearchCase{
            "diagonal between two blocked corners is closed", {"#G", "S#"}, false, {0.5f, 0.5f}, 0.0f, 0.0f},
        SearchCase{"walled-in goal: the closest reachable node",
                   {".....", "..###", "S.#G#"},
                   false,
                   {1.5f, 0.5f},
                   1.0f,
                   1.0f},
        SearchCase{
            "goal on a blocked node: the nearest node beside it", {"S...X"}, false, {3.5f, 0.5f}, 3.0f, 3.0f},
        SearchCase{"start inside a blocked node steps out first",
                   {"..G", "...", "B.."},
                   true,
                   {2.5f, 2.5f},
                   3.2f,
                   3.5f}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PathSearch, ABlockedStartStepsOutAndAGoalOffTheGridEndsAtTheEdge) {
    Drawing drawing = Draw({"...", "...", "#.."});
    PathSearch search;
    // Nodes (1, 0) and (0, 1) are both 1 unit from the blocked start, so the index decides for (1,
    // 0).
    NavPath out = search.Find(drawing.grid, {0.5f, 0.5f}, {2.5f, 2.5f}, 1000);
    ASSERT_GE(out.points.size(), 3u);
    EXPECT_EQ(out.points[1], drawing.grid.Center(1, 0))
        << "the nearest open node, ties by distance then index";

    NavPath edge = search.Find(drawing.grid, {1.5f, 1.5f}, {1.5f, 40.0f}, 1000);
    EXPECT_FALSE(edge.complete);
    EXPECT_EQ(edge.points.back(), drawing.grid.Center(1, 2));

    EXPECT_TRUE(search.Find(drawing.grid, {-3.0f, 0.0f}, {1.5f, 1.5f}, 1000).points.empty())
        << "a start off the grid has no path";

    // Points that are not numbers or absurdly far come from faults elsewhere: no path, no crash.
    const float nan = std::nanf("");
    // Converting NaN or 1e30 to int32_t is undefined in C++, so such points must be caught before
    // they become a column or row.
    EXPECT_TRUE(search.Find(drawing.grid, {nan, 1.0f}, {1.5f, 1.5f}, 1000).points.empty());
    EXPECT_TRUE(search.Find(drawing.grid, {1.5f, 1.5f}, {nan, 1.5f}, 1000).points.empty());
    EXPECT_FALSE(search.Find(drawing.grid, {1.5f, 1.5f}, {1e30f, -1e30f}, 1000).complete);
    EXPECT_FALSE(drawing.grid.LineOfSight({1.5f, 1.5f}, {1e30f, 1.5f}));
}

TEST(PathSearch, AnUnreachableGoalOnALargeGridStaysWithinTheNodeBudget) {
    // A 200 x 200 field split by a wall: the goal side is closed off.
    NavGrid grid;
    grid.Resize({0.0f, 0.0f}, 1.0f, 200, 200);
    for (int32_t x = 0; x < 200; ++x) {
        grid.SetBlocked(x, 100, true);
    }
    PathSearch search;
    // The start's half has 100 * 200 = 20000 nodes, so a budget of 500 runs out early; the result
    // is then a partial path, not an empty one.
    NavPath path = search.Find(grid, {100.5f, 0.5f}, {100.5f, 199.5f}, 500);
    EXPECT_FALSE(path.complete);
    EXPECT_LE(path.expanded, 500);
    ASSERT_FALSE(path.points.empty());
    EXPECT_GT(path.points.back().y, 5.0f) << "it heads for the goal as far as the budget went";

    // More than the grid's 40000 nodes, so the search ends because it has seen all it can reach.
    NavPath full = search.Find(grid, {100.5f, 0.5f}, {100.5f, 199.5f}, 1000000);
    EXPECT_FALSE(full.complete);
    EXPECT_EQ(full.points.back(), grid.Center(100, 99)) << "right below the goal, at the wall";

    grid.LabelRegions();
    NavPath labelled = search.Find(grid, {100.5f, 0.5f}, {100.5f, 199.5f}, 1000000);
    EXPECT_EQ(labelled.points, full.points);
    // The expected end is 99 nodes above the start, so a limit of 200 leaves room for a straight
    // run but not for searching the 20000 nodes of this half.
    EXPECT_LT(labelled.expanded, 200) << "straight to the wall, not over the whole half";
}

TEST(NavGrid, LineOfSightNeedsBothNodesBesideACornerItPassesThrough) {
    Drawing drawing = Draw({"..", ".#"});
    EXPECT_TRUE(drawing.grid.LineOfSight({0.5f, 0.5f}, {0.5f, 1.5f}));
    EXPECT_FALSE(drawing.grid.LineOfSight({0.5f, 0.5f}, {1.5f, 1.5f}))
        << "through the corner of the blocked node";
    EXPECT_FALSE(drawing.grid.LineOfSight({0.5f, 1.5f}, {1.5f, 0.5f})) << "into the blocked node";
    // The line reaches y = 1 at about x = 0.56, still in the open left column, and crosses x = 1
    // only at about y = 1.62.
    EXPECT_TRUE(drawing.grid.LineOfSight({0.2f, 0.5f}, {1.2f, 1.9f})) << "passes left of the blocked node";
}

}  // namespace
}  // namespace morvale::platform
