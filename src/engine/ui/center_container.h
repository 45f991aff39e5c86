#pragma once

#include "engine/ui/container.h"

// Keeps each child at its minimum size in the middle of its rectangle (a popup's panel on the screen).
class CenterContainer : public Container {
public:
    double get_minimum_height_for_width(double width) const override;
    std::string_view theme_type() const override { return "CenterContainer"; }

protected:
    void layout_children() override;
};
