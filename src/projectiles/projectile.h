#pragma once
// One pooled shot in flight: it flies from a tower's muzzle toward one enemy at constant speed, homing on the
// enemy's current position, optionally lifted along a visual arc, and reports its arrival; the battle then applies
// the hit it carries. The battle makes all of its shots once and reuses them; none is made or freed in a night.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/visual.h"

class Enemy;
class Tower;
class Texture;

// What a shot carries from firing to its hit: the firing tower's values at the moment it fired.
struct HitInfo {
    double damage = 0.0;
    // 0 for a single-target shot.
    double splash = 0.0;
    bool ignore_armor = false;
    // A fraction 0..0.9 and its seconds.
    double slow = 0.0;
    double slow_time = 0.0;
    // The firing kind's id.
    std::string id;
    double burn = 0.0;
    double burn_time = 0.0;
    bool air = true;
    bool ground = true;
    Color color{1, 1, 1, 1};
    // The tower that fired; it counts as the source only while it still stands (the battle checks).
    Handle<Tower> tower;
};

class Projectile : public Visual {
public:
    static constexpr size_t TRAIL_LENGTH = 6;
    static constexpr size_t TRAIL_LENGTH_SKIN = 10;
    static constexpr double DEFAULT_SPEED = 600.0;
    // The glow's radius as made; launch sizes it to the shot.
    static constexpr double GLOW_RADIUS = 16.0;

    Projectile();

    // In flight; the pool hands out only inactive shots. Changed by launch and deactivate only.
    bool active = false;
    // The enemy homed on; empty once it died or was freed.
    Handle<Enemy> target;
    // Where the flight ends: the target's last known position.
    Vec2 target_pos;
    double speed = DEFAULT_SPEED;
    Color color{1, 1, 1, 1};
    double radius = 5.0;
    HitInfo hit;
    // "bolt", "bullet", "shell", "shard" are drawn as such; any other style as an orb.
    std::string style = "orb";
    // The firing kind's look when that look has hit effects, else "".
    std::string skin;
    // Peak lift of an arcing shot; 0 = flat.
    double arc_height = 0.0;

    // Starts a flight from start at the target's present position.
    // art_skin is the battle's look of every tower.
    void launch(Vec2 start, Enemy* target_enemy, HitInfo hit_info, double shot_speed, Color shot_color,
                double shot_radius, const std::string& shot_style = "orb", std::string_view art_skin = "");
    // One step of dt seconds of battle time; true when the shot arrived at target_pos in it.
    bool step(double dt);
    // Off, hidden, no target.
    void deactivate();
    // A byte kept equal to `active` from now on (or none): the pool's owner finds the shots in flight among its
    // compact flags without touching every shot.
    void mirror_active(uint8_t* flag) {
        _active_flag = flag;
        if (flag) {
            *flag = active ? 1 : 0;
        }
    }

    // The trail, the shadow of an arcing shot and the shot itself; its glow is a child drawn over them.
    void draw(Canvas& canvas) override;

    // The lift above the ground track now, and the lifted point where the shot is drawn.
    double height() const { return _height; }
    Vec2 lifted_position() const { return position + Vec2(0.0, -_height); }
    const std::vector<Vec2>& trail() const { return _trail; }
    size_t trail_length() const { return _trail_len; }
    double art_size() const { return _art_size; }
    // The additive glow that follows the shot.
    const Visual* glow() const { return _glow; }

private:
    std::shared_ptr<Texture> _art;
    double _art_size = 0.0;
    size_t _trail_len = TRAIL_LENGTH;
    std::vector<Vec2> _trail;
    Vec2 _start;
    double _height = 0.0;
    uint8_t* _active_flag = nullptr;
    Visual* _glow = nullptr;
};
