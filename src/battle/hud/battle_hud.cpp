// BattleHud: the layer, its stacking order, the top and bottom bars, the per-frame update, the hub handlers, the
// toast line, the slam titles, the hit and danger vignettes, the white flash and the popup host.

#include "battle/hud/battle_hud.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "battle/battle.h"
#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "data/game_modes.h"
#include "data/heroes.h"
#include "data/map_data.h"
#include "data/tiers.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/ui/button.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/texture_rect.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "services/transition.h"
#include "ui/bar.h"
#include "ui/hero_portrait.h"
#include "ui/icon.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

constexpr Color BAR_FILL{0.035, 0.025, 0.05, 0.96};
// The overlay colours start with alpha 0. A hit or a low core raises the tint's alpha later, and
// the colour itself stays.
constexpr Color HIT_COLOUR{1, 0.1, 0.1, 0};
constexpr Color DANGER_COLOUR{0.9, 0.05, 0.08, 0};
constexpr Color PORTRAIT_IDLE{0.75, 0.75, 0.8, 1};
// Channels above 1 brighten the button beyond its normal look; update() swings its tint between
// white and this.
constexpr Color WAVE_GLOW{1.35, 1.2, 1.2, 1};
constexpr double BOTTOM_BAR_H = MapLayout::VIEW_SIZE.y - MapLayout::BOTTOM_BAR_TOP;
// The bottom bar's buttons and the hero portrait, stage units.
constexpr Vec2 WAVE_BUTTON{316, 88};
constexpr Vec2 SMALL_BUTTON{112, 88};
constexpr double PORTRAIT = 108;
constexpr double BAR_MARGIN = 12;
// An overlay whose alpha is below this is hidden, so that it costs nothing to draw.
constexpr double SHOWN_ALPHA = 0.002;
// Toasts longer than this many characters read smaller, on a backing.
constexpr size_t LONG_TOAST = 70;

// The panel of a bar: the HUD's dark fill with a line of the map's accent along the edge that meets the field.
StyleBox bar_box(const Color& accent, bool line_at_bottom) {
    // Line and shadow both point at the battlefield: the top bar has them at its lower edge, the
    // bottom bar at its upper edge, with the shadow shifted by 3 or -3.
    StyleBox s = StyleBox::flat(BAR_FILL);
    s.border_color = accent.darkened(0.3);
    s.set_border(line_at_bottom ? Side::Bottom : Side::Top, 2);
    s.shadow_size = 12;
    s.shadow_offset = {0, line_at_bottom ? 3.0 : -3.0};
    s.shadow_color = {0, 0, 0, 0.5};
    s.anti_aliased = false;
    return s;
}

// Alpha and visibility have to change together here. Raising the alpha of a hidden overlay
// directly would show nothing, because these overlays start out invisible. A null control is
// passed over, so callers can hand in a handle's result unchecked.
void set_alpha(Control* c, double a) {
    if (!c)
        return;
    c->tint.a = a;
    c->visible = a > SHOWN_ALPHA;
}

} // namespace

// A label's colour, changed only when it differs: a new colour makes the label draw again.
void BattleHud::_set_colour(Label& label, const Color& colour) {
    // A label without its own colour gets one even when the colour it inherits happens to match,
    // so later comparisons are against a colour set here.
    if (!label.has_color_override("font_color") || !(label.get_color("font_color") == colour))
        label.set_font_color(colour);
}

namespace {

// An unknown id falls back to the first hero of the list, so the caller gets a usable row without
// a null check. The list must therefore not be empty.
const HeroRow& hero_row(std::string_view id) {
    const HeroRow* row = Heroes::find(id);
    return row ? *row : Heroes::LIST[0];
}

} // namespace

BattleHud::BattleHud() : Layer(LAYER, "BattleHud") {}

BattleHud::~BattleHud() = default;

// ---- parts ----------------------------------------------------------------------------------------------------

Battle* BattleHud::battle() const {
    // Read through a handle, so it can be null. The methods below fetch it afresh and test it
    // rather than keep the pointer.
    return _battle.get();
}
ModalPopup* BattleHud::popup() const {
    return _popup.get();
}
Control* BattleHud::root() const {
    return _root.get();
}
Control* BattleHud::popup_layer() const {
    return _popup_layer.get();
}
Button* BattleHud::wave_button() const {
    return _btn_wave.get();
}
Button* BattleHud::speed_button() const {
    return _btn_speed.get();
}
Button* BattleHud::pause_button() const {
    return _btn_pause.get();
}
Control* BattleHud::hero_portrait() const {
    return _hero.get();
}
Control* BattleHud::top_bar() const {
    return _top_bar.get();
}
Control* BattleHud::bottom_bar() const {
    return _bottom_bar.get();
}
Label* BattleHud::toast_label() const {
    return _toast.get();
}
Control* BattleHud::toast_box() const {
    return _toast_box.get();
}
Label* BattleHud::res_label(std::string_view key) const {
    for (const ResLabel& r : _res)
        if (r.key == key)
            return r.label.get();
    // Unknown keys end here. Hope's label is not in this list either; it has its own handle,
    // _lbl_hope.
    return nullptr;
}
// The amount the label shows right now, which trails the real one while the counter runs.
double BattleHud::res_shown(std::string_view key) const {
    for (const ResLabel& r : _res)
        if (r.key == key)
            return r.shown;
    return 0;
}
Label* BattleHud::night_label() const {
    return _lbl_night.get();
}
Label* BattleHud::core_label() const {
    return _lbl_core.get();
}
Control* BattleHud::core_bar() const {
    return _core_bar.get();
}
Label* BattleHud::wave_label() const {
    return _lbl_wave.get();
}
Label* BattleHud::enemy_label() const {
    return _lbl_enemies.get();
}
Label* BattleHud::hope_label() const {
    return _lbl_hope.get();
}
Control* BattleHud::gold_icon() const {
    return _gold_icon.get();
}
double BattleHud::flash_alpha() const {
    return _flash.get() ? _flash.get()->tint.a : 0;
}
double BattleHud::danger_alpha() const {
    return _danger.get() ? _danger.get()->tint.a : 0;
}
double BattleHud::white_alpha() const {
    return _white.get() ? _white.get()->tint.a : 0;
}
double BattleHud::hero_tint_alpha() const {
    return _hero_tint.get() ? _hero_tint.get()->tint.a : 0;
}
// A title that has asked to be freed can still be reached through its handle for a while, so those
// are left out as well as the ones already gone.
std::vector<Label*> BattleHud::slams() const {
    std::vector<Label*> out;
    for (const Handle<Label>& h : _slams)
        if (Label* l = h.get(); l && !l->is_queued_for_free())
            out.push_back(l);
    return out;
}
std::vector<Control*> BattleHud::fillers() const {
    std::vector<Control*> out;
    for (const Handle<Control>& h : _fillers)
        if (Control* c = h.get(); c && c->visible)
            out.push_back(c);
    return out;
}

void BattleHud::_move(Control* control, Vec2 to) {
    if (!control)
        return;
    // Width and height are taken before any offset is written, or the size would be lost. Offsets
    // (0, 1100, 720, 1280) moved to (0, 1000) become (0, 1000, 720, 1180).
    const double w = control->offset[2] - control->offset[0], h = control->offset[3] - control->offset[1];
    control->offset[0] = to.x;
    control->offset[1] = to.y;
    control->offset[2] = to.x + w;
    control->offset[3] = to.y + h;
}

// ---- set-up ---------------------------------------------------------------------------------------------------

void BattleHud::setup(Battle& battle) {
    // Stored first, because the builders below ask battle() for the hero and the stage.
    _battle = &battle;
    order = LAYER;
    auto [visible, safe] = battle.fitted_viewport();
    // Remembered so that update() can tell a resized window by comparing it with the battle's
    // current fit.
    _fitted = {visible, safe};
    transform = MapLayout::stage_transform(visible, safe);
    _screen = MapLayout::screen_rect(visible, safe);
    _bottom_top = battle.bottom_top;
    if (battle.map)
        _accent = battle.map->accent;

    auto root = std::make_unique<Control>("HudRoot");
    root->mouse_filter = MouseFilter::Ignore;
    root->set_theme(UITheme::get_theme());
    root->custom_minimum_size = MapLayout::VIEW_SIZE;
    // The plain pointer is noted before add_child() takes over ownership and empties the
    // unique_ptr.
    _root = root.get();
    add_child(std::move(root));
    _pin_root();

    // The order of these calls is the stacking order, back to front: the tints lie under the bars,
    // and the bars under the toast and the popups. Moving a call changes what covers what.
    _build_overlays();
    // Exactly two, told apart by their index in _fit(): the first goes behind the top bar, the
    // second behind the bottom bar. They are added before the bars so that the bars draw over
    // them.
    _add_filler();
    _add_filler();
    _build_top_bar();
    _build_bottom_bar();
    _build_toast();
    _build_banner();
    _build_popup_layer();
    // Above the popup layer, so that a boss's bar stays in sight over an open menu.
    _build_boss_bar();
    // Runs once the parts exist, because it gives the fillers their rectangles and moves the parts
    // tied to the bottom bar's line.
    _fit();

    // Connected after building, so a signal finds its labels in place. The refresh that follows
    // fills in the first values.
    _connect_hub();
    _refresh();

    if (!battle.relocation.empty()) {
        const int64_t gold = json::get_int(battle.relocation, "gold", 0);
        show_toast(Loc::tf("Tuyến mới! Tháp cũ được tháo dỡ, hoàn lại %d Vàng", gold), 5.0);
    }
}

void BattleHud::_pin_root() {
    Control* r = _root.get();
    if (!r)
        return;
    // Top-level controls are anchored to the UI system's view; the root belongs at the stage's origin of this
    // layer, so it takes that view's corner back out.
    Vec2 o;
    if (const Gui* gui = r->gui())
        o = gui->view_rect.position;
    // With the view's corner at (-40, -20) the root gets the offset (40, 20), and the two cancel
    // out at the stage's origin. update() repeats this each frame, so a view that shifts later is
    // followed.
    r->offset[0] = -o.x;
    r->offset[1] = -o.y;
    r->offset[2] = -o.x + MapLayout::VIEW_SIZE.x;
    r->offset[3] = -o.y + MapLayout::VIEW_SIZE.y;
}

void BattleHud::_build_overlays() {
    Control* r = _root.get();
    // Makes one full-screen vignette that starts hidden and lets the pointer through, so it never
    // blocks a tap on the field.
    auto vignette = [&](const Color& colour, const char* name) {
        auto t = std::make_unique<TextureRect>();
        t->name = name;
        t->texture = Art::vignette_light_texture();
        t->stretch_mode = StretchMode::Scale;
        t->ignore_texture_size = true;
        t->mouse_filter = MouseFilter::Ignore;
        t->tint = colour;
        t->visible = false;
        return _place(r, std::move(t), _screen);
    };
    _flash = vignette(HIT_COLOUR, "HitVignette");
    _danger = vignette(DANGER_COLOUR, "DangerVignette");
    // The rectangle itself is opaque white; its visible strength lies entirely in the tint's
    // alpha, which starts at 0 and which update() fades.
    auto white = std::make_unique<ColorRect>(Color{1, 1, 1, 1});
    white->name = "WhiteFlash";
    white->mouse_filter = MouseFilter::Ignore;
    white->tint.a = 0;
    white->visible = false;
    _white = _place<Control>(r, std::move(white), _screen);
    _hero_tint = vignette({1, 1, 1, 0}, "HeroTint");
}

void BattleHud::_add_filler() {
    auto f = std::make_unique<ColorRect>(BAR_FILL);
    f->name = "Filler";
    // Unlike the overlays a filler stops the pointer, so a tap beside a bar does not reach the
    // battlefield it hides.
    f->mouse_filter = MouseFilter::Stop;
    f->visible = false;
    _fillers.push_back(_place<Control>(_root.get(), std::move(f), {}));
}

void BattleHud::_fit() {
    Battle* b = battle();
    if (!b)
        return;
    auto [visible, safe] = b->fitted_viewport();
    _fitted = {visible, safe};
    transform = MapLayout::stage_transform(visible, safe);
    _screen = MapLayout::screen_rect(visible, safe);
    // The battle fits its bottom bar line with the stage; everything tied to the bottom bar reads it.
    _bottom_top = b->bottom_top;
    // Sets all four edges and so resizes the control, where _move() keeps the size. Parts that
    // were not built are skipped.
    auto place = [](Control* c, const Rect2& r) {
        if (!c)
            return;
        c->offset[0] = r.position.x;
        c->offset[1] = r.position.y;
        c->offset[2] = r.end().x;
        c->offset[3] = r.end().y;
    };
    for (Control* c : {static_cast<Control*>(_flash.get()), static_cast<Control*>(_danger.get()), _white.get(),
                       static_cast<Control*>(_hero_tint.get()), _popup_layer.get()})
        place(c, _screen);
    // Fillers hide the battlefield outside the bars where the screen reaches past the stage.
    const bool letterboxed = _screen.position != Vec2();
    // The top band runs from the screen's upper edge to the end of the top bar, the other from the
    // bottom bar's line to the screen's lower edge. If the screen starts at y = -40, the top band
    // is HUD_HEIGHT + 40 high.
    const Rect2 bands[2] = {
        {_screen.position.x, _screen.position.y, _screen.size.x, MapLayout::HUD_HEIGHT - _screen.position.y},
        {_screen.position.x, _bottom_top, _screen.size.x, _screen.end().y - _bottom_top}};
    for (size_t i = 0; i < _fillers.size() && i < 2; i++)
        if (Control* f = _fillers[i].get()) {
            place(f, bands[i]);
            f->visible = letterboxed && bands[i].size.x > 0 && bands[i].size.y > 0;
        }
    _move(_bottom_bar.get(), {0, _bottom_top});
    if (_bars.size() == 2)
        _move(_bars[1].get(), {0, _bottom_top - LETTERBOX_H});
    // The boss parts keep a fixed distance above the bottom bar: 62 units for the panel and 130
    // for the cast line. They have to move whenever that line does.
    _move(_boss_panel.get(), {80, _bottom_top - 62});
    _move(_boss_cast.get(), {0, _bottom_top - 130});
}

void BattleHud::_build_top_bar() {
    auto panel = std::make_unique<Panel>();
    panel->name = "TopBar";
    panel->mouse_filter = MouseFilter::Stop;
    panel->set_style_override("panel", bar_box(_accent, true));
    Control* bar =
        _place<Control>(_root.get(), std::move(panel), {0, 0, MapLayout::VIEW_SIZE.x, MapLayout::HUD_HEIGHT});
    _top_bar = bar;

    _lbl_night = _place(bar, UITheme::make_heading("", 30, UITheme::ACCENT, HAlign::Left), {18, 10, 220, 40});

    // The core in the middle: its icon, "Lõi 18/20" and the thin bar under them.
    _place(bar, Icon::make("core", 30), {246, 10, 30, 30});
    _lbl_core = _place(bar, UITheme::make_heading("", 22, UITheme::TEXT, HAlign::Left), {282, 10, 170, 30});
    auto core_bar = Bar::make(1, UITheme::TECH);
    _core_bar = _place<Control>(bar, std::move(core_bar), {246, 48, 200, 10});

    Label* wave = _place(bar, UITheme::make_heading("", 22, UITheme::TECH, HAlign::Right), {452, 8, 252, 30});
    _lbl_wave = wave;
    Label* enemies = _place(bar, UITheme::make_label("", 18, UITheme::TEXT_DIM, HAlign::Right), {392, 38, 312, 26});
    _lbl_enemies = enemies;

    // The second row: the run's resources, then hope.
    const double row_y = 68, step = (MapLayout::VIEW_SIZE.x - 36) / 4;
    // Goes one step past the resource keys; the extra round builds hope in the last column. The
    // row is divided into four columns, so on a 720 wide stage they begin at 18, 189, 360 and 531.
    for (size_t i = 0; i <= GameState::RESOURCE_KEYS.size(); i++) {
        const bool hope = i == GameState::RESOURCE_KEYS.size();
        const std::string key = hope ? "hope" : std::string(GameState::RESOURCE_KEYS[i]);
        const Color colour = hope ? UITheme::ACCENT : GameState::RESOURCE_COLORS[i];
        const double x = 18 + step * static_cast<double>(i);
        Control* icon = _place(bar, Icon::make(key, 26), {x, row_y, 26, 26});
        Label* l = _place(bar, UITheme::make_heading("", 22, colour, HAlign::Left), {x + 32, row_y - 3, step - 40, 30});
        if (key == "gold")
            _gold_icon = icon;
        // Hope stays out of _res, so its text is set directly on a refresh and does not count up
        // like the resources.
        if (hope)
            _lbl_hope = l;
        else
            _res.push_back({key, l});
    }
}

void BattleHud::_build_bottom_bar() {
    Battle* b = battle();
    auto panel = std::make_unique<Panel>();
    panel->name = "BottomBar";
    panel->mouse_filter = MouseFilter::Stop;
    panel->set_style_override("panel", bar_box(_accent, false));
    Control* bar =
        _place<Control>(_root.get(), std::move(panel), {0, _bottom_top, MapLayout::VIEW_SIZE.x, BOTTOM_BAR_H});
    _bottom_bar = bar;

    // Without a hero no portrait is built and _hero stays empty, which the input and update code
    // checks for.
    const bool with_hero = b && b->hero_level > 0;
    // Left to right with even gaps: the wave button, the hero, the speed and the pause buttons.
    std::vector<Vec2> sizes{WAVE_BUTTON};
    if (with_hero)
        sizes.push_back({PORTRAIT, PORTRAIT});
    sizes.push_back(SMALL_BUTTON);
    sizes.push_back(SMALL_BUTTON);
    double used = 0;
    for (Vec2 s : sizes)
        used += s.x;
    // There are at least three sizes, so the divisor is never zero. On a 720 wide stage with the
    // hero the parts take 648, leaving 48 for three gaps of 16; without the hero two gaps of 78
    // remain.
    const double gap = (MapLayout::VIEW_SIZE.x - 2 * BAR_MARGIN - used) / static_cast<double>(sizes.size() - 1);
    std::vector<Rect2> at;
    double x = BAR_MARGIN;
    for (Vec2 s : sizes) {
        at.push_back({x, std::floor((BOTTOM_BAR_H - s.y) / 2), s.x, s.y});
        x += s.x + gap;
    }
    // Hands out the rectangles in turn, so the parts below must be made in the same order as their
    // sizes were listed, and the hero under the same condition.
    size_t k = 0;

    auto wave = UITheme::make_button("", WAVE_BUTTON.y, UITheme::ACCENT);
    wave->name = "WaveButton";
    wave->set_font_size_override("font_size", 30);
    // The button callbacks hold this handle rather than a bare pointer, so a press that arrives
    // after the HUD is gone does nothing.
    Handle<BattleHud> self(this);
    wave->pressed.connect(this, [self] {
        if (BattleHud* h = self.get(); h && h->battle())
            h->battle()->start_next_wave();
    });
    _btn_wave = _place<Button>(bar, std::move(wave), at[k++]);

    if (with_hero) {
        auto portrait = HeroPortrait::make(b->hero_id, PORTRAIT);
        portrait->name = "HeroButton";
        // Its ring grows by a few thousandths a frame: a redraw every fourth frame shows it as smoothly.
        portrait->anim_every = 4;
        // The portrait itself ignores the pointer; here it is the hero's button.
        portrait->mouse_filter = MouseFilter::Stop;
        // Needed after the move into the bar below, which empties the unique_ptr; the portrait
        // itself lives on under its new parent.
        HeroPortrait* raw = portrait.get();
        raw->gui_event.connect(this, [self](const InputEvent& e) {
            if (BattleHud* h = self.get())
                h->_on_hero_input(e);
        });
        _hero = _place<Control>(bar, std::move(portrait), at[k++]);
        // After placing, so that the pulse of a successful cast grows from the portrait's middle.
        raw->center_pivot();
    }

    auto speed = UITheme::make_button("x1", SMALL_BUTTON.y);
    speed->name = "SpeedButton";
    speed->set_font_size_override("font_size", 30);
    speed->pressed.connect(this, [self] {
        if (BattleHud* h = self.get(); h && h->battle())
            h->battle()->cycle_speed();
    });
    _btn_speed = _place<Button>(bar, std::move(speed), at[k++]);

    auto pause = UITheme::make_button("II", SMALL_BUTTON.y);
    pause->name = "PauseButton";
    pause->set_font_size_override("font_size", 30);
    pause->pressed.connect(this, [self] {
        if (BattleHud* h = self.get())
            h->show_pause_menu();
    });
    _btn_pause = _place<Button>(bar, std::move(pause), at[k++]);
    // The portrait draws last in its bar: its glow picture then does not split the buttons' texts into two runs.
    if (Control* portrait = _hero.get())
        bar->move_child(portrait, bar->child_count() - 1);
}

void BattleHud::_build_toast() {
    auto box = std::make_unique<PanelContainer>();
    box->name = "ToastBox";
    box->mouse_filter = MouseFilter::Ignore;
    box->set_style_override("panel", StyleBox::empty());
    // Stays hidden until show_toast() raises its alpha. The box is what fades, and the label
    // inside fades with it.
    box->visible = false;
    _toast_box =
        _place<Control>(_root.get(), std::move(box), {20, MapLayout::HUD_HEIGHT + 14, MapLayout::VIEW_SIZE.x - 40, 0});
    auto l = UITheme::make_label("", UITheme::FONT_NORMAL, UITheme::WARN, HAlign::Center);
    l->name = "Toast";
    l->set_outline(8, {0, 0, 0, 1});
    // Long texts (a boss's kit) wrap inside the screen.
    l->autowrap = AutowrapMode::WordSmart;
    _toast = UITheme::add_to(*_toast_box.get(), std::move(l));
}

void BattleHud::_build_popup_layer() {
    auto layer = std::make_unique<Control>("PopupLayer");
    layer->mouse_filter = MouseFilter::Ignore;
    _popup_layer = _place(_root.get(), std::move(layer), _screen);
}

void BattleHud::_connect_hub() {
    // The run's resources change outside the night too (research, the city); the rest is the night's own news.
    if (EventBus* bus = EventBus::get())
        bus->resources_changed.connect(this, [this] { _refresh(); });
    Battle* b = battle();
    if (!b)
        return;
    // The handlers mostly ignore the values a signal brings and read the battle again, so several
    // signals in a row end with the same display.
    b->core_hp_changed.connect(this, [this](int current, int maximum) { _on_core_hp_changed(current, maximum); });
    b->wave_changed.connect(this, [this](int current, int total) { _on_wave_changed(current, total); });
    b->enemy_count_changed.connect(this, [this](int) { _refresh(); });
    b->state_changed.connect(this, [this] { _refresh(); });
    b->toast.connect(this, [this](const std::string& text) { show_toast(text); });
    b->boss_spawned.connect(this, [this](Enemy* boss) { _on_boss_spawned(boss); });
    b->boss_announced.connect(this, [this](Enemy&, const std::string& text, Color color) { boss_cast(text, color); });
    // The boss is tested first, so a boss that is also the last enemy gives one warm flash and not
    // a second white one.
    b->enemy_killed.connect(this, [this](const KillMoment& m) {
        if (m.enemy.is_boss())
            flash_white(0.25, Color{1.0, 0.95, 0.85, 1.0});
        else if (m.last)
            flash_white(0.25);
    });
    b->hero_cast.connect(this, [this](const HeroMoment& m) { _on_hero_cast(m.hero, m.color); });
    b->slot_tapped.connect(this, [this](int slot) {
        Battle* bt = battle();
        // A tap on the field while a popup is open is dropped, so it cannot replace the menu the
        // player is using.
        if (!bt || has_popup())
            return;
        if (bt->tower_at(slot))
            show_tower_menu(slot);
        else
            show_build_menu(slot);
    });
    b->wall_tapped.connect(this, [this](int wall) {
        if (!has_popup())
            show_wall_menu(wall);
    });
    // The answer comes some time later, when the battle may be gone, so both choices go through a
    // handle and do nothing if it is empty.
    b->revive_offered.connect(this, [this] {
        Handle<Battle> self(battle());
        offer_revive(
            [self] {
                if (Battle* bt = self.get())
                    bt->revive();
            },
            [self] {
                if (Battle* bt = self.get())
                    bt->finish_loss();
            });
    });
    b->night_finished.connect(this, [this](bool won, const Json& report) { show_result(won, report); });
}

void BattleHud::_on_hero_cast(const std::string& hero, Color color) {
    flash_white(0.3, color.lightened(0.5));
    hero_banner(hero, color);
    hero_tint(color, 1.6, 0.55);
    if (hero != "storm")
        return;
    // The storm's three flashes, on real time.
    Tree* t = tree() ? tree() : Tree::current();
    if (!t)
        return;
    // The strokes are 0.17 seconds apart. At the fading rate in update(), 2.5 a second, an alpha
    // of 0.28 is gone after about 0.11 seconds, so the three can be told apart.
    for (double at : {0.12, 0.29, 0.46})
        t->after(at, this, [this] { flash_white(0.28, Color{0.8, 0.9, 1.0}); });
}

// ---- refresh --------------------------------------------------------------------------------------------------

void BattleHud::_refresh() {
    // Called from many signals and safe to repeat: the parts that are costly to draw are compared
    // first and left alone when nothing changed.
    Battle* b = battle();
    if (!b)
        return;
    const GameState* gs = GameState::get();

    if (Label* night = _lbl_night.get()) {
        const std::string n = gs ? gs->night_text(b->night_number) : std::to_string(b->night_number);
        const bool tower = gs && gs->campaign == GameModes::TOWER;
        night->text = Loc::tf(tower ? "Tầng %s" : "Đêm %s", n);
        _set_colour(*night, gs && gs->tier > 0 ? Tiers::color(gs->tier) : UITheme::ACCENT);
    }

    // The divisor is held to at least 1, so a maximum of zero cannot break the ratio. A core at 18
    // of 20 gives 0.9.
    const double ratio = static_cast<double>(b->core_hp) / std::max(1, b->core_max_hp);
    if (Label* core = _lbl_core.get())
        core->text = Loc::tf("Lõi %d/%d", b->core_hp, b->core_max_hp);
    if (auto* bar = dynamic_cast<Bar*>(_core_bar.get())) {
        // The limits themselves belong to the worse colour: 10 of 20 already shows WARN, and 5 of
        // 20 shows ACCENT.
        const Color colour = ratio > 0.5 ? UITheme::TECH : (ratio > 0.25 ? UITheme::WARN : UITheme::ACCENT);
        if (bar->ratio != ratio || !(bar->color == colour)) {
            bar->ratio = ratio;
            bar->color = colour;
            bar->redraw();
        }
    }
    // The value the next core change is compared with, to tell damage from healing.
    _core_shown = b->core_hp;

    // The index counts from 0 and can be -1 before the first wave, which reads as wave 0 here.
    if (Label* wave = _lbl_wave.get())
        wave->text = Loc::tf("Đợt %d/%d", std::max(0, b->wave_index + 1), static_cast<int>(b->waves.size()));
    if (Label* enemies = _lbl_enemies.get())
        enemies->text = Loc::tf("Quái: %d (+%d sắp tới)", static_cast<int>(b->enemies.size()), b->remaining_to_spawn());

    // A label counts toward its amount from the first refresh on; the first shows the amount at once.
    for (ResLabel& r : _res) {
        // Later refreshes leave the amount alone, because from then on update() counts the label
        // toward the current value.
        if (r.shown_set)
            continue;
        r.shown_set = true;
        r.shown = static_cast<double>(gs ? gs->get_res(r.key) : 0);
        if (Label* l = r.label.get())
            l->text = std::to_string(static_cast<int64_t>(r.shown));
    }
    if (Label* hope = _lbl_hope.get())
        hope->text = fmt("%d/%d", gs ? gs->hope : 0, gs ? gs->max_hope() : 0);

    if (Button* wave = _btn_wave.get()) {
        // The starting values serve the states besides PREP and WAVE: a disabled button showing
        // three dots.
        bool disabled = true;
        std::string text = "...";
        if (b->state == Battle::State::PREP) {
            disabled = false;
            // Names the wave that the button would start, one past the current one: index -1
            // offers wave 1, and index 0 offers wave 2.
            text = Loc::tf("Bắt đầu đợt %d", b->wave_index + 2);
        } else if (b->state == Battle::State::WAVE) {
            text = Loc::tf("Đợt %d đang tới...", b->wave_index + 1);
        }
        // The plate is drawn again only when its face changes, not on every count of the enemies.
        if (wave->disabled != disabled || wave->text != text) {
            wave->disabled = disabled;
            wave->text = std::move(text);
            wave->redraw();
        }
    }
    if (Button* speed = _btn_speed.get()) {
        std::string text = fmt("x%d", static_cast<int>(b->speed_mult()));
        if (speed->text != text) {
            speed->text = std::move(text);
            speed->redraw();
        }
    }
}

void BattleHud::_on_core_hp_changed(int current, int maximum) {
    (void)current;
    (void)maximum;
    // The new core value is compared with _core_shown before _refresh() overwrites it; the other
    // way round no hit would ever flash. A flash starts at 0.85 and, fading by 1.6 a second, lasts
    // about half a second.
    Battle* b = battle();
    // A heal raises the bar without a flash.
    if (b && _core_shown >= 0 && b->core_hp < _core_shown)
        set_alpha(_flash.get(), 0.85);
    _refresh();
}

void BattleHud::_on_wave_changed(int current, int total) {
    // Comes before the checks below, so the labels and the button are right even when no title is
    // shown.
    _refresh();
    Battle* b = battle();
    if (!b || current <= 0 || b->state != Battle::State::WAVE)
        return;
    // A banner with more than BANNER_YIELD left is asked to make way for the title. A yield
    // already under way is not started again.
    if (_banner_time > BANNER_YIELD && _banner_yield < 0)
        _banner_yield = BANNER_YIELD;
    if (current < total)
        _slam(Loc::tf("Đợt %d", current), UITheme::WARN);
    else
        _slam(Loc::t("Đợt cuối!"), UITheme::ACCENT);
}

// ---- per frame ------------------------------------------------------------------------------------------------

void BattleHud::update(double dt) {
    // A NaN or infinite step would stick in _time and in the fading alphas for good, and a
    // negative one would run them backwards, so such a frame counts as no time at all.
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    _pin_root();
    // A resized window: the battle has fitted itself anew this frame, and the HUD follows.
    if (Battle* b = battle(); b && b->fitted_viewport() != _fitted)
        _fit();
    _time += dt;
    _update_toast(dt);
    if (TextureRect* f = _flash.get())
        set_alpha(f, std::max(0.0, f->tint.a - 1.6 * dt));
    if (Control* w = _white.get())
        set_alpha(w, std::max(0.0, w->tint.a - 2.5 * dt));
    // This tint's alpha is not faded here; its visibility is merely brought in line with whatever
    // the alpha is now.
    if (TextureRect* t = _hero_tint.get())
        t->visible = t->tint.a > SHOWN_ALPHA;
    _update_banner(dt);
    _update_danger();
    _update_boss_bar(dt);
    _update_boss_cast(dt);

    const GameState* gs = GameState::get();
    for (ResLabel& r : _res) {
        Label* l = r.label.get();
        if (!l || !r.shown_set)
            continue;
        // The returned amount has to be kept, as the next frame counts on from it.
        r.shown = UITheme::animate_counter(*l, r.shown, gs ? gs->get_res(r.key) : 0, dt);
    }

    Battle* b = battle();
    if (!b)
        return;
    if (auto* portrait = dynamic_cast<HeroPortrait*>(_hero.get())) {
        // The floor of 0.01 avoids dividing by zero. A charge of 15 with a cooldown of 30 gives
        // 0.5.
        const double charge = b->hero_charge / std::max(0.01, b->hero_cd);
        // Greyed out between waves, when the skill cannot be cast.
        const Color colour = b->state == Battle::State::WAVE ? Color{1, 1, 1, 1} : PORTRAIT_IDLE;
        // The portrait draws its ring and ready glow from the charge on its own throttle.
        portrait->charge = charge;
        // The three colour channels are copied one by one so that the portrait's alpha is left as
        // it is.
        portrait->tint.r = colour.r;
        portrait->tint.g = colour.g;
        portrait->tint.b = colour.b;
    }
    if (Button* wave = _btn_wave.get()) {
        Color c{1, 1, 1, 1};
        // The sine is shifted into 0 to 1, so the glow goes from plain white to WAVE_GLOW and back
        // in about 1.6 seconds while the button can be pressed.
        if (b->state == Battle::State::PREP && !wave->disabled)
            c = c.lerp(WAVE_GLOW, 0.5 + 0.5 * std::sin(_time * 4));
        wave->tint.r = c.r;
        wave->tint.g = c.g;
        wave->tint.b = c.b;
    }
}

void BattleHud::_update_danger() {
    TextureRect* d = _danger.get();
    Battle* b = battle();
    if (!d || !b)
        return;
    const double ratio = static_cast<double>(b->core_hp) / std::max(1, b->core_max_hp);
    // Above 30 percent, or once the core has fallen, the warning fades away from wherever it stood
    // instead of cutting off. At exactly 6 of 20 it still beats.
    if (ratio > 0.3 || b->core_hp <= 0) {
        set_alpha(d, std::max(0.0, d->tint.a - 0.05));
        return;
    }
    // The edges beat red, faster and stronger the nearer the core is to falling.
    const double rate = lerpd(5, 9, 1 - ratio / 0.3);
    // The absolute value gives a beat for each half turn of the sine, about every 1.3 seconds at
    // rate 5 and 0.7 at rate 9. The sixth power narrows it to a short pulse with a calm stretch
    // between.
    const double beat = std::pow(std::abs(std::sin(_time * rate * 0.5)), 6);
    // The resting alpha is 0.22. A beat peaks at 0.42 when the ratio is 0.3 and at nearly 0.62
    // close to zero.
    set_alpha(d, 0.22 + 0.4 * beat * (1 - 0.5 * ratio / 0.3));
}

// ---- toasts and slams -----------------------------------------------------------------------------------------

void BattleHud::show_toast(const std::string& text, double seconds) {
    // A new toast replaces the current one at once, both text and remaining time; nothing is
    // queued here.
    Label* l = _toast.get();
    Control* box = _toast_box.get();
    if (!l || !box)
        return;
    l->text = text;
    // A long text (a boss's kit) reads smaller, on a dark backing, rather than as a wall of outlined letters.
    const bool long_text = utf8::length(text) > LONG_TOAST || text.find('\n') != std::string::npos;
    // Size, outline and backing are set for short texts too, since the toast before may have left
    // the long style behind.
    l->set_font_size(long_text ? 20 : UITheme::FONT_NORMAL);
    l->set_outline(long_text ? 4 : 8, {0, 0, 0, 1});
    box->set_style_override(
        "panel", long_text ? UITheme::box({0.02, 0.015, 0.03, 0.78}, UITheme::BORDER.darkened(0.3), 1, 12, 12)
                           : StyleBox::empty());
    _toast_time = seconds;
    // The remaining seconds double as the alpha, so a toast is fully visible until its last second
    // and then fades. One of 0.5 seconds starts at half strength.
    set_alpha(box, std::clamp(seconds, 0.0, 1.0));
}

void BattleHud::_update_toast(double dt) {
    Control* box = _toast_box.get();
    if (!box)
        return;
    if (_toast_time > 0) {
        _toast_time -= dt;
        set_alpha(box, std::clamp(_toast_time, 0.0, 1.0));
        return;
    }
    // A long text held back for a shorter one takes the line once it is free.
    if (_toast_after) {
        // Copied out before the reset, which destroys the stored text.
        auto [text, seconds] = *_toast_after;
        _toast_after.reset();
        show_toast(text, seconds);
    }
}

void BattleHud::_slam(const std::string& text, Color color, double top) {
    Control* r = _root.get();
    Control* layer = _popup_layer.get();
    if (!r || !layer)
        return;
    if (Sfx* sfx = Sfx::get())
        sfx->play("slam");
    auto title = UITheme::make_title(text, 84, color, HAlign::Center);
    title->name = "Slam";
    title->vertical_alignment = VAlign::Center;
    title->shrink_to_fit = true;
    // Inset by the title's outline and a little air, so that a shrunk title keeps clear of the screen's sides.
    const double inset = UITheme::title_outline(84) + 12;
    Label* l = _place(r, std::move(title), {inset, top, MapLayout::VIEW_SIZE.x - 2 * inset, SLAM_H});
    // Directly beneath the popup layer: an open popup covers it.
    r->move_child(l, layer->index_in_parent());
    // The label is inset on both sides, so half its own width is half the view minus one inset.
    // The title therefore grows and shrinks about the middle of the stage.
    l->pivot_offset = {MapLayout::VIEW_SIZE.x / 2 - inset, SLAM_H / 2};
    // Size and alpha are set by hand as well, so the title cannot show at full size before the
    // tween takes its first step.
    l->scale = {2.2, 2.2};
    l->tint.a = 0;
    _slams.push_back(l);
    // The title shrinks into place in 0.25 seconds while fading in over the first 0.15, holds for
    // 0.6, fades out in 0.4 and is then freed, after 1.25 seconds in all.
    auto tw = Tween::create(l);
    tw->tween_property([l](Vec2 s) { l->scale = s; }, Vec2(2.2, 2.2), Vec2(1, 1), 0.25)
        .with_trans(Trans::Back)
        .with_ease(Ease::Out);
    tw->parallel().tween_property([l](double a) { l->tint.a = a; }, 0.0, 1.0, 0.15);
    tw->tween_interval(0.6);
    tw->tween_property([l](double a) { l->tint.a = a; }, 1.0, 0.0, 0.4);
    // Freed later rather than at once, because this callback still runs inside the title's own
    // tween.
    tw->tween_callback([l] { l->free_later(); });
    // Forget the titles that are gone.
    std::erase_if(_slams, [](const Handle<Label>& h) { return !h.get(); });
}

// ---- hero -----------------------------------------------------------------------------------------------------

void BattleHud::_on_hero_input(const InputEvent& event) {
    Control* portrait = _hero.get();
    Battle* b = battle();
    // Acts on the release of button 1, not on the press, so the player can still change their
    // mind.
    if (!portrait || !b || event.type != InputType::PointerUp || event.button != 1)
        return;
    // A finger that slid off the portrait before lifting does not cast.
    if (!portrait->has_point(event.position))
        return;
    const HeroRow& row = hero_row(b->hero_id);
    // The battle decides whether the cast goes through, and the title and pulse follow a yes.
    // After a no, the code below works out which reason to show.
    if (b->cast_hero()) {
        // Above the cut-in band the battle shows with the cast, which carries the name as well.
        _slam(Loc::t(row.skill), Heroes::color(b->hero_id), _cutin_top() - 8 - SLAM_H);
        portrait->center_pivot();
        auto tw = Tween::create(portrait);
        auto set = [portrait](Vec2 s) { portrait->scale = s; };
        tw->tween_property(set, Vec2(1, 1), Vec2(1.18, 1.18), 0.08);
        tw->tween_property(set, Vec2(1.18, 1.18), Vec2(1, 1), 0.2).with_trans(Trans::Back);
        return;
    }
    // Tested before the cooldown message: between waves the skill is unavailable whatever its
    // charge, so speaking of a cooldown would mislead.
    if (b->state != Battle::State::WAVE) {
        show_toast(Loc::t("Kỹ năng anh hùng chỉ dùng được khi quái đang tới"));
        return;
    }
    show_toast(Loc::tf("%s đang hồi chiêu", Heroes::name_of(b->hero_id)));
    if (Sfx* sfx = Sfx::get())
        sfx->play("denied");
}

// ---- popups ---------------------------------------------------------------------------------------------------

bool BattleHud::has_popup() const {
    // A popup that is closing no longer counts, so the next menu can open while the old one is
    // still on its way out.
    const ModalPopup* p = _popup.get();
    return p && !p->is_closing() && !p->is_queued_for_free();
}

void BattleHud::_open_popup(std::unique_ptr<ModalPopup> popup, int slot_for_highlight,
                            std::optional<RangePreview> preview) {
    Control* layer = _popup_layer.get();
    // Without a layer the popup is dropped here, destroyed with its unique_ptr, and the one
    // already open stays.
    if (!popup || !layer)
        return;
    // One popup at a time: closing the one before clears its marks at once.
    if (has_popup())
        _popup.get()->close();
    // From here on the old popup has been closed and has cleared the map's marks. Setting the new
    // marks any earlier would let that closing wipe them out.
    ModalPopup* raw = popup.get();
    _popup = raw;
    _set_map_marks(slot_for_highlight, preview);
    Handle<BattleHud> self(this);
    raw->closed.connect(this, [self] {
        if (BattleHud* h = self.get())
            h->_set_map_marks(-1, std::nullopt);
    });
    // Added last, when the handle, the marks and the closing handler are all in place.
    layer->add_child(std::move(popup));
}

void BattleHud::_set_map_marks(int slot, std::optional<RangePreview> preview) {
    // Slot -1 together with an empty preview takes both marks off the map. Without a battle or a
    // map view there is nothing to mark.
    Battle* b = battle();
    if (!b || !b->map_view)
        return;
    b->map_view->set_highlight_slot(slot);
    b->map_view->set_preview(preview);
}

void BattleHud::_go(std::string_view scene) {
    // A change while another runs is dropped by the transition itself.
    if (Transition* t = Transition::get())
        t->go(scene);
}
