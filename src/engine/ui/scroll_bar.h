#pragma once

#include <algorithm>

#include "engine/ui/control.h"

// The themed bar of a scroll area (theme types "VScrollBar" and "HScrollBar": style boxes "scroll" for the track,
// "grabber", "grabber_highlight" and "grabber_pressed"; constant "thickness"). The grabber shows which part of the
// content is in view and can be dragged; a press on the track beside it moves one page. It is a part of its scroll
// area, which places it and reads its value.
class ScrollBar : public Control {
public:
    explicit ScrollBar(bool is_vertical);

    const bool vertical;
    // Length of the content, of the visible part, and the offset of the visible part.
    double max_value = 0;
    double page = 0;
    double value = 0;

    // The greatest offset: the content's length less the page, never below 0.
    double max_offset() const { return std::max(0.0, max_value - page); }
    int thickness() const;
    Rect2 grabber_rect() const;
    bool is_dragging() const { return _dragging; }

    // When the player moves the bar, with the new offset.
    Signal<double> scrolled;

    void draw(Canvas& canvas) override;
    void gui_input(InputEvent& event) override;
    std::string_view theme_type() const override { return vertical ? "VScrollBar" : "HScrollBar"; }

protected:
    void hover_changed() override { redraw(); }

private:
    void _set_value(double v);

    bool _dragging = false;
    double _drag_from = 0;
    double _drag_value = 0;
};
