/*
 * Keeps the margins as theme constants, rounded to whole pixels, and derives the content area from
 * the same four numbers, in the order left, top, right, bottom.
 */
#include "engine/ui/margin_container.h"

#include <algorithm>
#include <cmath>

void MarginContainer::set_margins(double left, double top, double right, double bottom) {
    set_constant_override("margin_left", static_cast<int>(std::lround(left)));
    set_constant_override("margin_top", static_cast<int>(std::lround(top)));
    set_constant_override("margin_right", static_cast<int>(std::lround(right)));
    set_constant_override("margin_bottom", static_cast<int>(std::lround(bottom)));
}

void MarginContainer::content_margins(double m[4]) const {
    m[0] = get_constant("margin_left");
    m[1] = get_constant("margin_top");
    m[2] = get_constant("margin_right");
    m[3] = get_constant("margin_bottom");
}

Rect2 MarginContainer::content_area() const {
    double m[4];
    content_margins(m);
    // Margins larger than the container leave an empty area, not a negative one: 30 + 30 in a
    // width of 50 gives 0.
    return {{m[0], m[1]}, {std::max(0.0, size().x - m[0] - m[2]), std::max(0.0, size().y - m[1] - m[3])}};
}
