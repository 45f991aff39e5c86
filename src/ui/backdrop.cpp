#include "ui/backdrop.h"

#include <cmath>
#include <vector>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "services/live_ops.h"
#include "services/profile.h"
#include "ui/ui_theme.h"

namespace {

// The skyline, left to right: (width, height) of each block in fractions of the screen's width; towers and
// broken walls of the citadel.
constexpr double SKYLINE[][2] = {{0.06, 0.05}, {0.05, 0.11}, {0.03, 0.19}, {0.07, 0.08}, {0.04, 0.14},
                                 {0.09, 0.06}, {0.03, 0.24}, {0.06, 0.12}, {0.08, 0.07}, {0.04, 0.17},
                                 {0.07, 0.09}, {0.05, 0.13}, {0.08, 0.05}, {0.04, 0.2},  {0.07, 0.1}};

double hash01(int i) {
    double v = std::sin(i * 12.9898 + 78.233) * 43758.5453;
    return v - std::floor(v);
}

} // namespace

Backdrop::Backdrop() {
    name = "Backdrop";
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

void Backdrop::apply_theme(std::string_view value) {
    if (value == "bluemoon") {
        _sky_top = {0.01, 0.03, 0.08};
        _sky_low = {0.05, 0.14, 0.25};
        _moon = {0.6, 0.8, 1.0};
        _motes = {0.5, 0.8, 1.0};
    } else if (value == "snow") {
        _sky_top = {0.04, 0.05, 0.09};
        _sky_low = {0.22, 0.26, 0.34};
        _moon = {0.95, 0.97, 1.0};
        _motes = {1.0, 1.0, 1.0};
    } else if (value == "bloom") {
        _sky_top = {0.06, 0.02, 0.07};
        _sky_low = {0.3, 0.1, 0.22};
        _moon = {1.0, 0.75, 0.85};
        _motes = {1.0, 0.6, 0.8};
    } else {
        return;
    }
    redraw();
}

void Backdrop::on_enter() {
    // The equipped theme lives in the profile; without one (tools, tests) the night keeps its own colours.
    if (Profile::get())
        apply_theme(LiveOps::equipped_value("theme"));
}

void Backdrop::update(double dt) {
    _time += dt;
    if (UITheme::anim_due(*this, 4))
        redraw();
}

void Backdrop::draw(Canvas& canvas) {
    const Vec2 s = size();
    if (s.x <= 0 || s.y <= 0)
        return;
    const double foot = s.y * skyline_y;
    canvas.draw_polygon({{0, 0}, {s.x, 0}, {s.x, foot}, {0, foot}}, {_sky_top, _sky_top, _sky_low, _sky_low});
    const Color ground_top = _sky_low.darkened(0.6), ground_low{0.012, 0.01, 0.018};
    canvas.draw_polygon({{0, foot}, {s.x, foot}, {s.x, s.y}, {0, s.y}},
                        {ground_top, ground_top, ground_low, ground_low});

    const Vec2 moon{s.x * 0.74, s.y * 0.16};
    const double mr = s.x * 0.075;
    canvas.draw_texture_rect(Art::glow_texture(), {moon - Vec2(mr, mr) * 4, Vec2(mr, mr) * 8}, _moon.with_alpha(0.35));
    canvas.draw_circle(moon, mr, _moon, true, 1, true);
    canvas.draw_circle(moon + Vec2(mr * 0.3, -mr * 0.2), mr * 0.22, _moon.darkened(0.18), true, 1, true);
    canvas.draw_circle(moon + Vec2(-mr * 0.35, mr * 0.3), mr * 0.14, _moon.darkened(0.15), true, 1, true);

    // Far stars, then the skyline's blocks with a few lit windows.
    for (int i = 0; i < 40; i++) {
        const Vec2 p{hash01(i) * s.x, hash01(i + 100) * foot * 0.7};
        const double tw = 0.5 + 0.5 * std::sin(_time * (1 + hash01(i + 7)) + i);
        canvas.draw_circle(p, 0.8 + hash01(i + 50), {1, 0.95, 0.9, 0.2 + 0.5 * tw}, true, 1, true);
    }
    const Color stone{0.035, 0.025, 0.045};
    double x = -0.01 * s.x;
    int k = 0;
    for (const auto& b : SKYLINE) {
        const double w = b[0] * s.x, h = b[1] * s.x;
        canvas.draw_rect({x, foot - h, w + 1, h + 1}, stone);
        if (h > 0.1 * s.x) // a pointed roof on the tall towers
            canvas.draw_polygon({{x - 2, foot - h}, {x + w / 2, foot - h - w * 0.9}, {x + w + 2, foot - h}}, stone);
        if (hash01(k) > 0.4)
            canvas.draw_rect({x + w * 0.4, foot - h * 0.6, 3, 4}, {1.0, 0.6, 0.25, 0.7});
        x += w;
        k++;
    }
    // Embers drifting up from the city.
    for (int i = 0; i < 18; i++) {
        const double speed = 18 + 22 * hash01(i + 300);
        const double y = foot - std::fmod(_time * speed + hash01(i + 200) * foot, foot);
        const double xx = hash01(i + 400) * s.x + 12 * std::sin(_time * 0.8 + i);
        canvas.draw_circle({xx, y}, 1.2 + hash01(i) * 1.4, _motes.with_alpha(0.5 * (y / foot)), true, 1, true);
    }
}
