#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/event_pump.h"
#include "engine/render/canvas_renderer.h"

class Tree;
class Window;

// The program's frame loop: events, one Tree::frame of the real time elapsed, the render into the window, the
// buffer swap, then a wait for the frame-rate cap. Without a window the same loop runs the tree only.
class MainLoop {
public:
    // The loop over the tree; window may be null (headless).
    MainLoop(Tree& tree, Window* window);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // The running loop, or null.
    static MainLoop* current();

    // Frames per second at most (30 in battery-saver mode, else 60; 0: no cap). Kept for the whole program,
    // so it may be set before the loop exists.
    static void set_frame_cap(int fps);
    static int frame_cap();

    // Runs until quit() or a close request; returns the number of frames run.
    uint64_t run();
    // One frame of dt seconds (dt < 0: the real time since the previous frame, at most a quarter second).
    // False once the loop should end.
    bool step(double dt = -1);
    void quit() { _quit = true; }
    bool quitting() const { return _quit; }

    CanvasRenderer& renderer() { return _renderer; }
    EventPump& events() { return _events; }

private:
    void _pace();

    Tree& _tree;
    Window* _window;
    CanvasRenderer _renderer;
    EventPump _events;
    bool _quit = false;
    // Performance-counter time at which the running frame began; 0 before the first.
    uint64_t _frame_start = 0;
    uint64_t _size_serial = 0;
};
