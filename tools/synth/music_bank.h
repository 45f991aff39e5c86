#pragma once

#include "sound.h"

#include <string>
#include <vector>

// The four looping tracks: "menu" (the citadel's theme), "day" (the city at work), "night" (battle) and "boss".
class MusicBank {
public:
    static const std::vector<std::string>& names();
    // The track of that name; an empty sound for an unknown name.
    static Sound make(const std::string& name);
};
