#include <gtest/gtest.h>

#include "engine/render/gradient.h"

TEST(Gradient, SamplesLinearlyBetweenSortedStopsAndHoldsTheEnds) {
    Gradient g({{1, {0, 0, 1, 1}}, {0, {1, 0, 0, 1}}, {0.5, {0, 1, 0, 0}}});
    struct Case {
        double t;
        Color expected;
    };
    const Case cases[] = {
        {-1, {1, 0, 0, 1}},  {0, {1, 0, 0, 1}},          {0.25, {0.5, 0.5, 0, 0.5}},
        {0.5, {0, 1, 0, 0}}, {0.75, {0, 0.5, 0.5, 0.5}}, {2, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Color got = g.sample(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-9) << c.t;
        EXPECT_NEAR(got.g, c.expected.g, 1e-9) << c.t;
        EXPECT_NEAR(got.b, c.expected.b, 1e-9) << c.t;
        EXPECT_NEAR(got.a, c.expected.a, 1e-9) << c.t;
    }
    EXPECT_EQ(Gradient().sample(0.5), Color(0, 0, 0, 0));
}

TEST(Gradient, RadialImagesReachOffsetOneAtTheEdgeMiddles) {
    // The glow: opaque white at the centre, clear at the edges and beyond them in the corners.
    Gradient glow({{0, {1, 1, 1, 1}}, {0.25, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
    Image img = glow.radial_image(128, 128);
    EXPECT_GT(img.pixel(63, 63).a, 0.95);
    EXPECT_NEAR(img.pixel(64 + 16, 64).a, 0.45, 0.02);
    EXPECT_NEAR(img.pixel(0, 64).a, 0, 0.01); // the edge pixel's centre lies just inside offset 1
    EXPECT_EQ(img.pixel(0, 0).a, 0);
    // The vignette keeps its last stop in the corners.
    Gradient vignette({{0, {0, 0, 0, 0}}, {0.55, {0, 0, 0, 0.15}}, {1, {0, 0, 0, 0.8}}});
    Image v = vignette.radial_image(256, 256);
    EXPECT_NEAR(v.pixel(0, 0).a, 0.8, 0.005);
    EXPECT_NEAR(v.pixel(255, 255).a, 0.8, 0.005);
    EXPECT_LT(v.pixel(128, 128).a, 0.01);
}

TEST(Gradient, LinearImagesFollowTheirLine) {
    Gradient shade({{0, {1, 1, 1, 0.24}}, {0.45, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.36}}});
    Image img = shade.linear_image(100, 100, {0.3, 0}, {0.6, 1});
    EXPECT_GT(img.pixel(0, 0).a, 0.2);
    EXPECT_LT(img.pixel(99, 99).r, 0.05);
    EXPECT_NEAR(img.pixel(99, 99).a, 0.36, 0.01);
    // Points on a line perpendicular to the gradient share their colour.
    Image horizontal = Gradient::between({0, 0, 0, 1}, {1, 1, 1, 1}).linear_image(10, 4);
    EXPECT_EQ(horizontal.pixel(3, 0), horizontal.pixel(3, 3));
    EXPECT_LT(horizontal.pixel(2, 0).r, horizontal.pixel(7, 0).r);
}
