// HeroPortrait, the drawn faces: an elemental backdrop per hero and the four busts, in portrait units about the
// centre (x right, y down; the picture disc has radius 55.8).

#include <cmath>
#include <string_view>
#include <vector>

#include "ui/hero_portrait.h"
#include "ui/unit_pen.h"
#include "ui/widget_art.h"

namespace {

// Builds each hero from flat shapes painted back to front, so the order of the calls is what hides
// one part behind another. _backdrop() and _bust() choose by hero id, each with a last branch that
// takes whatever the named ones do not. Motion comes from t alone: nothing is stored between
// frames, and the same time gives the same picture. Symmetric parts are written once for the right
// side and mirrored by a factor of 1 or -1.
constexpr Color VOID_COLOR{0.01, 0.005, 0.015};

// 1 with the eyes open, 0.15 for 0.12 s every 4.3 s, offset by the length of the hero's id.
double blink(std::string_view hero, double t) {
    // "storm" has five letters, so its eyes first close at t = 3.6, where 3.6 + 5 is twice 4.3.
    // Ids of equal length, such as "storm" and "frost", blink together.
    return WidgetArt::wrap(t + static_cast<double>(hero.size()), 4.3) <= 0.12 ? 0.15 : 1.0;
}

// Points with x multiplied by side (1 right, −1 left), for the parts drawn once per side.
std::vector<Vec2> side_of(std::vector<Vec2> points, double side) {
    for (Vec2& p : points)
        p.x *= side;
    return points;
}

void storm_bust(const UnitPen& pen, const Color& col, double t, double b) {
    const Color rim = col.lightened(0.2);
    HeroPortrait::_shoulders(pen, 12, 22, {0.07, 0.09, 0.2});
    for (double s : {-1.0, 1.0}) {
        // Each plate is 10 high but only 6 below the last, so the lower, darker one overlaps the
        // one above.
        for (int k = 0; k < 3; ++k) {
            const double y = 20 + 6 * k, x0 = 16 + 3 * k, x1 = 42 + 2 * k;
            pen.poly(side_of({{x0, y}, {x1, y + 3}, {x1 - 2, y + 10}, {x0 + 1, y + 8}}, s),
                     Color{0.2, 0.24, 0.36}.darkened(0.15 * k));
        }
        pen.line({18 * s, 20}, {40 * s, 24}, rim, 1);
    }
    pen.poly({{0, -42}, {24, -6}, {26, 26}, {-26, 26}, {-24, -6}}, {0.09, 0.12, 0.26});
    // The near-black face goes over the hood, and the glowing eyes after it.
    pen.poly({{0, -26}, {12, -8}, {15, 16}, {-15, 16}, {-12, -8}}, VOID_COLOR);
    pen.line({0, -42}, {24, -6}, rim, 1.2);
    pen.line({24, -6}, {26, 26}, rim.with_alpha(0.7), 1);
    for (double s : {-1.0, 1.0}) {
        pen.glow({6 * s, -2}, 8, col.with_alpha(0.7));
        // b scales the eye's height about a fixed line: the outer edge is 3.2 high when open and
        // about 1.3 when shut, so a slit stays visible.
        pen.poly(side_of({{3, -2 - b}, {9, -3 - 1.2 * b}, {9, -2 + b}, {3, -1 + 0.5 * b}}, s), col.lightened(0.6));
    }
    // One flicker drives both the spark on the hood, shown only above 0.4, and the glow at the
    // staff's head, so they flash together.
    const double f = std::abs(std::sin(9 * t));
    if (f > 0.4)
        pen.polyline({{-10, -30}, {-4, -40}, {2, -34}}, col.lightened(0.6).with_alpha(f), 1.5);
    // The staff ends under the frame's inner edge rather than poking out below the ring.
    pen.line({36, 42.5}, {36, -30}, {0.25, 0.18, 0.12}, 3);
    pen.glow({36, -36}, 14, col.with_alpha(0.6 + 0.3 * f));
    pen.disc({36, -36}, 5.5, col.lightened(0.5));
    pen.disc({0, 26}, 4, col.lightened(0.3));
}

void frost_bust(const UnitPen& pen, const Color& col, double t, double b) {
    HeroPortrait::_shoulders(pen, 12, 24, {0.55, 0.7, 0.85});
    // Nine overlapping discs form the collar; the term in |x| lowers it from 24 in the middle to
    // 27.8 at the ends.
    for (int k = 0; k < 9; ++k) {
        const double x = -32 + 8 * k;
        pen.disc({x, 24 + 0.12 * std::abs(x)}, 6, {0.92, 0.95, 1.0});
    }
    for (double s : {-1.0, 1.0}) {
        for (int k = 0; k < 3; ++k) {
            const double x = 14 + 3 * k, y = -14 + 2 * k;
            // The sway is multiplied by s here and again in side_of(), which cancels the sign: the
            // hair on both sides swings the same way on screen instead of mirroring. Adding k
            // staggers the locks.
            const double tip_x = 16 + 3 * k + 1.5 * std::sin(1.5 * t + k) * s, tip_y = 30 + 4 * k;
            pen.poly(side_of({{x - 3, y},
                              {x + 3, y + 2},
                              {x + 5, (y + tip_y) / 2},
                              {tip_x, tip_y},
                              {x - 2, (y + tip_y) / 2 + 4}},
                             s),
                     Color{0.8, 0.86, 0.96}.darkened(0.12 * k));
        }
    }
    pen.poly({{17, 14}, {17, -12}, {0, -24}, {-17, -12}, {-17, 14}, {0, 20}}, {0.35, 0.5, 0.7});
    pen.poly({{12, 12}, {12, -8}, {0, -16}, {-12, -8}, {-12, 12}, {0, 16}}, VOID_COLOR);
    for (int k = 0; k < 7; ++k) {
        // d counts spikes from the middle one. The height falls from 16 at the centre to 5.5 at
        // the ends, while the foot drops from -20 to -15.5 to follow the brow.
        const double d = std::abs(k - 3), x = -15 + 5 * k, foot = -20 + 1.5 * d, h = 16 - 3.5 * d;
        pen.poly({{x - 2.5, foot}, {x + 2.5, foot}, {x, foot - h}}, {0.75, 0.95, 1.0});
    }
    pen.glow({0, -34}, 10, col.with_alpha(0.5));
    pen.disc({0, -22}, 2.6, {1, 1, 1});
    for (double s : {-1.0, 1.0}) {
        pen.glow({5 * s, 0}, 8, col.with_alpha(0.7));
        pen.poly(side_of({{2.5, -0.8 * b}, {8, -1 - b}, {8, 0.8 * b}, {2.5, 1}}, s), {0.85, 1, 1});
    }
    pen.line({17, -12}, {17, 14}, col.lightened(0.2), 1);
}

// Takes neither the portrait colour nor the blink: this bust keeps its own fire colours in every
// outfit, and its visor does not close.
void pyro_bust(const UnitPen& pen, double t) {
    HeroPortrait::_shoulders(pen, 14, 20, {0.1, 0.05, 0.05});
    const Color plate{0.16, 0.07, 0.06};
    for (double s : {-1.0, 1.0}) {
        pen.poly(side_of({{14, 18}, {44, 20}, {48, 32}, {18, 30}}, s), plate);
        pen.poly(side_of({{27, 19.2}, {36, 19.7}, {40, 2}}, s), plate);
        pen.poly(side_of({{38, 19.8}, {46, 22}, {52, 8}}, s), plate);
    }
    // A pulse from 0.2 to 1 shared by the cracks and the visor's glow, so all the heat rises and
    // falls together.
    const double L = 0.6 + 0.4 * std::sin(3 * t);
    const Color lava{1, 0.45 + 0.2 * L, 0.1};
    pen.line({-8, 30}, {-14, 40}, lava, 1.4);
    pen.line({-14, 40}, {-10, 50}, lava, 1);
    pen.line({10, 28}, {16, 38}, lava, 1.4);
    pen.line({28, 26}, {34, 30}, lava, 1);
    // The horns are painted before the helmet, which then covers their roots.
    for (double s : {-1.0, 1.0})
        pen.poly(side_of({{12, -18}, {14, -24}, {20, -33}, {26, -42}, {32, -50}, {28, -39}, {22, -28}, {16, -19}}, s),
                 {0.62, 0.55, 0.45});
    pen.poly({{0, 24}, {17, 18}, {18, -14}, {10, -26}, {-10, -26}, {-18, -14}, {-17, 18}}, {0.14, 0.08, 0.07});
    const Color rim{1, 0.55, 0.3};
    pen.line({10, -26}, {18, -14}, rim, 1.2);
    pen.line({18, -14}, {17, 18}, rim.with_alpha(0.7), 1);
    pen.glow({0, -2}, 16, {1, 0.45, 0.1, 0.5 * L + 0.2});
    pen.poly({{-13, -6}, {13, -6}, {13, -1}, {-13, -1}}, {1, 0.55, 0.15});
    pen.rect(-2, -1, 4, 15, {1, 0.45, 0.1, 0.85});
    // Writing 8.0 makes the expression a double; a plain int made from k would be a narrowing
    // conversion inside the braces.
    for (int k = 0; k < 3; ++k)
        pen.disc({-8.0 + 8 * k, 8}, 1, {0.05, 0.02, 0.02});
}

void guardian_bust(const UnitPen& pen, const Color& col, double t, double b) {
    // The halo is drawn first so that the helmet stands in front of it.
    pen.circle({0, -10}, 26, col.with_alpha(0.55 + 0.25 * std::sin(2 * t)), 2.5);
    pen.glow({0, -10}, 30, col.with_alpha(0.25));
    HeroPortrait::_shoulders(pen, 12, 22, {0.45, 0.06, 0.08});
    pen.rect(-10, 26, 20, 30, {0.85, 0.82, 0.75});
    pen.rect(-2, 30, 4, 20, {0.6, 0.08, 0.1});
    pen.rect(-7, 36, 14, 3, {0.6, 0.08, 0.1});
    for (double s : {-1.0, 1.0}) {
        pen.poly(side_of({{12, 18}, {40, 18}, {46, 30}, {16, 30}}, s), {0.7, 0.55, 0.25});
        pen.line({12 * s, 18}, {40 * s, 18}, {1, 0.9, 0.6}, 1.2);
    }
    // Only the plume's two upper points move with w. Its foot stays put and is covered by the
    // helmet painted next.
    const double w = 2 * std::sin(2 * t);
    pen.poly({{-3, -28}, {5, -26}, {16 + w, -42}, {6 + w, -46}}, {0.7, 0.08, 0.1});
    pen.poly({{0, 22}, {16, 18}, {17, -14}, {8, -28}, {-8, -28}, {-17, -14}, {-16, 18}}, {0.66, 0.54, 0.3});
    pen.line({8, -28}, {17, -14}, {1, 0.92, 0.65}, 1.2);
    pen.line({0, -28}, {0, 20}, {0.45, 0.34, 0.15}, 1.5);
    pen.glow({0, -4}, 14, col.with_alpha(0.55));
    pen.rect(-13, -6, 26, 4, VOID_COLOR);
    pen.rect(-1.8, -2, 3.6, 14, VOID_COLOR);
    // Here b is the alpha, not a height: a blink dims the glints in the eye slit to 0.15 rather
    // than narrowing them.
    for (double s : {-1.0, 1.0})
        pen.line({4 * s, -5}, {10 * s, -3}, {1, 0.95, 0.7, b}, 1.6);
}

} // namespace

void HeroPortrait::_shoulders(const UnitPen& pen, double n, double s, const Color& color) {
    // The points go round the outline in order: neck, right shoulder, bottom arc, left shoulder.
    // With y pointing down, the angles around PI / 2 lie at the bottom, and rising from a0 to a1
    // runs from right to left, joining the two sides.
    std::vector<Vec2> pts = {{-n, s - 14}, {n, s - 14}, {30, s}, {44, s + 14}};
    const double a0 = PI / 2 - 0.95, a1 = PI / 2 + 0.95;
    for (int i = 0; i < 13; ++i)
        pts.push_back(Vec2::from_angle(a0 + (a1 - a0) * i / 12) * 53);
    pts.push_back({-44, s + 14});
    pts.push_back({-30, s});
    pen.poly(pts, color);
}

void HeroPortrait::_backdrop(const UnitPen& pen, std::string_view hero, double rho, const Color& col, double t) {
    if (hero == "storm") {
        for (int k = 0; k < 3; ++k) {
            const double a = -PI / 2 + 0.9 * (k - 1);
            // The phase of 2.1 per bolt makes the three flash at different moments. f stays at 0.3
            // or more, so a bolt dims without vanishing.
            const double f = 0.3 + 0.7 * std::abs(std::sin(6 * t + 2.1 * k));
            const Vec2 d = Vec2::from_angle(a);
            pen.line(d * (0.5 * rho), d * (0.95 * rho), col.lightened(0.4).with_alpha(0.4 * f), 2);
        }
    } else if (hero == "frost") {
        for (int k = 0; k < 10; ++k) {
            const double a = 0.25 * t + TAU * k / 10;
            // frac(0.37 * k) scatters the flakes between 0.55 and 0.9 of rho without a random
            // source, so each keeps its distance from frame to frame. For k = 3 it is 0.11, giving
            // about 0.59.
            const Vec2 at = Vec2::from_angle(a) * (rho * (0.55 + 0.35 * WidgetArt::frac(0.37 * k)));
            const double half = 2 + k % 3;
            // Three lines through the centre, 60° apart, make six arms. The 2 * a turns the flake
            // about itself at twice the speed of its orbit.
            for (int j = 0; j < 3; ++j) {
                const Vec2 d = Vec2::from_angle(2 * a + j * PI / 3) * half;
                pen.line(at - d, at + d, col.lightened(0.5).with_alpha(0.45), 1);
            }
        }
    } else if (hero == "pyro") {
        for (int k = 0; k < 12; ++k) {
            // Each ember climbs from y = 50 to -50 in two seconds. Its alpha has reached 0 by the
            // top, so the jump back to the start is not seen, and the step of 0.083, about a
            // twelfth, spreads the embers evenly over the climb.
            const double f = WidgetArt::frac(0.5 * t + 0.083 * k);
            pen.disc({40 * std::sin(2.3 * k) + 5 * std::sin(2 * t + k), 50 - 100 * f}, 1.8 - f,
                     {1, 0.55 + 0.3 * f, 0.15, 0.8 * (1 - f)});
        }
    } else {
        for (int k = 0; k < 12; ++k) {
            // Twelve slowly turning rays, each a thin triangle with its base at a quarter of rho
            // and its point near the rim.
            const double a = 0.2 * t + TAU * k / 12;
            pen.poly({Vec2::from_angle(a - 0.05) * (0.25 * rho), Vec2::from_angle(a) * (0.95 * rho),
                      Vec2::from_angle(a + 0.05) * (0.25 * rho)},
                     col.with_alpha(0.08));
        }
    }
}

void HeroPortrait::_bust(const UnitPen& pen, std::string_view hero, const Color& col, double t) {
    const double b = blink(hero, t);
    if (hero == "storm")
        storm_bust(pen, col, t, b);
    else if (hero == "frost")
        frost_bust(pen, col, t, b);
    else if (hero == "pyro")
        pyro_bust(pen, t);
    else
        guardian_bust(pen, col, t, b);
}
