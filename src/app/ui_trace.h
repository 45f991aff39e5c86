#pragma once
// Hooks that let a test or a benchmark drive the real game window from outside. All of them are off unless the
// environment asks for them, and cost nothing then:
//
//   KORVELIN_UI_TRACE=<file>   appends JSON lines to the file. Each time the screen settles (no scene change under
//       way, the scene shown for a few frames, and what it offers the same over two looks in a row) and differs
//       from the last record, one record of what can be pressed:
//           {"frame": n, "scene": key, "window": [w, h], "origin": [x, y],
//            "controls": [{"text", "name", "rect": [x, y, w, h], "disabled", "hit"}, ...],
//            "slots": [{"slot": i, "rect": [...], "tower": kind or "", "look": the look it is drawn in}, ...]}
//       rect is in window pixels (after the stage's scaling into the window), origin the window's place on the
//       desktop; hit says whether a click at the rect's centre reaches the control (nothing covers it). A button
//       without a text of its own carries its labels' texts. The battle's tower slots are listed as "slots".
//       Commands go into <file>.cmd, one a line, read a few times a second:
//           shot <path.png>   writes the window's last frame as a PNG, then a record {"shot": path}
//           trace             writes a record now, even an unchanged one
//           quit              ends the game as the window's close does
//   KORVELIN_EXIT_AFTER_FIRST_FRAME=<scene>   once the first frame of that scene the player sees is drawn (its
//       bakes done and the scene change revealing it, or no change covering it), prints "first-frame <scene>"
//       on stdout and ends the game. "*" takes whatever scene comes first.
//
// A scene's key is the one it was entered with; a root set without one is known by its node's name.

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/json.h"
#include "engine/core/math.h"

class MainLoop;
class Node;
class Tree;

class UiTrace {
public:
    // Reads the environment; installs its render hook on the tree only when something was asked for.
    UiTrace(Tree& tree, MainLoop& loop);
    ~UiTrace();
    UiTrace(const UiTrace&) = delete;
    UiTrace& operator=(const UiTrace&) = delete;

    bool active() const { return _hook != 0; }

    // What the tree's screen offers, with stage units mapped to window pixels by to_window; scene and window
    // fields are not part of it.
    static Json controls(const Tree& tree, const Transform2D& to_window);
    static Json slots(const Node* root, const Transform2D& to_window);
    // The scene's key, or the root's name when it has none ("" without a root).
    static std::string scene_of(const Tree& tree);

private:
    void _frame();
    void _run_commands();
    void _write(Json record);
    Json _record() const;

    Tree& _tree;
    MainLoop& _loop;
    uint64_t _hook = 0;

    std::string _trace_path;
    std::ofstream _trace;
    // What the last look found and what was last written, as text.
    std::string _seen;
    std::string _written;
    const Node* _root = nullptr;
    int _root_frames = 0;
    uint64_t _frames = 0;

    std::string _exit_scene;
    bool _exiting = false;
};
