// SkinFx::impact: the hit recipe of each look with its own hit effect, played on the battle's effects layer. It is
// defined here, beside the layer it drives, because the art library beneath the battle cannot see that layer.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "art/skin_fx.h"
#include "battle/field/fx_layer.h"

namespace {

// What one hit of a look needs: where, the hit's size r, the tower kind's power p and the look's colour c.
struct Hit {
    FxLayer& fx;
    Vec2 pos;
    double r;
    double p;
    Color c;
};

// ⌊x⌋ for the counts of a recipe, held to a sane range before it is converted.
int count(double x) {
    if (!(x > 0)) {
        return 0;
    }
    return static_cast<int>(std::min(x, 1000.0));
}

Color rgb(double r, double g, double b) {
    return {r, g, b, 1.0};
}

void blood(const Hit& h) {
    h.fx.burst(h.pos, h.c, 1.1 * h.r, 0.26);
    h.fx.chunks(h.pos, rgb(0.55, 0.04, 0.08), count(5 * h.p) + 2, 190 + h.r);
    h.fx.sparks(h.pos, h.c, count(6 * h.p) + 2, 200);
    h.fx.splat(h.pos, 0.55 * h.r, rgb(0.45, 0.02, 0.06));
    h.fx.radial(FxType::Shards, h.pos, rgb(0.9, 0.1, 0.15), 0.9 * h.r, 0.3, 6);
}

void frost(const Hit& h) {
    h.fx.radial(FxType::Shards, h.pos, rgb(0.7, 0.9, 1.0), 1.15 * h.r, 0.42, 8 + count(4 * h.p));
    h.fx.burst(h.pos, h.c, 0.9 * h.r, 0.3);
    h.fx.shockwave(h.pos, rgb(0.75, 0.93, 1.0), 1.2 * h.r, 0.5, 0.55);
    h.fx.smoke(h.pos, rgb(0.85, 0.93, 1.0), 2 + count(2 * h.p), 0.45 * h.r, 0.8);
}

void halloween(const Hit& h) {
    h.fx.burst(h.pos, h.c, 1.1 * h.r, 0.3);
    h.fx.pillar(h.pos, rgb(1.0, 0.5, 0.1), 40 + 40 * h.p);
    h.fx.kill_style(h.pos, "ash");
    h.fx.sparks(h.pos, rgb(1.0, 0.7, 0.2), count(5 * h.p) + 2, 150);
    h.fx.smoke(h.pos, rgb(0.35, 0.2, 0.4), 2 + count(2 * h.p), 0.45 * h.r, 0.9);
}

void holy(const Hit& h) {
    h.fx.radial(FxType::Rays, h.pos, rgb(1.0, 0.9, 0.5), 1.3 * h.r, 0.4, 10);
    h.fx.pillar(h.pos, rgb(1.0, 0.88, 0.45), 70 + 50 * h.p);
    h.fx.burst(h.pos, h.c, h.r, 0.32);
    h.fx.sparks(h.pos, rgb(1.0, 0.97, 0.75), count(7 * h.p) + 3, 130);
    h.fx.shockwave(h.pos, rgb(1.0, 0.9, 0.55), 1.15 * h.r, 0.45, 0.55);
}

void jade(const Hit& h) {
    h.fx.burst(h.pos, h.c, h.r, 0.3);
    h.fx.shockwave(h.pos, rgb(0.4, 1.0, 0.7), 1.2 * h.r, 0.55, 0.5);
    h.fx.shockwave(h.pos, rgb(0.7, 1.0, 0.85), 0.7 * h.r, 0.4, 0.5);
    h.fx.leaves(h.pos, rgb(0.35, 0.95, 0.6), 4 + count(5 * h.p));
    h.fx.sparks(h.pos, rgb(0.7, 1.0, 0.85), count(4 * h.p) + 2, 120);
}

void modern(const Hit& h) {
    h.fx.radial(FxType::Pixels, h.pos, rgb(0.35, 1.0, 1.0), 1.2 * h.r, 0.45, 10 + count(6 * h.p));
    h.fx.shockwave(h.pos, rgb(0.3, 0.95, 0.95), 1.2 * h.r, 0.35, 0.5);
    h.fx.burst(h.pos, h.c, 0.8 * h.r, 0.22);
    h.fx.sparks(h.pos, rgb(0.8, 1.0, 1.0), count(5 * h.p) + 2, 220);
}

void obsidian(const Hit& h) {
    h.fx.burst(h.pos, rgb(1.0, 0.42, 0.06), 1.35 * h.r, 0.34);
    h.fx.burst(h.pos, rgb(1.0, 0.78, 0.25), 0.8 * h.r, 0.22);
    h.fx.pillar(h.pos, rgb(1.0, 0.45, 0.08), 36 + 36 * h.p);
    h.fx.lava_drops(h.pos, 5 + count(8 * h.p), 150 + 1.4 * h.r);
    h.fx.splat(h.pos, 0.65 * h.r, rgb(1.0, 0.38, 0.05));
    h.fx.shockwave(h.pos, rgb(1.0, 0.5, 0.1), 1.15 * h.r, 0.45, 0.55);
    h.fx.kill_style(h.pos, "ash");
    h.fx.smoke(h.pos, rgb(0.2, 0.1, 0.06), 2 + count(2 * h.p), 0.5 * h.r, 0.9);
}

void sakura(const Hit& h) {
    h.fx.burst(h.pos, h.c, 0.9 * h.r, 0.28);
    h.fx.kill_style(h.pos, "petal");
    // The heavier kinds throw a second shower.
    if (h.p > 0.7) {
        h.fx.kill_style(h.pos, "petal");
    }
    h.fx.shockwave(h.pos, rgb(1.0, 0.7, 0.85), 1.1 * h.r, 0.45, 0.55);
    h.fx.sparks(h.pos, rgb(1.0, 0.8, 0.9), count(4 * h.p) + 2, 120);
}

void void_look(const Hit& h) {
    h.fx.radial(FxType::Implode, h.pos, rgb(0.75, 0.45, 1.0), 1.4 * h.r, 0.36, 10);
    h.fx.burst(h.pos, h.c, h.r, 0.4);
    h.fx.shockwave(h.pos, rgb(0.65, 0.35, 1.0), 1.2 * h.r, 0.5, 0.55);
    h.fx.sparks(h.pos, rgb(0.9, 0.7, 1.0), count(5 * h.p) + 2, 170);
}

struct Recipe {
    std::string_view skin;
    void (*play)(const Hit&);
};

constexpr Recipe RECIPES[] = {
    {"blood", blood},   {"frost", frost},       {"halloween", halloween}, {"holy", holy},      {"jade", jade},
    {"modern", modern}, {"obsidian", obsidian}, {"sakura", sakura},       {"void", void_look},
};

// The smallest hit size, for single-target hits, and the largest any splash is taken as.
constexpr double MIN_SPLASH = 22.0;
constexpr double MAX_SPLASH = 2000.0;

} // namespace

void SkinFx::impact(FxLayer& fx, Vec2 pos, std::string_view skin, std::string_view tower_id, double splash) {
    if (!has(skin)) {
        return;
    }
    const double p = power(tower_id);
    const double r = std::clamp(splash > MIN_SPLASH ? splash : MIN_SPLASH, MIN_SPLASH, MAX_SPLASH) * (0.8 + 0.3 * p);
    const Color c = color(skin);
    // Decided once, before the recipe starts: a crowded layer gets one burst per hit.
    if (fx.busy()) {
        fx.burst(pos, c, 0.8 * r, 0.22);
        return;
    }
    for (const Recipe& recipe : RECIPES) {
        if (recipe.skin == skin) {
            recipe.play(Hit{fx, pos, r, p, c});
            return;
        }
    }
}
