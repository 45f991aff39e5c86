#include "engine/ui/center_container.h"

#include <algorithm>
#include <cmath>

double CenterContainer::get_minimum_height_for_width(double width) const {
    (void)width;
    // The children keep their own minimum width whatever width the centre gets.
    double h = 0;
    for (Control* c : content_children())
        h = std::max(h, c->get_combined_minimum_size().y);
    return h;
}

void CenterContainer::layout_children() {
    for (Control* c : content_children()) {
        Vec2 m = c->get_combined_minimum_size();
        Vec2 p{std::floor((size().x - m.x) / 2), std::floor((size().y - m.y) / 2)};
        fit_child_in_rect(c, {p, m});
    }
}
