#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "data/path_curve.h"

namespace {

// An L: 50 along the slanted first leg, then 60 straight down.
const PathCurve L_CURVE({{0, 0}, {30, 40}, {30, 100}});

void expect_point(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
}

} // namespace

TEST(PathCurve, LengthIsTheExactSumOfSegments) {
    EXPECT_DOUBLE_EQ(L_CURVE.length(), 110.0);
}

TEST(PathCurve, SampleWalksTheSegmentsByArcLengthAndClampsAtTheEnds) {
    struct Case {
        double offset;
        Vec2 point;
    };
    const Case cases[] = {{-5, {0, 0}},   {0, {0, 0}},      {25, {15, 20}},  {50, {30, 40}},
                          {80, {30, 70}}, {110, {30, 100}}, {500, {30, 100}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        expect_point(L_CURVE.sample(c.offset), c.point);
    }
}

TEST(PathCurve, ClosestOffsetProjectsOntoTheNearestSegment) {
    struct Case {
        Vec2 point;
        double offset;
    };
    const Case cases[] = {{{40, 70}, 80}, {{-10, -10}, 0}, {{30, 200}, 110}, {{30, 40}, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_NEAR(L_CURVE.closest_offset(c.point), c.offset, 1e-9);
    }
    EXPECT_NEAR(L_CURVE.distance_to({40, 70}), 10.0, 1e-9);
}

TEST(PathCurve, SharpCornerStaysOnTheCurve) {
    // A hairpin: a curve that cut its corners would pass well away from the turning point.
    PathCurve hairpin({{0, 0}, {100, 0}, {0, 6}});
    EXPECT_LT(hairpin.distance_to({100, 0}), 1e-9);
    expect_point(hairpin.sample(100), {100, 0});
}

TEST(PathCurve, DegenerateCurvesNeverFail) {
    PathCurve none;
    EXPECT_EQ(none.length(), 0.0);
    expect_point(none.sample(10), {0, 0});
    EXPECT_TRUE(std::isinf(none.distance_to({1, 1})));
    expect_point(none.direction_at(0), {0, 0});

    PathCurve single({{5, 5}});
    expect_point(single.sample(3), {5, 5});
    EXPECT_NEAR(single.distance_to({8, 9}), 5.0, 1e-9);

    // A repeated point adds no length and does not break directions.
    PathCurve repeated({{0, 0}, {0, 0}, {10, 0}, {10, 0}});
    EXPECT_DOUBLE_EQ(repeated.length(), 10.0);
    expect_point(repeated.sample(4), {4, 0});
    expect_point(repeated.direction_at(0), {1, 0});
    expect_point(repeated.direction_at(10), {1, 0});
}

// A walker's remembered segment only speeds the search: stale, far or impossible hints give the very same point.
TEST(PathCurve, SampleFromAnyHintGivesThePlainSample) {
    const PathCurve curves[] = {L_CURVE, PathCurve({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 30}}), PathCurve({{3, 4}})};
    const double offsets[] = {-1.0, 0.0, 0.5, 10.0, 25.0, 49.999, 50.0, 50.001, 80.0, 109.9, 110.0, 300.0};
    const size_t hints[] = {0, 1, 2, 3, 7, SIZE_MAX};
    for (const PathCurve& curve : curves) {
        for (double offset : offsets) {
            for (size_t hint : hints) {
                SCOPED_TRACE(testing::Message() << offset << " from " << hint);
                size_t h = hint;
                Vec2 got = curve.sample(offset, h);
                Vec2 want = curve.sample(offset);
                EXPECT_EQ(got.x, want.x);
                EXPECT_EQ(got.y, want.y);
                // Kept hints stay usable for the next sample.
                Vec2 again = curve.sample(offset, h);
                EXPECT_EQ(again.x, want.x);
                EXPECT_EQ(again.y, want.y);
            }
        }
    }
}

TEST(PathCurve, DirectionFollowsTheSegmentAtTheOffset) {
    expect_point(L_CURVE.direction_at(10), {0.6, 0.8});
    expect_point(L_CURVE.direction_at(60), {0, 1});
}
