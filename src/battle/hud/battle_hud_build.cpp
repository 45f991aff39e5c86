// BattleHud, the build menu: one card per tower kind for an empty slot, with its picture, price, base numbers and
// traits, which kinds cannot be built now and why, and the synergies a new tower there would form.

#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/field/map_view.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "ui/icon.h"
#include "ui/modal_popup.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

// The grid in show_build_menu sets two of these side by side with a gap of 12, so a row is 290 +
// 12 + 290 = 592 wide. The synergy tag is also placed from these numbers, not by a container.
constexpr Vec2 CARD{290, 136};
constexpr double PICTURE = 78;
constexpr Color SYNERGY{0.55, 1.0, 0.8, 1};

const Color& gold_colour() {
    return GameState::RESOURCE_COLORS[0];
}

// Every widget under root lets the pointer through to the card.
void let_through(Node* root) {
    // The walk starts at the children, so root keeps its own mouse filter and still takes the
    // press. A child that is no Control is left as it is, but its own children are still visited.
    for (size_t i = 0; i < root->child_count(); i++) {
        if (auto* c = dynamic_cast<Control*>(root->child(i)))
            c->mouse_filter = MouseFilter::Ignore;
        let_through(root->child(i));
    }
}

} // namespace

// An aura tower shows its bonus in place of damage and range. The casts drop the fraction instead
// of rounding: a bonus of 0.125 gives 12.5 and reads +12%.
std::string BattleHud::_tower_stats_line(const TowerData& kind) {
    if (kind.is_aura())
        return Loc::tf("Hào quang +%d%% sát thương", static_cast<int64_t>(kind.aura_damage_bonus * 100));
    return Loc::tf("ST %d · Tầm %d", static_cast<int64_t>(kind.damage), static_cast<int64_t>(kind.attack_range));
}

// Builds the line from the numbers of the kind, in a fixed order. An aura tower returns early with
// a single phrase. For the others the last trait, whether it hits air, is added in either case, so
// the result has at least one entry.
std::string BattleHud::_tower_traits(const TowerData& kind) {
    if (kind.is_aura())
        return Loc::t("Không tấn công");
    std::vector<std::string> traits;
    // The limit is inclusive: a rate of exactly 3.0 earns the trait.
    if (kind.attack_rate >= 3.0)
        traits.push_back(Loc::t("Bắn liên hồi"));
    // A splashing fire tower is not called explosive.
    if (kind.splash_radius > 0 && kind.burn_dps <= 0)
        traits.push_back(Loc::t("Nổ"));
    if (kind.slow_percent > 0)
        traits.push_back(Loc::t("Làm chậm"));
    if (kind.burn_dps > 0)
        traits.push_back(Loc::t("Gây cháy"));
    if (kind.chain_count > 0)
        traits.push_back(Loc::tf("Nảy %d", kind.chain_count));
    if (kind.ignores_armor)
        traits.push_back(Loc::t("Xuyên giáp"));
    if (kind.min_range > 0)
        traits.push_back(Loc::t("Tầm chết"));
    traits.push_back(Loc::t(kind.hits_air ? "Bắn bay" : "Không bắn bay"));
    std::string out;
    // The separator goes in front of an entry once out holds something, so none leads or trails.
    for (const std::string& t : traits)
        out += (out.empty() ? "" : " · ") + t;
    return out;
}

// Fills a popup with the current gold and the cards, then hands it to _open_popup together with
// the slot and the range circle to preview. Without a battle, a map or a valid slot nothing opens;
// the same check keeps the slots index further down in range.
void BattleHud::show_build_menu(int slot) {
    Battle* b = battle();
    if (!b || !b->map || slot < 0 || slot >= static_cast<int>(b->map->slots.size()))
        return;
    const GameState* gs = GameState::get();
    auto popup = ModalPopup::create(Loc::t("Xây tháp"), "");

    auto gold_row = std::make_unique<HBoxContainer>();
    gold_row->alignment = BoxAlign::Center;
    gold_row->set_separation(8);
    gold_row->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*gold_row, Icon::make("gold", 30))->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::add_to(*gold_row, UITheme::make_heading(Loc::tf("%d Vàng", gs ? gs->get_res("gold") : 0), 26,
                                                     gold_colour(), HAlign::Left));
    popup->add_content(std::move(gold_row));

    auto grid = std::make_unique<GridContainer>();
    grid->columns = 2;
    grid->set_h_separation(12);
    grid->set_v_separation(12);
    // Cards follow the order of the catalogue, and null entries are skipped. Each card is given
    // the popup while this function still owns it; moving the unique_ptr later does not move the
    // popup itself, so what the card keeps stays valid.
    for (const TowerData* kind : ItemDB::towers())
        if (kind)
            grid->add_child(_make_tower_card(*popup, *kind, slot));
    popup->add_content(std::move(grid));

    _open_popup(std::move(popup), slot, RangePreview{b->map->slots[static_cast<size_t>(slot)], BUILD_PREVIEW_RADIUS});
}

// Works out the state of the kind first, then lays out picture, text and synergy tag from it, and
// connects the press last. The state is a snapshot: nothing here refreshes a card if gold changes
// while the menu is open.
std::unique_ptr<Button> BattleHud::_make_tower_card(ModalPopup& popup, const TowerData& kind, int slot) {
    Battle* b = battle();
    const GameState* gs = GameState::get();
    // Without a GameState a kind counts as locked and unaffordable, so its card is disabled and
    // shows the research text; the base price is then only a fallback.
    const bool unlocked = gs && gs->is_tower_unlocked(kind);
    const int64_t price = gs ? gs->tower_cost(kind) : kind.cost_gold;
    const bool affordable = gs && gs->get_res("gold") >= price;
    // The battle has the last word on whether the slot takes this kind, so an unlocked and
    // affordable card can still be disabled.
    const bool buildable = unlocked && b && b->can_build_tower(slot, kind.id);
    const Color colour = kind.placeholder_color;

    std::unique_ptr<Button> card = UITheme::make_button("", CARD.y, unlocked ? colour : UITheme::NONE, true);
    card->name = "TowerCard";
    card->custom_minimum_size = CARD;
    card->clip_contents = true;
    card->disabled = !buildable;
    // A kind that is merely too expensive keeps a dark shade of its own colour while disabled,
    // which sets it apart from a locked one.
    if (unlocked && !affordable)
        card->set_style_override("disabled", UITheme::box(colour.darkened(0.8), colour.darkened(0.5), 2, 12, 12));

    auto* row = card->add<HBoxContainer>();
    // The row is anchored to all four edges, so the negative right and bottom offsets pull it
    // inwards: 290 - 16 = 274 wide and 136 - 12 = 124 high. With the picture and one gap taken
    // off, 274 - 78 - 8 = 188 remain for the text column.
    row->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    row->offset[0] = 8;
    row->offset[1] = 6;
    row->offset[2] = -8;
    row->offset[3] = -6;
    row->set_separation(8);
    TowerIcon* picture = UITheme::add_to(*row, TowerIcon::make(&kind, PICTURE));
    picture->size_flags_v = SIZE_SHRINK_CENTER;
    picture->set_dimmed(!unlocked || !affordable);

    auto* column = row->add<VBoxContainer>();
    column->size_flags_h = SIZE_EXPAND_FILL;
    column->alignment = BoxAlign::Center;
    column->set_separation(1);
    Label* title =
        UITheme::add_to(*column, UITheme::make_heading(kind.display_name, 19,
                                                       unlocked ? UITheme::WHITE : UITheme::TEXT_DIM, HAlign::Left));
    title->clip_text = true;
    title->text_overrun = OverrunBehavior::TrimEllipsis;
    if (unlocked) {
        auto* price_row = column->add<HBoxContainer>();
        price_row->set_separation(4);
        UITheme::add_to(*price_row, Icon::make("gold", 18))->size_flags_v = SIZE_SHRINK_CENTER;
        UITheme::add_to(*price_row, UITheme::make_heading(std::to_string(price), 17,
                                                          affordable ? gold_colour() : UITheme::ACCENT.lightened(0.2),
                                                          HAlign::Left));
        UITheme::add_to(*column, UITheme::make_label(_tower_stats_line(kind), 15, UITheme::TEXT));
        Label* traits = UITheme::add_to(*column, UITheme::make_note(_tower_traits(kind), 14, colour.lightened(0.45)));
        traits->custom_minimum_size.x = 150;
    } else {
        const TechData* tech = ItemDB::tech(kind.required_tech);
        // A research the catalogue lacks is named by its id rather than left out.
        const std::string needed = tech ? tech->display_name : kind.required_tech;
        Label* locked = UITheme::add_to(
            *column, UITheme::make_note(Loc::tf("Khoá. Cần nghiên cứu:\n%s", needed), 15, UITheme::TEXT_DIM));
        locked->custom_minimum_size.x = 150;
    }

    if (unlocked && b) {
        std::vector<SynergyMatch> found = b->synergies_for(slot, kind.id);
        // One match shows its bare name; more show the first name and the number of the rest, so
        // three matches read "+2". An empty list or a first match without a rule gives no tag.
        if (!found.empty() && found.front().rule) {
            const std::string first = Loc::t(found.front().rule->name);
            const std::string tag =
                "✦ " + (found.size() == 1 ? first : fmt("%s +%d", first, static_cast<int64_t>(found.size() - 1)));
            Label* l = UITheme::add_to(*card, UITheme::make_heading(tag, 14, SYNERGY, HAlign::Left));
            l->set_outline(4, {0.02, 0.06, 0.05, 0.9});
            // With all anchors at 0 the offsets count from the top left corner of the card: the
            // tag spans x 8 to 282 and y 112 to 132, over the row and not part of its layout.
            for (double& a : l->anchor)
                a = 0;
            l->offset[0] = 8;
            l->offset[1] = CARD.y - 24;
            l->offset[2] = CARD.x - 8;
            l->offset[3] = CARD.y - 4;
        }
    }
    // Must come after the last widget is added, since it only reaches those already in the tree. A
    // label added later could catch the pointer over its area and keep the press from the card.
    let_through(card.get());

    // The press comes long after this function returns, so the handler holds handles that it tests
    // before use, and its own copy of the id instead of a reference to kind.
    Handle<BattleHud> self(this);
    Handle<ModalPopup> menu(&popup);
    const std::string id = kind.id;
    card->pressed.connect(card.get(), [self, menu, slot, id] {
        if (ModalPopup* p = menu.get())
            p->close();
        // The battle is asked for again at the press, not captured from above, so a HUD that has
        // lost its battle by then does nothing.
        if (BattleHud* h = self.get(); h && h->battle())
            h->battle()->try_build_tower(slot, id);
    });
    return card;
}
