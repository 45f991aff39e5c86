/*
 * Builds a menu page with four tabs: a bestiary, an achievement list and two cosmetic pages filled
 * by _skins and _frames. A tab press goes through _show, which remembers the tab, opens its page
 * through _build_tab and then sets the sidebar, which only the two cosmetic tabs have. The
 * remembered tab and categories live in the GameState menu memory, while _sections and _sidebars
 * tie each category to its box and button. Bestiary and achievement rows are drawn from the
 * profile's kill counts, metrics and claims. Claiming a reward commits the profile change first
 * and then shows the page again, so that the rows, the order and the counts agree with it.
 */
#include "menu/collection.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/sprites.h"
#include "data/achievements.h"
#include "data/item_db.h"
#include "engine/core/log.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/profile_commit.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/bar.h"
#include "ui/enemy_icon.h"
#include "ui/fantasy_button.h"
#include "ui/medal_icon.h"
#include "ui/modal_popup.h"
#include "ui/red_dot.h"
#include "ui/reward_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color KNOWN_FILL{0.11, 0.06, 0.15, 0.95};
constexpr Color UNKNOWN_FILL{0.08, 0.075, 0.09, 0.95};
constexpr Color UNKNOWN_BORDER{0.3, 0.29, 0.32};
constexpr Color SILHOUETTE{0.02, 0.01, 0.04, 0.95};
// Border and fill of a locked achievement row; ROW_WARM replaces the fill once the row is
// unlocked, claimed or not.
constexpr Color ROW_GREY{0.32, 0.29, 0.34};
constexpr Color ROW_FILL{0.07, 0.05, 0.08, 0.94};
constexpr Color ROW_WARM{0.17, 0.11, 0.06, 0.95};
// Height and icon size of an enemy tile go together: 168 less the 6 inset at top and bottom leaves
// 156, and the 100 icon with two gaps of 2 leaves 52 for the name and the kill count. Raising one
// without the other squeezes the text.
constexpr double TILE_HEIGHT = 168;
constexpr double TILE_ICON = 100;

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Null when there is no GameState, so every caller needs a fallback tab or category of its own.
MenuMemory* memory() {
    GameState* gs = GameState::get();
    return gs ? &gs->menu : nullptr;
}

// Puts one box on all five looks, so the frame stays the same whether the button is hovered,
// pressed, focused or disabled.
void style_box_all(Button& b, const StyleBox& box) {
    for (const char* look : {"normal", "hover", "pressed", "focus", "disabled"})
        b.set_style_override(look, box);
}

} // namespace

Collection::Collection() {
    name = "Collection";
}

std::string Collection::_title() const {
    return Loc::t("Bộ Sưu Tập");
}

// ---- shared pieces --------------------------------------------------------------------------------------------

std::unique_ptr<VBoxContainer> Collection::_summary(std::string text, double ratio, const Color& colour) {
    // The returned column belongs to the caller, who adds it to the page. The ratio is expected as
    // a share of the whole, so 12 of 48 comes in as 0.25.
    auto column = std::make_unique<VBoxContainer>();
    column->name = "Summary";
    column->set_separation(6);
    UITheme::add_to(*column, UITheme::make_heading(std::move(text), 22, colour));
    Bar* bar = UITheme::add_to(*column, Bar::make(ratio, colour));
    bar->custom_minimum_size.y = 14;
    return column;
}

// Redraws an existing card in place from the current profile, so it can be called again whenever
// ownership or the equipped item changes. An empty item_id stands for the default look of the
// card's kind, which counts as owned even without a profile; without a profile no card is shown as
// selected.
void Collection::_restyle_cosmetic(CosmeticCard& card) {
    const bool is_default = card.item_id.empty();
    const bool have_profile = Profile::get() != nullptr;
    const bool owned = is_default || (have_profile && LiveOps::owns(card.item_id));
    bool selected = false;
    if (have_profile) {
        // An item this game does not know (a newer profile's) draws as the default look, so the default is in use.
        if (is_default)
            selected = !LiveOps::find_item(LiveOps::equipped(card.kind));
        else
            selected = LiveOps::is_equipped(card.item_id);
    }
    // Selected wins over owned: full gold for the item in use, faint gold for one that can be
    // chosen, grey for one still to be bought.
    const Color border = selected ? GOLD : (owned ? GOLD.with_alpha(0.35) : Color{0.25, 0.22, 0.24});
    const StyleBox box = UITheme::box(selected ? Color{0.1, 0.07, 0.08, 0.96} : Color{0.07, 0.05, 0.06, 0.94}, border,
                                      selected ? 3 : 2, 14, 8);
    for (const char* look : {"normal", "hover", "pressed", "focus"})
        card.set_style_override(look, box);
    // The label is held by a handle and may be gone; the frame has been restyled by then, and only
    // the text is left out.
    Label* state = card.state_label.get();
    if (!state)
        return;
    // The default look has no hint about tapping to remove it, since there is nothing beneath it
    // to fall back to.
    if (selected)
        state->text = Loc::t(is_default ? "✓ Đang dùng" : "✓ Đang dùng (chạm để gỡ)");
    else
        state->text = Loc::t(owned ? "Chạm để chọn" : "🔒 Mua ở Cửa Hàng");
    state->set_font_color(selected ? UITheme::GOOD : UITheme::TEXT_DIM);
}

// ---- the page and its tabs ------------------------------------------------------------------------------------

void Collection::_build() {
    MenuMemory* mem = memory();
    // The remembered value is used as a tab index, so it is clamped to 0..3 before anything is
    // styled or opened with it.
    const int remembered = mem ? std::clamp(mem->collection_tab, 0, 3) : 0;
    std::vector<std::string> labels;
    for (std::string_view l : TAB_LABELS)
        labels.push_back(Loc::t(l));
    // The callbacks hold a handle rather than a bare pointer, so one that runs after the page is
    // gone finds null and does nothing.
    Handle<Collection> self(this);
    std::unique_ptr<HBoxContainer> tabs = make_tabs(labels, [self](int index) {
        if (Collection* page = self.get())
            page->_show(index);
    });
    // The position of a button is its tab index, the same number that make_tabs hands to the
    // callback, so TAB_LABELS must keep the order of the cases in _build_tab.
    for (size_t i = 0; i < tabs->child_count(); i++)
        if (auto* b = dynamic_cast<Button*>(tabs->child(i))) {
            b->name = "Tab" + std::to_string(i);
            style_tab(*b, static_cast<int>(i) == remembered);
        }
    // Child 1 is the achievements tab. The condition is a function that asks for the profile anew
    // each time it runs, so the dot can follow claims made after the tabs were built.
    if (auto* ach = dynamic_cast<Button*>(tabs->child(1)))
        RedDot::watch(
            ach, [] { return Profile::get() && !Profile::get()->achievements_claimable().empty(); }, this);
    header->add_child(std::move(tabs));

    // The remembered page is opened first; the builders for all four tabs, that one included, are
    // handed over after it in tab order.
    _show(remembered);
    std::vector<std::function<void()>> builders;
    for (int tab = 0; tab < 4; tab++)
        builders.push_back([self, tab] {
            if (Collection* page = self.get())
                page->_build_tab(tab);
        });
    prebuild_pages(std::move(builders));
}

// Opens a tab and records it as the one to return to. It serves tab presses, the first build and
// the refresh after a claim.
void Collection::_show(int tab) {
    tab = std::clamp(tab, 0, 3);
    if (MenuMemory* mem = memory())
        mem->collection_tab = tab;
    // Outside a tab press every page is built anew, and so are its sections.
    if (!_switching_tab)
        _sections.clear();
    open_page(tab, [this, tab] { _build_tab(tab); });
    // Opening a page can leave entries whose box has been freed or is about to be. They are
    // dropped here so that _select_cat does not go on toggling dead sections.
    std::erase_if(_sections, [](const SectionRef& s) { return !s.box.get() || s.box.get()->is_queued_for_free(); });
    // Tabs 0 and 1 pass null, which leaves them without a sidebar.
    set_sidebar(tab >= 2 ? _sidebar_for(tab) : nullptr);
}

void Collection::_build_tab(int tab) {
    switch (tab) {
    case 0:
        _bestiary();
        break;
    case 1:
        _achievements();
        break;
    case 2:
        _skins();
        break;
    default:
        _frames();
        break;
    }
}

// Sidebars exist for tabs 2 and 3 only, stored at index tab - 2. Null means another tab or a
// sidebar not built yet.
VBoxContainer* Collection::sidebar(int tab) const {
    return tab >= 2 && tab <= 3 ? _sidebars[tab - 2].get() : nullptr;
}

// Builds the sidebar on first need and returns the same one afterwards. The highlight is set here
// once; from then on _select_cat keeps it in step with the chosen category.
VBoxContainer* Collection::_sidebar_for(int tab) {
    if (VBoxContainer* bar = sidebar(tab))
        return bar;
    if (tab < 2 || tab > 3 || !side)
        return nullptr;
    const MenuMemory* mem = memory();
    // Without menu memory the first highlight falls on "skin" for tab 2 and "frame" for tab 3.
    const std::string chosen = mem ? mem->collection_cat[tab - 2] : std::string(tab == 2 ? "skin" : "frame");
    auto* bar = side->add<VBoxContainer>();
    bar->name = "Sidebar" + std::to_string(tab);
    bar->set_separation(10);
    Handle<Collection> self(this);
    for (const CatRow& row : CATS) {
        if (row.tab != tab)
            continue;
        const std::string key(row.key);
        std::unique_ptr<Button> b = side_button(Loc::t(row.label), key == chosen);
        // _select_cat finds the chosen button by this name, so the "Cat_" prefix must be the same
        // in both places.
        b->name = "Cat_" + key;
        b->pressed.connect(b.get(), [self, tab, key] {
            if (Collection* page = self.get())
                page->_select_cat(tab, key);
        });
        bar->add_child(std::move(b));
    }
    _sidebars[tab - 2] = bar;
    return bar;
}

// Switches category without building anything: the sections of the tab already exist, and only
// their visibility and the button styles change. Sections of other tabs keep their state.
void Collection::_select_cat(int tab, const std::string& cat) {
    if (tab < 2 || tab > 3)
        return;
    play("click");
    if (MenuMemory* mem = memory())
        mem->collection_cat[tab - 2] = cat;
    for (const SectionRef& s : _sections)
        if (s.tab == tab)
            if (VBoxContainer* box = s.box.get())
                box->visible = s.cat == cat;
    if (VBoxContainer* bar = sidebar(tab))
        for (size_t i = 0; i < bar->child_count(); i++)
            if (auto* b = dynamic_cast<Button*>(bar->child(i)))
                style_side(*b, b->name == "Cat_" + cat);
    // The newly shown section may be much shorter than the last one, so the view goes back to its
    // top instead of keeping the old offset.
    if (_scroll)
        _scroll->set_scroll_vertical(0);
}

// Starts a category box on the page being built and registers it, which is what lets _select_cat
// show and hide it later. It starts visible only if its category is the remembered one. The
// content node owns the box; the list merely refers to it.
VBoxContainer* Collection::_begin_sec(int tab, const std::string& cat) {
    auto* sec = content->add<VBoxContainer>();
    sec->name = "Section_" + cat;
    sec->set_separation(12);
    sec->size_flags_h = SIZE_EXPAND_FILL;
    const MenuMemory* mem = memory();
    const std::string chosen = mem && tab >= 2 ? mem->collection_cat[tab - 2] : "";
    sec->visible = cat == chosen;
    _sections.push_back({tab, cat, sec});
    return sec;
}

VBoxContainer* Collection::section(int tab, std::string_view cat) const {
    // Boxes queued for deletion are passed over, because after a rebuild an old box can still be
    // listed under the same tab and category as its replacement.
    for (const SectionRef& s : _sections)
        if (s.tab == tab && s.cat == cat)
            if (VBoxContainer* box = s.box.get(); box && !box->is_queued_for_free())
                return box;
    return nullptr;
}

// ---- bestiary -------------------------------------------------------------------------------------------------

std::vector<Collection::Section> Collection::bestiary_sections() {
    // Walks the groups in GROUP_IDS order and the campaigns within each, giving every enemy to the
    // first campaign that uses it. If campaign A has x and y and campaign B has y and z, B's
    // section holds only z. A campaign left with no enemies gets no section.
    std::vector<Section> out;
    std::vector<std::string> seen;
    for (const std::string& group : ItemDB::GROUP_IDS) {
        auto it = std::find_if(ItemDB::CAMPAIGN_GROUPS.begin(), ItemDB::CAMPAIGN_GROUPS.end(),
                               [&](const auto& g) { return g.first == group; });
        // A group id without a campaign list is skipped.
        if (it == ItemDB::CAMPAIGN_GROUPS.end())
            continue;
        for (const std::string& cid : it->second) {
            Section sec{cid, {}};
            for (const std::string& id : Sprites::campaign_enemies(cid)) {
                if (std::find(seen.begin(), seen.end(), id) != seen.end())
                    continue;
                // Marked as seen before the catalogue lookup, so an id the catalogue lacks is
                // looked up once and then ignored in later campaigns.
                seen.push_back(id);
                if (ItemDB::enemy(id))
                    sec.enemies.push_back(id);
            }
            if (!sec.enemies.empty())
                out.push_back(std::move(sec));
        }
    }
    return out;
}

// The same enemies in the same order as the sections, flattened; no id appears twice, since the
// sections already share none.
std::vector<std::string> Collection::bestiary_roster() {
    std::vector<std::string> out;
    for (const Section& s : bestiary_sections())
        out.insert(out.end(), s.enemies.begin(), s.enemies.end());
    return out;
}

void Collection::_bestiary() {
    const Profile* profile = Profile::get();
    const std::vector<Section> sections = bestiary_sections();
    size_t total = 0;
    int64_t known_all = 0;
    for (const Section& s : sections) {
        // The total counts the enemies actually listed, which makes the denominator equal to the
        // number of tiles drawn below.
        total += s.enemies.size();
        for (const std::string& id : s.enemies)
            known_all += profile && profile->kills_of(id) > 0 ? 1 : 0;
    }
    // Counted over the roster, so kills of kinds the catalogue no longer has never push it past the whole.
    const double ratio = static_cast<double>(known_all) / static_cast<double>(std::max<size_t>(total, 1));
    content->add_child(_summary(Loc::tf("Đã gặp %d/%d loại quái", known_all, total), ratio, CRIMSON));
    for (const Section& s : sections) {
        CampaignRecord record = ItemDB::campaign(s.campaign);
        const Color accent = ItemDB::campaign_accent(s.campaign);
        int known = 0;
        for (const std::string& id : s.enemies)
            known += profile && profile->kills_of(id) > 0 ? 1 : 0;
        auto* head = content->add<HBoxContainer>();
        head->name = "Campaign_" + s.campaign;
        head->mouse_filter = MouseFilter::Ignore;
        // The campaign id is shown as the title when the record is missing or has no name.
        Label* title = UITheme::add_to(
            *head, UITheme::make_heading(record ? json::get_string(*record, "name", s.campaign) : s.campaign, 24,
                                         accent, HAlign::Left));
        title->size_flags_h = SIZE_EXPAND_FILL;
        title->clip_text = true;
        title->text_overrun = OverrunBehavior::TrimEllipsis;
        UITheme::add_to(*head, UITheme::make_heading(std::to_string(known) + "/" + std::to_string(s.enemies.size()), 20,
                                                     UITheme::TEXT_DIM, HAlign::Right));
        auto* grid = content->add<GridContainer>();
        grid->columns = 4;
        grid->set_h_separation(8);
        grid->set_v_separation(8);
        for (const std::string& id : s.enemies)
            grid->add_child(_enemy_tile(id, accent));
    }
}

std::unique_ptr<Button> Collection::_enemy_tile(const std::string& id, const Color& accent) {
    const Profile* profile = Profile::get();
    const EnemyData* data = ItemDB::enemy(id);
    const int64_t kills = profile ? profile->kills_of(id) : 0;
    const bool known = kills > 0 && data;
    std::unique_ptr<Button> tile = UITheme::make_button("", TILE_HEIGHT, UITheme::NONE, true);
    tile->name = "Enemy_" + id;
    tile->size_flags_h = SIZE_EXPAND_FILL;
    tile->clip_contents = true;
    // Reading is_boss is allowed here because known already implies that data is not null.
    const Color border = known ? (data->is_boss ? GOLD : accent.darkened(0.2)) : UNKNOWN_BORDER;
    style_box_all(*tile, UITheme::box(known ? KNOWN_FILL : UNKNOWN_FILL, border, 2, 12, 6));

    auto* column = tile->add<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    column->offset[0] = 6;
    column->offset[1] = 6;
    column->offset[2] = -6;
    column->offset[3] = -6;
    column->set_separation(2);
    // The column covers the tile inside its inset, so it must ignore the mouse for presses to
    // reach the button.
    column->mouse_filter = MouseFilter::Ignore;
    std::unique_ptr<EnemyIcon> icon = EnemyIcon::make(data, TILE_ICON);
    icon->animate = false;
    icon->size_flags_h = SIZE_SHRINK_CENTER;
    if (!known)
        icon->tint = SILHOUETTE;
    column->add_child(std::move(icon));
    Label* label =
        UITheme::add_to(*column, UITheme::make_label(known ? data->display_name : "???", 15,
                                                     known ? UITheme::TEXT : UITheme::TEXT_DIM, HAlign::Center));
    label->set_font(Art::bold_font());
    label->clip_text = true;
    label->text_overrun = OverrunBehavior::TrimEllipsis;
    if (known)
        UITheme::add_to(*column, UITheme::make_label("☠ " + std::to_string(kills), 14, UITheme::ACCENT.lightened(0.35),
                                                     HAlign::Center));
    Handle<Collection> self(this);
    // The id and accent are captured by value: both parameters are references to the caller's
    // data, which is gone by the time the tile is pressed.
    tile->pressed.connect(tile.get(), [self, id, accent] {
        if (Collection* page = self.get())
            page->_enemy_popup(id, accent);
    });
    return tile;
}

// Looks the enemy and its kills up again at press time instead of relying on what the tile showed,
// so the same test decides between the full entry and the hint to defeat it once.
void Collection::_enemy_popup(const std::string& id, const Color& accent) {
    const Profile* profile = Profile::get();
    const EnemyData* data = ItemDB::enemy(id);
    const int64_t kills = profile ? profile->kills_of(id) : 0;
    if (!data || kills <= 0) {
        std::unique_ptr<ModalPopup> popup =
            ModalPopup::create("???", Loc::t("Chưa gặp loại quái này. Hạ gục nó một lần để ghi vào sổ tay."));
        if (auto* close = dynamic_cast<FantasyButton*>(popup->close_button()))
            close->set_tint_color(UITheme::TEXT_DIM);
        open_popup(std::move(popup));
        return;
    }
    std::vector<std::string> lines;
    if (!data->description.empty()) {
        lines.push_back(data->description);
        // An empty entry becomes a blank line when the lines are joined, here separating the
        // description from the stats.
        lines.emplace_back();
    }
    // Stats are rounded to the nearest whole number for display, so 37.5 reads as 38.
    lines.push_back(Loc::tf("Máu gốc: %d", static_cast<int64_t>(std::round(data->max_hp))));
    lines.push_back(Loc::tf("Tốc độ: %d", static_cast<int64_t>(std::round(data->move_speed))));
    if (data->armor > 0)
        lines.push_back(Loc::tf("Giáp: %d", static_cast<int64_t>(std::round(data->armor))));
    lines.push_back(Loc::tf("Sát thương vào lõi: %d", static_cast<int64_t>(data->leak_damage)));
    // Traits are gathered first so that the heading appears only when there is at least one, with
    // commas only between entries.
    std::vector<std::string> traits;
    if (data->is_boss)
        traits.push_back(Loc::t("Trùm"));
    if (data->flying)
        traits.push_back(Loc::t("Bay"));
    if (data->heal_per_sec > 0)
        traits.push_back(Loc::t("Hồi máu đồng đội"));
    if (data->regen_per_sec > 0)
        traits.push_back(Loc::t("Tự hồi máu"));
    if (!data->split_into.empty())
        traits.push_back(Loc::t("Tách đôi khi chết"));
    if (!traits.empty()) {
        std::string joined;
        for (size_t i = 0; i < traits.size(); i++)
            joined += (i ? ", " : "") + traits[i];
        lines.push_back(Loc::t("Đặc tính: ") + joined);
    }
    lines.emplace_back();
    lines.push_back(Loc::tf("Đã hạ gục: %d", kills));
    std::string body;
    for (size_t i = 0; i < lines.size(); i++)
        body += (i ? "\n" : "") + lines[i];
    std::unique_ptr<ModalPopup> popup = ModalPopup::create(data->display_name, body);
    std::unique_ptr<EnemyIcon> icon = EnemyIcon::make(data, 72);
    icon->animate = false;
    popup->set_header_icon(std::move(icon));
    if (auto* close = dynamic_cast<FantasyButton*>(popup->close_button()))
        close->set_tint_color(accent);
    popup->set_accent(accent);
    open_popup(std::move(popup));
}

// ---- achievements ---------------------------------------------------------------------------------------------

int Collection::_ach_rank(std::string_view id) {
    // Sort rank: 0 for unlocked but unclaimed, 1 for locked, 2 for claimed. Rewards waiting to be
    // taken therefore come first and finished rows sink to the end. Without a profile everything
    // counts as locked.
    const Profile* profile = Profile::get();
    if (!profile || !profile->has_achievement(id))
        return 1;
    return profile->achievement_claimed(id) ? 2 : 0;
}

double Collection::_progress(const Achievement& row) {
    const Profile* profile = Profile::get();
    if (!profile)
        return 0.0;
    // A target of zero or less counts as complete, which also keeps the division below from
    // dividing by zero.
    if (row.target <= 0)
        return 1.0;
    // Clamped for the bar: 15 towards a target of 10 gives 1.0, and a negative metric gives 0.0.
    return std::clamp(static_cast<double>(profile->metric(row.metric)) / row.target, 0.0, 1.0);
}

// The pointers lead into Achievements::LIST itself, so the result copies no rows and owns none.
std::vector<const Achievement*> Collection::sorted_achievements() {
    std::vector<const Achievement*> rows;
    for (const Achievement& row : Achievements::LIST)
        rows.push_back(&row);
    // Stable, so rows that tie on rank and progress keep the table's order.
    std::stable_sort(rows.begin(), rows.end(), [](const Achievement* a, const Achievement* b) {
        // With A claimable, B locked at 0.2, C locked at 0.9 and D claimed, the order is A, C, B,
        // D: rank decides first, then the greater progress.
        const int ra = _ach_rank(a->id), rb = _ach_rank(b->id);
        if (ra != rb)
            return ra < rb;
        return _progress(*a) > _progress(*b);
    });
    return rows;
}

void Collection::_achievements() {
    const Profile* profile = Profile::get();
    int64_t unlocked = 0;
    for (const Achievement& row : Achievements::LIST)
        unlocked += profile && profile->has_achievement(row.id) ? 1 : 0;
    const size_t count = Achievements::LIST.size();
    content->add_child(_summary(Loc::tf("Đã đạt %d/%d thành tựu", unlocked, count),
                                static_cast<double>(unlocked) / static_cast<double>(std::max<size_t>(count, 1)), GOLD));
    // Differs from the unlocked count above: with 7 unlocked and 4 of them already claimed, the
    // summary says 7 while the button offers 3.
    const size_t claimable = profile ? profile->achievements_claimable().size() : 0;
    std::unique_ptr<FantasyButton> all =
        FantasyButton::make(Loc::tf("Nhận tất cả (%d)", claimable), 68,
                            claimable > 0 ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL, false, 24);
    all->name = "ClaimAll";
    all->disabled = claimable == 0;
    UITheme::_press_anim(*all, UITheme::PRESS_SCALE);
    UITheme::_disabled_feedback(*all);
    Handle<Collection> self(this);
    // An empty id asks _claim_achievement for everything claimable at once.
    all->pressed.connect(all.get(), [self] {
        if (Collection* page = self.get())
            page->_claim_achievement("");
    });
    content->add_child(std::move(all));
    for (const Achievement* row : sorted_achievements())
        content->add_child(_achievement_row(*row));
}

// A row is in one of three states: claimed shows a tick, claimable a button, locked its progress
// and the medals it would give. Claimed is tested only when unlocked, so the null profile is never
// dereferenced.
std::unique_ptr<Control> Collection::_achievement_row(const Achievement& row) {
    const Profile* profile = Profile::get();
    const bool unlocked = profile && profile->has_achievement(row.id);
    const bool claimed = unlocked && profile->achievement_claimed(row.id);
    const bool claimable = unlocked && !claimed;
    const std::string id(row.id);

    auto panel = std::make_unique<PanelContainer>();
    panel->name = "Ach_" + id;
    const Color border = claimable ? GOLD : (claimed ? UITheme::GOOD.with_alpha(0.5) : ROW_GREY);
    panel->set_style_override("panel", UITheme::box(unlocked ? ROW_WARM : ROW_FILL, border, 2, 14, 12));
    auto* line = panel->add<HBoxContainer>();
    line->set_separation(12);

    std::unique_ptr<MedalIcon> medal = MedalIcon::make(48);
    medal->size_flags_v = SIZE_SHRINK_CENTER;
    if (!unlocked)
        medal->tint = {0.45, 0.45, 0.48, 0.8};
    line->add_child(std::move(medal));

    auto* middle = line->add<VBoxContainer>();
    middle->size_flags_h = SIZE_EXPAND_FILL;
    middle->set_separation(4);
    middle->mouse_filter = MouseFilter::Ignore;
    Label* title = UITheme::add_to(
        *middle, UITheme::make_heading(Loc::t(row.name), 21, unlocked ? GOLD : UITheme::WHITE, HAlign::Left));
    title->autowrap = AutowrapMode::Word;
    Label* desc = UITheme::add_to(*middle, UITheme::make_label(Loc::t(row.description), 16, UITheme::TEXT_DIM));
    desc->autowrap = AutowrapMode::Word;
    if (!unlocked) {
        auto* progress = middle->add<HBoxContainer>();
        progress->set_separation(8);
        progress->mouse_filter = MouseFilter::Ignore;
        Bar* bar = UITheme::add_to(*progress, Bar::make(_progress(row), UITheme::TECH));
        bar->custom_minimum_size.y = 10;
        bar->size_flags_h = SIZE_EXPAND_FILL;
        bar->size_flags_v = SIZE_SHRINK_CENTER;
        // Limited on both sides so the text agrees with the bar: a metric of 15 towards 10 reads
        // 10/10, and a negative one reads 0/10.
        const int64_t done = std::min<int64_t>(profile ? profile->metric(row.metric) : 0, row.target);
        UITheme::add_to(*progress, UITheme::make_label(std::to_string(std::max<int64_t>(done, 0)) + "/" +
                                                           std::to_string(row.target),
                                                       14, UITheme::TEXT_DIM));
    }

    if (claimed) {
        Label* tick = UITheme::add_to(*line, UITheme::make_heading("✓", 30, UITheme::GOOD));
        tick->custom_minimum_size.x = 96;
        tick->size_flags_v = SIZE_SHRINK_CENTER;
    } else if (claimable) {
        std::unique_ptr<FantasyButton> claim =
            FantasyButton::make(Loc::tf("Nhận +%d", row.medals), 56, FantasyButton::Kind::PRIMARY, false, 20);
        claim->name = "Claim_" + id;
        claim->size_flags_h = 0;
        claim->custom_minimum_size.x = 136;
        claim->size_flags_v = SIZE_SHRINK_CENTER;
        UITheme::_press_anim(*claim, UITheme::PRESS_SCALE);
        // The dot depends on this achievement alone, unlike the one on the tab, which stands for
        // any that can be claimed.
        RedDot::watch(
            claim.get(), [id] { return Profile::get() && !Profile::get()->achievement_claimed(id); }, this);
        Handle<Collection> self(this);
        claim->pressed.connect(claim.get(), [self, id] {
            if (Collection* page = self.get())
                page->_claim_achievement(id);
        });
        line->add_child(std::move(claim));
    } else {
        auto* reward = line->add<VBoxContainer>();
        reward->custom_minimum_size.x = 96;
        reward->size_flags_v = SIZE_SHRINK_CENTER;
        reward->set_separation(0);
        reward->mouse_filter = MouseFilter::Ignore;
        UITheme::add_to(*reward, UITheme::make_heading("+" + std::to_string(row.medals), 22, GOLD));
        UITheme::add_to(*reward, UITheme::make_label(Loc::t("Huân Chương"), 13, UITheme::TEXT_DIM, HAlign::Center));
    }
    return panel;
}

// Claims one achievement, or all of them for an empty id, and returns the medals granted, or 0
// when nothing was granted or the change was not kept.
int64_t Collection::_claim_achievement(const std::string& id) {
    Profile* profile = Profile::get();
    int64_t granted = 0;
    // The claim runs inside the commit and reports whether it gave anything. Granted is set by the
    // callback, so it can be positive even when the commit returns false; that is why the result
    // rests on kept and not on granted.
    const bool kept = profile && ProfileCommit::run([&] {
                          granted = id.empty() ? profile->claim_all_achievements() : profile->claim_achievement(id);
                          return granted > 0;
                      });
    if (!kept) {
        // The denied sound is for a claim that gave nothing; one that granted medals but was not
        // kept returns without it.
        if (granted <= 0)
            play("denied");
        return 0;
    }
    play("research");
    std::unique_ptr<ModalPopup> popup = RewardPopup::make(Json{{"medals", granted}}, Loc::t("Bạn đã nhận được"));
    popup->tap_anywhere_to_close();
    open_popup(std::move(popup));
    // Shows the tab again after the claim, so claimed rows lose their button and move down and the
    // claim-all count drops. Without menu memory it falls back to 1, the achievements tab.
    _show(memory() ? memory()->collection_tab : 1);
    return granted;
}
