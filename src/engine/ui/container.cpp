/*
 * Gives containers their shared measuring and placing: by default the children lie on top of each
 * other in one area inside the margins. Minimum size, height for width and layout all start from
 * content_children(), so they agree on which children count. Subclasses replace the margins or the
 * layout, and those that share out a length call distribute().
 */
#include "engine/ui/container.h"

#include <algorithm>
#include <cmath>

Container::Container() {
    mouse_filter = MouseFilter::Pass;
}

// Hidden children, internal parts and nodes that are not Controls are left out, so they take up
// neither room nor a gap.
std::vector<Control*> Container::content_children() const {
    std::vector<Control*> out;
    for (const auto& c : children()) {
        auto* ctl = dynamic_cast<Control*>(c.get());
        if (ctl && ctl->visible && !ctl->is_internal_part())
            out.push_back(ctl);
    }
    return out;
}

// The order is left, top, right, bottom: entries 0 and 2 add to the width, 1 and 3 to the height.
void Container::content_margins(double m[4]) const {
    m[0] = m[1] = m[2] = m[3] = 0;
}

Vec2 Container::get_minimum_size() const {
    double m[4];
    content_margins(m);
    Vec2 out;
    for (Control* c : content_children()) {
        Vec2 s = c->get_combined_minimum_size();
        out.x = std::max(out.x, s.x);
        out.y = std::max(out.y, s.y);
    }
    return out + Vec2(m[0] + m[2], m[1] + m[3]);
}

bool Container::has_height_for_width() const {
    for (Control* c : content_children())
        if (c->has_height_for_width())
            return true;
    return false;
}

double Container::get_minimum_height_for_width(double width) const {
    double m[4];
    content_margins(m);
    // Margins wider than the given width leave 0, not a negative width to measure with.
    double inner = std::max(0.0, width - m[0] - m[2]);
    double h = 0;
    for (Control* c : content_children()) {
        double cw = (c->size_flags_h & SIZE_FILL) ? inner : c->get_combined_minimum_size().x;
        h = std::max(h, c->get_combined_minimum_height_for_width(cw));
    }
    return h + m[1] + m[3];
}

void Container::layout_children() {
    Rect2 area = content_area();
    for (Control* c : content_children())
        fit_child_in_rect(c, area);
}

// Items without a usable ratio keep their minimum and the others share the rest. With space 100,
// minimums 10, 60, 10 and ratios 0, 1, 1, the two would get 45 each; the second needs 60, so it is
// fixed there and the third gets 30. The sum exceeds the space when the minimums do.
std::vector<double> Container::distribute(double space, const std::vector<double>& mins,
                                          const std::vector<double>& ratios) {
    std::vector<double> sizes = mins;
    std::vector<size_t> expanding;
    double avail = space;
    for (size_t i = 0; i < mins.size(); i++) {
        // An infinite or NaN ratio would make every share NaN: such an item does not expand.
        if (i < ratios.size() && ratios[i] > 0 && std::isfinite(ratios[i]))
            expanding.push_back(i);
        else
            avail -= mins[i];
    }
    while (!expanding.empty()) {
        double total = 0;
        for (size_t i : expanding)
            total += ratios[i];
        bool refit = false;
        for (size_t k = 0; k < expanding.size(); k++) {
            size_t i = expanding[k];
            // An item whose share is too small keeps its minimum and leaves the group. That
            // changes the share of all the others, so the round starts again; each restart removes
            // one item, so the loop ends.
            if (avail * ratios[i] / total < mins[i]) {
                avail -= mins[i];
                expanding.erase(expanding.begin() + static_cast<std::ptrdiff_t>(k));
                refit = true;
                break;
            }
        }
        if (refit)
            continue;
        for (size_t i : expanding)
            sizes[i] = avail * ratios[i] / total;
        break;
    }
    return sizes;
}
