/*
 * Paints the bio, cosmic and abyss enemy bodies, each as one function of canvas, radius, colour
 * and phase that keeps no state between calls. Shapes are given mostly in multiples of the radius
 * through a BodyPen and are laid down from back to front, so the order of the calls decides what
 * covers what. The phase enters as a repeating wave, so a picture at phase + 2π equals the one at
 * phase and the cycle closes without a jump. Small helpers supply the domes, eyes and teeth that
 * several bodies share.
 */
#include "art/enemies/enemy_art_bio.h"

#include <cmath>
#include <vector>

#include "art/enemies/enemy_body_pen.h"
#include "engine/core/math.h"

namespace enemy_bodies {

namespace {

// Highlights take this colour through with_alpha, each setting its own opacity.
const Color WHITE = {1, 1, 1, 1};

// The upper half of an ellipse on a base line, from its left end over the top to its right end, in radii.
std::vector<Vec2> half_dome(double half_width, double height, double base, int points) {
    // points must be at least 2, because the step divides by points - 1.
    std::vector<Vec2> out;
    out.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        // The angle runs from π to 2π, where the sine is zero or negative; with y pointing down,
        // that puts the curve above the base. The dome of _saucer (0.5, 0.55, -0.1, 13 points)
        // starts at (-0.5, -0.1), peaks at (0, -0.65) for i = 6 and ends at (0.5, -0.1).
        const double a = PI + PI * i / (points - 1);
        out.push_back({half_width * std::cos(a), base + height * std::sin(a)});
    }
    return out;
}

// A pale disc with a dark pupil looking forward (+x).
void eye(const BodyPen& pen, Vec2 at, double white, const Color& white_col, double pupil, double look,
         const Color& pupil_col) {
    // The pupil must be drawn second to lie on the white. It stays inside as long as pupil + look
    // is below white: in _flesh that is 0.06 + 0.03 against 0.13.
    pen.circle(at, white, white_col);
    pen.circle(at + Vec2(look, 0), pupil, pupil_col);
}

// A triangle with a base of width_su stage units on a level line y_base, its tip straight above or below at y_tip.
void tooth(const BodyPen& pen, double x, double y_base, double y_tip, double width_su, const Color& col) {
    // This goes straight to the canvas, so the positions are multiplied by r here while the width
    // is not: a tooth keeps its width on a body of any size. With r = 20, x = -0.45 and width 6,
    // the base runs from -12 to -6 and the tip stands at -9.
    const double r = pen.r;
    pen.canvas.draw_polygon(
        {{x * r - width_su / 2, y_base * r}, {x * r, y_tip * r}, {x * r + width_su / 2, y_base * r}}, col, true);
}

} // namespace

// --- bio ---

void _hound(Canvas& canvas, double r, const Color& col, double phase) {
    // The legs come first so that the torso covers their upper ends, and the head comes last.
    const BodyPen pen{canvas, r};
    const double g = std::sin(phase);
    const Color dark = col.darkened(0.4);
    // Diagonal pairs: the 1st and 3rd legs swing one way, the 2nd and 4th the other.
    const double legs[] = {-0.55, -0.17, 0.21, 0.59};
    for (int i = 0; i < 4; ++i) {
        const double swing = (i % 2 == 0 ? g : -g) * 0.35;
        pen.limb({legs[i], 0.15}, {legs[i] + swing, 0.75}, dark, 0.14);
    }
    pen.ngon({0, 0}, 0.75, 14, col, 0, 0.5);
    // The tip's y is smaller than the base's, so these point up from the back; _abomination uses
    // the same helper with the tip below the base.
    for (double x : {-0.45, -0.17, 0.11, 0.39})
        tooth(pen, x, -0.3, -0.62, 6, {0.95, 0.88, 0.8, 1});
    pen.line({-0.5, -0.05}, {0.4, 0.08}, dark, 1.5);
    // The parts of the head are placed relative to this point, so moving it moves them together.
    // The furthest corner lies at 0.85 + 0.55 = 1.4 radii, well outside the body radius.
    const Vec2 h = {0.85, -0.15};
    pen.ngon(h, 0.35, 10, col.darkened(0.1), 0, 0.8);
    pen.shape({h + Vec2(0.1, 0), h + Vec2(0.55, -0.12), h + Vec2(0.5, 0.18)}, {0.35, 0.05, 0.08, 1});
    pen.line(h + Vec2(0.2, -0.03), h + Vec2(0.48, -0.08), {0.95, 0.92, 0.85, 1}, 1.5);
    pen.circle(h + Vec2(0, -0.12), 0.07, {1.0, 0.9, 0.2, 1});
}

void _flesh(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The whole outline and the inner body swell together, between 0.94 and 1.06 of their size;
    // the veins and eyes keep their places.
    const double p = 1 + 0.06 * std::sin(phase);
    std::vector<Vec2> outer;
    for (int k = 0; k < 16; ++k) {
        const double a = TAU * k / 16;
        // sin(3a) gives three bulges, and the radius varies from 0.68 to 0.92 before the pulse.
        // The phase is not inside this sine, so the bulges swell but do not travel round.
        const double rho = (0.8 + 0.12 * std::sin(3 * a + 1)) * p;
        outer.push_back({rho * std::cos(a), 0.85 * rho * std::sin(a)});
    }
    pen.shape(outer, col.darkened(0.2));
    pen.ngon({-0.05, -0.08}, 0.62 * p, 16, col, 0, 0.8);
    for (int k = 0; k < 4; ++k) {
        // The four veins start a quarter turn apart, and each bends by 0.4 rad on its outer part.
        const double a = PI * k / 2 + 0.5;
        pen.polyline({{0, 0}, Vec2::from_angle(a) * 0.35, Vec2::from_angle(a + 0.4) * 0.6}, {0.45, 0.05, 0.12, 1}, 1.5);
    }
    for (Vec2 at : {Vec2(0.3, -0.25), Vec2(-0.2, -0.35), Vec2(0.05, 0.2)})
        eye(pen, at, 0.13, {0.98, 0.95, 0.85, 1}, 0.06, 0.03, {0.15, 0.02, 0.05, 1});
}

void _spore(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const double p = 1 + 0.08 * std::sin(phase);
    for (int k = 0; k < 5; ++k) {
        // The middle point moves by +s and the end by -s, which bends the strand into an S, while
        // its root at y = 0.4 stays put. The outermost roots lie 0.64 from the centre, and the
        // disc drawn next shrinks no further than 0.7 × 0.92 = 0.644, so it still reaches them.
        const double x = -0.5 + 0.25 * k, s = 0.15 * std::sin(phase + k);
        pen.polyline({{x, 0.4}, {x + s, 0.8}, {x - s, 1.1}}, col.darkened(0.3), 1.5);
    }
    pen.circle({0, 0}, 0.7 * p, col.darkened(0.15));
    pen.circle({-0.05, -0.08}, 0.55 * p, col);
    for (int k = 0; k < 6; ++k)
        pen.circle(Vec2::from_angle(TAU * k / 6 + 0.3) * 0.4, 0.1, {1.0, 1.0, 0.6, 0.85});
    pen.circle({-0.2, -0.3}, 0.12, WHITE.with_alpha(0.5));
}

void _slime(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // Wider while lower, narrower while taller.
    const double q = 0.1 * std::sin(phase), w = 1 + q, h = 0.85 - q;
    // The base stays at 0.55, so the squash works against a fixed ground line. At q = 0.1 the blob
    // is 1.1 wide to each side and 0.975 tall; at q = -0.1 it is 0.9 and 1.235.
    const std::vector<Vec2> blob = half_dome(w, 1.3 * h, 0.55, 18);
    pen.shape(blob, col.darkened(0.25).with_alpha(0.95));
    std::vector<Vec2> core;
    // Scaling also pulls the base up to 0.55 × 0.78 = 0.429; the shift of 0.1 brings it back to
    // 0.529, just inside the outer edge.
    for (Vec2 p : blob)
        core.push_back(p * 0.78 + Vec2(0, 0.1));
    pen.shape(core, col.with_alpha(0.9));
    pen.circle({-0.25, 0.1}, 0.12, WHITE.with_alpha(0.35));
    // Adding q lowers this spot as the body sinks and lifts it as the body rises.
    pen.circle({0.3, -0.05 + q}, 0.08, WHITE.with_alpha(0.3));
    pen.arc({-0.15, -0.2}, 0.45, 1.1 * PI, 1.45 * PI, 8, WHITE.with_alpha(0.55), 2);
    // The eyes are opaque and drawn last, so the translucent layers do not tint them.
    pen.circle({0.2, -0.15}, 0.1, {0.05, 0.15, 0.08, 1});
    pen.circle({-0.05, -0.18}, 0.1, {0.05, 0.15, 0.08, 1});
}

void _abomination(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // Six tentacles over the lower half, each curling 1.3 rad out of step with the next.
    for (int k = 0; k < 6; ++k) {
        // The angles run from 0.15π to 0.85π, and with y down these point to the lower side. The
        // roots at 0.55 are covered by the mass drawn afterwards, whose edge comes no closer than
        // 0.72 × 0.85 = 0.612.
        const double a = 0.15 * PI + 0.7 * PI * k / 5;
        const double curl = 0.35 * std::sin(phase + 1.3 * k);
        const Vec2 root = Vec2::from_angle(a) * 0.55;
        std::vector<Vec2> line;
        // Point i uses i/4 of the curl, so the root stays still and only the end takes the full
        // bend. An uncurled tentacle reaches 0.55 + 0.8 = 1.35 radii.
        for (int i = 0; i < 5; ++i)
            line.push_back(root + Vec2::from_angle(a + curl * i / 4) * (0.2 * i));
        pen.polyline(line, col.darkened(0.3), 0.12 * r);
    }
    std::vector<Vec2> mass;
    for (int k = 0; k < 20; ++k) {
        const double a = TAU * k / 20;
        // Here the phase sits inside the sine, so the four bulges travel round the edge instead of
        // pulsing in place.
        mass.push_back(Vec2(std::cos(a), 0.85 * std::sin(a)) * (0.82 + 0.1 * std::sin(4 * a + phase)));
    }
    pen.shape(mass, col.darkened(0.15));
    pen.ngon({0, -0.05}, 0.65, 18, col, 0, 0.8);
    pen.ngon({-0.35, 0.3}, 0.25, 10, {0.45, 0.95, 0.55, 0.8}, 0, 0.7);
    // The dark oval has to come before the teeth, which hang into it from y = 0.15 to 0.27.
    pen.ngon({0.1, 0.25}, 0.28, 12, {0.25, 0.02, 0.06, 1}, 0, 0.45);
    for (double x : {-0.1, 0.0, 0.1, 0.2, 0.3})
        tooth(pen, x, 0.15, 0.27, 6, {0.95, 0.9, 0.8, 1});
    for (Vec2 at : {Vec2(-0.3, -0.3), Vec2(0, -0.42), Vec2(0.3, -0.3), Vec2(0.42, -0.05)})
        eye(pen, at, 0.12, {1.0, 0.95, 0.6, 1}, 0.05, 0.03, {0.1, 0.0, 0.05, 1});
}

// --- cosmic ---

void _skitter(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.5);
    for (int k = 0; k < 3; ++k) {
        // 2.1 rad is about a third of a cycle, which spreads the three leg pairs evenly over the
        // stride.
        const double x = -0.5 + 0.5 * k, s = 0.3 * std::sin(phase + 2.1 * k);
        // Multiplying s by side makes the two legs of a pair swing in opposite directions. The
        // 0.15 is added on both sides alike, so the feet point forward.
        for (double side : {-1.0, 1.0})
            pen.polyline({{x, 0}, {x + side * s, 0.6 * side}, {x + side * s + 0.15, 0.95 * side}}, dark, 2);
    }
    pen.ngon({-0.2, 0}, 0.62, 12, col.darkened(0.2), 0, 0.6);
    pen.ngon({0.5, 0}, 0.38, 10, col, 0, 0.8);
    pen.line({-0.75, 0}, {0.25, 0}, col.lightened(0.3), 1.5);
    for (double side : {-1.0, 1.0})
        pen.line({0.8, 0.12 * side}, {1.1, 0.02 * side}, {0.9, 0.9, 0.7, 1}, 2);
    for (double side : {-1.0, 1.0})
        pen.circle({0.6, 0.15 * side}, 0.1, {1.0, 0.3, 0.6, 1});
}

void _grunt(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color& armour = col;
    const Color dark = col.darkened(0.45);
    // This shift is not multiplied by r, so the legs move by 2 units on a body of any size. They
    // go to the canvas directly, which is why the rectangles spell out r. With r = 20 and a full
    // step, one leg starts at y = 10 and the other at 6.
    const double step = 2 * std::sin(phase);
    canvas.draw_rect(Rect2(-0.45 * r, 0.4 * r + step, 0.35 * r, 0.6 * r), dark, true, 1, true);
    canvas.draw_rect(Rect2(0.1 * r, 0.4 * r - step, 0.35 * r, 0.6 * r), dark, true, 1, true);
    pen.shape({{-0.6, 0.45}, {-0.7, -0.3}, {0, -0.55}, {0.7, -0.3}, {0.6, 0.45}}, armour);
    // A lighter plate over the +x half, which gives the torso its shading; it belongs on top of
    // the full plate.
    pen.shape({{0, -0.5}, {0.65, -0.28}, {0.55, 0.4}, {0, 0.45}}, armour.lightened(0.15));
    pen.rect({-0.35, -0.05}, 0.7, 0.12, {0.3, 0.95, 1.0, 0.85});
    for (double side : {-1.0, 1.0})
        pen.circle({0.7 * side, -0.3}, 0.25, armour.darkened(0.2));
    pen.circle({0, -0.75}, 0.42, armour.darkened(0.1));
    pen.ngon({0.12, -0.75}, 0.25, 10, {0.25, 0.95, 1.0, 1}, 0, 0.55);
    pen.circle({0.05, -0.8}, 0.06, WHITE.with_alpha(0.8));
}

void _saucer(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    pen.ngon({0, 0.1}, 1.1, 24, col.darkened(0.35), 0, 0.32);
    pen.ngon({0, 0}, 1.05, 24, col, 0, 0.3);
    pen.ngon({0, -0.05}, 0.75, 20, col.lightened(0.2), 0, 0.22);
    // The dome peaks at -0.65 and the figure inside reaches up to -0.53. The figure is drawn after
    // the glass, so the glass does not tint it.
    pen.shape(half_dome(0.5, 0.55, -0.1, 13), {0.55, 0.9, 1.0, 0.55});
    pen.circle({0, -0.35}, 0.18, {0.55, 0.85, 0.4, 1});
    pen.circle({0.06, -0.38}, 0.05, {0, 0, 0, 1});
    // The six lights lie one sixth of a turn apart, so turning them by whole sixths changes nothing: only the part of
    // the phase past the nearest sixth moves them, and every frame of the six is the same picture.
    const double step = TAU / 6;
    // Example: a phase of 1.2 is 1.146 steps of 1.047, the nearest whole step is 1, and a turn of
    // 0.153 remains.
    const double turn = phase - step * std::round(phase / step);
    for (int k = 0; k < 6; ++k) {
        const double a = step * k + turn;
        // The colour follows from the light's place and not from its number k: cyan at the +x end,
        // yellow at the opposite one. If it depended on k, a turn by one sixth would change the
        // picture.
        const Color light = Color{1.0, 0.85, 0.3, 1}.lerp({0.3, 0.9, 1.0, 1}, 0.5 + 0.5 * std::cos(a));
        pen.circle({0.92 * std::cos(a), 0.27 * std::sin(a)}, 0.09, light);
    }
}

void _weaver(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The upper body floats; the hem stays.
    const double f = 0.08 * std::sin(phase);
    pen.shape({{0, -0.6 + f}, {0.65, 0.9}, {0.3, 0.75}, {0, 0.95}, {-0.3, 0.75}, {-0.65, 0.9}}, col.darkened(0.3));
    // Shades the +x half and shares its corners with the shape above, including the floating top,
    // so a change to one must be made in both.
    pen.shape({{0, -0.6 + f}, {0.65, 0.9}, {0, 0.95}}, col);
    pen.ngon({0, -0.85 + f}, 0.35, 12, {0.7, 0.75, 0.9, 1}, 0, 1.4);
    // The opposite angles, 0.4 and -0.4, make the two eyes mirror each other.
    pen.ngon({-0.12, -0.82 + f}, 0.1, 8, {0.05, 0.02, 0.1, 1}, 0.4, 0.6);
    pen.ngon({0.12, -0.82 + f}, 0.1, 8, {0.05, 0.02, 0.1, 1}, -0.4, 0.6);
    for (double side : {-1.0, 1.0}) {
        const Vec2 hand = {0.85 * side, -0.1 + f};
        pen.line({0.25 * side, -0.3 + f}, hand, col.darkened(0.15), 2.5);
        pen.circle(hand, 0.14, {0.85, 0.65, 1.0, 1});
    }
    // The ends repeat the hand positions from the loop, ±0.85 and -0.1 + f, so that the thread
    // stays attached while the hands float.
    pen.line({-0.85, -0.1 + f}, {0.85, -0.1 + f}, {0.85, 0.7, 1.0, 0.5}, 1);
}

void _brain(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    for (int k = 0; k < 5; ++k) {
        // The strands bend into an S as in _spore, but their width is given as a share of r and so
        // grows with the body.
        const double x = -0.5 + 0.25 * k, s = 0.12 * std::sin(phase + k);
        pen.polyline({{x, 0.35}, {x + s, 0.7}, {x - s, 1.0}}, {0.55, 0.4, 0.7, 1}, 0.1 * r);
    }
    for (int k = 0; k < 7; ++k) {
        const double a = PI + PI * k / 6;
        // across is the direction turned by a quarter and scaled to half the spike's base. For k =
        // 3 the direction is (0, -1) and across is (0.12, 0), so the base runs from (-0.12, -0.7)
        // to (0.12, -0.7) with the tip at (0, -1.15).
        const Vec2 dir = Vec2::from_angle(a), across = Vec2(-dir.y, dir.x) * 0.12;
        const double tip = k % 2 == 0 ? 1.05 : 1.15;
        pen.shape({dir * 0.7 - across, dir * tip, dir * 0.7 + across}, col.lightened(0.15));
    }
    pen.ngon({0, 0.05}, 0.8, 20, col.darkened(0.3), 0, 0.75);
    const Color pink = {0.95, 0.55, 0.7, 1};
    // Each lobe paints its dark rim before its lighter centre, and a later lobe overlaps the
    // earlier ones. The rims left showing form the folds, so the order of this list shapes the
    // picture.
    for (Vec2 lobe : {Vec2(-0.3, -0.15), Vec2(0.3, -0.15), Vec2(0, -0.35), Vec2(-0.15, 0.1), Vec2(0.18, 0.1)}) {
        pen.circle(lobe, 0.32, pink.darkened(0.15));
        pen.circle(lobe + Vec2(-0.05, -0.05), 0.24, pink);
    }
    pen.line({0, -0.6}, {0, 0.3}, pink.darkened(0.4), 2);
    pen.circle({0, 0.38}, 0.18, {0.2, 0.05, 0.3, 1});
    // The glow's radius varies from 0.06 to 0.12 and so stays within the dark disc of 0.18.
    pen.circle({0, 0.38}, 0.12 * (0.75 + 0.25 * std::sin(phase)), {0.4, 1.0, 0.95, 1});
}

// --- abyss ---

void _eel(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The swing grows from the head toward the tail.
    std::vector<Vec2> spine;
    for (int k = 0; k <= 8; ++k) {
        // Dividing by 8.0 keeps this in floating point; with an integer 8, t would be 0 up to the
        // last point.
        const double t = k / 8.0;
        // The spine runs from x = 1 at the head to -1.2 at the tail. At t = 0 the swing is zero,
        // which is why the eye and mouth below can use fixed positions.
        spine.push_back({1 - 2.2 * t, 0.35 * t * std::sin(phase + 5 * t)});
    }
    // The same line is drawn twice, wide and dark and then narrower, which leaves a dark rim of
    // 0.1 r on each side.
    pen.polyline(spine, col.darkened(0.35), 0.62 * r);
    pen.polyline(spine, col, 0.42 * r);
    for (int i : {2, 4, 6})
        pen.circle(spine[static_cast<size_t>(i)], 0.08, {0.6, 1.0, 1.0, 0.9});
    // The fin hangs on spine points 2, 4 and 6 and therefore bends with the body.
    pen.shape({spine[2] - Vec2(0, 0.2), spine[4] - Vec2(0, 0.45), spine[6] - Vec2(0, 0.2)}, col.lightened(0.2));
    pen.circle({0.85, -0.05}, 0.1, {1.0, 0.95, 0.3, 1});
    pen.line({0.95, 0.1}, {1.15, 0.08}, {0.2, 0.05, 0.05, 1}, 2);
}

void _crab(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.4);
    for (int k = 0; k < 3; ++k) {
        // Both legs of a pair move the same way here, since s is not multiplied by side as it is
        // in _skitter.
        const double x = -0.45 + 0.4 * k, s = 0.15 * std::sin(phase + 2 * k);
        for (double side : {-1.0, 1.0})
            pen.polyline({{x, 0.3 * side}, {x + s, 0.75 * side}, {x + s - 0.1, 0.95 * side}}, dark, 3);
    }
    for (double side : {-1.0, 1.0}) {
        pen.line({0.3, 0.3 * side}, {0.6, 0.45 * side}, dark, 4);
        // The claw parts are offsets from this centre, with side mirroring their y. The claws do
        // not depend on the phase; only the legs move.
        const Vec2 c = {1.05, 0.55 * side};
        pen.ngon(c, 0.3, 10, col, 0, 0.7);
        pen.shape({c + Vec2(0.1, 0), c + Vec2(0.45, -0.08 * side), c + Vec2(0.3, 0.12 * side)}, col.lightened(0.15));
    }
    pen.ngon({0, 0}, 0.78, 14, col.darkened(0.2), 0, 0.72);
    pen.ngon({-0.05, -0.05}, 0.62, 14, col, 0, 0.7);
    for (int k = 0; k < 4; ++k) {
        // The angle places each plate and also turns it, so the four pentagons face outward in the
        // same manner.
        const double a = PI * k / 2 + 0.6;
        pen.ngon(Vec2::from_angle(a) * 0.32, 0.14, 5, {0.5, 0.45, 0.42, 1}, a, 0.8);
    }
    for (double side : {-1.0, 1.0}) {
        pen.line({0.45, 0.15 * side}, {0.7, 0.2 * side}, dark, 2);
        pen.circle({0.72, 0.2 * side}, 0.09, {0.05, 0.05, 0.05, 1});
    }
}

void _jelly(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The bell widens while it flattens.
    const double p = 1 + 0.08 * std::sin(phase);
    for (int k = 0; k < 6; ++k) {
        // The strands stand from -0.55 to 0.55. They are drawn before the bell, whose opacity of
        // 0.75 lets their upper ends show through.
        const double x = -0.55 + 0.22 * k;
        std::vector<Vec2> line;
        for (int i = 0; i < 5; ++i)
            line.push_back({x + 0.12 * std::sin(phase + 0.9 * i + k), 0.15 + 0.22 * i});
        pen.polyline(line, col.lightened(0.2).with_alpha(0.7), 1.5);
    }
    // Multiplying the width and dividing the height by p keeps their product constant. At p = 1.08
    // the bell is 0.918 wide to each side and 0.787 tall.
    const std::vector<Vec2> bell = half_dome(0.85 * p, 0.85 / p, 0.2, 15);
    pen.shape(bell, col.with_alpha(0.75));
    std::vector<Vec2> inner;
    // As with the core of _slime, the shift makes up for the scaling: the inner base lands at 0.2
    // × 0.62 + 0.06 = 0.184, close to the outer one at 0.2.
    for (Vec2 q : bell)
        inner.push_back(q * 0.62 + Vec2(0, 0.06));
    pen.shape(inner, col.lightened(0.35).with_alpha(0.6));
    pen.circle({-0.25, -0.25}, 0.12, WHITE.with_alpha(0.55));
}

void _squid(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    for (int k = 0; k < 6; ++k) {
        // Six arms from -0.45 to 0.45. Each lags 0.7 rad behind its neighbour and 0.8 rad from
        // point to point, so a wave runs along them while the body stays still.
        const double x = -0.45 + 0.18 * k;
        std::vector<Vec2> line;
        for (int i = 0; i < 5; ++i)
            line.push_back({x + 0.15 * std::sin(phase + 0.8 * i + 0.7 * k), 0.3 + 0.18 * i});
        pen.polyline(line, col.darkened(0.2), 3);
    }
    pen.shape({{0, -1.1}, {0.55, -0.2}, {0.45, 0.4}, {-0.45, 0.4}, {-0.55, -0.2}}, col);
    // The lighter half uses the corners of the full body on the +x side and has to change with it.
    pen.shape({{0, -1.1}, {0.55, -0.2}, {0.45, 0.4}, {0, 0.4}}, col.lightened(0.12));
    for (double side : {-1.0, 1.0})
        eye(pen, {0.22 * side, 0.05}, 0.17, {0.95, 0.95, 0.8, 1}, 0.08, 0.04, {0.1, 0.0, 0.2, 1});
    pen.circle({0, -0.5}, 0.1, {0.6, 1.0, 0.7, 1});
}

void _kraken(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.35);
    // Eight tentacles curling at their tips, each 1 rad out of step with the next.
    for (int k = 0; k < 8; ++k) {
        // The arms stand an eighth of a turn apart; the extra 0.2 keeps them off the axes.
        const double a = PI * k / 4 + 0.2;
        std::vector<Vec2> line;
        for (int i = 0; i <= 5; ++i) {
            const double t = i / 5.0;
            // The bend is multiplied by t, so the root at distance 0.5 is fixed and the tip at
            // 1.12 moves most.
            line.push_back(Vec2::from_angle(a + 0.35 * t * std::sin(phase + k + 3 * t)) * (0.5 + 0.62 * t));
        }
        pen.polyline(line, dark, 0.16 * r);
        pen.polyline(line, col.lightened(0.05), 0.08 * r);
        // The two suckers sit on points of the bent line, at distances 0.748 and 0.996, and so
        // follow the curl.
        pen.circle(line[2], 0.04, {0.98, 0.8, 0.8, 1});
        pen.circle(line[4], 0.04, {0.98, 0.8, 0.8, 1});
    }
    pen.ngon({0, -0.1}, 0.62, 18, dark, 0, 1.1);
    pen.ngon({-0.05, -0.15}, 0.52, 18, col, 0, 1.05);
    for (double side : {-1.0, 1.0}) {
        pen.circle({0.22 * side, 0}, 0.15, {1.0, 0.85, 0.3, 1});
        // The rectangle starts half its width and half its height before the eye's centre, so the
        // slit stays centred only if the offsets change along with the size.
        pen.rect({0.22 * side - 0.03, -0.1}, 0.06, 0.2, {0.1, 0.0, 0.0, 1});
    }
    pen.arc({0, -0.45}, 0.25, 1.1 * PI, 1.9 * PI, 10, col.lightened(0.3), 2);
}

} // namespace enemy_bodies
