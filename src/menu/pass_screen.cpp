// PassScreen, the frame and the rewards page: tabs with their dots, the season colour, the season banner with
// the premium seal, the status panel, the sideways track of free and premium cells, claiming and celebrating.

#include "menu/pass_screen.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/ui/center_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/bar.h"
#include "ui/drag_scroll.h"
#include "ui/fantasy_button.h"
#include "ui/hero_portrait.h"
#include "ui/live_banner.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/reward_popup.h"
#include "ui/skin_preview.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color SEASON_COLORS[4] = {{0.95, 0.25, 0.3}, {0.5, 0.85, 1.0}, {1.0, 0.5, 0.15}, {0.7, 0.4, 1.0}};
constexpr Color TRACK_FILL{0.05, 0.035, 0.06, 0.94};
constexpr Color SPECIAL_TEXT{1.0, 0.9, 0.65};
constexpr double SIDE_W = 70;

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// True when either the free or the premium reward of tier t can be claimed.
bool claimable_at(int64_t t) {
    return LiveOps::can_claim(t, false) || LiveOps::can_claim(t, true);
}

// The lowest tier from 1 to the current one with something to claim, or 0.
int64_t first_claimable() {
    // Tiers count from 1, which leaves 0 free to mean "nothing to claim". At tier 0 the loop does
    // not run and the result is 0 as well.
    const int64_t tier = LiveOps::pass_tier();
    for (int64_t t = 1; t <= tier; t++)
        if (claimable_at(t))
            return t;
    return 0;
}

} // namespace

PassScreen::PassScreen() {
    name = "PassScreen";
}

std::string PassScreen::_title() const {
    return Loc::t("Thẻ Hành Trình");
}

// The four colours repeat: season 5 gives 5 % 4 = 1, the second one. The season number must not be
// negative, since a negative remainder would turn into a huge index.
Color PassScreen::_season_color() {
    return SEASON_COLORS[static_cast<size_t>(LiveOps::season() % 4)];
}

// ---- the frame ------------------------------------------------------------------------------------------------

void PassScreen::_build() {
    // A tab's position in the row is the index given to _show: 0 for the rewards, 1 for the
    // missions. The red dots, the saved tab and the builders below all rely on this order.
    std::unique_ptr<HBoxContainer> tabs =
        make_tabs({Loc::t("Phần Thưởng"), Loc::t("Nhiệm Vụ")}, [this](int i) { _show(i); });
    // The handle is set before the row is moved into the header and before the first _show, which
    // styles the tabs through it.
    _tabs = tabs.get();
    HBoxContainer* row = UITheme::add_to(*header, std::move(tabs));
    if (auto* rewards = dynamic_cast<Control*>(row->child(0)))
        RedDot::watch(
            rewards, [] { return LiveOps::tiers_claimable(); }, this);
    if (auto* missions = dynamic_cast<Control*>(row->child(1)))
        RedDot::watch(
            missions, [] { return LiveOps::missions_badge(); }, this);
    const GameState* gs = GameState::get();
    // Opens the tab that was last shown. The clamp brings a stored number outside the range back
    // to a real tab, for example 5 to 1; without a GameState the rewards are opened.
    _show(gs ? std::clamp(gs->menu.pass_tab, 0, 1) : 0);
    prebuild_pages({[this] { _rewards(); }, [this] { _missions(); }});
}

// Remembers the tab in GameState, restyles the tab buttons and opens the page. Claims on the
// rewards page also come through here with 0, so that the cells are built again from the new
// state.
void PassScreen::_show(int i) {
    if (GameState* gs = GameState::get())
        gs->menu.pass_tab = i;
    if (HBoxContainer* row = _tabs.get())
        for (size_t k = 0; k < row->child_count(); k++)
            if (auto* tab = dynamic_cast<Button*>(row->child(k)))
                style_tab(*tab, static_cast<int>(k) == i);
    open_page(i, [this, i] { i == 0 ? _rewards() : _missions(); });
}

// To be called after the claim has been made, since the popup shows what take_receipt returns. The
// achievements are checked before the save so that whatever they change in the profile is saved
// with it.
void PassScreen::_celebrate(std::string title) {
    play("research");
    open_popup(RewardPopup::make(LiveOps::take_receipt(), std::move(title)));
    if (Profile* profile = Profile::get()) {
        profile->check_achievements();
        profile->save();
    }
}

void PassScreen::update(double dt) {
    MenuScreen::update(dt);
    // The first offset waits for the track's first layout on screen: before it the range is not known.
    ScrollContainer* scroll = _track_scroll.get();
    // Each of these cases leaves the flag as it is, so a track that is hidden or has no width yet
    // is tried again on the next update.
    if (!_offset_pending || !scroll || !scroll->is_visible_in_tree() || scroll->size().x <= 0)
        return;
    // Clearing the flag makes this happen once per built track; otherwise each update would pull
    // the player's own scrolling back.
    _offset_pending = false;
    scroll->set_scroll_horizontal(first_offset());
}

// Each column is COL_W wide, so tier 12 starts at 11 * 124 = 1364. Tier 0 would give -124 and
// becomes 0. The focus stops at 29, so tier 30 gives 28 * 124 = 3472 and the last two columns are
// shown together.
int PassScreen::first_offset() {
    int64_t focus = first_claimable();
    if (focus == 0)
        focus = LiveOps::pass_tier();
    return static_cast<int>(std::max(0.0, static_cast<double>(std::min<int64_t>(focus, 29) - 1) * COL_W));
}

ScrollContainer* PassScreen::track_scroll() const {
    return _track_scroll.get();
}

PassScreen::TierSlider* PassScreen::tier_slider() const {
    return _slider.get();
}

// ---- the rewards page -----------------------------------------------------------------------------------------

void PassScreen::_rewards() {
    const Color season = _season_color();
    std::unique_ptr<LiveBanner> banner =
        LiveBanner::make("pass", Loc::tf("Mùa %d · %s", LiveOps::season() + 1, LiveOps::season_name()), "", season,
                         LiveOps::season_end(), 150);
    const bool premium = LiveOps::is_premium();
    std::unique_ptr<SealButton> seal = premium ? SealButton::make(Loc::t("Cao Cấp"), Loc::t("✓ Đã kích hoạt"), season)
                                               : SealButton::make(Loc::t("Mua Thẻ"), Loc::t("Thẻ Cao Cấp"), season);
    seal->name = "PremiumSeal";
    // The seal glows while the premium pass is still to be had. A press opens the premium popup in
    // both states.
    seal->glow = !premium;
    // Both horizontal anchors sit on the banner's right edge and both vertical ones at its middle,
    // so the offsets alone give the size: from -204 to -14 is 190 wide, from -46 to 46 is 92 high.
    seal->anchor[0] = seal->anchor[2] = 1;
    seal->anchor[1] = seal->anchor[3] = 0.5;
    seal->offset[0] = -14 - 190;
    seal->offset[2] = -14;
    seal->offset[1] = -46;
    seal->offset[3] = 46;
    seal->pressed.connect(this, [this] { _open_premium(); });
    banner->add_child(std::move(seal));
    content->add_child(std::move(banner));

    content->add_child(_status_panel(season));
    content->add_child(_track(season));

    // first_claimable looks at both rows, so one open reward in either is enough for the button to
    // appear.
    if (first_claimable() > 0) {
        auto all = FantasyButton::make(Loc::t("Nhận tất cả"), 76, FantasyButton::Kind::PRIMARY, true, 30);
        all->name = "ClaimAll";
        RedDot::watch(
            all.get(), [] { return LiveOps::tiers_claimable(); }, this);
        // The order matters: the claim fills the receipt, _celebrate takes it for the popup, and
        // the rebuild comes last so that the cells show the claimed state.
        all->pressed.connect(this, [this] {
            LiveOps::claim_all();
            _celebrate();
            _show(0);
        });
        content->add_child(std::move(all));
    }
}

std::unique_ptr<PanelContainer> PassScreen::_status_panel(const Color& season) {
    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(season);
    panel->name = "PassStatus";
    auto* row = panel->add<HBoxContainer>();
    row->set_separation(14);
    auto* left = row->add<VBoxContainer>();
    left->size_flags_h = SIZE_EXPAND_FILL;
    left->set_separation(6);
    const int64_t tier = LiveOps::pass_tier();
    const bool maxed = tier >= LiveOps::PASS_TIERS;
    // The points gained since the current tier began. If a tier took 100 points, 730 points at
    // tier 7 would leave 30, shown as "30/100" with the bar at 0.3.
    const int64_t inside = LiveOps::pass_xp() - tier * LiveOps::PASS_XP_PER_TIER;
    auto* head = left->add<HBoxContainer>();
    Label* level =
        UITheme::add_to(*head, UITheme::make_title(Loc::tf("Bậc %d", tier), 34, season.lightened(0.3), HAlign::Left));
    level->name = "PassTier";
    level->size_flags_h = SIZE_EXPAND_FILL;
    Label* points = UITheme::add_to(
        *head, UITheme::make_heading(maxed ? Loc::t("TỐI ĐA") : fmt("%d/%d", inside, LiveOps::PASS_XP_PER_TIER), 22,
                                     UITheme::TEXT, HAlign::Right));
    points->name = "PassPoints";
    points->size_flags_v = SIZE_SHRINK_CENTER;
    // At the last tier there is no next one to measure against, so the bar is simply full and the
    // text above says so in place of the numbers.
    const double ratio = maxed ? 1.0 : static_cast<double>(inside) / static_cast<double>(LiveOps::PASS_XP_PER_TIER);
    Bar* bar = UITheme::add_to(*left, Bar::make(ratio, season));
    bar->name = "PassBar";
    bar->custom_minimum_size.y = 16;
    UITheme::add_to(*left, UITheme::make_note(Loc::t("Điểm Hành Trình chỉ đến từ nhiệm vụ Hành Trình."), 16));

    std::unique_ptr<SealButton> buy = SealButton::make(
        Loc::t("Mua Cấp"), maxed ? Loc::t("Đã tối đa") : Loc::tf("%d Huân Chương / bậc", LiveOps::TIER_PRICE), season);
    buy->name = "BuyTiers";
    // With all tiers reached there is nothing left to buy; the sub-text changes from the price to
    // "Đã tối đa" by the same test.
    buy->disabled = maxed;
    buy->custom_minimum_size = {200, 92};
    buy->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::_disabled_feedback(*buy);
    buy->pressed.connect(this, [this] { _open_buy_tiers(); });
    row->add_child(std::move(buy));
    return panel;
}

std::unique_ptr<Control> PassScreen::_side_label(std::string text, const Color& colour, bool premium) {
    auto label = std::make_unique<SideLabel>();
    label->text = std::move(text);
    label->col = colour;
    label->premium = premium;
    label->custom_minimum_size = {SIDE_W, CELL_H};
    return label;
}

// Lays out fixed row labels on the left and a sideways scroller with one column per tier on the
// right. The labels stay outside the scroller so that they remain in view at any tier.
std::unique_ptr<Control> PassScreen::_track(const Color& season) {
    auto frame = std::make_unique<PanelContainer>();
    frame->name = "PassTrack";
    frame->set_style_override("panel", UITheme::box(TRACK_FILL, season.darkened(0.35), 2, 14, 6));
    auto* row = frame->add<HBoxContainer>();
    row->set_separation(4);
    auto* labels = row->add<VBoxContainer>();
    labels->set_separation(0);
    labels->custom_minimum_size.x = SIDE_W;
    labels->add_child(_side_label(Loc::t("MIỄN PHÍ"), STEEL, false));
    auto* gap = labels->add<Control>();
    // An empty space as high as a track node, which sets the premium label level with the premium
    // cells.
    gap->custom_minimum_size = {0, NODE_H};
    gap->mouse_filter = MouseFilter::Ignore;
    labels->add_child(_side_label(Loc::t("CAO CẤP"), GOLD, true));

    auto* scroll = row->add<ScrollContainer>();
    scroll->name = "TrackScroll";
    scroll->vertical_mode = ScrollMode::Disabled;
    // The track still scrolls, but shows no scroll bar.
    scroll->horizontal_mode = ScrollMode::NeverShow;
    scroll->size_flags_h = SIZE_EXPAND_FILL;
    // Two cells and the node row: 2 * 178 + 64 = 420. Vertical scrolling is off, so the height
    // must hold the whole column.
    scroll->custom_minimum_size = {0, 2 * CELL_H + NODE_H};
    scroll->wheel_step = COL_W;
    auto* columns = scroll->add<HBoxContainer>();
    columns->name = "TrackColumns";
    // Without gaps, column t starts at exactly (t - 1) * COL_W, which first_offset counts on. Any
    // separation here would have to be added there too.
    columns->set_separation(0);
    const int64_t tier = LiveOps::pass_tier();
    for (int64_t t = 1; t <= LiveOps::PASS_TIERS; t++) {
        auto* column = columns->add<VBoxContainer>();
        column->set_separation(0);
        column->custom_minimum_size.x = COL_W;
        auto* free_box = column->add<CenterContainer>();
        free_box->custom_minimum_size = {COL_W, CELL_H};
        free_box->add_child(_cell(t, false));
        auto* node = column->add<TrackNode>();
        node->n = t;
        node->reached = t <= tier;
        // Tells the node whether the tier after it has been reached as well. At tier 5, node 4 has
        // both flags set, while node 5 is reached but its next one is not.
        node->next_reached = t + 1 <= tier;
        node->first = t == 1;
        node->last = t == LiveOps::PASS_TIERS;
        node->col = season;
        node->custom_minimum_size = {COL_W, NODE_H};
        auto* premium_box = column->add<CenterContainer>();
        premium_box->custom_minimum_size = {COL_W, CELL_H};
        premium_box->add_child(_cell(t, true));
    }
    // The test below holds a handle and not this, so if it is asked after the page is gone it
    // finds null and answers false. While the page lives, it is true as long as a popup is open.
    Handle<PassScreen> self(this);
    DragScroll::attach(
        scroll,
        [self] {
            PassScreen* page = self.get();
            return page && page->_popup_layer && page->_popup_layer->child_count() > 0;
        },
        true);
    // Each rebuild makes a new scroller, so the handle is replaced and the offset requested again;
    // update sets it once the layout has given the scroller a width.
    _track_scroll = scroll;
    _offset_pending = true;
    return frame;
}

// Builds one reward button with its picture, caption and state layer. The state is read here once
// and kept in the press handler, so a cell is out of date after a claim or a purchase until the
// page is built again.
std::unique_ptr<Control> PassScreen::_cell(int64_t t, bool premium) {
    const Json r = premium ? LiveOps::premium_reward(t) : LiveOps::tier_reward(t);
    const bool claimed = LiveOps::tier_claimed(t, premium);
    const bool can = LiveOps::can_claim(t, premium);
    const bool locked = premium && !LiveOps::is_premium();
    // A reward with an item stands out from plain amounts: thicker border, larger picture and, in
    // the premium row, a warmer fill. Its caption is smaller because it holds a name and not a
    // number.
    const bool special = !json::get_string(r, "item", "").empty();
    const Color accent = premium ? GOLD : STEEL;

    auto cell = std::make_unique<Button>();
    cell->name = premium ? "PremiumCell" + std::to_string(t) : "FreeCell" + std::to_string(t);
    cell->focus_mode = FocusMode::None;
    cell->custom_minimum_size = {COL_W - 10, CELL_H - 10};
    const Color fill = premium ? (special ? Color{0.2, 0.12, 0.05, 0.96} : Color{0.13, 0.09, 0.06, 0.95})
                               : Color{0.09, 0.08, 0.1, 0.95};
    StyleBox box = UITheme::box(fill, special || can ? accent : accent.darkened(0.55), special ? 3 : 2, 12, 4);
    box.set_border_all(special ? 3 : 2);
    if (can) {
        box.shadow_color = accent.with_alpha(0.5);
        box.shadow_size = 10;
        box.shadow_offset = {0, 0};
    }
    // All five button states get the same box, so hovering or pressing does not change a look that
    // stands for the reward's state.
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        cell->set_style_override(look, box);

    auto* centre = cell->add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The contents ignore the mouse so that a press on the picture or the caption reaches the
    // cell's button.
    centre->mouse_filter = MouseFilter::Ignore;
    auto* col = centre->add<VBoxContainer>();
    col->set_separation(2);
    col->mouse_filter = MouseFilter::Ignore;
    auto* picture = col->add<CenterContainer>();
    picture->custom_minimum_size = {0, 92};
    picture->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Control> visual = reward_visual(r, special ? 78 : 64, COL_W - 30);
    visual->mouse_filter = MouseFilter::Ignore;
    picture->add_child(std::move(visual));
    std::unique_ptr<Label> caption =
        UITheme::make_label(short_text(r), special ? 12 : 16, special ? SPECIAL_TEXT : UITheme::WHITE, HAlign::Center);
    caption->name = "CellCaption";
    caption->autowrap = AutowrapMode::WordSmart;
    caption->custom_minimum_size.x = 90;
    col->add_child(std::move(caption));

    // Added after the contents so that the dimming and the marks are drawn over the picture.
    auto* overlay = cell->add<CellOverlay>();
    overlay->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    overlay->claimed = claimed;
    overlay->locked = locked;
    overlay->glow = can;
    // Dims tiers that are still ahead: at tier 6, cell 7 is dimmed and cell 6 is not. A claimed
    // cell is left out of this.
    overlay->dim = t > LiveOps::pass_tier() && !claimed;
    overlay->col = accent;

    cell->pressed.connect(this, [this, t, premium, can, locked] {
        // claim_tier has the last word, since can dates from when the cell was built. If it
        // refuses, or there was nothing to claim, a premium cell without the pass leads to the
        // purchase and any other cell plays the refusal sound.
        if (can && LiveOps::claim_tier(t, premium)) {
            _celebrate();
            _show(0);
        } else if (locked) {
            _open_premium();
        } else {
            play("denied");
        }
    });
    return cell;
}

// ---- reward pictures ------------------------------------------------------------------------------------------

std::unique_ptr<Control> PassScreen::reward_visual(const Json& r, double s, double max_w) {
    const std::string item = json::get_string(r, "item", "");
    if (item.empty() || LiveOps::item_type(item) != "skin")
        return EventsScreen::_reward_icon(r, s);
    const std::string value = LiveOps::item_value(item);
    auto p = std::make_unique<SkinPreview>();
    p->name = "RewardSkin";
    p->skin = value;
    p->mouse_filter = MouseFilter::Ignore;
    if (HeroPortrait::_ui_tex("skin_" + value)) {
        // The painted card is a square a fifth larger than s, if that fits. A special track cell
        // passes s = 78 and max_w = 94, so the side is 93.6.
        const double side = max_w > 0 ? std::min(1.2 * s, max_w) : 1.2 * s;
        p->custom_minimum_size = {side, side};
        // The full preview is 1.7 times as wide as high. At s = 78 that is 132.6, too wide for 94,
        // so a single square of min(78, 94) = 78 is used. With max_w at 0 there is no limit.
        p->corner = 8;
    } else if (max_w > 0 && 1.7 * s > max_w) {
        const double side = std::min(s, max_w);
        p->single = true;
        p->custom_minimum_size = {side, side};
    } else {
        p->custom_minimum_size = {1.7 * s, s};
    }
    return p;
}

// An item takes precedence over amounts: with 50 medals beside it, the caption is its name and
// "+50 Huân Chương" on a second line.
std::string PassScreen::short_text(const Json& r) {
    const std::string item = json::get_string(r, "item", "");
    if (!item.empty()) {
        std::string text = LiveOps::item_name(item);
        if (const int64_t medals = json::get_int(r, "medals", 0); medals > 0) {
            text += "\n";
            text += Loc::tf("+%d Huân Chương", medals);
        }
        return text;
    }
    // Reached for rewards without an item. Medals come before charms, and a record with neither
    // gives "×0".
    if (const int64_t medals = json::get_int(r, "medals", 0); medals > 0)
        return fmt("×%d", medals);
    return fmt("×%d", json::get_int(r, "charms", 0));
}
