// City: the screen's frame (backdrop, resource line, map card, tabs, bottom row, popup layer), its refresh from the
// run state, the counter animation, the map card and the six building plots with their build and upgrade popups.

#include "city/city.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "battle/battle.h"
#include "battle/field/map_view.h"
#include "data/building_data.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tiers.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/platform/display.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/backdrop.h"
#include "ui/drag_scroll.h"
#include "ui/icon.h"
#include "ui/map_preview.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"
#include "ui/screen_fit.h"
#include "ui/toast.h"

namespace {

constexpr Color MAP_CARD_FILL{0.06, 0.045, 0.07, 0.88};
constexpr Color UNAFFORDABLE_TINT{0.55, 0.55, 0.6, 0.85};
constexpr double PLOT_CARD_H = 136;
constexpr double TAB_H = 60;
constexpr double BOTTOM_H = 88;
constexpr double MENU_W = 170;
// A truncated percentage must not lose a point to the rounding of a product like 0.29 × 100.
constexpr double TRUNC_EPS = 1e-9;

// Floors after adding the epsilon: 28.999999999999996 gives 29, while 28.5 still gives 28.
int64_t truncated(double x) {
    return static_cast<int64_t>(std::floor(x + TRUNC_EPS));
}

// Null, arrays and plain values count as empty too, so callers need not check the type first.
bool empty_record(const Json& j) {
    return !j.is_object() || j.empty();
}

// Deletion is put off because a refresh can start in the press handler of one of these very
// children, as when a plot card opens its popup. Until then the old children still sit beside the
// new ones, so a search by name has to skip those queued for free.
void free_children(Node* n) {
    if (!n)
        return;
    for (size_t i = 0; i < n->child_count(); i++)
        n->child(i)->free_later();
}

// The label expands across its row, which gives the word wrap a width to break against.
std::unique_ptr<Label> wrapped(std::string text, int size, const Color& colour, HAlign align = HAlign::Left) {
    std::unique_ptr<Label> l = UITheme::make_label(std::move(text), size, colour, align);
    l->autowrap = AutowrapMode::WordSmart;
    l->size_flags_h = SIZE_EXPAND_FILL;
    return l;
}

// A building record for a plot, or null for an empty plot or an id the catalogue lacks.
const BuildingData* building_of(const PlotEntry& plot) {
    return plot.empty() ? nullptr : ItemDB::building(plot.id);
}

} // namespace

const std::array<City::Branch, 3> City::BRANCHES = {{
    {"magic", "Phép thuật", Color{0.61, 0.42, 1.0}},
    {"mech", "Cơ khí", Color{0.76, 0.48, 0.23}},
    {"hybrid", "Kết hợp", UITheme::TECH},
}};

City::City() {
    name = "City";
}

City::~City() = default;

// ---- parts ----

ModalPopup* City::popup() const {
    // The handle may still point at a popup on its way out; one that is closing or queued for free
    // is reported as none.
    ModalPopup* p = _popup.get();
    return p && !p->is_closing() && !p->is_queued_for_free() ? p : nullptr;
}
Button* City::night_button() const {
    return _btn_night.get();
}
Button* City::menu_button() const {
    return _btn_menu.get();
}
Label* City::title_label() const {
    return _lbl_title.get();
}
Label* City::hope_label() const {
    return _lbl_hope.get();
}
Label* City::income_label() const {
    return _lbl_income.get();
}
Label* City::resource_label(std::string_view key) const {
    // Hope is not in this map: it has a label of its own, so asking for "hope" gives null, like
    // any unknown key.
    auto it = _res_labels.find(key);
    return it == _res_labels.end() ? nullptr : it->second.get();
}
GridContainer* City::plot_grid() const {
    return _plot_grid.get();
}
VBoxContainer* City::research_list() const {
    return _research_list.get();
}
Button* City::plot_card(int plot) const {
    GridContainer* grid = _plot_grid.get();
    if (!grid)
        return nullptr;
    // After a refresh the grid can hold two cards named "Plot0" for a while, the old one queued
    // for free and the new one. Only the new one may be returned.
    for (size_t i = 0; i < grid->child_count(); i++) {
        Node* n = grid->child(i);
        if (!n->is_queued_for_free() && n->name == fmt("Plot%d", plot))
            return dynamic_cast<Button*>(n);
    }
    return nullptr;
}
Button* City::tab_button(int tab) const {
    return tab == 0 || tab == 1 ? _tab_buttons[static_cast<size_t>(tab)].get() : nullptr;
}

// ---- building the screen ----

void City::on_enter() {
    // Entering the tree again must not build a second set of controls or connect the signals
    // twice.
    if (_built)
        return;
    _built = true;
    _build();
}

// Makes the controls first, mostly with empty texts, and fills them at the end through _show_tab.
// The order matters: the refresh and the popups find the labels, lists and popup layer through the
// handles set on the way, and skip whatever is not there yet. Without a game state the screen is
// still built, but the refresh leaves its texts empty.
void City::_build() {
    GameState* gs = GameState::get();
    if (gs)
        gs->in_run = true;
    set_theme(UITheme::get_theme());
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    // The day's own sky over the menus' frame.
    Backdrop* backdrop = nullptr;
    // The frame returns the column that the rest of the screen is stacked in, and hands its
    // backdrop out through the last argument so that the day's colours can be set on it.
    VBoxContainer* col = MenuScreen::add_frame(*this, {SHADE, 18, 14, 16, 8}, &backdrop);
    backdrop->sky_top = SKY_TOP;
    backdrop->sky_bottom = SKY_BOTTOM;
    backdrop->moon_color = MOON;
    backdrop->skyline_y = SKYLINE_Y;

    _lbl_title = UITheme::add_to(*col, UITheme::make_title("", 64, UITheme::WARN));

    auto* res = col->add<HBoxContainer>();
    res->name = "Resources";
    res->alignment = BoxAlign::Center;
    res->set_separation(6);
    res->mouse_filter = MouseFilter::Ignore;
    // Runs one step past the resource keys: the last pass makes the entry for hope, which has its
    // own colour and its own handle.
    for (size_t i = 0; i <= GameState::RESOURCE_KEYS.size(); i++) {
        const bool hope = i == GameState::RESOURCE_KEYS.size();
        const std::string key = hope ? "hope" : std::string(GameState::RESOURCE_KEYS[i]);
        // The gap sets the entries apart. Between one entry's number and the next icon lie 6 + 14
        // + 6 = 26 units, against 6 between an icon and its own number.
        if (i > 0) {
            auto* gap = res->add<Control>();
            gap->custom_minimum_size = {14, 0};
            gap->mouse_filter = MouseFilter::Ignore;
        }
        UITheme::add_to(*res, Icon::make(key, 34))->size_flags_v = SIZE_SHRINK_CENTER;
        Label* l = UITheme::add_to(
            *res, UITheme::make_heading("", 28, hope ? UITheme::ACCENT : GameState::RESOURCE_COLORS[i], HAlign::Left));
        l->size_flags_v = SIZE_SHRINK_CENTER;
        l->name = "Res_" + key;
        if (hope)
            _lbl_hope = l;
        else
            _res_labels[key] = l;
    }

    _lbl_income = UITheme::add_to(*col, wrapped("", 18, UITheme::TEXT_DIM, HAlign::Center));

    auto* map_card = col->add<PanelContainer>();
    map_card->name = "MapCard";
    map_card->set_style_override("panel", UITheme::box(MAP_CARD_FILL, UITheme::BORDER, 2, 12, 10, true));
    map_card->mouse_filter = MouseFilter::Ignore;
    _map_box = map_card->add<HBoxContainer>();
    _map_box.get()->set_separation(14);
    _map_box.get()->mouse_filter = MouseFilter::Ignore;

    auto* tabs = col->add<HBoxContainer>();
    tabs->name = "Tabs";
    tabs->set_separation(10);
    tabs->mouse_filter = MouseFilter::Ignore;
    const std::array<std::string_view, 2> tab_names = {"Công trình", "Nghiên cứu"};
    for (size_t i = 0; i < tab_names.size(); i++) {
        Button* b = UITheme::add_to(*tabs, UITheme::make_button(Loc::t(tab_names[i]), TAB_H));
        b->name = i == 0 ? "TabBuildings" : "TabResearch";
        // A toggle button flips its own state when pressed. _show_tab then sets both buttons
        // again, so pressing the tab that is already open leaves it pressed.
        b->toggle_mode = true;
        b->size_flags_h = SIZE_EXPAND_FILL;
        const int tab = static_cast<int>(i);
        b->pressed.connect(this, [this, tab] { _show_tab(tab); });
        _tab_buttons[i] = b;
    }

    auto* body = col->add<Control>();
    body->name = "TabBody";
    body->size_flags_v = SIZE_EXPAND_FILL;
    body->mouse_filter = MouseFilter::Ignore;
    // The blocker is handed to the scroll helper, so it holds the screen by handle and checks it
    // on each call. It also looks up the popup layer each time, since that layer is only made
    // further down. Any child of the layer blocks dragging, including a popup that is closing but
    // not yet freed.
    Handle<City> self(this);
    auto blocker = [self] {
        City* c = self.get();
        Control* layer = c ? c->_popup_layer.get() : nullptr;
        return layer && layer->child_count() > 0;
    };
    // Both pages fill the same area; _show_tab makes one visible and hides the other.
    for (int i = 0; i < 2; i++) {
        auto* scroll = body->add<ScrollContainer>();
        scroll->name = i == 0 ? "BuildingsTab" : "ResearchTab";
        scroll->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        scroll->horizontal_mode = ScrollMode::Disabled;
        DragScroll::attach(scroll, blocker);
        auto* page = scroll->add<VBoxContainer>();
        page->size_flags_h = SIZE_EXPAND_FILL;
        page->set_separation(10);
        if (i == 0) {
            _scroll_build = scroll;
            std::unique_ptr<Label> hint = UITheme::make_note(
                Loc::t("Chạm vào một ô đất để xây hoặc nâng cấp. Công trình sinh tài nguyên mỗi bình minh."), 17);
            hint->name = "PlotHint";
            page->add_child(std::move(hint));
            auto* grid = page->add<GridContainer>();
            grid->name = "Plots";
            grid->columns = 2;
            grid->set_h_separation(10);
            grid->set_v_separation(10);
            grid->size_flags_h = SIZE_EXPAND_FILL;
            _plot_grid = grid;
        } else {
            _scroll_research = scroll;
            page->name = "ResearchList";
            _research_list = page;
        }
    }

    auto* bottom = col->add<HBoxContainer>();
    bottom->name = "BottomRow";
    bottom->set_separation(12);
    bottom->mouse_filter = MouseFilter::Ignore;
    Button* menu = UITheme::add_to(*bottom, UITheme::make_button("Menu", BOTTOM_H));
    menu->name = "MenuButton";
    menu->custom_minimum_size.x = MENU_W;
    menu->pressed.connect(this, [this] { _show_menu(); });
    _btn_menu = menu;
    Button* night = UITheme::add_to(*bottom, UITheme::make_button("", BOTTOM_H, UITheme::ACCENT));
    night->name = "NightButton";
    night->size_flags_h = SIZE_EXPAND_FILL;
    if (auto* fb = dynamic_cast<FantasyButton*>(night))
        fb->set_font_size_override("font_size", 34);
    night->pressed.connect(this, [this] { _go_to_night(); });
    _btn_night = night;

    // The high z_index puts popups above the rest of the screen. The layer covers everything but
    // ignores the pointer itself, so while it is empty presses reach the buttons beneath.
    auto* layer = add<Control>("PopupLayer");
    layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    layer->mouse_filter = MouseFilter::Ignore;
    layer->z_index = 50;
    _popup_layer = layer;

    // Any change of the resources redraws the whole screen, since it also alters what the cards
    // and the research list can offer.
    if (EventBus* bus = EventBus::get())
        bus->resources_changed.connect(this, [this] { _refresh(); });
    if (Sfx* sfx = Sfx::get())
        sfx->play_music("day");
    // Opening the first tab also runs the first refresh, which fills the labels left empty above.
    _show_tab(0);
    // The save holds the day as it began, with its pending report, before anything is shown or bought.
    _save();
    // A waiting report goes before the cards: they are offered here only when there is no report
    // and the offer is not empty. In every other case, a missing game state included, the report's
    // path is taken.
    if (gs && empty_record(gs->pending_report) && !gs->card_offer.empty())
        _offer_cards();
    else
        _show_pending_report();
    // The night's music decodes and its battlefield's generated pictures are made while the day is shown, so that
    // the battle's first frame has neither to do.
    Transition::on_reveal(*this, [] {
        // The state is fetched again because this runs later, when the screen is revealed. Without
        // a display there is neither music nor a picture to prepare.
        const GameState* state = GameState::get();
        if (!state || Display::is_headless())
            return;
        if (Sfx* sfx = Sfx::get())
            sfx->preload_music(Battle::music_of(json::get_array(ItemDB::night(state->night), "waves")));
        if (const MapData* map = ItemDB::night_map(state->night))
            MapView::make_pictures_ahead(*map);
    });
}

bool City::_save() {
    // A missing game state counts as a failed save and shows the same message. The result tells
    // the caller whether the state was really written.
    GameState* gs = GameState::get();
    if (gs && gs->save_game())
        return true;
    if (Toast* toast = Toast::get())
        toast->show_message(Loc::t("Không lưu được game"));
    return false;
}

// Runs fn from the tree's timer rather than inside the current call, so the caller can finish
// first. fn may use this screen freely, because the handle is checked right before the call.
// Outside the tree fn is dropped without being run.
void City::_defer(std::function<void()> fn) {
    Tree* t = tree();
    if (!t)
        return;
    Handle<City> self(this);
    t->after(0.0, this, [self, fn = std::move(fn)] {
        if (self.get())
            fn();
    });
}

// ---- tabs, popups, refresh ----

void City::_show_tab(int tab) {
    // Anything but 1 opens the buildings tab, so _tab is always 0 or 1.
    _tab = tab == 1 ? 1 : 0;
    ScrollContainer* shown = _tab == 0 ? _scroll_build.get() : _scroll_research.get();
    ScrollContainer* hidden = _tab == 0 ? _scroll_research.get() : _scroll_build.get();
    if (hidden)
        hidden->visible = false;
    if (shown) {
        shown->visible = true;
        // Set to transparent before the tween starts, or the page could show at full strength
        // before its fade begins.
        shown->tint.a = 0;
        Tween::create(shown)->tween_property([shown](double a) { shown->tint.a = a; }, 0.0, 1.0, 0.2);
    }
    for (size_t i = 0; i < _tab_buttons.size(); i++)
        if (Button* b = _tab_buttons[i].get())
            b->set_pressed_no_signal(static_cast<int>(i) == _tab);
    _refresh();
}

// Takes over the popup and passes it on to the layer; the returned pointer is only borrowed.
// Without a popup or a layer it returns null, and the popup is destroyed with the argument.
ModalPopup* City::_open_popup(std::unique_ptr<ModalPopup> popup) {
    Control* layer = _popup_layer.get();
    if (!popup || !layer)
        return nullptr;
    // The popup it replaces goes without refreshing the screen: only the current popup's closing does.
    free_children(layer);
    // Taken before the move below, after which the owning pointer is empty.
    ModalPopup* raw = popup.get();
    _popup = raw;
    Handle<City> self(this);
    Handle<ModalPopup> mine(raw);
    raw->closed.connect(this, [self, mine] {
        // Compares the identity of the popup that closed with the current one, so a popup that has
        // been replaced falls through here.
        City* c = self.get();
        if (c && c->_popup.id() == mine.id())
            c->_refresh();
    });
    layer->add_child(std::move(popup));
    return raw;
}

// Brings everything on the screen in line with the game state, rebuilding the map card and the
// plots from nothing. It changes nothing in the state itself, so it can be called as often as
// needed. Outside the tree it does nothing.
void City::_refresh() {
    if (!tree())
        return;
    const GameState* gs = GameState::get();
    if (!gs)
        return;
    if (Label* l = _lbl_title.get())
        l->text = Loc::tf("Ngày %d", gs->night);
    // Writes an amount only the first time its key is seen. From then on the key is in _res_shown
    // and update() moves the number: after spending 30 of 100 the label still reads 100 here and
    // then counts to 70. Writing it again would skip that count.
    for (auto& [key, handle] : _res_labels) {
        Label* l = handle.get();
        if (!l || _res_shown.count(key))
            continue;
        const int64_t amount = gs->get_res(key);
        _res_shown[key] = static_cast<double>(amount);
        l->text = std::to_string(amount);
    }
    // Hope and its maximum are written at once, without counting.
    if (Label* l = _lbl_hope.get())
        l->text = fmt("%d/%d", gs->hope, gs->max_hope());
    if (Label* l = _lbl_income.get()) {
        const Json income = gs->dawn_income();
        l->text = Loc::t("Thu nhập mỗi sáng: ") +
                  (empty_record(income) ? Loc::t("chưa có, hãy xây công trình") : GameState::cost_to_text(income));
    }
    _refresh_map_card();
    if (Button* b = _btn_night.get())
        b->text = Loc::tf("Bước vào Đêm %d", gs->night);
    _refresh_plots();
    _refresh_research();
}

void City::update(double dt) {
    const GameState* gs = GameState::get();
    if (!gs)
        return;
    // Goes over the keys that a refresh has recorded, so nothing moves before the first one. shown
    // is a reference into the map: the value that animate_counter returns is kept there as the
    // start for the next frame, and a number already at its target is left alone.
    for (auto& [key, shown] : _res_shown) {
        Label* l = resource_label(key);
        const int64_t target = gs->get_res(key);
        if (l && shown != static_cast<double>(target))
            shown = UITheme::animate_counter(*l, shown, target, dt);
    }
}

// ---- map card ----

std::string City::_night_warning(int night) {
    const Json record = ItemDB::night(night);
    std::string line = Loc::tf("%d đợt quái", static_cast<int64_t>(json::get_array(record, "waves").size()));
    std::string names;
    // Joins the names with commas and passes over entries that are not text. With no names left
    // the part about where the enemies come from is dropped.
    for (const Json& n : json::get_array(record, "route_names"))
        if (n.is_string())
            names += (names.empty() ? "" : ", ") + n.get<std::string>();
    if (!names.empty())
        line += Loc::t(" · Quái tới từ: ") + names;
    std::vector<int> routes = ItemDB::night_routes(night);
    if (routes.size() > 1)
        line += Loc::tf(" (%d cửa!)", static_cast<int64_t>(routes.size()));
    // The first night has none before it to compare with.
    if (night - 1 >= 1) {
        const MapData* now = ItemDB::night_map(night);
        const MapData* before = ItemDB::night_map(night - 1);
        std::vector<int> before_routes = ItemDB::night_routes(night - 1);
        // The same roads opened in another order are no change for the towers.
        std::sort(routes.begin(), routes.end());
        std::sort(before_routes.begin(), before_routes.end());
        // Routes are compared only when both nights use the same map. Once sorted, {2, 0} and {0,
        // 2} are equal and give no warning, while going from {0} to {0, 2} does.
        if (now && before && now->id == before->id && routes != before_routes)
            line += "\n" + Loc::t("Đường quái đã thay đổi so với đêm trước, hãy bố trí lại tháp!");
    }
    const GameState* gs = GameState::get();
    // Asked separately from the route check, so both lines can appear together.
    if (gs && gs->next_night_relocates())
        line += "\n" + Loc::t("Tuyến mới: tháp cũ sẽ được tháo dỡ, hoàn 100% vàng.");
    return line;
}

void City::_refresh_map_card() {
    HBoxContainer* box = _map_box.get();
    const GameState* gs = GameState::get();
    if (!box || !gs)
        return;
    // The card is rebuilt whole, since the night decides its preview, texts and colours alike.
    free_children(box);
    const int night = gs->night;
    const Json record = ItemDB::night(night);
    const MapData* map = ItemDB::night_map(night);
    std::unique_ptr<MapPreview> preview = MapPreview::make(map, MAP_PREVIEW, ItemDB::night_routes(night));
    preview->size_flags_v = SIZE_SHRINK_CENTER;
    box->add_child(std::move(preview));

    auto* info = box->add<VBoxContainer>();
    info->size_flags_h = SIZE_EXPAND_FILL;
    info->alignment = BoxAlign::Center;
    info->set_separation(4);
    info->mouse_filter = MouseFilter::Ignore;
    CampaignRecord campaign = ItemDB::campaign();
    // Without a campaign record the name stays empty and the line is still built.
    std::string name = utf8::upper(campaign ? json::get_string(*campaign, "name", "") : std::string());
    // Tier 0 is shown without a name; higher tiers put theirs in front of the campaign's.
    if (gs->tier > 0)
        name = utf8::upper(Tiers::name_of(gs->tier)) + " · " + name;
    const Color heading = ItemDB::campaign_accent().lerp(UITheme::TEXT_DIM, 0.35);
    UITheme::add_to(
        *info, wrapped(Loc::tf("%s · ĐÊM %s · %s", name, gs->night_text(night), json::get_string(record, "title", "")),
                       16, heading));
    // A night without a map keeps the label, with an empty text and the general accent colour, so
    // the layout below does not change shape.
    Label* title = UITheme::add_to(*info, UITheme::make_title(map ? map->display_name : "", 40,
                                                              map ? map->accent : UITheme::ACCENT, HAlign::Left));
    title->name = "MapName";
    if (map && !map->description.empty())
        UITheme::add_to(*info, wrapped(map->description, 16, UITheme::TEXT));
    Label* warn = UITheme::add_to(*info, wrapped(_night_warning(night), 16, UITheme::WARN));
    warn->name = "MapWarning";
}

// ---- plots ----

std::string City::_star_row(int level, int max_level) {
    // A negative maximum gives an empty row, and a level beyond the maximum fills it without
    // overrunning. Level 2 of 3 gives ★★☆.
    const int top = std::max(0, max_level);
    const int filled = std::clamp(level, 0, top);
    std::string row;
    for (int i = 0; i < top; i++)
        row += i < filled ? "★" : "☆";
    return row;
}

// Describes one effect, the first that applies in the order income, tower damage, loss protection.
// A building with both income and a damage bonus therefore shows only its income, and one with
// none of them gets an empty text. The figures are totals for the level, not the gain over the
// level before.
std::string City::_building_effect_text(const BuildingData& building, int level) {
    if (!empty_record(building.income_per_level))
        return Loc::tf("+%s/sáng", GameState::cost_to_text(GameState::scale_cost(building.income_per_level, level)));
    // A bonus of 0.05 per level reads +15% at level 3.
    if (building.tower_damage_bonus_per_level > 0)
        return Loc::tf("Tháp +%d%% sát thương", truncated(building.tower_damage_bonus_per_level * level * 100));
    if (building.loss_protection_per_level > 0)
        return Loc::tf("Giảm %d%% thiệt hại, +%d máu lõi", truncated(building.loss_protection_per_level * level * 100),
                       static_cast<int64_t>(building.core_hp_per_level) * level);
    return "";
}

// Replaces every plot card with a new one made from the game state. Cards are told apart by the
// plot's index, which goes into both the name that plot_card() looks for and the press handler.
void City::_refresh_plots() {
    GridContainer* grid = _plot_grid.get();
    const GameState* gs = GameState::get();
    if (!grid || !gs)
        return;
    free_children(grid);
    for (int i = 0; i < static_cast<int>(gs->buildings.size()); i++) {
        const PlotEntry& plot = gs->buildings[static_cast<size_t>(i)];
        const BuildingData* building = building_of(plot);
        std::vector<std::unique_ptr<Control>> lines;
        std::unique_ptr<Button> card;
        // An id that the catalogue lacks is drawn as an empty plot as well.
        if (!building) {
            lines.push_back(UITheme::make_note(Loc::t("Chạm để xây công trình"), 15));
            card = UITheme::make_card(Icon::make("plot_empty", 64), Loc::t("Ô đất trống"), std::move(lines),
                                      UITheme::NONE, PLOT_CARD_H, UITheme::TEXT);
        } else {
            // Holds the stored level between 1 and the maximum, so a stored 5 with a maximum of 3
            // shows as 3. The inner max keeps the upper bound from falling below 1, which clamp
            // requires.
            const int level = std::clamp(plot.level, 1, std::max(1, building->max_level));
            lines.push_back(UITheme::make_label(
                Loc::tf("Cấp %d/%d  %s", level, building->max_level, _star_row(level, building->max_level)), 15,
                UITheme::WARN));
            lines.push_back(UITheme::make_note(_building_effect_text(*building, level), 15, UITheme::TEXT));
            card = UITheme::make_card(Icon::make(building->id, 64), building->display_name, std::move(lines),
                                      building->placeholder_color, PLOT_CARD_H);
        }
        card->name = fmt("Plot%d", i);
        card->size_flags_h = SIZE_EXPAND_FILL;
        card->pressed.connect(this, [this, i] { _on_plot_pressed(i); });
        Button* raw = UITheme::add_to(*grid, std::move(card));
        // _pop_plot names the plot just built on or upgraded, and −1 means none. It is cleared
        // after the loop so that the animation plays once and not again at the next refresh.
        if (i == _pop_plot)
            _pop_card(raw);
    }
    _pop_plot = -1;
}

void City::_pop_card(Button* card) {
    Tree* t = tree();
    if (!t || !card)
        return;
    // The card may be replaced by another refresh before the posted step runs, so it is held by
    // handle and checked again there.
    Handle<Button> h(card);
    // A frame later the card has its size, so it can grow about its centre.
    t->post([h] {
        Button* c = h.get();
        if (!c || c->is_queued_for_free())
            return;
        // The pivot has to be centred before scaling, or the card would grow out of its corner.
        c->center_pivot();
        c->scale = {POP_FROM, POP_FROM};
        Tween::create(c)
            ->tween_property([c](Vec2 s) { c->scale = s; }, Vec2(POP_FROM, POP_FROM), Vec2(1, 1), POP_TIME)
            .with_trans(Trans::Elastic)
            .with_ease(Ease::Out);
    });
}

// Opens the popup that fits the plot: a list of the kinds to build when it has no known building,
// otherwise the building's details with its next upgrade. The popup only gathers the choice;
// _do_build and _do_upgrade make the change.
void City::_on_plot_pressed(int plot) {
    const GameState* gs = GameState::get();
    if (!gs || plot < 0 || plot >= static_cast<int>(gs->buildings.size()))
        return;
    const BuildingData* building = building_of(gs->buildings[static_cast<size_t>(plot)]);
    std::unique_ptr<ModalPopup> popup;
    if (!building) {
        popup = ModalPopup::create(Loc::t("Xây công trình"), Loc::t("Chọn công trình cho ô đất này."));
        ModalPopup* raw = popup.get();
        // The card's handler lives inside the popup it closes, so it reaches the popup through a
        // handle rather than the raw pointer.
        Handle<ModalPopup> host(raw);
        for (const BuildingData* kind : ItemDB::buildings()) {
            if (!kind)
                continue;
            // Judged once, when the popup opens, and used for the icon, the text, the colours and
            // the disabled state together. The game state still has the last word when _do_build
            // runs.
            const bool affordable = gs->can_afford(kind->cost);
            std::unique_ptr<Icon> icon = Icon::make(kind->id, 60);
            if (!affordable)
                icon->tint = UNAFFORDABLE_TINT;
            std::vector<std::unique_ptr<Control>> lines;
            lines.push_back(UITheme::make_cost_row(kind->cost, 17));
            lines.push_back(UITheme::make_note(_building_effect_text(*kind, 1), 15,
                                               affordable ? UITheme::TEXT : UITheme::TEXT_DIM));
            std::unique_ptr<Button> card = UITheme::make_card(std::move(icon), kind->display_name, std::move(lines),
                                                              affordable ? kind->placeholder_color : UITheme::NONE, 104,
                                                              affordable ? UITheme::WHITE : UITheme::TEXT_DIM);
            card->name = "Build_" + kind->id;
            card->disabled = !affordable;
            // Copied so that the handler carries its own id and does not lean on the loop's
            // pointer.
            const std::string id = kind->id;
            card->pressed.connect(raw, [this, host, plot, id] {
                if (ModalPopup* p = host.get())
                    p->close();
                _do_build(plot, id);
            });
            raw->add_content(std::move(card));
        }
    } else {
        const PlotEntry& entry = gs->buildings[static_cast<size_t>(plot)];
        // Held in the same range as on the plot card, so that the card and its popup name the same
        // level.
        const int level = std::clamp(entry.level, 1, std::max(1, building->max_level));
        std::string body = Loc::tf("%s\n\nCấp %d/%d: %s", building->description, level, building->max_level,
                                   _building_effect_text(*building, level));
        std::vector<PopupOption> options;
        // At the maximum level there is no next step: the popup then shows the present effect and
        // offers no upgrade.
        if (level < building->max_level) {
            body += Loc::tf("\nCấp %d: %s", level + 1, _building_effect_text(*building, level + 1));
            // The price depends on the level being left: going from 2 to 3 asks for the cost at
            // level 2.
            const Json cost = GameState::building_upgrade_cost(*building, level);
            // An upgrade that cannot be paid for is still listed with its price; the last field
            // carries whether it is affordable.
            options.push_back({Loc::tf("Nâng cấp: %s", GameState::cost_to_text(cost)), UITheme::GOOD,
                               [this, plot] { _do_upgrade(plot); }, gs->can_afford(cost)});
        }
        popup = ModalPopup::create(building->display_name, body, std::move(options));
        popup->set_header_icon(Icon::make(building->id, 56));
    }
    _open_popup(std::move(popup));
    // Rebuilds the plots too, including the card whose press led here. That works because the old
    // cards are freed later and not at once.
    _refresh();
}

void City::_do_build(int plot, const std::string& id) {
    GameState* gs = GameState::get();
    // A refused build ends here, with no sound and no animation.
    if (!gs || !gs->build_building(plot, id))
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("build_building");
    // Set only after the build succeeded. If the purchase itself sets off a refresh through
    // resources_changed, that refresh must not use up the mark, or the cards made below would
    // replace the animated one.
    _pop_plot = plot;
    _refresh_plots();
}

void City::_do_upgrade(int plot) {
    GameState* gs = GameState::get();
    // The level to reach is not passed on: the game state works from the plot's own entry, and a
    // refusal leaves the screen as it is.
    if (!gs || !gs->upgrade_building(plot))
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("build_building");
    // Marked after the upgrade for the same reason as in _do_build, so the card made by the
    // refresh below is the one that pops.
    _pop_plot = plot;
    _refresh_plots();
}
