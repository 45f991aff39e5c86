// The weather over the whole battlefield, above the units and beneath the HUD: the ambient particles of the map's
// kind, three slowly drifting fog sheets tinted with its fog colour, and the dark vignette. Sized from the screen
// rectangle, so that taller or wider screens are covered too.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "art/map_art.h"
#include "battle/map_view.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

// Alpha factors and scale factors of the three sheets.
constexpr double FOG_ALPHA[3] = {2.6, 2.0, 1.7};
constexpr double FOG_SCALE[3] = {1.0, 1.15, 0.9};
// A sheet drifting this far from the stage's middle jumps back by twice as much.
constexpr double FOG_CENTRE_X = 360;
constexpr double FOG_REACH = 700;

bool fog_adds_light(std::string_view ambient) {
    return ambient == "spores" || ambient == "embers";
}

} // namespace

void MapView::_add_weather() {
    for (int i = 0; i < 3; ++i) {
        auto sheet = std::make_unique<Visual>("Fog");
        std::shared_ptr<Texture> texture = MapArt::fog_texture(i);
        sheet->on_draw = [texture](Canvas& c) {
            double half = MapArt::FOG_SIZE / 2.0;
            c.draw_texture_rect(texture, Rect2(-half, -half, MapArt::FOG_SIZE, MapArt::FOG_SIZE));
        };
        sheet->z_index = FOG_Z;
        sheet->blend = fog_adds_light(_map.ambient) ? BlendMode::Add : BlendMode::Mix;
        sheet->tint = _map.fog_color.with_alpha(_map.fog_color.a * FOG_ALPHA[i]);
        _fog.push_back(static_cast<Visual*>(add_child(std::move(sheet))));
    }
    _vignette = add<Visual>("Vignette");
    _vignette->z_index = VIGNETTE_Z;
    _vignette->tint.a = _map.decor == "sakura" ? 0.5 : 1.0;
    _fit_weather();
    for (int i = 0; i < 3; ++i)
        _fog[static_cast<size_t>(i)]->position = {FOG_CENTRE_X + 160 * i, _screen.center().y + 60 * (i - 1)};
}

void MapView::_fit_weather() {
    const Rect2& s = _screen;
    double c = std::max((s.size.x + 1500) / MapArt::FOG_SIZE, (s.size.y + 120) / MapArt::FOG_SIZE);
    for (size_t i = 0; i < _fog.size(); ++i) {
        double k = c * FOG_SCALE[i];
        _fog[i]->scale = {k, k};
    }
    if (_vignette) {
        Rect2 area(s.position - s.size * Vec2(0.125, 0.05), s.size * Vec2(1.25, 1.1));
        std::shared_ptr<Texture> texture = Art::vignette_texture();
        _vignette->on_draw = [texture, area](Canvas& canvas) { canvas.draw_texture_rect(texture, area); };
        _vignette->redraw();
    }
}

void MapView::_move_fog(double dt) {
    const double t = _time;
    for (size_t k = 0; k < _fog.size(); ++k) {
        Visual* sheet = _fog[k];
        double i = static_cast<double>(k);
        double dir = k == 1 ? -1.0 : 1.0;
        Vec2 p = sheet->position;
        p.x += dir * (7 + 5 * i) * dt;
        if (p.x > FOG_CENTRE_X + FOG_REACH)
            p.x -= 2 * FOG_REACH;
        else if (p.x < FOG_CENTRE_X - FOG_REACH)
            p.x += 2 * FOG_REACH;
        p.y += 4 * std::sin(t * (0.15 + 0.07 * i) + i) * dt;
        sheet->position = p;
        sheet->tint.a = _map.fog_color.a * FOG_ALPHA[k] * (0.8 + 0.2 * std::sin(t * (0.3 + 0.11 * i) + 2 * i));
    }
}
