#pragma once
// What the generated families (the six modern campaigns, the three Halloween ones) share: five drawers per family,
// one per role (fast, heavy, flyer, support, boss), each with one look per campaign, and the one dispatcher that
// picks a role's drawer and holds the look to the family's campaigns.

#include <string_view>

#include "engine/core/color.h"

class Canvas;
struct EnemyPen;

namespace enemy_family {

enum class Role { Fast, Heavy, Flyer, Support, Boss };

// The role a kind word of a family table names; any word but the first four is the boss.
Role role_of(std::string_view kind);

// One family's drawers; each paints look v of its role with the pen.
struct Drawers {
    using Draw = void (*)(const EnemyPen& p, int v, const Color& col, double phase);
    Draw fast, heavy, flyer, support, boss;
    // The family's last look: any variant outside 0..last draws it.
    int last;
};

// Paints a variant of a role's drawer of the family, with body radius r.
void draw(const Drawers& family, Canvas& canvas, Role role, int variant, double r, const Color& col, double phase);

} // namespace enemy_family
