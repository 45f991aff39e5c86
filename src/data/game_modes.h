#pragma once
// The three generated modes, played as campaigns whose records are built in memory from the file campaigns'
// nights: the endless run, the daily challenge and the weekly tower. Every random choice comes from a generator
// seeded from a fixed text, so all players get the same daily challenge and the same tower on every device.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

// One modifier rule of the daily challenge, the tower floors and the weekend rule.
struct DailyMod {
    std::string_view id;
    // Vietnamese source texts, shown through the text lookup.
    std::string_view name;
    std::string_view description;
    // A campaign modifier key ("mod_hp", ...) and its value.
    std::string_view key;
    double value;
};

class GameModes {
public:
    static constexpr std::string_view ENDLESS = "endless";
    static constexpr std::string_view DAILY = "daily";
    static constexpr std::string_view TOWER = "tower";
    static const std::array<std::string_view, 3> IDS;

    static constexpr int TOWER_FLOORS = 100;
    // Floor f multiplies its night's "hp_mult" by 1 + TOWER_FLOOR_HP·(f − 1).
    static constexpr double TOWER_FLOOR_HP = 0.12;
    // Every fifth floor is a boss and reward floor; floors come in blocks of five per source.
    static constexpr int TOWER_STEP = 5;
    static constexpr int ENDLESS_NIGHTS = 99;
    // Hit-point growth per chapter of ten nights.
    static constexpr double ENDLESS_CHAPTER_HP = 0.3;
    static const std::array<std::string_view, 4> ENDLESS_POOL;
    static const std::array<std::string_view, 12> DAILY_POOL;
    // Source nights that become the daily challenge's nights 1 to 5.
    static const std::array<int, 5> DAILY_NIGHTS;
    static const std::array<DailyMod, 7> DAILY_MODS;

    static bool is_mode(std::string_view id);
    // Today's local date as eight digits (year, month, day) from the server-corrected clock.
    static std::string today();
    // The tower of the current week, the endless run, or for any other id the daily challenge of today.
    static Json build(std::string_view mode);
    static Json build_tower(int64_t week);
    static Json build_endless();
    static Json build_daily(std::string_view date);
    // The two modifier rows of a date, in draw order, never the same row twice.
    static std::vector<const DailyMod*> daily_mods(std::string_view date);
    // The source campaign of a date's daily challenge.
    static std::string daily_source(std::string_view date);
    // The reward of a fifth floor: {"charms": 20 + 10k, "medals": 3 + k}, k = floor / 5.
    static Json tower_reward(int floor);
    // The row of an id, or null.
    static const DailyMod* find_mod(std::string_view id);
};
