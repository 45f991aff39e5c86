#include "engine/core/timer.h"

#include <algorithm>
#include <cmath>

namespace {

// Due times are sums of frame times; this keeps a timer of 0.3 s from slipping a frame after three 0.1 s steps.
constexpr double DUE_SLACK = 1e-9;

} // namespace

uint64_t Timers::after(double seconds, Node* owner, std::function<void()> fn) {
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = std::isinf(seconds) && seconds > 0 ? seconds : 0;
    uint64_t id = _next_id++;
    _timers.push_back({id, _now + seconds, Handle<Node>(owner), owner != nullptr, std::move(fn)});
    return id;
}

bool Timers::cancel(uint64_t timer_id) {
    auto it = std::find_if(_timers.begin(), _timers.end(), [&](const Entry& e) { return e.id == timer_id; });
    if (it == _timers.end())
        return false;
    _timers.erase(it);
    return true;
}

void Timers::clear() {
    _timers.clear();
}

void Timers::step(double dt) {
    if (std::isfinite(dt) && dt > 0)
        _now += dt;
    const double now = _now;
    const uint64_t first_new = _next_id;
    auto owner_gone = [](const Entry& e) {
        if (!e.owned)
            return false;
        Node* n = e.owner.get();
        return n == nullptr || n->is_queued_for_free();
    };
    std::erase_if(_timers, owner_gone);

    for (;;) {
        // The earliest due timer that existed before this step; one at a time, since callbacks may add or cancel.
        auto next = _timers.end();
        for (auto it = _timers.begin(); it != _timers.end(); ++it) {
            if (it->id >= first_new || it->due > now + DUE_SLACK)
                continue;
            if (next == _timers.end() || it->due < next->due || (it->due == next->due && it->id < next->id))
                next = it;
        }
        if (next == _timers.end())
            break;
        Entry e = std::move(*next);
        _timers.erase(next);
        if (!owner_gone(e) && e.fn)
            e.fn();
    }
}
