// Battle: the one entry for damage, floating damage numbers, kills with their rewards, live-event bounties,
// coins to the HUD, splitting, and the timed effects of a boss's fall.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/boss_ai.h"
#include "battle/field/enemy_effects.h"
#include "battle/field/fx_layer.h"
#include "data/enemy_data.h"
#include "enemies/enemy.h"
#include "engine/core/rng.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

constexpr Color GOLD_TEXT{1.0, 0.85, 0.4, 1.0};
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
    amount = BossAI::on_hit(*this, *enemy, amount, source);
    if (amount <= 0.0) {
        return;
    }
    double hp_before = enemy->hp;
    // Damage beyond the hit points left is not counted.
    double dealt = std::min(enemy->take_damage(amount, ignore_armor, flash), std::max(0.0, hp_before));
    enemy->dmg_acc += dealt;
    if (dealt >= 0.2 * enemy->max_hp && dealt >= 20.0) {
        enemy->dmg_big = true;
    }
    if (enemy->hp <= 0.0) {
        _show_number(*enemy);
        _kill_enemy(enemy);
    } else if (enemy->is_boss()) {
        BossAI::after_hit(*this, *enemy, hp_before);
        // The boss rules may move or hide a boss, or call up others.
        _scan_valid = false;
        _walk_scan_ok = false;
    }
}

void Battle::_tick_numbers(double dt) {
    // Nothing shows damage numbers in the simulation, and nothing else reads their count-down.
    if (sim_mode) {
        return;
    }
    for (Enemy* e : enemies) {
        e->dmg_tick -= dt;
        if (e->dmg_tick <= 0.0 && e->dmg_acc >= 1.0) {
            _show_number(*e);
        }
    }
}

void Battle::_show_number(Enemy& e) {
    if (e.dmg_acc < 1.0 || sim_mode) {
        e.dmg_acc = 0.0;
        return;
    }
    Color color{1.0, 1.0, 1.0, 1.0};
    if (e.dmg_big) {
        color = Color{1.0, 0.62, 0.2, 1.0};
    } else if (e.curse_mult > 1.0) {
        color = Color{1.0, 0.55, 0.85, 1.0};
    } else if (e.is_burning()) {
        color = Color{1.0, 0.8, 0.45, 1.0};
    }
    double lift = (e.is_flying() ? 2.4 : 3.2) * e.body_radius();
    fx->damage_number(e.position + Vec2(0.0, -lift), e.dmg_acc, color, e.dmg_big);
    e.dmg_acc = 0.0;
    e.dmg_big = false;
    e.dmg_tick = DMG_NUMBER_TICK;
}

void Battle::_kill_enemy(Enemy* e) {
    e->alive = false;
    const EnemyData* kind = e->data;
    bool boss = e->is_boss();
    if (boss && e->boss) {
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
    static const Json no_reward = Json::object();
    const Json& reward = kind ? kind->reward : no_reward;
    if (reward.is_object()) {
        for (auto it = reward.begin(); it != reward.end(); ++it) {
            double amount = json::to_number(it.value(), 0.0);
            if (it.key() == "gold") {
                if (boss) {
                    if (!gs || gs->options().late_gold) {
                        amount = std::min(amount, static_cast<double>(GameState::BOSS_GOLD_CAP));
                    }
                } else {
                    amount *= _late_gold;
                }
                amount = amount * _gold_bonus * GameState::KILL_GOLD_MULT;
            }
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

    Color col = kind ? kind->placeholder_color : Color{1, 1, 1, 1};
    if (!boss) {
        fx->burst(e->position, col, 2.2 * e->body_radius(), 0.35);
        fx->sparks(e->position, col, 8);
    }
    fx->soul(e->position, col.lightened(0.3));

    // The enemy is still on the field here, so it counts toward the shatter limit.
    if (!sim_mode && enemies.size() <= SHATTER_LIMIT) {
        EnemyEffects thrown(*fx);
        if (e->shatter(thrown)) {
            _sound("shatter");
        }
    }

    if (gold_paid > 0) {
        fx->text(e->position + Vec2(0.0, -20.0), "+" + std::to_string(gold_paid), GOLD_TEXT);
        _fly_coins(e->position, gold_paid);
    }

    if (!sim_mode) {
        if (boss) {
            _sound("boss_kill");
            _hitstop = BOSS_HITSTOP;
            _slowmo = BOSS_SLOWMO;
            _shake = 8.0;
            if (hud) {
                hud->flash_white(0.25, Color{1.0, 0.95, 0.85, 1.0});
            }
            _boss_fall_fx(*e);
        } else if (is_last_wave() && state == State::WAVE && _spawn_queue.empty() && enemies.size() == 1) {
            _slowmo = LAST_KILL_SLOWMO;
            if (hud) {
                hud->flash_white(0.25);
            }
        }
    }

    if (kind) {
        _sound(death_sound_of(*kind));
    }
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
        fx->text(e.position + Vec2(0.0, -110.0), Loc::t("Hạ Trùm Tinh Anh!"), Color{0.85, 0.6, 1.0, 1.0}, 26);
    }
    if (e.wanted) {
        if (p) {
            p->stat_add("wanted_kills");
        }
        // A flat bounty: no multiplier, not counted in the night statistics.
        if (GameState* gs = GameState::get()) {
            gs->add_resources(Json{{"gold", WANTED_BOUNTY}});
        }
        fx->text(e.position + Vec2(0.0, -80.0), Loc::t("Bắt được kẻ truy nã! +60 Vàng"), Color{1.0, 0.85, 0.3, 1.0},
                 22);
        fx->coins(e.position, e.position + Vec2(0.0, -40.0), 3);
    }
}

void Battle::_fly_coins(Vec2 from, int64_t gold) {
    if (!hud || sim_mode) {
        return;
    }
    Vec2 anchor = hud->gold_anchor();
    if (!std::isfinite(anchor.x) || !std::isfinite(anchor.y)) {
        return;
    }
    // The anchor is a screen point; the battle's own transform (stage fit and shake) carries it in.
    Vec2 to = to_local(anchor);
    int count = static_cast<int>(std::clamp<int64_t>(1 + gold / 6, 1, 4));
    Handle<BattleHud> keep(hud);
    fx->coins(from, to, count, [keep] {
        if (BattleHud* h = keep.get()) {
            h->pulse_gold();
        }
    });
}

void Battle::_split(Enemy& e) {
    const EnemyData* kind = e.data;
    if (!kind || kind->split_into.empty() || kind->split_count <= 0) {
        return;
    }
    int n = kind->split_count;
    for (int i = 0; i < n; ++i) {
        double offset = (i - (n - 1) * 0.5) * SPLIT_SPACING;
        // safe_clamp: on a route shorter than 2 units the range would be empty.
        double at = safe_clamp(e.progress + offset, 1.0, e.path_length - 1.0);
        if (Enemy* child = spawn_enemy(kind->split_into, at, e.path_index)) {
            child->set_spawn_progress(0.5);
        }
    }
}

void Battle::_boss_fall_fx(Enemy& e) {
    if (sim_mode || !e.data) {
        return;
    }
    std::string style = Enemy::boss_fall_style(e.kind_id());
    Sfx* sfx = Sfx::get();
    double d = sfx ? sfx->length(death_sound_of(*e.data)) : Sfx::MISSING_LENGTH;
    double r = e.body_radius();
    Vec2 feet = e.position + Vec2(0.0, 0.7 * r);
    const Color dust{0.45, 0.4, 0.36, 1.0};
    Color col = e.data->placeholder_color;
    Handle<Enemy> boss(&e);
    auto spread = [](double a) { return Rng::presentation().randf_range(-a, a); };
    // "At the boss" means where it is when the effect runs.
    auto boss_pos = [boss, at = e.position] {
        Enemy* b = boss.get();
        return b ? b->position : at;
    };

    if (style == "kneel_back" || style == "topple_fwd" || style == "roll" || style == "collapse" ||
        style == "sway_fall") {
        double at = style == "sway_fall" ? 0.75 : 0.55;
        double amp = style == "topple_fwd" ? 12.0 : 8.0;
        _after(at * d, [this, feet, r, dust, amp] {
            fx->shockwave(feet, dust, 3.0 * r, 0.5, 0.45);
            fx->smoke(feet, dust, 7, 0.9 * r, 1.1);
            fx->chunks(feet, dust.darkened(0.2), 5, 150.0);
            shake(amp);
        });
        if (style == "collapse") {
            for (double f : {0.15, 0.30, 0.45, 0.60}) {
                _after(f * d, [this, boss_pos, r, spread] {
                    fx->sparks(boss_pos() + Vec2(spread(r), -0.4 * r), Color{1.0, 0.8, 0.4, 1.0}, 8, 160.0);
                });
            }
        }
        if (style == "topple_fwd") {
            _after(0.55 * d, [this, feet] { fx->sparks(feet, Color{1.0, 0.5, 0.2, 1.0}, 14, 200.0); });
        }
    } else if (style == "melt" || style == "jelly") {
        _after(0.3 * d, [this, feet, r, col] { fx->splat(feet, 1.8 * r, col); });
        _after(0.6 * d, [this, feet, r, col, spread] {
            fx->splat(feet + Vec2(spread(0.6 * r), 0.0), 1.2 * r, col.darkened(0.15));
            fx->smoke(feet, col.darkened(0.3), 4, 0.8 * r, 1.0);
        });
    } else if (style == "sink") {
        for (int k = 0; k <= 4; ++k) {
            _after((0.1 + 0.16 * k) * d, [this, feet, r, spread] {
                fx->shockwave(feet + Vec2(spread(0.7 * r), 0.3 * r), Color{0.5, 0.8, 0.9, 1.0}, 1.2 * r, 0.5, 0.4);
                fx->burst(feet + Vec2(spread(0.7 * r), 0.0), Color{0.6, 0.9, 1.0, 0.8}, 0.4 * r, 0.3);
            });
        }
    } else if (style == "dissolve") {
        for (int k = 0; k <= 4; ++k) {
            _after((0.1 + 0.15 * k) * d, [this, boss_pos, r, k, spread] {
                fx->sparks(boss_pos() + Vec2(spread(0.6 * r), -0.5 * r - 8.0 * k), Color{0.85, 0.75, 1.0, 1.0}, 10,
                           90.0);
            });
        }
    } else if (style == "dust") {
        for (int k = 0; k <= 3; ++k) {
            _after((0.1 + 0.2 * k) * d, [this, feet, r, spread] {
                fx->smoke(feet + Vec2(spread(0.6 * r), -0.4 * r), Color{0.35, 0.25, 0.3, 1.0}, 4, 0.7 * r, 1.0);
            });
        }
    } else if (style == "spin_fall") {
        _after(0.9 * d, [this, feet, r, dust] {
            fx->shockwave(feet + Vec2(0.0, 40.0), dust, 2.0 * r, 0.4, 0.45);
            fx->smoke(feet + Vec2(0.0, 40.0), dust, 4, 0.7 * r, 0.8);
        });
    } else if (style == "glitch" || style == "glitch_fall") {
        for (int k = 0; k <= 6; ++k) {
            _after((0.05 + 0.1 * k) * d, [this, boss_pos, r, spread] {
                Vec2 off{spread(r), Rng::presentation().randf_range(-r, 0.4 * r)};
                fx->sparks(boss_pos() + off, Color{0.4, 1.0, 1.0, 1.0}, 6, 140.0);
            });
        }
        if (style == "glitch_fall") {
            _after(0.55 * d, [this, feet, r, dust] {
                fx->shockwave(feet, dust, 2.4 * r, 0.4, 0.45);
                shake(8.0);
            });
        }
    } else if (style == "crt") {
        _after(0.5 * d, [this, boss_pos, r] { fx->burst(boss_pos(), Color{0.8, 1.0, 1.0, 1.0}, 1.2 * r, 0.3); });
        _after(0.95 * d, [this, boss_pos, r] { fx->burst(boss_pos(), Color{1.0, 1.0, 1.0, 1.0}, 0.5 * r, 0.25); });
    }
}
