#pragma once
// The state of one boss with a kit: what the boss rules (BossAI) keep between steps, hits and casts. Its Enemy owns
// it; every other enemy has none. Towers are remembered by node id, never by pointer, so a tower sold or destroyed
// in the meantime is simply not found again.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"

// A tower that hit the boss lately, for the focus rule: its node id and the boss's clock at its latest hit.
struct BossHitter {
    uint64_t tower = 0;
    double at = 0.0;
};

struct BossState {
    // Seconds to the next cast by cooldown.
    double cd = 0.0;
    // Wind-up seconds left; casting while above 0.
    double cast = 0.0;
    // Seconds to the next wasp of the "hive" passive.
    double hive = 0.0;
    // Seconds since damage last reached the boss's rules.
    double since_hit = 0.0;
    // Slimes shed or heads fallen.
    int steps = 0;
    // Tower kind id → hits counted by "machine_learning", in the order first hit.
    std::vector<std::pair<std::string, int>> learn;
    // Skill shield points and seconds left.
    double shield = 0.0;
    double shield_t = 0.0;
    // Seconds left of the ward and of hiding.
    double ward_t = 0.0;
    double hide_t = 0.0;
    // The boss's own speed factor (enrage, fallen heads).
    double speed = 1.0;
    // The point the current cast aims at; none before the first cast.
    std::optional<Vec2> target;
    // Rise seconds left.
    double rise = 0.0;
    // Casts owed at once.
    int force = 0;
    // Index of the next threshold not yet crossed; 3 when none is left.
    int thr = 0;
    // Guard seconds left.
    double guard_t = 0.0;
    // Seconds alive, the rise included.
    double clock = 0.0;
    // The towers that hit it within the focus window, each once.
    std::vector<BossHitter> hitters;
    // The focus notice was shown.
    bool focus_shown = false;
    // Casts begun.
    int casts = 0;
    // Virtual shield points left and at spawn.
    double vshield = 0.0;
    double vshield_max = 0.0;
    // Seconds to the orbital strike and the tower it marked (0: none).
    double mark_t = 0.0;
    uint64_t mark_tower = 0;
    // Seconds of the missile's flight left and where it lands; none before the first missile.
    double missile_t = 0.0;
    std::optional<Vec2> missile_at;
};
