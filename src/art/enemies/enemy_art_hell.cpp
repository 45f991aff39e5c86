/*
 * Paints five creature bodies straight onto the canvas, back to front, so later shapes hide the
 * roots and joints of earlier ones. Points given to the pen are in multiples of r, with −y up,
 * while anything sent directly to the canvas has to be multiplied by r first. Nothing is kept
 * between calls: the pose comes from phase alone. Phase enters only through sines and cosines at
 * whole multiples, so each body returns to its starting pose after a full turn of 2π. The flame
 * and horn helpers take the pen, so they share the caller's scale.
 */
#include "art/enemies/enemy_art_hell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/enemies/enemy_body_pen.h"

namespace enemy_bodies {

// The fourth point lies below base, so the tongue ends in a blunt wedge that sinks into whatever
// carries it. With h 0.55, w 0.16 and flicker 1 the outer tip is 0.55 above base and 0.096 to the
// side.
void _flame(const BodyPen& pen, Vec2 base, double h, double w, double flicker) {
    pen.shape({base + Vec2(-w, 0), base + Vec2(0.6 * flicker * w, -h), base + Vec2(w, 0), base + Vec2(0, 0.6 * w)},
              {1.0, 0.45, 0.1, 0.9});
    // The inner tongue must follow the outer one, or the outer would cover it; at half the width
    // and 0.6 of the height it leaves an orange rim.
    pen.shape({base + Vec2(-0.5 * w, 0), base + Vec2(0.4 * flicker * w, -0.6 * h), base + Vec2(0.5 * w, 0),
               base + Vec2(0, 0.35 * w)},
              {1.0, 0.88, 0.45, 1});
}

void _horn(const BodyPen& pen, Vec2 base, double direction, double s, const Color& col) {
    pen.shape({base + Vec2(-0.22 * s, 0), base + Vec2(0.5 * direction * s, -s), base + Vec2(0.22 * s, 0)}, col);
}

void _imp(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.45);
    const double g = std::sin(phase);
    std::vector<Vec2> tail;
    // Six points run from x −0.4 to −1.2. The 4t term shifts the sine along the tail so that it
    // ripples instead of swinging stiffly. The root swings by 0.2 as well, but stays under the
    // body painted later.
    for (int k = 0; k <= 5; ++k) {
        const double t = k / 5.0;
        tail.push_back({-0.4 - 0.8 * t, 0.1 + 0.2 * std::sin(phase + 4 * t) - 0.3 * t});
    }
    pen.polyline(tail, dark, 2.5);
    // The barb bypasses the pen, so the tail's last point is scaled here. Its offsets are not
    // scaled, which keeps the barb the same size at any r.
    const Vec2 end = tail.back() * r;
    canvas.draw_polygon({end + Vec2(-5, 0), end + Vec2(0, -5), end + Vec2(3, 3)}, dark, true);
    // The legs take opposite signs of g, so the feet cross: at g = 1 they stand at x 0.25 and
    // −0.25.
    pen.limb({-0.2, 0.4}, {-0.2 + 0.45 * g, 0.95}, dark, 0.18);
    pen.limb({0.2, 0.4}, {0.2 - 0.45 * g, 0.95}, dark, 0.18);
    pen.ngon({0, 0}, 0.62, 14, col, 0, 0.95);
    pen.ngon({0.12, 0.12}, 0.32, 12, col.lightened(0.3), 0, 0.9);
    pen.limb({0.4, -0.05}, {0.85, -0.1 - 0.15 * g}, dark, 0.14);
    const Vec2 h = {0.3, -0.62};
    pen.circle(h, 0.36, col.darkened(0.05));
    _horn(pen, h + Vec2(-0.18, -0.22), -1, 0.38, {0.25, 0.12, 0.1, 1});
    _horn(pen, h + Vec2(0.18, -0.22), 1, 0.38, {0.25, 0.12, 0.1, 1});
    pen.circle(h + Vec2(0.14, -0.02), 0.09, {1.0, 0.92, 0.3, 1});
    pen.circle(h + Vec2(-0.08, -0.02), 0.08, {1.0, 0.92, 0.3, 1});
    pen.line(h + Vec2(-0.05, 0.16), h + Vec2(0.25, 0.14), {0.25, 0.02, 0.02, 1}, 2);
    _flame(pen, h + Vec2(0, -0.3), 0.55, 0.16, g);
}

// Two seven-sided plates form the trunk. The upper one is smaller and shifted up and left, which
// leaves the widest dark rim at the lower right.
void _golem(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.45);
    const double g = std::sin(phase);
    // Each leg lifts in its own half of the cycle.
    pen.rect({-0.55, 0.35 - 0.12 * std::max(g, 0.0)}, 0.38, 0.55, dark);
    pen.rect({0.15, 0.35 - 0.12 * std::max(-g, 0.0)}, 0.38, 0.55, dark);
    pen.ngon({0, -0.05}, 0.85, 7, dark, 0.3, 0.88);
    pen.ngon({-0.04, -0.1}, 0.72, 7, col, 0.3, 0.86);
    // Runs from 0.5 to 1 at twice the stride's rate, so the cracks dim without going out.
    const double glow = 0.75 + 0.25 * std::sin(2 * phase);
    pen.polyline({{-0.5, -0.4}, {-0.15, -0.1}, {-0.3, 0.3}}, LAVA.with_alpha(glow), 3);
    pen.polyline({{0.1, -0.6}, {0.25, -0.2}, {0.55, 0.05}}, LAVA.with_alpha(glow), 3);
    pen.circle({0, 0.05}, 0.16, LAVA_HOT.with_alpha(glow));
    // The fists swing through each other: at g = 1 they are at y −0.02 and 0.32, at g = −1 at 0.22
    // and 0.08.
    for (double side : {-1.0, 1.0})
        pen.ngon({0.75, 0.15 + side * (0.05 + 0.12 * g)}, 0.3, 6, dark.lightened(0.1), 0.4, 0.9);
    pen.ngon({0.25, -0.75}, 0.3, 6, dark, 0, 0.8);
    pen.rect({0.18, -0.8}, 0.28, 0.08, LAVA_HOT);
}

void _hellbat(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The wing beat, 0.5 to 1.1, scales only the sideways reach of the outer points. The shoulder
    // s and the rear root v leave it out, so the wing stays attached while it folds.
    const double f = 0.8 + 0.3 * std::sin(phase);
    const Color dark = col.darkened(0.4);
    for (double side : {-1.0, 1.0}) {
        const Vec2 s = {0.15, 0.18 * side}, p = {0.3, 1.15 * side * f}, q = {-0.12, 0.82 * side * f},
                   t = {-0.32, 1.02 * side * f}, u = {-0.5, 0.62 * side * f}, v = {-0.42, 0.2 * side};
        // The points must stay in this order around the edge: q and u are the notches between the
        // tips p and t, and they give the trailing edge its scallops.
        pen.shape({s, p, q, t, u, v}, col.lightened(0.08));
        pen.shape({s, p, q, v}, col.lightened(0.22));
        for (Vec2 end : {p, t, u})
            pen.line(s, end, dark, 2);
        pen.polyline({p, q, t, u}, LAVA.with_alpha(0.85), 2);
    }
    pen.ngon({-0.05, 0}, 0.48, 12, dark, 0, 0.72);
    const Vec2 h = {0.45, 0};
    pen.circle(h, 0.26, dark.lightened(0.1));
    for (double side : {-1.0, 1.0}) {
        pen.shape({h + Vec2(-0.05, 0.12 * side), h + Vec2(-0.22, 0.4 * side), h + Vec2(0.08, 0.18 * side)}, dark);
        pen.circle(h + Vec2(0.12, 0.09 * side), 0.065, LAVA_HOT);
    }
}

// The hem points share the same sign of w, so the robe sways sideways without widening, while its
// top point stays fixed under the hood.
void _priest(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const double w = 0.08 * std::sin(phase);
    const Color dark = col.darkened(0.45);
    // The embers come first, so the robe, hood and staff cover them where they pass behind.
    for (int k = 0; k < 5; ++k) {
        // Five embers, 72 degrees apart, circle on a flattened ellipse. The centre is scaled by r
        // for the canvas, but the diamond's 3 by 4 offsets are not.
        const double a = phase + TAU * k / 5;
        const Vec2 c = Vec2(0.95 * std::cos(a), 0.1 + 0.45 * std::sin(a)) * r;
        canvas.draw_polygon({c + Vec2(0, -4), c + Vec2(3, 0), c + Vec2(0, 4), c + Vec2(-3, 0)}, {1.0, 0.25, 0.3, 0.85},
                            true);
    }
    pen.shape({{0, -0.75}, {0.5 + w, 0.85}, {0.15, 0.75}, {-0.15, 0.9}, {-0.55 + w, 0.8}}, dark);
    pen.shape({{0, -0.6}, {0.38 + w, 0.75}, {-0.4 + w, 0.7}}, col);
    pen.line({0, -0.3}, {0.5 * w, 0.7}, {0.95, 0.75, 0.3, 1}, 2);
    pen.ngon({0, -0.62}, 0.34, 10, dark, 0, 1.05);
    pen.ngon({0.06, -0.58}, 0.22, 10, {0.06, 0.02, 0.03, 1});
    pen.circle({0.14, -0.6}, 0.05, {1.0, 0.3, 0.3, 1});
    pen.circle({0, -0.6}, 0.05, {1.0, 0.3, 0.3, 1});
    pen.line({0.55, -0.7}, {0.55, 0.85}, {0.35, 0.25, 0.2, 1}, 3);
    pen.circle({0.55, -0.8}, 0.16, {0.85, 0.8, 0.72, 1});
    pen.circle({0.5, -0.82}, 0.04, {0.1, 0.0, 0.0, 1});
    pen.circle({0.6, -0.82}, 0.04, {0.1, 0.0, 0.0, 1});
    _flame(pen, {0.55, -0.95}, 0.45, 0.13, std::sin(2 * phase));
}

void _demon_lord(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // b makes the trunk breathe by 4 percent. v is multiplied by side below, so both wings open
    // and close together.
    const double b = 1 + 0.04 * std::sin(phase), v = 0.12 * std::sin(phase);
    const Color dark = col.darkened(0.55);
    for (double side : {-1.0, 1.0}) {
        const Vec2 root = {-0.2, 0.2 * side}, a = {-0.5, side * (1.15 + v)}, c = {-0.95, side * (1.05 + v)};
        pen.shape({root, a, c, {-0.8, 0.7 * side}, {-1.1, 0.55 * side}, {-0.75, 0.35 * side}}, {0.22, 0.05, 0.06, 1});
        pen.polyline({root, a, c}, {0.45, 0.12, 0.1, 1}, 3);
    }
    pen.ngon({0, 0}, 0.78 * b, 16, dark, 0, 0.92);
    pen.ngon({0.04, -0.04}, 0.66 * b, 16, col, 0, 0.9);
    const double glow = 0.7 + 0.3 * std::sin(2 * phase);
    // Each vein's outer end is turned 0.25 rad from its inner one, which gives the set a swirl.
    // The inner ends at 0.18 vanish under the core of radius 0.2, so the core has to come
    // afterwards.
    for (int k = 0; k < 5; ++k) {
        const double a = TAU * k / 5 + 0.4;
        pen.line(Vec2::from_angle(a) * 0.18, Vec2::from_angle(a + 0.25) * 0.58, LAVA.with_alpha(glow), 3);
    }
    pen.circle({0, 0}, 0.2, LAVA.with_alpha(glow));
    pen.circle({0, 0}, 0.11, LAVA_HOT);
    for (double side : {-1.0, 1.0}) {
        const Vec2 hand = {0.75, 0.5 * side};
        pen.limb({0.4, 0.35 * side}, hand, dark, 0.18);
        // Both hands fan their claws the same way, forward.
        for (double a : {-0.35, 0.0, 0.35})
            pen.line(hand, hand + Vec2::from_angle(a) * 0.22, {0.9, 0.85, 0.75, 1}, 2.5);
    }
    const Vec2 h = {0.66, 0};
    // The extra k puts the three flames one radian apart, so they don't flicker in step.
    for (int k = 0; k < 3; ++k)
        _flame(pen, h + Vec2(-0.32, 0.2 * (k - 1)), 0.32, 0.09, std::sin(3 * phase + k));
    // The horn roots lie within the head's radius of 0.3; painting the head after them hides the
    // joint.
    for (double side : {-1.0, 1.0}) {
        pen.shape({h + Vec2(0.05, 0.14 * side), h + Vec2(-0.2, 0.42 * side), h + Vec2(-0.55, 0.5 * side),
                   h + Vec2(-0.22, 0.3 * side), h + Vec2(-0.08, 0.12 * side)},
                  {0.85, 0.78, 0.66, 1});
        pen.line(h + Vec2(-0.2, 0.38 * side), h + Vec2(-0.5, 0.48 * side), {0.55, 0.48, 0.4, 1}, 1.5);
    }
    pen.circle(h, 0.3, dark);
    pen.circle(h + Vec2(0.03, 0), 0.25, col.darkened(0.2));
    for (double side : {-1.0, 1.0})
        pen.circle(h + Vec2(0.12, 0.1 * side), 0.065, LAVA_HOT);
    pen.line(h + Vec2(0.22, -0.08), h + Vec2(0.22, 0.08), {0.15, 0.0, 0.0, 1}, 2.5);
}

} // namespace enemy_bodies
