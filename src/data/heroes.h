#pragma once
// The four heroes' names, colours and prices, and the formulas that turn a hero level into its skill's numbers.
// Levels run 1..10; growth slows above SOFT_CAP, where charms are charged too.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/color.h"

struct HeroRow {
    std::string_view id;
    std::string_view name;
    std::string_view epithet;
    std::string_view skill;
    // Vietnamese format of the skill description, filled with the level's numbers.
    std::string_view skill_desc;
    double r, g, b;
    int unlock_cost;
    double cooldown;
};

class Heroes {
public:
    static constexpr int MAX_LEVEL = 10;
    static constexpr int SOFT_CAP = 5;

    // Display order of the heroes.
    static const std::array<std::string_view, 4> ORDER;
    static const std::array<HeroRow, 4> LIST;

    // The row of an id, or null for an id outside the table.
    static const HeroRow* find(std::string_view id);
    // Name, colour, unlock price and base cooldown of a hero; an unknown id reads as "storm".
    static std::string name_of(std::string_view id);
    static Color color(std::string_view id);
    static int unlock_cost(std::string_view id);
    static double cooldown(std::string_view id);

    // Medals and charms to go from level l to l + 1.
    static int upgrade_cost(int level);
    static int upgrade_charms(int level);

    static int storm_targets(int level);
    static int storm_damage(int level);
    // Seconds of the freeze.
    static double frost_time(int level);
    static int pyro_dps(int level);
    static int guardian_heal(int level);

    // The translated skill description filled with that level's numbers.
    static std::string skill_desc(std::string_view id, int level);

private:
    static const HeroRow& _row(std::string_view id);
    static int _base(int level);
    static int _over(int level);
};
