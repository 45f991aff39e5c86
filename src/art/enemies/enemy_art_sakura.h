#pragma once
// The bodies of the sakura campaign's five kinds: the fox spirit, the ogre, the winged mountain spirit, the river
// imp and the eight-necked serpent.

#include "engine/core/color.h"

class Canvas;

namespace sakura_art {

// The pale blue fires on the fox's tails and the blossom petals circling the serpent.
inline constexpr Color FOXFIRE{0.45, 0.85, 1.0, 1};
inline constexpr Color SAKURA{1.0, 0.72, 0.84, 1};

void kitsune(Canvas& canvas, double r, const Color& col, double phase);
void oni(Canvas& canvas, double r, const Color& col, double phase);
void tengu(Canvas& canvas, double r, const Color& col, double phase);
void kappa(Canvas& canvas, double r, const Color& col, double phase);
void orochi(Canvas& canvas, double r, const Color& col, double phase);

} // namespace sakura_art
