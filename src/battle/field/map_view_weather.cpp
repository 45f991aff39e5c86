// The weather over the whole battlefield, above the units and beneath the HUD: the ambient particles of the map's
// kind, three slowly drifting fog sheets tinted with its fog colour, and the dark vignette. Sized from the screen
// rectangle, so that taller or wider screens are covered too.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/map_art.h"
#include "battle/field/map_view.h"
#include "engine/render/canvas.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture.h"

namespace {

// Alpha factors and scale factors of the three sheets.
constexpr double FOG_ALPHA[3] = {2.6, 2.0, 1.7};
// Each factor multiplies the common cover scale worked out in _fit_weather(), so the three sheets
// show the fog at different sizes. Like FOG_ALPHA it is read by sheet number, so _fog must not
// hold more than three entries.
constexpr double FOG_SCALE[3] = {1.0, 1.15, 0.9};
// A sheet drifting this far from the stage's middle jumps back by twice as much.
constexpr double FOG_CENTRE_X = 360;
// The middle of a sheet thus travels between -340 and 1060, a stretch of 1400 units.
constexpr double FOG_REACH = 700;

// Picks the blend of the fog sheets alone. The particles have their own flag in AmbientLook, which
// is also set for stars, data and bubbles, so a map can have glowing particles under plainly mixed
// fog.
bool fog_adds_light(std::string_view ambient) {
    return ambient == "spores" || ambient == "embers";
}

// The whole part of a count worked out from the screen's size, held to what an emitter takes.
int whole(double v) {
    // Catches NaN and infinity before the cast below, since converting them to int is undefined. A
    // zero or negative count gives no particles.
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // Capped while still a double, because a value beyond int's range must not reach the cast. The
    // fraction is cut off: 67.5 leaves becomes 67.
    return static_cast<int>(std::min(v, static_cast<double>(ParticleEmitter::MAX_PARTICLES)));
}

const Color WHITE{1, 1, 1, 1};

} // namespace

// Works from its arguments alone, so _refit_ambient() can call it again for a new screen size. The
// settings before the branches are shared defaults, with particles starting above the top edge; a
// branch overrides what differs, such as the origin for kinds that rise.
AmbientLook MapView::ambient_look(std::string_view ambient, const Rect2& s, const Color& accent) {
    AmbientLook look;
    ParticleSettings& p = look.settings;
    const Vec2 top(s.center().x, s.position.y - 20);
    const Vec2 bottom(s.center().x, s.end().y + 20);
    p.origin = top;
    p.extents = {s.size.x / 2 + 40, 10};
    p.preprocess = 8;
    p.texture = Art::glow_texture();
    auto speeds = [&](double lo, double hi) {
        p.speed_min = lo;
        p.speed_max = hi;
    };
    auto scales = [&](double lo, double hi) {
        p.scale_min = lo;
        p.scale_max = hi;
    };
    if (ambient == "rain") {
        // Moved right and widened, so that drops slanting left still cover the screen's left edge.
        double d = 0.25 * (s.size.y + 60);
        // The left end of the band stays put and the right end moves out by d. On a screen 1280
        // high d is 335: the middle moves right by 167.5 and the half width grows by the same
        // 167.5.
        p.origin.x += d / 2;
        p.extents.x += d / 2;
        // Dividing by 850, below the slowest speed of 900, leaves slow drops time to fall past the
        // bottom edge. A height of 1280 gives 1.6 seconds.
        p.lifetime = std::max(1.4, (s.size.y + 80) / 850);
        // Keeps the rain equally dense on any size, measured against 160 drops for a half width of
        // 400 and 1.4 seconds. A 720 by 1280 screen has a half width of 567.5 and lives of 1.6
        // seconds, which gives 259.
        p.amount = whole(160 * p.extents.x / 400 * p.lifetime / 1.4);
        p.direction = {-0.25, 1};
        p.spread = 2;
        speeds(900, 1100);
        p.color = Color{0.6, 0.85, 1.0, 0.35};
        p.texture = MapArt::rain_texture();
        p.align_to_velocity = true;
    } else if (ambient == "spores") {
        p.origin = bottom;
        p.amount = 60;
        p.lifetime = 9;
        p.direction = {0, -1};
        p.spread = 25;
        speeds(25, 60);
        scales(0.06, 0.16);
        p.color = accent.with_alpha(0.7);
        look.additive = true;
    } else if (ambient == "stars") {
        // Stars start all over the screen rather than at an edge: at 5 to 18 units a second for 10
        // seconds they would never cross it.
        p.origin = s.center();
        p.extents = s.size / 2 + Vec2(40, 0);
        p.amount = 70;
        p.lifetime = 10;
        p.direction = {0.2, 1};
        p.spread = 40;
        speeds(5, 18);
        scales(0.03, 0.09);
        // Transparent at both ends, because stars appear and vanish in plain view and would
        // otherwise pop.
        p.life_ramp = {WHITE.with_alpha(0), accent.lightened(0.5).with_alpha(0.9), WHITE.with_alpha(0)};
        look.additive = true;
    } else if (ambient == "data") {
        p.amount = whole(90 * s.size.x / 720);
        // The floor of 3 seconds holds up to a height of 820; a height of 1280 gives about 4.5
        // seconds.
        p.lifetime = std::max(3.0, (s.size.y + 80) / 300);
        p.direction = {0, 1};
        p.spread = 0;
        speeds(260, 380);
        p.life_ramp = {WHITE.with_alpha(0), accent.lightened(0.4).with_alpha(0.55), accent.with_alpha(0.25),
                       accent.lightened(0.4).with_alpha(0.5), WHITE.with_alpha(0)};
        p.texture = MapArt::data_texture();
        look.additive = true;
    } else if (ambient == "leaves") {
        p.amount = whole(45 * s.size.x / 720);
        p.lifetime = std::max(9.0, (s.size.y + 80) / 110);
        p.direction = {0.25, 1};
        p.spread = 20;
        speeds(70, 130);
        p.turn_min = -160;
        p.turn_max = 160;
        p.sideways_min = -12;
        p.sideways_max = 12;
        p.start_ramp = {{1.0, 0.55, 0.15, 0.9}, {0.75, 0.3, 0.1, 0.9}, {0.55, 0.35, 0.15, 0.85}};
        p.texture = MapArt::leaf_texture();
    } else if (ambient == "petals") {
        p.amount = whole(70 * s.size.x / 720);
        p.lifetime = std::max(10.0, (s.size.y + 80) / 95);
        p.direction = {0.35, 1};
        p.spread = 25;
        speeds(55, 110);
        p.turn_min = -200;
        p.turn_max = 200;
        p.sideways_min = -15;
        p.sideways_max = 15;
        scales(0.7, 1.2);
        p.start_ramp = {{1.0, 0.8, 0.88, 0.95}, {1.0, 0.62, 0.78, 0.95}, {1.0, 0.92, 0.95, 0.9}};
        p.texture = MapArt::petal_texture();
    } else if (ambient == "bubbles") {
        p.origin = bottom;
        p.amount = 55;
        p.lifetime = 8;
        p.direction = {0, -1};
        p.spread = 12;
        speeds(40, 90);
        p.sideways_min = -8;
        p.sideways_max = 8;
        scales(0.05, 0.14);
        p.color = Color{0.75, 0.92, 1.0, 0.45};
        look.additive = true;
    } else if (ambient == "embers") {
        p.origin = bottom;
        p.amount = 80;
        p.lifetime = 7;
        p.direction = {0.15, -1};
        p.spread = 20;
        speeds(60, 140);
        scales(0.04, 0.12);
        p.color = Color{1.0, 0.5, 0.2, 0.9};
        look.additive = true;
    } else {
        // Also the fallback for an empty or unknown ambient name, so a map still gets drifting
        // particles.
        p.amount = 70;
        p.lifetime = 12;
        p.direction = {0.3, 1};
        p.spread = 30;
        speeds(30, 70);
        p.turn_min = -90;
        p.turn_max = 90;
        scales(0.04, 0.1);
        p.start_ramp = {{0.75, 0.7, 0.7, 0.7}, {1.0, 0.55, 0.25, 0.8}};
    }
    return look;
}

void MapView::_add_weather() {
    AmbientLook look = ambient_look(_map.ambient, _screen, _map.accent);
    auto emitter = std::make_unique<ParticleEmitter>(look.settings);
    emitter->name = "Ambient";
    emitter->z_index = AMBIENT_Z;
    emitter->blend = look.additive ? BlendMode::Add : BlendMode::Mix;
    // Runs on real time, also while the tree is paused.
    emitter->pause_mode = PauseMode::Always;
    _ambient = static_cast<ParticleEmitter*>(add_child(std::move(emitter)));
    for (int i = 0; i < 3; ++i) {
        auto sheet = std::make_unique<Visual>("Fog");
        std::shared_ptr<Texture> texture = MapArt::fog_texture(i);
        sheet->on_draw = [texture](Canvas& c) {
            // Drawn around the sheet's own origin, so its position is its middle and scaling grows
            // it evenly to all sides.
            double half = MapArt::FOG_SIZE / 2.0;
            c.draw_texture_rect(texture, Rect2(-half, -half, MapArt::FOG_SIZE, MapArt::FOG_SIZE));
        };
        sheet->z_index = FOG_Z;
        sheet->blend = fog_adds_light(_map.ambient) ? BlendMode::Add : BlendMode::Mix;
        // The colour set here stays, while _move_fog() rewrites the alpha as the sheet pulses.
        sheet->tint = _map.fog_color.with_alpha(_map.fog_color.a * FOG_ALPHA[i]);
        _fog.push_back(static_cast<Visual*>(add_child(std::move(sheet))));
    }
    _vignette = add<Visual>("Vignette");
    _vignette->z_index = VIGNETTE_Z;
    _vignette->tint.a = _map.decor == "sakura" ? 0.5 : 1.0;
    // Must come after the sheets and the vignette exist, since it scales what is in _fog and gives
    // the vignette its drawing.
    _fit_weather();
    for (int i = 0; i < 3; ++i)
        _fog[static_cast<size_t>(i)]->position = {FOG_CENTRE_X + 160 * i, _screen.center().y + 60 * (i - 1)};
}

void MapView::_fit_weather() {
    const Rect2& s = _screen;
    // One factor for both axes, so the fog isn't stretched. The 1500 makes room for the sideways
    // drift: at factor 1.0 a 720 wide screen gets a sheet 2220 wide, whose left edge is at -50
    // when its middle is at 1060.
    double c = std::max((s.size.x + 1500) / MapArt::FOG_SIZE, (s.size.y + 120) / MapArt::FOG_SIZE);
    for (size_t i = 0; i < _fog.size(); ++i) {
        double k = c * FOG_SCALE[i];
        _fog[i]->scale = {k, k};
    }
    if (_vignette) {
        // Overhangs the screen evenly: 720 by 1280 at the origin gives 900 by 1408 from (-90,
        // -64). The drawing below captures this rectangle by value, so a new screen size needs a
        // new on_draw.
        Rect2 area(s.position - s.size * Vec2(0.125, 0.05), s.size * Vec2(1.25, 1.1));
        std::shared_ptr<Texture> texture = Art::vignette_texture();
        _vignette->on_draw = [texture, area](Canvas& canvas) { canvas.draw_texture_rect(texture, area); };
        _vignette->redraw();
    }
}

void MapView::_refit_ambient() {
    if (!_ambient)
        return;
    // The blend can stay as it is, for it depends on the ambient name and not on the screen.
    _ambient->settings = ambient_look(_map.ambient, _screen, _map.accent).settings;
    _ambient->restart();
}

void MapView::_move_fog(double dt) {
    const double t = _time;
    for (size_t k = 0; k < _fog.size(); ++k) {
        Visual* sheet = _fog[k];
        double i = static_cast<double>(k);
        double dir = k == 1 ? -1.0 : 1.0;
        Vec2 p = sheet->position;
        // The sheets run at 7, 12 and 17 units a second, the middle one to the left, so they slide
        // across each other.
        p.x += dir * (7 + 5 * i) * dt;
        if (p.x > FOG_CENTRE_X + FOG_REACH)
            p.x -= 2 * FOG_REACH;
        else if (p.x < FOG_CENTRE_X - FOG_REACH)
            p.x += 2 * FOG_REACH;
        p.y += 4 * std::sin(t * (0.15 + 0.07 * i) + i) * dt;
        sheet->position = p;
        // The alpha swings between 0.6 and 1.0 of the sheet's full value, each sheet at its own
        // pace and phase.
        sheet->tint.a = _map.fog_color.a * FOG_ALPHA[k] * (0.8 + 0.2 * std::sin(t * (0.3 + 0.11 * i) + 2 * i));
    }
}
