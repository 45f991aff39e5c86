#pragma once

#include "engine/ui/container.h"

// Lays its children over its rectangle less a margin per side: the constants "margin_left", "margin_top",
// "margin_right" and "margin_bottom" of theme type "MarginContainer" (set_margins overrides them).
class MarginContainer : public Container {
public:
    void set_margins(double left, double top, double right, double bottom);
    void set_margin_all(double m) { set_margins(m, m, m, m); }
    std::string_view theme_type() const override { return "MarginContainer"; }

protected:
    Rect2 content_area() const override;
    void content_margins(double m[4]) const override;
};
