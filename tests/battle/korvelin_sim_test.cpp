// korvelin-sim as a program: a fixture night played headless to its end, the same output for the same seed, the
// first campaign played to its end on the real content, and a bad command line.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/temp_dir.h"

namespace {

// Runs the korvelin-sim program through the shell and judges it from outside, by its exit status
// and the JSON lines it prints. sim() gathers one run into a SimRun: the parsed nights for field
// checks and the raw text for comparing two runs. Comparisons go through without_wall_time(),
// since the time a run takes differs between equal runs. Tests about progress between tiers also
// read the profile that a run leaves in its data folder.
struct SimRun {
    int status = -1;
    std::vector<Json> nights;
    std::string text;
};

// The arguments are pasted into a shell command, so spaces separate them. The program's error
// output is dropped, and the failure messages can show only what it printed on standard output.
SimRun sim(const std::string& args) {
    std::string command = std::string(KV_BINARY_DIR) + "/korvelin-sim " + args + " 2>/dev/null";
    SimRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::array<char, 4096> buf{};
    std::string line;
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) {
        // fgets hands over at most 4095 characters at a time, so a longer line arrives in pieces
        // and is joined here until its newline comes.
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            run.text += line;
            // A line that is no JSON stays in the text but adds no night, so the size of nights
            // counts parsed lines only.
            if (auto j = json::parse(line)) {
                run.nights.push_back(*j);
            }
            line.clear();
        }
    }
    int raw = pclose(pipe);
    // pclose gives a wait status, not the exit code, which has to be unpacked. A shell that did
    // not exit normally leaves -1, the same value as a pipe that never opened.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The output without the one field that measures the machine, not the game.
std::string without_wall_time(const std::string& text) {
    // The pattern takes the comma after the number too, so the field must not be the last of its
    // object: "wall_ms":12.5, vanishes whole.
    return std::regex_replace(text, std::regex("\"wall_ms\":[0-9.e+-]+,"), "");
}

const std::string FIXTURE = std::string("--content ") + KV_FIXTURES_DIR + "/battle/content";

TEST(KorvelinSimTest, AFixtureNightPlaysToItsEndAndTheSameSeedPrintsTheSame) {
    SimRun a = sim("--campaign blood_moon --auto --seed 11 " + FIXTURE);
    SimRun b = sim("--campaign blood_moon --auto --seed 11 " + FIXTURE);
    ASSERT_EQ(a.status, 0) << a.text;
    ASSERT_EQ(a.nights.size(), 1u) << a.text;
    const Json& n = a.nights[0];
    for (const char* key : {"campaign", "night", "won", "stars", "core_hp", "core_max_hp", "kills", "leaks", "gold",
                            "essence", "scrap", "towers_built", "sim_seconds", "wall_ms", "steps"}) {
        EXPECT_TRUE(n.contains(key)) << key;
    }
    EXPECT_EQ(json::get_int(n, "night"), 1);
    EXPECT_GT(json::get_int(n, "towers_built"), 0);
    EXPECT_GT(json::get_int(n, "kills"), 0);
    EXPECT_EQ(without_wall_time(a.text), without_wall_time(b.text));
}

// Without --auto nobody builds during the night. Towers placed by --build are not counted in
// towers_built, hence the 0, while the kills show that they stand and fight. The third part of a
// build entry may be left out.
TEST(KorvelinSimTest, TheBuildOptionStandsTowersAtTheStartAtTheGivenSpeed) {
    SimRun r = sim("--campaign blood_moon --build 7:tower_sniper:3,0:tower_archer --speed 3 --fps 30 " + FIXTURE);
    ASSERT_EQ(r.status, 0) << r.text;
    ASSERT_EQ(r.nights.size(), 1u);
    const Json& n = r.nights[0];
    EXPECT_EQ(json::get_int(n, "towers_built"), 0);
    EXPECT_GT(json::get_int(n, "kills"), 0);
    // Each step is 1/30 × 3 = 0.1 s of battle time.
    EXPECT_NEAR(json::get_number(n, "sim_seconds"), 0.1 * json::get_number(n, "steps"), 1e-6);
}

TEST(KorvelinSimTest, TheFirstCampaignIsPlayedToItsEndOnTheRealContent) {
    SimRun r = sim("--campaign blood_moon --nights 10 --auto");
    ASSERT_EQ(r.status, 0) << r.text;
    ASSERT_GE(r.nights.size(), 10u) << r.text;
    const Json& last = r.nights.back();
    int lost = 0;
    for (const Json& n : r.nights) {
        lost += json::get_bool(n, "won") ? 0 : 1;
    }
    // Either the tenth night is won (the campaign is won) or the hope ran out, three nights lost at tier 0.
    bool victory = json::get_int(last, "night") == 10 && json::get_bool(last, "won");
    EXPECT_TRUE(victory || lost == 3) << r.text;
}

TEST(KorvelinSimTest, TheDateSetsTheWeekendRuleAndTheGeneratedModes) {
    struct Case {
        const char* date;
        const char* weekend;
    };
    // 2027-01-06 is a Wednesday; the Saturdays after it play the rules in turn.
    for (const Case& c : {Case{"2027-01-06", ""}, Case{"2027-01-09", "swift"}, Case{"2027-01-16", "tough"}}) {
        SimRun r = sim(std::string("--campaign blood_moon --auto --date ") + c.date + " " + FIXTURE);
        ASSERT_EQ(r.status, 0) << c.date << r.text;
        ASSERT_EQ(r.nights.size(), 1u) << c.date;
        EXPECT_EQ(json::get_string(r.nights[0], "weekend"), c.weekend) << c.date;
    }
    // The daily challenge of the date is played, the same on every call.
    SimRun a = sim("--campaign daily --auto --player full --date 2027-01-04");
    // Neither run is given a seed, so equal output means that the date alone settles the challenge
    // and the course of its night.
    SimRun b = sim("--campaign daily --auto --player full --date 2027-01-04");
    ASSERT_EQ(a.status, 0) << a.text;
    ASSERT_EQ(a.nights.size(), 1u);
    EXPECT_EQ(json::get_string(a.nights[0], "campaign"), "daily");
    EXPECT_GT(json::get_int(a.nights[0], "kills"), 0);
    EXPECT_EQ(without_wall_time(a.text), without_wall_time(b.text));
}

TEST(KorvelinSimTest, TheFullPlayerWinsAFixtureNightTheSameWayEveryTime) {
    SimRun a = sim("--campaign blood_moon --auto --player full --seed 5 " + FIXTURE);
    SimRun b = sim("--campaign blood_moon --auto --player full --seed 5 " + FIXTURE);
    ASSERT_EQ(a.status, 0) << a.text;
    ASSERT_EQ(a.nights.size(), 1u) << a.text;
    EXPECT_TRUE(json::get_bool(a.nights[0], "won")) << a.text;
    EXPECT_GT(json::get_int(a.nights[0], "towers_built"), 0);
    EXPECT_EQ(without_wall_time(a.text), without_wall_time(b.text));
}

// A missing file, broken JSON and a record that is no object all come back as an empty object, so
// the caller's checks fail with a message instead of reading through an empty optional.
Json saved_profile(const TempDir& dir) {
    auto text = Files::read_file(dir.file("profile.json"));
    auto record = text ? json::parse(*text) : std::nullopt;
    return record && record->is_object() ? *record : Json::object();
}

// Adds up the levels of all upgrades: levels 2 and 1 give 3.
int upgrade_levels(const Json& profile) {
    int sum = 0;
    const Json& upgrades = json::get_object(profile, "upgrades");
    for (auto it = upgrades.begin(); it != upgrades.end(); ++it) {
        sum += json::to_int32(it.value());
    }
    return sum;
}

TEST(KorvelinSimTest, AHigherTierIsPlayedWithTheUpgradesThatWinningTheTiersBelowPaidFor) {
    // The tier-0 run comes first and prints nothing; its medals go to the sanctum before the tier-1 night.
    TempDir earned("korvelin_sim_test");
    SimRun r =
        sim("--campaign blood_moon --tier 1 --auto --player full --seed 5 --data " + earned.path() + " " + FIXTURE);
    ASSERT_EQ(r.status, 0) << r.text;
    ASSERT_EQ(r.nights.size(), 1u) << r.text;
    EXPECT_EQ(json::get_int(r.nights[0], "night"), 1);
    const Json profile = saved_profile(earned);
    EXPECT_FALSE(json::get_object(json::get_object(profile, "stars"), "blood_moon").empty())
        << json::dump_compact(profile);
    EXPECT_GT(upgrade_levels(profile), 0) << json::dump_compact(profile);

    // A folder of its own keeps this run away from the profile that the first one has just saved.
    TempDir fresh("korvelin_sim_test");
    SimRun f = sim("--campaign blood_moon --tier 1 --auto --player full --seed 5 --fresh-profile --data " +
                   fresh.path() + " " + FIXTURE);
    ASSERT_EQ(f.status, 0) << f.text;
    ASSERT_EQ(f.nights.size(), 1u) << f.text;
    EXPECT_EQ(upgrade_levels(saved_profile(fresh)), 0);
}

// Each line breaks one rule, such as a missing value, a number out of range, options that exclude
// each other or a date that is not on the calendar. Status 2 tells a refusal from a played run (0)
// and from a program that did not start (-1).
TEST(KorvelinSimTest, ABadCommandLineIsRefused) {
    for (const char* args :
         {"", "--campaign", "--campaign blood_moon --speed 4", "--campaign blood_moon --fps 5",
          "--campaign blood_moon --night 2 --nights 3", "--campaign nowhere",
          "--campaign blood_moon --build 1:tower_archer:7", "--campaign blood_moon --frobnicate",
          "--campaign blood_moon --player clever", "--campaign blood_moon --date 2027-02-30",
          "--campaign blood_moon --date 2027-1-9", "--campaign blood_moon --date 2027-01-09T10:00:00"}) {
        EXPECT_EQ(sim(args).status, 2) << args;
    }
}

} // namespace
