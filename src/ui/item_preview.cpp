#include "ui/item_preview.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/painted_art.h"
#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "services/live_ops.h"

namespace {

struct TypeColour {
    std::string_view type;
    Color colour;
};

constexpr TypeColour COLOURS[] = {{"consumable", {0.45, 0.85, 0.55}}, {"core", {0.35, 0.75, 1.0}},
                                  {"wall", {0.75, 0.65, 0.5}},        {"theme", {0.55, 0.5, 1.0}},
                                  {"title", {1.0, 0.8, 0.4}},         {"frame", {1.0, 0.72, 0.3}},
                                  {"outfit", {0.9, 0.45, 0.8}}};

} // namespace

std::shared_ptr<Texture> ItemPreview::art(std::string_view key) {
    // Keys are built from profile and content data: only a plain id may become part of a path.
    if (!Files::is_valid_id(key))
        return nullptr;
    return PaintedArt::find(key);
}

Color ItemPreview::colour_of(std::string_view type) {
    for (const TypeColour& t : COLOURS)
        if (t.type == type)
            return t.colour;
    return {0.75, 0.7, 0.8};
}

ItemPreview::ItemPreview() {
    name = "ItemPreview";
    mouse_filter = MouseFilter::Ignore;
    filter = TextureFilter::LinearMipmap;
}

std::unique_ptr<ItemPreview> ItemPreview::make(std::string item, Vec2 size) {
    auto p = std::make_unique<ItemPreview>();
    p->item = std::move(item);
    p->custom_minimum_size = size;
    return p;
}

void ItemPreview::draw(Canvas& canvas) {
    const Vec2 sz = size();
    if (sz.x <= 0 || sz.y <= 0)
        return;
    const Vec2 m = sz * 0.5;
    const double r = std::min(sz.x, sz.y) * 0.36;
    if (std::shared_ptr<Texture> picture = art(item)) {
        const Vec2 pic = picture->size();
        const double k = std::min(sz.x / std::max(pic.x, 1.0), sz.y / std::max(pic.y, 1.0));
        const Vec2 shown = pic * k;
        canvas.draw_texture_rect(picture, {m - shown * 0.5, shown});
        return;
    }
    const std::string type = LiveOps::item_type(item);
    const Color c = colour_of(type);
    canvas.draw_texture_rect(Art::glow_texture(), {m - Vec2(1.4 * r, 1.4 * r), {2.8 * r, 2.8 * r}}, c.with_alpha(0.35));
    if (type == "consumable") {
        // A flask: the round belly, the neck and its cork.
        canvas.draw_circle(m + Vec2(0, 0.25 * r), 0.7 * r, c.darkened(0.35), true, 1, true);
        canvas.draw_circle(m + Vec2(0, 0.25 * r), 0.58 * r, c, true, 1, true);
        canvas.draw_rect({m + Vec2(-0.18 * r, -0.85 * r), {0.36 * r, 0.55 * r}}, c.darkened(0.2));
        canvas.draw_rect({m + Vec2(-0.24 * r, -1.0 * r), {0.48 * r, 0.2 * r}}, Color{0.55, 0.38, 0.22});
        canvas.draw_circle(m + Vec2(-0.22 * r, 0.05 * r), 0.14 * r, Color{1, 1, 1, 0.6}, true, 1, true);
        return;
    }
    const std::vector<Vec2> gem = {m + Vec2(0, -r), m + Vec2(0.8 * r, -0.2 * r), m + Vec2(0, r),
                                   m + Vec2(-0.8 * r, -0.2 * r)};
    canvas.draw_polygon(gem, c.darkened(0.3), true);
    canvas.draw_polygon({m + Vec2(0, -r), m + Vec2(0.8 * r, -0.2 * r), m, m + Vec2(-0.8 * r, -0.2 * r)},
                        c.lightened(0.2), true);
    canvas.draw_polyline(gem, c.lightened(0.5), 1.5, true,
                         LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
}
