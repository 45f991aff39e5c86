#pragma once
// Finger scrolling with a fling for a scroll area, along one axis: a press becomes a drag once the pointer has
// travelled DEADZONE px along the axis (and at least as far as across it); the drag then cancels the press of the
// control under the finger, so a drag that starts on a card never taps it, and after the release the content
// coasts and slows down. It sees the pointer through the tree's global input hook, before the UI. The scroll
// area's own drag scrolling is switched off, so this is the only touch scroller. It lives as a child of its area.
//
//     DragScroll::attach(scroll, [page] { return page->popup_open(); });

#include <functional>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

class ScrollContainer;

class DragScroll : public Node {
public:
    static constexpr double DEADZONE = 12.0;
    static constexpr double FRICTION = 5.0;
    // Below this speed (px/s) a fling is dropped.
    static constexpr double MIN_FLING = 20.0;
    // A finger that rested this long (ms) before lifting does not fling.
    static constexpr int64_t REST_MSEC = 70;
    static constexpr double MAX_SPEED = 6000.0;

    // Drives scroll (its vertical offset, or the horizontal one); while blocker answers true, presses are
    // ignored and nothing scrolls.
    static DragScroll* attach(ScrollContainer* scroll, std::function<bool()> blocker = {}, bool horizontal = false);

    DragScroll();

    bool horizontal = false;
    std::function<bool()> blocker;
    ScrollContainer* scroll() const;

    bool is_pressed() const { return _pressed; }
    bool is_dragging() const { return _dragging; }
    // Fling speed along the axis, px/s, positive when the offset grows.
    double speed() const { return _speed; }

    void on_enter() override;
    void on_exit() override;
    void update(double dt) override;

private:
    void _input(InputEvent& event);
    // Blocked by the host (a popup) or by a scene change under way: nothing may scroll.
    bool _blocked() const;
    double _axis(Vec2 p) const { return horizontal ? p.x : p.y; }
    double _across(Vec2 p) const { return horizontal ? p.y : p.x; }
    void _scroll_by(double amount);
    void _cancel_press(int pointer);
    void _stop();

    Handle<ScrollContainer> _scroll;
    uint64_t _hook = 0;
    bool _pressed = false;
    bool _dragging = false;
    int _pointer = 0;
    Vec2 _press_at;
    double _last = 0;
    double _speed = 0;
    int64_t _last_msec = 0;
    // The sub-pixel rest of the offset, so slow drags and a fling's tail lose no fractions.
    double _remainder = 0;
};
