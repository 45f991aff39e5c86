/*
 * Draws a picture into the control's rectangle by turning the stretch mode into a destination, a
 * source region and a tile flag. Only the covering mode cuts the source; the others pass the whole
 * texture.
 */
#include "engine/ui/texture_rect.h"

#include <algorithm>

#include "engine/render/texture.h"

TextureRect::TextureRect() {
    mouse_filter = MouseFilter::Pass;
}

Vec2 TextureRect::get_minimum_size() const {
    // Without a texture, or when its size is ignored, the layout may shrink the control to
    // nothing.
    if (!texture || ignore_texture_size)
        return {};
    return texture->size();
}

void TextureRect::draw(Canvas& canvas) {
    Visual::draw(canvas);
    if (!texture || texture->width() <= 0 || texture->height() <= 0)
        return;
    const Vec2 s = size();
    const Vec2 ts = texture->size();
    TextureRectStyle style;
    style.mirror_x = flip_h;
    style.mirror_y = flip_v;
    Rect2 dest{{0, 0}, s};
    Rect2 source{{0, 0}, ts};
    switch (stretch_mode) {
    case StretchMode::Scale:
        break;
    case StretchMode::Tile:
        style.tile = true;
        break;
    case StretchMode::Keep:
        dest.size = ts;
        break;
    case StretchMode::KeepCentered:
        dest = {(s - ts) * 0.5, ts};
        break;
    case StretchMode::KeepAspect:
    case StretchMode::KeepAspectCentered: {
        // The smaller ratio fits both sides: a 100x100 picture in a 200x100 box gets k = 1.
        double k = std::min(s.x / ts.x, s.y / ts.y);
        dest.size = ts * k;
        if (stretch_mode == StretchMode::KeepAspectCentered)
            dest.position = (s - dest.size) * 0.5;
        break;
    }
    case StretchMode::KeepAspectCovered: {
        double k = std::max(s.x / ts.x, s.y / ts.y);
        // An empty rectangle gives k = 0, which would divide by zero below. With that 200x100 box
        // k is 2, so the middle 100x50 of the picture is shown, from y = 25.
        if (k <= 0)
            return;
        source.size = s / k;
        source.position = (ts - source.size) * 0.5;
        break;
    }
    }
    if (stretch_mode == StretchMode::KeepAspectCovered)
        canvas.draw_texture_rect_region(texture, dest, source, {1, 1, 1, 1}, style);
    else
        canvas.draw_texture_rect(texture, dest, {1, 1, 1, 1}, style);
}
