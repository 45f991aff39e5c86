/*
 * Simulates particles and draws each as a textured or plain quad. A frame's update() moves the
 * living ones, removes the expired, adds the births due in that step and asks for a redraw; draw()
 * then only reads the result. restart() runs the same simulation ahead of time, so an emitter can
 * appear already in full flow. Births from advance() and emit() both go through _birth(), which
 * draws the random properties.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

constexpr double DEG = PI / 180.0;

// The colour at u (0..1) along stops spaced evenly from the first to the last; white without stops.
Color sample_ramp(const std::vector<Color>& stops, double u) {
    if (stops.empty())
        return {1, 1, 1, 1};
    if (stops.size() == 1 || !(u > 0))
        return stops.front();
    if (u >= 1)
        return stops.back();
    // With three stops, u = 0.75 gives 1.5, halfway between the second and the third.
    double at = u * static_cast<double>(stops.size() - 1);
    auto i = static_cast<size_t>(at);
    return stops[i].lerp(stops[std::min(i + 1, stops.size() - 1)], at - static_cast<double>(i));
}

// Uniform between two bounds given in either order.
double between(Rng& rng, double a, double b) {
    // Equal bounds draw nothing from the generator, so turning a fixed setting into a range shifts
    // the random values that follow.
    return a == b ? a : rng.randf_range(a, b);
}

} // namespace

ParticleEmitter::ParticleEmitter(ParticleSettings s) : Visual("ParticleEmitter"), settings(std::move(s)), _rng(id()) {}

void ParticleEmitter::on_enter() {
    // Entering again after the first start keeps the particles as they were.
    if (!_started)
        restart();
}

void ParticleEmitter::restart() {
    _started = true;
    _particles.clear();
    _until_birth = 0.0;
    // A preprocess time that is not finite counts as 0 and a long one is capped, so the loop below
    // ends.
    double left = std::isfinite(settings.preprocess) ? std::min(settings.preprocess, MAX_PREPROCESS) : 0.0;
    while (left > 1e-12) {
        double step = std::min(PREPROCESS_STEP, left);
        advance(step);
        left -= step;
    }
    redraw();
}

double ParticleEmitter::_long_axis() const {
    const Texture* t = settings.texture.get();
    // For a texture taller than wide, a quarter turn is subtracted so that its long side points
    // along the velocity.
    return t && t->height() > t->width() ? PI / 2 : 0.0;
}

// Velocity changes before position, and the caller adds gravity before calling. The sideways push
// uses the direction held on entry.
void ParticleEmitter::_move(Particle& p, double dt, bool align, double axis) {
    Vec2 d = p.vel.normalized();
    // To the right of the velocity on screen (y grows downward).
    Vec2 across{-d.y, d.x};
    p.vel += (across * p.sideways) * dt;
    p.pos += p.vel * dt;
    if (align && (p.vel.x != 0 || p.vel.y != 0))
        p.rot = p.vel.angle() - axis;
    else
        p.rot += p.turn * dt;
    p.age += dt;
}

void ParticleEmitter::advance(double dt) {
    if (!(dt > 0) || !std::isfinite(dt))
        return;
    // Falls back to 1 second, which keeps the birth interval above 0; with an interval of 0 the
    // birth loop would not end.
    const double life = settings.lifetime > 0 && std::isfinite(settings.lifetime) ? settings.lifetime : 1.0;
    const bool align = settings.align_to_velocity;
    const double axis = _long_axis();
    const Vec2 gravity = settings.gravity;
    for (Particle& p : _particles) {
        p.vel += gravity * dt;
        _move(p, dt, align, axis);
    }
    // Removal comes before the births, which bring themselves up to date in _birth() and must not
    // be moved twice.
    std::erase_if(_particles, [life](const Particle& p) { return p.age >= life; });

    if (!emitting || settings.amount <= 0) {
        // Clearing the wait makes the first birth come at once when emission resumes.
        _until_birth = 0.0;
        return;
    }
    // Births fall every interval; one born during this step has already lived the rest of it.
    const double interval = life / settings.amount;
    double t = dt;
    // With a lifetime of 1 and an amount of 4 the interval is 0.25: a step of 0.6 from a wait of 0
    // bears particles aged 0.6, 0.35 and 0.1, and leaves 0.15 to wait.
    while (_until_birth <= t) {
        t -= _until_birth;
        _birth(t);
        _until_birth = interval;
    }
    _until_birth -= t;
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i)
        _birth(0.0);
}

void ParticleEmitter::_birth(double age) {
    // At the limit the earliest born gives way, since particles are appended and removal keeps
    // their order.
    if (_particles.size() >= MAX_PARTICLES)
        _particles.erase(_particles.begin());
    const ParticleSettings& s = settings;
    Particle p;
    p.pos = s.origin + Vec2(between(_rng, -s.extents.x, s.extents.x), between(_rng, -s.extents.y, s.extents.y));
    Vec2 dir = s.direction.normalized();
    if (dir == Vec2())
        dir = {1, 0};
    double turn_by = s.spread != 0 ? between(_rng, -s.spread, s.spread) * DEG : 0.0;
    p.vel = dir.rotated(turn_by) * between(_rng, s.speed_min, s.speed_max);
    p.rot = between(_rng, s.angle_min, s.angle_max) * DEG;
    p.turn = between(_rng, s.turn_min, s.turn_max) * DEG;
    p.sideways = between(_rng, s.sideways_min, s.sideways_max);
    p.scale = between(_rng, s.scale_min, s.scale_max);
    p.color = s.color;
    if (!s.start_ramp.empty())
        p.color = p.color * sample_ramp(s.start_ramp, _rng.randf());
    // The velocity replaces the random angle here; a motionless particle keeps that angle.
    if (s.align_to_velocity && p.vel != Vec2())
        p.rot = p.vel.angle() - _long_axis();
    _particles.push_back(p);
    // Catches up on the part of the step since birth, gravity first as in advance(); _move() also
    // sets the age.
    if (age > 0) {
        Particle& born = _particles.back();
        born.vel += s.gravity * age;
        _move(born, age, s.align_to_velocity, _long_axis());
    }
}

Color ParticleEmitter::color_of(const Particle& p) const {
    if (settings.life_ramp.empty())
        return p.color;
    double life = settings.lifetime > 0 ? settings.lifetime : 1.0;
    return p.color * sample_ramp(settings.life_ramp, p.age / life);
}

void ParticleEmitter::update(double dt) {
    advance(dt);
    redraw();
}

void ParticleEmitter::draw(Canvas& canvas) {
    draw_particles(canvas);
}

void ParticleEmitter::draw_particles(Canvas& canvas) const {
    const std::shared_ptr<Texture>& tex = settings.texture;
    const Vec2 size = tex ? tex->size() : Vec2(settings.blank_size, settings.blank_size);
    // Centred on the origin, so that rotation and scale act about the particle's middle.
    const Rect2 quad(size * -0.5, size);
    for (const Particle& p : _particles) {
        Color c = color_of(p);
        if (c.a <= 0)
            continue;
        canvas.set_transform(p.pos, p.rot, {p.scale, p.scale});
        if (tex)
            canvas.draw_texture_rect(tex, quad, c);
        else
            canvas.draw_rect(quad, c);
    }
    // Otherwise whatever is drawn next on this canvas would inherit the last particle's transform.
    canvas.reset_transform();
}
