/*
 * Shows the medal picture when ItemPreview has one and otherwise builds the medal from flat
 * shapes, back to front. The time gathered in update matters only to the drawn medal, whose glint
 * follows it.
 */
#include "ui/medal_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"

std::unique_ptr<MedalIcon> MedalIcon::make(double size) {
    auto icon = std::make_unique<MedalIcon>();
    icon->custom_minimum_size = {size, size};
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    return icon;
}

void MedalIcon::update(double dt) {
    _time += dt;
    if (UITheme::anim_due(*this, 3))
        redraw();
}

void MedalIcon::draw(Canvas& canvas) {
    const Vec2 sz = size();
    if (std::shared_ptr<Texture> art = ItemPreview::art("medal")) {
        ItemPreview::draw_art(canvas, art, sz, 1.15);
        return;
    }
    const double s = std::min(sz.x, sz.y);
    if (s <= 0)
        return;
    // The shapes are laid out on a 32-unit grid around an origin a little below the middle: a
    // 64-pixel box gives a unit of 2 and a shift of 5.12.
    const UnitPen pen(canvas, sz / 2 + Vec2(0, 0.08 * s), s / 32);
    pen.poly({{-9, -16}, {-2, -16}, {3, -4}, {-4, -4}}, {0.75, 0.12, 0.18});
    pen.poly({{2, -16}, {9, -16}, {4, -4}, {-3, -4}}, {0.2, 0.35, 0.8});
    pen.disc({0, 4}, 10.5, {0.55, 0.36, 0.08});
    pen.disc({0, 3}, 10, {1, 0.78, 0.3});
    pen.disc({0, 3}, 7.5, {0.9, 0.62, 0.18});
    std::vector<Vec2> star;
    // Ten points 36° apart alternate between radius 5.5 and 2.4, giving five tips, the first
    // pointing straight up.
    for (int i = 0; i < 10; ++i)
        star.push_back(Vec2(0, 3) + Vec2::from_angle(-PI / 2 + PI * i / 5) * (i % 2 == 0 ? 5.5 : 2.4));
    pen.poly(star, {1, 0.95, 0.7});
    // Runs between 0 and 1, so the glint shrinks to nothing about every 2.1 seconds.
    const double g = 0.5 + 0.5 * std::sin(3 * _time);
    pen.disc({-4, -1}, 1.6 * g, {1, 1, 1, 0.9});
}
