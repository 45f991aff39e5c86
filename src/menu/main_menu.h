#pragma once
// The hub of the game ("scenes/menu/main_menu"): over the drawn citadel it shows the game's title and taglines, a
// button to continue the last run when there is one, the campaign button, the live-ops row and the feature
// medallions, the how-to-play button, the profile button and the settings gear along the top, and the version.
// Entering it marks that no run screen is up; its intro plays once per program run. Entries whose screens the game
// does not have yet are shown disabled, without badges.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/control.h"

class Backdrop;
class Button;
class CitadelScenery;
class FantasyButton;
class Label;
class MarginContainer;
class MedallionButton;

class MainMenu : public Control {
public:
    static constexpr std::string_view VERSION = "v3.10.2";
    static constexpr double COLUMN_WIDTH = 580;
    // The design height: taller safe areas raise the buttons by up to RISE_MAX.
    static constexpr double DESIGN_HEIGHT = 1280;
    static constexpr double RISE_MAX = 260;

    MainMenu();

    // The backdrop the menu shows when the painted art is not packed.
    static std::unique_ptr<Backdrop> make_backdrop();
    // Called by the screen before the menu, under it (host fills the window as the menu does): starts baking the
    // menu's backdrop into the shared bakes, so that the menu opens on the finished picture instead of baking it
    // while its first frames are waited for. Nothing with the painted art, which bakes nothing.
    static void prebake(Control& host);

    // The campaign or mode whose run the continue button would resume, or "" when there is none to continue.
    static std::string continue_target();
    // The continue button's text for a target's save ("" without a save).
    static std::string continue_text(const std::string& cid);
    // The spacer under the column for a safe height: 30 + clamp((h − 1280) × 0.6, 0, 260).
    static double bottom_spacer(double safe_height);
    // The feature row's badges: a sanctum upgrade the medals cover; a hero that can be unlocked or raised.
    static bool sanctum_badge();
    static bool heroes_badge();
    // Lowers the label's font size (from its own, at least 14) until its text fits width on one line.
    static void _fit_one_line(Label& label, double width);

    // ---- parts, for tests and tools ----
    Label* title_label() const;
    Button* continue_button() const;
    Button* campaign_button() const;
    Button* profile_button() const;
    Control* popup_layer() const;
    // The rows the intro animates, in order: continue (when shown), campaigns, live row, feature row, help.
    const std::vector<Handle<MarginContainer>>& intro_rows() const { return _rows; }

    // Resumes the run of cid: loads its save and goes to the city, or says the save cannot be read.
    void _continue(const std::string& cid);

    void on_enter() override;
    void update(double dt) override;

private:
    void _build();
    std::unique_ptr<Control> _live_row();
    std::unique_ptr<Control> _feature_row();
    std::unique_ptr<Button> _profile_button();
    void _play_intro();

    Handle<Label> _title;
    Handle<Button> _continue_btn;
    Handle<Button> _campaigns;
    Handle<Button> _profile;
    Handle<Control> _column;
    Handle<Control> _spacer;
    Handle<Control> _popup_layer;
    Handle<MarginContainer> _title_slot;
    std::vector<Handle<MarginContainer>> _rows;
    bool _built = false;
};
