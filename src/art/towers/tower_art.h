#pragma once
// The towers' procedural drawings, level by level, in a tower theme: the base every tower stands on, the body and
// extra parts of each kind, its turret frames and cap. The sprite atlas bakes them; a tower outside the atlas and
// the menus' previews draw them directly. Every drawing is around the origin of the canvas's current transform, in
// stage units, y down. The theme is a value the caller passes, so a preview that draws another theme changes
// nothing for anybody else.
//
// Trims follow one rule: level 1 is plain, level 2 adds steel trims, level 3 turns them to gold and adds
// ornaments. Every drawing but the eye and the aura ring first passes the tower colour through the theme's tint.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

// The look of every tower: its name and what follows from it alone.
struct TowerTheme {
    std::string name = "classic";
    bool modern = false;
    bool halloween = false;
    bool sakura = false;
    Color gold{1.0, 0.8, 0.32};
    Color gold_dark{0.6, 0.4, 0.12};
    Color steel{0.58, 0.6, 0.66};
    Color steel_dark{0.24, 0.24, 0.28};
    // How far every tower colour moves toward the gold: 0.45 for the palette looks, else 0.
    double tint_amount = 0;
    Color base_dark{0.13, 0.11, 0.15};
    Color base_top{0.27, 0.24, 0.3};
    Color base_inner{0.34, 0.3, 0.37};

    // The theme of that name; a name without a palette of its own takes the "classic" one.
    static TowerTheme named(std::string_view name);
    // A tower colour in this theme.
    Color tint(const Color& color) const;
    // Steel at level 2, gold at level 3 (plain levels have no trim).
    Color trim(int level) const { return level >= 3 ? gold : steel; }
    Color trim_dark(int level) const { return level >= 3 ? gold_dark : steel_dark; }
};

class TowerArt {
public:
    // The looks the player can own: they recolour the standard drawing toward their gold.
    static constexpr std::array<std::string_view, 6> PALETTE_SKINS = {"blood", "frost",    "void",
                                                                      "holy",  "obsidian", "jade"};
    struct TurretFrames {
        std::string_view id;
        int count = 0;
    };
    // The kinds with a turret, and its animation frames.
    static constexpr std::array<TurretFrames, 5> TURRET_FRAMES = {
        {{"tower_archer", 2}, {"tower_cannon", 1}, {"tower_gatling", 3}, {"tower_sniper", 1}, {"tower_flame", 1}}};
    // The kinds that draw a cap over the turret's pivot.
    static constexpr std::array<std::string_view, 3> HAS_CAP = {"tower_archer", "tower_cannon", "tower_gatling"};
    // Every turret frame lies inside this rectangle of its own frame.
    static constexpr Vec2 TURRET_MIN{-26, -24};
    static constexpr Vec2 TURRET_MAX{66, 24};

    // 0 for a kind without a turret.
    static int turret_frames(std::string_view id);
    static bool has_cap(std::string_view id);

    // The plinth with its trims of the level; the colour is taken as it is (draw_body passes it tinted).
    static void draw_base(Canvas& canvas, const TowerTheme& theme, const Color& color, int level);
    // The base, then the kind's body; a kind without a body of its own gets the base alone.
    static void draw_body(Canvas& canvas, const TowerTheme& theme, std::string_view id, const Color& color, int level);
    // A turret frame in its own frame: the origin at the pivot, +x along the aim, inside TURRET_MIN–TURRET_MAX.
    // The "modern" theme has turrets of its own style. Nothing for a kind without a turret.
    static void draw_turret(Canvas& canvas, const TowerTheme& theme, std::string_view id, const Color& color, int level,
                            int frame = 0);
    // The cap over the turret, in the tower's frame; nothing for a kind not in HAS_CAP.
    static void draw_cap(Canvas& canvas, const TowerTheme& theme, std::string_view id, const Color& color, int level);
    // The frost tower's crystal (1, 1.12 and 1.24 times as large by level) and one of its orbiting shards.
    static void draw_crystal(Canvas& canvas, const TowerTheme& theme, const Color& color, int level);
    static void draw_shard(Canvas& canvas, const TowerTheme& theme, const Color& color);
    // The mortar's tube from its foot at the origin up to its muzzle at (4, −30).
    static void draw_mortar_tube(Canvas& canvas, const TowerTheme& theme, const Color& color, int level);
    // The curse tower's eye, untinted, and its aura ring of radius R in the colour passed in.
    static void draw_eye(Canvas& canvas);
    static void draw_aura_ring(Canvas& canvas, const Color& color, double radius);
    // A five-petal blossom of radius r turned by rotation, with a golden heart (the sakura trims; menus too).
    static void blossom(Canvas& canvas, Vec2 center, double radius, const Color& color, double rotation);

    // The lightning tower's coil k of n: its centre height and its radius.
    static double coil_y(int k, int n) { return -8 - k * (30.0 / n + 0.5); }
    static double coil_radius(int k, int n) { return 15 - k * 6.0 / n; }
};
