#pragma once
// The bodies of the three Halloween campaigns' kinds (pumpkin patch 0, vampires 1, witches 2; any other variant
// draws 2) and the jack-o'-lantern four of them are built on, which menus and widgets paint as decoration too.

#include <string_view>

#include "art/enemies/enemy_family.h"
#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

namespace halloween_art {

// Candle light inside a jack-o'-lantern before the flame's orange mix, and the brood circling the mother pumpkin.
inline constexpr Color CANDLE{1.0, 0.85, 0.35, 1};
inline constexpr Color PUMPKIN{1.0, 0.55, 0.12, 1};

using Role = enemy_family::Role;
using enemy_family::role_of;

void draw(Canvas& canvas, Role role, int variant, double r, const Color& col, double phase);
void draw(Canvas& canvas, std::string_view kind, int variant, double r, const Color& col, double phase);

// A jack-o'-lantern of radius rad about centre, in the canvas's own units. flame (0 to 1) turns the candle from
// yellow toward orange; without a face only the pumpkin and its stem are painted.
void pumpkin(Canvas& canvas, Vec2 centre, double rad, const Color& col, double flame, bool face = true);
// The candle colour at a flame value.
Color candle(double flame);

template <Role R, int V> void body(Canvas& canvas, double r, const Color& col, double phase) {
    draw(canvas, R, V, r, col, phase);
}

} // namespace halloween_art
