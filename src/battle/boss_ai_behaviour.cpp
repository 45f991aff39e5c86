// BossAI: what runs on a boss from its spawn to its death: the set-up, the step (rise, passives, enrage, timers,
// when to cast), the rules every hit passes through, the reactions after a hit and after a wall blow, the start
// of a cast with its warning and announcement, and the passives' table with one function per passive and moment.

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "data/tower_data.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "loc/loc.h"
#include "services/sfx.h"
#include "towers/tower.h"

namespace {

constexpr Color CAST_TITLE{1.0, 0.75, 0.4, 1.0};
// Radius around the pumpkin king within which scarecrows cannot be hurt.
constexpr double KING_REACH = 220.0;
// The missile needs a tower this near the boss when the cast begins; without one it retries after MISSILE_RETRY.
constexpr double MISSILE_REACH = 420.0;
constexpr double MISSILE_RETRY = 2.0;
// new_state starts the first period with its own literal 8.0, so a change here needs the same
// change there.
constexpr double HIVE_PERIOD = 8.0;

// Declared ahead because the PASSIVES table below takes their addresses. The bodies follow in a
// second unnamed namespace, which in one source file is the same namespace.
void crystal_hide_spawn(Enemy& boss);
void lava_body_spawn(Enemy& boss);
void tentacle_guard_step(Battle& battle, Enemy& boss, BossState& s, double dt);
void lava_body_step(Battle& battle, Enemy& boss, BossState& s, double dt);
void hive_step(Battle& battle, Enemy& boss, BossState& s, double dt);
void self_assembly_step(Battle& battle, Enemy& boss, BossState& s, double dt);
void jamming_step(Battle& battle, Enemy& boss, BossState& s, double dt);
void hex_ward_step(Battle& battle, Enemy& boss, BossState& s, double dt);
double chain_bind_hit(Battle& battle, Enemy& boss, BossState& s, double amount, Tower* source);
double machine_learning_hit(Battle& battle, Enemy& boss, BossState& s, double amount, Tower* source);
double reactive_armor_hit(Battle& battle, Enemy& boss, BossState& s, double amount, Tower* source);
double orbital_shield_hit(Battle& battle, Enemy& boss, BossState& s, double amount, Tower* source);
void fission_after_hit(Battle& battle, Enemy& boss, BossState& s, double lost);
void eight_lives_after_hit(Battle& battle, Enemy& boss, BossState& s, double lost);
void vampirism_wall_hit(Battle& battle, Enemy& boss);
void lava_body_dash(Battle& battle, Enemy& boss, Vec2 from);

} // namespace

// tick, on_hit, after_hit, on_wall_hit and init_boss each look up the boss's row and call their
// own member if it is set. A member left out stays null and that moment passes without effect.
// Designated initialisers must keep the order in which BossPassive declares its members.
const std::array<BossPassive, 16> BossAI::PASSIVES = {{
    {.passive = "chain_bind", .hit = chain_bind_hit},
    // Its healing is the kind's own regeneration, which burning stops as for any enemy.
    {.passive = "rot_flesh"},
    {.passive = "fission", .after_hit = fission_after_hit},
    {.passive = "crystal_hide", .spawn = crystal_hide_spawn},
    {.passive = "tentacle_guard", .step = tentacle_guard_step},
    {.passive = "lava_body", .spawn = lava_body_spawn, .step = lava_body_step, .dash = lava_body_dash},
    {.passive = "machine_learning", .hit = machine_learning_hit},
    {.passive = "hive", .step = hive_step},
    {.passive = "reactive_armor", .hit = reactive_armor_hit},
    {.passive = "self_assembly", .step = self_assembly_step},
    {.passive = "jamming", .step = jamming_step},
    {.passive = "orbital_shield", .hit = orbital_shield_hit},
    // It works on the scarecrows near the king, whose hits on_hit refuses.
    {.passive = "pumpkin_crown"},
    {.passive = "vampirism", .wall_hit = vampirism_wall_hit},
    {.passive = "hex_ward", .step = hex_ward_step},
    {.passive = "eight_lives", .after_hit = eight_lives_after_hit},
}};

namespace {

// Projects p on the line and clamps to the ends. For a = (0, 0), b = (10, 0), p = (14, 3), t is
// cut from 1.4 to 1 and the distance is 5. When a and b coincide, t is 0, which avoids a division
// by zero and measures to a.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = ab.length_squared();
    double t = len2 > 0.0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    return p.distance_to(a + ab * t);
}

// ---- the passives ------------------------------------------------------------------------------------------

void crystal_hide_spawn(Enemy& boss) {
    boss.immune_slow = true;
}

void lava_body_spawn(Enemy& boss) {
    boss.immune_burn = true;
}

// Adds to the aura, so an enemy near two such bosses gets 12. This relies on aura_armor being
// cleared before the bosses' steps; otherwise the armour would grow with every step.
void tentacle_guard_step(Battle& battle, Enemy& boss, BossState&, double) {
    for (Enemy* e : battle.enemies) {
        if (e != &boss && e->alive && e->position.distance_to(boss.position) < 160.0) {
            e->aura_armor += 6.0;
        }
    }
}

void lava_body_step(Battle& battle, Enemy& boss, BossState&, double) {
    for (Enemy* e : battle.enemies) {
        if (e != &boss && e->alive && e->position.distance_to(boss.position) < 150.0) {
            // Multiplied, so two such bosses together give 1.44. Like the armour aura, it needs
            // the reset to 1 before each round of steps.
            e->aura_speed *= 1.2;
        }
    }
}

void hive_step(Battle& battle, Enemy& boss, BossState& s, double dt) {
    double hive = s.hive - dt;
    if (hive <= 0.0) {
        // The period restarts in full without carrying over the overshoot, so one step releases at
        // most one wasp, however long it is.
        hive = HIVE_PERIOD;
        BossAI::spawn_near(battle, boss, "enemy_swarm_wasp", 1, "at");
    }
    s.hive = hive;
}

void self_assembly_step(Battle&, Enemy& boss, BossState& s, double dt) {
    // on_hit sets since_hit to 0 for hits with or without a source tower, and tick counts it up
    // before calling this. A boss of 5000 maximum hit points then regains 100 a second.
    if (s.since_hit > 3.0) {
        boss.heal(0.02 * boss.max_hp * dt);
    }
}

void jamming_step(Battle& battle, Enemy& boss, BossState&, double) {
    // Set, not multiplied: two jamming bosses still give 0.8.
    for (auto& [slot, tower] : battle.towers) {
        if (tower->position.distance_to(boss.position) < 170.0) {
            tower->range_debuff = 0.8;
        }
    }
}

void hex_ward_step(Battle&, Enemy& boss, BossState&, double) {
    // Undoes the curse auras the battle laid earlier in this step.
    boss.curse_mult = 1.0;
}

// Leaves the damage alone and marks the firing tower instead. The stack is set rather than added,
// so repeated hits only renew the 3 seconds.
double chain_bind_hit(Battle&, Enemy&, BossState&, double amount, Tower* source) {
    if (source) {
        source->chain_stacks = 1;
        source->chain_decay = 3.0;
    }
    return amount;
}

// Hits are counted per tower kind, so two towers of the same kind wear down each other's damage.
// The count includes the present hit: the 50th does 0.8 of its damage, and from the 100th on the
// floor of 0.6 holds.
double machine_learning_hit(Battle&, Enemy&, BossState& s, double amount, Tower* source) {
    if (source && source->data) {
        const std::string& kind = source->data->id;
        auto it = std::find_if(s.learn.begin(), s.learn.end(), [&](const auto& p) { return p.first == kind; });
        if (it == s.learn.end()) {
            // insert may move the vector's storage, so the iterator it returns replaces the old
            // one.
            it = s.learn.insert(it, {kind, 0});
        }
        int n = ++it->second;
        amount *= std::max(0.6, 1.0 - 0.004 * n);
    }
    return amount;
}

double reactive_armor_hit(Battle&, Enemy&, BossState&, double amount, Tower*) {
    // Whatever the source: every burn tick is such a small hit.
    if (amount < 25.0) {
        amount *= 0.5;
    }
    return amount;
}

double orbital_shield_hit(Battle&, Enemy& boss, BossState&, double amount, Tower* source) {
    // Damage without a source tower has no distance to measure and passes in full.
    if (source && source->position.distance_to(boss.position) > BossAI::FAR_TOWER) {
        amount *= 0.3;
    }
    return amount;
}

void fission_after_hit(Battle& battle, Enemy& boss, BossState& s, double lost) {
    // With 60% lost, 0.6 / 0.25 is cut down to 2 slimes in all. steps remembers how many were
    // already shed, so a boss that heals and loses the same hit points again sheds none for them,
    // while one large hit can shed several.
    int shed = std::min(static_cast<int>(lost / 0.25), 3);
    while (s.steps < shed) {
        s.steps += 1;
        BossAI::spawn_near(battle, boss, "enemy_bio_slime", 1, "at");
    }
}

void eight_lives_after_hit(Battle& battle, Enemy& boss, BossState& s, double lost) {
    // At most seven heads fall; the eighth falls with the boss.
    int fallen = std::min(static_cast<int>(lost / 0.125), 7);
    while (s.steps < fallen) {
        s.steps += 1;
        // The slowing compounds: from a speed of 1.0, seven heads leave about 0.70. It acts on
        // s.speed, which tick copies into boss_speed, and so combines with the enrage factor.
        s.speed = std::max(0.65, s.speed * 0.95);
        battle.boss_cue.emit(BossCue{BossCue::Kind::HeadFallen, boss});
    }
}

void vampirism_wall_hit(Battle& battle, Enemy& boss) {
    boss.heal(0.03 * boss.max_hp);
    battle.boss_cue.emit(BossCue{BossCue::Kind::Fed, boss});
}

// A trail of scorches, and the towers beside the stretch overheat.
void lava_body_dash(Battle& battle, Enemy& boss, Vec2 from) {
    battle.boss_cue.emit(BossCue{BossCue::Kind::LavaTrail, boss, from});
    // The loop runs over a copy, so it stays valid even if laying a curse leads to a change in
    // battle.towers.
    std::vector<std::pair<int, Tower*>> towers = battle.towers;
    for (auto& [slot, t] : towers) {
        // The stretch ends at the boss's present position, so this has to run after the jump has
        // moved it.
        if (distance_to_segment(t->position, from, boss.position) <= 120.0) {
            BossAI::curse(battle, t, "heat", 4.0);
        }
    }
}

} // namespace

// Null means an unknown id, and callers test both the row and its function before calling. The
// pointer leads into the static table and stays valid.
const BossPassive* BossAI::passive_of(std::string_view passive) {
    for (const BossPassive& row : PASSIVES) {
        if (row.passive == passive) {
            return &row;
        }
    }
    return nullptr;
}

double BossAI::cd(const BossKit& kit, const Enemy& enemy) {
    // A 12 second kit comes down to 9 once enraged, before the tier's factor. The value is
    // computed when a cast begins, so a cooldown already running keeps its length.
    return kit.cd * (enemy.enraged ? ENRAGE_CD : 1.0) * Tiers::boss_cd_mult(ItemDB::current_tier());
}

bool BossAI::king_near(const Battle& battle, const Enemy& enemy) {
    for (const Enemy* e : battle.enemies) {
        // The list may still hold dead enemies, so a fallen king must be ruled out by the alive
        // test.
        if (e->alive && e->kind_id() == "enemy_hw_pumpkin_king" &&
            e->position.distance_to(enemy.position) < KING_REACH) {
            return true;
        }
    }
    return false;
}

// The order counts: hit points are scaled first because the boss state sizes its shield from them,
// and the passive's spawn function runs last, when that state exists. A kind without a kit is left
// untouched.
void BossAI::init_boss(Battle& battle, Enemy& enemy) {
    if (!has_kit(enemy)) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    double f = k.hp_factor() * Tiers::boss_hp_mult(ItemDB::current_tier());
    enemy.max_hp *= f;
    // A factor above 1 refills the boss to its new maximum. Otherwise hit points are only cut to
    // fit: 1000 of 1000 at 0.9 becomes 900 of 900.
    enemy.hp = f > 1.0 ? enemy.max_hp : std::min(enemy.hp, enemy.max_hp);
    enemy.boss = std::make_unique<BossState>(new_state(enemy.max_hp));
    if (battle.options().anti_burst) {
        // The boss cannot be hit until tick ends the rise and clears this flag. Without the option
        // there is no rise, hence no cast owed at its end.
        enemy.untargetable = true;
    } else {
        enemy.boss->rise = 0.0;
    }
    const BossPassive* passive = passive_of(k.passive);
    if (passive && passive->spawn) {
        passive->spawn(enemy);
    }
}

// Has to run before any boss's tick in a step, because the aura passives add to or multiply what
// they find.
void BossAI::reset_auras(Battle& battle) {
    for (Enemy* e : battle.enemies) {
        e->aura_speed = 1.0;
        e->aura_armor = 0.0;
    }
    reset_tower_auras(battle);
}

void BossAI::reset_tower_auras(Battle& battle) {
    for (auto& [slot, tower] : battle.towers) {
        // jamming_step sets this again for towers still in range, so a tower regains its full
        // range once the boss has moved on.
        tower->range_debuff = 1.0;
    }
}

// Runs one boss through its rise, passive, enrage, timers and finally its cast. The early returns
// give the priority: the rise blocks everything, a wind-up blocks the cooldown, and hiding blocks
// new casts. Enemies without a kit or a boss state are ignored.
void BossAI::tick(Battle& battle, Enemy& enemy, double dt) {
    if (!has_kit(enemy) || !enemy.boss) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    BossState& s = *enemy.boss;
    s.clock += dt;

    // The rise: nothing else runs until it is over, and its end owes the first cast.
    if (s.rise > 0.0) {
        s.rise -= dt;
        enemy.boss_speed = 0.0;
        if (s.rise > 0.0) {
            return;
        }
        // The step that ends the rise does not return, so the cast it owes can begin in this same
        // call.
        enemy.untargetable = false;
        battle.boss_cue.emit(BossCue{BossCue::Kind::Risen, enemy});
        battle.shake(10.0);
        s.force += 1;
    }

    s.guard_t = std::max(0.0, s.guard_t - dt);
    // Advanced before the passive runs, so self_assembly_step sees the time including this step.
    s.since_hit += dt;

    const BossPassive* passive = passive_of(k.passive);
    if (passive && passive->step) {
        passive->step(battle, enemy, s, dt);
    }

    // Enrage, once. The running cooldown is not shortened; _cd is, from the next cast on.
    double enrage_at = enemy.max_hp * (enemy.elite ? 0.7 : 0.5);
    // A boss of 10000 maximum hit points enrages below 5000, an elite one below 7000. The flag is
    // never cleared here, so healing back over the line does not set it off twice.
    if (!enemy.enraged && enemy.hp < enrage_at) {
        enemy.enraged = true;
        s.speed *= ENRAGE_SPEED;
        std::string name = enemy.data ? enemy.data->display_name : std::string();
        battle.boss_event(enemy, Loc::tf("%s nổi giận!", name), Color{1.0, 0.3, 0.2});
        battle.boss_cue.emit(BossCue{BossCue::Kind::Enraged, enemy});
    }

    // The boss's own timers.
    if (s.shield_t > 0.0) {
        s.shield_t -= dt;
        if (s.shield_t <= 0.0) {
            // What is left of the shield is lost when its time runs out. If hits break it first,
            // on_hit zeroes the timer and this branch is not reached.
            s.shield = 0.0;
        }
    }
    s.ward_t = std::max(0.0, s.ward_t - dt);
    if (s.hide_t > 0.0) {
        double hide_t = s.hide_t - dt;
        // The stored timer is settled before resurface is called, so a new value set during that
        // call is not overwritten afterwards. The mark and missile timers below follow the same
        // pattern.
        s.hide_t = std::max(0.0, hide_t);
        if (hide_t <= 0.0) {
            resurface(battle, enemy);
        }
    }
    if (s.mark_t > 0.0) {
        double mark_t = s.mark_t - dt;
        s.mark_t = std::max(0.0, mark_t);
        if (mark_t <= 0.0) {
            orbital_strike(battle, enemy);
            // Cleared after the strike, which still needs to know the marked tower.
            s.mark_tower = 0;
        }
    }
    if (s.missile_t > 0.0) {
        double missile_t = s.missile_t - dt;
        s.missile_t = std::max(0.0, missile_t);
        if (missile_t <= 0.0) {
            missile_land(battle, enemy);
        }
    }

    double cast = s.cast;
    // Written again in each step after the rise, which is what sets the boss moving once a wind-up
    // is over.
    enemy.boss_speed = cast > 0.0 ? 0.0 : s.speed;

    // No cooldown runs during a wind-up.
    if (cast > 0.0) {
        cast -= dt;
        s.cast = std::max(0.0, cast);
        if (cast <= 0.0) {
            execute(battle, enemy);
        }
        // Returns even in the step that executes the skill, so a cast that is owed begins in the
        // next step at the earliest.
        return;
    }
    // Hidden: the cooldown and the owed casts wait.
    if (s.hide_t > 0.0) {
        return;
    }
    if (s.force > 0) {
        // Owed casts are paid one at a time, each with its own wind-up, so two thresholds crossed
        // together give two casts in a row.
        s.force -= 1;
        // Set before begin_cast, which may replace it with the shorter MISSILE_RETRY. The other
        // order would lose that retry.
        s.cd = cd(k, enemy);
        begin_cast(battle, enemy);
        return;
    }
    s.cd -= dt;
    if (s.cd <= 0.0) {
        s.cd = cd(k, enemy);
        begin_cast(battle, enemy);
    }
}

// Returns the damage left for the caller to apply and does not lower hit points itself. The
// reductions multiply in turn: 200 under a ward is 60, under the guard 24, and with five towers in
// the focus window 21.6. The threshold cap and the two shields come after that.
double BossAI::on_hit(Battle& battle, Enemy& enemy, double amount, Tower* source) {
    // Refused hits end here, so they neither reset since_hit nor enter the focus count.
    if (enemy.untargetable) {
        return 0.0;
    }
    // Tested ahead of the kit check, because a scarecrow has no kit and would otherwise take the
    // full damage.
    if (enemy.kind_id() == SCARECROW && king_near(battle, enemy)) {
        return 0.0;
    }
    if (!has_kit(enemy) || !enemy.boss) {
        return amount;
    }
    const BossKit& k = kit(enemy.kind_id());
    BossState& s = *enemy.boss;
    // Reset even when the shields later absorb the whole hit, so a shielded boss under fire does
    // not start the since_hit regeneration.
    s.since_hit = 0.0;
    bool anti_burst = battle.options().anti_burst;

    const BossPassive* passive = passive_of(k.passive);
    if (passive && passive->hit) {
        amount = passive->hit(battle, enemy, s, amount, source);
    }

    if (s.ward_t > 0.0) {
        amount *= 0.3;
        if (source && enemy.kind_id() == "enemy_cosmic_boss") {
            curse(battle, source, "dazzle", 4.0);
        }
    }

    if (source && enemy.kind_id() == "enemy_nano_boss" && source->has_debuff("nano")) {
        // Half of the damage left after passive and ward is healed: a hit of 40 gives back 20.
        // Returning here also keeps the hit off the shields and out of the focus count.
        enemy.heal(0.5 * amount);
        return 0.0;
    }

    if (anti_burst && s.guard_t > 0.0) {
        amount *= GUARD_MULT;
    }

    // Focus: the more towers hit within the window, the less each hit does. Hits without a source neither count
    // nor are reduced.
    if (anti_burst && source) {
        double clock = s.clock;
        uint64_t id = source->id();
        auto it = std::find_if(s.hitters.begin(), s.hitters.end(), [id](const BossHitter& h) { return h.tower == id; });
        if (it == s.hitters.end()) {
            s.hitters.push_back({id, clock});
        } else {
            // The firing tower's time is renewed before old entries are dropped, so it is counted
            // in its own hit. One tower fills one entry, however fast it fires.
            it->at = clock;
        }
        std::erase_if(s.hitters, [clock](const BossHitter& h) { return !(clock - h.at <= FOCUS_WINDOW); });
        int n = static_cast<int>(s.hitters.size());
        if (n > FOCUS_FREE) {
            // Three towers are free. With six, a hit of 100 does 85; the 30% limit is reached at
            // nine.
            amount *= 1.0 - std::min(FOCUS_MAX, (n - FOCUS_FREE) * FOCUS_STEP);
            if (!s.focus_shown) {
                s.focus_shown = true;
                battle.boss_cue.emit(BossCue{BossCue::Kind::Focus, enemy});
            }
        }
    }

    // One hit carries the boss at most 1 hit point past the next line.
    int thr = s.thr;
    if (anti_burst && thr >= 0 && thr < static_cast<int>(THRESHOLDS.size())) {
        double line = THRESHOLDS[static_cast<size_t>(thr)] * enemy.max_hp;
        if (enemy.hp > line) {
            // At 800 of 1000 hit points with the line at 750, a hit of 300 is cut to 51. The extra
            // point takes the boss to 749, so after_hit sees the line crossed. Once all thresholds
            // are used up, no cap applies.
            amount = std::min(amount, enemy.hp - line + 1.0);
        }
    }

    // The skill's shield is spent before the tier's vshield, and the rest of a hit flows on: 100
    // against 30 and 50 leaves 20.
    if (s.shield > 0.0) {
        double absorbed = std::min(s.shield, amount);
        s.shield -= absorbed;
        amount -= absorbed;
        if (s.shield <= 0.0) {
            s.shield_t = 0.0;
            battle.boss_cue.emit(BossCue{BossCue::Kind::ShieldBroken, enemy});
        }
    }

    if (s.vshield > 0.0 && amount > 0.0) {
        double taken = std::min(s.vshield, amount);
        s.vshield -= taken;
        amount -= taken;
        if (s.vshield <= 0.0) {
            battle.boss_cue.emit(BossCue{BossCue::Kind::ArmorBroken, enemy});
        }
    }
    return amount;
}

void BossAI::after_hit(Battle& battle, Enemy& enemy, double hp_before) {
    // The rules look only at the hit points after the hit.
    (void)hp_before;
    // The maximum is checked because the share lost is found by dividing by it.
    if (!enemy.alive || !has_kit(enemy) || !enemy.boss || enemy.max_hp <= 0.0) {
        return;
    }
    const BossKit& k = kit(enemy.kind_id());
    BossState& s = *enemy.boss;

    if (battle.options().anti_burst) {
        int thr = std::max(0, s.thr);
        // Each line passed owes one cast. s.thr only moves forward, so a boss healed back over a
        // line does not trigger it again.
        while (thr < static_cast<int>(THRESHOLDS.size()) &&
               enemy.hp <= THRESHOLDS[static_cast<size_t>(thr)] * enemy.max_hp) {
            thr += 1;
            s.thr = thr;
            s.force += 1;
            // The guard restarts at its full time and does not add up when several lines fall at
            // once.
            s.guard_t = GUARD_TIME;
            battle.boss_cue.emit(BossCue{BossCue::Kind::Phase, enemy});
        }
    }

    const BossPassive* passive = passive_of(k.passive);
    if (passive && passive->after_hit) {
        // At 600 of 1000 hit points the passive is given 0.4. This part runs with or without the
        // anti_burst option.
        passive->after_hit(battle, enemy, s, 1.0 - enemy.hp / enemy.max_hp);
    }
}

void BossAI::on_wall_hit(Battle& battle, Enemy& enemy) {
    if (!has_kit(enemy) || !enemy.boss) {
        return;
    }
    const BossPassive* passive = passive_of(kit(enemy.kind_id()).passive);
    if (passive && passive->wall_hit) {
        passive->wall_hit(battle, enemy);
    }
}

// Starts the wind-up, while the skill itself runs from tick when s.cast reaches 0. The caller must
// have checked the kit and the boss state, and must have set the cooldown already.
void BossAI::begin_cast(Battle& battle, Enemy& enemy) {
    const BossKit& k = kit(enemy.kind_id());
    BossState& s = *enemy.boss;
    s.cast = CAST_TIME;
    s.casts += 1;
    enemy.boss_speed = 0.0;
    Vec2 target = enemy.position;
    const BossSkill* skill = skill_of(k.skill);
    bool upright = skill && skill->upright;
    // An upright warning without a size of its own takes the kit's: a radius of 110 gives 110. A
    // flat one depends on the body, so a body radius of 40 gives 96.
    double r = upright ? (skill->warning > 0.0 ? skill->warning : k.radius) : 2.4 * enemy.body_radius();

    if (skill && skill->at_tower) {
        Tower* tower = random_tower(battle, enemy, MISSILE_REACH);
        if (!tower) {
            // Dropped without a word: the boss walks on and tries again shortly. An owed cast is not given back.
            s.cast = 0.0;
            // Overrides the full cooldown that tick set just before the call.
            s.cd = MISSILE_RETRY;
            return;
        }
        target = tower->position;
    }
    // The point is fixed now, so the warning shown and the stored target agree even if the boss
    // moves later.
    s.target = target;

    BossCue warning{BossCue::Kind::CastWarning, enemy, target};
    warning.radius = r;
    warning.count = upright ? 1 : 0;
    battle.boss_cue.emit(warning);
    battle.boss_event(enemy, Loc::t(k.skill_name), CAST_TITLE);
    if (Sfx* sfx = Sfx::get()) {
        sfx->play("boss_roar");
    }
}
