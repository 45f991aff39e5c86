#pragma once
// Difficulty tiers: one constant row per tier with the factors it puts on enemies, bosses, the run's start and the
// medals. Every accessor clamps its tier into 0..3, so no tier number can fail.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"

struct TierRow {
    std::string_view name;
    double r, g, b;
    double hp_mult;
    double count_add;
    double speed_mult;
    int medal_mult;
    int hope_delta;
    double gold_mult;
    double boss_hp_mult;
    double boss_shield;
    double boss_cd_mult;
};

class Tiers {
public:
    static constexpr int NORMAL = 0;
    static constexpr int NIGHTMARE = 1;
    static constexpr int ABYSS = 2;
    static constexpr int APOCALYPSE = 3;
    static constexpr int COUNT = 4;

    static const std::array<TierRow, COUNT> LIST;

    // The tier's name, translated.
    static std::string name_of(int tier);
    // The tier's colour, opaque.
    static Color color(int tier);
    static double hp_mult(int tier);
    static double count_add(int tier);
    static double speed_mult(int tier);
    static double gold_mult(int tier);
    static double boss_hp_mult(int tier);
    static double boss_shield(int tier);
    static double boss_cd_mult(int tier);
    static int medal_mult(int tier);
    static int hope_delta(int tier);
    // The summary line campaign select shows after the tier's name.
    static std::string describe(int tier);

private:
    static const TierRow& _row(int tier);
};
