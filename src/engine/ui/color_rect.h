#pragma once

#include "engine/core/color.h"
#include "engine/ui/control.h"

// A rectangle of one colour (shades, dim layers, fillers). Call redraw() after changing color.
class ColorRect : public Control {
public:
    ColorRect() = default;
    explicit ColorRect(const Color& c) : color(c) {}

    Color color{1, 1, 1, 1};

    void draw(Canvas& canvas) override;
    std::string_view theme_type() const override { return "ColorRect"; }
};
