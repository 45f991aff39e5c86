// The operations of FxLayer that add records: each draws its random values from the process-wide generator and
// appends through the cap of its list. Draws are made in the order written: two draws in one call's arguments or one
// operator's operands go through braces or named values, since C++ leaves that order to the compiler and the
// generator is shared with the game's own draws.

#include <algorithm>
#include <cmath>

#include "battle/field/fx_layer.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"

namespace {

// Every random value in these functions comes from this one generator, so adding, dropping or
// reordering a draw shifts all the values drawn after it.
Rng& rng() {
    return Rng::presentation();
}
double rand_range(double a, double b) {
    return rng().randf_range(a, b);
}
// ±x
double spread(double x) {
    return rng().randf_range(-x, x);
}
double rand_angle() {
    return rng().randf_range(0.0, TAU);
}
// ±1 with equal chance.
double rand_sign() {
    return rng().randi_range(0, 1) == 0 ? 1.0 : -1.0;
}
// The perpendicular (y, −x) of a vector.
Vec2 perp(Vec2 v) {
    return {v.y, -v.x};
}

// a, then n − 1 inner points at i/n of the way, each pushed along the unit perpendicular of b − a by ±amp, then b.
std::vector<Vec2> jag(Vec2 a, Vec2 b, int n, double amp) {
    std::vector<Vec2> pts;
    // n segments have n + 1 ends: for n = 3 that is a, two inner points and b. The end points get
    // no push, so a line starts and stops exactly where the caller put it.
    pts.reserve(static_cast<size_t>(n) + 1);
    pts.push_back(a);
    Vec2 side = perp((b - a).normalized());
    for (int i = 1; i < n; ++i) {
        // A single draw per inner point. With a to b horizontal, the point moves straight up or
        // down by at most amp.
        pts.push_back(a.lerp(b, static_cast<double>(i) / n) + side * spread(amp));
    }
    pts.push_back(b);
    return pts;
}

// The whole part of a count that grows with a length, held to a range a drawing can carry (a NaN gives 0).
int whole_part(double x) {
    // Written as a negated comparison so that a NaN, which fails every comparison, lands here
    // together with zero and negatives.
    if (!(x > 0)) {
        return 0;
    }
    // The cap comes before the cast, because converting a double that does not fit an int is
    // undefined; infinity gives 400.
    return static_cast<int>(std::min(x, 400.0));
}

// The whole number a damage number shows: the amount rounded up, held to nine digits, 0 when it is not a number.
int64_t shown_amount(double amount) {
    constexpr double LIMIT = 999999999.0;
    // Infinities are turned away here too, so they show as 0 and not as the limit. For finite
    // input, 12.01 shows as 13 and −2.7 as −2.
    if (!std::isfinite(amount)) {
        return 0;
    }
    return static_cast<int64_t>(std::clamp(std::ceil(amount), -LIMIT, LIMIT));
}

// Appends to a capped side list: the oldest entry gives way before the new one goes in.
template <class T> void push_capped(RecordRing<T>& list, T&& entry, size_t cap) {
    // T is deduced from the list and from the entry, so an lvalue entry does not compile: callers
    // hand over a local with std::move and must not read it afterwards.
    if (list.size() >= cap) {
        list.pop_front();
    }
    list.push_back(std::move(entry));
}

} // namespace

// ---- flashes, rings and particles --------------------------------------------------------------------------

void FxLayer::burst(Vec2 pos, Color color, double radius, double duration) {
    EffectRecord& b = _record();
    b.type = FxType::Burst;
    b.pos = pos;
    b.color = color;
    b.radius = radius;
    b.dur = duration;
    // The flash is filled in completely before the second _record() call, and b is not touched
    // after it. Keep that order, since the call appends to the same list.
    EffectRecord& r = _record();
    r.type = FxType::Ring;
    r.pos = pos;
    r.color = color;
    // The ring outlives and outgrows the flash: a burst of radius 100 over 0.5 s gets a ring
    // record of radius 130 over 0.65 s. With no squash set, it is drawn as a whole circle in the
    // main layer.
    r.radius = 1.3 * radius;
    r.dur = 1.3 * duration;
}

void FxLayer::shockwave(Vec2 pos, Color color, double radius, double duration, double squash) {
    EffectRecord& r = _record();
    r.type = FxType::Ring;
    r.pos = pos;
    r.color = color;
    r.radius = radius;
    r.dur = duration;
    // Below 1, the ring lies on the ground: the main layer draws its front half over the units and
    // the ground sublayer its back half under them. At 1 or more, the main layer draws the full
    // circle and the ground skips it.
    r.sq = squash;
}

void FxLayer::image(Vec2 pos, TexturePtr tex, double size, double duration, std::optional<double> angle) {
    // Leaves before a record is taken and before any draw, so a missing picture neither uses a
    // slot nor advances the generator.
    if (!tex) {
        return;
    }
    EffectRecord& e = _record();
    e.type = FxType::Image;
    e.pos = pos;
    e.tex = std::move(tex);
    e.size = size;
    e.dur = duration;
    // A given angle costs no draw; without one the picture gets a random turn.
    e.phase = angle ? *angle : rand_angle();
}

void FxLayer::sparks(Vec2 pos, Color color, int count, double speed) {
    for (int i = 0; i < count; ++i) {
        EffectRecord& s = _record();
        s.type = FxType::Spark;
        s.motion = FxMotion::Spark;
        s.pos = pos;
        s.color = color;
        // Drawn whether or not the layer moves anything, so the generator runs the same either way.
        double angle = rand_angle();
        // Angle, pace and life are three separate statements, which fixes their order. The pace
        // spreads the sparks between 40% and 100% of speed, so they do not form a ring.
        double pace = rand_range(0.4, 1.0);
        if (!headless) {
            s.vel = Vec2::from_angle(angle) * pace * speed;
        }
        s.dur = rand_range(0.25, 0.55);
    }
}

void FxLayer::soul(Vec2 pos, Color color) {
    EffectRecord& s = _record();
    s.type = FxType::Soul;
    s.motion = FxMotion::Soul;
    s.pos = pos;
    s.color = color;
    s.dur = 0.9;
    s.phase = rand_angle();
}

// A style other than the three named here adds no record and makes no draw.
void FxLayer::kill_style(Vec2 pos, std::string_view style) {
    if (style == "petal") {
        for (int i = 0; i < 10; ++i) {
            EffectRecord& p = _record();
            p.type = FxType::Petal;
            p.motion = FxMotion::Petal;
            p.pos = pos;
            // The direction is a named value because the next line draws a speed: both draws in
            // one product would have no fixed order.
            Vec2 dir = Vec2::from_angle(rand_angle());
            // y grows downward, so the −40 lifts the whole spray a little while the petals scatter
            // in all directions.
            p.vel = dir * rand_range(60.0, 150.0) + Vec2(0.0, -40.0);
            p.color = Color{1.0, 0.62 + rand_range(0.0, 0.2), 0.8, 1.0};
            p.dur = rand_range(0.6, 1.0);
            p.phase = rand_angle();
        }
    } else if (style == "soul") {
        EffectRecord& s = _record();
        s.type = FxType::BigSoul;
        s.motion = FxMotion::BigSoul;
        s.pos = pos;
        s.color = Color{0.6, 0.85, 1.0, 1.0};
        s.dur = 1.4;
        s.phase = rand_angle();
    } else if (style == "ash") {
        for (int i = 0; i < 12; ++i) {
            EffectRecord& a = _record();
            a.type = FxType::Ash;
            a.motion = FxMotion::Ash;
            // Braces evaluate left to right, so x is drawn before y; parentheses would not promise
            // that.
            a.pos = pos + Vec2{spread(10.0), spread(8.0)};
            a.vel = Vec2{spread(40.0), rand_range(-90.0, -30.0)};
            // Every third particle is an ember, the rest grey ash.
            a.color = i % 3 == 0 ? Color{1.0, 0.45, 0.15, 1.0} : Color{0.55, 0.5, 0.48, 1.0};
            a.dur = rand_range(0.7, 1.2);
            a.phase = rand_angle();
        }
    }
}

void FxLayer::flame(Vec2 from, Vec2 to, Color color) {
    for (int i = 0; i < 3; ++i) {
        EffectRecord& f = _record();
        f.type = FxType::Flame;
        f.from = from;
        // The three flames share a start but end up to 10 units apart on each axis, and their
        // different lives and sizes keep them from moving as one blob.
        f.to = to + Vec2{spread(10.0), spread(10.0)};
        f.color = color;
        f.dur = rand_range(0.18, 0.3);
        f.size = rand_range(6.0, 11.0);
    }
}

void FxLayer::meteor(Vec2 from, Vec2 to, double dur, Color color) {
    EffectRecord& m = _record();
    m.type = FxType::Meteor;
    m.from = from;
    m.to = to;
    m.dur = dur;
    m.color = color;
}

void FxLayer::snowfall(Rect2 area, Color color, int count, double dur, bool rising, double size) {
    for (int i = 0; i < count; ++i) {
        EffectRecord& f = _record();
        f.type = FxType::Flake;
        f.motion = FxMotion::Flake;
        f.color = color;
        f.pos = area.position + Vec2{rand_range(0.0, area.size.x), rand_range(0.0, area.size.y)};
        // The sign of the vertical speed sets the direction: negative rises, positive falls. One
        // value is drawn in either case, so the flag does not change how many draws a flake takes.
        f.vel = Vec2{spread(25.0), rising ? rand_range(-150.0, -80.0) : rand_range(70.0, 140.0)};
        // A start delay: the flake waits below age 0.
        f.t = -rand_range(0.0, 0.5);
        // Life is counted from age 0, so the start delay does not shorten it: with dur 2, a flake
        // lives 1.2 to 2 s after its wait.
        f.dur = dur * rand_range(0.6, 1.0);
        f.size = size * rand_range(0.6, 1.4);
        f.phase = rand_angle();
    }
}

void FxLayer::lava_drops(Vec2 pos, int count, double speed) {
    for (int i = 0; i < count; ++i) {
        EffectRecord& d = _record();
        d.type = FxType::Lava;
        d.motion = FxMotion::Lava;
        d.pos = pos;
        // An upward fan.
        Vec2 dir = Vec2::from_angle(rand_range(-0.95 * PI, -0.05 * PI));
        // The factor of 0.45 to 1 gives drops of different reach: at speed 200 they leave at 90 to
        // 200.
        d.vel = dir * rand_range(0.45, 1.0) * speed;
        d.dur = rand_range(0.45, 0.8);
        d.size = rand_range(2.2, 4.2);
    }
}

void FxLayer::leaves(Vec2 pos, Color color, int count) {
    for (int i = 0; i < count; ++i) {
        EffectRecord& l = _record();
        l.type = FxType::Leaf;
        l.motion = FxMotion::Leaf;
        l.pos = pos;
        Vec2 dir = Vec2::from_angle(rand_angle());
        l.vel = dir * rand_range(70.0, 160.0) + Vec2(0.0, -30.0);
        l.color = color.lightened(rand_range(0.0, 0.25));
        l.dur = rand_range(0.6, 1.0);
        l.phase = rand_angle();
    }
}

// Shared by the kinds drawn as n parts around a centre, such as rays, shards, pixels and cracks.
// They read radius, n and phase; the random phase turns the whole figure, so repeats do not look
// alike.
void FxLayer::radial(FxType kind, Vec2 pos, Color color, double radius, double dur, int n) {
    EffectRecord& r = _record();
    r.type = kind;
    r.pos = pos;
    r.color = color;
    r.radius = radius;
    r.dur = dur;
    r.n = n;
    r.phase = rand_angle();
}

// ---- bolts, beams and markers ------------------------------------------------------------------------------

void FxLayer::bolt(const std::vector<Vec2>& points, Color color) {
    if (points.empty()) {
        return;
    }
    EffectRecord& b = _record();
    b.type = FxType::Bolt;
    b.color = color;
    b.dur = 0.18;
    // Each segment adds its start and three pushed points at a quarter, half and three quarters;
    // the last point is added after the loop. Three points give 2 × 4 + 1 = 9. A single point
    // skips the loop and leaves one point and one burst.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i];
        Vec2 c = points[i + 1];
        Vec2 side = perp((c - a).normalized());
        b.points.push_back(a);
        for (double f : {0.25, 0.5, 0.75}) {
            b.points.push_back(a.lerp(c, f) + side * spread(14.0));
        }
    }
    b.points.push_back(points.back());
    // The bolt's own record is complete by now: this loop calls _record() again, so b must not be
    // used from here on.
    for (Vec2 p : points) {
        EffectRecord& s = _record();
        s.type = FxType::Burst;
        s.pos = p;
        s.color = color;
        s.radius = 18.0;
        s.dur = 0.18;
    }
}

void FxLayer::lightning(Vec2 from, Vec2 to, Color color, std::string_view variant, double thick) {
    Vec2 d = to - from;
    double len = d.length();
    // The negated test also catches a NaN length. Passing it means len is finite and at least 4,
    // so the division below cannot be by zero; a refused call adds no record and makes no draw.
    if (!(len >= 4.0) || !std::isfinite(len)) {
        return;
    }
    Vec2 u = d / len;
    Vec2 p = perp(u);
    // e is used until the end of the method, and no branch below takes another record in the
    // meantime.
    EffectRecord& e = _record();
    e.type = FxType::Lightning;
    e.from = from;
    e.to = to;
    e.color = color;
    e.thick = thick;
    e.dur = 0.4;

    if (variant == "fork") {
        // The number of segments grows with the length: 200 units give 5 + 5 = 10 segments, so 11
        // points.
        std::vector<Vec2> main = jag(from, to, 5 + whole_part(len / 40.0), 11.0);
        int branches = static_cast<int>(rng().randi_range(2, 3));
        std::vector<LightningLine> extra;
        for (int b = 0; b < branches; ++b) {
            int inner = std::max(1, static_cast<int>(main.size()) - 2);
            // Picks an inner point, so that no branch grows from either end: with 11 points, inner
            // is 9 and idx runs from 1 to 9.
            size_t idx = 1 + static_cast<size_t>(rng().randi_range(0, inner - 1));
            Vec2 start = main[std::min(idx, main.size() - 1)];
            double s = rand_sign();
            double along = rand_range(0.3, 0.8);
            double aside = rand_range(0.5, 1.1);
            // p·s picks the side, and along stays positive, so a branch leans toward the target.
            // Its three factors are named values to keep their draws in order.
            Vec2 dir = (u * along + p * s * aside).normalized();
            Vec2 tip = start + dir * rand_range(0.18 * len, 0.4 * len);
            extra.push_back({jag(start, tip, 3, 7.0), 0.55});
        }
        // The main line is moved only now, because the branches above read their start points from
        // it. It goes in first, at full weight, ahead of the thinner branches.
        e.lines.push_back({std::move(main), 1.0});
        for (auto& l : extra) {
            e.lines.push_back(std::move(l));
        }
    } else if (variant == "triple") {
        int n = 5 + whole_part(len / 45.0);
        for (int j = 0; j < 3; ++j) {
            // Three parallel strands at −3.5, 0 and 3.5 units across the line, the middle one
            // heaviest. Each calls jag for itself, so their kinks differ.
            Vec2 off = p * (3.5 * (j - 1));
            e.lines.push_back({jag(from + off, to + off, n, 12.0), j == 1 ? 0.75 : 0.5});
        }
    } else if (variant == "arc") {
        double side = rand_sign();
        // The bow is 14% to 26% of the length: 14 to 26 units for a line of 100. The sine below is
        // 0 at both ends and 1 in the middle, so the curve still meets from and to.
        Vec2 bulge = p * (side * len * rand_range(0.14, 0.26));
        std::vector<Vec2> pts;
        for (int i = 0; i <= 9; ++i) {
            Vec2 q = from.lerp(to, i / 9.0) + bulge * std::sin(PI * i / 9.0);
            if (i > 0 && i < 9) {
                q += p * spread(3.0);
            }
            pts.push_back(q);
        }
        // Both spur points are taken before pts is moved into the record; after the move it must
        // not be read.
        Vec2 spur_from = pts[3];
        Vec2 spur_to = pts[6] + p * spread(10.0);
        e.lines.push_back({std::move(pts), 1.0});
        e.lines.push_back({jag(spur_from, spur_to, 2, 5.0), 0.4});
    } else if (variant == "zigzag") {
        int m = static_cast<int>(rng().randi_range(4, 6));
        std::vector<Vec2> pts{from};
        for (int i = 1; i < m; ++i) {
            // Odd points go to one side and even ones to the other, 9.6 to 17.6 units out once the
            // random factor is in. Only the size of the swing is random, so the line keeps
            // alternating.
            double side = i % 2 == 0 ? 16.0 : -16.0;
            pts.push_back(from.lerp(to, static_cast<double>(i) / m) + p * (side * rand_range(0.6, 1.1)));
        }
        pts.push_back(to);
        e.lines.push_back({std::move(pts), 1.0});
    } else {
        // Any other variant name, an empty one included, gives one jagged line: 140 units make 7 +
        // 5 = 12 segments.
        e.lines.push_back({jag(from, to, 7 + whole_part(len / 28.0), 8.0), 0.9});
    }
}

void FxLayer::beam(Vec2 from, Vec2 to, Color color) {
    EffectRecord& b = _record();
    b.type = FxType::Beam;
    b.from = from;
    b.to = to;
    b.color = color;
    b.dur = 0.22;
    // A flash where the beam lands, lasting slightly longer than the beam's 0.22 s.
    EffectRecord& s = _record();
    s.type = FxType::Burst;
    s.pos = to;
    s.color = color;
    s.radius = 26.0;
    s.dur = 0.25;
}

void FxLayer::streak(Vec2 from, Vec2 to, TexturePtr tex, double axis, double dur, double thick) {
    if (!tex) {
        return;
    }
    EffectRecord& s = _record();
    s.type = FxType::Streak;
    s.from = from;
    s.to = to;
    s.tex = std::move(tex);
    // The angle, within the picture, of the motif's long direction. The drawing turns the picture
    // by the flight angle minus this one, and also uses it to choose which side is stretched to
    // cover the distance.
    s.axis = axis;
    s.dur = dur;
    s.thick = thick;
}

// The inner circle closes at an even pace over dur: with radius 100 and dur 2 it stands at 50
// after 1 s and reaches the centre as the record ends.
void FxLayer::warning(Vec2 pos, double radius, double dur, Color color, double squash) {
    EffectRecord& w = _record();
    w.type = FxType::Warn;
    w.pos = pos;
    w.radius = radius;
    w.dur = dur;
    w.color = color;
    // Splits the marker between the main layer and the ground just as for a shockwave.
    w.sq = squash;
}

void FxLayer::pillar(Vec2 pos, Color color, double height) {
    EffectRecord& p = _record();
    p.type = FxType::Pillar;
    p.pos = pos;
    p.color = color;
    // Measured upward from pos. The drawing starts at half of it and reaches the full height after
    // a third of the life, 0.2 s.
    p.h = height;
    p.dur = 0.6;
}

void FxLayer::sky_beam(Vec2 pos, Color color, double dur) {
    EffectRecord& s = _record();
    s.type = FxType::SkyBeam;
    s.pos = pos;
    s.color = color;
    s.dur = dur;
}

// ---- texts, debris, smoke, painted images, decals and coins ------------------------------------------------

void FxLayer::text(Vec2 pos, std::string label, Color color, int size) {
    FxText x;
    x.pos = pos;
    x.label = std::move(label);
    x.color = color;
    x.size = size;
    x.dur = 0.9;
    x.vel = Vec2(0.0, -40.0);
    // A full list loses its oldest text, so the new one always gets in.
    push_capped(_texts, std::move(x), MAX_TEXTS);
}

void FxLayer::damage_number(Vec2 pos, double amount, Color color, bool big) {
    // Plain numbers give way first when the screen is busy with texts.
    if (!big && _texts.size() >= TEXT_NUMBER_LIMIT) {
        return;
    }
    FxText x;
    x.pos = pos + Vec2(spread(10.0), 0.0);
    x.label = fmt("%d", shown_amount(amount));
    x.color = color;
    x.size = big ? 26 : 17;
    x.dur = big ? 0.95 : 0.75;
    x.vel = Vec2(spread(30.0), big ? -70.0 : -55.0);
    // Makes the drawing start the number enlarged, and with a thinner outline than a plain text
    // has.
    x.pop = true;
    push_capped(_texts, std::move(x), MAX_TEXTS);
}

void FxLayer::debris(Vec2 pos, TexturePtr tex, Vec2 size, Vec2 vel, double floor_y, bool flip, Color tint, double dur) {
    if (!tex) {
        return;
    }
    FxDebris d;
    d.tex = std::move(tex);
    d.pos = pos;
    d.size = size;
    d.vel = vel;
    d.rot = 0.0;
    d.spin = spread(9.0);
    // A y coordinate in the same space as pos, not a distance below it.
    d.floor = floor_y;
    d.flip = flip;
    d.tint = tint;
    d.dur = dur;
    push_capped(_debris, std::move(d), MAX_DEBRIS);
}

void FxLayer::chunks(Vec2 pos, Color color, int count, double speed) {
    for (int i = 0; i < count; ++i) {
        FxDebris d;
        // No picture is set, so the drawing fills a plain rectangle with the tint.
        d.pos = pos;
        // An upward fan that leaves out the 9 degrees next to the horizontal on each side.
        Vec2 dir = Vec2::from_angle(rand_range(-0.95 * PI, -0.05 * PI));
        d.vel = dir * (rand_range(0.4, 1.0) * speed);
        // Drawn once and used for both sides, which keeps the chunk square.
        double side = rand_range(2.5, 5.0);
        d.size = Vec2(side, side);
        d.rot = rand_angle();
        d.spin = spread(12.0);
        // Each chunk gets its own floor, 4 to 18 units below the start, so they do not all come
        // down on one line.
        d.floor = pos.y + rand_range(4.0, 18.0);
        d.flip = false;
        d.tint = color.darkened(rand_range(0.2, 0.6));
        d.dur = rand_range(0.6, 0.9);
        push_capped(_debris, std::move(d), MAX_DEBRIS);
    }
}

void FxLayer::smoke(Vec2 pos, Color color, int count, double radius, double dur) {
    for (int i = 0; i < count; ++i) {
        FxSmoke s;
        // The puffs start in a flat patch, twice as wide as it is high: for radius 50, ±30 across
        // and ±15 down.
        s.pos = pos + Vec2{spread(1.0), spread(0.5)} * (0.6 * radius);
        // The speeds scale with radius, so a large cloud spreads in proportion. For radius 50 a
        // puff drifts up to 70 sideways and rises at 20 to 80.
        s.vel = Vec2{spread(1.4 * radius), rand_range(-1.6, -0.4) * radius};
        s.r = radius * rand_range(0.5, 0.9);
        s.color = color;
        s.dur = dur * rand_range(0.7, 1.2);
        push_capped(_smoke, std::move(s), MAX_SMOKE);
    }
}

void FxLayer::splat(Vec2 pos, double radius, Color color) {
    FxDecal d;
    d.pos = pos;
    d.r = radius;
    d.dur = 3.0;
    d.rot = rand_angle();
    // Having a colour is what sets a splat apart from a scorch: the drawing then uses a darkened
    // rim and a lightened middle of it.
    d.color = color;
    push_capped(_decals, std::move(d), MAX_DECALS);
}

// Sets no colour; a decal without one is drawn as a dark patch with an ember that cools over the
// first 0.8 s.
void FxLayer::scorch(Vec2 pos, double radius) {
    FxDecal d;
    d.pos = pos;
    d.r = radius;
    d.dur = 4.0;
    d.rot = rand_angle();
    push_capped(_decals, std::move(d), MAX_DECALS);
}

void FxLayer::painted(Vec2 pos, TexturePtr tex, double size, double duration, std::optional<double> angle) {
    if (!tex) {
        return;
    }
    FxPainted p;
    p.pos = pos;
    p.tex = std::move(tex);
    p.size = size;
    p.dur = duration;
    // Only a slight tilt, about 17 degrees either way, unlike the full turn that image() gives.
    p.phase = angle ? *angle : rand_range(-0.3, 0.3);
    // Flights sit in the same list, so they count toward this cap.
    push_capped(_painted, std::move(p), MAX_PAINTED);
}

void FxLayer::painted_flight(Vec2 from, Vec2 to, TexturePtr tex, double size, double duration, bool nose_up,
                             bool ease_in) {
    if (!tex) {
        return;
    }
    FxPainted p;
    double a = (to - from).angle();
    if (nose_up) {
        // For a picture whose nose points up: a flight straight up has the angle −PI/2, which
        // gives no turn at all.
        p.phase = a + PI / 2.0;
        p.flip = false;
    } else {
        // A leftward flight is mirrored, so the image stays upright.
        p.flip = std::fabs(a) > PI / 2.0;
        if (p.flip) {
            // Mirroring already turns the picture to face left, so half a turn is taken off: a
            // flight straight left, at PI, gets phase 0, and one at 3/4 PI gets −1/4 PI.
            a -= PI;
        }
        p.phase = a;
    }
    p.pos = from;
    p.from = from;
    p.to = to;
    p.tex = std::move(tex);
    p.size = size;
    p.dur = duration;
    p.fly = true;
    p.ease = ease_in;
    // Flights take no cap of their own.
    _painted.push_back(std::move(p));
}

void FxLayer::coins(Vec2 from, Vec2 to, int count, std::function<void()> on_arrive) {
    for (int i = 0; i < count; ++i) {
        FxCoin c;
        c.from = from;
        c.to = to;
        // The control point lies 30% of the way along, up to 60 units to either side and 90 to 130
        // units higher, so the coins fan out in an arc and meet again at the target.
        c.ctrl = from + (to - from) * 0.3 + Vec2{spread(60.0), rand_range(-70.0, -30.0)} + Vec2(0.0, -60.0);
        // A negative age is a wait during which the coin is not drawn. The coins leave 0.05 s
        // apart: the fourth starts at −0.15.
        c.t = -0.05 * i;
        c.dur = rand_range(0.55, 0.7);
        if (i == 0) {
            // The callback goes to the first coin alone, so it is not repeated for the others; it
            // is moved from here, so later turns of the loop must not use it.
            c.cb = std::move(on_arrive);
        }
        push_capped(_coins, std::move(c), MAX_COINS);
    }
}
