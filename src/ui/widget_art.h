#pragma once
// Small helpers the drawn widgets of the menus share beyond the UI kit's palette and throttle: the gold of drawn
// ornaments, the soft glow brush, and wrapping numbers for animations. Constants and static functions only.

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

class WidgetArt {
public:
    WidgetArt() = delete;

    // The gold of drawn ornaments (frames, straps, ribbons).
    static constexpr Color GOLD{1.0, 0.8, 0.4};

    // The shared soft glow picture stretched over rect and tinted.
    static void glow(Canvas& canvas, const Rect2& rect, const Color& color);

    // The fractional part, in [0, 1) also for negative x.
    static double frac(double x);
    // x wrapped into [0, n).
    static double wrap(double x, double n);
};
