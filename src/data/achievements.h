#pragma once
// The lifelong goals of the player: each unlocks when one profile metric reaches its target and pays medals once
// claimed. Ids are fixed keys of saved profiles and do not encode the targets ("kills_500" needs 800 kills).

#include <array>
#include <string_view>

struct Achievement {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    int medals;
    std::string_view metric;
    int target;
};

class Achievements {
public:
    // In the order achievements are tested, unlocked and claimed.
    static const std::array<Achievement, 32> LIST;

    // The first row of that id, or null when there is none.
    static const Achievement* find(std::string_view id);
};
