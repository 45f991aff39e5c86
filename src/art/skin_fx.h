#pragma once
// The looks that carry their own hit effect, with their colours and the effect recipe played at every hit of a
// tower wearing one, scaled by the tower kind's power and the hit's splash, and cut to one burst while the effects
// layer is crowded. Constants and static operations only. The recipes drive the battle's effects layer, so
// impact() is defined beside it (src/battle/skin_fx_impact.cpp); everything else stands here.

#include <string_view>

#include "engine/core/color.h"
#include "engine/core/math.h"

class FxLayer;

class SkinFx {
public:
    // Size factor of muzzle flashes and shots of towers wearing such a look.
    static constexpr double SIZE_MULT = 1.45;
    // Live effect records above which the effects layer reports itself busy.
    static constexpr int BUSY = 150;

    // True when skin is one of the looks with a hit effect.
    static bool has(std::string_view skin);
    // The look's colour; white for any other look.
    static Color color(std::string_view skin);
    // The weight of a tower kind's hit; 0.8 for a kind not listed.
    static double power(std::string_view tower_id);
    // Plays the look's hit recipe at pos for a hit of that tower kind with that splash radius.
    static void impact(FxLayer& fx, Vec2 pos, std::string_view skin, std::string_view tower_id, double splash);
};
