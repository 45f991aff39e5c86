#include "ui/charm_icon.h"

#include <cmath>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"

namespace {

// A drop pointing up: its round belly around c, radius r.
std::vector<Vec2> drop(Vec2 c, double r) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 18; i++) {
        double a = -0.35 + (PI + 0.7) * i / 18; // from a little above the right side, round the bottom
        pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    pts.push_back(c + Vec2(0, -1.9 * r));
    return pts;
}

} // namespace

std::unique_ptr<CharmIcon> CharmIcon::make(double size) {
    auto icon = std::make_unique<CharmIcon>();
    icon->name = "CharmIcon";
    icon->side = size;
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

void CharmIcon::update(double dt) {
    _time += dt;
    if (UITheme::anim_due(*this, 3))
        redraw();
}

void CharmIcon::draw(Canvas& canvas) {
    const Vec2 sz = size();
    const double u = side / 32;
    const Vec2 c{sz.x / 2, sz.y / 2 + 4 * u};
    if (std::shared_ptr<Texture> art = ItemPreview::art("charm")) {
        canvas.draw_texture_rect(art, {{sz.x / 2 - side / 2, sz.y / 2 - side / 2}, {side, side}});
        return;
    }
    const double pulse = 0.5 + 0.5 * std::sin(_time * 3.0);
    const double gr = side * (0.55 + 0.1 * pulse);
    canvas.draw_texture_rect(Art::glow_texture(), {c - Vec2(gr, gr), {gr * 2, gr * 2}},
                             {1.0, 0.15, 0.2, 0.25 + 0.2 * pulse});
    canvas.draw_polygon(drop(c, 9.5 * u), Color{0.55, 0.38, 0.12}, true);
    canvas.draw_polygon(drop(c, 8.2 * u), Color{1.0, 0.8, 0.35}, true);
    canvas.draw_polygon(drop(c, 6.4 * u), Color{0.55 + 0.2 * pulse, 0.03, 0.08}, true);
    canvas.draw_circle(c + Vec2(-2.2, -1.5) * u, 1.8 * u, {1, 0.7, 0.7, 0.8}, true, 1, true);
}
