/*
 * Checks polygon triangulation by area instead of by comparing triangle lists: the doubled areas
 * of the triangles must add up to the outline's own doubled area, and none may be negative. Small
 * builders make the outlines, and a reversing helper feeds the same shape with the opposite
 * winding. Degenerate and self-crossing outlines, the convexity test and the circle segment count
 * are probed at their limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/tessellator.h"

namespace {

// Gives twice the signed area, left unhalved so that it compares directly with signed_area2.
// Corners (0,0), (10,0), (10,10) give 10·10 − 0·10 = 100 for a triangle of area 50.
double tri_area2(const std::vector<Vec2>& p, uint32_t a, uint32_t b, uint32_t c) {
    return (p[b] - p[a]).cross(p[c] - p[a]);
}

std::vector<Vec2> reversed(std::vector<Vec2> v) {
    return {v.rbegin(), v.rend()};
}

std::vector<Vec2> star(int points, double outer, double inner) {
    std::vector<Vec2> v;
    // PI * i is computed first, in floating point, so dividing by points loses nothing. Five
    // points make ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i)
        v.push_back(Vec2::from_angle(PI * i / points) * (i % 2 ? inner : outer));
    return v;
}

// A comb: a bar with narrow teeth hanging down, many reflex corners in a row.
std::vector<Vec2> comb(int teeth) {
    std::vector<Vec2> v{{0, 0}, {teeth * 20.0, 0}};
    // The teeth run right to left because the bar's first edge ran left to right; the other order
    // would make the outline cross itself. comb(6) has 2 + 6 · 4 = 26 corners.
    for (int i = teeth - 1; i >= 0; --i) {
        double x = i * 20.0;
        v.push_back({x + 15, 10});
        v.push_back({x + 15, 40});
        v.push_back({x + 5, 40});
        v.push_back({x + 5, 10});
    }
    return v;
}

} // namespace

TEST(Tessellator, TrianglesCoverSimplePolygonsExactlyWithOneWinding) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"square reversed", reversed({{0, 0}, {10, 0}, {10, 10}, {0, 10}})},
        {"L shape", {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}},
        {"star", star(5, 20, 8)},
        {"star reversed", reversed(star(5, 20, 8))},
        {"comb", comb(6)},
        {"collinear corners", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {5, 10}, {0, 10}}},
        {"arrow", {{0, 4}, {10, 4}, {10, 0}, {16, 6}, {10, 12}, {10, 8}, {0, 8}}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> tris;
        ASSERT_TRUE(Tessellator::triangulate(c.points, tris)) << c.name;
        ASSERT_EQ(tris.size() % 3, 0u) << c.name;
        double covered = 0;
        for (size_t i = 0; i < tris.size(); i += 3) {
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(tris[i + k], c.points.size()) << c.name;
            double a = tri_area2(c.points, tris[i], tris[i + 1], tris[i + 2]);
            // Zero is accepted because collinear corners can produce a flat triangle. Outlines of
            // both windings must come out non-negative.
            EXPECT_GE(a, 0) << c.name << " triangle " << i / 3 << " is wound the other way";
            covered += a;
        }
        EXPECT_NEAR(covered, std::abs(Tessellator::signed_area2(c.points)), 1e-6) << c.name;
        // A simple polygon of n corners needs at most n − 2 triangles.
        EXPECT_LE(tris.size() / 3, c.points.size() - 2) << c.name;
    }
}

TEST(Tessellator, DegenerateOutlinesGiveNoTriangles) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<Vec2>> cases = {
        {},
        {{1, 1}},
        {{0, 0}, {5, 5}},
        {{0, 0}, {5, 5}, {10, 10}},
        {{3, 3}, {3, 3}, {3, 3}, {3, 3}},
        {{0, 0}, {nan, 0}, {10, 10}},
    };
    for (const auto& points : cases) {
        std::vector<uint32_t> tris;
        EXPECT_FALSE(Tessellator::triangulate(points, tris));
        EXPECT_TRUE(tris.empty());
    }
}

TEST(Tessellator, SelfCrossingOutlineStillEnds) {
    std::vector<Vec2> bowtie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    std::vector<uint32_t> tris;
    // The two lobes cancel to a signed area of 0, so there is no area to compare with; the result
    // is ignored and the indices are checked instead.
    Tessellator::triangulate(bowtie, tris);
    for (uint32_t i : tris)
        EXPECT_LT(i, bowtie.size());
}

TEST(Tessellator, ConvexityTellsConcaveAndSpiralsApart) {
    EXPECT_TRUE(Tessellator::is_convex({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    EXPECT_FALSE(Tessellator::is_convex({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}));
    // A pentagram outline turns the same way at every corner but twice around.
    std::vector<Vec2> pentagram;
    // The corners step by 144 degrees, so checking turn directions alone would call this outline
    // convex.
    for (int i = 0; i < 5; ++i)
        pentagram.push_back(Vec2::from_angle(TAU * 2 * i / 5) * 10);
    EXPECT_FALSE(Tessellator::is_convex(pentagram));
}

TEST(Tessellator, CircleSegmentsKeepTheChordErrorUnderAQuarterPixel) {
    for (double r : {1.0, 4.0, 16.0, 64.0, 300.0}) {
        int n = Tessellator::circle_segments(r);
        // The largest gap between a chord and its arc, at the middle of the chord. For r = 300 it
        // takes at least 77 segments to stay within 0.25.
        double sagitta = r * (1 - std::cos(PI / n));
        EXPECT_LE(sagitta, 0.25 + 1e-9) << r;
        EXPECT_GE(n, 8);
    }
    EXPECT_EQ(Tessellator::circle_segments(0), 8);
    EXPECT_EQ(Tessellator::circle_segments(std::numeric_limits<double>::quiet_NaN()), 8);
    // The cap wins over the chord error here: 256 segments cannot keep a radius this large within
    // a quarter pixel.
    EXPECT_LE(Tessellator::circle_segments(1e9), 256);
}
