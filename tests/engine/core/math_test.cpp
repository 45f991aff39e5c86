/*
 * Pins the vector, rectangle, transform, angle and scalar helpers to hand-worked values and to
 * properties such as an inverse undoing its transform. Results that pass through trigonometry or
 * division are compared within a tolerance, while plain arithmetic and chosen edge cases are
 * compared exactly. The winding test goes further: it draws seeded random angles and demands the
 * same bits as a reference built on std::fmod.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/math.h"
#include "engine/core/rng.h"

namespace {

void expect_near(Vec2 a, Vec2 b, double eps = 1e-9) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace

TEST(Vec2, BasicsOnKnownVectors) {
    Vec2 v{3, 4};
    EXPECT_EQ(v.length(), 5);
    EXPECT_EQ(v.length_squared(), 25);
    expect_near(v.normalized(), {0.6, 0.8});
    EXPECT_EQ(Vec2().normalized(), Vec2(0, 0));
    EXPECT_EQ(v.dot({1, 2}), 11);
    EXPECT_EQ(Vec2(1, 0).cross({0, 1}), 1);
    EXPECT_EQ(v.distance_to({0, 0}), 5);
    EXPECT_NEAR(Vec2(0, 0).angle_to_point({0, 5}), PI / 2, 1e-12);
    expect_near(Vec2(1, 0).rotated(PI / 2), {0, 1});
    expect_near(Vec2::from_angle(PI), {-1, 0});
    EXPECT_EQ(Vec2(0, 0).lerp({10, -10}, 0.25), Vec2(2.5, -2.5));
    EXPECT_EQ(Vec2(1, 2) * Vec2(3, 4), Vec2(3, 8));
    EXPECT_EQ(2.0 * Vec2(1, 2), Vec2(2, 4));
}

TEST(Rect2, PointsEdgesAndMerging) {
    Rect2 r{10, 20, 30, 40};
    EXPECT_EQ(r.end(), Vec2(40, 60));
    EXPECT_EQ(r.center(), Vec2(25, 40));
    EXPECT_TRUE(r.has_point({10, 20}));
    EXPECT_FALSE(r.has_point({40, 30})); // right edge is outside
    EXPECT_TRUE(r.intersects({39, 59, 5, 5}));
    EXPECT_FALSE(r.intersects({40, 20, 5, 5})); // touching only
    EXPECT_EQ(r.grow(5), Rect2(5, 15, 40, 50));
    // r spans x 10..40 and y 20..60, so taking in the unit square at the origin stretches it to
    // 0..40 by 0..60.
    EXPECT_EQ(r.merge({0, 0, 1, 1}), Rect2(0, 0, 40, 60));
}

TEST(Transform2D, ComposesInOrderAndInvertsRoundTrip) {
    Transform2D a = Transform2D::from({100, 50}, 0.7, {2, -3});
    Transform2D b = Transform2D::from({-20, 5}, -1.9, {0.5, 4});
    Vec2 p{13, -7};
    // The right-hand factor acts first: a * b sends p through b and then through a.
    expect_near((a * b).xform(p), a.xform(b.xform(p)));

    for (const Transform2D& t : {a, b, a * b}) {
        Transform2D inv = t.affine_inverse();
        expect_near(inv.xform(t.xform(p)), p);
        expect_near(t.xform(inv.xform(p)), p);
        expect_near((t * inv).xform(p), p);
    }
    // Both axes are zero, so the determinant is zero and no inverse exists; the expected answer is
    // the default transform, not infinities or NaN.
    EXPECT_EQ(Transform2D(Vec2(0, 0), Vec2(0, 0), Vec2(5, 5)).affine_inverse(), Transform2D());
}

TEST(Transform2D, RotationAndScaleReadBack) {
    Transform2D t = Transform2D::from({1, 2}, 0.5, {2, 3});
    EXPECT_NEAR(t.get_rotation(), 0.5, 1e-12);
    expect_near(t.get_scale(), {2, 3});
    expect_near(t.basis_xform({1, 0}), Vec2::from_angle(0.5) * 2);
    expect_near(t.xform({0, 0}), {1, 2});
}

TEST(Angles, DifferenceIsShortestSigned) {
    struct Case {
        double from, to, expected;
    };
    const Case cases[] = {
        {0, 1, 1},
        {1, 0, -1},
        {0.1, TAU - 0.1, -0.2},
        {TAU - 0.1, 0.1, 0.2},
        {0, 3 * TAU + 0.5, 0.5},
        {-10 * TAU, 0.25, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(angle_difference(c.from, c.to), c.expected, 1e-9) << c.from << " → " << c.to;
    // Half a turn is equally short both ways, so only the size is checked, not the sign.
    EXPECT_NEAR(std::abs(angle_difference(0, PI)), PI, 1e-12);
}

TEST(Angles, AWoundAngleIsBroughtBackExactlyAsTheLibraryRemainderDoes) {
    // Aims wind round and round: the difference must be the same number whatever way the turns are taken off.
    auto reference = [](double from, double to) {
        double x = to - from;
        double d = x > -TAU && x < TAU ? x : std::fmod(x, TAU);
        // Brings the remainder into [-PI, PI). A difference of exactly PI therefore comes out as
        // -PI, and one of 1.5 * PI as -0.5 * PI.
        if (d >= PI)
            d -= TAU;
        else if (d < -PI)
            d += TAU;
        return d;
    };
    Rng rng;
    // A fixed seed repeats the same 20000 pairs on every run, so a failure can be reproduced.
    rng.seed(5);
    for (int i = 0; i < 20000; ++i) {
        double turns = rng.randf_range(-80.0, 80.0);
        double from = rng.randf_range(-PI, PI);
        // Every eighth one lies on a whole number of turns, give or take an ulp.
        double to = i % 8 == 0 ? std::nextafter(from + std::round(turns) * TAU, rng.randf() < 0.5 ? -1e9 : 1e9)
                               : from + turns * TAU;
        double got = angle_difference(from, to);
        double want = reference(from, to);
        // Comparing bits also tells 0.0 from -0.0, which == on doubles treats as equal.
        EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(want)) << from << " → " << to;
    }
    // Exact whole turns leave a remainder of zero that carries the sign of the difference:
    // std::fmod(-TAU, TAU) is -0.0, and the bits must show it.
    for (double k : {1.0, 2.0, 3.0, 31.0, 32.0, 63.0, 64.0}) {
        for (double sign : {1.0, -1.0}) {
            double to = sign * k * TAU;
            EXPECT_EQ(std::bit_cast<uint64_t>(angle_difference(0.0, to)), std::bit_cast<uint64_t>(reference(0.0, to)))
                << to;
        }
    }
}

TEST(Angles, RotateTowardStepsWithoutOvershoot) {
    EXPECT_NEAR(rotate_toward(0, 1, 0.25), 0.25, 1e-12);
    EXPECT_NEAR(rotate_toward(0, 1, 5), 1, 1e-12);
    EXPECT_NEAR(rotate_toward(0.1, TAU - 0.1, 0.05), 0.05, 1e-12); // the short way, through zero
    // A negative step counts by its size and still moves toward the target, not away from it.
    EXPECT_NEAR(rotate_toward(0, 1, -0.25), 0.25, 1e-12);
}

TEST(Clamp, HiBelowLoIsRaisedToLo) {
    EXPECT_EQ(safe_clamp(5, 0, 10), 5);
    EXPECT_EQ(safe_clamp(-1, 0, 10), 0);
    EXPECT_EQ(safe_clamp(11, 0, 10), 10);
    // With lo 8 and hi 2 the range shrinks to the single value 8, so inputs on either side of it
    // give 8.
    EXPECT_EQ(safe_clamp(5, 8, 2), 8);
    EXPECT_EQ(safe_clamp(-5, 8, 2), 8);
}

TEST(Wrapf, WrapsIntoHalfOpenRange) {
    EXPECT_NEAR(wrapf(370, 0, 360), 10, 1e-12);
    EXPECT_NEAR(wrapf(-10, 0, 360), 350, 1e-12);
    EXPECT_EQ(wrapf(360, 0, 360), 0);
    // An empty range has no width to wrap by, so the lower bound comes back.
    EXPECT_EQ(wrapf(5, 3, 3), 3);
    EXPECT_EQ(lerpd(2, 4, 0.5), 3);
}

TEST(SatAdd, HoldsAtTheInt64LimitsInsteadOfWrapping) {
    constexpr int64_t MAX = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(sat_add(2, 3), 5);
    EXPECT_EQ(sat_add(MAX, 1), MAX);
    EXPECT_EQ(sat_add(MAX, MAX), MAX);
    EXPECT_EQ(sat_add(MIN, -1), MIN);
    // Operands of opposite sign cannot overflow, so the extremes add up to a plain -1 without
    // being held at a limit.
    EXPECT_EQ(sat_add(MAX, MIN), -1);
}
