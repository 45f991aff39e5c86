// Pooled shots: arcs by style, arrival, and a target lost in flight.

#include "battle_fixture.h"

#include "art/art.h"
#include "engine/render/canvas.h"

namespace {

// Launches one pooled shot by hand at a placed enemy, then steps it with chosen time slices and
// checks its arc, arrival, trail, shadow and glow. Setup runs the base fixture first, then starts
// the battle whose pool supplies the shot. Since the tests call launch and step themselves, each
// expected position follows from speed times time.
class ProjectileTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }
    // Refers to the pool's first entry on each call, so a relaunch reuses the same object and
    // replaces the earlier flight.
    Projectile& shot() { return *b().pool().front(); }
};

TEST_F(ProjectileTest, ArcsPeakByStyleDistanceAndSize) {
    struct Case {
        const char* style;
        const char* kind;
        double radius;
        double distance;
        double peak;
    };
    // The mortar rows fit 30 + 0.3 * distance: 100 gives 60, 400 gives 150. Style alone does not
    // decide the arc: at radius 7 and distance 300 an orb peaks at 30 for tower_frost but stays
    // flat for tower_cannon.
    const Case cases[] = {
        {"shell", "tower_mortar", 7, 100, 60},  {"shell", "tower_mortar", 7, 200, 90},
        {"shell", "tower_mortar", 7, 400, 150}, {"orb", "tower_frost", 7, 100, 15},
        {"orb", "tower_frost", 7, 300, 30},     {"orb", "tower_cannon", 7, 300, 0},
        {"orb", "tower_archer", 5, 300, 0},     {"bolt", "tower_archer", 5, 300, 0},
    };
    Enemy* e = enemy("enemy_brute", 10.0);
    for (const Case& c : cases) {
        place(e, Vec2(300, 300));
        HitInfo hit;
        hit.id = c.kind;
        shot().launch(Vec2(300, 300 + c.distance), e, hit, 600.0, Color{1, 1, 1, 1}, c.radius, c.style);
        EXPECT_DOUBLE_EQ(shot().arc_height, c.peak) << c.style << " " << c.kind << " " << c.distance;
        shot().deactivate();
    }
}

TEST_F(ProjectileTest, AShotCloserThanOneStepArrivesInItsFirstStep) {
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, Vec2(300, 300));
    shot().launch(Vec2(300, 305), e, HitInfo{}, 600.0, Color{1, 1, 1, 1}, 5, "bolt");
    // One step covers 600 / 60 = 10 units, more than the 5 left, so the shot must stop on the
    // target and not overshoot.
    EXPECT_TRUE(shot().step(1.0 / 60.0));
    EXPECT_EQ(shot().position, Vec2(300, 300));
}

TEST_F(ProjectileTest, AShotWhoseTargetDiesFliesOnToWhereItWasLastSeen) {
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, Vec2(300, 300));
    shot().launch(Vec2(300, 600), e, HitInfo{}, 600.0, Color{1, 1, 1, 1}, 5, "bolt");
    shot().step(0.1);
    e->alive = false;
    // Moving the dead enemy shows whether the shot still follows it: arrival must be at the old
    // spot, not at the origin.
    place(e, Vec2(0, 0));
    bool arrived = false;
    // Each step covers 60 of the 300 units, so about four more are needed after the first; the cap
    // of 10 ends the loop if the shot never arrives.
    for (int i = 0; i < 10 && !arrived; ++i) {
        arrived = shot().step(0.1);
    }
    EXPECT_TRUE(arrived);
    EXPECT_EQ(shot().position, Vec2(300, 300));
    EXPECT_FALSE(shot().target);
}

TEST_F(ProjectileTest, TheTrailKeepsItsNewestPointsOnly) {
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, Vec2(300, 0));
    shot().launch(Vec2(300, 1000), e, HitInfo{}, 100.0, Color{1, 1, 1, 1}, 5, "bolt");
    // Twenty steps of 5 units cover 100 of the 1000, so the shot is still flying when the trail is
    // checked.
    for (int i = 0; i < 20; ++i) {
        shot().step(0.05);
    }
    EXPECT_EQ(shot().trail().size(), Projectile::TRAIL_LENGTH);
    EXPECT_GT(shot().trail().front().y, 0.0);
    // The shot flies toward smaller y, so the smaller value in front means the newest point comes
    // first.
    EXPECT_LT(shot().trail().front().y, shot().trail().back().y);
}

TEST_F(ProjectileTest, OnlyAnArcingShotDrawsAShadowAndItShrinksTowardThePeak) {
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, Vec2(300, 300));
    auto shadows = [&](std::vector<double>* radii) {
        Canvas c;
        c.keep_commands = true;
        shot().draw(c);
        size_t n = 0;
        for (const CanvasCommand& cmd : c.commands())
            if (cmd.op == DrawOp::Circle && cmd.color == (Color{0, 0, 0, 0.35})) {
                ++n;
                if (radii)
                    radii->push_back(cmd.radius);
            }
        return n;
    };
    HitInfo hit;
    hit.id = "tower_archer";
    shot().launch(Vec2(300, 600), e, hit, 600.0, Color{1, 1, 1, 1}, 5, "bolt");
    shot().step(0.05);
    EXPECT_EQ(shadows(nullptr), 0u);

    hit.id = "tower_mortar";
    shot().launch(Vec2(300, 600), e, hit, 600.0, Color{1, 1, 1, 1}, 7, "shell");
    std::vector<double> radii;
    ASSERT_EQ(shadows(&radii), 1u);
    EXPECT_NEAR(radii[0], 0.9 * 7, 1e-9);
    // Half way the shot is at its peak.
    shot().step(150.0 / 600.0);
    ASSERT_NEAR(shot().height(), shot().arc_height, 1e-6);
    // The lambda appends, so without clearing, index 0 would still hold the launch radius of 6.3
    // instead of the 3.5 expected at the peak.
    radii.clear();
    shadows(&radii);
    EXPECT_NEAR(radii.at(0), 0.5 * 7, 1e-6);
}

TEST_F(ProjectileTest, TheGlowFollowsTheShotAtFiveTimesItsRadiusAcross) {
    Enemy* e = enemy("enemy_brute", 10.0);
    place(e, Vec2(300, 300));
    HitInfo hit;
    hit.id = "tower_mortar";
    shot().launch(Vec2(300, 600), e, hit, 600.0, Color{1, 0.5, 0, 1}, 7, "shell");
    ASSERT_TRUE(shot().glow());
    EXPECT_NEAR(shot().glow()->scale.x * Art::GLOW_SIZE, 5 * 7, 1e-9);
    EXPECT_DOUBLE_EQ(shot().glow()->tint.a, 0.8);
    shot().step(0.1);
    // The glow's y is an offset from the shot, negative because up is toward smaller y.
    EXPECT_NEAR(shot().glow()->position.y, -shot().height(), 1e-9);
}

} // namespace
