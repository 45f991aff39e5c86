// The bio, cosmic and abyss bodies: the worked shapes at rest (the slime's dome, the jelly's bell, the hound's legs),
// the saucer whose six frames are one picture, and the slime and slimelet sharing one drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "enemy_drawer_harness.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace {

std::vector<CanvasCommand> drawn(std::string_view id, double r, double phase) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_body(c, id, r, {0.4, 0.6, 0.5, 1}, phase);
    return {c.commands().begin(), c.commands().end()};
}

// The first filled shape of a drawing, in radii.
std::vector<Vec2> first_shape(const std::vector<CanvasCommand>& cmds, double r) {
    for (const CanvasCommand& c : cmds)
        if (c.op == DrawOp::Polygon) {
            std::vector<Vec2> points;
            for (Vec2 p : c.points)
                points.push_back(p * (1 / r));
            return points;
        }
    return {};
}

// Whether the points are a half-dome: from (−w, base) over the top of the ellipse of half-width w and height h to
// (w, base).
void expect_half_dome(const std::vector<Vec2>& points, double w, double h, double base, std::string_view what) {
    ASSERT_GE(points.size(), 3u) << what;
    EXPECT_NEAR(points.front().x, -w, 1e-9) << what;
    EXPECT_NEAR(points.back().x, w, 1e-9) << what;
    EXPECT_NEAR(points.front().y, base, 1e-9) << what;
    for (Vec2 p : points) {
        EXPECT_LE(p.y, base + 1e-9) << what;
        EXPECT_NEAR(std::pow(p.x / w, 2) + std::pow((p.y - base) / h, 2), 1, 1e-9) << what;
    }
}

TEST(EnemyArtBioTest, DomesAtRestHaveTheirWorkedSizes) {
    struct Case {
        std::string_view id;
        double phase, half_width, rise, base;
    };
    const double r = 20;
    // At rest the slime is 1.0 wide each way and rises 1.3 × 0.85; a quarter cycle on it is 10 % wider and lower.
    // The jelly's tentacles come first; its bell is the first filled shape.
    for (Case c : {Case{"enemy_bio_slime", 0, 1.0, 1.105, 0.55}, Case{"enemy_bio_slimelet", 0, 1.0, 1.105, 0.55},
                   Case{"enemy_bio_slime", PI / 2, 1.1, 0.975, 0.55}, Case{"enemy_abyss_jelly", 0, 0.85, 0.85, 0.2},
                   Case{"enemy_abyss_jelly", PI / 2, 0.918, 0.85 / 1.08, 0.2}})
        expect_half_dome(first_shape(drawn(c.id, r, c.phase), r), c.half_width, c.rise, c.base, c.id);
}

TEST(EnemyArtBioTest, HoundLegsHangStraightAtRestAndSwingInDiagonalPairs) {
    const double r = 15;
    auto legs = [&](double phase) {
        std::vector<double> lean;
        for (const CanvasCommand& c : drawn("enemy_bio_hound", r, phase))
            if (c.op == DrawOp::Line && lean.size() < 4)
                lean.push_back((c.points.at(1).x - c.points.at(0).x) / r);
        return lean;
    };
    for (double d : legs(0))
        EXPECT_NEAR(d, 0, 1e-12);
    const std::vector<double> swung = legs(PI / 2);
    ASSERT_EQ(swung.size(), 4u);
    EXPECT_NEAR(swung[0], 0.35, 1e-9);
    EXPECT_NEAR(swung[1], -0.35, 1e-9);
    EXPECT_NEAR(swung[2], 0.35, 1e-9);
    EXPECT_NEAR(swung[3], -0.35, 1e-9);
}

TEST(EnemyArtBioTest, SaucerFramesAreOnePictureWhileTheLightsRun) {
    const Color col = enemy_drawers::color_of("enemy_cosmic_saucer");
    enemy_drawers::Drawing first("enemy_cosmic_saucer", 18, col, EnemyArt::phase_of("enemy_cosmic_saucer", 0));
    for (int k = 1; k < EnemyArt::frame_count("enemy_cosmic_saucer"); ++k) {
        enemy_drawers::Drawing other("enemy_cosmic_saucer", 18, col, EnemyArt::phase_of("enemy_cosmic_saucer", k));
        EXPECT_TRUE(enemy_drawers::same_vertices(first.canvas, other.canvas, 1e-4)) << "frame " << k;
    }
    // Between frames the lights have moved.
    enemy_drawers::Drawing between("enemy_cosmic_saucer", 18, col, TAU / 12);
    EXPECT_FALSE(enemy_drawers::same_vertices(first.canvas, between.canvas, 1e-4));
}

TEST(EnemyArtBioTest, SlimeAndSlimeletShareOneDrawing) {
    const Color col = {0.3, 0.8, 0.4, 1};
    for (double phase : {0.0, 1.3, 4.0}) {
        enemy_drawers::Drawing slime("enemy_bio_slime", 16, col, phase), slimelet("enemy_bio_slimelet", 16, col, phase);
        EXPECT_TRUE(enemy_drawers::identical(slime.canvas, slimelet.canvas)) << phase;
    }
}

} // namespace
