#pragma once
// The citadel's core on the battlefield, at the end of every path: three stacked octagonal plinths and, over them,
// the painted picture of the equipped core look or a drawn crystal with a turning ring and orbiting dots, under a
// large additive glow. It shows the core's state: its colour drifts from the look's own colour to a damage colour
// as the core loses hit points, its glow pulses faster, and every loss makes it shake and flash for half a second.
// It reads the battle's hit points itself every frame and runs on real time, whatever the battle's speed, pause,
// hit-stop or slow motion.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/render/visual.h"

class Battle;
class Texture;

class CoreView : public Visual {
public:
    // Seconds a loss of hit points shakes and flashes the core.
    static constexpr double HURT_TIME = 0.5;
    // Radius of the glow over the core.
    static constexpr double GLOW_RADIUS = 120.0;

    CoreView();

    // The equipped core look ("blood", "jade", "obsidian"; "" or anything else: none), set by the battle at set-up.
    std::string style;
    // The battle whose core_hp and core_max_hp it shows; without one it shows a full, calm core.
    Handle<Battle> battle;
    // Where the painted picture of a look is found by its key ("core_" + style): the packed art by default.
    std::function<std::shared_ptr<Texture>(std::string_view key)> find_picture;

    // The look's own colour and the colour it drifts to as the core empties.
    static Color base_color(std::string_view style);
    static Color damage_color(std::string_view style);

    // One frame of dt real seconds: reads the hit points, counts the hurt time down, shakes, recolours the glow and
    // asks for a redraw.
    void step(double dt);

    double time() const { return _time; }
    // The hurt timer, 0 to HURT_TIME.
    double hurt() const { return _hurt; }
    // The hit points last read; -1 before the first reading.
    int last_hp() const { return _last_hp; }
    // Hit points over the maximum, 0..1 (1 without a battle).
    double ratio() const;
    // The core's colour now: the base colour mixed toward the damage colour as the core empties.
    Color core_color() const;
    // 0..1, at 2 radians a second on a full core up to 8 on an empty one.
    double pulse() const;
    // Radians per second of the pulse.
    double pulse_rate() const { return 2 + 6 * (1 - ratio()); }
    Vec2 base_position() const { return _base; }
    // The glow child, made on entering the scene.
    Visual* glow() const { return _glow; }

    void on_enter() override;
    void update(double dt) override { step(dt); }
    void draw(Canvas& canvas) override;

private:
    void _draw_picture(Canvas& canvas, const std::shared_ptr<Texture>& picture, double bob);
    void _draw_crystal(Canvas& canvas, double bob);

    double _time = 0.0;
    int _last_hp = -1;
    double _hurt = 0.0;
    Vec2 _base;
    bool _placed = false;
    Visual* _glow = nullptr;
    // The shake's offsets come from a generator of the view's own: the battle's randomness is not the core's.
    Rng _shake;
    // The painted picture of the look, looked up once per look.
    std::string _picture_style;
    std::shared_ptr<Texture> _picture;
    bool _picture_looked_up = false;
};
