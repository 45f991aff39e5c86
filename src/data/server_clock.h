#pragma once
// The game's clock for everything daily and weekly. Once the online service has told the time, it counts on from
// there with the monotonic clock, so moving the device's clock no longer moves the game's dates; before that it
// falls back to the device's clock. Services makes the one clock of the program at start-up; every reading goes
// through it, or straight to the device's clock when there is none. Not saved: every start begins unsynchronised.

#include <cstdint>

class ServerClock {
public:
    // Server times before this (2020-01-01T00:00:00Z) are not believed: a reply without a time must not send the
    // game back to 1970, which would throw away the day's save and every day count.
    static constexpr int64_t EARLIEST_PLAUSIBLE = 1577836800;
    // Nor after this (2200-01-01T00:00:00Z): a garbled reply near the int64 limit would overflow every later sum.
    static constexpr int64_t LATEST_PLAUSIBLE = 7258118400;

    // Registers itself as the program's clock until it goes.
    ServerClock();
    ~ServerClock();
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // The registered clock, or null.
    static ServerClock* get();

    // True once a plausible server time has been received.
    bool synced() const;
    // Anchors the clock at `utc` (seconds since the epoch) and the monotonic clock's present reading. A time outside
    // the plausible range is ignored: the clock keeps whatever state it had.
    void set_server_time(int64_t utc);
    // Back to unsynchronised.
    void reset();
    // Whole UTC seconds: the server time plus whole seconds elapsed since, or the device's clock when unsynced.
    static int64_t utc_now();
    // utc_now shifted by the device's time-zone offset (east positive); read as UTC it gives the local wall clock.
    static int64_t local_now();
    // The local day number: days since 1970-01-01 of local_now's date.
    static int64_t local_day();
    // floor((local_day + 3) / 7): weeks run Monday to Sunday.
    static int64_t local_week();
    // Device clock minus utc_now (positive when the device runs ahead); 0 when unsynced.
    static int64_t drift();

private:
    int64_t _server_time = -1;
    int64_t _tick_mark = 0;
};
