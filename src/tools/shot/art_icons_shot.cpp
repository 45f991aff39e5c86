/*
 * Builds two sheets of widgets and hands each back as a tree whose root the caller owns. page()
 * makes the root and the column inside it; heading(), grid() and cell() then append to that
 * column, so the order of the calls is the order on the sheet. The raw pointers passed around here
 * point into that tree and do not own anything. Widgets are configured before they move into their
 * cell.
 */
#include "tools/shot/art_icons_shot.h"

#include <string>
#include <vector>

#include "art/art.h"
#include "data/heroes.h"
#include "data/item_db.h"
#include "engine/render/font.h"
#include "engine/ui/center_container.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "engine/ui/theme.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "ui/charm_icon.h"
#include "ui/enemy_icon.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/item_preview.h"
#include "ui/medal_icon.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

const Color BACKGROUND{0.07, 0.05, 0.08};
const Color HEADING{0.95, 0.76, 0.38};

// The sheet's root: a dark page with a column inside its margins.
std::unique_ptr<Control> page(VBoxContainer*& column) {
    auto root = std::make_unique<Control>("sheet");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto theme = std::make_shared<Theme>();
    // Defaults for the labels on the sheet; heading() sets its own font, size and colour, and a
    // cell's caption its own size.
    theme->default_font = Art::body_font();
    theme->default_font_size = 15;
    theme->set_color("Label", "font_color", UITheme::TEXT_DIM);
    theme->set_constant("BoxContainer", "separation", 6);
    root->set_theme(theme);
    auto* bg = root->add<ColorRect>(BACKGROUND);
    bg->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    auto* margin = root->add<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margins(18, 14, 18, 14);
    // Handed out through the reference parameter. It belongs to the tree under root, so it must
    // not be used once root is gone.
    column = margin->add<VBoxContainer>();
    return root;
}

void heading(Control* parent, const std::string& text) {
    // The text goes through Loc::t, so callers pass the source text and not an already translated
    // one.
    auto* l = parent->add<Label>(Loc::t(text));
    l->uppercase = true;
    l->set_font(Art::bold_font());
    l->set_font_size(16);
    l->set_font_color(HEADING);
}

GridContainer* grid(Control* parent, int columns, int h_gap = 8, int v_gap = 6) {
    auto* g = parent->add<GridContainer>();
    g->columns = columns;
    g->set_h_separation(h_gap);
    g->set_v_separation(v_gap);
    return g;
}

// A cell of a fixed size holding the widget in its middle, with a caption under it.
template <class T> T* cell(Control* parent, std::unique_ptr<T> widget, Vec2 cell_size, const std::string& caption) {
    auto* box = parent->add<VBoxContainer>();
    box->set_separation(2);
    auto* centre = box->add<CenterContainer>();
    centre->custom_minimum_size = cell_size;
    // Taken before the move, which leaves widget null. Returning it lets a caller still reach the
    // widget after the tree has taken it.
    T* raw = widget.get();
    centre->add_child(std::move(widget));
    if (!caption.empty()) {
        auto* l = box->add<Label>(caption);
        l->horizontal_alignment = HAlign::Center;
        l->set_font_size(12);
        // At least as wide as the cell, so that a short caption is centred under its widget.
        l->custom_minimum_size = {cell_size.x, 0};
    }
    return raw;
}

std::string frame_caption(const std::string& frame) {
    // The default frame has its own text; the others are looked up as items, "gold" as
    // "frame_gold".
    return frame == "default" ? Loc::t("Mặc định") : LiveOps::item_name("frame_" + frame);
}

} // namespace

std::unique_ptr<Node> ArtIconsShot::build_icons() {
    VBoxContainer* col = nullptr;
    // page() fills in col, which is null until then, so this has to come before the first heading.
    auto root = page(col);

    heading(col, "Biểu tượng");
    // Thirteen cells of 42 with twelve gaps of 10 make 666 units, which fits the 720 wide stage.
    GridContainer* icons = grid(col, 13, 10, 8);
    for (std::string_view kind : Icon::DRAWN_KINDS)
        cell(icons, Icon::make(std::string(kind), 40), {42, 42}, "");
    // A kind that does not exist, asked for on purpose, so that the fallback is on the sheet after
    // the real ones.
    cell(icons, Icon::make("no_such_kind", 40), {42, 42}, "");

    heading(col, "Cỡ nhỏ");
    auto* small = col->add<HBoxContainer>();
    small->set_separation(10);
    // The cell's width follows the size while its height stays at 64, the largest one, so that all
    // sizes are centred on one line.
    for (double s : {18.0, 24.0, 32.0, 48.0, 64.0}) {
        cell(small, MedalIcon::make(s), {s, 64}, "");
        cell(small, CharmIcon::make(s), {s, 64}, "");
    }
    for (const char* kind : {"gold", "essence", "hope"}) {
        cell(small, Icon::make(kind, 18), {18, 64}, "");
        cell(small, Icon::make(kind, 28), {28, 64}, "");
    }

    heading(col, "Khung chân dung");
    GridContainer* frames = grid(col, 6, 4, 2);
    const std::vector<std::string> frame_names = {"default", "gold",   "blood",     "void", "ember", "frost",
                                                  "pumpkin", "sakura", "celestial", "bone", "storm", "dragon"};
    for (size_t i = 0; i < frame_names.size(); ++i) {
        // There may be fewer heroes than frames, so the heroes repeat: with five heroes, frame 5
        // would show hero 0 again.
        auto p = HeroPortrait::make(std::string(Heroes::ORDER[i % Heroes::ORDER.size()]), 76);
        // Set while p still holds the portrait; after the move below it is null.
        p->frame_override = frame_names[i];
        cell(frames, std::move(p), {110, 116}, frame_caption(frame_names[i]));
    }

    heading(col, "Anh hùng");
    GridContainer* heroes = grid(col, 4, 12, 2);
    for (std::string_view id : Heroes::ORDER)
        cell(heroes, HeroPortrait::make(std::string(id), 112), {160, 150}, Heroes::name_of(id));
    struct State {
        const char* hero;
        double charge;
        bool locked;
        const char* outfit;
        const char* frame;
        const char* caption;
    };
    // The values follow the order of State's fields. Charge is a fraction, so 0.25 is captioned
    // 25%, and 1.0 is the ready state. These portraits continue the grid of the plain ones, so
    // they begin a new row only when the number of heroes is a multiple of four.
    const State states[] = {{"storm", 0.25, false, "gold", "gold", "25%"},
                            {"frost", 0.6, false, "night", "frost", "60%"},
                            {"pyro", 0.4, true, "", "ember", "🔒"},
                            {"guardian", 1.0, false, "shadow", "celestial", "✓"}};
    for (const State& s : states) {
        auto p = HeroPortrait::make(s.hero, 84);
        p->charge = s.charge;
        p->locked = s.locked;
        p->outfit_override = s.outfit;
        p->frame_override = s.frame;
        cell(heroes, std::move(p), {160, 120}, s.caption);
    }

    heading(col, "Tháp");
    GridContainer* towers = grid(col, 9, 4, 2);
    for (const std::string& id : ItemDB::TOWER_IDS)
        cell(towers, TowerIcon::make(ItemDB::tower(id), 72, 1), {74, 80}, "");
    const std::vector<std::string> looks = {"blood", "frost",     "void",   "holy",  "obsidian",
                                            "jade",  "halloween", "modern", "sakura"};
    // Pairs the first look with the first tower, and so on, stopping at the shorter list. A new
    // look is therefore shown only while there is a tower left to wear it.
    for (size_t i = 0; i < ItemDB::TOWER_IDS.size() && i < looks.size(); ++i)
        cell(towers, TowerIcon::tskin_visual(looks[i], ItemDB::TOWER_IDS[i], 72), {74, 80}, "");

    heading(col, "Quái");
    auto* enemies = col->add<HBoxContainer>();
    enemies->set_separation(10);
    // Six cells of 100 with five gaps of 10 take 650 units. Another enemy would make 760, wider
    // than the stage.
    for (const char* id :
         {"enemy_ghoul", "enemy_drone", "enemy_boss", "enemy_wraith", "enemy_zombie_crow", "enemy_zombie_maggot"})
        cell(enemies, EnemyIcon::make(ItemDB::enemy(id), 96), {100, 100}, "");
    return root;
}

std::unique_ptr<Node> ArtIconsShot::build_items() {
    VBoxContainer* col = nullptr;
    auto root = page(col);
    heading(col, "Vật phẩm");
    // Three cells of 212 with two gaps of 12 make 660 units. The 17 ids and 5 kinds below fill
    // this grid together, 22 cells in 8 rows.
    GridContainer* items = grid(col, 3, 12, 4);
    const std::vector<std::string> ids = {
        "core_blood", "core_jade",      "core_obsidian",  "wall_spike",    "wall_ice",        "theme_bluemoon",
        "theme_snow", "theme_bloom",    "title_bossbane", "con_reroll",    "con_revive",      "con_spin",
        "con_double", "bundle_starter", "bundle_heroes",  "bundle_sakura", "bundle_bloodmoon"};
    for (const std::string& id : ids) {
        // Bundles are captioned with their raw id, everything else with its item name.
        std::string caption = id.starts_with("bundle_") ? id : LiveOps::item_name(id);
        cell(items, ItemPreview::make(id, {209, 110}), {212, 112}, caption);
    }
    for (const char* kind : {"core", "wall", "theme", "trail", "kill"}) {
        auto p = ItemPreview::make("", {209, 110});
        // The override picks the picture by kind instead of by item, and the kind also serves as
        // the caption. It has to be set before p is moved into the cell.
        p->kind_override = kind;
        cell(items, std::move(p), {212, 112}, kind);
    }
    heading(col, "Ô vuông");
    auto* squares = col->add<HBoxContainer>();
    squares->set_separation(10);
    // The same preview widget in a square instead of the wide 209 × 110 shape, to show how its
    // pictures adapt.
    for (const char* id : {"core_jade", "con_revive", "con_double", "bundle_starter", "theme_snow"})
        cell(squares, ItemPreview::make(id, {96, 96}), {100, 100}, "");
    return root;
}
