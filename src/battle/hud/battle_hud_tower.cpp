// BattleHud, the tower menu: a built tower's level and evolution, its numbers now, at the next step and at their
// best, its synergies, and every action on it (upgrade to any higher level, evolve, target mode, sell).

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/field/map_view.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "towers/tower.h"
#include "ui/bar.h"
#include "ui/icon.h"
#include "ui/modal_popup.h"
#include "ui/tower_icon.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color STAR_GOLD{1.0, 0.82, 0.3, 1};
constexpr Color LEVEL_PLAIN{1.0, 0.82, 0.4, 1};
constexpr Color LEVEL_EVOLVED{0.85, 0.6, 1.0, 1};
constexpr Color GAIN_BAR{0.45, 0.95, 0.55, 0.45};
constexpr Color NEXT_VALUE = Color::hex(0x7ff09a);
constexpr Color EVOLVE_TINT{0.75, 0.45, 1.0, 1};
constexpr Color EVOLVE_TEXT{0.85, 0.65, 1.0, 1};
constexpr Color SYNERGY{0.55, 1.0, 0.8, 1};
constexpr Color AMOUNT{1.0, 0.9, 0.6, 1};
// The width is the full scale of a stat bar: the best value fills all 250 units, and the other
// values are drawn in proportion.
constexpr Vec2 BAR_BOX{250, 22};
constexpr double ACTION_H = 62;

// One row of the numbers: its key in stats_at, label, form and factor, and which kinds show it.
struct StatRow {
    std::string_view key;
    std::string_view label;
    std::string_view form;
    double factor;
    // Decimal forms take the value as a real; the others rounded.
    bool real;
    // A plain function pointer is enough because the table's lambdas capture nothing; they judge a
    // row from the tower kind alone.
    bool (*shown)(const TowerData&);
};

// Table order is display order. An aura tower shows the aura row alone, since every other test
// excludes it. In each row the form must agree with the real flag: %f forms receive a double, %d
// forms a 64-bit integer. A factor of 100 turns a stored fraction into a percentage.
const StatRow STAT_ROWS[] = {
    {"aura", "Hào quang", "+%d%%", 100, false, [](const TowerData& k) { return k.is_aura(); }},
    {"damage", "Sát thương", "%.0f", 1, true, [](const TowerData& k) { return !k.is_aura(); }},
    {"rate", "Tốc độ bắn", "%.2f/s", 1, true, [](const TowerData& k) { return !k.is_aura(); }},
    {"range", "Tầm bắn", "%.0f", 1, true, [](const TowerData& k) { return !k.is_aura(); }},
    {"splash", "Vùng nổ", "%.0f", 1, true, [](const TowerData& k) { return !k.is_aura() && k.splash_radius > 0; }},
    {"chain", "Số quái nảy", "%d", 1, false, [](const TowerData& k) { return !k.is_aura() && k.chain_count > 0; }},
    {"burn", "Thiêu đốt", "%.0f/s", 1, true, [](const TowerData& k) { return !k.is_aura() && k.burn_dps > 0; }},
    {"slow", "Làm chậm", "%d%%", 100, false, [](const TowerData& k) { return !k.is_aura() && k.slow_percent > 0; }},
};

// Integer forms are rounded, not cut off: 0.29 times 100 comes out just below 29 in floating
// point, and truncation would show 28%. Real forms leave the rounding to the format.
std::string shown_value(const StatRow& row, double value) {
    const double v = value * row.factor;
    return row.real ? fmt(row.form, v) : fmt(row.form, static_cast<int64_t>(std::llround(v)));
}

// A count of zero or less gives an empty string. The leading star also matters to
// _two_line_button, which styles such a heading differently.
std::string stars(int n) {
    std::string out;
    for (int i = 0; i < n; i++)
        out += "★";
    return out;
}

} // namespace

// Returns running totals, not single steps: entry i is the full price from the current level to
// level + 1 + i. If the next two steps cost 50 and 80, the list starts 50, 130. At the top level
// it is empty, and a level below 1 is priced as 1.
std::vector<int64_t> BattleHud::_upgrade_prices(const TowerData& kind, int level) {
    std::vector<int64_t> out;
    int64_t sum = 0;
    for (int l = std::max(1, level); l < GameState::MAX_TOWER_LEVEL; l++) {
        sum += GameState::tower_upgrade_cost(kind, l);
        out.push_back(sum);
    }
    return out;
}

// Builds a button with a text line above an amount and its currency icon. The button's own text
// stays empty and the two lines are child controls. The caller receives ownership and still has to
// connect pressed.
std::unique_ptr<FantasyButton> BattleHud::_two_line_button(const std::string& top, const std::string& amount,
                                                           std::string_view currency, FantasyButton::Kind kind,
                                                           bool enabled, double height, Color tint) {
    auto b = FantasyButton::make("", height, kind, false, 20);
    b->set_tint_color(tint);
    b->disabled = !enabled;
    UITheme::_press_anim(*b, UITheme::PRESS_SCALE);
    FantasyButton* raw = b.get();
    // The pivot depends on the size, which layout may change, so it is centred again on each
    // resize; otherwise the press animation would scale around an old point. The signal is the
    // button's own, so raw is valid whenever it fires.
    b->resized.connect(raw, [raw] { raw->center_pivot(); });

    // Heights under 70 get smaller fonts and a smaller icon. The sell button, at 62, falls under
    // this; the evolve button, at 80, does not.
    const bool small = height < 70;
    auto* column = b->add<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    column->alignment = BoxAlign::Center;
    column->set_separation(0);
    // The column covers the whole button, so it has to ignore the mouse for presses to reach the
    // button beneath.
    column->mouse_filter = MouseFilter::Ignore;
    // rfind with start 0 can match only at the beginning, which makes this a starts-with test.
    // Upgrade buttons pass stars as their top line and so get the larger gold heading.
    const bool starred = top.rfind("★", 0) == 0;
    Label* t =
        UITheme::add_to(*column, starred ? UITheme::make_heading(top, 24, STAR_GOLD, HAlign::Center)
                                         : UITheme::make_heading(top, small ? 17 : 18, UITheme::WHITE, HAlign::Center));
    // A long line, such as a translated evolution name, is cut with an ellipsis instead of
    // widening the button.
    t->clip_text = true;
    t->text_overrun = OverrunBehavior::TrimEllipsis;
    auto* line = column->add<HBoxContainer>();
    line->alignment = BoxAlign::Center;
    line->set_separation(4);
    line->mouse_filter = MouseFilter::Ignore;
    UITheme::add_to(*line,
                    UITheme::make_heading(amount, small ? 18 : 20, enabled ? AMOUNT : UITheme::TEXT_DIM, HAlign::Left))
        ->size_flags_v = SIZE_SHRINK_CENTER;
    UITheme::add_to(*line, Icon::make(std::string(currency), small ? 20 : 22))->size_flags_v = SIZE_SHRINK_CENTER;
    return b;
}

void BattleHud::show_tower_menu(int slot) {
    Battle* b = battle();
    Tower* tower = b ? b->tower_at(slot) : nullptr;
    // A tower whose kind is unknown has nothing to show.
    if (!tower || !tower->data)
        return;
    const TowerData& kind = *tower->data;
    const GameState* gs = GameState::get();
    const int max_level = GameState::MAX_TOWER_LEVEL;
    // The clamped level is used for the stars, the stats and the prices, so a stored level outside
    // the range cannot upset the loops below.
    const int level = std::clamp(tower->level, 1, max_level);
    // May be null for a kind without an evolution. The evolution name, the best stats and the
    // evolve branch each test it.
    const EvolveRow* evo = Tower::evolve_row(kind.id);

    auto popup = ModalPopup::create(kind.display_name, "");
    popup->set_header_icon(TowerIcon::make(&kind, 72, level));

    // Filled stars for the levels reached, hollow ones up to the maximum. With a maximum of 5,
    // level 2 would read "★★☆☆☆".
    std::string level_text = stars(level);
    for (int i = level; i < max_level; i++)
        level_text += "☆";
    if (tower->evolved && evo)
        level_text += "   " + Loc::tf("Đã tiến hoá: %s", Loc::t(evo->name));
    popup->add_content(
        UITheme::make_heading(level_text, 22, tower->evolved ? LEVEL_EVOLVED : LEVEL_PLAIN, HAlign::Center));
    if (!kind.description.empty()) {
        Label* desc =
            static_cast<Label*>(popup->add_content(UITheme::make_note(kind.description, 18, UITheme::TEXT_DIM)));
        desc->custom_minimum_size.x = 580;
    }

    // The numbers now, at the next step (a level, or the evolution at the top level) and at their best.
    const bool can_evolve = b->can_evolve(slot);
    const Json now = tower->stats_at(level, tower->evolved);
    // Stays empty when there is no step to take: at the top level with the evolution already done,
    // absent or not available. The rows then show the current value without an arrow or a gain
    // bar.
    std::optional<Json> next;
    if (level < max_level)
        next = tower->stats_at(level + 1, false);
    else if (can_evolve)
        next = tower->stats_at(level, true);
    // The best is the top level, evolved only if the kind has an evolution. It is the common scale
    // for both bars of a row.
    const Json best = tower->stats_at(max_level, evo != nullptr);
    const Color bar_colour = kind.placeholder_color.lightened(0.25);

    auto grid = std::make_unique<GridContainer>();
    // Each row shown must add exactly three children, namely label, bar and value, or all the
    // cells after it shift.
    grid->columns = 3;
    grid->set_h_separation(12);
    grid->set_v_separation(6);
    grid->mouse_filter = MouseFilter::Ignore;
    for (const StatRow& row : STAT_ROWS) {
        if (!row.shown(kind))
            continue;
        const double v_now = json::get_number(now, row.key, 0);
        // The floor of 0.001 keeps the bar ratios from dividing by zero when the best value is 0
        // or missing.
        const double v_best = std::max(0.001, json::get_number(best, row.key, 0));
        const std::optional<double> v_next =
            next ? std::optional<double>(json::get_number(*next, row.key, 0)) : std::nullopt;
        UITheme::add_to(*grid, UITheme::make_label(Loc::t(row.label), 18, UITheme::TEXT))->size_flags_v =
            SIZE_SHRINK_CENTER;

        auto box = std::make_unique<Control>("StatBar");
        box->custom_minimum_size = BAR_BOX;
        box->mouse_filter = MouseFilter::Ignore;
        box->size_flags_v = SIZE_SHRINK_CENTER;
        // Places a bar by fixed offsets from the top left corner, which is why all four anchors go
        // to 0. The offsets run left, top, right, bottom: with a height of 22 the bar spans 5 to
        // 17. The ratio is clamped, so a value above the best cannot overflow the box.
        auto inset = [](Control* c, double ratio) {
            for (double& a : c->anchor)
                a = 0;
            c->offset[0] = 0;
            c->offset[1] = 5;
            c->offset[2] = BAR_BOX.x * std::clamp(ratio, 0.0, 1.0) + 0.0;
            c->offset[3] = BAR_BOX.y - 5;
        };
        // The gain bar sits beneath the current one; both are measured against the best.
        if (v_next && *v_next > v_now) {
            // With 20 now, 30 next and 60 at best, this bar is 125 wide and the current one about
            // 83, so the part that sticks out is the gain. It must be added first to lie beneath.
            Bar* gain = UITheme::add_to(*box, Bar::make(1, GAIN_BAR));
            gain->name = "GainBar";
            inset(gain, *v_next / v_best);
        }
        Bar* current = UITheme::add_to(*box, Bar::make(1, bar_colour));
        current->name = "NowBar";
        inset(current, v_now / v_best);
        grid->add_child(std::move(box));

        auto value = std::make_unique<HBoxContainer>();
        value->set_separation(0);
        value->mouse_filter = MouseFilter::Ignore;
        value->size_flags_v = SIZE_SHRINK_CENTER;
        UITheme::add_to(*value, UITheme::make_heading(shown_value(row, v_now), 17, UITheme::WHITE, HAlign::Left));
        // The arrow appears for a change in either direction, while the gain bar needs an
        // increase. The threshold applies to the raw value, before the row's factor, and hides
        // differences that are only floating point noise.
        if (v_next && std::abs(*v_next - v_now) > 0.001)
            UITheme::add_to(*value,
                            UITheme::make_heading("  → " + shown_value(row, *v_next), 17, NEXT_VALUE, HAlign::Left));
        grid->add_child(std::move(value));
    }
    popup->add_content(std::move(grid));

    for (const SynergyMatch& m : b->synergies_for(slot, kind.id)) {
        // A match may come without a rule, and then there is no name or description to print.
        if (!m.rule)
            continue;
        Label* l = static_cast<Label*>(popup->add_content(UITheme::make_note(
            "✦ " + Loc::tf("Cộng hưởng: %s (%s)", Loc::t(m.rule->name), Loc::t(m.rule->desc)), 17, SYNERGY)));
        l->custom_minimum_size.x = 580;
    }

    // The action area, priced with the gold as the menu opens.
    const int64_t gold = gs ? gs->get_res("gold") : 0;
    Handle<BattleHud> self(this);
    // Taken before the popup is moved into _open_popup. All the action buttons share close_menu,
    // which does nothing if the menu has already gone.
    Handle<ModalPopup> menu(popup.get());
    auto close_menu = [menu] {
        if (ModalPopup* p = menu.get())
            p->close();
    };
    // One of three action areas follows: upgrades below the top level, the evolution when it is
    // available at the top, or a line saying that the maximum is reached.
    if (level < max_level) {
        auto row = std::make_unique<HBoxContainer>();
        row->set_separation(10);
        const std::vector<int64_t> prices = _upgrade_prices(kind, level);
        for (size_t i = 0; i < prices.size(); i++) {
            // Button i leads to level + 1 + i and carries the running total for it. From level 2,
            // the second button (i = 1) goes to level 4 and shows the price of both steps
            // together.
            const int target = level + 1 + static_cast<int>(i);
            // The next level stands out with its own style, and each button is enabled by its own
            // total. With 100 gold and totals of 50 and 130, only the first can be pressed.
            auto btn =
                _two_line_button(stars(target), std::to_string(prices[i]), "gold",
                                 i == 0 ? FantasyButton::Kind::GOOD : FantasyButton::Kind::EMBER, gold >= prices[i]);
            btn->name = fmt("Upgrade%d", target);
            btn->pressed.connect(btn.get(), [self, slot, target, close_menu] {
                if (BattleHud* h = self.get(); h && h->battle()) {
                    Battle* bb = h->battle();
                    // One step at a time while the tower stands below the target and the last step was paid.
                    for (bool ok = true; ok;) {
                        // The tower is looked up again on every round and its level compared with
                        // the target, so a tower that has gone, or one already high enough, costs
                        // nothing more. If a step is refused the loop ends, and the steps paid
                        // before it stay.
                        Tower* t = bb->tower_at(slot);
                        ok = t && t->level < target && bb->try_upgrade_tower(slot);
                    }
                }
                close_menu();
            });
            row->add_child(std::move(btn));
        }
        popup->add_content(std::move(row));
    } else if (can_evolve && evo) {
        // This cost serves the label and the enabled state. The press passes only the slot, so the
        // battle handles the payment itself.
        const int64_t cost = b->evolve_cost(slot);
        auto btn = _two_line_button(Loc::tf("Tiến hoá thành %s", Loc::t(evo->name)), std::to_string(cost), "gold",
                                    FantasyButton::Kind::TINT, gold >= cost, 80, EVOLVE_TINT);
        btn->name = "Evolve";
        btn->pressed.connect(btn.get(), [self, slot, close_menu] {
            if (BattleHud* h = self.get(); h && h->battle())
                h->battle()->try_evolve_tower(slot);
            // The menu closes whether or not the evolution went through, because its numbers
            // describe the tower as it was on opening.
            close_menu();
        });
        popup->add_content(std::move(btn));
        Label* d = static_cast<Label*>(popup->add_content(UITheme::make_note(Loc::t(evo->desc), 17, EVOLVE_TEXT)));
        d->horizontal_alignment = HAlign::Center;
    } else {
        // Reached at the top level both by evolved towers and by those with no evolution on offer.
        popup->add_content(UITheme::make_heading(Loc::t("Đã đạt cấp tối đa"), 20, LEVEL_PLAIN, HAlign::Center));
    }

    auto last = std::make_unique<HBoxContainer>();
    last->set_separation(10);
    // Aura towers get no target modes, so their last row holds the sell button alone.
    if (!kind.is_aura()) {
        for (std::string_view mode : Tower::TARGET_MODES) {
            // The mode's own key is the fallback label, used when TARGET_NAMES has no entry for
            // it.
            std::string_view label = mode;
            for (const auto& [m, name] : Tower::TARGET_NAMES)
                if (m == mode)
                    label = name;
            // Exactly the mode that equals the tower's present one gets the filled mark and the
            // primary style. Pressing it again sets the same mode and closes the menu.
            const bool current = tower->target_mode == mode;
            auto btn =
                FantasyButton::make((current ? "◉ " : "○ ") + Loc::t(label), ACTION_H,
                                    current ? FantasyButton::Kind::PRIMARY : FantasyButton::Kind::NORMAL, false, 18);
            btn->name = fmt("Target_%s", mode);
            UITheme::_press_anim(*btn, UITheme::PRESS_SCALE);
            FantasyButton* raw = btn.get();
            btn->resized.connect(raw, [raw] { raw->center_pivot(); });
            // The callback outlives this loop, so it gets its own string instead of a view.
            const std::string m(mode);
            btn->pressed.connect(raw, [self, slot, m, close_menu] {
                if (BattleHud* h = self.get(); h && h->battle())
                    h->battle()->set_target_mode(slot, m);
                close_menu();
            });
            last->add_child(std::move(btn));
        }
    }
    // Selling is enabled in every state of the tower. The amount shown is the value on opening;
    // the press passes only the slot.
    auto sell = _two_line_button(Loc::t("Bán"), fmt("+%d", b->sell_value(slot)), "gold", FantasyButton::Kind::DANGER,
                                 true, ACTION_H);
    sell->name = "Sell";
    sell->pressed.connect(sell.get(), [self, slot, close_menu] {
        if (BattleHud* h = self.get(); h && h->battle())
            h->battle()->sell_tower(slot);
        close_menu();
    });
    last->add_child(std::move(sell));
    popup->add_content(std::move(last));

    // The preview circle uses the aura's radius for support towers and the tower's current attack
    // range for the rest.
    const double radius = kind.is_aura() ? kind.aura_radius : tower->attack_range();
    // Slot and preview travel with the popup, so the HUD knows which tower the menu belongs to and
    // what range to show. The popup is moved here; the callbacks above reach it through their
    // handle.
    _open_popup(std::move(popup), slot, RangePreview{tower->position, radius});
}
