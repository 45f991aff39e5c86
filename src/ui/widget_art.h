#pragma once
// What the drawn widgets of the menus share: the few palette colours they draw with, the soft glow brush, the
// visibility test and the staggered redraw throttle of animated widgets, and small numeric helpers. Constants and
// static functions only.

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
class Control;

class WidgetArt {
public:
    WidgetArt() = delete;

    // The interface palette (the same values as the UI kit's).
    static constexpr Color TEXT{0.94, 0.89, 0.82};
    static constexpr Color TEXT_DIM{0.63, 0.56, 0.5};
    static constexpr Color ACCENT{0.85, 0.2, 0.27};
    static constexpr Color TECH{0.25, 0.72, 0.79};
    static constexpr Color GOOD{0.42, 0.8, 0.5};
    static constexpr Color WARN{0.95, 0.7, 0.3};
    // The bronze of the drawn buttons, and the gold of drawn ornaments.
    static constexpr Color BRONZE{0.78, 0.58, 0.3};
    static constexpr Color GOLD{1.0, 0.8, 0.4};

    // Visible in the tree and within 60 px of the visible screen.
    static bool on_screen(const Control& widget);
    // True on one frame of every `every` (staggered by the widget's id) while on screen.
    static bool anim_due(const Control& widget, int every = 2);

    // The shared soft glow picture stretched over rect and tinted.
    static void glow(Canvas& canvas, const Rect2& rect, const Color& color);

    // The fractional part, in [0, 1) also for negative x.
    static double frac(double x);
    // x wrapped into [0, n).
    static double wrap(double x, double n);
};
