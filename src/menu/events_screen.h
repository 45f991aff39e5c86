#pragma once
// The events page ("Sự Kiện"): the daily and timed live-ops activities under five tabs, the monthly check-in
// calendar with its milestone track, the fortune wheel, and the weekly, weekend and festival events with their
// milestones, quests and shops paid in the event's shards ("Mảnh Ấn"). The rules are LiveOps'; the page shows
// their state, calls their operations and rebuilds its tab after every claim, spin or purchase. It also holds what
// every live-ops page shares: the icon of a reward and of an event's coin, the painted look of an item laid into
// a button, and the countdown texts. Those are static and need no screen.
//
// The class is split by concern: events_screen.cpp (the frame, tabs, celebration and the shared statics),
// events_checkin.cpp (the calendar and the milestone track), events_wheel.cpp (the wheel page and the ticket
// purchase) and events_pages.cpp (the three event tabs).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "ui/menu_screen.h"

class FantasyButton;
class FortuneWheel;
class HBoxContainer;
class PanelContainer;
class Texture;
class VBoxContainer;
struct EventInstance;
struct EventShopRow;

class EventsScreen : public MenuScreen {
public:
    // Tabs, in their order.
    static constexpr int TAB_CHECKIN = 0;
    static constexpr int TAB_WHEEL = 1;
    static constexpr int TAB_WEEKLY = 2;
    static constexpr int TAB_WEEKEND = 3;
    static constexpr int TAB_FESTIVAL = 4;
    static constexpr int TAB_COUNT = 5;
    // The calendar's accent.
    static constexpr Color CAL_GOLD{1.0, 0.78, 0.35};
    // The calendar's column heads, Monday first.
    static constexpr std::array<std::string_view, 7> WEEKDAYS = {"T2", "T3", "T4", "T5", "T6", "T7", "CN"};
    // A day cell (and a blank lead-in cell).
    static constexpr double CELL_W = 80;
    static constexpr double CELL_H = 104;
    static constexpr double CELL_GAP = 2;
    // Today's cell grows to this scale and back, each way in PULSE_HALF seconds.
    static constexpr double PULSE_SCALE = 1.06;
    static constexpr double PULSE_HALF = 0.5;
    // Height of an event's banner.
    static constexpr double EVENT_BANNER_H = 176;
    static constexpr double WHEEL_SIZE = 460;

    // ---- the drawn controls ----

    // The drawn coin of an event: a rimmed disc with a light core and a highlight. Pointer-transparent.
    class CoinDot : public Control {
    public:
        CoinDot();
        Color col{1.0, 0.8, 0.3};
        void draw(Canvas& canvas) override;
    };

    // A painted image shown clipped to a circle a little below the image's centre; nothing without an image.
    class CircleArt : public Control {
    public:
        CircleArt();
        std::shared_ptr<Texture> tex;
        void draw(Canvas& canvas) override;
    };

    // The check-in page's vertical rail with its four reward medallions (7, 14, 21 and 28 days of a month), filled
    // as far as the days claimed. A medallion with an item calls on_tap with it; the medal ones do nothing.
    class MilestoneTrack : public Control {
    public:
        static constexpr std::array<int64_t, 4> MILES = {7, 14, 21, 28};
        static constexpr double ICON = 80;
        // The first and last medallion centres lie this far from the rail's ends.
        static constexpr double END_GAP = ICON / 2 + 8;

        MilestoneTrack();
        int64_t count = 0;
        std::function<void(const std::string&)> on_tap;

        // The y where the rail's fill ends for a count on a track of that height: from the rail's top to the first
        // medallion over the first seven days, then from medallion to medallion, never shrinking as days are added.
        static double fill_end(int64_t count, double height);
        // The medallions in MILES order (after the track entered the screen).
        std::vector<Button*> medallions() const;

        void on_enter() override;
        void draw(Canvas& canvas) override;

    protected:
        void size_changed() override;

    private:
        void _layout();
        std::vector<Handle<Button>> _medallions;
    };

    // ---- shared statics of the live-ops pages ----

    // A square icon of the event's coin: its painted "coin_<id>" picture, else the drawn coin in its colour.
    static std::unique_ptr<Control> coin_icon(std::string_view event_id, double size);
    // The full-bleed painted card of a tower look or a skin set (a preview with rounded corners), or null when the
    // item has none (and for every other kind of item).
    static std::unique_ptr<Control> fill_art(std::string_view item);
    // Lays art over host (inset 2, clipped), a dark foot, the label along the bottom and a rim in border.
    static void _overlay_art(Control& host, std::unique_ptr<Control> art, std::unique_ptr<Control> label,
                             const Color& border);
    // The icon of a reward record: the item's picture (a frame on the player's portrait, a tower look, a skin
    // set's tower, a painted item preview, else the tower pictogram), else the medal, else the charm.
    static std::unique_ptr<Control> _reward_icon(const Json& r, double size);

    // "HH:MM:SS" of whole seconds; the hours are not capped at 24. Not translated.
    static std::string _hms(int64_t seconds);
    // "D ngày HH giờ" from one day on, else _hms.
    static std::string _dhm(int64_t seconds);

    // The tab that shows an event: the weekend tab for the weekend challenge, the festival tab for a festival,
    // else (also for "" and unknown ids) the weekly tab.
    static int tab_of(std::string_view event_id);

    // ---- the page ----

    EventsScreen();

    // Shows tab i; outside a tab press it rebuilds the tab from the rules and drops the other pages.
    void _show(int i);
    void _refresh_charms();
    // The shared celebration: "research" and the reward popup of everything granted since the receipt was taken.
    void _celebrate();
    // The check-in of today, from today's cell.
    void _claim_today();
    // The ticket question of a spin short of tickets, and the ticket purchase with its slider at start.
    void _ask_buy_tickets(int64_t short_by);
    void _open_buy_tickets(int64_t start = 1);

    // Parts, for tests and tools.
    int tab() const;
    FortuneWheel* wheel_view() const;
    bool spinning() const { return _spinning; }
    HBoxContainer* tab_row() const;

    void update(double dt) override;
    void on_exit() override;

protected:
    std::string _title() const override;
    bool _show_charms() const override { return true; }
    void _build() override;

private:
    // ---- shared by the pages (events_screen.cpp) ----
    static void _play(std::string_view sound);
    static void _toast(const std::string& title, const std::string& sub);
    // Gives every look of the button that box.
    static void _style_all(Button& button, const StyleBox& box);
    // The painted card's key of a skin set or a tower look ("" for any other item).
    static std::string _look_key(std::string_view item);

    // ---- check-in (events_checkin.cpp) ----
    void _checkin();
    std::unique_ptr<Button> _cal_cell(int64_t d, int64_t today, bool got, bool can);

    // ---- the wheel (events_wheel.cpp) ----
    void _wheel();
    // The page's spin buttons, shared by their press handlers so that a spin disables both.
    using SpinButtons = std::shared_ptr<std::vector<Handle<FantasyButton>>>;
    std::unique_ptr<FantasyButton> _spin_button(int64_t n, SpinButtons buttons);
    void _spin(int64_t n, const std::vector<Handle<FantasyButton>>& buttons);
    // The wheel stopped (or went away with its page) after the spin started: celebrate and show the wheel again.
    void _spin_over(bool wheel_alive);

    // ---- the event tabs (events_pages.cpp) ----
    void _weekly_page();
    void _weekend_page();
    void _festival_page();
    int _event_cards(int kind);
    std::unique_ptr<VBoxContainer> _event_card(const EventInstance& e);
    std::unique_ptr<PanelContainer> _coin_pill(const EventInstance& e);
    std::unique_ptr<HBoxContainer> _milestone_row(const EventInstance& e);
    std::unique_ptr<PanelContainer> _equest_row(const EventInstance& e, const Json& q, const Color& colour);
    std::unique_ptr<VBoxContainer> _eshop_cell(const EventInstance& e, const EventShopRow& row, const Color& colour);
    void _banked_note(Control& container, std::string_view event_id);
    std::unique_ptr<Control> _tower_card();
    void _scroll_to(Control* card);
    std::unique_ptr<Control> _claim_button(bool ready, bool claimed, std::function<void()> action);
    // The card panel of a tab whose event is not running: heading, note, and the banked shards.
    std::unique_ptr<PanelContainer> _closed_panel(const Color& colour, std::string heading, std::string note,
                                                  std::string_view event_id);

    Handle<HBoxContainer> _tabs;
    Handle<FortuneWheel> _wheel_view;
    bool _spinning = false;
    // The preselected event's card, waiting for its first layout to be scrolled to.
    Handle<Control> _focus_card;
};
