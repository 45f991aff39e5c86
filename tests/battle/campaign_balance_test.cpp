// The balance of every shipped campaign, played by korvelin-sim's full reference player: at the base tier the
// campaign is won within the hope a run has (a lost night fought again is allowed) at five seeds on a weekday and
// at one seed under a weekend rule, and none of its nights is won with no tower built; at the first tier above,
// with the profile that winning the base tier paid for, it is won at most of a few seeds. Each campaign prints one
// line per tier (difficulty, seeds won, replays, stars, hope left). The whole matrix (every weekend rule, tier 3,
// the simple player, the generated modes) and the order of difficulty, which the full player's stars cannot show
// (it measures each campaign's headroom, the hit points the full player could still beat), are tools/balance's
// report; this is the part that fits in a test run.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/json.h"

namespace {

// The base tier, where every campaign's difficulty rating is meant to hold.
constexpr int BALANCE_TIER = 0;
constexpr std::array<int, 5> BALANCE_SEEDS = {1, 2, 3, 4, 5};
// Tier 1 must be won at three of five seeds; the test plays three of them and wants two.
constexpr int HIGHER_TIER = 1;
constexpr std::array<int, 3> HIGHER_SEEDS = {1, 2, 3};
constexpr int HIGHER_WINS = 2;
// Saturdays of 2027, one per weekend rule (swift, tough, rich, horde, armored); each campaign plays the one of its
// place in the catalogue, so the sixteen campaigns cover every rule.
constexpr std::array<const char*, 5> WEEKEND_DATES = {"2027-01-09", "2027-01-16", "2027-01-23", "2027-01-30",
                                                      "2027-01-02"};
// korvelin-sim processes one campaign's check runs at once; the campaigns themselves run side by side as tests.
constexpr size_t RUNS_AT_ONCE = 3;

// The night records of one korvelin-sim run.
std::vector<Json> read_nights(FILE* pipe) {
    std::vector<Json> out;
    std::array<char, 4096> buf{};
    std::string line;
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            if (auto j = json::parse(line)) {
                out.push_back(*j);
            }
            line.clear();
        }
    }
    return out;
}

// Runs korvelin-sim once per argument line, a few at a time, and gives their night records in the same order.
std::vector<std::vector<Json>> run_all(const std::vector<std::string>& args) {
    std::vector<std::vector<Json>> out(args.size());
    std::deque<std::pair<size_t, FILE*>> running;
    size_t next = 0;
    while (next < args.size() || !running.empty()) {
        while (next < args.size() && running.size() < RUNS_AT_ONCE) {
            std::string command = std::string(KV_BINARY_DIR) + "/korvelin-sim " + args[next] + " 2>/dev/null";
            running.emplace_back(next, popen(command.c_str(), "r"));
            next += 1;
        }
        auto [index, pipe] = running.front();
        running.pop_front();
        if (pipe) {
            out[index] = read_nights(pipe);
            pclose(pipe);
        }
    }
    return out;
}

Json campaign_file(const std::string& id) {
    auto text = Files::read_file(fmt("%s/data/campaigns/%s.json", KV_CONTENT_DIR, id));
    auto record = text ? json::parse(*text) : std::nullopt;
    return record && record->is_object() ? *record : Json::object();
}

// One full run's outcome, as the balance lines print it.
struct RunOutcome {
    bool victory = false;
    int64_t replays = 0;
    int stars = 0;
    int64_t hope = 0;
    // Night by night: "1W 2W 3L 3W ...".
    std::string trail;
};

RunOutcome outcome_of(const std::vector<Json>& nights, int count) {
    RunOutcome o;
    int won = 0;
    for (const Json& n : nights) {
        bool night_won = json::get_bool(n, "won");
        o.trail += fmt(" %d%s", json::get_int(n, "night"), night_won ? "W" : "L");
        won += night_won ? 1 : 0;
        o.stars += night_won ? json::get_int32(n, "stars") : 0;
    }
    if (!nights.empty()) {
        o.victory = json::get_int(nights.back(), "night") == count && json::get_bool(nights.back(), "won");
        o.hope = json::get_int(nights.back(), "hope");
    }
    o.replays = static_cast<int64_t>(nights.size()) - won;
    return o;
}

class CampaignBalance : public ::testing::TestWithParam<std::string> {};

TEST_P(CampaignBalance, TheFullPlayerWinsAtEverySeedAndWeekendAndNoNightIsWonWithoutTowers) {
    const std::string& id = GetParam();
    const Json record = campaign_file(id);
    const int count = static_cast<int>(json::get_array(record, "nights").size());
    ASSERT_GT(count, 0) << id << " has no nights";
    size_t place = 0;
    while (place < ItemDB::CAMPAIGN_IDS.size() && ItemDB::CAMPAIGN_IDS[place] != id) {
        ++place;
    }
    const char* weekend = WEEKEND_DATES[place % WEEKEND_DATES.size()];

    // The runs: every seed on the simulator's weekday, one under the weekend rule, then each night with no tower.
    std::vector<std::string> args;
    std::vector<std::string> names;
    for (int seed : BALANCE_SEEDS) {
        args.push_back(
            fmt("--campaign %s --tier %d --seed %d --nights %d --auto --player full", id, BALANCE_TIER, seed, count));
        names.push_back(fmt("seed %d", seed));
    }
    args.push_back(fmt("--campaign %s --tier %d --seed %d --nights %d --auto --player full --date %s", id, BALANCE_TIER,
                       BALANCE_SEEDS[0], count, weekend));
    names.push_back(fmt("weekend of %s", weekend));
    const size_t full_runs = args.size();
    for (int night = 1; night <= count; ++night) {
        args.push_back(fmt("--campaign %s --tier %d --seed %d --night %d", id, BALANCE_TIER, BALANCE_SEEDS[0], night));
    }
    std::vector<std::vector<Json>> played = run_all(args);

    int seeds_won = 0;
    std::string replays;
    std::string stars;
    std::string hope;
    for (size_t r = 0; r < full_runs; ++r) {
        ASSERT_FALSE(played[r].empty()) << id << " " << names[r];
        const RunOutcome o = outcome_of(played[r], count);
        seeds_won += o.victory ? 1 : 0;
        replays += fmt(" %d", o.replays);
        stars += fmt(" %d", static_cast<int64_t>(o.stars));
        hope += fmt(" %d", o.hope);
        EXPECT_TRUE(o.victory) << id << " " << names[r] << ": the run ended before its last night:" << o.trail;
    }
    std::cout << fmt("balance %-15s difficulty %d, %d/%d runs won, replays%s, stars%s, hope left%s", id,
                     json::get_int(record, "difficulty", 2), seeds_won, static_cast<int64_t>(full_runs), replays, stars,
                     hope)
              << std::endl;

    // Without a tower the core must fall on every night, or the night pays its rewards for nothing.
    for (int night = 1; night <= count; ++night) {
        const std::vector<Json>& nights = played[full_runs + static_cast<size_t>(night - 1)];
        ASSERT_EQ(nights.size(), 1u) << id << " night " << night;
        EXPECT_FALSE(json::get_bool(nights[0], "won")) << id << " night " << night << " is won with no tower built";
    }
}

TEST_P(CampaignBalance, TierOneIsWonAtMostSeedsWithTheProfileTheBaseTierPaysFor) {
    const std::string& id = GetParam();
    const Json record = campaign_file(id);
    const int count = static_cast<int>(json::get_array(record, "nights").size());
    ASSERT_GT(count, 0) << id << " has no nights";

    // Each run first wins the base tier (printing nothing) and spends its medals, as a player opening tier 1 has.
    std::vector<std::string> args;
    for (int seed : HIGHER_SEEDS) {
        args.push_back(
            fmt("--campaign %s --tier %d --seed %d --nights %d --auto --player full", id, HIGHER_TIER, seed, count));
    }
    std::vector<std::vector<Json>> played = run_all(args);

    int seeds_won = 0;
    std::string replays;
    std::string stars;
    std::string hope;
    std::string trails;
    for (size_t r = 0; r < played.size(); ++r) {
        ASSERT_FALSE(played[r].empty()) << id << " seed " << HIGHER_SEEDS[r];
        const RunOutcome o = outcome_of(played[r], count);
        seeds_won += o.victory ? 1 : 0;
        replays += fmt(" %d", o.replays);
        stars += fmt(" %d", static_cast<int64_t>(o.stars));
        hope += fmt(" %d", o.hope);
        trails += fmt("\n  seed %d:%s", static_cast<int64_t>(HIGHER_SEEDS[r]), o.trail);
    }
    std::cout << fmt("balance %-15s difficulty %d, tier %d: %d/%d runs won, replays%s, stars%s, hope left%s", id,
                     json::get_int(record, "difficulty", 2), static_cast<int64_t>(HIGHER_TIER), seeds_won,
                     static_cast<int64_t>(played.size()), replays, stars, hope)
              << std::endl;
    EXPECT_GE(seeds_won, HIGHER_WINS) << id << " at tier " << HIGHER_TIER << " is won at too few seeds:" << trails;
}

INSTANTIATE_TEST_SUITE_P(Campaigns, CampaignBalance, ::testing::ValuesIn(ItemDB::CAMPAIGN_IDS),
                         [](const auto& info) { return info.param; });

} // namespace
