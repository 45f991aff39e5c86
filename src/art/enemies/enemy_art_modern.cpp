/*
 * Paints thirty mechanical bodies, five roles with six looks each, in the style of flat layered
 * shapes. The public draw calls end at the DRAWERS table, whose functions each switch on the
 * variant and paint back to front, so the order of statements is the stacking order. Pen positions
 * and radii are in multiples of r, but line widths are in canvas units, as are coordinates sent
 * straight to the canvas. No state survives a call: motion comes from phase, and the accents
 * mostly use n, a lightened col.
 */
#include "art/enemies/enemy_art_modern.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/enemies/enemy_pen.h"

namespace modern_art {

namespace {

using V2 = Vec2;

const Color WHITE{1, 1, 1, 1};

// Turns polar into pen coordinates. Angle 0 points along +x and, with y running down, growing
// angles turn clockwise on screen.
V2 along(double dist, double angle) {
    return V2::from_angle(angle) * dist;
}

// A glowing slit: the bar lit in the base colour, its top third a white gleam.
void visor(const EnemyPen& p, V2 c, double w, double h, const Color& col) {
    // Callers give the centre, but rect wants the corner. A 0.4 by 0.12 slit at (0.3, −0.72)
    // starts at (0.1, −0.78), and its gleam is 0.042 high.
    const double x = c.x - w / 2, y = c.y - h / 2;
    p.rect(x, y, w, h, col.lightened(0.55));
    p.rect(x, y, w, 0.35 * h, WHITE.with_alpha(0.7));
}

// A spinning rotor as the eye catches it: a pale blur, one blade at the phase's angle, a dark hub.
void rotor(const EnemyPen& p, V2 c, double rad, double phase) {
    p.disc(c, rad, {0.8, 0.85, 0.9, 0.18});
    // The blade is a whole diameter, so it looks the same after half a turn. Callers add k to the
    // phase to keep neighbouring rotors out of step, or negate it to reverse the spin.
    const V2 d = along(rad, phase);
    p.line(c - d, c + d, {0.85, 0.9, 0.95, 0.55}, 2);
    p.disc(c, 0.22 * rad, METAL_DARK);
}

// g is the stride: limbs that add it and limbs that subtract it move in opposition. The default
// case draws variant 5 and any number without a case of its own.
void fast(const EnemyPen& p, int v, const Color& col, double phase) {
    const Color n = col.lightened(0.45);
    const double g = std::sin(phase), r = p.r;
    switch (v) {
    case 0: // sprinting android
        // Limb widths are multiplied by r so that they grow with the body; bare widths such as 2.5
        // keep thin details equally fine at any size.
        p.line({-0.15, 0.3}, {-0.15 + 0.5 * g, 0.95}, METAL_DARK, 0.16 * r);
        p.line({0.15, 0.3}, {0.15 - 0.5 * g, 0.95}, METAL_DARK, 0.16 * r);
        p.ngon({0, 0}, 0.55, 10, METAL, 1.1);
        p.line({-0.3, -0.05}, {0.3, -0.05}, n, 2.5);
        p.line({0.3, -0.1}, {0.8, -0.2 + 0.2 * g}, METAL_DARK, 0.13 * r);
        p.disc({0.2, -0.7}, 0.32, METAL.lightened(0.15));
        visor(p, {0.3, -0.72}, 0.4, 0.12, col);
        p.line({0, -0.98}, {-0.25, -1.3}, n, 2);
        return;
    case 1: // tracked rover, from above
        for (int s : {-1, 1}) {
            const double top = 0.45 * s - 0.18;
            p.rect(-0.8, top, 1.6, 0.36, METAL_DARK);
            for (int k = 0; k < 4; ++k) {
                // The treads wrap over a run of 1.4 inside the 1.6 long track. For k = 3 at phase
                // 2 the sum 1.49 wraps to 0.09, giving x = −0.61. fmod keeps the sign of its
                // input, so the wrap relies on a phase that is not negative.
                const double x = -0.7 + std::fmod(0.45 * k + 0.07 * phase, 1.4);
                p.line({x, top}, {x, top + 0.36}, METAL, 1.5);
            }
        }
        p.rect(-0.6, -0.35, 1.2, 0.7, col.darkened(0.2));
        p.rect(-0.6, -0.35, 1.2, 0.2, col.lightened(0.15));
        p.disc({0.45, 0}, 0.14, {1.0, 0.25, 0.2, 1});
        p.line({-0.3, 0}, {-0.6, -0.6}, METAL, 1.5);
        return;
    case 2: // six-legged nanite insect, from above
        for (int k = 0; k < 3; ++k) {
            // The 2.1 is about a third of a turn, so the three pairs step one after another. Both
            // legs of a pair use the same w and swing forward together.
            const double x = -0.4 + 0.4 * k, w = 0.2 * std::sin(phase + 2.1 * k);
            p.line({x, 0}, {x + w, -0.8}, METAL_DARK, 2);
            p.line({x, 0}, {x + w, 0.8}, METAL_DARK, 2);
        }
        p.ngon({-0.1, 0}, 0.55, 12, col.darkened(0.35), 0.7);
        p.ngon({-0.1, 0}, 0.38, 12, col, 0.6);
        p.disc({0.5, 0}, 0.25, METAL);
        p.disc({0.6, -0.08}, 0.07, n);
        p.disc({0.6, 0.08}, 0.07, n);
        return;
    case 3: // two-legged scout walker
        // The hip stays fixed while knee and foot swing by different amounts, which bends the leg;
        // the second leg subtracts the same terms.
        p.polyline({{-0.1, 0.1}, {-0.4 + 0.3 * g, 0.55}, {-0.1 + 0.4 * g, 0.95}}, METAL_DARK, 3);
        p.polyline({{0.1, 0.1}, {-0.2 - 0.3 * g, 0.55}, {0.1 - 0.4 * g, 0.95}}, METAL_DARK, 3);
        p.poly({{-0.6, -0.3}, {0.5, -0.45}, {0.75, -0.05}, {0.4, 0.25}, {-0.5, 0.2}}, col.darkened(0.15));
        p.line({-0.5, -0.2}, {0.5, -0.33}, col.lightened(0.25), 2);
        visor(p, {0.55, -0.12}, 0.25, 0.12, col);
        p.line({-0.3, -0.3}, {-0.45, -0.75}, METAL, 1.5);
        return;
    case 4: { // hologram assassin
        // The two trailing ghosts fade with distance and come before the body so that it stays
        // crisp on top.
        p.ngon({-0.25, 0}, 0.5, 8, col.with_alpha(0.18), 1.2);
        p.ngon({-0.5, 0}, 0.5, 8, col.with_alpha(0.12), 1.2);
        p.poly({{0, -0.95}, {0.35, -0.3}, {0.25, 0.9}, {-0.25, 0.9}, {-0.35, -0.3}}, col.darkened(0.55));
        p.line({0.2, -0.2}, {0.95, -0.4 + 0.15 * g}, n, 2);
        visor(p, {0.12, -0.6}, 0.35, 0.1, col);
        // A scan line drops from −r to 0.8 r three times per cycle. At a quarter cycle f is 0.75
        // and the line is at 0.35 r. It goes straight to the canvas, so its position is scaled by
        // hand, while its height stays 2 units.
        const double f = frac_of(3 * phase / TAU);
        p.canvas.draw_rect(Rect2(-0.4 * r, (-1 + 1.8 * f) * r, 0.9 * r, 2), n.with_alpha(0.6), true, 1, true);
        return;
    }
    default: { // robot hound
        for (int k = 0; k < 4; ++k) {
            // Even legs follow g and odd ones −g, so neighbouring legs move against each other.
            const double x = -0.55 + 0.36 * k, w = k % 2 == 0 ? g : -g;
            p.line({x, 0.1}, {x + 0.35 * w, 0.75}, METAL_DARK, 0.12 * r);
        }
        p.ngon({-0.05, 0}, 0.72, 12, METAL, 0.42);
        p.line({-0.6, -0.08}, {0.5, -0.08}, n, 2);
        // The head parts are placed relative to h, so moving h moves the muzzle and eye together.
        const V2 h{0.8, -0.2};
        p.poly({h + V2(-0.2, -0.2), h + V2(0.35, -0.05), h + V2(-0.2, 0.18)}, METAL.lightened(0.1));
        p.disc(h + V2(0, -0.05), 0.07, n);
        p.line({-0.7, -0.05}, {-1.0, -0.35}, METAL_DARK, 2);
        return;
    }
    }
}

void heavy(const EnemyPen& p, int v, const Color& col, double phase) {
    const Color n = col.lightened(0.45);
    // At most one of the two is above zero, so one leg lifts while the other stands. At g = 0.5
    // the first leg rises by 0.05 in the looks that use 0.1, and the second stays down.
    const double g = std::sin(phase), up = std::max(g, 0.0), down = std::max(-g, 0.0);
    switch (v) {
    case 0: // riot trooper with a glass shield
        p.rect(-0.45, 0.35 - 0.1 * up, 0.3, 0.55, METAL_DARK);
        p.rect(0.1, 0.35 - 0.1 * down, 0.3, 0.55, METAL_DARK);
        // PI / 8 is half of an octagon's 45 degree step: it turns the shape so that flat sides,
        // not corners, face the axes.
        p.ngon({0, -0.05}, 0.72, 8, col.darkened(0.3), 0.95, PI / 8);
        p.ngon({0, -0.1}, 0.55, 8, col, 0.9, PI / 8);
        p.disc({0.05, -0.75}, 0.3, METAL);
        visor(p, {0.12, -0.78}, 0.42, 0.12, col);
        // The shield is partly transparent and has to follow the trunk, whose edge shows through
        // it.
        p.rect(0.55, -0.6, 0.3, 1.2, {0.55, 0.7, 0.95, 0.75});
        p.frame(0.55, -0.6, 0.3, 1.2, n, 2);
        return;
    case 1: // six-legged crawler, from above
        for (int k = 0; k < 3; ++k)
            for (int s : {-1, 1}) {
                // Multiplying both terms by s mirrors the legs across the x axis, wobble included.
                // The rest angles are 0.6, 1.15 and 1.7 rad, and the 2k offset staggers the pairs.
                const double a = s * (0.6 + 0.55 * k) + 0.18 * s * std::sin(phase + 2 * k);
                const V2 knee = along(0.75, a);
                // Raising the knee by 0.2 off the straight line to the foot makes the kink. The
                // foot ends 1.05 from the centre, and the body painted next covers the hips.
                p.polyline({{0, 0}, knee + V2(0, -0.2), knee * 1.4}, METAL_DARK, 3);
            }
        p.ngon({0, 0}, 0.65, 12, METAL.darkened(0.15), 0.85);
        p.ngon({-0.05, -0.05}, 0.48, 12, col, 0.8);
        for (double y : {-0.16, 0.0, 0.16})
            p.disc({0.4, y}, 0.07, {1.0, 0.25, 0.2, 1});
        return;
    case 2: { // heaving grey goo
        std::vector<V2> outline, inner;
        for (int k = 0; k < 16; ++k) {
            // The radius wanders between 0.68 and 0.88, with 1.7 rad between neighbours, so bulges
            // and dents mix. The inner outline is built from the same q and therefore heaves with
            // the outer one.
            const V2 q = along(0.78 + 0.1 * std::sin(phase + 1.7 * k), TAU * k / 16);
            outline.push_back(q);
            inner.push_back(q * 0.72 + V2(-0.05, -0.08));
        }
        p.poly(outline, col.darkened(0.25));
        p.poly(inner, col);
        for (int k = 0; k < 4; ++k)
            p.disc(along(0.35, 0.5 * phase + 1.6 * k), 0.09, WHITE.with_alpha(0.55));
        p.disc({0.15, -0.1}, 0.14, n);
        return;
    }
    case 3: // boxy battle mech with twin guns
        p.rect(-0.6, 0.4 - 0.12 * up, 0.4, 0.55, METAL_DARK);
        p.rect(0.2, 0.4 - 0.12 * down, 0.4, 0.55, METAL_DARK);
        p.rect(-0.75, -0.6, 1.5, 1.05, col.darkened(0.35));
        p.rect(-0.65, -0.5, 1.3, 0.85, col);
        p.rect(-0.65, -0.5, 1.3, 0.15, col.lightened(0.25));
        for (int s : {-1, 1}) {
            p.rect(0.4, 0.55 * s - 0.15, 0.65, 0.3, METAL_DARK);
            p.rect(0.95, 0.55 * s - 0.1, 0.15, 0.2, METAL);
        }
        visor(p, {0.3, -0.2}, 0.35, 0.14, col);
        return;
    case 4: { // light core inside turning armour plates
        p.disc({0, 0}, 0.4, n);
        p.disc({0, 0}, 0.22, WHITE);
        // A cycle turns the ring by three plate spacings: counting the plates from the one nearest the start
        // angle draws the same plates in the same order at 2π as at 0.
        const double spacing = TAU / 5, turn = 0.6 * phase;
        // base stays within half a spacing of zero. At phase 3 the turn is 1.8, which is nearest
        // to one spacing of 1.257, so base becomes 0.543.
        const double base = turn - spacing * std::round(turn / spacing);
        for (int k = 0; k < 5; ++k) {
            const double a = base + spacing * k;
            const V2 c = along(0.62, a);
            // The two corners stand 1.2 rad either side of the plate's own outward direction, so
            // each plate keeps facing outward as the ring turns.
            const V2 first = c + along(0.25, a + 1.2), third = c + along(0.25, a - 1.2);
            p.poly({first, c + along(0.2, a), third, c - along(0.08, a)}, col.darkened(0.2));
            p.line(first, third, n, 1.5);
        }
        return;
    }
    default: // armoured space trooper with a backpack
        // The pack is painted first so that the trunk overlaps its front edge.
        p.rect(-0.85, -0.45, 0.35, 0.8, METAL_DARK);
        p.rect(-0.4, 0.4 - 0.1 * up, 0.3, 0.5, METAL.darkened(0.25));
        p.rect(0.1, 0.4 - 0.1 * down, 0.3, 0.5, METAL.darkened(0.25));
        p.ngon({0, 0}, 0.68, 12, col.darkened(0.15), 0.95);
        p.ngon({-0.05, -0.05}, 0.5, 12, col, 0.9);
        p.disc({0.15, -0.7}, 0.36, col.lightened(0.1));
        p.ngon({0.28, -0.7}, 0.22, 10, {1.0, 0.75, 0.3, 1}, 0.75);
        p.disc({0.22, -0.76}, 0.06, WHITE.with_alpha(0.8));
        return;
    }
}

// These looks face +x and are mostly mirrored across the x axis. The rotor parts turn with phase
// itself, so a whole turn of phase is a whole turn of the blade.
void flyer(const EnemyPen& p, int v, const Color& col, double phase) {
    const Color n = col.lightened(0.45);
    switch (v) {
    case 0: { // quadcopter
        for (int k = 0; k < 4; ++k) {
            // The arms sit on the diagonals, at 45 degrees plus quarter turns; each rotor goes on
            // after its arm and hides the arm's end.
            const V2 end = along(0.75, PI / 4 + k * PI / 2);
            p.line({0, 0}, end, METAL_DARK, 3);
            rotor(p, end, 0.35, phase + k);
        }
        p.ngon({0, 0}, 0.42, 8, METAL, 1, PI / 8);
        const Color red{1.0, 0.2, 0.2, 1}, blue{0.2, 0.4, 1.0, 1};
        // The lamps swap colours every half cycle. When the sine is exactly zero, blue is on the
        // left.
        const bool red_left = std::sin(phase) > 0;
        p.disc({-0.15, 0}, 0.1, red_left ? red : blue);
        p.disc({0.15, 0}, 0.1, red_left ? blue : red);
        p.disc({0.3, 0}, 0.08, col);
        return;
    }
    case 1: // twin-rotor wasp
        // Opposite signs of phase turn the two rotors against each other, as mirror images.
        rotor(p, {-0.05, -0.55}, 0.38, -phase);
        rotor(p, {-0.05, 0.55}, 0.38, phase);
        p.ngon({-0.1, 0}, 0.55, 10, col, 0.55);
        p.rect(-0.4, -0.28, 0.12, 0.56, METAL_DARK);
        p.rect(-0.1, -0.28, 0.12, 0.56, METAL_DARK);
        p.poly({{-0.6, -0.08}, {-0.95, 0}, {-0.6, 0.08}}, METAL);
        p.disc({0.42, 0}, 0.18, METAL_DARK);
        p.disc({0.48, 0}, 0.08, {1.0, 0.3, 0.2, 1});
        return;
    case 2: { // cloud of nanite specks
        const double r = p.r;
        for (int k = 0; k < 18; ++k) {
            // Each speck keeps its own distance d, from 0.25 up to 0.85, derived from k instead of
            // a random draw, so the cloud doesn't jump between frames. For k = 5, 0.37k is 1.85,
            // the fraction is 0.85 and d is 0.76.
            const double a = phase + 4 * PI * k / 18, d = 0.25 + 0.6 * frac_of(0.37 * k);
            const V2 c = V2(std::cos(a + k) * d, 0.8 * std::sin(1.3 * a + k) * d) * r;
            // Subtracting 1.6, half the side, centres the square on c. The size is in canvas
            // units, so a larger r spreads the cloud without enlarging its specks.
            p.canvas.draw_rect(Rect2(c.x - 1.6, c.y - 1.6, 3.2, 3.2), n.with_alpha(0.6 + 0.4 * frac_of(0.53 * k)), true,
                               1, true);
        }
        p.disc({0, 0}, 0.22, col.with_alpha(0.6));
        return;
    }
    case 3: { // helicopter gunship
        p.rect(-1.05, -0.08, 0.7, 0.16, col.darkened(0.3));
        p.line({-1.0, -0.25}, {-1.0, 0.25}, METAL, 2);
        p.ngon({0, 0}, 0.6, 12, col.darkened(0.1), 0.55);
        p.ngon({0.35, 0}, 0.25, 10, {0.55, 0.8, 0.95, 0.85}, 0.7);
        for (int s : {-1, 1})
            p.rect(-0.15, 0.38 * s - 0.07, 0.4, 0.14, METAL_DARK);
        // Two full-length blades at right angles make the main rotor. They come after the hull and
        // cockpit because they turn above them.
        const V2 d = along(1.05, phase), e = along(1.05, phase + PI / 2);
        const Color blade{0.85, 0.9, 0.95, 0.6};
        p.line(-d, d, blade, 2.5);
        p.line(-e, e, blade, 2.5);
        p.disc({0, 0}, 0.1, METAL);
        return;
    }
    case 4: // floating eye
        // The arc covers 252 degrees; the gap is what makes its rotation visible.
        p.arc({0, 0}, 0.82, phase, phase + 1.4 * PI, n, 2.5);
        p.disc({0, 0}, 0.62, METAL_DARK);
        p.disc({0, 0}, 0.5, {0.95, 0.95, 1.0, 1});
        p.disc({0.12, 0}, 0.28, col);
        p.disc({0.16, 0}, 0.12, {0.05, 0.02, 0.05, 1});
        p.disc({0.05, -0.12}, 0.06, WHITE);
        return;
    default: { // arrow-winged star fighter
        p.poly({{0.95, 0}, {-0.6, -0.85}, {-0.35, 0}, {-0.6, 0.85}}, col.darkened(0.25));
        p.poly({{0.95, 0}, {-0.5, -0.3}, {-0.5, 0.3}}, col);
        p.ngon({0.3, 0}, 0.18, 8, {0.6, 0.85, 1.0, 1}, 0.6);
        // Three flickers per cycle, between 0.4 and 1, move only the flame's tip, from x −0.83 to
        // −0.95; its base stays at −0.45.
        const double f = 0.7 + 0.3 * std::sin(3 * phase);
        p.poly({{-0.45, -0.12}, {-(0.75 + 0.2 * f), 0}, {-0.45, 0.12}}, {0.4, 0.8, 1.0, 0.9});
        return;
    }
    }
}

// Two bars of equal size cross at the body's centre. The position is fixed, so callers paint it
// after the surface it sits on.
void cross(const EnemyPen& p, const Color& col) {
    p.rect(-0.25, -0.08, 0.5, 0.16, col);
    p.rect(-0.08, -0.25, 0.16, 0.5, col);
}

void support(const EnemyPen& p, int v, const Color& col, double phase) {
    const Color n = col.lightened(0.45);
    const double g = std::sin(phase);
    switch (v) {
    case 0: // field technician with a claw arm
        // The claw below adds the same 0.15 * g as the arm's end, so the two stay joined; change
        // both together.
        p.line({0.3, 0}, {0.85, -0.35 + 0.15 * g}, METAL_DARK, 0.12 * p.r);
        // Starting at 0.5 and stopping 0.5 short of a full turn leaves a one radian opening toward
        // +x, the jaw of the claw.
        p.arc({0.9, -0.4 + 0.15 * g}, 0.14, 0.5, TAU - 0.5, METAL, 3);
        p.ngon({0, 0}, 0.65, 12, METAL, 0.9);
        p.ngon({-0.05, -0.05}, 0.5, 12, col, 0.85);
        cross(p, WHITE);
        visor(p, {0.1, -0.55}, 0.4, 0.1, col);
        return;
    case 1: // hexagonal hive carrier on four rotors
        for (int k = 0; k < 4; ++k)
            rotor(p, along(0.85, PI / 4 + k * PI / 2), 0.3, phase + k);
        p.ngon({0, 0}, 0.68, 6, METAL_DARK, 0.85);
        p.ngon({0, 0}, 0.55, 6, col.darkened(0.15), 0.8);
        for (int k = 0; k < 3; ++k) {
            const V2 c = along(0.3, TAU * k / 3 + 0.5);
            p.disc(c, 0.12, {1.0, 0.85, 0.2, 1});
            p.disc(c, 0.05, METAL_DARK);
        }
        return;
    case 2: { // breathing membrane cell
        std::vector<V2> membrane;
        // The radius ripples between 0.74 and 0.86, and the offset of k radians sends the ripple
        // around the rim.
        for (int k = 0; k < 18; ++k)
            membrane.push_back(along(0.8 + 0.06 * std::sin(2 * phase + k), TAU * k / 18));
        p.poly(membrane, col.with_alpha(0.45));
        // A polyline does not close itself, so the first point is repeated. This comes after the
        // fill, which needs no such point.
        membrane.push_back(membrane.front());
        p.polyline(membrane, n, 2);
        const V2 nucleus{0.1, -0.05};
        p.disc(nucleus, 0.3, col.darkened(0.2));
        for (int k = 0; k < 3; ++k)
            p.disc(nucleus + along(0.16, phase + TAU * k / 3), 0.07, WHITE);
        return;
    }
    case 3: // tracked ambulance, from above
        for (int s : {-1, 1})
            p.rect(-0.7, 0.45 * s - 0.15, 1.4, 0.3, METAL_DARK);
        p.rect(-0.55, -0.4, 1.1, 0.8, {0.92, 0.92, 0.9, 1});
        cross(p, col);
        // The lamp's alpha goes from 0.5 at g = −1 through 0.75 at g = 0 to 1, so it never goes
        // dark.
        p.disc({0.45, -0.3}, 0.1, Color{1.0, 0.2, 0.2, 1}.with_alpha(0.5 + 0.5 * (0.5 + 0.5 * g)));
        return;
    case 4: { // data cube inside counter-turning rings
        // The rings turn in opposite directions, and their different gaps, 90 and 144 degrees,
        // keep them distinct.
        p.arc({0, 0}, 0.85, phase, phase + 1.5 * PI, n.with_alpha(0.8), 2);
        p.arc({0, 0}, 0.65, -phase, -phase + 1.2 * PI, n.with_alpha(0.6), 1.5);
        std::vector<V2> hex;
        // The corners start at 30 degrees and go on in steps of 60, which puts hex[1] at the
        // bottom and hex[4] at the top, the outline of a cube seen corner on.
        for (int i = 0; i < 6; ++i)
            hex.push_back(along(0.45, PI / 6 + i * PI / 3));
        p.poly(hex, col.darkened(0.3));
        const V2 o{0, 0};
        // Two faces are laid over the dark hexagon: this one at the lower right, the next at the
        // lower left. The uncovered part between hex[3], hex[4] and hex[5] reads as the top face.
        p.poly({o, hex[5], hex[0], hex[1]}, col);
        p.poly({o, hex[1], hex[2], hex[3]}, col.lightened(0.2));
        p.disc(o, 0.1, WHITE);
        return;
    }
    default: // repair shuttle with two manipulator arms
        p.poly({{0.85, 0}, {0.3, -0.45}, {-0.7, -0.4}, {-0.7, 0.4}, {0.3, 0.45}}, METAL);
        p.rect(-0.4, -0.2, 0.8, 0.4, col);
        for (int s : {-1, 1})
            p.polyline({{0.2, 0.4 * s}, {0.5, 0.75 * s}, {0.8, 0.6 * s}}, METAL_DARK, 2.5);
        const double f = 0.7 + 0.3 * g;
        // x moves back by exactly the growth in width, so the flame's front edge stays at −0.7 on
        // the hull while its length varies between 0.1 and 0.25.
        p.rect(-(0.7 + 0.25 * f), -0.15, 0.25 * f, 0.3, {0.4, 0.8, 1.0, 0.85});
        return;
    }
}

void boss(const EnemyPen& p, int v, const Color& col, double phase) {
    const Color n = col.lightened(0.45);
    // Runs from 0.4 to 1 twice per cycle. It serves mostly as an alpha, and in some looks also
    // sets a size.
    const double pulse = 0.7 + 0.3 * std::sin(2 * phase);
    switch (v) {
    case 0: // tracked server cabinet, a face on its screen
        for (int s : {-1, 1})
            p.rect(-0.5, 0.75 * s - 0.15, 1.0, 0.3, METAL_DARK);
        p.rect(-0.7, -0.6, 1.4, 1.2, METAL_DARK.lightened(0.1));
        // Each row's alpha climbs from 0.25 toward 0.75 and then drops back. The 0.37 offset per
        // row keeps the rows from blinking together.
        for (int k = 0; k < 4; ++k)
            p.rect(-0.6, -0.5 + 0.26 * k, 0.8, 0.16, n.with_alpha(0.25 + 0.5 * frac_of(0.37 * k + 0.2 * phase)));
        p.rect(0.25, -0.4, 0.55, 0.8, {0.05, 0.02, 0.08, 1});
        p.frame(0.25, -0.4, 0.55, 0.8, n.with_alpha(pulse), 2.5);
        p.disc({0.52, -0.15}, 0.08, n);
        p.disc({0.52, 0.15}, 0.08, n);
        p.line({0.38, 0.22}, {0.66, 0.22}, n, 2);
        return;
    case 1: { // hive queen
        p.ngon({0, 0}, 0.95, 6, METAL_DARK);
        p.ngon({0, 0}, 0.82, 6, col.darkened(0.25));
        // Advances by one every half radian of phase. The test below lights two opposite cells at
        // a time: k = 0 and 3 at step 0, then 2 and 5 at step 1.
        const int lit = static_cast<int>(std::floor(2 * phase));
        for (int k = 0; k < 6; ++k)
            p.ngon(along(0.5, TAU * k / 6), 0.2, 6, (k + lit) % 3 == 0 ? Color{1.0, 0.9, 0.3, 1} : col);
        p.ngon({0, 0}, 0.25, 6, {1.0, 0.85, 0.3, pulse});
        return;
    }
    case 2: { // nanite singularity
        for (int k = 0; k < 3; ++k) {
            // The outer arcs turn faster, at 0.6, 0.9 and 1.2 times phase, so their gaps keep
            // drifting apart.
            const double a = phase * (0.6 + 0.3 * k);
            p.arc({0, 0}, 0.75 + 0.1 * k, a, a + 1.3 * PI, n.with_alpha(0.6), 2);
        }
        p.disc({0, 0}, 0.6, col.darkened(0.35));
        p.disc({-0.05, -0.05}, 0.45, col);
        p.disc({0, 0}, 0.22 * pulse + 0.05, WHITE);
        for (int k = 0; k < 10; ++k) {
            // The sparks run against the arcs, hence the minus sign. They are drawn on the canvas
            // itself, so the centre is scaled by r, while the 4 unit squares are not.
            const V2 c = along(0.95, -1.5 * phase + TAU * k / 10) * p.r;
            p.canvas.draw_rect(Rect2(c.x - 2, c.y - 2, 4, 4), n, true, 1, true);
        }
        return;
    }
    case 3: // twin-cannon siege mech, from above
        for (int s : {-1, 1})
            p.rect(-0.6, 0.7 * s - 0.18, 0.6, 0.36, METAL_DARK);
        p.ngon({0, 0}, 0.8, 8, col.darkened(0.4), 0.95, PI / 8);
        p.ngon({-0.05, -0.05}, 0.66, 8, col, 0.9, PI / 8);
        for (int s : {-1, 1}) {
            // Housing, barrel and collar are stacked in this order: the barrel overlaps the
            // housing's front edge, and the collar covers where the barrel begins.
            p.rect(-0.2, 0.55 * s - 0.2, 0.5, 0.4, METAL_DARK.lightened(0.1));
            p.rect(0.3, 0.55 * s - 0.08, 0.75, 0.16, METAL);
            p.rect(0.3, 0.55 * s - 0.15, 0.12, 0.3, METAL_DARK);
        }
        visor(p, {0.35, 0}, 0.18, 0.5, col);
        p.disc({-0.2, 0}, 0.16, {1.0, 0.5, 0.2, pulse});
        return;
    case 4: // great eye in a crown of rays
        for (int k = 0; k < 12; ++k) {
            // The crown turns slowly, at 0.3 of phase. The rays start at 0.65, just under the rim
            // of the 0.66 disc painted after them.
            const double a = 0.3 * phase + TAU * k / 12;
            p.line(along(0.65, a), along(1.0, a), n.with_alpha(0.7), 2);
            p.disc(along(1.0, a), 0.05, n);
        }
        p.disc({0, 0}, 0.66, METAL_DARK);
        p.disc({0, 0}, 0.55, col.darkened(0.4));
        p.ngon({0, 0}, 0.45, 20, {0.95, 0.95, 1.0, 1}, 0.55);
        p.disc({0.08, 0}, 0.22, col);
        p.disc({0.1, 0}, 0.1, {0.05, 0.0, 0.08, 1});
        p.arc({0, 0}, 0.6, 0, TAU, n.with_alpha(pulse), 2.5);
        return;
    default: // battlecruiser, from above
        p.poly({{1.0, 0}, {0.4, -0.55}, {-0.8, -0.65}, {-0.95, 0}, {-0.8, 0.65}, {0.4, 0.55}}, METAL.darkened(0.2));
        p.poly({{0.85, 0}, {0.3, -0.35}, {-0.6, -0.4}, {-0.6, 0.4}, {0.3, 0.35}}, col);
        for (int k = 0; k < 3; ++k) {
            const V2 c{-0.35 + 0.35 * k, 0};
            p.disc(c, 0.13, METAL_DARK);
            p.line(c, c + V2(0.22, 0), METAL, 3);
        }
        for (int s : {-1, 1})
            p.rect(-(0.95 + 0.15 * pulse), 0.4 * s - 0.1, 0.15 * pulse, 0.2, {0.4, 0.8, 1.0, 0.9});
        p.line({-0.5, 0}, {0.6, 0}, n.with_alpha(0.6), 1.5);
        return;
    }
}

} // namespace

// The family's drawers; variants past its campaigns draw its last look.
constexpr enemy_family::Drawers DRAWERS{fast, heavy, flyer, support, boss, 5};

// The table lists its drawers by position and they all share one signature, so swapping two
// entries would still compile and paint the wrong role.
void draw(Canvas& canvas, Role role, int variant, double r, const Color& col, double phase) {
    enemy_family::draw(DRAWERS, canvas, role, variant, r, col, phase);
}

// Resolves the word to a Role first and then takes the same path as the overload above, so both
// ways of naming a kind paint the same body.
void draw(Canvas& canvas, std::string_view kind, int variant, double r, const Color& col, double phase) {
    draw(canvas, role_of(kind), variant, r, col, phase);
}

} // namespace modern_art
