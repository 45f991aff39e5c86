/*
 * Drives the battle pass page the way a player does: experience, medals and finished quests are
 * put into the profile, the page is entered, controls are found by node name and tapped, and then
 * both the labels and the LiveOps and profile state are checked. Much of the page is built anew
 * after a claim or purchase, so tests look controls up again instead of keeping old pointers.
 * Popups are read through the page and count as gone once they start closing. The first and last
 * groups need no page: they check the reward pictures, the short reward texts and the slider's
 * arithmetic directly.
 */
#include "menu/pass_screen.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/input_event.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu_fixture.h"
#include "services/live_ops.h"
#include "ui/charm_icon.h"
#include "ui/hero_portrait.h"
#include "ui/medal_icon.h"
#include "ui/skin_preview.h"

namespace {

class PassRewardTest : public MenuTest {};

// When a reward holds several things, medals take the picture over charms. For a skin, the height
// asked for and the width allowed decide between one tower and three.
TEST_F(PassRewardTest, RewardVisualPicturesSkinSetsByTheRoomGiven) {
    EXPECT_NE(dynamic_cast<CharmIcon*>(PassScreen::reward_visual({{"charms", 20}}, 64).get()), nullptr);
    EXPECT_NE(dynamic_cast<MedalIcon*>(PassScreen::reward_visual({{"medals", 5}, {"charms", 7}}, 64).get()), nullptr);
    EXPECT_NE(dynamic_cast<HeroPortrait*>(PassScreen::reward_visual({{"item", "frame_void"}}, 64, 94).get()), nullptr);

    // Three towers take 1.7 times their height in width. At height 50 that is 85, which fits in
    // 94; at 78 it is 132.6, which does not, so a single square of 78 is drawn. A width of 0 sets
    // no limit, and a width of 60 shrinks the single tower to 60 by 60.
    struct Case {
        double s;
        double max_w;
        bool single;
        Vec2 size;
    };
    // Without a painted card: one tower when three would not fit, else the three towers.
    const Case cases[] = {
        {78, 94, true, {78, 78}}, {50, 94, false, {85, 50}}, {78, 0, false, {132.6, 78}}, {78, 60, true, {60, 60}}};
    for (const Case& c : cases) {
        std::unique_ptr<Control> v = PassScreen::reward_visual({{"item", "skin_blood"}}, c.s, c.max_w);
        auto* p = dynamic_cast<SkinPreview*>(v.get());
        ASSERT_NE(p, nullptr) << c.s << " " << c.max_w;
        // The preview takes the skin's bare name, without the "skin_" prefix of the item id.
        EXPECT_EQ(p->skin, "blood");
        EXPECT_EQ(p->single, c.single) << c.s << " " << c.max_w;
        EXPECT_NEAR(p->custom_minimum_size.x, c.size.x, 1e-9);
        EXPECT_NEAR(p->custom_minimum_size.y, c.size.y, 1e-9);
        // The picture must let the mouse through, or it would take the taps meant for the control
        // it lies on.
        EXPECT_EQ(p->mouse_filter, MouseFilter::Ignore);
    }
}

// An item is named first, with any medals on a line below it. Without an item only one amount is
// shown, medals before charms, and an empty reward reads as zero.
TEST_F(PassRewardTest, ShortTextNamesItemsAndCountsCurrencies) {
    EXPECT_EQ(PassScreen::short_text({{"item", "frame_gold"}, {"medals", 50}}),
              LiveOps::item_name("frame_gold") + "\n" + Loc::tf("+%d Huân Chương", 50));
    EXPECT_EQ(PassScreen::short_text({{"item", "skin_blood"}}), LiveOps::item_name("skin_blood"));
    EXPECT_EQ(PassScreen::short_text({{"medals", 15}, {"charms", 40}}), "×15");
    EXPECT_EQ(PassScreen::short_text({{"charms", 21}}), "×21");
    EXPECT_EQ(PassScreen::short_text(Json::object()), "×0");
    // The amounts stay plain numbers in English too.
    Loc::set_lang("en");
    EXPECT_EQ(PassScreen::short_text({{"charms", 21}}), "×21");
    // The language is shared by the whole process, so it is put back for the tests that compare
    // Vietnamese texts. The checks above do not stop the test on failure, so this line is still
    // reached.
    Loc::set_lang("vi");
}

} // namespace

namespace {

class PassScreenTest : public MenuTest {
protected:
    // Chooses the tab before the page is built and frees any page entered earlier. Lookups go
    // through the new page from then on, so controls of the old one with the same names are not
    // found.
    PassScreen* enter(int tab = 0) {
        if (screen)
            screen->free_later();
        run().menu.pass_tab = tab;
        auto s = std::make_unique<PassScreen>();
        screen = s.get();
        root->add_child(std::move(s));
        frames(4);
        return screen;
    }
    // Returns the first visible match below the page, in tree order, or null. Hidden controls are
    // skipped, so a null also proves that something is not on show.
    template <class T> T* named(const std::string& name) {
        for (T* c : all_of<T>(screen))
            if (c->name == name && c->is_visible_in_tree())
                return c;
        return nullptr;
    }
    // Brings a control of the page into view and taps it.
    void tap_on(Control* c) {
        ASSERT_NE(c, nullptr);
        // This scrolls the page itself up or down; a cell of the track must also be brought into
        // view sideways, which cell() does beforehand.
        screen->_scroll->ensure_visible(c);
        frames(2);
        tap(centre(c));
        // Long enough for a popup to finish growing in.
        frames(20);
    }
    // Cells are named by track and tier, so tier 20 of the premium track is "PremiumCell20". The
    // scrolling needs frames to settle before the cell's place can be used for a tap.
    Button* cell(int64_t t, bool premium) {
        Button* b = named<Button>((premium ? "PremiumCell" : "FreeCell") + std::to_string(t));
        if (b && screen->track_scroll()) {
            screen->track_scroll()->ensure_visible(b);
            frames(2);
        }
        return b;
    }
    // A popup that is still animating shut counts as none, so tests can check for null right after
    // a purchase.
    ModalPopup* shown() { return screen->popup() && !screen->popup()->is_closing() ? screen->popup() : nullptr; }
    void close_popup() {
        if (ModalPopup* p = shown())
            p->close();
        frames(2);
    }
    // Finishes the first n daily quests and the first m weekly ones.
    void finish_quests(size_t n, size_t m) {
        // Adds far more than a quest needs to the counter it watches. Quests may share a counter,
        // so more than n and m of them can end up finished; a test that needs the number must
        // count them itself.
        Json daily = LiveOps::daily_quests();
        for (size_t i = 0; i < n && i < daily.size(); i++)
            profile().stat_add(LiveOps::quest_def(json::get_string(daily[i], "id", ""))->metric, 100000);
        Json weekly = LiveOps::weekly_quests();
        for (size_t i = 0; i < m && i < weekly.size(); i++)
            profile().stat_add(LiveOps::quest_def(json::get_string(weekly[i], "id", ""))->metric, 100000);
    }
    std::string point_text() { return named<Label>("PassPoints")->text; }

    // Owned by the root node, not by the fixture. It must be set to null when the page is freed
    // outside enter().
    PassScreen* screen = nullptr;
};

TEST_F(PassScreenTest, AClaimGrantsOnceShowsTheRewardAndIsSaved) {
    // Two full tiers and 300 points: the page must show tier 2 and 300 of 1000.
    LiveOps::add_xp(2 * LiveOps::PASS_XP_PER_TIER + 300);
    const int64_t medals = profile().medals();
    const int64_t charms = LiveOps::charms();
    // The reward is read before the claim, so the balances below are compared with what was
    // promised.
    const Json reward = LiveOps::tier_reward(1);
    enter();
    EXPECT_EQ(named<Label>("PassTier")->text, "Bậc 2");
    EXPECT_EQ(point_text(), "300/1000");
    tap_on(cell(1, false));
    ModalPopup* popup = shown();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title_label()->text, "Nhận quà thành công!");
    EXPECT_TRUE(LiveOps::tier_claimed(1));
    EXPECT_EQ(profile().medals(), medals + json::get_int(reward, "medals", 0));
    EXPECT_EQ(LiveOps::charms(), charms + json::get_int(reward, "charms", 0));

    // The rebuilt cell is ticked and refuses a second claim.
    close_popup();
    Button* again = cell(1, false);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(all_of<PassScreen::CellOverlay>(again)[0]->claimed);
    // Called only to drop the sounds of the first claim and the popup, so that the list compared
    // below holds just the refused tap.
    heard();
    tap(centre(again));
    frames(2);
    EXPECT_EQ(heard(), std::vector<std::string>{"denied"});
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(profile().medals(), medals + json::get_int(reward, "medals", 0));

    // Saved: a new start of the game finds the claim.
    screen->free_later();
    // Left set, the pointer would make a later enter() queue the freed page for freeing a second
    // time.
    screen = nullptr;
    frames(1);
    restart(DURING_EVENTS);
    EXPECT_TRUE(LiveOps::tier_claimed(1));
    // Tier 2 was reached too but not claimed, which shows that the save keeps claims per tier and
    // not just the tier reached.
    EXPECT_FALSE(LiveOps::tier_claimed(2));
}

TEST_F(PassScreenTest, ClaimAllGrantsEveryReachedFreeRewardInOneCelebration) {
    LiveOps::add_xp(5 * LiveOps::PASS_XP_PER_TIER);
    // Summed from the reward table before the claim, as the expected gain of the five free tiers.
    int64_t medals = 0, charms = 0;
    for (int64_t t = 1; t <= 5; t++) {
        medals += json::get_int(LiveOps::tier_reward(t), "medals", 0);
        charms += json::get_int(LiveOps::tier_reward(t), "charms", 0);
    }
    const int64_t medals_before = profile().medals();
    const int64_t charms_before = LiveOps::charms();
    enter();
    Button* all = named<Button>("ClaimAll");
    tap_on(all);
    ASSERT_NE(shown(), nullptr);
    for (int64_t t = 1; t <= 5; t++) {
        EXPECT_TRUE(LiveOps::tier_claimed(t)) << t;
        // The premium rewards of the same tiers must stay unclaimed, since premium was not bought.
        EXPECT_FALSE(LiveOps::tier_claimed(t, true)) << t;
    }
    // A lower bound: the sums hold only the medals and charms listed in the rewards, and anything
    // else a claim pays comes on top.
    EXPECT_GE(profile().medals(), medals_before + medals);
    EXPECT_GE(LiveOps::charms(), charms_before + charms);
    close_popup();
    // Nothing left to claim: the button is gone.
    EXPECT_EQ(named<Button>("ClaimAll"), nullptr);
}

TEST_F(PassScreenTest, PremiumIsRefusedWithoutMedalsAndChargedOnceWithThem) {
    LiveOps::add_xp(3 * LiveOps::PASS_XP_PER_TIER);
    enter();
    // A locked premium cell opens the premium popup, reached or not.
    tap_on(cell(20, true));
    // Tier 20 is far beyond the three tiers reached, yet its locked cell leads to the offer
    // instead of a refusal.
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->name, "PremiumPopup");
    Button* buy = named<Button>("BuyPremium");
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->disabled);
    // The shortfall is the price of 300 less the medals held; someone holding 120 would read 180.
    EXPECT_EQ(named<Label>("Shortfall")->text, fmt("Cần thêm %d Huân Chương", 300 - profile().medals()));
    // A tap on the disabled button must buy nothing, whatever the label says.
    tap(centre(buy));
    frames(2);
    EXPECT_FALSE(LiveOps::is_premium());
    close_popup();

    profile().add_medals(400);
    const int64_t medals = profile().medals();
    tap_on(named<Button>("PremiumSeal"));
    // The first popup was closed, so the button has to be looked up again in the new one.
    buy = named<Button>("BuyPremium");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->disabled);
    tap(centre(buy));
    frames(3);
    EXPECT_TRUE(LiveOps::is_premium());
    // The difference is exactly one price; it is compared again at the end, after the popup has
    // been opened once more.
    EXPECT_EQ(profile().medals(), medals - LiveOps::PREMIUM_PRICE);
    const std::vector<std::string> shown_toasts = toasts();
    EXPECT_NE(std::find(shown_toasts.begin(), shown_toasts.end(), "Mua thành công!"), shown_toasts.end());
    EXPECT_EQ(shown(), nullptr);
    // The reached premium cells now glow; the popup offers no second purchase.
    Button* premium = cell(2, true);
    // Tier 2 lies within the three reached tiers, so buying premium must turn its cell from locked
    // to claimable.
    ASSERT_NE(premium, nullptr);
    EXPECT_TRUE(all_of<PassScreen::CellOverlay>(premium)[0]->glow);
    EXPECT_FALSE(all_of<PassScreen::CellOverlay>(premium)[0]->locked);
    tap_on(named<Button>("PremiumSeal"));
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(named<Button>("BuyPremium"), nullptr);
    EXPECT_NE(label_with(shown(), "✓ Đã kích hoạt"), nullptr);
    EXPECT_EQ(profile().medals(), medals - LiveOps::PREMIUM_PRICE);
}

TEST_F(PassScreenTest, TiersAreBoughtByTheSlidersValueAndKeepThePointsGathered) {
    // Two tiers and 500 points. The 500 must survive the purchase, which adds whole tiers to the
    // experience.
    LiveOps::add_xp(2 * LiveOps::PASS_XP_PER_TIER + 500);
    profile().add_medals(1000);
    const int64_t medals = profile().medals();
    enter();
    tap_on(named<Button>("BuyTiers"));
    ASSERT_NE(shown(), nullptr);
    PassScreen::TierSlider* slider = screen->tier_slider();
    ASSERT_NE(slider, nullptr);
    // The slider offers only the tiers still missing: 30 in total less the 2 reached.
    EXPECT_EQ(slider->max_value, 28);
    EXPECT_EQ(named<Label>("TierInfo")->text, "Bậc 2 → 3");
    // A drag to the middle of value 8's band.
    const Rect2 r = slider->global_rect();
    // The drag stays at mid-height and ends where the slider itself places value 8, so the test
    // does not repeat its layout arithmetic.
    const double y = r.position.y + r.size.y / 2;
    heard();
    mouse_down({r.position.x + 40, y});
    mouse_move({r.position.x + slider->position_of(8), y});
    mouse_up({r.position.x + slider->position_of(8), y});
    frames(1);
    EXPECT_EQ(slider->value(), 8);
    EXPECT_EQ(named<Label>("TierInfo")->text, "Bậc 2 → 10");
    // A tier costs 30 medals, so 8 tiers cost 240, and 2 plus 8 leads to tier 10.
    EXPECT_EQ(named<Label>("Price")->text, "240");
    Button* buy = named<Button>("BuyTiersButton");
    EXPECT_EQ(buy->text, "Mua 8 bậc");
    tap(centre(buy));
    frames(3);
    EXPECT_EQ(profile().medals(), medals - 240);
    EXPECT_EQ(LiveOps::pass_tier(), 10);
    EXPECT_EQ(LiveOps::pass_xp(), 10 * LiveOps::PASS_XP_PER_TIER + 500);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(point_text(), "500/1000");
}

TEST_F(PassScreenTest, ATierPurchaseBeyondTheMedalsHeldSpendsNothing) {
    LiveOps::add_xp(10 * LiveOps::PASS_XP_PER_TIER);
    // Adds the difference, which may be negative, so the profile holds exactly 45 whatever it
    // started with. One tier at 30 is affordable; two at 60 are not.
    profile().add_medals(45 - profile().medals());
    ASSERT_EQ(profile().medals(), 45);
    enter();
    tap_on(named<Button>("BuyTiers"));
    PassScreen::TierSlider* slider = screen->tier_slider();
    ASSERT_NE(slider, nullptr);
    Button* buy = named<Button>("BuyTiersButton");
    // The slider opens on one tier, which 45 medals can pay for, so the button starts enabled.
    EXPECT_FALSE(buy->disabled);
    EXPECT_EQ(named<Label>("TierLine")->text, "Bạn có 45 Huân Chương");
    const Rect2 r = slider->global_rect();
    tap({r.position.x + slider->position_of(2), r.position.y + r.size.y / 2});
    frames(1);
    ASSERT_EQ(slider->value(), 2);
    // Two tiers cost 60, which is 15 more than the medals held. The button must follow the slider
    // at once.
    EXPECT_TRUE(buy->disabled);
    EXPECT_EQ(named<Label>("TierLine")->text, "Cần thêm 15 Huân Chương");
    tap(centre(buy));
    frames(2);
    EXPECT_EQ(profile().medals(), 45);
    EXPECT_EQ(LiveOps::pass_tier(), 10);
    // After the refused tap the popup stays open, so the player can choose fewer tiers.
    EXPECT_NE(shown(), nullptr);
}

TEST_F(PassScreenTest, AtTheTopTheTierSealIsDisabledAndOpensNothing) {
    // One tier more than the pass has, so the count of points gives way to the word for the
    // maximum.
    LiveOps::add_xp(31 * LiveOps::PASS_XP_PER_TIER);
    enter();
    EXPECT_EQ(point_text(), "TỐI ĐA");
    auto* seal = dynamic_cast<PassScreen::SealButton*>(named<Button>("BuyTiers"));
    ASSERT_NE(seal, nullptr);
    EXPECT_TRUE(seal->disabled);
    EXPECT_EQ(seal->sub, "Đã tối đa");
    // Calls the handler past the disabled button: the method must refuse by itself and not rely on
    // the button.
    screen->_open_buy_tiers();
    frames(1);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(PassScreenTest, TheTrackOpensOnTheFirstTierWithSomethingToClaim) {
    // With nothing reached there is nothing to claim, and the track starts at its left end.
    EXPECT_EQ(PassScreen::first_offset(), 0);
    LiveOps::add_xp(12 * LiveOps::PASS_XP_PER_TIER);
    for (int64_t t = 1; t <= 12; t++)
        if (t != 3 && t != 12)
            LiveOps::claim_tier(t);
    // Tiers 3 and 12 are left unclaimed, and the earlier one decides the offset.
    EXPECT_EQ(PassScreen::first_offset(), 248);
    enter();
    // The page must really open at the offset the static function works out.
    EXPECT_EQ(screen->track_scroll()->scroll_horizontal(), 248);
    LiveOps::claim_tier(3);
    LiveOps::claim_tier(12);
    // Carries the experience past the last tier. With everything claimed afterwards the track
    // opens near its far end, 28 columns along.
    LiveOps::add_xp(30 * LiveOps::PASS_XP_PER_TIER);
    LiveOps::claim_all();
    EXPECT_EQ(PassScreen::first_offset(), static_cast<int>(28 * PassScreen::COL_W));
}

TEST_F(PassScreenTest, TheTrackScrollsSidewaysByWheelAndDragOnly) {
    enter();
    ScrollContainer* track = screen->track_scroll();
    ASSERT_NE(track, nullptr);
    // The wheel and the drag are aimed at the track's centre, which must first be on the screen.
    screen->_scroll->ensure_visible(track);
    frames(2);
    EXPECT_EQ(track->scroll_horizontal(), 0);
    const int page = screen->_scroll->scroll_vertical();
    InputEvent wheel;
    wheel.type = InputType::Wheel;
    wheel.position = centre(track);
    // An ordinary vertical wheel step over the track moves it one column sideways, and the page
    // around it must not scroll as well.
    wheel.relative = {0, 1};
    wheel.button = 0;
    tree.push_input(wheel);
    frames(1);
    EXPECT_EQ(track->scroll_horizontal(), static_cast<int>(PassScreen::COL_W));
    EXPECT_EQ(screen->_scroll->scroll_vertical(), page);
    // A sideways drag moves the track by the finger's travel beyond the dead zone and taps nothing.
    const Vec2 from = centre(track);
    // Ten moves of 20 make a drag of 200. The check asks for more than 150, which leaves up to 50
    // for the dead zone before the drag takes hold.
    mouse_down(from);
    for (int i = 1; i <= 10; i++)
        mouse_move(from - Vec2(20.0 * i, 0));
    mouse_up(from - Vec2(200, 0));
    EXPECT_GT(track->scroll_horizontal(), static_cast<int>(PassScreen::COL_W) + 150);
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(PassScreenTest, MissionsClaimAllCountsFinishedQuestsAndNamesTheNewTier) {
    // 100 points short of the first tier, so the quest rewards carry the pass over a tier and the
    // popup announces it.
    LiveOps::add_xp(900);
    finish_quests(3, 1);
    // Quests watching the same counter finish together: count what is done.
    int64_t daily = 0, weekly = 0;
    for (const Json& q : LiveOps::daily_quests())
        daily += LiveOps::quest_done(q);
    for (const Json& q : LiveOps::weekly_quests())
        weekly += LiveOps::quest_done(q);
    ASSERT_GE(daily, 3);
    ASSERT_GE(weekly, 1);
    enter(1);
    Button* all = named<Button>("ClaimQuests");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text, fmt("Nhận tất cả (%d)", daily + weekly));
    EXPECT_FALSE(all->disabled);
    tap_on(all);
    ASSERT_NE(shown(), nullptr);
    // The tier in the title is a whole-number division: at 1000 points per tier, 2350 points would
    // give tier 2.
    const int64_t xp = 900 + daily * LiveOps::DAILY_REWARD + weekly * LiveOps::WEEKLY_REWARD;
    EXPECT_EQ(LiveOps::pass_xp(), xp);
    EXPECT_EQ(shown()->title_label()->text, fmt("Lên bậc %d!", xp / LiveOps::PASS_XP_PER_TIER));
    close_popup();
    all = named<Button>("ClaimQuests");
    // The button stays in place with nothing to claim, but loses its count and is disabled.
    EXPECT_EQ(all->text, "Nhận tất cả");
    EXPECT_TRUE(all->disabled);
    // The page still stands on the missions tab after the claim.
    EXPECT_EQ(run().menu.pass_tab, 1);
}

TEST_F(PassScreenTest, AQuestRowShowsItsProgressAndClaimsOnce) {
    finish_quests(1, 0);
    enter(1);
    std::vector<Label*> progress;
    for (Label* l : all_of<Label>(screen))
        if (l->name == "QuestProgress" && l->is_visible_in_tree())
            progress.push_back(l);
    // One progress label per quest, the daily ones first, so index 0 is the first daily quest and
    // index 1 the second.
    ASSERT_EQ(progress.size(), LiveOps::DAILY_COUNT + LiveOps::WEEKLY_COUNT);
    const Json first = LiveOps::daily_quests()[0];
    const int64_t target = LiveOps::quest_target(first);
    // Past its target the count stops at it.
    EXPECT_EQ(progress[0]->text, fmt("%d/%d", target, target));
    // Expects the second daily quest to watch another counter than the first; a shared counter
    // would have moved it too.
    EXPECT_EQ(progress[1]->text, fmt("0/%d", LiveOps::quest_target(LiveOps::daily_quests()[1])));
    // The lookup returns the first visible button of that name, which belongs to the finished
    // first row.
    Button* claim = named<Button>("ClaimQuest");
    ASSERT_NE(claim, nullptr);
    EXPECT_FALSE(claim->disabled);
    tap_on(claim);
    EXPECT_EQ(LiveOps::pass_xp(), LiveOps::DAILY_REWARD);
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->title_label()->text, "Nhận quà thành công!");
    close_popup();
    EXPECT_TRUE(json::get_bool(LiveOps::daily_quests()[0], "claimed", false));
    // Only one quest was finished, so after its claim no button still on show may be enabled.
    for (Button* b : all_of<Button>(screen)) {
        if (b->name == "ClaimQuest" && b->is_visible_in_tree()) {
            EXPECT_TRUE(b->disabled);
        }
    }
}

TEST_F(PassScreenTest, TheRefreshCountdownsReadClockForTheDayAndDaysForTheWeek) {
    enter(1);
    std::vector<std::string> refresh;
    for (Label* l : all_of<Label>(screen))
        if (l->name == "Refresh" && l->is_visible_in_tree())
            refresh.push_back(l->text);
    // The daily countdown comes first, the weekly one second.
    ASSERT_EQ(refresh.size(), 2u);
    EXPECT_EQ(refresh[0], "Làm mới sau " + EventsScreen::_hms(LiveOps::seconds_until_day(LiveOps::day() + 1)));
    // The argument is the number of the day on which the next week starts. In week 1 that is day
    // 11, in week 2 day 18.
    EXPECT_EQ(refresh[1], "Làm mới sau " + EventsScreen::_dhm(LiveOps::seconds_until_day(LiveOps::week() * 7 + 4)));
}

// Ticks hold both ends and the round steps between them: ones for 3, fives up to 30, tens for 100.
// The top value is added even right beside a step, as with 15 and 16.
TEST(PassControls, TierSliderTicksAndTouchValues) {
    struct TickCase {
        int64_t max;
        std::vector<int64_t> ticks;
    };
    const TickCase cases[] = {{30, {1, 5, 10, 15, 20, 25, 30}},
                              {29, {1, 5, 10, 15, 20, 25, 29}},
                              {16, {1, 5, 10, 15, 16}},
                              {100, {1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                              {3, {1, 2, 3}},
                              {1, {1}}};
    for (const TickCase& c : cases)
        EXPECT_EQ(PassScreen::TierSlider::ticks(c.max), c.ticks) << c.max;

    PassScreen::TierSlider slider;
    // At this width the values run from 34 to 546, so 512 units hold the 29 steps from 1 to 30. A
    // touch at 290 is 256 along, or 14.5 steps, which rounds to 15 and gives value 16. Touches
    // outside the range stop at its ends.
    slider.set_size({580, 96});
    slider.max_value = 30;
    struct TouchCase {
        double x;
        int64_t value;
    };
    // 290 is half-way: 14.5 steps round away from zero.
    const TouchCase touches[] = {{-40, 1}, {34, 1}, {290, 16}, {546, 30}, {700, 30}};
    for (const TouchCase& t : touches)
        EXPECT_EQ(slider.value_at(t.x), t.value) << t.x;
    // With a single value there are no steps to divide the width by; a touch must still give 1,
    // placed at the left end.
    slider.max_value = 1;
    EXPECT_EQ(slider.value_at(500), 1);
    EXPECT_EQ(slider.position_of(1), 34);
}

} // namespace
