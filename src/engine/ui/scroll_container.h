#pragma once

#include "engine/ui/container.h"

class ScrollBar;

// Whether a scroll area scrolls along an axis and shows its bar: not at all (the content fits the area along that
// axis), with the bar shown only while the content overflows, always shown, or never shown (still scrollable).
enum class ScrollMode { Disabled, Auto, AlwaysShow, NeverShow };

// A window onto content larger than itself. The content (its Control children) is laid out at least as large as
// the visible area — as wide as the area and as high as it needs at that width when scrolling vertically — and
// shifted by whole-pixel scroll offsets that are always kept inside the content's range. It scrolls by the wheel,
// by its themed bars, and by dragging the content: a press on the content that then travels more than
// scroll_deadzone pixels along a scrollable axis cancels the pressed control's press (a drag on a card never taps
// it) and drags the content. A dead zone of 100000 turns the built-in dragging off (for a scroller of one's own).
// Its "panel" style box (theme type "ScrollContainer") frames the area.
class ScrollContainer : public Container {
public:
    ScrollContainer();

    ScrollMode horizontal_mode = ScrollMode::Auto;
    ScrollMode vertical_mode = ScrollMode::Auto;
    double scroll_deadzone = 8;
    // Pixels per wheel step.
    double wheel_step = 48;

    int scroll_horizontal() const { return _scroll_h; }
    int scroll_vertical() const { return _scroll_v; }
    // Offsets are clamped to the content's range (as of the last layout; again at the next one).
    void set_scroll_horizontal(int px);
    void set_scroll_vertical(int px);
    // The largest offsets, as of the last layout.
    int max_scroll_horizontal() const { return _max_h; }
    int max_scroll_vertical() const { return _max_v; }
    // Scrolls the least amount that brings the descendant's rectangle into view.
    void ensure_visible(const Control* descendant);
    // The bars (children of the area; null once someone freed one, and the area then scrolls without it).
    ScrollBar* v_scroll_bar() const;
    ScrollBar* h_scroll_bar() const;
    bool is_dragging() const { return _dragging; }

    // Whenever an offset changes.
    Signal<> scrolled;

    Vec2 get_minimum_size() const override;
    bool has_height_for_width() const override;
    double get_minimum_height_for_width(double width) const override;
    void draw(Canvas& canvas) override;
    void gui_input(InputEvent& event) override;
    std::string_view theme_type() const override { return "ScrollContainer"; }

protected:
    void layout_children() override;
    void preview_input(InputEvent& event) override;

private:
    bool _can_h() const { return horizontal_mode != ScrollMode::Disabled && _max_h > 0; }
    bool _can_v() const { return vertical_mode != ScrollMode::Disabled && _max_v > 0; }
    void _set_offsets(double h, double v);
    void _drag_to(Vec2 local);
    // Turns the watched press into a drag once it has travelled past the dead zone along a scrollable axis.
    bool _start_drag_past_deadzone(Vec2 local);
    // Forgets a watch or drag whose press the Gui no longer holds (its control was freed or hidden meanwhile).
    void _drop_stale_press();

    Handle<ScrollBar> _vbar;
    Handle<ScrollBar> _hbar;
    int _scroll_h = 0;
    int _scroll_v = 0;
    int _max_h = 0;
    int _max_v = 0;
    bool _laid_out = false;
    Rect2 _view;

    // A press being watched for a drag, and the drag itself.
    bool _watching = false;
    bool _dragging = false;
    int _pointer = 0;
    Vec2 _press_at;
    Vec2 _drag_origin;
    int _origin_h = 0;
    int _origin_v = 0;
};
