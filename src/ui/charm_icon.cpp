/*
 * Shows a gem charm, either as the painted picture or as shapes drawn with a pen scaled to the
 * box. The drop outline is used three times at shrinking sizes for setting, gem and inner fire,
 * and the clock advanced in update pulses the glow and the fire.
 */
#include "ui/charm_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"

std::unique_ptr<CharmIcon> CharmIcon::make(double size) {
    auto icon = std::make_unique<CharmIcon>();
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

std::vector<Vec2> CharmIcon::_drop(Vec2 c, double r) {
    std::vector<Vec2> pts;
    pts.reserve(14);
    pts.push_back(c + Vec2(0, -1.25 * r));
    const Vec2 round = c + Vec2(0, 0.25 * r);
    for (int i = 0; i < 13; ++i) {
        // The angle runs from -27 to 207 degrees; with y pointing down that passes the bottom at
        // 90, and the open gap at the top is closed by the tip.
        const double a = -0.15 * PI + 1.3 * PI * i / 12;
        pts.push_back(round + Vec2::from_angle(a) * (0.85 * r));
    }
    return pts;
}

void CharmIcon::update(double dt) {
    _time += dt;
    if (UITheme::anim_due(*this, 3))
        redraw();
}

void CharmIcon::draw(Canvas& canvas) {
    const Vec2 sz = size();
    if (std::shared_ptr<Texture> art = ItemPreview::art("charm")) {
        ItemPreview::draw_art(canvas, art, sz, 1.15);
        return;
    }
    const double s = std::min(sz.x, sz.y);
    if (s <= 0)
        return;
    // The drawing is planned on a 32-unit box, so a 64-pixel icon has u = 2 and its origin 4
    // pixels below the centre.
    const double u = s / 32;
    const UnitPen pen(canvas, sz / 2 + Vec2(0, 2 * u), u);
    const double p = 0.5 + 0.5 * std::sin(3 * _time);
    pen.glow({0, 0}, 16, {1, 0.15, 0.2, 0.25 + 0.2 * p});
    pen.arc({0, -12}, 4, PI, TAU, {0.75, 0.58, 0.3}, 1.5);
    pen.poly(_drop({0, 0}, 11.5), {0.7, 0.5, 0.22});
    pen.poly(_drop({0, 0.5}, 8.5), {0.55, 0.02, 0.08});
    pen.poly(_drop({-1, 1}, 5.5), Color{0.9, 0.12, 0.2}.lerp({1, 0.35, 0.4}, 0.5 * p));
    pen.disc({-2.5, -1}, 1.6, {1, 0.85, 0.85, 0.9});
}
