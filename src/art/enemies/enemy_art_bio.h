#pragma once
// The bodies of the bio kinds (soft, pulsing flesh), the cosmic kinds (insects, armour and alien craft with cyan and
// violet lights) and the abyss kinds (sea creatures with rippling tentacles and pale glowing spots). Each takes
// (canvas, r, col, phase) like every enemy drawer; the slime and its slimelet share one.

#include "engine/core/color.h"

class Canvas;

namespace enemy_bodies {

void _hound(Canvas& canvas, double r, const Color& col, double phase);
void _flesh(Canvas& canvas, double r, const Color& col, double phase);
void _spore(Canvas& canvas, double r, const Color& col, double phase);
void _slime(Canvas& canvas, double r, const Color& col, double phase);
void _abomination(Canvas& canvas, double r, const Color& col, double phase);

void _skitter(Canvas& canvas, double r, const Color& col, double phase);
void _grunt(Canvas& canvas, double r, const Color& col, double phase);
void _saucer(Canvas& canvas, double r, const Color& col, double phase);
void _weaver(Canvas& canvas, double r, const Color& col, double phase);
void _brain(Canvas& canvas, double r, const Color& col, double phase);

void _eel(Canvas& canvas, double r, const Color& col, double phase);
void _crab(Canvas& canvas, double r, const Color& col, double phase);
void _jelly(Canvas& canvas, double r, const Color& col, double phase);
void _squid(Canvas& canvas, double r, const Color& col, double phase);
void _kraken(Canvas& canvas, double r, const Color& col, double phase);

} // namespace enemy_bodies
