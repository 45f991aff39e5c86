#pragma once
// Every catalogue test runs against the small content folder under tests/fixtures/content, with a fake clock on a
// Wednesday, Vietnamese texts, captured error log and empty caches.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "data/run_context.h"
#include "data/server_clock.h"
#include "engine/core/clock.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "loc/loc.h"
#include "services/live_ops.h"

// The run the catalogue's "current" questions read, standing in for the run state. The weekend rule is the live
// one while battle events are on.
struct TestRun : RunContext {
    std::string campaign = "blood_moon";
    int tier = 0;
    int night = 1;
    bool battle_events = true;

    std::string_view run_campaign() const override { return campaign; }
    int run_tier() const override { return tier; }
    int run_night() const override { return night; }
    const DailyMod* run_weekend_mod() const override { return battle_events ? LiveOps::weekend_mod() : nullptr; }
};

// 2026-03-11 12:00:00 UTC, a Wednesday of week 2932 (no weekend rule).
constexpr int64_t WEDNESDAY = 1773230400;
// 2026-03-06 12:00:00 UTC, a Friday of week 2931: the weekend rule is "tough".
constexpr int64_t FRIDAY_TOUGH = 1772798400;

class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_content_dir(KV_FIXTURES_DIR "/content");
        Clock::set_fake(true);
        Clock::set_fake_unix(WEDNESDAY);
        Clock::set_fake_tz_minutes(0);
        Loc::reset();
        Loc::set_relocalize_hook(&ItemDB::relocalize);
        ItemDB::clear_cache();
        run = TestRun{};
        ItemDB::set_run(&run);
        Log::capture(true);
    }

    void TearDown() override {
        Log::capture(false);
        ItemDB::clear_cache();
        ItemDB::set_run(nullptr);
        Loc::set_relocalize_hook(nullptr);
        Loc::reset();
        Clock::reset();
    }

    // How many logged messages so far contain `part`; the log is emptied.
    static int logged(const std::string& part) {
        auto lines = Log::take();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != l.npos; }));
    }

    TestRun run;
    Loc _loc;
};
