#include "projectiles/projectile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "art/art.h"
#include "art/shot_art.h"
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
    auto glow = Art::make_glow(Color{1, 1, 1, 1}, GLOW_RADIUS);
    _glow = glow.get();
    add_child(std::move(glow));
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
    // A glow five times the shot's radius across (seven with a look), at the shot.
    double glow_scale = (skin.empty() ? 2.5 : 3.5) * radius / (Art::GLOW_SIZE / 2.0);
    _glow->tint = color.with_alpha(0.8);
    _glow->scale = Vec2(glow_scale, glow_scale);
    _glow->position = Vec2();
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
        _glow->position = Vec2(0.0, -_height);
    }
    return false;
}

void Projectile::draw(Canvas& canvas) {
    if (!active) {
        return;
    }
    ShotLook look;
    look.height = _height;
    look.radius = radius;
    look.color = color;
    Vec2 to_target = target_pos - position;
    double d = to_target.length();
    look.dir = d > 0.0 ? to_target / d : Vec2();
    look.stage_x = position.x;
    look.look = skin;
    look.style = style;
    look.image = _art;
    look.art_size = _art_size;
    // The trail is kept on the stage; it is drawn in the shot's own coordinates.
    std::array<Vec2, TRAIL_LENGTH_SKIN> points;
    size_t n = std::min(_trail.size(), points.size());
    for (size_t i = 0; i < n; ++i) {
        points[i] = _trail[i] - position;
    }
    ShotArt::draw_trail(canvas, look, std::span<const Vec2>(points.data(), n), _trail_len);
    if (arc_height > 0.0) {
        ShotArt::draw_shadow(canvas, radius, _height, arc_height);
    }
    ShotArt::draw_shot(canvas, look);
}

void Projectile::deactivate() {
    active = false;
    if (_active_flag) {
        *_active_flag = 0;
    }
    visible = false;
    target.reset();
}
