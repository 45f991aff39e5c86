#pragma once

#include <vector>

#include "engine/ui/control.h"

// A control that places its children itself instead of by their anchors. The plain container lays every child
// over its whole rectangle (each by its size flags) and needs as much room as its largest child; the box, grid,
// flow, margin, centre, panel and scroll containers derive from it. Containers let the pointer pass by default.
class Container : public Control {
public:
    Container();

    Vec2 get_minimum_size() const override;
    bool has_height_for_width() const override;
    double get_minimum_height_for_width(double width) const override;
    std::string_view theme_type() const override { return "Container"; }

    // The children a container lays out: visible Controls that are not internal parts.
    std::vector<Control*> content_children() const;

    // Shares space among items: each gets at least its minimum, and expanding items (those with a positive ratio)
    // split what is left over by ratio; an expanding item whose share would be below its minimum keeps the minimum
    // and leaves the rest to the others.
    static std::vector<double> distribute(double space, const std::vector<double>& mins,
                                          const std::vector<double>& ratios);

protected:
    void layout_children() override;
    // The rectangle the children are laid into (panel containers leave their style's margins).
    virtual Rect2 content_area() const { return {{0, 0}, size()}; }
    // Margins that content_area leaves: left, top, right, bottom.
    virtual void content_margins(double m[4]) const;
};
