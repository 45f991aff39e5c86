/*
 * These tests check a clock that follows the device until it gets a plausible server time, and
 * from then on adds the elapsed monotonic ticks to that time. Syncing goes through an instance,
 * while the readings are static calls that reflect it. Each test runs on fake wall time and fake
 * ticks, which can be moved separately.
 */
#include <gtest/gtest.h>

#include <limits>

#include "data/server_clock.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"

namespace {

constexpr int64_t SERVER = 1773230400;

class ServerClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::set_fake(true);
        // The device starts 1000 seconds ahead, so a reading shows at once whether it came from
        // the server or the device.
        Clock::set_fake_unix(SERVER + 1000);
        Clock::set_fake_ticks_msec(50000);
        Log::capture(true);
    }
    void TearDown() override {
        // Log capture and the fake clock are global, so they are undone here to keep them out of
        // other tests.
        Log::capture(false);
        Clock::reset();
    }

    ServerClock clock;
};

} // namespace

TEST_F(ServerClockTest, UnsyncedFollowsTheDevice) {
    EXPECT_FALSE(clock.synced());
    EXPECT_EQ(ServerClock::utc_now(), SERVER + 1000);
    EXPECT_EQ(ServerClock::drift(), 0);
}

TEST_F(ServerClockTest, CountsWholeSecondsOnTheMonotonicClock) {
    clock.set_server_time(SERVER);
    EXPECT_TRUE(clock.synced());
    EXPECT_EQ(ServerClock::utc_now(), SERVER);
    Clock::advance_msec(2900);
    EXPECT_EQ(ServerClock::utc_now(), SERVER + 2);
    // The total is now 3000 ms. Rounding down applies to the whole elapsed time, so the earlier
    // 900 ms are not lost.
    Clock::advance_msec(100);
    EXPECT_EQ(ServerClock::utc_now(), SERVER + 3);
}

TEST_F(ServerClockTest, MovingTheDeviceClockChangesOnlyTheDrift) {
    clock.set_server_time(SERVER);
    EXPECT_EQ(ServerClock::drift(), 1000);
    Clock::set_fake_unix(SERVER + 1000 + 3600);
    EXPECT_EQ(ServerClock::utc_now(), SERVER);
    // Drift is device minus server time: 1000 + 3600.
    EXPECT_EQ(ServerClock::drift(), 4600);
}

TEST_F(ServerClockTest, ImplausibleServerTimeIsIgnored) {
    // A reply without "now" arrives as 0: it must not move the game to 1970.
    for (int64_t bad : {int64_t{0}, int64_t{-1}, ServerClock::EARLIEST_PLAUSIBLE - 1, ServerClock::LATEST_PLAUSIBLE + 1,
                        std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(bad);
        clock.set_server_time(bad);
        EXPECT_FALSE(clock.synced());
        EXPECT_EQ(ServerClock::utc_now(), SERVER + 1000);
    }
    clock.set_server_time(SERVER);
    // A bad reply after a good one keeps the earlier sync. The two limits themselves are accepted,
    // as the calls below show.
    clock.set_server_time(0);
    EXPECT_TRUE(clock.synced());
    EXPECT_EQ(ServerClock::utc_now(), SERVER);
    clock.set_server_time(ServerClock::EARLIEST_PLAUSIBLE);
    EXPECT_EQ(ServerClock::utc_now(), ServerClock::EARLIEST_PLAUSIBLE);
    clock.set_server_time(ServerClock::LATEST_PLAUSIBLE);
    EXPECT_EQ(ServerClock::utc_now(), ServerClock::LATEST_PLAUSIBLE);
}

TEST_F(ServerClockTest, LocalTimeAddsTheZoneOffset) {
    clock.set_server_time(SERVER);
    Clock::set_fake_tz_minutes(420);
    EXPECT_EQ(ServerClock::local_now(), SERVER + 7 * 3600);
    // Zones west of UTC subtract, and half hours count: -90 × 60 = -5400.
    Clock::set_fake_tz_minutes(-90);
    EXPECT_EQ(ServerClock::local_now(), SERVER - 5400);
}

TEST_F(ServerClockTest, ResetForgetsTheServerTime) {
    clock.set_server_time(SERVER);
    clock.reset();
    EXPECT_FALSE(clock.synced());
    EXPECT_EQ(ServerClock::utc_now(), SERVER + 1000);
}
