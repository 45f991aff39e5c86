/*
 * Lays out the controls of an attached tree and routes input events to them. attach() hooks
 * layout() and dispatch() into the tree; layout() places the controls, then drops hover, focus and
 * presses whose control can no longer hold them. A pointer event goes to the holder of that
 * pointer's press or, without one, to what control_at() finds; _preview() gives the controls above
 * a first look at presses, and _bubble() or _deliver() hands the event over. Handlers may free
 * controls or change the press, hover and focus state in mid-call, so controls are kept by handle
 * across callbacks and state is set before them.
 */
#include "engine/ui/gui.h"

#include <algorithm>
#include <vector>

#include "engine/core/tree.h"
#include "engine/platform/os.h"
#include "engine/render/layer.h"
#include "engine/ui/control.h"

// Static because layout_anchored() and layout_nodes() run without a Gui; every Gui shares these
// three.
uint64_t Gui::_pass = 0;
// Only counts up, so a nested or later pass does not reuse the number under which an earlier one
// cached its minimum sizes.
uint64_t Gui::_pass_counter = 0;
Rect2 Gui::_pass_view;

namespace {

std::map<const Tree*, Gui*>& registry() {
    static std::map<const Tree*, Gui*> guis;
    return guis;
}

// One bit per button, so that several can be held at once: button 1 is the value 2, button 2 is 4.
// The clamp keeps the shift inside an int; numbers above 30 share the top bit.
int button_bit(int button) {
    return 1 << std::clamp(button, 0, 30);
}

// A control in drawing order: the renderer sorts by layer order, then the layer's place in the tree, then
// effective z, then tree order; the topmost control is the last one.
struct Candidate {
    Control* control;
    int layer;
    int layer_serial;
    int z;
    uint32_t order;
};

struct Walk {
    std::vector<Candidate> out;
    int layer_serial = 0;
    uint32_t order = 0;

    // Walks depth first. layer, serial and z are passed by value, so what a node changes holds for
    // its own subtree only, and a hidden node returns before its children are reached.
    void collect(Node* node, int layer, int serial, int z) {
        if (auto* l = dynamic_cast<Layer*>(node)) {
            if (!l->visible)
                return;
            layer = l->order;
            // Separates layers of equal order by their place in the tree. Nodes outside any layer
            // keep serial 0 and so sort below a layer of order 0.
            serial = ++layer_serial;
            z = 0;
        } else if (auto* v = dynamic_cast<Visual*>(node)) {
            if (!v->visible)
                return;
            // Under a parent at z 2, a z_index of 3 gives 5 when relative and 3 when not.
            z = v->z_relative ? z + v->z_index : v->z_index;
            uint32_t o = order++;
            if (auto* c = dynamic_cast<Control*>(v))
                out.push_back({c, layer, serial, z, o});
        }
        for (size_t i = 0; i < node->child_count(); i++)
            collect(node->child(i), layer, serial, z);
    }
};

bool draws_before(const Candidate& a, const Candidate& b) {
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.layer_serial != b.layer_serial)
        return a.layer_serial < b.layer_serial;
    if (a.z != b.z)
        return a.z < b.z;
    return a.order < b.order;
}

// Cut away by an ancestor's clip rectangle (up to the enclosing layer).
bool clipped_out(const Control* c, Vec2 point) {
    // Starts at the parent, so a control's own clip rectangle does not count against it. Each
    // rectangle is in its owner's units, hence the to_local.
    for (Node* p = c->parent(); p; p = p->parent()) {
        if (dynamic_cast<Layer*>(p))
            return false;
        if (auto* v = dynamic_cast<Visual*>(p))
            if (v->clip_rect && !v->clip_rect->has_point(v->to_local(point)))
                return true;
    }
    return false;
}

bool takes_pointer(const Control* c) {
    return c && c->mouse_filter != MouseFilter::Ignore && c->is_inside_tree() && !c->is_queued_for_free() &&
           c->can_process();
}

bool alive(const Control* c) {
    return c && c->is_inside_tree() && !c->is_queued_for_free();
}

// The event in the control's own units, not yet handled.
InputEvent local_event(const Control* c, const InputEvent& event) {
    InputEvent local = event;
    // The position takes the whole inverse, the motion only its basis, as a distance has no
    // origin. For a control at (100, 50) with scale 2, position (120, 70) becomes (10, 10) and a
    // motion of (4, 0) becomes (2, 0).
    Transform2D inv = c->global_transform().affine_inverse();
    local.position = inv.xform(event.position);
    if (event.type == InputType::PointerMotion)
        local.relative = inv.basis_xform(event.relative);
    local.handled = false;
    return local;
}

} // namespace

Gui::Gui() = default;

Gui::~Gui() {
    detach();
}

void Gui::attach(Tree& tree) {
    detach();
    _tree = &tree;
    // The hooks below capture this, so they must be removed before the Gui goes away; the
    // destructor does it through detach().
    registry()[_tree] = this;
    _layout_hook = tree.add_layout_hook([this] { layout(); });
    tree.set_ui_dispatch([this](InputEvent& e) { dispatch(e); });
}

void Gui::detach() {
    if (!_tree)
        return;
    _tree->remove_hook(_layout_hook);
    _tree->set_ui_dispatch(nullptr);
    auto it = registry().find(_tree);
    // The entry may by now belong to a Gui that was attached to the same tree later.
    if (it != registry().end() && it->second == this)
        registry().erase(it);
    _tree = nullptr;
    _presses.clear();
    _hover.reset();
    _focus.reset();
    // Whoever detaches the UI owns the platform's text input from here on.
    _text_input_owner = 0;
}

Gui* Gui::of(const Tree* tree) {
    if (!tree)
        return nullptr;
    auto it = registry().find(tree);
    return it == registry().end() ? nullptr : it->second;
}

// ---- layout ---------------------------------------------------------------------------------------------------

void Gui::layout() {
    if (!_tree)
        return;
    // Saved and put back, so that a pass started inside another one leaves the outer pass its
    // number and view.
    uint64_t saved = _pass;
    Rect2 saved_view = _pass_view;
    _pass = ++_pass_counter;
    _pass_view = view_rect;
    if (_tree->root())
        layout_nodes(_tree->root());
    for (Node* n : _tree->persistent_nodes())
        layout_nodes(n);
    _pass = saved;
    _pass_view = saved_view;

    // A control that was hidden or left the tree is no longer hovered, focused or pressed.
    if (Control* h = _hover.get(); h && (!alive(h) || !h->is_visible_in_tree()))
        _set_hover(nullptr);
    Control* f = _focus.get();
    // The control was freed while focused and the handle still carries its id. set_focus(nullptr)
    // would return early here, since the old control already reads as null.
    if (!f && _focus.id() != 0)
        _focus.reset();
    else if (f && (!alive(f) || !f->is_visible_in_tree()))
        set_focus(nullptr);
    _cancel_lost_presses();
    // Runs even when the focus has not moved, because the focused control may have changed whether
    // it wants text.
    _update_text_input();
}

void Gui::layout_root(Node* root, const Rect2& view) {
    uint64_t saved = _pass;
    Rect2 saved_view = _pass_view;
    _pass = ++_pass_counter;
    _pass_view = view;
    layout_nodes(root);
    _pass = saved;
    _pass_view = saved_view;
}

void Gui::layout_nodes(Node* node) {
    // The battle's enemies, shots and effects hold no control: their subtrees are passed by whole.
    if (!node || !node->holds_controls())
        return;
    if (auto* c = dynamic_cast<Control*>(node)) {
        if (!c->visible)
            return;
        layout_anchored(c, _pass_view);
        // From here the control lays out its own subtree, so this walk does not go below it. Its
        // rectangle has to be set first.
        c->_layout_subtree();
        return;
    }
    if (Visual* v = Visual::of(node); v && !v->visible)
        return;
    if (Layer* l = Layer::of(node); l && !l->visible)
        return;
    for (size_t i = 0; i < node->child_count(); i++)
        layout_nodes(node->child(i));
}

// Anchors are fractions of the parent's size and offsets are added to them: in a parent 720 wide
// at 0, anchors of 0.5 with offsets -50 and 50 span 310 to 410.
void Gui::layout_anchored(Control* c, const Rect2& pr) {
    double l = pr.position.x + c->anchor[0] * pr.size.x + c->offset[0];
    double t = pr.position.y + c->anchor[1] * pr.size.y + c->offset[1];
    double r = pr.position.x + c->anchor[2] * pr.size.x + c->offset[2];
    double b = pr.position.y + c->anchor[3] * pr.size.y + c->offset[3];
    Vec2 min = c->get_combined_minimum_size();
    // Widens a span that is below the minimum. For 310 to 410 and a minimum of 160, End gives 310
    // to 470, Begin 250 to 410, and the remaining case 280 to 440.
    auto grow = [](double& lo, double& hi, double m, GrowDirection dir) {
        if (hi - lo >= m)
            return;
        if (dir == GrowDirection::End) {
            hi = lo + m;
        } else if (dir == GrowDirection::Begin) {
            lo = hi - m;
        } else {
            double mid = (lo + hi) / 2;
            lo = mid - m / 2;
            hi = mid + m / 2;
        }
    };
    grow(l, r, min.x, c->grow_h);
    // The width must be final before the height is asked for, as wrapping content gets taller when
    // it gets narrower.
    double min_h = c->get_combined_minimum_height_for_width(r - l);
    grow(t, b, min_h, c->grow_v);
    c->set_layout_rect({l, t, r - l, b - t});
}

// ---- input ----------------------------------------------------------------------------------------------------

Control* Gui::control_at(Vec2 point) const {
    if (!_tree)
        return nullptr;
    Walk walk;
    if (_tree->root())
        walk.collect(_tree->root(), 0, 0, 0);
    // Goes on with the same Walk, so these nodes get later numbers than the root's and win ties of
    // layer and z.
    for (Node* n : _tree->persistent_nodes())
        walk.collect(n, 0, 0, 0);
    std::stable_sort(walk.out.begin(), walk.out.end(), draws_before);
    // Runs from the topmost down; a control that fails a test lets the search go on to those
    // beneath it.
    for (auto it = walk.out.rbegin(); it != walk.out.rend(); ++it) {
        Control* c = it->control;
        if (!takes_pointer(c))
            continue;
        if (!c->has_point(c->to_local(point)))
            continue;
        if (clipped_out(c, point))
            continue;
        return c;
    }
    return nullptr;
}

Control* Gui::hovered() const {
    return _hover.get();
}

Control* Gui::focused() const {
    return _focus.get();
}

// Also null when the holder was freed but its entry remains. Callers that must tell this from no
// press look at the entry's buttons.
Control* Gui::pressed_control(int pointer) const {
    auto it = _presses.find(pointer);
    if (it == _presses.end() || it->second.buttons == 0)
        return nullptr;
    return it->second.control.get();
}

void Gui::capture(Control* control, int pointer) {
    if (!control) {
        _presses.erase(pointer);
        return;
    }
    Press& p = _presses[pointer];
    p.control = control;
    // A press that changes hands keeps its buttons. With none recorded button 1 is assumed,
    // because an entry without buttons counts as no press.
    if (p.buttons == 0)
        p.buttons = button_bit(1);
}

void Gui::cancel_press(int pointer) {
    auto it = _presses.find(pointer);
    if (it == _presses.end())
        return;
    Handle<Control> holder = it->second.control;
    // Erased before any handler runs, so that handlers find the pointer free and a second cancel
    // from inside one does nothing.
    _presses.erase(it);
    // A holder taken out of the tree still hears it, so that it is not left held when it comes back.
    Control* c = holder.get();
    if (!c)
        return;
    InputEvent ev;
    ev.type = InputType::PointerCancel;
    ev.pointer = pointer;
    // Far outside everything, so a handler that tests the position sees the pointer gone.
    ev.position = {-1e9, -1e9};
    // The scroll areas above watch presses too: they stop watching this one. The holder hears it in any case.
    _preview(c, ev);
    if ((c = holder.get()))
        _deliver(c, ev);
    if (_hover.id() == holder.id())
        _set_hover(nullptr);
}

Control* Gui::_live_holder(int pointer) {
    Control* c = pressed_control(pointer);
    if (c && alive(c) && c->is_visible_in_tree() && c->can_process())
        return c;
    cancel_press(pointer);
    return nullptr;
}

void Gui::_cancel_lost_presses() {
    // Copies the keys first: cancelling erases entries and runs handlers that may change the map,
    // which would break a loop over it.
    std::vector<int> pointers;
    for (const auto& [pointer, press] : _presses)
        pointers.push_back(pointer);
    for (int pointer : pointers)
        if (pressed_control(pointer))
            _live_holder(pointer);
}

void Gui::set_focus(Control* control) {
    Control* old = _focus.get();
    if (old == control)
        return;
    // Set before either callback, so that both see the new focus. If losing focus makes the old
    // control's handler move it again, the id check below skips the outdated notice.
    _focus = control;
    Handle<Control> next(control);
    if (old)
        old->_set_focused(false);
    if (Control* c = next.get(); c && _focus.id() == next.id())
        c->_set_focused(true);
    _update_text_input();
}

void Gui::_update_text_input() {
    Control* f = _focus.get();
    // Kept as an id, not a pointer, so that an owner that was freed still differs from 0 and gets
    // its stop.
    uint64_t owner = f && alive(f) && f->wants_text_input() ? f->id() : 0;
    if (owner == _text_input_owner)
        return;
    auto notify = [this](bool on, Rect2 field) {
        if (text_input_hook)
            text_input_hook(on, field);
        else if (on)
            Os::start_text_input(field);
        else
            Os::stop_text_input();
    };
    if (_text_input_owner != 0) {
        // Stop comes before start when focus moves between two text fields. The owner is updated
        // ahead of each call, so a hook that leads back here does not notify twice.
        _text_input_owner = 0;
        notify(false, {});
    }
    if (owner != 0) {
        _text_input_owner = owner;
        notify(true, f->global_rect());
    }
}

void Gui::_set_hover(Control* control) {
    Control* old = _hover.get();
    if (old == control)
        return;
    // Same order as in set_focus: the new state first, then the callbacks, with an id check in
    // case the first one changed the hover again.
    _hover = control;
    Handle<Control> next(control);
    if (old)
        old->_set_hovered(false);
    if (Control* c = next.get(); c && _hover.id() == next.id())
        c->_set_hovered(true);
}

bool Gui::_deliver(Control* control, InputEvent& event) {
    Handle<Control> keep(control);
    InputEvent local = local_event(control, event);
    // Listeners come first and may free the control. gui_input still runs when one of them has set
    // handled, but not when the control is gone or queued for freeing.
    control->gui_event.emit(local);
    bool alive_after = keep.get() != nullptr;
    if (alive_after && !control->is_queued_for_free()) {
        control->gui_input(local);
        alive_after = keep.get() != nullptr;
    }
    if (local.handled)
        event.handled = true;
    return alive_after;
}

Control* Gui::_bubble(Control* target, InputEvent& event) {
    Handle<Control> stopper;
    for (Control* c = target; c;) {
        // Taken before delivery, because c may be gone afterwards. A parent that is not a Control
        // ends the climb.
        Handle<Control> parent(dynamic_cast<Control*>(c->parent()));
        if (takes_pointer(c)) {
            const bool stops = c->mouse_filter == MouseFilter::Stop;
            const bool kept = _deliver(c, event);
            if (event.handled)
                return kept ? c : nullptr;
            if (stops) {
                // A wheel goes on up to a scroll area that can use it; the stop still keeps it from the game below.
                if (event.type != InputType::Wheel) {
                    event.handled = true;
                    return kept ? c : nullptr;
                }
                // Only the first Stop control on the way counts as the one that kept the wheel.
                if (stopper.id() == 0)
                    stopper = c;
            }
        }
        c = parent.get();
    }
    // The id stays set even if that control was freed meanwhile, so the wheel is still handled
    // while null is returned.
    if (stopper.id() != 0)
        event.handled = true;
    return stopper.get();
}

bool Gui::_preview(Control* control, InputEvent& event) {
    // The whole chain is gathered before any preview runs, by handle, as one preview may free
    // controls further along.
    std::vector<Handle<Control>> chain;
    for (Node* p = control ? control->parent() : nullptr; p; p = p->parent()) {
        auto* c = dynamic_cast<Control*>(p);
        if (!c)
            break;
        if (c->_previews_input && alive(c) && c->can_process() && c->is_visible_in_tree())
            chain.push_back(c);
    }
    // The chain was gathered from the inside out, so going backwards lets the outermost control
    // look first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Control* c = it->get();
        if (!alive(c))
            continue;
        InputEvent local = local_event(c, event);
        c->preview_input(local);
        if (local.handled) {
            event.handled = true;
            return true;
        }
    }
    return false;
}

void Gui::dispatch(InputEvent& event) {
    if (event.handled || !_tree)
        return;
    switch (event.type) {
    case InputType::PointerDown:
        _pointer_down(event);
        break;
    case InputType::PointerMotion:
        _pointer_motion(event);
        break;
    case InputType::PointerUp:
        _pointer_up(event);
        break;
    case InputType::PointerCancel:
        if (pressed_control(event.pointer)) {
            cancel_press(event.pointer);
            event.handled = true;
        }
        break;
    case InputType::Wheel:
        _bubble(control_at(event.position), event);
        break;
    case InputType::Text:
    case InputType::TextEditing:
    case InputType::Key: {
        // These do not bubble: what the focused control leaves unhandled goes back to the tree,
        // not to its parents.
        Control* f = _focus.get();
        if (alive(f) && f->can_process() && f->is_visible_in_tree())
            _deliver(f, event);
        break;
    }
    }
}

void Gui::_pointer_down(InputEvent& event) {
    auto it = _presses.find(event.pointer);
    if (it != _presses.end() && it->second.buttons) {
        if (Control* holder = _live_holder(event.pointer)) {
            // Another button while one is held: the holder keeps the pointer.
            _presses[event.pointer].buttons |= button_bit(event.button);
            Handle<Control> keep(holder);
            if (!_preview(holder, event) && (holder = keep.get()))
                _deliver(holder, event);
            // Handled even if the holder ignored the button or was freed by it, as the pointer
            // still belonged to a press.
            event.handled = true;
            return;
        }
    }
    // Also reached when the old holder was just found lost; this press then starts afresh.
    _presses.erase(event.pointer);
    Handle<Control> target(control_at(event.position));
    // While nothing is held only pointer 0 moves the hover in _pointer_motion, so other pointers
    // set it here and give it up in _pointer_up.
    if (event.pointer != 0)
        _set_hover(target.get());
    Handle<Control> taker;
    // A preview can free the target without taking the event, hence the second look at the handle.
    if (Control* t = target.get(); t && !_preview(t, event) && (t = target.get()))
        taker = _bubble(t, event);
    // Only button 1 moves focus. A press on empty space or on a control without click focus clears
    // it, unless that control is the focused one.
    if (event.button == 1) {
        Control* t = taker.get();
        if (t && t->focus_mode == FocusMode::Click)
            set_focus(t);
        else if (_focus.get() && _focus.get() != t)
            set_focus(nullptr);
    }
    // A handler may already have given this pointer to another control with capture(); that choice
    // stands.
    if (Control* t = taker.get(); t && alive(t) && !pressed_control(event.pointer))
        _presses[event.pointer] = {t, button_bit(event.button)};
}

void Gui::_pointer_motion(InputEvent& event) {
    auto it = _presses.find(event.pointer);
    if (it != _presses.end() && it->second.buttons) {
        if (Control* holder = _live_holder(event.pointer)) {
            if (_preview(holder, event))
                return;
            // A scroll area may have taken the press over while previewing.
            Handle<Control> keep(_live_holder(event.pointer));
            if (Control* h = keep.get()) {
                bool inside = h->has_point(h->to_local(event.position));
                // During a press only the holder can be hovered: dragging off it clears the hover
                // instead of passing it to what lies beneath.
                _set_hover(inside ? h : nullptr);
                if ((h = keep.get()))
                    _deliver(h, event);
            }
            event.handled = true;
            return;
        }
    }
    _presses.erase(event.pointer);
    Handle<Control> target(control_at(event.position));
    if (event.pointer == 0)
        _set_hover(target.get());
    if (Control* t = target.get())
        _bubble(t, event);
}

void Gui::_pointer_up(InputEvent& event) {
    auto it = _presses.find(event.pointer);
    if (it != _presses.end() && it->second.buttons) {
        Handle<Control> holder(_live_holder(event.pointer));
        // Looked up again, since _live_holder may have cancelled the press and erased the entry
        // the iterator pointed to.
        it = _presses.find(event.pointer);
        if (it != _presses.end()) {
            // With buttons 1 and 2 held the mask is 6; releasing 1 leaves 4 and the press goes on.
            // After the last one the entry is gone before the holder hears the release.
            it->second.buttons &= ~button_bit(event.button);
            if (it->second.buttons == 0)
                _presses.erase(it);
        }
        if (Control* h = holder.get(); h && !_preview(h, event) && (h = holder.get()))
            _deliver(h, event);
        // The press belonged to the UI even when its control is gone: its release is no tap for the game.
        event.handled = true;
        // The hover was tied to the holder, so what is under pointer 0 now has to be found anew.
        // Other pointers hover nothing once released.
        _set_hover(event.pointer == 0 ? control_at(event.position) : nullptr);
        return;
    }
    _presses.erase(event.pointer);
    Control* target = control_at(event.position);
    if (target)
        _bubble(target, event);
    if (event.pointer != 0)
        _set_hover(nullptr);
}
