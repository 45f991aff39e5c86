/*
 * Each accessor hands out one process-wide signal, built on its first call.
 */
#include "engine/platform/app_events.h"

Signal<>& AppEvents::paused() {
    static Signal<> s;
    return s;
}

Signal<>& AppEvents::resumed() {
    static Signal<> s;
    return s;
}

Signal<>& AppEvents::close_requested() {
    static Signal<> s;
    return s;
}
