// BossAI: the skills' table with what each skill does when its wind-up ends, the two delayed strikes (orbital mark
// and missile), hiding and resurfacing with the jump along the path, the area stun and the summons near a point
// of the boss's path.

#include <algorithm>
#include <cmath>
#include <string>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "loc/loc.h"
#include "towers/tower.h"

namespace {

// A jump never lands nearer than this to the end of the path.
constexpr double DASH_END_GAP = 60.0;
// Summons stand at least 1 unit along the path and this far before its end.
constexpr double SUMMON_END_GAP = 40.0;

void shield(Battle& battle, Enemy& boss, const BossKit& k);
void devour(Battle& battle, Enemy& boss, const BossKit& k);
void summon(Battle& battle, Enemy& boss, const BossKit& k);
void ward(Battle& battle, Enemy& boss, const BossKit& k);
// Dive, dash and bats: hidden for the kit's seconds, then the jump (at once without hiding).
void hide(Battle& battle, Enemy& boss, const BossKit& k);
void dive_surface(Battle& battle, Enemy& boss);
void emp(Battle& battle, Enemy& boss, const BossKit& k);
void missile(Battle& battle, Enemy& boss, const BossKit& k);
void rebuild(Battle& battle, Enemy& boss, const BossKit& k);
void hack(Battle& battle, Enemy& boss, const BossKit& k);
void ritual(Battle& battle, Enemy& boss, const BossKit& k);
void bite(Battle& battle, Enemy& boss, const BossKit& k);

} // namespace

const std::array<BossSkill, 13> BossAI::SKILLS = {{
    {.skill = "shield", .execute = shield},
    {.skill = "devour", .upright = true, .warning = 160.0, .execute = devour},
    {.skill = "summon", .execute = summon},
    {.skill = "ward", .execute = ward},
    {.skill = "dive", .execute = hide, .surface = dive_surface},
    {.skill = "dash", .execute = hide},
    {.skill = "emp", .upright = true, .execute = emp},
    {.skill = "missile", .upright = true, .at_tower = true, .execute = missile},
    {.skill = "rebuild", .execute = rebuild},
    {.skill = "hack", .upright = true, .warning = 220.0, .execute = hack},
    {.skill = "bats", .execute = hide},
    {.skill = "ritual", .upright = true, .warning = 200.0, .execute = ritual},
    {.skill = "bite", .upright = true, .warning = 220.0, .execute = bite},
}};

namespace {

void cue(Battle& battle, BossCue::Kind kind, Enemy& boss) {
    battle.boss_cue.emit(BossCue{kind, boss});
}

// A cue aimed at a tower.
void cue_at(Battle& battle, BossCue::Kind kind, Enemy& boss, Tower* tower) {
    BossCue c{kind, boss};
    c.tower = tower;
    battle.boss_cue.emit(c);
}

// The point of the boss's own path at an offset; the boss's position when the path is unknown.
Vec2 path_point(const Battle& battle, const Enemy& e, double offset) {
    if (e.path_index < 0 || e.path_index >= static_cast<int>(battle.curves.size())) {
        return e.position;
    }
    return battle.curves[static_cast<size_t>(e.path_index)].sample(offset);
}

// ---- the skills --------------------------------------------------------------------------------------------

void shield(Battle& battle, Enemy& boss, const BossKit&) {
    boss.boss->shield = 0.12 * boss.max_hp;
    boss.boss->shield_t = 4.0;
    cue(battle, BossCue::Kind::Shielded, boss);
}

void devour(Battle& battle, Enemy& boss, const BossKit&) {
    int eaten = 0;
    std::vector<Enemy*> copy = battle.enemies;
    for (Enemy* e : copy) {
        if (eaten >= 3) {
            break;
        }
        if (e == &boss || !e->alive || e->is_boss() || e->position.distance_to(boss.position) >= 160.0) {
            continue;
        }
        // Eaten: no reward, no kill, no leak, no sound. It leaves the list at once and its absorb animation frees it.
        e->alive = false;
        battle.enemies.erase(std::remove(battle.enemies.begin(), battle.enemies.end(), e), battle.enemies.end());
        e->play_absorb(boss.position);
        battle.enemy_count_changed.emit(static_cast<int>(battle.enemies.size()));
        eaten += 1;
    }
    if (eaten > 0) {
        boss.heal(0.03 * eaten * boss.max_hp);
        BossCue c{BossCue::Kind::Devoured, boss};
        c.count = eaten;
        battle.boss_cue.emit(c);
    }
}

void summon(Battle& battle, Enemy& boss, const BossKit& k) {
    BossAI::spawn_near(battle, boss, k.summon.id, k.summon.count, k.summon.placement);
    cue(battle, BossCue::Kind::Summoned, boss);
}

void ward(Battle& battle, Enemy& boss, const BossKit&) {
    boss.boss->ward_t = 3.0;
    cue(battle, BossCue::Kind::Warded, boss);
}

void hide(Battle& battle, Enemy& boss, const BossKit& k) {
    double hide_t = k.hide;
    boss.boss->hide_t = hide_t;
    if (hide_t <= 0.0) {
        BossAI::dash(battle, boss, k.dash);
        return;
    }
    boss.untargetable = true;
    BossCue c{BossCue::Kind::Hidden, boss};
    c.seconds = hide_t;
    if (k.skill == "bats") {
        // The bats fly over the stretch of the dash.
        double end = std::min(boss.progress + k.dash, boss.path_length - DASH_END_GAP);
        c.to = path_point(battle, boss, std::max(0.0, end)) + Vec2(0.0, -40.0);
        c.count = 1;
    }
    battle.boss_cue.emit(c);
}

// The tentacles grab the two towers nearest to where the boss came up.
void dive_surface(Battle& battle, Enemy& boss) {
    cue(battle, BossCue::Kind::Surfaced, boss);
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, 2, 240.0)) {
        cue_at(battle, BossCue::Kind::Grabbed, boss, t);
        BossAI::curse(battle, t, "grab", 2.0);
    }
}

void emp(Battle& battle, Enemy& boss, const BossKit& k) {
    BossAI::stun_area(battle, boss, boss.position, k.radius, k.stun);
    BossCue c{BossCue::Kind::Emp, boss};
    c.radius = k.radius;
    battle.boss_cue.emit(c);
}

void missile(Battle& battle, Enemy& boss, const BossKit&) {
    BossState& s = *boss.boss;
    Vec2 from = boss.position + Vec2(0.0, -60.0);
    Vec2 to = s.target.value_or(boss.position);
    battle.boss_cue.emit(BossCue{BossCue::Kind::MissileFired, boss, from, to});
    s.missile_t = BossAI::MISSILE_FLIGHT;
    s.missile_at = to;
}

void rebuild(Battle& battle, Enemy& boss, const BossKit&) {
    if (boss.is_burning()) {
        cue(battle, BossCue::Kind::RebuildFailed, boss);
    } else {
        boss.heal(0.1 * boss.max_hp);
        cue(battle, BossCue::Kind::Rebuilt, boss);
    }
}

void hack(Battle& battle, Enemy& boss, const BossKit& k) {
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, k.count, 260.0)) {
        t->hack_t = 5.0;
        cue_at(battle, BossCue::Kind::Hacked, boss, t);
    }
}

void ritual(Battle& battle, Enemy& boss, const BossKit&) {
    double gained = 0.0;
    std::vector<Enemy*> copy = battle.enemies;
    for (Enemy* e : copy) {
        if (e == &boss || !e->alive || e->position.distance_to(boss.position) >= 200.0) {
            continue;
        }
        double take = 0.2 * e->hp;
        // Never kills, and never lifts an enemy already below 1 hit point.
        e->hp = std::max(std::min(e->hp, 1.0), e->hp - take);
        e->haste_t = 4.0;
        BossCue c{BossCue::Kind::Drained, boss};
        c.other = e;
        battle.boss_cue.emit(c);
        // The full fifth counts, also where the floor cut it.
        gained += take;
    }
    boss.heal(std::min(gained, 0.1 * boss.max_hp));
    cue(battle, BossCue::Kind::Ritual, boss);
}

void bite(Battle& battle, Enemy& boss, const BossKit& k) {
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, k.count, 260.0)) {
        t->stun_t = std::max(t->stun_t, k.stun);
        cue_at(battle, BossCue::Kind::Bitten, boss, t);
    }
    battle.shake(5.0);
}

} // namespace

const BossSkill* BossAI::skill_of(std::string_view skill) {
    for (const BossSkill& row : SKILLS) {
        if (row.skill == skill) {
            return &row;
        }
    }
    return nullptr;
}

void BossAI::execute(Battle& battle, Enemy& boss) {
    const BossKit& k = kit(boss.kind_id());
    const BossSkill* skill = skill_of(k.skill);
    if (skill && skill->execute) {
        skill->execute(battle, boss, k);
    }
    tower_curse(battle, boss);
    battle.boss_cast_done(boss);
}

void BossAI::resurface(Battle& battle, Enemy& boss) {
    const BossKit& k = kit(boss.kind_id());
    boss.untargetable = false;
    dash(battle, boss, k.dash);
    const BossSkill* skill = skill_of(k.skill);
    if (skill && skill->surface) {
        skill->surface(battle, boss);
    }
}

void BossAI::dash(Battle& battle, Enemy& boss, double distance) {
    Vec2 from = boss.position;
    // A boss already nearer the end than the gap is set back to it; a path shorter than the gap keeps it at 0.
    boss.progress = std::max(0.0, std::min(boss.progress + distance, boss.path_length - DASH_END_GAP));
    boss.position = path_point(battle, boss, boss.progress);
    cue(battle, BossCue::Kind::Dashed, boss);
    const BossPassive* passive = passive_of(kit(boss.kind_id()).passive);
    if (passive && passive->dash) {
        passive->dash(battle, boss, from);
    }
    battle.shake(5.0);
}

void BossAI::stun_area(Battle& battle, Enemy& boss, Vec2 point, double radius, double seconds) {
    BossCue c{BossCue::Kind::Stun, boss, point};
    c.radius = radius;
    battle.boss_cue.emit(c);
    for (auto& [slot, t] : battle.towers) {
        if (t->position.distance_to(point) <= radius) {
            t->stun_t = std::max(t->stun_t, seconds);
            cue_at(battle, BossCue::Kind::TowerStunned, boss, t);
        }
    }
}

void BossAI::spawn_near(Battle& battle, Enemy& boss, std::string_view id, int count, std::string_view placement) {
    if (id.empty() || !ItemDB::enemy(id)) {
        return;
    }
    double hi = boss.path_length - SUMMON_END_GAP;
    for (int i = 0; i < count; ++i) {
        double p = 0.0;
        if (placement == "ahead") {
            p = boss.progress + 60.0 + 55.0 * i;
        } else if (placement == "core") {
            p = 0.72 * boss.path_length + 30.0 * i;
        } else {
            // A row 16 units apart, centred on the boss.
            p = boss.progress + (i - (count - 1) / 2.0) * 16.0;
        }
        p = safe_clamp(p, 1.0, hi);
        Enemy* e = battle.spawn_enemy(std::string(id), p, boss.path_index);
        if (e) {
            e->set_spawn_progress(0.3);
            BossCue c{BossCue::Kind::Minion, boss};
            c.other = e;
            battle.boss_cue.emit(c);
        }
    }
}

void BossAI::orbital_strike(Battle& battle, Enemy& boss) {
    BossState& s = *boss.boss;
    Tower* t = tower_by_id(battle, s.mark_tower);
    s.mark_tower = 0;
    // A tower sold or destroyed since the mark escapes.
    if (!t) {
        return;
    }
    cue_at(battle, BossCue::Kind::OrbitalStrike, boss, t);
    battle.shake(5.0);
    curse(battle, t, "lock", 3.0);
}

void BossAI::missile_land(Battle& battle, Enemy& boss) {
    const BossKit& k = kit(boss.kind_id());
    // The impact falls on the point, whether or not the aimed tower still stands.
    Vec2 at = boss.boss->missile_at.value_or(boss.position);
    battle.boss_cue.emit(BossCue{BossCue::Kind::MissileLanded, boss, at});
    stun_area(battle, boss, at, k.radius, k.stun);
    battle.shake(6.0);
}
