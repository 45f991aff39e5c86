#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/gui.h"
#include "engine/ui/scroll_bar.h"

ScrollContainer::ScrollContainer() {
    mouse_filter = MouseFilter::Stop;
    clip_contents = true;
    _previews_input = true;
    _vbar = add<ScrollBar>(true);
    _hbar = add<ScrollBar>(false);
    _vbar->visible = false;
    _hbar->visible = false;
    _vbar->scrolled.connect(this, [this](double v) { _set_offsets(_scroll_h, v); });
    _hbar->scrolled.connect(this, [this](double v) { _set_offsets(v, _scroll_v); });
}

void ScrollContainer::set_scroll_horizontal(int px) {
    _set_offsets(px, _scroll_v);
}

void ScrollContainer::set_scroll_vertical(int px) {
    _set_offsets(_scroll_h, px);
}

void ScrollContainer::_set_offsets(double h, double v) {
    int nh = static_cast<int>(std::max(0.0, std::trunc(h)));
    int nv = static_cast<int>(std::max(0.0, std::trunc(v)));
    // Before the first layout the range is unknown: the layout clamps then.
    if (_laid_out) {
        nh = std::min(nh, _max_h);
        nv = std::min(nv, _max_v);
    }
    if (nh == _scroll_h && nv == _scroll_v)
        return;
    _scroll_h = nh;
    _scroll_v = nv;
    // The content moves at once, so a drag follows the finger within the frame.
    for (Control* c : content_children())
        c->position = _view.position - Vec2(_scroll_h, _scroll_v);
    _vbar->value = _scroll_v;
    _hbar->value = _scroll_h;
    _vbar->redraw();
    _hbar->redraw();
    scrolled.emit();
}

void ScrollContainer::ensure_visible(const Control* c) {
    if (!c || !is_ancestor_of(c))
        return;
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
    if (horizontal_mode == ScrollMode::Disabled)
        m.x += content.x;
    if (vertical_mode == ScrollMode::Disabled)
        m.y += content.y;
    if (vertical_mode == ScrollMode::AlwaysShow)
        m.x += _vbar->thickness();
    if (horizontal_mode == ScrollMode::AlwaysShow)
        m.y += _hbar->thickness();
    return m;
}

bool ScrollContainer::has_height_for_width() const {
    return vertical_mode == ScrollMode::Disabled && Container::has_height_for_width();
}

double ScrollContainer::get_minimum_height_for_width(double width) const {
    StyleBox panel = get_style("panel");
    double inner = std::max(0.0, width - panel.minimum_size().x);
    double h = 0;
    for (Control* c : content_children())
        h = std::max(h, c->get_combined_minimum_height_for_width(inner));
    if (horizontal_mode == ScrollMode::AlwaysShow)
        h += _hbar->thickness();
    return h + panel.minimum_size().y;
}

void ScrollContainer::layout_children() {
    // The bars stay the last children, so they draw over the content.
    if (child_count() >= 2 && (child(child_count() - 1) != _hbar || child(child_count() - 2) != _vbar)) {
        move_child(_vbar, child_count() - 1);
        move_child(_hbar, child_count() - 1);
    }
    const Rect2 area = get_style("panel").content_rect({{0, 0}, size()});
    auto kids = content_children();
    const bool h_on = horizontal_mode != ScrollMode::Disabled;
    const bool v_on = vertical_mode != ScrollMode::Disabled;
    const double vt = _vbar->thickness(), ht = _hbar->thickness();

    auto content_size = [&](double view_w, double view_h) {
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
    for (int round = 0; round < 3; round++) {
        view = {std::max(0.0, area.size.x - (show_v ? vt : 0)), std::max(0.0, area.size.y - (show_h ? ht : 0))};
        content = content_size(view.x, view.y);
        bool want_v =
            vertical_mode == ScrollMode::AlwaysShow || (vertical_mode == ScrollMode::Auto && content.y > view.y + 0.5);
        bool want_h = horizontal_mode == ScrollMode::AlwaysShow ||
                      (horizontal_mode == ScrollMode::Auto && content.x > view.x + 0.5);
        if (want_v == show_v && want_h == show_h)
            break;
        show_v = want_v;
        show_h = want_h;
    }
    _view = {area.position, view};
    _max_h = h_on ? static_cast<int>(std::floor(std::max(0.0, content.x - view.x))) : 0;
    _max_v = v_on ? static_cast<int>(std::floor(std::max(0.0, content.y - view.y))) : 0;
    _laid_out = true;
    int old_h = _scroll_h, old_v = _scroll_v;
    _scroll_h = std::clamp(_scroll_h, 0, _max_h);
    _scroll_v = std::clamp(_scroll_v, 0, _max_v);
    for (Control* c : kids)
        fit_child_in_rect(c, {area.position - Vec2(_scroll_h, _scroll_v), content});

    _vbar->visible = show_v;
    _hbar->visible = show_h;
    _vbar->max_value = content.y;
    _vbar->page = view.y;
    _vbar->value = _scroll_v;
    _hbar->max_value = content.x;
    _hbar->page = view.x;
    _hbar->value = _scroll_h;
    fit_child_in_rect(_vbar, {{area.position.x + view.x, area.position.y}, {vt, view.y}});
    fit_child_in_rect(_hbar, {{area.position.x, area.position.y + view.y}, {view.x, ht}});
    _vbar->redraw();
    _hbar->redraw();
    if (old_h != _scroll_h || old_v != _scroll_v)
        scrolled.emit();
}

void ScrollContainer::draw(Canvas& canvas) {
    get_style("panel").draw(canvas, {{0, 0}, size()});
    Visual::draw(canvas);
}

void ScrollContainer::_drag_to(Vec2 local) {
    Vec2 d = local - _drag_origin;
    _set_offsets(_can_h() ? _origin_h - d.x : _scroll_h, _can_v() ? _origin_v - d.y : _scroll_v);
}

void ScrollContainer::preview_input(InputEvent& event) {
    switch (event.type) {
    case InputType::PointerDown:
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
        if (holder == _vbar || holder == _hbar) {
            _watching = false;
            break;
        }
        Vec2 d = event.position - _press_at;
        bool along_v = _can_v() && std::abs(d.y) > scroll_deadzone && std::abs(d.y) >= std::abs(d.x);
        bool along_h = _can_h() && std::abs(d.x) > scroll_deadzone && std::abs(d.x) >= std::abs(d.y);
        if (!along_v && !along_h)
            break;
        // The drag begins here: the pressed control lets go without firing and the area takes the pointer.
        _dragging = true;
        _watching = false;
        _drag_origin = event.position;
        _origin_h = _scroll_h;
        _origin_v = _scroll_v;
        if (g) {
            g->cancel_press(event.pointer);
            g->capture(this, event.pointer);
        }
        event.handled = true;
        break;
    }
    case InputType::PointerUp:
    case InputType::PointerCancel:
        if (event.pointer == _pointer)
            _watching = false;
        break;
    default:
        break;
    }
}

void ScrollContainer::gui_input(InputEvent& event) {
    switch (event.type) {
    case InputType::Wheel: {
        bool vertical = std::abs(event.relative.y) >= std::abs(event.relative.x);
        double amount = vertical ? event.relative.y : event.relative.x;
        if (vertical && !_can_v() && _can_h())
            vertical = false;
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
            Vec2 d = event.position - _press_at;
            bool along_v = _can_v() && std::abs(d.y) > scroll_deadzone && std::abs(d.y) >= std::abs(d.x);
            bool along_h = _can_h() && std::abs(d.x) > scroll_deadzone && std::abs(d.x) >= std::abs(d.y);
            if (along_v || along_h) {
                _dragging = true;
                _watching = false;
                _drag_origin = event.position;
                _origin_h = _scroll_h;
                _origin_v = _scroll_v;
            }
        }
        break;
    case InputType::PointerUp:
    case InputType::PointerCancel:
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
