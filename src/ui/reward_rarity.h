#pragma once
// Sorts a reward record into one of four rarity classes, for the border colours of reward cells (the events
// screen's milestones and shop): a skin set is legendary, a tower look, portrait frame or outfit epic, any other
// item rare, and currencies rare from a worth of 80 (charms + 10 × medals), else common.

#include <array>

#include "engine/core/color.h"
#include "engine/core/json.h"

class RewardRarity {
public:
    RewardRarity() = delete;

    enum { COMMON = 0, RARE = 1, EPIC = 2, LEGEND = 3 };
    static constexpr std::array<Color, 4> COLORS = {Color{0.6, 0.62, 0.66}, Color{0.35, 0.65, 1.0},
                                                    Color{0.75, 0.4, 1.0}, Color{1.0, 0.72, 0.25}};
    static constexpr int RARE_WORTH = 80;

    static int of(const Json& reward);
    // The class's colour, the class held to 0..3.
    static Color color(int rarity);
};
