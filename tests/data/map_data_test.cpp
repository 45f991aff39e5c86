/*
 * These tests check the geometry that MapData derives from its paths, slots, wall points and core:
 * which slot or wall a tap hits, the curves enemies can follow, and distances to the paths. Most
 * work on one hand-made map, while the others fill in only the field they need.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/map_data.h"

namespace {

MapData three_paths() {
    MapData m;
    m.paths = {{{360, 0}, {360, 600}, {200, 600}, {200, 1100}},
               {{100, 0}, {100, 900}, {360, 1100}},
               {{620, 0}, {620, 900}, {360, 1100}}};
    m.slots = {{280, 300}, {330, 330}, {500, 500}};
    m.wall_points = {{360, 600}, {200, 850}};
    return m;
}

} // namespace

// A slot reaches 40 units to each side. The corner (540, 540) lies about 56.6 from the centre and
// still counts, so the area is a square, not a circle.
TEST(MapData, SlotSquareIncludesItsBordersAndNothingBeyond) {
    MapData m;
    m.slots = {{500, 500}};
    struct Case {
        Vec2 tap;
        int slot;
    };
    const Case cases[] = {{{540, 540}, 0}, {{460, 460}, 0}, {{540.5, 500}, -1}, {{500, 540.5}, -1}, {{500, 500}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tap.x << "," << c.tap.y);
        EXPECT_EQ(m.slot_at(c.tap), c.slot);
    }
}

TEST(MapData, OverlappingSlotsGoToTheEarlierOne) {
    MapData m = three_paths();
    // This tap is 25 across and 15 down from both centres, inside both squares, so list order
    // decides. The next one is 85 from the first centre and only the second slot holds it.
    EXPECT_EQ(m.slot_at({305, 315}), 0);
    EXPECT_EQ(m.slot_at({365, 365}), 1);
}

TEST(MapData, WallReachIsFortyFourUnits) {
    MapData m;
    m.wall_points = {{200, 850}};
    EXPECT_EQ(m.wall_at({244, 850}), 0);
    EXPECT_EQ(m.wall_at({244.01, 850}), -1);
    EXPECT_EQ(m.wall_at({200, 806}), 0);
}

TEST(MapData, CurvesComeInTheOrderAsked) {
    MapData m = three_paths();
    auto curves = m.build_curves({2, 0});
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].points(), m.paths[2]);
    EXPECT_EQ(curves[1].points(), m.paths[0]);
    EXPECT_DOUBLE_EQ(curves[1].length(), 600 + 160 + 500);

    EXPECT_EQ(m.build_curves().size(), 3u);
    // An index the map lacks gives an empty curve in its place, keeping the others' positions.
    auto odd = m.build_curves({1, 7});
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_TRUE(odd[1].empty());
}

// The first wall point is a corner of path 0 and the second lies on its last leg, while path 1
// passes 260 units away from the first.
TEST(MapData, WallPointsOnPathCornersLieWithinTwoUnitsOfTheCurve) {
    MapData m = three_paths();
    auto curves = m.build_curves();
    EXPECT_LE(curves[0].distance_to(m.wall_points[0]), MapData::WALL_ON_PATH_DISTANCE);
    EXPECT_LE(curves[0].distance_to(m.wall_points[1]), MapData::WALL_ON_PATH_DISTANCE);
    EXPECT_GT(curves[1].distance_to(m.wall_points[0]), MapData::WALL_ON_PATH_DISTANCE);
}

TEST(MapData, DistanceToPaths) {
    MapData m = three_paths();
    EXPECT_EQ(m.distance_to_paths({360, 600}), 0.0);
    EXPECT_DOUBLE_EQ(m.distance_to_paths({300, 300}), 60.0);
    // Limiting the search to path 1 skips the nearer path at x = 360; path 1 runs down x = 100,
    // hence 200.
    EXPECT_DOUBLE_EQ(m.distance_to_paths({300, 300}, {1}), 200.0);
    EXPECT_TRUE(std::isinf(MapData{}.distance_to_paths({10, 10})));
    // A path of one point has no segment.
    MapData dot;
    dot.paths = {{{10, 10}}};
    EXPECT_TRUE(std::isinf(dot.distance_to_paths({10, 10})));
}

// The default core is at (360, 1100): 360 - 132 / 2 = 294 and 1100 - 72 / 2 = 1064.
TEST(MapData, CoreRectIsCentredOnTheCore) {
    MapData m;
    Rect2 r = m.core_rect();
    EXPECT_EQ(r.position, Vec2(294, 1064));
    EXPECT_EQ(r.size, Vec2(132, 72));
}

TEST(MapData, PathPointsOutsideTheListAreEmpty) {
    MapData m = three_paths();
    EXPECT_EQ(m.path_points(1).size(), 3u);
    EXPECT_TRUE(m.path_points(-1).empty());
    EXPECT_TRUE(m.path_points(3).empty());
}
