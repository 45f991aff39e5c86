// Battle: the hero's skill. The hero charges during waves (the step does that); a full charge is spent by a tap on
// the portrait. Storm strikes the enemies with the most hit points, frost slows every enemy almost to a standstill,
// pyro sets every enemy burning under a shower of meteors, and any other hero (the guardian) heals the core and
// pushes the enemies back. The delayed parts play out on real time; in sim_mode they happen within the cast.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/field/fx_layer.h"
#include "battle/map_layout.h"
#include "data/heroes.h"
#include "enemies/enemy.h"
#include "engine/core/handle.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "services/profile.h"
#include "services/sfx.h"

namespace {

// Seconds a storm bolt waits, and how much longer each next one waits.
constexpr double STORM_FIRST = 0.1;
constexpr double STORM_STAGGER = 0.07;
constexpr double PYRO_BURN_TIME = 5.0;
constexpr int METEORS_MIN = 6;
constexpr int METEORS_MAX = 16;
constexpr double METEOR_FALL = 0.42;
constexpr double GUARDIAN_PUSH = 80.0;
// Shake amplitude set at the end of every cast.
constexpr double CAST_SHAKE = 16.0;

// What one cast shares between its steps.
struct Cast {
    Color col;
    // The enemies alive at the cast, in the battle's order.
    std::vector<Handle<Enemy>> targets;
    std::vector<Vec2> at_cast;
    Rect2 view;
    std::shared_ptr<Texture> img;
    Vec2 core;
    int level = 1;
};

double uniform(double a, double b) {
    return Rng::presentation().randf_range(a, b);
}

void sound(std::string_view id) {
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(id);
    }
}

void storm(Battle& b, const Cast& c) {
    // Highest hit points first; the bolt falls where the enemy stood at the cast.
    std::vector<size_t> order(c.targets.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::vector<double> hp(c.targets.size(), 0.0);
    for (size_t i = 0; i < c.targets.size(); ++i) {
        Enemy* e = c.targets[i].get();
        hp[i] = e ? e->hp : 0.0;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return hp[x] > hp[y]; });
    double dmg = Heroes::storm_damage(c.level) * b.hp_scale;

    if (b.hud) {
        for (double t : {0.12, 0.29, 0.46}) {
            b._hero_after(t, [&b] {
                if (b.hud) {
                    b.hud->flash_white(0.28, Color{0.8, 0.9, 1.0});
                }
            });
        }
    }

    size_t n = std::min(static_cast<size_t>(std::max(0, Heroes::storm_targets(c.level))), order.size());
    for (size_t i = 0; i < n; ++i) {
        Handle<Enemy> target = c.targets[order[i]];
        Vec2 p = c.at_cast[order[i]];
        Vec2 top = p + Vec2(uniform(-60.0, 60.0), -560.0);
        Vec2 top2 = top + Vec2(uniform(-30.0, 30.0), 0.0);
        Color col = c.col;
        std::shared_ptr<Texture> img = c.img;
        b._hero_after(STORM_FIRST + STORM_STAGGER * static_cast<double>(i), [&b, target, p, top, top2, col, img, dmg] {
            FxLayer& fx = *b.fx;
            fx.lightning(top, p, col.lightened(0.15), "fork", 2.4);
            fx.lightning(top2, p, Color{1.0, 1.0, 1.0}, "wire", 1.4);
            fx.sky_beam(p, col, 0.55);
            fx.burst(p, col, 58.0, 0.4);
            fx.shockwave(p, col.lightened(0.3), 70.0, 0.4, 0.55);
            fx.chunks(p, Color{0.45, 0.4, 0.38}, 5, 230.0);
            fx.sparks(p, Color{0.85, 0.95, 1.0}, 9, 240.0);
            if (img && img->width() > 0) {
                double lift = 0.45 * (img->height() * 90.0 / img->width());
                fx.painted(p + Vec2(0.0, -lift), img, 90.0, 0.4, 0.0);
            }
            b.shake(7.0);
            sound("zap");
            // The damage reaches the enemy wherever it is by now, if it still lives.
            Enemy* e = target.get();
            if (e && e->alive) {
                b.damage_enemy(e, dmg, true, true, nullptr);
            }
        });
    }
}

void frost(Battle& b, const Cast& c) {
    FxLayer& fx = *b.fx;
    fx.shockwave(c.core, Color{0.7, 0.93, 1.0}, 1300.0, 1.0, 0.6);
    fx.shockwave(c.core, Color{0.9, 1.0, 1.0}, 900.0, 0.8, 0.6);
    fx.snowfall(c.view, Color{0.8, 0.95, 1.0}, 46, 2.6);
    double seconds = Heroes::frost_time(c.level);
    for (size_t i = 0; i < c.targets.size(); ++i) {
        Enemy* e = c.targets[i].get();
        if (!e) {
            continue;
        }
        // The enemy's own rules decide: immunity, or a stronger or longer slow already on it.
        e->apply_slow(e->is_boss() ? 0.5 : 0.95, seconds);
        // The ice spreads outward from the core.
        Vec2 p = c.at_cast[i];
        double d = std::clamp(p.distance_to(c.core) / 1100.0, 0.0, 0.8);
        Color col = c.col;
        std::shared_ptr<Texture> img = c.img;
        b._hero_after(0.05 + d, [&b, p, col, img] {
            FxLayer& f = *b.fx;
            f.radial(FxType::Shards, p, Color{0.75, 0.93, 1.0}, 62.0, 0.5, 8);
            f.pillar(p, Color{0.7, 0.92, 1.0}, 70.0);
            f.burst(p, col, img ? 24.0 : 38.0, 0.5);
            f.shockwave(p, Color{0.85, 0.97, 1.0}, 40.0, 0.45, 0.55);
            f.painted(p, img, 100.0, 0.55);
        });
    }
    sound("shoot_frost");
}

void pyro(Battle& b, const Cast& c) {
    double dps = Heroes::pyro_dps(c.level) * b.hp_scale;
    b.fx->snowfall(c.view, Color{1.0, 0.55, 0.15}, 38, 2.2, true, 2.2);
    for (const Handle<Enemy>& h : c.targets) {
        if (Enemy* e = h.get()) {
            e->apply_burn(dps, PYRO_BURN_TIME);
        }
    }

    // Meteors: a show without damage of its own, around the targets or, with none, around the core.
    std::vector<Vec2> spots = c.at_cast;
    Rng::presentation().shuffle(spots);
    int n = std::clamp(static_cast<int>(spots.size()), METEORS_MIN, METEORS_MAX);
    for (int i = 0; i < n; ++i) {
        Vec2 tp = spots.empty() ? c.core + Vec2(uniform(-200.0, 200.0), uniform(-300.0, 200.0))
                                : spots[static_cast<size_t>(i) % spots.size()];
        tp = tp + Vec2(uniform(-20.0, 20.0), uniform(-14.0, 14.0));
        Vec2 from = tp + Vec2(uniform(-220.0, -100.0), -680.0);
        Color col = c.col;
        std::shared_ptr<Texture> img = c.img;
        b._hero_after(0.1 + 0.09 * i, [&b, tp, from, col, img] {
            b.fx->meteor(from, tp, METEOR_FALL, col);
            b._hero_after(METEOR_FALL, [&b, tp, col, img] {
                FxLayer& f = *b.fx;
                f.burst(tp, Color{1.0, 0.45, 0.08}, 84.0, 0.4);
                f.burst(tp, Color{1.0, 0.85, 0.35}, 48.0, 0.25);
                f.shockwave(tp, col, 90.0, 0.45, 0.55);
                f.lava_drops(tp, 7, 280.0);
                f.chunks(tp, Color{0.5, 0.3, 0.15}, 5, 250.0);
                f.scorch(tp, 52.0);
                f.smoke(tp, Color{0.22, 0.14, 0.1}, 3, 36.0, 0.9);
                f.painted(tp, img, 110.0, 0.45);
                b.shake(6.0);
                sound("explode");
            });
        });
    }
    sound("flame");
}

void guardian(Battle& b, const Cast& c) {
    b.core_hp = std::min(b.core_max_hp, b.core_hp + Heroes::guardian_heal(c.level));
    b.core_hp_changed.emit(b.core_hp, b.core_max_hp);
    FxLayer& fx = *b.fx;
    Color gold{1.0, 0.9, 0.5};
    fx.radial(FxType::Rays, c.core, gold, 420.0, 0.9, 16);
    fx.shockwave(c.core, gold, 1100.0, 1.0, 0.6);
    fx.shockwave(c.core, Color{1.0, 0.97, 0.75}, 760.0, 0.8, 0.6);
    fx.shockwave(c.core, Color{1.0, 0.8, 0.35}, 480.0, 0.6, 0.6);
    fx.snowfall(c.view, gold, 40, 2.4, true, 2.4);

    // Five light pillars: the middle one 20 below the core and tallest, the outer ones lower and shorter.
    for (int k = 0; k < 5; ++k) {
        int side = k - 2;
        Vec2 off(side * 90.0, 20.0 + std::abs(side) * 24.0);
        Vec2 at = c.core + off;
        Color col = c.col;
        b._hero_after(0.05 + 0.08 * k, [&b, at, off, col] {
            b.fx->pillar(at, col, 240.0 - 0.25 * std::fabs(off.x));
            b.fx->sky_beam(at, col, 0.7);
        });
    }

    // Bosses are shown the effects but not moved; the others' positions follow their progress next step.
    for (const Handle<Enemy>& h : c.targets) {
        Enemy* e = h.get();
        if (!e) {
            continue;
        }
        if (!e->is_boss()) {
            e->progress = std::max(0.0, e->progress - GUARDIAN_PUSH);
        }
        fx.burst(e->position, c.col, 34.0, 0.4);
        fx.sparks(e->position, Color{1.0, 0.95, 0.7}, 6, 160.0);
        fx.painted(e->position, c.img, 90.0, 0.5);
    }
    sound("upgrade");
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
    if (!hero_ready() || !fx) {
        return false;
    }
    hero_charge = 0.0;

    Cast c;
    c.col = Heroes::color(hero_id);
    c.level = hero_level;
    for (Enemy* e : enemies) {
        if (e->alive) {
            c.targets.emplace_back(e);
            c.at_cast.push_back(e->position);
        }
    }
    sound("hero_cast");
    if (sim_mode) {
        c.view = MapLayout::headless_rect();
    } else {
        auto [visible, safe] = _viewport();
        c.view = MapLayout::screen_rect(visible, safe);
    }
    c.core = map ? map->core_pos : Vec2(360.0, 1100.0);

    fx->shockwave(c.core, c.col, 900.0, 0.7);
    fx->shockwave(c.core, c.col.lightened(0.4), 600.0, 0.5);
    if (hud) {
        hud->flash_white(0.3, c.col.lightened(0.5));
        hud->hero_banner(hero_id, c.col);
        hud->hero_tint(c.col, 1.6, 0.55);
    }
    c.img = PaintedArt::find("fx_hero_" + hero_id);

    if (hero_id == "storm") {
        storm(*this, c);
    } else if (hero_id == "frost") {
        frost(*this, c);
    } else if (hero_id == "pyro") {
        pyro(*this, c);
    } else {
        guardian(*this, c);
    }

    _shake = CAST_SHAKE;
    if (Profile* profile = Profile::get()) {
        profile->stat_add("hero_skills");
        profile->usage_add("hero", hero_id);
    }
    return true;
}
