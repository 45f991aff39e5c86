#pragma once
// A tower kind: its price, unlock, combat numbers and support aura. Plain data with a default for every field;
// the rules that turn these numbers into play live with the battle and the run.

#include <string>

#include "data/content_record.h"
#include "engine/core/json.h"

struct TowerData : ContentRecord {
    // Base gold price; build, upgrade and evolve prices derive from it.
    int cost_gold = 50;
    // Tech that must be researched first; empty: always available.
    std::string required_tech;

    // Damage of one hit at level 1.
    double damage = 10.0;
    // Shots per second.
    double attack_rate = 1.0;
    // Targeting reach at level 1, stage units.
    double attack_range = 200.0;
    // Units per second; 0 or less lands the hit at once with no projectile.
    double projectile_speed = 600.0;
    bool hits_ground = true;
    bool hits_air = true;
    bool ignores_armor = false;
    // Area damage radius around the impact; 0: single target.
    double splash_radius = 0.0;
    // Fraction of speed a hit takes, 0..1, and for how many seconds.
    double slow_percent = 0.0;
    double slow_duration = 0.0;
    // Jumps of a chain after the first target; above 0 the tower fires an instant chain.
    int chain_count = 0;
    double chain_range = 0.0;
    // Damage factor after each enemy of the chain.
    double chain_falloff = 0.8;
    // Dead zone: nearer enemies cannot be targeted.
    double min_range = 0.0;
    double burn_dps = 0.0;
    double burn_duration = 0.0;
    // "bolt", "orb", "shard", "bullet", "shell", "beam", "flame" or "none".
    std::string projectile_style = "orb";
    // Target mode of a new tower: "first" or "strong".
    std::string default_target = "first";

    // Radius of the curse aura; above 0 the tower never fires.
    double aura_radius = 0.0;
    // Extra damage fraction taken inside the aura at level 1.
    double aura_damage_bonus = 0.0;

    // True for an aura tower.
    bool is_aura() const { return aura_radius > 0.0; }

    // The record's fields from JSON; absent fields keep their defaults. `where` names it in reports.
    static TowerData from_json(const Json& record, const std::string& where);
};
