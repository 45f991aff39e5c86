// The sakura bodies' worked poses: the serpent's heads and tongues, the parts that hold still while the rest moves,
// and the fox fires flickering out of step.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_art_sakura.h"
#include "engine/render/canvas.h"

namespace {

std::vector<CanvasCommand> commands(std::string_view id, double r, const Color& col, double phase) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_body(c, id, r, col, phase);
    return c.commands();
}

std::vector<CanvasCommand> in_colour(const std::vector<CanvasCommand>& all, const Color& col) {
    std::vector<CanvasCommand> out;
    for (const CanvasCommand& c : all)
        if (c.color == col)
            out.push_back(c);
    return out;
}

TEST(SakuraArtTest, SerpentAlwaysShowsEightHeadsAndFourTongues) {
    const Color col{0.5, 0.3, 0.6, 1};
    for (int k = 0; k < 8; ++k) {
        auto all = commands("enemy_sk_orochi", 30, col, EnemyArt::phase_of("enemy_sk_orochi", k));
        EXPECT_EQ(in_colour(all, col.lightened(0.1)).size(), 8u) << k;
        EXPECT_EQ(in_colour(all, {0.9, 0.2, 0.3, 1}).size(), 4u) << k;
        // Five petals circle just outside the necks.
        auto petals = in_colour(all, sakura_art::SAKURA.with_alpha(0.9));
        ASSERT_EQ(petals.size(), 5u);
        for (const CanvasCommand& p : petals)
            for (Vec2 v : p.points)
                EXPECT_LT(v.length(), 30 * 1.1);
    }
}

TEST(SakuraArtTest, StillPartsHoldWhileTheBodyMoves) {
    struct Case {
        std::string_view id;
        Color part;
    };
    const Color col{0.35, 0.65, 0.4, 1};
    // The ogre's hair tuft, the tengu's cap and the kappa's legs never move.
    const Case cases[] = {{"enemy_sk_oni", {0.12, 0.08, 0.1, 1}},
                          {"enemy_sk_tengu", {0.08, 0.06, 0.08, 1}},
                          {"enemy_sk_kappa", col.darkened(0.3)}};
    for (const Case& c : cases) {
        auto first = in_colour(commands(c.id, 20, col, 0), c.part);
        ASSERT_FALSE(first.empty()) << c.id;
        for (double phase : {0.8, 2.0, 4.4}) {
            auto later = in_colour(commands(c.id, 20, col, phase), c.part);
            ASSERT_EQ(later.size(), first.size()) << c.id;
            for (size_t i = 0; i < first.size(); ++i)
                EXPECT_EQ(later[i].points, first[i].points) << c.id << " at " << phase;
        }
    }
    // The kappa's head bobs 0.05 r with the phase: its water dish is 0.05 r lower at a quarter cycle.
    auto dish = [&](double phase) {
        return in_colour(commands("enemy_sk_kappa", 20, col, phase), {0.45, 0.8, 1.0, 1});
    };
    EXPECT_NEAR(dish(PI / 2)[0].points[0].y - dish(0)[0].points[0].y, 0.05 * 20, 1e-9);
}

TEST(SakuraArtTest, FoxFiresFlickerOneRadianApart) {
    // Tongue k stands 2 + 0.5·(0.5 + 0.5·sin(phase + k)) fire radii above its ball.
    const double r = 20, rad = 0.13 * r;
    const double phase = 1.1;
    auto tongues =
        in_colour(commands("enemy_sk_kitsune", r, {0.95, 0.55, 0.25, 1}, phase), sakura_art::FOXFIRE.with_alpha(0.75));
    ASSERT_EQ(tongues.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const auto& q = tongues[size_t(k)].points;
        ASSERT_EQ(q.size(), 4u);
        const double height = q[0].y - q[1].y;
        EXPECT_NEAR(height, rad * (2 + 0.5 * (0.5 + 0.5 * std::sin(phase + k))), 1e-9) << k;
    }
}

} // namespace
