// The hell bodies: the shared flame's tips, and the rest poses of the bat's wings, the golem's legs and lava, and the
// demon lord's core and claws.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_art_hell.h"
#include "art/enemies/enemy_body_pen.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace {

using enemy_bodies::LAVA;
using enemy_bodies::LAVA_HOT;

std::vector<CanvasCommand> drawn(std::string_view id, double r, double phase) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_body(c, id, r, {0.6, 0.2, 0.15, 1}, phase);
    return {c.commands().begin(), c.commands().end()};
}

// The tip is the second point of each shape, the outer flame drawn before the inner. With flicker
// 1 the outer tip lies at x = (0.3 + 0.6 × 0.2) × 10 = 4.2 and y = (−0.4 − 0.5) × 10 = −9; the
// inner one, 0.6 as high, at 3.8 and −7.
TEST(EnemyArtHellTest, FlameTipsLeanWithTheFlicker) {
    struct Case {
        // Sideways shift of each tip, in flame widths.
        double flicker, outer, inner;
    };
    const double r = 10, h = 0.5, w = 0.2;
    const Vec2 base = {0.3, -0.4};
    for (Case c : {Case{0, 0, 0}, Case{1, 0.6, 0.4}, Case{-1, -0.6, -0.4}}) {
        Canvas canvas;
        canvas.keep_commands = true;
        enemy_bodies::_flame(BodyPen{canvas, r}, base, h, w, c.flicker);
        ASSERT_EQ(canvas.commands().size(), 2u);
        const Vec2 outer = canvas.commands()[0].points.at(1), inner = canvas.commands()[1].points.at(1);
        EXPECT_NEAR(outer.x, (base.x + c.outer * w) * r, 1e-9) << c.flicker;
        EXPECT_NEAR(outer.y, (base.y - h) * r, 1e-9);
        EXPECT_NEAR(inner.x, (base.x + c.inner * w) * r, 1e-9) << c.flicker;
        EXPECT_NEAR(inner.y, (base.y - 0.6 * h) * r, 1e-9);
    }
}

TEST(EnemyArtHellTest, RestPosesAtPhaseZero) {
    const double r = 20;
    // The bat's first wing tip lies at 1.15 × the span factor 0.8.
    const std::vector<CanvasCommand> bat = drawn("enemy_hell_bat", r, 0);
    ASSERT_FALSE(bat.empty());
    EXPECT_NEAR(bat[0].points.at(1).y, -1.15 * 0.8 * r, 1e-9);
    // A quarter cycle on, the span factor has grown from 0.8 to 1.1, so the tip moves from 18.4 to
    // 25.3 units out.
    EXPECT_NEAR(drawn("enemy_hell_bat", r, PI / 2)[0].points.at(1).y, -1.15 * 1.1 * r, 1e-9);

    // The golem stands on both legs and its lava glows at 0.75.
    const std::vector<CanvasCommand> golem = drawn("enemy_hell_golem", r, 0);
    ASSERT_GE(golem.size(), 2u);
    EXPECT_NEAR(golem[0].rect.position.y, 0.35 * r, 1e-9);
    EXPECT_NEAR(golem[1].rect.position.y, 0.35 * r, 1e-9);
    int lava = 0;
    // Alpha is set to 1 for the match only, so translucent lava is still found by its colour. Hot
    // lava counts only as a circle; hot shapes of other kinds are passed over.
    for (const CanvasCommand& c : golem)
        if (c.color.with_alpha(1) == LAVA || (c.color.with_alpha(1) == LAVA_HOT && c.op == DrawOp::Circle)) {
            EXPECT_NEAR(c.color.a, 0.75, 1e-12);
            ++lava;
        }
    // Without this count the alpha check above would also pass if no lava were drawn.
    EXPECT_EQ(lava, 3);

    // The demon lord's core circle glows at 0.7, its centre at full heat.
    int core = 0;
    // Circles centred on the origin are taken in drawing order: first the translucent lava one,
    // then the opaque hot one over it.
    for (const CanvasCommand& c : drawn("enemy_hell_boss", r, 0))
        if (c.op == DrawOp::Circle && c.points.at(0) == Vec2(0, 0)) {
            EXPECT_EQ(c.color.with_alpha(1), core == 0 ? LAVA : LAVA_HOT);
            EXPECT_NEAR(c.color.a, core == 0 ? 0.7 : 1.0, 1e-12);
            ++core;
        }
    EXPECT_EQ(core, 2);
}

TEST(EnemyArtHellTest, DemonLordsHandsFanTheirClawsAlike) {
    const double r = 30;
    std::vector<double> angles;
    // Claws are recognised by being lines in this one colour, and are collected in drawing order,
    // three for one hand and then three for the other. Each is 0.22 × 30 = 6.6 long.
    for (const CanvasCommand& c : drawn("enemy_hell_boss", r, 1.0))
        if (c.op == DrawOp::Line && c.color == (Color{0.9, 0.85, 0.75, 1})) {
            const Vec2 d = c.points.at(1) - c.points.at(0);
            angles.push_back(std::atan2(d.y, d.x));
            EXPECT_NEAR(std::hypot(d.x, d.y), 0.22 * r, 1e-9);
        }
    ASSERT_EQ(angles.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        // The three claws point at −0.35, 0 and 0.35 radians. The second hand repeats these angles
        // in the same order instead of mirroring them.
        EXPECT_NEAR(angles[i], -0.35 + 0.35 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(angles[i + 3], angles[i], 1e-9);
    }
}

} // namespace
