/*
 * Draws a grid of towers, one row per id and three columns for the levels, and animates them from
 * a single clock. update advances _time and requests throttled redraws. draw then gets each cell's
 * base and scale from column(), paints the tower through TowerArt under a canvas transform, and
 * hands the muzzle and target to _draw_shot. The shot is computed afresh from the time by
 * shot_phase and shot_points, so no projectile is stored between frames, and setting the time is
 * enough to reproduce a picture.
 */
#include "ui/tier_preview.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "art/art.h"
#include "art/towers/tower_art.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/json.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "services/profile.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color STAR{1.0, 0.82, 0.35};
constexpr Color FLASH{1.0, 0.9, 0.6, 0.8};
constexpr double LABEL_H = 22;
// Tower units of height a row reserves for the tower, with and without a trail (a shot needs room to arc).
constexpr double ROOM_TRAIL = 110;
constexpr double ROOM_STILL = 84;
// Tower units of width that one column must hold; column() takes the tighter of this and the
// height limit.
constexpr double ROOM_WIDE = 92;

// The turret geometry of the battle's towers: the turret's axis above the plinth's centre and the barrel's length,
// in tower units. Every other kind turns about (0, -14) with a barrel of 26.
struct TurretGeometry {
    std::string_view id;
    Vec2 pivot;
    double barrel;
};
constexpr std::array<TurretGeometry, 5> TURRETS = {{{"tower_archer", {0, -14}, 30},
                                                    {"tower_cannon", {0, -12}, 33},
                                                    {"tower_gatling", {0, -14}, 34},
                                                    {"tower_sniper", {0, -16}, 44},
                                                    {"tower_flame", {0, -14}, 30}}};
constexpr Vec2 DEFAULT_PIVOT{0, -14};
constexpr double DEFAULT_BARREL = 26;

// Null for a kind that is not listed, in which case draw uses the default pivot and barrel.
const TurretGeometry* turret_of(std::string_view id) {
    for (const TurretGeometry& g : TURRETS)
        if (g.id == id)
            return &g;
    return nullptr;
}

// u is the long axis turned by turn and v the one across it, shortened by squash, so the ellipse
// is flattened along its own axis and then rotated.
std::vector<Vec2> ellipse(Vec2 centre, double radius, double squash, double turn, int points = 14) {
    std::vector<Vec2> out;
    const Vec2 u = Vec2::from_angle(turn), v{-u.y, u.x};
    for (int i = 0; i < points; i++) {
        const double a = TAU * i / points;
        out.push_back(centre + u * (radius * std::cos(a)) + v * (radius * squash * std::sin(a)));
    }
    return out;
}

} // namespace

TierPreview::TierPreview() {
    name = "TierPreview";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::LinearMipmap;
}

std::unique_ptr<TierPreview> TierPreview::make(std::string skin, std::string trail, std::vector<std::string> towers,
                                               Vec2 size) {
    auto p = std::make_unique<TierPreview>();
    p->skin = std::move(skin);
    p->trail = std::move(trail);
    // An empty list keeps the default row with the cannon, since draw paints nothing without
    // towers.
    if (!towers.empty())
        p->towers = std::move(towers);
    p->custom_minimum_size = size;
    return p;
}

std::string TierPreview::_player_skin() {
    const Profile* profile = Profile::get();
    return profile ? json::get_string(profile->data, "skin", "auto") : "auto";
}

// Resolved at each draw, so with an empty skin a change of the player's set appears at the next
// redraw.
std::string TierPreview::shown_skin() const {
    std::string look = skin.empty() ? _player_skin() : skin;
    return look == "auto" ? "classic" : look;
}

double TierPreview::shot_phase(double t, int k) {
    // Keeps the fraction of the shots fired so far: at t = 1 column 2 has 0.85 + 0.58 = 1.43,
    // hence phase 0.43. Times below 0 would give negative phases, for which shot_points returns
    // nothing.
    return std::fmod(SHOT_RATE * t + COLUMN_STEP * k, 1.0);
}

std::vector<Vec2> TierPreview::shot_points(Vec2 muzzle, Vec2 target, double s, double phase) {
    std::vector<Vec2> out;
    for (int i = 0; i < TRAIL_POINTS; i++) {
        // Each further point is where the shot was 0.05 of its flight earlier. At phase 0.12 the
        // points lie at 0.12, 0.07 and 0.02, and the next one would precede the muzzle, so the
        // trail grows out of the barrel.
        const double u = phase - TRAIL_SPACING * i;
        if (u < 0)
            break;
        // y runs downward, so subtracting lifts the path; the arc peaks at 14 × s halfway and is 0
        // at both ends.
        out.push_back(muzzle.lerp(target, u) - Vec2(0, 14 * s * std::sin(PI * u)));
    }
    return out;
}

TierPreview::Column TierPreview::column(Vec2 sz, size_t row, int k) const {
    // At least one row is assumed, so that an empty list does not divide by zero.
    const double rows = static_cast<double>(std::max<size_t>(towers.size(), 1));
    const double cw = sz.x / 3, rh = sz.y / rows, lh = show_stars ? LABEL_H : 0;
    const bool shots = !trail.empty();
    // For 300×130 with one row, stars and a trail, a column is 100 wide and 108 high above the
    // label. The scale is min(100 / 92, 108 / 110) ≈ 0.98, and the base lies about 82.5 down.
    const double s = std::min(cw / ROOM_WIDE, (rh - lh) / (shots ? ROOM_TRAIL : ROOM_STILL));
    Vec2 base{cw * (k + 0.5), static_cast<double>(row) * rh + rh - lh - 26 * s};
    // Moves the tower left to leave more room for the shot, which flies to the right.
    if (shots)
        base.x -= 10 * s;
    return {base, s};
}

void TierPreview::update(double dt) {
    _time += dt;
    _since_redraw += dt;
    if (_since_redraw >= FRAME_TIME) {
        _since_redraw = 0;
        if (UITheme::on_screen(*this))
            redraw();
    }
}

void TierPreview::draw(Canvas& canvas) {
    const Vec2 sz = size();
    if (sz.x <= 0 || sz.y <= 0 || towers.empty())
        return;
    // The look is a value handed to the painter, so drawing this preview changes nothing for any other drawing.
    const TowerTheme theme = TowerTheme::named(shown_skin());
    const double cw = sz.x / 3, rh = sz.y / static_cast<double>(towers.size());
    const std::shared_ptr<Font> bold = Art::bold_font();
    const bool shots = !trail.empty();
    for (size_t r = 0; r < towers.size(); r++) {
        const std::string& id = towers[r];
        const TowerData* data = ItemDB::tower(id);
        // An unknown id leaves its row blank; the rows below keep their places because r still
        // counts it.
        if (!data)
            continue;
        const TurretGeometry* geometry = turret_of(id);
        const Vec2 pivot = geometry ? geometry->pivot : DEFAULT_PIVOT;
        const double barrel = geometry ? geometry->barrel : DEFAULT_BARREL;
        const Color colour = data->placeholder_color;
        for (int k = 0; k < 3; k++) {
            const int level = k + 1;
            const auto [base, s] = column(sz, r, k);
            // Near the column's upper right corner: 0.86 of the way across it and 6 tower units
            // below the row's top. It stays inside the cell, so shots do not end in the
            // neighbouring column.
            const Vec2 target{cw * (k + 0.5) + 0.36 * cw, static_cast<double>(r) * rh + 6 * s};
            const Vec2 axis = base + pivot * s;
            const double aim = shots ? (target - axis).angle() : -PI / 2 + 0.8 * std::sin(1.2 * _time + k);

            // The painters work in tower units around the origin. The body has its origin at the
            // base, while the turret has it at the pivot and is rotated by the aim. The cap needs
            // the base transform again and comes last to lie over the turret.
            canvas.set_transform(base, 0, {s, s});
            TowerArt::draw_body(canvas, theme, id, colour, level);
            canvas.set_transform(axis, aim, {s, s});
            TowerArt::draw_turret(canvas, theme, id, colour, level, 0);
            if (TowerArt::has_cap(id)) {
                canvas.set_transform(base, 0, {s, s});
                TowerArt::draw_cap(canvas, theme, id, colour, level);
            }
            // The shot and the stars below are given in the preview's own coordinates and would be
            // scaled a second time under the tower's transform.
            canvas.reset_transform();

            if (shots)
                _draw_shot(canvas, axis + Vec2::from_angle(aim) * (barrel * s), target, s, k, colour);
            if (show_stars && bold) {
                // Star size follows the scale within 12..22: a scale of 1 gives 14, 0.5 gives 12
                // and 2 gives 22.
                const int px = std::clamp(static_cast<int>(14 * s), 12, 22);
                std::string stars;
                for (int i = 0; i < level; i++)
                    stars += "★";
                const double w = bold->string_width(stars, px);
                canvas.draw_string(bold.get(), {cw * (k + 0.5) - w / 2, static_cast<double>(r) * rh + rh - 3}, stars,
                                   px, STAR);
            }
        }
    }
}

void TierPreview::_draw_shot(Canvas& canvas, Vec2 muzzle, Vec2 target, double s, int k, const Color& colour) const {
    const double phase = shot_phase(_time, k);
    const std::vector<Vec2> points = shot_points(muzzle, target, s, phase);
    if (points.empty())
        return;
    draw_trail(canvas, points, trail, 1.7 * s, _time, colour);
    // The muzzle flash lasts the first tenth of the flight, shrinking from radius 9 × s to 3 × s.
    if (phase < 0.1)
        canvas.draw_circle(muzzle, (9 - 60 * phase) * s, FLASH, true, 1, true);
}

void TierPreview::draw_trail(Canvas& canvas, const std::vector<Vec2>& points, const std::string& style, double w,
                             double t, const Color& colour) {
    const size_t n = points.size();
    if (n == 0)
        return;
    for (size_t i = 1; i < n; i++) {
        const Vec2 q = points[i], p = points[i - 1];
        // Strength by age, used for both opacity and width. With 14 points it falls from about
        // 0.93 on the first segment to 0.07 on the last, so the tail still shows faintly.
        const double k = 1 - static_cast<double>(i) / static_cast<double>(n);
        const double fi = static_cast<double>(i);
        if (style == "ember") {
            canvas.draw_line(q, p, Color{1.0, 0.42, 0.08, 0.75 * k}, (9 * k + 2) * w, true);
            canvas.draw_line(q, p, Color{1.0, 0.88, 0.45, 0.9 * k}, (3.5 * k + 1) * w, true);
            if (i % 2 == 1)
                canvas.draw_circle(q + Vec2(std::sin(2.7 * fi + 9 * t), std::cos(1.9 * fi + 7 * t)) * (5 * w), 2.2 * w,
                                   Color{1.0, 0.7, 0.2, k}, true, 1, true);
        } else if (style == "petal") {
            canvas.draw_line(q, p, Color{1.0, 0.72, 0.86, 0.45 * k}, 5 * k * w + 1, true);
            const Vec2 centre = q + Vec2(0, 4 * std::sin(1.7 * fi + 4 * t)) * w;
            canvas.draw_polygon(ellipse(centre, (3.5 + 3 * k) * w, 0.55, 1.3 * fi + 3 * t),
                                Color{1.0, 0.66 + 0.12 * static_cast<double>(i % 2), 0.84, 0.95 * k}, true);
        } else if (style == "void") {
            const Vec2 along = p - q;
            const double len = along.length();
            // Two coinciding points have no direction; a zero vector avoids dividing by zero and
            // leaves the midpoint where it is.
            const Vec2 across = len > 0 ? Vec2(-along.y, along.x) / len : Vec2(0, 0);
            const double side = i % 2 == 0 ? 1.0 : -1.0;
            // Pushing the midpoints to alternate sides by 7 × w turns the smooth path into a
            // jagged bolt.
            const Vec2 mid = (q + p) * 0.5 + across * (7 * w * side);
            canvas.draw_polyline({q, mid, p}, Color{0.72, 0.4, 1.0, 0.9 * k}, (5 * k + 1.5) * w, true);
            canvas.draw_polyline({q, mid, p}, Color{1.0, 0.92, 1.0, 0.8 * k}, 1.6 * w, true);
        } else {
            canvas.draw_line(q, p, colour.with_alpha(0.55 * k), (5 * k + 1) * w, true);
        }
    }
    Color head = colour.lightened(0.4);
    if (style == "ember")
        head = {1.0, 0.85, 0.5};
    else if (style == "petal")
        head = {1.0, 0.85, 0.92};
    else if (style == "void")
        head = {0.9, 0.75, 1.0};
    // The head goes on last to cover the joint of the first segment. A trail of one point skips
    // the loop and consists of the head alone.
    const Vec2 c = points[0];
    canvas.draw_texture_rect(Art::glow_texture(), {c - Vec2(14 * w, 14 * w), {28 * w, 28 * w}}, head.with_alpha(0.6));
    canvas.draw_circle(c, 5 * w, head, true, 1, true);
    canvas.draw_circle(c, 2.5 * w, UITheme::WHITE, true, 1, true);
}
