/*
 * Lays visible children out in a row or a column, with one code path for both and the flag
 * choosing the axis. Measuring and placing both go through _main_sizes(), which collects minimums
 * and stretch ratios and leaves the sharing to distribute(). Height for a given width is worked
 * out from the same sizes that the layout will use, so a parent can reserve the right room for
 * wrapped text.
 */
#include "engine/ui/box_container.h"

#include <algorithm>
#include <cmath>

namespace {

// The width a column's child really gets, which its wrapped height must be measured with. It never
// drops below the child's minimum.
double child_width(const Control* c, double width) {
    double min = c->get_combined_minimum_size().x;
    return (c->size_flags_h & SIZE_FILL) ? std::max(width, min) : min;
}

// Three children with a gap of 4 need 8. The test also keeps n - 1 from wrapping round when there
// are no children.
double total_gaps(size_t n, int sep) {
    return n > 1 ? static_cast<double>(n - 1) * sep : 0.0;
}

} // namespace

BoxContainer::BoxContainer(bool is_vertical) : vertical(is_vertical) {}

Vec2 BoxContainer::get_minimum_size() const {
    auto kids = content_children();
    const int sep = separation();
    Vec2 out;
    for (Control* c : kids) {
        Vec2 m = c->get_combined_minimum_size();
        if (vertical) {
            out.x = std::max(out.x, m.x);
            out.y += m.y;
        } else {
            out.x += m.x;
            out.y = std::max(out.y, m.y);
        }
    }
    (vertical ? out.y : out.x) += total_gaps(kids.size(), sep);
    return out;
}

// In a column the minimums are heights at the width each child will get. For a row 100 wide with
// gap 10, minimums 20 and 30 and only the second expanding, 90 is shared out as 20 and 70.
std::vector<double> BoxContainer::_main_sizes(const std::vector<Control*>& kids, double width, double height,
                                              std::vector<double>* mins_out) const {
    const int sep = separation();
    std::vector<double> mins, ratios;
    for (Control* c : kids) {
        double m = vertical ? c->get_combined_minimum_height_for_width(child_width(c, width))
                            : c->get_combined_minimum_size().x;
        mins.push_back(m);
        int flags = vertical ? c->size_flags_v : c->size_flags_h;
        // A ratio of 0 tells distribute() to leave the child at its minimum; negative ratios are
        // treated the same.
        ratios.push_back((flags & SIZE_EXPAND) ? std::max(0.0, c->stretch_ratio) : 0.0);
    }
    if (mins_out)
        *mins_out = mins;
    double space = (vertical ? height : width) - total_gaps(kids.size(), sep);
    return distribute(space, mins, ratios);
}

double BoxContainer::get_minimum_height_for_width(double width) const {
    auto kids = content_children();
    if (vertical) {
        double h = total_gaps(kids.size(), separation());
        for (Control* c : kids)
            h += c->get_combined_minimum_height_for_width(child_width(c, width));
        return h;
    }
    // A row's height depends on how its width is shared, so the widths come first. The height
    // argument is not read for a row.
    std::vector<double> widths = _main_sizes(kids, width, 0, nullptr);
    double h = 0;
    for (size_t i = 0; i < kids.size(); i++) {
        Control* c = kids[i];
        // A child that does not fill keeps its minimum width even in a wider slot, and its text
        // wraps at that width.
        double w = (c->size_flags_h & SIZE_FILL) ? widths[i] : c->get_combined_minimum_size().x;
        h = std::max(h, c->get_combined_minimum_height_for_width(w));
    }
    return h;
}

void BoxContainer::layout_children() {
    auto kids = content_children();
    if (kids.empty())
        return;
    const Vec2 s = size();
    const int sep = separation();
    std::vector<double> mins;
    std::vector<double> sizes = _main_sizes(kids, s.x, s.y, &mins);
    bool any_expand = false;
    double used = total_gaps(kids.size(), sep);
    for (size_t i = 0; i < kids.size(); i++) {
        used += sizes[i];
        int flags = vertical ? kids[i]->size_flags_v : kids[i]->size_flags_h;
        any_expand = any_expand || ((flags & SIZE_EXPAND) && kids[i]->stretch_ratio > 0);
    }
    double pos = 0;
    // Alignment matters only when nobody takes the spare room. With 100 available and 60 used,
    // Center starts at 20 and End at 40; when the children need more than there is, the start is
    // negative and they stick out before the beginning.
    if (!any_expand) {
        double spare = (vertical ? s.y : s.x) - used;
        if (alignment == BoxAlign::Center)
            pos = spare / 2;
        else if (alignment == BoxAlign::End)
            pos = spare;
    }
    for (size_t i = 0; i < kids.size(); i++) {
        // Whole pixels, so that neighbours neither overlap nor leave hairline gaps.
        double a = std::round(pos), b = std::round(pos + sizes[i]);
        Rect2 slot = vertical ? Rect2(0, a, s.x, b - a) : Rect2(a, 0, b - a, s.y);
        fit_child_in_rect(kids[i], slot);
        // The running position stays unrounded, so rounding errors do not add up: three sizes of
        // 33.33 without gaps get edges at 0, 33, 67 and 100.
        pos += sizes[i] + sep;
    }
}
