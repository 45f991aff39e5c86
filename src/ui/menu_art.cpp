/*
 * Builds the picture layers once, when the art enters the tree, lays them out when its size
 * changes, and animates them from one clock. Layout derives the boxes of the layers from the art's
 * width and stores the moon's place, which the wisps then follow. Each update outside front-only
 * mode turns the clock into the sky's zoom and tint and asks both overlays to redraw; their draw
 * callbacks read the same clock. In front-only mode the sky, castle and overlays are not created,
 * so code that touches them must rule that mode out first.
 */
#include "ui/menu_art.h"

#include <cmath>

#include "art/art.h"
#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/render/visual.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/texture_rect.h"

namespace {

const Color FILL{0.015, 0.008, 0.012};
const Color WISP{0.015, 0.005, 0.02, 0.5};
const Color WINDOW_GLOW{1.0, 0.45, 0.1};
constexpr Vec2 WISP_SIZE{460, 44};

// Brings x into 0..n for negative x too, which a plain fmod would not: x = -30 with n = 100 gives
// -30 + 100 = 70. A zero or negative n gives 0 instead of a division by zero.
double wrap(double x, double n) {
    return n > 0 ? x - n * std::floor(x / n) : 0;
}

TextureRect* image_layer(Node& parent, std::string_view path) {
    auto* layer = parent.add<TextureRect>();
    layer->name = "MenuArtLayer";
    layer->texture = TextureCache::load_content(path);
    layer->stretch_mode = StretchMode::Scale;
    layer->ignore_texture_size = true;
    layer->mouse_filter = MouseFilter::Ignore;
    return layer;
}

void place(Control* c, Vec2 at, Vec2 size) {
    c->set_position(at);
    c->set_size(size);
}

} // namespace

bool MenuArt::available() {
    return Files::content_exists(SKY) && Files::content_exists(CASTLE) && Files::content_exists(FORE);
}

MenuArt::MenuArt() : Control("MenuArt") {
    mouse_filter = MouseFilter::Ignore;
    clip_contents = true;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

Rect2 MenuArt::sky_rect() const {
    return _sky ? _sky->rect() : Rect2();
}

Rect2 MenuArt::castle_rect() const {
    return _castle ? _castle->rect() : Rect2();
}

Rect2 MenuArt::fore_rect() const {
    return _fore ? _fore->rect() : Rect2();
}

double MenuArt::sky_zoom(double t) {
    return 1 + 0.022 * (0.5 + 0.5 * std::sin(0.09 * t));
}

double MenuArt::sky_brightness(double t) {
    return 0.96 + 0.06 * (0.5 + 0.5 * std::sin(0.6 * t));
}

// The product of the two sines stays in -1..1, so the factor stays within 0.1..1 and a window does
// not go fully dark. The index shifts speed and phase, so the windows do not pulse together.
double MenuArt::window_flicker(int i, double t) {
    return 0.55 + 0.45 * std::sin(t * (2.2 + 0.37 * i) + 1.7 * i) * std::sin(1.3 * t + i);
}

std::array<Vec2, 3> MenuArt::wisp_centers(double t, double w) const {
    std::array<Vec2, 3> out{};
    // Centres run from -260 to w + 260. A wisp is 460 wide, so it is 30 past the edge when it
    // wraps and the jump stays out of view. With w = 400 at t = 0 the centres stand at -260, 80
    // and 420.
    for (int k = 0; k < 3; ++k)
        out[static_cast<size_t>(k)] = {wrap(t * (8 + 3.5 * k) + 340 * k, w + 520) - 260,
                                       _moon.y + 70 * (k - 1) + 8 * std::sin(0.2 * t + k)};
    return out;
}

void MenuArt::on_enter() {
    if (!_built)
        _build();
}

void MenuArt::_build() {
    _built = true;
    if (front_only) {
        _fore = image_layer(*this, FORE);
        return;
    }
    auto* fill = add<ColorRect>(FILL);
    fill->mouse_filter = MouseFilter::Ignore;
    fill->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _sky = image_layer(*this, SKY);
    _wisps = add<Visual>("MenuArtWisps");
    _wisps->on_draw = [this](Canvas& c) { _draw_wisps(c); };
    _castle = image_layer(*this, CASTLE);
    // A child of the castle, so the glows are placed in the castle's own box and need no offset.
    _glows = _castle->add<Visual>("MenuArtWindows");
    _glows->on_draw = [this](Canvas& c) { _draw_windows(c); };
}

void MenuArt::layout_update() {
    if (_built && size() != _laid_out)
        _layout();
}

void MenuArt::_layout() {
    const double w = size().x, h = size().y;
    if (w <= 0)
        return;
    // Recorded after the width check, so a pass with no width yet is tried again.
    _laid_out = size();
    const double aspect = PICTURE.y / PICTURE.x;
    if (front_only) {
        const Vec2 fs{1.04 * w, 1.04 * w * aspect};
        place(_fore, {(w - fs.x) / 2, 0.66 * h - fs.y}, fs);
        return;
    }
    const double sc = 1.14 * w / PICTURE.x;
    const Vec2 ss = PICTURE * sc;
    const Vec2 sp{(w - ss.x) / 2, -0.01 * h};
    place(_sky, sp, ss);
    // The pivot lies close to the moon, which sits at 0.504 and 0.281 of the picture, so the zoom
    // hardly moves it away from _moon, computed here without zoom.
    _sky->pivot_offset = {ss.x / 2, 0.3 * ss.y};
    _moon = sp + MOON * sc;
    const Vec2 cs{1.06 * w, 1.06 * w * aspect};
    place(_castle, {(w - cs.x) / 2, 0.05 * h}, cs);
    _wisps->redraw();
    _glows->redraw();
}

void MenuArt::update(double dt) {
    _clock += dt;
    if (front_only || size().x <= 0 || !_sky)
        return;
    const double zoom = sky_zoom(_clock), light = sky_brightness(_clock);
    _sky->scale = {zoom, zoom};
    _sky->own_tint = {light, light, light, 1};
    _wisps->redraw();
    _glows->redraw();
}

void MenuArt::_draw_wisps(Canvas& c) const {
    if (_moon == Vec2())
        return;
    for (Vec2 p : wisp_centers(_clock, size().x))
        c.draw_texture_rect(Art::glow_texture(), Rect2(p - WISP_SIZE / 2, WISP_SIZE), WISP);
}

void MenuArt::_draw_windows(Canvas& c) const {
    const Vec2 cs = _castle->rect().size;
    if (cs.x <= 0)
        return;
    const double scale = cs.x / PICTURE.x;
    for (size_t i = 0; i < WINDOWS.size(); ++i) {
        const Window& win = WINDOWS[i];
        const double half = (26 + 70 * win.z) * scale;
        const double a = (0.18 + 0.4 * win.z) * window_flicker(static_cast<int>(i), _clock);
        c.draw_texture_rect(Art::glow_texture(),
                            Rect2(Vec2(win.x, win.y) * cs - Vec2(half, half), {2 * half, 2 * half}),
                            WINDOW_GLOW.with_alpha(a));
    }
}
