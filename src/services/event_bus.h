#pragma once
// The signal hub: nine notifications carried from the parts that change the run or the battle to the parts that
// show them, so neither needs the other. No state of its own; subscribers run at once, in subscription order,
// inside the announcing call.

#include <string>

#include "engine/core/signal.h"

class Enemy;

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
    // The core's hit points: current, maximum.
    Signal<int, int> core_hp_changed;
    // The wave counter: current (1-based, 0 before the first wave), total.
    Signal<int, int> wave_changed;
    // Enemies on the field.
    Signal<int> enemy_count_changed;
    // Speed, wave state or the night's end changed.
    Signal<> battle_state_changed;
    // A translated, filled text for the HUD's toast line.
    Signal<std::string> toast;
    // A translated text for the player from a service with no screen of its own (a damaged save, a profile that
    // could not be written); the UI kit's toasts show it over whatever screen is up.
    Signal<std::string> notice;
    // The run switched to another campaign id.
    Signal<std::string> campaign_changed;
    // A boss entered the field; announced before its toast.
    Signal<Enemy*> boss_spawned;
};
