#pragma once
// The signal hub: the notifications carried from the parts that change the run to the parts that show it, so
// neither needs the other. No state of its own; subscribers run at once, in subscription order, inside the
// announcing call. What a night announces to its own views is the battle's own (see Battle).

#include <string>

#include "engine/core/signal.h"

class EventBus {
public:
    EventBus();
    ~EventBus();
    EventBus(const EventBus&) = delete;
    EventBus& operator=(const EventBus&) = delete;

    // The running hub, or null when none was created.
    static EventBus* get();

    // The run's resources, or what the city shows of the run, changed.
    Signal<> resources_changed;
    // The run switched to another campaign id.
    Signal<std::string> campaign_changed;
};
