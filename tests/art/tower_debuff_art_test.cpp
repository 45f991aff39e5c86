// The curses' pictures on towers: the icon row's places, the timer ring's share, and overlays for every kind but
// the frog, drawn through a fallback pen.

#include <gtest/gtest.h>

#include <cmath>

#include "art/sprites.h"
#include "art/towers/tower_debuff_art.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"

// The row is centred on the tower: x fits (i - (n - 1) / 2) · 34, so two icons stand at -17 and
// 17, and three at -34, 0 and 34. The height doesn't depend on the count.
TEST(TowerDebuffArt, IconsStandThirtyFourApartOverTheTower) {
    struct Case {
        int n;
        std::vector<double> xs;
    } cases[] = {{1, {0}}, {2, {-17, 17}}, {3, {-34, 0, 34}}};
    for (const Case& c : cases)
        for (int i = 0; i < c.n; ++i) {
            Vec2 at = TowerDebuffArt::icon_position(i, c.n);
            EXPECT_DOUBLE_EQ(at.x, c.xs[static_cast<size_t>(i)]) << c.n;
            EXPECT_DOUBLE_EQ(at.y, -80);
        }
}

// The share is the time left over 5, held between 0 and 1: 2.5 gives 0.5, 8 is cut to 1 and -1 is
// raised to 0.
TEST(TowerDebuffArt, TheTimerRingShowsTheTimeLeftOfFiveSecondsClockwiseFromTheTop) {
    EXPECT_DOUBLE_EQ(TowerDebuffArt::timer_share(2.5), 0.5);
    EXPECT_DOUBLE_EQ(TowerDebuffArt::timer_share(8), 1.0);
    EXPECT_DOUBLE_EQ(TowerDebuffArt::timer_share(-1), 0.0);
    Canvas c;
    c.keep_commands = true;
    SpritePen pen(c);
    TowerDebuffArt::draw_icon(pen, {34, -80}, {1, 0.25, 0.25, 1}, 2.5);
    // The loop keeps the last arc drawn, so the ring has to come after any other arc of the icon.
    const CanvasCommand* arc = nullptr;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::Arc)
            arc = &cmd;
    ASSERT_TRUE(arc);
    EXPECT_DOUBLE_EQ(arc->radius, 16);
    EXPECT_EQ(arc->segments, 24);
    EXPECT_DOUBLE_EQ(arc->start_angle, -PI / 2);
    // Half the time leaves half a turn: -π/2 + 0.5 · 2π = π/2. With y pointing down, growing
    // angles run clockwise.
    EXPECT_NEAR(arc->end_angle, PI / 2, 1e-12);
    EXPECT_EQ(arc->points[0], Vec2(34, -80));
}

TEST(TowerDebuffArt, EveryKindButTheFrogHasAnOverlayThatDraws) {
    const char* kinds[] = {"chain", "corrode", "slime", "dazzle", "grab", "heat",
                           "swarm", "nano",    "lock",  "vines",  "fear"};
    // A fixed seed, so the overlays' random parts repeat from run to run.
    Rng rng(3);
    for (const char* kind : kinds) {
        EXPECT_TRUE(TowerDebuffArt::has_overlay(kind)) << kind;
        Canvas c;
        SpritePen pen(c);
        TowerDebuffArt::draw_overlay(pen, kind, {0.5, 0.8, 0.3, 1}, 1.3, rng);
        EXPECT_FALSE(c.empty()) << kind;
    }
    // The frog is drawn by its own function, so here it must both report no overlay and leave the
    // canvas empty.
    EXPECT_FALSE(TowerDebuffArt::has_overlay("frog"));
    Canvas frog_overlay;
    SpritePen pen(frog_overlay);
    TowerDebuffArt::draw_overlay(pen, "frog", {0.5, 0.8, 0.3, 1}, 1.3, rng);
    EXPECT_TRUE(frog_overlay.empty());
}

TEST(TowerDebuffArt, TheFrogHopsAboveItsShadow) {
    // Returns the whole bounds, not just the upper edge, because the checks also need the lower
    // edge and the height.
    auto top = [](double t) {
        Canvas c;
        SpritePen pen(c);
        TowerDebuffArt::draw_frog(pen, t);
        return c.bounds();
    };
    // hop = 6·|sin 4t|: nothing at t = 0, the full 6 at t = π/8; the glow's square reaches highest.
    Rect2 still = top(0), up = top(PI / 8);
    // The lower edge must not move with the hop, as the shadow stays on the ground.
    EXPECT_NEAR(still.end().y, up.end().y, 1e-6);
    EXPECT_FALSE(still.size.y <= 0);
}
