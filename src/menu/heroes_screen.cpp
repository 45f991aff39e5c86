/*
 * Turns the profile's state into a column of hero cards, where a hero's level decides what its
 * card offers: level 0 is locked, and at Heroes::MAX_LEVEL there is nothing left to buy. _refresh
 * discards the content and builds the cards and the tactic panel anew, so no card is updated in
 * place. The builders only read the profile. Buttons carry the hero id, and for a purchase the
 * prices they displayed, back to _pick and _upgrade through a page handle. Those two change the
 * profile inside ProfileCommit::run and go on to _refresh only if it returns true; changed prices
 * also lead to a rebuild, without a purchase.
 */
#include "menu/heroes_screen.h"

#include <cmath>

#include "art/art.h"
#include "data/buff_cards.h"
#include "data/heroes.h"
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
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/red_dot.h"
#include "ui/toast.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color LEVEL_GOLD{1.0, 0.82, 0.4};
constexpr Color RARE_GOLD{1.0, 0.8, 0.4};
constexpr Color COST_TINT{0.72, 0.5, 0.2};
constexpr Color LOCKED_BORDER{0.26, 0.23, 0.3};

// Without a sound service the call does nothing, so callers need no check of their own.
void play(std::string_view sound) {
    if (Sfx* sfx = Sfx::get())
        sfx->play(sound);
}

// Brings v into the range from 0 up to span. std::fmod keeps the sign of v, so -5 with a span of
// 100 gives -5, and adding the span makes it 95; 205 gives 5. A span of 0, as for a panel with no
// size yet, returns 0 because fmod by zero would yield NaN.
double wrap(double v, double span) {
    if (span <= 0)
        return 0;
    const double r = std::fmod(v, span);
    return r < 0 ? r + span : r;
}

} // namespace

// ---- the card's panel -----------------------------------------------------------------------------------------

void HeroesScreen::HeroCardBg::update(double dt) {
    // Time runs on for a locked card too, but such a card asks for no redraw since draw paints no
    // animation for it. For the others anim_due decides when the next frame is worth drawing.
    _time += dt;
    if (!locked && UITheme::anim_due(*this))
        redraw();
}

void HeroesScreen::HeroCardBg::draw(Canvas& canvas) {
    // The panel is painted first so that the glow and the motes lie on top of its background.
    PanelContainer::draw(canvas);
    if (locked)
        return;
    // The portrait's middle on both axes, seen from the card's corner: 16 + 132 / 2 = 82. The
    // glow's rectangle therefore runs from (-68, -38) to (232, 202), reaching past the card's top
    // left corner.
    const double centre = CARD_MARGIN + PORTRAIT / 2;
    canvas.draw_texture_rect(Art::glow_texture(), {{centre - 150, centre - 120}, {300, 240}},
                             accent.with_alpha(selected ? 0.28 : 0.14));
    const Vec2 s = size();
    const Color mote = accent.lightened(0.4).with_alpha(0.3);
    for (int i = 0; i < 8; i++) {
        // Motes start 83 apart and sway 12 to either side. The wrap brings those beyond the edge
        // back in: on a card 500 wide, mote 7 starts from 581 and lands near 81.
        const double x = wrap(83.0 * i + 12 * std::sin(0.7 * _time + i), s.x);
        // Subtracting from the height makes the motes rise, at 14 to 35 units a second so that
        // they drift apart. Mote 2 after 10 seconds on a card 250 high: 10 * 20 + 94 = 294,
        // wrapped to 44, so y is 206. At the top it starts again from the bottom.
        const double y = s.y - wrap(_time * (14 + 3 * i) + 47.0 * i, s.y);
        canvas.draw_circle({x, y}, 1.5, mote);
    }
}

// ---- the page -------------------------------------------------------------------------------------------------

HeroesScreen::HeroesScreen() {
    name = "HeroesScreen";
}

std::string HeroesScreen::_title() const {
    return Loc::t("Anh Hùng");
}

void HeroesScreen::_build() {
    Label* intro = UITheme::add_to(
        *header, UITheme::make_label(
                     Loc::t("Anh hùng đi cùng bạn vào mọi trận. Chạm nút kỹ năng ở góc màn hình khi đã nạp đầy."), 18,
                     UITheme::TEXT_DIM, HAlign::Center));
    intro->autowrap = AutowrapMode::Word;
    // The intro goes into the header, which _refresh does not fill, so it is added once here while
    // the cards below can be rebuilt at will.
    _refresh();
}

void HeroesScreen::_refresh() {
    clear_content();
    if (!content)
        return;
    // The cards follow the fixed order of Heroes::ORDER, whatever the heroes' levels, so a hero
    // keeps its place after an unlock or a pick. The tactic panel comes last.
    for (std::string_view id : Heroes::ORDER)
        content->add_child(_hero_card(std::string(id)));
    content->add_child(_cards_info());
}

HeroesScreen::HeroCardBg* HeroesScreen::card_of(std::string_view id) const {
    if (!content)
        return nullptr;
    // The cast passes over the tactic panel, which is no hero card. A card queued for free can
    // still be among the children after a rebuild and bears the same name as its replacement, so
    // it is skipped to return the live one.
    for (size_t i = 0; i < content->child_count(); i++)
        if (auto* card = dynamic_cast<HeroCardBg*>(content->child(i));
            card && !card->is_queued_for_free() && card->name == "Hero_" + std::string(id))
            return card;
    return nullptr;
}

StyleBox HeroesScreen::card_box(const Color& accent, bool selected, bool locked) {
    // Selection is tested first and would win over locked, though _hero_card never passes both as
    // true. The selected box differs by a full accent border 3 wide instead of 2 and by a shadow
    // in the accent colour.
    if (selected) {
        StyleBox s = UITheme::box({0.09, 0.06, 0.12, 0.97}, accent, 3, 20, CARD_MARGIN);
        s.shadow_color = accent.with_alpha(0.35);
        s.shadow_size = 14;
        return s;
    }
    return UITheme::box({0.065, 0.05, 0.085, 0.95}, locked ? LOCKED_BORDER : accent.darkened(0.45), 2, 20, CARD_MARGIN);
}

std::unique_ptr<PanelContainer> HeroesScreen::_chip(std::string text, const Color& colour) {
    auto chip = std::make_unique<PanelContainer>();
    chip->name = "Chip";
    chip->mouse_filter = MouseFilter::Ignore;
    chip->size_flags_v = SIZE_SHRINK_CENTER;
    StyleBox s = UITheme::box(colour.with_alpha(0.12), colour.with_alpha(0.5), 1, 8, 0);
    s.set_border(Side::Bottom, 1);
    // The box was made with a margin of 0 because its sides differ: 8 left and right, 2 above and
    // 3 below the text.
    s.set_margin(Side::Left, 8);
    s.set_margin(Side::Right, 8);
    s.set_margin(Side::Top, 2);
    s.set_margin(Side::Bottom, 3);
    chip->set_style_override("panel", s);
    Label* l = UITheme::add_to(*chip, UITheme::make_label(std::move(text), 16, colour));
    l->set_font(Art::bold_font());
    return chip;
}

std::unique_ptr<HeroesScreen::HeroCardBg> HeroesScreen::_hero_card(const std::string& id) {
    const Profile* profile = Profile::get();
    // With no profile the level counts as 0, so the page still builds and shows the heroes as
    // locked.
    const int level = profile ? profile->hero_level(id) : 0;
    const bool locked = level <= 0;
    // A locked hero is not marked as selected even if the profile names it as the current one.
    const bool selected = !locked && profile && profile->hero() == id;
    const Color colour = Heroes::color(id);
    const HeroRow* row = Heroes::find(id);

    auto card = std::make_unique<HeroCardBg>();
    // card_of finds cards by this exact name, so the prefix must stay the same in both places.
    card->name = "Hero_" + id;
    card->accent = colour;
    card->selected = selected;
    card->locked = locked;
    card->set_style_override("panel", card_box(colour, selected, locked));
    auto* column = card->add<VBoxContainer>();
    column->set_separation(12);

    // The portrait beside the name, the epithet and the chips.
    auto* top = column->add<HBoxContainer>();
    top->set_separation(16);
    std::unique_ptr<HeroPortrait> portrait = HeroPortrait::make(id, PORTRAIT);
    portrait->locked = locked;
    portrait->size_flags_v = SIZE_SHRINK_CENTER;
    top->add_child(std::move(portrait));
    auto* info = top->add<VBoxContainer>();
    info->size_flags_h = SIZE_EXPAND_FILL;
    info->alignment = BoxAlign::Center;
    info->set_separation(6);
    info->mouse_filter = MouseFilter::Ignore;
    Label* hero_name =
        UITheme::add_to(*info, UITheme::make_title(Heroes::name_of(id), 34,
                                                   locked ? UITheme::TEXT_DIM : colour.lightened(0.15), HAlign::Left));
    hero_name->autowrap = AutowrapMode::Word;
    // An id without a row still gets its card, with an empty epithet here and an empty skill name
    // in _skill_panel.
    Label* epithet = UITheme::add_to(
        *info, UITheme::make_label(row ? Loc::t(row->epithet) : "", 18, UITheme::TEXT_DIM, HAlign::Left));
    epithet->autowrap = AutowrapMode::Word;
    auto* chips = info->add<HBoxContainer>();
    chips->name = "Chips";
    chips->set_separation(8);
    chips->mouse_filter = MouseFilter::Ignore;
    if (locked) {
        chips->add_child(_chip("🔒 " + Loc::t("Chưa mở khoá"), UITheme::TEXT_DIM));
    } else {
        chips->add_child(_chip(Loc::tf("Cấp %d", level), LEVEL_GOLD));
        chips->add_child(level_pips(level, Heroes::MAX_LEVEL, colour));
    }
    if (selected) {
        // On its own row: beside the level and the pips it would not fit a narrow card.
        auto* chosen = info->add<HBoxContainer>();
        chosen->mouse_filter = MouseFilter::Ignore;
        chosen->add_child(_chip(Loc::t("✓ Đang mang theo"), UITheme::GOOD));
    }

    column->add_child(_skill_panel(id, level, colour));
    column->add_child(_buttons(id, level, selected, colour));
    return card;
}

std::unique_ptr<Control> HeroesScreen::_skill_panel(const std::string& id, int level, const Color& colour) {
    const HeroRow* row = Heroes::find(id);
    auto panel = std::make_unique<PanelContainer>();
    panel->name = "Skill";
    panel->mouse_filter = MouseFilter::Ignore;
    StyleBox s = UITheme::box(colour.with_alpha(0.08), colour.with_alpha(0.45), 1, 12, 12);
    s.set_border(Side::Bottom, 1);
    s.set_border(Side::Left, 4);
    panel->set_style_override("panel", s);
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(6);
    column->mouse_filter = MouseFilter::Ignore;

    auto* head = column->add<HBoxContainer>();
    head->set_separation(6);
    head->mouse_filter = MouseFilter::Ignore;
    Label* skill = UITheme::add_to(
        *head, UITheme::make_label("✦ " + (row ? Loc::t(row->skill) : std::string()), 20, UITheme::WHITE));
    skill->set_font(Art::bold_font());
    skill->size_flags_h = SIZE_EXPAND_FILL;
    skill->size_flags_v = SIZE_SHRINK_CENTER;
    std::unique_ptr<Icon> clock = Icon::make("clock", 22);
    clock->size_flags_v = SIZE_SHRINK_CENTER;
    head->add_child(std::move(clock));
    // The cast drops the fraction, so a cooldown of 12.5 is shown as "12s".
    Label* cooldown =
        UITheme::add_to(*head, UITheme::make_label(std::to_string(static_cast<int>(Heroes::cooldown(id))) + "s", 18,
                                                   colour.lightened(0.3)));
    cooldown->set_font(Art::bold_font());
    cooldown->size_flags_v = SIZE_SHRINK_CENTER;

    // A locked hero has level 0, which is raised to 1 here so that the card describes the skill
    // the player would get by unlocking.
    Label* text =
        UITheme::add_to(*column, UITheme::make_label(Heroes::skill_desc(id, std::max(level, 1)), 18, UITheme::TEXT));
    text->name = "SkillText";
    text->autowrap = AutowrapMode::Word;
    // The preview needs a level above the one already described. A level 3 hero shows the text of
    // level 3 and below it that of level 4; a locked hero already shows level 1 above, and one at
    // the top level has no next.
    if (level >= 1 && level < Heroes::MAX_LEVEL) {
        Label* next = UITheme::add_to(
            *column, UITheme::make_label(Loc::tf("Cấp %d: ", level + 1) + Heroes::skill_desc(id, level + 1), 16,
                                         UITheme::GOOD.lerp(UITheme::TEXT_DIM, 0.3)));
        next->name = "NextLevel";
        next->autowrap = AutowrapMode::Word;
    }
    return panel;
}

// The row follows from level and selection: a locked hero gets just the unlock button, an owned
// one that is not selected gets pick and upgrade, and a selected one loses the pick button. At the
// top level the upgrade button gives way to a label of the same height of 64, which keeps the rows
// even.
std::unique_ptr<Control> HeroesScreen::_buttons(const std::string& id, int level, bool selected, const Color& colour) {
    const Profile* profile = Profile::get();
    auto row = std::make_unique<HBoxContainer>();
    row->name = "Buttons";
    row->set_separation(10);
    Handle<HeroesScreen> self(this);
    if (level > 0 && !selected) {
        std::unique_ptr<Button> pick = UITheme::make_button(Loc::t("Chọn"), 64, colour.darkened(0.35));
        pick->name = "Pick_" + id;
        pick->size_flags_h = SIZE_EXPAND_FILL;
        // The id is captured by value because the parameter is a reference that need not outlive
        // this call, while the press comes later. The page is reached through a handle in case it
        // is gone by then.
        pick->pressed.connect(pick.get(), [self, id] {
            if (HeroesScreen* page = self.get())
                page->_pick(id);
        });
        row->add_child(std::move(pick));
    }
    if (level < Heroes::MAX_LEVEL) {
        const int64_t medals = profile ? profile->hero_next_cost(id) : 0;
        const int64_t charms = profile ? profile->hero_next_charms(id) : 0;
        const bool enabled = profile && profile->can_upgrade_hero(id);
        std::unique_ptr<Button> buy =
            cost_button(Loc::t(level == 0 ? "Mở khoá" : "Nâng cấp"), medals, enabled, COST_TINT, 64, charms);
        buy->name = "Upgrade_" + id;
        buy->size_flags_h = SIZE_EXPAND_FILL;
        // The prices shown on the button travel with the press, so that _upgrade can compare them
        // with the profile's prices at that moment.
        buy->pressed.connect(buy.get(), [self, id, medals, charms] {
            if (HeroesScreen* page = self.get())
                page->_upgrade(id, medals, charms);
        });
        // The dot gets a question to ask the profile, not the value of enabled, which was worked
        // out once when the button was built.
        RedDot::watch(
            buy.get(), [id] { return Profile::get() && Profile::get()->can_upgrade_hero(id); }, this);
        row->add_child(std::move(buy));
    } else {
        Label* top = UITheme::add_to(*row, UITheme::make_heading(Loc::t("TỐI ĐA"), 24, UITheme::GOOD));
        top->name = "Maxed";
        top->size_flags_h = SIZE_EXPAND_FILL;
        top->custom_minimum_size.y = 64;
        top->vertical_alignment = VAlign::Center;
    }
    return row;
}

std::unique_ptr<Control> HeroesScreen::_cards_info() {
    std::unique_ptr<PanelContainer> panel = MenuScreen::panel(UITheme::TECH);
    panel->name = "TacticCards";
    auto* column = panel->add<VBoxContainer>();
    column->set_separation(10);
    UITheme::add_to(*column, UITheme::make_heading(Loc::t("Thẻ Chiến Thuật"), 26, UITheme::TECH));
    Label* note = UITheme::add_to(
        *column, UITheme::make_label(Loc::t("Sau mỗi 3 đêm thắng, chọn 1 trong 3 thẻ ngẫu nhiên. Hiệu lực tới hết ván "
                                            "và cộng dồn."),
                                     17, UITheme::TEXT_DIM, HAlign::Center));
    note->autowrap = AutowrapMode::Word;
    auto* grid = column->add<GridContainer>();
    grid->columns = 2;
    grid->set_h_separation(12);
    grid->set_v_separation(8);
    // The grid fills row by row, so the cards appear two abreast in the order of BuffCards::IDS;
    // rare ones stand out by their gold name.
    for (const std::string& id : BuffCards::IDS) {
        auto* cell = grid->add<HBoxContainer>();
        cell->name = "Card_" + id;
        cell->size_flags_h = SIZE_EXPAND_FILL;
        cell->set_separation(8);
        cell->mouse_filter = MouseFilter::Ignore;
        std::unique_ptr<Icon> icon = Icon::make(BuffCards::icon_of(id), 30);
        icon->size_flags_v = SIZE_SHRINK_CENTER;
        cell->add_child(std::move(icon));
        Label* l = UITheme::add_to(
            *cell, UITheme::make_label(BuffCards::name_of(id), 18, BuffCards::rare(id) ? RARE_GOLD : UITheme::TEXT));
        l->size_flags_h = SIZE_EXPAND_FILL;
        l->size_flags_v = SIZE_SHRINK_CENTER;
        // A long name is cut with an ellipsis instead of widening its column and pushing the other
        // one aside.
        l->clip_text = true;
        l->text_overrun = OverrunBehavior::TrimEllipsis;
    }
    return panel;
}

// ---- presses --------------------------------------------------------------------------------------------------

void HeroesScreen::_pick(const std::string& id) {
    Profile* profile = Profile::get();
    // A hero that is not unlocked cannot be picked. The check stands here as well as in _buttons,
    // since this method is public and can be called without a button.
    if (!profile || profile->hero_level(id) <= 0)
        return;
    // The step reports success by reading the hero back: if the profile did not take the id, the
    // result is false and the page stays as it is.
    if (!ProfileCommit::run([profile, &id] {
            profile->set_hero(id);
            return profile->hero() == id;
        }))
        return;
    _refresh();
}

void HeroesScreen::_upgrade(const std::string& id, int64_t shown_medals, int64_t shown_charms) {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    if (profile->hero_next_cost(id) != shown_medals || profile->hero_next_charms(id) != shown_charms) {
        // The player agreed to the prices on the card; new ones are shown instead of charged.
        if (Toast* toast = Toast::get())
            toast->show_message(Loc::t("Giá đã thay đổi"));
        _refresh();
        return;
    }
    // A failed purchase ends here, without the sound, the achievement check or a rebuild.
    if (!ProfileCommit::run([profile, &id] { return profile->upgrade_hero(id); }))
        return;
    play("upgrade");
    // Achievements are checked once the new level stands, and the save follows so that it includes
    // what the check changed. The rebuild comes last and shows the final state.
    profile->check_achievements();
    profile->save();
    _refresh();
}
