// HeroPortrait, the drawn portrait frames: a shaded ring in each style's palette with its ornaments, most of them
// animated, and the small shapes they are made of. Everything is in portrait units about the centre; the ring's
// radius is 0.965 R, and the ornaments reach beyond R (crests up to about 1.5 R), unclipped.

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "art/art.h"
#include "art/towers/tower_art.h"
#include "ui/hero_portrait.h"
#include "ui/unit_pen.h"
#include "ui/widget_art.h"

namespace {

// One style's ring as _ring paints it: dark for the casing, mid for the body, light for the lit
// arc, and w for the width of the body in portrait units.
struct RingPalette {
    std::string_view style;
    Color dark, mid, light;
    double w;
};

// The ring of each style; the last row is the bronze default of every other name.
constexpr std::array<RingPalette, 12> RINGS = {{
    {"gold", {0.35, 0.22, 0.05}, {0.92, 0.72, 0.3}, {1.0, 0.95, 0.7}, 7},
    {"blood", {0.15, 0.0, 0.02}, {0.62, 0.05, 0.1}, {1.0, 0.45, 0.45}, 6.5},
    {"void", {0.06, 0.0, 0.1}, {0.32, 0.12, 0.55}, {0.85, 0.65, 1.0}, 6.5},
    {"ember", {0.1, 0.04, 0.03}, {0.3, 0.16, 0.12}, {0.6, 0.4, 0.3}, 7},
    {"frost", {0.15, 0.3, 0.45}, {0.65, 0.85, 0.98}, {1, 1, 1}, 6},
    {"pumpkin", {0.08, 0.15, 0.05}, {0.3, 0.5, 0.15}, {0.6, 0.85, 0.35}, 5},
    {"sakura", {0.25, 0.08, 0.08}, {0.55, 0.16, 0.14}, {0.95, 0.55, 0.5}, 6},
    {"dragon", {0.04, 0.18, 0.12}, {0.2, 0.62, 0.42}, {0.75, 1.0, 0.8}, 7},
    {"celestial", {0.6, 0.48, 0.22}, {1.0, 0.95, 0.82}, {1, 1, 1}, 6},
    {"bone", {0.25, 0.22, 0.18}, {0.82, 0.78, 0.66}, {1.0, 0.98, 0.9}, 6},
    {"storm", {0.08, 0.14, 0.25}, {0.35, 0.5, 0.75}, {0.85, 0.95, 1.0}, 6},
    {"default", {0.28, 0.17, 0.07}, {0.72, 0.52, 0.26}, {1.0, 0.85, 0.6}, 5.5},
}};

// Compares the names exactly and hands back a reference into the static table, so the result stays
// valid for good. A name without a row gets the bronze ring and no error.
const RingPalette& palette_of(std::string_view style) {
    for (const RingPalette& p : RINGS)
        if (p.style == style)
            return p;
    return RINGS.back();
}

void ring_of(const UnitPen& pen, double rr, const RingPalette& p) {
    HeroPortrait::_ring(pen, rr, p.dark, p.mid, p.light, p.w);
}

// With y growing downward, angle 0 points right, PI / 2 to the bottom and -PI / 2 to the top, and
// growing angles run clockwise. The angles in the frames below rely on this.
Vec2 dir(double a) {
    return Vec2::from_angle(a);
}

// A direction turned a quarter turn clockwise on screen.
Vec2 perp(Vec2 d) {
    return {-d.y, d.x};
}

// A closed wavy line around the ring: radius rr + amp·sin(waves·a) through 97 points.
std::vector<Vec2> wavy_ring(double rr, double amp, double waves) {
    std::vector<Vec2> pts;
    pts.reserve(97);
    // The last step repeats the angle of the first, so the line meets itself only if waves is a
    // whole number; the frames pass 10 and 7.
    for (int k = 0; k <= 96; ++k) {
        const double a = TAU * k / 96;
        pts.push_back(dir(a) * (rr + amp * std::sin(waves * a)));
    }
    return pts;
}

// A triangle standing on the point base along direction d: half-base hb, length len.
void spike(const UnitPen& pen, Vec2 base, Vec2 d, double hb, double len, const Color& color) {
    // d has to be a unit vector, because both the half-base and the length are multiples of it.
    const Vec2 n = perp(d);
    pen.poly({base + n * hb, base + d * len, base - n * hb}, color);
}

// A jack-o'-lantern of radius rad at c, its candle at flame 0 to 1.
void pumpkin(const UnitPen& pen, Vec2 c, double rad, const Color& col, double flame) {
    // Painted from back to front: the dark body, the two side lobes, then the bright middle lobe
    // over their inner edges. All measures are shares of rad, so one drawing serves both the large
    // and the small lanterns.
    pen.poly(Art::polygon(c, rad, 18, 0, 0.82), col.darkened(0.35));
    pen.ellipse(c + Vec2(-0.42 * rad, 0.02 * rad), 0.5 * rad, 1.45, 0, col.darkened(0.12));
    pen.ellipse(c + Vec2(0.42 * rad, 0.02 * rad), 0.5 * rad, 1.45, 0, col.darkened(0.12));
    pen.ellipse(c, 0.5 * rad, 1.55, 0, col);
    pen.poly({c + Vec2(-0.12, -0.7) * rad, c + Vec2(0.1, -0.74) * rad, c + Vec2(0.22, -1.08) * rad,
              c + Vec2(0.06, -1.1) * rad},
             {0.25, 0.5, 0.15});
    // The blend weight runs from 0.3 to 0.6 as flame goes from 0 to 1, so the light wavers between
    // yellow and orange without reaching either end.
    const Color candle = Color{1.0, 0.85, 0.35}.lerp({1.0, 0.5, 0.1}, 0.3 + 0.3 * flame);
    for (double s : {-1.0, 1.0})
        pen.poly({c + Vec2(0.16 * s, -0.08) * rad, c + Vec2(0.5 * s, -0.1) * rad, c + Vec2(0.34 * s, -0.4) * rad},
                 candle);
    // The upper edge zigzags to leave teeth, which makes this outline concave: the points must
    // stay in order around the mouth.
    pen.poly({c + Vec2(-0.55, 0.14) * rad, c + Vec2(-0.3, 0.3) * rad, c + Vec2(-0.15, 0.18) * rad,
              c + Vec2(0, 0.34) * rad, c + Vec2(0.15, 0.18) * rad, c + Vec2(0.3, 0.3) * rad, c + Vec2(0.55, 0.14) * rad,
              c + Vec2(0.3, 0.5) * rad, c + Vec2(-0.3, 0.5) * rad},
             candle);
}

// ---- the styles -------------------------------------------------------------------------------------------------

void gold_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("gold"));
    for (int k = 0; k < 24; ++k) {
        const Vec2 d = dir(TAU * k / 24);
        pen.line(d * (rr - 2.5), d * (rr + 2.5), {0.55, 0.36, 0.1, 0.7}, 1);
    }
    for (double side : {-1.0, 1.0}) {
        // Seven leaves a side, the last one 0.35 + 0.3 * 6 = 2.15 radians from the bottom. That
        // leaves about 57 degrees free on either side of the top, where the crown sits.
        for (int k = 0; k < 7; ++k) {
            // side −1 runs up the right (angles falling from π/2), +1 up the left.
            const double a = PI / 2 + side * (0.35 + 0.3 * k);
            // The quarter turn points the leaf along its climb, and the extra 0.5 tilts its tip
            // inward to the ring. Multiplying both by side mirrors the two sprays.
            HeroPortrait::_leaf(pen, dir(a) * (rr + 7.5), a + side * (PI / 2 + 0.5), 11, {0.98, 0.8, 0.32},
                                {0.6, 0.4, 0.1});
        }
    }
    HeroPortrait::_crown(pen, {0, -rr - 4}, 15, {1, 0.84, 0.36}, {0.85, 0.1, 0.18});
    HeroPortrait::_gem(pen, {0, rr + 1}, 5, {0.85, 0.1, 0.18});
    for (double side : {-1.0, 1.0})
        HeroPortrait::_gem(pen, {side * (rr + 1), 0}, 3.6, {0.2, 0.5, 0.95});
    // The glint circles the ring once in about 9 units of t, while its alpha swings between 0.2
    // and 1.
    HeroPortrait::_glint(pen, dir(0.7 * t) * rr, 4.5, 0.6 + 0.4 * std::sin(3 * t));
}

void blood_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("blood"));
    pen.polyline(wavy_ring(rr, 3.5, 10), {0.12, 0.04, 0.04}, 2.2, true);
    for (int k = 0; k < 20; ++k) {
        // Ten waves and twenty thorns give 10 * a = PI * k + 0.8, so the thorns sit alternately
        // 2.5 units outside and inside rr. Without the 0.08 they would all fall where the wave
        // crosses the ring.
        const double a = TAU * k / 20 + 0.08;
        // Repeats the amplitude and wave count given to wavy_ring above, which keeps the thorns
        // rooted on the vine; change them together.
        const Vec2 base = dir(a) * (rr + 3.5 * std::sin(10 * a));
        spike(pen, base, dir(a + (k % 2 == 0 ? 0.9 : -0.9)), 1.2, 5, {0.2, 0.05, 0.05});
    }
    for (double s : {-1.0, 1.0}) {
        const Vec2 b{12 * s, -rr + 2};
        // Mirrors x by s, so a single set of points serves the left and the right horn.
        auto at = [&](double x, double y) { return b + Vec2(x * s, y); };
        pen.poly({at(-4, 0), at(4, -1), at(13, -12), at(8, -20), at(9, -11)}, {0.22, 0.04, 0.06});
        pen.polyline({at(4, -1), at(13, -12), at(8, -20)}, {0.75, 0.2, 0.22}, 1.2);
    }
    for (int k = 0; k < 3; ++k) {
        const double x = -11 + 11 * k;
        // f runs from 0 to 1 and starts over, a third of a cycle apart for the three drips. Over
        // one run the thread grows from 3 to 9 units, and the drop sinks by 10, shrinks from 2.6
        // to 1.6 and fades to 0.4.
        const double f = WidgetArt::frac(0.35 * t + 0.33 * k);
        pen.line({x, rr + 2}, {x, rr + 2 + 3 + 6 * f}, {0.6, 0.02, 0.06}, 2.2);
        HeroPortrait::_drop(pen, {x, rr + 2 + 6 + 10 * f}, 2.6 - f, {0.75, 0.04, 0.08, 1 - 0.6 * f});
    }
    HeroPortrait::_gem(pen, {0, -rr}, 4.5, {0.95, 0.12, 0.15});
}

void void_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("void"));
    // One pulse from 0 to 1, which moves the outer circle's alpha between 0.25 and 0.55.
    const double p = 0.5 + 0.5 * std::sin(2 * t);
    pen.circle({}, rr + 3.5, {0.65, 0.35, 1.0, 0.25 + 0.3 * p}, 2);
    const Color rune{0.9, 0.75, 1.0, 0.85};
    for (int k = 0; k < 8; ++k) {
        const double a = TAU * k / 8 + 0.25 * t;
        // The strokes are built from the tangent and the outward direction, so a rune turns with
        // the ring as it drifts and does not stay upright.
        const Vec2 c = dir(a) * rr, along = perp(dir(a)), out = dir(a);
        const double s = 2.6;
        // With eight runes the remainders run 0 1 2 0 1 2 0 1, so neighbours differ even where the
        // last meets the first. Nine would keep that, but seven would put two of the same kind
        // side by side.
        switch (k % 3) {
        case 0:
            pen.line(c - along * s, c + along * s, rune, 1.2);
            pen.line(c - out * s, c + along * s, rune, 1.2);
            break;
        case 1:
            pen.line(c - along * s - out * s, c + along * s + out * s, rune, 1.2);
            pen.line(c - along * s + out * s, c + along * s - out * s, rune, 1.2);
            break;
        default:
            pen.arc(c, 2.4, a, a + 1.5 * PI, rune, 1.2);
            break;
        }
    }
    const Vec2 eye{0, -rr - 3};
    // Tripling the sine before the clamp holds the eye fully open while its magnitude is above
    // 1/3, roughly four fifths of the time, with a short blink at each zero crossing. The floor of
    // 0.15 keeps the outlines from collapsing to a line.
    const double o = std::clamp(std::abs(std::sin(0.6 * t)) * 3, 0.15, 1.0);
    pen.poly(HeroPortrait::_almond(eye, 13, 7 * o), {0.1, 0, 0.15});
    pen.poly(HeroPortrait::_almond(eye, 11, 5.5 * o), {0.75, 0.45, 1.0});
    // The pupil shrinks by the same o as the lids: 3.2 * o stays below the iris's half-height of
    // 5.5 * o, so it does not spill over during a blink.
    pen.disc(eye, 3.2 * o, {0.05, 0, 0.08});
    pen.disc(eye + Vec2(-1.2, -1), 1 * o, {1, 1, 1, 0.9});
    // The minus sign before 0.4 * t sends these glints round against the runes.
    for (int k = 0; k < 5; ++k)
        HeroPortrait::_glint(pen, dir(TAU * k / 5 - 0.4 * t + 0.6) * (rr + 8), 2.6,
                             0.5 + 0.5 * std::sin(4 * t + 1.7 * k));
}

void ember_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("ember"));
    for (int k = 0; k < 10; ++k) {
        const double a = TAU * k / 10 + 0.3;
        const Vec2 p = dir(a) * rr;
        // The phase k staggers the cracks, so they glow up and die down one after another, between
        // alpha 0.2 and 1.
        pen.line(p - dir(a + 0.6) * 3, p + dir(a - 0.4) * 3, {1, 0.5, 0.1, 0.6 + 0.4 * std::sin(3 * t + k)}, 1.6);
    }
    for (int k = 0; k < 13; ++k) {
        // The middle of the k-th of 13 equal parts of a half turn. Adding PI puts the flames on
        // the upper half, from just above the left side over the top to just above the right side.
        const double share = PI * (k + 0.5) / 13;
        const double a = PI + share;
        // Leans the flame upward from the plain outward direction. The blend is shorter than 1
        // away from the top, about 0.72 at the sides, so it is normalized before spike multiplies
        // it by a length.
        const Vec2 d = (dir(a) * 0.6 + Vec2(0, -1) * 0.4).normalized();
        // The flicker gives 7 to 13 units, and the second factor raises that by up to half at the
        // top, where share is PI / 2: at most 19.5.
        const double h = (7 + 6 * (0.5 + 0.5 * std::sin(8 * t + 1.7 * k))) * (1 + 0.5 * std::sin(share));
        const Vec2 base = dir(a) * (rr + 1);
        spike(pen, base, d, 3.5, h, {1, 0.4, 0.08, 0.9});
        spike(pen, base, d, 1.8, 0.6 * h, {1, 0.85, 0.35});
    }
    for (int k = 0; k < 6; ++k) {
        const double f = WidgetArt::frac(0.5 * t + 0.17 * k);
        // Six columns 9 units apart, from -22.5 to 22.5, swaying by 3. A spark has faded to
        // nothing by the time f starts over, so its jump back to the ring is not seen.
        pen.disc({(k - 2.5) * 9 + 3 * std::sin(2 * t + k), -rr - 20 * f}, 1.6 - f, {1, 0.6, 0.2, 1 - f});
    }
    HeroPortrait::_gem(pen, {0, rr + 1}, 4.5, {1, 0.45, 0.08});
}

void frost_frame(const UnitPen& pen, double rr, double t) {
    const RingPalette& pal = palette_of("frost");
    ring_of(pen, rr, pal);
    // The lengths go middle shard first, then one pair per step outward; equal pairs keep the fan
    // symmetric.
    HeroPortrait::_shards(pen, {0, -rr}, -PI / 2, {22, 15, 15, 9, 9});
    for (double a : {0.75 * PI, 0.25 * PI})
        HeroPortrait::_shards(pen, dir(a) * rr, a, {13, 8, 8});
    for (int k = 0; k < 16; ++k) {
        const double a = TAU * k / 16;
        // Leave the top to the big fan.
        const double from_top = std::abs(std::remainder(a + PI / 2, TAU));
        // The remainder folds the angle into -PI to PI, so the distance from the top is right for
        // angles past a half turn: k = 12 gives 0. The steps are 0.39 radians, so k = 11, 12 and
        // 13 are skipped and thirteen spikes remain.
        if (from_top < 0.5)
            continue;
        // Half the body's width outward is the body's outer edge, so the spikes follow if the
        // palette's w changes.
        spike(pen, dir(a) * (rr + 0.5 * pal.w), dir(a), 1.6, 4.5, {0.85, 0.97, 1.0, 0.9});
    }
    HeroPortrait::_snowflake(pen, {rr + 4, -6}, 6, 0.6 * t);
    HeroPortrait::_snowflake(pen, {-(rr + 4), -6}, 6, -0.6 * t);
}

void pumpkin_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("pumpkin"));
    pen.polyline(wavy_ring(rr, 2.5, 7), {0.22, 0.38, 0.12}, 1.8, true);
    for (int k = 0; k < 7; ++k) {
        const double a = TAU * k / 7 + 0.4;
        HeroPortrait::_leaf(pen, dir(a) * (rr + 3), a + 0.9, 7, {0.35, 0.6, 0.2}, {0.15, 0.3, 0.08});
        pen.arc(dir(a + 0.3) * (rr + 6), 2.5, 0, 1.6 * PI, {0.4, 0.65, 0.2}, 1);
    }
    // The upper left lantern gets 1 - f, so it dims while the other two brighten.
    const double f = 0.5 + 0.5 * std::sin(6 * t);
    pumpkin(pen, {0, rr + 2}, 9, {1, 0.55, 0.12}, f);
    pumpkin(pen, dir(1.25 * PI) * (rr + 2), 6, {1, 0.5, 0.1}, 1 - f);
    pumpkin(pen, dir(-0.25 * PI) * (rr + 2), 6, {1, 0.5, 0.1}, f);
}

void sakura_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("sakura"));
    pen.circle({}, rr, {1, 0.75, 0.86, 0.6}, 1);
    // Two separate branches: one from the left side over the top to 18 degrees past it, the other
    // from the right side down to 9 degrees past the bottom. The upper right and lower left stay
    // bare.
    for (auto [a0, a1] : {std::pair{1.05 * PI, 1.6 * PI}, std::pair{-0.05 * PI, 0.55 * PI}}) {
        std::vector<Vec2> branch;
        for (int k = 0; k < 9; ++k)
            branch.push_back(dir(a0 + (a1 - a0) * k / 8) * (rr + 2 + 2 * std::sin(1.3 * k)));
        pen.polyline(branch, {0.24, 0.12, 0.1}, 2.6);
        // The numbers are indices into the nine branch points, so they must stay below 9. The
        // blossom is drawn on the canvas and not through the pen, hence the conversion of its
        // position and size.
        for (int k : {1, 3, 4, 6, 8})
            TowerArt::blossom(
                pen.canvas(), pen.p(branch[static_cast<size_t>(k)]), (k == 3 || k == 6 ? 6.5 : 5) * pen.unit(),
                k % 2 == 0 ? Color{1, 0.78, 0.88} : Color{1, 0.62, 0.78}, 1.1 * k + 0.1 * std::sin(t + k));
    }
    HeroPortrait::_gem(pen, {0, rr + 1}, 4, {1, 0.82, 0.4});
    for (int k = 0; k < 4; ++k) {
        const double f = WidgetArt::frac(0.25 * t + 0.25 * k);
        // Over one run of f the petal drifts from the upper right, (0.9, -0.6) * rr, to the lower
        // left, (-0.9, 1.1) * rr, across the portrait. It is strongest halfway and drops to alpha
        // 0.17 at both ends.
        const Vec2 at{0.9 * rr - 1.8 * rr * f, -0.6 * rr + 1.7 * rr * f + 4 * std::sin(2 * t + k)};
        pen.ellipse(at, 2.4, 0.55, 2 * t + k, {1, 0.75, 0.86, 0.85 * (1 - 1.6 * std::abs(f - 0.5))});
    }
}

void dragon_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("dragon"));
    for (int k = 0; k < 30; ++k) {
        const double a = TAU * k / 30;
        // Half circles bulging outward, from a quarter turn before the radius to a quarter turn
        // after it, which read as scales.
        pen.arc(dir(a) * rr, 2.6, a - PI / 2, a + PI / 2, {0.9, 0.78, 0.3, 0.75}, 1);
    }
    pen.circle({}, rr + 3.8, {0.92, 0.75, 0.3}, 1.4);

    // A pen with its origin above the ring and a larger unit, so the head is laid out about its
    // own centre. Horns, frills and whiskers come first, and the face painted afterwards hides
    // their roots.
    const UnitPen head = pen.moved({0, -rr - 5}).scaled(1.4);
    for (double s : {-1.0, 1.0}) {
        head.polyline({{5 * s, -4}, {11 * s, -12}, {9 * s, -18}}, {0.95, 0.85, 0.55}, 2.2);
        for (int k = 0; k < 3; ++k)
            head.poly({{(8 + 4 * k) * s, 2.0 - k}, {(16 + 4 * k) * s, -3.0 - 2 * k}, {(11 + 4 * k) * s, 5}},
                      {0.15, 0.5, 0.32});
        // Using s as the phase keeps the two whiskers out of step. The root point has no w, so it
        // stays fixed to the head.
        const double w = 2 * std::sin(2 * t + s);
        head.polyline({{3 * s, 6}, {10 * s, 10 + w}, {16 * s, 7 + w}}, {0.95, 0.8, 0.4}, 1.2);
    }
    head.poly(Art::polygon({}, 8.5, 10, 0, 0.9), {0.18, 0.58, 0.38});
    head.poly(Art::polygon({0, 3.5}, 5.5, 10, 0, 0.7), {0.3, 0.75, 0.5});
    for (double s : {-1.0, 1.0}) {
        head.disc({3.5 * s, -1.5}, 1.7, {1, 0.85, 0.2});
        head.disc({3.5 * s, -1.5}, 0.7, {0.1, 0.05, 0});
        head.disc({1.8 * s, 5}, 0.8, {0.05, 0.15, 0.1});
    }

    // Twelve points spanning 0.66 radians to either side of the bottom. The index in the sine's
    // phase makes the ripple travel along the tail and not lift it as a whole.
    std::vector<Vec2> tail;
    for (int k = 0; k < 12; ++k)
        tail.push_back(dir(PI / 2 + (k - 5.5) * 0.12) * (rr + 3 + 2 * std::sin(1.2 * k + 2 * t)));
    pen.polyline(tail, {0.15, 0.5, 0.32}, 3.5);
    pen.glow({0, rr + 7}, 12, {1, 0.85, 0.4, 0.5});
    HeroPortrait::_gem(pen, {0, rr + 7}, 4.5, {1, 0.8, 0.3});
}

void celestial_frame(const UnitPen& pen, double rr, double t) {
    // Added to the angle of all the feathers, so a wing beats as one piece, by 0.08 radians each
    // way.
    const double flap = 0.08 * std::sin(1.6 * t);
    for (double s : {-1.0, 1.0}) {
        const Vec2 root{s * 0.92 * rr, -0.05 * rr};
        // From the longest feather, 32 units and nearly upright, down to the shortest, 16 units
        // and nearly level, so that the shorter ones overlap the longer.
        for (int k = 5; k >= 0; --k) {
            const double a = -0.15 - 0.24 * k - flap;
            // Only x takes the sign of s, so both wings rise by the same angle; a is negative
            // because up is negative y.
            const Vec2 d{s * std::cos(a), std::sin(a)};
            // The side toward the top of the wing.
            const Vec2 up{d.y * s, -d.x * s};
            const double len = 16 + 3.2 * k;
            const std::vector<Vec2> blade = {root + up * 3, root + d * (0.55 * len) + up * 4.2, root + d * len,
                                             root + d * (0.6 * len) - up * 2, root - up * 1.5};
            // The longest feather keeps the full colour and each shorter one is 0.05 darker, down
            // to 0.25, which separates the layers.
            pen.poly(blade, Color{0.95, 0.94, 1.0}.darkened(0.05 * (5 - k)));
            pen.polyline(blade, {0.62, 0.6, 0.82}, 0.9, true);
            pen.line(root, root + d * (0.8 * len), {1, 0.85, 0.5, 0.8}, 0.7);
        }
    }
    // Drawn after the wings, so that the ring covers their roots.
    ring_of(pen, rr, palette_of("celestial"));
    pen.circle({}, rr - 2, {1, 0.82, 0.4}, 1.2);
    const Vec2 halo{0, -rr - 9};
    const double p = 0.6 + 0.4 * std::sin(2.2 * t);
    pen.glow(halo, 22, 14, {1, 0.9, 0.5, 0.45 * p});
    std::vector<Vec2> loop;
    for (int k = 0; k < 48; ++k) {
        const double a = TAU * k / 48;
        // A circle of radius 12 flattened to 0.32 of its height, so the halo looks tipped toward
        // the viewer.
        loop.push_back(halo + Vec2(std::cos(a) * 12, std::sin(a) * 12 * 0.32));
    }
    pen.polyline(loop, {1, 0.88, 0.45}, 3, true);
    // Only this thin inner line pulses; the wider line beneath it is opaque, so the halo does not
    // vanish when p is low.
    pen.polyline(loop, {1, 1, 0.85, p}, 1.2, true);
    for (int k = 0; k < 4; ++k)
        HeroPortrait::_gem(pen, dir(TAU * k / 4 + PI / 4) * rr, 3.2, {0.55, 0.8, 1.0});
    for (int k = 0; k < 3; ++k)
        HeroPortrait::_glint(pen, dir(0.5 * t + TAU * k / 3) * (rr + 2), 3, 0.5 + 0.5 * std::sin(3 * t + k));
}

void bone_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("bone"));
    for (int k = 0; k < 18; ++k) {
        const double a = TAU * k / 18;
        const Vec2 c = dir(a) * rr, along = perp(dir(a));
        pen.line(c - along * 3, c + along * 3, {0.35, 0.3, 0.24}, 1.4);
    }
    for (double s : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            // Angles above the horizontal of 0.35, 0.67 and 0.99 radians, which leaves the top
            // free for the skull.
            const double up = 0.35 + 0.32 * k;
            const Vec2 d{s * std::cos(up), -std::sin(up)};
            const Vec2 from = d * rr;
            // Each rib lifts by 2 on its way out and then droops by 5 at the tip. Its reach
            // shrinks with k: 10, 8.5 and 7 units.
            pen.polyline({from, from + d * 5 + Vec2(0, -2), from + d * (10 - 1.5 * k) + Vec2(0, 5)}, {0.86, 0.82, 0.7},
                         2.4);
        }
    }
    const UnitPen skull = pen.moved({0, -rr - 5});
    for (double s : {-1.0, 1.0})
        skull.polyline({{7 * s, -3}, {13 * s, -11}, {10 * s, -16}}, {0.86, 0.82, 0.7}, 2);
    skull.poly({{-9, -4}, {9, -4}, {7, 4}, {3, 9}, {-3, 9}, {-7, 4}}, {0.9, 0.86, 0.74});
    for (double s : {-1.0, 1.0}) {
        skull.disc({3.5 * s, 0}, 2.2, {0.1, 0.06, 0.05});
        skull.disc({3.5 * s, 0}, 1.3, {0.4, 1.0, 0.8, 0.6 + 0.4 * std::sin(3 * t + s)});
    }
    for (double x : {-2.5, 0.0, 2.5})
        skull.line({x, 6}, {x, 9}, {0.3, 0.26, 0.2}, 0.9);
}

void storm_frame(const UnitPen& pen, double rr, double t) {
    ring_of(pen, rr, palette_of("storm"));
    pen.circle({}, rr + 3.5, {0.55, 0.8, 1.0, 0.35 + 0.25 * std::sin(6 * t)}, 1.6);
    for (int k = 0; k < 4; ++k) {
        // The floor holds s still for a sixth of a unit of t, so the sparks jump from place to
        // place and do not glide; 17 * k sets the four apart. At t = 0.5 and k = 1, s is 20, the
        // fraction of 7.4 is 0.4 and the spark starts 0.48 radians past its quarter.
        const double s = std::floor(6 * t) + 17 * k;
        const double a0 = TAU * k / 4 + 1.2 * WidgetArt::frac(0.37 * s);
        std::vector<Vec2> spark;
        for (int j = 0; j < 5; ++j)
            spark.push_back(dir(a0 + 0.12 * j) * (rr + 4 * std::sin(3.1 * s + 2.3 * j)));
        pen.polyline(spark, {0.85, 0.95, 1.0, 0.9}, 1.6);
    }
    const Vec2 cl{0, -rr - 6};
    // Four overlapping discs 6 units apart; the middle two have radius 5 and the outer two 4,
    // which rounds off the cloud.
    for (int k = 0; k < 4; ++k)
        pen.disc(cl + Vec2((k - 1.5) * 6, k % 2 == 0 ? 2 : 0), 5.5 - std::abs(k - 1.5), {0.28, 0.32, 0.42});
    pen.disc(cl + Vec2(-3, -3), 4, {0.4, 0.45, 0.58});
    // True for the first 12 percent of each cycle. The bolt is drawn either way, and the flash
    // changes just its colour.
    const bool flash = WidgetArt::frac(0.9 * t) < 0.12;
    pen.polyline({cl + Vec2(1, 4), cl + Vec2(-2, 9), cl + Vec2(2, 9), cl + Vec2(-1, 15)},
                 flash ? Color{1, 0.95, 0.5} : Color{0.7, 0.85, 1.0}, 2);
    HeroPortrait::_gem(pen, {0, rr + 1}, 4, {0.5, 0.8, 1.0});
}

// The one frame that takes the caller's colour, and it has no time argument because nothing in it
// moves.
void default_frame(const UnitPen& pen, double rr, const Color& col) {
    ring_of(pen, rr, RINGS.back());
    pen.circle({}, rr - 3, col.with_alpha(0.7), 1.2);
    for (int k = 0; k < 12; ++k) {
        // The offset of 15 degrees puts the rivets at 15, 45, 75 and so on, clear of the four
        // diamonds on the axes.
        const Vec2 at = dir(TAU * k / 12 + PI / 12) * rr;
        pen.disc(at, 1.4, {0.35, 0.22, 0.1});
        pen.disc(at + Vec2(-0.4, -0.4), 0.8, {1, 0.9, 0.7});
    }
    for (int k = 0; k < 4; ++k) {
        const Vec2 d = dir(TAU * k / 4 - PI / 2), side = perp(d), c = d * rr;
        // The outward corner reaches 5.5 and the others 4, so the diamonds point away from the
        // portrait.
        pen.poly({c - d * 4, c + side * 4, c + d * 5.5, c - side * 4}, {0.72, 0.52, 0.26});
        pen.poly({c - d * 2.2, c + side * 2.2, c + d * 3, c - side * 2.2}, col.lightened(0.2));
    }
}

} // namespace

// ---- the painter ----------------------------------------------------------------------------------------------------

void HeroPortrait::draw_frame(Canvas& canvas, std::string_view frame, Vec2 c, double radius, double u, double t,
                              const Color& col) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // values, before the division by u.
    if (!(u > 0) || !(radius > 0))
        return;
    const UnitPen pen(canvas, c, u);
    // Turns the radius into portrait units: a radius of 80 at u = 2 gives 38.6.
    const double rr = 0.965 * radius / u;
    // A new style needs a branch here as well as a row in RINGS: with the row alone it still gets
    // the default frame.
    if (frame == "gold")
        gold_frame(pen, rr, t);
    else if (frame == "blood")
        blood_frame(pen, rr, t);
    else if (frame == "void")
        void_frame(pen, rr, t);
    else if (frame == "ember")
        ember_frame(pen, rr, t);
    else if (frame == "frost")
        frost_frame(pen, rr, t);
    else if (frame == "pumpkin")
        pumpkin_frame(pen, rr, t);
    else if (frame == "sakura")
        sakura_frame(pen, rr, t);
    else if (frame == "dragon")
        dragon_frame(pen, rr, t);
    else if (frame == "celestial")
        celestial_frame(pen, rr, t);
    else if (frame == "bone")
        bone_frame(pen, rr, t);
    else if (frame == "storm")
        storm_frame(pen, rr, t);
    else
        default_frame(pen, rr, col);
}

// ---- shapes -------------------------------------------------------------------------------------------------------

void HeroPortrait::_ring(const UnitPen& pen, double rr, const Color& dark, const Color& mid, const Color& light,
                         double w) {
    // The casing goes down first and is wider than the body by 3 units and a pixel, so about 1.5
    // units show on either side. For w = 7 that is 10 units plus the pixel.
    pen.circle({}, rr, dark, w + 3 + pen.pixel());
    pen.circle({}, rr, mid, w);
    // The lit arc lies on the inner half of the body across the top and the shaded one on the
    // outer half across the bottom. Offsets and widths are shares of w, so both stay inside the
    // body at any width.
    pen.arc({}, rr - 0.22 * w, 1.05 * PI, 1.75 * PI, light.with_alpha(0.85), 0.3 * w);
    pen.arc({}, rr + 0.2 * w, 0.05 * PI, 0.75 * PI, dark.with_alpha(0.6), 0.35 * w);
    pen.circle({}, rr + 0.5 * w + 1.5, light.with_alpha(0.35), 0.8);
    pen.circle({}, rr - 0.5 * w - 1.2, {0, 0, 0, 0.55}, 1);
}

void HeroPortrait::_gem(const UnitPen& pen, Vec2 p, double s, const Color& color) {
    pen.poly({p + Vec2(0, -1.2 * s), p + Vec2(s, 0), p + Vec2(0, 1.2 * s), p + Vec2(-s, 0)}, {0.25, 0.18, 0.08});
    const Vec2 top = p + Vec2(0, -0.9 * s), right = p + Vec2(0.72 * s, 0);
    pen.poly({top, right, p + Vec2(0, 0.9 * s), p + Vec2(-0.72 * s, 0)}, color);
    // Lightens the upper right quarter, as a facet. It shares its corners with the stone beneath,
    // so its edges match.
    pen.poly({top, right, p}, color.lightened(0.35));
    pen.disc(p + Vec2(-0.2 * s, -0.3 * s), 0.18 * s, {1, 1, 1, 0.85});
}

void HeroPortrait::_glint(const UnitPen& pen, Vec2 p, double s, double alpha) {
    // Clamped, so callers may pass a sine expression that leaves the range 0 to 1.
    const Color c{1, 1, 0.92, std::clamp(alpha, 0.0, 1.0)};
    const double w = 0.22 * s;
    pen.poly({p + Vec2(0, -s), p + Vec2(w, 0), p + Vec2(0, s), p + Vec2(-w, 0)}, c);
    pen.poly({p + Vec2(-s, 0), p + Vec2(0, -w), p + Vec2(s, 0), p + Vec2(0, w)}, c);
}

void HeroPortrait::_leaf(const UnitPen& pen, Vec2 p, double a, double s, const Color& color, const Color& vein) {
    const Vec2 d = Vec2::from_angle(a), n = perp(d);
    // The rhombus's corners with its sides bowed out, so that it reads as a leaf and not as a thorn.
    std::vector<Vec2> outline;
    constexpr int STEPS = 6;
    // The first pass runs from base to tip along one side and the second back along the other, so
    // the points form a single closed outline.
    for (int side : {1, -1})
        for (int i = 0; i <= STEPS; ++i) {
            const double q = side > 0 ? static_cast<double>(i) / STEPS : 1 - static_cast<double>(i) / STEPS;
            // The sine is 0 at both ends, so these two points would repeat ones the first pass has
            // added. The outline has 7 + 5 = 12 points.
            if (side < 0 && (i == 0 || i == STEPS))
                continue;
            // From -0.5 * s to 0.6 * s, so p lies a little behind the middle. At s = 11 the leaf
            // runs from -5.5 to 6.6 and is 3.52 wide to either side at its broadest.
            const double along = -0.5 * s + 1.1 * s * q;
            outline.push_back(p + d * along + n * (side * 0.32 * s * std::sin(PI * q)));
        }
    pen.poly(outline, color);
    pen.line(p - d * (0.45 * s), p + d * (0.5 * s), vein, std::max(pen.pixel(), 0.08 * s));
}

void HeroPortrait::_crown(const UnitPen& pen, Vec2 b, double s, const Color& color, const Color& gem) {
    // Unit outline with its origin in the middle of the base and y upward negative. The three tips
    // are at indices 1, 3 and 5, which the beads below pick out, so the order matters.
    const std::array<Vec2, 7> shape = {
        {{-1, 0}, {-1.1, -0.8}, {-0.55, -0.45}, {0, -1.1}, {0.55, -0.45}, {1.1, -0.8}, {1, 0}}};
    std::vector<Vec2> outer, inner;
    for (Vec2 q : shape) {
        outer.push_back(b + q * s);
        // Shrunk toward the base and raised by 0.06 * s, so that a dark rim is left along the
        // bottom edge too.
        inner.push_back(b + q * (0.86 * s) + Vec2(0, -0.06 * s));
    }
    pen.poly(outer, color.darkened(0.45));
    pen.poly(inner, color);
    pen.rect(b.x - s, b.y - 0.22 * s, 2 * s, 0.22 * s, color.darkened(0.25));
    for (int i : {1, 3, 5})
        pen.disc(outer[static_cast<size_t>(i)], 0.13 * s, {1, 0.95, 0.7});
    _gem(pen, b + Vec2(0, -0.45 * s), 0.2 * s, gem);
}

void HeroPortrait::_drop(const UnitPen& pen, Vec2 p, double s, const Color& color) {
    // Lets a caller shrink a drop to nothing without handing the pen a flat or inverted shape.
    if (s <= 0)
        return;
    pen.poly({p + Vec2(0, -1.8 * s), p + Vec2(0.9 * s, 0), p + Vec2(0, s), p + Vec2(-0.9 * s, 0)}, color);
    pen.disc(p, s, color);
}

// The points lie on an ellipse with half-axes w and h, so h alone opens and closes the eye.
std::vector<Vec2> HeroPortrait::_almond(Vec2 c, double w, double h) {
    std::vector<Vec2> pts;
    pts.reserve(16);
    for (int i = 0; i < 16; ++i) {
        const double a = TAU * i / 16;
        pts.push_back(c + Vec2(std::cos(a) * w, std::sin(a) * h));
    }
    return pts;
}

void HeroPortrait::_shards(const UnitPen& pen, Vec2 p, double a, const std::vector<double>& lengths) {
    const Vec2 side = perp(Vec2::from_angle(a));
    for (size_t k = 0; k < lengths.size(); ++k) {
        // 0, +0.35, −0.35, +0.7, −0.7: the offset grows every second shard.
        const double o = 0.35 * static_cast<double>((k + 1) / 2) * (k % 2 == 1 ? 1 : -1);
        const Vec2 d = Vec2::from_angle(a + o), n = perp(d);
        // Moves the foot sideways in the direction the shard leans, 2.1 units for an offset of
        // 0.35, so the fan spreads from a short line and not from one point.
        const Vec2 base = p + side * (6 * o);
        const double L = lengths[k], hw = 0.22 * L;
        const Vec2 tip = base + d * L;
        pen.poly({base + n * hw, tip, base - n * hw}, {0.7, 0.9, 1.0, 0.95});
        // A darker facet over one edge, covering 1.2 of the 2 half-widths; the remaining strip
        // keeps the lighter colour.
        pen.poly({base + n * hw, tip, base - n * (0.2 * hw)}, {0.45, 0.7, 0.92, 0.95});
        pen.line(base, base + d * (0.8 * L), {1, 1, 1, 0.8}, 0.8);
    }
}

void HeroPortrait::_snowflake(const UnitPen& pen, Vec2 p, double s, double rotation) {
    const Color c{0.92, 0.98, 1.0};
    for (int k = 0; k < 6; ++k) {
        const double a = rotation + TAU * k / 6;
        const Vec2 d = Vec2::from_angle(a);
        // The width is held to at least a pixel, so that the thin arms do not fade out at small
        // sizes.
        pen.line(p, p + d * s, c, std::max(pen.pixel(), 0.14 * s));
        const Vec2 at = p + d * (0.55 * s);
        for (double turn : {-0.7, 0.7})
            pen.line(at, at + Vec2::from_angle(a + turn) * (0.3 * s), c, std::max(pen.pixel(), 0.1 * s));
    }
}
