/*
 * Drives the Net client against the loopback server and checks what it uploads, queues and writes
 * back. Most tests prepare files or profile data, start the services, plant a fault on a server
 * path, trigger a sync, then compare the server's records and request log with the account record
 * kept in cloud.json. Where an exact list of calls is expected, clear_requests() runs first.
 * Replies arrive while run_until() steps frames, which sync() and await() do inside. The bundle
 * tests at the end call apply_bundle() directly.
 */
#include "engine/core/format.h"
#include "services/net_fixture.h"

#include <sys/stat.h>

#include "engine/platform/app_events.h"

namespace {

// An entry of the account record, null when absent.
Json field(const char* key, const std::string& board) {
    // value() turns a missing board into a null Json, so is_null() can stand for "no longer
    // pending" in the tests.
    return json::get_object(Net::get()->account(), key).value(board, Json());
}

int count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

TEST_F(NetTest, SyncUploadsTheWholeBundleOnlyWhenSomethingChanged) {
    // Written before start_up(), since the first sync already uploads the run files. One of the
    // three reaches the bundle: save_broken.json does not parse, and save_notes.txt.json is left
    // out although its content is a valid record.
    write("save_undead.json", {{"campaign", "undead"}, {"night", 3}});
    write("save_notes.txt.json", {{"x", 1}});
    ASSERT_EQ(Files::write_user("save_broken.json", "{"), "");
    write("progress.json", {{"last", "undead"}});
    start_up();
    auto saved = server.account(id());
    EXPECT_EQ(saved.name, "Chỉ Huy");
    EXPECT_EQ(saved.save["v"], 1);
    EXPECT_EQ(saved.save["app"], 133);
    EXPECT_EQ(saved.save["progress"], TestServer::Json({{"last", "undead"}}));
    EXPECT_EQ(saved.save["runs"].size(), 1u);
    EXPECT_EQ(saved.save["runs"]["save_undead.json"]["night"], 3);
    EXPECT_EQ(saved.save["profile"]["medals"], profile().medals());
    // The fake clock stands at NOON, 20731 * 86400 + 43200 = 1791201600, so the upload time can be
    // compared exactly.
    EXPECT_EQ(net().saved_at(), 1791201600);

    // Nothing changed: no upload, but the standing scores still go out.
    profile().stat_max("endless_best", 6);
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(server.calls(), std::vector<std::string>{"POST /v1/score"});
    EXPECT_EQ(server.score("endless", id()), 6);

    profile().add_medals(2);
    // save() sets the dirty mark; the stat_max() above changed the record in memory alone and
    // caused no upload.
    profile().save();
    EXPECT_TRUE(net().dirty());
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(count(server.calls(), "PUT /v1/save"), 1);
    EXPECT_FALSE(net().dirty());
}

TEST_F(NetTest, ScoresKeepTheBestPendingAndSkipWhatWasAccepted) {
    start_up();
    ServerClock::get()->reset();
    net().submit_score("tower:1", 0);
    net().submit_score("tower:1", -3);
    EXPECT_FALSE(json::get_object(net().account(), "pending").contains("tower:1"));
    ASSERT_TRUE(run_until([&] { return !net().syncing(); }));
    // Offline: queued only.
    TestServer::Fault down;
    down.status = 503;
    down.body = "";
    server.fault("/v1/score", down);
    // submit_score() starts a send of its own; the 503 makes it fail, which turns online() false.
    net().submit_score("endless", 10);
    ASSERT_TRUE(run_until([&] { return !net().online(); }));
    // A pending entry is a pair of score and text. 8 is below the waiting 10 and changes nothing,
    // while 12 replaces both parts.
    net().submit_score("endless", 8);
    EXPECT_EQ(field("pending", "endless"), Json({10, ""}));
    net().submit_score("endless", 12, "x");
    EXPECT_EQ(field("pending", "endless"), Json({12, "x"}));
    EXPECT_EQ((*read("cloud.json"))["pending"]["endless"], Json({12, "x"}));
    server.clear_faults();
    ASSERT_TRUE(sync());
    EXPECT_EQ(server.score("endless", id()), 12);
    EXPECT_EQ(field("sent", "endless"), 12);
    EXPECT_TRUE(field("pending", "endless").is_null());
    // Equal to the accepted score: ignored.
    net().submit_score("endless", 12, "", false);
    EXPECT_TRUE(field("pending", "endless").is_null());
    // A refused score counts as accepted and is not tried again.
    TestServer::Fault refused;
    // The refusal is in the body. Such a score must leave the pending list, or later syncs would
    // send it again and again.
    refused.body = R"({"ok":false,"error":"bad_score"})";
    server.fault("/v1/score", refused);
    net().submit_score("daily:20261005", 99999, "", false);
    ASSERT_TRUE(sync());
    EXPECT_EQ(field("sent", "daily:20261005"), 99999);
    EXPECT_TRUE(field("pending", "daily:20261005").is_null());
    server.clear_faults();

    // After a rename the standing boards go out again under the new name.
    profile().add_cmd_xp(500);
    ASSERT_TRUE(sync());
    EXPECT_GT(server.score("level", id()), 0);
    // Changed without save(), so the profile is not dirty and no PUT joins the one expected call.
    profile().data["name"] = "Tân Chỉ Huy";
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(server.calls(), std::vector<std::string>{"POST /v1/score"}); // level; no stars to send
    EXPECT_EQ(net().account()["sent_name"], "Tân Chỉ Huy");
    EXPECT_EQ(field("sent", "level_lv"), profile().cmd_level());
}

TEST_F(NetTest, AScoreRaisedWhileItsSendIsInFlightStaysForTheNextPass) {
    start_up();
    TestServer::Fault slow;
    slow.delay_ms = 300;
    slow.delay_only = true;
    slow.times = 1;
    server.fault("/v1/score", slow);
    net().submit_score("endless", 10);
    // Waits for the request rather than for its score, so that 20 is submitted while 10 is still
    // on the way. When the reply for 10 arrives, the entry already holds 20 and must stay pending,
    // or the better score would be lost.
    ASSERT_TRUE(run_until([&] { return count(server.calls(), "POST /v1/score") == 1; }));
    net().submit_score("endless", 20);
    ASSERT_TRUE(run_until([&] { return server.score("endless", id()) == 20; }));
    ASSERT_TRUE(run_until([&] { return json::get_object(net().account(), "pending").empty(); }));
    EXPECT_EQ(field("sent", "endless"), 20);
    EXPECT_EQ(count(server.calls(), "POST /v1/score"), 2);
}

TEST_F(NetTest, SixtyOneEventsGoOutThirtyAtATimeAndAFailedBatchStaysInFront) {
    start_up();
    server.clear_requests();
    // While offline the queue only grows.
    TestServer::Fault down;
    down.drop = true;
    server.fault("/v1/config", down);
    // refresh() reports a bool, so this adapter answers await() with an empty Json just to end the
    // wait; the outcome is read from online().
    await([&](Net::Reply r) { net().refresh([r](bool) { r(Json()); }); });
    ASSERT_FALSE(net().online());
    for (int i = 0; i < 61; ++i)
        net().track("card", fmt("c%d", i));
    ASSERT_EQ(net().event_queue().size(), 61u);
    server.clear_faults();
    server.clear_requests();
    await([&](Net::Reply r) { net().refresh([r](bool) { r(Json()); }); });
    ASSERT_TRUE(net().online());

    // One pass takes one batch: 61 - 30 leaves 31. The refused batch must stay queued, or c30 to
    // c59 would be lost; the two passes after it send 30 and then 1.
    ASSERT_TRUE(sync(false, true));
    EXPECT_EQ(net().event_queue().size(), 31u);
    server.fault("/v1/events", TestServer::unauthorized(1));
    EXPECT_FALSE(sync(false, true));
    ASSERT_EQ(net().event_queue().size(), 31u);
    EXPECT_EQ(net().event_queue().front()["key"], "c30");
    EXPECT_EQ(net().event_queue().back()["key"], "c60");
    ASSERT_TRUE(sync(false, true));
    ASSERT_TRUE(sync(false, true));
    EXPECT_TRUE(net().event_queue().empty());
    std::vector<size_t> batches;
    for (const auto& r : server.requests())
        if (r.path == "/v1/events") // the refused call's body is never read: 0
            batches.push_back(r.body.empty() ? 0 : TestServer::Json::parse(r.body)["events"].size());
    EXPECT_EQ(batches, (std::vector<size_t>{30, 0, 30, 1}));
    // clear_requests() empties the request log but not the stored events, so app_open from
    // start-up is still at index 0 and c0 at index 1.
    auto events = server.events();
    ASSERT_EQ(events.size(), 62u); // app_open first
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(events[i + 1]["key"], "c" + std::to_string(i));
}

TEST_F(NetTest, OneUnauthorizedReplyIsConfirmedBeforeTheAccountIsGivenUp) {
    start_up();
    // A copy is needed: id() returns a reference to a cache that the next id() call overwrites, so
    // a reference would follow the new account.
    const std::string first = id();
    profile().save();
    server.fault("/v1/save", TestServer::unauthorized(1));
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(count(server.calls(), "PUT /v1/save"), 2);
    EXPECT_EQ(id(), first);

    profile().save();
    // Now the repeated PUT is refused as well, and the account is given up. The upload did not
    // happen, so dirty must stay true for the next sync to send the save under the new id.
    server.fault("/v1/save", TestServer::unauthorized(2));
    EXPECT_FALSE(sync());
    EXPECT_FALSE(net().has_account());
    EXPECT_TRUE(net().dirty());
    // The refused account is kept aside with its credentials.
    EXPECT_EQ(net().account()["previous"][0]["id"], first);
    EXPECT_TRUE(store->load(first));
    // The next sync registers anew and uploads everything.
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_NE(id(), first);
    EXPECT_EQ(server.calls()[0], "POST /v1/register");
    EXPECT_EQ(count(server.calls(), "PUT /v1/save"), 1);
    EXPECT_TRUE(store->load(first));
}

TEST_F(NetTest, APeriodicSyncRetriesWithBackOffAndTheDirtyMarkOutlivesTheSession) {
    start_up();
    TestServer::Fault down;
    down.status = 503;
    down.body = R"({"ok":false,"error":"maintenance"})";
    server.fault("/v1/save", down);
    profile().save();
    EXPECT_EQ((*read("cloud.json"))["dirty"], true);
    server.clear_requests();
    auto uploads = [&] { return count(server.calls(), "PUT /v1/save"); };
    // Advances Net's timer without real waiting, then lets a sync that fell due finish, so that
    // its failure counts before the next step.
    auto step = [&](double seconds) {
        net().update(seconds);
        run_until([&] { return !net().syncing(); });
    };
    // 80 s is too early; 80 + 10 = 90 s brings the first try. The later steps probe both sides of
    // a wait likewise.
    step(80);
    EXPECT_EQ(uploads(), 0);
    step(10);
    EXPECT_EQ(uploads(), 1);
    // After a failure the wait doubles: 180 s, then 360 s.
    step(90);
    EXPECT_EQ(uploads(), 1);
    step(90);
    EXPECT_EQ(uploads(), 2);
    step(350);
    EXPECT_EQ(uploads(), 2);
    step(10);
    EXPECT_EQ(uploads(), 3);

    // A session that ends before the upload leaves its mark; the next start uploads.
    start(true);
    EXPECT_TRUE(net().dirty());
    server.clear_faults();
    server.clear_requests();
    // The request is logged before its reply is handled, so waiting for the count alone could end
    // while dirty is still true.
    ASSERT_TRUE(run_until([&] { return uploads() == 1 && !net().syncing() && !net().dirty(); }));
    EXPECT_EQ((*read("cloud.json"))["dirty"], false);
}

TEST_F(NetTest, PauseAndCloseSyncWhatIsWaiting) {
    start_up();
    server.clear_requests();
    AppEvents::paused().emit();
    EXPECT_FALSE(net().syncing());
    net().track("shop_buy", "chest");
    AppEvents::paused().emit();
    ASSERT_TRUE(net().syncing());
    ASSERT_TRUE(run_until([&] { return !net().syncing(); }));
    EXPECT_EQ(server.calls(), std::vector<std::string>{"POST /v1/events"});
    profile().save();
    server.clear_requests();
    // If closing started no sync, the wait below would end at once; the exact call list after it
    // is what proves the upload.
    AppEvents::close_requested().emit();
    ASSERT_TRUE(run_until([&] { return !net().syncing(); }));
    EXPECT_EQ(server.calls(), std::vector<std::string>{"PUT /v1/save"});
}

TEST_F(NetTest, AProfileThatCouldNotBeReadIsNotUploadedUntilThePlayerChooses) {
    start_up();
    const std::string account = id();
    auto cloud = server.account(account).save;
    _services.reset();
    // A cut-off record, put in place between two sessions so that the next start fails to read it.
    // An upload then would replace the good cloud copy.
    ASSERT_EQ(Files::write_user("profile.json", "{\"medals\": 4"), "");
    start(true);
    EXPECT_TRUE(net().upload_held());
    ASSERT_TRUE(run_until([&] { return net().refresh_done() && !net().syncing(); }));
    profile().add_medals(1);
    profile().save();
    EXPECT_FALSE(sync());
    EXPECT_EQ(net().last_error(), "held");
    EXPECT_EQ(server.account(account).save, cloud);
    // Across a restart too: the fresh file now reads fine, but the hold stays.
    start();
    // The save() above replaced the cut-off file, so the hold must be remembered apart from the
    // state of profile.json. Forcing a sync does not lift it.
    EXPECT_TRUE(net().upload_held());
    EXPECT_FALSE(sync(true));

    // Bringing the cloud copy back ends the hold.
    std::optional<std::string> code;
    net().restore_cloud([&](const std::string& c) { code = c; });
    ASSERT_TRUE(run_until([&] { return code.has_value(); }));
    EXPECT_EQ(*code, "");
    EXPECT_FALSE(net().upload_held());
    // Or keeping the device's copy, when the player says so.
    _services.reset();
    ASSERT_EQ(Files::write_user("profile.json", "garbage"), "");
    start();
    ASSERT_TRUE(net().upload_held());
    net().allow_upload();
    server.clear_requests();
    ASSERT_TRUE(sync());
    EXPECT_EQ(count(server.calls(), "PUT /v1/save"), 1);
}

TEST_F(NetTest, ApplyingABundleWritesCheckedNamesAfterABackupAndReloadsTheRun) {
    start();
    write("save_blood_moon.json", {{"campaign", "blood_moon"}, {"night", 2}});
    profile().add_medals(11);
    profile().save();
    // A missing profile, a profile that is no object and a bundle that is no object are refused
    // before the backup is made.
    EXPECT_FALSE(net().apply_bundle({{"v", 1}, {"runs", Json::object()}}));
    EXPECT_FALSE(net().apply_bundle({{"profile", "x"}}));
    EXPECT_FALSE(net().apply_bundle(Json::array()));
    EXPECT_FALSE(Files::user_exists("backup_local_before_login.json"));

    // Of the runs, save_undead.json alone is usable. A path separator, extra dots, a missing save_
    // prefix or a value that is no object drops that entry, not the bundle.
    Json bundle = {{"v", 1},
                   {"app", 133},
                   {"profile", {{"medals", 90}}},
                   {"progress", {{"last", "undead"}}},
                   {"runs",
                    {{"save_undead.json", {{"campaign", "undead"}, {"night", 5}}},
                     {"save_a/b.json", {{"x", 1}}},
                     {"save_a\\b.json", {{"x", 1}}},
                     {"save_...json", {{"x", 1}}},
                     {"other.json", {{"x", 1}}},
                     {"save_text.json", "not an object"}}}};
    ASSERT_TRUE(net().apply_bundle(bundle));
    EXPECT_EQ(profile().medals(), 90);
    EXPECT_EQ((*read("save_undead.json"))["night"], 5);
    EXPECT_EQ((*read("save_blood_moon.json"))["night"], 2);
    EXPECT_EQ(Files::list_user(),
              (std::vector<std::string>{"backup_local_before_login.json", "cloud.json", "profile.json", "progress.json",
                                        "save_blood_moon.json", "save_undead.json"}));
    EXPECT_EQ(gs().campaign, "undead");
    EXPECT_EQ(gs().night, 5);
    Json backup = *read("backup_local_before_login.json");
    EXPECT_EQ(backup["profile"]["medals"], 11);
    EXPECT_EQ(backup["runs"]["save_blood_moon.json"]["night"], 2);
    EXPECT_EQ(backup["backup_at"], NOON);

    // Without a backup nothing is applied.
    ASSERT_TRUE(Files::remove_user("backup_local_before_login.json"));
    // A directory under the file's name makes the write fail. It is removed again afterwards,
    // because the next apply needs its backup.
    ASSERT_EQ(::mkdir(Files::user_path("backup_local_before_login.json").c_str(), 0700), 0);
    EXPECT_FALSE(net().apply_bundle({{"profile", {{"medals", 1}}}}));
    EXPECT_EQ(net().last_error(), "backup");
    EXPECT_EQ(profile().medals(), 90);
    ASSERT_EQ(::rmdir(Files::user_path("backup_local_before_login.json").c_str()), 0);

    // A run save that cannot be written makes a partial apply, reported as such.
    ASSERT_TRUE(Files::remove_user("save_undead.json"));
    ASSERT_EQ(::mkdir(Files::user_path("save_undead.json").c_str(), 0700), 0);
    EXPECT_FALSE(net().apply_bundle(bundle));
    EXPECT_EQ(net().last_error(), "partial");
    EXPECT_EQ(profile().medals(), 90);
}

TEST_F(NetTest, ANameFromABundleReachesNoScreenAndNoScoreRaw) {
    start_up();
    // An escape sequence that would clear a terminal, a right-to-left override and a line break.
    const std::string raw = "\x1b[2J\u202eK\u1ebb\nTh\u00f9\u200b\t!";
    ASSERT_TRUE(net().apply_bundle({{"v", 1}, {"profile", {{"name", raw}}}}));
    // The escape character goes but its printable rest "[2J" stays. The override and the line
    // break leave nothing; the zero-width space and the tab together leave one space.
    EXPECT_EQ(profile().player_name(), "[2JKẻThù !");
    EXPECT_EQ(profile().data["name"], "[2JKẻThù !");
    // Written straight into the record, it is still cleaned where it is read.
    profile().data["name"] = raw;
    server.clear_requests();
    net().submit_score("endless", 40, "", false);
    ASSERT_TRUE(sync());
    const std::string sent = server.everything_sent();
    EXPECT_NE(sent.find("[2JKẻThù !"), std::string::npos);
    // JSON may carry a character as an escape or as plain UTF-8, so the override is searched for
    // in both forms.
    EXPECT_EQ(sent.find("\\u001b"), std::string::npos);
    EXPECT_EQ(sent.find("\\u202e"), std::string::npos);
    EXPECT_EQ(sent.find("\u202e"), std::string::npos);
}

TEST_F(NetTest, OversizedBundleEntriesAreRefused) {
    start();
    // The padding alone fills the limit, so the braces, keys and medals push the entry over it.
    Json big = {{"medals", 1}, {"pad", std::string(Net::BUNDLE_ENTRY_MAX, 'x')}};
    EXPECT_FALSE(net().apply_bundle({{"profile", big}}));
    Json runs = Json::object();
    // Five runs too many do not refuse the bundle: it is applied, and the surplus is left
    // unwritten.
    for (size_t i = 0; i < Net::BUNDLE_RUNS_MAX + 5; ++i)
        runs["save_r" + std::to_string(i) + ".json"] = {{"night", 1}};
    EXPECT_TRUE(net().apply_bundle({{"profile", {{"medals", 2}}}, {"runs", runs}}));
    size_t written = 0;
    for (const std::string& name : Files::list_user())
        written += name.starts_with("save_r");
    EXPECT_EQ(written, Net::BUNDLE_RUNS_MAX);
}

} // namespace
