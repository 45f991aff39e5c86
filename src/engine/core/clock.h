#pragma once

#include <cstdint>
#include <functional>

// Replacement time sources, for Services built by tests or tools; an empty function keeps the system's.
struct ClockSource {
    std::function<int64_t()> ticks_msec;
    std::function<int64_t()> unix_time;
    std::function<int()> tz_offset_minutes;
};

// The device's clocks. Every reader of time goes through here so that tests can stop, set and advance it.
// In fake mode (set_fake(true)) all three read fixed values that only the setters below change; otherwise an
// installed ClockSource answers, else the system.
class Clock {
public:
    // Monotonic milliseconds since the program started.
    static int64_t ticks_msec();
    // ticks_msec in seconds.
    static double ticks_sec();
    // The device's UNIX time in whole seconds (it can jump when the user sets the clock).
    static int64_t unix_time();
    // The device's local time-zone offset from UTC in minutes, east positive (UTC+7 is 420), read afresh each call.
    static int tz_offset_minutes();
    // The CPU time the calling thread has used, in milliseconds: what its own work costs, however loaded the machine
    // and however long it waits (for the display, the GPU, a lock). In fake mode the fake monotonic clock, so that a
    // test makes a stretch of work cost what it likes by advancing it.
    static double thread_cpu_msec();

    // Turns fake mode on (ticks 0, UNIX time 0, offset 0 at the start) or off.
    static void set_fake(bool on);
    static bool is_fake();
    static void set_fake_ticks_msec(int64_t ms);
    // Advances the fake monotonic clock and the fake UNIX time together, as real time would.
    static void advance_msec(int64_t ms);
    // Sets the fake UNIX time (a user setting the device clock); the monotonic clock is untouched.
    static void set_fake_unix(int64_t seconds);
    static void set_fake_tz_minutes(int minutes);

    // Installs replacement sources (used when fake mode is off).
    static void set_source(ClockSource source);
    // Back to the system clocks: fake mode off, no source.
    static void reset();
};
