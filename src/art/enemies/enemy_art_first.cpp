/*
 * Paints each body as a stack of flat shapes in which a later call covers an earlier one, so the
 * order of the lines is the order of depth. Points are multiples of r around the origin, with y
 * pointing down; a few details keep a fixed size in su instead, and those are divided by r or
 * handed straight to the canvas. Motion comes only from the phase, and each picture repeats after
 * a phase step of TAU. Nothing is remembered between calls. r must not be zero, since some offsets
 * are divided by it.
 */
#include "art/enemies/enemy_art_first.h"

#include <cmath>
#include <vector>

#include "art/enemies/enemy_body_pen.h"
#include "engine/core/math.h"

namespace enemy_bodies {

namespace {

// The zombies share one picture; these are the only things the runner and the walker do differently.
struct ZombieLook {
    // Shift of the shoulders and head toward +x, in multiples of r. The hips and feet ignore it,
    // which is what tilts the figure.
    double lean;
    Color clothes;
    // The hand's x from the body's centre, not from the shoulder: the runner's front arm spans x
    // 0.65 to 1.0, the walker's 0.45 to 0.85.
    double reach;
    bool scar;
};

constexpr ZombieLook RUNNER = {0.35, {0.32, 0.27, 0.24, 1}, 1.0, false};
constexpr ZombieLook WALKER = {0.15, {0.28, 0.32, 0.4, 1}, 0.85, true};

} // namespace

void _wraith(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // The hood's dome, then a hem of four hanging tatters with a wave of 4 su running along it.
    std::vector<Vec2> shroud;
    // The angle runs from PI to 2 PI, so the dome goes from the left edge over the top and ends at
    // x = 1.
    for (int i = 0; i < 14; ++i) {
        const double a = PI + PI * i / 13;
        shroud.push_back({std::cos(a), 1.05 * std::sin(a)});
    }
    // The hem picks up at x = 1 and runs back to -1, so the outline closes without crossing
    // itself.
    for (int j = 0; j < 7; ++j) {
        const double t = j / 6.0;
        // Even j hang 8 su lower, which makes the tatters. The drop is in su until it is divided
        // by r: at r = 20, 8 su become 0.4.
        const double drop = (j % 2 == 0 ? 8.0 : 0.0) + 4.0 * std::sin(phase + 8 * t);
        shroud.push_back({1 - 2 * t, 0.9 + drop / r});
    }
    pen.shape(shroud, col.with_alpha(0.55));
    pen.circle({0, -2 / r}, 0.62, col.lightened(0.4).with_alpha(0.85));
    const Color ink = {0.05, 0.02, 0.15, 1};
    pen.circle({-0.3, -0.15}, 0.17, ink);
    pen.circle({0.25, -0.15}, 0.17, ink);
    pen.line({-0.2, 0.28}, {0.2, 0.34}, ink, 2);
}

void _ghoul(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.45);
    const double step = 3 * std::sin(phase);
    // The opposite signs of step lift one leg while the other drops, by 3 su at most. The legs
    // come first so that the body hides their tops.
    canvas.draw_rect(Rect2(-0.6 * r, 0.5 * r + step, 0.45 * r, 0.65 * r), dark, true, 1, true);
    canvas.draw_rect(Rect2(0.15 * r, 0.5 * r - step, 0.45 * r, 0.65 * r), dark, true, 1, true);
    pen.ngon({0, -2 / r}, 1, 6, dark, PI / 6, 0.95);
    pen.ngon({0, -4 / r}, 0.82, 6, col, PI / 6, 0.95);
    pen.rect({-0.6, -0.1}, 1.2, 0.45, col.darkened(0.2));
    for (double x : {-0.45, 0.0, 0.45})
        pen.dot({x, 0.12}, 2, col.lightened(0.5));
    pen.rect({-0.55, -0.85}, 1.1, 0.45, col.darkened(0.3));
    const Color visor = {1.0, 0.25, 0.15, 1};
    pen.rect({-0.42, -0.7}, 0.84, 0.16, visor);
    pen.rect({-0.42, -0.7}, 0.84, 0.05, visor.lightened(0.5));
}

void _drone(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    for (Vec2 tip : {Vec2(-1.15, -1.15), Vec2(1.15, -1.15), Vec2(-1.15, 1.15), Vec2(1.15, 1.15)}) {
        pen.line({0, 0}, tip, col.darkened(0.4), 3);
        // A two-ended blade turns half a turn per cycle; its ends are taken in one order so the cycle closes.
        const double s = phase / 2 + (tip.x > 0 ? 1 : -1);
        Vec2 d = Vec2(std::cos(s), 0.4 * std::sin(s)) * 0.75;
        // At phase 0 a right-hand rotor has s = 1 and d = (0.405, 0.252); at TAU, s has grown by
        // PI and d is the exact negative, which this flip turns back into the first value.
        if (d.x < 0)
            d = -d;
        pen.line(tip - d, tip + d, {0.85, 0.9, 0.85, 0.55}, 2);
        pen.dot(tip, 3, col.darkened(0.2));
    }
    pen.shape({{0, -0.8}, {0.7, 0}, {0, 0.8}, {-0.7, 0}}, col);
    pen.shape({{0, -0.8}, {0.7, 0}, {0, 0}}, col.lightened(0.3));
}

void _caster(Canvas& canvas, double r, const Color& col, double) {
    const BodyPen pen{canvas, r};
    pen.shape({{0, -1.1}, {0.85, 0.95}, {-0.85, 0.95}}, col.darkened(0.3));
    // Repainting only the right half in the plain colour leaves the left half in shade.
    pen.shape({{0, -1.1}, {0.85, 0.95}, {0, 0.95}}, col);
    pen.circle({0, -0.55}, 0.38, col.darkened(0.55));
    pen.dot({-0.12, -0.55}, 2.2, {0.7, 1.0, 0.7, 1});
    pen.dot({0.12, -0.55}, 2.2, {0.7, 1.0, 0.7, 1});
    pen.line({0.8, 0.9}, {1.0, -1.2}, {0.45, 0.35, 0.3, 1}, 3);
}

void _boss_core(Canvas& canvas, double r, const Color& col, double) {
    const BodyPen pen{canvas, r};
    pen.circle({0, 0}, 0.68, col.darkened(0.15));
    pen.circle({0, 0}, 0.5, col);
    for (int i = 0; i < 5; ++i) {
        const double x = -0.5 + 0.25 * i;
        // The middle spike stands 6 su taller. Bases are 12 su wide but 0.25 r apart, so
        // neighbours overlap when r is below 48.
        const double tip = -1.05 * r - (i == 2 ? 6 : 0);
        canvas.draw_polygon({{x * r - 6, -0.55 * r}, {x * r, tip}, {x * r + 6, -0.55 * r}}, {0.95, 0.75, 0.3, 1}, true);
    }
    pen.circle({0, -2 / r}, 0.24, {1.0, 0.9, 0.5, 1});
}

// One sine drives the whole gait: the feet swing 0.45 r in opposite directions and cross under the
// hips, while both hands bob together by 0.08 r.
void _zombie(Canvas& canvas, double r, const Color& col, double phase, bool runner) {
    const BodyPen pen{canvas, r};
    const ZombieLook& look = runner ? RUNNER : WALKER;
    const double s = std::sin(phase), lean = look.lean;
    const Color& skin = col;
    const Color dark = col.darkened(0.45);
    pen.limb({0, 0.35}, {0.45 * s, 1.05}, dark, 0.22);
    pen.limb({0, 0.35}, {-0.45 * s, 1.05}, look.clothes.darkened(0.2), 0.22);
    // Only the two upper corners take the lean; the notched lower edge stays over the legs.
    pen.shape({{-0.45, 0.45}, {-0.4 + lean, -0.45}, {0.45 + lean, -0.4}, {0.5, 0.45}, {0.2, 0.3}, {0, 0.5}},
              look.clothes);
    pen.line({-0.1, -0.1}, {0.25, 0.25}, look.clothes.darkened(0.35), 1.5);
    const Vec2 shoulder = {0.3 + lean, -0.3};
    const Vec2 hand = {look.reach, -0.25 + 0.08 * s};
    pen.limb(shoulder, hand, skin.darkened(0.15), 0.18);
    pen.limb(shoulder + Vec2(-0.2, 0.12), hand + Vec2(-0.1, 0.18), skin.darkened(0.3), 0.16);
    pen.circle(hand, 0.11, skin);
    const Vec2 head = {0.35 + lean, -0.7};
    pen.circle(head, 0.36, skin);
    pen.circle(head + Vec2(0.12, -0.05), 0.08, {0.9, 0.95, 0.4, 1});
    pen.circle(head + Vec2(-0.08, -0.05), 0.07, {0.08, 0.06, 0.04, 1});
    pen.line(head + Vec2(-0.05, 0.18), head + Vec2(0.22, 0.14), {0.25, 0.08, 0.08, 1}, 2);
    if (look.scar)
        pen.line(head + Vec2(-0.25, -0.2), head + Vec2(0.15, -0.32), dark, 1.5);
}

void _zombie_runner(Canvas& canvas, double r, const Color& col, double phase) {
    _zombie(canvas, r, col, phase, true);
}

void _zombie_walker(Canvas& canvas, double r, const Color& col, double phase) {
    _zombie(canvas, r, col, phase, false);
}

double crow_span(double phase) {
    return 0.6 + 0.9 * (0.5 + 0.5 * std::sin(phase));
}

void _crow(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color wing = col.darkened(0.25);
    // The beak points toward +x and the wings open along y, mirrored by side. At full span the
    // tips reach 1.5 r, well outside the body.
    for (double side : {-1.0, 1.0}) {
        const Vec2 tip = {-0.2, side * crow_span(phase)};
        pen.shape({{0.2, 0}, tip + Vec2(-0.6, 0), tip, {0.4, 0.2 * side}}, wing);
        pen.line({0.1, 0.15 * side}, tip, wing.darkened(0.3), 1.5);
    }
    pen.ngon({0, 0}, 0.65, 12, col, 0, 0.55);
    pen.shape({{-0.55, 0}, {-1.0, -0.25}, {-1.0, 0.25}}, col.darkened(0.2));
    pen.circle({0.55, 0}, 0.3, col.lightened(0.05));
    pen.shape({{0.75, -0.08}, {1.15, 0}, {0.75, 0.1}}, {0.7, 0.6, 0.3, 1});
    pen.circle({0.62, -0.08}, 0.08, {1.0, 0.2, 0.15, 1});
}

void _bloater(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    for (double side : {-1.0, 1.0})
        pen.limb({0.3 * side, 0.6}, {0.35 * side, 0.95}, col.darkened(0.4), 0.2);
    // The width swells with w while the height stays.
    const double w = 1 + 0.05 * std::sin(phase);
    // Dividing the squash by w cancels the swelling in y: at w = 1.05 the half-width is 0.893
    // while the half-height stays 0.85 * 0.92 = 0.782.
    pen.ngon({0, 0.05}, 0.85 * w, 20, col.darkened(0.15), 0, 0.92 / w);
    pen.ngon({0.05, 0}, 0.7 * w, 20, col, 0, 0.9 / w);
    for (int k = 0; k < 5; ++k) {
        // Five boils sit 72 degrees apart on a ring that does not follow w, so they hold still
        // while the belly swells.
        const Vec2 c = Vec2::from_angle(TAU * k / 5 + 0.4) * 0.48;
        pen.circle(c, k % 2 == 0 ? 0.1 : 0.13, col.lightened(0.35));
        canvas.draw_circle(c * r + Vec2(-1, -1), 0.04 * r, {1, 1, 0.8, 0.8}, true, 1, true);
    }
    pen.circle({0.2, -0.8}, 0.26, col.darkened(0.1));
    pen.circle({0.3, -0.83}, 0.06, {0.9, 0.95, 0.3, 1});
    pen.line({-0.3, 0.2}, {0.25, 0.35}, col.darkened(0.45), 2);
}

void _maggot(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    // Front first: each segment behind covers the rear of the one before, a wave running backward.
    for (int k = 0; k < 4; ++k) {
        // Each segment lags the one ahead by 1.1 radians. Centres run from x = 0.75 to -0.75 and
        // radii shrink from 0.55 to 0.31.
        const Vec2 c = {0.75 - 0.5 * k, 0.25 * std::sin(phase - 1.1 * k)};
        const double radius = 0.55 - 0.08 * k;
        pen.circle(c, radius, col.darkened(0.08 * k));
        pen.arc(c, radius, 0.6 * PI, 1.4 * PI, 6, col.darkened(0.35), 1);
    }
    // This spot does not follow the head's bob but stays inside it: with the head at y = 0.25 it
    // lies 0.40 from the centre, and 0.40 + 0.12 is still under 0.55.
    pen.circle({0.95, -0.1}, 0.12, {0.15, 0.08, 0.05, 1});
}

void _zombie_boss(Canvas& canvas, double r, const Color& col, double phase) {
    const BodyPen pen{canvas, r};
    const Color dark = col.darkened(0.45);
    const double s = std::sin(phase);
    pen.rect({-0.55, 0.45}, 0.35, 0.5, dark);
    pen.rect({0.2, 0.45}, 0.35, 0.5, dark);
    // The squash is constant here, so the belly grows in height as well as width, by 4 percent
    // either way.
    const double b = 1 + 0.04 * s;
    pen.ngon({0, 0}, 0.85 * b, 18, col.darkened(0.15), 0, 0.85);
    pen.ngon({0.05, -0.05}, 0.7 * b, 18, col, 0, 0.85);
    for (int k = 0; k < 4; ++k)
        pen.arc({0.1, -0.25 + 0.15 * k}, 0.35, 1.15 * PI, 1.85 * PI, 8, {0.9, 0.86, 0.72, 1}, 2.5);
    const Vec2 from = {-0.5, -0.4}, to = {-0.2, 0.3};
    pen.line(from, to, dark, 2);
    // Stitches sit at sixths of the scar and leave both ends bare; i = 3 lands on its middle,
    // (-0.35, -0.05). Each is 8 su long at any r.
    for (int i = 1; i <= 5; ++i) {
        const Vec2 c = (from + (to - from) * (i / 6.0)) * r;
        canvas.draw_line(c - Vec2(4, 0), c + Vec2(4, 0), dark, 1.5, true);
    }
    pen.limb({0.6, -0.3}, {1.05, 0.25 + 0.08 * s}, col.darkened(0.2), 0.28);
    // The fist repeats the arm's 0.08 * s so that the two move as one; change both together.
    pen.circle({1.05, 0.3 + 0.08 * s}, 0.22, col.darkened(0.3));
    pen.circle({0.25, -0.8}, 0.32, col.darkened(0.05));
    pen.circle({0.35, -0.85}, 0.08, {0.6, 1.0, 0.3, 1});
    pen.circle({0.15, -0.85}, 0.07, {0.6, 1.0, 0.3, 1});
    pen.line({0.12, -0.65}, {0.42, -0.66}, {0.2, 0.05, 0.05, 1}, 3);
}

} // namespace enemy_bodies
