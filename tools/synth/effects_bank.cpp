#include "effects_bank.h"

#include "filter.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The game's sound table, in its order; every row gets a file.
const char* const TABLE_SOUNDS[] = {
    "shoot_crossbow",
    "shoot_cannon",
    "explode",
    "shoot_gatling",
    "shoot_sniper",
    "flame",
    "shoot_mortar",
    "shoot_frost",
    "hit_frost",
    "zap",
    "hit",
    "death_wraith",
    "death_ghoul",
    "death_drone",
    "death_caster",
    "boss_roar",
    "boss_death",
    "spawn",
    "leak",
    "wall_hit",
    "wall_break",
    "build_tower",
    "upgrade",
    "sell",
    "build_wall",
    "build_building",
    "research",
    "click",
    "popup",
    "denied",
    "wave_start",
    "wave_clear",
    "slam",
    "night_win",
    "night_lose",
    "bossdie_boss",
    "bossdie_zombie_boss",
    "bossdie_bio_boss",
    "bossdie_cosmic_boss",
    "bossdie_abyss_boss",
    "bossdie_hell_boss",
    "bossdie_hw_count",
    "bossdie_hw_grand_witch",
    "bossdie_hw_pumpkin_king",
    "bossdie_mech_boss",
    "bossdie_nano_boss",
    "bossdie_neon_boss",
    "bossdie_orb_boss",
    "bossdie_sk_orochi",
    "bossdie_swarm_boss",
    "bossdie_ai_boss",
    "victory",
    "game_over",
    "coin",
    "shatter",
    "boss_kill",
    "hero_cast",
    "streak",
    "chest_open",
};

// Sounds that fire often hold their voice only briefly: a long tail would count against the sound's voice limit
// and refuse the next shot. Seconds, for names that start with the key.
const std::pair<const char*, double> MAX_LENGTH[] = {
    {"shoot_", 1.0},  {"explode", 1.4},  {"hit", 0.6},      {"zap", 0.6},        {"flame", 0.8},     {"death_", 1.6},
    {"spawn", 0.8},   {"wall_hit", 0.4}, {"click", 0.1},    {"popup", 0.35},     {"denied", 0.3},    {"coin", 0.6},
    {"shatter", 0.7}, {"sell", 0.7},     {"bossdie_", 3.2}, {"boss_death", 3.2}, {"boss_roar", 2.6},
};

// Loud, dense sounds are brought down to this average level so that the table's volumes balance them.
constexpr double MAX_RMS_DB = -15.0;

} // namespace

const std::vector<std::string>& EffectsBank::names() {
    static const std::vector<std::string> NAMES = [] {
        std::vector<std::string> names(std::begin(TABLE_SOUNDS), std::end(TABLE_SOUNDS));
        for (const std::string& id : enemy_ids()) {
            const std::string death = "death_" + id.substr(6);
            if (std::find(names.begin(), names.end(), death) == names.end()) {
                names.push_back(death);
            }
        }
        return names;
    }();
    return NAMES;
}

Sound EffectsBank::make(const std::string& name) {
    Noise noise = Noise::from_name(name);
    Sound s;
    if (!weapon(name, noise, s) && !creature(name, noise, s) && !interface(name, noise, s)) {
        return Sound();
    }
    s.remove_dc();
    // Takes the fizz off the very top so nothing sounds harsh on small speakers.
    Filter top_l(Filter::LOW, 14000, 0.6), top_r(Filter::LOW, 14000, 0.6);
    for (long i = 0; i < s.frames(); ++i) {
        s.left[size_t(i)] = float(top_l.process(s.left[size_t(i)]));
        s.right[size_t(i)] = float(top_r.process(s.right[size_t(i)]));
    }
    s.trim_tail(-54.0);
    for (const auto& [prefix, seconds] : MAX_LENGTH) {
        if (name.rfind(prefix, 0) == 0) {
            s.limit_length(seconds, std::min(0.4, seconds * 0.4));
            break;
        }
    }
    s.normalise(-1.5);
    if (s.rms_db() > MAX_RMS_DB) {
        s.scale(std::pow(10.0, (MAX_RMS_DB - s.rms_db()) / 20.0));
    }
    s.soften_ends();
    return s;
}
