/*
 * Places children in a grid whose column widths are settled before its row heights, because a
 * child's height can depend on the width it gets. The minimum size queries and layout_children all
 * go through _tracks, so measuring and placing follow the same rules. Nothing is kept between
 * calls.
 */
#include "engine/ui/grid_container.h"

#include <algorithm>
#include <cmath>

namespace {

// The test also keeps n = 0 from wrapping around in the unsigned n - 1. Three tracks with sep 4
// give 8.
double gaps(size_t n, int sep) {
    return n > 1 ? static_cast<double>(n - 1) * sep : 0.0;
}

} // namespace

GridContainer::Tracks GridContainer::_tracks(const std::vector<Control*>& kids, double width, double height) const {
    const size_t cols = static_cast<size_t>(std::max(1, columns));
    // Columns that no child reaches do not exist: 2 children in 5 columns give 2 widths and one
    // gap.
    const size_t used_cols = std::min(cols, kids.size());
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    const size_t rows = kids.empty() ? 0 : (kids.size() + cols - 1) / cols;
    std::vector<double> col_min(used_cols, 0), col_ratio(used_cols, 0);
    for (size_t i = 0; i < kids.size(); i++) {
        size_t c = i % cols;
        col_min[c] = std::max(col_min[c], kids[i]->get_combined_minimum_size().x);
        if (kids[i]->size_flags_h & SIZE_EXPAND)
            col_ratio[c] = 1;
    }
    Tracks t;
    t.widths = distribute(width - gaps(used_cols, get_constant("h_separation")), col_min, col_ratio);
    std::vector<double> row_min(rows, 0), row_ratio(rows, 0);
    for (size_t i = 0; i < kids.size(); i++) {
        size_t c = i % cols, r = i / cols;
        Control* k = kids[i];
        // A child that does not fill its column is measured at its own minimum width, where
        // wrapping content may need more height.
        double w = (k->size_flags_h & SIZE_FILL) ? t.widths[c] : k->get_combined_minimum_size().x;
        row_min[r] = std::max(row_min[r], k->get_combined_minimum_height_for_width(w));
        if (k->size_flags_v & SIZE_EXPAND)
            row_ratio[r] = 1;
    }
    t.heights = distribute(height - gaps(rows, get_constant("v_separation")), row_min, row_ratio);
    return t;
}

Vec2 GridContainer::get_minimum_size() const {
    auto kids = content_children();
    Tracks t = _tracks(kids, 0, 0);
    Vec2 out{gaps(t.widths.size(), get_constant("h_separation")), gaps(t.heights.size(), get_constant("v_separation"))};
    for (double w : t.widths)
        out.x += w;
    for (double h : t.heights)
        out.y += h;
    return out;
}

double GridContainer::get_minimum_height_for_width(double width) const {
    Tracks t = _tracks(content_children(), width, 0);
    double h = gaps(t.heights.size(), get_constant("v_separation"));
    for (double r : t.heights)
        h += r;
    return h;
}

void GridContainer::layout_children() {
    auto kids = content_children();
    if (kids.empty())
        return;
    const size_t cols = static_cast<size_t>(std::max(1, columns));
    Tracks t = _tracks(kids, size().x, size().y);
    const int hsep = get_constant("h_separation"), vsep = get_constant("v_separation");
    std::vector<double> xs(t.widths.size()), ys(t.heights.size());
    double x = 0, y = 0;
    for (size_t c = 0; c < t.widths.size(); c++) {
        xs[c] = x;
        x += t.widths[c] + hsep;
    }
    for (size_t r = 0; r < t.heights.size(); r++) {
        ys[r] = y;
        y += t.heights[r] + vsep;
    }
    for (size_t i = 0; i < kids.size(); i++) {
        size_t c = i % cols, r = i / cols;
        // Rounds the edges, not the size, so that neighbours stay flush: without separation,
        // widths of 33.4 put the edges at 0, 33, 67 and 100, and the cells are 33, 34 and 33 wide.
        double x0 = std::round(xs[c]), x1 = std::round(xs[c] + t.widths[c]);
        double y0 = std::round(ys[r]), y1 = std::round(ys[r] + t.heights[r]);
        fit_child_in_rect(kids[i], {x0, y0, x1 - x0, y1 - y0});
    }
}
