#pragma once
// The procedural bodies of the enemy kinds: how many animation frames each kind has, the phase each frame is
// painted at, and the drawers the sprite atlas bakes and an enemy outside the atlas calls directly. Every drawer
// paints around the origin of the canvas's current transform with filled shapes, lines and outlines only.
// Until a kind gets a drawing of its own it draws its simple stand-in: a disc of its radius in its colour.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"

class Canvas;

class EnemyArt {
public:
    struct Frames {
        std::string_view id;
        int count = 1;
    };
    // Animation frames of each kind's body, in the catalogue's order; an id not listed has 1.
    static const std::array<Frames, 82> FRAMES;

    static int frame_count(std::string_view id);
    // The phase frame k is painted at: 2π·k over the kind's frame count.
    static double phase_of(std::string_view id, int k);
    // The atlas key of frame k of a kind, "enemy:<id>:<k>".
    static std::string frame_key(std::string_view id, int k);

    // The body of a kind with body radius r in its colour at an animation phase (radians).
    static void draw_body(Canvas& canvas, std::string_view id, double radius, const Color& color, double phase);
    // The spiked star behind a boss: 18 corners alternating between r and 0.7·r, the first at angle 0, filled with
    // the colour darkened by 0.45.
    static void draw_boss_spikes(Canvas& canvas, double radius, const Color& color);
    // One link of a boss's chain: a circle outline of radius 5, 10 points, 2.5 wide.
    static void draw_chain_link(Canvas& canvas);
};
