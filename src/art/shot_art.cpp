/*
 * Draws a shot in flight as three separate pieces: trail, ground shadow and the shot itself. All
 * share coordinates whose origin is the shot's ground point with y growing downwards, so the body
 * sits at (0, -height). The trail is walked from the body outwards, each step going to the drawer
 * that TRAILS holds for the shot's look, or to a plain tapered stroke without one. Nothing is kept
 * between calls: the jitter comes from the point's index and the shot's ground x, so the same
 * input gives the same picture.
 */
#include "art/shot_art.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

const Color WHITE{1, 1, 1, 1};

void line(Canvas& c, Vec2 a, Vec2 b, double width, const Color& color) {
    if (color.a <= 0 || width <= 0)
        return;
    c.draw_line(a, b, color, width, true);
}

void disc(Canvas& c, Vec2 at, double r, const Color& color) {
    if (color.a <= 0 || r <= 0)
        return;
    c.draw_circle(at, r, color, true, 1, true);
}

// A disc of radius r squashed to squash of its height, then turned.
void ellipse(Canvas& c, Vec2 at, double r, double squash, double turn, const Color& color) {
    if (color.a <= 0 || r <= 0)
        return;
    std::vector<Vec2> points;
    points.reserve(12);
    for (int i = 0; i < 12; ++i) {
        // Twelve corners, 30 degrees apart; the squash comes before the turn, so the flattened
        // axis turns with the shape.
        Vec2 p = Vec2::from_angle(i * TAU / 12) * r;
        points.push_back(at + Vec2(p.x, p.y * squash).rotated(turn));
    }
    c.draw_polygon(points, color, true);
}

// A stroke from a to b whose width runs from wa to wb: consecutive trail segments meet without steps.
void taper(Canvas& c, Vec2 a, Vec2 b, double wa, double wb, const Color& color) {
    Vec2 d = b - a;
    double len = d.length();
    if (color.a <= 0 || len <= 0 || (wa <= 0 && wb <= 0))
        return;
    // Unit normal of the stroke; the return above has ruled out a zero length.
    Vec2 n = Vec2(-d.y, d.x) / len;
    // Corners run round the outline, since another order would cross the edges. From (0, 0) to
    // (10, 0) with widths 4 and 2 they are (0, 2), (10, 1), (10, -1), (0, -2).
    c.draw_polygon({a + n * (wa / 2), b + n * (wb / 2), b - n * (wb / 2), a - n * (wa / 2)}, color, true);
}

// What every look's segment gets: from the previous point a to trail point p, point i with weight k, the width
// w = 2.2ρk + 1 (wa the previous point's, so the strokes taper smoothly), the jitter seed σ = 2.7i + 0.11x and the
// shot's ground x.
struct Segment {
    Canvas& c;
    Vec2 a, p;
    size_t i;
    // draw_trail fills this struct by position, and these five are all doubles: reordering them
    // would still compile but mix up widths and weights.
    double k, w, wa, sigma, x;
    bool even() const { return i % 2 == 0; }
    // A line along the segment f times the trail's width.
    void stroke(double f, const Color& color) const { taper(c, a, p, f * wa, f * w, color); }
};

// Drips hang lower the further they are from the shot: 3 below the trail at point 0, 6.6 at point
// 4.
void blood_trail(const Segment& s) {
    s.stroke(1, Color{0.55, 0.02, 0.06, 0.7 * s.k});
    s.stroke(0.35, Color{1, 0.25, 0.25, 0.7 * s.k});
    if (s.even())
        disc(s.c, s.p + Vec2(2 * std::sin(s.sigma), 3 + 0.9 * s.i), 1.6 + 1.2 * s.k, Color{0.7, 0.05, 0.1, 0.9 * s.k});
}

void frost_trail(const Segment& s) {
    s.stroke(1, Color{0.55, 0.85, 1, 0.55 * s.k});
    s.stroke(0.3, WHITE.with_alpha(0.85 * s.k));
    // Small diamonds at odd points only; the differing sine and cosine rates scatter them around
    // the trail.
    if (!s.even()) {
        Vec2 at = s.p + Vec2(4 * std::sin(s.sigma), 4 * std::cos(1.3 * s.sigma));
        s.c.draw_polygon({at + Vec2(0, -3), at + Vec2(2, 0), at + Vec2(0, 3), at + Vec2(-2, 0)},
                         Color{0.85, 0.97, 1, 0.9 * s.k}, true);
    }
}

void halloween_trail(const Segment& s) {
    s.stroke(1.1, Color{1, 0.4, 0.05, 0.7 * s.k});
    s.stroke(0.4, Color{1, 0.85, 0.35, 0.9 * s.k});
    Color spark = s.i % 3 == 0 ? Color{0.7, 0.3, 1, 0.8 * s.k} : Color{1, 0.6, 0.15, 0.9 * s.k};
    // Sparks rise with the index, the opposite of blood's drips: 2 above the trail at point 0, 5.5
    // at point 5.
    disc(s.c, s.p + Vec2(3 * std::sin(s.sigma), -2 - 0.7 * s.i), 1.8 * s.k + 0.6, spark);
}

void holy_trail(const Segment& s) {
    s.stroke(1.2, Color{1, 0.85, 0.4, 0.5 * s.k});
    s.stroke(0.35, Color{1, 1, 0.85, 0.9 * s.k});
    // Every third point gets a cross whose arms shrink with the weight, from 4.5 at k = 1.
    if (s.i % 3 == 0) {
        const double h = 3.5 * s.k + 1;
        const Color sparkle{1, 0.95, 0.7, 0.9 * s.k};
        line(s.c, s.p + Vec2(-h, 0), s.p + Vec2(h, 0), 1.2, sparkle);
        line(s.c, s.p + Vec2(0, -h), s.p + Vec2(0, h), 1.2, sparkle);
    }
}

void jade_trail(const Segment& s) {
    s.stroke(1, Color{0.2, 0.8, 0.5, 0.5 * s.k});
    s.stroke(0.3, Color{0.75, 1, 0.85, 0.8 * s.k});
    if (s.even())
        ellipse(s.c, s.p + Vec2(3 * std::sin(s.sigma), 0), 2.6 * s.k + 1, 0.5, s.sigma,
                Color{0.4, 0.95, 0.6, 0.85 * s.k});
}

void modern_trail(const Segment& s) {
    s.stroke(1.3, Color{0.2, 0.7, 0.9, 0.3 * s.k});
    // The bright core is drawn on even segments only, which makes it a dashed line over the
    // continuous faint band.
    if (s.even()) {
        s.stroke(0.6, Color{0.3, 0.95, 1, 0.9 * s.k});
        const double h = 2 * s.k;
        s.c.draw_rect(Rect2(s.p - Vec2(h, h), {2 * h, 2 * h}), Color{0.8, 1, 1, 0.9 * s.k}, true, 1, true);
    }
}

void obsidian_trail(const Segment& s) {
    // The layers go from wide and dark to narrow and bright; in another order the wide ones would
    // cover the core.
    s.stroke(1.3, Color{1, 0.3, 0.02, 0.6 * s.k});
    s.stroke(0.7, Color{1, 0.6, 0.12, 0.9 * s.k});
    s.stroke(0.25, Color{1, 0.95, 0.55, 0.95 * s.k});
    if (!s.even())
        disc(s.c, s.p + Vec2(3 * std::sin(s.sigma), 2 + 1.1 * s.i), 2 * s.k + 0.8, Color{1, 0.5, 0.08, 0.95 * s.k});
}

void sakura_trail(const Segment& s) {
    s.stroke(1, Color{1, 0.7, 0.85, 0.35 * s.k});
    const Color petal = s.even() ? Color{1, 0.68, 0.85, 0.9 * s.k} : Color{1, 0.78, 0.85, 0.9 * s.k};
    // The turn depends on the ground x as well as the index, so petals spin as the shot travels.
    ellipse(s.c, s.p, 2.6 + 2 * s.k, 0.55, 1.3 * s.i + 0.05 * s.x, petal);
}

void void_trail(const Segment& s) {
    Vec2 d = s.p - s.a;
    double len = d.length();
    // Repeated points have no direction; a zero side then leaves the bend at the midpoint instead
    // of dividing by zero.
    Vec2 side = len > 0 ? Vec2(-d.y, d.x) / len : Vec2();
    // Bends alternate by 5 to either side, giving a zigzag. Its widths follow k alone and ignore
    // the shot's radius.
    Vec2 mid = s.a.lerp(s.p, 0.5) + side * (s.even() ? 5.0 : -5.0);
    s.c.draw_polyline({s.a, mid, s.p}, Color{0.7, 0.4, 1, 0.85 * s.k}, 3.2 * s.k + 1, true);
    s.c.draw_polyline({s.a, mid, s.p}, Color{1, 0.9, 1, 0.75 * s.k}, 1.2, true);
}

using TrailDrawer = void (*)(const Segment&);
struct TrailRow {
    std::string_view look;
    TrailDrawer draw;
};

// A new look needs its drawer and a row here, with the count raised to match: too few rows would
// leave entries with a null draw.
constexpr std::array<TrailRow, 9> TRAILS = {{
    {"blood", blood_trail},
    {"frost", frost_trail},
    {"halloween", halloween_trail},
    {"holy", holy_trail},
    {"jade", jade_trail},
    {"modern", modern_trail},
    {"obsidian", obsidian_trail},
    {"sakura", sakura_trail},
    {"void", void_trail},
}};

const TrailRow* trail_row(std::string_view look) {
    for (const TrailRow& row : TRAILS)
        if (row.look == look)
            return &row;
    return nullptr;
}

} // namespace

bool ShotArt::has_trail(std::string_view look) {
    return trail_row(look) != nullptr;
}

// The weights are measured against length, not points.size(), so they do not depend on how many
// points are passed.
void ShotArt::draw_trail(Canvas& c, const ShotLook& shot, std::span<const Vec2> points, size_t length) {
    const TrailRow* row = trail_row(shot.look);
    Vec2 prev(0, -shot.height);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec2 p = points[i];
        const double k = trail_weight(i, length);
        // The first segment starts at full weight; the test also keeps i - 1 from wrapping round
        // at 0.
        const double ka = i == 0 ? 1.0 : trail_weight(i - 1, length);
        if (row) {
            // With radius 5, k = 0.5 and ka = 1 the width runs from 12 down to 6.5, and the next
            // segment starts at 6.5 again.
            row->draw({c, prev, p, i, k, 2.2 * shot.radius * k + 1, 2.2 * shot.radius * ka + 1,
                       2.7 * i + 0.11 * shot.stage_x, shot.stage_x});
        } else {
            // Width at full weight: an image drawn at size 40 gives 14, a shot of radius 5 without
            // an image gives 8.
            const double unit = shot.image ? 0.35 * shot.art_size : 1.6 * shot.radius;
            taper(c, prev, p, ka * unit, k * unit, shot.color.with_alpha(0.55 * k));
            if (shot.image)
                taper(c, prev, p, 0.35 * ka * unit, 0.35 * k * unit, WHITE.with_alpha(0.5 * k));
        }
        prev = p;
    }
}

double ShotArt::shadow_radius(double radius, double height, double arc_height) {
    // A shot without an arc has no shadow, and the division below needs a positive arc height.
    if (arc_height <= 0)
        return 0;
    // Shrinks from 0.9 of the radius on the ground to 0.5 at the top of the arc: radius 10 at half
    // height gives 7.
    return radius * (0.9 - 0.4 * height / arc_height);
}

void ShotArt::draw_shadow(Canvas& c, double radius, double height, double arc_height) {
    disc(c, {}, shadow_radius(radius, height, arc_height), Color{0, 0, 0, 0.35});
}

void ShotArt::draw_shot(Canvas& c, const ShotLook& shot) {
    const Vec2 at(0, -shot.height);
    const Vec2 dir = shot.dir;
    const bool pointed = shot.style == "bolt" || shot.style == "bullet" || shot.style == "shard";
    // The size test keeps the scale below from dividing by zero; an empty image falls through to
    // the shapes by style.
    if (shot.image && shot.image->width() > 0 && shot.image->height() > 0) {
        const Vec2 px = shot.image->size();
        // The longer side becomes art_size: a 64 × 128 image at art_size 32 is drawn 16 × 32.
        const double k = shot.art_size / std::max(px.x, px.y);
        const Vec2 size = px * k;
        // Shots that do not point tumble with the ground they cover, one radian per 20 units.
        double turn = 0.05 * shot.stage_x;
        // Tall means over 1.3 times the width: 30 × 40 gets the quarter turn, 30 × 36 is taken to
        // point right.
        if (pointed) {
            // A tall image points along its height, top edge first.
            turn = dir.angle() + (px.y > 1.3 * px.x ? PI / 2 : 0);
        }
        const Transform2D outer = c.transform();
        // Multiplied onto the caller's transform, which is put back afterwards, so the caller's
        // placement still holds for what it draws next.
        c.set_transform(outer * Transform2D::from(at, turn));
        c.draw_texture_rect(shot.image, Rect2(-size / 2, size));
        c.set_transform(outer);
        return;
    }
    // The lengths along dir in these shapes hold for a dir of length 1; here the head overlaps the
    // shaft from 2 to 6.
    if (shot.style == "bolt") {
        line(c, at - dir * 12, at + dir * 6, 3, {0.9, 0.9, 0.95});
        line(c, at + dir * 2, at + dir * 8, 5, shot.color.lightened(0.4));
    } else if (shot.style == "bullet") {
        line(c, at - dir * 7, at + dir * 3, 2.5, {1.0, 0.95, 0.7});
    } else if (shot.style == "shell") {
        disc(c, at, 7, {0.25, 0.22, 0.2});
        disc(c, at + Vec2(-2, -2), 3, {0.6, 0.55, 0.5});
        disc(c, at, 2, {1.0, 0.6, 0.2, 0.9});
    } else if (shot.style == "shard") {
        const Vec2 side = Vec2(-dir.y, dir.x) * 4;
        c.draw_polygon({at + dir * 9, at + side, at - dir * 7, at - side}, shot.color.lightened(0.5), true);
    } else {
        // Any other style is a glowing ball, the one shape here sized by shot.radius.
        disc(c, at, shot.radius, shot.color);
        disc(c, at, shot.radius / 2, WHITE.with_alpha(0.95));
    }
}
