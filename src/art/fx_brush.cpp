/*
 * Turns effect shapes into canvas calls, deciding once in the constructor whether glows and discs
 * come from the sprite atlas or from the fallbacks. The canvas is borrowed, so it has to outlive
 * the brush, and its transform is overwritten at construction and again by each frame call. Shapes
 * without alpha are dropped before they reach the canvas, except the polygon with per-corner
 * colours.
 */
#include "art/fx_brush.h"

#include "art/art.h"
#include "art/sprites.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

// The atlas's disk picture has this radius in its box.
constexpr double DISK_R = 32;

} // namespace

FxBrush::FxBrush(Canvas& canvas) : FxBrush(canvas, true) {}

FxBrush FxBrush::plain(Canvas& canvas) {
    return FxBrush(canvas, false);
}

// Sets _atlas only when both regions were found, so a non-null _atlas guarantees _soft and _disk
// to glow_rect and disc, which dereference them unchecked. With either region missing, both shapes
// use the fallback.
FxBrush::FxBrush(Canvas& canvas, bool use_atlas) : _canvas(canvas) {
    const Sprites* sprites = use_atlas ? Sprites::get() : nullptr;
    if (sprites && sprites->baked()) {
        _soft = sprites->region("soft");
        _disk = sprites->region("disk");
        if (_soft && _disk)
            _atlas = sprites->atlas();
    }
    if (!_atlas)
        _glow = Art::glow_texture();
    _canvas.reset_transform();
}

void FxBrush::frame(Vec2 pos, double turn, Vec2 scale) {
    frame(Transform2D::from(pos, turn, scale));
}

void FxBrush::frame(const Transform2D& t) {
    _frame = t;
    // Replaces the canvas's transform instead of multiplying onto it, so frames do not nest.
    _canvas.set_transform(t);
}

void FxBrush::unframe() {
    frame(Transform2D());
}

void FxBrush::glow(Vec2 p, double h, const Color& color) {
    // The negated test refuses NaN too, which h <= 0 would let through.
    if (!(h > 0))
        return;
    glow_rect(Rect2(p - Vec2(h, h), Vec2(2 * h, 2 * h)), color);
}

void FxBrush::glow_rect(const Rect2& rect, const Color& color) {
    if (!(color.a > 0) || !(rect.size.x > 0) || !(rect.size.y > 0))
        return;
    if (_atlas) {
        _canvas.draw_texture_rect_region(_atlas, rect, _soft->source, color);
        return;
    }
    _canvas.draw_texture_rect(_glow, rect, color);
}

void FxBrush::disc(Vec2 p, double r, const Color& color) {
    if (!(r > 0) || !(color.a > 0))
        return;
    if (_atlas) {
        const double s = r / DISK_R;
        // Scales the region's box around p: for r = 8, s is 0.25, so an offset of -32 becomes -8.
        Rect2 box(p + _disk->local.position * s, _disk->local.size * s);
        _canvas.draw_texture_rect_region(_atlas, box, _disk->source, color);
        return;
    }
    _canvas.draw_circle(p, r, color, true, 1, true);
}

void FxBrush::line(Vec2 a, Vec2 b, double width, const Color& color) {
    if (!(width > 0) || !(color.a > 0))
        return;
    _canvas.draw_line(a, b, color, width, true);
}

void FxBrush::polyline(const std::vector<Vec2>& points, double width, const Color& color) {
    if (points.size() < 2 || !(width > 0) || !(color.a > 0))
        return;
    _canvas.draw_polyline(points, color, width, true);
}

void FxBrush::arc(Vec2 center, double r, double a0, double a1, int point_count, double width, const Color& color) {
    if (!(r > 0) || !(width > 0) || !(color.a > 0))
        return;
    _canvas.draw_arc(center, r, a0, a1, point_count, color, width, true);
}

void FxBrush::polygon(const std::vector<Vec2>& points, const Color& color) {
    if (!(color.a > 0))
        return;
    _canvas.draw_polygon(points, color, true);
}

void FxBrush::polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors) {
    // No early return here, as alpha can differ from corner to corner.
    _canvas.draw_polygon(points, colors);
}

void FxBrush::rect(const Rect2& rect, const Color& color) {
    if (!(color.a > 0))
        return;
    _canvas.draw_rect(rect, color);
}

void FxBrush::picture(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& color, bool mirror) {
    // A null texture draws nothing, so the result of a failed look-up can be passed straight in.
    if (!texture || !(color.a > 0))
        return;
    _canvas.draw_texture_rect(texture, rect, color, TextureRectStyle(false, mirror));
}
