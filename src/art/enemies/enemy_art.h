#pragma once
// The procedural bodies of the enemy kinds: how many animation frames each kind has and how fast its cycle runs,
// the frame an animation clock shows, the phase each frame is painted at, the frames' atlas keys, and the drawers
// the sprite atlas bakes and an enemy outside the atlas calls directly. Every drawer paints around the origin of the
// canvas's current transform with filled shapes, lines and outlines only, +x forward and y down; the same
// arguments always give the same picture, so a baked frame and a direct call agree.
// A kind whose family drawing is not written yet draws its stand-in: a disc of its radius in its colour.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/color.h"

class Canvas;

class EnemyArt {
public:
    // Paints one kind's body: radius r, base colour, phase in radians over one cycle.
    using Drawer = void (*)(Canvas& canvas, double r, const Color& col, double phase);

    // One row per enemy kind, in the catalogue's order (ItemDB::ENEMY_IDS).
    struct Kind {
        std::string_view id;
        // Animation frames of the body, 1 to 8.
        int frames = 1;
        // Radians of phase per second of the enemy's animation clock.
        double speed = 1.0;
        // The drawer's name, as the content check reports it.
        std::string_view drawer;
        // Null while the drawing is not written: the kind then draws as a disc.
        Drawer draw = nullptr;
    };
    static const std::array<Kind, 82> KINDS;

    // The modern and halloween kinds share five drawers per family (fast, heavy, flyer, support, boss); the variant
    // picks one look within a drawer.
    struct FamilyArt {
        std::string_view id;
        std::string_view kind;
        int variant = 0;
    };
    static const std::array<FamilyArt, 30> MODERN_ART;
    static const std::array<FamilyArt, 15> HALLOWEEN_ART;

    // The row of a kind, or null for an id in no table.
    static const Kind* kind(std::string_view id);
    // The family row of a modern or halloween kind, or null.
    static const FamilyArt* modern_art(std::string_view id);
    static const FamilyArt* halloween_art(std::string_view id);

    // Frames of a kind; 1 for an id in no table.
    static int frame_count(std::string_view id);
    // Cycle speed of a kind; 1 for an id in no table.
    static double cycle_speed(std::string_view id);
    // The frame an animation clock (seconds, any sign) shows: the fractional part of clock × speed ÷ 2π, taken in
    // [0, 1), times the frame count, rounded down; 0 for a one-frame kind and for a clock that is not a number.
    static int frame_for(std::string_view id, double clock);
    static int frame_for(const Kind* kind, double clock);
    // The phase frame k is painted at: 2π × k ÷ frames (k held to the kind's frames).
    static double phase_of(std::string_view id, int k);
    // The atlas key of frame k of a kind, "enemy:<id>:<k>" (k held to the kind's frames).
    static std::string frame_key(std::string_view id, int k);
    // Every frame key of a kind, made once for the program's life; empty for an id in no table.
    static std::span<const std::string> frame_keys(std::string_view id);

    // The body of a kind with body radius r in its colour at an animation phase (radians).
    static void draw_body(Canvas& canvas, std::string_view id, double radius, const Color& color, double phase);
    // Whether the kind's own drawing exists (false: it draws the stand-in disc).
    static bool has_drawing(std::string_view id);
    // The disc every kind without a drawing shows.
    static void draw_stand_in(Canvas& canvas, double radius, const Color& color);
    // The spiked star behind a boss: 18 corners alternating between r and 0.7·r, the first at angle 0, filled with
    // the colour darkened by 0.45.
    static void draw_boss_spikes(Canvas& canvas, double radius, const Color& color);
    // One link of a boss's chain: a circle outline of radius 5, 10 points, 2.5 wide.
    static void draw_chain_link(Canvas& canvas);
};
