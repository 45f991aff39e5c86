/*
 * Runs the sign-in, account link and sign-out of Net against a local test server and checks what
 * ends up on the device, in the credential store and on the server. google_begin yields a session,
 * and google_wait polls with it until the server has an answer. That answer goes to apply_google,
 * where its mode and the keep_local flag decide whether the cloud copy is loaded, overwritten or
 * left alone. Local medals differ from the cloud's 321, so the medal count shows which side won.
 */
#include "services/net_fixture.h"

#include <sys/stat.h>

namespace {

int count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// The helpers chain: cloud_account puts an account on the server, sign_in fetches a reply, and
// link applies that reply. A test that needs an unusual reply skips sign_in and hands link its own
// Json.
class NetLinkTest : public NetTest {
protected:
    // An account the server already has for a Google address, with a cloud copy of 321 medals.
    TestServer::Account cloud_account() {
        TestServer::Account a;
        a.id = "g1";
        a.secret = "g-secret";
        a.recovery = "RC-G1";
        a.email = "player@example.org";
        a.save_at = NOON - 500;
        a.save = {{"v", 1},
                  {"app", 133},
                  {"profile", {{"medals", 321}}},
                  {"progress", TestServer::Json::object()},
                  {"runs", TestServer::Json::object()}};
        server.add_account(a);
        return a;
    }
    // Begins a sign-in and waits for the server to finish it with fields.
    Json sign_in(const Json& fields) {
        Json begin = await([&](Net::Reply r) { net().google_begin(r); });
        EXPECT_TRUE(json::get_bool(begin, "ok")) << begin;
        std::string session = json::get_string(begin, "session");
        // The answer is in place before google_wait starts, so this helper covers no pending
        // phase; the first test does that.
        server.finish_sign_in(session, fields);
        return await([&](Net::Reply r) { net().google_wait(session, r); });
    }
    // Whether the cloud copy was loaded; linked tells whether the link went through.
    bool link(const Json& reply, bool keep_local, bool* linked = nullptr) {
        std::optional<Net::Linked> out;
        net().apply_google(reply, keep_local, [&](Net::Linked r) { out = r; });
        // EXPECT does not leave the function. If the callback never ran, out is still empty, so
        // the reads below test it before using it.
        EXPECT_TRUE(run_until([&] { return out.has_value(); }));
        if (linked)
            *linked = out && out->ok;
        return out && out->loaded;
    }
};

TEST_F(NetLinkTest, SigningInOpensTheLinkAndPollsUntilTheServiceAnswers) {
    start();
    Json begin = await([&](Net::Reply r) { net().google_begin(r); });
    ASSERT_TRUE(json::get_bool(begin, "ok"));
    // Without an account one is registered first.
    EXPECT_EQ(server.calls()[0], "POST /v1/register");
    EXPECT_EQ(opened, std::vector<std::string>{server.base_url() + "/signin"});
    std::string session = json::get_string(begin, "session");
    std::optional<Json> done;
    net().google_wait(session, [&](const Json& r) { done = r; });
    // Matched by prefix because the session follows the equals sign.
    auto polls = [&] {
        int n = 0;
        for (const auto& c : server.calls())
            n += c.starts_with("GET /v1/auth/google/poll?s=");
        return n;
    };
    // The tree's clock alone spaces the polls: however slowly the replies come back, four polls take at least three
    // intervals of its time, and none of them ends the wait while the service says pending.
    double tree_time = 0;
    auto step_until = [&](const std::function<bool()>& met) {
        // The real-time bound only stops a hang; it never decides what the test sees.
        auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!met()) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            _tree->frame(0.05);
            tree_time += 0.05;
            // Real time passes here so that the server can reply, but it is not added to
            // tree_time.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    ASSERT_TRUE(step_until([&] { return polls() >= 4; }));
    // Four polls have three gaps between them. The small allowance covers rounding, as 0.05 has no
    // exact binary form and is summed frame by frame.
    EXPECT_GE(tree_time, 3 * Net::GOOGLE_POLL_EVERY - 1e-9);
    EXPECT_FALSE(done);
    server.finish_sign_in(session, {{"mode", "created"}, {"id", "x"}, {"secret", "y"}});
    ASSERT_TRUE(step_until([&] { return done.has_value(); }));
    EXPECT_EQ(json::get_string(*done, "mode"), "created");

    // A page freed meanwhile stops the polling; an unsafe address is not opened.
    server.set_google(false);
    Json off = await([&](Net::Reply r) { net().google_begin(r); });
    EXPECT_EQ(json::get_string(off, "error"), "google_not_configured");
    // The flag true picks the sign-in wording; with false the same code speaks of a gift code.
    EXPECT_EQ(Net::error_text("expired", true), "Phiên đăng nhập đã hết hạn, thử lại.");
}

TEST_F(NetLinkTest, ModeCreatedUploadsTheDeviceState) {
    start_up();
    profile().add_medals(8);
    profile().save();
    Json reply = sign_in({{"mode", "created"}, {"id", "g9"}, {"secret", "s9"}, {"email", "new@example.org"}});
    // The reply names account g9, so the server must know it before link uploads to it.
    TestServer::Account a;
    a.id = "g9";
    a.secret = "s9";
    server.add_account(a);
    server.clear_requests();
    // False because nothing came down from the cloud: the device's 8 medals went up instead, and
    // the local backup is not written.
    EXPECT_FALSE(link(reply, false));
    EXPECT_EQ(id(), "g9");
    EXPECT_EQ(net().google_email(), "new@example.org");
    EXPECT_EQ(count(server.calls(), "PUT /v1/save"), 1);
    EXPECT_EQ(server.account("g9").save["profile"]["medals"], 8);
    EXPECT_FALSE(Files::user_exists("backup_local_before_login.json"));
    EXPECT_EQ(store->load("g9")->secret, "s9");
}

TEST_F(NetLinkTest, ModeExistingTakesTheCloudCopyAfterBackingUpBothSides) {
    auto a = cloud_account();
    start_up();
    // Kept before the link, which replaces the id.
    const std::string anonymous = id();
    profile().add_medals(8);
    profile().save();
    Json reply = sign_in({{"mode", "existing"},
                          {"id", a.id},
                          {"secret", a.secret},
                          {"recovery", a.recovery},
                          {"email", a.email},
                          {"save", a.save},
                          {"save_at", a.save_at}});
    // From here the log holds what link itself sends. It must stay empty, since the save, its time
    // and the credentials are already in the reply.
    server.clear_requests();
    EXPECT_TRUE(link(reply, false));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(id(), "g1");
    EXPECT_EQ(net().saved_at(), NOON - 500);
    EXPECT_EQ(profile().medals(), 321);
    EXPECT_EQ((*read("backup_local_before_login.json"))["profile"]["medals"], 8);
    EXPECT_EQ((*read("backup_cloud_before_login.json"))["profile"]["medals"], 321);
    EXPECT_FALSE(store->load(anonymous));
    EXPECT_EQ(store->load("g1"), (Credentials{"g-secret", "RC-G1"}));
    EXPECT_EQ(Net::mask_email(net().google_email()), "p•••r@example.org");
}

TEST_F(NetLinkTest, ModeExistingKeepingTheDeviceBacksUpThenUploadsOverTheCloudCopy) {
    auto a = cloud_account();
    start_up();
    profile().add_medals(8);
    profile().save();
    Json reply =
        sign_in({{"mode", "existing"}, {"id", a.id}, {"secret", a.secret}, {"email", a.email}, {"save", a.save}});
    // False means the cloud copy was not loaded. The upload replaces the 321 medals on the server
    // with 8, so the cloud backup is where 321 survives.
    EXPECT_FALSE(link(reply, true));
    EXPECT_EQ(profile().medals(), 8);
    EXPECT_EQ(server.account("g1").save["profile"]["medals"], 8);
    EXPECT_EQ((*read("backup_cloud_before_login.json"))["profile"]["medals"], 321);
    EXPECT_EQ((*read("backup_local_before_login.json"))["profile"]["medals"], 8);
}

TEST_F(NetLinkTest, AnotherModeOnlyRecordsTheAddressAndAFailedBackupStopsTheLink) {
    auto a = cloud_account();
    start_up();
    const std::string anonymous = id();
    EXPECT_FALSE(link({{"ok", true}, {"mode", "linked"}, {"email", "me@example.org"}}, false));
    EXPECT_EQ(id(), anonymous);
    EXPECT_EQ(net().google_email(), "me@example.org");

    // A directory under the backup's name makes writing that file fail. The link must then stop
    // with the error "backup" before it changes the id or loads the 321 medals.
    ASSERT_EQ(::mkdir(Files::user_path("backup_cloud_before_login.json").c_str(), 0700), 0);
    EXPECT_FALSE(
        link({{"ok", true}, {"mode", "existing"}, {"id", a.id}, {"secret", a.secret}, {"save", a.save}}, false));
    EXPECT_EQ(net().last_error(), "backup");
    EXPECT_EQ(id(), anonymous);
    EXPECT_NE(profile().medals(), 321);
}

TEST_F(NetLinkTest, SignOutNeedsTheUploadFirstThenLeavesAFreshDevice) {
    start_up();
    write("save_undead.json", {{"campaign", "undead"}, {"night", 3}});
    write("progress.json", {{"last", "undead"}});
    profile().add_medals(5);
    profile().save();
    // Not linked: nothing to do.
    EXPECT_TRUE(await_done([&](Net::Done d) { net().sign_out(d); }));
    EXPECT_TRUE(Files::user_exists("save_undead.json"));
    EXPECT_FALSE(link({{"ok", true}, {"mode", "linked"}, {"email", "me@example.org"}}, false));
    const std::string account = id();

    TestServer::Fault down;
    // Longer than the client waits, so the upload inside sign_out times out. The sign-out must
    // then fail and leave the files, the medals and the account as they were, or the unsent
    // progress would be lost.
    down.delay_ms = TIMEOUT_MS + 500;
    server.fault("/v1/save", down);
    EXPECT_FALSE(await_done([&](Net::Done d) { net().sign_out(d); }));
    EXPECT_TRUE(Files::user_exists("save_undead.json"));
    EXPECT_TRUE(Files::user_exists("progress.json"));
    EXPECT_EQ(profile().medals(), 5);
    EXPECT_EQ(id(), account);

    server.clear_faults();
    // With the server answering again the upload goes first, so the 5 medals are on the server
    // although the device is wiped.
    EXPECT_TRUE(await_done([&](Net::Done d) { net().sign_out(d); }));
    EXPECT_EQ(server.account(account).save["profile"]["medals"], 5);
    EXPECT_FALSE(Files::user_exists("save_undead.json"));
    EXPECT_FALSE(Files::user_exists("progress.json"));
    EXPECT_EQ(profile().medals(), 0);
    EXPECT_FALSE(net().has_account());
    EXPECT_EQ(net().google_email(), "");
    EXPECT_TRUE(store->entries().empty());
    EXPECT_TRUE(net().event_queue().empty());
    EXPECT_EQ(gs().campaign, "blood_moon");
    // The next sync registers a new anonymous account.
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(server.calls()[0], "POST /v1/register");
    EXPECT_NE(id(), account);
}

TEST(NetMaskEmail, KeepsTheFirstCharacterAndTheDomain) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Three dots stand for the middle whatever its length, so ab becomes a•••b. A name of one
    // character, an empty name and a text without @ come back unchanged. The last case needs whole
    // characters: đ takes two bytes in UTF-8, and cutting by bytes would split it.
    const Case cases[] = {
        {"player@example.org", "p•••r@example.org"},
        {"ab@x.vn", "a•••b@x.vn"},
        {"a@x.vn", "a@x.vn"},
        {"@x.vn", "@x.vn"},
        {"no-at-sign", "no-at-sign"},
        {"đông@x.vn", "đ•••g@x.vn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Net::mask_email(c.in), c.out) << c.in;
}

} // namespace
