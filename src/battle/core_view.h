#pragma once
// The citadel's core as the battle shows it. Only the look the battle sets stands here for now; the core's
// drawing comes with the battlefield rendering.

#include <string>

#include "engine/render/visual.h"

class CoreView : public Visual {
public:
    CoreView() : Visual("CoreView") {}

    // The equipped core look ("blood", "jade", "obsidian" or ""), set by the battle at set-up.
    std::string style;
};
