/*
 * Drives the challenges page as a player would and checks its tower, endless and daily cards, the
 * saved runs behind them and the leaderboard popup. A test first puts records, saves and the clock
 * in place and then enters the page, which shows that state; after that it reads labels or taps
 * buttons and looks at the run, the save on disk and the scene transition. Rules that need no
 * page, such as milestones, chapters, countdown and board text, are called directly with tables of
 * cases.
 */
#include "menu/challenges.h"

#include "data/game_modes.h"
#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "loc/loc.h"
#include "menu/challenge_card.h"
#include "menu_fixture.h"
#include "services/live_ops.h"
#include "ui/red_dot.h"

namespace {

class ChallengesTest : public MenuTest {
public:
    // Leaves any earlier page first, so a test can call this again to see a page built from
    // changed saves or records. The root owns the page; the returned pointer is good until the
    // next leave() or enter().
    Challenges* enter() {
        leave();
        auto p = std::make_unique<Challenges>();
        page = p.get();
        root->add_child(std::move(p));
        frames(3);
        return page;
    }
    // The pointer is cleared before the frame runs, so no helper can reach a page that is already
    // queued for freeing.
    void leave() {
        if (page)
            page->free_later();
        page = nullptr;
        frame();
    }
    // Gives an empty string when there is no page, popup or title, so a comparison with the
    // expected title fails instead of dereferencing null.
    std::string popup_title() {
        ModalPopup* p = page ? page->popup() : nullptr;
        return p && p->title_label() ? p->title_label()->text : "";
    }
    Button* play_of(const char* name) { return find_named<Button>(page, name); }
    template <class T> static T* find_named(Node* under, const std::string& name) {
        for (T* c : all_of<T>(under))
            if (c->name == name)
                return c;
        return nullptr;
    }
    // ASSERT_NE returns from this helper alone, not from the test that called it. A missing button
    // is reported by name here and the test then runs on into its own checks.
    void tap_button(const char* name) {
        Button* b = play_of(name);
        ASSERT_NE(b, nullptr) << name;
        // The cards stand in a scrolling column: the button is brought into view first, as a finger would.
        page->_scroll->ensure_visible(b);
        frames(2);
        tap(centre(b));
        frames(2);
    }
    // A fresh run means night 1 at tier 0, already written to disk under its mode, with the change
    // to the city under way. A continued run would fail on the night.
    void expect_started(std::string_view mode) {
        EXPECT_EQ(run().campaign, mode);
        EXPECT_EQ(run().night, 1);
        EXPECT_EQ(run().tier, 0);
        EXPECT_FALSE(read_save(std::string(mode)).empty());
        EXPECT_TRUE(transition().busy());
        EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
    }

    Challenges* page = nullptr;
};

TEST_F(ChallengesTest, TheCardsRulesOfRecordsMilestonesAndCountdowns) {
    struct Milestone {
        int64_t best;
        int next;
    };
    // Milestones come every five floors and the next one lies strictly above the record: a best of
    // 5 gives 10, not 5 again.
    for (const Milestone& c : {Milestone{0, 5}, Milestone{5, 10}, Milestone{7, 10}, Milestone{10, 15}})
        EXPECT_EQ(Challenges::next_milestone(c.best), c.next) << c.best;
    struct Chapter {
        int64_t best;
        const char* chapter;
    };
    // A chapter spans ten nights and the count rounds up: nights 1 to 10 are chapter 1, 11 opens
    // chapter 2, and 25 falls in chapter 3. Only a record of 0 gives chapter 0.
    for (const Chapter& c : {Chapter{0, "0"}, Chapter{1, "1"}, Chapter{10, "1"}, Chapter{11, "2"}, Chapter{25, "3"}})
        EXPECT_EQ(Challenges::endless_chapter(c.best), c.chapter) << c.best;
    struct Clock {
        int64_t local;
        const char* left;
    };
    // A whole number of days since the epoch, so this is exactly local midnight and the offsets
    // below are times of day.
    const int64_t day = 20000 * 86400;
    // At midnight itself a full day is left, not zero. 3600 + 61 seconds is 01:01:01, which leaves
    // 22:58:59. The case of -1 is one second before the epoch's midnight: a plain remainder would
    // stay negative there and give more than 24 hours.
    for (const Clock& c : {Clock{day, "24:00:00"}, Clock{day + 86399, "00:00:01"}, Clock{day + 3600 + 61, "22:58:59"},
                           Clock{-1, "00:00:01"}})
        EXPECT_EQ(Challenges::until_midnight_at(c.local), c.left) << c.local;
}

TEST_F(ChallengesTest, AFirstVisitShowsNoRecordsAndOffersTodaysChallengeWithADot) {
    enter();
    ASSERT_NE(page->tower_card(), nullptr);
    EXPECT_NE(label_with(page->tower_card(), Loc::tf("Tầng %d", 5)), nullptr);
    EXPECT_NE(
        label_with(page->tower_card(), Loc::tf("Tầng %d: %s", 5, LiveOps::reward_text(GameModes::tower_reward(5)))),
        nullptr);
    EXPECT_EQ(play_of("TowerPlay")->text, "Bắt đầu leo tháp");
    EXPECT_NE(label_with(page->endless_card(), Loc::tf("%d đêm", 0)), nullptr);
    EXPECT_NE(label_with(page->endless_card(), "0"), nullptr);
    EXPECT_EQ(play_of("EndlessPlay")->text, "Bắt đầu Vô Tận");
    Button* daily = play_of("DailyPlay");
    EXPECT_EQ(daily->text, "Nhận thử thách");
    std::vector<RedDot*> dots = all_of<RedDot>(daily);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_TRUE(dots[0]->visible);
    // The daily card: its date, its source and its two odd rules.
    const std::string date = GameModes::today();
    // today() is a string of year, month and day without separators, so the pieces are cut out and
    // turned round: 20260914 would show as 14/09/2026.
    EXPECT_NE(label_with(page->daily_card(), date.substr(6, 2) + "/" + date.substr(4, 2) + "/" + date.substr(0, 4)),
              nullptr);
    for (const DailyMod* mod : GameModes::daily_mods(date))
        EXPECT_NE(label_with(page->daily_card(), Loc::t(mod->name)), nullptr) << mod->id;
}

TEST_F(ChallengesTest, RecordsSetTheMilestoneAndTheChapter) {
    // Both records are set before enter(). A tower best of 10 moves the goal to 15, and 25 endless
    // nights give chapter 3.
    profile().record_tower(10);
    profile().record_endless(25);
    enter();
    EXPECT_NE(label_with(page->tower_card(), Loc::tf("Tầng %d", 15)), nullptr);
    EXPECT_NE(label_with(page->endless_card(), Loc::tf("%d đêm", 25)), nullptr);
    EXPECT_NE(label_with(page->endless_card(), "3"), nullptr);
}

TEST_F(ChallengesTest, EachCardStartsAFreshRunOfItsModeAtTheBaseTier) {
    // Each mode gets a restarted game, so the run and the transition left by one button cannot
    // satisfy the checks of the next. The page goes first, before the game under it is restarted.
    for (const char* button : {"TowerPlay", "EndlessPlay", "DailyPlay"}) {
        leave();
        restart(DURING_EVENTS);
        enter();
        tap_button(button);
        const std::string mode = button[0] == 'T' ? "tower" : button[0] == 'E' ? "endless" : "daily";
        expect_started(mode);
    }
}

TEST_F(ChallengesTest, ASavedRunIsContinuedAndTheEndlessOneCanBeRestarted) {
    save_run("endless", 0, 12);
    save_run("tower", 0, 4);
    save_run("daily", 0, 3);
    // The run in memory belongs to another campaign, so the endless button passes below only if it
    // really loads the endless save and its night 12.
    run().set_campaign("blood_moon");
    run().new_game();
    enter();
    EXPECT_EQ(play_of("TowerPlay")->text, Loc::tf("Leo tiếp tầng %d", 4));
    EXPECT_EQ(play_of("DailyPlay")->text, Loc::tf("Tiếp tục đêm %d", 3));
    EXPECT_TRUE(all_of<RedDot>(play_of("DailyPlay")).empty());
    ASSERT_EQ(play_of("EndlessPlay")->text, Loc::tf("Tiếp tục đêm %d", 12));
    tap_button("EndlessPlay");
    EXPECT_EQ(run().campaign, "endless");
    EXPECT_EQ(run().night, 12);
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);

    restart(DURING_EVENTS);
    enter();
    // The tap by itself only asks. The saved night 12 is given up when the popup's own button is
    // pressed, and the run then begins at night 1.
    tap_button("EndlessRestart");
    ASSERT_EQ(popup_title(), "Chơi lại từ đầu?");
    press(page, "Xoá và chơi lại");
    expect_started("endless");
}

TEST_F(ChallengesTest, StaleDailiesAndLastWeeksTowerCountAsNoSave) {
    save_run("daily", 0, 3);
    save_run("tower", 0, 6);
    // A week and a day later: yesterday's daily and last week's floors.
    leave();
    // One day is enough to make the daily stale, but the tower save lasts for its week. Eight days
    // cross a week boundary whatever weekday the test starts on.
    restart(DURING_EVENTS + 8 * 86400);
    enter();
    EXPECT_EQ(play_of("DailyPlay")->text, "Nhận thử thách");
    EXPECT_EQ(play_of("TowerPlay")->text, "Bắt đầu leo tháp");
    EXPECT_TRUE(Challenges::current_save("tower").empty());
    // The same stale save has to be refused by the loader and by has_save too, not just by the
    // page, or the tower could be continued by another way in.
    run().set_campaign("tower");
    EXPECT_FALSE(run().load_game());
    EXPECT_FALSE(run().has_save("tower"));
    tap_button("DailyPlay");
    expect_started("daily");
    // The new save carries today's date, which must replace the one of the stale run.
    EXPECT_EQ(json::get_string(read_save("daily"), "daily_date", ""), GameModes::today());
}

TEST_F(ChallengesTest, ADoneDailyOffersAReplayWithoutTheDot) {
    profile().record_daily(GameModes::today());
    enter();
    EXPECT_NE(label_with(page->daily_card(), "✓ Đã hoàn thành hôm nay"), nullptr);
    EXPECT_EQ(play_of("DailyPlay")->text, "Chơi lại thử thách");
    EXPECT_TRUE(all_of<RedDot>(play_of("DailyPlay")).empty());
}

TEST_F(ChallengesTest, AnUnreadableSaveIsNeverReplacedWithoutAskingAndIsKeptAside) {
    save_run("endless", 0, 9);
    enter();
    ASSERT_EQ(play_of("EndlessPlay")->text, Loc::tf("Tiếp tục đêm %d", 9));
    const std::string file = run().save_file("endless");
    // The file is cut off in mid-object after the page was built, so the button still offers night
    // 9 and the damage is met only on the tap.
    Files::write_user(file, "{\"night\": 9,");
    tap_button("EndlessPlay");
    EXPECT_FALSE(transition().busy());
    ASSERT_EQ(popup_title(), "File lưu bị hỏng.");
    // The copy is made as soon as the damage is found, before the player has chosen anything.
    EXPECT_TRUE(Files::user_exists(file + ".bad"));
    press(page, "Đóng");
    // Closing the popup leaves the damaged file where it was, and it still counts as a save.
    EXPECT_TRUE(run().has_save("endless"));

    // Entered again, the start button asks as well.
    enter();
    tap_button("EndlessPlay");
    ASSERT_EQ(popup_title(), "File lưu bị hỏng.");
    press(page, "Chơi lại từ đầu");
    expect_started("endless");
    // The restart has overwritten the save itself by now; the copy with the old content must
    // outlive that.
    EXPECT_TRUE(Files::user_exists(file + ".bad"));
}

TEST_F(ChallengesTest, TheDailyCountdownTicksOnceASecond) {
    enter();
    Label* reset = page->reset_label();
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->text, Loc::tf("Làm mới sau %s", Challenges::_until_midnight()));
    const std::string before = reset->text;
    // An hour's jump changes the text far more than the second that passes by itself.
    ServerClock::get()->set_server_time(ServerClock::utc_now() + 3600);
    // At sixty frames a second this is a little over one second, enough for one tick.
    frames(70);
    EXPECT_NE(reset->text, before);
    // The last five characters, minutes and seconds, are left out, because the second can change
    // between the label's tick and this call. From a text ending in 13:20:05 the part up to "13:"
    // is compared.
    EXPECT_EQ(reset->text.substr(0, before.size() - 5),
              Loc::tf("Làm mới sau %s", Challenges::_until_midnight()).substr(0, before.size() - 5));
}

TEST_F(ChallengesTest, LeaderboardRepliesReadEveryFieldWithATypedDefault) {
    struct Case {
        const char* name;
        Json reply;
        std::string text;
    };
    const std::string me = Loc::tf("Bạn: hạng %d, tầng %d", 3, 12);
    // A wrong type falls back field by field. In the mistyped reply the number 1 in the list is
    // skipped without using up a rank, a numeric name shows as "?", a text score as 0, and the
    // array in "me" adds no line. An "ok" of the wrong type does not turn the reply into an error,
    // and a "top" that is no list reads as an empty one.
    const std::vector<Case> cases = {
        {"two entries",
         {{"ok", true}, {"top", {{{"name", "An"}, {"score", 40}}, {{"name", "Bình"}, {"score", 35}}}}},
         "1. An  ·  " + Loc::tf("Tầng %d", 40) + "\n2. Bình  ·  " + Loc::tf("Tầng %d", 35)},
        {"empty with me",
         {{"ok", true}, {"top", Json::array()}, {"me", {{"rank", 3}, {"score", 12}}}},
         "Chưa có ai, hãy là người đầu tiên!\n\n" + me},
        {"no connection", {{"ok", false}, {"error", "network"}}, "Không kết nối được máy chủ."},
        {"mistyped fields",
         {{"ok", "yes"}, {"top", {1, {{"name", 5}, {"score", "x"}}}}, {"me", Json::array({1})}},
         "1. ?  ·  " + Loc::tf("Tầng %d", 0)},
        {"top not a list", {{"ok", true}, {"top", "many"}}, "Chưa có ai, hãy là người đầu tiên!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Challenges::board_text(c.reply), c.text) << c.name;
}

TEST_F(ChallengesTest, OfflineTheLeaderboardSaysTheServerCannotBeReached) {
    // Offline the answer comes at once.
    enter();
    tap_button("TowerBoard");
    EXPECT_EQ(popup_title(), "Xếp hạng Tháp Vô Tận tuần này");
    EXPECT_NE(label_with(page->popup(), "Không kết nối được máy chủ."), nullptr);
}

} // namespace
