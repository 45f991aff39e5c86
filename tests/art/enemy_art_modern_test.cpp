// The modern families' bodies: every table row reaches its own look, the variant numbers past the six campaigns
// draw the last, and the worked poses (the drone's lights, the queen's lit cells, the shade's scan line) land on
// the frames they belong to.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_art_modern.h"
#include "enemy_drawer_harness.h"
#include "engine/render/canvas.h"

namespace {

using modern_art::Role;

// Every command of one drawing, kept as data.
struct Commands {
    Canvas canvas;
    explicit Commands(std::string_view id, double r, const Color& col, double phase) {
        canvas.keep_commands = true;
        EnemyArt::draw_body(canvas, id, r, col, phase);
    }
    std::vector<const CanvasCommand*> filled_in(const Color& c) const {
        std::vector<const CanvasCommand*> out;
        for (const CanvasCommand& cmd : canvas.commands())
            if (cmd.color == c)
                out.push_back(&cmd);
        return out;
    }
};

TEST(ModernArtTest, EveryRowDrawsItsOwnRoleAndVariant) {
    const Color col{0.3, 0.6, 0.9, 1};
    std::set<std::string> looks;
    for (const EnemyArt::FamilyArt& row : EnemyArt::MODERN_ART) {
        ASSERT_TRUE(EnemyArt::has_drawing(row.id)) << row.id;
        for (double phase : {0.0, 1.3}) {
            Canvas direct;
            modern_art::draw(direct, row.kind, row.variant, 14, col, phase);
            enemy_drawers::Drawing table(row.id, 14, col, phase);
            EXPECT_TRUE(enemy_drawers::identical(direct, table.canvas)) << row.id << " at " << phase;
        }
        // No two rows share a picture.
        enemy_drawers::Drawing d(row.id, 14, col, 0.4);
        std::string sig;
        for (const Vertex& v : d.canvas.vertices())
            sig += std::to_string(int(v.x * 8)) + "," + std::to_string(int(v.y * 8)) + ";";
        EXPECT_TRUE(looks.insert(sig).second) << row.id << " looks like another kind";
    }
}

TEST(ModernArtTest, VariantsPastTheCampaignsDrawTheLast) {
    const Color col{0.8, 0.3, 0.5, 1};
    for (Role role : {Role::Fast, Role::Heavy, Role::Flyer, Role::Support, Role::Boss}) {
        Canvas five;
        modern_art::draw(five, role, 5, 19, col, 0.9);
        for (int v : {6, -1, 100}) {
            Canvas other;
            modern_art::draw(other, role, v, 19, col, 0.9);
            EXPECT_TRUE(enemy_drawers::identical(five, other)) << int(role) << " variant " << v;
        }
        Canvas four;
        modern_art::draw(four, role, 4, 19, col, 0.9);
        EXPECT_FALSE(enemy_drawers::identical(five, four)) << int(role);
    }
    // Any kind word but the first four is the boss.
    EXPECT_EQ(modern_art::role_of("boss"), Role::Boss);
    EXPECT_EQ(modern_art::role_of("anything"), Role::Boss);
    EXPECT_EQ(modern_art::role_of("flyer"), Role::Flyer);
}

TEST(ModernArtTest, DroneLightsSwapWithTheSineOfThePhase) {
    // Frame 3's phase is π, whose sine in doubles is a hair above 0: it still shows left red.
    const Color red{1.0, 0.2, 0.2, 1};
    const bool left_red[] = {false, true, true, true, false, false};
    for (int k = 0; k < 6; ++k) {
        Commands c("enemy_neon_drone", 10, {0.4, 0.4, 0.9, 1}, EnemyArt::phase_of("enemy_neon_drone", k));
        auto reds = c.filled_in(red);
        ASSERT_EQ(reds.size(), 1u) << k;
        EXPECT_EQ(reds[0]->points.at(0).x < 0, left_red[k]) << "frame " << k;
        EXPECT_DOUBLE_EQ(std::fabs(reds[0]->points.at(0).x), 1.5);
    }
}

TEST(ModernArtTest, HiveQueenLightsCellsZeroAndThreeThenTwoAndFive) {
    const Color gold{1.0, 0.9, 0.3, 1};
    for (int k = 0; k < 8; ++k) {
        Commands c("enemy_swarm_boss", 30, {0.5, 0.5, 0.3, 1}, EnemyArt::phase_of("enemy_swarm_boss", k));
        std::set<int> lit;
        for (const CanvasCommand* cmd : c.filled_in(gold)) {
            Vec2 centre{0, 0};
            for (Vec2 p : cmd->points)
                centre = centre + p / double(cmd->points.size());
            lit.insert(int(std::lround(std::atan2(centre.y, centre.x) / (TAU / 6) + 6)) % 6);
        }
        EXPECT_EQ(lit, (k % 2 == 0 ? std::set<int>{0, 3} : std::set<int>{2, 5})) << "frame " << k;
    }
}

TEST(ModernArtTest, ShadeScanLineVisitsItsEightHeights) {
    const double heights[] = {0, 0.375, 0.75, 0.125, 0.5, 0.875, 0.25, 0.625};
    const Color col{0.4, 0.2, 0.8, 1};
    const Color scan = col.lightened(0.45).with_alpha(0.6);
    for (int k = 0; k < 8; ++k) {
        Commands c("enemy_ai_shade", 20, col, EnemyArt::phase_of("enemy_ai_shade", k));
        auto bars = c.filled_in(scan);
        ASSERT_EQ(bars.size(), 1u) << k;
        EXPECT_NEAR(bars[0]->rect.position.y, 20 * (-1 + 1.8 * heights[k]), 1e-9) << "frame " << k;
        EXPECT_DOUBLE_EQ(bars[0]->rect.size.x, 18);
        EXPECT_DOUBLE_EQ(bars[0]->rect.size.y, 2);
    }
}

TEST(ModernArtTest, RunnerAntennaTipIsTheFarthestReach) {
    // The antenna ends at (−0.25, −1.3)·r, about 1.32 r out: the reach the family states.
    Commands c("enemy_neon_runner", 20, {0.3, 0.8, 0.9, 1}, 0);
    double far = 0;
    for (const CanvasCommand& cmd : c.canvas.commands())
        for (Vec2 p : cmd.points)
            far = std::max(far, p.length());
    EXPECT_NEAR(far, 20 * std::hypot(0.25, 1.3), 1e-9);
}

} // namespace
