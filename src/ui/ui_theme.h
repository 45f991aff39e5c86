#pragma once
// The style kit every screen, popup and drawn widget is built from: the palette and font sizes, the one shared
// theme that screen roots and popups install, the flat style-box factory, the factories of labels, kit buttons,
// cards and cost rows, the press, release and refusal feedback of kit buttons, the rolling counter, and the
// visibility test and redraw throttle of animated drawn widgets. Constants and static functions only; the only
// state is the shared theme, built once. Texts given to the factories are shown as they are: callers look them up
// first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/node.h"
#include "engine/render/text_style.h"
#include "engine/ui/style_box.h"
#include "ui/fantasy_button.h"

class Button;
class Control;
class HBoxContainer;
class Label;
class Theme;

class UITheme {
public:
    UITheme() = delete;

    // ---- palette ----
    // Fill of panel containers and plain panels in the shared theme.
    static constexpr Color PANEL{0.075, 0.055, 0.065, 0.97};
    // Fill of theme buttons; darkened, of tiles and cards.
    static constexpr Color PANEL_LIGHT{0.14, 0.1, 0.11};
    // Bronze-brown border of theme buttons and panels.
    static constexpr Color BORDER{0.42, 0.3, 0.17};
    static constexpr Color TEXT{0.94, 0.89, 0.82};
    static constexpr Color TEXT_DIM{0.63, 0.56, 0.5};
    // Crimson: primary actions, default titles, amounts the player cannot afford.
    static constexpr Color ACCENT{0.85, 0.2, 0.27};
    // Teal: hover border, cool information accents.
    static constexpr Color TECH{0.25, 0.72, 0.79};
    static constexpr Color GOOD{0.42, 0.8, 0.5};
    static constexpr Color WARN{0.95, 0.7, 0.3};
    // "No accent" for the factories.
    static constexpr Color NONE{0, 0, 0, 0};
    static constexpr Color WHITE{1, 1, 1, 1};

    static constexpr int FONT_SMALL = 22;
    static constexpr int FONT_NORMAL = 26;
    static constexpr int FONT_LARGE = 34;

    // Press scale of drawn kit buttons and of content buttons.
    static constexpr double PRESS_SCALE = 0.95;
    static constexpr double CONTENT_PRESS_SCALE = 0.94;

    // The shared theme, built on the first call; every later call returns the same object.
    static const std::shared_ptr<Theme>& get_theme();

    // A new flat style box: the bottom border is 2 px heavier whenever there is a border; with shadow, 6 px of
    // black at alpha 0.45, 3 px down.
    static StyleBox box(const Color& bg, const Color& border, double border_width = 2, double radius = 10,
                        double padding = 12, bool shadow = false);

    // ---- labels (pointer-transparent) ----
    static std::unique_ptr<Label> make_label(std::string text, int size = 26, const Color& colour = TEXT,
                                             HAlign align = HAlign::Left);
    // Bold, with a 4-px outline in black at alpha 0.7.
    static std::unique_ptr<Label> make_heading(std::string text, int size = 34, const Color& colour = TEXT,
                                               HAlign align = HAlign::Center);
    // The title face, with an outline of title_outline(size) in black at alpha 0.85.
    static std::unique_ptr<Label> make_title(std::string text, int size = 34, const Color& colour = ACCENT,
                                             HAlign align = HAlign::Center);
    // Wrapped between words, and inside a word that does not fit.
    static std::unique_ptr<Label> make_note(std::string text, int size = 15, const Color& colour = TEXT_DIM);
    // max(4, size ÷ 7) pixels.
    static int title_outline(int size);

    // ---- buttons and cards ----
    // content false: a fantasy button of min_height whose kind follows the accent (see _kind_for), filling its cell
    // without asking for width, with the press, release and refusal feedback. content true: a plain button for
    // faces that hold other widgets, with accent-coloured boxes when the accent has alpha, clicking on release.
    static std::unique_ptr<Button> make_button(std::string text, double min_height = 72, const Color& accent = NONE,
                                               bool content = false);
    // A content button with an optional icon at the left and a column of the bold title and the lines; every
    // widget inside lets taps through to the card, and what does not fit min_height is clipped.
    static std::unique_ptr<Button> make_card(std::unique_ptr<Control> icon, std::string title,
                                             std::vector<std::unique_ptr<Control>> lines, const Color& accent = NONE,
                                             double min_height = 110, const Color& title_colour = WHITE);
    // The amounts of a cost record in run order (gold, essence, scrap), each after its icon, in its resource colour
    // when the run holds it and in a light red when not; "Miễn phí" when nothing is above 0. The colours are
    // decided once, when the row is made.
    static std::unique_ptr<HBoxContainer> make_cost_row(const Json& cost, int size = 18);
    // The drawn kind an accent gives: NORMAL without alpha, PRIMARY for ACCENT, EMBER for GOOD and WARN, else TINT.
    static FantasyButton::Kind _kind_for(const Color& accent);
    // Every channel within 0.00001.
    static bool same_colour(const Color& a, const Color& b);

    // ---- animation helpers ----
    // One frame of a rolling counter: the shown value moves toward target by max(1, gap × 10 × delta) and is
    // written rounded into the label, 12 % larger while more than 0.5 away. Returns the new shown value; once the
    // rounded shown value is the target it returns the target, with the label back at its normal size.
    static double animate_counter(Label& label, double shown, int64_t target, double delta);
    // Visible in the tree and within 60 px of the visible screen and of every clipping parent (a scroll view).
    static bool on_screen(const Control& widget);
    // True on one frame of every `every` (staggered by the widget's id) while on screen: the redraw throttle.
    static bool anim_due(const Control& widget, int every = 2);

    // ---- feedback (attached by make_button) ----
    // Scale to p on press and back on release, with a brightening flash on release unless disabled.
    static void _press_anim(Button& button, double p);
    // A press on the disabled button plays "denied" and shakes it sideways.
    static void _disabled_feedback(Button& button);

    // Adds a factory's widget to a parent and hands back the typed pointer.
    template <class T> static T* add_to(Node& parent, std::unique_ptr<T> widget);
};

template <class T> T* UITheme::add_to(Node& parent, std::unique_ptr<T> widget) {
    T* raw = widget.get();
    parent.add_child(std::move(widget));
    return raw;
}
