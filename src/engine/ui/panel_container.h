#pragma once

#include "engine/ui/container.h"

// A container drawn with the "panel" style box of theme type "PanelContainer"; its children are laid inside the
// box's content margins, and it needs their size plus those margins. It stops the pointer by default.
class PanelContainer : public Container {
public:
    PanelContainer();

    void draw(Canvas& canvas) override;
    std::string_view theme_type() const override { return "PanelContainer"; }

protected:
    Rect2 content_area() const override;
    void content_margins(double m[4]) const override;
};
