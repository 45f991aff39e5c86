#pragma once

#include "engine/ui/box_container.h"

// Children left to right, wrapping onto a new line where the next one does not fit (chips, tags, reward cells).
// Each line is as high as its highest child; expanding children share the spare width of their line. Gaps:
// "h_separation" and "v_separation" of theme type "FlowContainer".
class FlowContainer : public Container {
public:
    BoxAlign alignment = BoxAlign::Begin;

    void set_h_separation(int px) { set_constant_override("h_separation", px); }
    void set_v_separation(int px) { set_constant_override("v_separation", px); }

    Vec2 get_minimum_size() const override;
    bool has_height_for_width() const override { return true; }
    double get_minimum_height_for_width(double width) const override;
    std::string_view theme_type() const override { return "FlowContainer"; }

protected:
    void layout_children() override;

private:
    struct Line {
        size_t first = 0;
        size_t count = 0;
        double height = 0;
        std::vector<double> widths;
    };
    std::vector<Line> _lines(const std::vector<Control*>& kids, double width) const;
};
