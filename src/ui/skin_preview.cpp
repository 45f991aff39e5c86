/*
 * Shows a skin either as a still picture or as animated towers built from polygons, circles and
 * lines. Both update and draw ask card() which of the two applies: a picture stops the clock and
 * goes through crop and, for round corners, rounded_outline, while a null sends draw to
 * _draw_live. There each tower takes its look from look_of and its swing from _time, which update
 * advances. The tables at the top supply colours and turret sizes, and their first rows double as
 * fallbacks.
 */
#include "ui/skin_preview.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "ui/hero_portrait.h"
#include "ui/ui_theme.h"

namespace {

constexpr double FRAME_TIME = 1.0 / 30.0;

// The look's colours of the stand-in towers: stone of the plinth, its dark side, the trim and the turret's metal.
struct LookColours {
    std::string_view look;
    Color stone;
    Color dark;
    Color trim;
    Color metal;
};

// The first row must stay a usable default, because colours_of returns it for a look that is not
// listed.
constexpr LookColours LOOKS[] = {
    {"classic", {0.46, 0.42, 0.4}, {0.2, 0.17, 0.17}, {0.78, 0.58, 0.3}, {0.55, 0.52, 0.5}},
    {"modern", {0.32, 0.38, 0.45}, {0.12, 0.15, 0.2}, {0.3, 0.85, 0.95}, {0.6, 0.66, 0.72}},
    {"halloween", {0.3, 0.2, 0.3}, {0.12, 0.07, 0.12}, {1.0, 0.55, 0.12}, {0.45, 0.3, 0.2}},
    {"sakura", {0.9, 0.78, 0.8}, {0.5, 0.35, 0.4}, {1.0, 0.55, 0.7}, {0.75, 0.55, 0.6}},
    {"blood", {0.4, 0.12, 0.14}, {0.16, 0.03, 0.05}, {1.0, 0.8, 0.32}, {0.6, 0.15, 0.18}},
    {"void", {0.25, 0.16, 0.4}, {0.08, 0.04, 0.14}, {0.75, 0.5, 1.0}, {0.4, 0.3, 0.6}},
    {"holy", {0.9, 0.86, 0.75}, {0.5, 0.45, 0.35}, {1.0, 0.85, 0.4}, {0.95, 0.9, 0.75}},
    {"obsidian", {0.16, 0.15, 0.18}, {0.05, 0.05, 0.06}, {0.9, 0.4, 0.2}, {0.3, 0.28, 0.32}},
    {"jade", {0.3, 0.55, 0.42}, {0.1, 0.22, 0.16}, {1.0, 0.82, 0.4}, {0.45, 0.7, 0.55}},
    {"frost", {0.65, 0.8, 0.9}, {0.25, 0.38, 0.5}, {0.85, 0.95, 1.0}, {0.7, 0.85, 0.95}},
};

const LookColours& colours_of(std::string_view look) {
    for (const LookColours& l : LOOKS)
        if (l.look == look)
            return l;
    return LOOKS[0];
}

// The turret's pivot above the plinth's centre and the barrel's length, in tower units.
struct TowerShape {
    std::string_view id;
    Vec2 pivot;
    double barrel;
};

// Archer comes first because shape_of falls back to the first row for an unknown id.
constexpr TowerShape SHAPES[] = {
    {"tower_archer", {0, -14}, 30}, {"tower_cannon", {0, -12}, 33}, {"tower_gatling", {0, -14}, 34}};

const TowerShape& shape_of(std::string_view id) {
    for (const TowerShape& s : SHAPES)
        if (s.id == id)
            return s;
    return SHAPES[0];
}

// Points of a regular polygon around c, flattened by multiplying only y by squash. The default
// turn of an eighth of PI puts an octagon's corners at 22.5°, 67.5° and so on, so it has flat
// edges at the top and bottom instead of points.
std::vector<Vec2> ring(Vec2 c, double r, int sides, double squash, double turn = PI / 8) {
    std::vector<Vec2> pts;
    for (int i = 0; i < sides; i++) {
        const double a = turn + TAU * i / sides;
        pts.push_back(c + Vec2(std::cos(a), squash * std::sin(a)) * r);
    }
    return pts;
}

// One stand-in tower at level 3 around base, scale s, turret turned to aim.
void draw_tower(Canvas& c, std::string_view look, std::string_view id, Vec2 base, double s, double aim) {
    const LookColours& lc = colours_of(look);
    const TowerData* data = ItemDB::tower(id);
    const Color own = data ? data->placeholder_color : Color{0.8, 0.7, 0.6};
    const Color body = lc.stone.lerp(own, 0.35);
    // Converts tower units, measured from the plinth's centre with y downward, to canvas
    // coordinates. Radii and line widths do not pass through it and must be multiplied by s
    // themselves.
    auto at = [&](Vec2 p) { return base + p * s; };

    // Plinth: a flattened octagon with its dark side below.
    std::vector<Vec2> lower = ring(at({0, 6}), 32 * s, 8, 0.7);
    c.draw_polygon(lower, lc.dark, true);
    std::vector<Vec2> top = ring(at({0, 0}), 32 * s, 8, 0.7);
    c.draw_polygon(top, lc.stone.darkened(0.15), true);
    c.draw_polyline(top, lc.trim.with_alpha(0.8), 2 * s, true,
                    LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
    // Drum: its wall, then its lit top.
    const double dr = 22 * s;
    // The wall is a rectangle joining the two ellipses centred at y -8 and y 2. The lower ellipse
    // rounds its bottom edge, and the lit top has to come last to cover the wall's upper edge.
    c.draw_polygon({at({-22, -8}), at({22, -8}), at({22, 2}), at({-22, 2})}, body.darkened(0.35), true);
    c.draw_polygon(ring(at({0, 2}), dr, 12, 0.55), body.darkened(0.35), true);
    c.draw_polygon(ring(at({0, -8}), dr, 12, 0.55), body, true);
    // Six studs at 195°, 225° and on to 345°. With y downward these angles have a negative sine,
    // so the studs sit on the far half of the rim, 3 units inside it.
    for (int k = 0; k < 6; k++) {
        const double a = PI + PI * (k + 0.5) / 6;
        const Vec2 p = at({0, -8}) + Vec2(std::cos(a), 0.55 * std::sin(a)) * (dr - 3 * s);
        c.draw_circle(p, 2.4 * s, lc.trim, true, 1, true);
    }

    // Turret: a barrel along the aim from the hub at the pivot, then the hub and its cap.
    const TowerShape& sh = shape_of(id);
    const Vec2 pivot = at(sh.pivot);
    // d points along the barrel and n across it, so the barrel's parts are placed by these two and
    // turn together with the aim.
    const Vec2 d = Vec2::from_angle(aim), n{-d.y, d.x};
    const double half = (id == "tower_cannon" ? 6.5 : 4.5) * s;
    const double len = sh.barrel * s;
    c.draw_polygon({pivot + n * half, pivot + d * len + n * half, pivot + d * len - n * half, pivot - n * half},
                   lc.metal.darkened(0.25), true);
    c.draw_line(pivot + n * (half * 0.4), pivot + d * len + n * (half * 0.4), lc.metal.lightened(0.4).with_alpha(0.6),
                1.2 * s, true);
    if (id == "tower_gatling")
        for (int side : {-1, 1})
            c.draw_line(pivot + n * (side * half * 1.6), pivot + d * (len * 0.85) + n * (side * half * 1.6),
                        lc.metal.darkened(0.1), 2.5 * s, true);
    // The bow is an arc bulging back toward the hub. With the archer's barrel of 30 its centre is
    // 25 units out and its radius 13, so its nearest point is 12 units from the pivot, tucked
    // under the hub disc of radius 13 drawn next.
    if (id == "tower_archer")
        c.draw_arc(pivot + d * (len * 0.5 + 10 * s), 13 * s, aim + PI - 1.1, aim + PI + 1.1, 12, lc.trim.darkened(0.2),
                   2.5 * s, true);
    c.draw_circle(pivot, 13 * s, lc.dark, true, 1, true);
    c.draw_circle(pivot, 11 * s, own.lerp(lc.metal, 0.5), true, 1, true);
    c.draw_circle(pivot, 6 * s, lc.trim, true, 1, true);
    c.draw_circle(pivot + Vec2(-2, -2) * s, 2 * s, lc.trim.lightened(0.6), true, 1, true);
}

} // namespace

SkinPreview::SkinPreview() {
    name = "SkinPreview";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::LinearMipmap;
}

// An invalid key is logged and becomes "", which card() turns into null, so a bad name ends in
// live towers rather than a file lookup.
std::string SkinPreview::card_key() const {
    std::string key = art_key.empty() ? "skin_" + skin : art_key;
    if (!Files::is_valid_id(key)) {
        Log::error_once("SkinPreview: khoá ảnh không hợp lệ: " + key);
        return "";
    }
    return key;
}

std::shared_ptr<Texture> SkinPreview::card() const {
    const std::string key = card_key();
    return key.empty() ? nullptr : HeroPortrait::_ui_tex(key);
}

// Outside "auto" the index plays no part. In "auto" an index past 2 is held to the last look
// instead of reading beyond the array.
std::string SkinPreview::look_of(size_t index) const {
    if (skin == "auto") {
        static constexpr std::string_view AUTO[] = {"classic", "modern", "halloween"};
        return std::string(AUTO[std::min<size_t>(index, 2)]);
    }
    return skin;
}

Rect2 SkinPreview::crop(Vec2 widget, Vec2 picture, double lift) {
    if (widget.x <= 0 || widget.y <= 0 || picture.x <= 0 || picture.y <= 0)
        return {{0, 0}, picture};
    // The larger ratio makes the picture cover the widget on both axes. For a 100×100 widget and a
    // 200×400 picture without lift, k is max(0.5, 0.25) = 0.5, the crop is 200×200, and its top is
    // 0.485 × 400 - 100 = 94.
    const double k = std::max(widget.x / picture.x, widget.y / picture.y) * (1 + 1.6 * lift);
    const Vec2 size = widget / k;
    Vec2 pos{(picture.x - size.x) / 2, (0.485 + lift) * picture.y - size.y / 2};
    // On the axis that fits exactly the upper bound is 0, and rounding may leave it a hair below,
    // a range std::clamp does not permit.
    pos.x = safe_clamp(pos.x, 0, picture.x - size.x);
    pos.y = safe_clamp(pos.y, 0, picture.y - size.y);
    return {pos, size};
}

std::vector<Vec2> SkinPreview::rounded_outline(Vec2 size, double corner) {
    const double rr = std::min(corner, std::min(size.x, size.y) / 2);
    // The centres run top-right, bottom-right, bottom-left, top-left, matching start angles of
    // -90°, 0°, 90° and 180°. Changing one order without the other would make the outline cross
    // itself.
    const Vec2 centres[] = {{size.x - rr, rr}, {size.x - rr, size.y - rr}, {rr, size.y - rr}, {rr, rr}};
    std::vector<Vec2> pts;
    pts.reserve(28);
    for (int q = 0; q < 4; q++) {
        const double from = -PI / 2 + q * PI / 2;
        // Steps of 15° with both ends included, hence 4 × 7 = 28 points. A 100×60 widget with
        // corner 40 gets radius 30 and starts at (70, 0).
        for (int i = 0; i < 7; i++)
            pts.push_back(centres[q] + Vec2::from_angle(from + (PI / 2) * i / 6) * rr);
    }
    return pts;
}

void SkinPreview::update(double dt) {
    // A card picture is still: nothing ticks and nothing redraws on its own.
    if (card())
        return;
    _time += dt;
    _since_redraw += dt;
    if (_since_redraw >= FRAME_TIME) {
        // Reset to 0 rather than reduced by FRAME_TIME, so a long frame causes one redraw and no
        // burst of catching up. _time keeps running off screen, and the sway resumes where the
        // clock stands.
        _since_redraw = 0;
        if (UITheme::on_screen(*this))
            redraw();
    }
}

void SkinPreview::draw(Canvas& canvas) {
    if (size().x <= 0 || size().y <= 0)
        return;
    if (std::shared_ptr<Texture> picture = card())
        _draw_card(canvas, picture);
    else
        _draw_live(canvas);
}

void SkinPreview::_draw_card(Canvas& canvas, const std::shared_ptr<Texture>& picture) const {
    const Vec2 s = size();
    const Vec2 pic = picture->size();
    const Rect2 c = crop(s, pic, lift);
    if (corner <= 0) {
        canvas.draw_texture_rect_region(picture, {{0, 0}, s}, c);
        return;
    }
    std::vector<Vec2> pts = rounded_outline(s, corner);
    std::vector<Vec2> uvs;
    uvs.reserve(pts.size());
    for (const Vec2& p : pts)
        uvs.push_back((c.position + (p / s) * c.size) / pic);
    canvas.draw_polygon(pts, {Color{1, 1, 1, 1}}, uvs, picture, true);
}

void SkinPreview::_draw_live(Canvas& canvas) const {
    const Vec2 s = size();
    const double W = s.x, H = s.y;
    // The background is optional: an invalid id is passed over without a log entry, and the towers
    // are then drawn on whatever lies behind.
    const std::string bg_key = "skin_bg_" + skin;
    if (std::shared_ptr<Texture> bg = Files::is_valid_id(bg_key) ? HeroPortrait::_ui_tex(bg_key) : nullptr)
        canvas.draw_texture_rect_region(bg, {{0, 0}, s}, crop(s, bg->size(), 0));

    // The scale fits 230×110 tower units for three towers or 80×90 for one. A 460×220 widget gives
    // a scale of 2.
    const double sc = single ? std::min(W / 80, H / 90) : std::min(W / 230, H / 110);
    for (size_t i = 0; i < IDS.size(); i++) {
        if (single && i != 1)
            continue;
        const double fi = static_cast<double>(i);
        const bool middle = i == 1;
        const Vec2 base = single ? Vec2(0.5 * W, 0.68 * H) : Vec2(W * (0.2 + 0.3 * fi), 0.72 * H);
        const double scale = middle ? sc : 0.82 * sc;
        // Swings 0.9 radians to either side of straight up. Adding the index shifts each tower's
        // phase so that they do not move in step.
        const double aim = -PI / 2 + 0.9 * std::sin(1.2 * _time + fi);
        // Sizes the shadow separately from the tower. The 66 cancels out in sw: a 300×200 widget
        // with three towers gives min(99, 132) = 99 for the middle shadow and 0.85 of that for the
        // outer ones.
        double kk = (single ? std::min(0.95 * W, 0.8 * H) : std::min(0.33 * W, 0.66 * H)) / 66;
        if (!single && !middle)
            kk *= 0.85;
        const Vec2 foot = single ? Vec2(W * 0.5, H * 0.9) : Vec2(W * (0.2 + 0.3 * fi), H * 0.88);
        const double sw = 66 * kk;
        canvas.draw_texture_rect(Art::shadow_texture(), {foot - Vec2(0.62 * sw, 0.16 * sw), {1.24 * sw, 0.36 * sw}},
                                 {1, 1, 1, 0.75});
        draw_tower(canvas, look_of(i), IDS[i], base, scale, aim);
    }
}
