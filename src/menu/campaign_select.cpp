/*
 * Builds the screen where the player picks a campaign and a difficulty tier, then starts,
 * continues or restarts a run. The first entry builds the frame and shows one group of cards;
 * update() then builds the remaining groups a frame at a time. The chosen group and tier live in
 * GameState's menu memory, so the tabs, the tier selector, the cards and the popup read the same
 * choice. _make_card builds what does not depend on the tier and _apply_tier fills in the rest,
 * again after each tier change. Pressing a card opens a popup whose options change GameState and
 * go to the city scene.
 */
#include "menu/campaign_select.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/enemies/enemy_art_halloween.h"
#include "battle/boss_ai.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/event_banner.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/backdrop.h"
#include "ui/drag_scroll.h"
#include "ui/enemy_icon.h"
#include "ui/fantasy_button.h"
#include "ui/icon.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"
#include "ui/screen_fit.h"
#include "ui/tier_selector.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TITLE_COLOUR{1.0, 0.86, 0.6};
constexpr Color TITLE_OUTLINE{0.25, 0.02, 0.04};
constexpr Color GOLD{0.95, 0.76, 0.38};
constexpr Color STARS_COLOUR{1.0, 0.82, 0.3};
constexpr Color CARD_DARK{0.075, 0.05, 0.055};
constexpr Color DIM_ENDED{0.55, 0.55, 0.6};
constexpr Color DIM_LOCKED{0.6, 0.58, 0.62};
// A slot starts this far to the right of its place and slides left to 0.
constexpr double SLIDE_FROM = 80;

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Every widget under a card lets taps through to the card.
void let_through(Node* node) {
    // A node that is not a Control has no filter to set, but its children are still visited. The
    // filter is set on the given node too, so pass a card's content row here and not the card,
    // which has to keep receiving taps.
    if (auto* c = dynamic_cast<Control*>(node))
        c->mouse_filter = MouseFilter::Ignore;
    for (size_t i = 0; i < node->child_count(); i++)
        let_through(node->child(i));
}

bool is_group(const std::string& gid) {
    return std::find(ItemDB::GROUP_IDS.begin(), ItemDB::GROUP_IDS.end(), gid) != ItemDB::GROUP_IDS.end();
}

const std::vector<std::string>& group_campaigns(const std::string& gid) {
    // The static empty list gives an unknown id something to refer to that outlives the call.
    static const std::vector<std::string> none;
    for (const auto& [g, ids] : ItemDB::CAMPAIGN_GROUPS)
        if (g == gid)
            return ids;
    return none;
}

// Null without a GameState: readers then fall back to no group and tier 0, and a new choice is not
// kept.
MenuMemory* memory() {
    GameState* gs = GameState::get();
    return gs ? &gs->menu : nullptr;
}

// A slot that moves its one child sideways without changing its width, for the slide-in.
void set_shift(MarginContainer& slot, double dx) {
    // The two margins cancel out: with dx = 80 they are 80 and -80, so the child keeps its width
    // and only moves right.
    slot.set_margins(dx, 0, -dx, 0);
}

// The small pill of an event's tag.
std::unique_ptr<PanelContainer> event_tag(const std::string& text, bool pink) {
    auto pill = std::make_unique<PanelContainer>();
    StyleBox s = UITheme::box(pink ? Color{1.0, 0.62, 0.78} : Color{0.95, 0.5, 0.1},
                              pink ? Color{1.0, 0.9, 0.95} : Color{1.0, 0.8, 0.4}, 1, 8, 0);
    s.set_margin(Side::Left, 10);
    s.set_margin(Side::Right, 10);
    s.set_margin(Side::Top, 1);
    s.set_margin(Side::Bottom, 2);
    pill->set_style_override("panel", s);
    pill->size_flags_v = SIZE_SHRINK_CENTER;
    auto* l = UITheme::add_to(*pill, UITheme::make_label(text, 15, {0.15, 0.03, 0.1}, HAlign::Center));
    l->set_font(Art::title_font());
    return pill;
}

// A campaign card: a button as tall as its content row needs at its width (the description wraps), never less
// than its own minimum.
class CampaignCard : public Button {
public:
    // The content row's insets: left, top, right, bottom.
    static constexpr double INSET[4] = {14, 10, 12, 10};
    // Set by _make_card to the row that holds the card's widgets. Until then the height for a
    // width is 0.
    Handle<Control> content;

    bool has_height_for_width() const override { return true; }
    double get_minimum_height_for_width(double width) const override {
        const Control* row = content.get();
        if (!row)
            return 0;
        // The row is measured at the width it really gets. A card 600 wide gives it 600 - 14 - 12
        // = 574; if the row needs 150 there, the card asks for 150 + 10 + 10 = 170. _make_card
        // places the row with the same insets, and the two must agree or wrapped text is cut off.
        return row->get_combined_minimum_height_for_width(width - INSET[0] - INSET[2]) + INSET[1] + INSET[3];
    }
};

} // namespace

// ---- static helpers -------------------------------------------------------------------------------------------

bool CampaignSelect::tier_unlocked(std::string_view cid, int tier) {
    // The base tier is open even when there is no GameState; without one, every higher tier counts
    // as locked.
    if (tier <= 0)
        return true;
    const GameState* gs = GameState::get();
    return gs && tier <= gs->highest_open_tier(cid);
}

std::string CampaignSelect::difficulty_stars(std::string_view cid) {
    CampaignRecord record = ItemDB::campaign(cid);
    // A missing record and a missing field both count as 2. The clamp keeps the result at one to
    // five full stars, so the text is five signs long whatever the data says: 3 gives "★★★☆☆".
    const int d = std::clamp(record ? json::get_int32(*record, "difficulty", 2) : 2, 1, 5);
    std::string out;
    for (int i = 0; i < 5; ++i)
        out += i < d ? "★" : "☆";
    return out;
}

// Prefers the campaign's own picture, looked up by its id. When the file is absent, or exists but
// does not load, it falls back to the icon of the campaign's emblem enemy, so the caller gets a
// control in either case.
std::unique_ptr<Control> CampaignSelect::campaign_emblem(const Json& campaign, double icon_size) {
    const std::string path = "assets/ui/campaign_" + json::get_string(campaign, "id") + ".png";
    if (Files::content_exists(path)) {
        if (std::shared_ptr<Texture> texture = TextureCache::load_content(path)) {
            auto picture = std::make_unique<TextureRect>();
            picture->texture = std::move(texture);
            picture->stretch_mode = StretchMode::KeepAspectCovered;
            picture->ignore_texture_size = true;
            picture->filter = TextureFilter::LinearMipmap;
            picture->custom_minimum_size = {icon_size, icon_size};
            picture->mouse_filter = MouseFilter::Ignore;
            return picture;
        }
    }
    std::unique_ptr<EnemyIcon> icon =
        EnemyIcon::make(ItemDB::enemy(json::get_string(campaign, "emblem_enemy", "enemy_boss")), icon_size);
    icon->animate = false;
    return icon;
}

// Reads the tier a save was played at. A save with no "tier" field is judged by its "nightmare"
// flag instead: true means tier 1, false or absent means tier 0. The clamp keeps the result usable
// as a tier index even when the stored number is out of range.
int CampaignSelect::save_tier(const Json& save) {
    if (save.is_object() && save.contains("tier"))
        return std::clamp(json::get_int32(save, "tier", 0), 0, Tiers::COUNT - 1);
    return json::get_bool(save, "nightmare", false) ? 1 : 0;
}

std::string CampaignSelect::selected_group() {
    const MenuMemory* m = memory();
    return m ? m->campaign_group : "";
}

int CampaignSelect::selected_tier() {
    const MenuMemory* m = memory();
    // Clamped on reading as well as on writing in _on_tier_changed, since the memory belongs to
    // GameState and other code can reach it.
    return m ? std::clamp(m->campaign_tier, 0, Tiers::COUNT - 1) : 0;
}

// ---- the tab ornament -----------------------------------------------------------------------------------------

CampaignSelect::TabOrnament::TabOrnament() {
    name = "TabOrnament";
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

// Draws from the flags that _make_tab and show_group set; whoever changes them has to call
// redraw(). On a tab 200 wide the diamonds sit at x = 16 and x = 184, and the active tab's line
// runs from 56 to 144.
void CampaignSelect::TabOrnament::draw(Canvas& c) {
    const Vec2 s = size();
    auto diamond = [&c](Vec2 at, double w, double h, const Color& col) {
        c.draw_polygon({at + Vec2(0, -h / 2), at + Vec2(w / 2, 0), at + Vec2(0, h / 2), at + Vec2(-w / 2, 0)}, col,
                       true);
    };
    for (double x : {16.0, s.x - 16}) {
        // The larger diamond is drawn first, so the smaller one shows as its core.
        diamond({x, s.y / 2}, 10, 14, active ? GOLD : Color{0.5, 0.38, 0.26});
        diamond({x, s.y / 2}, 4, 6, active ? Color{0.9, 0.2, 0.25} : Color{0.2, 0.12, 0.12});
    }
    if (active) {
        const double y = s.y - 12;
        c.draw_line({s.x * 0.28, y}, {s.x * 0.72, y}, GOLD.with_alpha(0.8), 1.5, true);
        c.draw_circle({s.x / 2, y}, 2.5, GOLD);
    }
    if (badge)
        halloween_art::pumpkin(c, {s.x - 14, 12}, 11, {1.0, 0.55, 0.12}, 0.6, true);
}

// ---- the screen -----------------------------------------------------------------------------------------------

CampaignSelect::CampaignSelect() {
    name = "CampaignSelect";
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    mouse_filter = MouseFilter::Ignore;
}

void CampaignSelect::on_enter() {
    // Entering again keeps the widgets already built instead of adding a second set.
    if (_built)
        return;
    _built = true;
    _build();
}

void CampaignSelect::on_exit() {
    // Groups still waiting are dropped and the queue is not refilled on a later entry; show_group
    // then builds such a group when its tab is pressed.
    _prebuild.clear();
}

// The order matters: show_group styles the tabs and adds its box to the list, so both must exist
// before it is called.
void CampaignSelect::_build() {
    set_theme(UITheme::get_theme());

    MenuScreen::FrameLook look;
    look.shade = 0.35;
    VBoxContainer* col = MenuScreen::add_frame(*this, look);

    Label* title = UITheme::add_to(*col, UITheme::make_title(Loc::t("Chọn Chiến Dịch"), 58, TITLE_COLOUR));
    title->name = "Title";
    title->set_outline(12, TITLE_OUTLINE);

    auto* tabs = col->add<HBoxContainer>();
    tabs->name = "Tabs";
    tabs->set_separation(10);
    for (const std::string& gid : ItemDB::GROUP_IDS)
        tabs->add_child(_make_tab(gid));

    // The selector starts at the remembered tier, the same one the cards are filled with.
    TierSelector* tiers = UITheme::add_to(*col, TierSelector::make(selected_tier()));
    _tiers = tiers;
    tiers->tier_changed.connect(this, [this](int t) { _on_tier_changed(t); });

    auto* scroll = col->add<ScrollContainer>();
    scroll->name = "List";
    scroll->horizontal_mode = ScrollMode::Disabled;
    scroll->size_flags_v = SIZE_EXPAND_FILL;
    _scroll = scroll;
    auto* list = scroll->add<VBoxContainer>();
    list->size_flags_h = SIZE_EXPAND_FILL;
    list->set_separation(8);
    _list = list;
    // The callback reaches the screen through a handle, so it gives a plain false once the screen
    // is gone. While the screen lives, it answers true as long as a popup is open.
    Handle<CampaignSelect> self(this);
    DragScroll::attach(scroll, [self] {
        const CampaignSelect* s = self.get();
        return s && s->popup() != nullptr;
    });

    // The first group shown is the remembered one, else the group of GameState's current campaign,
    // else "classic". Each candidate is checked against the known ids, so a stale or empty id
    // cannot leave the list without a matching tab.
    std::string gid = selected_group();
    if (!is_group(gid)) {
        const GameState* gs = GameState::get();
        gid = ItemDB::campaign_group(gs ? gs->campaign : "");
        if (!is_group(gid))
            gid = "classic";
    }
    show_group(gid);
    // The group just shown is queued too; its turn costs one frame and does nothing, because
    // _group_box returns a box that already exists.
    for (const std::string& g : ItemDB::GROUP_IDS)
        _prebuild.push_back(g);

    Button* back = UITheme::add_to(*col, UITheme::make_button(Loc::t("← Menu chính"), 76));
    back->name = "Back";
    back->pressed.connect(this, [] {
        if (Transition* t = Transition::get())
            t->go(GameState::SCENE_MENU);
    });
    _back = back;

    auto* layer = add<Control>("PopupLayer");
    layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The layer covers the whole screen even while it is empty, so it must ignore the mouse itself
    // or the cards below would get no taps.
    layer->mouse_filter = MouseFilter::Ignore;
    layer->z_index = 50;
    _popup_layer = layer;

    if (Sfx* sfx = Sfx::get())
        sfx->play_music("menu");
    // The city's track decodes while the campaigns are shown, so that starting a run does not wait for it.
    Transition::on_reveal(*this, [] {
        if (Sfx* sfx = Sfx::get())
            sfx->preload_music("day");
    });
}

void CampaignSelect::update(double dt) {
    (void)dt;
    // The hidden groups are built one a frame after the shown one, so that entering does not stall.
    if (_prebuild.empty())
        return;
    // A copy, not a reference: the erase on the next line removes the string from the queue before
    // it is used.
    const std::string gid = _prebuild.front();
    _prebuild.erase(_prebuild.begin());
    _group_box(gid);
}

std::unique_ptr<Button> CampaignSelect::_make_tab(const std::string& gid) {
    // A group with no entry in GROUP_NAMES shows its bare id.
    std::string label(gid);
    for (const auto& [g, text] : GROUP_NAMES)
        if (g == gid)
            label = Loc::t(text);
    auto b = std::make_unique<Button>(label);
    b->name = "Tab_" + gid;
    b->size_flags_h = SIZE_EXPAND_FILL;
    b->custom_minimum_size = {0, 64};
    b->focus_mode = FocusMode::None;
    b->clip_text = true;
    b->set_font_override("font", Art::title_font());
    b->set_font_size_override("font_size", 28);
    b->set_constant_override("outline_size", 8);
    b->set_color_override("font_outline_color", {0.08, 0.02, 0.03});
    auto* ornament = b->add<TabOrnament>();
    // Only the "limited" tab can carry the badge, and it does when at least one of its campaigns
    // is open at the moment the tab is made.
    if (gid == "limited")
        for (const std::string& cid : group_campaigns(gid))
            ornament->badge = ornament->badge || ItemDB::is_campaign_open(cid);
    // The id is captured by value, since the handler runs long after this call has returned.
    b->pressed.connect(this, [this, gid] {
        play("click");
        show_group(gid);
    });
    _tabs[gid] = b.get();
    _ornaments[gid] = ornament;
    return b;
}

// Switches the list to one group: remembers it, restyles the tabs, builds the box if needed,
// brings its cards to the current tier, then shows it alone. Both the first build and the tab
// presses come through here.
void CampaignSelect::show_group(const std::string& gid) {
    // Worked out before the memory is written and the box is built, because both would make it
    // false. On entry the remembered group equals gid but has no box yet, so it still slides in;
    // pressing the tab of the group on screen gives false and only scrolls to the top.
    const bool changed = gid != selected_group() || !_groups.count(gid) || !_groups[gid].box.get();
    if (MenuMemory* m = memory())
        m->campaign_group = gid;
    for (auto& [g, tab] : _tabs) {
        if (Button* b = tab.get())
            MenuScreen::style_tab(*b, g == gid);
        if (auto* o = dynamic_cast<TabOrnament*>(_ornaments[g].get())) {
            o->active = g == gid;
            o->redraw();
        }
    }
    GroupState& group = _group_box(gid);
    // A box built earlier may still show an older tier, as tier changes refresh only the group on
    // screen at the time.
    _refresh_group_tier(gid);
    for (auto& [g, state] : _groups)
        if (VBoxContainer* box = state.box.get())
            box->visible = g == gid;
    // The groups share one scroll container, so without this a new group would open at the
    // previous group's position.
    if (ScrollContainer* s = _scroll.get())
        s->set_scroll_vertical(0);
    if (changed)
        if (VBoxContainer* box = group.box.get())
            for (size_t i = 0; i < box->child_count(); i++)
                if (auto* slot = dynamic_cast<Control*>(box->child(i)))
                    _slide_in(slot, static_cast<int>(i));
}

// Returns the group's state, building its box on the first call. The box starts hidden, since
// update() builds groups that are not on screen; show_group makes it visible. If the list is gone,
// the state comes back without a box, so callers check the handle.
CampaignSelect::GroupState& CampaignSelect::_group_box(const std::string& gid) {
    GroupState& group = _groups[gid];
    if (group.box.get() || !_list.get())
        return group;
    auto* box = _list.get()->add<VBoxContainer>();
    box->name = "Group_" + gid;
    box->set_separation(8);
    box->visible = false;
    box->mouse_filter = MouseFilter::Ignore;
    group.box = box;

    std::vector<std::string> ids;
    // Only the limited group leaves out campaigns that are not open. The other groups list all of
    // theirs, and _apply_tier marks the ones that are not open.
    for (const std::string& cid : group_campaigns(gid))
        if (gid != "limited" || ItemDB::is_campaign_open(cid))
            ids.push_back(cid);
    // Each banner, card or notice gets a slot of its own, because _slide_in moves a child through
    // its slot's margins and skips anything that is not a MarginContainer.
    auto slot_of = [box](std::unique_ptr<Control> child) {
        auto* slot = box->add<MarginContainer>();
        slot->mouse_filter = MouseFilter::Ignore;
        set_shift(*slot, 0);
        slot->add_child(std::move(child));
    };
    // The notice is not a card: the group's card list stays empty, which makes _refresh_group_tier
    // and _pulse_group leave it alone.
    if (ids.empty()) {
        slot_of(_make_coming_soon());
        return group;
    }
    std::string last_theme;
    group.cards.reserve(ids.size());
    for (const std::string& cid : ids) {
        if (gid == "limited") {
            CampaignRecord record = ItemDB::campaign(cid);
            const std::string theme = record ? json::get_string(*record, "theme", "") : "";
            // A banner goes in wherever the theme differs from the previous campaign's, so the
            // order of the ids matters: themes A, A, B give two banners, while A, B, A would give
            // three.
            if (theme != last_theme) {
                last_theme = theme;
                slot_of(EventBanner::make(cid));
            }
        }
        group.cards.emplace_back();
        CardState& state = group.cards.back();
        state.cid = cid;
        slot_of(_make_card(cid, state));
    }
    // Recorded so that a later refresh at the same tier can return early instead of filling the
    // cards again.
    group.tier = selected_tier();
    for (CardState& card : group.cards)
        _apply_tier(card);
    return group;
}

// Builds a card and leaves in state the handles that _apply_tier needs later. The tier box is
// created empty here, and the caller hands the card to its slot.
std::unique_ptr<Button> CampaignSelect::_make_card(const std::string& cid, CardState& state) {
    CampaignRecord record = ItemDB::campaign(cid);
    // A missing record becomes an empty object, so the fields below fall back to their defaults
    // and the card shows the campaign's id as its name.
    const Json& rec = record ? *record : Json::object();
    const bool event = rec.contains("event") && rec["event"].is_object();
    const Color accent = ItemDB::campaign_accent(cid);

    auto card = std::make_unique<CampaignCard>();
    // Event cards start taller to make room for the row with the tag and the number of nights.
    // This is only the minimum; wrapped text can make either kind taller.
    card->custom_minimum_size = {0, event ? 172.0 : 140.0};
    card->focus_mode = FocusMode::None;
    card->pressed.connect(card.get(), [] { play("click"); });
    UITheme::_press_anim(*card, UITheme::CONTENT_PRESS_SCALE);
    UITheme::_disabled_feedback(*card);
    // The pivot follows the size, so the press animation scales the card about its centre after a
    // new layout too.
    card->resized.connect(card.get(), [raw = card.get()] { raw->center_pivot(); });
    card->name = "Card_" + cid;
    card->clip_contents = true;
    StyleBox idle = UITheme::box(CARD_DARK.lerp(accent, 0.12), accent.darkened(0.3), 2, 12, 12, true);
    idle.set_border(Side::Left, 6);
    StyleBox lit = idle;
    lit.bg_color = CARD_DARK.lerp(accent, 0.2);
    // Kept in the order normal, hover, pressed, which _apply_tier relies on. It copies these looks
    // each time, so a tier's border colour never gets into the originals.
    state.base = {idle, lit, lit};
    card->set_style_override("normal", idle);
    card->set_style_override("hover", lit);
    card->set_style_override("pressed", lit);

    auto* row = card->add<HBoxContainer>();
    row->name = "Content";
    row->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    row->offset[0] = CampaignCard::INSET[0];
    row->offset[1] = CampaignCard::INSET[1];
    // Right and bottom offsets are measured from the far edges, so an inset there is negative.
    row->offset[2] = -CampaignCard::INSET[2];
    row->offset[3] = -CampaignCard::INSET[3];
    row->set_separation(14);
    state.content = row;
    // The card needs the row to answer how tall it must be at a given width.
    card->content = row;

    auto* frame = row->add<PanelContainer>();
    frame->name = "Emblem";
    frame->set_style_override("panel", UITheme::box({0.04, 0.025, 0.035}, accent.darkened(0.3), 2, 10, 3));
    frame->size_flags_v = SIZE_SHRINK_CENTER;
    frame->custom_minimum_size = {120, 120};
    // Added before the emblem, so that the glow lies behind it.
    auto* glow = frame->add<TextureRect>();
    glow->texture = Art::glow_texture();
    glow->ignore_texture_size = true;
    glow->tint = accent.with_alpha(0.45);
    frame->add_child(campaign_emblem(rec, 114));

    auto* info = row->add<VBoxContainer>();
    info->size_flags_h = SIZE_EXPAND_FILL;
    info->alignment = BoxAlign::Center;
    info->set_separation(3);
    Label* name_label = UITheme::add_to(
        *info, UITheme::make_heading(json::get_string(rec, "name", cid), 26, accent.lightened(0.35), HAlign::Left));
    name_label->autowrap = AutowrapMode::WordSmart;
    if (event) {
        auto* tags = info->add<HBoxContainer>();
        tags->set_separation(8);
        const Json& ev = rec["event"];
        tags->add_child(
            event_tag(Loc::t(json::get_string(ev, "tag", "EVENT")), json::get_string(rec, "theme", "") == "sakura"));
        Label* nights =
            UITheme::add_to(*tags, UITheme::make_label(Loc::tf("%d đêm", ItemDB::night_count(cid)), 17, UITheme::TEXT));
        nights->size_flags_v = SIZE_SHRINK_CENTER;
    }
    Label* sub = UITheme::add_to(*info, UITheme::make_label(json::get_string(rec, "subtitle", "") + "  ·  " +
                                                                Loc::tf("Độ khó %s", difficulty_stars(cid)),
                                                            17, {1.0, 0.82, 0.55}));
    sub->autowrap = AutowrapMode::WordSmart;
    Label* desc =
        UITheme::add_to(*info, UITheme::make_label(json::get_string(rec, "description", ""), 16, UITheme::TEXT_DIM));
    desc->autowrap = AutowrapMode::WordSmart;
    auto* tier_box = info->add<VBoxContainer>();
    tier_box->name = "TierBox";
    tier_box->set_separation(4);
    state.tier_box = tier_box;

    // Applied to the row and not to the card, which must still receive the press. Widgets that
    // _apply_tier adds afterwards get the same treatment there.
    let_through(row);
    state.button = card.get();
    // cid is copied into the handler; the reference passed in points into a list that is gone once
    // _group_box returns.
    card->pressed.connect(this, [this, cid] { _on_card_pressed(cid); });
    return card;
}

std::unique_ptr<Control> CampaignSelect::_make_coming_soon() {
    auto panel = MenuScreen::panel(GOLD, 300);
    panel->name = "ComingSoon";
    auto* col = panel->add<VBoxContainer>();
    col->alignment = BoxAlign::Center;
    col->set_separation(12);
    auto icon = Icon::make("clock", 72);
    icon->size_flags_h = SIZE_SHRINK_CENTER;
    col->add_child(std::move(icon));
    UITheme::add_to(*col, UITheme::make_title(Loc::t("Sắp ra mắt"), 40, GOLD));
    Label* note = UITheme::add_to(*col, UITheme::make_label(Loc::t("Các chiến dịch sự kiện giới hạn thời gian sẽ "
                                                                   "xuất hiện tại đây. Hãy quay lại sau!"),
                                                            19, UITheme::TEXT_DIM, HAlign::Center));
    note->autowrap = AutowrapMode::WordSmart;
    let_through(panel.get());
    return panel;
}

// Brings a group that is already built to the selected tier. A group without a box needs nothing,
// since _group_box uses the current tier when it builds, and a group already at that tier is
// skipped.
void CampaignSelect::_refresh_group_tier(const std::string& gid) {
    auto it = _groups.find(gid);
    if (it == _groups.end() || !it->second.box.get() || it->second.cards.empty())
        return;
    if (it->second.tier == selected_tier())
        return;
    it->second.tier = selected_tier();
    for (CardState& card : it->second.cards)
        _apply_tier(card);
}

// Fills the part of a card that depends on the selected tier. The first call creates the widgets
// and reads the campaign's progress and save; later calls only change texts, colours and borders.
// It does nothing once the card or its tier box is gone.
void CampaignSelect::_apply_tier(CardState& card) {
    VBoxContainer* box = card.tier_box.get();
    Button* button = card.button.get();
    if (!box || !button)
        return;
    const std::string& cid = card.cid;
    const int total = std::max(0, ItemDB::night_count(cid));
    const int t = selected_tier();
    const Color accent = ItemDB::campaign_accent(cid);
    const Profile* profile = Profile::get();
    const GameState* gs = GameState::get();

    if (!card.tiered) {
        card.tiered = true;
        auto* pips = box->add<HBoxContainer>();
        pips->name = "Pips";
        pips->set_separation(3);
        pips->custom_minimum_size = {0, 7};
        // One pip for each night. A night count of zero or less gives no pips, as total is held at
        // 0 or more.
        for (int i = 0; i < total; i++) {
            auto* pip = pips->add<ColorRect>(Color{1, 1, 1, 0.12});
            pip->size_flags_h = SIZE_EXPAND_FILL;
            pip->custom_minimum_size = {0, 7};
        }
        card.pip_row = pips;
        auto* status_row = box->add<HBoxContainer>();
        status_row->set_separation(0);
        Label* status = UITheme::add_to(*status_row, UITheme::make_label("", 17, UITheme::TEXT));
        status->size_flags_h = SIZE_EXPAND_FILL;
        status->clip_text = true;
        status->text_overrun = OverrunBehavior::TrimEllipsis;
        card.status = status;
        Label* top = UITheme::add_to(*status_row, UITheme::make_heading("", 15, UITheme::WHITE, HAlign::Right));
        top->size_flags_v = SIZE_SHRINK_CENTER;
        card.top = top;
        auto* gap = status_row->add<Control>();
        gap->custom_minimum_size = {12, 0};
        card.gap = gap;
        Label* stars = UITheme::add_to(*status_row, UITheme::make_heading("", 17, STARS_COLOUR, HAlign::Right));
        card.stars = stars;
        let_through(box);
        // Read once and kept, so switching tiers does not fetch them again for each card. The
        // popup does not use these copies; it asks GameState anew on each press.
        card.progress = gs ? gs->campaign_progress(cid) : Json::object();
        card.save = gs ? gs->peek_save(cid) : Json::object();
    }

    const bool unlocked = tier_unlocked(cid, t);
    const int best = json::get_int32(card.progress, "best", 0);
    const int victories = json::get_int32(card.progress, "victories", 0);
    const bool has_save = card.save.is_object() && !card.save.empty();
    // The save counts only at the tier it was played at: with a save at tier 1, night 6, current
    // is 6 while tier 1 is shown and 0 at the others.
    const int current = has_save && save_tier(card.save) == t ? json::get_int32(card.save, "night", 0) : 0;
    // The base tier goes by the campaign's own "completed" flag. Higher tiers go by the highest
    // tier won, so a win at tier 3 also marks tiers 1 and 2 as conquered.
    const bool conquered =
        t == 0 ? json::get_bool(card.progress, "completed", false) : (profile && profile->max_tier_won(cid) >= t);
    const bool open = ItemDB::is_campaign_open(cid);

    // The first condition that holds gives the text: ended, then locked, then conquered, then a
    // run in progress. Only the base tier falls back to the furthest night reached, because "best"
    // is not kept by tier.
    std::string status;
    if (!open)
        status = Loc::t("Sự kiện đã kết thúc");
    else if (!unlocked)
        status = "🔒 " + Loc::tf("Chinh phục %s để mở", Tiers::name_of(t - 1));
    else if (conquered) {
        status = Loc::t("★ Đã chinh phục");
        if (t == 0 && victories > 1)
            status += fmt(" ×%d", victories);
    } else if (current > 0)
        status = Loc::tf("Đang ở đêm %d/%d", current, total);
    else if (t == 0)
        status = best == 0 ? Loc::t("Chưa chơi") : Loc::tf("Xa nhất: đêm %d/%d", best, total);
    else
        status = Loc::t("Chưa chinh phục");
    if (Label* l = card.status.get()) {
        l->text = status;
        l->set_font_color(conquered ? UITheme::GOOD : (!unlocked ? UITheme::TEXT_DIM : UITheme::TEXT));
    }

    // The night in progress is not counted as reached. At the base tier, best 7 with a save at
    // night 5 fills max(7, 4) = 7 pips. At a higher tier a save at night 5 fills 4, and no save
    // gives max(0, -1) = 0. A conquered tier fills the whole row.
    const int reached = conquered ? total : (t == 0 ? std::max(best, current - 1) : std::max(0, current - 1));
    const Color fill = t == 0 ? accent : Tiers::color(t);
    if (HBoxContainer* pips = card.pip_row.get())
        for (size_t i = 0; i < pips->child_count(); i++) {
            auto* pip = dynamic_cast<ColorRect*>(pips->child(i));
            if (!pip)
                continue;
            const bool filled = static_cast<int>(i) < reached;
            // The final night has its own colour and stays faintly tinted before it is reached, so
            // the goal stands out from the other pips.
            const bool last = static_cast<int>(i) == total - 1;
            if (last)
                pip->color = filled ? UITheme::ACCENT : UITheme::ACCENT.with_alpha(0.35);
            else
                pip->color = filled ? fill : Color{1, 1, 1, 0.12};
            pip->redraw();
        }

    // The highest tier won at all, not the one selected, so this label stays the same while the
    // player switches tiers. With no win above the base tier, both the label and its gap are
    // hidden.
    const int top = profile ? profile->max_tier_won(cid) : 0;
    if (Label* l = card.top.get()) {
        l->visible = top > 0;
        if (top > 0) {
            l->text = utf8::upper(Tiers::name_of(top)) + " ✓";
            l->set_font_color(Tiers::color(top).lightened(0.2));
        }
    }
    if (Control* gap = card.gap.get())
        gap->visible = top > 0;
    if (Label* l = card.stars.get())
        l->text = fmt("★ %d/%d", profile ? profile->tier_stars(cid, t) : 0, total * 3);

    const char* looks[3] = {"normal", "hover", "pressed"};
    for (int i = 0; i < 3; i++) {
        // Starts from the untouched base look, so going back to the base tier, or to a locked one,
        // brings the campaign's accent border back.
        StyleBox s = card.base[i];
        if (t > 0 && unlocked)
            s.border_color = Tiers::color(t).darkened(0.15);
        button->set_style_override(looks[i], s);
    }
    // The tint goes on the content row, not on the button, whose own tint _pulse_group animates.
    // An ended campaign takes the ended tint even when its tier is locked as well.
    if (Control* row = card.content.get())
        row->tint = !open ? DIM_ENDED : (!unlocked ? DIM_LOCKED : Color{1, 1, 1, 1});
}

// Fades a slot in while it moves to its place; index is its position in the group and staggers the
// start.
void CampaignSelect::_slide_in(Control* child, int index) {
    auto* slot = dynamic_cast<MarginContainer*>(child);
    if (!slot)
        return;
    // Hidden at once, so the slot does not flash at its final place in the frame before the slide
    // begins.
    slot->tint.a = 0;
    Handle<MarginContainer> h(slot);
    Tree* t = tree();
    if (!t)
        return;
    // One frame later, once the slot has its place.
    t->after(0, slot, [h, index] {
        // The slot may have been removed during the frame in between, so the handle is checked
        // again before use.
        MarginContainer* s = h.get();
        if (!s || s->is_queued_for_free())
            return;
        set_shift(*s, SLIDE_FROM);
        // The cards of the screen's first group slide in once the change's cover lifts.
        Transition::on_reveal(*s, [s, h, index] {
            auto tw = Tween::create(s);
            // The slide and the fade run side by side; in sequence the card would travel unseen
            // and only then appear.
            tw->set_parallel(true);
            tw->tween_method(
                  [h](double x) {
                      if (MarginContainer* m = h.get())
                          set_shift(*m, x);
                  },
                  SLIDE_FROM, 0, 0.4)
                .with_trans(Trans::Back)
                .with_ease(Ease::Out)
                .with_delay(0.07 * index);
            tw->tween_method(
                  [h](double a) {
                      if (MarginContainer* m = h.get())
                          m->tint.a = a;
                  },
                  0, 1, 0.3)
                .with_delay(0.07 * index);
        });
    });
}

// Flashes a group's cards after a tier change: each button starts brighter than normal and returns
// to plain white within 0.25 s. A group that is not built yet is skipped.
void CampaignSelect::_pulse_group(const std::string& gid) {
    auto it = _groups.find(gid);
    if (it == _groups.end())
        return;
    for (CardState& card : it->second.cards) {
        Button* b = card.button.get();
        if (!b)
            continue;
        Handle<Button> h(b);
        b->own_tint = {1.25, 1.2, 1.2, 1};
        auto tw = Tween::create(b);
        tw->tween_method(
            [h](double k) {
                // The tween looks the button up at each step, so a card that goes away in the
                // middle of the flash is left alone.
                if (Button* x = h.get())
                    x->own_tint = Color{1.25, 1.2, 1.2, 1}.lerp({1, 1, 1, 1}, k);
            },
            0, 1, 0.25);
    }
}

void CampaignSelect::_on_tier_changed(int tier) {
    // Stored first, because _refresh_group_tier reads the tier back through selected_tier(). Only
    // the group on screen is refreshed here; the others catch up in show_group.
    if (MenuMemory* m = memory())
        m->campaign_tier = std::clamp(tier, 0, Tiers::COUNT - 1);
    const std::string gid = selected_group();
    _refresh_group_tier(gid);
    _pulse_group(gid);
}

// ---- the campaign popup ---------------------------------------------------------------------------------------

void CampaignSelect::_on_card_pressed(const std::string& cid) {
    CampaignRecord record = ItemDB::campaign(cid);
    const Json& rec = record ? *record : Json::object();
    const std::string name = json::get_string(rec, "name", cid);
    // Asked again at the press, since a campaign can end while its card is on screen. The player
    // then gets a notice with no way to start.
    if (!ItemDB::is_campaign_open(cid)) {
        _open_popup(ModalPopup::create(name, Loc::t("Sự kiện đã kết thúc. Hẹn gặp lại ở sự kiện sau!")));
        return;
    }
    const GameState* gs = GameState::get();
    const Json save = gs ? gs->peek_save(cid) : Json::object();
    const Json progress = gs ? gs->campaign_progress(cid) : Json::object();
    const int t = selected_tier();
    const Color accent = ItemDB::campaign_accent(cid);

    std::vector<std::string> enemies;
    for (const Json& e : json::get_array(rec, "enemies"))
        if (e.is_string())
            if (const EnemyData* data = ItemDB::enemy(e.get<std::string>()))
                enemies.push_back(data->display_name);
    std::string joined;
    for (const std::string& e : enemies)
        joined += (joined.empty() ? "" : ", ") + e;
    std::string body =
        Loc::tf("%s\n\nĐộ khó: %s\nQuái: %s", json::get_string(rec, "description", ""), difficulty_stars(cid), joined);
    const std::string boss_id = json::get_string(rec, "emblem_enemy", "enemy_boss");
    const BossKit& kit = BossAI::kit(boss_id);
    // The boss section appears only for an enemy that has a kit. If such a boss has no enemy
    // record, its id stands in for the name.
    if (!kit.empty()) {
        const EnemyData* boss = ItemDB::enemy(boss_id);
        body += "\n\n" + Loc::tf("Trùm: %s", boss ? boss->display_name : boss_id);
        body += "\n◆ " + Loc::tf("Nội tại %s: %s", Loc::t(kit.passive_name), Loc::t(kit.passive_desc));
        body += "\n✦ " + Loc::tf("Chiêu %s: %s", Loc::t(kit.skill_name), Loc::t(kit.skill_desc));
        body += "\n" + Loc::t(BossAI::COMMON_RULES);
    }
    if (json::get_bool(progress, "completed", false))
        body += Loc::tf("\n\nBạn đã chinh phục chiến dịch này %d lần.", json::get_int32(progress, "victories", 0));
    body += "\n\n" + Loc::tf("Cấp độ: %s", Tiers::name_of(t)) + ". " + Tiers::describe(t);

    std::vector<PopupOption> options;
    const bool has_save = save.is_object() && !save.empty();
    // A locked tier adds no option, even when a save exists at another tier. t - 1 is a valid tier
    // here, because tier 0 is always unlocked and t is therefore at least 1.
    if (!tier_unlocked(cid, t)) {
        body += "\n\n🔒 " +
                Loc::tf("Chinh phục chiến dịch này ở cấp %s để mở cấp %s.", Tiers::name_of(t - 1), Tiers::name_of(t));
    } else if (has_save) {
        // Continuing keeps the save's tier, while starting over uses the selected one. With a save
        // at tier 0, night 4 and tier 2 selected, the first option resumes day 4 at the base tier
        // and the second starts a new run at tier 2.
        const int st = save_tier(save);
        // A save with night 0 reads as day 1.
        std::string text = Loc::tf("Tiếp tục ngày %d", std::max(1, json::get_int32(save, "night", 1)));
        if (st > 0)
            text = Tiers::name_of(st) + " · " + text;
        options.push_back({text, st > 0 ? Tiers::color(st) : UITheme::GOOD, [this, cid] { _continue_campaign(cid); }});
        // Starting over would delete the save, so it goes through a confirmation. Without a save,
        // the start option below runs straight away.
        options.push_back({st == t ? Loc::t("Chơi lại từ đầu") : Loc::tf("Chơi mới ở cấp %s", Tiers::name_of(t)),
                           t > 0 ? Tiers::color(t) : UITheme::WARN, [this, cid, t] { _confirm_restart(cid, t); }});
    } else {
        options.push_back({t == 0 ? Loc::t("Bắt đầu chiến dịch") : Loc::tf("Bắt đầu %s", Tiers::name_of(t)),
                           t == 0 ? accent : Tiers::color(t), [this, cid, t] { _start_campaign(cid, t); }});
    }
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(name, body);
    for (size_t i = 0; i < options.size(); i++) {
        // With a save, the continue option is the first one pushed, so index 0 identifies it.
        const bool base_continue = has_save && i == 0 && save_tier(save) == 0;
        Button* b = popup->add_option(std::move(options[i]));
        // The kit draws every warm accent as ember: the base-tier continue is told apart from the restart under it.
        if (auto* f = dynamic_cast<FantasyButton*>(b); f && base_continue)
            f->set_kind(FantasyButton::Kind::GOOD);
    }
    popup->set_header_icon(campaign_emblem(rec, 72));
    popup->set_accent(accent);
    _open_popup(std::move(popup));
}

// Opening the question closes the campaign popup it came from, as _open_popup keeps one popup at a
// time.
void CampaignSelect::_confirm_restart(const std::string& cid, int tier) {
    std::vector<PopupOption> options;
    options.push_back({Loc::t("Xoá và chơi lại"), UITheme::ACCENT, [this, cid, tier] { _start_campaign(cid, tier); }});
    _open_popup(ModalPopup::create(Loc::t("Chơi lại từ đầu?"),
                                   Loc::t("Ván đang lưu của chiến dịch này sẽ bị xoá (tiến độ xa nhất vẫn được giữ)."),
                                   std::move(options)));
}

void CampaignSelect::_start_campaign(const std::string& cid, int tier) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // The calls below take no campaign id, so the campaign and tier have to be set before the old
    // save is deleted and the new game made. Saving at once means the new run exists on return
    // even if the player leaves right after starting.
    gs->set_campaign(cid);
    gs->set_tier(tier);
    gs->delete_save();
    gs->new_game();
    gs->save_game();
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_CITY);
}

void CampaignSelect::_continue_campaign(const std::string& cid) {
    GameState* gs = GameState::get();
    if (!gs)
        return;
    // load_game takes no id, so the campaign is chosen first. The scene changes only after a
    // successful load; otherwise the player stays here with the message.
    gs->set_campaign(cid);
    if (!gs->load_game()) {
        // The card promised a run; saying why nothing happens is kinder than staying silent.
        if (Toast* toast = Toast::get())
            toast->show_message(Loc::t("File lưu bị hỏng."));
        return;
    }
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_CITY);
}

// Shows a popup in place of any earlier one and returns it, or null when the layer is gone, in
// which case the popup is discarded.
ModalPopup* CampaignSelect::_open_popup(std::unique_ptr<ModalPopup> popup) {
    Control* layer = _popup_layer.get();
    if (!layer || !popup)
        return nullptr;
    for (size_t i = 0; i < layer->child_count(); i++) {
        // An earlier popup is closed before it is queued for removal, so popup() skips it and
        // finds the new one even while both are still children of the layer.
        if (auto* p = dynamic_cast<ModalPopup*>(layer->child(i)); p && !p->is_closing())
            p->close();
        layer->child(i)->free_later();
    }
    // Taken before the move, after which the layer owns the popup.
    ModalPopup* raw = popup.get();
    layer->add_child(std::move(popup));
    return raw;
}

// The popup the player can act on: one already closing does not count, so the result is null while
// it goes away.
ModalPopup* CampaignSelect::popup() const {
    const Control* layer = _popup_layer.get();
    if (!layer)
        return nullptr;
    for (size_t i = 0; i < layer->child_count(); i++)
        if (auto* p = dynamic_cast<ModalPopup*>(layer->child(i)); p && !p->is_closing())
            return p;
    return nullptr;
}

// ---- parts ----------------------------------------------------------------------------------------------------

Button* CampaignSelect::tab(std::string_view gid) const {
    auto it = _tabs.find(std::string(gid));
    return it == _tabs.end() ? nullptr : it->second.get();
}

// Null until the group has been built, either by show_group or by its turn in update().
VBoxContainer* CampaignSelect::group_box(std::string_view gid) const {
    auto it = _groups.find(std::string(gid));
    return it == _groups.end() ? nullptr : it->second.box.get();
}

std::vector<Button*> CampaignSelect::cards(std::string_view gid) const {
    std::vector<Button*> out;
    auto it = _groups.find(std::string(gid));
    if (it != _groups.end())
        for (const CardState& c : it->second.cards)
            if (Button* b = c.button.get())
                out.push_back(b);
    return out;
}

// Searches only the groups built so far, so a campaign whose group is still waiting in the queue
// gives null, and the lookups by campaign below then return null too.
const CampaignSelect::CardState* CampaignSelect::_card_state(std::string_view cid) const {
    for (const auto& [g, group] : _groups)
        for (const CardState& c : group.cards)
            if (c.cid == cid)
                return &c;
    return nullptr;
}

Button* CampaignSelect::card(std::string_view cid) const {
    const CardState* c = _card_state(cid);
    return c ? c->button.get() : nullptr;
}

Label* CampaignSelect::status_label(std::string_view cid) const {
    const CardState* c = _card_state(cid);
    return c ? c->status.get() : nullptr;
}

Label* CampaignSelect::stars_label(std::string_view cid) const {
    const CardState* c = _card_state(cid);
    return c ? c->stars.get() : nullptr;
}

Label* CampaignSelect::top_label(std::string_view cid) const {
    const CardState* c = _card_state(cid);
    return c ? c->top.get() : nullptr;
}

// The pips in night order, the final night last; empty when the campaign has no card.
std::vector<Control*> CampaignSelect::pips(std::string_view cid) const {
    std::vector<Control*> out;
    const CardState* c = _card_state(cid);
    if (c)
        if (HBoxContainer* row = c->pip_row.get())
            for (size_t i = 0; i < row->child_count(); i++)
                if (auto* p = dynamic_cast<Control*>(row->child(i)))
                    out.push_back(p);
    return out;
}

TierSelector* CampaignSelect::tier_selector() const {
    return _tiers.get();
}

Button* CampaignSelect::back_button() const {
    return _back.get();
}

ScrollContainer* CampaignSelect::list() const {
    return _scroll.get();
}
