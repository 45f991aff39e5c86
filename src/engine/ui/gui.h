#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/handle.h"
#include "engine/core/input_event.h"
#include "engine/core/math.h"

class Control;
class Node;
class Tree;

// The UI system of one tree: it lays every Control out once a frame (the tree's layout hook, before drawing) and
// dispatches pointer, text and key events to controls (the tree's UI stage, after the global hooks and before
// unhandled input).
//
// Pointer events go to the topmost visible control under the pointer — in drawing order (layer, z, tree order),
// through scale, rotation and clipping, skipping controls whose mouse filter is Ignore. A Pass control hands what it
// does not take to its parent control; a Stop control ends the event's way. The control that takes a press keeps
// the pointer (capture): motion and release go to it wherever the pointer is, until the last button is released
// or the press is cancelled. A holder that is hidden, paused or taken out of the tree loses its press (as a
// cancel), so a button never fires while nobody can see it. Text and key events go to the focused control.
// Whatever no control took reaches the tree's unhandled stage (the battle's taps). Every handler may free its
// control at once: the dispatch holds controls by handle and never touches one that is gone.
//
//     Tree tree;
//     Gui gui;
//     gui.attach(tree);
class Gui {
public:
    Gui();
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    // Installs the layout hook and the UI dispatch on the tree (detaching from any earlier one). The Gui must be
    // detached or destroyed before the tree is.
    void attach(Tree& tree);
    void detach();
    Tree* tree() const { return _tree; }
    // The Gui attached to tree, or null.
    static Gui* of(const Tree* tree);

    // The rectangle that top-level controls (those whose parent is not a Control) anchor to, in stage units.
    Rect2 view_rect{0, 0, 720, 1280};

    // One layout pass over the attached tree (the layout hook calls it every frame).
    void layout();
    // One layout pass over a subtree without a tree or Gui: its top-level controls anchor to view.
    static void layout_root(Node* root, const Rect2& view);

    // Handles one event (the tree's UI stage calls it); sets handled when a control took it.
    void dispatch(InputEvent& event);
    // The topmost control that takes pointer events at a stage point, or null.
    Control* control_at(Vec2 point) const;

    Control* hovered() const;
    Control* focused() const;
    // The control holding pointer's press, or null.
    Control* pressed_control(int pointer = 0) const;
    // Gives pointer's press to control: it gets the pointer's motion and release from now on.
    void capture(Control* control, int pointer = 0);
    // Cancels pointer's press: the holder gets a PointerCancel (a button lets go without firing) and loses it.
    void cancel_press(int pointer = 0);
    // Moves keyboard focus (null clears it).
    void set_focus(Control* control);

    // Called when a control that wants text input (an editable text field) gains (true) or loses (false) focus —
    // also when it is freed, hidden or made read-only while focused — with its stage rectangle, so the platform
    // can start or stop text input and place the composition window. Without a hook the Gui asks Os itself.
    std::function<void(bool active, Rect2 field)> text_input_hook;

    // Counter of the running layout pass (0 outside one); minimum sizes are cached within a pass.
    static uint64_t layout_pass() { return _pass; }

    // Layout helpers for Control: places child by its anchors and offsets inside parent_rect (in the child's
    // parent's units); lays out the top-level controls found under a node that is not a Control.
    static void layout_anchored(Control* child, const Rect2& parent_rect);
    static void layout_nodes(Node* node);

private:
    struct Press {
        Handle<Control> control;
        int buttons = 0;
    };

    // Hands the event to the control in its own units; false when a handler freed the control.
    bool _deliver(Control* control, InputEvent& event);
    // Delivers from target up through its parent controls; returns the control that took the event (or null).
    Control* _bubble(Control* target, InputEvent& event);
    // Lets the scroll areas above control look at the event first; true when one took it.
    bool _preview(Control* control, InputEvent& event);
    // The control holding pointer's press while it can still take input; a hidden, paused or departed holder
    // has its press cancelled and null is returned.
    Control* _live_holder(int pointer);
    void _cancel_lost_presses();
    // Starts or stops the platform's text input as the focused control wants it.
    void _update_text_input();
    void _set_hover(Control* control);
    void _pointer_down(InputEvent& event);
    void _pointer_motion(InputEvent& event);
    void _pointer_up(InputEvent& event);

    Tree* _tree = nullptr;
    uint64_t _layout_hook = 0;
    Handle<Control> _hover;
    Handle<Control> _focus;
    std::map<int, Press> _presses;
    // The control the platform's text input was started for (its id), or 0.
    uint64_t _text_input_owner = 0;

    static uint64_t _pass;
    static uint64_t _pass_counter;
    static Rect2 _pass_view;
};
