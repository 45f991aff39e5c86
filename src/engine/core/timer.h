#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"

// One-shot timers on real time, stepped by the tree between frames (also while it is paused). A timer with an
// owner is skipped when the owner has been freed or is queued for free by the time it is due.
class Timers {
public:
    // Calls fn once, seconds from now (a negative or NaN time counts as 0, which fires at the next step). A null
    // owner makes a timer that always fires. Returns an id for cancel().
    uint64_t after(double seconds, Node* owner, std::function<void()> fn);
    // False when the timer already fired, was cancelled or never existed.
    bool cancel(uint64_t timer_id);
    void clear();
    // Advances the clock by dt seconds and fires every timer that is due, earliest first (ties in creation
    // order). Timers made by a firing callback are due at the next step at the earliest.
    void step(double dt);
    // Timers waiting to fire (including ones whose owner is gone but that have not been skipped yet).
    size_t size() const { return _timers.size(); }
    // Seconds stepped so far.
    double now() const { return _now; }

private:
    struct Entry {
        uint64_t id;
        double due;
        Handle<Node> owner;
        bool owned;
        std::function<void()> fn;
    };

    std::vector<Entry> _timers;
    double _now = 0;
    uint64_t _next_id = 1;
};
