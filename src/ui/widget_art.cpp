/*
 * Stretches the tinted glow picture over a rectangle and folds running numbers back into a range.
 */
#include "ui/widget_art.h"

#include <cmath>

#include "art/art.h"
#include "engine/render/canvas.h"

void WidgetArt::glow(Canvas& canvas, const Rect2& rect, const Color& color) {
    if (color.a <= 0)
        return;
    canvas.draw_texture_rect(Art::glow_texture(), rect, color);
}

double WidgetArt::frac(double x) {
    double f = x - std::floor(x);
    // A tiny negative x rounds to exactly 1 here.
    return f >= 1 ? 0 : f;
}

double WidgetArt::wrap(double x, double n) {
    if (n <= 0)
        return 0;
    double r = std::fmod(x, n);
    // fmod keeps the sign of x: wrap(-1, 5) gets -1 and returns 4.
    return r < 0 ? r + n : r;
}
