#pragma once
// The citadel's core as the battle shows it. Only the look the battle sets stands here for now; the core's
// drawing comes with the battlefield rendering.

#include <string>

class CoreView {
public:
    // The equipped core look ("blood", "jade", "obsidian" or ""), set by the battle at set-up.
    static inline std::string style;
};
