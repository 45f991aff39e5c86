#include "ui/icon.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/utf8.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"
#include "ui/item_preview.h"

namespace {

struct Look {
    std::string_view kind;
    Color colour;
};

constexpr Look LOOKS[] = {
    {"gold", {0.95, 0.74, 0.26}},
    {"essence", {0.38, 0.86, 0.9}},
    {"scrap", {0.76, 0.48, 0.23}},
    {"hope", {0.9, 0.25, 0.3}},
    {"skull", {0.85, 0.82, 0.75}},
    {"breach", {0.9, 0.35, 0.25}},
    {"core", {0.25, 0.72, 0.79}},
    {"clock", {0.75, 0.7, 0.6}},
    {"moon", {0.7, 0.75, 0.95}},
    {"tower", {0.78, 0.58, 0.3}},
    {"wall", {0.6, 0.55, 0.5}},
    {"tech_damage", {0.9, 0.35, 0.3}},
    {"tech_attack_rate", {0.95, 0.7, 0.3}},
    {"tech_gold_bonus", {0.95, 0.8, 0.35}},
};

Color colour_of(std::string_view kind) {
    for (const Look& l : LOOKS)
        if (l.kind == kind)
            return l.colour;
    return {0.7, 0.62, 0.55};
}

void coin(Canvas& c, Vec2 m, double r, const Color& col) {
    c.draw_circle(m + Vec2(0, r * 0.08), r, col.darkened(0.55), true, 1, true);
    c.draw_circle(m, r * 0.94, col, true, 1, true);
    c.draw_circle(m, r * 0.66, col.darkened(0.22), false, std::max(1.0, r * 0.12), true);
    c.draw_circle(m + Vec2(-r * 0.3, -r * 0.32), r * 0.2, col.lightened(0.6).with_alpha(0.8), true, 1, true);
}

void drop(Canvas& c, Vec2 m, double r, const Color& col) {
    // A teardrop: the round belly below, the tip straight up.
    auto outline = [&](double k) {
        const Vec2 belly = m + Vec2(0, 0.3 * r);
        std::vector<Vec2> pts;
        for (int i = 0; i <= 16; i++) {
            const double a = -PI / 6 + (PI + PI / 3) * i / 16;
            pts.push_back(belly + Vec2(std::cos(a), std::sin(a)) * (0.62 * r * k));
        }
        pts.push_back(m + Vec2(0, 0.3 * r - (1.3 * r) * k));
        return pts;
    };
    c.draw_polygon(outline(1.0), col.darkened(0.5), true);
    c.draw_polygon(outline(0.8), col, true);
    c.draw_circle(m + Vec2(-0.2 * r, 0.22 * r), r * 0.14, col.lightened(0.7).with_alpha(0.85), true, 1, true);
}

void cog(Canvas& c, Vec2 m, double r, const Color& col) {
    std::vector<Vec2> pts;
    for (int k = 0; k < 16; k++) {
        double a = TAU * k / 16 + 0.2;
        double rr = (k % 2 == 0) ? r : r * 0.74;
        pts.push_back(m + Vec2::from_angle(a - 0.17) * rr);
        pts.push_back(m + Vec2::from_angle(a + 0.17) * rr);
    }
    c.draw_polygon(pts, col, true);
    c.draw_circle(m, r * 0.5, col.darkened(0.4), true, 1, true);
    c.draw_circle(m, r * 0.24, {0.08, 0.06, 0.08}, true, 1, true);
}

void heart(Canvas& c, Vec2 m, double r, const Color& col) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 40; i++) {
        double t = TAU * i / 40;
        double x = 16 * std::pow(std::sin(t), 3);
        double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
        pts.push_back(m + Vec2(x, y + 1.5) * (r / 17));
    }
    c.draw_polygon(pts, col.darkened(0.45), true);
    for (Vec2& p : pts)
        p = m + (p - m) * 0.8;
    c.draw_polygon(pts, col, true);
}

void lettered(Canvas& c, Vec2 m, double r, const Color& col, std::string_view kind) {
    c.draw_circle(m, r, col.darkened(0.6), true, 1, true);
    c.draw_circle(m, r * 0.86, col.darkened(0.25), true, 1, true);
    c.draw_circle(m, r * 0.86, col.lightened(0.3), false, std::max(1.0, r * 0.08), true);
    std::shared_ptr<Font> font = Art::bold_font();
    if (!font || kind.empty())
        return;
    const std::string letter = utf8::upper(std::string(kind.substr(0, 1)));
    const int px = std::max(6, static_cast<int>(std::lround(r * 1.1)));
    const double w = font->string_width(letter, px);
    Vec2 at{m.x - w / 2, m.y + (font->ascent(px) - font->descent(px)) / 2};
    c.draw_string(font.get(), at, letter, px, {1, 0.95, 0.85});
}

} // namespace

std::unique_ptr<Icon> Icon::make(std::string kind, double size) {
    auto icon = std::make_unique<Icon>();
    icon->name = "Icon";
    icon->kind = std::move(kind);
    icon->side = size;
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

void Icon::draw(Canvas& canvas) {
    const Vec2 m = size() * 0.5;
    if (std::shared_ptr<Texture> art = ItemPreview::art(kind)) {
        const double s = side * 1.15;
        canvas.draw_texture_rect(art, {m - Vec2(s, s) * 0.5, {s, s}});
        return;
    }
    const double r = side * 0.46;
    const Color col = colour_of(kind);
    if (kind == "gold")
        coin(canvas, m, r, col);
    else if (kind == "essence")
        drop(canvas, m, r, col);
    else if (kind == "scrap")
        cog(canvas, m, r, col);
    else if (kind == "hope")
        heart(canvas, m, r, col);
    else
        lettered(canvas, m, r, col, kind);
}
