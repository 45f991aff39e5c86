#include "ui/medal_icon.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"

namespace {

std::vector<Vec2> star(Vec2 c, double outer, double inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; i++) {
        double a = -PI / 2 + PI * i / 5;
        pts.push_back(c + Vec2::from_angle(a) * (i % 2 == 0 ? outer : inner));
    }
    return pts;
}

} // namespace

std::unique_ptr<MedalIcon> MedalIcon::make(double size) {
    auto icon = std::make_unique<MedalIcon>();
    icon->name = "MedalIcon";
    icon->side = size;
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

void MedalIcon::update(double dt) {
    _time += dt;
    if (UITheme::anim_due(*this, 4))
        redraw();
}

void MedalIcon::draw(Canvas& canvas) {
    const Vec2 sz = size();
    const double u = side / 32;
    const Vec2 m{sz.x / 2, sz.y / 2 + 3 * u};
    if (std::shared_ptr<Texture> art = ItemPreview::art("medal")) {
        canvas.draw_texture_rect(art, {{sz.x / 2 - side / 2, sz.y / 2 - side / 2}, {side, side}});
        return;
    }
    // Ribbon: two tails, red and blue, behind the disc.
    canvas.draw_polygon({m + Vec2(-9, -16) * u, m + Vec2(-2, -16) * u, m + Vec2(2, -4) * u, m + Vec2(-5, -4) * u},
                        Color{0.8, 0.14, 0.18}, true);
    canvas.draw_polygon({m + Vec2(2, -16) * u, m + Vec2(9, -16) * u, m + Vec2(5, -4) * u, m + Vec2(-2, -4) * u},
                        Color{0.2, 0.35, 0.8}, true);
    const Color gold{1.0, 0.8, 0.32};
    canvas.draw_circle(m + Vec2(0, 0.8 * u), 10.5 * u, gold.darkened(0.55), true, 1, true);
    canvas.draw_circle(m, 10 * u, gold, true, 1, true);
    canvas.draw_circle(m, 7.6 * u, gold.darkened(0.2), true, 1, true);
    canvas.draw_polygon(star(m, 6.4 * u, 2.7 * u), gold.lightened(0.45), true);
    // The twinkle: a small four-point glint that swells and fades.
    const double tw = 0.5 + 0.5 * std::sin(_time * 2.3);
    const Vec2 g = m + Vec2(-5.5, -5.5) * u;
    const double len = (1.5 + 2.5 * tw) * u;
    const Color glint{1, 1, 0.9, 0.35 + 0.5 * tw};
    canvas.draw_line(g - Vec2(len, 0), g + Vec2(len, 0), glint, 1.2 * u, true);
    canvas.draw_line(g - Vec2(0, len), g + Vec2(0, len), glint, 1.2 * u, true);
}
