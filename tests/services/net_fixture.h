#pragma once
// Net against the loopback test server: a fresh Services over a temporary user folder and the profile fixture
// content, on a fake clock at noon of Monday 2026-10-05, with an in-memory credential store, a recorded browser,
// a replaceable environment, a short time-out and captured log lines. Frames of a real tree carry the replies.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "services/credential_store.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/services.h"
#include "support/net_server/test_server.h"

class NetTest : public ::testing::Test {
protected:
    static constexpr int64_t NOON = 20731LL * 86400 + 12 * 3600;
    // Generous: under the sanitizers on a busy machine a loopback reply can take over a second.
    static constexpr int TIMEOUT_MS = 4000;

    void SetUp() override {
        Log::capture(true);
        ItemDB::clear_cache();
        // Files written before the first start land in this test's folder.
        Files::set_user_dir(_user.path());
    }
    void TearDown() override {
        _services.reset();
        _tree.reset();
        Log::capture(false);
    }

    // (Re)starts the services with the client pointed at base (the server's address when empty).
    void start(bool auto_start = false, std::string base = "") {
        _services.reset();
        if (!_tree)
            _tree = std::make_unique<Tree>();
        ServicesOptions o;
        o.user_dir = _user.path();
        o.content_dir = std::string(KV_FIXTURES_DIR) + "/profile/content";
        o.fake_clock = true;
        o.fake_unix = NOON;
        o.network = true;
        o.net.base_url = base.empty() ? server.base_url() : base;
        o.net.credentials = credentials ? credentials : std::shared_ptr<CredentialStore>(store);
        o.net.timeout_ms = TIMEOUT_MS;
        o.net.auto_start = auto_start;
        o.net.env = [this](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        o.net.open_url = [this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        };
        _services = std::make_unique<Services>(o);
    }

    Net& net() { return *Net::get(); }
    Profile& profile() { return *Profile::get(); }
    GameState& gs() { return *GameState::get(); }
    const std::string& id() const { return _id_cache = json::get_string(Net::get()->account(), "id"); }

    // Steps frames until done holds, for at most seconds of real time.
    bool run_until(const std::function<bool()>& done, double seconds = 8) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            _tree->frame(0.016);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // A call that answers a reply record, awaited.
    Json await(const std::function<void(Net::Reply)>& call) {
        std::optional<Json> out;
        call([&](const Json& r) { out = r; });
        EXPECT_TRUE(run_until([&] { return out.has_value(); }));
        return out.value_or(Json());
    }
    // A call that answers true or false, awaited.
    bool await_done(const std::function<void(Net::Done)>& call) {
        std::optional<bool> out;
        call([&](bool ok) { out = ok; });
        EXPECT_TRUE(run_until([&] { return out.has_value(); }));
        return out.value_or(false);
    }
    bool sync(bool force = false, bool events = false) {
        return await_done([&](Net::Done d) { net().sync(force, events, d); });
    }
    // Starts with the start-up calls and waits for their end.
    void start_up() {
        start(true);
        ASSERT_TRUE(run_until([&] { return net().refresh_done() && net().saved_at() > 0 && !net().syncing(); }));
    }
    bool register_account() {
        return await_done([&](Net::Done d) { net().register_account(d); });
    }

    static std::optional<Json> read(const std::string& name) {
        auto text = Files::read_user(name);
        return text ? json::parse(*text) : std::nullopt;
    }
    static void write(const std::string& name, const Json& record) {
        ASSERT_EQ(Files::write_user(name, json::dump(record)), "");
    }
    // Every file of the user folder, hidden ones too, as one text.
    std::string all_files() const {
        std::string out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(_user.path()))
            if (e.is_regular_file())
                out += Files::read_file(e.path().string()).value_or("") + "\n";
        return out;
    }

    TestServer server;
    std::shared_ptr<MemoryCredentials> store = std::make_shared<MemoryCredentials>();
    // Another credential store than the memory one, when set.
    std::shared_ptr<CredentialStore> credentials;
    std::map<std::string, std::string> env;
    std::vector<std::string> opened;
    TempDir _user;
    std::unique_ptr<Tree> _tree;
    std::unique_ptr<Services> _services;
    mutable std::string _id_cache;
};
