#pragma once
// The battle's heads-up display: a screen layer over the battlefield that shows the night's live numbers (night,
// core, wave, enemies, resources, hope), carries the battle's own buttons (next wave, speed, pause, the hero's
// skill), plays the screen-wide cues (hit and danger vignettes, white flash, hero tint and cut-in, slam titles,
// the night banner, the boss bar and the boss skill title) and hosts every popup of the night (build, tower, wall,
// pause, revive and the night's result). It holds no rules of its own: it reads the battle and the run state,
// calls the battle's commands and listens to the signal hub.
//
// The battle makes one when it runs on screen (never in its simulation mode), adds it as its child and calls
// setup once. Everything is placed in the battle's 720 × 1280 stage, through the same fitting as the battlefield;
// overlays and popups cover the whole visible screen. The HUD animates on real frame time and goes on while the
// battle is paused.
//
// The concerns are split over battle_hud.cpp (frame, bars, per-frame update, toasts, slams, popup host),
// battle_hud_cues.cpp (night banner, boss bar, boss skill title, flash, tint, hero cut-in, gold icon),
// battle_hud_build.cpp (build menu), battle_hud_tower.cpp (tower menu), battle_hud_menus.cpp (wall, pause and
// revive menus) and battle_hud_result.cpp (the night's result).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/field/map_view.h"
#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/render/layer.h"
#include "engine/ui/control.h"
#include "ui/fantasy_button.h"

class Battle;
class Button;
class Canvas;
class Control;
class Enemy;
class Label;
class ModalPopup;
class Texture;
class TextureRect;
class Tween;
struct InputEvent;
struct TowerData;

class BattleHud : public Layer {
public:
    // Screen layer: above the battlefield, below the toast cards (90) and the scene fade (100).
    static constexpr int LAYER = 10;
    // Width of the boss bar, stage units.
    static constexpr double BOSS_W = 560;
    // Seconds the night banner runs.
    static constexpr double BANNER_TIME = 3.2;
    // Seconds in which the opening banner fades out when a wave starts while it still shows, so that the wave's
    // slam never stands on top of the night's title.
    static constexpr double BANNER_YIELD = 0.2;
    // Seconds of the default toast.
    static constexpr double TOAST_TIME = 2.0;
    // Height of the night banner's letterbox bars.
    static constexpr double LETTERBOX_H = 80;
    // The slam title's box: its usual top, and its height. A title wider than the screen shrinks to fit.
    static constexpr double SLAM_Y = 520;
    static constexpr double SLAM_H = 140;
    // Height of the hero cut-in's band; the skill's slam stands above it, clear of the band's own copy of the name.
    static constexpr double CUTIN_H = 140;
    // The build menu's range circle around an empty slot.
    static constexpr double BUILD_PREVIEW_RADIUS = 200;

    BattleHud();
    ~BattleHud() override;

    // ---- called by the battle ----
    // Builds the whole HUD for the battle, once.
    void setup(Battle& battle);
    // A popup is open and not already closing.
    bool has_popup() const;
    void show_build_menu(int slot);
    void show_tower_menu(int slot);
    void show_wall_menu(int wall_index);
    // A popup that cannot be dismissed; either button closes it before its action runs.
    void offer_revive(std::function<void()> accept, std::function<void()> decline);
    // The popup is chosen by the report's "type" alone.
    void show_result(bool won, const Json& report);
    // A large title just above the bottom bar.
    void boss_cast(const std::string& text, Color color);
    void flash_white(double strength, Color tint = {1, 1, 1, 1});
    void hero_tint(Color color, double seconds = 1.4, double strength = 0.85);
    void hero_banner(const std::string& hero_id, Color color);
    // The gold icon's centre in the viewport's coordinates; infinite when there is no icon.
    Vec2 gold_anchor() const;
    void pulse_gold();

    // ---- the HUD's own ----
    // Stops the battle and opens the pause menu (the pause button does this).
    void show_pause_menu();
    // Puts the text on the toast line, replacing whatever toast shows, for that many seconds.
    void show_toast(const std::string& text, double seconds = TOAST_TIME);
    void update(double dt) override;

    // ---- parts, for the battle's tests and tools ----
    Battle* battle() const;
    ModalPopup* popup() const;
    Control* root() const;
    Control* popup_layer() const;
    Button* wave_button() const;
    Button* speed_button() const;
    Button* pause_button() const;
    Control* hero_portrait() const;
    Control* top_bar() const;
    Control* bottom_bar() const;
    Label* toast_label() const;
    // The toast line's box: its tint carries the toast's fade, and long texts get a dark backing.
    Control* toast_box() const;
    double toast_time() const { return _toast_time; }
    Label* res_label(std::string_view key) const;
    double res_shown(std::string_view key) const;
    Label* night_label() const;
    Label* core_label() const;
    Control* core_bar() const;
    Label* wave_label() const;
    Label* enemy_label() const;
    Label* hope_label() const;
    Control* gold_icon() const;
    // The overlays' alphas: hit vignette, danger vignette, white flash, hero tint.
    double flash_alpha() const;
    double danger_alpha() const;
    double white_alpha() const;
    double hero_tint_alpha() const;
    double banner_time() const { return _banner_time; }
    Control* banner() const;
    // The letterbox bars of the banner while they stand (empty once freed).
    std::vector<Control*> banner_bars() const;
    Control* boss_panel() const;
    Enemy* followed_boss() const;
    // The boss bar's health, ghost and extra-shield widths (the shield's is 0 while hidden), its texts.
    double boss_fill_width() const { return _boss_fill_w; }
    double boss_ghost_width() const { return _boss_ghost_w; }
    double boss_shield_width() const { return _boss_shield_w; }
    Color boss_fill_color() const { return _boss_fill_col; }
    Label* boss_name_label() const;
    Label* boss_hp_label() const;
    Label* boss_kit_label() const;
    Label* boss_cast_label() const;
    Control* hero_cutin() const;
    // Slam titles still showing, oldest first.
    std::vector<Label*> slams() const;
    // The fillers that show (none on a stage-shaped screen).
    std::vector<Control*> fillers() const;
    // The visible screen in stage units.
    const Rect2& screen_rect() const { return _screen; }
    double bottom_top() const { return _bottom_top; }

    // ---- pieces with rules of their own ----
    // A won night's stars: 3 with the core untouched, 2 with half of it or more, else 1.
    static int _night_stars(int core_hp, int core_max);
    // "%d phút", or "%d giờ %02d phút" from an hour on; translated.
    static std::string _format_time(double seconds);
    // "ST %d · Tầm %d", or the aura bonus of a support kind; translated.
    static std::string _tower_stats_line(const TowerData& kind);
    // The kind's traits joined by " · " (never empty); translated.
    static std::string _tower_traits(const TowerData& kind);
    // "%s: %s" with the switch's name and "BẬT" or "TẮT", both translated.
    static std::string _sound_label(std::string_view name, bool on);
    // The upgrade buttons' cumulative prices: from the level to each higher level, in order.
    static std::vector<int64_t> _upgrade_prices(const TowerData& kind, int level);

private:
    // ---- frame (battle_hud.cpp) ----
    void _build_overlays();
    void _add_filler();
    // Places everything tied to the screen's shape: the layer's fitting, the overlays, fillers and popup layer over
    // the visible screen, and the pieces that stand on the bottom bar's line.
    void _fit();
    void _build_top_bar();
    void _build_bottom_bar();
    void _build_toast();
    void _build_popup_layer();
    void _connect_hub();
    void _refresh();
    void _on_core_hp_changed(int current, int maximum);
    void _on_wave_changed(int current, int total);
    void _on_hero_input(const InputEvent& event);
    void _update_danger();
    void _update_toast(double dt);
    void _slam(const std::string& text, Color color, double top = SLAM_Y);
    // The hero cut-in band's top: centred between the bars.
    double _cutin_top() const;
    // Keeps the root over the stage whatever the UI system anchors top-level controls to.
    void _pin_root();
    // The popup host: closes any open popup, remembers this one, sets the map's marks and clears them again when
    // it closes.
    void _open_popup(std::unique_ptr<ModalPopup> popup, int slot_for_highlight = -1,
                     std::optional<RangePreview> preview = std::nullopt);
    void _set_map_marks(int slot, std::optional<RangePreview> preview);
    // Every scene change of the HUD goes through here.
    void _go(std::string_view scene);
    // Adds the widget to the parent (the HUD itself when none) at a rectangle of the parent's units.
    template <class T> T* _place(Control* parent, std::unique_ptr<T> widget, const Rect2& rect);
    // Moves a control placed by its offsets, keeping its size.
    static void _move(Control* control, Vec2 to);
    static void _set_colour(Label& label, const Color& colour);

    // ---- cues (battle_hud_cues.cpp) ----
    void _build_banner();
    void _update_banner(double dt);
    void _build_boss_bar();
    void _on_boss_spawned(Enemy* boss);
    // The hero's cast: the flash, banner and tint, and the storm's flashes after it.
    void _on_hero_cast(const std::string& hero, Color color);
    void _update_boss_bar(double dt);
    void _draw_boss_track(Canvas& canvas);
    void _update_boss_cast(double dt);

    // ---- menus ----
    std::unique_ptr<Button> _make_tower_card(ModalPopup& popup, const TowerData& kind, int slot);
    std::unique_ptr<FantasyButton> _two_line_button(const std::string& top, const std::string& amount,
                                                    std::string_view currency, FantasyButton::Kind kind, bool enabled,
                                                    double height = 80, Color tint = {0.5, 0.5, 0.5, 1});
    void _toggle_sfx();
    void _toggle_music();
    void _toggle_battery();
    void _update_sound_buttons();

    Handle<Battle> _battle;
    // The viewport (visible and safe rectangles) the HUD was last fitted to.
    std::pair<Rect2, Rect2> _fitted;
    Rect2 _screen;
    double _bottom_top = 1160;
    double _time = 0;
    Color _accent{0.9, 0.35, 0.25, 1};

    Handle<Control> _root;
    Handle<TextureRect> _flash;
    Handle<TextureRect> _danger;
    Handle<Control> _white;
    Handle<TextureRect> _hero_tint;
    std::vector<Handle<Control>> _fillers;
    Handle<Control> _top_bar;
    Handle<Control> _bottom_bar;
    Handle<Control> _popup_layer;

    // Top bar.
    Handle<Label> _lbl_night;
    Handle<Label> _lbl_core;
    Handle<Control> _core_bar;
    Handle<Label> _lbl_wave;
    Handle<Label> _lbl_enemies;
    Handle<Label> _lbl_hope;
    Handle<Control> _gold_icon;
    struct ResLabel {
        std::string key;
        Handle<Label> label;
        bool shown_set = false;
        double shown = 0;
    };
    std::vector<ResLabel> _res;
    // The core's hit points as the bar last showed them, for telling a hit from a heal.
    int _core_shown = -1;

    // Bottom bar.
    Handle<Button> _btn_wave;
    Handle<Button> _btn_speed;
    Handle<Button> _btn_pause;
    Handle<Control> _hero;

    // Toast line: the text showing and its seconds left, and a long text waiting for the line to be free.
    Handle<Label> _toast;
    Handle<Control> _toast_box;
    double _toast_time = 0;
    std::optional<std::pair<std::string, double>> _toast_after;

    std::vector<Handle<Label>> _slams;

    // Popups.
    Handle<ModalPopup> _popup;
    // Set while the pause menu leaves for the main menu: its closing must not resume the battle.
    bool _leaving = false;
    // The pause menu's switches, kept instead of found by their text.
    Handle<Button> _btn_sfx;
    Handle<Button> _btn_music;
    Handle<Button> _btn_battery;

    // Night banner.
    Handle<Control> _banner;
    Handle<Control> _banner_back;
    Handle<TextureRect> _banner_art;
    std::vector<Handle<Control>> _bars;
    double _banner_time = 0;
    // Seconds left of the banner giving way to a wave's slam; below 0 while it does not.
    double _banner_yield = -1;

    // Boss bar.
    Handle<Enemy> _boss;
    Handle<Control> _boss_panel;
    Handle<Control> _boss_track;
    Handle<Label> _boss_name;
    Handle<Label> _boss_hp;
    Handle<Label> _boss_kit;
    Handle<TextureRect> _boss_icon;
    bool _boss_has_kit = false;
    double _boss_fill_w = 0;
    double _boss_ghost_w = 0;
    double _boss_shield_w = 0;
    Color _boss_fill_col{0.85, 0.12, 0.18, 1};
    Handle<Label> _boss_cast;
    double _boss_cast_t = 0;
    std::shared_ptr<Tween> _tint_tween;

    Handle<Control> _hero_banner;
};

template <class T> T* BattleHud::_place(Control* parent, std::unique_ptr<T> widget, const Rect2& rect) {
    T* raw = widget.get();
    for (double& a : raw->anchor)
        a = 0;
    raw->offset[0] = rect.position.x;
    raw->offset[1] = rect.position.y;
    raw->offset[2] = rect.end().x;
    raw->offset[3] = rect.end().y;
    if (parent)
        parent->add_child(std::move(widget));
    else
        add_child(std::move(widget));
    return raw;
}
