#pragma once

#include "sound.h"

#include <string>
#include <vector>

class Noise;

// Every one-shot sound the game plays, by name: weapons and hits, enemy and boss deaths, building, interface and
// result stingers. Each recipe is deterministic (its noise is seeded from its name).
class EffectsBank {
public:
    static const std::vector<std::string>& names();
    // The finished sound of that name (trimmed, levelled, soft ends); empty for an unknown name.
    static Sound make(const std::string& name);

    // Recipe groups, one file each; false when the name is not theirs.
    static bool weapon(const std::string& name, Noise& noise, Sound& out);
    static bool creature(const std::string& name, Noise& noise, Sound& out);
    static bool interface(const std::string& name, Noise& noise, Sound& out);

    // The enemy kinds whose deaths have a sound ("death_" + id without "enemy_").
    static const std::vector<std::string>& enemy_ids();
};
