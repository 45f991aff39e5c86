#pragma once
// The day screen of a run, between two nights: the day number, the run resources with hope and the dawn income, a
// card about the coming night with its map in miniature, and two tabs — the six building plots and research by
// branch. On entry it saves the run and shows what the last night left (the campaign intro, the dawn report, the
// after-loss report) and the buff-card offer; its bottom row leaves for the main menu or starts the next night.
//
// It keeps no run state of its own: every number is read from GameState, every purchase is a GameState operation,
// and after every change the screen rebuilds what it shows. One popup at a time lies on its popup layer.
//
//     SceneRegistry::register_scene(std::string(GameState::SCENE_CITY), [] { return std::make_unique<City>(); });

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/ui/control.h"
#include "ui/ui_theme.h"

class Button;
class GridContainer;
class HBoxContainer;
class Label;
class ModalPopup;
class ScrollContainer;
class VBoxContainer;
struct BuildingData;
struct TechData;

class City : public Control {
public:
    // A research branch, in display order.
    struct Branch {
        std::string_view id;
        // Vietnamese source, looked up when shown.
        std::string_view name;
        Color colour;
    };
    static const std::array<Branch, 3> BRANCHES;

    static constexpr Color SKY_TOP{0.05, 0.04, 0.09};
    static constexpr Color SKY_BOTTOM{0.32, 0.14, 0.16};
    static constexpr Color MOON{0.95, 0.6, 0.35};
    static constexpr double SKYLINE_Y = 0.3;
    static constexpr double SHADE = 0.35;
    static constexpr Vec2 MAP_PREVIEW{118, 180};
    // Scale the changed plot's card pops from, and how long it springs back.
    static constexpr double POP_FROM = 0.6;
    static constexpr double POP_TIME = 0.35;

    City();
    ~City() override;

    // ---- what the screen shows (tests and tools read these) ----
    // The popup shown now, or null (also while one is closing).
    ModalPopup* popup() const;
    // 0 buildings, 1 research.
    int shown_tab() const { return _tab; }
    const std::string& research_branch() const { return _research_branch; }
    Button* night_button() const;
    Button* menu_button() const;
    Label* title_label() const;
    Label* hope_label() const;
    Label* income_label() const;
    // The label of "gold", "essence" or "scrap", or null.
    Label* resource_label(std::string_view key) const;
    GridContainer* plot_grid() const;
    VBoxContainer* research_list() const;
    // The pressable card of a plot as last rebuilt, or null.
    Button* plot_card(int plot) const;
    Button* tab_button(int tab) const;

    // ---- the screen's own operations ----
    // Rebuilds everything shown from GameState; nothing while the screen is not in a tree.
    void _refresh();
    // Shows the popup as the screen's only one: any popup already there is freed without refreshing the screen,
    // and the screen refreshes when this one closes.
    ModalPopup* _open_popup(std::unique_ptr<ModalPopup> popup);
    void _show_tab(int tab);
    // Shows the pending report, if any, and clears it in memory (the run save keeps it).
    void _show_pending_report();
    // Shows the pending card offer, if any.
    void _offer_cards();
    // The night button: clears the pending report, saves and starts the next night.
    void _go_to_night();
    // The menu button: a popup whose one option leaves for the main menu without saving.
    void _show_menu();

    // ---- texts and pieces shared with the tests ----
    // "+12 Vàng/sáng", "Tháp +10% sát thương", "Giảm 5% thiệt hại, +2 máu lõi" or "".
    static std::string _building_effect_text(const BuildingData& building, int level);
    // level × "★" then "☆" up to max_level; the level is held to 0..max_level and a max_level below 0 counts as 0.
    static std::string _star_row(int level, int max_level);
    // The map card's warning line for a night: its waves, where they come from, how many gates, and what changed.
    static std::string _night_warning(int night);
    // Whether any spawn group of any wave of the night names a boss (an unknown enemy is none).
    static bool _night_has_boss(const Json& night);
    static std::unique_ptr<ModalPopup> _intro_popup();
    std::unique_ptr<ModalPopup> _dawn_popup(const Json& report);
    static std::unique_ptr<ModalPopup> _after_loss_popup(const Json& report);
    // The panel announcing the coming night, edged in the accent.
    static std::unique_ptr<Control> _next_night_card(const Color& accent);

    void on_enter() override;
    void update(double dt) override;

private:
    void _build();
    void _refresh_map_card();
    void _refresh_plots();
    void _refresh_research();
    std::unique_ptr<Button> _make_branch_button(const Branch& branch);
    std::unique_ptr<Button> _make_tech_card(const TechData& tech, const Color& branch_colour);
    void _on_plot_pressed(int plot);
    void _on_tech_pressed(const std::string& id);
    void _do_build(int plot, const std::string& id);
    void _do_upgrade(int plot);
    void _do_research(const std::string& id);
    void _pop_card(Button* card);
    // Saves the run; a failure shows the toast "Không lưu được game".
    static bool _save();
    // Runs fn at the end of this frame, while the screen still exists.
    void _defer(std::function<void()> fn);

    bool _built = false;
    int _tab = 0;
    std::string _research_branch = "magic";
    int _pop_plot = -1;
    std::map<std::string, Handle<Label>, std::less<>> _res_labels;
    // What each resource label shows now; absent until the first refresh.
    std::map<std::string, double, std::less<>> _res_shown;
    Handle<Label> _lbl_title;
    Handle<Label> _lbl_hope;
    Handle<Label> _lbl_income;
    Handle<HBoxContainer> _map_box;
    Handle<GridContainer> _plot_grid;
    Handle<VBoxContainer> _research_list;
    Handle<ScrollContainer> _scroll_build;
    Handle<ScrollContainer> _scroll_research;
    std::array<Handle<Button>, 2> _tab_buttons;
    Handle<Button> _btn_night;
    Handle<Button> _btn_menu;
    Handle<Control> _popup_layer;
    Handle<ModalPopup> _popup;
};
