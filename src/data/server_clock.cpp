/*
 * Keeps the last accepted server time with the monotonic tick at which it arrived, and derives the
 * current time from both. The static queries read the registered instance and fall back to the
 * device clock until it is synced.
 */
#include "data/server_clock.h"

#include "engine/core/calendar.h"
#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {
ServerClock* g_clock = nullptr;
}

ServerClock::ServerClock() {
    g_clock = this;
}

ServerClock::~ServerClock() {
    // An older instance must not unregister a newer one that has taken its place.
    if (g_clock == this) {
        g_clock = nullptr;
    }
}

ServerClock* ServerClock::get() {
    return g_clock;
}

bool ServerClock::synced() const {
    return _server_time >= 0;
}

void ServerClock::set_server_time(int64_t utc) {
    // A refused time leaves the previous sync in force.
    if (utc < EARLIEST_PLAUSIBLE || utc > LATEST_PLAUSIBLE) {
        Log::warn(fmt("ServerClock: bỏ qua giờ máy chủ không hợp lệ %d", utc));
        return;
    }
    _server_time = utc;
    _tick_mark = Clock::ticks_msec();
}

void ServerClock::reset() {
    _server_time = -1;
    _tick_mark = 0;
}

int64_t ServerClock::utc_now() {
    const ServerClock* c = g_clock;
    if (!c || !c->synced()) {
        // A tick gap of 2500 ms adds 2 seconds.
        return Clock::unix_time();
    }
    // Whole seconds, rounding down; the monotonic clock never runs backwards, but a negative gap must not round up.
    return c->_server_time + cal::floor_div(Clock::ticks_msec() - c->_tick_mark, 1000);
}

int64_t ServerClock::local_now() {
    return utc_now() + static_cast<int64_t>(Clock::tz_offset_minutes()) * 60;
}

int64_t ServerClock::local_day() {
    // Flooring puts one second before the epoch in day -1, not day 0.
    return cal::floor_div(local_now(), 86400);
}

int64_t ServerClock::local_week() {
    return cal::week_number(local_day());
}

int64_t ServerClock::drift() {
    // Positive when the device clock runs ahead.
    return g_clock && g_clock->synced() ? Clock::unix_time() - utc_now() : 0;
}
