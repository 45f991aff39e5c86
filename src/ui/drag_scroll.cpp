#include "ui/drag_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/input_event.h"
#include "engine/core/tree.h"
#include "engine/ui/gui.h"
#include "engine/ui/scroll_container.h"
#include "services/transition.h"

namespace {

// Whether a scene change is fading the screen.
bool transition_busy() {
    const Transition* t = Transition::get();
    return t && t->busy();
}

} // namespace

DragScroll* DragScroll::attach(ScrollContainer* scroll, std::function<bool()> blocker, bool horizontal) {
    if (!scroll)
        return nullptr;
    // The area's own drag would fight this one; its wheel and bars stay as they are.
    scroll->scroll_deadzone = 100000;
    DragScroll* d = scroll->add<DragScroll>();
    d->blocker = std::move(blocker);
    d->horizontal = horizontal;
    d->_scroll = scroll;
    return d;
}

DragScroll::DragScroll() : Node("DragScroll") {}

ScrollContainer* DragScroll::scroll() const {
    return _scroll.get();
}

void DragScroll::on_enter() {
    if (!_scroll.get())
        _scroll = dynamic_cast<ScrollContainer*>(parent());
    Handle<DragScroll> self(this);
    _hook = tree()->add_global_input_hook(this, [self](InputEvent& e) {
        if (DragScroll* d = self.get())
            d->_input(e);
    });
}

void DragScroll::on_exit() {
    if (tree() && _hook)
        tree()->remove_global_input_hook(_hook);
    _hook = 0;
    _stop();
}

bool DragScroll::_blocked() const {
    return (blocker && blocker()) || transition_busy();
}

void DragScroll::_stop() {
    _pressed = false;
    _dragging = false;
    _speed = 0;
}

void DragScroll::_input(InputEvent& event) {
    ScrollContainer* area = scroll();
    if (event.type == InputType::Wheel) {
        // The wheel takes over from a fling still coasting, so the two never pull the offset apart.
        if (area && area->is_visible_in_tree() && area->global_rect().has_point(event.position)) {
            _speed = 0;
            _remainder = 0;
        }
        return;
    }
    if (event.handled || !area || !area->is_visible_in_tree() || !event.is_pointer() || event.button != 1)
        return;
    switch (event.type) {
    case InputType::PointerDown: {
        if (!area->global_rect().has_point(event.position) || _blocked())
            return;
        _pressed = true;
        _dragging = false;
        _pointer = event.pointer;
        _press_at = event.position;
        _last = _axis(event.position);
        // A press stops a running fling.
        _speed = 0;
        _last_msec = Clock::ticks_msec();
        // Passed on: the control under the finger is pressed as usual.
        return;
    }
    case InputType::PointerUp:
        if (!_pressed || event.pointer != _pointer)
            return;
        _pressed = false;
        _dragging = false;
        if (Clock::ticks_msec() - _last_msec > REST_MSEC)
            _speed = 0;
        return;
    case InputType::PointerMotion: {
        if (!_pressed || event.pointer != _pointer)
            return;
        if (_blocked()) {
            // A popup opened under the finger: the list stays where it is.
            _stop();
            return;
        }
        const double now = _axis(event.position);
        if (!_dragging) {
            const double along = std::abs(now - _axis(_press_at));
            const double across = std::abs(_across(event.position) - _across(_press_at));
            if (along < DEADZONE || along < across)
                return;
            _dragging = true;
            // The content follows from here on; it does not jump by the dead zone.
            _last = now;
            _last_msec = Clock::ticks_msec();
            _cancel_press(event.pointer);
            event.handled = true;
            return;
        }
        const int64_t msec = Clock::ticks_msec();
        const double dt = std::max(0.001, (msec - _last_msec) / 1000.0);
        const double d = now - _last;
        _scroll_by(-d);
        _speed = 0.6 * _speed + 0.4 * std::clamp(-d / dt, -MAX_SPEED, MAX_SPEED);
        _last = now;
        _last_msec = msec;
        event.handled = true;
        return;
    }
    default:
        return;
    }
}

void DragScroll::_cancel_press(int pointer) {
    // The held control lets go without firing; the real release later finds nothing pressed.
    if (Gui* gui = Gui::of(tree()))
        gui->cancel_press(pointer);
}

void DragScroll::update(double dt) {
    ScrollContainer* area = scroll();
    if (!area)
        return;
    if (!_pressed && _speed != 0 && _blocked()) {
        _speed = 0;
        return;
    }
    if (_pressed || std::abs(_speed) < MIN_FLING) {
        if (!_pressed)
            _speed = 0;
        return;
    }
    _scroll_by(_speed * dt);
    _speed *= std::exp(-FRICTION * dt);
    const int offset = horizontal ? area->scroll_horizontal() : area->scroll_vertical();
    const int end = horizontal ? area->max_scroll_horizontal() : area->max_scroll_vertical();
    if (offset <= 0 || offset >= end)
        _speed = 0;
}

void DragScroll::_scroll_by(double amount) {
    ScrollContainer* area = scroll();
    if (!area || !std::isfinite(amount))
        return;
    _remainder += amount;
    const double step = std::trunc(_remainder);
    if (step == 0)
        return;
    _remainder -= step;
    const int s = static_cast<int>(step);
    if (horizontal)
        area->set_scroll_horizontal(area->scroll_horizontal() + s);
    else
        area->set_scroll_vertical(area->scroll_vertical() + s);
}
