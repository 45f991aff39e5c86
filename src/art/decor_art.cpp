/*
 * Draws the ground decorations and light sources of the themes as plain canvas strokes and filled
 * shapes. A caller passes a theme name and an item; draw_item paints a shadow, then looks the
 * drawing up by theme and kind in one table, while draw_light uses a second table keyed by theme
 * alone. Unknown themes fall back to the rubble drawings in both. The drawings keep no state
 * between calls and take their variation from the item's seed, rot and kind. Within a drawing the
 * order of calls is the stacking order, so later shapes cover earlier ones.
 */
#include "art/decor_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/art.h"
#include "engine/render/canvas.h"

namespace {

using Item = DecorItem;
using Colors = DecorColors;

const Color BLACK{0, 0, 0, 1};
const Color WHITE{1, 1, 1, 1};

// ---- shared strokes -----------------------------------------------------------------------------------------------

void poly(Canvas& c, Vec2 center, double radius, int sides, const Color& color, double rot = 0, double squash = 1) {
    // A zero or negative radius draws nothing, so callers can scale an item's size without
    // checking it; disc and ring follow the same rule.
    if (radius <= 0)
        return;
    c.draw_polygon(Art::polygon(center, radius, sides, rot, squash), color, true);
}

void disc(Canvas& c, Vec2 center, double radius, const Color& color) {
    if (radius > 0)
        c.draw_circle(center, radius, color, true, 1, true);
}

void ring(Canvas& c, Vec2 center, double radius, const Color& color, double width) {
    if (radius > 0)
        c.draw_arc(center, radius, 0, TAU, 33, color, width, true);
}

// Takes the width before the colour, the reverse of draw_line; polyline and box_outline differ
// from each other in that order too.
void stroke(Canvas& c, Vec2 a, Vec2 b, double width, const Color& color) {
    c.draw_line(a, b, color, width, true);
}

void polyline(Canvas& c, const std::vector<Vec2>& points, double width, const Color& color) {
    c.draw_polyline(points, color, width, true, LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
}

// Takes the centre and the full size, not half extents: centre (0, 0) with size (10, 4) starts at
// the corner (-5, -2).
void box(Canvas& c, Vec2 center, Vec2 size, const Color& color) {
    c.draw_rect(Rect2(center - size * 0.5, size), color);
}

void box_outline(Canvas& c, Vec2 center, Vec2 size, const Color& color, double width) {
    Vec2 a = center - size * 0.5, b = center + size * 0.5;
    // The corners go round from the top left, and the first is not repeated at the end.
    c.draw_polyline({a, {b.x, a.y}, b, {a.x, b.y}}, color, width, true,
                    LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
}

// The third corner is called d because c is the canvas throughout.
void triangle(Canvas& c, Vec2 a, Vec2 b, Vec2 d, const Color& color) {
    c.draw_polygon({a, b, d}, color, true);
}

// Angles are in radians from the positive x axis. As y grows downward on screen, a positive angle
// turns clockwise: PI / 2 points down and 3 PI / 2 points up.
Vec2 dir(double angle) {
    return Vec2::from_angle(angle);
}

// Straight up turned by a (clockwise on screen for a > 0).
Vec2 up_turned(double a) {
    // With y growing downward, a = 0 gives (0, -1), straight up, and a = PI / 2 gives (1, 0), to
    // the right.
    return Vec2(std::sin(a), -std::cos(a));
}

// The drawing runs in the item's own frame: the origin on its point, turned by the tilt.
struct Local {
    Canvas& c;
    Local(Canvas& canvas, Vec2 p, double tilt) : c(canvas) { c.set_transform(p, tilt); }
    // Resets the transform instead of putting back an earlier one, so two of these must not be
    // nested on one canvas. Running in the destructor, it also covers an early return from a
    // drawing.
    ~Local() { c.reset_transform(); }
};

// ---- neon ---------------------------------------------------------------------------------------------------------

void neon_rooftop(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Vec2 size(2 * s, 1.4 * s);
    box(c, it.pos, size, k.ground_light.darkened(0.3));
    box_outline(c, it.pos, size, k.ground_light.lightened(0.15), 1.5);
    // From the top-left corner a, the highlight is inset 2 units at both ends and lies 2.5 below
    // the top edge. For s = 10 the box is 20 by 14 and the line runs from x -8 to 8 at y -4.5
    // around the item's point.
    Vec2 a = it.pos - size * 0.5;
    stroke(c, a + Vec2(2, 2.5), Vec2(a.x + size.x - 2, a.y + 2.5), 2, WHITE.with_alpha(0.08));
}

void neon_cable(Canvas& c, const Item& it, const Colors&) {
    // The item's point is one end of the cable, not its middle.
    stroke(c, it.pos, it.pos + dir(it.rot) * (2.2 * it.size), 2, Color{0.3, 0.35, 0.4, 0.6});
}

// ---- pipes --------------------------------------------------------------------------------------------------------

void pipes_pipe(Canvas& c, const Item& it, const Colors& k) {
    // Even kinds lie horizontally and odd ones stand vertically; the table sends kinds 0 to 3
    // here, so both directions occur twice.
    Vec2 along = it.kind % 2 == 0 ? Vec2(1, 0) : Vec2(0, 1);
    Vec2 a = it.pos - along * (1.6 * it.size), b = it.pos + along * (1.6 * it.size);
    stroke(c, a, b, 9, k.mid.lightened(0.15));
    // The highlight runs along the lit (upper or left) side of the pipe.
    Vec2 lit = it.kind % 2 == 0 ? Vec2(0, -2) : Vec2(-2, 0);
    // The pipe reaches 4.5 to each side of its axis. A 3-wide line moved by 2 covers 0.5 to 3.5 on
    // the lit side, so a strip of body colour still shows beyond it.
    stroke(c, a + lit, b + lit, 3, k.mid.lightened(0.35));
    // Drawn last to cover the ends of both strokes; the radius of 7 is wider than the pipe's half
    // width of 4.5, which makes the ends look like flanges.
    disc(c, a, 7, k.mid);
    disc(c, b, 7, k.mid);
}

void pipes_tank(Canvas& c, const Item& it, const Colors& k) {
    disc(c, it.pos, 0.7 * it.size, k.mid);
    ring(c, it.pos, 0.7 * it.size, k.mid.lightened(0.3), 2);
}

// ---- lava ---------------------------------------------------------------------------------------------------------

void lava_rock(Canvas& c, const Item& it, const Colors& k) {
    // The points are kept instead of calling poly, so that the fill and the outline share exactly
    // the same corners.
    std::vector<Vec2> pts = Art::polygon(it.pos, 0.6 * it.size, 5, it.rot, 0.75);
    c.draw_polygon(pts, k.dark.lightened(0.15), true);
    c.draw_polyline(pts, k.mid.lightened(0.1), 1.5, true,
                    LineStyle(LineJoint::Round, LineCap::None, LineCap::None, true));
}

// ---- sakura -------------------------------------------------------------------------------------------------------

const Color BARK{0.28, 0.17, 0.15, 1};
const Color TORII_RED{0.86, 0.22, 0.16, 1};
const Color TORII_DARK{0.12, 0.08, 0.08, 1};

void sakura_tree(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    Vec2 foot = it.pos + Vec2(0, 0.4 * s);
    // The seed leans the trunk sideways: 0 puts the top 0.075 s to the left of the foot and 1 the
    // same distance to the right.
    Vec2 top = it.pos + Vec2(0.15 * s * (it.seed - 0.5), -0.6 * s);
    stroke(c, foot, top, std::max(3.0, 0.22 * s), BARK);
    double twig = std::max(2.0, 0.12 * s);
    stroke(c, top, top + Vec2(-0.5 * s, -0.3 * s), twig, BARK);
    stroke(c, top, top + Vec2(0.45 * s, -0.35 * s), twig, BARK);
    // Painted after the wood so that it covers the twig ends. The canopy size stops shrinking at
    // 14, which takes effect for items smaller than about 12.7.
    DecorArt::sakura_canopy(c, top + Vec2(0, -0.35 * s), std::max(1.1 * s, 14.0), it.seed);
}

void sakura_lantern(Canvas& c, const Item& it, const Colors& k) {
    // All parts are measured in u, so the lower limit of 5 keeps the proportions of a small
    // lantern: size 8 would give 4 and is drawn as 5.
    double u = std::max(0.5 * it.size, 5.0);
    Color stone = Color{0.62, 0.6, 0.6, 1}.lerp(k.mid, 0.25);
    Vec2 p = it.pos;
    // Stacked from the ground up: slab, post, lamp box, roof, finial.
    box(c, p + Vec2(0, 0.82 * u), Vec2(1.4 * u, 0.35 * u), stone.darkened(0.25));
    // The post spans -0.15 u to 0.65 u. It meets the bottom of the lamp box at -0.15 u and dips
    // slightly into the slab, whose top is at 0.645 u, so no gap shows when one of them is resized
    // along with u.
    box(c, p + Vec2(0, 0.25 * u), Vec2(0.5 * u, 0.8 * u), stone.darkened(0.1));
    box(c, p + Vec2(0, -0.45 * u), Vec2(u, 0.6 * u), stone);
    box(c, p + Vec2(0, -0.45 * u), Vec2(0.44 * u, 0.32 * u), Color{1.0, 0.8, 0.5, 0.85});
    // The eave is the top edge of the lamp box: its centre at -0.45 u less half its height of 0.6
    // u.
    double eave = p.y - 0.75 * u;
    triangle(c, {p.x - 0.95 * u, eave}, {p.x + 0.95 * u, eave}, {p.x, eave - 0.55 * u}, stone.lightened(0.1));
    // The centre lies 0.1 u above the roof's tip and the radius is 0.14 u, so the finial overlaps
    // the tip instead of floating over it.
    disc(c, {p.x, eave - 0.55 * u - 0.1 * u}, 0.14 * u, stone.lightened(0.1));
}

void sakura_cluster(Canvas& c, const Item& it, const Colors&) {
    double r = std::max(2.5, 0.16 * it.size);
    for (int k = 0; k < 5; ++k) {
        // Steps of 1.25 radians are just under a fifth of a turn (1.257), so the five flowers form
        // a nearly even ring. The same angle turns the flower, pointing its first petal away from
        // the middle of the cluster.
        double a = it.rot + 1.25 * k;
        Color col = k % 2 == 0 ? DecorArt::SAKURA_PINK : DecorArt::SAKURA_PINK.lerp(WHITE, 0.25);
        DecorArt::sakura_flower(c, it.pos + dir(a) * (0.6 * it.size), r, col, a);
    }
}

void sakura_gate(Canvas& c, const Item& it, const Colors&) {
    // The gate's unit has a floor of 8, and the beams and posts have minimum widths of their own,
    // so a small gate does not thin out to hairlines.
    double u = std::max(0.7 * it.size, 8.0);
    Vec2 p = it.pos;
    double post = std::max(2.5, 0.18 * u);
    // The posts lean in a little toward the top.
    stroke(c, p + Vec2(-0.72 * u, 0.7 * u), p + Vec2(-0.62 * u, -0.6 * u), post, TORII_RED);
    stroke(c, p + Vec2(0.72 * u, 0.7 * u), p + Vec2(0.62 * u, -0.6 * u), post, TORII_RED);
    stroke(c, p + Vec2(-0.8 * u, -0.3 * u), p + Vec2(0.8 * u, -0.3 * u), std::max(2.0, 0.13 * u), TORII_RED);
    c.draw_polygon({p + Vec2(-1.05 * u, -0.62 * u), p + Vec2(1.05 * u, -0.62 * u), p + Vec2(0.95 * u, -0.8 * u),
                    p + Vec2(-0.95 * u, -0.8 * u)},
                   TORII_DARK, true);
    double lintel = std::max(2.0, 0.14 * u);
    // Half the thickness is added so that the red lintel's upper edge stays on the dark beam's
    // lower edge at -0.62 u even when the minimum thickness applies. For u = 20 the lintel is 2.8
    // thick and centred at -11, reaching up to -12.4.
    double y = -0.62 * u + lintel * 0.5;
    stroke(c, p + Vec2(-0.95 * u, y), p + Vec2(0.95 * u, y), lintel, TORII_RED);
}

// Draws nothing because draw_item has already painted the shadow by the time it calls here. It
// gives such kinds a callable table entry, so the lookup needs no null check.
void shadow_only(Canvas&, const Item&, const Colors&) {}

// ---- halloween ----------------------------------------------------------------------------------------------------

const Color PUMPKIN{0.95, 0.5, 0.12, 1};
const Color GLOW_YELLOW{1.0, 0.9, 0.4, 1};

void halloween_tombstone(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Color stone = Color{0.38, 0.36, 0.4, 1}.lerp(k.mid, 0.3);
    // From here on coordinates are relative to the item's point, so it.pos must not be added
    // again. Seeds 0 and 1 tilt the stone by 0.15 radians to either side.
    Local l(c, it.pos, (it.seed - 0.5) * 0.3);
    box(c, {0, 0}, {0.8 * s, 0.8 * s}, stone);
    // Centred on the slab's top edge with half the slab's width as radius, so the round cap runs
    // flush into its sides.
    disc(c, {0, -0.4 * s}, 0.4 * s, stone);
    // A crack down from the rounded top and a line engraved across the face.
    c.draw_polyline({{0.08 * s, -0.78 * s}, {-0.05 * s, -0.5 * s}, {0.1 * s, -0.28 * s}}, stone.darkened(0.5), 1.5,
                    true);
    stroke(c, {-0.25 * s, -0.05 * s}, {0.25 * s, -0.05 * s}, 1.5, stone.darkened(0.4));
}

void halloween_pumpkin(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    Color orange = PUMPKIN.darkened(0.15 * it.seed);
    Vec2 p = it.pos;
    // The dark, flat body goes first; the two taller lobes then leave it showing around them as
    // shading.
    poly(c, p, 0.55 * s, 12, orange.darkened(0.3), 0, 0.75);
    poly(c, p + Vec2(-0.18 * s, 0), 0.32 * s, 10, orange, 0, 1.2);
    poly(c, p + Vec2(0.18 * s, 0), 0.32 * s, 10, orange, 0, 1.2);
    // Close to the lobes' crown, which is 0.32 s times the stretch of 1.2, or 0.384 s, above the
    // centre. The stem starts one unit lower so that it joins the body.
    double top = p.y - 0.38 * s;
    stroke(c, {p.x, top + 1}, {p.x + 0.08 * s, top - std::max(3.0, 0.22 * s)}, 2.5, Color{0.3, 0.45, 0.15, 1});
}

void halloween_branch(Canvas& c, const Item& it, const Colors&) {
    const Color bark{0.12, 0.08, 0.1, 1};
    double s = it.size;
    Vec2 tip = it.pos + dir(it.rot) * (2 * s);
    Vec2 mid = it.pos + dir(it.rot) * s;
    stroke(c, it.pos, tip, 3, bark);
    stroke(c, mid, mid + dir(it.rot + 0.8) * (0.9 * s), 2, bark);
    stroke(c, tip, tip + dir(it.rot - 0.7) * (0.7 * s), 1.5, bark);
}

// Shared by the halloween and hell skulls, which differ in colours; all distances scale with s.
void skull(Canvas& c, Vec2 p, double s, const Color& bone, const Color& hole) {
    disc(c, p, 0.32 * s, bone);
    disc(c, p + Vec2(-0.12 * s, -0.02 * s), 0.08 * s, hole);
    disc(c, p + Vec2(0.12 * s, -0.02 * s), 0.08 * s, hole);
}

void halloween_skull(Canvas& c, const Item& it, const Colors&) {
    skull(c, it.pos, it.size, {0.78, 0.74, 0.66, 1}, {0.1, 0.05, 0.05, 1});
}

// ---- circuit ------------------------------------------------------------------------------------------------------

void circuit_trace(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Color line = k.accent.darkened(0.55).with_alpha(0.8);
    // The first decimal digit of the seed picks the direction, and whether the seed exceeds 0.5
    // picks the side of the bend. Seed 0.62 gives digit 6, so the trace goes right and then down;
    // seed 0.37 gives 3, so it goes down and then right.
    bool rightward = static_cast<int>(it.seed * 10) % 2 == 0;
    Vec2 first = rightward ? Vec2(1, 0) : Vec2(0, 1);
    Vec2 side = Vec2(-first.y, first.x) * (it.seed > 0.5 ? 1.0 : -1.0);
    Vec2 bend = it.pos + first * (1.2 * s);
    Vec2 end = bend + side * (0.8 * s);
    c.draw_polyline({it.pos, bend, end}, line, 2, true, LineStyle(LineJoint::Round));
    disc(c, it.pos, 3, line);
    ring(c, end, 3.5, k.accent.with_alpha(0.5), 1.5);
}

void circuit_chip(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Vec2 size(2 * s, 1.4 * s);
    box(c, it.pos, size, k.ground_light.darkened(0.15));
    box_outline(c, it.pos, size, k.ground_light.lightened(0.12), 1.5);
    // The offset from the centre to a pin, 4 units in from the edges on both axes; multiplied by
    // the corner signs below it reaches all four. For s = 10 it is (6, 3).
    Vec2 h = size * 0.5 - Vec2(4, 4);
    for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)})
        disc(c, it.pos + corner * h, 1.5, k.ground_light.lightened(0.3));
}

void circuit_vent(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Vec2 size(1.6 * s, s);
    box(c, it.pos, size, k.dark);
    double left = it.pos.x - size.x * 0.5 + 2, right = it.pos.x + size.x * 0.5 - 2;
    for (int i = 1; i <= 4; ++i) {
        // Four slats at fifths of the height leave equal gaps, including those at the top and
        // bottom edges. For s = 10 they lie at -3, -1, 1 and 3 from the centre.
        double y = it.pos.y - size.y * 0.5 + size.y * i / 5.0;
        stroke(c, {left, y}, {right, y}, 1.5, k.mid.lightened(0.15));
    }
}

void circuit_socket(Canvas& c, const Item& it, const Colors& k) {
    poly(c, it.pos, 0.7 * it.size, 6, k.dark.lightened(0.1), 0, 0.7);
}

// ---- hell ---------------------------------------------------------------------------------------------------------

void hell_spikes(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Color body = Color{0.08, 0.06, 0.1, 1}.lerp(k.mid, 0.25);
    Color vein{0.45, 0.35, 0.55, 0.5};
    // Heights and leans are read with the same index, left to right: the middle spike is the
    // tallest and stands straight.
    const double heights[3] = {0.9, 1.3, 0.9};
    const double leans[3] = {-0.3, 0, 0.3};
    double base_y = it.pos.y + 0.35 * s;
    for (int i = 0; i < 3; ++i) {
        // Bases lie 0.4 s apart and are 0.4 s wide, so the three spikes touch edge to edge from
        // -0.6 s to 0.6 s.
        double x = it.pos.x + (i - 1) * 0.4 * s;
        Vec2 tip(x + leans[i] * s, base_y - heights[i] * s);
        triangle(c, {x - 0.2 * s, base_y}, {x + 0.2 * s, base_y}, tip, body);
        stroke(c, {x, base_y}, tip, 1, vein);
    }
}

void hell_skull(Canvas& c, const Item& it, const Colors&) {
    const Color bone{0.72, 0.66, 0.58, 1};
    Vec2 centre = it.pos + Vec2(0, 0.5 * it.size);
    Vec2 half = dir(it.rot) * (0.6 * it.size);
    // The loose bone is drawn before the skull, so the skull lies on top wherever the item's
    // rotation makes them cross.
    stroke(c, centre - half, centre + half, 3, bone.darkened(0.15));
    skull(c, it.pos, it.size, bone, {0.1, 0.04, 0.03, 1});
}

void hell_rock(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    poly(c, it.pos, 0.6 * s, 6, k.dark.lightened(0.1), it.rot, 0.7);
    Vec2 a = dir(it.rot) * (0.45 * s);
    // Perpendicular to a and 0.3 of its length. Adding it at one inner point of the crack and
    // subtracting it at the other makes the zigzag, which turns with the rock.
    Vec2 n(-a.y * 0.3, a.x * 0.3);
    c.draw_polyline({it.pos - a, it.pos - a * 0.2 + n, it.pos + a * 0.3 - n, it.pos + a * 0.8},
                    k.accent.with_alpha(0.45), 1.5, true);
}

void hell_pit(Canvas& c, const Item& it, const Colors&) {
    poly(c, it.pos, 1.05 * it.size, 14, {0.1, 0.05, 0.04, 1}, it.rot, 0.6);
}

// ---- graves -------------------------------------------------------------------------------------------------------

void graves_headstone(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Color stone = Color{0.42, 0.42, 0.4, 1}.lerp(k.mid, 0.4);
    Local l(c, it.pos, (it.seed - 0.5) * 0.4);
    box(c, {0, 0}, {0.9 * s, 0.9 * s}, stone);
    disc(c, {0, -0.45 * s}, 0.45 * s, stone);
    // The lit top edge of the slab, under the rounded cap.
    box(c, {0, -0.45 * s + 0.09 * s}, {0.9 * s, 0.18 * s}, stone.lightened(0.15));
    // Stone is painted back over the middle of the lit strip. At the strip's top edge the disc
    // reaches 0.27 s of the 0.45 s half width, so light remains on the outer 0.18 s at each side.
    disc(c, {0, -0.45 * s}, 0.45 * s - 0.18 * s, stone);
    Color cut = stone.darkened(0.45);
    stroke(c, {0, -0.55 * s}, {0, 0.15 * s}, 2, cut);
    stroke(c, {-0.22 * s, -0.32 * s}, {0.22 * s, -0.32 * s}, 2, cut);
}

void graves_cross(Canvas& c, const Item& it, const Colors&) {
    const Color wood{0.36, 0.26, 0.18, 1};
    double s = it.size;
    Vec2 p = it.pos;
    stroke(c, p + Vec2(0, 0.5 * s), p + Vec2(0, -0.9 * s), 4, wood);
    stroke(c, p + Vec2(-0.4 * s, -0.5 * s), p + Vec2(0.4 * s, -0.5 * s), 4, wood);
}

void graves_mound(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    poly(c, it.pos, 0.8 * s, 12, {0.2, 0.15, 0.1, 1}, 0, 0.45);
    poly(c, it.pos + Vec2(0, -2), 0.6 * s, 12, {0.28, 0.21, 0.14, 1}, 0, 0.4);
}

// ---- bio ----------------------------------------------------------------------------------------------------------

void bio_pod(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    disc(c, it.pos, 0.7 * s, {0.15, 0.2, 0.22, 1});
    // Smaller than the disc below by 0.15 s, which leaves a dark wall around the contents; the
    // ring comes last so that the rim stays on top.
    disc(c, it.pos, 0.55 * s, k.accent.darkened(0.45).with_alpha(0.9));
    disc(c, it.pos + Vec2(-0.22 * s, -0.22 * s), 0.15 * s, WHITE.with_alpha(0.35));
    ring(c, it.pos, 0.7 * s, {0.55, 0.65, 0.7, 1}, 2);
}

void bio_slime(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    poly(c, it.pos, 0.9 * s, 10, k.accent.darkened(0.5).with_alpha(0.6), it.rot, 0.5);
    disc(c, it.pos + Vec2(0.25 * s, -0.08 * s), 0.12 * s, k.accent.lightened(0.2).with_alpha(0.5));
}

void bio_tube(Canvas& c, const Item& it, const Colors& k) {
    Vec2 half = dir(it.rot) * (1.5 * it.size);
    // Both strokes share their ends and are centred on the item's point; the narrow accent line
    // must come second to show inside the tube.
    stroke(c, it.pos - half, it.pos + half, 6, {0.3, 0.36, 0.38, 1});
    stroke(c, it.pos - half, it.pos + half, 2, k.accent.with_alpha(0.35));
}

// ---- crater -------------------------------------------------------------------------------------------------------

void crater_crater(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    const double squash = 0.6;
    poly(c, it.pos, 0.9 * s, 16, k.dark.darkened(0.3), 0, squash);
    // The lower rim catches the light: an arc along the bowl's lower edge, one unit lower.
    std::vector<Vec2> rim;
    for (int i = 0; i <= 12; ++i) {
        // Thirteen points from 9 to 171 degrees. Sines are positive there and y grows downward, so
        // the arc follows the lower edge from right to left, stopping short of the bowl's widest
        // points.
        double a = PI * (0.05 + 0.9 * i / 12.0);
        // The radius of 0.9 s and the squash must match the bowl's polygon above, or the rim comes
        // away from its edge.
        rim.push_back(it.pos + Vec2(0, 1) + Vec2(std::cos(a), squash * std::sin(a)) * (0.9 * s));
    }
    c.draw_polyline(rim, k.mid.lightened(0.25), 2, true, LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
}

void crater_crystals(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    // The three arrays are read with one index, one entry per crystal from left to right.
    const double fans[3] = {-0.5, 0, 0.5};
    const double lengths[3] = {0.9, 1.2, 0.9};
    const double shades[3] = {0.25, 0.35, 0.45};
    Vec2 root = it.pos + Vec2(0, 0.35 * s);
    for (int i = 0; i < 3; ++i) {
        // Only a tenth of the rotation is used, so the crystals keep pointing roughly upward: a
        // rot of 3 tilts them by 0.3 radians.
        double a = fans[i] + 0.1 * it.rot;
        Vec2 up = up_turned(a);
        // At right angles to up; it spans the foot of the crystal, so the base tilts with the tip.
        Vec2 across(-up.y, up.x);
        Vec2 base = root + Vec2((i - 1) * 0.35 * s, 0);
        Vec2 tip = base + up * (lengths[i] * s);
        triangle(c, base - across * (0.18 * s), base + across * (0.18 * s), tip, k.accent.darkened(shades[i]));
        stroke(c, base, tip, 1, k.accent.lightened(0.5).with_alpha(0.6));
    }
}

void crater_rock(Canvas& c, const Item& it, const Colors& k) {
    poly(c, it.pos, 0.5 * it.size, 6, k.mid, it.rot, 0.7);
}

// ---- coral --------------------------------------------------------------------------------------------------------

void coral_branch(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    Color col = Color{0.85, 0.45, 0.5, 1}.lerp({0.95, 0.65, 0.4, 1}, it.seed);
    Vec2 root = it.pos + Vec2(0, 0.6 * s);
    for (double fan : {-0.55, 0.0, 0.55}) {
        Vec2 end = root + up_turned(fan) * (1.1 * s);
        stroke(c, root, end, 3.5, col.darkened(0.2));
        // Forks are turned relative to their arm, so the left arm at -0.55 splits into -1.15 and
        // 0.05.
        for (double fork : {-0.6, 0.6})
            stroke(c, end, end + up_turned(fan + fork) * (0.4 * s), 2.5, col);
    }
}

void coral_shell(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    Vec2 hinge = it.pos + Vec2(0, 0.4 * s);
    std::vector<Vec2> fan;
    // Angles from PI to 2 PI pass through straight up, giving the upper half of a circle in 17
    // points. The hinge added afterwards closes the shape at the bottom.
    for (int i = 0; i <= 16; ++i)
        fan.push_back(it.pos + dir(PI + PI * i / 16.0) * (0.7 * s));
    fan.push_back(hinge);
    c.draw_polygon(fan, Color{0.8, 0.72, 0.62, 1}, true);
    // Ribs run to the middles of five equal 36-degree sectors, at 198, 234, 270, 306 and 342
    // degrees, and end at 0.66 s, just inside the edge at 0.7 s.
    for (int i = 0; i < 5; ++i)
        stroke(c, hinge, it.pos + dir(PI + PI * (i + 0.5) / 5.0) * (0.66 * s), 1, {0.6, 0.5, 0.42, 1});
}

void coral_seaweed(Canvas& c, const Item& it, const Colors&) {
    double s = it.size;
    std::vector<Vec2> pts;
    // Seven points climb from 0.8 s below the item to 1.0 s above it. Here rot shifts the phase of
    // the wave instead of turning the plant, and the sway of 4 units does not scale with size.
    for (int k = 0; k < 7; ++k)
        pts.push_back(it.pos + Vec2(4 * std::sin(1.1 * k + it.rot), 0.8 * s - 0.3 * s * k));
    polyline(c, pts, 3, {0.25, 0.5, 0.35, 1});
}

// ---- rubble (and every theme without drawings of its own) ---------------------------------------------------------

void rubble_rock(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    // The kind also varies the outline: 5, 6 or 7 sides for kinds 0, 1 and 2, then the same again
    // for 3 to 5.
    poly(c, it.pos, 0.55 * s, 5 + it.kind % 3, k.mid, it.rot, 0.7);
    poly(c, it.pos + Vec2(-1, -2), 0.35 * s, 5, k.mid.lightened(0.15), it.rot, 0.7);
}

void rubble_crack(Canvas& c, const Item& it, const Colors& k) {
    double s = it.size;
    Vec2 bend = it.pos + dir(it.rot) * (2.5 * s);
    stroke(c, it.pos, bend, 2.5, k.dark);
    // The far end is measured from the item's point, not from the bend, so changing the first
    // segment's length also changes the angle of the second.
    stroke(c, bend, it.pos + dir(it.rot + 0.7) * (3.6 * s), 1.8, k.dark);
}

// ---- lights -------------------------------------------------------------------------------------------------------

void light_neon(Canvas& c, const Item& it, const Color& col) {
    stroke(c, it.pos - Vec2(it.size, 0), it.pos + Vec2(it.size, 0), 3, col.with_alpha(0.8));
}

void light_lava(Canvas& c, const Item& it, const Color& col) {
    double s = it.size;
    Vec2 half = dir(it.rot) * (1.5 * s);
    stroke(c, it.pos - half, it.pos + half, 3, col.with_alpha(0.8));
    stroke(c, it.pos + half, it.pos + dir(it.rot + 0.8) * (2.5 * s), 2, col.with_alpha(0.55));
}

void light_halloween(Canvas& c, const Item& it, const Color&) {
    double s = it.size;
    Vec2 p = it.pos;
    // The first decimal digit of the seed decides: even draws a carved pumpkin, odd a candle, so
    // 0.45 is a pumpkin and 0.52 a candle. The light colour passed in is not used by either.
    if (static_cast<int>(it.seed * 10) % 2 == 0) {
        poly(c, p, 0.5 * s, 12, PUMPKIN, 0, 0.8);
        // Half the width of an eye. The eyes start at 0.28 s on either side and are 0.24 s wide,
        // which leaves 0.08 s between them.
        double e = 0.12 * s;
        triangle(c, p + Vec2(-0.28 * s, -0.02 * s), p + Vec2(-0.28 * s + 2 * e, -0.02 * s),
                 p + Vec2(-0.28 * s + e, -0.2 * s), GLOW_YELLOW);
        triangle(c, p + Vec2(0.28 * s - 2 * e, -0.02 * s), p + Vec2(0.28 * s, -0.02 * s),
                 p + Vec2(0.28 * s - e, -0.2 * s), GLOW_YELLOW);
        c.draw_polyline({p + Vec2(-0.25 * s, 0.12 * s), p + Vec2(-0.1 * s, 0.2 * s), p + Vec2(0.1 * s, 0.2 * s),
                         p + Vec2(0.25 * s, 0.12 * s)},
                        GLOW_YELLOW, std::max(1.5, 0.08 * s), true);
        return;
    }
    // The candle has a fixed size whatever the item's. Its body spans -4 to 8, and the flame
    // stands on that upper edge and rises to -12.
    box(c, p + Vec2(0, 2), {5, 12}, {0.92, 0.88, 0.78, 1});
    triangle(c, p + Vec2(-2.5, -4), p + Vec2(2.5, -4), p + Vec2(0, -12), {1.0, 0.75, 0.25, 1});
}

void light_sakura(Canvas& c, const Item& it, const Color&) {
    // Lanterns keep to a narrow range of sizes: an item of 20 gives 8.4, while very small or large
    // items stop at 6 and 10.
    double l = std::clamp(0.42 * it.size, 6.0, 10.0);
    Vec2 p = it.pos;
    const Color cap{0.12, 0.08, 0.08, 1};
    stroke(c, p + Vec2(0, -1.6 * l), p + Vec2(0, -0.9 * l), 1.5, {0.15, 0.1, 0.1, 1});
    // The vertical stretch of 1.25 appears again in the rib widths below, and the caps are placed
    // to cover the body's ends at 1.25 l; change them together. Drawn after the cord, the body
    // hides its lower end.
    poly(c, p, l, 14, {0.92, 0.25, 0.18, 1}, 0, 1.25);
    poly(c, p + Vec2(-0.3 * l, -0.35 * l), 0.55 * l, 12, {1.0, 0.55, 0.35, 1}, 0, 1.3);
    for (double y : {-0.55 * l, 0.0, 0.55 * l}) {
        // The ribs follow the body's outline: shorter toward the caps.
        double half = l * std::sqrt(std::max(0.0, 1 - (y / (1.25 * l)) * (y / (1.25 * l))));
        // For the outer ribs y / (1.25 l) is 0.44, which gives a half width of about 0.9 l; the
        // middle rib has the full l.
        stroke(c, p + Vec2(-half, y), p + Vec2(half, y), 1, {0.6, 0.1, 0.08, 0.6});
    }
    box(c, p + Vec2(0, -1.18 * l), {0.9 * l, 0.25 * l}, cap);
    box(c, p + Vec2(0, 1.18 * l), {0.9 * l, 0.25 * l}, cap);
}

void light_circuit(Canvas& c, const Item& it, const Color& col) {
    poly(c, it.pos, 0.5 * it.size, 6, col.with_alpha(0.85), 0, 0.7);
    poly(c, it.pos, 0.25 * it.size, 6, WHITE.with_alpha(0.8), 0, 0.7);
}

void light_hell(Canvas& c, const Item& it, const Color& col) {
    poly(c, it.pos, 0.85 * it.size, 14, col.with_alpha(0.85), it.rot, 0.5);
    poly(c, it.pos + Vec2(-2, -1), 0.45 * it.size, 12, {1.0, 0.85, 0.45, 0.85}, 0, 0.45);
}

void light_disc_large(Canvas& c, const Item& it, const Color& col) {
    disc(c, it.pos, 0.45 * it.size, col.with_alpha(0.55));
}

// A lozenge of fixed size, 6 wide and 12 high; like the spark and the ember below, it takes no
// notice of the item's size.
void light_crystal(Canvas& c, const Item& it, const Color& col) {
    Vec2 p = it.pos;
    c.draw_polygon({p + Vec2(0, -6), p + Vec2(3, 0), p + Vec2(0, 6), p + Vec2(-3, 0)},
                   col.lightened(0.3).with_alpha(0.8), true);
}

void light_spark(Canvas& c, const Item& it, const Color& col) {
    disc(c, it.pos, 4, col.lightened(0.3).with_alpha(0.75));
}

void light_ember(Canvas& c, const Item& it, const Color& col) {
    disc(c, it.pos, 3, col.with_alpha(0.7));
}

// ---- the tables ---------------------------------------------------------------------------------------------------

using ItemDraw = void (*)(Canvas&, const Item&, const Colors&);
using LightDraw = void (*)(Canvas&, const Item&, const Color&);

// Both ends of the kind range are inclusive and the first matching row wins. A theme's rows should
// cover 0 to 9 without gaps, since a kind that none of them matches is drawn as a rubble rock.
struct ItemRow {
    std::string_view theme;
    int first_kind;
    int last_kind;
    ItemDraw draw;
};

// Every theme's drawings by kind; the "rubble" rows serve every theme not listed.
constexpr ItemRow ITEMS[] = {
    {"neon", 0, 4, neon_rooftop},
    {"neon", 5, 9, neon_cable},
    {"pipes", 0, 3, pipes_pipe},
    {"pipes", 4, 9, pipes_tank},
    {"lava", 0, 9, lava_rock},
    {"sakura", 0, 2, sakura_tree},
    {"sakura", 3, 4, sakura_lantern},
    {"sakura", 5, 6, sakura_cluster},
    {"sakura", 7, 7, sakura_gate},
    {"sakura", 8, 9, shadow_only},
    {"halloween", 0, 2, halloween_tombstone},
    {"halloween", 3, 4, halloween_pumpkin},
    {"halloween", 5, 6, halloween_branch},
    {"halloween", 7, 9, halloween_skull},
    {"circuit", 0, 2, circuit_trace},
    {"circuit", 3, 4, circuit_chip},
    {"circuit", 5, 7, circuit_vent},
    {"circuit", 8, 9, circuit_socket},
    {"hell", 0, 2, hell_spikes},
    {"hell", 3, 4, hell_skull},
    {"hell", 5, 7, hell_rock},
    {"hell", 8, 9, hell_pit},
    {"graves", 0, 3, graves_headstone},
    {"graves", 4, 5, graves_cross},
    {"graves", 6, 9, graves_mound},
    {"bio", 0, 3, bio_pod},
    {"bio", 4, 6, bio_slime},
    {"bio", 7, 9, bio_tube},
    {"crater", 0, 3, crater_crater},
    {"crater", 4, 6, crater_crystals},
    {"crater", 7, 9, crater_rock},
    {"coral", 0, 3, coral_branch},
    {"coral", 4, 5, coral_shell},
    {"coral", 6, 9, coral_seaweed},
    {"rubble", 0, 5, rubble_rock},
    {"rubble", 6, 9, rubble_crack},
};

// Lights are chosen by theme alone; the item's kind plays no part.
struct LightRow {
    std::string_view theme;
    LightDraw draw;
};

constexpr LightRow LIGHTS[] = {
    {"neon", light_neon},       {"lava", light_lava},   {"halloween", light_halloween}, {"sakura", light_sakura},
    {"circuit", light_circuit}, {"hell", light_hell},   {"pipes", light_disc_large},    {"bio", light_disc_large},
    {"crater", light_crystal},  {"coral", light_spark}, {"graves", light_spark},        {"rubble", light_ember},
};

// Separates an unlisted theme, which gets the whole set of rubble rows, from a listed one whose
// rows miss a kind.
bool has_items(std::string_view theme) {
    for (const ItemRow& row : ITEMS)
        if (row.theme == theme)
            return true;
    return false;
}

ItemDraw item_draw(std::string_view theme, int kind) {
    // An unlisted theme still varies by kind: its kind 7 becomes a rubble crack and its kind 2 a
    // rubble rock.
    std::string_view known = has_items(theme) ? theme : std::string_view("rubble");
    for (const ItemRow& row : ITEMS)
        if (row.theme == known && kind >= row.first_kind && kind <= row.last_kind)
            return row.draw;
    // Not reached for kinds 0 to 9, as the rows of all listed themes cover that range; it keeps
    // the result from being null for other values.
    return rubble_rock;
}

LightDraw light_draw(std::string_view theme) {
    for (const LightRow& row : LIGHTS)
        if (row.theme == theme)
            return row.draw;
    return light_ember;
}

} // namespace

DecorColors DecorColors::of(const Color& ground_dark, const Color& ground_light, const Color& accent) {
    // The values are given by position, so they depend on the order in which the fields are
    // declared. Note that mid is derived from the light ground colour, not from the dark one.
    return {ground_dark.darkened(0.4), ground_light.darkened(0.1), ground_light, accent};
}

const std::vector<std::string_view>& DecorArt::themes() {
    // Built once, on the first call, so the returned reference stays valid. The lookups do not
    // consult this list: a new theme needs its name here as well as rows in ITEMS and LIGHTS.
    static const std::vector<std::string_view> names = {"rubble", "neon",  "pipes", "lava",    "graves",    "bio",
                                                        "crater", "coral", "hell",  "circuit", "halloween", "sakura"};
    return names;
}

void DecorArt::draw_item(Canvas& canvas, std::string_view theme, const DecorItem& item, const DecorColors& colors) {
    // The shadow must come before the drawing that covers it. Its offset is fixed, while its
    // radius follows the item's size.
    disc(canvas, item.pos + Vec2(3, 5), 0.55 * item.size, BLACK.with_alpha(0.35));
    // Clamping sends kind -1 to 0 and 12 to 9, inside the range that the table rows cover.
    item_draw(theme, std::clamp(item.kind, 0, 9))(canvas, item, colors);
}

void DecorArt::draw_light(Canvas& canvas, std::string_view theme, const DecorItem& item, const Color& c) {
    // No shadow is painted here, and the colour is passed on as given; light_color is the place
    // that picks one by theme.
    light_draw(theme)(canvas, item, c);
}

Color DecorArt::light_color(std::string_view theme, const DecorItem& item, const Color& accent) {
    // Splits neon lights by seed: those above 0.5 are pink, the others fall through to the accent.
    if (theme == "neon" && item.seed > 0.5)
        return {1.0, 0.25, 0.75, 1};
    if (theme == "sakura")
        return {1.0, 0.68, 0.4, 1};
    return accent;
}

void DecorArt::sakura_flower(Canvas& canvas, Vec2 center, double radius, const Color& color, double turn) {
    // Petals of radius 0.5 centred at 0.55 overlap their neighbours and reach 1.05 times the given
    // radius, so the flower comes out slightly larger than asked for.
    for (int k = 0; k < 5; ++k)
        disc(canvas, center + dir(turn + k * TAU / 5) * (0.55 * radius), 0.5 * radius, color);
    disc(canvas, center, 0.3 * radius, {1.0, 0.92, 0.55, 1});
}

void DecorArt::sakura_canopy(Canvas& canvas, Vec2 center, double size, double seed) {
    double s = size;
    Vec2 blobs[7];
    for (int k = 0; k < 7; ++k) {
        double a = 10 * seed + k * TAU / 7;
        // The sine moves the blobs to between 0.35 s and 0.75 s from the centre, so the crown is
        // uneven yet the same for the same seed. With their radius of 0.55 s they can reach 1.3 s.
        blobs[k] = center + dir(a) * (s * (0.55 + 0.2 * std::sin(3.1 * k + 9 * seed)));
    }
    // All shadows are painted before the first blob; in a single loop, a blob's shadow would fall
    // on the neighbour drawn before it.
    for (Vec2 b : blobs)
        disc(canvas, b + Vec2(2, 4), 0.55 * s, {0.25, 0.08, 0.15, 0.3});
    for (Vec2 b : blobs)
        disc(canvas, b, 0.55 * s, SAKURA_DEEP.darkened(0.12));
    // Fills the middle, which the ring of blobs may leave open.
    disc(canvas, center, 0.75 * s, SAKURA_DEEP);
    for (int k = 0; k < 7; ++k) {
        // Turned 0.3 radians from the blobs beneath, and shifted up and to the left so that the
        // lighter pink reads as the lit side.
        double a = 10 * seed + k * TAU / 7 + 0.3;
        disc(canvas, center + dir(a) * (0.4 * s) + Vec2(-0.1 * s, -0.15 * s), 0.35 * s, SAKURA_PINK);
    }
    disc(canvas, center + Vec2(-0.25 * s, -0.3 * s), 0.25 * s, {1.0, 0.88, 0.94, 1});
    for (int k = 0; k < 4; ++k) {
        double a = 20 * seed + 1.7 * k;
        sakura_flower(canvas, center + dir(a) * (0.6 * s), 0.16 * s, {1.0, 0.95, 0.97, 1}, a);
    }
}
