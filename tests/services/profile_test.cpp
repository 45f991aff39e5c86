// The profile store: loading with defaults and migrations, damaged files kept aside, saving and resetting.

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "engine/core/format.h"
#include "services/profile_fixture.h"

#include "services/event_bus.h"

namespace {

// The state every path without a usable file must end in: no file, a refused one, or a reset. It
// includes the lists that must exist but be empty, so that nothing looks earned or claimed.
void expect_fresh(Profile& p) {
    EXPECT_EQ(p.medals(), 0);
    EXPECT_EQ(p.data["skins"], Json::array({"classic"}));
    EXPECT_EQ(p.data["heroes"], Json({{"storm", 1}}));
    EXPECT_EQ(p.hero(), "storm");
    EXPECT_EQ(p.data["skin"], "auto");
    EXPECT_EQ(p.data["name"], "");
    EXPECT_EQ(p.data["achievements"], Json::array());
    EXPECT_EQ(p.data["ach_claimed"], Json::array());
    EXPECT_EQ(p.cmd_level(), 1);
}

std::string fixture(const std::string& name) {
    auto text = Files::read_file(std::string(KV_FIXTURES_DIR) + "/profile/" + name);
    // Not an ASSERT, because those return without a value and cannot be used in a function that
    // returns one. A missing fixture fails here and the test goes on with an empty text.
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

TEST_F(ProfileTest, MissingFileLoadsFreshRecordWithoutComplaint) {
    expect_fresh(p());
    // A missing file is the normal first start, so nothing is set aside and nothing logged.
    EXPECT_FALSE(Files::user_exists("profile.json.bad"));
    EXPECT_TRUE(profile_log().empty());
}

TEST_F(ProfileTest, UnusableFileLoadsFreshAndIsKeptAside) {
    // The last: nesting deep enough to overflow the stack of a recursive reader.
    const std::string cases[] = {"",
                                 "[1, 2, 3]",
                                 "{\"medals\": 5",
                                 "null",
                                 "\"profile\"",
                                 "{\"a\":1} trailing",
                                 "{\"medals\": " + std::string(100000, '[') + std::string(100000, ']') + "}"};
    // Valid JSON is not enough: a list, null or a string at the top is refused like cut-off text,
    // and so is a complete object with anything after it.
    for (const std::string& text : cases) {
        load_text(text);
        SCOPED_TRACE(text.substr(0, 40));
        expect_fresh(p());
        EXPECT_EQ(Files::read_user("profile.json.bad").value_or("<none>"), text);
        // The file is moved, not copied, so the next start finds no file and does not complain
        // again.
        EXPECT_FALSE(Files::user_exists("profile.json"));
        EXPECT_EQ(profile_log().size(), 1u);
    }
}

TEST_F(ProfileTest, RefusedFilesLoadFreshWithoutBeingReadAndAreKeptAside) {
    namespace fs = std::filesystem;
    const std::string file = _user.file("profile.json");
    struct Case {
        const char* name;
        std::function<void()> make;
        // The type the kept entry must have. A FIFO that is still a FIFO shows that the entry
        // itself was renamed and not read and written anew.
        fs::file_type kept;
    };
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a
    // loader that tried to read either would hang or run out of memory.
    const Case cases[] = {
        {"larger than the cap",
         [&] {
             // A profile that would load but for its size.
             std::string text = "{\"medals\": 5, \"pad\": \"" + std::string(Profile::MAX_FILE_BYTES, 'x') + "\"}";
             ASSERT_EQ(Files::write_user("profile.json", text), "");
         },
         fs::file_type::regular},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _services.reset();
        // Removing a link deletes the link and not its target, and removing a path that does not
        // exist is no error, so the first round needs no special case. The copy kept by the round
        // before must go too, or its type could be taken for this one's.
        fs::remove(file);
        fs::remove(_user.file("profile.json.bad"));
        c.make();
        start();
        expect_fresh(p());
        // symlink_status looks at the entry itself. A plain exists() would follow the link to
        // /dev/zero.
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_EQ(fs::symlink_status(_user.file("profile.json.bad")).type(), c.kept);
        // file_size is an error for a FIFO or a device, so only the regular file is measured.
        if (c.kept == fs::file_type::regular) {
            EXPECT_GT(fs::file_size(_user.file("profile.json.bad")), Profile::MAX_FILE_BYTES);
        }
        EXPECT_EQ(profile_log().size(), 1u);
        // Nothing is left to complain about at the next start.
        start();
        EXPECT_TRUE(profile_log().empty());
    }
}

TEST_F(ProfileTest, AHundredThousandKeysLoadWholeAndMigrate) {
    const int n = 100000;
    Json kills = Json::object();
    Json stars = Json::object();
    Json won = Json::array();
    for (int i = n - 1; i >= 0; --i) {
        std::string id = fmt("c%d", i);
        json::append(kills, "enemy_" + std::to_string(i), i);
        // Half the star tables under the legacy nightmare key, half under the current one.
        json::append(stars, i % 2 ? id + "#nm" : id, Json{{"1", 3}});
        won.push_back(id);
    }
    Json record = Json::object();
    // The tables are moved into the record to avoid copying a hundred thousand entries each.
    json::append(record, "kills", std::move(kills));
    json::append(record, "stars", std::move(stars));
    json::append(record, "nightmare_won", std::move(won));
    load_json(record);

    EXPECT_TRUE(profile_log().empty());
    EXPECT_EQ(p().data["kills"].size(), static_cast<size_t>(n));
    EXPECT_EQ(json::get_int(p().data["kills"], "enemy_4242", 0), 4242);
    EXPECT_EQ(p().data["stars"].size(), static_cast<size_t>(n));
    // Odd numbers were written under the legacy key and even ones under the current key, so 4243
    // must be found at tier 1 and 4242 at tier 0.
    EXPECT_EQ(p().tier_stars("c4243", 1), 3) << "a legacy table moved to the tier-1 key";
    EXPECT_EQ(p().tier_stars("c4242", 0), 3);
    // Each table holds a single night with 3 stars. A table lost or doubled by the migration would
    // change the sum.
    EXPECT_EQ(p().total_stars(), 3 * n);
    EXPECT_EQ(p().data["tier_won"].size(), static_cast<size_t>(n));
    EXPECT_EQ(p().max_tier_won("c77"), 1);
}

TEST_F(ProfileTest, NewerDamagedFileReplacesOlderKeptCopy) {
    load_text("{old damage");
    p().add_medals(7);
    // Puts a good file in place, while the copy kept from the first damage stays beside it until
    // the second load replaces it.
    ASSERT_TRUE(p().save());
    load_text("{new damage");
    EXPECT_EQ(Files::read_user("profile.json.bad").value_or(""), "{new damage");
}

TEST_F(ProfileTest, UnknownHeroFallsBackToStorm) {
    load_json({{"hero", "necromancer"}, {"heroes", {{"frost", 3}}}});
    EXPECT_EQ(p().hero(), "storm");
    // The file lists only frost, and the loader adds storm, so the hero it falls back to is
    // unlocked.
    EXPECT_EQ(p().hero_level("storm"), 1);
    EXPECT_EQ(p().hero_level("frost"), 3);
}

TEST_F(ProfileTest, LegacyNightmareWinsBecomeTierOneWins) {
    struct Case {
        Json tier_won;
        int expected;
    };
    // A legacy win counts as tier 1 but never lowers a better one, so 3 stays. With an empty or
    // wrongly typed table the result is 1.
    const Case cases[] = {{{{"blood_moon", 3}}, 3}, {Json::object(), 1}, {"wrong type", 1}};
    for (const Case& c : cases) {
        load_json({{"nightmare_won", {"blood_moon", 7, ""}}, {"tier_won", c.tier_won}});
        EXPECT_EQ(p().max_tier_won("blood_moon"), c.expected) << c.tier_won;
        EXPECT_FALSE(p().data.contains("nightmare_won"));
        // Only "blood_moon" becomes an entry; the number 7 and the empty string in the list are
        // skipped.
        EXPECT_EQ(p().data["tier_won"].size(), 1u);
    }
}

TEST_F(ProfileTest, LegacyNightmareStarsMoveToTierOneKey) {
    load_json({{"stars",
                {{"blood_moon#nm", {{"1", 3}, {"2", 1}}},
                 {"undead#nm", {{"4", 2}}},
                 {"undead#t1", {{"9", 3}}},
                 {"undead", {{"1", 1}}}}}});
    const Json& stars = p().data["stars"];
    EXPECT_FALSE(stars.contains("blood_moon#nm"));
    EXPECT_FALSE(stars.contains("undead#nm"));
    EXPECT_EQ(stars["blood_moon#t1"], Json({{"1", 3}, {"2", 1}}));
    // The moved table replaces a tier-1 table already there.
    EXPECT_EQ(stars["undead#t1"], Json({{"4", 2}}));
    EXPECT_EQ(p().tier_stars("undead", 0), 1);
    // 3 + 1 for blood_moon, 2 for the moved undead table and 1 for the normal one. The 3 stars of
    // the replaced table are gone.
    EXPECT_EQ(p().total_stars(), 7);
}

TEST_F(ProfileTest, MissingClaimsCountAsPaidButEmptyClaimsStayEmpty) {
    // A file without "ach_claimed" has its achievements taken as paid, so they cannot be claimed a
    // second time. An empty list, as in the second load, says that none was claimed, so both can
    // be.
    load_json({{"achievements", {"first_blood", "boss_1"}}});
    EXPECT_TRUE(p().achievement_claimed("first_blood"));
    EXPECT_TRUE(p().achievement_claimed("boss_1"));
    EXPECT_TRUE(p().achievements_claimable().empty());

    load_json({{"achievements", {"first_blood", "boss_1"}}, {"ach_claimed", Json::array()}});
    EXPECT_EQ(p().achievements_claimable(), (std::vector<std::string>{"first_blood", "boss_1"}));
}

TEST_F(ProfileTest, WrongTypedValuesFallBackAndGoodOnesStay) {
    load_text(fixture("damaged.json"));
    Profile& pr = p();
    // Bad: defaults.
    EXPECT_EQ(pr.data["stars"], Json::object());
    EXPECT_EQ(pr.data["heroes"], Json({{"storm", 1}}));
    EXPECT_EQ(pr.data["skins"], Json::array({"classic"}));
    EXPECT_EQ(pr.data["name"], "");
    EXPECT_EQ(pr.medals(), 0);
    EXPECT_EQ(pr.data["skin"], "auto");
    EXPECT_EQ(pr.hero(), "storm");
    EXPECT_EQ(pr.night_stars("blood_moon", 1), 0);
    EXPECT_EQ(pr.upgrade_level("start_gold"), 0);
    // Good: kept, reals read as whole numbers.
    EXPECT_EQ(pr.data["cmd_xp"], 150);
    EXPECT_EQ(pr.cmd_level(), 2);
    EXPECT_EQ(pr.data["renames"], 2);
    EXPECT_EQ(pr.stat("kills"), 40);
    EXPECT_EQ(pr.upgrade_level("core_hp"), 3);
    EXPECT_EQ(pr.upgrade_level("tower_range"), 6) << "levels above the maximum read as the maximum";
    EXPECT_EQ(pr.kills_of("enemy_ghoul"), 12);
    // Counts enemies with a usable kill entry, of which one is left after loading.
    EXPECT_EQ(pr.discovered_count(), 1);
    EXPECT_TRUE(pr.has_achievement("first_blood"));
    EXPECT_EQ(pr.max_tier_won("undead"), 2);
    EXPECT_EQ(pr.data["ann_seen"], Json::array({1, 2}));
    // Wrong values inside a readable object are replaced one by one. They do not make the whole
    // file damaged, so nothing is logged.
    EXPECT_TRUE(profile_log().empty());
}

TEST_F(ProfileTest, LoadSaveLoadKeepsEveryKeyAndValue) {
    load_text(fixture("full.json"));
    // Copied after loading, so it already holds the defaults, and before start() replaces the
    // record.
    Json first = p().data;
    ASSERT_TRUE(p().save());
    start();
    // The file is written with sorted keys, so the order may differ after loading while the
    // content may not.
    EXPECT_EQ(unordered(p().data), unordered(first));
    // Unknown and other parts' keys come through untouched.
    for (const char* key : {"checkin",
                            "quests",
                            "events",
                            "pass",
                            "wheel",
                            "shop",
                            "inv",
                            "equip",
                            "supply",
                            "frames",
                            "owned",
                            "charms",
                            "frame",
                            "ewallet",
                            "ewallet_v2",
                            "double_left",
                            "boss_seen_enemy_lich",
                            "ann_seen",
                            "future_feature",
                            "tower",
                            "tower_skins",
                            "avatar",
                            "notes"}) {
        EXPECT_TRUE(p().data.contains(key)) << key;
    }
    EXPECT_EQ(p().data["future_feature"], Json({{"nested", {1.5, "x", nullptr, {{"deep", true}}}}}));
}

TEST_F(ProfileTest, SavedFileIsTabIndentedWithSortedKeys) {
    p().data["zeta"] = 1;
    p().data["alpha"] = Json{{"b", 1}, {"a", 2}};
    ASSERT_TRUE(p().save());
    std::string text = Files::read_user("profile.json").value_or("");
    // Nested objects are sorted as well: "b" was put in first, but "a" is written first.
    EXPECT_NE(text.find("\n\t\"alpha\": {\n\t\t\"a\": 2,\n\t\t\"b\": 1\n\t}"), std::string::npos) << text;
    EXPECT_LT(text.find("\"achievements\""), text.find("\"zeta\""));
    // The record in memory keeps its own order.
    EXPECT_EQ(p().data.items().begin().key(), "stars");
}

TEST_F(ProfileTest, FailedSaveReportsFailureAndStillAnnouncesChange) {
    // A folder where the file should be makes the final rename fail, whoever runs the test.
    std::filesystem::create_directory(_user.file("profile.json"));
    int changes = 0;
    p().changed.connect([&] { ++changes; });
    p().add_medals(3);
    // Nothing is lost by the failure: the medals stay in memory, and the save that succeeds
    // further down writes them.
    EXPECT_FALSE(p().save());
    // The one change comes from save(); add_medals does not announce any.
    EXPECT_EQ(changes, 1);
    auto lines = profile_log();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("profile.json"), std::string::npos);

    // Works on the folder because it is empty.
    std::filesystem::remove(_user.file("profile.json"));
    EXPECT_TRUE(p().save());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(json::get_int(saved().value_or(Json()), "medals"), 3);
}

TEST_F(ProfileTest, AFailedSaveTellsThePlayerOnceWhileTheSavesKeepFailing) {
    std::vector<std::string> told;
    EventBus::get()->notice.connect([&](const std::string& text) { told.push_back(text); });
    std::filesystem::create_directory(_user.file("profile.json"));
    EXPECT_FALSE(p().save());
    EXPECT_FALSE(p().save());
    // Two failures in a row give one notice, so a full disk does not repeat the message at each
    // save.
    EXPECT_EQ(told, std::vector<std::string>{"Không lưu được hồ sơ! Hãy kiểm tra bộ nhớ của máy."});
    std::filesystem::remove(_user.file("profile.json"));
    // A save that succeeds ends the run of failures, so the next failure is told again.
    EXPECT_TRUE(p().save());
    // The successful save left a regular file there, which has to go before a folder can take its
    // name.
    std::filesystem::remove(_user.file("profile.json"));
    std::filesystem::create_directory(_user.file("profile.json"));
    EXPECT_FALSE(p().save());
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(ProfileTest, ResetDeletesTheFileAndSaveWritesTheFreshRecord) {
    p().add_medals(40);
    p().unlock_skin("modern");
    // Gives reset() a file to delete; without it the check below would pass for nothing.
    p().save();
    p().reset();
    // reset() deletes the file and does not write a new one; that is left to the next save.
    EXPECT_FALSE(Files::user_exists("profile.json"));
    expect_fresh(p());
    ASSERT_TRUE(p().save());
    start();
    expect_fresh(p());
}

TEST_F(ProfileTest, GetIsTheServicesInstance) {
    ASSERT_NE(Profile::get(), nullptr);
    _services.reset();
    // The global pointer must not outlive the services that own the profile, so it reads as null
    // once they are gone.
    EXPECT_EQ(Profile::get(), nullptr);
}

} // namespace
