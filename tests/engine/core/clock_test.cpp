/*
 * Exercises Clock in its three modes: faked readings, an installed source and the system clock.
 * The mode is static state shared by the whole process, so the tests hold a guard that resets it
 * at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/clock.h"

namespace {

// Resets in the destructor, so the system clock also comes back when a test body returns early.
// Without it a faked time would carry over into the next test.
struct ClockReset {
    ~ClockReset() { Clock::reset(); }
};

} // namespace

TEST(Clock, FakeModeStopsAndSetsEveryReading) {
    ClockReset guard;
    Clock::set_fake(true);
    EXPECT_EQ(Clock::ticks_msec(), 0);
    EXPECT_EQ(Clock::unix_time(), 0);
    EXPECT_EQ(Clock::tz_offset_minutes(), 0);

    Clock::set_fake_unix(1709251200);
    Clock::set_fake_tz_minutes(420);
    // Advancing moves both clocks. 2900 ms add only 2 whole seconds to the wall clock, but the
    // remaining 900 ms are kept, so 100 more reach the third second.
    Clock::advance_msec(2900);
    EXPECT_EQ(Clock::ticks_msec(), 2900);
    EXPECT_DOUBLE_EQ(Clock::ticks_sec(), 2.9);
    EXPECT_EQ(Clock::unix_time(), 1709251202); // whole seconds, rounded down
    Clock::advance_msec(100);
    EXPECT_EQ(Clock::unix_time(), 1709251203);
    EXPECT_EQ(Clock::tz_offset_minutes(), 420);

    // Setting the wall clock leaves the monotonic clock alone.
    Clock::set_fake_unix(1709251203 + 3600);
    EXPECT_EQ(Clock::ticks_msec(), 3000);
    Clock::set_fake_ticks_msec(10);
    EXPECT_EQ(Clock::ticks_msec(), 10);
    EXPECT_EQ(Clock::unix_time(), 1709251203 + 3600);
}

TEST(Clock, InstalledSourceAnswersUntilReset) {
    ClockReset guard;
    int64_t ticks = 500;
    // The lambda holds ticks by reference, so the assignment below shows up in the next reading
    // without installing the source again.
    Clock::set_source({[&] { return ticks; }, [] { return int64_t{77}; }, {}});
    EXPECT_EQ(Clock::ticks_msec(), 500);
    ticks = 900;
    EXPECT_EQ(Clock::ticks_msec(), 900);
    EXPECT_EQ(Clock::unix_time(), 77);
    Clock::reset();
    EXPECT_GT(Clock::unix_time(), 1600000000); // the system clock again
}

TEST(Clock, SystemMonotonicClockNeverGoesBack) {
    ClockReset guard;
    Clock::reset();
    int64_t a = Clock::ticks_msec();
    int64_t b = Clock::ticks_msec();
    EXPECT_GE(a, 0);
    EXPECT_GE(b, a);
    int tz = Clock::tz_offset_minutes();
    // The zone of the machine is unknown here, so only the range of plausible offsets can be
    // checked.
    EXPECT_GE(tz, -14 * 60);
    EXPECT_LE(tz, 14 * 60);
}
