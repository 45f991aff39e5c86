#pragma once
// The bodies of the hell kinds: lava cracks and veins pulsing at twice the cycle rate, flickering flames, glowing
// eyes. Each takes (canvas, r, col, phase) like every enemy drawer.

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
struct BodyPen;

namespace enemy_bodies {

// Cracks, veins and glowing wing edges, usually at a pulsing alpha; the hottest cores and the eyes.
inline constexpr Color LAVA = {1.0, 0.55, 0.15, 1};
inline constexpr Color LAVA_HOT = {1.0, 0.85, 0.4, 1};

// Two tongues of fire standing up (−y) from base, height h and half-width w in radii; flicker in [−1, 1] swings the
// outer tip by 0.6 w and the inner by 0.4 w toward +x.
void _flame(const BodyPen& pen, Vec2 base, double h, double w, double flicker);
// A horn rising s from a base 0.44 s wide and leaning outward (direction −1 or +1) by half its height.
void _horn(const BodyPen& pen, Vec2 base, double direction, double s, const Color& col);

void _imp(Canvas& canvas, double r, const Color& col, double phase);
void _golem(Canvas& canvas, double r, const Color& col, double phase);
void _hellbat(Canvas& canvas, double r, const Color& col, double phase);
void _priest(Canvas& canvas, double r, const Color& col, double phase);
void _demon_lord(Canvas& canvas, double r, const Color& col, double phase);

} // namespace enemy_bodies
