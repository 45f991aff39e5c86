#pragma once

#include "engine/ui/container.h"

// Children in rows of `columns` cells, filled row by row. A column is as wide as its widest child and a row as
// high as its highest; a column (row) with an expanding child shares the spare width (height) with the other
// expanding ones. Gaps: "h_separation" and "v_separation" of theme type "GridContainer".
class GridContainer : public Container {
public:
    int columns = 1;

    void set_h_separation(int px) { set_constant_override("h_separation", px); }
    void set_v_separation(int px) { set_constant_override("v_separation", px); }

    Vec2 get_minimum_size() const override;
    double get_minimum_height_for_width(double width) const override;
    std::string_view theme_type() const override { return "GridContainer"; }

protected:
    void layout_children() override;

private:
    struct Tracks {
        std::vector<double> widths;
        std::vector<double> heights;
    };
    // Column widths for the given width, then row heights for those widths and the given height.
    Tracks _tracks(const std::vector<Control*>& kids, double width, double height) const;
};
