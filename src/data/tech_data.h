#pragma once
// A research: its branch, price, prerequisites and effect. Plain data with a default for every field.

#include <string>
#include <vector>

#include "data/content_record.h"
#include "engine/core/json.h"

struct TechData : ContentRecord {
    // "magic", "mech" or "hybrid".
    std::string branch = "magic";
    Json cost = Json::object();
    // Techs that must all be researched first.
    std::vector<std::string> requires_; // "requires" in the record; the word is reserved in C++
    // "unlock_tower", "unlock_walls", "damage", "attack_rate", "splash", "core_hp", "wall_hp" or "gold_bonus".
    std::string effect_key = "damage";
    // The tower the effect is limited to; empty: every tower.
    std::string effect_target;
    double effect_value = 0.0;

    static TechData from_json(const Json& record, const std::string& where);
};
