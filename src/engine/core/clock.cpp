/*
 * Answers each time query from the first layer that has a value: the fake readings, then the
 * installed ClockSource, then the system. The fake readings are separate atomics, while the source
 * is guarded by a mutex. Thread CPU time skips the source layer.
 */
#include "engine/core/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace {

// Fake readings may be set on the main thread while a worker reads them, hence atomics.
std::atomic<bool> g_fake{false};
std::atomic<int64_t> g_fake_ticks{0};
std::atomic<int64_t> g_fake_unix_ms{0};
std::atomic<int> g_fake_tz{0};

std::mutex g_source_mutex;
ClockSource g_source;

// Taken during static initialisation, so system ticks count from about program start.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

// Runs the source function with the mutex held, so that function must not call back into Clock in
// a way that takes the lock again. An empty member returns false and leaves out untouched.
template <class R> bool from_source(std::function<R()> ClockSource::*member, R& out) {
    std::lock_guard lock(g_source_mutex);
    const auto& fn = g_source.*member;
    if (!fn)
        return false;
    out = fn();
    return true;
}

int system_tz_minutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local))
        return 0;
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time.
    return static_cast<int>(local.tm_gmtoff / 60);
}

} // namespace

int64_t Clock::ticks_msec() {
    if (g_fake)
        return g_fake_ticks;
    int64_t v;
    if (from_source(&ClockSource::ticks_msec, v))
        return v;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start).count();
}

double Clock::thread_cpu_msec() {
    if (g_fake)
        return static_cast<double>(g_fake_ticks);
    // Zeroed so that a failed clock_gettime reads as 0.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Clock::ticks_sec() {
    return static_cast<double>(ticks_msec()) / 1000.0;
}

int64_t Clock::unix_time() {
    if (g_fake) {
        int64_t ms = g_fake_unix_ms;
        // Whole seconds, rounding down also before 1970.
        return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    }
    int64_t v;
    if (from_source(&ClockSource::unix_time, v))
        return v;
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int Clock::tz_offset_minutes() {
    if (g_fake)
        return g_fake_tz;
    int v;
    if (from_source(&ClockSource::tz_offset_minutes, v))
        return v;
    return system_tz_minutes();
}

void Clock::set_fake(bool on) {
    if (on) {
        // Zeroed before the flag goes up, so a reader that sees fake mode come on does not meet
        // values from an earlier session.
        g_fake_ticks = 0;
        g_fake_unix_ms = 0;
        g_fake_tz = 0;
    }
    g_fake = on;
}

bool Clock::is_fake() {
    return g_fake;
}

void Clock::set_fake_ticks_msec(int64_t ms) {
    g_fake_ticks = ms;
}

void Clock::advance_msec(int64_t ms) {
    g_fake_ticks += ms;
    g_fake_unix_ms += ms;
}

void Clock::set_fake_unix(int64_t seconds) {
    g_fake_unix_ms = seconds * 1000;
}

void Clock::set_fake_tz_minutes(int minutes) {
    g_fake_tz = minutes;
}

void Clock::set_source(ClockSource source) {
    std::lock_guard lock(g_source_mutex);
    g_source = std::move(source);
}

void Clock::reset() {
    // The fake readings keep their values, but set_fake(true) clears them before they are used
    // again.
    g_fake = false;
    std::lock_guard lock(g_source_mutex);
    g_source = ClockSource{};
}
