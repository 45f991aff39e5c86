#pragma once

#include "engine/ui/container.h"

// Where a row or column of children sits when none of them expands.
enum class BoxAlign { Begin, Center, End };

// A row (horizontal) or column (vertical) of children with a gap between them ("separation", theme type
// "BoxContainer"). Along the main axis each child gets its minimum size and the expanding ones share the rest by
// stretch ratio; across it each child fills or shrinks by its size flags. A column's height follows its width
// when a child's does (wrapped labels).
class BoxContainer : public Container {
public:
    explicit BoxContainer(bool is_vertical = false);

    bool vertical = false;
    BoxAlign alignment = BoxAlign::Begin;

    // Gap in pixels between children (an override of the theme's "separation").
    void set_separation(int px) { set_constant_override("separation", px); }
    int separation() const { return get_constant("separation"); }

    Vec2 get_minimum_size() const override;
    double get_minimum_height_for_width(double width) const override;
    std::string_view theme_type() const override { return "BoxContainer"; }

protected:
    void layout_children() override;

private:
    // Sizes of the children along the main axis for the given width and height.
    std::vector<double> _main_sizes(const std::vector<Control*>& kids, double width, double height,
                                    std::vector<double>* mins_out) const;
};
