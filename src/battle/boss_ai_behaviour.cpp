// BossAI: what runs on a boss from its spawn to its death: the set-up, the step (rise, passives, enrage, timers,
// when to cast), the rules every hit passes through, the reactions after a hit and after a wall blow, and the
// start of a cast with its warning and announcement.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/fx_layer.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "loc/loc.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

constexpr Color CAST_WARNING{1.0, 0.2, 0.25, 1.0};
constexpr Color CAST_TITLE{1.0, 0.75, 0.4, 1.0};
// Radius around the pumpkin king within which scarecrows cannot be hurt.
constexpr double KING_REACH = 220.0;
// The missile needs a tower this near the boss when the cast begins; without one it retries after MISSILE_RETRY.
constexpr double MISSILE_REACH = 420.0;
constexpr double MISSILE_RETRY = 2.0;
constexpr double HIVE_PERIOD = 8.0;

double num(const Json& s, const char* key) {
    return json::get_number(s, key, 0.0);
}

int whole(const Json& s, const char* key) {
    return json::get_int32(s, key, 0);
}

void ground_ring(Battle& battle, const Enemy& e, Color color, double radius, double dur) {
    battle.fx->shockwave(BossAI::_feet(e), color, radius, dur, BossAI::GROUND);
}

bool has_state(const Enemy& e) {
    return e.boss.is_object() && !e.boss.empty();
}

} // namespace

double BossAI::_cd(const BossKit& kit, const Enemy& enemy) {
    return kit.cd * (enemy.enraged ? ENRAGE_CD : 1.0) * Tiers::boss_cd_mult(ItemDB::current_tier());
}

bool BossAI::_king_near(const Battle& battle, const Enemy& enemy) {
    for (const Enemy* e : battle.enemies) {
        if (e->alive && e->kind_id() == "enemy_hw_pumpkin_king" &&
            e->position.distance_to(enemy.position) < KING_REACH) {
            return true;
        }
    }
    return false;
}

void BossAI::init_boss(Battle& battle, Enemy& enemy) {
    (void)battle;
    if (!has_kit(enemy)) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    double f = k.hp_factor() * Tiers::boss_hp_mult(ItemDB::current_tier());
    enemy.max_hp *= f;
    enemy.hp = f > 1.0 ? enemy.max_hp : std::min(enemy.hp, enemy.max_hp);
    enemy.boss = new_state(enemy.max_hp);
    if (anti_burst) {
        enemy.untargetable = true;
    } else {
        enemy.boss["rise"] = 0.0;
    }
    if (k.passive == "crystal_hide") {
        enemy.immune_slow = true;
    } else if (k.passive == "lava_body") {
        enemy.immune_burn = true;
    }
}

void BossAI::reset_auras(Battle& battle) {
    for (Enemy* e : battle.enemies) {
        e->aura_speed = 1.0;
        e->aura_armor = 0.0;
    }
    reset_tower_auras(battle);
}

void BossAI::reset_tower_auras(Battle& battle) {
    for (auto& [slot, tower] : battle.towers) {
        tower->range_debuff = 1.0;
    }
}

void BossAI::tick(Battle& battle, Enemy& enemy, double dt) {
    if (!has_kit(enemy) || !has_state(enemy)) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    Json& s = enemy.boss;
    s["clock"] = num(s, "clock") + dt;

    // The rise: nothing else runs until it is over, and its end owes the first cast.
    double rise = num(s, "rise");
    if (rise > 0.0) {
        rise -= dt;
        s["rise"] = rise;
        enemy.boss_speed = 0.0;
        if (rise > 0.0) {
            return;
        }
        enemy.untargetable = false;
        ground_ring(battle, enemy, Color{1.0, 0.3, 0.25}, 170.0, 0.5);
        battle.fx->burst(enemy.position, Color{1.0, 0.4, 0.3}, 100.0, 0.5);
        battle.shake(10.0);
        s["force"] = whole(s, "force") + 1;
    }

    s["guard_t"] = std::max(0.0, num(s, "guard_t") - dt);
    s["since_hit"] = num(s, "since_hit") + dt;

    // Passives that work every step.
    if (k.passive == "tentacle_guard") {
        for (Enemy* e : battle.enemies) {
            if (e != &enemy && e->alive && e->position.distance_to(enemy.position) < 160.0) {
                e->aura_armor += 6.0;
            }
        }
    } else if (k.passive == "lava_body") {
        for (Enemy* e : battle.enemies) {
            if (e != &enemy && e->alive && e->position.distance_to(enemy.position) < 150.0) {
                e->aura_speed *= 1.2;
            }
        }
    } else if (k.passive == "hive") {
        double hive = num(s, "hive") - dt;
        if (hive <= 0.0) {
            hive = HIVE_PERIOD;
            _spawn_near(battle, enemy, "enemy_swarm_wasp", 1, "at");
        }
        s["hive"] = hive;
    } else if (k.passive == "self_assembly") {
        if (num(s, "since_hit") > 3.0) {
            enemy.heal(0.02 * enemy.max_hp * dt);
        }
    } else if (k.passive == "jamming") {
        // Set, not multiplied: two jamming bosses still give 0.8.
        for (auto& [slot, tower] : battle.towers) {
            if (tower->position.distance_to(enemy.position) < 170.0) {
                tower->range_debuff = 0.8;
            }
        }
    } else if (k.passive == "hex_ward") {
        // Undoes the curse auras the battle laid earlier in this step.
        enemy.curse_mult = 1.0;
    }

    // Enrage, once. The running cooldown is not shortened; _cd is, from the next cast on.
    double enrage_at = enemy.max_hp * (enemy.elite ? 0.7 : 0.5);
    if (!enemy.enraged && enemy.hp < enrage_at) {
        enemy.enraged = true;
        s["speed"] = num(s, "speed") * ENRAGE_SPEED;
        std::string name = enemy.data ? enemy.data->display_name : std::string();
        battle.boss_event(enemy, Loc::tf("%s nổi giận!", name), Color{1.0, 0.3, 0.2});
        ground_ring(battle, enemy, Color{1.0, 0.25, 0.2}, 160.0, 0.5);
        battle.fx->burst(enemy.position, Color{1.0, 0.3, 0.2}, 90.0, 0.5);
    }

    // The boss's own timers.
    double shield_t = num(s, "shield_t");
    if (shield_t > 0.0) {
        shield_t -= dt;
        s["shield_t"] = shield_t;
        if (shield_t <= 0.0) {
            s["shield"] = 0.0;
        }
    }
    s["ward_t"] = std::max(0.0, num(s, "ward_t") - dt);
    double hide_t = num(s, "hide_t");
    if (hide_t > 0.0) {
        hide_t -= dt;
        s["hide_t"] = std::max(0.0, hide_t);
        if (hide_t <= 0.0) {
            _resurface(battle, enemy);
        }
    }
    double mark_t = num(s, "mark_t");
    if (mark_t > 0.0) {
        mark_t -= dt;
        s["mark_t"] = std::max(0.0, mark_t);
        if (mark_t <= 0.0) {
            _orbital_strike(battle, enemy);
            s["mark_tower"] = nullptr;
        }
    }
    double missile_t = num(s, "missile_t");
    if (missile_t > 0.0) {
        missile_t -= dt;
        s["missile_t"] = std::max(0.0, missile_t);
        if (missile_t <= 0.0) {
            _missile_land(battle, enemy);
        }
    }

    double cast = num(s, "cast");
    enemy.boss_speed = cast > 0.0 ? 0.0 : num(s, "speed");

    // No cooldown runs during a wind-up.
    if (cast > 0.0) {
        cast -= dt;
        s["cast"] = std::max(0.0, cast);
        if (cast <= 0.0) {
            _execute(battle, enemy);
        }
        return;
    }
    // Hidden: the cooldown and the owed casts wait.
    if (num(s, "hide_t") > 0.0) {
        return;
    }
    int force = whole(s, "force");
    if (force > 0) {
        s["force"] = force - 1;
        s["cd"] = _cd(k, enemy);
        _begin_cast(battle, enemy);
        return;
    }
    double cd = num(s, "cd") - dt;
    s["cd"] = cd;
    if (cd <= 0.0) {
        s["cd"] = _cd(k, enemy);
        _begin_cast(battle, enemy);
    }
}

double BossAI::on_hit(Battle& battle, Enemy& enemy, double amount, Tower* source) {
    if (enemy.untargetable) {
        return 0.0;
    }
    if (enemy.kind_id() == SCARECROW && _king_near(battle, enemy)) {
        return 0.0;
    }
    if (!has_kit(enemy) || !has_state(enemy)) {
        return amount;
    }
    const BossKit& k = kit(enemy.kind_id());
    Json& s = enemy.boss;
    s["since_hit"] = 0.0;

    if (k.passive == "chain_bind") {
        if (source) {
            source->chain_stacks = 1;
            source->chain_decay = 3.0;
        }
    } else if (k.passive == "machine_learning") {
        if (source && source->data) {
            Json& learn = s["learn"];
            if (!learn.is_object()) {
                learn = Json::object();
            }
            int n = json::get_int32(learn, source->data->id, 0) + 1;
            learn[source->data->id] = n;
            amount *= std::max(0.6, 1.0 - 0.004 * n);
        }
    } else if (k.passive == "reactive_armor") {
        // Whatever the source: every burn tick is such a small hit.
        if (amount < 25.0) {
            amount *= 0.5;
        }
    } else if (k.passive == "orbital_shield") {
        if (source && source->position.distance_to(enemy.position) > FAR_TOWER) {
            amount *= 0.3;
        }
    }

    if (num(s, "ward_t") > 0.0) {
        amount *= 0.3;
        if (source && enemy.kind_id() == "enemy_cosmic_boss") {
            _curse(battle, source, "dazzle", 4.0);
        }
    }

    if (source && enemy.kind_id() == "enemy_nano_boss" && source->has_debuff("nano")) {
        enemy.heal(0.5 * amount);
        return 0.0;
    }

    if (anti_burst && num(s, "guard_t") > 0.0) {
        amount *= GUARD_MULT;
    }

    // Focus: the more towers hit within the window, the less each hit does. Hits without a source neither count
    // nor are reduced.
    if (anti_burst && source) {
        double clock = num(s, "clock");
        Json& hitters = s["hitters"];
        if (!hitters.is_object()) {
            hitters = Json::object();
        }
        hitters[std::to_string(source->id())] = clock;
        Json kept = Json::object();
        for (auto it = hitters.begin(); it != hitters.end(); ++it) {
            double at = json::to_number(it.value(), -1e300);
            if (clock - at <= FOCUS_WINDOW) {
                kept[it.key()] = at;
            }
        }
        hitters = std::move(kept);
        int n = static_cast<int>(hitters.size());
        if (n > FOCUS_FREE) {
            amount *= 1.0 - std::min(FOCUS_MAX, (n - FOCUS_FREE) * FOCUS_STEP);
            if (!json::get_bool(s, "focus_shown")) {
                s["focus_shown"] = true;
                battle.fx->text(enemy.position + Vec2(0.0, -110.0), Loc::t("Ý Chí Chúa Tể!"), Color{1.0, 0.75, 0.4},
                                22);
            }
        }
    }

    // One hit carries the boss at most 1 hit point past the next line.
    int thr = whole(s, "thr");
    if (anti_burst && thr >= 0 && thr < static_cast<int>(THRESHOLDS.size())) {
        double line = THRESHOLDS[static_cast<size_t>(thr)] * enemy.max_hp;
        if (enemy.hp > line) {
            amount = std::min(amount, enemy.hp - line + 1.0);
        }
    }

    double shield = num(s, "shield");
    if (shield > 0.0) {
        double absorbed = std::min(shield, amount);
        shield -= absorbed;
        amount -= absorbed;
        s["shield"] = shield;
        if (shield <= 0.0) {
            s["shield_t"] = 0.0;
            battle.fx->burst(enemy.position, Color{0.6, 0.9, 1.0}, 70.0, 0.35);
            battle.fx->chunks(enemy.position + Vec2(0.0, -20.0), Color{0.55, 0.6, 0.7}, 8, 240.0);
        }
    }

    double vshield = num(s, "vshield");
    if (vshield > 0.0 && amount > 0.0) {
        double taken = std::min(vshield, amount);
        vshield -= taken;
        amount -= taken;
        s["vshield"] = vshield;
        if (vshield <= 0.0) {
            battle.fx->burst(enemy.position, Color{0.5, 0.8, 1.0}, 80.0, 0.4);
            battle.fx->text(enemy.position + Vec2(0.0, -100.0), Loc::t("Giáp Ảo vỡ!"), Color{0.6, 0.9, 1.0}, 22);
        }
    }
    return amount;
}

void BossAI::after_hit(Battle& battle, Enemy& enemy, double hp_before) {
    // The rules look only at the hit points after the hit.
    (void)hp_before;
    if (!enemy.alive || !has_kit(enemy) || !has_state(enemy) || enemy.max_hp <= 0.0) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    Json& s = enemy.boss;

    if (anti_burst) {
        int thr = std::max(0, whole(s, "thr"));
        while (thr < static_cast<int>(THRESHOLDS.size()) &&
               enemy.hp <= THRESHOLDS[static_cast<size_t>(thr)] * enemy.max_hp) {
            thr += 1;
            s["thr"] = thr;
            s["force"] = whole(s, "force") + 1;
            s["guard_t"] = GUARD_TIME;
            ground_ring(battle, enemy, Color{1.0, 0.85, 0.4}, 120.0, 0.35);
        }
    }

    double lost = 1.0 - enemy.hp / enemy.max_hp;
    if (k.passive == "fission") {
        int shed = std::min(static_cast<int>(lost / 0.25), 3);
        while (whole(s, "steps") < shed) {
            s["steps"] = whole(s, "steps") + 1;
            _spawn_near(battle, enemy, "enemy_bio_slime", 1, "at");
        }
    } else if (k.passive == "eight_lives") {
        // At most seven heads fall; the eighth falls with the boss.
        int fallen = std::min(static_cast<int>(lost / 0.125), 7);
        while (whole(s, "steps") < fallen) {
            s["steps"] = whole(s, "steps") + 1;
            s["speed"] = std::max(0.65, num(s, "speed") * 0.95);
            battle.fx->text(enemy.position + Vec2(0.0, -90.0), Loc::t("Một đầu gục!"), Color{1.0, 0.8, 0.5}, 20);
        }
    }
}

void BossAI::on_wall_hit(Battle& battle, Enemy& enemy) {
    if (!has_kit(enemy) || !has_state(enemy)) {
        return;
    }
    if (kit(enemy.kind_id()).passive == "vampirism") {
        enemy.heal(0.03 * enemy.max_hp);
        battle.fx->soul(enemy.position, Color{0.9, 0.15, 0.2});
    }
}

void BossAI::_begin_cast(Battle& battle, Enemy& enemy) {
    const BossKit& k = kit(enemy.kind_id());
    Json& s = enemy.boss;
    s["cast"] = CAST_TIME;
    s["casts"] = whole(s, "casts") + 1;
    enemy.boss_speed = 0.0;
    Vec2 target = enemy.position;
    double r = 2.4 * enemy.body_radius();
    std::string_view skill = k.skill;

    if (skill == "emp") {
        r = k.radius;
    } else if (skill == "missile") {
        Tower* tower = _random_tower(battle, enemy, MISSILE_REACH);
        if (!tower) {
            // Dropped without a word: the boss walks on and tries again shortly. An owed cast is not given back.
            s["cast"] = 0.0;
            s["cd"] = MISSILE_RETRY;
            return;
        }
        target = tower->position;
        r = k.radius;
    } else if (skill == "bite" || skill == "hack") {
        r = 220.0;
    } else if (skill == "devour") {
        r = 160.0;
    } else if (skill == "ritual") {
        r = 200.0;
    }
    s["target"] = Json::array({target.x, target.y});

    bool upright = skill == "emp" || skill == "missile" || skill == "bite" || skill == "hack" || skill == "devour" ||
                   skill == "ritual";
    if (upright) {
        battle.fx->warning(target, r, CAST_TIME, CAST_WARNING, 1.0);
    } else {
        battle.fx->warning(_feet(enemy), r, CAST_TIME, CAST_WARNING, GROUND);
    }
    battle.boss_event(enemy, Loc::t(k.skill_name), CAST_TITLE);
    if (Sfx* sfx = Sfx::get()) {
        sfx->play("boss_roar");
    }
}
