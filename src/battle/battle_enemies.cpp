// Battle: the curse auras, healing, the enemies' walk along their routes, walls that hold them and take their
// blows, and leaks into the core.

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/scan_grid.h"
#include "data/enemy_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

// The interface's accent red.
constexpr double LEAK_SHAKE = 10.0;
// Margins of a curse clear circle smaller than this are not trusted to outlast rounding.
constexpr double CLEAR_SLACK = 1e-6;

bool contains_any(std::string_view id, std::initializer_list<std::string_view> parts) {
    for (std::string_view p : parts) {
        if (id.find(p) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string Battle::attack_style(const EnemyData& kind) {
    const std::string& id = kind.id;
    if (kind.is_boss || contains_any(id, {"golem", "mech_walker", "enforcer", "oni"})) {
        return "smash";
    }
    if (contains_any(id, {"slime", "spore", "cell", "cauldron", "bloater", "maggot"})) {
        return "spit";
    }
    if (contains_any(id, {"drone", "ai_", "neon_", "mech_", "orb_", "nano_", "saucer", "caster", "wasp", "rover",
                          "carrier", "witch", "priest", "tech", "seeker"})) {
        return "zap";
    }
    // Kinds whose cut-out rig is a quadruped or a blob bite too; no kind carries a rig yet.
    if (contains_any(id, {"bat", "crow", "eel", "werewolf"})) {
        return "bite";
    }
    return "slash";
}

void Battle::_curse_auras() {
    // Auras do not add up: the strongest one counts. The radius is the kind's own, whatever the level.
    _auras.clear();
    for (const auto& [slot, tower] : towers) {
        if (!tower->data || !tower->data->is_aura()) {
            continue;
        }
        double r = tower->data->aura_radius;
        _auras.push_back({tower->position, r * r, 1.0 + tower->aura_bonus(), r});
    }
    bool same = _auras.size() == _auras_seen.size();
    for (size_t i = 0; same && i < _auras.size(); ++i) {
        same = _auras[i].pos == _auras_seen[i].pos && _auras[i].r2 == _auras_seen[i].r2 &&
               _auras[i].bonus == _auras_seen[i].bonus;
    }
    if (!same) {
        _auras_seen = _auras;
        _aura_generation += 1;
    }
    _healers.clear();
    // With no boss and no healer on the field nothing acts on the enemies between this pass and their walk, and
    // each walker's aura depends on where it stood alone: the walk lays them on its way (a pass less over every
    // enemy).
    _fused_walk = !_special_possible;
    if (_fused_walk) {
        return;
    }
    // One pass over the enemies, the towers in their order within it. The same pass clears the bosses' passive
    // auras, which their turn lays afresh, and finds the healers.
    for (Enemy* e : enemies) {
        _lay_curse(*e);
        if (e->alive && e->is_healer()) {
            _healers.push_back(e);
        }
    }
}

inline double Battle::_curse_factor(Enemy& e) const {
    if (e.curse_clear_generation == _aura_generation &&
        e.position.distance_squared_to(e.curse_clear_at) < e.curse_clear_r2) {
        return e.curse_clear_mult;
    }
    return _curse_factor_measured(e);
}

double Battle::_curse_factor_measured(Enemy& e) const {
    double mult = 1.0;
    // How far the enemy may go before it enters or leaves any aura.
    double margin = std::numeric_limits<double>::infinity();
    for (const AuraReach& a : _auras) {
        double d2 = e.position.distance_squared_to(a.pos);
        if (d2 <= a.r2) {
            mult = std::max(mult, a.bonus);
        }
        margin = std::min(margin, std::fabs(std::sqrt(d2) - a.radius));
    }
    // Off every aura's edge by more than rounding can blur: while it stays within that margin of here, the same
    // auras reach it.
    e.curse_clear_at = e.position;
    e.curse_clear_generation = _aura_generation;
    e.curse_clear_mult = mult;
    margin -= CLEAR_SLACK;
    e.curse_clear_r2 = margin > 0.0 ? margin * margin : 0.0;
    return mult;
}

void Battle::_lay_curse(Enemy& e) {
    e.curse_mult = _curse_factor(e);
    e.aura_speed = 1.0;
    e.aura_armor = 0.0;
}

void Battle::_heal_enemies(double dt) {
    if (_healers.empty()) {
        return;
    }
    // Healing auras do not add up, and unlike regeneration they heal burning enemies and bosses too.
    for (Enemy* e : enemies) {
        double rate = 0.0;
        for (Enemy* h : _healers) {
            double r = h->data->heal_radius;
            if (h->position.distance_squared_to(e->position) <= r * r) {
                rate = std::max(rate, h->data->heal_per_sec);
            }
        }
        if (rate > 0.0) {
            e->heal(rate * dt);
        }
    }
}

int Battle::_wall_hp(int index) const {
    GameState* gs = GameState::get();
    if (!gs) {
        return 0;
    }
    auto it = gs->walls.find(index);
    return it == gs->walls.end() ? 0 : it->second;
}

int Battle::blocking_wall(const Enemy& enemy, double reach) const {
    if (enemy.is_flying()) {
        return -1;
    }
    int best = -1;
    double best_offset = 0.0;
    size_t route = static_cast<size_t>(enemy.path_index);
    for (size_t w = 0; w < wall_progress.size(); ++w) {
        if (route >= wall_progress[w].size()) {
            continue;
        }
        double o = wall_progress[w][route];
        // Off this route (−1), behind the enemy's centre, or beyond its reach: no hold.
        if (o < 0.0 || o <= enemy.progress || o > reach) {
            continue;
        }
        if (_wall_hp(static_cast<int>(w)) <= 0) {
            continue;
        }
        if (best < 0 || o < best_offset) {
            best = static_cast<int>(w);
            best_offset = o;
        }
    }
    return best;
}

void Battle::_move_enemies(double dt) {
    _heal_enemies(dt);
    // The enemies' share of the bosses' auras was cleared with the curse auras.
    BossAI::reset_tower_auras(*this);
    // The bosses as the step began; one felled by another's turn misses its own.
    _boss_order.clear();
    if (!_fused_walk) {
        for (Enemy* e : enemies) {
            if (e->is_boss()) {
                _boss_order.push_back(e);
            }
        }
        // Until the next pass over every enemy, only a boss or healer that comes can make one possible again.
        _special_possible = !_boss_order.empty() || !_healers.empty();
    }
    for (Enemy* e : _boss_order) {
        if (e->alive) {
            BossAI::tick(*this, *e, dt);
        }
    }
    // Taken after the bosses' turn, so enemies they summoned move in this step too.
    _walk_order.assign(enemies.begin(), enemies.end());
    // Each walker leaves its target-scan entry behind; any walker that does not finish its walk, or a boss (whose
    // blows may move others), makes the towers' scan read the enemies afresh.
    _walk_scan.resize(_walk_order.size());
    _walk_cells.resize(_walk_order.size());
    _walk_scan_ok = true;
    const Enemy::StepTimes times = Enemy::step_times(dt);
    // The lists the loop reads and writes, held in locals: through the enemies' stores the compiler would read them
    // afresh for every walker. Nothing the loop calls (burns, walls, leaks) resizes them or the routes.
    const size_t count = _walk_order.size();
    Enemy* const* order = _walk_order.data();
    ScanEntry* entries = _walk_scan.data();
    uint32_t* cells = _walk_cells.data();
    const PathCurve* route_curves = curves.data();
    // One loop for each of: the walk lays the curses or not, the map has walls or not; both hold for the whole step.
    auto walk = [&](auto lay, auto walls) {
        constexpr bool LAY_CURSES = decltype(lay)::value;
        constexpr bool ANY_WALL = decltype(walls)::value;
        for (size_t w = 0; w < count; ++w) {
            // The walker four on is fetched while this one walks: its place and the three lines of its walk fields.
            if (w + 4 < count) {
                const Enemy* ahead = order[w + 4];
                __builtin_prefetch(&ahead->position, 1);
                __builtin_prefetch(&ahead->progress, 1);
                __builtin_prefetch(&ahead->aura_speed, 1);
                __builtin_prefetch(&ahead->alive, 1);
            }
            Enemy* e = order[w];
            if (!e->alive) {
                _walk_scan_ok = false;
                continue;
            }
            if constexpr (LAY_CURSES) {
                // On the position the enemy starts the step at. No boss walks here.
                _lay_curse(*e);
            } else if (e->is_boss()) {
                _walk_scan_ok = false;
            }
            e->tick_status(times);

            // Regeneration first, then the burn: a burning enemy does not regenerate.
            double regen = e->regen_rate();
            if (regen > 0.0 && e->burn_time <= 0.0) {
                e->heal(regen * dt);
            }
            if (e->burn_time > 0.0) {
                e->burn_time -= dt;
                damage_enemy(e, e->burn_dps * dt, true, false, nullptr);
                if (!e->alive) {
                    _walk_scan_ok = false;
                    continue;
                }
            }

            double next = e->progress + e->current_speed() * dt;
            // Without walls on the map no wall ever held it.
            if constexpr (ANY_WALL) {
                e->is_attacking_wall = false;
                next = _hold_at_wall(*e, next, dt);
            }

            e->progress = next;
            if (next >= e->path_length) {
                _walk_scan_ok = false;
                _enemy_leaked(e);
                if (state == State::ENDED) {
                    return;
                }
                continue;
            }
            // Kept in a local: read back from the enemy, the point would wait on its own two stores.
            Vec2 p = route_curves[static_cast<size_t>(e->path_index)].sample(next, e->route_segment);
            e->position = p;
            ScanEntry& entry = entries[w];
            entry.pos = p;
            entry.remaining = e->path_length - next;
            entry.enemy = e;
            entry.index = static_cast<uint32_t>(w);
            entry.flying = e->is_flying();
            cells[w] = ScanGrid::cell(p);
        }
    };
    using Yes = std::true_type;
    using No = std::false_type;
    bool any_wall = !wall_progress.empty();
    if (_fused_walk) {
        any_wall ? walk(Yes{}, Yes{}) : walk(Yes{}, No{});
    } else {
        any_wall ? walk(No{}, Yes{}) : walk(No{}, No{});
    }
}

double Battle::_hold_at_wall(Enemy& e, double next, double dt) {
    double r = e.body_radius();
    int wall = blocking_wall(e, next + r);
    if (wall < 0) {
        return next;
    }
    double w = wall_progress[static_cast<size_t>(wall)][static_cast<size_t>(e.path_index)];
    // The front stops at the wall; never backward.
    next = std::max(e.progress, w - r);
    e.is_attacking_wall = true;
    e.attack_cooldown -= dt;
    if (e.attack_cooldown <= 0.0) {
        e.attack_cooldown = e.data ? e.data->attack_interval : 1.0;
        damage_wall(wall, e.data ? e.data->attack_damage : 0.0);
        e.lunge();
        if (map && wall < static_cast<int>(map->wall_points.size())) {
            enemy_attacked.emit(e, map->wall_points[static_cast<size_t>(wall)]);
        }
        if (e.is_boss()) {
            BossAI::on_wall_hit(*this, e);
        }
    }
    return next;
}

void Battle::damage_wall(int index, double amount) {
    GameState* gs = GameState::get();
    if (!gs) {
        return;
    }
    int hp = _wall_hp(index);
    if (hp <= 0) {
        return;
    }
    // Whole hit points: a blow of 4.2 takes 5.
    hp = std::max(0, hp - static_cast<int>(std::ceil(amount)));
    gs->walls[index] = hp;
    Vec2 p = map && index >= 0 && index < static_cast<int>(map->wall_points.size())
                 ? map->wall_points[static_cast<size_t>(index)]
                 : Vec2();
    if (hp == 0) {
        wall_moment.emit(WallMoment{WallMoment::Kind::Broken, index, p});
        _sound("wall_break");
        _toast(Loc::t("Một Tường Chắn đã sụp đổ!"));
    } else {
        _sound("wall_hit");
        wall_moment.emit(WallMoment{WallMoment::Kind::Hit, index, p});
    }
}

void Battle::_enemy_leaked(Enemy* e) {
    e->alive = false;
    int leak = e->data ? e->data->leak_damage : 1;
    core_hp = std::max(0, core_hp - leak);
    night_stats["leaks"] = json::get_int(night_stats, "leaks") + 1;
    Json& by = night_stats["leaked_by"];
    if (!by.is_object()) {
        by = Json::object();
    }
    const std::string& kind = e->kind_id();
    by[kind] = json::get_int(by, kind) + 1;
    if (GameState* gs = GameState::get()) {
        gs->stats["leaks"] = json::get_int(gs->stats, "leaks") + 1;
    }

    enemy_leaked.emit(*e, leak);
    _shake = LEAK_SHAKE;
    _sound("leak");

    _remove_enemy(e, "absorb");
    core_hp_changed.emit(core_hp, core_max_hp);
    if (core_hp == 0) {
        _end_night(false);
    }
}

void Battle::_remove_enemy(Enemy* e, std::string_view manner) {
    auto it = std::find(enemies.begin(), enemies.end(), e);
    if (it != enemies.end()) {
        enemies.erase(it);
    }
    if (manner == "death") {
        if (e->is_boss() && !sim_mode) {
            Sfx* sfx = Sfx::get();
            double len = sfx && e->data ? sfx->length(death_sound_of(*e->data)) : Sfx::MISSING_LENGTH;
            e->play_boss_death(len);
        } else {
            e->play_death();
        }
    } else if (manner == "absorb") {
        e->play_absorb(map ? map->core_pos : Vec2());
    } else {
        e->free_later();
    }
    enemy_count_changed.emit(static_cast<int>(enemies.size()));
}
