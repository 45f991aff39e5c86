/*
 * Draws a rounded bar as up to three layers, whose sizes geometry works out afresh from the
 * current size and ratio at every draw.
 */
#include "ui/bar.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/ui/style_box.h"

std::unique_ptr<Bar> Bar::make(double ratio, const Color& color) {
    auto bar = std::make_unique<Bar>();
    bar->ratio = ratio;
    bar->color = color;
    return bar;
}

Bar::Bar() {
    name = "Bar";
    mouse_filter = MouseFilter::Ignore;
    custom_minimum_size = {0, 10};
}

Bar::Geometry Bar::geometry(Vec2 size, double ratio) {
    Geometry g;
    const double h = size.y, w = size.x;
    g.radius = std::floor(h / 2);
    const double r = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    if (r <= 0)
        return g;
    // A bar of 200 by 10 at ratio 0.02 would fill 4 pixels, so the height of 10 wins and the
    // shine's width is 0, which draw skips. At ratio 0.5 the fill is 100 wide and the shine 90.
    g.fill_width = std::max(h, w * r);
    g.shine = {h / 2, 1, std::max(0.0, g.fill_width - h), std::max(1.0, h / 4)};
    return g;
}

void Bar::draw(Canvas& canvas) {
    const Vec2 s = size();
    const Geometry g = geometry(s, ratio);
    StyleBox track = StyleBox::flat({1, 1, 1, 0.08});
    track.set_radius_all(g.radius);
    track.draw(canvas, {{0, 0}, s});
    if (g.fill_width <= 0)
        return;
    StyleBox fill = StyleBox::flat(color);
    fill.set_radius_all(g.radius);
    fill.draw(canvas, {0, 0, g.fill_width, s.y});
    if (g.shine.size.x > 0)
        canvas.draw_rect(g.shine, {1, 1, 1, 0.25});
}
