/*
 * Turns content length, page and offset into a grabber rectangle, and pointer input back into an
 * offset. Drawing and hit testing share grabber_rect, so what is pressed is what is seen. Pointer
 * changes go through _set_value, which emits scrolled; the scroll area writes value directly,
 * which emits nothing.
 */
#include "engine/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MIN_GRABBER = 24;

} // namespace

ScrollBar::ScrollBar(bool is_vertical) : vertical(is_vertical) {
    _internal = true;
    mouse_filter = MouseFilter::Stop;
}

int ScrollBar::thickness() const {
    return std::max(1, get_constant("thickness"));
}

Rect2 ScrollBar::grabber_rect() const {
    const Vec2 s = size();
    const double track = vertical ? s.y : s.x;
    if (max_value <= 0 || page >= max_value)
        return {{0, 0}, s};
    // The lower bound is cut to the track, since clamp needs its bounds in order. A track of 200,
    // page 100 and content 400 give a length of 50; at offset 150 of 300 the grabber starts at 75.
    double len = std::clamp(track * page / max_value, std::min(MIN_GRABBER, track), track);
    double pos = max_offset() > 0 ? (track - len) * std::clamp(value / max_offset(), 0.0, 1.0) : 0.0;
    return vertical ? Rect2(0, pos, s.x, len) : Rect2(pos, 0, len, s.y);
}

void ScrollBar::_set_value(double v) {
    // The range is floored before rounding, so the result is whole and never beyond the end: a
    // range of 99.6 stops at 99.
    v = std::round(std::clamp(v, 0.0, std::floor(max_offset())));
    if (v == value)
        return;
    value = v;
    redraw();
    scrolled.emit(v);
}

void ScrollBar::draw(Canvas& canvas) {
    Visual::draw(canvas);
    get_style("scroll").draw(canvas, {{0, 0}, size()});
    const char* grab = _dragging ? "grabber_pressed" : (is_hovered() ? "grabber_highlight" : "grabber");
    get_style(grab).draw(canvas, grabber_rect());
}

void ScrollBar::gui_input(InputEvent& event) {
    const double along = vertical ? event.position.y : event.position.x;
    switch (event.type) {
    case InputType::PointerDown: {
        if (event.button != 1)
            break;
        event.handled = true;
        Rect2 g = grabber_rect();
        double g0 = vertical ? g.position.y : g.position.x;
        double g1 = g0 + (vertical ? g.size.y : g.size.x);
        if (along < g0)
            _set_value(value - page);
        else if (along >= g1)
            _set_value(value + page);
        _dragging = true;
        _drag_from = along;
        // Taken after the page step, so a drag that follows it continues from the new offset.
        _drag_value = value;
        redraw();
        break;
    }
    case InputType::PointerMotion:
        if (_dragging) {
            event.handled = true;
            Rect2 g = grabber_rect();
            double track = vertical ? size().y : size().x;
            double free = track - (vertical ? g.size.y : g.size.x);
            if (free > 0)
                _set_value(_drag_value + (along - _drag_from) * max_offset() / free);
        }
        break;
    case InputType::PointerUp:
    case InputType::PointerCancel:
        if (_dragging) {
            event.handled = true;
            _dragging = false;
            redraw();
        }
        break;
    default:
        break;
    }
}
