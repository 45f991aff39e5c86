// An enemy's last animations: the fall curve and every boss fall's pose, the fall's length from its sound, the feet
// that stay put, one animation only, shatter into the effects layer (and when it throws nothing), and the redraws
// each one asks for.

#include <cmath>
#include <limits>

#include "battle/field/enemy_effects.h"
#include "battle/field/fx_layer.h"
#include "enemy_fixture.h"

namespace {

class EnemyLastTest : public EnemyDrawTest {
protected:
    // Real seconds until the enemy's last animation freed it, stepping by dt (capped).
    static double lifetime(Enemy& e, double dt = 0.01) {
        double t = 0;
        while (!e.is_queued_for_free() && t < 100) {
            e.update(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(EnemyLastTest, TheFallCurveLandsAtItsMomentAndSettlesByTheEnd) {
    EXPECT_DOUBLE_EQ(Enemy::fall_curve(0), 0);
    EXPECT_DOUBLE_EQ(Enemy::fall_curve(0.275), 0.25);
    EXPECT_DOUBLE_EQ(Enemy::fall_curve(0.55), 1);
    EXPECT_NEAR(Enemy::fall_curve(1), 1, 1e-12);
    EXPECT_DOUBLE_EQ(Enemy::fall_curve(0.35, 0.7), 0.25);
    double most = 0, least = 2;
    for (double t = 0.55; t <= 1; t += 0.001) {
        most = std::max(most, Enemy::fall_curve(t));
        least = std::min(least, Enemy::fall_curve(t));
    }
    // One and a half rebounds of at most about 5 %.
    EXPECT_LT(most, 1.06);
    EXPECT_GT(least, 0.94);
}

TEST_F(EnemyLastTest, EachFallStyleEndsInItsOwnPose) {
    struct Case {
        const char* style;
        double t;
        double turn;
        Vec2 scale;
        Vec2 offset;
        double alpha;
    };
    // A boss facing right walks away from the left: dir = −1. r = 20.
    const double r = 20;
    const Case cases[] = {
        {"topple_fwd", 1, 1.45, {1, 1}, {0, 0}, 0},
        {"kneel_back", 1, -1.45, {1, 1}, {0, 0}, 0},
        {"kneel_back", 0.1, 0, {1, 1 - 0.14 * std::sin(0.1 / 0.3 * PI / 2) * (1 - Enemy::fall_curve(0.1))}, {}, 1},
        {"spin_fall", 1, -6 * PI, {0.15, 0.15}, {0, 70}, 0},
        {"melt", 1, 0, {1.6, 0.06}, {0, 0}, 0},
        {"dissolve", 1, 0, {1.14, 1.14}, {0, -48}, 0},
        {"sink", 1, 0, {1, 0.7}, {0, 2.4 * r}, 0},
        {"dust", 1, 0, {1.15, 0.08}, {0, 0}, 0},
        {"roll", 1, -1.57, {1, 1}, {-34, 0}, 0},
        {"collapse", 1, -0.22, {1, 0.45}, {0, 0}, 0},
        {"glitch_fall", 1, -1.45, {1, 1}, {0, 0}, 0},
        {"sway_fall", 1, -1.45, {1, 1}, {0, 0}, 0},
        // The screen switches off: a line, then a point, never fading.
        {"crt", 0.5, 0, {1.05, 0.03}, {0, 0}, 1},
        {"crt", 1, 0, {0, 0.03}, {0, 0}, 1},
        // A style of no boss falls forward.
        {"no_such_style", 1, 1.45, {1, 1}, {0, 0}, 0},
    };
    const Color col{0.5, 0.4, 0.3, 1};
    for (const Case& c : cases) {
        Enemy::FallPose p = Enemy::fall_pose(c.style, c.t, -1, r, col);
        EXPECT_NEAR(p.turn, c.turn, 1e-9) << c.style << " at " << c.t;
        EXPECT_NEAR(p.scale.x, c.scale.x, 1e-9) << c.style << " at " << c.t;
        EXPECT_NEAR(p.scale.y, c.scale.y, 1e-9) << c.style << " at " << c.t;
        EXPECT_NEAR(p.offset.x, c.offset.x, 1e-9) << c.style << " at " << c.t;
        EXPECT_NEAR(p.offset.y, c.offset.y, 1e-9) << c.style << " at " << c.t;
        EXPECT_NEAR(p.alpha, c.alpha, 1e-9) << c.style << " at " << c.t;
    }
    // The crt's light brightens to 2.5; the melt tints toward the boss's own colour.
    EXPECT_NEAR(Enemy::fall_pose("crt", 0.9, -1, r, col).tint.r, 2.5, 1e-9);
    Enemy::FallPose melt = Enemy::fall_pose("melt", 1, -1, r, col);
    EXPECT_NEAR(melt.tint.g, 1 + (1.4 * 0.4 - 1) * 0.6, 1e-9);
    // A glitch blinks between two alphas while it fades.
    for (double t = 0; t < 0.7; t += 0.01) {
        double a = Enemy::fall_pose("glitch", t, -1, r, col).alpha;
        EXPECT_TRUE(std::fabs(a - 1) < 1e-12 || std::fabs(a - 0.35) < 1e-12) << t;
    }
    // Facing left the falls go the other way, but the spin is anticlockwise either way.
    EXPECT_NEAR(Enemy::fall_pose("topple_fwd", 1, 1, r, col).turn, -1.45, 1e-9);
    EXPECT_NEAR(Enemy::fall_pose("spin_fall", 1, 1, r, col).turn, -6 * PI, 1e-9);
}

TEST_F(EnemyLastTest, AFallLastsItsSoundHeldToSensibleLengths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double sound, fall;
    };
    const Case cases[] = {{0.5, 0.8}, {2.5, 2.5}, {4.0, 4.0}, {nan, 2.5}, {inf, 10}, {1e9, 10}, {-inf, 0.8}, {-3, 0.8}};
    for (const Case& c : cases) {
        Enemy* e = make("enemy_boss");
        e->play_boss_death(c.sound);
        EXPECT_NEAR(lifetime(*e), c.fall, 0.011) << c.sound;
    }
}

TEST_F(EnemyLastTest, AFallingBossTurnsAndSquashesAboutItsFeet) {
    // The lord of hell topples forward.
    Enemy* e = make("enemy_hell_boss");
    const Vec2 start = e->position;
    const Vec2 feet(0, 0.7 * e->body_radius() * std::fabs(e->scale.y));
    const double sy = e->scale.y;
    e->play_boss_death(2.0);
    for (int i = 0; i < 9; ++i) {
        e->update(0.2);
        const Vec2 local_feet(0, 0.7 * e->body_radius());
        Vec2 now = e->position + (local_feet * e->scale).rotated(e->rotation);
        EXPECT_NEAR(now.x, start.x + feet.x, 1e-9) << i;
        EXPECT_NEAR(now.y, start.y + feet.y, 1e-9) << i;
    }
    // Topple forward: a boss facing right turns clockwise and fades out.
    EXPECT_GT(e->rotation, 1.3);
    EXPECT_LT(e->tint.a, 0.35);
    EXPECT_LT(e->scale.y, sy + 1e-9);
    EXPECT_TRUE(e->needs_redraw()) << "every step of a fall asks for a redraw";
}

TEST_F(EnemyLastTest, OnlyTheFirstLastAnimationRuns) {
    Enemy* e = make("enemy_ghoul");
    e->play_death();
    const double length = e->death_duration();
    e->play_absorb({0, 0});
    e->play_boss_death(5);
    EXPECT_NEAR(lifetime(*e), length, 0.011);
}

TEST_F(EnemyLastTest, EachLastAnimationAsksForItsOwnRedraw) {
    for (int which = 0; which < 3; ++which) {
        Enemy* e = make("enemy_ghoul");
        e->update_canvas();
        ASSERT_FALSE(e->needs_redraw());
        if (which == 0)
            e->play_death();
        else if (which == 1)
            e->play_absorb({10, 10});
        else
            e->play_boss_death(1);
        EXPECT_TRUE(e->needs_redraw()) << which;
    }
}

class EnemyShatterTest : public EnemyLastTest {
protected:
    FxLayer fx;
    EnemyEffects effects{fx};
};

TEST_F(EnemyShatterTest, OnlyAFigureFromPartImagesBreaksApart) {
    auto figure = parts({{EnemyPart::Torso, {40, 60}}, {EnemyPart::Body, {40, 40}}, {EnemyPart::Arm, {10, 30}}});
    struct Case {
        const char* id;
        bool preview;
        bool with_parts;
    };
    // Bosses, previews, the wraith, and every enemy drawn from its atlas frames throw nothing.
    const Case cases[] = {{"enemy_boss", false, true},
                          {"enemy_ghoul", true, true},
                          {"enemy_wraith", false, true},
                          {"enemy_ghoul", false, false},
                          {"enemy_neon_runner", false, false}};
    for (const Case& c : cases) {
        Enemy* e = make(c.id, c.preview);
        if (c.with_parts)
            e->set_parts(figure);
        e->update_canvas();
        EXPECT_FALSE(e->shatter(effects)) << c.id;
        EXPECT_FALSE(e->has_shattered()) << c.id;
    }
    EXPECT_EQ(fx.debris_pieces().size(), 0u);
    EXPECT_EQ(fx.smoke_puffs().size(), 0u);
}

TEST_F(EnemyShatterTest, BlobsSplatAndFloatersBurstWithoutPieces) {
    Enemy* slime = make("enemy_bio_slime");
    EXPECT_FALSE(slime->shatter(effects));
    EXPECT_EQ(fx.debris_pieces().size(), 10u) << "ten chunks";
    ASSERT_EQ(fx.decals().size(), 1u);
    EXPECT_NEAR(fx.decals()[0].r, 1.6 * slime->body_radius(), 1e-9);
    EXPECT_EQ(fx.decals()[0].pos, slime->position + Vec2(0, 0.5 * slime->body_radius()));
    Enemy* jelly = make("enemy_abyss_jelly");
    EXPECT_FALSE(jelly->shatter(effects));
    ASSERT_EQ(fx.effects().size(), 1u);
    EXPECT_NEAR(fx.effects()[0].radius, 4 * jelly->body_radius(), 1e-9);
    EXPECT_EQ(fx.smoke_puffs().size(), 4u);
}

TEST_F(EnemyShatterTest, AFigureThrowsEachOfItsPartsAtItsDrawnSize) {
    Enemy* e = make("enemy_neon_runner");
    e->position.x -= 20;
    e->tick_status(0.0);
    ASSERT_EQ(e->facing(), -1.0);
    // Torso, two arms, two legs and the cloth of the list; the head image is not part of this figure but is thrown.
    e->set_parts(parts({{EnemyPart::Torso, {40, 80}},
                        {EnemyPart::Arm, {10, 40}},
                        {EnemyPart::Leg, {12, 36}},
                        {EnemyPart::Cloth, {20, 40}}}));
    e->update_canvas();
    const double k = e->art_scale();
    ASSERT_GT(k, 0);
    EXPECT_TRUE(e->shatter(effects));
    EXPECT_TRUE(e->has_shattered());
    ASSERT_EQ(fx.debris_pieces().size(), 6u);
    const double r = e->body_radius();
    const Vec2 centre = e->position + Vec2(0, -1.2 * r);
    for (const FxDebris& d : fx.debris_pieces()) {
        EXPECT_NEAR(d.size.x, d.tex->width() * k, 1e-9);
        EXPECT_NEAR(d.size.y, d.tex->height() * k, 1e-9);
        EXPECT_TRUE(d.flip) << "pieces of an enemy facing left are mirrored";
        EXPECT_LE(d.vel.y, 0) << "always thrown upward";
        const bool heavy = d.tex->height() == 80;
        EXPECT_LE(std::fabs(d.vel.x), heavy ? 40 : 150);
        EXPECT_GE(-d.vel.y, heavy ? 0.4 * 140 - 1e-9 : 0.4 * 320 - 1e-9);
        EXPECT_LE(std::fabs(d.pos.x - centre.x), 0.4 * r + 1e-9);
        EXPECT_GE(d.dur, 0.8);
        EXPECT_LE(d.dur, 1.1);
        EXPECT_NEAR(d.floor, e->position.y + 0.8 * r, 8 + 1e-9);
    }
    EXPECT_EQ(fx.smoke_puffs().size(), 3u);
    // Its death is then only a flash and a quick fade.
    e->play_death();
    EXPECT_NEAR(e->death_duration(), 0.06, 1e-12);
    EXPECT_NEAR(e->flash_factor(), 3.125, 1e-12);
}

} // namespace
