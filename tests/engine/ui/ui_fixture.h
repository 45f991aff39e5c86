#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/tree.h"
#include "engine/render/font.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"

// A tree with a Gui and the packed content's fonts; the scene root is a plain Node so that top-level controls
// anchor to the Gui's view (720 × 1280).
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Files::set_content_dir(KV_CONTENT_DIR);
        gui.attach(tree);
        auto r = std::make_unique<Node>("root");
        root = r.get();
        tree.set_root(std::move(r));
    }

    // Runs a frame: queued input, update, layout.
    void frame(double dt = 1.0 / 60.0) { tree.frame(dt); }

    static InputEvent pointer(InputType type, Vec2 at, int pointer_id = 0, int button = 1) {
        InputEvent e;
        e.type = type;
        e.position = at;
        e.pointer = pointer_id;
        e.button = button;
        e.pressed = type == InputType::PointerDown || type == InputType::PointerMotion;
        return e;
    }
    // Queues one pointer event and runs a frame, so it goes through every input stage.
    void send(InputType type, Vec2 at, int pointer_id = 0, int button = 1) {
        tree.push_input(pointer(type, at, pointer_id, button));
        frame(0);
    }
    // Frees everything under the scene root, so that a table's next case starts on an empty scene.
    void clear_scene() {
        for (size_t i = 0; i < root->child_count(); i++)
            root->child(i)->free_later();
        frame();
    }
    void tap(Vec2 at) {
        tree.push_input(pointer(InputType::PointerDown, at));
        tree.push_input(pointer(InputType::PointerUp, at));
        frame(0);
    }

    Tree tree;
    Gui gui;
    Node* root = nullptr;
};

// Places a control at a fixed rectangle of its parent (anchors at the top-left corner).
inline void place(Control* c, const Rect2& r) {
    for (int i = 0; i < 4; i++)
        c->anchor[i] = 0;
    c->offset[0] = r.position.x;
    c->offset[1] = r.position.y;
    c->offset[2] = r.end().x;
    c->offset[3] = r.end().y;
}

// The battle's stand-in: it counts the presses that reach the unhandled stage.
class TapCatcher : public Node {
public:
    int presses = 0;
    void unhandled_input(InputEvent& e) override {
        if (e.type == InputType::PointerDown) {
            presses++;
            e.handled = true;
        }
    }
};

// Records which controls heard an event, in order.
struct Heard {
    std::vector<std::string> names;
    void watch(Control* c) {
        c->gui_event.connect([this, c](const InputEvent& e) {
            if (e.type == InputType::PointerDown)
                names.push_back(c->name);
        });
    }
};

// Counts the emissions of a signal.
struct Counter {
    int n = 0;
    void operator()() { n++; }
};
