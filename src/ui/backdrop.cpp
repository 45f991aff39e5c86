/*
 * Draws an animated night scene behind the interface in two parts. The sky, moon and skyline are
 * costly and stay still, so they are rendered once into a texture that can be shared through the
 * bake cache, and draw falls back to painting them directly while no picture of the right size is
 * ready. Lightning, window lights and particles are painted over that on each redraw from state
 * that update advances. A change of size asks for a new picture on a later frame, while a theme
 * change asks at once; a finished picture is taken only if size and look still match the request.
 */
#include "ui/backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/art.h"
#include "art/bake_cache.h"
#include "art/baker.h"
#include "engine/core/format.h"
#include "engine/core/handle.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/platform/display.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "engine/ui/gui.h"
#include "services/live_ops.h"
#include "services/profile.h"

namespace {

// One row per theme; apply_theme compares its argument with value and copies the rest into the
// backdrop.
struct MenuTheme {
    std::string_view value;
    Color sky_top;
    Color sky_bottom;
    Color moon_color;
    // Empty: the particle style stays.
    std::string_view particle;
};

constexpr std::array<MenuTheme, 3> THEMES = {{
    {"bluemoon", {0.01, 0.015, 0.04}, {0.05, 0.1, 0.22}, {0.6, 0.82, 1.0}, ""},
    {"snow", {0.03, 0.035, 0.05}, {0.12, 0.14, 0.2}, {0.92, 0.95, 1.0}, "snow"},
    {"bloom", {0.04, 0.02, 0.05}, {0.22, 0.07, 0.16}, {1.0, 0.76, 0.86}, "petal"},
}};

// The sky is painted as flat stripes, and an exponent above 1 keeps the top colour dominant:
// halfway down, 0.5^1.6 gives only about 0.33 of the way to the bottom colour.
constexpr int SKY_BANDS = 40;
constexpr double SKY_CURVE = 1.6;

const Color FAR_TOWER{0.09, 0.05, 0.1, 0.9};
const Color BUILDING{0.03, 0.02, 0.05};
const Color GROUND{0.025, 0.02, 0.035};
const Color HAZE{0.5, 0.2, 0.3, 0.035};
const Color WASH{0.75, 0.7, 0.95};
const Color BOLT_GLOW{0.55, 0.55, 1.0};
const Color BOLT{0.92, 0.9, 1.0};
const Color WINDOW{0.95, 0.55, 0.2};
const Color EMBER{1.0, 0.5, 0.25};
const Color PETAL{1.0, 0.72, 0.85, 0.85};
const Color WHITE{1, 1, 1, 1};
// The moon's lit side leans toward this warm colour.
const Color MOON_WARM{1.0, 0.62, 0.38};

// The moon's seas: centre offset and size in radii, vertical squash, turn in radians.
struct Sea {
    Vec2 offset;
    double size;
    double squash;
    double turn;
};
// Offsets are in moon radii with y pointing down, so {-0.3, -0.32} lies up and to the left of the
// centre.
constexpr std::array<Sea, 7> SEAS = {{
    {{-0.3, -0.32}, 0.3, 0.8, 0.4},
    {{0.08, -0.38}, 0.2, 0.9, 0.0},
    {{0.34, -0.06}, 0.22, 0.75, 1.2},
    {{-0.4, 0.12}, 0.24, 0.7, 1.9},
    {{-0.05, 0.02}, 0.19, 0.85, 0.7},
    {{0.22, 0.24}, 0.13, 0.8, 0.3},
    {{-0.18, 0.32}, 0.12, 0.7, 2.4},
}};

// Offset and radius are both in moon radii, so craters scale with the disc.
struct Crater {
    Vec2 offset;
    double radius;
};
constexpr std::array<Crater, 5> CRATERS = {{
    {{0.45, 0.35}, 0.06},
    {{0.5, -0.4}, 0.045},
    {{-0.55, -0.1}, 0.05},
    {{0.12, 0.62}, 0.04},
    {{0.62, 0.1}, 0.035},
}};

double frac(double x) {
    return x - std::floor(x);
}

// Light falls from the upper right: a radial ramp from (0.64, 0.3) of the square reaching its lower left corner.
Image moon_shade_image() {
    constexpr int SIDE = 128;
    const Vec2 from{0.64, 0.3};
    // About 0.948, the distance to the farthest corner of the square, so the ratio passed to the
    // ramp below does not go past its last stop.
    const double reach = from.distance_to({0.0, 1.0});
    Gradient ramp(
        {{0.0, WHITE}, {0.45, {0.82, 0.78, 0.78, 1}}, {0.8, {0.45, 0.38, 0.4, 1}}, {1.0, {0.18, 0.14, 0.16, 1}}});
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            // Samples at the pixel's centre: column 0 reads at 0.5 / 128, not at the very edge.
            Vec2 p{(x + 0.5) / SIDE, (y + 0.5) / SIDE};
            image.set_pixel(x, y, ramp.sample(p.distance_to(from) / reach));
        }
    return image;
}

std::shared_ptr<Texture> moon_shade() {
    return Art::picture("backdrop_moon_shade", moon_shade_image);
}

std::shared_ptr<Texture> moon_surface() {
    return Art::noise_texture("moon_surface3", {0, 0, 0, 0.16}, {1, 1, 1, 0.06}, 0.045, 256, 256, 21);
}

// half is the half extent on each axis, so unequal values give a flattened glow, as the moon's
// clouds use.
void glow(Canvas& c, Vec2 center, Vec2 half, const Color& color) {
    c.draw_texture_rect(Art::glow_texture(), Rect2(center - half, half * 2), color);
}

// The disc of the moon with the bounding square mapped onto a texture.
void textured_disc(Canvas& c, Vec2 center, double r, const std::shared_ptr<Texture>& texture, const Color& color) {
    std::vector<Vec2> points = Art::polygon(center, r, 96);
    std::vector<Vec2> uvs;
    uvs.reserve(points.size());
    // Shifts the disc's bounding square to the origin and scales it to 0..1: the leftmost point,
    // center - (r, 0), gets (0, 0.5).
    for (Vec2 p : points)
        uvs.push_back((p - center + Vec2(r, r)) / (2 * r));
    c.draw_polygon(points, {color}, uvs, texture, true);
}

// Paints back to front: halo, shaded disc, surface noise, seas, craters, rim, and last the clouds
// that veil the lower part. Every shape here is fixed, with no random numbers, so a direct draw
// and a baked picture agree.
void draw_moon(Canvas& c, Vec2 center, double r, const Backdrop::Scene& s) {
    const Color tint = s.moon_color;
    const Color lit = tint.lerp(MOON_WARM, 0.4).with_alpha(1);
    const Color dark = tint.darkened(0.6).with_alpha(1);

    // Largest and faintest first; the smaller glows stack on top, so the halo brightens toward the
    // moon.
    const double halves[] = {4.2, 3.4, 2.6, 1.8};
    const double opacities[] = {0.07, 0.12, 0.17, 0.22};
    for (int i = 0; i < 4; ++i)
        glow(c, center, Vec2(halves[i], halves[i]) * r, tint.with_alpha(opacities[i]));

    textured_disc(c, center, r, moon_shade(), lit);
    textured_disc(c, center, r, moon_surface(), WHITE);

    // Faint on purpose, because five layers pile up: where all overlap the cover is 1 - 0.91^5,
    // about 0.38, and it thins out toward the edge.
    const Color sea = dark.with_alpha(0.09);
    std::vector<Vec2> shape(32);
    for (const Sea& patch : SEAS) {
        const Vec2 at = center + patch.offset * r;
        for (int layer = 0; layer < 5; ++layer) {
            // The layers shrink from 1.05 to 0.41 of the sea's size, which gives a soft border
            // without a blur.
            const double radius = patch.size * r * (1.05 - 0.16 * layer);
            const double turn = patch.turn + 0.4 * layer;
            for (int k = 0; k < 32; ++k) {
                const double a = TAU * k / 32;
                Vec2 p{std::cos(a) * radius, std::sin(a) * radius * patch.squash};
                // Pushes each point by up to 8% of the radius on each axis. The phases depend on
                // the sea's turn and on the layer, so the outlines are uneven and differ from one
                // another.
                p += Vec2(std::sin(3 * a + 3 * patch.turn), std::cos(2 * a + layer)) * (0.08 * radius);
                shape[static_cast<size_t>(k)] = at + p.rotated(turn);
            }
            c.draw_polygon(shape, sea, true);
        }
    }

    const Vec2 ray_crater = center + Vec2(-0.08, 0.58) * r;
    const Color ray = lit.lightened(0.4).with_alpha(0.13);
    for (int k = 0; k < 12; ++k) {
        const double a = TAU * k / 12 + 0.3;
        // Uneven but repeatable ray lengths from 0.25 to under 0.45 radii: k = 0, 1, 2, 3 give
        // fractions 0, 0.37, 0.74, 0.11.
        const double length = r * (0.25 + 0.2 * frac(0.37 * k));
        c.draw_line(ray_crater, ray_crater + Vec2::from_angle(a) * length, ray, 2, true);
    }
    c.draw_circle(ray_crater, 0.06 * r, lit.lightened(0.5).with_alpha(0.6), true, 1, true);
    c.draw_circle(ray_crater + Vec2(1, -1), 0.035 * r, dark.with_alpha(0.35), true, 1, true);

    for (const Crater& crater : CRATERS) {
        const Vec2 at = center + crater.offset * r;
        const double cr = crater.radius * r;
        c.draw_circle(at, cr, dark.with_alpha(0.3), true, 1, true);
        // With y down this arc runs from the lower right through the bottom to the left, the inner
        // wall that faces light from the upper right. The width is held at 1 or more so that small
        // craters keep their rim.
        c.draw_arc(at, cr, 0.25 * PI, 1.05 * PI, 13, lit.lightened(0.45).with_alpha(0.5), std::max(1.0, cr / 4), true);
    }

    c.draw_arc(center, r - 1, -0.6 * PI, 0.15 * PI, 49, lit.lightened(0.55).with_alpha(0.5), 2, true);

    const Color cloud = s.sky_top.lerp(s.sky_bottom, 0.3).with_alpha(0.8);
    for (int k = 0; k < 2; ++k) {
        const Vec2 at{center.x + 24 * k, center.y + r * (0.45 + 0.3 * k)};
        glow(c, at, Vec2(r * (2.8 - 0.6 * k), 18) / 2, cloud);
    }
}

// The order matters: far towers lie behind the buildings, and the ground strip comes after both.
void draw_city(Canvas& c, const Backdrop::Scene& s, Vec2 view) {
    const double ground = view.y * s.skyline_y;
    // A quarter of each far tower reaches below the ground line; the ground rectangle painted
    // later covers it.
    for (const Backdrop::FarTower& t : s.towers)
        c.draw_rect(Rect2(t.x, ground - 0.75 * t.h, t.w, t.h), FAR_TOWER);
    for (const Backdrop::Building& b : s.buildings) {
        const double top = ground - b.h;
        // A broken roof starts a tenth of the height down on the left, dips to a quarter at the
        // cut, and climbs to full height on the right.
        if (b.broken)
            c.draw_polygon({{b.x, ground},
                            {b.x, top + 0.1 * b.h},
                            {b.x + b.cut * b.w, top + 0.25 * b.h},
                            {b.x + b.w, top},
                            {b.x + b.w, ground}},
                           BUILDING);
        else
            c.draw_rect(Rect2(b.x, top, b.w, b.h), BUILDING);
        if (b.spire)
            c.draw_polygon({{b.x + 0.35 * b.w, top}, {b.x + 0.5 * b.w, top - 70}, {b.x + 0.65 * b.w, top}}, BUILDING,
                           true);
    }
    c.draw_rect(Rect2(0, ground, view.x, view.y - ground), GROUND);
    // Stripes 26 high every 18 pixels overlap by 8, spreading the haze from 20 above the ground
    // line to 96 below it.
    for (int i = 0; i < 6; ++i)
        c.draw_rect(Rect2(0, ground - 20 + 18 * i, view.x, 26), HAZE);
}

// The backdrop's static layer as a node of its own, for a bake.
class StaticLayer : public Visual {
public:
    StaticLayer(Backdrop::Scene scene, Vec2 view) : Visual("BackdropStatic"), _scene(std::move(scene)), _view(view) {}
    void draw(Canvas& canvas) override { Backdrop::draw_static(canvas, _scene, _view); }

private:
    // A copy rather than a reference, so this node can be drawn without depending on the backdrop
    // that made it.
    Backdrop::Scene _scene;
    Vec2 _view;
};

} // namespace

// Covers its parent and ignores the mouse, so that it does not take input meant for the controls
// around it.
Backdrop::Backdrop() : Control("Backdrop") {
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

Backdrop::~Backdrop() = default;

// Only the first call stores anything. Later calls must not overwrite the saved look, since the
// members may by then hold a theme's colours.
void Backdrop::_keep_own_look() {
    if (!_own)
        _own = OwnLook{sky_top, sky_bottom, moon_color, particle};
}

void Backdrop::apply_theme(std::string_view t) {
    // Before the backdrop is shown a theme is the creator's own choice; from then on "" goes back to the look it
    // had when it was shown.
    if (_shown)
        _keep_own_look();
    // Without a saved look there is nothing to go back to, so an unknown theme changes nothing.
    // This also guards the branch below that reads _own.
    if (!_own && std::none_of(THEMES.begin(), THEMES.end(), [&](const MenuTheme& row) { return row.value == t; }))
        return;
    const OwnLook before{sky_top, sky_bottom, moon_color, particle};
    auto it = std::find_if(THEMES.begin(), THEMES.end(), [&](const MenuTheme& row) { return row.value == t; });
    if (it != THEMES.end()) {
        sky_top = it->sky_top;
        sky_bottom = it->sky_bottom;
        moon_color = it->moon_color;
        if (!it->particle.empty())
            particle = std::string(it->particle);
    } else {
        // No theme: the look the screen chose for itself.
        sky_top = _own->sky_top;
        sky_bottom = _own->sky_bottom;
        moon_color = _own->moon_color;
        particle = _own->particle;
    }
    // Applying the theme already in use must not throw away a good picture and bake it again.
    const bool same_look = sky_top == before.sky_top && sky_bottom == before.sky_bottom &&
                           moon_color == before.moon_color && particle == before.particle;
    if (!_shown || same_look)
        return;
    // The picture in use shows the old colours: draw directly until the new one is found or baked.
    _baked_for = {};
    _baked = nullptr;
    _bake();
    redraw();
}

// Before layout has given the control a width, falls back to the interface's view, then to the
// display.
Vec2 Backdrop::view_size() const {
    if (size().x > 0)
        return size();
    if (const Gui* g = gui())
        return g->view_rect.size;
    return Display::visible_rect().size;
}

// Names everything that may differ between two static pictures. Any new setting that draw_static
// reads belongs here too, or the cache could hand out a picture with another look. The particle
// style is left out because particles are drawn live.
std::string Backdrop::bake_key() const {
    auto colour = [](const Color& c) { return fmt("%s,%s,%s,%s", c.r, c.g, c.b, c.a); };
    const Vec2 view = view_size();
    return fmt("%sx%s|%s|%d|%s|%s|%s", view.x, view.y, skyline_y, show_city, colour(sky_top), colour(sky_bottom),
               colour(moon_color));
}

double Backdrop::skyline_width(double viewport_width) {
    return std::max(viewport_width, MIN_SKYLINE_WIDTH);
}

// The stored scene supplies the generated buildings and towers; colours and skyline settings are
// read from the members at each call, so a theme change shows up here.
Backdrop::Scene Backdrop::scene() const {
    Scene s = _scene;
    s.sky_top = sky_top;
    s.sky_bottom = sky_bottom;
    s.moon_color = moon_color;
    s.skyline_y = skyline_y;
    s.show_city = show_city;
    return s;
}

// All random values come from one generator with a fixed seed, so the same width and height give
// the same scene. The order of the draws is part of the result: one more or one fewer shifts
// everything generated after it.
void Backdrop::generate(double width, double height, std::vector<Building>& buildings, std::vector<FarTower>& towers,
                        std::vector<Particle>& particles) {
    Rng rng(SEED);
    buildings.clear();
    // Starts left of the screen and runs past the right edge so that no bare strip shows. Each
    // step is at least 40 - 8 = 32, so the loop ends; neighbours may overlap by 8 or stand up to
    // 14 apart.
    for (double x = -20; x < width + 40;) {
        Building b;
        b.x = x;
        b.w = rng.randf_range(40, 110);
        b.h = rng.randf_range(90, 330);
        b.broken = rng.randf() < 0.45;
        b.spire = rng.randf() < 0.2;
        const int64_t windows = rng.randi_range(0, 6);
        for (int64_t i = 0; i < windows; ++i) {
            // Measured from the building's top left corner. The margins keep the 5 by 7 window
            // that _draw_live paints inside the box, even at the smallest width, where wx ranges
            // from 6 to 28.
            const double wx = rng.randf_range(6, b.w - 12);
            const double wy = rng.randf_range(14, b.h - 20);
            b.windows.push_back({wx, wy});
        }
        // Drawn for unbroken buildings as well, though only broken ones use it.
        b.cut = rng.randf_range(0.2, 0.8);
        x += b.w + rng.randf_range(-8, 14);
        buildings.push_back(std::move(b));
    }
    towers.clear();
    for (double x = -10; x < width + 40;) {
        FarTower t;
        t.x = x;
        t.w = rng.randf_range(30, 70);
        t.h = rng.randf_range(160, 420);
        x += t.w + rng.randf_range(-4, 6);
        towers.push_back(t);
    }
    particles.clear();
    for (int i = 0; i < PARTICLES; ++i) {
        Particle p;
        p.pos.x = rng.randf_range(0, width);
        p.pos.y = rng.randf_range(0, height);
        p.speed = rng.randf_range(15, 45);
        p.size = rng.randf_range(1.5, 3.5);
        p.phase = rng.randf_range(0, TAU);
        particles.push_back(p);
    }
}

void Backdrop::draw_static(Canvas& c, const Scene& s, Vec2 view) {
    const double band = view.y / SKY_BANDS;
    for (int i = 0; i < SKY_BANDS; ++i) {
        const double t = std::pow(static_cast<double>(i) / SKY_BANDS, SKY_CURVE);
        // The extra pixel of height makes each stripe overlap the next, hiding seams where band is
        // not a whole number.
        c.draw_rect(Rect2(0, band * i, view.x, band + 1), s.sky_top.lerp(s.sky_bottom, t));
    }
    draw_moon(c, Vec2(view.x - MOON_FROM_TOP_RIGHT.x, MOON_FROM_TOP_RIGHT.y), MOON_RADIUS, s);
    if (s.show_city)
        draw_city(c, s, view);
}

std::unique_ptr<Node> Backdrop::static_layer(const Scene& scene, Vec2 view) {
    return std::make_unique<StaticLayer>(scene, view);
}

void Backdrop::update(double dt) {
    // Shown at its first frame rather than on entering the tree: a creator that adds it first and sets its colours
    // next has them overridden by the player's theme all the same.
    if (!_shown)
        _show();
    // Waits for a frame other than the one of the request, so several resizes within one frame
    // lead to a single bake at the last size. Without a tree the request stays pending.
    if (_bake_wanted && tree() && tree()->frame_count() != _bake_frame) {
        _bake_wanted = false;
        _bake();
    }
    const Vec2 view = view_size();
    _clock += dt;
    _step_particles(dt, view);
    _step_lightning(dt);
    ++_frames;
    // Redraws every second frame while calm, which saves work; the fast fade of a flash gets every
    // frame.
    if (_flash > 0 || _frames % 2 == 0)
        redraw();
}

// The redraw need not wait for the bake: the old picture no longer fits the new size, so draw
// paints the layer directly meanwhile.
void Backdrop::size_changed() {
    _request_bake();
    redraw();
}

void Backdrop::_show() {
    _shown = true;
    _keep_own_look();
    // The theme lives in the profile; without one (tools, tests) the creator's colours stay.
    if (use_theme && Profile::get())
        apply_theme(LiveOps::equipped_value("theme"));
    const Gui* g = gui();
    const double viewport = g ? g->view_rect.size.x : Display::visible_rect().size.x;
    generate(skyline_width(viewport), view_size().y, _scene.buildings, _scene.towers, _particles);
    _request_bake();
    redraw();
}

void Backdrop::_step_particles(double dt, Vec2 view) {
    // Any style other than these two rises like embers, matching the final branch of _draw_live.
    const bool rising = particle != "snow" && particle != "petal";
    const double sway = particle == "petal" ? 26 : 14;
    for (Particle& p : _particles) {
        if (rising) {
            p.pos.y -= p.speed * dt;
            // The speed follows a sine, so the particle swings about 12 / 0.8 = 15 pixels to
            // either side and does not drift away; only y needs wrapping. The 10 pixel margin
            // hides the jump.
            p.pos.x += 12 * std::sin(0.8 * _clock + p.phase) * dt;
            if (p.pos.y < -10)
                p.pos.y = view.y + 10;
        } else {
            p.pos.y += 0.9 * p.speed * dt;
            p.pos.x += sway * std::sin(1.1 * _clock + p.phase) * dt;
            if (p.pos.y > view.y + 10)
                p.pos.y = -10;
        }
    }
}

// A strike comes every 2.5 to 6 seconds, and a little under half of them get one second flash once
// the first has faded below RESTRIKE_BELOW. The else keeps both from happening in one step.
void Backdrop::_step_lightning(double dt) {
    _next_strike -= dt;
    if (_next_strike <= 0) {
        _strike();
        Rng& rng = Rng::global();
        _next_strike = rng.randf_range(2.5, 6);
        _restrikes = rng.randf() < 0.45 ? 1 : 0;
    } else if (_restrikes > 0 && _flash < RESTRIKE_BELOW) {
        --_restrikes;
        _strike();
    }
    // At 1.4 per second even the brightest flash, 0.6, is gone in about 0.43 seconds, well before
    // the next timed strike.
    _flash = std::max(0.0, _flash - 1.4 * dt);
}

// Replaces the bolts and restarts the flash, but leaves the timer and the restrike count to
// _step_lightning, which calls it for both kinds of strike.
void Backdrop::_strike() {
    Rng& rng = Rng::global();
    const Vec2 view = view_size();
    _flash = rng.randf_range(0.45, 0.6);
    _bolts.clear();
    const double ground = view.y * skyline_y - rng.randf_range(0, 60);

    Bolt main;
    main.width = 3;
    Vec2 p{rng.randf_range(60, view.x - 60), -10};
    // Each step goes down by at least 26, so the loop ends. The point that would pass the ground
    // is dropped, and the last one is set exactly on it.
    while (p.y < ground) {
        main.points.push_back(p);
        p += Vec2(rng.randf_range(-38, 38), rng.randf_range(26, 60));
    }
    main.points.push_back({p.x, ground});

    const int64_t branches = rng.randi_range(1, 3);
    // Keeps branches off the top point and the last few: with 12 points they start at index 1 to
    // 9. For a very short bolt the min below holds the index inside the list.
    const int64_t last_start = std::max<int64_t>(1, static_cast<int64_t>(main.points.size()) - 3);
    for (int64_t i = 0; i < branches; ++i) {
        Bolt branch;
        branch.width = 1.6;
        Vec2 q = main.points[static_cast<size_t>(
            std::min<int64_t>(rng.randi_range(1, last_start), static_cast<int64_t>(main.points.size()) - 1))];
        // Chosen once per branch, so it keeps leaning the same way instead of zigzagging.
        const double side = rng.randf() < 0.5 ? -1 : 1;
        branch.points.push_back(q);
        const int64_t steps = rng.randi_range(2, 5);
        for (int64_t k = 0; k < steps; ++k) {
            q += Vec2(side * rng.randf_range(14, 40), rng.randf_range(16, 42));
            branch.points.push_back(q);
        }
        _bolts.push_back(std::move(branch));
    }
    // Moved only now because the branches read their starting points from it; at the front, it is
    // drawn beneath them.
    _bolts.insert(_bolts.begin(), std::move(main));
}

void Backdrop::_request_bake() {
    _bake_wanted = true;
    _bake_frame = tree() ? tree()->frame_count() : 0;
}

// Gets the static picture for the present size and look, from the cache if possible, otherwise by
// a bake whose result arrives through done.
void Backdrop::_bake() {
    BakeCache* cache = BakeCache::get();
    const Vec2 view = view_size();
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones.
    if (!(cache ? cache->can_bake() : Baker::can_bake()) || !(view.x > 0) || view == _baked_for)
        return;
    // Recorded before the result arrives, so another request for the same size does not start a
    // second bake meanwhile.
    _baked_for = view;
    const std::string key = bake_key();
    if (cache)
        if (std::shared_ptr<Texture> shared = cache->find(key)) {
            _use_baked(std::move(shared), view);
            return;
        }
    // The callback may outlive the backdrop, so it holds a handle and checks it instead of
    // capturing this. The picture is stored in the cache before that check, where another backdrop
    // can still use it.
    Handle<Backdrop> self(this);
    auto done = [self, key, view](std::shared_ptr<Texture> picture) {
        if (!picture)
            return;
        if (BakeCache* c = BakeCache::get())
            c->store(key, picture);
        Backdrop* b = self.get();
        // A resize or a theme meanwhile asked for another picture.
        if (b && b->view_size() == view && b->bake_key() == key)
            b->_use_baked(std::move(picture), view);
    };
    const Rect2 rect(Vec2(), view);
    if (cache)
        cache->bake(static_layer(scene(), view), rect, cache->render_scale(), std::move(done));
    else
        Baker::bake(*this, static_layer(scene(), view), rect, Baker::render_scale(), false, std::move(done));
}

// The size is kept with the picture because draw compares the two.
void Backdrop::_use_baked(std::shared_ptr<Texture> picture, Vec2 view) {
    _baked = std::move(picture);
    _baked_view = view;
    redraw();
}

void Backdrop::draw(Canvas& canvas) {
    // Covers a draw that comes before the first update.
    if (!_shown)
        _show();
    const Vec2 view = view_size();
    // Only an exact match in size will do, so a picture is not stretched after a resize.
    if (_baked && _baked_view == view)
        canvas.draw_texture_rect(_baked, Rect2(Vec2(), view));
    else
        draw_static(canvas, scene(), view);
    _draw_live(canvas, view);
}

void Backdrop::_draw_live(Canvas& c, Vec2 view) const {
    if (_flash > 0) {
        c.draw_rect(Rect2(Vec2(), view), WASH.with_alpha(0.28 * _flash));
        if (_flash > 0.2) {
            // The bolts vanish at a flash of 0.2 while the pale wash lingers. A flash of 0.45
            // gives about 0.71 here, and from 0.55 up they are at full strength.
            const double a = std::clamp((_flash - 0.2) / 0.35, 0.0, 1.0);
            LineStyle style(LineJoint::Round);
            for (const Bolt& bolt : _bolts) {
                // The glow is four times as wide as the core and goes beneath it: 12 against 3 for
                // the main bolt.
                c.draw_polyline(bolt.points, BOLT_GLOW.with_alpha(0.25 * a), 4 * bolt.width, true, style);
                c.draw_polyline(bolt.points, BOLT.with_alpha(0.95 * a), bolt.width, true, style);
            }
        }
    }
    if (show_city) {
        const double ground = view.y * skyline_y;
        for (const Building& b : _scene.buildings)
            for (Vec2 w : b.windows) {
                // The window's own offset serves as its phase, so the lights do not pulse
                // together; opacity moves between 0.25 and 0.6.
                const double f = 0.5 + 0.5 * std::sin(2 * _clock + w.x);
                c.draw_rect(Rect2(b.x + w.x, ground - b.h + w.y, 5, 7), WINDOW.with_alpha(0.25 + 0.35 * f));
            }
    }
    if (particle == "snow") {
        for (const Particle& p : _particles)
            c.draw_circle(p.pos, 0.8 * p.size, WHITE.with_alpha(0.75), true, 1, true);
    } else if (particle == "petal") {
        // One buffer is refilled for every petal: a ten-sided ellipse, 0.55 as high as it is wide,
        // turned with the clock.
        std::vector<Vec2> petal(10);
        for (const Particle& p : _particles) {
            const double turn = 1.5 * _clock + p.phase;
            const double r = 1.3 * p.size;
            for (size_t k = 0; k < petal.size(); ++k) {
                const double a = TAU * static_cast<double>(k) / static_cast<double>(petal.size());
                petal[k] = p.pos + Vec2(std::cos(a) * r, std::sin(a) * r * 0.55).rotated(turn);
            }
            c.draw_polygon(petal, PETAL, true);
        }
    } else {
        for (const Particle& p : _particles) {
            const double h = 1.8 * p.size;
            // Opacity swings between 0 and 0.8, so each ember fades out completely and returns at
            // its own phase.
            glow(c, p.pos, {h, h}, EMBER.with_alpha(0.4 + 0.4 * std::sin(3 * _clock + p.phase)));
        }
    }
}
