/*
 * Tests the events page: check-in calendar, fortune wheel, and the weekly, weekend and festival
 * tabs. The first tests call its static helpers for texts, icons and artwork directly; the rest
 * open a tab at a set server time, press controls and compare the page with what LiveOps holds.
 * Rewards are granted at once and leave a receipt, from which the page makes its popup, so tests
 * that claim behind the page's back take the receipt away first. Opening a tab again after such
 * changes gives controls that show the new state.
 */
#include "menu/events_screen.h"

#include <algorithm>
#include <chrono>

#include "data/server_clock.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/pass_screen.h"
#include "menu_fixture.h"
#include "page_fixture.h"
#include "services/live_ops.h"
#include "ui/charm_icon.h"
#include "ui/fantasy_button.h"
#include "ui/fortune_wheel.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/live_banner.h"
#include "ui/medal_icon.h"
#include "ui/red_dot.h"
#include "ui/reward_popup.h"
#include "ui/skin_preview.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

class EventsScreenTest : public MenuTest {};

// _hms lets the hours run past 24, so 3 days, 5 hours and 59 seconds is 77:00:59. _dhm gives the
// same clock form below 86400 seconds; from there on it gives days and hours and drops the rest.
TEST_F(EventsScreenTest, CountdownTextsReadClockUnderADayAndDaysFromOne) {
    struct Case {
        int64_t seconds;
        const char* hms;
        const char* dhm;
    };
    const Case cases[] = {
        {0, "00:00:00", "00:00:00"},
        {59, "00:00:59", "00:00:59"},
        {3600 + 120 + 5, "01:02:05", "01:02:05"},
        {86399, "23:59:59", "23:59:59"},
        {86400, "24:00:00", "1 ngày 00 giờ"},
        {25 * 3600, "25:00:00", "1 ngày 01 giờ"},
        {3 * 86400 + 5 * 3600 + 59, "77:00:59", "3 ngày 05 giờ"},
        // A clock that overshot the end never shows a negative time.
        {-30, "00:00:00", "00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventsScreen::_hms(c.seconds), c.hms) << c.seconds;
        EXPECT_EQ(EventsScreen::_dhm(c.seconds), c.dhm) << c.seconds;
    }
    // Only the form with days contains words and changes with the language; the clock form stays
    // the same.
    Loc::set_lang("en");
    EXPECT_NE(EventsScreen::_dhm(25 * 3600), "1 ngày 01 giờ");
    EXPECT_EQ(EventsScreen::_hms(25 * 3600), "25:00:00");
    Loc::set_lang("vi");
}

TEST_F(EventsScreenTest, RewardIconPicturesEachKindOfReward) {
    // Currencies: medals win over charms; nothing at all is a charm.
    EXPECT_NE(dynamic_cast<CharmIcon*>(EventsScreen::_reward_icon({{"charms", 20}}, 64).get()), nullptr);
    // This reward has both currencies, and the icon must be the medal.
    EXPECT_NE(dynamic_cast<MedalIcon*>(EventsScreen::_reward_icon({{"medals", 5}, {"charms", 7}}, 64).get()), nullptr);
    EXPECT_NE(dynamic_cast<CharmIcon*>(EventsScreen::_reward_icon(Json::object(), 64).get()), nullptr);

    // A frame is worn by the player's own hero.
    std::unique_ptr<Control> frame = EventsScreen::_reward_icon({{"item", "frame_gold"}}, 80);
    auto* portrait = dynamic_cast<HeroPortrait*>(frame.get());
    ASSERT_NE(portrait, nullptr);
    // The override shows the frame on offer without the player having to own or wear it.
    EXPECT_EQ(portrait->frame_override, "gold");
    EXPECT_EQ(portrait->hero_id, profile().hero());

    // A skin set is one tower of its look; a tower look without a painted card is the tower wearing it.
    std::unique_ptr<Control> skin = EventsScreen::_reward_icon({{"item", "skin_blood"}}, 70);
    auto* preview = dynamic_cast<SkinPreview*>(skin.get());
    ASSERT_NE(preview, nullptr);
    // One tower instead of the whole set, drawn in a square of the size that was asked for.
    EXPECT_TRUE(preview->single);
    EXPECT_EQ(preview->skin, "blood");
    EXPECT_EQ(preview->custom_minimum_size, Vec2(70, 70));
    std::unique_ptr<Control> look = EventsScreen::_reward_icon({{"item", "tskin_frost_archer"}}, 70);
    auto* tower = dynamic_cast<TowerIcon*>(look.get());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->skin, "frost");

    // Unknown ids and items without any picture get the tower pictogram.
    for (const char* id : {"no_such_item", "../x"}) {
        // The second id looks like a file path. It must be treated as just another unknown id and
        // end at the same pictogram.
        std::unique_ptr<Control> c = EventsScreen::_reward_icon({{"item", id}}, 48);
        auto* icon = dynamic_cast<Icon*>(c.get());
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_EQ(icon->kind, "tower");
    }
}

TEST_F(EventsScreenTest, CoinIconIsTheEventsColouredCoinWithoutPaintedArt) {
    const EventRow& row = LiveOps::EVENTS[0];
    std::unique_ptr<Control> icon = EventsScreen::coin_icon(row.id, 30);
    // A drawn dot in the event's own colour takes the place of a painted coin. An id that matches
    // no event gets a fixed gold tone instead of a null control.
    auto* dot = dynamic_cast<EventsScreen::CoinDot*>(icon.get());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->col, row.ecoin);
    EXPECT_EQ(dot->custom_minimum_size, Vec2(30, 30));
    // The coin ignores the mouse, so a tap on it reaches the control underneath.
    EXPECT_EQ(dot->mouse_filter, MouseFilter::Ignore);
    std::unique_ptr<Control> unknown = EventsScreen::coin_icon("nope", 20);
    ASSERT_NE(dynamic_cast<EventsScreen::CoinDot*>(unknown.get()), nullptr);
    EXPECT_EQ(static_cast<EventsScreen::CoinDot*>(unknown.get())->col, Color(1.0, 0.8, 0.3));
}

TEST_F(EventsScreenTest, FillArtOnlyForPaintedLooksAndOverlayLaysLabelOverArt) {
    // An empty id and a frame have no artwork that could fill a card, so the caller has to be
    // ready for null.
    EXPECT_EQ(EventsScreen::fill_art(""), nullptr);
    EXPECT_EQ(EventsScreen::fill_art("frame_gold"), nullptr);
    // The packed content has no painted look cards: nothing to fill with.
    EXPECT_EQ(EventsScreen::fill_art("skin_blood"), nullptr);
    EXPECT_EQ(EventsScreen::fill_art("tskin_frost_archer"), nullptr);

    auto* host = root->add<Control>();
    host->set_size({200, 120});
    auto art = std::make_unique<Control>();
    // Ownership of the art moves into the host with the call below, so a plain pointer is kept to
    // inspect it afterwards.
    Control* art_raw = art.get();
    EventsScreen::_overlay_art(*host, std::move(art), UITheme::make_label("Khung", 16), {1, 0.8, 0.4});
    frame();
    EXPECT_TRUE(host->clip_contents);
    // The art is inset by 2 on every side: a host of 200 by 120 leaves 196 by 116.
    EXPECT_EQ(art_raw->rect(), Rect2(2, 2, 196, 116));
    EXPECT_EQ(art_raw->mouse_filter, MouseFilter::Ignore);
    Label* label = label_with(host, "Khung");
    ASSERT_NE(label, nullptr);
    // The label is 36 high and ends at 116, 4 above the host's bottom edge. Its width is 200 less
    // 3 on each side.
    EXPECT_EQ(label->rect(), Rect2(3, 80, 194, 36));
    EXPECT_EQ(label->vertical_alignment, VAlign::Bottom);
    // The rim is drawn last, over the label.
    EXPECT_EQ(host->child(host->child_count() - 1)->name, "Rim");
}

} // namespace

// ---- the page through taps ------------------------------------------------------------------------------------

namespace {

using std::chrono::days;
using std::chrono::sys_days;

// Adds to the page fixture what the calendar, wheel and event tests share: opening a tab, moving
// the server clock, and finding days, dots, popups and running events.
class EventsPageTest : public PageTest {
protected:
    // 10:00 at UTC+7 (03:00 UTC) on that date.
    static int64_t at(int y, unsigned m, unsigned d, int hour_utc = 3) {
        // sys_days counts whole days since 1 January 1970, so multiplying by 86400 gives midnight
        // UTC of that date, to which the hour is added.
        const sys_days day = std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
        return static_cast<int64_t>(day.time_since_epoch().count()) * 86400 + hour_utc * 3600;
    }
    // The tab goes into the menu memory first, because the page opens on the tab remembered there.
    EventsScreen* open(int tab) {
        run().menu.events_tab = tab;
        return enter<EventsScreen>();
    }
    EventsScreen* events() { return static_cast<EventsScreen*>(page); }
    Button* day(int d) { return named<Button>("Day" + std::to_string(d)); }
    // Moves the server time on without restarting the game, so claims, tickets and balances stay.
    // An open page may still show the old day, and tests open it again after a change of day.
    void later(int64_t seconds) { ServerClock::get()->set_server_time(ServerClock::utc_now() + seconds); }
    ModalPopup* shown() { return popup_in(page); }
    // Does nothing without a popup except run two frames, so it can be called in either case. The
    // frames let a closed popup go before the next check.
    void close_popup() {
        if (ModalPopup* p = shown())
            p->close();
        frames(2);
    }
    // A dot can be in the tree and hidden, so finding one is not enough: it and everything above
    // it must be visible.
    static bool dot_on(Control* c) {
        for (RedDot* d : all_of<RedDot>(c))
            if (d->is_visible_in_tree())
                return true;
        return false;
    }
    // Null when the page has no tab row or the child there is no control.
    Control* tab_button(int i) {
        return events()->tab_row() ? dynamic_cast<Control*>(events()->tab_row()->child(i)) : nullptr;
    }
    // The pointer leads into _events, which the next call fills anew. A test that needs the event
    // for longer copies it. Kind 1 is the one shown on the weekly tab.
    const EventInstance* running(int kind) {
        _events = LiveOps::active_events();
        for (const EventInstance& e : _events)
            if (LiveOps::event_kind(e.id) == kind)
                return &e;
        return nullptr;
    }
    int64_t medals() { return profile().medals(); }

    std::vector<EventInstance> _events;
};

TEST_F(EventsPageTest, TabsOpenOnTheLastOneAndAnEventHandedOverOpensItsTab) {
    open(0);
    ASSERT_NE(events()->tab_row(), nullptr);
    std::vector<std::string> labels;
    for (Button* b : all_of<Button>(events()->tab_row()))
        labels.push_back(b->text);
    // The order of the labels is also the numbering of the tabs: 0 is the check-in and 4 the
    // festival, as used in the calls below.
    EXPECT_EQ(labels, (std::vector<std::string>{"Điểm Danh", "Vòng Quay", "Hằng Tuần", "Cuối Tuần", "Lễ Hội"}));
    press_control(tab_button(3));
    EXPECT_EQ(run().menu.events_tab, 3);
    EXPECT_TRUE(events()->page(3)->is_visible_in_tree());
    // Leaving and coming back opens the tab last shown.
    enter<EventsScreen>();
    EXPECT_EQ(events()->tab(), 3);
    EXPECT_TRUE(events()->page(3)->is_visible_in_tree());

    struct Case {
        const char* id;
        int tab;
    };
    // Winter and sakura share the festival tab. An empty or unknown id falls back to tab 2, the
    // weekly one, so a stale link still opens something.
    for (const Case& c : {Case{"weekend", 3}, Case{"winter", 4}, Case{"sakura", 4}, Case{"blood_week", 2}, Case{"", 2},
                          Case{"no_such_event", 2}})
        EXPECT_EQ(EventsScreen::tab_of(c.id), c.tab) << c.id;

    // The tower looks' "go to the event" hands over a festival: its tab, not the last one used.
    transition().go(GameState::SCENE_EVENTS, {{"tab", 4}, {"focus_event", "winter"}});
    enter<EventsScreen>();
    EXPECT_EQ(events()->tab(), EventsScreen::TAB_FESTIVAL);
    EXPECT_TRUE(events()->page(4)->is_visible_in_tree());
    frames(120);
}

TEST_F(EventsPageTest, TodayChecksInOnceAndTheNextDayContinuesTheStreak) {
    restart(at(2026, 12, 10));
    open(0);
    EXPECT_TRUE(dot_on(tab_button(0)));
    EXPECT_TRUE(dot_on(day(10)));
    const int64_t before = medals();
    // The result is dropped: the call clears what was heard up to now, so that the next one
    // reports only the sounds of this claim.
    heard_of({"research"});
    // The pay repeats every seven days of the month, so the 10th is 7 + 3 and earns what the 3rd
    // does.
    press_control(day(10), 20);
    // Day 10 of a month pays the cycle's third day: 3 medals, and no streak yet.
    EXPECT_EQ(medals(), before + 3);
    EXPECT_NE(shown(), nullptr);
    EXPECT_EQ(heard_of({"research", "streak"}), std::vector<std::string>{"research"});
    EXPECT_FALSE(LiveOps::can_checkin());
    // The claim is read from the saved profile, since a day known only in memory could be claimed
    // again after a restart.
    EXPECT_EQ(saved_profile()["checkin"]["days"], Json::array({10}));
    close_popup();
    // The rebuilt page ticks the day, which no longer acts, and the dots are gone.
    ASSERT_NE(day(10), nullptr);
    EXPECT_NE(label_with(day(10), "✓"), nullptr);
    EXPECT_EQ(day(10)->mouse_filter, MouseFilter::Ignore);
    // Gives the dots time to catch up with the claim before they are checked.
    frames(30);
    EXPECT_FALSE(dot_on(tab_button(0)));
    // A tap on the spot itself: if the day still took input, it would pay a second time.
    tap(centre(day(10)));
    frames(5);
    EXPECT_EQ(medals(), before + 3);
    EXPECT_EQ(shown(), nullptr);

    // The next day: the cycle's fourth day (10 charms) and a streak of 2, one medal more.
    later(86400);
    // Opened again so that the calendar marks the 11th as today.
    open(0);
    const int64_t charms = LiveOps::charms();
    press_control(day(11), 20);
    EXPECT_EQ(LiveOps::charms(), charms + 10);
    // The 3 medals of the day before, plus 1 for the streak of two.
    EXPECT_EQ(medals(), before + 3 + 1);
    EXPECT_EQ(heard_of({"streak"}), std::vector<std::string>{"streak"});
    EXPECT_EQ(LiveOps::streak(), 2);
}

TEST_F(EventsPageTest, AMissedDayIsDimmedCannotBeClaimedAndBreaksTheStreak) {
    restart(at(2026, 12, 10));
    // Claimed through the service and not through the page. Taking the receipt discards the reward
    // message, which would otherwise be waiting for the page to show.
    LiveOps::claim_checkin();
    LiveOps::take_receipt();
    // The clock goes from the 10th to the 12th, so the 11th is the day that was missed.
    later(2 * 86400);
    open(0);
    Button* missed = day(11);
    ASSERT_NE(missed, nullptr);
    EXPECT_EQ(missed->tint, Color(0.55, 0.55, 0.6, 1));
    EXPECT_EQ(missed->mouse_filter, MouseFilter::Ignore);
    EXPECT_EQ(label_with(missed, "✓"), nullptr);
    Label* amount = nullptr;
    // The amount is found by its name, as a day holds other labels too.
    for (Label* l : all_of<Label>(missed))
        if (l->name == "DayAmount")
            amount = l;
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->get_color("font_color"), UITheme::TEXT_DIM);
    tap(centre(missed));
    frames(5);
    EXPECT_EQ(shown(), nullptr);
    // Still only the claim of the 10th: the tap on the missed day recorded nothing.
    EXPECT_EQ(LiveOps::checkin_month_count(), 1);
    // Today's claim starts the streak again: no streak sound.
    heard_of({"streak"});
    press_control(day(12), 20);
    // The 10th and the 12th are not consecutive, so the count begins again at 1, while both days
    // stay in the month's list.
    EXPECT_EQ(LiveOps::streak(), 1);
    EXPECT_TRUE(heard_of({"streak"}).empty());
    EXPECT_EQ(LiveOps::checkin_month_days(), (std::vector<int64_t>{10, 12}));
}

TEST_F(EventsPageTest, TheCalendarPutsTheFirstUnderItsWeekdayAndTheTrackMatchesItsRows) {
    struct Case {
        int y;
        unsigned m;
        // Empty cells before the 1st, in weeks that begin on Monday: none if the 1st is a Monday,
        // 6 if it is a Sunday.
        int blanks;
        int days;
        // Rows needed by the blanks and days together, rounded up: 6 + 30 = 36 cells take 6 rows,
        // while 0 + 28 fit exactly into 4.
        int weeks;
    };
    // Months that begin on a Monday, a Sunday, a Saturday (31 days), February on a Monday, a leap February.
    const Case cases[] = {
        {2026, 6, 0, 30, 5}, {2026, 11, 6, 30, 6}, {2026, 8, 5, 31, 6}, {2027, 2, 0, 28, 4}, {2028, 2, 1, 29, 5}};
    for (const Case& c : cases) {
        restart(at(c.y, c.m, 15));
        open(0);
        auto* grid = named<GridContainer>("CalendarGrid");
        ASSERT_NE(grid, nullptr) << c.y << "-" << c.m;
        int cells = 0;
        for (Button* b : all_of<Button>(grid))
            cells += b->name.starts_with("Day") ? 1 : 0;
        EXPECT_EQ(cells, c.days) << c.y << "-" << c.m;
        // Apart from the seven weekday headings and the days, the grid holds only the leading
        // blanks. Cells added after the last day would break this sum.
        EXPECT_EQ(static_cast<int>(grid->child_count()) - 7 - c.days, c.blanks) << c.y << "-" << c.m;
        auto* track = named<EventsScreen::MilestoneTrack>("MilestoneTrack");
        ASSERT_NE(track, nullptr);
        // The track grows with the calendar beside it, 108 for each week and 40 on top: 472 for
        // four weeks and 688 for six.
        EXPECT_EQ(track->custom_minimum_size.y, 40 + c.weeks * 108) << c.y << "-" << c.m;
        EXPECT_EQ(named<Label>("MonthTitle")->text, Loc::tf("Tháng %d/%d", c.m, c.y));
    }
}

TEST_F(EventsPageTest, TheCalendarsTodayIsTheUtcPlusSevenDay) {
    // 20:00 UTC on the 10th is already the 11th at UTC+7.
    restart(at(2026, 12, 10, 20));
    open(0);
    ASSERT_NE(day(11), nullptr);
    EXPECT_TRUE(dot_on(day(11)));
    // The UTC date must not be marked as well; for the calendar the 10th is already past and takes
    // no taps.
    EXPECT_FALSE(dot_on(day(10)));
    EXPECT_EQ(day(10)->mouse_filter, MouseFilter::Ignore);
}

TEST_F(EventsPageTest, TheSeventhDayPaysItsMilestoneAndTheTrackShowsLooks) {
    restart(at(2026, 12, 1));
    // Claims the 1st to the 6th, moving on a day after each, so the loop ends on the 7th with a
    // streak of six and today still open.
    for (int d = 1; d < 7; d++) {
        LiveOps::claim_checkin();
        later(86400);
    }
    // Drops the rewards of those six days, so that the popup below belongs to the seventh alone.
    LiveOps::take_receipt();
    open(0);
    const int64_t before = medals();
    press_control(day(7), 20);
    // 8 medals of the day, 6 of a seven-day streak and 5 of the milestone, in one popup.
    EXPECT_EQ(medals(), before + 8 + 6 + 5);
    EXPECT_NE(shown(), nullptr);
    close_popup();

    auto* track = named<EventsScreen::MilestoneTrack>("MilestoneTrack");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->count, 7);
    std::vector<Button*> medallions = track->medallions();
    ASSERT_EQ(medallions.size(), 4u);
    // The medal milestones do nothing; the frame and the month's look open the viewer before they are reached.
    press_control(medallions[0], 20);
    EXPECT_EQ(shown(), nullptr);
    press_control(medallions[1], 20);
    EXPECT_NE(shown(), nullptr);
    close_popup();
    press_control(medallions[3], 20);
    EXPECT_NE(shown(), nullptr);
}

// Uses no fixture, since fill_end only works out a length from the days claimed and the track's
// height.
TEST(EventsMilestoneTrack, TheRailFillsAsDaysAreClaimedAndNeverShrinks) {
    using Track = EventsScreen::MilestoneTrack;
    for (int weeks : {4, 5, 6}) {
        const double h = 40 + weeks * 108;
        // One day must already show a bit of rail, though the first milestone is six days away.
        EXPECT_EQ(Track::fill_end(1, h) > 4, true);
        EXPECT_NEAR(Track::fill_end(7, h), Track::END_GAP, 1e-9);
        // The space between the two end gaps has three equal parts, so day 14, the second of four
        // milestones, lies one part below the first.
        EXPECT_NEAR(Track::fill_end(14, h), Track::END_GAP + (h - 2 * Track::END_GAP) / 3, 1e-9);
        EXPECT_NEAR(Track::fill_end(28, h), h - Track::END_GAP, 1e-9);
        // Day 28 is the last milestone. The days after it must not push the fill past the end of
        // the rail.
        EXPECT_NEAR(Track::fill_end(31, h), h - Track::END_GAP, 1e-9);
        // Starts by comparing day 1 with day 0 and takes in days 29 to 31, where the fill stands
        // still, so equal lengths are allowed.
        for (int n = 1; n <= 31; n++)
            EXPECT_GE(Track::fill_end(n, h), Track::fill_end(n - 1, h)) << weeks << " weeks, " << n << " days";
    }
}

// ---- the wheel ------------------------------------------------------------------------------------------------

class EventsWheelTest : public EventsPageTest {
protected:
    FantasyButton* spin(int n) { return named<FantasyButton>("Spin" + std::to_string(n)); }
    // The spin time in seconds at sixty frames each, plus 20 frames for the popup to appear after
    // the stop.
    void run_out_the_wheel() { frames(static_cast<int>(FortuneWheel::SPIN_TIME * 60) + 20); }
};

TEST_F(EventsWheelTest, TheFreeSpinTurnsTheWheelAndItsPrizesShowWhenItStops) {
    open(EventsScreen::TAB_WHEEL);
    ASSERT_NE(spin(1), nullptr);
    EXPECT_EQ(spin(1)->text, "Quay miễn phí");
    EXPECT_EQ(spin(5)->text, Loc::tf("Quay x%d", 5));
    EXPECT_TRUE(dot_on(spin(1)));
    EXPECT_TRUE(dot_on(tab_button(1)));
    const int64_t medals_before = medals();
    const int64_t charms_before = LiveOps::charms();
    press_control(spin(1), 2);
    // Paid and granted at once; the wheel only presents it.
    EXPECT_TRUE(events()->spinning());
    EXPECT_FALSE(LiveOps::can_spin_free());
    // The segment is random and may pay either currency, so only the sum of the two is certain to
    // grow.
    EXPECT_GT(medals() + LiveOps::charms(), medals_before + charms_before);
    // Both buttons are locked while the wheel turns, not just the one that was pressed.
    EXPECT_TRUE(spin(1)->disabled);
    EXPECT_TRUE(spin(5)->disabled);
    ASSERT_NE(events()->wheel_view(), nullptr);
    EXPECT_TRUE(events()->wheel_view()->spinning());
    EXPECT_EQ(shown(), nullptr);
    // The wheel stops on the segment whose prize was paid.
    const RewardRow& prize =
        LiveOps::WHEEL[static_cast<size_t>(FortuneWheel::segment_at(events()->wheel_view()->target_angle()))].reward;
    EXPECT_EQ(medals() - medals_before, prize.medals);
    EXPECT_EQ(LiveOps::charms() - charms_before, prize.charms);
    // A second press during the spin does nothing.
    LiveOps::add_inv("con_spin", 5);
    // Five tickets were just added, so a lack of tickets cannot be what stops this press; only the
    // running spin can.
    press_control(spin(5), 2);
    EXPECT_EQ(LiveOps::inv("con_spin"), 5);
    // Another tab meanwhile: the wheel page comes back with the popup when the wheel stops.
    press_control(tab_button(2), 2);
    // The wheel is left alone on its hidden page and has to finish there, then bring its own tab
    // back.
    run_out_the_wheel();
    EXPECT_FALSE(events()->spinning());
    EXPECT_EQ(events()->tab(), EventsScreen::TAB_WHEEL);
    ASSERT_NE(shown(), nullptr);
    close_popup();
    // The free spin is used up, so the button now names a paid spin. It stays enabled because
    // there are five tickets.
    EXPECT_EQ(spin(1)->text, Loc::tf("Quay x%d", 1));
    EXPECT_FALSE(spin(1)->disabled);
    frames(30);
    EXPECT_FALSE(dot_on(spin(1)));
    EXPECT_FALSE(dot_on(tab_button(1)));
    // A big prize is certain by the tenth spin; after one, nine are left.
    EXPECT_EQ(named<Label>("PityLine")->text, Loc::tf("Còn %d lượt nữa chắc chắn trúng quà lớn", 9));
}

TEST_F(EventsWheelTest, FiveSpinsShortOfTicketsAskAndTheAnswerLeadsToThePurchase) {
    LiveOps::add_inv("con_spin", 3);
    // Adds just the difference, which makes the balance exactly 200 whatever the profile began
    // with.
    LiveOps::add_charms(200 - LiveOps::charms());
    open(EventsScreen::TAB_WHEEL);
    press_control(spin(5), 20);
    ModalPopup* ask = shown();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->name, "TicketQuestion");
    // Five spins with three tickets in hand: 2 are missing, and both numbers appear in the
    // question.
    EXPECT_NE(label_with(ask, Loc::tf("Bạn cần thêm %d Vé Quay (đang có %d). Mua thêm Vé Quay không?", 2, 3)), nullptr);
    // Nothing was spent, and five spins never take the free one.
    EXPECT_EQ(LiveOps::inv("con_spin"), 3);
    EXPECT_TRUE(LiveOps::can_spin_free());
    press(page, "Có");
    frames(20);
    ModalPopup* buy = shown();
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(buy->name, "BuyTicketsPopup");
    auto* slider = named<PassScreen::TierSlider>("TicketSlider");
    ASSERT_NE(slider, nullptr);
    // The slider starts at the number that was missing, so accepting it buys exactly enough for
    // the spins.
    EXPECT_EQ(slider->value(), 2);
    auto* button = named<FantasyButton>("BuyTicketsButton");
    EXPECT_EQ(button->text, Loc::tf("Mua %d vé", 2));
    EXPECT_FALSE(button->disabled);
    press_control(button, 20);
    EXPECT_EQ(LiveOps::inv("con_spin"), 5);
    // Two tickets at 45 each cost 90, which leaves 110.
    EXPECT_EQ(LiveOps::charms(), 200 - 90);
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "Mua thành công!"), toasts().end());
    EXPECT_EQ(shown(), nullptr);

    // Now the five spins: five tickets, the free spin kept, one popup when the wheel stops.
    press_control(spin(5), 2);
    // The three old tickets and the two bought ones are all gone, while the free spin is still
    // there.
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
    EXPECT_TRUE(LiveOps::can_spin_free());
    run_out_the_wheel();
    EXPECT_NE(shown(), nullptr);
    EXPECT_EQ(named<Label>("PityLine")->text, Loc::tf("Còn %d lượt nữa chắc chắn trúng quà lớn", 5));
}

TEST_F(EventsWheelTest, WithoutCharmsThePurchaseNamesWhatIsMissing) {
    // Uses up the free spin, so that the single spin on the page needs a ticket.
    LiveOps::spin_x(1);
    LiveOps::take_receipt();
    // Emptied and refilled to exactly 44, one less than the price of a ticket.
    LiveOps::spend_charms(LiveOps::charms());
    LiveOps::add_charms(44);
    open(EventsScreen::TAB_WHEEL);
    press_control(spin(1), 20);
    ASSERT_NE(shown(), nullptr);
    EXPECT_NE(label_with(shown(), Loc::tf("Bạn cần thêm %d Vé Quay (đang có %d). Mua thêm Vé Quay không?", 1, 0)),
              nullptr);
    press(page, "Có");
    frames(20);
    auto* slider = named<PassScreen::TierSlider>("TicketSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 1);
    auto* button = named<FantasyButton>("BuyTicketsButton");
    EXPECT_TRUE(button->disabled);
    // 45 for a ticket less the 44 in hand leaves 1 to find.
    EXPECT_EQ(named<Label>("BalanceLine")->text, Loc::tf("Cần thêm %d Huyết Ngọc", 1));
    slider->set_value(100);
    // The test sends the signal itself after setting the value, as a drag of the slider would, so
    // that the price and amount follow.
    slider->changed_value.emit(100);
    // 100 tickets at 45 each.
    EXPECT_EQ(named<Label>("Price")->text, "4500");
    EXPECT_EQ(named<Label>("TicketAmount")->text, Loc::tf("×%d Vé Quay", 100));
    // A press on the disabled button must change neither the charms nor the tickets, and the popup
    // stays open.
    press_control(button, 5);
    EXPECT_EQ(LiveOps::charms(), 44);
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
    EXPECT_NE(shown(), nullptr);
}

TEST_F(EventsWheelTest, OneSpinToGoLandsOnABigPrize) {
    // Nine spins already counted make the next one the tenth, for which a big prize is certain.
    profile().data["wheel"] = {{"total", 9}};
    open(EventsScreen::TAB_WHEEL);
    EXPECT_EQ(named<Label>("PityLine")->text, Loc::tf("Còn %d lượt nữa chắc chắn trúng quà lớn", 1));
    press_control(spin(1), 2);
    FortuneWheel* w = events()->wheel_view();
    ASSERT_NE(w, nullptr);
    // The landing segment is read from the target angle, so the check need not wait for the wheel
    // to stop.
    const int landed = FortuneWheel::segment_at(w->target_angle());
    EXPECT_NE(std::find(LiveOps::WHEEL_BIG.begin(), LiveOps::WHEEL_BIG.end(), landed), LiveOps::WHEEL_BIG.end());
    run_out_the_wheel();
    // The tenth spin has been used and the count starts over at ten.
    EXPECT_EQ(named<Label>("PityLine")->text, Loc::tf("Còn %d lượt nữa chắc chắn trúng quà lớn", 10));
}

TEST_F(EventsWheelTest, ARebuildOfThePagesDuringASpinEndsItAndShowsItsPrizes) {
    open(EventsScreen::TAB_WHEEL);
    // Copied, because running() gives a pointer into a list that it refills on every call.
    const EventInstance week = *running(1);
    const QuestDef def = LiveOps::equest_def(json::get_string(LiveOps::event_quests(week)[0], "id", ""));
    // Adds the quest's whole target to the figure it measures, which completes it without playing.
    profile().stat_add(def.metric, def.target);
    press_control(spin(1), 2);
    ASSERT_TRUE(events()->spinning());
    // A quest claimed on the weekly tab rebuilds the pages, the turning wheel with them.
    press_control(tab_button(2), 2);
    FantasyButton* claim = named<FantasyButton>("ClaimButton");
    ASSERT_NE(claim, nullptr);
    press_control(claim, 5);
    EXPECT_EQ(LiveOps::shards(week), 3);
    // The turning wheel went with the old pages, so the spin has to count as over. Otherwise the
    // buttons would stay locked with nothing left to end it.
    EXPECT_FALSE(events()->spinning());
    // A spin that runs out leads back to the wheel tab; one ended by the rebuild must leave the
    // player on the weekly tab.
    EXPECT_EQ(events()->tab(), EventsScreen::TAB_WEEKLY);
    EXPECT_NE(shown(), nullptr);
    close_popup();
    // The wheel spins again with tickets.
    LiveOps::add_inv("con_spin", 1);
    press_control(tab_button(1), 2);
    press_control(spin(1), 2);
    EXPECT_TRUE(events()->spinning());
    // The free spin went before the rebuild, so this one costs the ticket.
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
}

TEST_F(EventsWheelTest, LeavingDuringASpinStillTellsWhatWasWon) {
    open(EventsScreen::TAB_WHEEL);
    press_control(spin(1), 2);
    ASSERT_TRUE(events()->spinning());
    // The page is freed while the wheel turns, so no popup of its own can tell of the prize; a
    // toast has to.
    page->free_later();
    page = nullptr;
    frames(3);
    // Copied once, so that both iterators of the search belong to the same list.
    const std::vector<std::string> now = toasts();
    EXPECT_NE(std::find(now.begin(), now.end(), "Vòng Quay Vận Mệnh"), now.end());
    // What the toast told is no longer pending for another screen's popup.
    EXPECT_TRUE(RewardPopup::cells(LiveOps::take_receipt()).empty());
}

// ---- the event tabs -------------------------------------------------------------------------------------------

TEST_F(EventsPageTest, AnEventsMilestonesQuestsAndShopWorkThroughTaps) {
    open(EventsScreen::TAB_WEEKLY);
    const EventInstance* e = running(1);
    ASSERT_NE(e, nullptr);
    // A copy, since the event is needed long after the next call of running() could have replaced
    // the list.
    const EventInstance week = *e;
    ASSERT_NE(named<Control>("EventCard_" + week.id), nullptr);
    EXPECT_NE(named<FantasyButton>("TowerCard"), nullptr);
    EXPECT_EQ(named<Label>("EventProgress")->text, Loc::tf("Mảnh Ấn đã nhận: %d/%d", 0, 50));

    // A milestone short of its goal shows its reward.
    press_control(named<Button>("Milestone4"), 2);
    // The press claims nothing. It answers with two toasts, the goal's name and then its reward.
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), Loc::tf("Mốc %d", 4)), toasts().end());
    EXPECT_NE(std::find(toasts().begin(), toasts().end(),
                        Loc::tf("+%d Huân Chương", 8) + " · " + LiveOps::item_name("con_spin")),
              toasts().end());
    EXPECT_EQ(shown(), nullptr);

    // The first quest done: its claim pays shards, without a popup.
    const Json quests = LiveOps::event_quests(week);
    const QuestDef def = LiveOps::equest_def(json::get_string(quests[0], "id", ""));
    profile().stat_add(def.metric, def.target);
    // The quest was completed behind the page's back, so the tab is opened again for its claim
    // button to become active.
    open(EventsScreen::TAB_WEEKLY);
    std::vector<FantasyButton*> claims;
    // Claim buttons may also exist on tabs that are hidden, so only the visible ones are
    // collected: one for each of the week's three quests.
    for (FantasyButton* b : all_of<FantasyButton>(page))
        if (b->name == "ClaimButton" && b->is_visible_in_tree())
            claims.push_back(b);
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_FALSE(claims[0]->disabled);
    EXPECT_TRUE(claims[1]->disabled);
    heard_of({"coin"});
    press_control(claims[0], 5);
    EXPECT_EQ(LiveOps::shards(week), 3);
    EXPECT_EQ(heard_of({"coin"}), std::vector<std::string>{"coin"});
    EXPECT_EQ(shown(), nullptr);
    // The progress line counts the shards received towards the goals, the balance what can be
    // spent. They agree here because nothing has been bought yet.
    EXPECT_EQ(named<Label>("EventProgress")->text, Loc::tf("Mảnh Ấn đã nhận: %d/%d", 3, 50));
    EXPECT_EQ(named<Label>("ShardBalance")->text, "3");
    EXPECT_NE(named<Label>("ClaimedTick"), nullptr);

    // Ten shards reach the first goal: its claim pays 20 charms with the popup.
    LiveOps::add_shards(week, 7);
    // 3 shards from the quest and 7 added make 10, exactly the first goal, so reaching it is
    // enough.
    open(EventsScreen::TAB_WEEKLY);
    EXPECT_TRUE(dot_on(named<Button>("Milestone1")));
    const int64_t charms = LiveOps::charms();
    press_control(named<Button>("Milestone1"), 20);
    EXPECT_EQ(LiveOps::charms(), charms + 20);
    EXPECT_NE(shown(), nullptr);
    close_popup();
    EXPECT_NE(label_with(named<Button>("Milestone1"), "✓ 10"), nullptr);

    // The shop: ten shards buy a reroll ticket; the wheel ticket's fifteen are too many.
    Control* reroll = named<Control>("ShopCell_reroll");
    ASSERT_NE(reroll, nullptr);
    press_control(all_of<FantasyButton>(reroll).front(), 20);
    // Claiming the milestone took no shards: all ten were still there to pay for the ticket.
    EXPECT_EQ(LiveOps::shards(week), 0);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 1);
    EXPECT_NE(shown(), nullptr);
    close_popup();
    Control* ticket = named<Control>("ShopCell_spin");
    FantasyButton* ticket_buy = all_of<FantasyButton>(ticket).front();
    EXPECT_EQ(ticket_buy->kind(), FantasyButton::Kind::NORMAL);
    // An offer that is too dear keeps its button active, in the plain style, so that a press can
    // say how many shards it takes.
    EXPECT_FALSE(ticket_buy->disabled);
    press_control(ticket_buy, 5);
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), "Chưa đủ Mảnh Ấn"), toasts().end());
    EXPECT_NE(std::find(toasts().begin(), toasts().end(), Loc::tf("Cần %d Mảnh Ấn", 15)), toasts().end());
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);

    // The exclusive look already owned: sold out.
    LiveOps::give_item(LiveOps::event_row(week.id)->exclusive);
    open(EventsScreen::TAB_WEEKLY);
    Control* excl = named<Control>("ShopCell_excl");
    EXPECT_NE(label_with(excl, "Đã đổi hết"), nullptr);
    // Sold out is different from too dear: here the button is disabled, as no amount of shards
    // would help.
    EXPECT_TRUE(all_of<FantasyButton>(excl).front()->disabled);
}

TEST_F(EventsPageTest, ClosedWeekendAndFestivalTabsSayWhenTheyOpen) {
    // A Monday in September: no weekend challenge, Halloween next.
    open(EventsScreen::TAB_WEEKEND);
    EXPECT_EQ(named<Label>("ClosedHeading")->text, "Chưa mở");
    auto* banner = named<LiveBanner>("EventBanner");
    ASSERT_NE(banner, nullptr);
    // The banner on a closed tab counts towards the opening day and not towards an end.
    EXPECT_EQ(banner->start_day, LiveOps::weekend_open_day());
    // The countdown text is read only after two frames, which let the banner write it.
    frames(2);
    EXPECT_NE(banner->countdown_label()->text.find(Loc::t("Mở sau")), std::string::npos);
    open(EventsScreen::TAB_FESTIVAL);
    EXPECT_EQ(named<Label>("ClosedHeading")->text, "Chưa có lễ hội nào đang diễn ra");
    EXPECT_NE(named<Label>("ClosedNote")->text.find("Đêm Hội Bí Ngô, từ 15/10 đến 31/10"), std::string::npos);

    // Late November: the winter festival, across the new year, with shards kept from its last run.
    restart(at(2026, 11, 20));
    open(EventsScreen::TAB_FESTIVAL);
    // This festival ends in the year after it begins, so both dates must come out right across the
    // change of year.
    EXPECT_NE(named<Label>("ClosedNote")->text.find("từ 15/12 đến 05/01"), std::string::npos);
    EXPECT_EQ(named<Control>("BankedNote"), nullptr);
}

TEST_F(EventsPageTest, TheWeekendChallengeRunsFromFridayWithThreeMilestones) {
    // 18 December 2026 is a Friday, the first day of the challenge.
    restart(at(2026, 12, 18));
    open(EventsScreen::TAB_WEEKEND);
    ASSERT_NE(named<Control>("EventCard_weekend"), nullptr);
    EXPECT_NE(named<Button>("Milestone3"), nullptr);
    // The weekend stops at three milestones, while a weekly event has a fourth, so the row must
    // follow the event and not a fixed number.
    EXPECT_EQ(named<Button>("Milestone4"), nullptr);
    EXPECT_EQ(named<Label>("ClosedHeading"), nullptr);
}

TEST_F(EventsPageTest, AFocusedEventScrollsIntoViewOnce) {
    open(EventsScreen::TAB_CHECKIN);
    const EventInstance* e = running(1);
    ASSERT_NE(e, nullptr);
    // Set after the first page is open and before the weekly tab is entered, so the new page is
    // the one that finds it.
    run().menu.focus_event = e->id;
    open(EventsScreen::TAB_WEEKLY);
    frames(3);
    Control* card = named<Control>("EventCard_" + e->id);
    ASSERT_NE(card, nullptr);
    // The difference of two global positions is the card's place inside the content, and it stays
    // the same however far the page has scrolled.
    const double top = card->global_rect().position.y - events()->content->global_rect().position.y;
    // Makes sure that there is something to scroll; a card at the very top would prove nothing.
    EXPECT_GT(top, 10);
    // The scroll stops 10 short of the card to leave a margin above it: a card at 260 gives 250.
    EXPECT_EQ(page->_scroll->scroll_vertical(), static_cast<int>(top - 10));
    // The request is cleared once used, so a later visit does not jump to the card again.
    EXPECT_TRUE(run().menu.focus_event.empty());
}

} // namespace
