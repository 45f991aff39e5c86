/*
 * Lays the content out at its full size, shifts it back by whole-pixel offsets and lets the area
 * clip it. layout_children measures the view, decides which bars show and sets the offset ranges;
 * between layouts the wheel, the bars, drags and the setters all go through _set_offsets, which
 * moves the children directly. A press is watched in preview_input when it may belong to a control
 * in the content, or in gui_input when it lands on the area itself. Past the dead zone it becomes
 * a drag, which gui_input then follows until the same pointer is released or cancelled.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/gui.h"
#include "engine/ui/scroll_bar.h"

namespace {

// An offset in whole pixels within 0..most, cut toward zero; NaN counts 0.
int whole_offset(double v, int most) {
    // Written as a negation because every comparison with NaN is false, so NaN ends here together
    // with zero and negative values.
    if (!(v > 0))
        return 0;
    // The limit is applied while still a double, so a huge offset cannot overflow the conversion
    // to int.
    return static_cast<int>(std::min(std::trunc(v), static_cast<double>(most)));
}

double thickness_of(const ScrollBar* bar) {
    return bar ? bar->thickness() : 0;
}

} // namespace

ScrollContainer::ScrollContainer() {
    mouse_filter = MouseFilter::Stop;
    clip_contents = true;
    _previews_input = true;
    auto* vbar = add<ScrollBar>(true);
    auto* hbar = add<ScrollBar>(false);
    vbar->visible = false;
    hbar->visible = false;
    // Each bar changes its own axis and passes the other offset through unchanged. _set_offsets
    // writes the bar's value back without emitting the bar's signal, so the two do not call each
    // other in a loop.
    vbar->scrolled.connect(this, [this](double v) { _set_offsets(_scroll_h, v); });
    hbar->scrolled.connect(this, [this](double v) { _set_offsets(v, _scroll_v); });
    // Held through handles that are tested at each use, because a bar can be freed like any other
    // child.
    _vbar = vbar;
    _hbar = hbar;
}

ScrollBar* ScrollContainer::v_scroll_bar() const {
    return _vbar.get();
}

ScrollBar* ScrollContainer::h_scroll_bar() const {
    return _hbar.get();
}

void ScrollContainer::set_scroll_horizontal(int px) {
    _set_offsets(px, _scroll_v);
}

void ScrollContainer::set_scroll_vertical(int px) {
    _set_offsets(_scroll_h, px);
}

void ScrollContainer::_set_offsets(double h, double v) {
    // Before the first layout the range is unknown: the layout clamps then.
    const int most = std::numeric_limits<int>::max();
    int nh = whole_offset(h, _laid_out ? _max_h : most);
    int nv = whole_offset(v, _laid_out ? _max_v : most);
    if (nh == _scroll_h && nv == _scroll_v)
        return;
    // The content moves at once, so a drag follows the finger within the frame; by the change, so that where the
    // layout put each child (shrunk to the centre, say) is kept.
    const Vec2 shift(_scroll_h - nh, _scroll_v - nv);
    _scroll_h = nh;
    _scroll_v = nv;
    for (Control* c : content_children())
        c->position += shift;
    if (ScrollBar* bar = _vbar.get()) {
        bar->value = _scroll_v;
        bar->redraw();
    }
    if (ScrollBar* bar = _hbar.get()) {
        bar->value = _scroll_h;
        bar->redraw();
    }
    // Emitted last, so that a listener finds the offsets, the children and the bars already in
    // agreement.
    scrolled.emit();
}

void ScrollContainer::ensure_visible(const Control* c) {
    if (!c || !is_ancestor_of(c))
        return;
    // The rectangle is brought into the area's own coordinates, where the current offset already
    // shows, so each overshoot past the view is simply added to or taken from that offset.
    Rect2 r = c->global_rect();
    Transform2D inv = global_transform().affine_inverse();
    Vec2 a = inv.xform(r.position), b = inv.xform(r.end());
    double h = _scroll_h, v = _scroll_v;
    if (b.y > _view.end().y)
        v += b.y - _view.end().y;
    if (a.y < _view.position.y)
        v -= _view.position.y - a.y;
    if (b.x > _view.end().x)
        h += b.x - _view.end().x;
    if (a.x < _view.position.x)
        h -= _view.position.x - a.x;
    // Rounded up because _set_offsets cuts fractions: a child ending 10.4 pixels below the view
    // needs 11 more, as 10 would leave its edge hidden.
    _set_offsets(std::ceil(h), std::ceil(v));
}

Vec2 ScrollContainer::get_minimum_size() const {
    Vec2 m = get_style("panel").minimum_size();
    Vec2 content;
    for (Control* c : content_children()) {
        Vec2 s = c->get_combined_minimum_size();
        content.x = std::max(content.x, s.x);
        content.y = std::max(content.y, s.y);
    }
    // The content's size counts only along an axis that cannot scroll; elsewhere scrolling makes
    // up for the missing room.
    if (horizontal_mode == ScrollMode::Disabled)
        m.x += content.x;
    if (vertical_mode == ScrollMode::Disabled)
        m.y += content.y;
    // A bar that is always shown takes its thickness from the other axis. An Auto bar is not
    // counted, as it may not appear.
    if (vertical_mode == ScrollMode::AlwaysShow)
        m.x += thickness_of(_vbar.get());
    if (horizontal_mode == ScrollMode::AlwaysShow)
        m.y += thickness_of(_hbar.get());
    return m;
}

bool ScrollContainer::has_height_for_width() const {
    // When the area scrolls vertically, extra height is scrolled to and not asked of the parent,
    // so the width has no say in the minimum height.
    return vertical_mode == ScrollMode::Disabled && Container::has_height_for_width();
}

double ScrollContainer::get_minimum_height_for_width(double width) const {
    StyleBox panel = get_style("panel");
    // No vertical bar is deducted: this height matters when vertical scrolling is disabled, and no
    // such bar is shown then.
    double inner = std::max(0.0, width - panel.minimum_size().x);
    double h = 0;
    for (Control* c : content_children())
        h = std::max(h, c->get_combined_minimum_height_for_width(inner));
    if (horizontal_mode == ScrollMode::AlwaysShow)
        h += thickness_of(_hbar.get());
    return h + panel.minimum_size().y;
}

void ScrollContainer::layout_children() {
    ScrollBar* vbar = _vbar.get();
    ScrollBar* hbar = _hbar.get();
    // The bars stay the last children, so they draw over the content.
    const size_t n = child_count();
    // The expected order is the vertical bar, then the horizontal one; a freed bar shifts the
    // expected index of the other. The loop below moves them to the end in that same order, so the
    // next layout finds nothing to move.
    const bool bars_last = (!hbar || child(n - 1) == hbar) && (!vbar || child(n - (hbar ? 2 : 1)) == vbar);
    if (!bars_last)
        for (ScrollBar* bar : {vbar, hbar})
            if (bar)
                move_child(bar, child_count() - 1);
    const Rect2 area = get_style("panel").content_rect({{0, 0}, size()});
    auto kids = content_children();
    const bool h_on = horizontal_mode != ScrollMode::Disabled;
    const bool v_on = vertical_mode != ScrollMode::Disabled;
    const double vt = thickness_of(vbar), ht = thickness_of(hbar);

    auto content_size = [&](double view_w, double view_h) {
        // The width must be final before any height is asked for, since a wrapped child's height
        // depends on it; hence two passes over the children.
        double w = view_w, h = 0;
        for (Control* c : kids)
            if (h_on)
                w = std::max(w, c->get_combined_minimum_size().x);
        for (Control* c : kids)
            h = std::max(h, c->get_combined_minimum_height_for_width(w));
        if (!v_on)
            h = view_h;
        return Vec2(w, std::max(h, view_h));
    };
    // A bar that appears takes room from the other axis, which may make the other bar appear too.
    bool show_v = vertical_mode == ScrollMode::AlwaysShow;
    bool show_h = horizontal_mode == ScrollMode::AlwaysShow;
    Vec2 view, content;
    // For example, an area of 200 x 100 with bars 10 thick and content at least 195 wide and 150
    // high: the first round asks for the vertical bar, the second finds 195 > 190 and asks for the
    // horizontal one, and the third measures a view of 190 x 90. An overflow of up to half a pixel
    // shows no bar.
    for (int round = 0; round < 3; round++) {
        view = {std::max(0.0, area.size.x - (show_v ? vt : 0)), std::max(0.0, area.size.y - (show_h ? ht : 0))};
        content = content_size(view.x, view.y);
        bool want_v =
            vertical_mode == ScrollMode::AlwaysShow || (vertical_mode == ScrollMode::Auto && content.y > view.y + 0.5);
        bool want_h = horizontal_mode == ScrollMode::AlwaysShow ||
                      (horizontal_mode == ScrollMode::Auto && content.x > view.x + 0.5);
        // Each bar shown only adds to the need for the other, so this settles within three rounds; the flags
        // always stay those the view was measured with.
        if ((want_v == show_v && want_h == show_h) || round == 2)
            break;
        show_v = want_v;
        show_h = want_h;
    }
    _view = {area.position, view};
    // Floored because offsets are whole: an overflow of 50.7 scrolls at most 50, and one below a
    // pixel does not scroll at all.
    _max_h = h_on ? static_cast<int>(std::floor(std::max(0.0, content.x - view.x))) : 0;
    _max_v = v_on ? static_cast<int>(std::floor(std::max(0.0, content.y - view.y))) : 0;
    _laid_out = true;
    int old_h = _scroll_h, old_v = _scroll_v;
    // Content that shrank pulls the offset back, and an offset set before the first layout meets
    // its real range here.
    _scroll_h = std::clamp(_scroll_h, 0, _max_h);
    _scroll_v = std::clamp(_scroll_v, 0, _max_v);
    for (Control* c : kids)
        fit_child_in_rect(c, {area.position - Vec2(_scroll_h, _scroll_v), content});

    if (vbar) {
        // A bar whose look is unchanged keeps its drawing: the list lays out again whenever a row moves.
        const bool same = vbar->max_value == content.y && vbar->page == view.y && vbar->value == _scroll_v;
        // The old size is read before the bar is placed again, because a resize also calls for a
        // new drawing.
        const Vec2 was = vbar->size();
        vbar->visible = show_v;
        vbar->max_value = content.y;
        vbar->page = view.y;
        vbar->value = _scroll_v;
        fit_child_in_rect(vbar, {{area.position.x + view.x, area.position.y}, {vt, view.y}});
        if (!same || vbar->size() != was)
            vbar->redraw();
    }
    if (hbar) {
        const bool same = hbar->max_value == content.x && hbar->page == view.x && hbar->value == _scroll_h;
        const Vec2 was = hbar->size();
        hbar->visible = show_h;
        hbar->max_value = content.x;
        hbar->page = view.x;
        hbar->value = _scroll_h;
        fit_child_in_rect(hbar, {{area.position.x, area.position.y + view.y}, {view.x, ht}});
        if (!same || hbar->size() != was)
            hbar->redraw();
    }
    // Only a clamp that really changed an offset is reported, and only once the bars are up to
    // date.
    if (old_h != _scroll_h || old_v != _scroll_v)
        scrolled.emit();
}

void ScrollContainer::draw(Canvas& canvas) {
    get_style("panel").draw(canvas, {{0, 0}, size()});
    Visual::draw(canvas);
}

void ScrollContainer::_drag_to(Vec2 local) {
    // Measured from the start of the drag, not from the last motion. The offset goes against the
    // pointer: moving up 20 pixels adds 20, so the content follows the finger.
    Vec2 d = local - _drag_origin;
    _set_offsets(_can_h() ? _origin_h - d.x : _scroll_h, _can_v() ? _origin_v - d.y : _scroll_v);
}

bool ScrollContainer::_start_drag_past_deadzone(Vec2 local) {
    Vec2 d = local - _press_at;
    // The travel must exceed the dead zone and be the larger of the two. With a dead zone of 8, a
    // move of (3, 10) starts a vertical drag, while (12, 10) does not if only the vertical axis
    // scrolls.
    bool along_v = _can_v() && std::abs(d.y) > scroll_deadzone && std::abs(d.y) >= std::abs(d.x);
    bool along_h = _can_h() && std::abs(d.x) > scroll_deadzone && std::abs(d.x) >= std::abs(d.y);
    if (!along_v && !along_h)
        return false;
    _dragging = true;
    _watching = false;
    // The drag starts from here and not from the press, so the content does not jump by the
    // distance already travelled.
    _drag_origin = local;
    _origin_h = _scroll_h;
    _origin_v = _scroll_v;
    return true;
}

void ScrollContainer::_drop_stale_press() {
    if (!_watching && !_dragging)
        return;
    Gui* g = gui();
    // Without this check a release that never arrived would leave the area dragging, and new
    // presses would be ignored.
    if (g && !g->pressed_control(_pointer)) {
        _watching = false;
        _dragging = false;
    }
}

void ScrollContainer::preview_input(InputEvent& event) {
    if (event.type == InputType::PointerDown || event.type == InputType::PointerMotion)
        _drop_stale_press();
    switch (event.type) {
    case InputType::PointerDown:
        // The event is not marked handled, so the press still reaches the control under the
        // pointer.
        if (event.button == 1 && !_dragging) {
            _watching = true;
            _pointer = event.pointer;
            _press_at = event.position;
        }
        break;
    case InputType::PointerMotion: {
        if (!_watching || _dragging || event.pointer != _pointer)
            break;
        Gui* g = gui();
        Control* holder = g ? g->pressed_control(event.pointer) : nullptr;
        // A pointer holding one of the bars moves that bar; watching it as well would also drag
        // the content.
        if (holder && (holder == _vbar.get() || holder == _hbar.get())) {
            _watching = false;
            break;
        }
        if (!_start_drag_past_deadzone(event.position))
            break;
        // The drag begins here: the pressed control lets go without firing and the area takes the pointer.
        if (g) {
            // From here on the motions come to gui_input, which finds _dragging already set.
            g->cancel_press(event.pointer);
            g->capture(this, event.pointer);
        }
        event.handled = true;
        break;
    }
    case InputType::PointerUp:
    case InputType::PointerCancel:
        // Only the watch ends here; a running drag is ended by gui_input.
        if (event.pointer == _pointer)
            _watching = false;
        break;
    default:
        break;
    }
}

void ScrollContainer::gui_input(InputEvent& event) {
    if (event.type == InputType::PointerDown || event.type == InputType::PointerMotion)
        _drop_stale_press();
    switch (event.type) {
    case InputType::Wheel: {
        bool vertical = std::abs(event.relative.y) >= std::abs(event.relative.x);
        double amount = vertical ? event.relative.y : event.relative.x;
        // A vertical wheel scrolls sideways where only the horizontal axis has room.
        if (vertical && !_can_v() && _can_h())
            vertical = false;
        // With nothing to scroll the event stays unhandled. At the end of a range it is still
        // handled, though the offset stays put.
        if (vertical ? !_can_v() : !_can_h())
            break;
        event.handled = true;
        if (vertical)
            _set_offsets(_scroll_h, _scroll_v + amount * wheel_step);
        else
            _set_offsets(_scroll_h + amount * wheel_step, _scroll_v);
        break;
    }
    case InputType::PointerDown:
        // A press on the area itself (not on its content's controls) may become a drag too.
        if (event.button == 1 && !_dragging) {
            _watching = true;
            _pointer = event.pointer;
            _press_at = event.position;
            event.handled = true;
        }
        break;
    case InputType::PointerMotion:
        if (_dragging && event.pointer == _pointer) {
            event.handled = true;
            _drag_to(event.position);
        } else if (_watching && event.pointer == _pointer) {
            event.handled = true;
            // This motion only starts the drag; the content moves from the next one on.
            _start_drag_past_deadzone(event.position);
        }
        break;
    case InputType::PointerUp:
    case InputType::PointerCancel:
        // Another pointer's release leaves the drag running.
        if (event.pointer == _pointer && (_dragging || _watching)) {
            event.handled = true;
            _dragging = false;
            _watching = false;
        }
        break;
    default:
        break;
    }
}
