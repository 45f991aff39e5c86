/*
 * Checks color arithmetic channel by channel on doubles that may exceed 1: the 1.5 is never
 * clamped. Computed mixes are compared within 1e-12, byte conversions exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/color.h"

namespace {

void expect_near(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-12);
    EXPECT_NEAR(a.g, b.g, 1e-12);
    EXPECT_NEAR(a.b, b.b, 1e-12);
    EXPECT_NEAR(a.a, b.a, 1e-12);
}

} // namespace

TEST(Color, LightenDarkenMixFollowTheColourRules) {
    Color c{0.2, 0.4, 1.5, 0.5};
    // lightened: each of r, g, b moves the fraction x toward 1 (a channel above 1 moves down toward 1).
    expect_near(c.lightened(0.5), {0.6, 0.7, 1.25, 0.5});
    expect_near(c.darkened(0.25), {0.15, 0.3, 1.125, 0.5});
    // Alpha is mixed like the other channels: halfway from 0.5 to 1 is 0.75.
    expect_near(c.lerp({1, 0, 0, 1}, 0.5), {0.6, 0.2, 0.75, 0.75});
    EXPECT_EQ(c.with_alpha(0.9).a, 0.9);
    EXPECT_EQ((Color{2, 1, 0.5, 1} * Color{0.5, 0.5, 2, 0.5}), (Color{1, 0.5, 1, 0.5}));
    // Premultiplying scales r, g and b by the alpha of 0.5 and leaves alpha itself unchanged.
    expect_near(c.premultiplied(), {0.1, 0.2, 0.75, 0.5});
}

TEST(Color, HexAndBytes) {
    EXPECT_EQ(Color::hex(0xff8000), (Color{1, 128 / 255.0, 0, 1}));
    EXPECT_EQ(Color::hex(0x000000, 0.5).a, 0.5);
    EXPECT_EQ(Color::rgba8(255, 0, 51, 0), (Color{1, 0, 0.2, 0}));
}
