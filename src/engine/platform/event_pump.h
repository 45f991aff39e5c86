#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/core/input_event.h"
#include "engine/core/math.h"

union SDL_Event;
class Tree;
class Window;

// Turns SDL's events into the tree's input: mouse and touch both become pointer press, motion and release in
// stage coordinates (a touch is the primary button and has its own pointer id; the mouse is pointer 0), wheel,
// text and key events. It also follows window resizes and moves to a screen of another density, and raises the
// application's pause, resume and close notices.
class EventPump {
public:
    // window null: events are read but pointer coordinates stay in window points.
    explicit EventPump(Window* window) : _window(window) {}

    // Reads every pending event and queues the input in the tree.
    void poll(Tree& tree);
    // One event's input, if it makes any; notices and resizes are handled as a side effect.
    std::optional<InputEvent> translate(const SDL_Event& event);
    // Set once the window closed or the system asked to quit.
    bool quit_requested() const { return _quit; }
    bool is_paused() const { return _paused; }

private:
    Vec2 _to_stage(Vec2 window_point) const;
    struct Finger {
        // Small pointer id, from 1.
        int pointer = 0;
        Vec2 last;
    };
    // The finger's entry (added when asked and unknown), or null.
    Finger* _finger(int64_t finger_id, bool add);
    void _set_paused(bool paused);

    Window* _window = nullptr;
    bool _quit = false;
    bool _paused = false;
    std::map<int64_t, Finger> _fingers;
    Vec2 _mouse;
};
