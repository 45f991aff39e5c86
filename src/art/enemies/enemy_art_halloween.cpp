/*
 * Paints the Halloween enemies, with one drawer for each role and a switch in it that picks the
 * look. The public draw calls hand the drawer table to enemy_family::draw, and a kind given by
 * name is turned into a role first. Drawers place shapes in multiples of r with y pointing down,
 * while line widths are in canvas units, so a width that should scale is multiplied by r. Later
 * shapes cover earlier ones, which makes the order of calls the order of depth. The pumpkin
 * painter is shared: several looks reach it through a helper that converts from pen units to
 * canvas units.
 */
#include "art/enemies/enemy_art_halloween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/enemies/enemy_pen.h"

namespace halloween_art {

namespace {

using V2 = Vec2;

const Color WHITE{1, 1, 1, 1};

// Polar to pen coordinates: angle 0 points toward +x and, as y grows downward, larger angles turn
// clockwise on screen.
V2 along(double dist, double angle) {
    return V2::from_angle(angle) * dist;
}

// A jack-o'-lantern centred on c, both c and rad in multiples of the pen's r.
void lantern(const EnemyPen& p, V2 c, double rad, const Color& col, double flame, bool face = true) {
    // The pumpkin painter wants canvas units, so both the centre and the radius are scaled here.
    // At r = 40 a rad of 0.85 becomes 34.
    pumpkin(p.canvas, p.at(c), rad * p.r, col, flame, face);
}

// Looks 0 and 1 have their own case and any other v draws the cat.
void fast(const EnemyPen& p, int v, const Color& col, double phase) {
    const double g = std::sin(phase), r = p.r;
    switch (v) {
    case 0: { // hopping jack-o'-lantern
        const Color dust{0.5, 0.4, 0.3, 0.5};
        p.disc({-0.7, 0.6}, 0.12, dust);
        p.disc({-0.95, 0.6}, 0.09, dust);
        p.disc({-1.2, 0.6}, 0.06, dust);
        // The absolute value gives two hops in each phase cycle and keeps the lantern from sinking
        // below its resting height. The flame follows the plain sine, so it brightens once per
        // cycle, from 0 to 1.
        lantern(p, {0, -0.15 * std::fabs(g)}, 0.85, col, 0.5 + 0.5 * g);
        return;
    }
    case 1: // young vampire running in a cape
        // Only the cape's trailing corner flutters, between x = -0.75 and -1.05; the red lining
        // painted next stays still.
        p.poly({{0.1, -0.5}, {-(0.9 + 0.15 * g), 0.2}, {-0.7, 0.85}, {0.3, 0.6}}, {0.12, 0.04, 0.08, 1});
        p.poly({{0.1, -0.45}, {-0.6, 0.2}, {-0.45, 0.7}, {0.15, 0.5}}, {0.6, 0.06, 0.12, 1});
        p.line({0, 0.4}, {0.4 * g, 0.95}, {0.1, 0.08, 0.12, 1}, 0.15 * r);
        p.line({0.15, 0.4}, {0.15 - 0.4 * g, 0.95}, {0.1, 0.08, 0.12, 1}, 0.15 * r);
        p.disc({0.2, -0.6}, 0.32, col);
        p.poly({{-0.05, -0.85}, {0.2, -0.65}, {0.45, -0.85}, {0.45, -0.95}, {-0.05, -0.95}}, {0.08, 0.05, 0.08, 1});
        p.disc({0.32, -0.62}, 0.06, {1.0, 0.15, 0.15, 1});
        p.poly({{0.25, -0.45}, {0.27, -0.35}, {0.29, -0.45}}, WHITE);
        p.poly({{0.35, -0.45}, {0.37, -0.35}, {0.39, -0.45}}, WHITE);
        return;
    default: { // black cat trotting
        p.polyline({{-0.6, 0}, {-0.85, -0.4}, {-0.75, -0.85 + 0.1 * g}}, col, 0.14 * r);
        for (int k = 0; k < 4; ++k) {
            // Legs 0 and 2 swing together and legs 1 and 3 go the other way. The body is painted
            // afterwards and hides the tops of the legs.
            const double x = -0.45 + 0.3 * k, w = k % 2 == 0 ? g : -g;
            p.line({x, 0.1}, {x + 0.3 * w, 0.7}, col, 0.12 * r);
        }
        p.ngon({-0.05, 0}, 0.62, 14, col, 0.45);
        const V2 h{0.6, -0.2};
        p.disc(h, 0.3, col);
        p.poly({h + V2(-0.04, -0.18), h + V2(0.1, -0.48), h + V2(0.2, -0.15)}, col);
        p.disc(h + V2(0.12, -0.05), 0.07, {1.0, 0.85, 0.2, 1});
        p.disc(h + V2(-0.05, -0.05), 0.07, {1.0, 0.85, 0.2, 1});
        return;
    }
    }
}

// Looks 0 and 1 have their own case; any other v draws the cauldron.
void heavy(const EnemyPen& p, int v, const Color& col, double phase) {
    const double g = std::sin(phase), r = p.r;
    switch (v) {
    case 0: { // scarecrow on its pole
        const Color wood{0.4, 0.28, 0.15, 1}, dark{0.1, 0.05, 0.02, 1};
        p.line({0, 0.2}, {0, 1.0}, wood, 0.14 * r);
        // The two ends take opposite signs, so the crossbar rocks about its middle instead of
        // moving up and down.
        p.line({-0.95, -0.15 + 0.08 * g}, {0.95, -0.15 - 0.08 * g}, wood, 0.12 * r);
        // Three straws stick out of each sleeve; s mirrors x alone, so both sides hang at the same
        // heights.
        for (int s : {-1, 1})
            for (V2 end : {V2(1.05, -0.05), V2(1.1, 0.05), V2(1.15, 0.15)})
                p.line({0.95 * s, -0.15}, {end.x * s, end.y}, col.lightened(0.3), 1.5);
        p.poly({{-0.5, -0.35}, {0.5, -0.35}, {0.6, 0.55}, {-0.6, 0.55}}, {0.45, 0.3, 0.5, 1});
        p.rect(-0.25, -0.1, 0.3, 0.3, {0.75, 0.35, 0.2, 1});
        p.rect(0.1, 0.2, 0.25, 0.22, {0.3, 0.55, 0.35, 1});
        p.disc({0, -0.65}, 0.32, {0.82, 0.7, 0.5, 1});
        p.disc({-0.1, -0.68}, 0.06, dark);
        p.disc({0.12, -0.68}, 0.06, dark);
        p.polyline({{-0.15, -0.5}, {-0.05, -0.55}, {0.05, -0.5}, {0.15, -0.55}}, dark, 1.5);
        p.poly({{-0.6, -0.85}, {0.6, -0.85}, {0.15, -1.25}, {-0.15, -1.2}}, {0.35, 0.25, 0.15, 1});
        return;
    }
    case 1: { // hulking werewolf
        // Multiplying the swing by s as well moves the feet apart and together, between 0.2 and
        // 0.4 from the middle.
        for (int s : {-1, 1})
            p.line({0.25 * s, 0.4}, {0.3 * s + 0.1 * g * s, 0.95}, col.darkened(0.3), 0.2 * r);
        std::vector<V2> fur;
        // Sixteen points alternate between radius 0.72 and 0.62, which gives eight tufts of fur; y
        // is squashed slightly.
        for (int k = 0; k < 16; ++k) {
            const V2 q = along(k % 2 == 0 ? 0.72 : 0.62, TAU * k / 16);
            fur.push_back({q.x, 0.95 * q.y});
        }
        p.poly(fur, col.darkened(0.15));
        p.ngon({0.05, 0.05}, 0.42, 12, col.lightened(0.15), 0.9);
        for (int s : {-1, 1}) {
            // The swing is not multiplied by s here, so both hands rise and fall together. The
            // claws start from the hand point and follow it.
            const V2 hand{0.7, 0.45 * s + 0.1 * g};
            p.line({0.3, 0.3 * s}, hand, col.darkened(0.2), 0.16 * r);
            for (double a : {-0.4, 0.0, 0.4})
                p.line(hand, hand + along(0.2, a), {0.9, 0.88, 0.8, 1}, 1.5);
        }
        const V2 h{0.35, -0.6};
        p.poly({h + V2(-0.3, -0.1), h + V2(-0.2, -0.45), h + V2(-0.05, -0.2), h + V2(0.12, -0.45), h + V2(0.25, -0.1),
                h + V2(0.5, 0.05), h + V2(0.15, 0.25), h + V2(-0.25, 0.2)},
               col);
        p.disc(h + V2(0, -0.05), 0.06, {1.0, 0.8, 0.1, 1});
        p.disc(h + V2(0.18, -0.05), 0.06, {1.0, 0.8, 0.1, 1});
        p.line(h + V2(0.2, 0.15), h + V2(0.45, 0.08), {0.95, 0.95, 0.9, 1}, 1.5);
        return;
    }
    default: // witch's cauldron on three legs
        for (int k = 0; k < 3; ++k) {
            // The max keeps a foot on the ground for half of each cycle. The shift of 2.1 is close
            // to a third of TAU, so the legs step in turn.
            const double x = -0.45 + 0.45 * k, lift = 0.12 * std::max(0.0, std::sin(phase + 2.1 * k));
            p.line({x, 0.3}, {1.2 * x, 0.95 - lift}, {0.15, 0.15, 0.18, 1}, 0.12 * r);
        }
        p.ngon({0, 0.05}, 0.82, 18, col.darkened(0.2), 0.72);
        p.ngon({-0.1, -0.02}, 0.55, 14, col.lightened(0.12), 0.6);
        // The green brew is a smaller ellipse over this dark one, and the ring left showing is the
        // rim.
        p.ngon({0, -0.42}, 0.72, 18, {0.1, 0.1, 0.12, 1}, 0.28);
        p.ngon({0, -0.42}, 0.62, 18, {0.4, 0.9, 0.3, 1}, 0.24);
        for (int k = 0; k < 3; ++k) {
            // b runs from 0 to 1 as a bubble rises, shrinks and fades; alpha is 0 at the end, so
            // the jump back to the start is not seen. For k = 1 at phase PI, b is 0.82, the height
            // 0.78, the radius 0.059 and alpha 0.18. std::fmod keeps the sign of its input, so
            // this range needs a phase that is not negative.
            const double b = std::fmod(phase + 2 * k, TAU) / TAU;
            p.disc({(k - 1) * 0.3, -(0.45 + 0.4 * b)}, 0.1 - 0.05 * b, {0.55, 1.0, 0.4, 1 - b});
        }
        p.disc({-0.25, 0.05}, 0.08, {0.9, 0.4, 0.1, 1});
        p.disc({0.15, 0.05}, 0.08, {0.9, 0.4, 0.1, 1});
        return;
    }
}

// Looks 0 and 1 have their own case; any other v draws the broom rider.
void flyer(const EnemyPen& p, int v, const Color& col, double phase) {
    const double g = std::sin(phase), r = p.r;
    switch (v) {
    case 0: // winged jack-o'-lantern
        // The wings go first so that the lantern covers their roots. Their tips beat between 0.9
        // and 1.4 from the middle.
        for (int s : {-1, 1})
            p.poly(
                {{0.1, 0.3 * s}, {-0.2, s * (1.15 + 0.25 * g)}, {-0.25, 0.75 * s}, {-0.5, 0.85 * s}, {-0.4, 0.3 * s}},
                {0.42, 0.16, 0.36, 1});
        lantern(p, {0, 0}, 0.65, col, 0.5 + 0.5 * g);
        return;
    case 1: { // bat from above
        // The span goes from 0.5 to 1.2. Two more wing points are fractions of it, so the
        // scalloped edge keeps its proportions as the wing folds; at 1.2 they lie at 0.9 and 1.14.
        const double span = 0.85 + 0.35 * g;
        for (int s : {-1, 1})
            p.poly(
                {{0.15, 0.15 * s}, {0.35, span * s}, {0, 0.75 * span * s}, {-0.25, 0.95 * span * s}, {-0.4, 0.2 * s}},
                col.darkened(0.2));
        p.ngon({0, 0}, 0.4, 12, col.darkened(0.5), 0.7);
        const V2 h{0.38, 0};
        p.disc(h, 0.22, col.darkened(0.4));
        for (int s : {-1, 1}) {
            p.poly({h + V2(-0.05, 0.12 * s), h + V2(-0.15, 0.35 * s), h + V2(0.08, 0.15 * s)}, col.darkened(0.4));
            p.disc(h + V2(0.1, 0.08 * s), 0.05, {1.0, 0.2, 0.2, 1});
        }
        return;
    }
    default: { // witch riding a broom
        // This bob is added to every point of the rider and broom so they move as one; a new part
        // needs it too. V2 is spelled out because a braced list cannot be an operand of +.
        const V2 b{0, 0.08 * g};
        const Color hat{0.12, 0.08, 0.15, 1};
        p.line(V2(-0.95, 0.25) + b, V2(0.9, 0.05) + b, {0.45, 0.3, 0.15, 1}, 0.1 * r);
        p.poly({V2(-0.75, 0.25) + b, V2(-1.15, 0.05) + b, V2(-1.15, 0.45) + b}, {0.75, 0.6, 0.3, 1});
        p.poly({V2(-0.1, 0.2) + b, V2(0.35, 0.15) + b, V2(0.25, -0.45) + b, V2(-0.15, -0.4) + b}, col);
        p.disc(V2(0.12, -0.55) + b, 0.2, {0.55, 0.85, 0.45, 1});
        p.poly({V2(-0.25, -0.65) + b, V2(0.45, -0.65) + b, V2(0.05, -1.25) + b}, hat);
        p.line(V2(-0.3, -0.65) + b, V2(0.5, -0.65) + b, hat, 3);
        p.disc(V2(0.22, -0.58) + b, 0.04, {1.0, 0.9, 0.2, 1});
        return;
    }
    }
}

// Looks 0 and 1 have their own case; any other v draws the witch with a staff.
void support(const EnemyPen& p, int v, const Color& col, double phase) {
    const double g = std::sin(phase);
    switch (v) {
    case 0: // mother pumpkin with her brood
        // Vines and brood turn at the same 0.3 of the phase, 108 degrees per TAU, so they keep
        // their places relative to each other. The big lantern is painted between them and hides
        // where the vines meet.
        for (int k = 0; k < 4; ++k)
            p.line({0, 0}, along(0.85, 0.3 * phase + TAU * k / 4), {0.3, 0.5, 0.18, 1}, 2);
        lantern(p, {0, 0}, 0.78, col, 0.5 + 0.5 * g);
        // The little ones have no face, so their flame of 0 is never used. They take the shared
        // pumpkin colour, not col.
        for (int k = 0; k < 3; ++k)
            lantern(p, along(0.85, 0.3 * phase + TAU * k / 3 + 0.6), 0.22, PUMPKIN.lightened(0.1), 0, false);
        return;
    case 1: // vampire countess in a gown
        p.poly({{0, -0.4}, {0.7, 0.9}, {-0.7, 0.9}}, col.darkened(0.3));
        p.poly({{0, -0.35}, {0.45, 0.85}, {-0.45, 0.85}}, col);
        p.poly({{-0.45, -0.85}, {0, -0.4}, {0.45, -0.85}, {0.2, -0.35}, {-0.2, -0.35}}, {0.15, 0.04, 0.08, 1});
        p.disc({0, -0.6}, 0.24, {0.95, 0.9, 0.92, 1});
        p.disc({-0.08, -0.62}, 0.04, {0.9, 0.1, 0.15, 1});
        p.disc({0.08, -0.62}, 0.04, {0.9, 0.1, 0.15, 1});
        // Three motes circle on a flattened ellipse, a third of a turn apart. They are painted
        // last and so pass in front of the gown all the way round.
        for (int k = 0; k < 3; ++k) {
            const double a = phase + TAU * k / 3;
            p.disc({0.85 * std::cos(a), 0.4 * std::sin(a)}, 0.07, {0.9, 0.1, 0.2, 0.85});
        }
        return;
    default: { // witch with a staff
        // Doubling the phase gives two pulses per cycle, from 0.4 to 1.0. The orb's radius then
        // runs from 0.104 to 0.2, which leaves its white core of 0.07 inside it.
        const double pulse = 0.7 + 0.3 * std::sin(2 * phase);
        const Color hat{0.12, 0.08, 0.15, 1};
        p.poly({{0, -0.5}, {0.55, 0.85}, {-0.55, 0.85}}, {0.2, 0.12, 0.28, 1});
        p.disc({0, -0.5}, 0.25, {0.55, 0.8, 0.45, 1});
        p.poly({{-0.45, -0.6}, {0.45, -0.6}, {0.15, -1.25}}, hat);
        p.line({-0.5, -0.6}, {0.5, -0.6}, hat, 3);
        p.line({0.6, -0.6}, {0.6, 0.85}, {0.4, 0.28, 0.15, 1}, 2.5);
        p.disc({0.6, -0.7}, 0.16 * pulse + 0.04, col.with_alpha(0.9));
        p.disc({0.6, -0.7}, 0.07, WHITE);
        return;
    }
    }
}

// Looks 0 and 1 have their own case; any other v draws the grand witch. The pulse shared by all
// three stays between 0.4 and 1.0, so nothing lit by it goes fully dark.
void boss(const EnemyPen& p, int v, const Color& col, double phase) {
    const double g = std::sin(phase), r = p.r;
    const double pulse = 0.7 + 0.3 * std::sin(2 * phase);
    switch (v) {
    case 0: // pumpkin king in a nest of vines
        for (int k = 0; k < 6; ++k) {
            // Adding k puts each vine at a different point of its sway, so the six do not swing in
            // step.
            const double a = TAU * k / 6 + 0.15 * std::sin(phase + k);
            std::vector<V2> vine;
            for (int i = 0; i <= 4; ++i) {
                const double t = i / 4.0;
                // The bend is scaled by t, so it is nothing at the root and strongest at the tip,
                // 1.05 from the middle. The roots at 0.5 lie under the lantern painted next.
                vine.push_back(along(0.5 + 0.55 * t, a + 0.3 * t * std::sin(phase + 3 * t)));
            }
            p.polyline(vine, {0.25, 0.42, 0.15, 1}, 0.08 * r);
        }
        lantern(p, {0, 0}, 0.8, col, pulse);
        p.poly({{-0.4, -0.62}, {-0.45, -0.95}, {-0.22, -0.78}, {0, -1.05}, {0.22, -0.78}, {0.45, -0.95}, {0.4, -0.62}},
               {0.95, 0.78, 0.3, 1});
        p.disc({0, -0.82}, 0.06, {0.6, 0.2, 0.9, 1});
        return;
    case 1: { // vampire count in a bat-wing cape
        // Only the two outermost cape points use w, so the wing tips spread by 6 percent while the
        // rest of the cape holds still.
        const double w = 1 + 0.06 * g;
        p.poly({{0, -0.6},
                {1.0 * w, -0.2},
                {0.75, 0.15},
                {0.85, 0.55},
                {0.4, 0.4},
                {0, 0.95},
                {-0.4, 0.4},
                {-0.85, 0.55},
                {-0.75, 0.15},
                {-1.0 * w, -0.2}},
               col.darkened(0.3));
        p.poly({{0, -0.5}, {0.4, 0.3}, {0, 0.75}, {-0.4, 0.3}}, {0.65, 0.06, 0.12, 1});
        p.poly({{-0.5, -0.95}, {0, -0.45}, {0.5, -0.95}, {0.25, -0.4}, {-0.25, -0.4}}, {0.1, 0.02, 0.05, 1});
        p.disc({0, -0.62}, 0.26, {0.92, 0.9, 0.95, 1});
        p.poly({{-0.24, -0.72}, {0, -0.55}, {0.24, -0.72}, {0.22, -0.88}, {-0.22, -0.88}}, {0.08, 0.05, 0.08, 1});
        p.disc({-0.1, -0.62}, 0.05, {1.0, 0.1, 0.15, pulse});
        p.disc({0.1, -0.62}, 0.05, {1.0, 0.1, 0.15, pulse});
        return;
    }
    default: { // grand witch with three flying spell books
        const Color cover{0.45, 0.2, 0.15, 1};
        for (int k = 0; k < 3; ++k) {
            const double a = 0.8 * phase + TAU * k / 3;
            // Only the centre travels round the ellipse, so the books stay upright. They are
            // painted before the witch and pass behind her.
            const V2 c{0.95 * std::cos(a), 0.5 * std::sin(a)};
            p.rect(c.x - 0.14, c.y - 0.1, 0.28, 0.2, cover);
            p.rect(c.x - 0.12, c.y - 0.08, 0.24, 0.16, {0.9, 0.85, 0.7, 1});
            p.line(c + V2(0, -0.08), c + V2(0, 0.08), cover, 1.5);
        }
        p.poly({{0, -0.4}, {0.75, 0.9}, {-0.75, 0.9}}, col.darkened(0.25));
        p.poly({{0, -0.35}, {0.4, 0.85}, {-0.4, 0.85}}, col);
        p.disc({0, -0.45}, 0.3, {0.55, 0.82, 0.45, 1});
        p.disc({-0.1, -0.48}, 0.05, {1.0, 0.85, 0.2, 1});
        p.disc({0.1, -0.48}, 0.05, {1.0, 0.85, 0.2, 1});
        p.poly({{-0.7, -0.6}, {0.7, -0.6}, {0.35, -0.85}, {0.3, -1.35}, {-0.05, -1.05}, {-0.35, -0.85}},
               {0.1, 0.06, 0.14, 1});
        p.line({-0.32, -0.82}, {0.34, -0.82}, col.lightened(0.3).with_alpha(pulse), 3);
        return;
    }
    }
}

} // namespace

// The blend weight goes from 0.3 to 0.6 as flame goes from 0 to 1, so a stronger flame is more
// orange but neither end colour is reached.
Color candle(double flame) {
    return CANDLE.lerp({1.0, 0.5, 0.1, 1}, 0.3 + 0.3 * flame);
}

// Takes the centre and rad in canvas units, unlike the drawers above.
void pumpkin(Canvas& canvas, Vec2 centre, double rad, const Color& col, double flame, bool face) {
    const EnemyPen p{canvas, rad};
    // The pen multiplies by rad, so the centre is divided by it first and comes out where it was.
    // rad must not be zero.
    const V2 c = centre / rad;
    p.ngon(c, 1, 18, col.darkened(0.35), 0.82);
    // The side lobes reach 1.04 from the middle, just past the dark shell, and the shell shows
    // above and below them because they are only 0.71 high against 0.82.
    p.ngon(c + V2(-0.42, 0), 0.62, 14, col.lightened(-0.08), 1.15);
    p.ngon(c, 0.7, 14, col.lightened(0.05), 1.15);
    p.ngon(c + V2(0.42, 0), 0.62, 14, col.lightened(-0.08), 1.15);
    p.line(c + V2(0, -0.8), c + V2(0.15, -1.1), {0.3, 0.45, 0.15, 1}, 0.18 * rad);
    if (!face)
        return;
    const Color light = candle(flame);
    for (int s : {-1, 1}) {
        const V2 e = c + V2(0.32 * s, -0.18);
        p.poly({e + V2(-0.15, 0.1), e + V2(0, -0.16), e + V2(0.15, 0.1)}, light);
    }
    // The upper lip with three teeth hanging from it, then the grin's lower edge back from right to left.
    std::vector<V2> mouth;
    // Odd k drop from 0.22 to 0.32, which makes the teeth at k = 1, 3 and 5.
    for (int k = 0; k <= 6; ++k)
        mouth.push_back(c + V2(-0.45 + 0.15 * k, 0.22 + (k % 2 == 1 ? 0.1 : 0)));
    // The lower edge rises toward the corners: 0.46 in the middle, 0.41 at x = 0.45. Its smallest
    // value, 0.40, stays below the longest tooth on screen, so the outline does not cross itself.
    for (int k = 6; k >= 0; --k) {
        const double x = -0.45 + 0.15 * k;
        mouth.push_back(c + V2(x, 0.46 - 0.2 * std::fabs(x) + (k % 2 == 0 ? 0.04 : 0)));
    }
    p.poly(mouth, light);
}

// The family's drawers; variants past its campaigns draw its last look.
constexpr enemy_family::Drawers DRAWERS{fast, heavy, flyer, support, boss, 2};

void draw(Canvas& canvas, Role role, int variant, double r, const Color& col, double phase) {
    enemy_family::draw(DRAWERS, canvas, role, variant, r, col, phase);
}

// Once the name has become a role, this follows the same path as the overload above.
void draw(Canvas& canvas, std::string_view kind, int variant, double r, const Color& col, double phase) {
    draw(canvas, role_of(kind), variant, r, col, phase);
}

} // namespace halloween_art
