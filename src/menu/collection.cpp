#include "menu/collection.h"

#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/bar.h"
#include "ui/ui_theme.h"

std::unique_ptr<VBoxContainer> Collection::_summary(std::string text, double ratio, const Color& colour) {
    auto column = std::make_unique<VBoxContainer>();
    column->set_separation(6);
    UITheme::add_to(*column, UITheme::make_heading(std::move(text), 22, colour));
    Bar* bar = UITheme::add_to(*column, Bar::make(ratio, colour));
    bar->custom_minimum_size.y = 14;
    return column;
}

void Collection::_restyle_cosmetic(CosmeticCard& card) {
    const bool is_default = card.item_id.empty();
    const bool have_profile = Profile::get() != nullptr;
    const bool owned = is_default || (have_profile && LiveOps::owns(card.item_id));
    const bool selected =
        have_profile && (is_default ? LiveOps::equipped(card.kind).empty() : LiveOps::is_equipped(card.item_id));
    const Color border = selected ? GOLD : (owned ? GOLD.with_alpha(0.35) : Color{0.25, 0.22, 0.24});
    const StyleBox box = UITheme::box(selected ? Color{0.1, 0.07, 0.08, 0.96} : Color{0.07, 0.05, 0.06, 0.94}, border,
                                      selected ? 3 : 2, 14, 8);
    for (const char* look : {"normal", "hover", "pressed", "focus"})
        card.set_style_override(look, box);
    Label* state = card.state_label.get();
    if (!state)
        return;
    if (selected)
        state->text = Loc::t(is_default ? "✓ Đang dùng" : "✓ Đang dùng (chạm để gỡ)");
    else
        state->text = Loc::t(owned ? "Chạm để chọn" : "🔒 Mua ở Cửa Hàng");
    state->set_font_color(selected ? UITheme::GOOD : UITheme::TEXT_DIM);
}

std::string Collection::_title() const {
    return Loc::t("Bộ Sưu Tập");
}
