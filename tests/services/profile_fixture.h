#pragma once
// A fresh Services over a temporary user folder and the fixture content, on a fake clock at noon of Monday
// 2026-10-05 (day 20731, week 2962), with captured log lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/services.h"
#include "support/quiet_services.h"

// The same record with its keys in no particular order, for comparing records whose key order may differ.
inline nlohmann::json unordered(const Json& v) {
    return nlohmann::json::parse(json::dump(v));
}

class ProfileTest : public ::testing::Test {
protected:
    static constexpr int64_t DAY = 20731;
    static constexpr int64_t WEEK = 2962;
    static constexpr int64_t NOON = DAY * 86400 + 12 * 3600;

    void SetUp() override {
        Log::capture(true);
        // Campaign records are cached program-wide; each test reads this content afresh.
        ItemDB::clear_cache();
        start();
    }
    void TearDown() override {
        _services.reset();
        Log::capture(false);
    }

    // (Re)starts the services, which loads profile.json from the user folder.
    void start(int64_t unix_time = NOON) {
        _services.reset();
        ServicesOptions o = quiet_services(_user.path(), std::string(KV_FIXTURES_DIR) + "/profile/content", unix_time);
        _services = std::make_unique<Services>(o);
    }
    // Writes profile.json as given and starts over.
    void load_text(const std::string& text) {
        _services.reset();
        ASSERT_EQ(Files::write_user("profile.json", text), "");
        start();
    }
    void load_json(const Json& record) { load_text(json::dump(record)); }
    std::optional<Json> saved() {
        auto text = Files::read_user("profile.json");
        return text ? json::parse(*text) : std::nullopt;
    }

    Profile& p() { return *Profile::get(); }
    // The profile's own log lines since the last call (other services log their start-up too).
    static std::vector<std::string> profile_log() {
        std::vector<std::string> out;
        for (std::string& line : Log::take()) {
            if (line.starts_with("Profile:")) {
                out.push_back(std::move(line));
            }
        }
        return out;
    }

    TempDir _user;
    std::unique_ptr<Services> _services;
};
