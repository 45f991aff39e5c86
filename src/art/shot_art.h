#pragma once
// How a shot in flight is drawn: its fading trail (each look with hit effects has a trail of its own), the shadow
// under an arcing shot, and the shot itself, as its painted image or as a small shape by its style. Plain shapes
// with ordinary alpha blending, no atlas. Coordinates are the shot's own: origin at its ground position, y down;
// the shot flies lifted at (0, −h). Static operations only.

#include <memory>
#include <span>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;
class Texture;

// What the trail and the shot are drawn from: the lift, the drawn radius ρ, the colour, the unit direction toward
// the target (zero on arrival), the ground x on the stage (the tumble and the looks' jitter follow it), the look
// ("" = none) and the painted image with the length of its longer side.
struct ShotLook {
    double height = 0;
    double radius = 5;
    Color color{1, 1, 1, 1};
    Vec2 dir;
    double stage_x = 0;
    std::string_view look;
    std::string_view style = "orb";
    std::shared_ptr<Texture> image;
    double art_size = 0;
};

class ShotArt {
public:
    // True for the looks that draw their own trail (those with hit effects).
    static bool has_trail(std::string_view look);
    // Weight of trail point i of a trail of length n: 1 at the newest, falling toward the oldest.
    static double trail_weight(size_t i, size_t n) { return n == 0 ? 0 : 1.0 - static_cast<double>(i) / n; }
    // The trail through points (the shot's own coordinates, newest first), from the lifted point back; length is
    // the number of points the shot keeps.
    static void draw_trail(Canvas& canvas, const ShotLook& shot, std::span<const Vec2> points, size_t length);
    // Radius of the shadow of an arcing shot at lift h of its peak arc: 0.9ρ on the ground, 0.5ρ at the peak.
    static double shadow_radius(double radius, double height, double arc_height);
    static void draw_shadow(Canvas& canvas, double radius, double height, double arc_height);
    // The shot at the lifted point.
    static void draw_shot(Canvas& canvas, const ShotLook& shot);
};
