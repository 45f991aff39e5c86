/*
 * Chooses what stands for an item and when it is redrawn. In draw a bundle goes to _bundle with or
 * without a painted image, any other painted item goes to draw_art, and the rest go to _kind with
 * the type and value that LiveOps gives for the id. The drawings are functions of the time passed
 * in, so _time, advanced by update, is what moves them.
 */
#include "ui/item_preview.h"

#include <algorithm>
#include <cmath>

#include "art/painted_art.h"
#include "engine/render/canvas.h"
#include "services/live_ops.h"
#include "ui/ui_theme.h"
#include "ui/unit_pen.h"

std::unique_ptr<ItemPreview> ItemPreview::make(std::string item, Vec2 size) {
    auto p = std::make_unique<ItemPreview>();
    p->item = std::move(item);
    p->custom_minimum_size = size;
    p->mouse_filter = MouseFilter::Ignore;
    return p;
}

std::shared_ptr<Texture> ItemPreview::art(std::string_view key) {
    return PaintedArt::find(key);
}

void ItemPreview::draw_art(Canvas& canvas, const std::shared_ptr<Texture>& image, Vec2 area, double scale) {
    if (!image)
        return;
    const double side = std::min(area.x, area.y) * scale;
    if (!(side > 0))
        return;
    const Vec2 corner = area / 2 - Vec2(side, side) / 2;
    canvas.draw_texture_rect(image, Rect2(corner, Vec2(side, side)));
}

std::string ItemPreview::shown_kind() const {
    return item.empty() ? kind_override : LiveOps::item_type(item);
}

std::string ItemPreview::shown_value() const {
    return item.empty() ? "" : LiveOps::item_value(item);
}

bool ItemPreview::is_bundle() const {
    return item.starts_with("bundle_");
}

bool ItemPreview::has_painted_art() const {
    return !item.empty() && art(item) != nullptr;
}

void ItemPreview::update(double dt) {
    // A painted picture is drawn once and never moves.
    if (has_painted_art())
        return;
    _time += dt;
    _acc += dt;
    if (_acc >= REDRAW_EVERY) {
        // Starting again from 0 drops the overshoot, so one long frame leads to one redraw and not
        // to several in a row.
        _acc = 0;
        if (UITheme::on_screen(*this))
            redraw();
    }
}

void ItemPreview::draw(Canvas& canvas) {
    const Vec2 sz = size();
    // A 110 × 120 widget gives min(0.5, 1) = 0.5. The negated test below stops a NaN as well as an
    // empty box.
    const double u = std::min(sz.x / 220, sz.y / 120);
    if (!(u > 0))
        return;
    const UnitPen pen(canvas, sz / 2, u);
    const std::shared_ptr<Texture> painted = item.empty() ? nullptr : art(item);
    if (is_bundle()) {
        _bundle(pen, item, painted, _time);
        return;
    }
    if (painted) {
        draw_art(canvas, painted, sz, 0.92);
        return;
    }
    _kind(pen, shown_kind(), shown_value(), _time, sz);
}
