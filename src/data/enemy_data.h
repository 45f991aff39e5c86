#pragma once
// An enemy kind: statistics, wall attacks, abilities and body size. Plain data with a default for every field.

#include <string>

#include "data/content_record.h"
#include "engine/core/json.h"

struct EnemyData : ContentRecord {
    // Hit points before the night's factor.
    double max_hp = 50.0;
    // Stage units per second along the path.
    double move_speed = 80.0;
    // Flat reduction of each hit that does not ignore armour.
    double armor = 0.0;
    // Flies over walls; only towers that hit air reach it.
    bool flying = false;
    // Core hit points lost when it reaches the core.
    int leak_damage = 1;
    // Resources granted on a kill: key to amount.
    Json reward = Json{{"gold", 5}};

    // One blow on a wall, and seconds between blows while held.
    double attack_damage = 5.0;
    double attack_interval = 1.0;

    // Healer: living enemies within heal_radius regain this per second.
    double heal_per_sec = 0.0;
    double heal_radius = 0.0;
    bool is_boss = false;
    // Own hit points regained per second while not burning.
    double regen_per_sec = 0.0;
    // Enemy id spawned split_count times on death; empty: none.
    std::string split_into;
    int split_count = 0;
    // Sound played on death; empty: "boss_death" for a boss, else "death_" + id without "enemy_".
    std::string death_sound;

    // Body radius: drawing size, wall stop distance, splash reach.
    double body_radius = 14.0;

    static EnemyData from_json(const Json& record, const std::string& where);
};
