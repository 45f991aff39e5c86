// BattleHud, the transient pieces: the night banner, the boss bar with its first-sighting explanation, the boss
// skill title, the white flash, the hero's tint and cut-in, and the gold icon's anchor and pulse.

#include <algorithm>
#include <cmath>
#include <limits>

#include "art/art.h"
#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/boss_ai.h"
#include "battle/map_layout.h"
#include "data/enemy_data.h"
#include "data/heroes.h"
#include "data/map_data.h"
#include "data/tiers.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "engine/ui/texture_rect.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "ui/hero_portrait.h"
#include "ui/item_preview.h"
#include "ui/ui_theme.h"

namespace {

// The banner's column: its size and its resting top.
constexpr Vec2 BANNER_SIZE{720, 260};
// The column starts here and drifts upwards by 6 units a second in _update_banner.
constexpr double BANNER_Y = 470;

// Under 30% health the bar swings between this red and the pulse colour below; above that it stays
// at this one.
constexpr Color BOSS_RED{0.85, 0.12, 0.18, 1};
constexpr Color BOSS_PULSE{1.0, 0.35, 0.2, 1};
constexpr Color BOSS_GHOST{1.0, 0.85, 0.5, 0.8};
constexpr Color BOSS_SHIELD{0.45, 0.8, 1.0, 0.9};
constexpr Color KIT_CALM{1.0, 0.85, 0.7, 1};
constexpr Color KIT_ENRAGED{1.0, 0.45, 0.35, 1};
// The track's plate and the bars inside it, panel units.
constexpr double TRACK_Y = 22;
constexpr double TRACK_H = 22;
// The fill sits 3 units inside the plate: 22 + 3 = 25 from the top, 22 - 2 * 3 = 16 high, and
// BOSS_W - 6 wide at full health. Change the inset in all of these places together.
constexpr Vec2 FILL_AT{3, 25};
constexpr double FILL_H = 16;
constexpr double SHIELD_H = 5;

constexpr double CUTIN_H = 140;

// The painted picture at a path of the packed content, or null; only plain ids become a path.
std::shared_ptr<Texture> ui_picture(std::string_view key) {
    // The result can be null, so callers test it and leave the picture out.
    return HeroPortrait::_ui_tex(key);
}

} // namespace

// ---- night banner ---------------------------------------------------------------------------------------------

void BattleHud::_build_banner() {
    // Needs the root and the battle; without either no banner is made, and the empty handles make
    // _update_banner skip its parts. Pieces are placed from back to front, with the column of text
    // last so that it lies on top.
    Control* r = root();
    Battle* b = battle();
    if (!r || !b)
        return;
    const GameState* gs = GameState::get();

    // Beneath the column: the dark glow behind it, the painted banner when there is one, the letterbox bars.
    auto back = std::make_unique<TextureRect>();
    back->name = "BannerBackdrop";
    back->texture = Art::glow_texture();
    back->ignore_texture_size = true;
    back->stretch_mode = StretchMode::Scale;
    back->mouse_filter = MouseFilter::Ignore;
    back->tint = {0, 0, 0, 0.8};
    // Runs 60 units past both sides of the 720 wide layout, so the soft edge of the glow falls
    // outside it.
    _banner_back = _place<Control>(r, std::move(back), {-60, 410, 840, 380});

    if (std::shared_ptr<Texture> art = ui_picture("night_banner")) {
        auto pic = std::make_unique<TextureRect>();
        pic->name = "BannerArt";
        pic->texture = art;
        pic->ignore_texture_size = true;
        pic->stretch_mode = StretchMode::KeepAspectCentered;
        pic->mouse_filter = MouseFilter::Ignore;
        _banner_art = _place(r, std::move(pic), {0, 460, 720, 170});
    }

    for (int i = 0; i < 2; i++) {
        auto bar = std::make_unique<ColorRect>(Color{0, 0, 0, 0.85});
        bar->name = "Letterbox";
        bar->mouse_filter = MouseFilter::Ignore;
        const bool top = i == 0;
        // The top bar starts right under the HUD strip, and the bottom one ends exactly at
        // _bottom_top.
        const double y = top ? MapLayout::HUD_HEIGHT : _bottom_top - LETTERBOX_H;
        Control* c = _place<Control>(r, std::move(bar), {0, y, 720, LETTERBOX_H});
        // The top bar grows down from its top edge, the bottom one up from its bottom edge.
        c->pivot_offset = {0, top ? 0.0 : LETTERBOX_H};
        // Zero height hides the bar until _update_banner opens it.
        c->scale = {1, 0};
        _bars.push_back(c);
    }

    auto column = std::make_unique<VBoxContainer>();
    column->name = "NightBanner";
    column->mouse_filter = MouseFilter::Ignore;
    column->alignment = BoxAlign::Center;
    column->set_separation(2);
    // The middle of the column, (360, 130), so the shrink at the start happens around the centre
    // and not towards the top left corner.
    column->pivot_offset = BANNER_SIZE * 0.5;
    // Always the bare number here, also in the weekly tower.
    UITheme::add_to(*column, UITheme::make_title(Loc::tf("Đêm %d", b->night_number), 96, UITheme::ACCENT));
    // Night data without a title gives an empty label, not an error.
    const std::string title = json::get_string(b->night_data, "title", "");
    UITheme::add_to(*column, UITheme::make_title(title, 40, UITheme::TEXT));
    UITheme::add_to(*column, UITheme::make_label(b->map ? b->map->display_name : std::string(), UITheme::FONT_NORMAL,
                                                 _accent, HAlign::Center));
    if (gs && gs->tier > 0)
        UITheme::add_to(*column,
                        UITheme::make_title(utf8::upper(Tiers::name_of(gs->tier)), 44, Tiers::color(gs->tier)));
    for (size_t i = 0; i < column->child_count(); i++)
        if (auto* l = dynamic_cast<Label*>(column->child(i)))
            l->horizontal_alignment = HAlign::Center;
    _banner = _place<Control>(r, std::move(column), {{0, BANNER_Y}, BANNER_SIZE});
    // Starts the countdown. The column is placed at full opacity, and from here on _update_banner
    // drives its position, scale and fade.
    _banner_time = BANNER_TIME;
}

// Derives the whole look from the time left, with no tweens, so alpha, drift, scale and bars stay
// in step and the banner can be cut short at any moment.
void BattleHud::_update_banner(double dt) {
    if (_banner_time <= 0) {
        // The frame after it ran out the letterbox bars go; the rest stays, transparent.
        for (Handle<Control>& h : _bars)
            if (Control* c = h.get())
                c->free_later();
        // Emptying the list makes later calls return without freeing anything twice.
        _bars.clear();
        return;
    }
    _banner_time -= dt;
    const double elapsed = BANNER_TIME - _banner_time;
    double give = 1;
    // A negative _banner_yield means nobody asked the banner to make way. Otherwise give falls
    // from 1 to 0 as the yield runs out and scales the fade down. At the end _banner_time is
    // forced to 0, so this frame is already fully transparent and the next one removes the bars.
    if (_banner_yield >= 0) {
        _banner_yield -= dt;
        give = std::clamp(_banner_yield / BANNER_YIELD, 0.0, 1.0);
        if (_banner_yield <= 0)
            _banner_time = 0;
    }
    // Stays at 1 until the last second, then follows the time left: with 0.5 s to go and no yield
    // it is 0.5, and with give at 0.5 as well it is 0.25.
    const double a = std::clamp(_banner_time, 0.0, 1.0) * give;
    const double y = BANNER_Y - 6 * elapsed;
    if (Control* col = _banner.get()) {
        col->tint.a = a;
        col->visible = a > 0;
        _move(col, {0, y});
        // The column shrinks from 1.5 to 1 within 0.25 s, quickly at first: halfway, k = 0.5 gives
        // 1 - 0.125 = 0.875 and a scale of 1.0625.
        const double k = std::clamp(elapsed / 0.25, 0.0, 1.0);
        const double s = lerpd(1.5, 1.0, 1 - std::pow(1 - k, 3));
        col->scale = {s, s};
    }
    if (Control* back = _banner_back.get()) {
        // The factor keeps the 0.8 the glow was built with, so it never turns fully black.
        back->tint.a = 0.8 * a;
        back->visible = a > 0;
    }
    if (TextureRect* art = _banner_art.get()) {
        art->tint.a = a;
        art->visible = a > 0;
        // Keeps the painted picture 10 units above the column, as it was placed: 460 against 470.
        _move(art, {0, y - 10});
    }
    // The smallest of three ramps wins: opening over 0.35 s, closing over the last 0.5 s, and the
    // yield. At 0.14 s elapsed the bars stand at 0.4 of their height, unless one of the others is
    // lower.
    const double f = std::clamp(std::min({elapsed / 0.35, _banner_time / 0.5, give}), 0.0, 1.0);
    for (Handle<Control>& h : _bars)
        if (Control* c = h.get())
            c->scale = {1, f};
}

Control* BattleHud::banner() const {
    return _banner.get();
}

// Lists the bars still alive, and is empty once the banner has run out.
std::vector<Control*> BattleHud::banner_bars() const {
    std::vector<Control*> out;
    for (const Handle<Control>& h : _bars)
        if (Control* c = h.get())
            out.push_back(c);
    return out;
}

// ---- boss bar -------------------------------------------------------------------------------------------------

void BattleHud::_build_boss_bar() {
    // The panel is built once and hidden; _on_boss_spawned fills and shows it, _update_boss_bar
    // keeps it current. The track is added before the labels so that they are drawn over it.
    Control* r = root();
    if (!r)
        return;
    auto panel = std::make_unique<Control>("BossBar");
    panel->mouse_filter = MouseFilter::Ignore;
    panel->visible = false;
    Control* p = _place(r, std::move(panel), {80, _bottom_top - 62, BOSS_W, 54});
    _boss_panel = p;

    auto track = std::make_unique<Control>("BossTrack");
    track->mouse_filter = MouseFilter::Ignore;
    Control* t = _place(p, std::move(track), {0, 0, BOSS_W, 54});
    // The drawing reads the widths and the colour from the fields of this class, so whoever
    // changes those must also call redraw() on the track.
    t->on_draw = [this](Canvas& c) { _draw_boss_track(c); };
    _boss_track = t;

    Label* name = _place(p, UITheme::make_heading("", 20, {1.0, 0.8, 0.6, 1}, HAlign::Left), {0, -4, 0.7 * BOSS_W, 26});
    name->clip_text = true;
    name->text_overrun = OverrunBehavior::TrimEllipsis;
    _boss_name = name;
    // Placed just below the plate, which ends at 22 + 22 = 44.
    Label* kit = _place(p, UITheme::make_label("", 13, KIT_CALM, HAlign::Left), {0, 47, BOSS_W, 18});
    kit->set_outline(3, {0.05, 0.02, 0.02, 0.9});
    kit->clip_text = true;
    _boss_kit = kit;
    auto icon = std::make_unique<TextureRect>();
    icon->name = "BossIcon";
    icon->ignore_texture_size = true;
    icon->stretch_mode = StretchMode::KeepAspectCentered;
    icon->mouse_filter = MouseFilter::Ignore;
    icon->filter = TextureFilter::LinearMipmap;
    icon->visible = false;
    // Hangs to the left of the bar, from x -50 to -4, outside the panel's own width.
    _boss_icon = _place(p, std::move(icon), {-50, 4, 46, 46});
    Label* hp =
        _place(p, UITheme::make_label("", 15, {1, 0.9, 0.85, 1}, HAlign::Right), {BOSS_W / 2, 2, BOSS_W / 2, 20});
    hp->set_outline(3, {0.05, 0.02, 0.02, 0.9});
    _boss_hp = hp;
}

// Order matters. The ghost goes first and is at least as wide as the fill, so only the part just
// lost shows behind it. A thin highlight follows, and the shield strip covers the top 5 units of
// the fill.
void BattleHud::_draw_boss_track(Canvas& canvas) {
    StyleBox plate = StyleBox::flat({0.06, 0.02, 0.03, 0.92});
    plate.border_color = {1.0, 0.3, 0.3, 1};
    plate.set_border_all(2);
    plate.set_border(Side::Bottom, 4);
    plate.set_radius_all(4);
    plate.draw(canvas, {0, TRACK_Y, BOSS_W, TRACK_H});
    if (_boss_ghost_w > 0)
        canvas.draw_rect({FILL_AT, {_boss_ghost_w, FILL_H}}, BOSS_GHOST);
    if (_boss_fill_w > 0) {
        canvas.draw_rect({FILL_AT, {_boss_fill_w, FILL_H}}, _boss_fill_col);
        canvas.draw_rect({FILL_AT, {_boss_fill_w, 3}}, {1, 1, 1, 0.18});
    }
    if (_boss_shield_w > 0)
        canvas.draw_rect({FILL_AT, {_boss_shield_w, SHIELD_H}}, BOSS_SHIELD);
}

// Switches the bar to this boss: name, icon, explanation and starting widths are all set anew, so
// nothing of an earlier boss is left on it. Ignored without data or before the panel is built.
void BattleHud::_on_boss_spawned(Enemy* boss) {
    Control* panel = _boss_panel.get();
    if (!boss || !boss->data || !panel)
        return;
    // A later boss takes the bar over.
    _boss = boss;
    std::string name = "☠ ";
    if (boss->elite)
        name += Loc::t("Tinh Anh") + " · ";
    name += boss->data->display_name;
    if (Label* l = _boss_name.get())
        l->text = name;

    // The kit is looked up by data id. An empty one means no icon, no kit line and no explanation,
    // only the name and health.
    const BossKit& kit = BossAI::kit(boss->data->id);
    _boss_has_kit = !kit.empty();
    if (TextureRect* icon = _boss_icon.get()) {
        // The art may be missing even with a kit; the icon is then hidden.
        icon->texture = _boss_has_kit ? ItemPreview::art("passive_" + std::string(kit.passive)) : nullptr;
        icon->visible = icon->texture != nullptr;
        icon->redraw();
    }
    // Cleared because _update_boss_bar writes this line only for a boss with a kit, and the text
    // of the previous one would otherwise stay.
    if (Label* l = _boss_kit.get())
        l->text.clear();

    // The first boss of a kind the profile ever meets has its kit explained, once.
    Profile* profile = Profile::get();
    // The flag depends on the id alone, so an elite and a plain boss with the same id share one
    // explanation.
    const std::string flag = "boss_seen_" + boss->data->id;
    if (_boss_has_kit && profile && !json::get_bool(profile->data, flag, false)) {
        profile->data[flag] = true;
        std::string text = Loc::tf("Nội tại %s: %s\nChiêu %s: %s", Loc::t(kit.passive_name), Loc::t(kit.passive_desc),
                                   Loc::t(kit.skill_name), Loc::t(kit.skill_desc));
        text += "\n" + Loc::t(BossAI::COMMON_RULES);
        // The battle's own line announcing the boss follows at once; the kit takes the line after it.
        _toast_after = std::make_pair(std::move(text), 8.0);
    }

    // The divisor is at least 1, so a maximum of 0 cannot divide by zero, and the clamp keeps the
    // bar inside its plate.
    const double ratio = std::clamp(boss->hp / std::max(1.0, boss->max_hp), 0.0, 1.0);
    // Ghost and fill start equal, so no trail shows until the boss loses health.
    _boss_fill_w = _boss_ghost_w = (BOSS_W - 6) * ratio;
    _boss_shield_w = 0;
    // Visibility comes with the spawn, not with the end of the fade, because _update_boss_bar
    // skips a hidden panel.
    panel->visible = true;
    panel->tint.a = 0;
    auto tw = Tween::create(panel);
    tw->tween_property([panel](double a) { panel->tint.a = a; }, 0.0, 1.0, 0.4);
    if (Control* t = _boss_track.get())
        t->redraw();
}

// Reads the boss afresh on each call, so damage, healing and shields need no events of their own.
// When the boss is gone, dying or queued for removal, it hides the panel and drops the handle.
void BattleHud::_update_boss_bar(double dt) {
    Control* panel = _boss_panel.get();
    if (!panel || !panel->visible)
        return;
    Enemy* boss = _boss.get();
    if (!boss || boss->is_queued_for_free() || !boss->alive) {
        panel->visible = false;
        _boss.reset();
        return;
    }
    const double ratio = std::clamp(boss->hp / std::max(1.0, boss->max_hp), 0.0, 1.0);
    const double w = (BOSS_W - 6) * ratio;
    // The ghost follows the fill down at 140 units a second and never falls below it: a hit worth
    // 70 units takes half a second to catch up. Healing past the ghost lifts it at once.
    const double ghost = std::max(w, _boss_ghost_w - 140 * dt);
    // The sine is shifted into 0 to 1 as the blend between the two colours. At 6 radians a second
    // one swing lasts about 1.05 s.
    const Color col = ratio < 0.3 ? BOSS_RED.lerp(BOSS_PULSE, 0.5 + 0.5 * std::sin(_time * 6)) : BOSS_RED;
    const BossState* st = boss->boss.get();
    const double vs = st ? st->vshield : 0, vs_max = st ? st->vshield_max : 0;
    // Both values must be positive, which also rules out a division by zero. The strip is measured
    // against the shield's own maximum, so a full shield spans the whole bar whatever the health
    // is.
    const double shield = vs > 0 && vs_max > 0 ? (BOSS_W - 6) * std::clamp(vs / vs_max, 0.0, 1.0) : 0;
    // The track is redrawn only when something visible changed; a quiet bar costs no drawing. The
    // pulse changes the colour and so triggers it too.
    if (w != _boss_fill_w || ghost != _boss_ghost_w || shield != _boss_shield_w || !(col == _boss_fill_col)) {
        _boss_fill_w = w;
        _boss_ghost_w = ghost;
        _boss_shield_w = shield;
        _boss_fill_col = col;
        if (Control* t = _boss_track.get())
            t->redraw();
    }

    if (Label* hp = _boss_hp.get()) {
        // Health is rounded up, so a living boss with 0.4 left reads 1 and not 0.
        std::string text =
            fmt("%d / %d", static_cast<int64_t>(std::ceil(boss->hp)), static_cast<int64_t>(boss->max_hp));
        if (vs > 0)
            text += fmt("  +%d", static_cast<int64_t>(std::ceil(vs)));
        hp->text = text;
    }

    // What follows concerns the kit line alone; the health text above is already up to date for a
    // boss without a kit or state.
    Label* kit_line = _boss_kit.get();
    if (!kit_line || !_boss_has_kit || !st)
        return;
    const BossKit& kit = BossAI::kit(boss->data->id);
    std::string state;
    // The first state that applies wins: rising, casting, guarding, shield, and otherwise the
    // cooldown. A shield is thus not mentioned while the boss casts. The cooldown is rounded up
    // and kept from going negative: 3.2 reads 4s, and -0.1 reads 0s.
    if (st->rise > 0)
        state = Loc::t("đang trồi lên");
    else if (st->cast > 0)
        state = Loc::t("đang gồng!");
    else if (st->guard_t > 0)
        state = Loc::t("gồng mình");
    else if (st->shield > 0)
        state = Loc::tf("khiên %d", static_cast<int64_t>(st->shield));
    else
        state = Loc::tf("%ds", static_cast<int64_t>(std::ceil(std::max(0.0, st->cd))));
    const std::string rage = boss->enraged ? "   " + Loc::t("NỔI GIẬN") : std::string();
    kit_line->text = fmt("◆ %s   ✦ %s (%s)%s", Loc::t(kit.passive_name), Loc::t(kit.skill_name), state, rage);
    _set_colour(*kit_line, boss->enraged ? KIT_ENRAGED : KIT_CALM);
}

Control* BattleHud::boss_panel() const {
    return _boss_panel.get();
}
Enemy* BattleHud::followed_boss() const {
    return _boss.get();
}
Label* BattleHud::boss_name_label() const {
    return _boss_name.get();
}
Label* BattleHud::boss_hp_label() const {
    return _boss_hp.get();
}
Label* BattleHud::boss_kit_label() const {
    return _boss_kit.get();
}

// ---- boss skill title -----------------------------------------------------------------------------------------

void BattleHud::boss_cast(const std::string& text, Color color) {
    // The label is made on the first cast and reused afterwards, so a new cast replaces the text
    // of the last one instead of stacking a second title.
    Control* r = root();
    if (!r)
        return;
    Label* l = _boss_cast.get();
    if (!l) {
        auto title = UITheme::make_title("", 34, color, HAlign::Center);
        title->name = "BossCast";
        title->vertical_alignment = VAlign::Center;
        l = _place(r, std::move(title), {0, _bottom_top - 130, MapLayout::VIEW_SIZE.x, 50});
        _boss_cast = l;
    }
    l->text = text;
    l->set_font_color(color);
    // The middle of the 50 high label, so the pop from 1.4 to 1 keeps it centred.
    l->pivot_offset = {MapLayout::VIEW_SIZE.x / 2, 25};
    l->scale = {1.4, 1.4};
    l->tint.a = 1;
    l->visible = true;
    auto tw = Tween::create(l);
    tw->tween_property([l](Vec2 s) { l->scale = s; }, Vec2(1.4, 1.4), Vec2(1, 1), 0.25)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
    // Restarts the clock for _update_boss_cast: the title is solid for one second, then fades
    // during the second one.
    _boss_cast_t = 2.0;
}

void BattleHud::_update_boss_cast(double dt) {
    // Runs whether or not the bar shows, so a title shown just before its boss fell still fades.
    _boss_cast_t = std::max(0.0, _boss_cast_t - dt);
    if (Label* l = _boss_cast.get()) {
        l->tint.a = std::clamp(_boss_cast_t, 0.0, 1.0);
        l->visible = l->tint.a > 0;
    }
}

Label* BattleHud::boss_cast_label() const {
    return _boss_cast.get();
}

// ---- flashes and the hero's cues -------------------------------------------------------------------------------

void BattleHud::flash_white(double strength, Color tint) {
    // Sets the level for now and starts no fade; a strength of 0 or less hides the sheet.
    if (Control* w = _white.get()) {
        w->tint = tint.with_alpha(std::clamp(strength, 0.0, 1.0));
        w->visible = w->tint.a > 0;
    }
}

void BattleHud::hero_tint(Color color, double seconds, double strength) {
    TextureRect* t = _hero_tint.get();
    if (!t)
        return;
    // The old tween has to stop first, or it would go on writing its own alpha over the new tint.
    if (_tint_tween)
        _tint_tween->kill();
    t->tint = color.with_alpha(strength);
    t->visible = true;
    // It lingers, then drops.
    _tint_tween = Tween::create(t);
    // The fade starts slowly: halfway through, a quarter of the strength is gone and three
    // quarters remain. The lower bound keeps a time of 0 from giving a tween without length.
    _tint_tween->tween_property([t](double a) { t->tint.a = a; }, strength, 0.0, std::max(0.01, seconds))
        .with_trans(Trans::Quad)
        .with_ease(Ease::In);
}

// Builds a fresh band for each call and leaves the rest to tweens: the band opens, the portrait
// and the two lines of text slide in, then the band fades and frees itself with its children.
void BattleHud::hero_banner(const std::string& hero_id, Color color) {
    Control* r = root();
    if (!r)
        return;
    // A cut-in still showing is removed, so two never run on top of each other for long.
    if (Control* old = _hero_banner.get())
        old->free_later();
    // Uses the real screen width and not the 720 of the layout, so the band reaches both edges.
    const double width = _screen.size.x;
    // Centres the band between the HUD strip and _bottom_top. With 100 and 900 for those, top is
    // 100 + 400 - 70 = 430 and the band's middle lies at 500.
    const double top = MapLayout::HUD_HEIGHT + (_bottom_top - MapLayout::HUD_HEIGHT) / 2 - CUTIN_H / 2;
    auto band = std::make_unique<Control>("HeroCutIn");
    band->mouse_filter = MouseFilter::Ignore;
    // Clipping hides the portrait while it waits to the left of the band.
    band->clip_contents = true;
    Control* b = _place(r, std::move(band), {_screen.position.x, top, width, CUTIN_H});
    // With the pivot in the middle, the band opens from its centre line both up and down.
    b->pivot_offset = {width / 2, CUTIN_H / 2};
    _hero_banner = b;

    auto fill = std::make_unique<ColorRect>(Color{0.02, 0.01, 0.04, 0.7});
    fill->mouse_filter = MouseFilter::Ignore;
    _place<Control>(b, std::move(fill), {0, 0, width, CUTIN_H});
    for (double y : {0.0, CUTIN_H - 2}) {
        auto line = std::make_unique<ColorRect>(color.lightened(0.25));
        line->mouse_filter = MouseFilter::Ignore;
        _place<Control>(b, std::move(line), {0, y, width, 2});
    }
    TextureRect* pic = nullptr;
    if (std::shared_ptr<Texture> art = ui_picture(fmt("hero_%s", hero_id))) {
        auto p = std::make_unique<TextureRect>();
        p->texture = art;
        p->ignore_texture_size = true;
        p->stretch_mode = StretchMode::KeepAspectCovered;
        p->mouse_filter = MouseFilter::Ignore;
        p->filter = TextureFilter::LinearMipmap;
        pic = _place(b, std::move(p), {-260, 0, CUTIN_H, CUTIN_H});
    }
    // The text slides from x 270 to 190, so the width of width - 210 leaves a margin of 20 at the
    // right once it rests.
    Label* hero_name =
        _place(b, UITheme::make_heading(utf8::upper(Heroes::name_of(hero_id)), 22, color.lightened(0.35), HAlign::Left),
               {270, 26, width - 210, 26});
    const HeroRow* row = Heroes::find(hero_id);
    // An id without a row gets the skill name of the first hero in the list, so the title is never
    // built from a null row.
    auto skill_title =
        UITheme::make_title(Loc::t(row ? row->skill : Heroes::LIST[0].skill), 42, {1, 1, 1, 1}, HAlign::Left);
    skill_title->set_outline(8, color.darkened(0.2));
    Label* skill = _place(b, std::move(skill_title), {270, 50, width - 210, 56});
    // The slide and fade below wait 0.12 s; without this both lines would stand there in full
    // before moving.
    hero_name->tint.a = 0;
    skill->tint.a = 0;

    b->scale = {1, 0.05};
    // The steps run one after the other: 0.12 s opening, 0.88 s hold, 0.3 s fade, then the band is
    // freed, 1.3 s in all. The slides inside must finish before that; the last ends at 0.42 s.
    auto band_tw = Tween::create(b);
    band_tw->tween_property([b](Vec2 s) { b->scale = s; }, Vec2(1, 0.05), Vec2(1, 1), 0.12)
        .with_trans(Trans::Quad)
        .with_ease(Ease::Out);
    band_tw->tween_interval(1.0 - 0.12);
    band_tw->tween_property([b](double a) { b->tint.a = a; }, 1.0, 0.0, 0.3);
    band_tw->tween_callback([b] { b->free_later(); });
    if (pic) {
        auto tw = Tween::create(pic);
        // The portrait starts fully outside, its right edge at -260 + 140 = -120, and comes to
        // rest at 24 to 164, clear of the text at 190.
        tw->tween_method(
              [pic](double x) {
                  _move(pic, {x, 0});
              },
              -260.0, 24.0, 0.28)
            .with_delay(0.06)
            .with_trans(Trans::Back)
            .with_ease(Ease::Out);
    }
    for (Label* l : {hero_name, skill}) {
        // _move sets both coordinates, so each line's own height, 26 or 50, is kept for the slide.
        const double y = l->offset[1];
        auto tw = Tween::create(l);
        // Lets the slide and the fade run together instead of in turn.
        tw->set_parallel(true);
        tw->tween_method(
              [l, y](double x) {
                  _move(l, {x, y});
              },
              270.0, 190.0, 0.3)
            .with_delay(0.12)
            .with_trans(Trans::Quart)
            .with_ease(Ease::Out);
        tw->tween_property([l](double a) { l->tint.a = a; }, 0.0, 1.0, 0.2).with_delay(0.12);
    }
}

Control* BattleHud::hero_cutin() const {
    Control* c = _hero_banner.get();
    // A band queued for removal still exists for a while but already counts as gone.
    return c && !c->is_queued_for_free() ? c : nullptr;
}

// ---- gold icon --------------------------------------------------------------------------------------------------

Vec2 BattleHud::gold_anchor() const {
    // Without an icon the answer is an infinite point, so a caller must test for it before using
    // it as a position.
    const Control* icon = gold_icon();
    if (!icon) {
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf};
    }
    return icon->global_rect().center();
}

// Does nothing at all without the icon, not even the sound. A pulse that comes during another
// starts again from the full 1.35.
void BattleHud::pulse_gold() {
    Control* icon = gold_icon();
    if (!icon)
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("coin");
    // The pivot is set at each pulse, so the icon swells around its middle at its present size.
    icon->center_pivot();
    icon->scale = {1.35, 1.35};
    auto tw = Tween::create(icon);
    tw->tween_property([icon](Vec2 s) { icon->scale = s; }, Vec2(1.35, 1.35), Vec2(1, 1), 0.18)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
}
