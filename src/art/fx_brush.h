#pragma once
// The shapes the effects layer and the core view draw with, on one canvas. Glows and discs come from the
// battlefield's sprite atlas when one is installed (one quad each, all from the atlas texture), else from the shared
// glow picture and tessellated circles; lines, arcs and polygons are plain triangles, which join whatever texture
// the batch holds. So a whole surface of glows, discs and strokes is one run of one texture: one draw call. The two
// modes draw the same picture; the colours are straight, whatever blend the surface has.
//
// A frame (position, turn, scale: scale first, then turn, then move) places everything drawn until the next frame;
// line widths scale with it.

#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
class Texture;
struct AtlasRegion;

class FxBrush {
public:
    // Draws through the installed atlas of the running Sprites, if any.
    explicit FxBrush(Canvas& canvas);
    // Always the fallbacks (no atlas), as a program without a display draws.
    static FxBrush plain(Canvas& canvas);

    bool atlas_mode() const { return _atlas != nullptr; }
    Canvas& canvas() { return _canvas; }

    void frame(Vec2 pos, double turn = 0, Vec2 scale = {1, 1});
    void frame(const Transform2D& t);
    // Back to the canvas's own coordinates.
    void unframe();

    // The glow picture stretched over the square of half-side h around p: white at the middle fading to clear.
    void glow(Vec2 p, double h, const Color& color);
    // The glow picture stretched over a rectangle.
    void glow_rect(const Rect2& rect, const Color& color);
    void disc(Vec2 p, double r, const Color& color);
    // Anti-aliased strokes; nothing for a width ≤ 0 or a colour without alpha.
    void line(Vec2 a, Vec2 b, double width, const Color& color);
    void polyline(const std::vector<Vec2>& points, double width, const Color& color);
    // point_count points from angle a0 to a1 (clockwise on screen), a full circle when they are 2π apart.
    void arc(Vec2 center, double r, double a0, double a1, int point_count, double width, const Color& color);
    void polygon(const std::vector<Vec2>& points, const Color& color);
    // A polygon shaded between per-corner colours.
    void polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors);
    void rect(const Rect2& rect, const Color& color);
    // A picture stretched over rect, mirrored left to right when asked.
    void picture(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& color, bool mirror = false);

private:
    FxBrush(Canvas& canvas, bool use_atlas);

    Canvas& _canvas;
    std::shared_ptr<Texture> _atlas;
    const AtlasRegion* _soft = nullptr;
    const AtlasRegion* _disk = nullptr;
    std::shared_ptr<Texture> _glow;
    Transform2D _frame;
};
