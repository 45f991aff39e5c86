#pragma once
// The bodies of the six modern campaigns' kinds: five drawers (fast, heavy, flyer, support, boss), each with one
// look per campaign, the variant (neon 0, swarm 1, nano 2, mech 3, ai 4, orb 5; any other number draws 5).

#include <string_view>

#include "art/enemies/enemy_family.h"
#include "engine/core/color.h"

class Canvas;

namespace modern_art {

inline constexpr Color METAL{0.62, 0.66, 0.74, 1};
inline constexpr Color METAL_DARK{0.16, 0.18, 0.24, 1};

using Role = enemy_family::Role;
using enemy_family::role_of;

// Paints variant v of a role's drawer.
void draw(Canvas& canvas, Role role, int variant, double r, const Color& col, double phase);
// The same, by the kind word of the family table.
void draw(Canvas& canvas, std::string_view kind, int variant, double r, const Color& col, double phase);

// One kind's drawer, as the kinds table holds it.
template <Role R, int V> void body(Canvas& canvas, double r, const Color& col, double phase) {
    draw(canvas, R, V, r, col, phase);
}

} // namespace modern_art
