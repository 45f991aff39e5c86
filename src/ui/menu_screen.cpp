/*
 * Builds the common frame of a menu page on first entry, then lets _build fill it, and manages the
 * pages, tabs and popups shown inside. Pages are columns keyed by number under one scrolled root;
 * content points at the page being built or shown, so the same builder works for a tap and for
 * background work. A tab tap keeps and reuses built pages, while an open_page call from elsewhere
 * drops them and builds afresh. The update loop builds waiting pages ahead, one at a time. The
 * static factories at the end make the shared pills, panels, pips and buttons.
 */
#include "ui/menu_screen.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/gui.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/backdrop.h"
#include "ui/charm_icon.h"
#include "ui/drag_scroll.h"
#include "ui/fantasy_button.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/ornate_divider.h"
#include "ui/screen_fit.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color TITLE_COLOUR{1.0, 0.86, 0.6};
constexpr Color TITLE_OUTLINE{0.25, 0.02, 0.04};
constexpr Color MEDAL_COLOUR{1.0, 0.85, 0.45};
constexpr Color CHARM_COLOUR{1.0, 0.55, 0.6};
constexpr Color PRICE_COLOUR{1.0, 0.86, 0.45};
constexpr Color ACTIVE_FILL{0.32, 0.05, 0.09};
constexpr Color ACTIVE_BORDER{0.95, 0.76, 0.38};
constexpr Color IDLE_FILL{0.07, 0.04, 0.07, 0.92};
constexpr Color IDLE_BORDER{0.42, 0.3, 0.2};
constexpr Color ACTIVE_TEXT{1.0, 0.86, 0.55};
constexpr Color TAB_OUTLINE{0.08, 0.02, 0.03};

// Silent when there is no Sfx, so callers need no check of their own.
void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// One box for the normal, hover, pressed and focus looks, and one text colour for them.
void style_all(Button& b, const StyleBox& box, const Color& text) {
    // The disabled look is not in the list, so a disabled button keeps the box it had before.
    for (const char* look : {"normal", "hover", "pressed", "focus"})
        b.set_style_override(look, box);
    for (const char* c :
         {"font_color", "font_hover_color", "font_pressed_color", "font_hover_pressed_color", "font_focus_color"})
        b.set_color_override(c, text);
}

// The price of a cost button: the amount, then its icon.
std::unique_ptr<HBoxContainer> price_chip(int64_t amount, const Color& colour, std::unique_ptr<Control> icon) {
    auto chip = std::make_unique<HBoxContainer>();
    chip->set_separation(4);
    // The chip lies on top of a button, so it must let the touch through to it.
    chip->mouse_filter = MouseFilter::Ignore;
    Label* n = UITheme::add_to(*chip, UITheme::make_heading(std::to_string(amount), 22, colour, HAlign::Left));
    n->size_flags_v = SIZE_SHRINK_CENTER;
    icon->size_flags_v = SIZE_SHRINK_CENTER;
    chip->add_child(std::move(icon));
    return chip;
}

} // namespace

MenuScreen::MenuScreen() {
    name = "MenuScreen";
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    mouse_filter = MouseFilter::Ignore;
}

MenuScreen::~MenuScreen() = default;

// ---- set-up ---------------------------------------------------------------------------------------------------

void MenuScreen::on_enter() {
    // Entering the tree a second time must not build again: that would stack a second frame on the
    // first and connect the profile handler twice.
    if (_set_up)
        return;
    _set_up = true;
    _set_up_frame();
}

// An empty list makes update return at once. The frame stays built, and a page dropped from the
// list is still built by open_page when it is asked for.
void MenuScreen::on_exit() {
    // A page that left the screen builds nothing more in the background.
    _prebuild.clear();
}

// Adds backdrop, shade and margins in that order, so the later ones lie on top, and returns the
// empty column for the caller's widgets; screen owns all of it. Put screen in its tree first: the
// Gui is found through the tree, and without one the insets come from ScreenFit's own default.
VBoxContainer* MenuScreen::add_frame(Control& screen, const FrameLook& look, Backdrop** backdrop_out) {
    auto* backdrop = screen.add<Backdrop>();
    backdrop->skyline_y = 0.75;
    if (backdrop_out)
        *backdrop_out = backdrop;
    auto* shade = screen.add<ColorRect>(Color{0, 0, 0, look.shade});
    shade->name = "Shade";
    shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    shade->mouse_filter = MouseFilter::Ignore;

    // The safe area is read once: a screen keeps its margins for its whole life.
    const Gui* gui = Gui::of(screen.tree());
    const SafeInsets in = gui ? ScreenFit::insets(gui->view_rect) : ScreenFit::insets();
    auto* margin = screen.add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->mouse_filter = MouseFilter::Ignore;
    // Insets are rounded down before they are added, which keeps their share of the margin whole:
    // a side of 16 with a left inset of 20.7 gives 36.
    margin->set_margins(look.side + std::floor(in.left), look.top + std::floor(in.top),
                        look.side + std::floor(in.right), look.bottom + std::floor(in.bottom));
    auto* col = margin->add<VBoxContainer>();
    col->set_separation(look.separation);
    col->mouse_filter = MouseFilter::Ignore;
    return col;
}

void MenuScreen::_set_up_frame() {
    set_theme(UITheme::get_theme());
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    VBoxContainer* col = add_frame(*this, FrameLook{});

    Label* title = UITheme::add_to(*col, UITheme::make_title(_title(), 58, TITLE_COLOUR));
    title->name = "Title";
    title->set_outline(12, TITLE_OUTLINE);
    UITheme::add_to(*col, OrnateDivider::make(420));

    auto* pills = col->add<HBoxContainer>();
    pills->alignment = BoxAlign::Center;
    pills->set_separation(12);
    pills->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<Label> medals = UITheme::make_heading("", 22, MEDAL_COLOUR, HAlign::Left);
    // Noted before the label is moved into the pill, since currency_pill takes it over and returns
    // just the pill; _refresh_medals writes the count through this later.
    _medal_label = medals.get();
    UITheme::add_to(*pills, currency_pill(MedalIcon::make(32), std::move(medals)));
    if (_show_charms()) {
        std::unique_ptr<Label> charms = UITheme::make_heading("", 22, CHARM_COLOUR, HAlign::Left);
        _charm_label = charms.get();
        UITheme::add_to(*pills, currency_pill(CharmIcon::make(30), std::move(charms)));
    }

    header = col->add<VBoxContainer>();
    header->name = "Header";
    header->set_separation(10);

    auto* body = col->add<HBoxContainer>();
    body->name = "Body";
    body->set_separation(10);
    body->size_flags_v = SIZE_EXPAND_FILL;
    side = body->add<VBoxContainer>();
    side->name = "Side";
    // Stays hidden until set_sidebar is given a bar.
    side->visible = false;
    _scroll = body->add<ScrollContainer>();
    _scroll->horizontal_mode = ScrollMode::Disabled;
    _scroll->size_flags_h = SIZE_EXPAND_FILL;
    _scroll->size_flags_v = SIZE_EXPAND_FILL;
    _page_root = _scroll->add<VBoxContainer>();
    _page_root->name = "Content";
    _page_root->set_separation(10);
    _page_root->size_flags_h = SIZE_EXPAND_FILL;
    // Until open_page makes a keyed page, content is the root itself, so a simple screen can add
    // its widgets straight to it.
    content = _page_root;
    // The callback holds a handle, so it answers false once the screen is gone. It answers true
    // while the popup layer has a child, and that includes a popup which is closing but not yet
    // freed.
    Handle<MenuScreen> self(this);
    DragScroll::attach(_scroll, [self] {
        MenuScreen* page = self.get();
        return page && page->_popup_layer && page->_popup_layer->child_count() > 0;
    });

    Button* back = UITheme::add_to(*col, UITheme::make_button(Loc::t("← Menu chính"), 76));
    back->name = "Back";
    back->pressed.connect(this, [this] { _go_menu(); });
    _back = back;

    _popup_layer = add<Control>("PopupLayer");
    _popup_layer->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The layer covers the whole screen even when empty, so it must ignore the mouse itself or the
    // page below could not be touched.
    _popup_layer->mouse_filter = MouseFilter::Ignore;
    _popup_layer->z_index = 50;

    Profile* profile = Profile::get();
    if (profile) {
        // Connected before the achievement check, so a change signalled by the check already
        // reaches the labels. The direct refresh further down covers the cases without a signal or
        // without a profile.
        profile->changed.connect(this, [this] { _refresh_medals(); });
        if (!profile->check_achievements().empty())
            profile->save();
    }
    _refresh_medals();
    if (profile)
        LiveOps::take_receipt();
    // Runs once header, side, content and the popup layer exist, so _build may use them all and
    // may call open_page or open_popup.
    _build();
    if (Sfx* sfx = Sfx::get())
        sfx->play_music("menu");
}

void MenuScreen::_go_menu() {
    if (Transition* t = Transition::get())
        t->go(GameState::SCENE_MENU);
}

void MenuScreen::_refresh_medals() {
    Profile* profile = Profile::get();
    if (Label* l = _medal_label.get()) {
        const int64_t medals = profile ? profile->medals() : 0;
        // The singular has a text of its own, so a translation can word it differently: 1 takes
        // the first text, 0 and 2 take the second.
        l->text = medals == 1 ? Loc::t("1 Huân Chương") : Loc::tf("%d Huân Chương", medals);
    }
    // Null when _show_charms() was false at set-up, as no charm pill was made then.
    if (Label* l = _charm_label.get())
        l->text = Loc::tf("%d Huyết Ngọc", profile ? LiveOps::charms() : 0);
}

Label* MenuScreen::medal_label() const {
    return _medal_label.get();
}

Label* MenuScreen::charm_label() const {
    return _charm_label.get();
}

Button* MenuScreen::back_button() const {
    return _back.get();
}

// ---- popups ---------------------------------------------------------------------------------------------------

ModalPopup* MenuScreen::popup() const {
    if (!_popup_layer)
        return nullptr;
    // Returns the first popup found, one that is still closing included; open_popup has its own
    // search because it must skip those.
    for (size_t i = 0; i < _popup_layer->child_count(); i++)
        if (auto* p = dynamic_cast<ModalPopup*>(_popup_layer->child(i)))
            return p;
    return nullptr;
}

// Takes popup over and returns a plain pointer to it, owned by the layer from then on. Before the
// frame is set up the result is null and the popup passed in is destroyed.
ModalPopup* MenuScreen::open_popup(std::unique_ptr<ModalPopup> popup) {
    if (!_popup_layer || !popup)
        return nullptr;
    // Close what is shown first, so each host hears its popup go; a closed handler that opens another popup is
    // replaced in turn by this one.
    for (int guard = 0; guard < 64; guard++) {
        // Searched afresh in each round, because close() can run handlers that change the
        // children. The limit of 64 rounds keeps handlers that go on opening popups from holding
        // the loop forever.
        ModalPopup* open = nullptr;
        for (size_t i = 0; i < _popup_layer->child_count() && !open; i++)
            if (auto* p = dynamic_cast<ModalPopup*>(_popup_layer->child(i)); p && !p->is_closing())
                open = p;
        if (!open)
            break;
        if (!open->dismissable)
            Log::warn("MenuScreen: a popup that cannot be dismissed was replaced by another");
        open->close();
    }
    // Done before the new popup is added, so that one is not queued with the rest. This also takes
    // the popups that were already closing and so were skipped above.
    for (size_t i = 0; i < _popup_layer->child_count(); i++)
        _popup_layer->child(i)->free_later();
    ModalPopup* raw = popup.get();
    _popup_layer->add_child(std::move(popup));
    return raw;
}

// ---- pages ----------------------------------------------------------------------------------------------------

VBoxContainer* MenuScreen::page(int key) const {
    // The handle of a freed page gives null, the same answer as for an unknown key, so callers
    // treat both as not built.
    for (const auto& [k, h] : _pages)
        if (k == key)
            return h.get();
    return nullptr;
}

// Adds an empty column and records it; setting content and visibility is left to the caller. Both
// callers come here when page(key) is null, so the entry erased is at most a dead handle and no
// live page is lost.
VBoxContainer* MenuScreen::_new_page(int key) {
    auto* p = _page_root->add<VBoxContainer>();
    p->name = "Page" + std::to_string(key);
    p->set_separation(10);
    p->size_flags_h = SIZE_EXPAND_FILL;
    std::erase_if(_pages, [key](const auto& e) { return e.first == key; });
    _pages.emplace_back(key, p);
    return p;
}

void MenuScreen::_free_pages() {
    // Hidden at once and freed at the end of the frame, so a handler running inside a page is never cut short.
    for (auto& [k, h] : _pages) {
        if (VBoxContainer* p = h.get()) {
            p->visible = false;
            p->free_later();
        }
    }
    _pages.clear();
}

// Shows the page of key. Say tabs 0 and 1 are built and 1 is shown: a tap on tab 0 hides 1 and
// shows the built 0 without calling build. A call with key 0 outside a tap, such as a refresh,
// frees both and builds 0 anew. A tap on a tab not yet built builds it and keeps the others
// hidden.
void MenuScreen::open_page(int key, const std::function<void()>& build) {
    if (!_page_root)
        return;
    const bool reuse = _switching_tab && page(key);
    if (!_switching_tab)
        _free_pages();
    for (const auto& [k, h] : _pages)
        if (VBoxContainer* p = h.get())
            p->visible = false;
    if (reuse) {
        content = page(key);
    } else {
        // Must be set before build runs, since builders add their widgets to content.
        content = _new_page(key);
        if (build)
            build();
    }
    if (content)
        content->visible = true;
    // One scroll container serves all pages, so a tab switch starts at the top, while a rebuild
    // outside a tap leaves the scroll position alone.
    if (_switching_tab && _scroll)
        _scroll->set_scroll_vertical(0);
}

// The builder at index i makes the page with key i, so the order here must match the keys passed
// to open_page. A new list replaces one that is still waiting.
void MenuScreen::prebuild_pages(std::vector<std::function<void()>> builders) {
    _prebuild = std::move(builders);
    _prebuild_next = 0;
    _prebuild_wait = PREBUILD_FRAMES;
}

void MenuScreen::update(double dt) {
    (void)dt;
    if (_prebuild_next >= _prebuild.size())
        return;
    // Counts down before each build, which spreads the work over frames. If PREBUILD_FRAMES were
    // 3, two updates would just count and the third would build.
    if (--_prebuild_wait > 0)
        return;
    _prebuild_wait = PREBUILD_FRAMES;
    const int key = static_cast<int>(_prebuild_next);
    // Copied out, because the list may be cleared just below, or replaced by the builder itself
    // while it runs.
    std::function<void()> build = _prebuild[_prebuild_next++];
    if (_prebuild_next >= _prebuild.size())
        _prebuild.clear();
    // A page already opened by a tap is not built twice; its turn in the list is spent all the
    // same.
    if (page(key) || !_page_root)
        return;
    // Content is turned to the hidden page while the builder runs, so its widgets do not land in
    // the page on show. The shown page is kept as a handle because the builder may call open_page,
    // which queues that page for freeing; content then stays where open_page put it.
    const Handle<VBoxContainer> shown(content);
    VBoxContainer* p = _new_page(key);
    p->visible = false;
    content = p;
    if (build)
        build();
    // Pointed back at the shown page; should a builder have refreshed the page meanwhile, at what it shows now.
    if (VBoxContainer* back = shown.get(); back && !back->is_queued_for_free())
        content = back;
}

// Shows bar as the one visible child of the side column, moving it there from its present parent
// if needed; null hides the column. Bars shown earlier stay as hidden children, so going back to
// one needs no rebuild.
void MenuScreen::set_sidebar(Control* bar) {
    if (!side)
        return;
    if (bar && bar->parent() != side) {
        // remove_child hands over the ownership that add_child then takes, which is why the bar
        // needs a parent to come from.
        if (Node* from = bar->parent())
            side->add_child(from->remove_child(bar));
        else
            Log::error("MenuScreen: a side bar must be added to a parent before it is shown");
    }
    for (size_t i = 0; i < side->child_count(); i++)
        if (auto* c = dynamic_cast<Control*>(side->child(i)))
            c->visible = c == bar;
    side->visible = bar != nullptr;
}

// Empties the current page but keeps the column, so it can be filled again at once. The old
// children are hidden now and freed later: new widgets do not show beside them, and a handler
// running in one of them can finish.
void MenuScreen::clear_content() {
    if (!content)
        return;
    for (size_t i = 0; i < content->child_count(); i++) {
        Node* n = content->child(i);
        if (auto* v = dynamic_cast<Visual*>(n))
            v->visible = false;
        n->free_later();
    }
}

// ---- tabs -----------------------------------------------------------------------------------------------------

int MenuScreen::tab_font_size(size_t count) {
    // The tabs share one row and clip their text, so more labels need smaller type: 3 get size 28,
    // 4 get 22, and 5 or more get 16.
    return count <= 3 ? 28 : (count == 4 ? 22 : 16);
}

// The first tab starts out styled as active, but on_select is not called for it, so the caller
// opens the first page itself. A tap restyles the whole row first and then calls on_select with
// the tab's index.
std::unique_ptr<HBoxContainer> MenuScreen::make_tabs(const std::vector<std::string>& labels,
                                                     std::function<void(int)> on_select) {
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Tabs";
    row->set_separation(10);
    const int px = tab_font_size(labels.size());
    // The row owns its tabs, so a plain pointer will do inside their handlers. The screen has no
    // such tie to the row and is reached through a handle.
    HBoxContainer* raw = row.get();
    Handle<MenuScreen> self(this);
    // Shared, so the handlers of all tabs use one function object, which lives as long as any of
    // them does.
    auto select = std::make_shared<std::function<void(int)>>(std::move(on_select));
    for (size_t i = 0; i < labels.size(); i++) {
        auto* b = row->add<Button>(labels[i]);
        b->size_flags_h = SIZE_EXPAND_FILL;
        b->custom_minimum_size = {0, 64};
        b->focus_mode = FocusMode::None;
        b->clip_text = true;
        b->set_font_override("font", Art::title_font());
        b->set_font_size_override("font_size", px);
        b->set_constant_override("outline_size", 8);
        b->set_color_override("font_outline_color", TAB_OUTLINE);
        style_tab(*b, i == 0);
        const int index = static_cast<int>(i);
        b->pressed.connect(b, [self, raw, index, select] {
            play("click");
            // The position in the row stands for the tab's index, so nothing else may be inserted
            // ahead of a tab.
            for (size_t k = 0; k < raw->child_count(); k++)
                if (auto* tab = dynamic_cast<Button*>(raw->child(k)))
                    style_tab(*tab, static_cast<int>(k) == index);
            MenuScreen* page = self.get();
            if (!page)
                return;
            // While this is set, open_page treats calls as tab switches and keeps the built pages.
            // The screen is looked up again afterwards, because on_select may have destroyed it.
            page->_switching_tab = true;
            if (*select)
                (*select)(index);
            if ((page = self.get()))
                page->_switching_tab = false;
        });
    }
    return row;
}

// ---- static factories -----------------------------------------------------------------------------------------

std::unique_ptr<PanelContainer> MenuScreen::currency_pill(std::unique_ptr<Control> icon, std::unique_ptr<Label> label) {
    // Takes both widgets over; a null icon or label is left out. A caller that wants to change the
    // label later must note its pointer before the call.
    auto pill = std::make_unique<PanelContainer>();
    pill->name = "CurrencyPill";
    pill->mouse_filter = MouseFilter::Ignore;
    StyleBox s = UITheme::box({0.035, 0.025, 0.035, 0.92}, FantasyButton::BRONZE, 2, 22, 0);
    s.set_margin(Side::Left, 14);
    s.set_margin(Side::Right, 18);
    s.set_margin(Side::Top, 4);
    s.set_margin(Side::Bottom, 4);
    s.shadow_size = 6;
    s.shadow_color = {0, 0, 0, 0.5};
    pill->set_style_override("panel", s);
    auto* row = pill->add<HBoxContainer>();
    row->set_separation(8);
    row->mouse_filter = MouseFilter::Ignore;
    if (icon) {
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        row->add_child(std::move(icon));
    }
    if (label) {
        label->set_font(Art::bold_font());
        label->size_flags_v = SIZE_SHRINK_CENTER;
        row->add_child(std::move(label));
    }
    return pill;
}

std::unique_ptr<PanelContainer> MenuScreen::panel(const Color& accent, double min_h) {
    auto p = std::make_unique<PanelContainer>();
    // Only the height has a floor; the width is left to the content and the parent.
    p->custom_minimum_size = {0, min_h};
    p->set_style_override("panel", UITheme::box({0.07, 0.05, 0.09, 0.94}, accent.darkened(0.25), 2, 14, 14));
    return p;
}

// Colours the first level pips and leaves the rest faint: level 2 of 5 gives two coloured and
// three faint. A level above max_level colours them all, and a max_level of zero or less gives an
// empty row. Up to 5 pips are wide, 5 x 18 + 4 x 4 = 106 in all; beyond that they are narrow, so
// 10 take 10 x 10 + 9 x 3 = 127.
std::unique_ptr<HBoxContainer> MenuScreen::level_pips(int level, int max_level, const Color& colour) {
    auto row = std::make_unique<HBoxContainer>();
    row->mouse_filter = MouseFilter::Ignore;
    const bool wide = max_level <= 5;
    row->set_separation(wide ? 4 : 3);
    for (int i = 0; i < std::max(max_level, 0); i++) {
        auto* pip = row->add<Panel>();
        pip->custom_minimum_size = {wide ? 18.0 : 10.0, 8};
        pip->size_flags_v = SIZE_SHRINK_CENTER;
        pip->mouse_filter = MouseFilter::Ignore;
        StyleBox s = StyleBox::flat(i < level ? colour : Color{1, 1, 1, 0.1});
        s.set_radius_all(3);
        pip->set_style_override("panel", s);
    }
    return row;
}

// Makes the look alone: the caller connects the press and calls style_side again when the
// selection moves.
std::unique_ptr<Button> MenuScreen::side_button(std::string text, bool active) {
    auto b = std::make_unique<Button>(std::move(text));
    b->custom_minimum_size = {132, 74};
    b->focus_mode = FocusMode::None;
    b->autowrap = AutowrapMode::Word;
    b->set_font_size_override("font_size", 17);
    style_side(*b, active);
    return b;
}

// The box is built from scratch on each call, so restyling to idle also drops the thick left edge
// and the glow of the active look.
void MenuScreen::style_side(Button& button, bool active) {
    StyleBox s = UITheme::box(active ? ACTIVE_FILL : IDLE_FILL, active ? ACTIVE_BORDER : IDLE_BORDER, 2, 10, 6);
    if (active) {
        s.set_border(Side::Left, 6);
        s.shadow_size = 8;
        s.shadow_offset = {0, 0};
        s.shadow_color = {0.9, 0.15, 0.2, 0.4};
    }
    style_all(button, s, active ? ACTIVE_TEXT : Color{0.7, 0.6, 0.52});
}

// Replaces the whole box as style_side does, which lets a tab handler run it over the full row
// without knowing which tab was active before.
void MenuScreen::style_tab(Button& button, bool active) {
    StyleBox s = StyleBox::flat(active ? ACTIVE_FILL : IDLE_FILL);
    s.border_color = active ? ACTIVE_BORDER : IDLE_BORDER;
    s.set_border_all(2);
    s.set_border(Side::Bottom, active ? 4 : 2);
    s.set_radius_all(3);
    s.skew = {0.18, 0};
    s.anti_aliased = true;
    if (active) {
        s.shadow_size = 10;
        s.shadow_color = {0.9, 0.15, 0.2, 0.45};
    }
    style_all(button, s, active ? ACTIVE_TEXT : Color{0.62, 0.52, 0.46});
}

std::unique_ptr<Button> MenuScreen::cost_button(std::string text, int64_t cost, bool enabled, const Color& accent,
                                                double height, int64_t charm_cost) {
    // The button's own text stays empty, as a row laid over it carries the text and prices; the
    // containers of that row ignore the mouse so the touch reaches the button. Whether it can be
    // pressed is decided by enabled alone, and the purse affects just the price colours.
    std::unique_ptr<Button> b = UITheme::make_button("", height, enabled ? accent : Color{0.3, 0.26, 0.34});
    b->disabled = !enabled;
    auto* centre = b->add<CenterContainer>();
    centre->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    centre->mouse_filter = MouseFilter::Ignore;
    auto* row = centre->add<HBoxContainer>();
    row->set_separation(8);
    row->mouse_filter = MouseFilter::Ignore;
    Label* t = UITheme::add_to(
        *row, UITheme::make_heading(std::move(text), 22, enabled ? Color{1, 1, 1} : UITheme::TEXT_DIM, HAlign::Left));
    t->size_flags_v = SIZE_SHRINK_CENTER;
    auto* medal_room = row->add<MarginContainer>();
    medal_room->set_margins(0, 2, 0, 2);
    medal_room->mouse_filter = MouseFilter::Ignore;
    // With a charm price too, a button may be disabled by the charms alone: the medal price then stays gold
    // when the medals cover it, so the price that is short is the one shown red.
    const Profile* profile = Profile::get();
    // With a cost of 50 medals and 3 charms, and 80 medals and 1 charm in hand, the disabled
    // button shows 50 in gold and 3 in red. Without a charm price, a disabled button shows the
    // medal price red whatever the purse holds.
    const bool medals_ok = enabled || (charm_cost > 0 && profile && profile->medals() >= cost);
    medal_room->add_child(
        price_chip(cost, medals_ok ? PRICE_COLOUR : UITheme::ACCENT.lightened(0.35), MedalIcon::make(28)));
    if (charm_cost > 0) {
        // Compared with the purse and not taken from enabled, so a button that is disabled for
        // want of medals still shows a covered charm price in gold. Having no profile counts as
        // not affordable.
        const bool afford = Profile::get() && LiveOps::charms() >= charm_cost;
        auto* charm_room = row->add<MarginContainer>();
        charm_room->set_margins(0, 2, 0, 2);
        charm_room->mouse_filter = MouseFilter::Ignore;
        charm_room->add_child(
            price_chip(charm_cost, afford ? PRICE_COLOUR : UITheme::ACCENT.lightened(0.35), CharmIcon::make(26)));
    }
    return b;
}
