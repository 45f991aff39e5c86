// Shots in flight: the shadow of an arc, the trail's weights and widths, each look's own trail, and the shapes of
// the styles, as recorded canvas commands.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "art/shot_art.h"
#include "art/skin_fx.h"
#include "engine/render/canvas.h"

namespace {

// Newest point first: -10, -20, -30 along x. The trail is level, so a stroke's width can be read
// as a plain difference in y.
std::vector<Vec2> straight_trail(size_t n) {
    std::vector<Vec2> points;
    for (size_t i = 0; i < n; ++i)
        points.push_back({-10.0 * (i + 1), 0});
    return points;
}

} // namespace

// The radius falls linearly with height over peak: 10 * (0.9 - 0.4 * 30 / 60) is 7. A peak of zero
// gives radius 0 instead of a division by zero.
TEST(ShotArt, AnArcsShadowShrinksFromNineTenthsToAHalfAtThePeak) {
    EXPECT_DOUBLE_EQ(ShotArt::shadow_radius(10, 0, 60), 9);
    EXPECT_DOUBLE_EQ(ShotArt::shadow_radius(10, 60, 60), 5);
    EXPECT_DOUBLE_EQ(ShotArt::shadow_radius(10, 30, 60), 7);
    EXPECT_DOUBLE_EQ(ShotArt::shadow_radius(10, 0, 0), 0);
}

// The weight is 1 - i / n, so the oldest of six points still has 1/6 and no point in range
// vanishes completely.
TEST(ShotArt, TrailWeightsFallFromTheNewestPoint) {
    EXPECT_DOUBLE_EQ(ShotArt::trail_weight(0, 6), 1);
    EXPECT_DOUBLE_EQ(ShotArt::trail_weight(5, 6), 1.0 / 6);
    EXPECT_DOUBLE_EQ(ShotArt::trail_weight(9, 10), 1.0 / 10);
}

TEST(ShotArt, APlainTrailIsOneStrokeASegmentInTheShotsColourAtFallingWidth) {
    Canvas c;
    c.keep_commands = true;
    ShotLook shot;
    shot.radius = 5;
    shot.color = {0.2, 0.6, 1, 1};
    std::vector<Vec2> points = straight_trail(6);
    ShotArt::draw_trail(c, shot, points, 6);
    std::vector<const CanvasCommand*> strokes;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::Polygon)
            strokes.push_back(&cmd);
    // Six points give six segments, not five, because the first one runs from the shot itself to
    // the newest point.
    ASSERT_EQ(strokes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // From i = 0 to i = 5 the width goes from 8 to about 1.33 and the alpha from 0.55 to about
        // 0.09.
        const double k = 1.0 - i / 6.0;
        EXPECT_NEAR(strokes[i]->color.a, 0.55 * k, 1e-12) << i;
        // The older end of segment i is 1.6ρk wide.
        EXPECT_NEAR(std::fabs(strokes[i]->points[1].y - strokes[i]->points[2].y), 1.6 * 5 * k, 1e-9) << i;
    }
}

// The two lists of looks, trails and hit effects, have to agree on these names. A differing vertex
// count for the same points shows that a look did not fall through to the plain trail, which is
// what "classic" and the empty look use.
TEST(ShotArt, EveryLookWithHitEffectsDrawsItsOwnTrail) {
    for (const char* look : {"blood", "frost", "halloween", "holy", "jade", "modern", "obsidian", "sakura", "void"}) {
        EXPECT_TRUE(ShotArt::has_trail(look)) << look;
        EXPECT_TRUE(SkinFx::has(look)) << look;
        Canvas plain, styled;
        ShotLook shot;
        shot.radius = 7.25;
        std::vector<Vec2> points = straight_trail(10);
        ShotArt::draw_trail(plain, shot, points, 10);
        shot.look = look;
        ShotArt::draw_trail(styled, shot, points, 10);
        EXPECT_NE(plain.vertices().size(), styled.vertices().size()) << look;
    }
    EXPECT_FALSE(ShotArt::has_trail("classic"));
    EXPECT_FALSE(ShotArt::has_trail(""));
}

TEST(ShotArt, TheBloodTrailIsWidthTwoPointTwoRhoKPlusOne) {
    Canvas c;
    c.keep_commands = true;
    ShotLook shot;
    shot.radius = 5;
    shot.look = "blood";
    std::vector<Vec2> points = straight_trail(10);
    ShotArt::draw_trail(c, shot, points, 10);
    std::vector<const CanvasCommand*> dark;
    // The dark layer is told from the look's other strokes by its exact red value, so changing
    // that colour in the drawing empties this list.
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == DrawOp::Polygon && cmd.color.r == 0.55)
            dark.push_back(&cmd);
    ASSERT_EQ(dark.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        // The added 1 keeps the tail visible: the newest end is 12 wide, and the last segment,
        // with k = 0.1, is still 2.1 wide.
        const double k = 1.0 - i / 10.0;
        EXPECT_NEAR(std::fabs(dark[i]->points[1].y - dark[i]->points[2].y), 2.2 * 5 * k + 1, 1e-9) << i;
        EXPECT_NEAR(dark[i]->color.a, 0.7 * k, 1e-12) << i;
    }
}

// Y grows downwards, so a height of 20 lifts the shape to y = -20. The level direction keeps both
// ends of a line on that y, and the tolerance of 2.01 leaves room for the highlight at -22. Other
// kinds of command that a style may draw are not counted.
TEST(ShotArt, StylesDrawTheirShapesAtTheLiftedPoint) {
    struct Case {
        const char* style;
        DrawOp op;
        size_t count;
    } cases[] = {{"bolt", DrawOp::Line, 2},
                 {"bullet", DrawOp::Line, 1},
                 {"shell", DrawOp::Circle, 3},
                 {"shard", DrawOp::Polygon, 1},
                 {"orb", DrawOp::Circle, 2}};
    for (const Case& k : cases) {
        Canvas c;
        c.keep_commands = true;
        ShotLook shot;
        shot.style = k.style;
        shot.height = 20;
        shot.dir = {1, 0};
        ShotArt::draw_shot(c, shot);
        size_t n = 0;
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == k.op) {
                ++n;
                // Centred on the lifted point (the shell's highlight 2 above it).
                EXPECT_NEAR(cmd.points.at(0).y, -20, 2.01) << k.style;
            }
        EXPECT_EQ(n, k.count) << k.style;
    }
}
