// BossAI: the skills' table with what each skill does when its wind-up ends, the two delayed strikes (orbital mark
// and missile), hiding and resurfacing with the jump along the path, the area stun and the summons near a point
// of the boss's path.

#include <algorithm>
#include <cmath>
#include <string>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "battle/field/fx_layer.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "engine/core/format.h"
#include "loc/loc.h"
#include "towers/tower.h"

namespace {

constexpr Color STUN_BLUE{0.5, 0.85, 1.0, 1.0};
// Painted images drawn without their random tilt.
constexpr double UPRIGHT = 0.0;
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

void ground_ring(Battle& battle, const Enemy& e, Color color, double radius, double dur) {
    battle.fx->shockwave(BossAI::feet(e), color, radius, dur, BossAI::GROUND);
}

Color kind_color(const Enemy& e) {
    return e.data ? e.data->placeholder_color : Color{1, 1, 1, 1};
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
    ground_ring(battle, boss, Color{0.7, 0.85, 1.0}, 120.0, 0.45);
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
        battle.fx->text(boss.position + Vec2(0.0, -90.0), fmt("+%d%%", 3 * eaten), Color{0.5, 1.0, 0.5}, 22);
    }
}

void summon(Battle& battle, Enemy& boss, const BossKit& k) {
    BossAI::spawn_near(battle, boss, k.summon.id, k.summon.count, k.summon.placement);
    ground_ring(battle, boss, kind_color(boss).lightened(0.3), 140.0, 0.45);
}

void ward(Battle& battle, Enemy& boss, const BossKit&) {
    boss.boss->ward_t = 3.0;
    ground_ring(battle, boss, Color{0.75, 0.5, 1.0}, 130.0, 0.5);
}

void hide(Battle& battle, Enemy& boss, const BossKit& k) {
    double hide_t = k.hide;
    boss.boss->hide_t = hide_t;
    if (hide_t <= 0.0) {
        BossAI::dash(battle, boss, k.dash);
        return;
    }
    boss.untargetable = true;
    bool bats = k.skill == "bats";
    battle.fx->smoke(boss.position, bats ? Color{0.2, 0.2, 0.25} : Color{0.25, 0.4, 0.5}, 8, 30.0, 0.9);
    if (bats) {
        battle.fx->kill_style(boss.position, "ash");
        double end = std::min(boss.progress + k.dash, boss.path_length - DASH_END_GAP);
        Vec2 to = path_point(battle, boss, std::max(0.0, end)) + Vec2(0.0, -40.0);
        battle.fx->painted_flight(boss.position + Vec2(0.0, -40.0), to, PaintedArt::find("fx_boss_bats"), 190.0, hide_t,
                                  false, false);
    } else {
        battle.fx->painted(boss.position, PaintedArt::find("fx_boss_dive"), 150.0, 0.7);
    }
}

// The tentacles grab the two towers nearest to where the boss came up.
void dive_surface(Battle& battle, Enemy& boss) {
    battle.fx->painted(boss.position, PaintedArt::find("fx_boss_dive"), 150.0, 0.6);
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, 2, 240.0)) {
        battle.fx->painted(t->position + Vec2(0.0, -10.0), PaintedArt::find("fx_boss_tentacle"), 120.0, 0.6, UPRIGHT);
        BossAI::curse(battle, t, "grab", 2.0);
    }
}

void emp(Battle& battle, Enemy& boss, const BossKit& k) {
    BossAI::stun_area(battle, boss.position, k.radius, k.stun, STUN_BLUE);
    battle.fx->painted(boss.position + Vec2(0.0, 10.0), PaintedArt::find("fx_boss_emp"), 2.0 * k.radius, 0.45);
    battle.fx->painted(boss.position + Vec2(0.0, -30.0), PaintedArt::find("fx_attack_zap"), 150.0, 0.4);
}

void missile(Battle& battle, Enemy& boss, const BossKit&) {
    BossState& s = *boss.boss;
    Vec2 from = boss.position + Vec2(0.0, -60.0);
    Vec2 to = s.target.value_or(boss.position);
    if (auto tex = PaintedArt::find("fx_boss_missile")) {
        battle.fx->painted_flight(from, to, tex, 30.0, BossAI::MISSILE_FLIGHT, true, true);
    } else if (auto shot = Tower::fx_tex("tower_sniper", "shot", battle.art_skin)) {
        battle.fx->streak(from, to, shot, Battle::tex_axis(shot.get()), BossAI::MISSILE_FLIGHT, 1.4);
    }
    s.missile_t = BossAI::MISSILE_FLIGHT;
    s.missile_at = to;
}

void rebuild(Battle& battle, Enemy& boss, const BossKit&) {
    if (boss.is_burning()) {
        battle.fx->text(boss.position + Vec2(0.0, -90.0), Loc::t("Thất bại!"), Color{1.0, 0.6, 0.3}, 22);
    } else {
        boss.heal(0.1 * boss.max_hp);
        ground_ring(battle, boss, Color{0.5, 1.0, 0.8}, 120.0, 0.5);
    }
}

void hack(Battle& battle, Enemy& boss, const BossKit& k) {
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, k.count, 260.0)) {
        t->hack_t = 5.0;
        battle.fx->bolt({boss.position + Vec2(0.0, -50.0), t->position + Vec2(0.0, -30.0)}, Color{1.0, 0.3, 0.8});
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
        battle.fx->soul(e->position, Color{0.9, 0.2, 0.3});
        // The full fifth counts, also where the floor cut it.
        gained += take;
    }
    boss.heal(std::min(gained, 0.1 * boss.max_hp));
    ground_ring(battle, boss, Color{0.85, 0.2, 0.35}, 200.0, 0.5);
}

void bite(Battle& battle, Enemy& boss, const BossKit& k) {
    for (Tower* t : BossAI::nearest_towers(battle, boss.position, k.count, 260.0)) {
        t->stun_t = std::max(t->stun_t, k.stun);
        battle.fx->painted(t->position + Vec2(0.0, -20.0), PaintedArt::find("fx_attack_bite"), 80.0, 0.35, UPRIGHT);
        battle.fx->burst(t->position, Color{1.0, 0.85, 0.5}, 40.0, 0.3);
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
    battle.fx->burst(boss.position, kind_color(boss).lightened(0.2), 80.0, 0.4);
    const BossPassive* passive = passive_of(kit(boss.kind_id()).passive);
    if (passive && passive->dash) {
        passive->dash(battle, boss, from);
    }
    battle.shake(5.0);
}

void BossAI::stun_area(Battle& battle, Vec2 point, double radius, double seconds, Color color) {
    battle.fx->shockwave(point, color, radius, 0.45);
    for (auto& [slot, t] : battle.towers) {
        if (t->position.distance_to(point) <= radius) {
            t->stun_t = std::max(t->stun_t, seconds);
            battle.fx->sparks(t->position + Vec2(0.0, -20.0), color, 8, 140.0);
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
            battle.fx->burst(e->position, kind_color(boss), 30.0, 0.3);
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
    battle.fx->sky_beam(t->position + Vec2(0.0, 6.0), Color{1.0, 0.3, 0.3}, 0.6);
    battle.fx->painted(t->position + Vec2(0.0, -34.0), PaintedArt::find("fx_boss_orbital"), 160.0, 0.5, UPRIGHT);
    battle.fx->burst(t->position, Color{1.0, 0.35, 0.3}, 70.0, 0.4);
    battle.shake(5.0);
    curse(battle, t, "lock", 3.0);
}

void BossAI::missile_land(Battle& battle, Enemy& boss) {
    const BossKit& k = kit(boss.kind_id());
    // The impact falls on the point, whether or not the aimed tower still stands.
    Vec2 at = boss.boss->missile_at.value_or(boss.position);
    battle.fx->burst(at, Color{1.0, 0.6, 0.3}, 80.0, 0.4);
    battle.fx->chunks(at, Color{0.5, 0.45, 0.4}, 8, 260.0);
    battle.fx->painted(at, PaintedArt::find("fx_attack_smash"), 110.0, 0.35);
    stun_area(battle, at, k.radius, k.stun, STUN_BLUE);
    battle.shake(6.0);
}
