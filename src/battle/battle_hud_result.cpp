// BattleHud, the night's result: the popup that closes every night played on screen, chosen by the report's type
// (a won night, the campaign won, a lost night, the run over), and its one button to the next scene.
//
// The popup's blocks (banner, stat tiles, notes, quote, resource blocks, night track, hope and medal rows) are
// built by the small builders in ResultBlocks below, the only place that knows how they look.

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "art/art.h"
#include "battle/battle.h"
#include "battle/battle_hud.h"
#include "data/enemy_data.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "engine/core/format.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/render/canvas.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "ui/charm_icon.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color VICTORY_GOLD{1.0, 0.78, 0.3, 1};
constexpr Color LOSS_RED = UITheme::ACCENT.lightened(0.3);
constexpr Color STAR_ON{1.0, 0.82, 0.3, 1};
constexpr Color STAR_OFF{0.22, 0.18, 0.2, 1};
// The tint of a spent hope icon; hope_row either fades an icon to it or sets it at once.
constexpr Color HOPE_OFF{0.32, 0.3, 0.34, 1};
// The width the blocks are laid out for inside the popup's panel.
constexpr double BLOCK_W = 588;

// Gives the ten corners of a five-pointed star around c, 36 degrees apart. Step 0 is at -90
// degrees, straight up, and takes the outer radius; step 1 at -54 degrees takes the inner one, and
// so on in turn.
std::vector<Vec2> star_points(Vec2 c, double outer, double inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; i++) {
        const double a = -PI / 2 + i * PI / 5;
        pts.push_back(c + Vec2::from_angle(a) * (i % 2 == 0 ? outer : inner));
    }
    return pts;
}

// The result popup's pieces. Each returns a widget ready to add, or null when the block is absent.
namespace ResultBlocks {

// show_result picks the mood by the report's type: DAWN for a won night, VICTORY for a won
// campaign, GAME_OVER for the end of the run, and DEFEAT for a lost night or an unknown type.
enum class Mood { DAWN, VICTORY, DEFEAT, GAME_OVER };

// The emblem of a mood in a dark medallion: a sun, a crown, a cracked shield, a skull.
class Emblem : public Control {
public:
    // banner sets the mood and accent after adding the emblem; every colour but the bronze of the
    // rings is derived from that accent.
    Mood mood = Mood::DAWN;
    Color accent;
    void draw(Canvas& c) override {
        const Vec2 m = size() * 0.5;
        const double r = 34;
        // The glow is drawn first so that the medallion covers its middle. It is 149.6 across,
        // more than the 92 of height that banner asks for, so it reaches beyond that space.
        c.draw_texture_rect(Art::glow_texture(), {m - Vec2(r * 2.2, r * 2.2), Vec2(r * 4.4, r * 4.4)},
                            accent.with_alpha(0.35));
        // Painted from the back forward: a bronze disc of radius 37, the dark face of 34 that
        // leaves a rim of 3 showing, then a thin ring just inside the face. Another order would
        // hide the rim or the ring.
        c.draw_circle(m, r + 3, FantasyButton::BRONZE_DARK, true, 1, true);
        c.draw_circle(m, r, accent.darkened(0.7), true, 1, true);
        c.draw_circle(m, r - 2, FantasyButton::BRONZE, false, 2, true);
        const Color ink = accent.lightened(0.35);
        switch (mood) {
        case Mood::DAWN:
            // Twelve rays, 30 degrees apart, run from radius 15 to 25. The disc has radius 11, so
            // a gap of 4 separates it from the rays.
            for (int i = 0; i < 12; i++) {
                const Vec2 d = Vec2::from_angle(i * TAU / 12);
                c.draw_line(m + d * 15, m + d * 25, ink, 3, true);
            }
            c.draw_circle(m, 11, ink, true, 1, true);
            break;
        case Mood::VICTORY:
            c.draw_polygon({m + Vec2(-20, 12), m + Vec2(-22, -12), m + Vec2(-10, 0), m + Vec2(0, -18), m + Vec2(10, 0),
                            m + Vec2(22, -12), m + Vec2(20, 12)},
                           ink, true);
            // The three balls are centred 2 above the crown's points: -20 over the middle point at
            // -18, and -14 over the outer points at -12.
            for (double x : {-22.0, 0.0, 22.0})
                c.draw_circle(m + Vec2(x, x == 0 ? -20 : -14), 3.5, ink.lightened(0.4), true, 1, true);
            c.draw_rect({m + Vec2(-20, 14), {40, 5}}, ink);
            break;
        case Mood::DEFEAT:
            c.draw_polygon({m + Vec2(-18, -18), m + Vec2(18, -18), m + Vec2(16, 4), m + Vec2(0, 22), m + Vec2(-16, 4)},
                           ink, true);
            // The crack is drawn over the shield in a dark shade of the accent. It starts on the
            // top edge at -18 and stops at 20, just short of the tip at 22.
            c.draw_polyline({m + Vec2(-2, -18), m + Vec2(4, -6), m + Vec2(-3, 4), m + Vec2(3, 20)},
                            accent.darkened(0.75), 3, true);
            break;
        case Mood::GAME_OVER:
            c.draw_circle(m + Vec2(0, -4), 17, ink, true, 1, true);
            // The jaw starts at 8 while the round of the skull ends at 13, so the two overlap and
            // read as one shape. The eyes, nose and gaps between the teeth are dark and must come
            // after both.
            c.draw_rect({m + Vec2(-10, 8), {20, 12}}, ink);
            for (double x : {-7.0, 7.0})
                c.draw_circle(m + Vec2(x, -5), 5, accent.darkened(0.8), true, 1, true);
            c.draw_polygon({m + Vec2(0, 2), m + Vec2(3, 8), m + Vec2(-3, 8)}, accent.darkened(0.8), true);
            for (double x : {-5.0, 0.0, 5.0})
                c.draw_line(m + Vec2(x, 12), m + Vec2(x, 20), accent.darkened(0.8), 2);
            break;
        }
    }
};

// Three star places, the first `lit` of them gold.
class Stars : public Control {
public:
    // The value is used as given: 0 leaves three dark stars, and banner clamps it to 0..3 before
    // setting it.
    int lit = 0;
    void draw(Canvas& c) override {
        const Vec2 m = size() * 0.5;
        for (int i = 0; i < 3; i++) {
            // The middle star stands 6 higher than its neighbours and is 15 percent larger; the
            // outer ones lie 46 to either side.
            const Vec2 at = m + Vec2((i - 1) * 46.0, i == 1 ? -4.0 : 2.0);
            const double k = i == 1 ? 1.15 : 1.0;
            // The shadow goes first, slightly larger than the star and 2 lower, so a dark edge
            // stays visible around and below it.
            c.draw_polygon(star_points(at + Vec2(0, 2), 19 * k, 8 * k), {0, 0, 0, 0.5}, true);
            c.draw_polygon(star_points(at, 18 * k, 7.5 * k), i < lit ? STAR_ON : STAR_OFF, true);
        }
    }
};

// Stacks emblem, title, optional subtitle and optional stars. A negative star count leaves the row
// out, as the defeat and game over popups do with -1, while 0 still shows a row with no star lit.
std::unique_ptr<Control> banner(Mood mood, const std::string& title, const std::string& subtitle, const Color& accent,
                                int stars) {
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    auto* emblem = col->add<Emblem>();
    emblem->mood = mood;
    emblem->accent = accent;
    emblem->custom_minimum_size = {BLOCK_W, 92};
    emblem->mouse_filter = MouseFilter::Ignore;
    Label* t = UITheme::add_to(*col, UITheme::make_title(title, 46, accent.lightened(0.25), HAlign::Center));
    // Titles are translated and campaign names come from data, so their length is not known here;
    // both title and subtitle wrap by words.
    t->autowrap = AutowrapMode::WordSmart;
    if (!subtitle.empty()) {
        Label* s = UITheme::add_to(*col, UITheme::make_label(subtitle, 20, UITheme::TEXT_DIM, HAlign::Center));
        s->autowrap = AutowrapMode::WordSmart;
    }
    if (stars >= 0) {
        auto* row = col->add<Stars>();
        row->lit = std::clamp(stars, 0, 3);
        // Named by what it shows, for whoever looks at the tree.
        row->name = fmt("Stars %d/3", row->lit);
        row->custom_minimum_size = {BLOCK_W, 50};
        row->mouse_filter = MouseFilter::Ignore;
    }
    return col;
}

// A tile's value: a whole number above 0 counts up from 0; anything else shows as its text.
struct Tile {
    std::string icon;
    // When set, it wins over text, even when it is 0 or negative; text is read only when this is
    // empty.
    std::optional<int64_t> number;
    std::string text;
    std::string label;
    Color color;
};

// Lays the tiles in one row, each asking to expand, with icon, value and label stacked inside.
// Values that count up start one after another from left to right.
std::unique_ptr<Control> stat_tiles(const std::vector<Tile>& items) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    for (size_t i = 0; i < items.size(); i++) {
        const Tile& item = items[i];
        auto* tile = row->add<PanelContainer>();
        tile->size_flags_h = SIZE_EXPAND_FILL;
        tile->mouse_filter = MouseFilter::Ignore;
        tile->set_style_override("panel",
                                 UITheme::box(UITheme::PANEL_LIGHT.darkened(0.35), UITheme::BORDER, 1, 10, 10));
        auto* col = tile->add<VBoxContainer>();
        col->alignment = BoxAlign::Center;
        col->set_separation(2);
        col->mouse_filter = MouseFilter::Ignore;
        UITheme::add_to(*col, Icon::make(item.icon, 34))->size_flags_h = SIZE_SHRINK_CENTER;
        // Zero and negative numbers get no animation and show their final text at once; a positive
        // one starts as "0", because its tween waits before the first step.
        const bool counts = item.number && *item.number > 0;
        const std::string shown = item.number ? (counts ? "0" : std::to_string(*item.number)) : item.text;
        Label* value = UITheme::add_to(*col, UITheme::make_heading(shown, 30, item.color, HAlign::Center));
        Label* label = UITheme::add_to(*col, UITheme::make_label(item.label, 15, UITheme::TEXT_DIM, HAlign::Center));
        label->autowrap = AutowrapMode::WordSmart;
        if (counts) {
            const double target = static_cast<double>(*item.number);
            auto tw = Tween::create(value);
            // The callback holds the label by bare pointer, so it must not run after the label is
            // gone; the tween is created on that same label. Each tile starts 0.12 s after the one
            // before: the third waits 0.54 s and finishes at 1.24 s. Rounding to the nearest whole
            // number keeps fractions off the screen and lands on the target.
            tw->tween_method([value](double v) { value->text = std::to_string(std::llround(v)); }, 0.0, target, 0.7)
                .with_delay(0.3 + 0.12 * static_cast<double>(i))
                .with_trans(Trans::Cubic)
                .with_ease(Ease::Out);
        }
    }
    return row;
}

std::unique_ptr<Control> note(const std::string& text, const Color& color, int size) {
    auto l = UITheme::make_note(text, size, color);
    l->horizontal_alignment = HAlign::Center;
    l->custom_minimum_size.x = BLOCK_W;
    return l;
}

std::unique_ptr<Control> quote(const std::string& text, const Color& accent) {
    auto panel = std::make_unique<PanelContainer>();
    panel->mouse_filter = MouseFilter::Ignore;
    // The box is made with a border of 0 and then given a left border of 4, which leaves a single
    // accent bar along the quote's edge.
    StyleBox box = UITheme::box(UITheme::PANEL_LIGHT.darkened(0.4), accent.darkened(0.2), 0, 8, 14);
    box.set_border(Side::Left, 4);
    panel->set_style_override("panel", box);
    // The quotation marks are added here, so the text passed in should come without its own.
    Label* l = UITheme::add_to(*panel, UITheme::make_note("“" + text + "”", 19, UITheme::TEXT));
    // Takes 40 off the block's width to leave room for the panel's padding and the left bar: 588
    // gives 548.
    l->custom_minimum_size.x = BLOCK_W - 40;
    return panel;
}

std::unique_ptr<Label> section_title(const std::string& text) {
    // Uppercasing goes through utf8 because the Vietnamese titles hold accented letters of several
    // bytes, which a byte-by-byte conversion would leave in lower case or damage.
    auto l = UITheme::make_heading(utf8::upper(text), 15, UITheme::TEXT_DIM, HAlign::Left);
    l->set_outline(0, {0, 0, 0, 0});
    return l;
}

// Shows one icon and amount per resource, in the order of RESOURCE_KEYS, whatever the order in
// amounts. Amounts are positive for losses too: 30 with sign '-' reads "-30". Missing keys and
// amounts of 0 or less are skipped, and keys outside RESOURCE_KEYS are not looked at.
std::unique_ptr<Control> resource_block(const std::string& title, const Json& amounts, char sign) {
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(6);
    col->mouse_filter = MouseFilter::Ignore;
    col->size_flags_h = SIZE_EXPAND_FILL;
    col->add_child(section_title(title));
    auto* chips = col->add<HBoxContainer>();
    chips->set_separation(12);
    bool any = false;
    for (size_t i = 0; i < GameState::RESOURCE_KEYS.size(); i++) {
        const int64_t amount = json::get_int(amounts, GameState::RESOURCE_KEYS[i], 0);
        if (amount <= 0)
            continue;
        any = true;
        auto* chip = chips->add<HBoxContainer>();
        chip->set_separation(4);
        UITheme::add_to(*chip, Icon::make(std::string(GameState::RESOURCE_KEYS[i]), 24))->size_flags_v =
            SIZE_SHRINK_CENTER;
        // RESOURCE_COLORS is read with the index of the key, so the two tables must keep the same
        // order and length. Any sign but '+' turns the amount red.
        const Color colour = sign == '+' ? GameState::RESOURCE_COLORS[i] : LOSS_RED;
        UITheme::add_to(*chip,
                        UITheme::make_heading(std::string(1, sign) + std::to_string(amount), 22, colour, HAlign::Left));
    }
    // With nothing to list, a dim "none" stands under the title instead of an empty row.
    if (!any)
        UITheme::add_to(*chips, UITheme::make_label(Loc::t("Không có"), 20, UITheme::TEXT_DIM));
    return col;
}

std::unique_ptr<Control> side_by_side(std::unique_ptr<Control> a, std::unique_ptr<Control> b) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(16);
    row->mouse_filter = MouseFilter::Ignore;
    // Must come before the moves below, which leave a and b empty. Both halves ask to expand, so
    // they share the row's width.
    for (auto* c : {a.get(), b.get()})
        if (c)
            c->size_flags_h = SIZE_EXPAND_FILL;
    row->add_child(std::move(a));
    row->add_child(std::move(b));
    return row;
}

// The cells of the campaign's nights, the done ones filled, the last done one growing in.
class Track : public Control {
public:
    int done = 0;
    int total = 1;
    Color accent;
    // The scale of the last filled cell: 0 hides it, 1 fills its place. The default of 1 gives a
    // finished track when nothing animates it.
    double grow = 1;
    void draw(Canvas& c) override {
        const int n = std::max(1, total);
        // Above 20 nights the gap is halved to leave more width for the cells. With 10 nights on a
        // width of 588 the gaps take 36 and each cell gets 55.2.
        const double gap = n > 20 ? 2 : 4;
        const double w = (size().x - gap * (n - 1)) / n, h = size().y;
        for (int i = 0; i < n; i++) {
            const Rect2 cell{i * (w + gap), 0, w, h};
            c.draw_rect(cell, {1, 1, 1, 0.08});
            if (i < done) {
                // The cell at done - 1 alone follows grow; those before it are drawn full. With
                // done at 0 no cell is filled and grow has no effect.
                const double k = i == done - 1 ? grow : 1;
                // Scales the fill about the cell's centre: at k = 0.5 it starts a quarter in from
                // each edge and is half as wide and high. When the easing takes k above 1 the
                // offset turns negative, so the fill swells evenly past its cell.
                const Rect2 fill{cell.position + cell.size * (0.5 - 0.5 * k), cell.size * k};
                c.draw_rect(fill, accent);
                // A light strip over the top quarter of the fill, at least 1 high so that it does
                // not vanish on a low track; at the height of 14 it is 3.5.
                c.draw_rect({fill.position, {fill.size.x, std::max(1.0, fill.size.y / 4)}}, {1, 1, 1, 0.2});
            }
        }
    }
};

std::unique_ptr<Control> night_track(int done, int total, const Color& accent) {
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(6);
    col->mouse_filter = MouseFilter::Ignore;
    auto* head = col->add<HBoxContainer>();
    Label* t = UITheme::add_to(*head, section_title(Loc::t("Tiến độ chiến dịch")));
    t->size_flags_h = SIZE_EXPAND_FILL;
    // The caption prints done and total as given, while the cells below use clamped values, so
    // numbers out of range would show in the text but not overfill the track.
    UITheme::add_to(*head, UITheme::make_heading(Loc::tf("%d/%d đêm", done, total), 16, accent, HAlign::Right));
    auto* track = col->add<Track>();
    track->done = std::clamp(done, 0, std::max(1, total));
    // At least one cell, so a campaign that reports no nights still has something to draw.
    track->total = std::max(1, total);
    track->accent = accent;
    track->custom_minimum_size = {BLOCK_W, 14};
    track->mouse_filter = MouseFilter::Ignore;
    // Set before the tween begins: with the default of 1 the last cell would stand full during the
    // delay of 0.6 s and then shrink away to grow again.
    track->grow = 0;
    auto tw = Tween::create(track);
    // The Back curve easing out passes 1 shortly before the end and settles on it, which gives the
    // new cell a small bounce.
    tw->tween_method(
          [track](double k) {
              track->grow = k;
              // The track paints from its own field, so each step asks for a new drawing after
              // changing grow.
              track->redraw();
          },
          0.0, 1.0, 0.5)
        .with_delay(0.6)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
    return col;
}

// Here hope is what remains after the loss. With hope 2 of 4 and just_lost set, icons 0 and 1 stay
// bright, icon 2 fades out and icon 3 is dim from the start. Game over passes 0, so the first icon
// is the one that fades.
std::unique_ptr<Control> hope_row(int hope, int max_hope, bool just_lost) {
    auto col = std::make_unique<VBoxContainer>();
    col->set_separation(4);
    col->mouse_filter = MouseFilter::Ignore;
    auto* icons = col->add<HBoxContainer>();
    icons->alignment = BoxAlign::Center;
    icons->set_separation(8);
    // Draws at most 20 icons, and none for a negative maximum; the line of text underneath still
    // gives the real numbers.
    const int shown = std::clamp(max_hope, 0, 20);
    for (int i = 0; i < shown; i++) {
        Control* icon = UITheme::add_to(*icons, Icon::make("hope", 34));
        if (i < hope)
            continue;
        // Index hope is the first one no longer held, which makes it the icon just lost. If hope
        // is not below the number of icons shown, nothing fades.
        if (i == hope && just_lost) {
            auto tw = Tween::create(icon);
            tw->tween_property([icon](Color c) { icon->tint = c; }, Color{1, 1, 1, 1}, HOPE_OFF, 0.9).with_delay(0.4);
        } else {
            icon->tint = HOPE_OFF;
        }
    }
    UITheme::add_to(
        *col, UITheme::make_heading(Loc::tf("Hy Vọng còn %d/%d", hope, max_hope), 18, UITheme::ACCENT, HAlign::Center));
    return col;
}

// Returns null when neither reward was earned, and create skips null blocks, so callers push the
// result without checking. Either reward can also appear alone.
std::unique_ptr<Control> medal_row(int64_t medals, int64_t charms) {
    if (medals <= 0 && charms <= 0)
        return nullptr;
    auto row = std::make_unique<HBoxContainer>();
    row->alignment = BoxAlign::Center;
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    if (medals > 0) {
        UITheme::add_to(*row, MedalIcon::make(30))->size_flags_v = SIZE_SHRINK_CENTER;
        UITheme::add_to(
            *row, UITheme::make_heading(Loc::tf("+%d Huân Chương", medals), 22, {1.0, 0.86, 0.45, 1}, HAlign::Left));
    }
    if (charms > 0) {
        UITheme::add_to(*row, CharmIcon::make(30))->size_flags_v = SIZE_SHRINK_CENTER;
        UITheme::add_to(
            *row, UITheme::make_heading(Loc::tf("+%d Huyết Ngọc", charms), 22, {1.0, 0.45, 0.5, 1}, HAlign::Left));
    }
    return row;
}

// A popup that cannot be dismissed, framed in the accent, headed by the banner, then the blocks and the options.
std::unique_ptr<ModalPopup> create(Mood mood, const std::string& title, const std::string& subtitle,
                                   const Color& accent, int stars, std::vector<std::unique_ptr<Control>> blocks,
                                   std::vector<PopupOption> options) {
    // Made with empty title and text and no options, since the banner serves as the heading and
    // the options are added last.
    auto popup = ModalPopup::create("", "", {}, false);
    popup->name = "ResultPopup";
    popup->set_accent(accent);
    popup->add_content(banner(mood, title, subtitle, accent, stars));
    // Blocks are shown in the order the caller pushed them, and their ownership passes to the
    // popup here.
    for (std::unique_ptr<Control>& b : blocks)
        if (b)
            popup->add_content(std::move(b));
    for (PopupOption& o : options)
        popup->add_option(std::move(o));
    return popup;
}

} // namespace ResultBlocks

using ResultBlocks::Mood;
using ResultBlocks::Tile;

} // namespace

// Full health gives 3 stars, half or more gives 2, anything less 1; it never returns 0. Doubling
// the health instead of halving the maximum avoids integer rounding: with a maximum of 25, 12
// gives 24 and one star, 13 gives 26 and two.
int BattleHud::_night_stars(int core_hp, int core_max) {
    if (core_hp >= core_max)
        return 3;
    return core_hp * 2 >= core_max ? 2 : 1;
}

// Cuts down to whole minutes: 59 s reads as 0 minutes, 3725 s as 1 hour 02 minutes. Hours keep
// counting past 24.
std::string BattleHud::_format_time(double seconds) {
    // Negative, infinite and NaN times become 0; converting a non-finite double to an integer is
    // undefined behaviour.
    const int64_t whole = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    const int64_t m = whole / 60;
    if (m >= 60)
        return Loc::tf("%d giờ %02d phút", m / 60, m % 60);
    return Loc::tf("%d phút", m);
}

// Gathers the night's and the run's figures, fills blocks and options in the branch for the
// report's type, then opens one popup. It changes neither the battle nor the run; the scene
// changes only when the popup's button runs its action.
void BattleHud::show_result(bool won, const Json& report) {
    // The popup follows the report's type alone.
    (void)won;
    Battle* b = battle();
    const GameState* gs = GameState::get();
    // Without a battle or a run there is nothing to report: no popup opens, and so no button to
    // the next scene appears either.
    if (!b || !gs)
        return;
    const std::string type = json::get_string(report, "type", "");
    const Json& report_stats = json::get_object(report, "night_stats");
    // The report's own night_stats are preferred, and the battle's counters stand in when the
    // report has none or the entry is not an object. This is a reference, not a copy, so its
    // source must stay in place while the popup is built.
    const Json& stats = report.contains("night_stats") && report_stats.is_object() ? report_stats : b->night_stats;
    // Totals over the whole run, used by the victory and game over popups; stats above covers the
    // one night.
    const Json& run_stats = gs->stats;
    const int64_t run_kills = json::get_int(run_stats, "kills", 0);
    const double play_time = json::get_number(run_stats, "play_time", 0);
    // The night just fought: its record's number, else the battle's own (the run has moved on after a win).
    const int n = json::get_int32(b->night_data, "night", b->night_number);
    const std::string night_title = json::get_string(b->night_data, "title", "");
    const Color accent = ItemDB::campaign_accent(gs->campaign);
    CampaignRecord campaign = ItemDB::campaign();
    // The campaign record can be missing; the name is then empty and banner leaves the subtitle
    // out.
    const std::string campaign_name = campaign ? json::get_string(*campaign, "name", "") : std::string();
    // Decides where the run's final popups lead: a special mode goes back to the challenges, an
    // ordinary campaign to the campaign list.
    const bool is_mode = GameModes::is_mode(gs->campaign);
    // The button's action may run long after this call, so it holds a handle and does nothing if
    // the HUD is gone by then.
    Handle<BattleHud> self(this);
    // Builds the action for a popup button. The scene is kept as a view, not a copy, so pass only
    // strings that outlive the popup, as the GameState scene names do.
    auto go = [self](std::string_view scene) {
        return [self, scene] {
            if (BattleHud* h = self.get())
                h->_go(scene);
        };
    };

    // Who leaked, for the dawn popup.
    std::string leak_note;
    for (const auto& [id, count] : json::get_object(stats, "leaked_by").items()) {
        const int64_t c = json::to_int(count, 0);
        if (c <= 0)
            continue;
        const EnemyData* e = ItemDB::enemy(id);
        // Joins the kinds as "3 name, 1 name"; an id that the item database does not know is shown
        // as the id itself.
        leak_note += (leak_note.empty() ? "" : ", ") + fmt("%d %s", c, e ? e->display_name : id);
    }
    if (!leak_note.empty())
        leak_note = Loc::t("Lọt vào lõi: ") + leak_note;

    std::vector<std::unique_ptr<Control>> blocks;
    std::vector<PopupOption> options;
    // Every branch below sets it, the last one taking any type that is not recognised, so it is
    // not null when it is opened.
    std::unique_ptr<ModalPopup> popup;
    if (type == "victory") {
        // A campaign may bring its own closing text; when that is missing or empty, the translated
        // default is used.
        std::string text = campaign ? json::get_string(*campaign, "victory_text", "") : std::string();
        if (text.empty())
            text = Loc::t(ItemDB::DEFAULT_VICTORY_TEXT);
        blocks.push_back(ResultBlocks::quote(text, VICTORY_GOLD));
        blocks.push_back(ResultBlocks::stat_tiles(
            {{"skull", run_kills, "", Loc::t("Tổng quái diệt"), UITheme::TEXT},
             {"hope", std::nullopt, fmt("%d/%d", gs->hope, gs->max_hope()), Loc::t("Hy Vọng giữ được"), UITheme::WARN},
             {"clock", std::nullopt, _format_time(play_time), Loc::t("Thời gian chơi"), UITheme::TECH}}));
        // Passing the same number twice fills the whole track, and its last cell still grows in.
        blocks.push_back(ResultBlocks::night_track(gs->max_nights(), gs->max_nights(), accent));
        blocks.push_back(
            ResultBlocks::medal_row(json::get_int(report, "medals", 0), json::get_int(report, "charms", 0)));
        options.push_back({Loc::t("Chọn chiến dịch khác"), UITheme::GOOD,
                           go(is_mode ? GameState::SCENE_CHALLENGES : GameState::SCENE_CAMPAIGNS)});
        // The stars here stand for the hope kept, not the core's health: 2 hope gives two stars, 5
        // gives three.
        popup = ResultBlocks::create(Mood::VICTORY, Loc::t("CHIẾN THẮNG!"), campaign_name, VICTORY_GOLD,
                                     std::clamp(gs->hope, 0, 3), std::move(blocks), std::move(options));
    } else if (type == "won") {
        const int leaks = json::get_int32(stats, "leaks", 0);
        // The leak count is green at 0 and red otherwise; at 0 it also stands still, since
        // stat_tiles animates positive numbers alone.
        blocks.push_back(ResultBlocks::stat_tiles(
            {{"skull", json::get_int(stats, "kills", 0), "", Loc::t("Quái đã diệt"), UITheme::TEXT},
             {"breach", leaks, "", Loc::t("Lọt vào lõi"), leaks == 0 ? UITheme::GOOD : LOSS_RED},
             {"core", std::nullopt, fmt("%d/%d", b->core_hp, b->core_max_hp), Loc::t("Máu lõi"), UITheme::TECH}}));
        if (!leak_note.empty())
            blocks.push_back(ResultBlocks::note(leak_note, LOSS_RED, 17));
        // The night's stats keep pickups next to kills and leaks, so just the resource keys are
        // copied. A key that is absent becomes 0, which resource_block then leaves out.
        Json pickups = Json::object();
        for (std::string_view key : GameState::RESOURCE_KEYS)
            pickups[std::string(key)] = json::get_int(stats, key, 0);
        blocks.push_back(ResultBlocks::side_by_side(
            ResultBlocks::resource_block(Loc::t("Nhặt trong trận"), pickups, '+'),
            ResultBlocks::resource_block(Loc::t("Phần thưởng đêm"), json::get_object(report, "reward"), '+')));
        // Progress is asked for the night just fought, n. The button below uses gs->night instead,
        // because it names the day the player returns to.
        const auto [done, total] = gs->track_progress(n);
        blocks.push_back(ResultBlocks::night_track(done, total, accent));
        blocks.push_back(
            ResultBlocks::medal_row(json::get_int(report, "medals", 0), json::get_int(report, "charms", 0)));
        options.push_back({Loc::tf("Về thành (ngày %d)", gs->night), UITheme::GOOD, go(GameState::SCENE_CITY)});
        const std::string night_text = gs->night_text(n);
        // A night without a title gets its number alone, with no dangling separator.
        const std::string subtitle =
            night_title.empty() ? Loc::tf("Đêm %s", night_text) : Loc::tf("Đêm %s · %s", night_text, night_title);
        popup = ResultBlocks::create(Mood::DAWN, Loc::t("BÌNH MINH ĐÃ ĐẾN"), subtitle, UITheme::GOOD,
                                     _night_stars(b->core_hp, b->core_max_hp), std::move(blocks), std::move(options));
    } else if (type == "game_over") {
        blocks.push_back(ResultBlocks::hope_row(0, gs->max_hope(), true));
        blocks.push_back(ResultBlocks::note(Loc::t("Ngọn lửa Hy Vọng cuối cùng đã tắt. Bóng tối nuốt trọn thành phố."),
                                            UITheme::TEXT, 20));
        blocks.push_back(ResultBlocks::stat_tiles(
            {{"moon", std::nullopt, gs->night_text(n), Loc::t("Trụ tới đêm"), UITheme::WARN},
             {"skull", run_kills, "", Loc::t("Tổng quái diệt"), UITheme::TEXT},
             {"clock", std::nullopt, _format_time(play_time), Loc::t("Thời gian chơi"), UITheme::TECH}}));
        // The profile may be absent, in which case no record is shown. The tower is tested before
        // the endless check, so at most one record note appears.
        const Profile* profile = Profile::get();
        // Each endless mode shows its own record: the weekly tower its best floor, the endless run its nights.
        if (profile && gs->campaign == GameModes::TOWER)
            blocks.push_back(
                ResultBlocks::note(Loc::tf("Kỷ lục Tháp Vô Tận: %d tầng", profile->tower_best()), UITheme::WARN, 20));
        else if (profile && gs->is_endless())
            blocks.push_back(
                ResultBlocks::note(Loc::tf("Kỷ lục Vô Tận: %d đêm", profile->endless_best()), UITheme::WARN, 20));
        options.push_back({Loc::t(is_mode ? "Thử lại" : "Chọn chiến dịch"), UITheme::ACCENT,
                           go(is_mode ? GameState::SCENE_CHALLENGES : GameState::SCENE_CAMPAIGNS)});
        popup = ResultBlocks::create(Mood::GAME_OVER, Loc::t("KORVELIN SỤP ĐỔ"), campaign_name, UITheme::ACCENT, -1,
                                     std::move(blocks), std::move(options));
    } else {
        // "lost", and any report without a known type.
        const Json& destroyed = json::get_array(report, "towers_destroyed");
        std::string names;
        for (const Json& t : destroyed)
            if (t.is_string())
                names += (names.empty() ? "" : ", ") + t.get<std::string>();
        blocks.push_back(ResultBlocks::hope_row(gs->hope, gs->max_hope(), true));
        blocks.push_back(ResultBlocks::stat_tiles(
            {{"skull", json::get_int(stats, "kills", 0), "", Loc::t("Quái đã diệt"), UITheme::TEXT},
             {"tower", static_cast<int64_t>(destroyed.size()), "", Loc::t("Tháp bị phá"), LOSS_RED},
             {"wall", json::get_int(report, "walls_destroyed", 0), "", Loc::t("Tường bị phá"), UITheme::WARN}}));
        if (!names.empty())
            blocks.push_back(ResultBlocks::note(Loc::t("Mất: ") + names, LOSS_RED, 17));
        // The stolen amounts are expected as positive numbers; the '-' supplies both the sign and
        // the red colour.
        blocks.push_back(ResultBlocks::resource_block(Loc::t("Tài nguyên bị cướp"),
                                                      json::get_object(report, "resources_lost"), '-'));
        options.push_back({Loc::t("Về thành xây lại"), UITheme::WARN, go(GameState::SCENE_CITY)});
        // The subtitle names gs->night as the night to be fought again, and the button leads back
        // to the city rather than straight into battle.
        popup = ResultBlocks::create(Mood::DEFEAT, Loc::t("ĐÊM THẤT THỦ"),
                                     Loc::tf("Lõi bị phá · phải đánh lại đêm %d", gs->night), UITheme::ACCENT, -1,
                                     std::move(blocks), std::move(options));
    }
    _open_popup(std::move(popup));
    // A missing flag counts as false. The warning, that the run could not be saved and the
    // device's storage should be checked, comes on top of any result type and stays for 5 seconds.
    if (json::get_bool(report, "save_failed", false))
        show_toast(Loc::t("Không lưu được lượt chơi! Hãy kiểm tra bộ nhớ của máy."), 5.0);
}
