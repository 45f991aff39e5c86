/*
 * Sends pointer, touch, key and text events through the tree and checks which control receives
 * them, which signals follow and what falls through to the battle node behind the UI. A frame runs
 * after controls are placed, because hit testing works on laid-out rectangles. A press ties its
 * pointer to a control until release or cancellation, and most tests here stress that tie: leaving
 * the control, cancelling, disabling, hiding, pausing, removing or destroying it midway. Focus and
 * text input are checked in the same manner, with a hook that logs when input is switched on and
 * off.
 */
#include "engine/render/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "ui_fixture.h"

namespace {

struct FilterCase {
    const char* label;
    MouseFilter parent;
    MouseFilter child;
    // Names in the order of hearing, the child before its parent.
    std::vector<std::string> heard;
    // True when no control stopped the press, so that the catcher behind the UI counts it.
    bool reaches_battle;
};

class GuiTest : public UiTest {};

TEST_F(GuiTest, MouseFilterDecidesWhoHearsAPressAndWhetherTheBattleGetsIt) {
    const FilterCase cases[] = {
        {"stop child", MouseFilter::Stop, MouseFilter::Stop, {"child"}, false},
        {"pass child, stop parent", MouseFilter::Stop, MouseFilter::Pass, {"child", "parent"}, false},
        {"ignore child", MouseFilter::Stop, MouseFilter::Ignore, {"parent"}, false},
        {"pass all the way", MouseFilter::Pass, MouseFilter::Pass, {"child", "parent"}, true},
        {"ignore all the way", MouseFilter::Ignore, MouseFilter::Ignore, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The case's nodes hang under one scene node, so freeing that node removes them together.
        Node* scene = root->add<Node>();
        auto* battle = scene->add<TapCatcher>();
        auto* parent = scene->add<Control>("parent");
        place(parent, {0, 0, 400, 400});
        parent->mouse_filter = c.parent;
        auto* child = parent->add<Control>("child");
        place(child, {100, 100, 100, 100});
        child->mouse_filter = c.child;
        Heard heard;
        heard.watch(parent);
        heard.watch(child);
        frame();
        // The press lies inside both rectangles, so the filters alone decide. Pass hears it and
        // lets it travel on, Stop hears it and ends it, and Ignore does not hear it.
        send(InputType::PointerDown, {150, 150});
        send(InputType::PointerUp, {150, 150});
        EXPECT_EQ(heard.names, c.heard);
        EXPECT_EQ(battle->presses, c.reaches_battle ? 1 : 0);
        scene->free_later();
        frame();
    }
}

TEST_F(GuiTest, ControlsDeepUnderPlainNodesAreLaidOutWhereverTheyAreAddedOrMoved) {
    // Plain nodes, a visual and a subtree that loses its last control: the layout walk passes by subtrees without
    // controls, and must see every control that arrives, however deep, and none that has gone.
    Node* plain = root->add<Node>("plain");
    Visual* deep = plain->add<Node>()->add<Visual>();
    Node* other = root->add<Node>("other");
    frame();
    auto made = std::make_unique<Control>("late");
    // The raw pointer is taken before ownership moves into the tree, and stays valid as long as
    // some owner holds the control.
    Control* late = made.get();
    place(late, {10, 20, 30, 40});
    deep->add_child(std::move(made));
    frame();
    EXPECT_EQ(late->rect(), Rect2(10, 20, 30, 40)) << "added under a subtree that held no control";

    // remove_child hands ownership back, so the control lives on outside the tree and can be added
    // again.
    std::unique_ptr<Node> taken = deep->remove_child(late);
    ASSERT_NE(taken, nullptr);
    // Removal has to clear the mark on all ancestors, from the direct parent up to the root.
    EXPECT_FALSE(plain->holds_controls());
    EXPECT_FALSE(root->holds_controls());
    auto holder = std::make_unique<Node>("holder");
    holder->add_child(std::move(taken));
    EXPECT_TRUE(holder->holds_controls()) << "a subtree counts its controls before it joins a parent";
    other->add_child(std::move(holder));
    EXPECT_TRUE(root->holds_controls());
    place(late, {50, 60, 40, 50});
    frame();
    EXPECT_EQ(late->rect(), Rect2(50, 60, 40, 50)) << "moved into another subtree with a holder of its own";
    // This frees the holder and the control with it, so late must not be used after the next
    // frame.
    other->free_later();
    frame();
    EXPECT_FALSE(root->holds_controls());
}

TEST_F(GuiTest, TopmostControlIsChosenByLayerThenZThenTreeOrder) {
    auto* low_layer = root->add<Layer>(1);
    auto* in_low = low_layer->add<Control>("layer1");
    place(in_low, {0, 0, 100, 100});
    auto* high_layer = root->add<Layer>(5);
    auto* in_high = high_layer->add<Control>("layer5");
    place(in_high, {0, 0, 100, 100});
    frame();
    EXPECT_EQ(gui.control_at({50, 50}), in_high);

    // Both new controls cover the same rectangle, away from the two layers' controls, so order and
    // z alone decide between them.
    auto* a = root->add<Control>("a");
    place(a, {200, 0, 100, 100});
    auto* b = root->add<Control>("b");
    place(b, {200, 0, 100, 100});
    frame();
    EXPECT_EQ(gui.control_at({250, 50}), b) << "later in tree order draws on top";
    // No frame runs after this change or the next: the hit test reads z and visibility as they are
    // at the moment of the call.
    a->z_index = 1;
    EXPECT_EQ(gui.control_at({250, 50}), a) << "higher z draws on top";
    a->visible = false;
    EXPECT_EQ(gui.control_at({250, 50}), b) << "a hidden control takes nothing";
}

TEST_F(GuiTest, HitTestingFollowsScaleAboutThePivotAndClipping) {
    auto* button = root->add<Button>("b");
    place(button, {100, 100, 200, 100});
    frame();
    // The pivot lies at (200, 150) globally, so at half scale the button covers x 150 to 250 and y
    // 125 to 175. That leaves (110, 110) outside and (155, 130) just inside.
    button->pivot_offset = {100, 50};
    button->scale = {0.5, 0.5};
    EXPECT_EQ(gui.control_at({200, 150}), button);
    EXPECT_EQ(gui.control_at({110, 110}), nullptr) << "the scaled button no longer covers its old corner";
    EXPECT_EQ(gui.control_at({155, 130}), button);

    auto* clip = root->add<Control>("clip");
    // The clipping parent ignores the mouse itself, so a miss on the inner control comes back as
    // null instead of as the parent.
    clip->mouse_filter = MouseFilter::Ignore;
    clip->clip_contents = true;
    place(clip, {0, 400, 100, 100});
    auto* inner = clip->add<Control>("inner");
    place(inner, {50, 0, 200, 100});
    frame();
    EXPECT_EQ(gui.control_at({80, 450}), inner);
    // The inner control reaches from x = 50 to 250, but the clip ends at 100, so 180 lies in the
    // cut part.
    EXPECT_EQ(gui.control_at({180, 450}), nullptr) << "cut away by the parent's clip";
}

TEST_F(GuiTest, PressedControlKeepsMotionAndReleaseWhereverThePointerGoes) {
    auto* a = root->add<Button>("a");
    place(a, {0, 0, 100, 100});
    auto* b = root->add<Button>("b");
    place(b, {200, 0, 100, 100});
    int a_pressed = 0, a_up = 0, b_down = 0, b_pressed = 0;
    a->pressed.connect([&] { a_pressed++; });
    a->button_up.connect([&] { a_up++; });
    b->button_down.connect([&] { b_down++; });
    b->pressed.connect([&] { b_pressed++; });
    int a_motion = 0;
    // Adds 1 for a motion event and 0 for other types.
    a->gui_event.connect([&](const InputEvent& e) { a_motion += e.type == InputType::PointerMotion; });
    frame();

    send(InputType::PointerDown, {50, 50});
    EXPECT_EQ(gui.pressed_control(), a);
    send(InputType::PointerMotion, {250, 50});
    // The pointer is over b by now, yet the motion still goes to a, which holds the press.
    EXPECT_EQ(a_motion, 1);
    EXPECT_FALSE(a->is_hovered()) << "the pressed button sees the pointer leave";
    send(InputType::PointerUp, {250, 50});
    // button_up fires for a release anywhere, so it pairs with button_down; pressed also needs the
    // pointer to be inside.
    EXPECT_EQ(a_up, 1);
    EXPECT_EQ(a_pressed, 0) << "released outside";
    EXPECT_EQ(b_down + b_pressed, 0);
    EXPECT_EQ(gui.pressed_control(), nullptr);

    // Back inside before the release: the press completes.
    send(InputType::PointerDown, {50, 50});
    send(InputType::PointerMotion, {250, 50});
    send(InputType::PointerMotion, {60, 60});
    send(InputType::PointerUp, {60, 60});
    EXPECT_EQ(a_pressed, 1);
    // The counter runs on from the first round, so 2 means one more release.
    EXPECT_EQ(a_up, 2);
}

TEST_F(GuiTest, ACancelledPressGivesButtonUpAndNoPressed) {
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    int down = 0, up = 0, pressed = 0;
    button->button_down.connect([&] { down++; });
    button->button_up.connect([&] { up++; });
    button->pressed.connect([&] { pressed++; });
    frame();

    // The three ways a press gets cancelled: by the UI, by the platform, and by a scroller's far-away release.
    auto by_gui = [&] { gui.cancel_press(0); };
    auto by_event = [&] { send(InputType::PointerCancel, {50, 50}); };
    // The motion goes first, so the button sees the pointer leave before the release arrives and
    // cannot take it for a completed press. Both events are queued together and delivered in one
    // frame of zero length.
    auto by_far_release = [&] {
        tree.push_input(pointer(InputType::PointerMotion, {-10000, -10000}));
        tree.push_input(pointer(InputType::PointerUp, {-10000, -10000}));
        frame(0);
    };
    int round = 0;
    // The lambdas have different types; wrapping them in std::function gives the list a single
    // element type.
    for (const auto& cancel :
         {std::function<void()>(by_gui), std::function<void()>(by_event), std::function<void()>(by_far_release)}) {
        round++;
        SCOPED_TRACE(round);
        send(InputType::PointerDown, {50, 50});
        cancel();
        EXPECT_FALSE(button->is_held());
        // The real release afterwards finds nothing pressed.
        send(InputType::PointerUp, {50, 50});
        EXPECT_EQ(down, round);
        // One button_up per round: the cancellation has sent it already, and the later release
        // must not send a second.
        EXPECT_EQ(up, round);
        EXPECT_EQ(pressed, 0);
    }
}

TEST_F(GuiTest, ADisabledButtonHearsItsEventsTakesThemAndEmitsNothing) {
    auto* battle = root->add<TapCatcher>();
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    button->disabled = true;
    int heard = 0, emitted = 0;
    button->gui_event.connect([&](const InputEvent&) { heard++; });
    button->pressed.connect([&] { emitted++; });
    button->button_down.connect([&] { emitted++; });
    button->button_up.connect([&] { emitted++; });
    frame();
    tap({50, 50});
    // The press and the release of a single tap. Disabling silences the button's own signals, not
    // the raw events.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(emitted, 0);
    // A disabled button still covers what lies behind it, so the tap does not fall through.
    EXPECT_EQ(battle->presses, 0);
}

TEST_F(GuiTest, AButtonDisabledWhileHeldStillLetsGoWithoutPressed) {
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    int up = 0, pressed = 0;
    button->button_up.connect([&] { up++; });
    button->pressed.connect([&] { pressed++; });
    frame();
    send(InputType::PointerDown, {50, 50});
    // The button is disabled between press and release, when button_down has already gone out.
    button->disabled = true;
    send(InputType::PointerUp, {50, 50});
    // Listeners that started something on button_down still get their matching button_up, even
    // though a button disabled beforehand emits nothing.
    EXPECT_EQ(up, 1);
    EXPECT_EQ(pressed, 0);
}

TEST_F(GuiTest, AGlobalHookThatMarksAnEventHandledKeepsItFromControlsAndTheBattle) {
    auto* battle = root->add<TapCatcher>();
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    int heard = 0;
    button->gui_event.connect([&](const InputEvent&) { heard++; });
    bool swallow = true;
    // The hook sees events before controls do. It reads swallow by reference, so the test can
    // switch it off while the hook stays registered.
    tree.add_global_input_hook(Handle<Node>(), [&](InputEvent& e) {
        if (swallow)
            e.handled = true;
    });
    frame();
    tap({50, 50});
    tap({500, 500});
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(battle->presses, 0);
    swallow = false;
    tap({50, 50});
    tap({500, 500});
    // Just the press and release of the third tap; the fourth one lands beside the button.
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(battle->presses, 1) << "only the tap beside the button reaches the battle";
}

TEST_F(GuiTest, HoverEntersAndExitsAndEndsWhenTheControlHides) {
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    int entered = 0, exited = 0;
    button->mouse_entered.connect([&] { entered++; });
    button->mouse_exited.connect([&] { exited++; });
    frame();
    send(InputType::PointerMotion, {50, 50});
    // Moving within the button must not count as entering again.
    send(InputType::PointerMotion, {60, 50});
    EXPECT_TRUE(button->is_hovered());
    EXPECT_EQ(button->draw_mode(), ButtonDrawMode::Hover);
    send(InputType::PointerMotion, {300, 50});
    // The two motions inside the button gave one enter, and leaving gave one exit.
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(exited, 1);
    send(InputType::PointerMotion, {50, 50});
    // The pointer does not move here, so the frame itself has to notice that the hovered control
    // is gone and send the exit.
    button->visible = false;
    frame();
    EXPECT_FALSE(button->is_hovered());
    EXPECT_EQ(exited, 2);
}

TEST_F(GuiTest, ATouchHoversOnlyWhileTheFingerIsDown) {
    auto* button = root->add<Button>("b");
    place(button, {0, 0, 100, 100});
    frame();
    // Pointer 3 is a finger, while the default pointer is the mouse. A finger has no hover before
    // it lands, so the press itself starts it.
    send(InputType::PointerDown, {50, 50}, 3);
    EXPECT_TRUE(button->is_hovered());
    EXPECT_EQ(button->draw_mode(), ButtonDrawMode::HoverPressed);
    send(InputType::PointerUp, {50, 50}, 3);
    // No motion away is sent: lifting the finger is enough to end the hover.
    EXPECT_FALSE(button->is_hovered());
}

TEST_F(GuiTest, KeysGoToTheFocusedFieldAndAPressElsewhereDropsFocus) {
    auto* field = root->add<TextField>();
    place(field, {0, 0, 300, 50});
    std::vector<bool> input_states;
    // Logs the switches of text input: on when a field gains focus, off when it loses it.
    gui.text_input_hook = [&](bool on, Rect2) { input_states.push_back(on); };
    frame();
    tap({100, 25});
    EXPECT_TRUE(field->has_focus());
    InputEvent text;
    text.type = InputType::Text;
    text.text = "ab";
    // Text carries no position, so it finds the field through focus; the zero-length frame
    // delivers it.
    tree.push_input(text);
    frame(0);
    EXPECT_EQ(field->text(), "ab");
    // The tap hits no control at all, and that too takes focus away.
    tap({500, 500});
    EXPECT_FALSE(field->has_focus());
    // Exactly one switch each way; typing in between must not log another.
    EXPECT_EQ(input_states, (std::vector<bool>{true, false}));
}

TEST_F(GuiTest, AControlFreedAtOnceByItsOwnHandlerIsNeverTouchedAgain) {
    using Free = std::function<void()>;
    struct Case {
        const char* label;
        // The pointer used for the case: 0 acts as the mouse, 2 as a finger, whose hover starts
        // with the press.
        int pointer;
        // Hooks the freeing function to the one signal under test, so the button dies at that
        // point of the event's handling.
        std::function<void(Button*, Free)> connect;
    };
    const Case cases[] = {
        {"gui_event of the press", 0,
         [](Button* b, Free f) {
             // The function is captured by value because the connection outlives this call. The
             // type check keeps the earlier motion event from freeing the button too soon.
             b->gui_event.connect([f](const InputEvent& e) {
                 if (e.type == InputType::PointerDown)
                     f();
             });
         }},
        {"button_down", 0, [](Button* b, Free f) { b->button_down.connect(f); }},
        {"button_up", 0, [](Button* b, Free f) { b->button_up.connect(f); }},
        {"pressed", 0, [](Button* b, Free f) { b->pressed.connect(f); }},
        {"focus_entered", 0, [](Button* b, Free f) { b->focus_entered.connect(f); }},
        {"mouse_entered of the mouse", 0, [](Button* b, Free f) { b->mouse_entered.connect(f); }},
        {"mouse_entered of a finger", 2, [](Button* b, Free f) { b->mouse_entered.connect(f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* battle = root->add<TapCatcher>();
        auto* panel = root->add<Control>("panel");
        place(panel, {0, 0, 200, 200});
        // The panel lets presses through, so once the button is gone they reach the battle behind
        // it.
        panel->mouse_filter = MouseFilter::Ignore;
        auto* button = panel->add<Button>("b");
        place(button, {0, 0, 100, 100});
        // The handle turns null when the button is destroyed. The raw pointer would dangle, so
        // nothing after the events uses it.
        Handle<Button> handle(button);
        // Taken out and dropped: the button is destroyed inside its own handler.
        c.connect(button, [panel, button] { auto gone = panel->remove_child(button); });
        frame();
        // The motion comes first to trigger mouse_entered. Whichever event destroys the button,
        // those that follow must cope with its absence.
        send(InputType::PointerMotion, {50, 50}, c.pointer);
        send(InputType::PointerDown, {50, 50}, c.pointer);
        send(InputType::PointerUp, {50, 50}, c.pointer);
        EXPECT_EQ(handle.get(), nullptr);
        EXPECT_EQ(gui.pressed_control(c.pointer), nullptr);
        // When the button died on the motion or the press, later events may already have reached
        // the battle; resetting leaves just the next tap to count.
        battle->presses = 0;
        tap({50, 50});
        EXPECT_EQ(battle->presses, 1) << "nothing of the freed button holds the pointer";
        clear_scene();
    }
}

TEST_F(GuiTest, AHolderHiddenPausedOrTakenOutLosesItsPressAndNeverFires) {
    struct Case {
        const char* label;
        std::function<void(Button*)> lose;
        std::function<void(Button*)> restore;
    };
    // Keeps the removed button alive between lose and restore. It is declared outside the cases
    // because both lambdas of the last one share it.
    std::unique_ptr<Node> taken;
    const Case cases[] = {
        {"hidden", [](Button* b) { b->visible = false; }, [](Button* b) { b->visible = true; }},
        {"paused", [&](Button*) { tree.paused = true; }, [&](Button*) { tree.paused = false; }},
        {"taken out of the tree", [&](Button* b) { taken = root->remove_child(b); },
         [&](Button*) { root->add_child(std::move(taken)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* button = root->add<Button>("b");
        place(button, {0, 0, 100, 100});
        int up = 0, pressed = 0;
        button->button_up.connect([&] { up++; });
        button->pressed.connect([&] { pressed++; });
        frame();
        send(InputType::PointerDown, {50, 50});
        c.lose(button);
        // The loss takes effect when a frame notices it, before the real release is sent.
        frame();
        send(InputType::PointerUp, {50, 50});
        // Restoring after the release shows that the press does not come back to life with the
        // button.
        c.restore(button);
        frame();
        EXPECT_FALSE(button->is_held());
        // Losing the press sends the button_up, and the late release adds no second one.
        EXPECT_EQ(up, 1);
        EXPECT_EQ(pressed, 0);
        tap({50, 50});
        EXPECT_EQ(pressed, 1) << "back in view, it takes presses again";
        clear_scene();
    }
}

TEST_F(GuiTest, AFocusedFieldThatGoesAwayOrTurnsReadOnlyEndsTextInput) {
    struct Case {
        const char* label;
        // Takes the focused field away or makes it unfit for input, with no tap elsewhere to drop
        // the focus.
        std::function<void(TextField*)> lose;
    };
    const Case cases[] = {
        {"freed at the end of the frame", [](TextField* f) { f->free_later(); }},
        {"destroyed at once", [this](TextField* f) { auto gone = root->remove_child(f); }},
        {"hidden", [](TextField* f) { f->visible = false; }},
        {"made read-only", [](TextField* f) { f->editable = false; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto* field = root->add<TextField>();
        place(field, {0, 0, 300, 50});
        std::vector<bool> input_states;
        gui.text_input_hook = [&](bool on, Rect2) { input_states.push_back(on); };
        frame();
        tap({100, 25});
        c.lose(field);
        // Two frames run, so that an off switch repeated in the second would show up as an extra
        // entry.
        frame();
        frame();
        EXPECT_EQ(input_states, (std::vector<bool>{true, false}));
        gui.set_focus(nullptr);
        // The hook holds a reference to this round's input_states, so it is unhooked before that
        // vector goes out of scope.
        gui.text_input_hook = nullptr;
        clear_scene();
    }
}

} // namespace
