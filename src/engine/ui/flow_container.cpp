/*
 * Breaks the children into lines by their minimum widths and stacks the lines downwards. _lines
 * does the breaking, the sharing of spare width and the line heights; both the height query and
 * the placement call it, so they agree when given the same width. Nothing is kept between calls.
 */
#include "engine/ui/flow_container.h"

#include <algorithm>
#include <cmath>

std::vector<FlowContainer::Line> FlowContainer::_lines(const std::vector<Control*>& kids, double width) const {
    const int hsep = get_constant("h_separation");
    std::vector<Line> lines;
    double x = 0;
    for (size_t i = 0; i < kids.size(); i++) {
        double w = kids[i]->get_combined_minimum_size().x;
        // A child wider than the whole width still gets a line of its own. With width 100 and gap
        // 10, children of 40 and 50 fill a line exactly, and a following 30 wraps.
        if (lines.empty() || (lines.back().count > 0 && x + hsep + w > width)) {
            lines.push_back({i, 0, 0, {}});
            x = 0;
        } else if (lines.back().count > 0) {
            x += hsep;
        }
        x += w;
        lines.back().count++;
    }
    for (Line& line : lines) {
        std::vector<double> mins, ratios;
        for (size_t k = 0; k < line.count; k++) {
            Control* c = kids[line.first + k];
            mins.push_back(c->get_combined_minimum_size().x);
            ratios.push_back((c->size_flags_h & SIZE_EXPAND) ? std::max(0.0, c->stretch_ratio) : 0.0);
        }
        // Gaps come off before sharing, so three children with gap 10 leave 20 less to share.
        double gaps = line.count > 1 ? static_cast<double>(line.count - 1) * hsep : 0.0;
        line.widths = distribute(width - gaps, mins, ratios);
        for (size_t k = 0; k < line.count; k++) {
            Control* c = kids[line.first + k];
            // Without Fill the child keeps its minimum width inside a wider slot, so its height is
            // asked for at that width.
            double w = (c->size_flags_h & SIZE_FILL) ? line.widths[k] : mins[k];
            line.height = std::max(line.height, c->get_combined_minimum_height_for_width(w));
        }
    }
    return lines;
}

Vec2 FlowContainer::get_minimum_size() const {
    Vec2 out;
    for (Control* c : content_children())
        out.x = std::max(out.x, c->get_combined_minimum_size().x);
    // The height stays 0 here, because it is worked out from the width.
    return out;
}

double FlowContainer::get_minimum_height_for_width(double width) const {
    auto lines = _lines(content_children(), width);
    double h = lines.size() > 1 ? static_cast<double>(lines.size() - 1) * get_constant("v_separation") : 0.0;
    for (const Line& l : lines)
        h += l.height;
    return h;
}

void FlowContainer::layout_children() {
    auto kids = content_children();
    const int hsep = get_constant("h_separation"), vsep = get_constant("v_separation");
    double y = 0;
    for (const Line& line : _lines(kids, size().x)) {
        double used = line.count > 1 ? static_cast<double>(line.count - 1) * hsep : 0.0;
        for (double w : line.widths)
            used += w;
        double x = 0;
        if (alignment == BoxAlign::Center)
            x = (size().x - used) / 2;
        else if (alignment == BoxAlign::End)
            x = size().x - used;
        for (size_t k = 0; k < line.count; k++) {
            // Rounding both edges instead of the width keeps errors from adding up: three slots of
            // 33.33 without gaps become 33, 34 and 33 wide and still meet.
            double x0 = std::round(x), x1 = std::round(x + line.widths[k]);
            fit_child_in_rect(kids[line.first + k], {x0, std::round(y), x1 - x0, line.height});
            x += line.widths[k] + hsep;
        }
        y += line.height + vsep;
    }
}
