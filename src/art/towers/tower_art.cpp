// TowerArt: the theme's palette, the base every tower stands on, the body of each kind, the separate parts the tower
// animates on its own (crystal, shard, mortar tube, eye, aura ring), and the turrets and caps. One drawing function
// per kind, each registered in its table; the strokes they share are the small helpers at the top.

#include "art/towers/tower_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace {

// One row of theme metals. TowerTheme::named copies a row into the theme it builds, so the drawing
// functions below read the metals from the theme and not from this table.
struct Palette {
    std::string_view theme;
    // In the themes listed in PALETTE_SKINS, gold is also the colour that TowerTheme::tint blends
    // tower colours toward, so changing it in such a row shifts the towers' own colours as well as
    // their trims.
    Color gold, gold_dark, steel, steel_dark;
};

// Gold and steel by theme; the first row stands for every name not listed.
constexpr std::array<Palette, 10> PALETTES = {{
    {"classic", {1.0, 0.8, 0.32}, {0.6, 0.4, 0.12}, {0.58, 0.6, 0.66}, {0.24, 0.24, 0.28}},
    {"modern", {0.4, 0.95, 1.0}, {0.08, 0.42, 0.58}, {0.82, 0.86, 0.93}, {0.13, 0.15, 0.2}},
    {"halloween", {1.0, 0.56, 0.14}, {0.48, 0.18, 0.05}, {0.8, 0.76, 0.68}, {0.18, 0.11, 0.2}},
    {"sakura", {1.0, 0.7, 0.84}, {0.62, 0.16, 0.24}, {0.95, 0.9, 0.84}, {0.36, 0.12, 0.12}},
    {"blood", {0.95, 0.22, 0.25}, {0.42, 0.04, 0.08}, {0.32, 0.26, 0.3}, {0.1, 0.06, 0.08}},
    {"void", {0.78, 0.5, 1.0}, {0.26, 0.08, 0.42}, {0.38, 0.32, 0.5}, {0.08, 0.05, 0.13}},
    {"holy", {1.0, 0.93, 0.62}, {0.72, 0.52, 0.18}, {0.98, 0.97, 0.93}, {0.55, 0.53, 0.6}},
    {"obsidian", {1.0, 0.52, 0.16}, {0.38, 0.1, 0.03}, {0.24, 0.22, 0.27}, {0.05, 0.04, 0.06}},
    {"jade", {0.45, 0.95, 0.72}, {0.08, 0.38, 0.26}, {0.88, 0.92, 0.84}, {0.24, 0.32, 0.28}},
    {"frost", {0.7, 0.92, 1.0}, {0.25, 0.45, 0.65}, {0.86, 0.92, 0.98}, {0.32, 0.4, 0.52}},
}};

// How far tint() moves a tower's colour toward the theme's gold: a channel of 0.2 against a gold
// of 1.0 becomes 0.2 + 0.45 · 0.8 = 0.56. Part of the original colour survives, so kinds stay
// distinguishable within one skin.
constexpr double PALETTE_TINT = 0.45;

// ---- shared strokes (all antialiased) ---------------------------------------------------------------------------

void fill(Canvas& c, const std::vector<Vec2>& points, const Color& color) {
    c.draw_polygon(points, color, true);
}

// For closed shapes, whose corners are passed once each. Open strokes such as the bow, the branch
// and the cobweb arcs call draw_polyline directly instead.
void outline(Canvas& c, const std::vector<Vec2>& points, double width, const Color& color) {
    c.draw_polyline(points, color, width, true, LineStyle(LineJoint::Round, LineCap::None, LineCap::None, true));
}

void disc(Canvas& c, Vec2 at, double r, const Color& color) {
    c.draw_circle(at, r, color, true, 1, true);
}

// A full circle outline through points + 1 points.
void ring(Canvas& c, Vec2 at, double r, int points, double width, const Color& color) {
    // The arc's first and last points coincide at angle 0 and TAU, hence the extra point: 20 asked
    // for means 21 points and 20 segments of 18° each.
    c.draw_arc(at, r, 0, TAU, points + 1, color, width, true);
}

void line(Canvas& c, Vec2 a, Vec2 b, double width, const Color& color) {
    c.draw_line(a, b, color, width, true);
}

void rect(Canvas& c, const Rect2& r, const Color& color) {
    c.draw_rect(r, color, true, 1, true);
}

// A rectangle along the aim: w long from x, h across, centred on the aim line at y.
void bar(Canvas& c, double x, double w, double h, const Color& color, double y = 0) {
    // y is the centre line and not the top edge: x 4, w 28, h 4 at y −7 covers x 4 to 32 and y −9
    // to −5. The default y of 0 keeps the bar symmetric about the aim.
    rect(c, Rect2(x, y - h / 2, w, h), color);
}
// 22.5°, half the 45° between an octagon's corners, so the turn puts edge middles where the
// corners would otherwise be.
constexpr double OCTAGON_TURN = PI / 8;
const Color BLACK{0, 0, 0, 1};
const Color WHITE{1, 1, 1, 1};

// The plinth's four layers by theme: shadow alpha, then side, top and inner colours.
struct BaseColors {
    double shadow;
    Color side, top, inner;
};

// The first matching theme wins, in the same order in which draw_base picks its trims. The tower's
// own colour plays no part here, and the level matters in the last case alone.
BaseColors base_colors(const TowerTheme& t, int level) {
    if (t.modern)
        return {0.5, {0.08, 0.09, 0.12}, {0.2, 0.23, 0.29}, {0.27, 0.31, 0.38}};
    if (t.halloween)
        return {0.5, {0.09, 0.06, 0.1}, {0.2, 0.14, 0.22}, {0.27, 0.2, 0.29}};
    if (t.sakura)
        return {0.45, {0.28, 0.08, 0.08}, {0.62, 0.16, 0.14}, {0.3, 0.2, 0.2}};
    // From level 3 an untinted theme swaps its top for a fixed colour. A palette skin keeps
    // base_top at all levels, because named() mixed that colour from the skin's own metals.
    Color top = level >= 3 && t.tint_amount == 0 ? Color{0.3, 0.25, 0.28} : t.base_top;
    return {0.5, t.base_dark, top, t.base_inner};
}

// A point of the flattened footprint's diagonal θ at distance d: (cos θ, 0.68·sin θ)·d.
Vec2 diagonal(double deg, double d) {
    // Because y points down the screen, angles grow clockwise and 45° is the lower right: at
    // distance 41 it gives about (29.0, 19.7).
    double a = deg * PI / 180;
    return Vec2(std::cos(a), 0.68 * std::sin(a)) * d;
}

// A triangle from root to tip along a diagonal, `width`·|direction| wide at the root; the half turned toward the
// light drawn in `lit`.
void spike(Canvas& c, double deg, double root, double tip, double width, const Color& dark, const Color& lit) {
    Vec2 a = diagonal(deg, root), b = diagonal(deg, tip);
    Vec2 dir = diagonal(deg, 1);
    // Multiplying by the direction's length foreshortens the root along with the flattened
    // footprint. At 45° that length is about 0.86, so a width of 10 gives a half-width of about
    // 4.3.
    Vec2 side = Vec2(-dir.y, dir.x).normalized() * (width * dir.length() / 2);
    // The full triangle goes down in dark and the lit half then covers one side of it, so the
    // order matters. Passing one colour for both, as the modern base does, gives a flat spike.
    fill(c, {a + side, b, a - side}, dark);
    fill(c, {a, b, a - side}, lit);
}

// A diamond with half-diagonal h.
std::vector<Vec2> diamond(Vec2 at, double h) {
    return {at + Vec2(0, -h), at + Vec2(h, 0), at + Vec2(0, h), at + Vec2(-h, 0)};
}

// The right, bottom, left and top points of the ellipse a × b.
std::array<Vec2, 4> compass(double a, double b) {
    // With b about 0.68·a the four points follow the flattening of the plinth's top; the trims
    // pass 27 × 18.4 and 27.5 × 18.7 for that reason.
    return {Vec2(a, 0), Vec2(0, b), Vec2(-a, 0), Vec2(0, -b)};
}

// ---- bases by theme --------------------------------------------------------------------------------------------

void standard_trims(Canvas& c, const TowerTheme& t, const Color& col, int level, const std::vector<Vec2>& top,
                    const std::vector<Vec2>& inner) {
    // Also takes levels below 1. The three looks replace one another here, unlike the themed trims
    // below, which add ornaments as the level rises.
    if (level <= 1) {
        // A tint above 0 marks a palette skin, whose first level already shows a gold rim; the
        // untinted themes show the tower's colour there instead.
        if (t.tint_amount > 0)
            outline(c, top, 2.5, t.gold.with_alpha(0.8));
        else
            outline(c, top, 2, col.with_alpha(0.55));
        return;
    }
    if (level == 2) {
        outline(c, top, 3, t.steel);
        outline(c, inner, 2, col.with_alpha(0.7));
        for (const Vec2& corner : top)
            disc(c, corner, 2.2, t.steel.lightened(0.35));
        // At distance 27 the studs sit on the ledge between the inner panel (radius 24) and the
        // rim (radius 31).
        for (const Vec2& p : compass(27, 18.4))
            disc(c, p, 2.6, col.lightened(0.35));
        return;
    }
    // The 2-wide gold over the 4-wide dark line leaves a dark border of 1 on either side, so the
    // dark one has to be drawn first. Levels above 3 get this look too.
    outline(c, top, 4, t.gold_dark);
    outline(c, top, 2, t.gold);
    outline(c, Art::polygon({0, -2}, 20, 16, 0, 0.66), 1.5, col.lightened(0.4).with_alpha(0.9));
    outline(c, inner, 2, col.with_alpha(0.85));
    for (const Vec2& p : compass(27.5, 18.7)) {
        fill(c, diamond(p, 4), t.gold);
        fill(c, diamond(p, 2.5), col.lightened(0.45));
    }
}

void modern_trims(Canvas& c, const TowerTheme& t, const Color& col, int level, const std::vector<Vec2>& top) {
    // Radius 27 runs this coloured band along the ledge between the inner hexagon (24) and the top
    // one (32).
    outline(c, Art::polygon({0, -1}, 27, 6, 0, 0.67), 2, col.lightened(0.3).with_alpha(level >= 2 ? 0.85 : 0.6));
    outline(c, top, 2, level >= 2 ? t.steel : Color{0.4, 0.45, 0.52});
    // Seams across the front, from the inner panel's edge to the rim (both hexagons' edge middles).
    const double apothem = std::cos(PI / 6);
    // Just the three edges facing the viewer get a seam, since with y pointing down 30°, 90° and
    // 150° all lie in the lower half.
    for (double deg : {30.0, 90.0, 150.0}) {
        Vec2 d = Vec2::from_angle(deg * PI / 180);
        // The numbers repeat the hexagons of draw_base: −2, 24 and 0.66 are the inner panel, 32
        // (31 plus the modern grow of 1) and 0.68 the top. Change them together or the seams miss
        // the edges. The 90° seam runs from y ≈ 11.7 to y ≈ 18.9.
        Vec2 from = Vec2(0, -2) + Vec2(d.x, 0.66 * d.y) * (24 * apothem);
        Vec2 to = Vec2(d.x, 0.68 * d.y) * (32 * apothem);
        line(c, from, to, 1.5, {0.1, 0.12, 0.16});
    }
    if (level >= 2)
        for (const Vec2& corner : top)
            disc(c, corner, 2, col.lightened(0.5));
    if (level >= 3)
        outline(c, Art::polygon({0, -2}, 19, 24, 0, 0.66), 1.5, t.gold.with_alpha(0.9));
}

void candle(Canvas& c, Vec2 foot) {
    // foot is the middle of the candle's bottom edge, and the candle grows upward from it: wax to
    // 10 above, flame tip to 17.5 above.
    Rect2 wax(foot.x - 2.5, foot.y - 10, 5, 10);
    rect(c, wax, {0.92, 0.88, 0.78});
    rect(c, Rect2(wax.position, {1.6, 10}), {1.0, 0.97, 0.9});
    // A drop of flame, 5 wide and 7 tall, with a brighter heart.
    Vec2 base(foot.x, foot.y - 10.5);
    fill(c,
         {base + Vec2(0, -7), base + Vec2(2.5, -2.5), base + Vec2(1.6, 0), base + Vec2(-1.6, 0),
          base + Vec2(-2.5, -2.5)},
         {1.0, 0.75, 0.25});
    fill(c, {base + Vec2(0, -4.5), base + Vec2(1.2, -1.5), base + Vec2(0, -0.5), base + Vec2(-1.2, -1.5)},
         {1.0, 0.95, 0.7});
}

void jack_o_lantern(Canvas& c, Vec2 at) {
    const Color face{1.0, 0.9, 0.4};
    // The stem starts inside the pumpkin, whose half height is 7 · 0.8 = 5.6, and is drawn before
    // it, so the body hides its lower end.
    line(c, at + Vec2(0, -5), at + Vec2(1.5, -8.5), 2, {0.3, 0.45, 0.15});
    fill(c, Art::polygon(at, 7, 12, 0, 0.8), {0.95, 0.5, 0.12});
    // Ribs: a darker lobe on each side.
    fill(c, Art::polygon(at + Vec2(-3.6, 0), 3.2, 10, 0, 1.5), Color{0.95, 0.5, 0.12}.darkened(0.18));
    fill(c, Art::polygon(at + Vec2(3.6, 0), 3.2, 10, 0, 1.5), Color{0.95, 0.5, 0.12}.darkened(0.18));
    // The face goes on after the ribs, which would otherwise paint over its outer parts.
    fill(c, {at + Vec2(-4, -0.5), at + Vec2(-2.5, -3), at + Vec2(-1, -0.5)}, face);
    fill(c, {at + Vec2(1, -0.5), at + Vec2(2.5, -3), at + Vec2(4, -0.5)}, face);
    c.draw_polyline({at + Vec2(-3.5, 1.8), at + Vec2(-1.5, 3), at + Vec2(0, 2), at + Vec2(1.5, 3), at + Vec2(3.5, 1.8)},
                    face, 1.3, true);
}

void halloween_trims(Canvas& c, const TowerTheme& t, const Color& col, int level, const std::vector<Vec2>& top,
                     const std::vector<Vec2>& inner) {
    // Unlike standard_trims this builds up: the rim, inner line and cobweb are there at any level,
    // candles join at 2 and pumpkins at 3.
    if (level >= 2)
        outline(c, top, 3, t.gold);
    else
        outline(c, top, 2, t.gold.with_alpha(0.75));
    outline(c, inner, 1.5, col.with_alpha(0.6));
    // A cobweb in the left corner: threads fanning inward and arcs across them.
    const Vec2 corner = top[3];
    const Color thread{0.85, 0.85, 0.9, 0.55};
    // The four threads leave the corner at −0.3, 0.15, 0.6 and 1.05 radians, which points them
    // right and mostly downward, onto the plinth.
    for (int k = 0; k < 4; ++k)
        line(c, corner, corner + Vec2::from_angle(-0.3 + 0.45 * k) * 14, 1, thread);
    for (double r : {5.0, 9.0, 13.0}) {
        std::vector<Vec2> arc;
        // The six points span the same fan as the threads: i = 0 gives −0.3 and i = 5 gives −0.3 +
        // 1.35 = 1.05, so the arcs end on the outermost threads. The largest radius, 13, stays
        // inside the thread length of 14.
        for (int i = 0; i < 6; ++i)
            arc.push_back(corner + Vec2::from_angle(-0.3 + 1.35 * i / 5) * r);
        c.draw_polyline(arc, {0.85, 0.85, 0.9, 0.45}, 1, true);
    }
    if (level >= 2) {
        candle(c, {-22, -2});
        candle(c, {22, -2});
    }
    if (level >= 3) {
        jack_o_lantern(c, {-14, 16});
        jack_o_lantern(c, {14, 16});
    }
}

void paper_lantern(Canvas& c, Vec2 at) {
    const Color dark{0.12, 0.06, 0.06};
    // The cord ends where the body begins: radius 5 stretched by 1.3 reaches 6.5 above and below
    // the centre, which is also where the two dark end caps sit.
    line(c, at + Vec2(0, -11.5), at + Vec2(0, -6.5), 1, dark);
    fill(c, Art::polygon(at, 5, 12, 0, 1.3), {0.95, 0.28, 0.2});
    fill(c, Art::polygon(at + Vec2(-1, -1), 2.8, 12, 0, 1.3), {1.0, 0.75, 0.45});
    rect(c, Rect2(at.x - 3, at.y - 6.5 - 0.8, 6, 1.6), dark);
    rect(c, Rect2(at.x - 3, at.y + 6.5 - 0.8, 6, 1.6), dark);
}

void sakura_trims(Canvas& c, const TowerTheme& t, const Color& col, int level, const std::vector<Vec2>& top,
                  const std::vector<Vec2>& inner) {
    if (level >= 2)
        outline(c, top, 3, t.gold);
    else
        outline(c, top, 2, t.gold.with_alpha(0.8));
    outline(c, inner, 1.5, col.with_alpha(0.55));
    // One small blossom toward each corner of the octagon, whose corners lie at 22.5° plus
    // multiples of 45°. The 27.5 × 18.7 ellipse keeps them on the ledge inside the rim.
    for (int k = 0; k < 8; ++k) {
        double a = (22.5 + 45 * k) * PI / 180;
        TowerArt::blossom(c, {27.5 * std::cos(a), 18.7 * std::sin(a)}, 2.4, {1.0, 0.85, 0.9, 0.75}, a);
    }
    if (level >= 2)
        for (int k = 0; k < 4; ++k) {
            // The larger gold blossoms take the four compass directions, which fall between the
            // small ones.
            double a = k * PI / 2;
            TowerArt::blossom(c, {29 * std::cos(a), 20 * std::sin(a)}, 4.6, t.gold, a + 0.3);
        }
    if (level >= 3) {
        std::vector<Vec2> branch;
        // Nine points from 18° to 162° on an ellipse centred at (0, 2). i = 4 gives 90° and the
        // point (0, 25), so the branch sweeps around the front of the plinth from right to left.
        for (int i = 0; i < 9; ++i) {
            double a = (18 + 144.0 * i / 8) * PI / 180;
            branch.push_back({33 * std::cos(a), 2 + 23 * std::sin(a)});
        }
        c.draw_polyline(branch, {0.3, 0.17, 0.14}, 3, true,
                        LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
        // The blossoms sit on branch points 1, 3, 5 and 7, leaving both ends bare; the index stays
        // inside the nine points only while j is below 4. The same odd number, taken as radians,
        // turns each pair differently.
        for (int j = 0; j < 4; ++j) {
            Vec2 p = branch[static_cast<size_t>(1 + 2 * j)];
            double turn = 1 + 2 * j;
            TowerArt::blossom(c, p, 5, {1.0, 0.78, 0.88}, turn);
            TowerArt::blossom(c, p + Vec2(3, -3), 3, {1.0, 0.93, 0.96}, turn + 1);
        }
        paper_lantern(c, {-24, -10});
        paper_lantern(c, {24, -10});
    }
}

// ---- bodies by kind ---------------------------------------------------------------------------------------------

void archer_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    // The wings come before the body because their inner corners at x ±10 lie within the disc of
    // radius 13, which then hides the joints.
    if (level >= 3)
        for (double s : {-1.0, 1.0}) {
            // Mirrors a point for the side being drawn, so one set of coordinates serves left (s =
            // −1) and right (s = 1).
            auto m = [s](double x, double y) { return Vec2(s * x, y); };
            fill(c, {m(10, -20), m(28, -22), m(22, -14), m(27, -5), m(10, -6)}, t.gold_dark);
            line(c, m(12, -13), m(26, -20), 1.5, t.gold);
            line(c, m(12, -9), m(24, -6), 1.2, t.gold);
        }
    // The centre (0, −14) is the one archer_cap uses, so the cap lands in the middle of this disc;
    // move both together.
    disc(c, {0, -14}, 13, col.darkened(0.45));
    disc(c, {-3, -17}, 6, col.darkened(0.3).with_alpha(0.6));
    if (level >= 2)
        ring(c, {0, -14}, 13, 20, 2, t.trim(level));
}

void cannon_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    // The same centre as the dome in cannon_cap, whose radius of 15 leaves a dark border of 4
    // around it.
    disc(c, {0, -12}, 19, col.darkened(0.5));
    if (level < 2)
        return;
    ring(c, {0, -12}, 19, 24, 2.5, t.trim(level));
    const Color rivet = level >= 3 ? t.gold : t.steel.lightened(0.3);
    // Six rivets 60° apart, centred on the ring's own radius of 19 so that they sit on the line.
    for (int k = 0; k < 6; ++k)
        disc(c, Vec2(0, -12) + Vec2::from_angle(k * PI / 3) * 19, 1.8, rivet);
}

// An ice spike standing on foot, its left half lit and its right half in shade.
void ice_spike(Canvas& c, Vec2 foot, double w, double h, const Color& lit, const Color& shade) {
    // Both halves share the edge from the tip to a point 2 below the foot, which makes the bottom
    // a shallow V and gives the spike a front edge.
    fill(c, {foot + Vec2(-w / 2, 0), foot + Vec2(0, -h), foot + Vec2(0, 2)}, lit);
    fill(c, {foot + Vec2(0, 2), foot + Vec2(0, -h), foot + Vec2(w / 2, 0)}, shade);
}

void frost_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    std::vector<Vec2> hex = Art::polygon({0, -4}, 12, 6, 0, 0.5);
    fill(c, hex, col.darkened(0.55));
    outline(c, hex, 1, col.darkened(0.25).with_alpha(0.8));
    // The side spikes stand at y −2 and the level 3 ones at y 8, lower on the screen, so drawing
    // the latter second puts them in front.
    if (level >= 2)
        for (double x : {-16.0, 16.0})
            ice_spike(c, {x, -2}, 6, 16, col.lightened(0.2), col.darkened(0.25));
    if (level >= 3) {
        for (double x : {-9.0, 9.0})
            ice_spike(c, {x, 8}, 5, 12, col.lightened(0.45), col.lightened(0.2));
        // Flattened like the hexagon it rings.
        outline(c, Art::polygon({0, -4}, 13, 20, 0, 0.5), 2, t.gold);
    }
}

void lightning_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    // The rods are drawn before the mast and coils, so anything that reaches them covers them.
    if (level >= 3)
        for (double x : {-20.0, 20.0}) {
            line(c, {x, 2}, {x, -24}, 4, t.steel_dark);
            line(c, {x, 2}, {x, -24}, 1.5, t.gold_dark);
            disc(c, {x, -24}, 4, col.lightened(0.35));
            disc(c, {x, -24}, 2, WHITE);
        }
    const Color mast{0.3, 0.27, 0.35};
    rect(c, Rect2(-6, -38, 12, 36), mast);
    rect(c, Rect2(-6, -38, 3, 36), mast.lightened(0.15));
    // The coil count feeds coil_y and coil_radius, which place and size coil k out of n, so all
    // the coils are laid out again when the fourth joins at level 2.
    const int n = level >= 2 ? 4 : 3;
    for (int k = 0; k < n; ++k) {
        Vec2 at(0, TowerArt::coil_y(k, n));
        double r = TowerArt::coil_radius(k, n);
        // The cast keeps k / n from being an integer division, which would give 0 for every coil.
        // At level 3 the four coils blend 0, 0.25, 0.5 and 0.75 of the way to gold; below that,
        // coil 3 is darkened by 0.3 − 0.24 = 0.06, still above zero.
        Color fill_col = level >= 3 ? t.gold_dark.lerp(t.gold, double(k) / n) : col.darkened(0.3 - 0.08 * k);
        fill(c, Art::polygon(at, r, 10, 0, 0.35), fill_col);
        ring(c, at, r, 16, 1.5, level >= 3 ? t.gold.lightened(0.3) : col.lightened(0.2));
    }
    if (level >= 2)
        rect(c, Rect2(-7, -40, 14, 4), t.trim(level));
}

void curse_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    const Color dark = level >= 3 ? Color{0.16, 0.06, 0.1} : Color{0.2, 0.1, 0.13};
    // The horns go first; their inner root at (±5, −41) lies inside the obelisk, which is painted
    // over it.
    if (level >= 3)
        for (double s : {-1.0, 1.0}) {
            auto m = [s](double x, double y) { return Vec2(s * x, y); };
            fill(c, {m(5, -41), m(11, -39), m(16, -46), m(14, -54), m(11, -46)}, t.gold_dark);
            line(c, m(10, -41), m(14, -52), 1.2, t.gold);
        }
    fill(c, {{-14, 6}, {-9, -40}, {0, -50}, {9, -40}, {14, 6}}, dark);
    // Repaints the right half up to the centre line x = 0 in a lighter tone, which turns the flat
    // outline into two faces with an edge between them.
    fill(c, {{0, 6}, {0, -50}, {9, -40}, {14, 6}}, dark.lightened(0.12));
    if (level >= 2) {
        const Color rune = col.lightened(0.35).with_alpha(0.9);
        // Three signs 9 apart, each a slanted stroke and an upright one, both narrow enough to
        // stay on the obelisk, which is at least 9 wide to either side at these heights.
        for (double y : {-6.0, -15.0, -24.0}) {
            line(c, {-3.5, y + 3}, {0.5, y - 3}, 1.5, rune);
            line(c, {2.5, y - 3.5}, {2.5, y + 3.5}, 1.5, rune);
        }
        c.draw_polyline({{-9, -40}, {0, -50}, {9, -40}}, col.with_alpha(0.8), 1.5, true);
    }
    if (level >= 3) {
        fill(c, {{-2.5, -49}, {0, -60}, {2.5, -49}}, t.gold);
        disc(c, {0, -52}, 2.5, col.lightened(0.5));
    }
}

void gatling_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    disc(c, {0, -14}, 14, col.darkened(0.5));
    if (level < 2)
        return;
    const Rect2 box(-24, -12, 10, 16);
    rect(c, box, t.steel_dark);
    rect(c, Rect2(-23, -12, 8, 5), t.steel);
    if (level >= 3) {
        c.draw_rect(box, t.gold, false, 1.5, true);
        // The four slots lie 2.2 apart, from x −22.75 to −14.65, which keeps them inside the box
        // (x −24 to −14).
        for (int k = 0; k < 4; ++k)
            rect(c, Rect2(-22 + 2.2 * k - 0.75, -7, 1.5, 6), t.gold);
    }
}

void sniper_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    std::vector<Vec2> hex = Art::polygon({0, -16}, 13, 6);
    fill(c, hex, col.darkened(0.5));
    fill(c, Art::polygon({0, -16}, 8, 6), col.darkened(0.38));
    if (level >= 2)
        outline(c, hex, 2, t.trim(level));
    // The studs sit 17 from the centre, clear of the hexagon's radius of 13, and 120° apart
    // starting from the top.
    if (level >= 3)
        for (double deg : {-90.0, 30.0, 150.0})
            disc(c, Vec2(0, -16) + Vec2::from_angle(deg * PI / 180) * 17, 2.5, col.lightened(0.4));
}

void flame_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    const int tanks = level >= 2 ? 2 : 1;
    // The back tank first.
    for (int k = tanks - 1; k >= 0; --k) {
        // Tank 0 spans x −24 to −12 from y −24, tank 1 x −33 to −21 from y −20. They overlap by 3,
        // which is why the loop runs downward and paints the nearer tank last.
        const double x = -18 - 9 * k, top = -24 + 4 * k;
        const Color tank = t.modern ? Color{0.26, 0.3, 0.36} : Color{0.45, 0.2, 0.12};
        const Color cap = t.modern ? col.lightened(0.3) : Color{0.65, 0.3, 0.18};
        // The height is measured from a fixed floor at y 2, so the lower back tank is shorter (22
        // against 26) and both stand level. The highlight below ends on that floor too, since top
        // + 7 + (−5 − top) = 2.
        rect(c, Rect2(x - 6, top, 12, 2 - top), tank);
        rect(c, Rect2(x - 6, top, 12, 6), cap);
        rect(c, Rect2(x - 4, top + 7, 2, -5 - top), tank.lightened(0.18));
        if (level >= 2)
            rect(c, Rect2(x - 6, -12 + 2 * k - 1.5, 12, 3), t.trim(level));
    }
    if (level >= 3) {
        disc(c, {-12, -2}, 4.5, t.gold_dark);
        disc(c, {-12, -2}, 3, {1.0, 0.6, 0.2});
    }
    disc(c, {0, -14}, 12, col.darkened(0.55));
    if (level >= 2)
        ring(c, {0, -14}, 12, 18, 2, t.trim(level));
}

void mortar_body(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    // The 0.6 flattening makes the seat read as lying flat; the inner octagon is a little higher
    // and darker, like a hollow.
    std::vector<Vec2> oct = Art::polygon({0, -6}, 20, 8, OCTAGON_TURN, 0.6);
    fill(c, oct, col.darkened(0.5));
    fill(c, Art::polygon({0, -7}, 13, 8, OCTAGON_TURN, 0.6), col.darkened(0.62));
    if (level >= 2)
        outline(c, oct, 2, t.trim(level));
    if (level >= 3)
        for (Vec2 at : {Vec2(16, -2), Vec2(22, -7), Vec2(16, -12)}) {
            disc(c, at, 3.5, {0.2, 0.18, 0.16});
            disc(c, at + Vec2(-1, -1), 1.5, t.gold);
        }
}

using BodyDrawer = void (*)(Canvas&, const TowerTheme&, const Color&, int);
// Ties a tower id to its drawer. The drawer runs after the base is painted and gets a colour that
// is already tinted.
struct BodyRow {
    std::string_view id;
    BodyDrawer draw;
};

// draw_body searches this table by id. A kind that is absent from it gets the bare base and no
// body.
constexpr std::array<BodyRow, 9> BODIES = {{
    {"tower_archer", archer_body},
    {"tower_cannon", cannon_body},
    {"tower_frost", frost_body},
    {"tower_lightning", lightning_body},
    {"tower_curse", curse_body},
    {"tower_gatling", gatling_body},
    {"tower_sniper", sniper_body},
    {"tower_flame", flame_body},
    {"tower_mortar", mortar_body},
}};

// ---- turrets by kind: a standard and a "modern" style --------------------------------------------------------------

// What every turret drawer gets: the theme, the tinted colour, the level and the frame.
struct TurretArgs {
    // A reference, so the struct must not outlive the theme it was built from; draw_turret makes
    // one on the stack for a single call.
    const TowerTheme& t;
    // Already passed through TowerTheme::tint by draw_turret; tinting it again in a drawer would
    // push it further toward gold.
    Color c;
    int level;
    // The crossbow and the rail launcher read frame 0 as loaded and anything else as fired, the
    // gatlings turn their barrels by it, and the other drawers ignore it.
    int frame;
};

// The modern style's shared colours.
const Color HULL{0.24, 0.27, 0.33};
const Color LIGHT_EDGE{0.55, 0.6, 0.68};
Color modern_glow(const Color& c) {
    return c.lightened(0.45);
}

// The gatling's three barrels, farthest first: barrel k at phase s0 + k·120°, at y = 5·sin φ, its nearness
// 0.5 + 0.5·cos φ (1 facing the viewer).
template <class DrawBarrel> void gatling_barrels(int frame, DrawBarrel draw_barrel) {
    // A frame turns the barrels by 40°. As they stand 120° apart, the third frame brings each to
    // its neighbour's place, so the picture repeats every three frames.
    const double s0 = frame * TAU / 9;
    std::array<std::pair<double, double>, 3> barrels;
    for (int k = 0; k < 3; ++k) {
        double phi = s0 + k * TAU / 3;
        // Nearness comes first in the pair because the sort below compares that first. In frame 0
        // barrel 0 has nearness 1 at y 0, while the other two have 0.25 at y ±4.33 and are
        // therefore drawn before it.
        barrels[static_cast<size_t>(k)] = {0.5 + 0.5 * std::cos(phi), 5 * std::sin(phi)};
    }
    std::sort(barrels.begin(), barrels.end());
    for (const auto& [near, y] : barrels)
        draw_barrel(y, near);
}

// Two side fins flaring from the barrel at x 8 out to ±13 at x 24.
void cannon_side_fins(Canvas& c, const Color& color) {
    for (double s : {-1.0, 1.0})
        fill(c, {{8, s * 7}, {19, s * 13}, {24, s * 13}, {24, s * 7}}, color);
}

// A tail fin behind the stock: from x −12 back to −20, h tall.
void tail_fin(Canvas& c, double h, const Color& color) {
    // The point at x −17 lies ahead of the two tips at −20 and cuts a notch into the rear edge.
    fill(c, {{-12, -5}, {-20, -h / 2}, {-17, 0}, {-20, h / 2}, {-12, 5}}, color);
}

void crossbow(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    // Frame 0 shows the drawn string with its bolt; any other frame shows the weapon just after
    // the shot, with the string forward and no bolt.
    const bool loaded = a.frame == 0;
    if (a.level >= 3)
        tail_fin(c, 22, t.gold_dark);
    bar(c, -12, 36, 10, a.c.darkened(0.25));
    rect(c, Rect2(-12, -5, 36, 4), a.c.lightened(0.15));
    if (a.level >= 2)
        for (double x : {-2.0, 10.0})
            bar(c, x - 1.5, 3, 10, t.trim_dark(a.level));
    // The bow: a half circle of radius 18 about (16, 0), bulging back toward the pivot.
    std::vector<Vec2> bow;
    // Dividing by 11 lets the twelve points include both ends, (16, −18) and (16, 18). The string
    // and the tip discs use these first and last points, so they follow the bow if its shape
    // changes.
    for (int i = 0; i < 12; ++i) {
        double ang = -PI / 2 + PI * i / 11;
        bow.push_back({16 - 18 * std::cos(ang), 18 * std::sin(ang)});
    }
    c.draw_polyline(bow, a.level >= 3 ? t.gold : a.c.darkened(0.1), a.level >= 2 ? 5 : 4, true,
                    LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
    // The string's middle sits at x 4 at rest and is drawn back to x −2 when loaded, level with
    // the rearmost part of the bow.
    const double pull = loaded ? 6 : 0;
    const Color string{0.9, 0.9, 0.85, 0.8};
    line(c, bow.front(), {4 - pull, 0}, 1.5, string);
    line(c, bow.back(), {4 - pull, 0}, 1.5, string);
    if (loaded) {
        const Color shaft{0.85, 0.85, 0.9};
        if (a.level >= 3)
            for (double s : {-1.0, 1.0})
                line(c, {2, s * 3}, {26, s * 6}, 2, shaft);
        // Drawn after the stock and the string, so the bolt lies on top of both.
        line(c, {0, 0}, {30, 0}, 2.5, shaft);
        if (a.level >= 2)
            fill(c, {{27, -3}, {32, 0}, {27, 3}}, t.steel.lightened(0.4));
        // At level 3 this larger head (x 30 to 36) is added over the steel one (x 27 to 32), and
        // both remain visible.
        if (a.level >= 3)
            fill(c, {{30, -3.5}, {36, 0}, {30, 3.5}}, a.c.lightened(0.4));
    }
    if (a.level >= 2)
        for (const Vec2& tip : {bow.front(), bow.back()})
            disc(c, tip, 2.5, (a.level >= 3 ? t.gold : t.steel).lightened(0.3));
}

void rail_launcher(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Color glow = modern_glow(a.c);
    if (a.level >= 3)
        tail_fin(c, 24, t.gold_dark);
    bar(c, -12, 20, 12, HULL);
    rect(c, Rect2(-12, -6, 20, 3), LIGHT_EDGE);
    for (double y : {-7.0, 7.0})
        bar(c, 4, 28, 4, a.level >= 3 ? t.gold : LIGHT_EDGE.lightened(0.1), y);
    // The coils are centred at x 9, 16 and, from level 2, 23. At 12 across they lie over the gap
    // between the rails and reach into both.
    const int coils = a.level >= 2 ? 3 : 2;
    for (int k = 0; k < coils; ++k)
        bar(c, 9 + 7 * k - 1.5, 3, 12, glow.with_alpha(0.9));
    // The charge glows between the rails in frame 0 alone, matching the crossbow's loaded frame.
    if (a.frame == 0) {
        line(c, {2, 0}, {32, 0}, 3, glow);
        disc(c, {32, 0}, 3, WHITE);
    }
}

void cannon_turret(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    if (a.level >= 3)
        cannon_side_fins(c, t.gold_dark);
    // The barrel runs to x 30 and the muzzle starts at 26, so the muzzle drawn later overlaps its
    // end and leaves no gap.
    bar(c, 4, 26, 16, a.c.darkened(0.3));
    rect(c, Rect2(4, -8, 26, 5), a.c.lightened(0.15));
    if (a.level >= 2)
        for (double x : {11.0, 19.0})
            bar(c, x - 1.5, 3, 18, t.trim_dark(a.level));
    const Rect2 muzzle(26, -10, 6, 20);
    rect(c, muzzle, a.level >= 3 ? t.gold : a.c.darkened(0.1));
    if (a.level >= 2)
        c.draw_rect(muzzle, a.level >= 3 ? t.gold.lightened(0.2) : t.steel, false, 1.5, true);
    if (a.level >= 3)
        bar(c, 28.5, 3, 12, {0.1, 0.05, 0.08});
}

void modern_cannon(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    if (a.level >= 3)
        cannon_side_fins(c, t.gold_dark);
    bar(c, 4, 24, 16, HULL);
    rect(c, Rect2(4, -8, 24, 4), LIGHT_EDGE);
    // The cooling fins are 20 across on a hull of 16, so they stick out by 2 on either side.
    const int fins = a.level >= 2 ? 3 : 2;
    for (int k = 0; k < fins; ++k)
        bar(c, 8 + 6 * k - 1, 2, 20, t.steel_dark.lightened(0.2));
    bar(c, 26, 6, 20, t.steel);
    bar(c, 27, 4, 12, modern_glow(a.c));
}

void gatling_turret(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Rect2 housing(-10, -9, 16, 18);
    rect(c, housing, a.c.darkened(0.25));
    if (a.level >= 2)
        c.draw_rect(housing, t.trim(a.level), false, 1.5, true);
    // The barrels begin at x 6, the front edge of the housing, and are drawn before the band and
    // the muzzle ring, which have to lie across them.
    gatling_barrels(a.frame, [&](double y, double near) {
        // Nearness sets the shade: a barrel facing the viewer (1) is darkened by 0.2, one at the
        // very back (0) by 0.6, and its highlight fades out completely there.
        line(c, {6, y}, {34, y}, 4, a.c.darkened(0.6 - 0.4 * near));
        line(c, {6, y - 1}, {34, y - 1}, 1, a.c.lightened(0.2).with_alpha(0.35 * near));
    });
    if (a.level >= 2)
        bar(c, 14 - 1.5, 3, 16, t.trim_dark(a.level));
    bar(c, 26, 4, 16, a.level >= 3 ? t.gold : a.c.darkened(0.3));
    if (a.level >= 3)
        rect(c, Rect2(6, -10, 8, 3), t.gold);
}

void modern_gatling(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Color glow = modern_glow(a.c);
    const Rect2 housing(-10, -9, 16, 18);
    rect(c, housing, HULL);
    c.draw_rect(housing, a.level >= 2 ? t.steel : LIGHT_EDGE, false, 1.5, true);
    gatling_barrels(a.frame, [&](double y, double near) {
        line(c, {6, y}, {32, y}, 4, LIGHT_EDGE.darkened(0.5 - 0.4 * near));
        // The lit tip ends the barrel at x 33 and never drops below half alpha, so the far barrels
        // still show.
        disc(c, {33, y}, 2, glow.with_alpha(0.5 + 0.5 * near));
    });
    bar(c, 22 - 1.5, 3, 16, a.level >= 3 ? t.gold : t.steel_dark);
}

void rifle(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Rect2 body(-12, -5, 22, 10);
    rect(c, body, a.c.darkened(0.3));
    if (a.level >= 2)
        c.draw_rect(body, t.trim(a.level), false, 1.5, true);
    line(c, {8, 0}, {46, 0}, 3.5, a.level >= 3 ? t.gold.lightened(0.15) : Color{0.75, 0.8, 0.85});
    bar(c, 40, 6, 6, a.c.darkened(0.2));
    if (a.level >= 3)
        for (double x : {22.0, 31.0})
            bar(c, x - 1.5, 3, 8, a.c.lightened(0.3));
    // The scope grows forward from a fixed rear end at x −2, and the lens position is derived from
    // its length: x 14 at level 1, x 20 from level 2.
    const double scope = a.level >= 2 ? 22 : 16;
    rect(c, Rect2(-2, -11, scope, 5), {0.2, 0.22, 0.25});
    disc(c, {-2 + scope, -8.5}, 2.5, a.c.lightened(0.4));
}

void modern_rifle(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Color glow = modern_glow(a.c);
    const Rect2 body(-12, -5, 22, 10);
    rect(c, body, HULL);
    if (a.level >= 2)
        c.draw_rect(body, t.trim(a.level), false, 1.5, true);
    bar(c, 8, 38, 5, LIGHT_EDGE);
    line(c, {10, 0}, {44, 0}, 1.5, glow);
    bar(c, 40, 6, 7, t.steel_dark);
    const double scope = a.level >= 2 ? 22 : 16;
    rect(c, Rect2(-2, -11, scope, 5), {0.1, 0.12, 0.16});
    // Set back from the scope's front end by a margin of 1.5 whatever its length: x 15.5 to 18.5
    // on the long scope that ends at 20.
    rect(c, Rect2(-2 + scope - 4.5, -10, 3, 3), glow.with_alpha(0.9));
}

void flame_thrower(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    bar(c, -6, 18, 14, a.c.darkened(0.35));
    if (a.level >= 3) {
        // The teeth drawn next follow this flare: its edge passes about y 9.2 at x 27.5 and 10 at
        // x 31, the coordinates they use. Reshaping the flare means moving them as well.
        fill(c, {{12, -5.5}, {31, -10}, {31, 10}, {12, 5.5}}, t.gold_dark);
        const Color tooth{0.95, 0.9, 0.8};
        for (double s : {-1.0, 1.0})
            fill(c, {{27.5, s * 9.2}, {31, s * 10}, {31, s * 6.5}}, tooth);
    } else {
        fill(c, {{12, -5}, {30, -8}, {30, 8}, {12, 5}}, a.c.darkened(0.15));
    }
    // The nozzle's dark throat.
    fill(c, {{20, -2}, {30, -4}, {30, 4}, {20, 2}}, a.c.darkened(0.6).with_alpha(0.7));
    if (a.level >= 2)
        bar(c, 14 - 1.5, 3, 12, t.trim(a.level));
    if (a.level >= 3)
        disc(c, {20, -5}, 1.8, {1.0, 0.4, 0.15});
}

void modern_flame(Canvas& c, const TurretArgs& a) {
    const TowerTheme& t = a.t;
    const Color glow = modern_glow(a.c);
    bar(c, -6, 16, 14, HULL);
    disc(c, {2, 0}, 5, glow.with_alpha(0.9));
    // The nozzle starts at x 10 and meets the hull's front edge there; the glow disc at x 2 stays
    // uncovered behind it.
    fill(c, {{10, -5}, {30, -9}, {30, 9}, {10, 5}}, LIGHT_EDGE.darkened(0.15));
    bar(c, 27, 4, 18, a.level >= 3 ? t.gold : t.steel);
    line(c, {12, 0}, {28, 0}, 2, glow.with_alpha(0.8));
}

using TurretDrawer = void (*)(Canvas&, const TurretArgs&);
// Two drawers per kind, both required: draw_turret picks one by the theme's modern flag and calls
// it without a null check.
struct TurretRow {
    std::string_view id;
    TurretDrawer standard;
    TurretDrawer modern;
};

// Kinds missing here have no turret that follows the aim; draw_turret then draws nothing. The
// crystal, shard, mortar tube and eye have drawing functions of their own.
constexpr std::array<TurretRow, 5> TURRETS = {{
    {"tower_archer", crossbow, rail_launcher},
    {"tower_cannon", cannon_turret, modern_cannon},
    {"tower_gatling", gatling_turret, modern_gatling},
    {"tower_sniper", rifle, modern_rifle},
    {"tower_flame", flame_thrower, modern_flame},
}};

// ---- caps, the same in every theme ------------------------------------------------------------------------------

void archer_cap(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    disc(c, {0, -14}, 6, level >= 3 ? t.gold : col.lightened(0.3));
    if (level >= 2)
        disc(c, {0, -14}, 2.5, col.darkened(0.4));
}

void cannon_cap(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    const Vec2 dome(0, -12);
    // The dome in its colour, its lower right in shade.
    disc(c, dome, 15, col.darkened(0.22));
    // The smaller disc is shifted up and left by 1.7 in all, which leaves the darker one showing
    // as a crescent about 3 wide at the lower right.
    disc(c, dome + Vec2(-1.2, -1.2), 13.6, col);
    disc(c, dome + Vec2(-4, -5), 6, col.lightened(0.35));
    if (level >= 2)
        ring(c, dome, 15, 22, 2, level >= 3 ? t.gold : t.steel.lightened(0.2));
    if (level >= 3)
        for (double deg : {-90.0, 30.0, 150.0})
            disc(c, dome + Vec2::from_angle(deg * PI / 180) * 11, 2, t.gold);
}

// Level 2 looks like level 1 here; the gold comes at level 3.
void gatling_cap(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    disc(c, {0, -14}, 7, level >= 3 ? t.gold : col.lightened(0.2));
    disc(c, {0, -14}, 3, {0.3, 0.3, 0.3});
}

using CapDrawer = void (*)(Canvas&, const TowerTheme&, const Color&, int);
struct CapRow {
    std::string_view id;
    CapDrawer draw;
};

// draw_cap searches this table while has_cap answers from HAS_CAP, so a kind that gains a cap has
// to be entered in both.
constexpr std::array<CapRow, 3> CAPS = {{
    {"tower_archer", archer_cap},
    {"tower_cannon", cannon_cap},
    {"tower_gatling", gatling_cap},
}};
} // namespace

TowerTheme TowerTheme::named(std::string_view name) {
    TowerTheme t;
    t.name = std::string(name);
    // At most one of the three flags is set, since a name equals at most one of them. With none
    // set, the theme gets the octagonal base and standard_trims.
    t.modern = name == "modern";
    t.halloween = name == "halloween";
    t.sakura = name == "sakura";
    // Starting at the first row makes an unknown name come out with the classic metals, so p is
    // never null.
    const Palette* p = &PALETTES[0];
    for (const Palette& row : PALETTES)
        if (row.theme == name)
            p = &row;
    t.gold = p->gold;
    t.gold_dark = p->gold_dark;
    t.steel = p->steel;
    t.steel_dark = p->steel_dark;
    // Being listed in PALETTES gives a theme its metals, but only membership of PALETTE_SKINS
    // turns on the tint and the mixed base colours.
    bool palette_skin = std::find(TowerArt::PALETTE_SKINS.begin(), TowerArt::PALETTE_SKINS.end(), name) !=
                        TowerArt::PALETTE_SKINS.end();
    t.tint_amount = palette_skin ? PALETTE_TINT : 0;
    // Needs the metals assigned above. Other themes keep the struct's default base colours. With
    // red values of 0.1 for steel_dark, 0.32 for steel and 0.42 for gold_dark, base_top's red
    // becomes 0.16 after the first blend and about 0.23 after the second.
    if (palette_skin) {
        t.base_dark = t.steel_dark.darkened(0.35);
        t.base_top = t.steel_dark.lerp(t.steel, 0.28).lerp(t.gold_dark, 0.25);
        t.base_inner = t.steel_dark.lerp(t.steel, 0.42).lerp(t.gold_dark, 0.2);
    }
    return t;
}

Color TowerTheme::tint(const Color& color) const {
    // The comparison with 0 is exact on purpose: named() stores either a literal 0 or
    // PALETTE_TINT, and untinted themes get their colour back unchanged.
    return tint_amount == 0 ? color : color.lerp(gold, tint_amount);
}

// 0 means the id has no entry in TURRET_FRAMES; it is an ordinary answer and not an error.
int TowerArt::turret_frames(std::string_view id) {
    for (const TurretFrames& f : TURRET_FRAMES)
        if (f.id == id)
            return f.count;
    return 0;
}

bool TowerArt::has_cap(std::string_view id) {
    return std::find(HAS_CAP.begin(), HAS_CAP.end(), id) != HAS_CAP.end();
}

// Paints from back to front, and the order carries the depth. col is used as given and not tinted
// here; draw_body passes one that already is.
void TowerArt::draw_base(Canvas& c, const TowerTheme& t, const Color& col, int level) {
    const int sides = t.modern ? 6 : 8;
    const double turn = t.modern ? 0 : OCTAGON_TURN;
    // The hexagon's side and top are one unit larger than the octagon's; modern_trims has this
    // unit built into its 32.
    const double grow = t.modern ? 1 : 0;
    const BaseColors colors = base_colors(t, level);
    // Ornaments that stand behind the plinth.
    if (level >= 3 && t.modern)
        for (double deg : {45.0, 135.0, 225.0, 315.0}) {
            // The roots at 28 lie under the plinth, which is painted next, so just the outer ends
            // stick out.
            spike(c, deg, 28, 41, 8, t.gold_dark, t.gold_dark);
            line(c, diagonal(deg, 28), diagonal(deg, 39), 1.5, t.gold);
        }
    else if (level >= 3 && !t.halloween && !t.sakura)
        for (double deg : {45.0, 135.0, 225.0, 315.0})
            spike(c, deg, 29, 41, 10, t.gold_dark, t.gold);
    // From here each layer is centred higher and is smaller: y 10 with radius 34, y 6 with 32, y 0
    // with 31, y −2 with 24. The offsets leave the side visible below the top and the shadow below
    // the side.
    fill(c, Art::polygon({0, 10}, 34, sides, turn, 0.75), BLACK.with_alpha(colors.shadow));
    fill(c, Art::polygon({0, 6}, 32 + grow, sides, turn, 0.72), colors.side);
    // The top and inner polygons are kept in variables because the trims trace the same corners.
    const std::vector<Vec2> top = Art::polygon({0, 0}, 31 + grow, sides, turn, 0.68);
    fill(c, top, colors.top);
    const std::vector<Vec2> inner = Art::polygon({0, -2}, 24, sides, turn, 0.66);
    fill(c, inner, colors.inner);
    if (t.sakura)
        fill(c, Art::polygon({0, -3}, 21, sides, turn, 0.64), {0.38, 0.27, 0.26});
    if (t.modern)
        modern_trims(c, t, col, level, top);
    else if (t.halloween)
        halloween_trims(c, t, col, level, top, inner);
    else if (t.sakura)
        sakura_trims(c, t, col, level, top, inner);
    else
        standard_trims(c, t, col, level, top, inner);
}

void TowerArt::draw_body(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level) {
    // The one place where a body's colour is tinted; the base and the body drawer both receive the
    // result.
    const Color col = t.tint(color);
    // Comes before the lookup, so an id without a body still gets its base.
    draw_base(c, t, col, level);
    for (const BodyRow& row : BODIES)
        if (row.id == id) {
            row.draw(c, t, col, level);
            return;
        }
}

void TowerArt::draw_crystal(Canvas& c, const TowerTheme& t, const Color& color, int level) {
    const Color col = t.tint(color);
    // Levels 1, 2 and 3 give 1, 1.12 and 1.24, so the crystal grows from 40 to 49.6 tall about its
    // origin.
    const double s = 1 + 0.12 * (level - 1);
    const Vec2 top(0, -22 * s), bottom(0, 18 * s), left(-12 * s, -2 * s), right(12 * s, -2 * s), mid(0, 0);
    // Four facets meet at the origin, going from light at the upper left to dark at the lower
    // right. Together they cover the whole outline, so nothing is drawn beneath them.
    fill(c, {top, left, mid}, col.lightened(0.45));
    fill(c, {top, mid, right}, col);
    fill(c, {left, bottom, mid}, col.darkened(0.2));
    fill(c, {mid, bottom, right}, col.darkened(0.4));
    if (level >= 2) {
        outline(c, {top, right, bottom, left}, 1.5, col.lightened(0.6));
        line(c, top, mid, 1, WHITE.with_alpha(0.6));
    }
    if (level >= 3) {
        disc(c, mid, 4, WHITE.with_alpha(0.9));
        // The crown's offsets are not multiplied by s; it just follows the tip, which at level 3
        // lies at y −27.28.
        fill(
            c,
            {top + Vec2(-4, 0.5), top + Vec2(-2.5, -4.5), top + Vec2(0, -7), top + Vec2(2.5, -4.5), top + Vec2(4, 0.5)},
            t.gold);
    }
}

void TowerArt::draw_shard(Canvas& c, const TowerTheme& t, const Color& color) {
    const Color col = t.tint(color).lightened(0.4);
    fill(c, {{0, -6}, {3, 0}, {0, 6}, {-3, 0}}, col);
    // The left half again in a lighter tone over the full diamond, split along the vertical axis.
    fill(c, {{0, -6}, {0, 6}, {-3, 0}}, col.lightened(0.35));
}

void TowerArt::draw_mortar_tube(Canvas& c, const TowerTheme& t, const Color& color, int level) {
    const Color col = t.tint(color);
    // The tube stands on the origin and leans to the right. Everything at its mouth is placed
    // relative to this point, but the bands' lean below is a separate number.
    const Vec2 muzzle(4, -30);
    const double width = level >= 3 ? 20 : 18;
    // Bands follow the barrel's lean: 20 wide at height y, shifted by −0.13·y.
    auto band = [&](double y, double w, const Color& band_col) {
        // 0.13 approximates the tube's lean of 4 / 30: at y −30 the shift is 3.9 against the
        // muzzle's 4. A different muzzle position needs a different factor.
        double x = -0.13 * y;
        line(c, {x - 10, y}, {x + 10, y}, w, band_col);
    };
    if (t.modern) {
        line(c, {0, 0}, muzzle, width, {0.24, 0.27, 0.33});
        line(c, {-4, 0}, muzzle + Vec2(-4, 0), 4, {0.5, 0.55, 0.63});
        const int n = level >= 2 ? 3 : 2;
        // The modern bands keep a fixed spacing of 8 (y −6, −14, −22), so level 2 adds one nearer
        // the muzzle.
        for (int k = 0; k < n; ++k)
            band(-6 - 8 * k, 2, col.lightened(0.45).with_alpha(0.9));
        const Rect2 block(muzzle.x - 10, muzzle.y - 6, 20, 12);
        rect(c, block, t.steel_dark);
        rect(c, Rect2(muzzle.x - 6, muzzle.y - 3, 12, 6), col.lightened(0.5));
        if (level >= 3)
            c.draw_rect(block, t.gold, false, 1.5, true);
        // The modern tube is complete here; the standard one below would paint over it.
        return;
    }
    line(c, {0, 0}, muzzle, width, col.darkened(0.35));
    line(c, {-4, 0}, muzzle + Vec2(-4, 0), 5, col.lightened(0.15));
    const int n = level >= 2 ? 3 : 2;
    const Color band_col = level >= 3 ? t.gold : (level == 2 ? t.steel : col.darkened(0.6));
    // The standard bands share a length of 22 instead: two sit at y −6 and −17, three at −6, −13.3
    // and −20.7. Writing 22.0 keeps the division in floating point.
    for (int k = 0; k < n; ++k)
        band(-6 - k * 22.0 / n, level >= 2 ? 2.5 : 2, band_col);
    // Drawn after the tube and bands so that the mouth covers the tube's square end.
    disc(c, muzzle, level >= 3 ? 10 : 9, level >= 3 ? t.gold_dark : col.darkened(0.5));
    disc(c, muzzle, 5.5, {0.08, 0.06, 0.05});
    if (level >= 3)
        ring(c, muzzle, 10, 18, 1.5, t.gold);
}

void TowerArt::draw_eye(Canvas& c) {
    // Takes neither theme nor colour, so it is the same picture for any skin.
    fill(c, {{-10, 0}, {0, -8}, {10, 0}, {0, 8}}, {1.0, 0.85, 0.85});
}

void TowerArt::draw_aura_ring(Canvas& c, const Color& color, double radius) {
    // The colour is used as passed, without a theme tint. The 96 segments, far more than the small
    // rings use, keep a wide circle looking round.
    ring(c, {0, 0}, radius, 96, 3, color.with_alpha(0.55));
    for (int k = 0; k < 8; ++k) {
        // The eight markers sit 10 inside the ring, 45° apart; they are upright squares and do not
        // turn with their angle.
        Vec2 at = Vec2::from_angle(k * PI / 4) * (radius - 10);
        rect(c, Rect2(at.x - 3, at.y - 3, 6, 6), color.lightened(0.3).with_alpha(0.5));
    }
}

void TowerArt::blossom(Canvas& c, Vec2 center, double r, const Color& color, double rotation) {
    // Petals are r across with centres about 0.65·r apart, so neighbours overlap and a translucent
    // colour looks denser there. The flower reaches 1.05·r from its centre, a little beyond r.
    for (int k = 0; k < 5; ++k)
        disc(c, center + Vec2::from_angle(rotation + k * TAU / 5) * (0.55 * r), r / 2, color);
    // Drawn last, over the petals' inner ends, in a fixed colour that ignores the one passed in.
    disc(c, center, 0.28 * r, {1.0, 0.88, 0.45});
}

void TowerArt::draw_turret(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level,
                           int frame) {
    for (const TurretRow& row : TURRETS)
        if (row.id == id) {
            // The raw colour is tinted here, once, so callers pass the tower's own colour. frame
            // goes through unchecked and its meaning is left to the drawer.
            const TurretArgs args{t, t.tint(color), level, frame};
            (t.modern ? row.modern : row.standard)(c, args);
            return;
        }
}

void TowerArt::draw_cap(Canvas& c, const TowerTheme& t, std::string_view id, const Color& color, int level) {
    for (const CapRow& row : CAPS)
        if (row.id == id) {
            // Tints the colour as draw_turret does, but takes no frame and has no modern variant
            // to choose from.
            row.draw(c, t, t.tint(color), level);
            return;
        }
}
