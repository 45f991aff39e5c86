#pragma once
// The bodies of the first roster (wraith, ghoul, drone, caster, crowned orb) and of the zombie kinds. Each takes
// (canvas, r, col, phase) like every enemy drawer; the caster and the orb are still pictures and ignore the phase.

#include "engine/core/color.h"

class Canvas;

namespace enemy_bodies {

void _wraith(Canvas& canvas, double r, const Color& col, double phase);
void _ghoul(Canvas& canvas, double r, const Color& col, double phase);
void _drone(Canvas& canvas, double r, const Color& col, double phase);
void _caster(Canvas& canvas, double r, const Color& col, double phase);
void _boss_core(Canvas& canvas, double r, const Color& col, double phase);
// The runner leans further, dresses in brown and reaches further; the walker wears blue and a scar.
void _zombie(Canvas& canvas, double r, const Color& col, double phase, bool runner);
void _zombie_runner(Canvas& canvas, double r, const Color& col, double phase);
void _zombie_walker(Canvas& canvas, double r, const Color& col, double phase);
void _crow(Canvas& canvas, double r, const Color& col, double phase);
void _bloater(Canvas& canvas, double r, const Color& col, double phase);
void _maggot(Canvas& canvas, double r, const Color& col, double phase);
void _zombie_boss(Canvas& canvas, double r, const Color& col, double phase);

// The crow's wing span at a phase: from 0.6 to 1.5, 1.05 at rest.
double crow_span(double phase);

} // namespace enemy_bodies
