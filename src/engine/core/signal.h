#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/handle.h"

// An observer list. emit() calls every handler synchronously, in connection order. A handler bound to a receiver
// node is dropped by itself once that node is freed. Handlers may emit again (re-entrant), connect or disconnect
// during an emission: a handler disconnected then is not called later in that emission, one connected then is first
// called by the next emission. Main thread only.
template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Signal() : _state(std::make_shared<State>()) {}
    ~Signal() { _state->destroyed = true; }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Calls fn on every emission while receiver lives; a null receiver makes an unbound connection.
    Connection connect(Node* receiver, Handler fn) {
        Connection c = Connection::next();
        _state->slots.push_back(
            std::make_unique<Slot>(Slot{c.id, Handle<Node>(receiver), receiver != nullptr, std::move(fn), true}));
        return c;
    }
    // Calls fn on every emission until disconnected.
    Connection connect(Handler fn) { return connect(nullptr, std::move(fn)); }
    // Returns false when the connection was not (or no longer) part of this signal.
    bool disconnect(Connection connection) {
        for (auto& s : _state->slots) {
            if (s->id == connection.id && s->live) {
                s->live = false;
                _state->dead++;
                _compact();
                return true;
            }
        }
        return false;
    }
    void disconnect_all() {
        for (auto& s : _state->slots) {
            if (s->live) {
                s->live = false;
                _state->dead++;
            }
        }
        _compact();
    }
    bool is_connected(Connection connection) const {
        for (auto& s : _state->slots)
            if (s->id == connection.id && s->live && _receiver_alive(*s))
                return true;
        return false;
    }
    // Number of live connections (those whose receiver was freed no longer count).
    size_t size() const {
        size_t n = 0;
        for (auto& s : _state->slots)
            if (s->live && _receiver_alive(*s))
                n++;
        return n;
    }
    bool empty() const { return size() == 0; }

    void emit(Args... args) {
        // Nobody listens (a night's view signals without a display): nothing to keep alive.
        if (_state->slots.empty())
            return;
        // Keeps the list alive even if a handler destroys the signal's owner.
        std::shared_ptr<State> state = _state;
        const size_t count = state->slots.size();
        state->emitting++;
        for (size_t i = 0; i < count && !state->destroyed; i++) {
            Slot* s = state->slots[i].get();
            if (!s->live)
                continue;
            if (!_receiver_alive(*s)) {
                s->live = false;
                state->dead++;
                continue;
            }
            s->fn(args...);
        }
        state->emitting--;
        if (!state->destroyed)
            _compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handle<Node> receiver;
        bool bound;
        Handler fn;
        bool live;
    };
    struct State {
        std::vector<std::unique_ptr<Slot>> slots;
        size_t dead = 0;
        int emitting = 0;
        bool destroyed = false;
    };

    static bool _receiver_alive(const Slot& s) { return !s.bound || s.receiver.get() != nullptr; }
    // Dead slots are only erased outside emissions, so a running emission never sees its list shift.
    void _compact() {
        if (_state->emitting > 0 || _state->dead == 0)
            return;
        std::erase_if(_state->slots, [](const std::unique_ptr<Slot>& s) { return !s->live; });
        _state->dead = 0;
    }

    std::shared_ptr<State> _state;
};
