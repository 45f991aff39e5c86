// BattleViews: the hero's skills on the battlefield. The rules strike, slow, burn, heal and push at once or on their
// own delays; what shows them (bolts, ice, meteors, light) plays out here on real time.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "art/painted_art.h"
#include "battle/battle.h"
#include "battle/field/battle_views.h"
#include "battle/field/fx_layer.h"
#include "battle/map_layout.h"
#include "enemies/enemy.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "services/sfx.h"

namespace {

// Fewer spots than the minimum are reused and more than the maximum are cut: 2 targets get 6
// meteors, three each, while 40 targets get 16 on a shuffled pick.
constexpr int METEORS_MIN = 6;
constexpr int METEORS_MAX = 16;
// Seconds of flight, used both as the meteor's life and as the wait before its impact; the two
// must stay equal or the explosion comes apart from the landing.
constexpr double METEOR_FALL = 0.42;

// Draws from the presentation generator, so the scatter of a show uses up no numbers of the
// battle's own generator.
double uniform(double a, double b) {
    return Rng::presentation().randf_range(a, b);
}

// Does nothing when there is no sound service.
void sound(std::string_view id) {
    if (Sfx* sfx = Sfx::get()) {
        sfx->play(id);
    }
}

} // namespace

// Plays the opening of a cast: two rings for every hero, then a branch by hero name. Work that
// must wait goes through _after, whose callbacks copy what they need and fetch the layer again,
// because m and fx are references belonging to this call.
void BattleViews::_on_hero(const HeroMoment& m) {
    FxLayer& fx = *_fx;
    Battle& b = _b();
    Color col = m.color;
    Vec2 core = m.core;
    auto [visible, safe] = b.fitted_viewport();
    Rect2 view = MapLayout::screen_rect(visible, safe);
    std::shared_ptr<Texture> img = PaintedArt::find("fx_hero_" + m.hero);
    // Kept before any branch returns: _on_hero_strike is given only a position and takes its
    // colour and picture from here.
    _hero_color = col;
    _hero_img = img;

    fx.shockwave(core, col, 900.0, 0.7);
    fx.shockwave(core, col.lightened(0.4), 600.0, 0.5);

    if (m.hero == "storm") {
        // The bolts come with the rules' strikes (hero_struck).
        return;
    }
    if (m.hero == "frost") {
        fx.shockwave(core, Color{0.7, 0.93, 1.0}, 1300.0, 1.0, 0.6);
        fx.shockwave(core, Color{0.9, 1.0, 1.0}, 900.0, 0.8, 0.6);
        fx.snowfall(view, Color{0.8, 0.95, 1.0}, 46, 2.6);
        for (size_t i = 0; i < m.targets.size(); ++i) {
            // A target already gone gets no ice. The index i serves both lists, so at_cast must
            // hold a position for every target.
            if (!m.targets[i].get()) {
                continue;
            }
            // The ice spreads outward from the core.
            Vec2 p = m.at_cast[i];
            // A target 550 units away freezes after 0.05 + 0.5 = 0.55 s; from 880 units on the
            // delay stays at 0.85 s.
            double d = std::clamp(p.distance_to(core) / 1100.0, 0.0, 0.8);
            _after(0.05 + d, [this, p, col, img] {
                FxLayer& f = *_fx;
                f.radial(FxType::Shards, p, Color{0.75, 0.93, 1.0}, 62.0, 0.5, 8);
                f.pillar(p, Color{0.7, 0.92, 1.0}, 70.0);
                f.burst(p, col, img ? 24.0 : 38.0, 0.5);
                f.shockwave(p, Color{0.85, 0.97, 1.0}, 40.0, 0.45, 0.55);
                f.painted(p, img, 100.0, 0.55);
            });
        }
        return;
    }
    if (m.hero == "pyro") {
        fx.snowfall(view, Color{1.0, 0.55, 0.15}, 38, 2.2, true, 2.2);
        // Meteors: a show without damage of its own, around the targets or, with none, around the core.
        std::vector<Vec2> spots = m.at_cast;
        // Shuffles the copy made above, since the moment itself is const; without this the cap
        // would always favour the first targets.
        Rng::presentation().shuffle(spots);
        int n = std::clamp(static_cast<int>(spots.size()), METEORS_MIN, METEORS_MAX);
        for (int i = 0; i < n; ++i) {
            // The empty check also keeps the modulo from dividing by zero.
            Vec2 tp = spots.empty() ? core + Vec2(uniform(-200.0, 200.0), uniform(-300.0, 200.0))
                                    : spots[static_cast<size_t>(i) % spots.size()];
            // A small offset, so that meteors sharing a spot don't land exactly on each other.
            tp = tp + Vec2(uniform(-20.0, 20.0), uniform(-14.0, 14.0));
            Vec2 from = tp + Vec2(uniform(-220.0, -100.0), -680.0);
            // Launches are 0.09 s apart: the first impact comes at 0.52 s, the sixteenth at 1.87
            // s.
            _after(0.1 + 0.09 * i, [this, tp, from, col, img] {
                _fx->meteor(from, tp, METEOR_FALL, col);
                // Started at launch rather than at the cast, so this wait covers the fall alone.
                _after(METEOR_FALL, [this, tp, col, img] {
                    FxLayer& f = *_fx;
                    f.burst(tp, Color{1.0, 0.45, 0.08}, 84.0, 0.4);
                    f.burst(tp, Color{1.0, 0.85, 0.35}, 48.0, 0.25);
                    f.shockwave(tp, col, 90.0, 0.45, 0.55);
                    f.lava_drops(tp, 7, 280.0);
                    f.chunks(tp, Color{0.5, 0.3, 0.15}, 5, 250.0);
                    f.scorch(tp, 52.0);
                    f.smoke(tp, Color{0.22, 0.14, 0.1}, 3, 36.0, 0.9);
                    f.painted(tp, img, 110.0, 0.45);
                    _b().shake(6.0);
                    sound("explode");
                });
            });
        }
        return;
    }

    // The guardian.
    Color gold{1.0, 0.9, 0.5};
    // Reached by any hero name not matched above, as nothing here tests for it.
    fx.radial(FxType::Rays, core, gold, 420.0, 0.9, 16);
    fx.shockwave(core, gold, 1100.0, 1.0, 0.6);
    fx.shockwave(core, Color{1.0, 0.97, 0.75}, 760.0, 0.8, 0.6);
    fx.shockwave(core, Color{1.0, 0.8, 0.35}, 480.0, 0.6, 0.6);
    fx.snowfall(view, gold, 40, 2.4, true, 2.4);
    // Five light pillars: the middle one 20 below the core and tallest, the outer ones lower and shorter.
    for (int k = 0; k < 5; ++k) {
        int side = k - 2;
        Vec2 off(side * 90.0, 20.0 + std::abs(side) * 24.0);
        Vec2 at = core + off;
        _after(0.05 + 0.08 * k, [this, at, off, col] {
            // Heights are 240 in the middle, 217.5 at 90 units aside and 195 at 180.
            _fx->pillar(at, col, 240.0 - 0.25 * std::fabs(off.x));
            _fx->sky_beam(at, col, 0.7);
        });
    }
    for (size_t i = 0; i < m.targets.size(); ++i) {
        if (!m.targets[i].get()) {
            continue;
        }
        Vec2 p = m.at_cast[i];
        fx.burst(p, col, 34.0, 0.4);
        fx.sparks(p, Color{1.0, 0.95, 0.7}, 6, 160.0);
        fx.painted(p, img, 90.0, 0.5);
    }
}

// Shows one strike at p in the look of the latest cast, so _on_hero must have run first.
void BattleViews::_on_hero_strike(Vec2 p) {
    FxLayer& fx = *_fx;
    Color col = _hero_color;
    Vec2 top = p + Vec2(uniform(-60.0, 60.0), -560.0);
    Vec2 top2 = top + Vec2(uniform(-30.0, 30.0), 0.0);
    fx.lightning(top, p, col.lightened(0.15), "fork", 2.4);
    fx.lightning(top2, p, Color{1.0, 1.0, 1.0}, "wire", 1.4);
    fx.sky_beam(p, col, 0.55);
    fx.burst(p, col, 58.0, 0.4);
    fx.shockwave(p, col.lightened(0.3), 70.0, 0.4, 0.55);
    fx.chunks(p, Color{0.45, 0.4, 0.38}, 5, 230.0);
    fx.sparks(p, Color{0.85, 0.95, 1.0}, 9, 240.0);
    // The picture may be missing, and its width is a divisor below.
    if (_hero_img && _hero_img->width() > 0) {
        // Nearly half the picture's height when scaled to 90 wide: 200 by 400 pixels gives 180
        // high and a lift of 81, which raises it because y points down.
        double lift = 0.45 * (_hero_img->height() * 90.0 / _hero_img->width());
        fx.painted(p + Vec2(0.0, -lift), _hero_img, 90.0, 0.4, 0.0);
    }
    _b().shake(7.0);
}
