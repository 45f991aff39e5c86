#pragma once
// A fresh Services over a temporary user folder and the run-state fixture content (tests/fixtures/run_state), on a
// fake clock at noon of Wednesday 2026-10-07, with captured log lines. The fixture campaigns: blood_moon (10
// nights, map_gate for nights 1-3, map_market after), undead (9 nights) and neon_city (5 nights, one hope less).

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/services.h"
#include "support/quiet_services.h"

class GameStateTest : public ::testing::Test {
protected:
    static constexpr int64_t DAY = 20733;
    static constexpr int64_t NOON = DAY * 86400 + 12 * 3600;

    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        start();
        // The chosen day runs no event that boosts medals or charms.
        ASSERT_EQ(LiveOps::medal_boost(), 1);
        ASSERT_EQ(LiveOps::charm_boost(), 1);
    }
    void TearDown() override {
        _services.reset();
        ItemDB::clear_cache();
        Log::capture(false);
    }

    // (Re)starts the services, which runs the run state's start-up steps on the user folder as it is.
    void start(int64_t unix_time = NOON, GameStateOptions run = {}) {
        _services.reset();
        ServicesOptions o =
            quiet_services(_user.path(), std::string(KV_FIXTURES_DIR) + "/run_state/content", unix_time);
        o.run = run;
        _services = std::make_unique<Services>(o);
        _announced = 0;
        EventBus::get()->resources_changed.connect([this] { ++_announced; });
    }

    GameState& gs() { return *GameState::get(); }
    Profile& profile() { return *Profile::get(); }

    // resources_changed announcements since the last call.
    int announced() { return std::exchange(_announced, 0); }

    static std::optional<Json> read(const std::string& name) {
        auto text = Files::read_user(name);
        return text ? json::parse(*text) : std::nullopt;
    }
    static void write(const std::string& name, const Json& record) {
        ASSERT_EQ(Files::write_user(name, json::dump(record)), "");
    }
    // How many logged lines so far contain part; the log is emptied.
    static int logged(const std::string& part) {
        auto lines = Log::take();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    // Starts a fresh run of a campaign the way campaign select does.
    void start_run(const std::string& cid, int tier = 0) {
        gs().set_campaign(cid);
        gs().set_tier(tier);
        gs().delete_save();
        gs().new_game();
        ASSERT_TRUE(gs().save_game());
        announced();
    }

    // Opens a campaign's tiers up to tier, as play would: the base tier conquered, then each tier below won.
    void open_tier(const std::string& cid, int tier) {
        if (tier >= 1) {
            Json all = gs().load_progress();
            all[cid]["completed"] = true;
            write(gs().progress_file(), all);
        }
        if (tier >= 2) {
            profile().data["tier_won"][cid] = tier - 1;
            profile().save();
        }
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
    int _announced = 0;
};
