#pragma once
// The pictures of the curses bosses lay on towers: a small animation over the tower for each kind (drawn where the
// kind has no painted overlay), the row of icons above the tower with a ring showing the time left, and the frog a
// cursed tower turns into. Drawn through a tower's pen, in the tower's coordinates (origin at the slot's centre,
// y down); t is the tower's animation clock. Static operations only.

#include <memory>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Rng;
class SpritePen;
class Texture;

class TowerDebuffArt {
public:
    // Side of a painted overlay and its centre; side of a painted icon.
    static constexpr double OVERLAY_SIDE = 120;
    static constexpr Vec2 OVERLAY_CENTER{0, -22};
    static constexpr double ICON_SIDE = 30;
    // Icons stand this far apart on this height.
    static constexpr double ICON_GAP = 34;
    static constexpr double ICON_Y = -80;
    // A timer ring is full at this many seconds left or more.
    static constexpr double TIMER_FULL = 5;
    // The frog's green.
    static constexpr Color FROG_GREEN{0.35, 0.75, 0.25, 1};

    // True for the kinds with a drawn overlay (every kind but "frog", whose picture is the frog form).
    static bool has_overlay(std::string_view kind);
    // The overlay of a kind: its painted image when there is one, else its drawing. random serves the kinds that
    // scatter (nano); nothing for "frog" or a kind it does not know.
    static void draw_overlay(SpritePen& pen, std::string_view kind, const Color& color, double t, Rng& random,
                             const std::shared_ptr<Texture>& image = nullptr);
    // Centre of icon i of n.
    static Vec2 icon_position(int i, int n);
    // The share of a full circle the timer ring shows with that many seconds left.
    static double timer_share(double left);
    // One icon: a dark disc, the painted icon or a disc in the kind's colour, and the timer ring.
    static void draw_icon(SpritePen& pen, Vec2 at, const Color& color, double left,
                          const std::shared_ptr<Texture>& image = nullptr);
    // The frog form: its shadow, the frog (painted or drawn) hopping, and its green glow.
    static void draw_frog(SpritePen& pen, double t, const std::shared_ptr<Texture>& image = nullptr);
};
