#pragma once

#include "engine/core/signal.h"

// The application's own notices from the system, for whoever must react (the online service syncs, settings
// save). They exist before and after any window, so services may connect at start-up.
class AppEvents {
public:
    // The application went to the background (a phone's home button, a minimised window).
    static Signal<>& paused();
    // It came back.
    static Signal<>& resumed();
    // The window is closing or the system asks the application to quit; the main loop ends after this frame.
    static Signal<>& close_requested();
};
