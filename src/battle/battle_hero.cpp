// Battle: the hero's skill. The hero charges during waves (the step does that); a full charge is spent by a tap on
// the portrait. Storm strikes the enemies with the most hit points, frost slows every enemy almost to a standstill,
// pyro sets every enemy burning under a shower of meteors, and any other hero (the guardian) heals the core and
// pushes the enemies back. The storm's delayed strikes play out on real time; in sim_mode they happen within the
// cast. What shows the skill is the views' (hero_cast, hero_struck).

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "data/heroes.h"
#include "enemies/enemy.h"
#include "engine/core/handle.h"
#include "services/profile.h"
#include "services/sfx.h"

namespace {

// Seconds a storm bolt waits, and how much longer each next one waits.
constexpr double STORM_FIRST = 0.1;
constexpr double STORM_STAGGER = 0.07;
constexpr double PYRO_BURN_TIME = 5.0;
constexpr double GUARDIAN_PUSH = 80.0;
// Shake amplitude set at the end of every cast.
constexpr double CAST_SHAKE = 16.0;

void sound(std::string_view id) {
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(id);
    }
}

// The storm strikes the enemies with the most hit points, one after another; each bolt falls where its enemy stood
// at the cast and its damage reaches the enemy wherever it is by now, if it still lives.
void storm(Battle& b, const std::vector<Handle<Enemy>>& targets, const std::vector<Vec2>& at_cast, int level) {
    std::vector<size_t> order(targets.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<double> hp(targets.size(), 0.0);
    for (size_t i = 0; i < targets.size(); ++i) {
        Enemy* e = targets[i].get();
        hp[i] = e ? e->hp : 0.0;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return hp[x] > hp[y]; });
    double dmg = Heroes::storm_damage(level) * b.hp_scale;
    size_t n = std::min(static_cast<size_t>(std::max(0, Heroes::storm_targets(level))), order.size());
    for (size_t i = 0; i < n; ++i) {
        Handle<Enemy> target = targets[order[i]];
        Vec2 p = at_cast[order[i]];
        b._hero_after(STORM_FIRST + STORM_STAGGER * static_cast<double>(i), [&b, target, p, dmg] {
            b.hero_struck.emit(p);
            sound("zap");
            Enemy* e = target.get();
            if (e && e->alive) {
                b.damage_enemy(e, dmg, true, true, nullptr);
            }
        });
    }
}

} // namespace

bool Battle::hero_ready() const {
    return hero_level > 0 && hero_charge >= hero_cd && state == State::WAVE;
}

void Battle::_hero_after(double seconds, std::function<void()> action) {
    if (sim_mode) {
        action();
        return;
    }
    _after(seconds, std::move(action));
}

bool Battle::cast_hero() {
    if (!hero_ready()) {
        return false;
    }
    hero_charge = 0.0;

    std::vector<Handle<Enemy>> targets;
    std::vector<Vec2> at_cast;
    for (Enemy* e : enemies) {
        if (e->alive) {
            targets.emplace_back(e);
            at_cast.push_back(e->position);
        }
    }
    sound("hero_cast");
    Vec2 core = map ? map->core_pos : Vec2(360.0, 1100.0);
    hero_cast.emit(HeroMoment{hero_id, Heroes::color(hero_id), hero_level, targets, at_cast, core});

    if (hero_id == "storm") {
        storm(*this, targets, at_cast, hero_level);
    } else if (hero_id == "frost") {
        // Frost slows every enemy almost to a standstill; the enemy's own rules decide (immunity, or a stronger or
        // longer slow already on it).
        double seconds = Heroes::frost_time(hero_level);
        for (const Handle<Enemy>& h : targets) {
            if (Enemy* e = h.get()) {
                e->apply_slow(e->is_boss() ? 0.5 : 0.95, seconds);
            }
        }
        sound("shoot_frost");
    } else if (hero_id == "pyro") {
        double dps = Heroes::pyro_dps(hero_level) * hp_scale;
        for (const Handle<Enemy>& h : targets) {
            if (Enemy* e = h.get()) {
                e->apply_burn(dps, PYRO_BURN_TIME);
            }
        }
        sound("flame");
    } else {
        // The guardian heals the core and pushes the enemies back; bosses are not moved, and the others' positions
        // follow their progress next step.
        core_hp = std::min(core_max_hp, core_hp + Heroes::guardian_heal(hero_level));
        core_hp_changed.emit(core_hp, core_max_hp);
        for (const Handle<Enemy>& h : targets) {
            Enemy* e = h.get();
            if (e && !e->is_boss()) {
                e->progress = std::max(0.0, e->progress - GUARDIAN_PUSH);
            }
        }
        sound("upgrade");
    }

    _shake = CAST_SHAKE;
    if (Profile* profile = Profile::get()) {
        profile->stat_add("hero_skills");
        profile->usage_add("hero", hero_id);
    }
    return true;
}
