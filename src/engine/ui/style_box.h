#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

// Sides and corners, in the order every per-side and per-corner array of the UI uses.
enum class Side { Left, Top, Right, Bottom };
enum class Corner { TopLeft, TopRight, BottomRight, BottomLeft };

// The look of a panel, button or field background: either empty (draws nothing, only keeps its content margins) or
// flat — a fill, a border per side, a radius per corner, an optional drop shadow, a horizontal or vertical skew and
// anti-aliased edges. A style box is a plain value: callers copy one, change it and hand it to a theme or a
// control; nothing shares it behind their back.
class StyleBox {
public:
    // An empty box with no margins.
    StyleBox() = default;
    static StyleBox empty();
    // A flat box filled with bg and no border, shadow or radius.
    static StyleBox flat(const Color& bg);

    bool is_empty() const { return !_flat; }
    // Turns an empty box into a flat one (keeping every field) or back.
    void set_flat(bool flat) { _flat = flat; }

    Color bg_color{0.6, 0.6, 0.6, 1};
    Color border_color{0.8, 0.8, 0.8, 1};
    // Fill the inside; off leaves only the border (and shadow).
    bool draw_center = true;
    // Left, top, right, bottom.
    double border[4] = {0, 0, 0, 0};
    // Top-left, top-right, bottom-right, bottom-left.
    double radius[4] = {0, 0, 0, 0};
    // Segments per rounded corner; a low number gives a bevelled look.
    int corner_detail = 8;
    // Space between the box's edge and what it frames: left, top, right, bottom.
    double content_margin[4] = {0, 0, 0, 0};
    // Soft drop shadow: how far it spreads, where it sits, its colour (alpha 0 or size 0 draws none).
    double shadow_size = 0;
    Vec2 shadow_offset;
    Color shadow_color{0, 0, 0, 0.6};
    // Slant as a fraction of the box's other side: x shifts the top edge right and the bottom edge left by x·h/2.
    Vec2 skew;
    // Extra drawn area outside the rectangle, per side (left, top, right, bottom); hit-tests are not affected.
    double expand[4] = {0, 0, 0, 0};
    bool anti_aliased = true;

    void set_border_all(double width);
    void set_radius_all(double r);
    void set_margin_all(double m);
    double border_width(Side side) const { return border[static_cast<int>(side)]; }
    double margin(Side side) const { return content_margin[static_cast<int>(side)]; }
    void set_margin(Side side, double m) { content_margin[static_cast<int>(side)] = m; }
    void set_border(Side side, double w) { border[static_cast<int>(side)] = w; }
    void set_radius(Corner corner, double r) { radius[static_cast<int>(corner)] = r; }
    // Left + right and top + bottom content margins: the least room a box of this style takes.
    Vec2 minimum_size() const;
    // Top-left offset of the content inside a box.
    Vec2 content_offset() const { return {content_margin[0], content_margin[1]}; }
    // The rectangle inside the content margins.
    Rect2 content_rect(const Rect2& rect) const;

    // Draws the box over rect in the canvas's current transform.
    void draw(Canvas& canvas, const Rect2& rect) const;

private:
    bool _flat = false;
};
