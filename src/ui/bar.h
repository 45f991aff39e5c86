#pragma once
// The rounded progress bar of the whole game: a faint track and a fill of the given colour, with a shine strip.
// Any progress shows at least a circle as wide as the bar is high. Pointer-transparent; it takes the width its
// container gives. A caller that changes ratio or color asks it to redraw.

#include <memory>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Bar : public Control {
public:
    static std::unique_ptr<Bar> make(double ratio, const Color& color);

    Bar();

    // Filled fraction; anything outside 0..1 (or not a number) is drawn clamped into it.
    double ratio = 0;
    Color color{1, 1, 1, 1};

    // Where the parts of a bar of that size and ratio lie: fill width 0 for no fill.
    struct Geometry {
        double radius = 0;
        double fill_width = 0;
        Rect2 shine;
    };
    static Geometry geometry(Vec2 size, double ratio);

    void draw(Canvas& canvas) override;
};
