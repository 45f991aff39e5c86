/*
 * Works from one uniform scale: the spare height follows from the scale, the downward shift from
 * the spare height, and the transform, its inverse and the bottom bar's edge from those, so all of
 * them agree for the same safe rectangle.
 */
#include "battle/map_layout.h"

#include <algorithm>
#include <cmath>

double MapLayout::_scale(const Rect2& safe) {
    return std::min({1.0, safe.size.x / VIEW_SIZE.x, safe.size.y / VIEW_SIZE.y});
}

double MapLayout::total_extra(const Rect2& safe) {
    double s = _scale(safe);
    // A safe area without width or height gives scale 0, which the division below cannot take.
    if (s <= 0.0) {
        return 0.0;
    }
    return std::max(0.0, safe.size.y / s - VIEW_SIZE.y);
}

double MapLayout::top_shift(const Rect2& safe) {
    return std::min(total_extra(safe) / 2.0, TOP_SHIFT_MAX);
}

double MapLayout::extra_height(const Rect2& safe) {
    return std::max(0.0, total_extra(safe) - top_shift(safe));
}

Transform2D MapLayout::stage_transform(const Rect2& visible, const Rect2& safe) {
    (void)visible;
    double s = _scale(safe);
    Vec2 origin(std::floor(safe.position.x + (safe.size.x - VIEW_SIZE.x * s) / 2.0),
                std::floor(safe.position.y + (safe.size.y - VIEW_SIZE.y * s) / 2.0));
    // Spare height replaces the vertical centring. A 720 × 1480 safe area has scale 1 and 200
    // spare: the stage moves down min(100, 70) = 70 and 130 stay below it.
    if (safe.size.y > VIEW_SIZE.y * s) {
        origin.y = safe.position.y + top_shift(safe) * s;
    }
    return Transform2D(Vec2(s, 0), Vec2(0, s), origin);
}

Rect2 MapLayout::screen_rect(const Rect2& visible, const Rect2& safe) {
    Transform2D inv = stage_transform(visible, safe).affine_inverse();
    Vec2 a = inv.xform(visible.position);
    Vec2 b = inv.xform(visible.end());
    return Rect2(a, b - a);
}

// With 130 spare below the stage the bar starts at 1160 + 130 − 34 = 1256; with 20 it stays at
// 1160.
double MapLayout::bottom_top_for(const Rect2& safe) {
    double extra = extra_height(safe);
    return BOTTOM_BAR_TOP + extra - std::min(CORNER_PAD, extra);
}
