// EventsScreen, the check-in page: the month's calendar of the check-in day (a fixed UTC+7 day) with today's
// pulsing cell, the milestone track of 7, 14, 21 and 28 days claimed, and the check-in itself.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "ui/hero_portrait.h"
#include "ui/live_banner.h"
#include "ui/look_shop.h"
#include "ui/red_dot.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color BANNER_ACCENT{1.0, 0.75, 0.3};
constexpr Color SUNDAY{1.0, 0.5, 0.45};
constexpr Color BIG_BORDER{1.0, 0.45, 0.3};
constexpr Color RING_ON{1.0, 0.8, 0.35};
constexpr Color RING_OFF{0.72, 0.55, 0.28};
constexpr double TRACK_W = 96;
// The heading and weekday row above the first week, and one week's row with its gap, as the track measures them.
constexpr double TRACK_HEAD = 40;
// The 4 repeats the calendar grid's vertical separation set in _checkin(); the two must change
// together or the track no longer ends level with the last week.
constexpr double TRACK_ROW = 104 + 4;

// Today's cell while it can be claimed: it grows a little and back without end.
class TodayCell : public Button {
public:
    // Builds a triangle wave from 0 to 1 and back over two half periods, then smooths it with a
    // cosine so the cell slows at both ends. At 1.5 half periods phase is 1.5, k is 0.5 and eased
    // is 0.5, giving a scale midway between 1 and PULSE_SCALE.
    void update(double dt) override {
        Button::update(dt);
        _t += dt;
        const double half = EventsScreen::PULSE_HALF;
        const double phase = std::fmod(_t, 2 * half) / half;
        const double k = phase < 1 ? phase : 2 - phase;
        const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * k);
        // Set again on each update so the cell keeps growing from its middle if the grid has
        // resized it.
        center_pivot();
        const double s = 1 + (EventsScreen::PULSE_SCALE - 1) * eased;
        scale = {s, s};
    }

private:
    double _t = 0;
};

} // namespace

// ---- the check-in page ----------------------------------------------------------------------------------------

void EventsScreen::_checkin() {
    content->add_child(LiveBanner::make("checkin", Loc::t("Điểm Danh"), "", BANNER_ACCENT));

    // These values are read once and handed to the cells, so the whole calendar is drawn from one
    // view of the check-in state.
    const bool can = LiveOps::can_checkin();
    const LiveDate date = LiveOps::checkin_date();
    const int64_t today = date.day;
    const int total = LiveOps::days_in_month(date.year, date.month);
    const std::vector<int64_t> claimed = LiveOps::checkin_month_days();
    // Going back today - 1 days from the current check-in day gives the 1st of the month. On the
    // 15th, that is 14 days back.
    const int first_wd = LiveOps::checkin_date(LiveOps::checkin_day() - (today - 1)).weekday;
    // Weekday 0 is Sunday, but the grid starts on Monday. A month starting on Monday (1) needs 7 %
    // 7 = 0 blanks, and one starting on Sunday (0) needs 6.
    const int lead = (first_wd + 6) % 7;
    // Rounds up to whole rows. 31 days after 6 blanks give 43 / 7 = 6 weeks; 28 days with no
    // blanks give 34 / 7 = 4.
    const int weeks = (lead + total + 6) / 7;

    auto* row = content->add<HBoxContainer>();
    row->name = "CheckinRow";
    row->set_separation(8);
    row->alignment = BoxAlign::Center;
    row->mouse_filter = MouseFilter::Ignore;

    auto* calendar = row->add<VBoxContainer>();
    calendar->name = "Calendar";
    calendar->set_separation(4);
    calendar->mouse_filter = MouseFilter::Ignore;
    Label* heading = UITheme::add_to(
        *calendar, UITheme::make_title(Loc::tf("Tháng %d/%d", date.month, date.year), 30, CAL_GOLD, HAlign::Center));
    heading->name = "MonthTitle";
    auto* grid = calendar->add<GridContainer>();
    grid->name = "CalendarGrid";
    grid->columns = 7;
    grid->set_h_separation(static_cast<int>(CELL_GAP));
    grid->set_v_separation(4);
    grid->mouse_filter = MouseFilter::Ignore;
    // The grid fills in the order children are added, so the seven headings, the blanks and the
    // days must be added in this sequence for each date to land under its weekday.
    for (size_t k = 0; k < WEEKDAYS.size(); k++) {
        Label* head =
            UITheme::add_to(*grid, UITheme::make_heading(Loc::t(WEEKDAYS[k]), 18, k == 6 ? SUNDAY : UITheme::TEXT_DIM));
        head->custom_minimum_size = {CELL_W, 0};
    }
    for (int k = 0; k < lead; k++) {
        auto* blank = grid->add<Control>();
        // The blanks take a full cell's size, so a first week with few days keeps the same columns
        // and height as the others.
        blank->custom_minimum_size = {CELL_W, CELL_H};
        blank->mouse_filter = MouseFilter::Ignore;
    }
    for (int d = 1; d <= total; d++) {
        const bool got = std::find(claimed.begin(), claimed.end(), d) != claimed.end();
        grid->add_child(_cal_cell(d, today, got, can));
    }

    auto* track = row->add<MilestoneTrack>();
    track->name = "MilestoneTrack";
    // Counts the days claimed this month and not the date, so a missed day leaves the track behind
    // the calendar.
    track->count = static_cast<int64_t>(claimed.size());
    // Sized by the number of weeks to run beside the calendar: five weeks give 40 + 5 * 108 = 580.
    // SIZE_SHRINK_BEGIN keeps it at the top at that height.
    track->custom_minimum_size = {TRACK_W, TRACK_HEAD + weeks * TRACK_ROW};
    track->size_flags_v = SIZE_SHRINK_BEGIN;
    // The callback is stored in the track, so it holds a handle and looks the page up on each tap,
    // doing nothing if the page is gone.
    Handle<EventsScreen> self(this);
    track->on_tap = [self](const std::string& item) {
        EventsScreen* page = self.get();
        if (!page)
            return;
        _play("click");
        LookShop::view_item(page, item);
    };
}

// Builds one day's cell. The look is chosen in order: claimed, today, past, then coming, so a
// claimed today looks claimed and keeps only the gold number. r is the day's reward, got whether
// it was claimed, and can whether a check-in is possible now.
std::unique_ptr<Button> EventsScreen::_cal_cell(int64_t d, int64_t today, bool got, bool can) {
    const bool is_today = d == today;
    const bool past = d < today;
    const Json r = LiveOps::checkin_reward(d);
    const int64_t medals = json::get_int(r, "medals", 0);
    const int64_t charms = json::get_int(r, "charms", 0);
    // A big day pays both medals and charms; it gets a warmer border and an amount in two parts.
    const bool big = medals > 0 && charms > 0;
    // Just one cell can meet this, as d must equal today. It gets the pulsing button, the press
    // handler and the red dot.
    const bool acts = is_today && can && !got;

    std::unique_ptr<Button> cell = acts ? std::make_unique<TodayCell>() : std::make_unique<Button>();
    cell->name = "Day" + std::to_string(d);
    cell->focus_mode = FocusMode::None;
    cell->custom_minimum_size = {CELL_W, CELL_H};

    Color bg{0.08, 0.06, 0.07, 0.95};
    Color border = CAL_GOLD.with_alpha(0.25);
    double width = 1;
    if (got) {
        bg = {0.06, 0.14, 0.08, 0.95};
        border = UITheme::GOOD.with_alpha(0.7);
        width = 2;
        cell->tint = {0.8, 0.9, 0.8, 1};
    } else if (is_today) {
        bg = {0.22, 0.13, 0.04, 0.98};
        border = CAL_GOLD;
        width = 3;
    } else if (past) {
        bg = {0.04, 0.035, 0.04, 0.9};
        cell->tint = {0.55, 0.55, 0.6, 1};
    }
    // The accent is given the border's own alpha before mixing, so the hue moves halfway to
    // BIG_BORDER while the border stays as faint or strong as its state made it.
    if (big && !got)
        border = border.lerp(BIG_BORDER.with_alpha(border.a), 0.5);
    StyleBox box = UITheme::box(bg, border, width, 8, 2);
    box.set_border_all(width);
    // The glow marks an unclaimed today even when can is false, so it does not by itself mean the
    // cell can be pressed.
    if (is_today && !got) {
        box.shadow_color = CAL_GOLD.with_alpha(0.45);
        box.shadow_size = 8;
        box.shadow_offset = {0, 0};
    }
    _style_all(*cell, box);

    auto* col = cell->add<VBoxContainer>();
    col->set_anchors_and_offsets_preset(LayoutPreset::FullRect, 2);
    col->set_separation(0);
    col->alignment = BoxAlign::Center;
    col->mouse_filter = MouseFilter::Ignore;
    const Color number = is_today ? CAL_GOLD : (past ? UITheme::TEXT_DIM : UITheme::TEXT);
    Label* n = UITheme::add_to(*col, UITheme::make_heading(std::to_string(d), 16, number));
    n->name = "DayNumber";
    auto* picture = col->add<CenterContainer>();
    picture->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Control> icon = _reward_icon(r, 50);
    icon->mouse_filter = MouseFilter::Ignore;
    picture->add_child(std::move(icon));
    // With 50 medals and 2 charms this reads "×50+2"; with one kind, just that amount. A reward
    // with neither shows "×0".
    const std::string amount = big ? fmt("×%d+%d", medals, charms) : fmt("×%d", medals > 0 ? medals : charms);
    Label* a = UITheme::add_to(
        *col, UITheme::make_heading(amount, big ? 13 : 15, past && !got ? UITheme::TEXT_DIM : UITheme::WHITE));
    a->name = "DayAmount";
    if (got) {
        // Added to the cell, not the column, and after it, so the tick lies over the whole cell
        // instead of taking a row under the amount.
        Label* tick = UITheme::add_to(*cell, UITheme::make_heading("✓", 54, UITheme::GOOD));
        tick->name = "DayTick";
        tick->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        tick->vertical_alignment = VAlign::Center;
    }

    if (acts) {
        cell->pressed.connect(this, [this] { _claim_today(); });
        // The dot's condition asks LiveOps afresh instead of keeping the can flag from when the
        // page was built, which would be out of date after a claim.
        RedDot::watch(
            cell.get(), [] { return LiveOps::can_checkin(); }, this);
    } else {
        // Only today's cell acts; the others let a drag through to the page's scroll.
        cell->mouse_filter = MouseFilter::Ignore;
    }
    return cell;
}

// An empty or non-object result means nothing was claimed, so the method stops without sound or
// celebration. The streak sound needs a streak of at least 2, so a first day has none. Showing the
// tab comes last, after the claim has changed the state.
void EventsScreen::_claim_today() {
    const Json result = LiveOps::claim_checkin();
    if (!result.is_object() || result.empty())
        return;
    if (json::get_int(result, "streak", 0) >= 2)
        _play("streak");
    _celebrate();
    _show(TAB_CHECKIN);
}

// ---- the milestone track --------------------------------------------------------------------------------------

EventsScreen::MilestoneTrack::MilestoneTrack() {
    name = "MilestoneTrack";
    mouse_filter = MouseFilter::Ignore;
}

// Gives the y where the filled bar ends. Below the first milestone it grows from 4 to the first
// medallion's centre; after that it runs evenly to the last. With milestones 7 to 28, a count of
// 14 gives k = 7 / 21, a third of the way, which is where the second medallion stands. That match
// holds because the milestones are evenly spaced, as the medallions are.
double EventsScreen::MilestoneTrack::fill_end(int64_t count, double height) {
    const double top = END_GAP;
    const double bot = height - END_GAP;
    const int64_t first = MILES.front();
    const int64_t last = MILES.back();
    // A negative count is treated as 0, and beyond the last milestone the clamp below stops the
    // bar at the last medallion, so 31 claimed days fill it no further than 28.
    if (count < first)
        return 4 + (top - 4) * std::max<double>(0, static_cast<double>(count)) / static_cast<double>(first);
    const double k = std::clamp(static_cast<double>(count - first) / static_cast<double>(last - first), 0.0, 1.0);
    return top + (bot - top) * k;
}

// Handles whose button is gone are skipped, so the result can be shorter than MILES and an index
// need not match a milestone's.
std::vector<Button*> EventsScreen::MilestoneTrack::medallions() const {
    std::vector<Button*> out;
    for (const Handle<Button>& h : _medallions)
        if (Button* b = h.get())
            out.push_back(b);
    return out;
}

void EventsScreen::MilestoneTrack::on_enter() {
    Control::on_enter();
    // Entering the tree again keeps the medallions already made.
    if (!_medallions.empty())
        return;
    for (int64_t m : MILES) {
        const Json r = LiveOps::checkin_milestone(m);
        const std::string item = json::get_string(r, "item", "");
        auto* b = add<Button>();
        b->name = "Milestone" + std::to_string(m);
        b->focus_mode = FocusMode::None;
        b->custom_minimum_size = {ICON, ICON};
        b->set_size({ICON, ICON});
        // An empty style box takes away the button's own panel, leaving the discs painted by
        // draw() visible behind the picture.
        _style_all(*b, StyleBox());
        const std::string key = _look_key(item);
        // An item without a look key, or whose texture is not found, falls back to a reward icon
        // in the other branch. An empty key skips the texture lookup.
        if (std::shared_ptr<Texture> tex = key.empty() ? nullptr : HeroPortrait::_ui_tex(key)) {
            auto* art = b->add<CircleArt>();
            art->tex = std::move(tex);
            art->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        } else {
            auto* centre = b->add<CenterContainer>();
            centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
            centre->mouse_filter = MouseFilter::Ignore;
            const bool frame = LiveOps::item_type(item) == "frame";
            // A frame is drawn at 0.9 of the medallion, other rewards at 0.66.
            std::unique_ptr<Control> icon = _reward_icon(r, ICON * (frame ? 0.9 : 0.66));
            icon->mouse_filter = MouseFilter::Ignore;
            centre->add_child(std::move(icon));
        }
        auto* badge = b->add<PanelContainer>();
        badge->name = "MilestoneBadge";
        // Radius 13 is half the 26 pixel badge, which makes it a circle. Placed at ICON - 24, it
        // sticks out 2 pixels past the medallion's lower right corner.
        StyleBox disc = UITheme::box({0.1, 0.06, 0.03}, {1.0, 0.8, 0.35}, 2, 13, 0);
        disc.set_border_all(2);
        badge->set_style_override("panel", disc);
        badge->mouse_filter = MouseFilter::Ignore;
        badge->set_position({ICON - 24, ICON - 24});
        badge->set_size({26, 26});
        badge->custom_minimum_size = {26, 26};
        Label* label = UITheme::add_to(
            *badge, UITheme::make_heading(std::to_string(m), 14, count >= m ? UITheme::GOOD : UITheme::WHITE));
        label->vertical_alignment = VAlign::Center;
        if (!item.empty()) {
            Handle<MilestoneTrack> self(this);
            // on_tap is looked up at press time, so it may be assigned after the medallions are
            // built. The item id is copied into the handler because the local goes out of scope.
            b->pressed.connect(this, [self, item] {
                MilestoneTrack* track = self.get();
                if (track && track->on_tap)
                    track->on_tap(item);
            });
        } else {
            b->mouse_filter = MouseFilter::Ignore;
        }
        _medallions.emplace_back(b);
    }
    // Positions are set after the loop because the spacing depends on how many medallions there
    // are.
    _layout();
}

// The buttons and the painted rail both depend on the size, so both are brought up to date. Before
// on_enter() there are no medallions and the layout loop does nothing.
void EventsScreen::MilestoneTrack::size_changed() {
    Control::size_changed();
    _layout();
    redraw();
}

void EventsScreen::MilestoneTrack::_layout() {
    const Vec2 s = size();
    const double top = END_GAP;
    const double bot = s.y - END_GAP;
    const size_t n = _medallions.size();
    for (size_t i = 0; i < n; i++) {
        Button* b = _medallions[i].get();
        if (!b)
            continue;
        // Spreads the centres evenly from top to bot; a single medallion goes to the top, avoiding
        // a division by zero. draw() places its rings by the same formula, so change both
        // together.
        const double y = n > 1 ? top + (bot - top) * static_cast<double>(i) / static_cast<double>(n - 1) : top;
        b->set_position({s.x / 2 - ICON / 2, y - ICON / 2});
        b->set_size({ICON, ICON});
    }
}

void EventsScreen::MilestoneTrack::draw(Canvas& canvas) {
    const Vec2 s = size();
    const double x = s.x / 2;
    const double top = END_GAP;
    const double bot = s.y - END_GAP;
    // A track too short for both end gaps has no room for the rail and is not painted.
    if (bot <= top)
        return;
    // The rail is a 14 pixel gold bar with a 10 pixel dark groove inside it; the fill and its thin
    // highlight go into the groove. The medallion discs come later and cover the rail.
    canvas.draw_rect(Rect2(x - 7, 2, 14, bot - 2), {0.72, 0.55, 0.28, 0.9});
    canvas.draw_rect(Rect2(x - 5, 4, 10, bot - 6), {0.05, 0.03, 0.03});
    if (count > 0) {
        const double end = fill_end(count, s.y);
        canvas.draw_rect(Rect2(x - 4, 5, 8, end - 5), {1.0, 0.72, 0.25});
        canvas.draw_rect(Rect2(x - 1.5, 5, 3, end - 5), {1.0, 0.92, 0.6, 0.8});
    }
    const size_t n = MILES.size();
    for (size_t i = 0; i < n; i++) {
        const double y = top + (bot - top) * static_cast<double>(i) / static_cast<double>(n - 1);
        const bool reached = count >= MILES[i];
        const Vec2 c(x, y);
        // Stacked discs make the ring: 44 leaves a 2 pixel dark edge around 42, and 38 covers its
        // middle, leaving 4 pixels of gold or bronze. The halo of a reached milestone is faint
        // enough to go on top.
        canvas.draw_circle(c, 44, {0, 0, 0, 0.6}, true, 1, true);
        canvas.draw_circle(c, 42, reached ? RING_ON : RING_OFF, true, 1, true);
        canvas.draw_circle(c, 38, reached ? Color{0.16, 0.1, 0.05} : Color{0.07, 0.05, 0.05}, true, 1, true);
        if (reached)
            canvas.draw_circle(c, 49, {1.0, 0.8, 0.35, 0.18}, true, 1, true);
    }
}

// ---- a painted look in a circle -------------------------------------------------------------------------------

EventsScreen::CircleArt::CircleArt() {
    name = "CircleArt";
    mouse_filter = MouseFilter::Ignore;
}

// Cuts the picture into a circle by drawing a 48-sided textured polygon. The size and texture
// checks come first, since the image's width and height are divisors below.
void EventsScreen::CircleArt::draw(Canvas& canvas) {
    if (!tex || tex->width() <= 0 || tex->height() <= 0)
        return;
    const Vec2 s = size();
    const double r = std::min(s.x, s.y) / 2 - 2;
    if (r <= 0)
        return;
    const Vec2 c = s * 0.5;
    const double w = tex->width();
    const double h = tex->height();
    // The circle's radius covers 0.36 of the image's shorter side around the point (0.5, 0.53) of the image.
    const double k = 0.36 * std::min(w, h);
    std::vector<Vec2> pts;
    std::vector<Vec2> uvs;
    constexpr int SIDES = 48;
    for (int i = 0; i < SIDES; i++) {
        const double a = 2 * std::numbers::pi * i / SIDES;
        const Vec2 dir(std::cos(a), std::sin(a));
        pts.push_back(c + dir * r);
        // Dividing by w and h separately turns one pixel radius into texture coordinates, so a
        // wide image is cropped and not squeezed. At 1000 by 500, k is 180, giving 0.18 across and
        // 0.36 down.
        uvs.push_back({0.5 + dir.x * k / w, 0.53 + dir.y * k / h});
    }
    // White as the single colour leaves the texture untinted.
    canvas.draw_polygon(pts, {Color{1, 1, 1, 1}}, uvs, tex, true);
}
