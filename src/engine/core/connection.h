#pragma once

#include <atomic>
#include <cstdint>

// Names one connection of a Signal so that it can be disconnected later. An empty connection (id 0) names nothing.
struct Connection {
    uint64_t id = 0;

    explicit operator bool() const { return id != 0; }
    bool operator==(const Connection&) const = default;

    // A fresh id, unique across all signals.
    static Connection next() {
        static std::atomic<uint64_t> counter{0};
        return Connection{counter.fetch_add(1, std::memory_order_relaxed) + 1};
    }
};
