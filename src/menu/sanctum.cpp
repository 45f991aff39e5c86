/*
 * Builds one card per upgrade from the profile and sells the next level when a card is pressed.
 * _build puts the intro into the header and hands over to _refresh, which drops the old cards and
 * makes new ones through _card. A card is a snapshot: level, price and affordability are read once
 * while it is built, and the price travels in the press handler to _buy, which compares it with
 * the profile's current price before it charges. Code that changes medals or levels therefore has
 * to call _refresh for the cards to match again.
 */
#include "menu/sanctum.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/profile_commit.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/icon.h"
#include "ui/medal_icon.h"
#include "ui/red_dot.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color GOLD{1.0, 0.78, 0.35};
constexpr Color IDLE_BORDER{0.4, 0.34, 0.45};
constexpr Color PRICE{1.0, 0.86, 0.45};

void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

} // namespace

// ---- the halo -------------------------------------------------------------------------------------------------

Sanctum::IconHalo::IconHalo() {
    name = "IconHalo";
    custom_minimum_size = {W, H};
    mouse_filter = MouseFilter::Ignore;
}

// The clock runs for an unlit halo too, but only a lit one asks for redraws, because the unlit
// drawing does not depend on the time.
void Sanctum::IconHalo::update(double dt) {
    _time += dt;
    if (lit && UITheme::anim_due(*this))
        redraw();
}

void Sanctum::IconHalo::draw(Canvas& canvas) {
    const Vec2 c = size() * 0.5;
    // A lit glow swings between 0.23 and 0.47 alpha, one breath taking 2π / 2.5, about 2.5
    // seconds.
    const double glow = lit ? 0.35 + 0.12 * std::sin(2.5 * _time) : 0.1;
    // The texture is larger than the halo's 70 by 64 minimum, so at that size the light spills 25
    // past each side and 18 past the top and bottom.
    canvas.draw_texture_rect(Art::glow_texture(), {c - Vec2(60, 50), {120, 100}}, Color{1.0, 0.75, 0.3, glow});
    canvas.draw_arc(c, 30, 0, 2 * M_PI, 40, Color{1.0, 0.8, 0.4, lit ? 0.45 : 0.15}, 2, true);
    Visual::draw(canvas);
}

// ---- the page -------------------------------------------------------------------------------------------------

Sanctum::Sanctum() {
    name = "Sanctum";
}

std::string Sanctum::_title() const {
    return Loc::t("Thánh Điện");
}

void Sanctum::_build() {
    Label* intro = UITheme::add_to(
        *header, UITheme::make_label(Loc::t("Huân Chương nhận được khi giành sao mới, chinh phục chiến dịch, hoàn "
                                            "thành thử thách và thành tựu. Các cấp mở rộng cuối mỗi nâng cấp chỉ "
                                            "tăng một nửa hiệu ứng."),
                                     17, UITheme::TEXT_DIM, HAlign::Center));
    intro->autowrap = AutowrapMode::Word;
    _refresh();
}

void Sanctum::_refresh() {
    clear_content();
    if (!content)
        return;
    // Room above the first row for the attention dots on the cards' corners.
    content->add<Control>()->custom_minimum_size = {0, 6};
    auto* grid = content->add<GridContainer>();
    grid->name = "Upgrades";
    grid->columns = 2;
    grid->set_h_separation(12);
    grid->set_v_separation(12);
    grid->size_flags_h = SIZE_EXPAND_FILL;
    for (std::string_view id : Profile::UPGRADE_ORDER)
        grid->add_child(_card(std::string(id)));
}

// Finds a card by the node name _card gives it, so the "Upgrade_" prefix has to stay the same in
// both places. The spacer above the grid fails the cast and is passed over.
Button* Sanctum::card_of(std::string_view id) const {
    if (!content)
        return nullptr;
    for (size_t i = 0; i < content->child_count(); i++) {
        auto* grid = dynamic_cast<GridContainer*>(content->child(i));
        // A grid on its way out can still be among the children after a refresh; its cards show
        // old prices and must not be returned.
        if (!grid || grid->is_queued_for_free())
            continue;
        for (size_t k = 0; k < grid->child_count(); k++)
            if (auto* b = dynamic_cast<Button*>(grid->child(k)); b && b->name == "Upgrade_" + std::string(id))
                return b;
    }
    return nullptr;
}

// The medals may equal the price exactly. A maxed upgrade is ruled out before its cost is asked
// for, and without a profile nothing is affordable.
bool Sanctum::affordable(std::string_view id) {
    const Profile* profile = Profile::get();
    return profile && !profile->upgrade_maxed(id) && profile->medals() >= profile->upgrade_cost(id);
}

// The level picks the fill, and the border goes by maxed first, then can_buy. Level 3 of an
// unfinished upgrade with enough medals gives the warm fill, a slightly darkened gold border 3
// wide with 5 at the bottom, and a gold glow.
StyleBox Sanctum::card_box(int level, bool maxed, bool can_buy, bool lit_fill) {
    Color bg = level > 0 ? Color{0.2, 0.14, 0.06, 0.96} : Color{0.09, 0.07, 0.11, 0.96};
    if (lit_fill)
        bg = bg.lightened(0.08);
    const Color border = maxed ? GOLD : (can_buy ? GOLD.darkened(0.15) : IDLE_BORDER);
    const bool strong = maxed || can_buy;
    StyleBox s = UITheme::box(bg, border, strong ? 3 : 2, 14, 12);
    s.set_border(Side::Bottom, strong ? 5 : 4);
    if (can_buy) {
        s.shadow_color = GOLD.with_alpha(0.28);
        s.shadow_size = 8;
        s.shadow_offset = {0, 0};
    }
    return s;
}

std::unique_ptr<Button> Sanctum::_card(const std::string& id) {
    const Profile* profile = Profile::get();
    const UpgradeRow* row = Profile::upgrade_row(id);
    const int level = profile ? profile->upgrade_level(id) : 0;
    // Without a profile the card counts as maxed: it shows the top-level heading instead of a
    // price and, since affordable is false as well, stays disabled.
    const bool maxed = !profile || profile->upgrade_maxed(id);
    const bool can_buy = affordable(id);
    const int64_t price = profile ? profile->upgrade_cost(id) : 0;

    std::unique_ptr<Button> card = UITheme::make_button("", CARD_HEIGHT, UITheme::NONE, true);
    card->name = "Upgrade_" + id;
    card->size_flags_h = SIZE_EXPAND_FILL;
    const StyleBox box = card_box(level, maxed, can_buy);
    // The disabled look is the same box as the normal one, so a card that cannot be bought keeps
    // the colours card_box chose for its state.
    for (const char* look : {"normal", "disabled", "focus"})
        card->set_style_override(look, box);
    for (const char* look : {"hover", "pressed"})
        card->set_style_override(look, card_box(level, maxed, can_buy, true));
    card->disabled = !can_buy;
    // The check holds its own copy of id, because the reference passed in points to a temporary
    // string in _refresh.
    if (can_buy)
        RedDot::watch(
            card.get(), [id] { return affordable(id); }, this);

    auto* column = card->add<VBoxContainer>();
    column->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    column->offset[0] = 10;
    column->offset[1] = 10;
    column->offset[2] = -10;
    column->offset[3] = -12;
    column->alignment = BoxAlign::Center;
    column->set_separation(6);
    column->mouse_filter = MouseFilter::Ignore;

    auto* halo = column->add<IconHalo>();
    halo->lit = level > 0;
    halo->size_flags_h = SIZE_SHRINK_CENTER;
    std::unique_ptr<Icon> icon = Icon::make(row ? std::string(row->icon) : "gold", IconHalo::ICON);
    icon->mouse_filter = MouseFilter::Ignore;
    // Centres the icon in the halo: (70 - 50) / 2 = 10 from the left and (64 - 50) / 2 = 7 from
    // the top, so it covers 10 to 60 across and 7 to 57 down.
    icon->offset[0] = (IconHalo::W - IconHalo::ICON) / 2;
    icon->offset[1] = (IconHalo::H - IconHalo::ICON) / 2;
    icon->offset[2] = icon->offset[0] + IconHalo::ICON;
    icon->offset[3] = icon->offset[1] + IconHalo::ICON;
    halo->add_child(std::move(icon));

    Label* title = UITheme::add_to(*column, UITheme::make_heading(row ? Loc::t(row->name) : id, 22, UITheme::WHITE));
    title->name = "Name";
    title->autowrap = AutowrapMode::Word;
    // Never shows less than one level's worth: with a value of 0 and per_level 5 the text says 5,
    // which tells the player what the first level brings.
    const int64_t shown = std::max<int64_t>(profile ? profile->upgrade_value(id) : 0, row ? row->per_level : 0);
    Label* effect =
        UITheme::add_to(*column, UITheme::make_label(row ? Loc::tf(row->desc, shown) : "", 17,
                                                     level > 0 ? UITheme::GOOD : UITheme::TEXT_DIM, HAlign::Center));
    effect->name = "Effect";
    effect->autowrap = AutowrapMode::Word;
    std::unique_ptr<HBoxContainer> pips = level_pips(level, row ? row->max_level : 0, GOLD);
    pips->name = "Pips";
    pips->alignment = BoxAlign::Center;
    column->add_child(std::move(pips));

    auto* price_row = column->add<HBoxContainer>();
    price_row->name = "Price";
    price_row->alignment = BoxAlign::Center;
    price_row->set_separation(6);
    price_row->mouse_filter = MouseFilter::Ignore;
    if (maxed) {
        UITheme::add_to(*price_row, UITheme::make_heading(Loc::t("TỐI ĐA"), 22, UITheme::GOOD));
    } else {
        Label* digits = UITheme::add_to(
            *price_row, UITheme::make_heading(std::to_string(price), 22,
                                              can_buy ? PRICE : UITheme::ACCENT.lightened(0.35), HAlign::Left));
        digits->size_flags_v = SIZE_SHRINK_CENTER;
        std::unique_ptr<MedalIcon> medal = MedalIcon::make(28);
        medal->size_flags_v = SIZE_SHRINK_CENTER;
        price_row->add_child(std::move(medal));
    }

    Handle<Sanctum> self(this);
    // The price is captured by value, so _buy receives the figure the player saw and not the one
    // current at the press.
    card->pressed.connect(card.get(), [self, id, price] {
        if (Sanctum* page = self.get())
            page->_buy(id, price);
    });
    return card;
}

void Sanctum::_buy(const std::string& id, int64_t shown_price) {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    // This also stops a second call that still carries the old price after a purchase, whenever
    // the next level costs a different amount.
    if (profile->upgrade_cost(id) != shown_price) {
        // The player agreed to the price on the card; a new one is shown instead of charged.
        if (Toast* toast = Toast::get())
            toast->show_message(Loc::t("Giá đã thay đổi"));
        _refresh();
        return;
    }
    // If the purchase does not go through, the cards stay as they are and no sound plays.
    if (!ProfileCommit::run([profile, &id] { return profile->buy_upgrade(id); }))
        return;
    play("upgrade");
    // Achievements come before the save so that what they change is saved along with the purchase,
    // and the rebuild comes last so that the cards read the final medals.
    profile->check_achievements();
    profile->save();
    _refresh();
}
