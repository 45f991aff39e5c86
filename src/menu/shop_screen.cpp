// ShopScreen, the frame: the four tabs, the decor sidebar and its sections, page switching and rebuilding, the
// headings and the grid rule.

#include "menu/shop_screen.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "services/shop.h"
#include "ui/hero_portrait.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color HEADING{1.0, 0.85, 0.55};

// Null while there is no GameState. Readers then fall back to the first tab and category, and
// writers skip remembering the choice.
MenuMemory* memory() {
    GameState* gs = GameState::get();
    return gs ? &gs->menu : nullptr;
}

// Drops the six characters of the prefix, so "tower_frost" gives "frost"; an id without the prefix
// comes back unchanged.
std::string bare_tower(std::string_view tid) {
    return std::string(tid.starts_with("tower_") ? tid.substr(6) : tid);
}

} // namespace

// The order here is the sidebar's order, and the first entry is the category shown when none is
// remembered. Each cat string also keys the remembered choice, the button name and the section.
const std::array<ShopScreen::Category, 8> ShopScreen::CATS = {{
    {"skin", "Gói", "Gói"},
    {"tskin", "Diện Mạo", ""},
    {"frame", "Khung", "Khung Chân Dung"},
    {"outfit", "Trang Phục", "Trang Phục Anh Hùng"},
    {"core", "Lõi Thành", "Lõi Thành"},
    {"wall", "Tường Thành", "Tường Thành"},
    {"title", "Danh Hiệu", "Danh Hiệu"},
    {"theme", "Chủ Đề", "Chủ Đề Menu"},
}};

const std::array<std::string_view, 5> ShopScreen::UNEQUIPPABLE = {"core", "wall", "theme", "outfit", "tskin"};

ShopScreen::ShopScreen() {
    name = "ShopScreen";
}

HBoxContainer* ShopScreen::tabs() const {
    return _tabs.get();
}

std::string ShopScreen::_title() const {
    return Loc::t("Cửa Hàng");
}

// The remembered index is clamped to 0..TABS - 1, so an out-of-range value still names a real tab.
int ShopScreen::current_tab() {
    const MenuMemory* mem = memory();
    return mem ? std::clamp(mem->shop_tab, 0, TABS - 1) : 0;
}

// A remembered category counts only if CATS still lists it; an unknown or absent one falls back to
// "skin", the first entry.
std::string ShopScreen::current_cat(int tab) {
    const MenuMemory* mem = memory();
    if (mem)
        if (auto it = mem->shop_cat.find(tab); it != mem->shop_cat.end())
            for (const Category& c : CATS)
                if (c.cat == it->second)
                    return it->second;
    return std::string(CATS.front().cat);
}

// ---- the frame ------------------------------------------------------------------------------------------------

void ShopScreen::_build() {
    std::unique_ptr<HBoxContainer> tabs = make_tabs(
        {Loc::t("Nổi Bật"), Loc::t("Trang Trí"), Loc::t("Tiện Ích"), Loc::t("Gói")}, [this](int i) { _show(i); });
    // The names follow the child index, which is also the tab index that _show compares against
    // when it styles the row.
    for (size_t k = 0; k < tabs->child_count(); k++)
        if (auto* b = dynamic_cast<Button*>(tabs->child(k)))
            b->name = "Tab" + std::to_string(k);
    // The header takes ownership of the row here; _tabs only refers to it, so users of the handle
    // check for null.
    _tabs = UITheme::add_to(*header, std::move(tabs));
    if (Profile::get()) {
        // Opening the shop clears the main menu's badge until the next local day.
        Shop::mark_seen();
        Profile::get()->save();
    }
    _show(current_tab());
    // These builders stand in tab order and must match the cases of _build_page, or a page built
    // ahead would appear under the wrong tab.
    prebuild_pages({[this] { _featured(); }, [this] { _deco(); }, [this] { _util(); }, [this] { _bundles(); }});
}

void ShopScreen::_build_page(int i) {
    switch (std::clamp(i, 0, TABS - 1)) {
    case 0:
        _featured();
        break;
    case 1:
        _deco();
        break;
    case 2:
        _util();
        break;
    default:
        _bundles();
        break;
    }
}

void ShopScreen::_show(int i) {
    i = std::clamp(i, 0, TABS - 1);
    if (MenuMemory* mem = memory())
        mem->shop_tab = i;
    _refresh_medals();
    // Outside a tab press the pages are rebuilt and their equip toggles with them, so the old list
    // is dropped. A tab press keeps the list, since pages already built still hold those toggles.
    if (!_switching_tab)
        _equip_btns.clear();
    if (HBoxContainer* row = _tabs.get())
        for (size_t k = 0; k < row->child_count(); k++)
            if (auto* tab = dynamic_cast<Button*>(row->child(k)))
                style_tab(*tab, static_cast<int>(k) == i);
    open_page(i, [this, i] { _build_page(i); });
    set_sidebar(_sidebar_for(i));
}

// ---- the decor sidebar ----------------------------------------------------------------------------------------

Control* ShopScreen::_sidebar_for(int tab) {
    if (tab != TAB_DECO || !side)
        return nullptr;
    // A bar that still exists is reused as it is; _select_cat restyles it on each choice, so its
    // highlight needs no refresh here.
    if (VBoxContainer* bar = _bars[tab].get())
        return bar;
    auto* bar = side->add<VBoxContainer>();
    bar->name = "ShopSidebar";
    bar->set_separation(8);
    const std::string chosen = current_cat(tab);
    for (const Category& c : CATS) {
        auto* b = UITheme::add_to(*bar, side_button(Loc::t(c.label), c.cat == chosen));
        // _style_sidebar finds the selected button by this exact name, "Cat_" plus the category,
        // so both places must change together.
        b->name = "Cat_" + std::string(c.cat);
        const std::string cat(c.cat);
        b->pressed.connect(this, [this, tab, cat] { _select_cat(tab, cat); });
    }
    _bars[tab] = bar;
    return bar;
}

void ShopScreen::_style_sidebar(int tab) {
    VBoxContainer* bar = _bars[tab].get();
    if (!bar)
        return;
    const std::string chosen = "Cat_" + current_cat(tab);
    for (size_t k = 0; k < bar->child_count(); k++)
        if (auto* b = dynamic_cast<Button*>(bar->child(k)))
            style_side(*b, b->name == chosen);
}

void ShopScreen::_select_cat(int tab, const std::string& cat) {
    if (Sfx* sfx = Sfx::get())
        sfx->play("click");
    // The choice is stored before _style_sidebar runs, because that method reads it back through
    // current_cat.
    if (MenuMemory* mem = memory())
        mem->shop_cat[tab] = cat;
    // Switching category only flips visibility: the sections of the tab are already built, and the
    // handle check skips any that are gone.
    for (auto& [c, h] : _cat_secs[tab])
        if (VBoxContainer* sec = h.get())
            sec->visible = c == cat;
    _style_sidebar(tab);
    if (_scroll)
        _scroll->set_scroll_vertical(0);
}

// The page's content owns the section; _cat_secs keeps a handle for _select_cat. Beginning the
// same category again, as a rebuild does, replaces the old handle.
VBoxContainer* ShopScreen::_begin_sec(int tab, const std::string& cat) {
    auto* sec = content->add<VBoxContainer>();
    sec->name = "Sec_" + cat;
    sec->set_separation(10);
    sec->visible = cat == current_cat(tab);
    _cat_secs[tab][cat] = sec;
    return sec;
}

// ---- headings and grids ---------------------------------------------------------------------------------------

std::unique_ptr<HBoxContainer> ShopScreen::_section(std::string title, std::string right) {
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Section";
    row->set_separation(10);
    row->mouse_filter = MouseFilter::Ignore;
    Label* t = UITheme::add_to(*row, UITheme::make_title(std::move(title), 28, HEADING, HAlign::Left));
    t->name = "SectionTitle";
    // The title takes all spare width, which pushes the note to the right edge, and a long title
    // wraps.
    t->size_flags_h = SIZE_EXPAND_FILL;
    t->autowrap = AutowrapMode::WordSmart;
    Label* r = UITheme::add_to(
        *row, UITheme::make_label(std::move(right), UITheme::FONT_SMALL - 4, UITheme::TEXT_DIM, HAlign::Right));
    r->name = "SectionNote";
    r->size_flags_v = SIZE_SHRINK_CENTER;
    return row;
}

// A "tskin" value holds a look and a tower around a colon: "gold:tower_frost" would give
// "tskin_gold_frost". Without a colon, or for another type, the key is "skin_" plus the whole
// value.
std::string ShopScreen::_art_key(std::string_view id) {
    const std::string value = LiveOps::item_value(id);
    if (LiveOps::item_type(id) == "tskin") {
        const size_t colon = value.find(':');
        if (colon != std::string::npos)
            return "tskin_" + value.substr(0, colon) + "_" + bare_tower(value.substr(colon + 1));
    }
    return "skin_" + value;
}

bool ShopScreen::_has_skin_art(std::string_view id) {
    const std::string type = LiveOps::item_type(id);
    // The type is tested first because _art_key makes a "skin_" key for any item, so a frame could
    // otherwise match a look set's picture by its value.
    if (type != "skin" && type != "tskin")
        return false;
    return HeroPortrait::_ui_tex(_art_key(id)) != nullptr;
}

std::unique_ptr<GridContainer> ShopScreen::_grid(const std::vector<Json>& list, int most) {
    // all_of is true for an empty list, hence the separate empty test.
    const bool painted = !list.empty() && std::all_of(list.begin(), list.end(), [](const Json& e) {
        return _has_skin_art(json::get_string(e, "id", ""));
    });
    auto grid = std::make_unique<GridContainer>();
    grid->name = "ShopGrid";
    // With most = 3, an all-painted list gets 3 columns and a single unpainted entry brings it
    // down to 2. The outer max keeps one column even when most is 0 or less.
    grid->columns = std::max(1, painted ? std::min(most, 3) : std::min(most, 2));
    grid->set_h_separation(10);
    grid->set_v_separation(10);
    for (const Json& e : list) {
        // The card kind is chosen per entry, so a mixed list shows painted and plain cards in the
        // same two-column grid.
        std::unique_ptr<Control> card = _has_skin_art(json::get_string(e, "id", "")) ? _skin_card(e) : _card(e);
        card->size_flags_h = SIZE_EXPAND_FILL;
        grid->add_child(std::move(card));
    }
    return grid;
}
