// Daily and weekly quests: the seeded draw, progress from the draw, claims and the day's redraw.

#include <set>

#include "services/live_ops_fixture.h"

namespace {

// Keeps the order of the list, so two equal results mean the same quests in the same places.
std::vector<std::string> quest_ids(const Json& list) {
    std::vector<std::string> out;
    for (const Json& q : list) {
        out.push_back(json::get_string(q, "id"));
    }
    return out;
}

// Four quest records of one day, d_kills first, as a stored quests record.
Json quests_of_day(int64_t day, int64_t kills_base) {
    Json daily = Json::array();
    daily.push_back({{"id", "d_kills"}, {"base", kills_base}, {"claimed", false}});
    // With a base of 0 and a fresh profile these three stay unfinished, which lets a test claim
    // d_kills alone.
    for (const char* id : {"d_nights", "d_boss", "d_cards"}) {
        daily.push_back({{"id", id}, {"base", 0}, {"claimed", false}});
    }
    // There is no "week" or weekly list here; a test that asks for weekly quests gets them drawn.
    return Json{{"day", day}, {"daily", daily}};
}

TEST_F(LiveOpsTest, DrawsFourDistinctQuestsOfEachPool) {
    struct Case {
        Json list;
        const std::array<QuestDef, 8>* pool;
    };
    // Both draws happen while this table is filled, so the day and week checked at the end are
    // already stored.
    const Case cases[] = {{LiveOps::daily_quests(), &LiveOps::DAILY_POOL},
                          {LiveOps::weekly_quests(), &LiveOps::WEEKLY_POOL}};
    for (const Case& c : cases) {
        std::vector<std::string> ids = quest_ids(c.list);
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 4u);
        for (const Json& q : c.list) {
            std::string id = json::get_string(q, "id");
            EXPECT_TRUE(std::any_of(c.pool->begin(), c.pool->end(), [&](const QuestDef& d) { return d.id == id; }))
                << id;
            EXPECT_EQ(q["claimed"], false);
            // The base is the counter's value at the draw, 0 on a fresh profile.
            EXPECT_EQ(q["base"], 0);
        }
    }
    EXPECT_EQ(d()["quests"]["day"], MONDAY);
    EXPECT_EQ(d()["quests"]["week"], WEEK);
}

// The draw depends on the date and not on stored state, so losing the record cannot be used to get
// other quests.
TEST_F(LiveOpsTest, SameDayDrawsTheSameQuestsEvenAfterAReset) {
    std::vector<std::string> monday = quest_ids(LiveOps::daily_quests());
    std::vector<std::string> week = quest_ids(LiveOps::weekly_quests());
    // Drops the stored lists, so the next calls really draw again instead of reading them back.
    p().reset();
    EXPECT_EQ(quest_ids(LiveOps::daily_quests()), monday);
    EXPECT_EQ(quest_ids(LiveOps::weekly_quests()), week);

    // Seven days do not all draw the same list, and within the week the weekly list stays.
    std::set<std::vector<std::string>> lists;
    for (int64_t i = 0; i < 7; ++i) {
        set_day(MONDAY + i);
        lists.insert(quest_ids(LiveOps::daily_quests()));
        EXPECT_EQ(quest_ids(LiveOps::weekly_quests()), week);
    }
    // More than one list is all that can be asked, since two days may draw alike.
    EXPECT_GT(lists.size(), 1u);
    set_day(MONDAY);
    EXPECT_EQ(quest_ids(LiveOps::daily_quests()), monday);
}

// Progress is the counter minus the base, held between 0 and the target.
TEST_F(LiveOpsTest, ProgressCountsFromTheDrawAndStopsAtTheTarget) {
    p().data["stats"]["kills"] = 900;
    d()["quests"] = quests_of_day(MONDAY, 900);
    // A copy is enough: the base comes from this record, while the counter is read from the
    // profile at each call.
    Json q = LiveOps::daily_quests()[0];
    ASSERT_EQ(q["id"], "d_kills");
    EXPECT_EQ(LiveOps::quest_text("d_kills"), "Hạ 150 quái");
    EXPECT_EQ(LiveOps::quest_target(q), 150);
    struct Step {
        int64_t kills;
        int64_t progress;
        bool done;
    };
    // With a base of 900, 1049 gives 149 and 1050 completes the 150. 5000 would give 4100 and is
    // cut to 150; a counter that fell to 10 gives 0 and not −890.
    for (const Step& s : {Step{900, 0, false}, Step{1049, 149, false}, Step{1050, 150, true}, Step{5000, 150, true},
                          Step{10, 0, false}}) {
        p().data["stats"]["kills"] = s.kills;
        EXPECT_EQ(LiveOps::quest_progress(q), s.progress) << s.kills;
        EXPECT_EQ(LiveOps::quest_done(q), s.done) << s.kills;
    }
    // A record without a base counts from now, one of an unknown id never completes.
    p().data["stats"]["kills"] = 5000;
    EXPECT_EQ(LiveOps::quest_progress(Json{{"id", "d_kills"}}), 0);
    EXPECT_FALSE(LiveOps::quest_done(Json{{"id", "d_gone"}, {"base", 0}}));
    EXPECT_EQ(LiveOps::quest_def("w_tier")->target, 1);
    // Event quests are not in these pools; they are looked up with equest_def, and this lookup
    // answers null.
    EXPECT_EQ(LiveOps::quest_def("eq_win"), nullptr);
}

TEST_F(LiveOpsTest, DoneQuestPaysItsPassXpOnce) {
    d()["quests"] = quests_of_day(MONDAY, 0);
    p().data["stats"]["kills"] = 150;
    Json list = LiveOps::daily_quests();
    // A reference into the list, because claim_quest sets "claimed" in the record it is handed as
    // well as in the stored one.
    Json& q = list[0];
    // The second quest, d_nights, has no progress yet, so the claim is refused.
    EXPECT_FALSE(LiveOps::claim_quest(list[1], false));
    EXPECT_TRUE(LiveOps::claim_quest(q, false));
    EXPECT_EQ(q["claimed"], true);
    EXPECT_FALSE(LiveOps::claim_quest(q, false));
    // Read again from the store, this copy already carries the claimed mark, so a second visit
    // cannot be paid either.
    Json again = LiveOps::daily_quests()[0];
    EXPECT_FALSE(LiveOps::claim_quest(again, false));
    EXPECT_EQ(LiveOps::pass_xp(), LiveOps::DAILY_REWARD);
    EXPECT_EQ(LiveOps::take_receipt(), (Json{{"xp", 150}}));
    EXPECT_EQ(LiveOps::daily_quests()[0]["claimed"], true);
    EXPECT_EQ((*saved())["quests"]["daily"][0]["claimed"], true);
    // Not in the weekly list.
    EXPECT_FALSE(LiveOps::claim_quest(q, true));
}

TEST_F(LiveOpsTest, WeeklyQuestPaysFiveHundred) {
    Json list = LiveOps::weekly_quests();
    const QuestDef* def = LiveOps::quest_def(json::get_string(list[0], "id"));
    ASSERT_NE(def, nullptr);
    // The list was drawn above with the counter as its base, so adding exactly the target
    // completes the quest. Adding it before the draw would only raise the base.
    p().stat_add(def->metric, def->target);
    EXPECT_TRUE(LiveOps::claim_quest(list[0], true));
    EXPECT_EQ(LiveOps::pass_xp(), LiveOps::WEEKLY_REWARD);
}

TEST_F(LiveOpsTest, NewDayDropsYesterdaysQuestsAndTakesFreshBases) {
    d()["quests"] = quests_of_day(MONDAY, 0);
    p().data["stats"]["kills"] = 400;
    Json monday = LiveOps::daily_quests();
    ASSERT_TRUE(LiveOps::quest_done(monday[0]));
    // One second past midnight of the next day, the earliest the old list can be out of date.
    set_time(at(MONDAY + 1, 0) + 1);
    Json tuesday = LiveOps::daily_quests();
    ASSERT_EQ(tuesday.size(), 4u);
    EXPECT_EQ(d()["quests"]["day"], MONDAY + 1);
    for (const Json& q : tuesday) {
        EXPECT_EQ(q["claimed"], false);
        EXPECT_FALSE(LiveOps::quest_done(q));
        // Tuesday's draw need not contain d_kills, so its base is checked only when it does. The
        // 400 kills of Monday then count for nothing.
        if (q["id"] == "d_kills") {
            EXPECT_EQ(q["base"], 400);
        }
    }
    // Yesterday's done quest no longer pays once the list was drawn again.
    EXPECT_FALSE(LiveOps::claim_quest(monday[0], false));
    // Going back a day draws again too.
    set_day(MONDAY);
    // Moving the clock alone changes nothing stored; the record is still Tuesday's until something
    // refreshes it.
    EXPECT_EQ(d()["quests"]["day"], MONDAY + 1);
    LiveOps::refresh_quests();
    // Any other day causes a redraw, an earlier one too, unlike the pass, which keeps a later
    // season.
    EXPECT_EQ(d()["quests"]["day"], MONDAY);
}

TEST_F(LiveOpsTest, DamagedQuestListsAreDrawnAgain) {
    // In turn: a list of the wrong type, an empty one, four entries that are not quest records,
    // and a day that is not a number with no list at all. None has a weekly list, so both kinds
    // must be drawn.
    const Json damaged[] = {
        Json{{"day", MONDAY}, {"daily", "x"}},
        Json{{"day", MONDAY}, {"daily", Json::array()}},
        Json{{"day", MONDAY}, {"daily", {1, 2, 3, 4}}},
        Json{{"day", "today"}},
    };
    for (const Json& q : damaged) {
        d()["quests"] = q;
        EXPECT_EQ(LiveOps::daily_quests().size(), LiveOps::DAILY_COUNT) << q.dump();
        EXPECT_EQ(LiveOps::weekly_quests().size(), LiveOps::WEEKLY_COUNT) << q.dump();
    }
}

} // namespace
