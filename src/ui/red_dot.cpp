#include "ui/red_dot.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"

RedDot::RedDot() {
    name = "RedDot";
    custom_minimum_size = {2 * R, 2 * R};
    mouse_filter = MouseFilter::Ignore;
    // Over the target's other children and its neighbours; a menu page's popup layer (50) still covers it.
    z_index = 5;
    // It places itself on its target's corner, whatever kind of control (or container) the target is.
    _internal = true;
}

RedDot* RedDot::watch(Control* target, std::function<bool()> cond, Node* owner) {
    if (!target)
        return nullptr;
    RedDot* dot = target->add<RedDot>();
    dot->cond = std::move(cond);
    dot->_owner = owner;
    dot->_has_owner = owner != nullptr;
    dot->_place();
    target->resized.connect(dot, [dot] { dot->_place(); });
    dot->_check();
    dot->_countdown = CHECK;
    return dot;
}

void RedDot::_place() {
    auto* target = dynamic_cast<Control*>(parent());
    const double w = target ? target->size().x : 0;
    // Over the corner, half outside; a target that cuts its children to its rectangle (a tab clipping its caption)
    // would cut the dot in half, so there it sits just inside.
    const auto* button = dynamic_cast<Button*>(target);
    const bool clips = target && (target->clip_contents || (button && button->clip_text));
    const double top = clips ? 2.0 : -0.6 * R;
    const Vec2 at{w - 2 * R - 2, top};
    set_layout_rect({at, {2 * R, 2 * R}});
}

void RedDot::_check() {
    const Node* owner = _owner.get();
    // An owner on its way out counts as gone: its state is no longer to be read.
    const bool callable = cond && (!_has_owner || (owner && !owner->is_queued_for_free()));
    visible = callable && cond();
}

void RedDot::update(double dt) {
    _time += dt;
    _countdown -= dt;
    if (_countdown <= 0) {
        _countdown = CHECK;
        _check();
    }
    if (visible)
        redraw();
}

void RedDot::draw(Canvas& canvas) {
    const Vec2 c{R, R};
    const double p = 1 + 0.12 * std::sin(6 * _time);
    canvas.draw_circle(c, 1.25 * R * p, {1.0, 0.2, 0.2, 0.25}, true, 1, true);
    canvas.draw_circle(c, R * p, {0.12, 0.02, 0.02}, true, 1, true);
    canvas.draw_circle(c, (R - 2) * p, {0.95, 0.15, 0.15}, true, 1, true);
    canvas.draw_circle(c + Vec2(-2.5, -2.5), 2.2, {1.0, 0.75, 0.7, 0.9}, true, 1, true);
}
