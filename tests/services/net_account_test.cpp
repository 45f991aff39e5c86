/*
 * Checks Net's remote configuration and account handling against a test server, looking at the
 * result both in memory and in the user's files. Files a test writes take effect at start(), which
 * builds the services from what is on disk, so a second start() plays a restart. Requests answer
 * through callbacks, and await_done and run_until wait for them. An account is kept in two places,
 * its id and sync state in cloud.json and its secrets in a credentials store, and it counts as
 * present only when both can be read.
 */
#include "services/net_fixture.h"

namespace {

TEST_F(NetTest, ConfigurationSectionsReadWithTheirDefaults) {
    start();
    int changed = 0;
    net().config_changed.connect([&] { ++changed; });
    const int64_t now = ServerClock::utc_now();
    // The section mixes good and bad values on purpose: a price that is text or negative reads as
    // 0, the same as a missing one.
    net().use_config({{"shop", {{"prices", {{"chest", 120}, {"bad", "x"}, {"neg", -5}}}, {"disabled", {"wheel"}}}},
                      {"boost", {{"until", now + 3600}, {"medals", 9}}},
                      {"version", {{"code", 134}, {"name", "Bản\x07 mới"}, {"force", true}}},
                      {"announcement", {{"id", "a1"}, {"title", "Tin"}, {"text", "Dòng 1\nDòng 2"}}}});
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(net().shop_price("chest"), 120);
    EXPECT_EQ(net().shop_price("missing"), 0);
    EXPECT_EQ(net().shop_price("bad"), 0);
    EXPECT_EQ(net().shop_price("neg"), 0);
    EXPECT_TRUE(net().shop_disabled("wheel"));
    EXPECT_FALSE(net().shop_disabled("chest"));
    // The 9 sent is held to the upper limit of 5; a factor that was not sent is 1.
    EXPECT_EQ(net().boost("medals"), 5);
    EXPECT_EQ(net().boost("charms"), 1);
    Json update = net().update_info();
    // No address came with the version, so the server's own download page is used.
    EXPECT_EQ(update["url"], server.base_url() + "/download");
    // The control character in the name is dropped, while the line break in the announcement's
    // text is kept.
    EXPECT_EQ(update["name"], "Bản mới");
    EXPECT_EQ(update["force"], true);
    EXPECT_EQ(net().announcement()["text"], "Dòng 1\nDòng 2");
    EXPECT_EQ(read("remote_config.json"), net().config());

    // One second past "until", with no new configuration: the boost ends by the clock alone.
    Clock::advance_msec(3601 * 1000);
    EXPECT_EQ(net().boost("medals"), 1);

    struct Case {
        Json config;
        bool update;
        bool announcement;
    };
    // Code 133 is no update, while 134 was; as text, "134" does not count. An announcement needs
    // both an id and a title that is not empty, but can do without a text. A "disabled" that is
    // not a list disables nothing.
    const Case cases[] = {
        {{{"version", {{"code", 133}}}, {"announcement", {{"id", "a2"}, {"title", ""}}}}, false, false},
        {{{"version", {{"code", "134"}}}, {"announcement", {{"title", "Tin"}}}}, false, false},
        {{{"version", 5}, {"shop", {{"disabled", "wheel"}}}, {"announcement", {{"id", "a3"}, {"title", "T"}}}},
         false,
         true},
    };
    for (const Case& c : cases) {
        net().use_config(c.config);
        EXPECT_EQ(!net().update_info().empty(), c.update) << c.config;
        EXPECT_EQ(!net().announcement().empty(), c.announcement) << c.config;
        EXPECT_FALSE(net().shop_disabled("wheel"));
        // None of these configurations has a boost section, and the earlier one is replaced, not
        // merged.
        EXPECT_EQ(net().boost("medals"), 1);
    }
    // A package address that is not https is not followed.
    net().use_config({{"version", {{"code", 200}, {"url", "http://mirror.example/k.apk"}}}});
    EXPECT_EQ(net().update_info()["url"], server.base_url() + "/download");
    net().use_config({{"version", {{"code", 200}, {"url", "https://mirror.example/k.apk"}}}});
    EXPECT_EQ(net().update_info()["url"], "https://mirror.example/k.apk");
}

TEST_F(NetTest, RefreshTakesTheConfigurationAndTheServerTimeAndAFailureKeepsTheCache) {
    start();
    server.set_config({{"boost", {{"until", NOON + 7200}, {"charms", 3}}}});
    server.set_now(NOON + 600);
    EXPECT_TRUE(await_done([&](Net::Done d) { net().refresh(d); }));
    EXPECT_TRUE(net().refresh_done());
    EXPECT_TRUE(ServerClock::get()->synced());
    // The reply also carries the server's time, which moves the corrected clock 600 seconds ahead.
    EXPECT_EQ(ServerClock::utc_now(), NOON + 600);
    EXPECT_EQ(net().boost("charms"), 3);

    // The cached copy applies at the next start, and a failed fetch leaves it in force.
    start();
    // This mark belongs to one run and is not cached.
    EXPECT_FALSE(net().refresh_done());
    TestServer::Fault broken;
    broken.status = 500;
    broken.body = "<html>oops</html>";
    broken.content_type = "text/html";
    server.fault("/v1/config", broken);
    EXPECT_FALSE(await_done([&](Net::Done d) { net().refresh(d); }));
    // Set after a failure too: it says that the attempt is over, not that it succeeded.
    EXPECT_TRUE(net().refresh_done());
    EXPECT_EQ(net().boost("charms"), 3);

    // Damaged files read as empty.
    _services.reset();
    ASSERT_EQ(Files::write_user("remote_config.json", "{\"boost\":"), "");
    // Valid JSON, but a list where an object is needed; the line above is cut off in the middle.
    ASSERT_EQ(Files::write_user("cloud.json", "[1,2]"), "");
    start();
    EXPECT_EQ(net().config(), Json::object());
    EXPECT_FALSE(net().has_account());
    EXPECT_EQ(net().boost("charms"), 1);
}

TEST_F(NetTest, ARegistrationKeepsQueuedScoresButForgetsWhatWasSentAndTheLink) {
    // "pending" holds scores still to be sent, "sent" what the old account already delivered. Only
    // the first means anything to a new account.
    write("cloud.json", {{"id", "old"},
                         {"saved_at", 50},
                         {"pending", {{"stars", {9, ""}}}},
                         {"sent", {{"endless", 4}}},
                         {"sent_name", "Chỉ Huy"},
                         {"google", "a@b.c"}});
    // Without credentials for this id the account in the file would not count as one.
    store->save("old", {"old-secret", "old-code"});
    start();
    ASSERT_TRUE(net().has_account());
    int changes = 0;
    net().sync_changed.connect([&] { ++changes; });
    ASSERT_TRUE(register_account());
    EXPECT_EQ(changes, 1);
    const Json& a = net().account();
    EXPECT_NE(id(), "old");
    EXPECT_EQ(a["pending"], Json({{"stars", {9, ""}}}));
    EXPECT_EQ(a["sent"], Json::object());
    EXPECT_EQ(net().google_email(), "");
    EXPECT_EQ(net().saved_at(), 0);
    // The old account's secrets leave the store along with it.
    EXPECT_FALSE(store->load("old"));
    // The secret is held in memory and in the store; the file checked below has neither it nor the
    // recovery code.
    EXPECT_EQ(store->load(id())->secret, json::get_string(a, "secret"));
    Json file = *read("cloud.json");
    EXPECT_EQ(file["id"], id());
    EXPECT_FALSE(file.contains("secret"));
    EXPECT_FALSE(file.contains("recovery"));
    // The credentials come back from the store at the next start.
    start();
    EXPECT_TRUE(net().has_account());
    EXPECT_FALSE(net().recovery_code().empty());
}

TEST_F(NetTest, APlainSecretLeavesTheAccountFileOnlyOnceTheStoreHasIt) {
    write("cloud.json", {{"id", "p9"}, {"secret", "s3cr3t"}, {"recovery", "RC-9"}, {"saved_at", 10}});
    // The store cannot take the secret, so it has to stay in the file; removing it would lose the
    // account.
    store->refuse_writes = true;
    start();
    EXPECT_TRUE(net().has_account());
    EXPECT_EQ((*read("cloud.json"))["secret"], "s3cr3t");
    // The next start tries the move again and removes the plain fields only now; the rest of the
    // file stays.
    store->refuse_writes = false;
    start();
    EXPECT_TRUE(net().has_account());
    EXPECT_EQ(net().recovery_code(), "RC-9");
    EXPECT_EQ(store->load("p9"), (Credentials{"s3cr3t", "RC-9"}));
    Json file = *read("cloud.json");
    EXPECT_FALSE(file.contains("secret"));
    EXPECT_FALSE(file.contains("recovery"));
    EXPECT_EQ(file["saved_at"], 10);
}

TEST_F(NetTest, ARegistrationNeverWritesOverADamagedCredentialsFile) {
    namespace fs = std::filesystem;
    // Takes the place of the fixture's store and must be set before start() builds the services.
    credentials = std::make_shared<FileCredentials>();
    // Cut off inside p2, so the file does not parse as a whole, although p1 is still readable to a
    // person.
    const std::string damaged = "{\"p1\": {\"secret\": \"s1\", \"recovery\": \"r1\"}, \"p2\": {\"sec";
    ASSERT_EQ(Files::write_user("credentials.json", damaged, true), "");
    start();
    ASSERT_TRUE(register_account());
    // The other accounts' secrets are kept aside, still for this user's eyes only.
    EXPECT_EQ(Files::read_user("credentials.json.bad"), damaged);
    EXPECT_EQ(fs::status(_user.file("credentials.json.bad")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    Json now = *read("credentials.json");
    // The new file starts empty instead of salvaging p1; the old content is only in the .bad copy.
    EXPECT_EQ(now.size(), 1u);
    EXPECT_TRUE(now.contains(id()));

    // While the damaged file cannot be kept aside, nothing is written over it.
    Files::remove_user("credentials.json.bad");
    ASSERT_EQ(Files::write_user("credentials.json", damaged, true), "");
    // A directory with something in it stands where the copy should go, so the damaged file can
    // neither replace it nor be moved there.
    fs::create_directories(_user.file("credentials.json.bad/inside"));
    start();
    // The registration itself still succeeds; only writing the credentials to disk is given up.
    EXPECT_TRUE(register_account());
    EXPECT_EQ(Files::read_user("credentials.json"), damaged);
}

TEST_F(NetTest, OversizedOnlineFilesAreKeptAsideUnread) {
    namespace fs = std::filesystem;
    credentials = std::make_shared<FileCredentials>();
    struct Case {
        const char* name;
        size_t cap;
    };
    const Case cases[] = {
        {"cloud.json", Net::ACCOUNT_MAX_BYTES},
        {"remote_config.json", Net::CONFIG_MAX_BYTES},
        {"credentials.json", FileCredentials::MAX_BYTES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _services.reset();
        // All three files are written in good order each turn and then one is replaced, so
        // whatever is lost comes from that one.
        write("cloud.json", {{"id", "p1"}});
        write("credentials.json", {{"p1", {{"secret", "s1"}, {"recovery", "r1"}}}});
        write("remote_config.json", {{"boost", {{"until", NOON + 3600}, {"charms", 3}}}});
        // Valid JSON, only too long: the cap refuses it before a byte is parsed.
        const std::string big = "{\"pad\": \"" + std::string(c.cap, 'x') + "\"}";
        ASSERT_EQ(Files::write_user(c.name, big), "");
        start();
        // The same size shows that the file was moved whole, not cut to the cap.
        EXPECT_EQ(fs::file_size(_user.file(std::string(c.name) + ".bad")), big.size());
        const std::string file = c.name;
        EXPECT_EQ(net().boost("charms"), file == "remote_config.json" ? 1 : 3);
        // The account needs both its own file and the credentials, so losing either one takes it
        // away; an oversized configuration does not.
        EXPECT_EQ(net().has_account(), file != "cloud.json" && file != "credentials.json");
        fs::remove(_user.file(std::string(c.name) + ".bad"));
    }
}

TEST_F(NetTest, AConfigurationOverTheCapIsNeitherUsedNorCached) {
    start();
    server.set_config({{"boost", {{"until", NOON + 7200}, {"charms", 3}}}});
    ASSERT_TRUE(await_done([&](Net::Done d) { net().refresh(d); }));
    // A copy of the cache as the good reply left it, to compare with after each refusal.
    const auto cached = Files::read_user("remote_config.json");
    // A reply longer than the cap fails as a transfer would; the configuration in force and its cache stay.
    server.set_config({{"boost", {{"until", NOON + 7200}, {"charms", 2}}},
                       {"pad", std::string(Net::CONFIG_MAX_BYTES + (128u << 10), 'x')}});
    EXPECT_FALSE(await_done([&](Net::Done d) { net().refresh(d); }));
    EXPECT_EQ(net().boost("charms"), 3);
    EXPECT_EQ(Files::read_user("remote_config.json"), cached);
    // One just over the cap inside a reply that passes: refused before it is cached.
    net().use_config(
        {{"boost", {{"until", NOON + 7200}, {"charms", 2}}}, {"pad", std::string(Net::CONFIG_MAX_BYTES, 'x')}});
    EXPECT_EQ(net().boost("charms"), 3);
    EXPECT_EQ(Files::read_user("remote_config.json"), cached);
}

TEST_F(NetTest, RecoveryTakesTheAccountAndAppliesItsSaveAfterABackup) {
    TestServer::Account a;
    a.id = "p77";
    a.secret = "sec77";
    a.recovery = "RC-77";
    a.save_at = NOON - 100;
    // The save carries three parts that must all arrive: the profile, the progress with the last
    // campaign, and a run stored under its file name.
    a.save = {{"v", 1},
              {"app", 133},
              {"profile", {{"medals", 444}, {"name", "Cloud"}}},
              {"progress", {{"last", "undead"}, {"undead", {{"best", 3}}}}},
              {"runs", {{"save_undead.json", {{"campaign", "undead"}, {"night", 4}}}}}};
    server.add_account(a);
    start();
    // Gives the device a state of its own, so the backup can be told from the cloud save: 7 medals
    // against 444.
    profile().add_medals(7);
    profile().save();
    // Has no value until the callback runs, so waiting for an answer does not depend on what the
    // answer says.
    std::optional<std::string> code;
    net().recover("WRONG", [&](const std::string& c) { code = c; });
    ASSERT_TRUE(run_until([&] { return code.has_value(); }));
    EXPECT_EQ(*code, "not_found");
    EXPECT_FALSE(net().has_account());

    // Without this the wait below would end at once on the answer to the wrong code.
    code.reset();
    net().recover("RC-77", [&](const std::string& c) { code = c; });
    ASSERT_TRUE(run_until([&] { return code.has_value(); }));
    EXPECT_EQ(*code, "");
    EXPECT_EQ(id(), "p77");
    // The save's own time is taken over, not the time of the recovery, and the state just applied
    // counts as already synced.
    EXPECT_EQ(net().saved_at(), NOON - 100);
    EXPECT_FALSE(net().dirty());
    EXPECT_EQ(profile().medals(), 444);
    // Progress names "undead" as the last campaign, and night 4 comes from that campaign's run
    // file.
    EXPECT_EQ(gs().campaign, "undead");
    EXPECT_EQ(gs().night, 4);
    Json backup = *read("backup_local_before_login.json");
    // The backup holds the 7 local medals, so it was made before the cloud save replaced them.
    EXPECT_EQ(backup["profile"]["medals"], 7);
    EXPECT_EQ(backup["backup_at"], NOON);
    EXPECT_EQ(store->load("p77"), (Credentials{"sec77", "RC-77"}));
}

} // namespace
