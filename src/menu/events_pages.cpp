// EventsScreen, the event tabs: the week's rotating event (under the tower card), the weekend challenge and the
// seasonal festival. Each running event has one card: its banner and countdown, the shard balance, the milestone
// ladder paid by the shards earned in this run of the event, today's three event quests and the event shop. A tab
// whose event is not running says when the next one opens.

#include <algorithm>

#include "art/art.h"
#include "engine/core/format.h"
#include "engine/ui/center_container.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/events_screen.h"
#include "menu/pass_screen.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/bar.h"
#include "ui/fantasy_button.h"
#include "ui/live_banner.h"
#include "ui/look_shop.h"
#include "ui/red_dot.h"
#include "ui/reward_rarity.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TOWER_TINT{0.4, 0.75, 1.0};
constexpr Color REACHED_LABEL{1.0, 0.85, 0.5};
constexpr Color CAN_PRICE{1.0, 0.88, 0.5};
constexpr Color OVER_ART{0.85, 0.82, 0.9};
constexpr double MILESTONE_H = 104;
constexpr double SHOP_CARD_H = 150;

// An item the viewer can show large: anything but consumables.
bool viewable(std::string_view item) {
    // An item whose type LiveOps does not know counts as not viewable, the same as an empty id.
    if (item.empty())
        return false;
    const std::string type = LiveOps::item_type(item);
    return !type.empty() && type != "consumable";
}

// White stands in when the event has no row.
Color coin_colour(std::string_view id) {
    const EventRow* row = LiveOps::event_row(id);
    return row ? row->ecoin : Color{1, 1, 1};
}

// The headings inside an event's card.
std::unique_ptr<Label> card_heading(std::string text, const Color& colour) {
    return UITheme::make_title(std::move(text), 26, colour.lightened(0.3), HAlign::Left);
}

// A column centred over the whole host (inset on every side) that lets every touch through to it, holding a
// centred picture, and the picture's slot.
CenterContainer* centred_picture(Control& host, double inset, VBoxContainer** column) {
    // Builds a centred container, a column in it and a picture slot in the column. The host owns
    // all three. The slot is returned and the column comes back through the out parameter, so the
    // caller can add labels below the picture.
    auto* centre = host.add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect, inset);
    centre->mouse_filter = MouseFilter::Ignore;
    auto* stack = centre->add<VBoxContainer>();
    stack->set_separation(2);
    stack->mouse_filter = MouseFilter::Ignore;
    auto* pic = stack->add<CenterContainer>();
    pic->mouse_filter = MouseFilter::Ignore;
    *column = stack;
    return pic;
}

} // namespace

// ---- the three tabs -------------------------------------------------------------------------------------------

void EventsScreen::_weekly_page() {
    // Settling comes before _event_cards() reads the active events, so the cards show the state
    // after it. Kind 1 is the weekly event, 2 the weekend and 3 the festival.
    LiveOps::settle_events();
    content->add_child(_tower_card());
    _event_cards(1);
}

void EventsScreen::_weekend_page() {
    // Shows the first running weekend event and leaves, so the preview below appears just when
    // none is running. A focus request for the weekend is cleared as fulfilled; the card is the
    // first thing this method adds, and it asks for no scroll.
    for (const EventInstance& e : LiveOps::active_events()) {
        if (e.id != "weekend")
            continue;
        content->add_child(_event_card(e));
        if (GameState* gs = GameState::get(); gs && gs->menu.focus_event == "weekend")
            gs->menu.focus_event.clear();
        return;
    }
    // Without a row there is no name, colour or banner to preview, and this method adds nothing.
    const EventRow* row = LiveOps::event_row("weekend");
    if (!row)
        return;
    std::unique_ptr<LiveBanner> banner = LiveBanner::make(std::string(row->banner), Loc::t(row->name), "", row->color,
                                                          LiveOps::weekend_end_day(), EVENT_BANNER_H);
    banner->name = "EventBanner";
    // The closed banner gets the opening day as well as the end day given to make(); the card of a
    // running event sets no start day.
    banner->start_day = LiveOps::weekend_open_day();
    banner->art_key = "banner_ev_weekend";
    content->add_child(std::move(banner));
    content->add_child(_closed_panel(
        row->color, Loc::t("Chưa mở"),
        Loc::t("Thử Thách Cuối Tuần mở từ Thứ Sáu đến hết Chủ Nhật. Luật lạ áp dụng cho mọi trận, xu sự kiện nhận "
               "gấp rưỡi, có thang mốc quà, nhiệm vụ ngày và cửa hàng riêng."),
        "weekend"));
}

void EventsScreen::_festival_page() {
    // _event_cards() adds the cards and returns how many, so the preview of the next festival
    // follows only when there were none.
    if (_event_cards(3) > 0)
        return;
    const std::optional<EventInstance> next = LiveOps::next_seasonal();
    // The row is looked up only if a next festival exists. A festival whose id has no row is
    // treated like having none, and the page shows the plain note.
    const EventRow* row = next ? LiveOps::event_row(next->id) : nullptr;
    if (!next || !row) {
        Label* none = UITheme::add_to(*content, UITheme::make_label(Loc::t("Chưa có lễ hội nào sắp tới."), 20,
                                                                    UITheme::TEXT_DIM, HAlign::Center));
        none->name = "NoFestival";
        return;
    }
    std::unique_ptr<LiveBanner> banner =
        LiveBanner::make(std::string(row->banner), Loc::t(row->name), "", row->color, next->end, EVENT_BANNER_H);
    banner->name = "EventBanner";
    banner->start_day = next->start;
    banner->art_key = "banner_ev_" + next->id;
    content->add_child(std::move(banner));
    // The start and end days are turned into calendar dates for the note, printed as day/month
    // with two digits, such as 05/02.
    const LiveDate from = LiveOps::date_of(next->start);
    const LiveDate to = LiveOps::date_of(next->end);
    content->add_child(
        _closed_panel(row->color, Loc::t("Chưa có lễ hội nào đang diễn ra"),
                      Loc::tf("Lễ hội kế tiếp: %s, từ %02d/%02d đến %02d/%02d. Mỗi lễ hội có thang mốc quà, nhiệm vụ "
                              "ngày và cửa hàng riêng.",
                              Loc::t(row->name), from.day, from.month, to.day, to.month),
                      next->id));
}

// The heading and note are taken by value and moved into the labels. The line about kept shards is
// added last, and _banked_note() leaves it out if there are none.
std::unique_ptr<PanelContainer> EventsScreen::_closed_panel(const Color& colour, std::string heading, std::string note,
                                                            std::string_view event_id) {
    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(colour);
    panel->name = "ClosedPanel";
    auto* col = panel->add<VBoxContainer>();
    col->set_separation(10);
    Label* h = UITheme::add_to(*col, card_heading(std::move(heading), colour));
    h->name = "ClosedHeading";
    Label* n = UITheme::add_to(*col, UITheme::make_note(std::move(note), 18, UITheme::TEXT));
    n->name = "ClosedNote";
    _banked_note(*col, event_id);
    return panel;
}

void EventsScreen::_banked_note(Control& container, std::string_view event_id) {
    const int64_t banked = LiveOps::banked_shards(event_id);
    // Adds no row at all for a zero balance, so the panel does not gain an empty gap.
    if (banked <= 0)
        return;
    auto* row = container.add<HBoxContainer>();
    row->name = "BankedNote";
    row->set_separation(8);
    row->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Control> coin = coin_icon(event_id, 28);
    coin->size_flags_v = SIZE_SHRINK_CENTER;
    row->add_child(std::move(coin));
    Label* text = UITheme::add_to(
        *row, UITheme::make_label(Loc::tf("Mảnh Ấn đang giữ từ lần trước: %d", banked), 18, coin_colour(event_id)));
    text->size_flags_v = SIZE_SHRINK_CENTER;
}

std::unique_ptr<Control> EventsScreen::_tower_card() {
    const Profile* profile = Profile::get();
    auto b = FantasyButton::make(
        Loc::tf("Tháp Vô Tận: tầng cao nhất tuần này %d. Leo tiếp", profile ? profile->tower_best() : 0), 72,
        FantasyButton::Kind::TINT, false, 22);
    b->name = "TowerCard";
    b->set_tint_color(TOWER_TINT);
    b->pressed.connect(this, [] {
        // Looked up when pressed, not when the card is built; with no Transition the press does
        // nothing.
        if (Transition* t = Transition::get())
            t->go(GameState::SCENE_CHALLENGES);
    });
    return b;
}

// Adds a card for each running event of this kind and returns the number added. If the menu asked
// to focus one of them, its card is passed to _scroll_to(). The focus id is copied first, because
// the menu's own copy is cleared before that last step.
int EventsScreen::_event_cards(int kind) {
    GameState* gs = GameState::get();
    const std::string focus = gs ? gs->menu.focus_event : "";
    int count = 0;
    Control* focused = nullptr;
    for (const EventInstance& e : LiveOps::active_events()) {
        if (LiveOps::event_kind(e.id) != kind)
            continue;
        std::unique_ptr<VBoxContainer> card = _event_card(e);
        // The raw pointer is taken before the move, as content owns the card afterwards and card
        // itself is empty.
        VBoxContainer* raw = card.get();
        content->add_child(std::move(card));
        count++;
        if (!focus.empty() && e.id == focus)
            focused = raw;
    }
    const int page_tab = kind == 1 ? TAB_WEEKLY : (kind == 2 ? TAB_WEEKEND : TAB_FESTIVAL);
    // A request is cleared if its event belongs to this tab, even when that event is not running,
    // so it cannot linger. A request for another tab is left for that tab to use.
    if (gs && !focus.empty() && tab_of(focus) == page_tab)
        gs->menu.focus_event.clear();
    if (focused)
        _scroll_to(focused);
    return count;
}

void EventsScreen::_scroll_to(Control* card) {
    // Just remembers the card; no scrolling happens here.
    _focus_card = card;
}

// ---- an event's card ------------------------------------------------------------------------------------------

std::unique_ptr<VBoxContainer> EventsScreen::_event_card(const EventInstance& e) {
    // An event without a row still gets a card: red as its colour, the "blood" banner and its raw
    // id as the name.
    const EventRow* row = LiveOps::event_row(e.id);
    const Color colour = row ? row->color : Color{0.9, 0.2, 0.2};
    auto card = std::make_unique<VBoxContainer>();
    card->name = "EventCard_" + e.id;
    card->set_separation(6);
    card->mouse_filter = MouseFilter::Ignore;

    std::unique_ptr<LiveBanner> banner = LiveBanner::make(
        row ? std::string(row->banner) : "blood", row ? Loc::t(row->name) : e.id, "", colour, e.end, EVENT_BANNER_H);
    banner->name = "EventBanner";
    banner->art_key = "banner_ev_" + e.id;
    card->add_child(std::move(banner));

    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(colour);
    auto* col = panel->add<VBoxContainer>();
    col->set_separation(10);
    auto* head = col->add<HBoxContainer>();
    head->set_separation(10);
    // The last goal is shown as the total, so the list must hold at least one entry. With goals
    // ending at 600 and 150 earned, the line reads 150/600.
    const std::vector<int64_t> goals = LiveOps::event_goals(e);
    Label* progress = UITheme::add_to(
        *head, UITheme::make_heading(Loc::tf("Mảnh Ấn đã nhận: %d/%d", LiveOps::event_progress(e), goals.back()), 20,
                                     UITheme::TEXT, HAlign::Left));
    progress->name = "EventProgress";
    progress->size_flags_h = SIZE_EXPAND_FILL;
    progress->size_flags_v = SIZE_SHRINK_CENTER;
    progress->autowrap = AutowrapMode::WordSmart;
    // The pill shows the balance that can be spent, read through shards(), while the line beside
    // it shows event_progress(), which the ladder is measured by. The two numbers can differ.
    head->add_child(_coin_pill(e));
    col->add_child(_milestone_row(e));

    UITheme::add_to(*col, card_heading(Loc::t("Nhiệm vụ hôm nay"), colour));
    for (const Json& q : LiveOps::event_quests(e))
        col->add_child(_equest_row(e, q, colour));

    UITheme::add_to(*col, card_heading(Loc::t("Cửa hàng sự kiện"), colour));
    auto* grid = col->add<GridContainer>();
    grid->name = "EventShop";
    grid->columns = 3;
    grid->set_h_separation(8);
    grid->set_v_separation(10);
    // The stock comes from one fixed table used for every event; what a row sells, its cost and
    // what is left are looked up per event in _eshop_cell().
    for (const EventShopRow& r : LiveOps::EVENT_SHOP)
        grid->add_child(_eshop_cell(e, r, colour));

    UITheme::add_to(*col, UITheme::make_note(Loc::t("Hết sự kiện, Mảnh Ấn còn dư được giữ lại cho lần diễn ra sau."),
                                             15, UITheme::TEXT_DIM));
    card->add_child(std::move(panel));
    return card;
}

// The balance is read once when the pill is built, so a changed balance appears when a new pill is
// made.
std::unique_ptr<PanelContainer> EventsScreen::_coin_pill(const EventInstance& e) {
    const EventRow* row = LiveOps::event_row(e.id);
    const Color col = row ? row->ecoin : Color{1, 1, 1};
    auto pill = std::make_unique<PanelContainer>();
    pill->name = "CoinPill";
    StyleBox box = UITheme::box({0, 0, 0, 0.5}, col.with_alpha(0.8), 2, 12, 6);
    box.set_border_all(2);
    pill->set_style_override("panel", box);
    pill->size_flags_v = SIZE_SHRINK_CENTER;
    auto* r = pill->add<HBoxContainer>();
    r->set_separation(6);
    r->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Control> coin = coin_icon(e.id, 28);
    coin->size_flags_v = SIZE_SHRINK_CENTER;
    r->add_child(std::move(coin));
    Label* n = UITheme::add_to(*r, UITheme::make_heading(fmt("%d", LiveOps::shards(e)), 22, col, HAlign::Left));
    n->name = "ShardBalance";
    n->size_flags_v = SIZE_SHRINK_CENTER;
    return pill;
}

std::unique_ptr<HBoxContainer> EventsScreen::_milestone_row(const EventInstance& e) {
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Milestones";
    row->set_separation(6);
    const std::vector<int64_t> goals = LiveOps::event_goals(e);
    for (size_t k = 0; k < goals.size(); k++) {
        // LiveOps counts tiers from 0, while the node names and the toast count from 1.
        const auto i = static_cast<int64_t>(k);
        const bool reached = LiveOps::event_tier_reached(e, i);
        const bool claimed = LiveOps::event_tier_claimed(e, i);
        // A tier is in one of three states: not reached, open (reached but unclaimed) or claimed.
        // Open gives the warm background, thick border, glow and red dot; claimed gives a green
        // border and a tick.
        const bool open = reached && !claimed;
        const bool last = k + 1 == goals.size();
        const Json r = LiveOps::event_tier_reward(e, i);
        const Color rarity = RewardRarity::color(RewardRarity::of(r));
        const Color border = claimed ? UITheme::GOOD.with_alpha(0.6) : rarity;

        auto b = std::make_unique<Button>();
        b->name = "Milestone" + std::to_string(k + 1);
        b->focus_mode = FocusMode::None;
        b->size_flags_h = SIZE_EXPAND_FILL;
        b->custom_minimum_size = {0, MILESTONE_H};
        StyleBox box = UITheme::box(open ? Color{0.2, 0.13, 0.05, 0.95} : Color{0.06, 0.05, 0.07, 0.94}, border,
                                    open ? 3 : 2, 10, 4);
        box.set_border_all(open ? 3 : 2);
        if (open) {
            box.shadow_color = rarity.with_alpha(0.5);
            box.shadow_size = 8;
            box.shadow_offset = {0, 0};
        }
        _style_all(*b, box);

        const std::string text = (claimed ? "✓ " : "") + std::to_string(goals[k]);
        const Color text_col = claimed ? UITheme::GOOD : (reached ? REACHED_LABEL : UITheme::TEXT_DIM);
        std::unique_ptr<Label> label = UITheme::make_heading(text, 16, text_col);
        label->name = "MilestoneLabel";
        const std::string item = json::get_string(r, "item", "");
        // An item with its own artwork fills the whole button, with the label laid over it. Other
        // rewards get a centred picture with the label underneath.
        if (std::unique_ptr<Control> art = fill_art(item)) {
            _overlay_art(*b, std::move(art), std::move(label), border);
        } else {
            VBoxContainer* stack = nullptr;
            CenterContainer* pic = centred_picture(*b, 0, &stack);
            // A tier without medals, charms, xp or an item would have nothing to picture, so the
            // event's coin stands in.
            const bool empty = json::get_int(r, "medals", 0) <= 0 && json::get_int(r, "charms", 0) <= 0 &&
                               json::get_int(r, "xp", 0) <= 0 && item.empty();
            std::unique_ptr<Control> visual =
                empty ? coin_icon(e.id, 40) : PassScreen::reward_visual(r, last ? 48 : 40, 90);
            visual->mouse_filter = MouseFilter::Ignore;
            pic->add_child(std::move(visual));
            stack->add_child(std::move(label));
        }
        if (open) {
            // e is a reference that may not outlive this call, so the dot's condition keeps its
            // own copy of the event.
            const EventInstance inst = e;
            RedDot::watch(
                b.get(), [inst, i] { return !LiveOps::event_tier_claimed(inst, i); }, this);
        }
        // A press tries to claim first, and LiveOps decides, not the open flag from when the row
        // was built. If nothing was claimed, the press explains the reward: a viewable item opens
        // large, anything else is named in a toast. The return after each step keeps a press to
        // one outcome.
        b->pressed.connect(this, [this, e, i, r, item] {
            if (LiveOps::claim_event_tier(e, i)) {
                _celebrate();
                _show(tab());
                return;
            }
            if (viewable(item)) {
                _play("click");
                LookShop::view_item(this, item);
                return;
            }
            _toast(Loc::tf("Mốc %d", i + 1), LiveOps::reward_text(r));
        });
        row->add_child(std::move(b));
    }
    return row;
}

std::unique_ptr<PanelContainer> EventsScreen::_equest_row(const EventInstance& e, const Json& q, const Color& colour) {
    auto panel = std::make_unique<PanelContainer>();
    panel->name = "EventQuest";
    panel->set_style_override("panel", UITheme::box({0.04, 0.03, 0.05, 0.7}, colour.darkened(0.5), 1, 10, 10));
    auto* row = panel->add<HBoxContainer>();
    row->set_separation(10);
    const QuestDef def = LiveOps::equest_def(json::get_string(q, "id", ""));
    // A target of 0 or less becomes 1, so the bar's fraction below cannot divide by zero.
    const int64_t target = std::max<int64_t>(1, def.target);
    const int64_t progress = LiveOps::equest_progress(q);
    auto* left = row->add<VBoxContainer>();
    left->size_flags_h = SIZE_EXPAND_FILL;
    left->set_separation(6);
    left->mouse_filter = MouseFilter::Ignore;
    // The quest's text takes the target as its argument, followed by the count, such as "3/5".
    Label* text =
        UITheme::add_to(*left, UITheme::make_label(Loc::tf(def.text, target) + "   " + fmt("%d/%d", progress, target),
                                                   18, UITheme::WHITE));
    text->name = "EventQuestText";
    text->autowrap = AutowrapMode::WordSmart;
    Bar* bar = UITheme::add_to(*left, Bar::make(static_cast<double>(progress) / static_cast<double>(target), colour));
    bar->custom_minimum_size.y = 10;

    auto* points = row->add<HBoxContainer>();
    points->set_separation(4);
    points->size_flags_v = SIZE_SHRINK_CENTER;
    points->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Control> coin = coin_icon(e.id, 26);
    coin->size_flags_v = SIZE_SHRINK_CENTER;
    points->add_child(std::move(coin));
    UITheme::add_to(*points,
                    UITheme::make_heading(fmt("+%d", LiveOps::equest_points(q)), 20, coin_colour(e.id), HAlign::Left))
        ->size_flags_v = SIZE_SHRINK_CENTER;

    const bool claimed = json::get_bool(q, "claimed", false);
    row->add_child(_claim_button(progress >= target, claimed, [this, e, q] {
        // Captured values are const inside this lambda, so the claim works on a modifiable copy. A
        // refused claim ends without sound or refresh.
        Json copy = q;
        if (!LiveOps::claim_equest(e, copy))
            return;
        _play("coin");
        _show(tab());
    }));
    return panel;
}

std::unique_ptr<Control> EventsScreen::_claim_button(bool ready, bool claimed, std::function<void()> action) {
    // A claimed quest gets a tick instead of a button. It has the button's minimum width of 96, so
    // the column keeps its width after a claim.
    if (claimed) {
        std::unique_ptr<Label> tick = UITheme::make_heading("✓", 34, UITheme::GOOD);
        tick->name = "ClaimedTick";
        tick->custom_minimum_size.x = 96;
        tick->size_flags_v = SIZE_SHRINK_CENTER;
        return tick;
    }
    auto b = FantasyButton::make(Loc::t("Nhận"), 56, ready ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL,
                                 false, 22);
    b->name = "ClaimButton";
    // A button that is not ready is still shown, but disabled and in the plain style, with no red
    // dot.
    b->disabled = !ready;
    b->custom_minimum_size.x = 96;
    b->size_flags_h = SIZE_SHRINK_END;
    b->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::_disabled_feedback(*b);
    if (ready) {
        // The dot's condition may be asked after the button is gone, so it goes through a handle
        // and answers false then.
        Handle<FantasyButton> h(b.get());
        RedDot::watch(
            b.get(),
            [h] {
                const FantasyButton* fb = h.get();
                return fb && !fb->disabled;
            },
            this);
    }
    // The action is copied into the handler, and an empty one is allowed: the press then does
    // nothing.
    b->pressed.connect(this, [action] {
        if (action)
            action();
    });
    return b;
}

std::unique_ptr<VBoxContainer> EventsScreen::_eshop_cell(const EventInstance& e, const EventShopRow& row,
                                                         const Color& colour) {
    (void)colour;
    const Json item = LiveOps::shop_item(e, row.id);
    const int64_t left = LiveOps::shop_left(e, row.id);
    const int64_t cost = LiveOps::shop_cost(e, row.id);
    const Color rarity = RewardRarity::color(RewardRarity::of(item));
    const std::string item_id = json::get_string(item, "item", "");
    // Fetched before the cell is built because its presence decides both the layout and the colour
    // of the stock line.
    std::unique_ptr<Control> fill = fill_art(item_id);

    auto cell = std::make_unique<VBoxContainer>();
    cell->name = "ShopCell_" + std::string(row.id);
    cell->size_flags_h = SIZE_EXPAND_FILL;
    cell->set_separation(6);

    auto* card = cell->add<Button>();
    card->name = "ShopCard";
    card->focus_mode = FocusMode::None;
    card->custom_minimum_size = {0, SHOP_CARD_H};
    StyleBox box = UITheme::box({0.05, 0.04, 0.06, 0.95}, rarity, 2, 10, 4);
    box.set_border_all(2);
    _style_all(*card, box);

    std::string name = LiveOps::reward_text(item);
    // The reward text can begin with a plus sign, which suits a gain but not goods on sale, so
    // "+5" becomes "5".
    if (name.starts_with("+"))
        name = name.substr(1);
    const bool art = fill != nullptr;
    std::unique_ptr<Label> title = UITheme::make_heading(name, 15, UITheme::WHITE);
    title->name = "ShopName";
    title->autowrap = AutowrapMode::WordSmart;
    std::unique_ptr<Label> stock = UITheme::make_label(left > 0 ? Loc::tf("Còn %d lượt", left) : Loc::t("Đã đổi hết"),
                                                       14, art ? OVER_ART : UITheme::TEXT_DIM, HAlign::Center);
    stock->name = "ShopStock";
    if (art) {
        // The outline keeps the white title readable over the artwork.
        title->set_outline(4, {0, 0, 0, 0.9});
        auto stack = std::make_unique<VBoxContainer>();
        stack->set_separation(0);
        stack->mouse_filter = MouseFilter::Ignore;
        stack->add_child(std::move(title));
        stack->add_child(std::move(stock));
        _overlay_art(*card, std::move(fill), std::move(stack), rarity);
    } else {
        VBoxContainer* stack = nullptr;
        CenterContainer* pic = centred_picture(*card, 4, &stack);
        std::unique_ptr<Control> visual = PassScreen::reward_visual(item, 50, 100);
        visual->mouse_filter = MouseFilter::Ignore;
        pic->add_child(std::move(visual));
        // The title wraps by words, and this minimum gives it a width to wrap in inside the
        // centred column.
        title->custom_minimum_size.x = 150;
        stack->add_child(std::move(title));
        stack->add_child(std::move(stock));
    }
    if (viewable(item_id))
        card->pressed.connect(this, [this, item_id] {
            _play("click");
            LookShop::view_item(this, item_id);
        });
    else
        card->mouse_filter = MouseFilter::Pass;

    // Being able to pay and being able to press are kept apart. With one left, a cost of 50 and 30
    // shards, the button looks plain and the price is dim, yet it can be pressed and answers with
    // the shortage message. It is disabled just when the stock is gone.
    const bool can = left > 0 && LiveOps::shards(e) >= cost;
    auto buy = FantasyButton::make("", 56, can ? FantasyButton::Kind::EMBER : FantasyButton::Kind::NORMAL);
    buy->name = "ShopBuy";
    buy->disabled = left <= 0;
    UITheme::_disabled_feedback(*buy);
    auto* centre = buy->add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    centre->mouse_filter = MouseFilter::Ignore;
    auto* price = centre->add<HBoxContainer>();
    price->set_separation(4);
    price->mouse_filter = MouseFilter::Ignore;
    Label* n = UITheme::add_to(
        *price, UITheme::make_heading(std::to_string(cost), 22, can ? CAN_PRICE : UITheme::TEXT_DIM, HAlign::Left));
    n->name = "ShopPrice";
    n->size_flags_v = SIZE_SHRINK_CENTER;
    std::unique_ptr<Control> coin = coin_icon(e.id, 26);
    coin->size_flags_v = SIZE_SHRINK_CENTER;
    price->add_child(std::move(coin));
    // The handler gets its own string, so it does not depend on the row reference after this
    // method returns.
    const std::string row_id(row.id);
    // LiveOps makes the final decision on the purchase. Success plays the chest sound, celebrates
    // and shows the tab again; a refusal changes nothing here and names the cost that was read
    // when the cell was built.
    buy->pressed.connect(this, [this, e, row_id, cost] {
        if (LiveOps::buy_event_item(e, row_id)) {
            _play("chest_open");
            _celebrate();
            _show(tab());
            return;
        }
        _play("denied");
        _toast(Loc::t("Chưa đủ Mảnh Ấn"), Loc::tf("Cần %d Mảnh Ấn", cost));
    });
    cell->add_child(std::move(buy));
    return cell;
}
