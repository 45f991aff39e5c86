#include "projectiles/projectile.h"

#include <algorithm>
#include <cmath>

#include "art/skin_fx.h"
#include "enemies/enemy.h"
#include "engine/render/texture.h"
#include "towers/tower.h"

namespace {

struct ShotSizeRow {
    std::string_view kind;
    double size;
};

// The kinds whose shot may be drawn as an image, with that image's drawn size.
constexpr ShotSizeRow SHOT_SIZE[] = {
    {"tower_archer", 30.0}, {"tower_cannon", 16.0}, {"tower_gatling", 16.0},
    {"tower_frost", 20.0},  {"tower_curse", 22.0},  {"tower_mortar", 18.0},
};

} // namespace

Projectile::Projectile() : Visual("Projectile") {
    // A shot draws at its layer's depth (over the units): its own depth adds nothing to it.
    visible = false;
}

void Projectile::launch(Vec2 start, Enemy* target_enemy, HitInfo hit_info, double shot_speed, Color shot_color,
                        double shot_radius, const std::string& shot_style, std::string_view art_skin) {
    active = true;
    if (_active_flag) {
        *_active_flag = 1;
    }
    visible = true;
    position = start;
    target = target_enemy;
    target_pos = target_enemy ? target_enemy->position : start;
    hit = std::move(hit_info);
    speed = shot_speed;
    color = shot_color;
    radius = shot_radius;
    style = shot_style;

    const std::string& kind = hit.id;
    _art.reset();
    _art_size = 0.0;
    for (const ShotSizeRow& row : SHOT_SIZE) {
        if (row.kind == kind) {
            _art = Tower::fx_tex(kind, "shot", art_skin);
            _art_size = row.size;
            break;
        }
    }

    std::string look = Tower::skin_for(kind, art_skin);
    skin = SkinFx::has(look) ? look : std::string();
    _trail_len = skin.empty() ? TRAIL_LENGTH : TRAIL_LENGTH_SKIN;
    if (!skin.empty()) {
        radius *= SkinFx::SIZE_MULT;
        _art_size *= SkinFx::SIZE_MULT;
    }

    _start = start;
    _height = 0.0;
    double d = start.distance_to(target_pos);
    if (style == "orb" && shot_radius >= 7.0 && kind != "tower_cannon") {
        arc_height = std::clamp(0.15 * d, 8.0, 30.0);
    } else if (style == "shell") {
        arc_height = std::clamp(0.45 * d, 60.0, 150.0);
    } else {
        arc_height = 0.0;
    }
    _trail.clear();
    redraw();
}

bool Projectile::step(double dt) {
    Enemy* e = target.get();
    if (e && e->alive) {
        target_pos = e->position;
    } else if (target.id() != 0) {
        // The target died or was freed: fly on to where it was last seen.
        target.reset();
    }

    _trail.insert(_trail.begin(), lifted_position());
    if (_trail.size() > _trail_len) {
        _trail.resize(_trail_len);
    }
    redraw();

    double s = speed * dt;
    Vec2 to_target = target_pos - position;
    double dist = to_target.length();
    if (dist <= s) {
        position = target_pos;
        _height = 0.0;
        return true;
    }
    // Pure pursuit: no turn limit and no lead.
    position += to_target * (s / dist);

    if (arc_height > 0.0) {
        double total = std::max(1.0, _start.distance_to(target_pos));
        double f = std::clamp(1.0 - position.distance_to(target_pos) / total, 0.0, 1.0);
        _height = std::sin(f * PI) * arc_height;
    }
    return false;
}

void Projectile::deactivate() {
    active = false;
    if (_active_flag) {
        *_active_flag = 0;
    }
    visible = false;
    target.reset();
}
