// The first-roster and zombie bodies: the worked poses of the crow's wings, the ghoul's steps and the zombies' two
// looks, read from the drawing commands a body leaves on a canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_art_first.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace {

std::vector<CanvasCommand> drawn(std::string_view id, double r, double phase) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_body(c, id, r, {0.5, 0.4, 0.3, 1}, phase);
    return {c.commands().begin(), c.commands().end()};
}

TEST(EnemyArtFirstTest, CrowWingsSpanFromPointSixToOneAndAHalf) {
    struct Case {
        double phase, span;
    };
    const double r = 20;
    for (Case c : {Case{0, 1.05}, Case{PI / 2, 1.5}, Case{3 * PI / 2, 0.6}, Case{PI, 1.05}}) {
        EXPECT_NEAR(enemy_bodies::crow_span(c.phase), c.span, 1e-12);
        // The two wings are the first two shapes, reaching the span on either side.
        const std::vector<CanvasCommand> cmds = drawn("enemy_zombie_crow", r, c.phase);
        std::vector<double> reach;
        for (const CanvasCommand& cmd : cmds)
            if (cmd.op == DrawOp::Polygon && reach.size() < 2) {
                double far = 0, sign = 0;
                for (Vec2 p : cmd.points)
                    if (std::fabs(p.y) > far)
                        far = std::fabs(p.y), sign = p.y;
                reach.push_back(sign);
            }
        ASSERT_EQ(reach.size(), 2u);
        EXPECT_NEAR(reach[0], -c.span * r, 1e-9) << c.phase;
        EXPECT_NEAR(reach[1], c.span * r, 1e-9) << c.phase;
    }
}

TEST(EnemyArtFirstTest, GhoulStepsAlternatelyByThreeUnits) {
    struct Case {
        double phase, left, right;
    };
    const double r = 18;
    for (Case c : {Case{0, 0, 0}, Case{PI / 2, 3, -3}, Case{3 * PI / 2, -3, 3}}) {
        std::vector<double> tops;
        for (const CanvasCommand& cmd : drawn("enemy_ghoul", r, c.phase))
            if (cmd.op == DrawOp::Rect && tops.size() < 2)
                tops.push_back(cmd.rect.position.y);
        ASSERT_EQ(tops.size(), 2u);
        EXPECT_NEAR(tops[0], 0.5 * r + c.left, 1e-9) << c.phase;
        EXPECT_NEAR(tops[1], 0.5 * r + c.right, 1e-9) << c.phase;
    }
}

TEST(EnemyArtFirstTest, RunnerAndWalkerDifferInLeanClothesReachAndScar) {
    const double r = 16;
    const std::vector<CanvasCommand> runner = drawn("enemy_zombie_runner", r, 1.0);
    const std::vector<CanvasCommand> walker = drawn("enemy_zombie_walker", r, 1.0);
    // The walker's scar is its one extra stroke.
    ASSERT_EQ(walker.size(), runner.size() + 1);
    auto torso = [](const std::vector<CanvasCommand>& cmds) {
        for (const CanvasCommand& c : cmds)
            if (c.op == DrawOp::Polygon)
                return c;
        return CanvasCommand{};
    };
    EXPECT_EQ(torso(runner).color, (Color{0.32, 0.27, 0.24, 1}));
    EXPECT_EQ(torso(walker).color, (Color{0.28, 0.32, 0.4, 1}));
    // The head sits 0.35 + lean forward: 0.7 r for the runner, 0.5 r for the walker.
    auto head_x = [](const std::vector<CanvasCommand>& cmds, double r) {
        for (const CanvasCommand& c : cmds)
            if (c.op == DrawOp::Circle && std::fabs(c.radius - 0.36 * r) < 1e-9)
                return c.points.at(0).x;
        return -1.0;
    };
    EXPECT_NEAR(head_x(runner, r), 0.7 * r, 1e-9);
    EXPECT_NEAR(head_x(walker, r), 0.5 * r, 1e-9);
}

} // namespace
