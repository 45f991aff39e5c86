#pragma once
// The battlefield's small decor drawn procedurally by theme: rocks, graves, pipes, pumpkins, blossom trees and the
// like, each item picked within its theme by its kind (0 to 9), plus the light shape that items of kind 8 and 9
// carry and the two blossom helpers of the "sakura" theme. Drawn once into the map's static layer, so nothing here
// moves. One drawing function per (theme, kinds) row of one table; a theme it does not know draws like "rubble".

#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

// One placed decor item: its anchor, scale unit s, turn (radians), kind 0..9 and a per-item variation in [0, 1).
struct DecorItem {
    Vec2 pos;
    double size = 10;
    double rot = 0;
    int kind = 0;
    double seed = 0;
    bool operator==(const DecorItem&) const = default;
};

// The map colours the drawings take: dark = ground_dark darkened by 0.4, mid = ground_light darkened by 0.1, and
// the map's ground_light and accent as they are.
struct DecorColors {
    Color dark;
    Color mid;
    Color ground_light;
    Color accent;

    static DecorColors of(const Color& ground_dark, const Color& ground_light, const Color& accent);
};

class DecorArt {
public:
    // The blossom colours of the "sakura" theme.
    static constexpr Color SAKURA_PINK{1.0, 0.72, 0.84, 1};
    static constexpr Color SAKURA_DEEP{0.93, 0.47, 0.66, 1};
    // The twelve themes with drawings of their own, in the order the gallery shows them.
    static const std::vector<std::string_view>& themes();
    // Items of these kinds carry a light (when the theme has no prop images).
    static bool carries_light(const DecorItem& item) { return item.kind == 8 || item.kind == 9; }

    // The item's shadow and its drawing by theme and kind.
    static void draw_item(Canvas& canvas, std::string_view theme, const DecorItem& item, const DecorColors& colors);
    // The light's shape (drawn additively, over the items), in the light colour c.
    static void draw_light(Canvas& canvas, std::string_view theme, const DecorItem& item, const Color& c);
    // The colour a light glows in: magenta for neon lights with a seed above 0.5, lantern orange on "sakura", else
    // the map's accent.
    static Color light_color(std::string_view theme, const DecorItem& item, const Color& accent);

    // Five round petals around a yellow heart, the first petal at the turn.
    static void sakura_flower(Canvas& canvas, Vec2 center, double radius, const Color& color, double turn = 0);
    // A blossom crown of size s: seven shaded blobs, a centre, highlights, a sheen and four small white flowers,
    // laid out by the seed value.
    static void sakura_canopy(Canvas& canvas, Vec2 center, double size, double seed);
};
