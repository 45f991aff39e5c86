#pragma once
// Live-ops tests run on a fresh Services over a temporary user folder and the tiny content of
// tests/fixtures/live_ops (campaigns plain, pumpkin (halloween), blossom (sakura); tower_archer "Tháp Nỏ"), on a
// fake device clock in UTC at noon of Monday 2026-10-05 (day 20731, week 2962), unsynchronised, with captured log.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/services.h"
#include "support/quiet_services.h"

class LiveOpsTest : public ::testing::Test {
protected:
    static constexpr int64_t MONDAY = 20731;
    static constexpr int64_t WEEK = 2962;
    static constexpr int64_t HOUR = 3600;
    static constexpr int64_t DAY_SECONDS = 86400;

    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        start();
    }
    void TearDown() override {
        _services.reset();
        ItemDB::clear_cache();
        Clock::reset();
        Log::capture(false);
    }

    // UNIX seconds of a day number at a time of day (UTC).
    static int64_t at(int64_t day, int64_t hour, int64_t minute = 0) {
        return day * DAY_SECONDS + hour * HOUR + minute * 60;
    }
    static int64_t day_of(int y, int m, int d) { return cal::days_from_civil(y, m, d); }

    // (Re)starts the services on the user folder as it is.
    void start(int64_t unix_time = at(MONDAY, 12), GameStateOptions run = {}) {
        _services.reset();
        ServicesOptions o = quiet_services(_user.path(), std::string(KV_FIXTURES_DIR) + "/live_ops/content", unix_time);
        o.run = run;
        _services = std::make_unique<Services>(o);
        // The fixture's campaigns are not in the game's list, so the run is pointed at one directly.
        GameState::get()->campaign = "plain";
    }
    // Writes profile.json as given and starts over at the same time.
    void load_json(const Json& record) {
        int64_t now = Clock::unix_time();
        _services.reset();
        ASSERT_EQ(Files::write_user("profile.json", json::dump(record)), "");
        start(now);
    }
    // Moves the device clock (the game's clock too, while unsynchronised).
    static void set_time(int64_t unix_time) { Clock::set_fake_unix(unix_time); }
    static void set_day(int64_t day, int64_t hour = 12) { set_time(at(day, hour)); }

    std::optional<Json> saved() {
        auto text = Files::read_user("profile.json");
        return text ? json::parse(*text) : std::nullopt;
    }
    Profile& p() { return *Profile::get(); }
    Json& d() { return Profile::get()->data; }

    // A generator whose next randi_range(lo, hi) gives value: a scripted draw for the wheel and the picks.
    static Rng rigged(int64_t value, int64_t lo, int64_t hi) {
        for (uint64_t seed = 1;; ++seed) {
            Rng probe(seed);
            if (probe.randi_range(lo, hi) == value) {
                return Rng(seed);
            }
        }
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
};
