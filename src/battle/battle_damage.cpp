// Battle: the one entry for damage, kills with their rewards, live-event bounties and splitting.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "data/enemy_data.h"
#include "enemies/enemy.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

// Takes a hit from damage_enemy through the boss rules and armor to the enemy's hit points, and
// hands over to _kill_enemy once none are left. A kill pays the reward, updates the night, run and
// profile counts, tells listeners, and sets off sounds and time effects. Only then do the children
// of a splitting enemy appear and the dead one is removed. In sim_mode the time effects and
// live-event bounties are skipped, while the ordinary reward is still paid.
constexpr double BOSS_HITSTOP = 0.1;
constexpr double BOSS_SLOWMO = 0.4;
constexpr double LAST_KILL_SLOWMO = 0.6;
constexpr double SPLIT_SPACING = 14.0;
constexpr int64_t WANTED_BOUNTY = 60;

// The whole number nearest to v, halves away from zero.
int64_t round_half_away(double v) {
    return static_cast<int64_t>(std::round(v));
}

} // namespace

// The kind's own sound wins, then the shared boss sound, then one built from the id: "enemy_x"
// gives "death_x", and an id without that prefix is kept whole.
std::string Battle::death_sound_of(const EnemyData& kind) {
    if (!kind.death_sound.empty()) {
        return kind.death_sound;
    }
    if (kind.is_boss) {
        return "boss_death";
    }
    std::string_view id = kind.id;
    if (id.substr(0, 6) == "enemy_") {
        id.remove_prefix(6);
    }
    return "death_" + std::string(id);
}

void Battle::damage_enemy(Enemy* enemy, double amount, bool ignore_armor, bool flash, Tower* source) {
    if (!enemy || !enemy->alive) {
        return;
    }
    if (enemy->is_boss()) {
        amount *= _boss_damage;
    }
    // The boss rules see the hit before armor does and may change it; a result of zero or less
    // ends it here, with no enemy_damaged signal.
    amount = BossAI::on_hit(*this, *enemy, amount, source);
    if (amount <= 0.0) {
        return;
    }
    // Read before take_damage because the old value caps the reported damage and goes to
    // after_hit: a hit that returns 20 on an enemy with 5 left is reported as 5.
    double hp_before = enemy->hp;
    // Damage beyond the hit points left is not counted.
    double dealt = std::min(enemy->take_damage(amount, ignore_armor, flash), std::max(0.0, hp_before));
    enemy_damaged.emit(*enemy, dealt);
    if (enemy->hp <= 0.0) {
        _kill_enemy(enemy);
    } else if (enemy->is_boss()) {
        BossAI::after_hit(*this, *enemy, hp_before);
        // The boss rules may move or hide a boss, or call up others.
        _scan_valid = false;
        _walk_scan_ok = false;
    }
}

void Battle::_kill_enemy(Enemy* e) {
    // Cleared first, so a further hit during the steps below stops at the check in damage_enemy
    // and cannot pay the reward twice.
    e->alive = false;
    const EnemyData* kind = e->data;
    bool boss = e->is_boss();
    if (boss && e->boss) {
        // One [clock, casts] pair is added per boss killed; the list is created at the first.
        Json& life = night_stats["boss_life"];
        if (!life.is_array()) {
            life = Json::array();
        }
        life.push_back(Json::array({e->boss->clock, static_cast<int64_t>(e->boss->casts)}));
    }

    // Reward: each key in the kind's order; gold is capped for bosses, halved late for the others, then raised.
    GameState* gs = GameState::get();
    Json payout = Json::object();
    int64_t gold_paid = 0;
    // A static empty object lets reward remain a plain reference when the enemy has no data.
    static const Json no_reward = Json::object();
    const Json& reward = kind ? kind->reward : no_reward;
    if (reward.is_object()) {
        for (auto it = reward.begin(); it != reward.end(); ++it) {
            double amount = json::to_number(it.value(), 0.0);
            if (it.key() == "gold") {
                // The cap comes before the bonus factors, so a boss can still pay more than
                // BOSS_GOLD_CAP. With late_gold switched off in the options it is not applied.
                if (boss) {
                    if (!gs || gs->options().late_gold) {
                        amount = std::min(amount, static_cast<double>(GameState::BOSS_GOLD_CAP));
                    }
                } else {
                    amount *= _late_gold;
                }
                amount = amount * _gold_bonus * GameState::KILL_GOLD_MULT;
            }
            // Rounded once, after all factors: 5 gold at a _late_gold of 0.5 and other factors of
            // 1 is 2.5 and pays 3.
            int64_t paid = round_half_away(amount);
            payout[it.key()] = paid;
            night_stats[it.key()] = json::get_int(night_stats, it.key()) + paid;
            if (it.key() == "gold") {
                gold_paid = paid;
            }
        }
    }
    if (gs) {
        gs->add_resources(payout);
    }

    night_stats["kills"] = json::get_int(night_stats, "kills") + 1;
    if (Profile* p = Profile::get()) {
        p->add_kill(e->kind_id(), boss);
    }
    _event_kill(*e);
    if (gs) {
        gs->stats["kills"] = json::get_int(gs->stats, "kills") + 1;
    }

    // The dying enemy stays in the list until _remove_enemy, so a size of 1 means no other is
    // there. This must be evaluated before _split adds children.
    bool last = !boss && is_last_wave() && state == State::WAVE && _spawn_queue.empty() && enemies.size() == 1;
    enemy_killed.emit(KillMoment{*e, gold_paid, last});

    if (!sim_mode) {
        if (boss) {
            _sound("boss_kill");
            _hitstop = BOSS_HITSTOP;
            _slowmo = BOSS_SLOWMO;
            _shake = 8.0;
        } else if (last) {
            _slowmo = LAST_KILL_SLOWMO;
        }
    }

    if (kind) {
        _sound(death_sound_of(*kind));
    }
    // Has to precede the removal, because the children take their place and path from the dying
    // enemy.
    _split(*e);
    _remove_enemy(e, "death");
}

void Battle::_event_kill(Enemy& e) {
    if (sim_mode) {
        return;
    }
    Profile* p = Profile::get();
    if (e.elite && e.is_boss()) {
        if (p) {
            p->stat_add("elite_kills");
        }
    }
    // This gold comes on top of the reward and is not part of the gold_paid sent with
    // enemy_killed.
    if (e.wanted) {
        if (p) {
            p->stat_add("wanted_kills");
        }
        // A flat bounty: no multiplier, not counted in the night statistics.
        if (GameState* gs = GameState::get()) {
            gs->add_resources(Json{{"gold", WANTED_BOUNTY}});
        }
    }
}

void Battle::_split(Enemy& e) {
    const EnemyData* kind = e.data;
    if (!kind || kind->split_into.empty() || kind->split_count <= 0) {
        return;
    }
    int n = kind->split_count;
    for (int i = 0; i < n; ++i) {
        // Spreads the children evenly around the parent's place: three get -14, 0 and 14, two get
        // -7 and 7.
        double offset = (i - (n - 1) * 0.5) * SPLIT_SPACING;
        // safe_clamp: on a route shorter than 2 units the range would be empty.
        double at = safe_clamp(e.progress + offset, 1.0, e.path_length - 1.0);
        if (Enemy* child = spawn_enemy(kind->split_into, at, e.path_index)) {
            child->set_spawn_progress(0.5);
        }
    }
}
