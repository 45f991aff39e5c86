#pragma once
// A steady stream of textured quads: weather over the battlefield, sparkles on a menu. Particles are born at random
// points of a rectangle at an even rate (amount births per lifetime, so `amount` are alive once it runs), fly off
// in a spread of directions, turn, drift sideways, change colour along a ramp and die; the emitter can start as if
// it had already run a while, so the screen is full from the first frame. All particles share one texture and are
// drawn into the emitter's canvas as one batch. Positions are in the emitter's own coordinates.
//
// The emitter draws from a generator of its own (seeded from its node id unless a caller seeds it), never from the
// process-wide one: weather must not change what a seeded night does.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/visual.h"

class Texture;

struct ParticleSettings {
    // Births fall at uniform random points of the rectangle centred on origin with these half-extents.
    Vec2 origin;
    Vec2 extents;
    // Particles alive at once in the steady stream: amount births per lifetime, evenly spaced.
    int amount = 8;
    // Seconds each particle lives.
    double lifetime = 1.0;
    // Seconds the emitter has already run when it (re)starts.
    double preprocess = 0.0;
    // The first direction (normalised), turned by a uniform random angle within ± spread degrees.
    Vec2 direction{1, 0};
    double spread = 0.0;
    // First speed, uniform between the bounds, units per second.
    double speed_min = 0.0;
    double speed_max = 0.0;
    // Units per second squared.
    Vec2 gravity;
    // First rotation and turning speed, uniform between the bounds, in degrees and degrees per second.
    double angle_min = 0.0;
    double angle_max = 0.0;
    double turn_min = 0.0;
    double turn_max = 0.0;
    // Acceleration across the particle's velocity (to its right on screen), uniform between the bounds.
    double sideways_min = 0.0;
    double sideways_max = 0.0;
    // Factor on the texture's size, uniform between the bounds.
    double scale_min = 1.0;
    double scale_max = 1.0;
    // Every particle's colour is this, times its start colour, times its colour of the moment.
    Color color{1, 1, 1, 1};
    // A start colour picked at a uniform random point along these stops (none: white).
    std::vector<Color> start_ramp;
    // The colour over a particle's life, from birth to death (none: white).
    std::vector<Color> life_ramp;
    // Each particle turned so that the texture's long axis follows its velocity.
    bool align_to_velocity = false;
    // Drawn at its own size in pixels (as units) times the particle's scale; null draws a white square of
    // blank_size units instead.
    std::shared_ptr<Texture> texture;
    double blank_size = 8.0;
};

class ParticleEmitter : public Visual {
public:
    struct Particle {
        Vec2 pos;
        Vec2 vel;
        // Radians.
        double rot = 0.0;
        // Radians per second.
        double turn = 0.0;
        double sideways = 0.0;
        double scale = 1.0;
        // The settings' colour times the start colour; the life ramp comes on top when drawn.
        Color color{1, 1, 1, 1};
        double age = 0.0;
    };

    // Never more alive at once, whatever the settings ask.
    static constexpr size_t MAX_PARTICLES = 20000;
    // Pre-simulation runs in steps of this many seconds, for at most MAX_PREPROCESS seconds.
    static constexpr double PREPROCESS_STEP = 1.0 / 30.0;
    static constexpr double MAX_PREPROCESS = 60.0;

    explicit ParticleEmitter(ParticleSettings settings = {});

    // Read when particles are born and drawn; call restart() after changing the rate or the lifetime.
    ParticleSettings settings;
    // False: no new births; those alive live out their lives.
    bool emitting = true;

    // Starts anew: no particles, then pre-simulation of settings.preprocess seconds. Entering the tree does this
    // once, unless it has been done already.
    void restart();
    // Ages and moves every particle by dt seconds, drops those that died and births the stream's new ones.
    void advance(double dt);
    // Births count particles at once, over the steady stream (a puff).
    void emit(int count);
    // Restarts the generator's sequence (tests, scenes that must look the same every time).
    void seed(uint64_t s) { _rng.seed(s); }

    // The live particles, oldest first.
    const std::vector<Particle>& particles() const { return _particles; }
    // Draws every live particle into the canvas: one textured quad each, all of one texture.
    void draw_particles(Canvas& canvas) const;
    // The colour a particle is drawn in now.
    Color color_of(const Particle& p) const;

    void on_enter() override;
    // Advances by the frame's time and redraws.
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    void _birth(double age);
    static void _move(Particle& p, double dt, bool align, double axis);
    // The angle between the texture's long axis and its x axis: 0 for a wide texture, π/2 for a tall one.
    double _long_axis() const;

    std::vector<Particle> _particles;
    Rng _rng;
    // Seconds until the stream's next birth.
    double _until_birth = 0.0;
    bool _started = false;
};
