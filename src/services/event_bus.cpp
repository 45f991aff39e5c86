/*
 * Makes the newest bus reachable globally until that bus is destroyed.
 */
#include "services/event_bus.h"

namespace {
EventBus* g_bus = nullptr;
}

EventBus::EventBus() {
    g_bus = this;
}

EventBus::~EventBus() {
    if (g_bus == this) {
        g_bus = nullptr;
    }
}

EventBus* EventBus::get() {
    return g_bus;
}
