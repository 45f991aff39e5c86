// BossAI: the tower curse that follows every cast, the rule by which a tower debuff is laid, and the four ways of
// picking towers. Random picks draw only from the battle's seeded generator, so a replayed night with the same
// seed and the same events picks the same towers.

#include <algorithm>
#include <cmath>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "data/tower_data.h"
#include "enemies/boss_state.h"
#include "enemies/enemy.h"
#include "loc/loc.h"
#include "towers/tower.h"

namespace {

// Every tower within reach: the pickers' "all" count.
constexpr int ALL = 99;
// The orbital mark falls this long after it is laid.
constexpr double MARK_TIME = 2.0;
// The bats' stretch of path is sampled this often.
constexpr double STRETCH_STEP = 30.0;
constexpr double STRETCH_REACH = 130.0;

} // namespace

// Bosses whose towers are hit by the skill itself have no row.
const std::vector<TowerCurse> BossAI::TOWER_CURSES = {
    {"enemy_boss", CursePick::STRONGEST, 2, 420.0, "chain", 4.0, Color{0.7, 0.75, 0.85, 1.0}, 40.0, 30.0},
    {"enemy_zombie_boss", CursePick::NEAREST, ALL, 170.0, "corrode", 5.0},
    {"enemy_bio_boss", CursePick::NEAREST, 2, 320.0, "slime", 5.0, Color{0.4, 0.95, 0.5, 1.0}, 30.0, 40.0},
    {"enemy_swarm_boss", CursePick::RANDOM, 2, 360.0, "swarm", 5.0},
    {"enemy_nano_boss", CursePick::STRONGEST, 1, 420.0, "nano", 4.0, Color{0.35, 1.0, 0.9, 1.0}, 40.0, 30.0},
    {"enemy_orb_boss", CursePick::MARK, 1, BossAI::ANYWHERE, "lock", 3.0},
    {"enemy_hw_pumpkin_king", CursePick::NEAREST, 2, 320.0, "vines", 5.0},
    {"enemy_hw_count", CursePick::STRETCH, ALL, STRETCH_REACH, "fear", 1.5},
    {"enemy_hw_grand_witch", CursePick::RANDOM, 1, 340.0, "frog", 3.0},
};

const TowerCurse* BossAI::curse_of(std::string_view boss_id) {
    for (const TowerCurse& row : TOWER_CURSES) {
        if (row.boss == boss_id) {
            return &row;
        }
    }
    return nullptr;
}

void BossAI::tower_curse(Battle& battle, Enemy& boss) {
    const TowerCurse* row = curse_of(boss.kind_id());
    if (!row || !battle.options().tower_curses) {
        return;
    }
    Vec2 at = boss.position;
    if (row->boss == "enemy_zombie_boss") {
        // The vomit shows whatever the towers.
        battle.boss_cue.emit(BossCue{BossCue::Kind::Vomit, boss});
    }

    std::vector<Tower*> picked;
    switch (row->pick) {
    case CursePick::STRONGEST:
        picked = strongest_towers(battle, at, row->count, row->reach);
        break;
    case CursePick::NEAREST:
        picked = nearest_towers(battle, at, row->count, row->reach);
        break;
    case CursePick::RANDOM:
        picked = random_towers(battle, at, row->count, row->reach);
        break;
    case CursePick::MARK: {
        std::vector<Tower*> one = random_towers(battle, at, 1, row->reach);
        if (one.empty()) {
            return;
        }
        // A new mark replaces a pending one; the strike itself comes with the boss's step.
        Tower* t = one.front();
        boss.boss->mark_t = MARK_TIME;
        boss.boss->mark_tower = t->id();
        BossCue mark{BossCue::Kind::Marked, boss};
        mark.tower = t;
        mark.seconds = MARK_TIME;
        battle.boss_cue.emit(mark);
        return;
    }
    case CursePick::STRETCH: {
        // The stretch the bats fly over, from where the boss stands (it has not moved during the wind-up).
        double end = std::min(boss.progress + kit(boss.kind_id()).dash, boss.path_length - 60.0);
        std::vector<Vec2> points;
        if (boss.path_index >= 0 && boss.path_index < static_cast<int>(battle.curves.size())) {
            const PathCurve& curve = battle.curves[static_cast<size_t>(boss.path_index)];
            for (double o = boss.progress; o < end; o += STRETCH_STEP) {
                points.push_back(curve.sample(o));
            }
            points.push_back(curve.sample(std::max(0.0, end)));
        } else {
            points.push_back(at);
        }
        for (auto& [slot, t] : battle.towers) {
            for (Vec2 p : points) {
                if (t->position.distance_to(p) <= row->reach) {
                    picked.push_back(t);
                    break;
                }
            }
        }
        break;
    }
    }

    bool frog = row->boss == "enemy_hw_grand_witch";
    for (Tower* t : picked) {
        if (row->bolt_color.a > 0.0 || frog) {
            BossCue bolt{BossCue::Kind::CurseBolt, boss};
            bolt.tower = t;
            bolt.count = frog ? 1 : 0;
            battle.boss_cue.emit(bolt);
        }
        curse(battle, t, row->debuff, row->seconds);
    }
}

void BossAI::curse(Battle& battle, Tower* tower, std::string_view kind, double seconds) {
    if (!battle.options().tower_curses || !tower || !tower_by_id(battle, tower->id())) {
        return;
    }
    bool first = !tower->has_debuff(kind);
    tower->add_debuff(kind, seconds);
    if (first && Tower::debuff_row(kind)) {
        battle.tower_moment.emit(TowerMoment{TowerMoment::Kind::Cursed, *tower, 0, kind});
    }
}

std::vector<Tower*> BossAI::nearest_towers(const Battle& battle, Vec2 point, int n, double max_dist) {
    std::vector<std::pair<double, Tower*>> near;
    for (const auto& [slot, t] : battle.towers) {
        double d = t->position.distance_to(point);
        if (d <= max_dist) {
            near.emplace_back(d, t);
        }
    }
    // Stable: equal distances keep the order of the tower map.
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Tower*> out;
    for (const auto& [d, t] : near) {
        if (static_cast<int>(out.size()) >= n) {
            break;
        }
        out.push_back(t);
    }
    return out;
}

std::vector<Tower*> BossAI::strongest_towers(const Battle& battle, Vec2 point, int n, double max_dist) {
    std::vector<std::pair<double, Tower*>> strong;
    for (Tower* t : nearest_towers(battle, point, ALL, max_dist)) {
        if (t->data && t->data->is_aura()) {
            continue;
        }
        strong.emplace_back(t->damage() * t->attack_rate(), t);
    }
    std::stable_sort(strong.begin(), strong.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Tower*> out;
    for (const auto& [v, t] : strong) {
        if (static_cast<int>(out.size()) >= n) {
            break;
        }
        out.push_back(t);
    }
    return out;
}

std::vector<Tower*> BossAI::random_towers(Battle& battle, Vec2 point, int n, double max_dist) {
    std::vector<Tower*> left = nearest_towers(battle, point, ALL, max_dist);
    std::vector<Tower*> out;
    for (int i = 0; i < n && !left.empty(); ++i) {
        size_t at = battle.rng.next_u32() % left.size();
        out.push_back(left[at]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return out;
}

Tower* BossAI::random_tower(Battle& battle, const Enemy& boss, double max_dist) {
    std::vector<Tower*> near = nearest_towers(battle, boss.position, ALL, max_dist);
    if (near.empty()) {
        return nullptr;
    }
    return near[battle.rng.next_u32() % near.size()];
}

Tower* BossAI::tower_by_id(const Battle& battle, uint64_t id) {
    if (id == 0) {
        return nullptr;
    }
    for (const auto& [slot, t] : battle.towers) {
        if (t->id() == id) {
            return t;
        }
    }
    return nullptr;
}
