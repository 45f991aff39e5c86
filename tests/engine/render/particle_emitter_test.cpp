// The particle emitter: an even stream that holds `amount` particles, pre-simulation, births inside their rectangle
// and spread, colour ramps, alignment, one batch for the drawing, and a generator of its own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"

namespace {

// A stream shared by several tests: 50 particles over a 2 s life means one birth every 0.04 s.
// Tests that change a field work on their own copy.
ParticleSettings rain() {
    ParticleSettings s;
    s.origin = {360, -20};
    s.extents = {400, 10};
    s.amount = 50;
    s.lifetime = 2.0;
    s.direction = {0, 1};
    s.spread = 10;
    s.speed_min = 100;
    s.speed_max = 200;
    return s;
}

TEST(ParticleEmitterTest, TheSteadyStreamHoldsAmountParticlesSpreadEvenlyOverTheirLives) {
    ParticleEmitter e(rain());
    e.seed(1);
    e.restart();
    EXPECT_TRUE(e.particles().empty());
    // 300 steps make 5 s, more than two lifetimes, so deaths have long balanced births.
    for (int i = 0; i < 300; ++i)
        e.advance(1.0 / 60.0);
    // One particle of slack, since a birth or a death may fall right at the end of the last step.
    EXPECT_NEAR(static_cast<double>(e.particles().size()), 50.0, 1.0);

    // Pre-simulated for a whole lifetime, the stream is full at once, its ages one interval (0.04 s) apart.
    ParticleSettings s = rain();
    // restart() runs this time ahead, so the particles are there before any advance().
    s.preprocess = 2.0;
    ParticleEmitter full(s);
    full.seed(1);
    full.restart();
    ASSERT_NEAR(static_cast<double>(full.particles().size()), 50.0, 1.0);
    // Particles are kept oldest first, which makes each difference positive.
    for (size_t i = 1; i < full.particles().size(); ++i)
        EXPECT_NEAR(full.particles()[i - 1].age - full.particles()[i].age, 0.04, 1e-9) << i;
}

TEST(ParticleEmitterTest, ParticlesAreBornInTheirRectangleWithinTheSpreadAndTheBounds) {
    ParticleSettings s = rain();
    s.scale_min = 0.5;
    s.scale_max = 0.7;
    ParticleEmitter e(s);
    e.seed(3);
    // emit() gives births without moving time on, so positions and velocities are still those of
    // birth.
    e.emit(400);
    for (const ParticleEmitter::Particle& p : e.particles()) {
        // The extents are half sizes around the origin: 360 ± 400 gives -40 to 760, and -20 ± 10
        // gives -30 to -10.
        EXPECT_GE(p.pos.x, -40);
        EXPECT_LE(p.pos.x, 760);
        EXPECT_GE(p.pos.y, -30);
        EXPECT_LE(p.pos.y, -10);
        double speed = p.vel.length();
        EXPECT_GE(speed, 100);
        EXPECT_LE(speed, 200);
        // Within 10 degrees of straight down.
        EXPECT_LE(std::abs(std::atan2(p.vel.x, p.vel.y)), 10 * PI / 180 + 1e-9);
        EXPECT_GE(p.scale, 0.5);
        EXPECT_LE(p.scale, 0.7);
    }
}

TEST(ParticleEmitterTest, GravityTurningAndSidewaysDriftMoveParticles) {
    ParticleSettings s;
    s.amount = 1;
    s.lifetime = 10;
    s.direction = {1, 0};
    s.speed_min = s.speed_max = 100;
    s.gravity = {0, 50};
    s.turn_min = s.turn_max = 90;
    ParticleEmitter e(s);
    e.emit(1);
    e.advance(0.5);
    // The oldest particle stands first, so a birth during advance() would not take its place.
    const ParticleEmitter::Particle& p = e.particles().front();
    // 50 per second for 0.5 s gives 25. The turn of 90 is in degrees per second, while rot is in
    // radians: 45 degrees is PI / 4.
    EXPECT_NEAR(p.vel.y, 25, 1e-9);
    EXPECT_NEAR(p.rot, PI / 4, 1e-9);

    // A sideways push turns a rightward particle toward +y (its right on screen) without a gravity.
    ParticleSettings d;
    d.amount = 1;
    d.lifetime = 10;
    d.speed_min = d.speed_max = 100;
    d.sideways_min = d.sideways_max = 40;
    ParticleEmitter drift(d);
    drift.emit(1);
    drift.advance(0.25);
    // The time passes in a single step, so the push acts across the flight as it was at the start:
    // 40 * 0.25 = 10.
    EXPECT_NEAR(drift.particles().front().vel.y, 10, 1e-9);
}

TEST(ParticleEmitterTest, ColoursComeFromTheStartRampAndChangeAlongTheLifeRamp) {
    ParticleSettings s;
    s.amount = 1;
    s.lifetime = 2;
    s.color = {1, 1, 1, 0.5};
    // The stops are spread evenly over the life, here at ages 0, 1 and 2 s.
    s.life_ramp = {{1, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 1, 0}};
    s.start_ramp = {{0, 0, 1, 1}, {0, 1, 1, 1}};
    ParticleEmitter e(s);
    e.seed(9);
    e.emit(40);
    for (const ParticleEmitter::Particle& p : e.particles()) {
        // The stored colour is the base colour times a random point of the start ramp, so only
        // green varies. The life ramp is not in it: alpha stays 0.5 although that ramp begins at
        // 0. color_of() applies it later.
        EXPECT_EQ(p.color.r, 0);
        EXPECT_EQ(p.color.b, 1);
        EXPECT_GE(p.color.g, 0);
        EXPECT_LE(p.color.g, 1);
        EXPECT_EQ(p.color.a, 0.5);
    }
    ParticleEmitter one(s);
    // Without a start ramp the birth colour is the plain base colour, which leaves the life ramp
    // alone to be seen.
    one.settings.start_ramp.clear();
    one.emit(1);
    EXPECT_EQ(one.color_of(one.particles().front()).a, 0);
    one.advance(1.0);
    // Half-way: the middle stop.
    Color mid = one.color_of(one.particles().front());
    EXPECT_NEAR(mid.g, 0, 1e-9);
    EXPECT_NEAR(mid.a, 0.5, 1e-9);
    one.advance(0.5);
    // Age 1.5 of 2 lies midway between the last two stops: ramp alpha 0.5 times base alpha 0.5 is
    // 0.25.
    EXPECT_NEAR(one.color_of(one.particles().front()).a, 0.25, 1e-9);
}

TEST(ParticleEmitterTest, AlignedParticlesTurnTheTexturesLongAxisAlongTheirFlight) {
    struct Case {
        int w, h;
        double offset;
    };
    // A tall texture has its long axis a quarter turn from +x, so that much is taken off the
    // flight angle; a wide one needs no correction.
    for (Case c : {Case{3, 34, PI / 2}, Case{34, 3, 0.0}}) {
        ParticleSettings s;
        s.amount = 1;
        s.lifetime = 5;
        s.direction = {-0.25, 1};
        s.speed_min = s.speed_max = 900;
        // A fast turn that alignment must override, or rot would drift away from the velocity's
        // angle.
        s.turn_min = s.turn_max = 500;
        s.align_to_velocity = true;
        s.texture = Texture::blank(c.w, c.h);
        ParticleEmitter e(s);
        e.emit(1);
        e.advance(0.1);
        const ParticleEmitter::Particle& p = e.particles().front();
        EXPECT_NEAR(p.rot, p.vel.angle() - c.offset, 1e-9) << c.w << "x" << c.h;
    }
}

TEST(ParticleEmitterTest, EveryParticleIsOneQuadOfOneBatch) {
    ParticleSettings s = rain();
    s.texture = Texture::blank(4, 10);
    // Longer than the 2 s life, so the stream is full when drawn.
    s.preprocess = 3;
    ParticleEmitter e(s);
    e.restart();
    Canvas c;
    e.draw_particles(c);
    EXPECT_EQ(c.vertices().size(), 4 * e.particles().size());
    ASSERT_EQ(c.segments().size(), 1u);
    EXPECT_EQ(c.segments()[0].texture, s.texture);
    // Drawing must leave the canvas transform as it found it.
    EXPECT_EQ(c.transform(), Transform2D());
}

TEST(ParticleEmitterTest, AStoppedStreamDiesOutAndOneSeedGivesTheSameWeatherWithoutTheSharedGenerator) {
    ParticleSettings s = rain();
    s.preprocess = 2;
    Rng::global().seed(77);
    // Read before the emitters exist, so a draw from the shared generator in their constructors
    // would show too.
    uint64_t shared = Rng::global().state();
    ParticleEmitter a(s), b(s);
    a.seed(5);
    b.seed(5);
    a.restart();
    b.restart();
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].pos, b.particles()[i].pos);
    EXPECT_EQ(Rng::global().state(), shared);

    // Stops births only; living particles go on ageing.
    a.emitting = false;
    a.advance(1.0);
    EXPECT_FALSE(a.particles().empty());
    // Now 2 s have passed, so even the youngest has reached the end of its life.
    a.advance(1.0);
    EXPECT_TRUE(a.particles().empty());
}

TEST(ParticleEmitterTest, NonsenseSettingsNeitherCrashNorRunAway) {
    ParticleSettings s;
    s.amount = 100;
    // NaN makes every ordered comparison false, so it can slip through a limit written as a plain
    // less-than test.
    s.lifetime = std::nan("");
    // Stepping through this much time would never end, so the pre-simulation has to be bounded.
    s.preprocess = 1e300;
    // Has no length, so it cannot be normalised by dividing.
    s.direction = {0, 0};
    ParticleEmitter e(s);
    e.restart();
    // The amount plus one, the same slack as in the steady stream.
    EXPECT_LE(e.particles().size(), 101u);
    e.advance(-1);
    // Like the negative step before it, this must return and keep the count within the bound.
    e.advance(std::numeric_limits<double>::infinity());
    EXPECT_LE(e.particles().size(), 101u);
}

} // namespace
