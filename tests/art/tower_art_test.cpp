// The towers' procedural drawings as recorded canvas commands: theme palettes and tint, the lightning coils, the
// crossbow's string, the gatling's barrels, the mortar's bands, the crystal's reach, and every turret inside its box.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/towers/tower_art.h"
#include "engine/render/canvas.h"
#include "engine/render/draw_state.h"

namespace {

// The three colour channels all differ, so a drawing that swaps two of them cannot match by
// chance.
const Color TOWER{0.6, 0.72, 1.0, 1};

// Compares channel by channel, so a failure names the channel that is off. The tight default suits
// values worked out by the same arithmetic; expected colours rounded to three decimals need a
// wider tolerance, such as 5e-4.
void expect_color(const Color& actual, const Color& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// A canvas that keeps its commands from the start, since the flag is set before a test can draw.
// The queries return pointers into the canvas's own list, so use them while this object lives and
// before drawing on it again.
struct Recorded {
    Canvas canvas;
    Recorded() { canvas.keep_commands = true; }
    std::vector<const CanvasCommand*> ops(DrawOp op) const {
        std::vector<const CanvasCommand*> out;
        for (const CanvasCommand& cmd : canvas.commands())
            if (cmd.op == op)
                out.push_back(&cmd);
        return out;
    }
    // Matches the colour exactly, without tolerance, so the caller has to build it by the same
    // steps as the drawing code. Lines come back in the order they were drawn, which tests rely on
    // when they index them.
    std::vector<const CanvasCommand*> lines_in(const Color& color) const {
        std::vector<const CanvasCommand*> out;
        for (const CanvasCommand* cmd : ops(DrawOp::Line))
            if (cmd->color == color)
                out.push_back(cmd);
        return out;
    }
};

} // namespace

// The expected tint fits a mix of 55 % of the input with 45 % of {0.95, 0.22, 0.25}: red is 0.2 ·
// 0.55 + 0.95 · 0.45 = 0.5375.
TEST(TowerTheme, BloodPaletteGivesItsBaseColoursAndTintAndClassicComesBack) {
    TowerTheme blood = TowerTheme::named("blood");
    EXPECT_DOUBLE_EQ(blood.tint_amount, 0.45);
    expect_color(blood.base_dark, {0.065, 0.039, 0.052, 1}, 5e-4);
    expect_color(blood.base_top, {0.226, 0.097, 0.126, 1}, 5e-4);
    expect_color(blood.base_inner, {0.238, 0.123, 0.154, 1}, 5e-4);
    expect_color(blood.tint({0.2, 0.4, 0.6, 1}), {0.5375, 0.319, 0.4425, 1});

    // Looked up after blood on purpose: the classic colours must come back untouched by the
    // earlier lookup, and a tint amount of 0 must return its input unchanged.
    TowerTheme classic = TowerTheme::named("classic");
    EXPECT_EQ(classic.tint_amount, 0);
    expect_color(classic.gold, {1.0, 0.8, 0.32, 1});
    expect_color(classic.base_top, {0.27, 0.24, 0.3, 1});
    expect_color(classic.tint({0.2, 0.4, 0.6, 1}), {0.2, 0.4, 0.6, 1});
}

TEST(TowerTheme, OnlyThePaletteLooksTintAndAnUnknownNameDrawsLikeClassic) {
    for (const char* name : {"halloween", "sakura", "modern", "classic"})
        EXPECT_EQ(TowerTheme::named(name).tint_amount, 0) << name;
    for (std::string_view name : TowerArt::PALETTE_SKINS)
        EXPECT_EQ(TowerTheme::named(name).tint_amount, 0.45) << name;
    EXPECT_TRUE(TowerTheme::named("modern").modern);

    // An unknown name is kept as the theme's name even though everything drawn equals classic, so
    // the name alone doesn't tell whether a palette exists.
    TowerTheme winter = TowerTheme::named("winter");
    EXPECT_EQ(winter.name, "winter");
    Recorded a, b;
    TowerArt::draw_body(a.canvas, winter, "tower_cannon", TOWER, 3);
    TowerArt::draw_body(b.canvas, TowerTheme::named("classic"), "tower_cannon", TOWER, 3);
    // Stops here on different counts, because the loop below indexes both lists with one counter.
    // The vertices are then compared exactly, as both drawings should run through the same
    // arithmetic.
    ASSERT_EQ(a.canvas.vertices().size(), b.canvas.vertices().size());
    for (size_t i = 0; i < a.canvas.vertices().size(); ++i) {
        const Vertex &p = a.canvas.vertices()[i], &q = b.canvas.vertices()[i];
        ASSERT_TRUE(p.x == q.x && p.y == q.y && p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a) << i;
    }
}

TEST(TowerArtBase, TheDarkerLevelThreeTopIsOnlyForUntintedThemes) {
    const Color darker{0.3, 0.25, 0.28, 1};
    // Finds the top by shape and order: only eight-point polygons count, which skips the
    // triangular spikes, and the third of them is the top. With fewer than three it gives a
    // default colour instead of reading past the end. Adding an eight-point polygon before the top
    // would shift the index.
    auto top_fill = [](const TowerTheme& theme) {
        Recorded r;
        TowerArt::draw_base(r.canvas, theme, TOWER, 3);
        // Spikes first (four pairs of triangles), then shadow, side, top.
        std::vector<const CanvasCommand*> polys;
        for (const CanvasCommand* cmd : r.ops(DrawOp::Polygon))
            if (cmd->points.size() == 8)
                polys.push_back(cmd);
        return polys.size() >= 3 ? polys[2]->color : Color{};
    };
    // Classic's ordinary top is {0.27, 0.24, 0.3}, so matching the darker colour shows that level
    // 3 replaced it. Blood at the same level keeps its own top.
    expect_color(top_fill(TowerTheme::named("classic")), darker);
    expect_color(top_fill(TowerTheme::named("blood")), TowerTheme::named("blood").base_top);
}

// The coils climb from y = -8, with negative y upwards. Level 1 has three, 10.5 apart and each 2
// narrower; level 2 has four, 8 apart and each 1.5 narrower.
TEST(TowerArtBodies, LightningCoilsByLevel) {
    struct Case {
        int level;
        std::vector<double> ys, radii;
    } cases[] = {
        {1, {-8, -18.5, -29}, {15, 13, 11}},
        {2, {-8, -16, -24, -32}, {15, 13.5, 12, 10.5}},
    };
    const TowerTheme classic;
    for (const Case& c : cases) {
        Recorded r;
        TowerArt::draw_body(r.canvas, classic, "tower_lightning", TOWER, c.level);
        std::vector<const CanvasCommand*> coils;
        // A coil is told from the body's other arcs by its 17 segments alone, so changing that
        // number in the drawing, or giving it to another arc, breaks the count below.
        for (const CanvasCommand* cmd : r.ops(DrawOp::Arc))
            if (cmd->segments == 17)
                coils.push_back(cmd);
        ASSERT_EQ(coils.size(), c.ys.size()) << c.level;
        for (size_t k = 0; k < coils.size(); ++k) {
            EXPECT_NEAR(coils[k]->points[0].y, c.ys[k], 1e-9) << c.level << " coil " << k;
            EXPECT_NEAR(coils[k]->radius, c.radii[k], 1e-9) << c.level << " coil " << k;
            // The helper takes the coil's index and the number of coils, not the level: index 3 of
            // 4 gives -32. It must agree with what was really drawn.
            EXPECT_NEAR(TowerArt::coil_y(int(k), int(c.ys.size())), c.ys[k], 1e-9);
        }
    }
}

// Each band's middle lies at x = -0.13 · y, so it moves sideways as the tube rises: 0.78 at y = -6
// and about 2.69 at y = -20.67. The bands are a third of 22 apart.
TEST(TowerArtBodies, MortarBandsAtLevelTwoFollowTheLean) {
    Recorded r;
    const TowerTheme classic;
    TowerArt::draw_mortar_tube(r.canvas, classic, TOWER, 2);
    std::vector<const CanvasCommand*> bands = r.lines_in(classic.steel);
    ASSERT_EQ(bands.size(), 3u);
    const double ys[] = {-6, -6 - 22.0 / 3, -6 - 44.0 / 3};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(bands[k]->points[0].y, ys[k], 1e-9);
        // The sum of both ends' x is twice the middle, hence the factor 2. The next check holds
        // the width at 20, so the lean shifts a band without stretching it.
        EXPECT_NEAR(bands[k]->points[0].x + bands[k]->points[1].x, 2 * -0.13 * ys[k], 1e-9);
        EXPECT_NEAR(bands[k]->points[1].x - bands[k]->points[0].x, 20, 1e-9);
    }
}

TEST(TowerArtBodies, TheLevelThreeCrystalReachesItsCrownAndStaysInItsAtlasBox) {
    Recorded r;
    TowerArt::draw_crystal(r.canvas, TowerTheme{}, TOWER, 3);
    Rect2 b = r.canvas.bounds();
    // The crown's tip and the bottom point, with the antialiased fringe and the outline beyond them.
    EXPECT_LE(b.position.y, -34.28);
    // Together with the check above, this keeps the top edge between the crown's tip and 2 units
    // past it. The box below is slightly stricter, ending at -36 rather than -36.28.
    EXPECT_GT(b.position.y, -34.28 - 2);
    EXPECT_GE(b.end().y, 22.32);
    // Given as position and size, so it spans x from -18 to 18 and y from -36 to 26.
    const Rect2 box(-18, -36, 36, 62);
    EXPECT_GE(b.position.x, box.position.x);
    EXPECT_GE(b.position.y, box.position.y);
    EXPECT_LE(b.end().x, box.end().x);
    EXPECT_LE(b.end().y, box.end().y);
}

TEST(TowerArtBodies, APaletteLookTintsTheBodyButNotTheEyeOrAuraRing) {
    const TowerTheme blood = TowerTheme::named("blood");
    Recorded body;
    TowerArt::draw_body(body.canvas, blood, "tower_sniper", TOWER, 1);
    bool tinted = false;
    for (const CanvasCommand* cmd : body.ops(DrawOp::Polygon))
        tinted = tinted || cmd->color == blood.tint(TOWER).darkened(0.5);
    EXPECT_TRUE(tinted);
    Recorded aura;
    // The ring's function takes no theme at all, so its colour can only come from the tower colour
    // passed in, here at 0.55 alpha.
    TowerArt::draw_aura_ring(aura.canvas, TOWER, 150);
    expect_color(aura.ops(DrawOp::Arc).at(0)->color, TOWER.with_alpha(0.55));
}

// The turret aims along +x. The string runs from the bow's tips at x = 16, y = ±18, to a meeting
// point on the axis: x = -2 in frame 0 with the bolt laid on, x = 4 in frame 1 with the bolt gone.
TEST(TowerArtTurrets, TheCrossbowsStringMeetsBehindWhenLoadedAndTheBoltGoesWithIt) {
    const Color string{0.9, 0.9, 0.85, 0.8};
    const Color shaft{0.85, 0.85, 0.9, 1};
    struct Case {
        int frame;
        double meet;
        size_t bolts;
    } cases[] = {{0, -2, 1}, {1, 4, 0}};
    for (const Case& c : cases) {
        Recorded r;
        TowerArt::draw_turret(r.canvas, TowerTheme{}, "tower_archer", TOWER, 1, c.frame);
        std::vector<const CanvasCommand*> halves = r.lines_in(string);
        ASSERT_EQ(halves.size(), 2u) << c.frame;
        // The direction of each line matters: point 0 is the bow's tip and point 1 the shared
        // middle. The absolute y lets the two halves come in either order.
        for (const CanvasCommand* h : halves) {
            EXPECT_NEAR(h->points[1].x, c.meet, 1e-9);
            EXPECT_NEAR(h->points[1].y, 0, 1e-9);
            EXPECT_NEAR(h->points[0].x, 16, 1e-9);
            EXPECT_NEAR(std::fabs(h->points[0].y), 18, 1e-9);
        }
        EXPECT_EQ(r.lines_in(shaft).size(), c.bolts) << c.frame;
    }
}

TEST(TowerArtTurrets, TheModernRailLauncherIsChargedOnlyInItsFirstFrameAndKeepsItsCoils) {
    const TowerTheme modern = TowerTheme::named("modern");
    // The charge and the coils share this colour and differ in alpha and shape: the charge is a
    // line at full glow, the coils are rectangles at 0.9 alpha. That lets each be counted
    // separately.
    const Color glow = TOWER.lightened(0.45);
    for (int frame : {0, 1}) {
        Recorded r;
        TowerArt::draw_turret(r.canvas, modern, "tower_archer", TOWER, 1, frame);
        EXPECT_EQ(r.lines_in(glow).size(), frame == 0 ? 1u : 0u) << frame;
        size_t coils = 0;
        for (const CanvasCommand* cmd : r.ops(DrawOp::Rect))
            coils += cmd->color == glow.with_alpha(0.9);
        EXPECT_EQ(coils, 2u) << frame;
    }
}

// Three barrels sit 120° apart on a circle of radius 5 seen from the side, so only their y
// changes. Frame 1 puts them at 40°, 160° and 280°, giving y of about 3.21, 1.71 and -4.92. After
// three frames the turn is 120° and the picture would repeat.
TEST(TowerArtTurrets, GatlingBarrelsTurnFortyDegreesAFrame) {
    for (int frame = 0; frame < 3; ++frame) {
        Recorded r;
        TowerArt::draw_turret(r.canvas, TowerTheme{}, "tower_gatling", TOWER, 1, frame);
        std::vector<double> ys;
        // Barrels are picked out by width 4 and by running from x = 6 to x = 34, compared exactly.
        for (const CanvasCommand* cmd : r.ops(DrawOp::Line))
            if (cmd->width == 4 && cmd->points[0].x == 6 && cmd->points[1].x == 34)
                ys.push_back(cmd->points[0].y);
        ASSERT_EQ(ys.size(), 3u) << frame;
        // Both lists are sorted, so the order in which the barrels are drawn doesn't matter.
        std::sort(ys.begin(), ys.end());
        std::vector<double> expected;
        for (int k = 0; k < 3; ++k)
            expected.push_back(5 * std::sin(frame * TAU / 9 + k * TAU / 3));
        std::sort(expected.begin(), expected.end());
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(ys[k], expected[k], 1e-9) << frame;
    }
    // Frame 2: 80°, 200° and 320°.
    EXPECT_NEAR(5 * std::sin(2 * TAU / 9), 5 * std::sin(80 * PI / 180), 1e-12);
}

TEST(TowerArtTurrets, EveryTurretFrameStaysInsideItsBox) {
    const char* themes[] = {"classic", "modern", "blood", "halloween", "sakura"};
    for (const char* name : themes) {
        const TowerTheme theme = TowerTheme::named(name);
        // Kinds and frame counts come from the table itself, so a new row is tested without
        // touching this loop. One box serves every kind, level and frame.
        for (const TowerArt::TurretFrames& kind : TowerArt::TURRET_FRAMES)
            for (int level = 1; level <= 3; ++level)
                for (int frame = 0; frame < kind.count; ++frame) {
                    Recorded r;
                    TowerArt::draw_turret(r.canvas, theme, kind.id, TOWER, level, frame);
                    // Checked before the bounds, since an empty drawing has no extent worth
                    // comparing with the box.
                    ASSERT_FALSE(r.canvas.empty()) << kind.id;
                    Rect2 b = r.canvas.bounds();
                    // Antialiased edges carry a one-unit fringe at one pixel per unit.
                    const double fringe = 1.01;
                    EXPECT_GE(b.position.x, TowerArt::TURRET_MIN.x - fringe) << name << " " << kind.id << level;
                    EXPECT_GE(b.position.y, TowerArt::TURRET_MIN.y - fringe) << name << " " << kind.id << level;
                    EXPECT_LE(b.end().x, TowerArt::TURRET_MAX.x + fringe) << name << " " << kind.id << level;
                    EXPECT_LE(b.end().y, TowerArt::TURRET_MAX.y + fringe) << name << " " << kind.id << level;
                }
    }
}

// All three calls share one canvas, so a single check at the end covers them. Kinds without a
// turret, and unknown ones, are accepted quietly.
TEST(TowerArtTurrets, KindsWithoutATurretOrCapDrawNothing) {
    Recorded r;
    TowerArt::draw_turret(r.canvas, TowerTheme{}, "tower_mortar", TOWER, 2);
    TowerArt::draw_cap(r.canvas, TowerTheme{}, "tower_sniper", TOWER, 2);
    TowerArt::draw_turret(r.canvas, TowerTheme{}, "tower_unknown", TOWER, 2);
    EXPECT_TRUE(r.canvas.empty());
    EXPECT_EQ(TowerArt::turret_frames("tower_mortar"), 0);
    EXPECT_EQ(TowerArt::turret_frames("tower_gatling"), 3);
}

// Commands are compared pairwise by points and radius but not by colour, so a look may recolour a
// cap while its outline and drawing order stay the same.
TEST(TowerArtTurrets, CapsKeepTheirShapesUnderModern) {
    for (const char* kind : {"tower_archer", "tower_cannon", "tower_gatling"}) {
        Recorded a, b;
        TowerArt::draw_cap(a.canvas, TowerTheme::named("classic"), kind, TOWER, 3);
        TowerArt::draw_cap(b.canvas, TowerTheme::named("modern"), kind, TOWER, 3);
        ASSERT_EQ(a.canvas.commands().size(), b.canvas.commands().size()) << kind;
        for (size_t i = 0; i < a.canvas.commands().size(); ++i) {
            EXPECT_EQ(a.canvas.commands()[i].points, b.canvas.commands()[i].points) << kind;
            EXPECT_EQ(a.canvas.commands()[i].radius, b.canvas.commands()[i].radius) << kind;
        }
    }
}
