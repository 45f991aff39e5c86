/*
 * Paints an animated night scene around a title control: a citadel with sky, fog and foreground,
 * or in art mode just mist, bats, embers and flashes, both ending in a crest with torches. The
 * scene is one ordered list of still and moving pieces, which a pen groups into runs, and each run
 * gets its own child node. The update step advances the shared clock, builds the runs once there
 * is a title, and redraws moving runs every second frame but still ones only when their inputs
 * change. Without runs, the control draws the whole list itself. Positions follow the title's
 * rectangle, so nothing is drawn without a title.
 */
#include "ui/citadel_scenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "art/art.h"
#include "engine/core/rng.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "ui/fantasy_button.h"

namespace {

// The kind picks the outline and roof in _draw_tower and the pennant in _draw_tower_lights, so a
// new kind has to be considered in both.
enum TowerKind { BROKEN, SPIRE, CRENEL, KEEP };

// The citadel's towers left to right: base offset from the citadel's base point, width, height, kind.
struct TowerPlan {
    double dx, w, h;
    TowerKind kind;
};
// The order matters beyond the drawing: _draw_citadel splits this list at the keep, which a
// static_assert there expects at index 3.
constexpr std::array<TowerPlan, 7> TOWERS = {{
    {-165, 38, 128, BROKEN},
    {-112, 30, 175, SPIRE},
    {-52, 44, 150, CRENEL},
    {0, 64, 205, KEEP},
    {58, 34, 190, SPIRE},
    {112, 46, 135, CRENEL},
    {165, 30, 105, SPIRE},
}};

// The cliff under the citadel, from its base point.
constexpr std::array<Vec2, 15> CLIFF = {{{-470, 200},
                                         {-390, 36},
                                         {-310, 2},
                                         {-262, -28},
                                         {-228, -58},
                                         {-200, -68},
                                         {-60, -72},
                                         {90, -68},
                                         {205, -66},
                                         {232, -52},
                                         {268, -28},
                                         {306, -34},
                                         {356, 4},
                                         {410, 22},
                                         {510, 200}}};

// Ridges far to near: base offset above the citadel's base line, peak opacity, height variation, colour.
struct RidgePlan {
    double base, peak, variation;
    Color color;
};
// Entry i is drawn with RIDGE_SEEDS[i], so a ridge added here needs a seed there too.
constexpr std::array<RidgePlan, 3> RIDGES = {{
    {-190, 0.55, 150, {0.16, 0.08, 0.14}},
    {-130, 0.7, 110, {0.11, 0.055, 0.1}},
    {-70, 0.85, 80, {0.075, 0.04, 0.075}},
}};

// The far castle's towers: offset of the centre from the castle's point, width, height.
constexpr std::array<std::array<double, 3>, 4> FAR_TOWERS = {
    {{-40, 22, 70}, {-12, 26, 105}, {20, 20, 80}, {48, 24, 58}}};

// A dead tree's branches: place along the trunk, angle from straight up, length as a fraction of the height.
constexpr std::array<std::array<double, 3>, 5> BRANCHES = {
    {{0.45, -0.9, 0.5}, {0.6, 0.8, 0.45}, {0.8, -0.5, 0.35}, {0.9, 1.1, 0.3}, {0.7, -1.4, 0.3}}};

// Where a colour has a fourth number, it is the opacity the piece is painted with as it stands;
// pulsing pieces get theirs from with_alpha at each draw.
const Color STAR{0.9, 0.85, 0.95};
const Color STAR_CROSS{1, 0.95, 1};
const Color FAR_CASTLE{0.1, 0.05, 0.1, 0.8};
const Color LIT{1.0, 0.5, 0.15};
const Color CLOUD{0.02, 0.01, 0.03, 0.55};
const Color CITADEL_GLOW{0.55, 0.08, 0.1, 0.32};
const Color CITADEL_RIDGE{0.09, 0.04, 0.08};
const Color COURSE{0.07, 0.04, 0.07};
const Color PENNANT{0.32, 0.03, 0.06};
const Color FLAG{0.3, 0.02, 0.05};
const Color ROSE_GLOW{0.9, 0.15, 0.1};
const Color ROSE{0.5, 0.06, 0.05};
const Color WINDOW_GLOW{1.0, 0.4, 0.1};
const Color SLIT{1.0, 0.5, 0.15};
const Color SLIT_HOT{1.0, 0.75, 0.35};
const Color GATE{0.01, 0.005, 0.01};
const Color GATE_FIRE{1.0, 0.35, 0.08};
const Color TORCH_GLOW{1.0, 0.45, 0.1};
const Color TORCH_FLAME{1.0, 0.7, 0.25};
const Color ARROW_SLIT{1.0, 0.45, 0.12};
const Color BAT{0.02, 0.01, 0.03, 0.9};
const Color FOG{0.55, 0.35, 0.5, 0.09};
const Color GROUND_FOG{0.4, 0.2, 0.3, 0.08};
const Color CLIFF_DARK{0.015, 0.008, 0.02};
const Color RAVEN{0.01, 0.005, 0.015};
const Color GRAVE{0.02, 0.012, 0.025};
const Color CREST_GLOW{0.9, 0.15, 0.1};
const Color SHIELD{0.12, 0.03, 0.05, 0.55};
const Color BLADE{0.55, 0.5, 0.55, 0.28};
const Color POLE{0.18, 0.12, 0.1};
const Color BRACKET{0.25, 0.18, 0.12};
const Color SPARK{1.0, 0.6, 0.2};
const Color DIVIDER_RED{0.9, 0.2, 0.15};
const Color MIST{0.55, 0.4, 0.55, 0.07};
const Color EMBER{1.0, 0.55, 0.25};
const Color FLASH{0.7, 0.72, 1.0};
const Color POOL{0.02, 0.005, 0.01, 0.62};
// The flames and their scales are read with the same index, largest and darkest first, so that the
// small bright tongue ends up on top.
const Color FLAMES[3] = {{0.9, 0.2, 0.05}, {1.0, 0.55, 0.12}, {1.0, 0.9, 0.5}};
constexpr double FLAME_SCALES[3] = {1.0, 0.72, 0.42};

// The non-negative remainder of x over n.
double wrap(double x, double n) {
    // Flooring keeps the result non-negative for leftward motion too: wrap(-30, 100) is -30 + 100
    // = 70, where std::fmod would give -30. A span of zero or less gives 0 instead of dividing by
    // it.
    return n > 0 ? x - n * std::floor(x / n) : 0;
}

double clamp01(double x) {
    return std::clamp(x, 0.0, 1.0);
}

void glow_rect(Canvas& c, const Rect2& r, const Color& color) {
    c.draw_texture_rect(Art::glow_texture(), r, color);
}

void glow_centred(Canvas& c, Vec2 centre, Vec2 size, const Color& color) {
    glow_rect(c, Rect2(centre - size / 2, size), color);
}

// A filled outline whose points fade by their height: opacity(y) times the colour's alpha.
void faded_outline(Canvas& c, const std::vector<Vec2>& points, const Color& color,
                   const std::function<double(double)>& opacity) {
    // The opacity is evaluated at the corners alone and the fill blends between them, so a long
    // side fades evenly however the function bends in the middle.
    std::vector<Color> colors;
    colors.reserve(points.size());
    for (Vec2 p : points)
        colors.push_back(color.with_alpha(color.a * opacity(p.y)));
    c.draw_polygon(points, colors, {}, nullptr, true);
}

// A hill line from x = −20 until W + 40 in random steps, each point's height drawn before its step, closed down to
// bottom at both ends.
std::vector<Vec2> hill(uint64_t seed, double w, double step_lo, double step_hi, double bottom,
                       const std::function<double(double x, Rng& rng)>& height) {
    // A generator of its own makes the line depend on the seed and not on earlier draws. A wider
    // view takes the same numbers first and then more, so the hills it already had keep their
    // shape.
    Rng rng(seed);
    std::vector<Vec2> points{{-20, bottom}};
    for (double x = -20; x < w + 40;) {
        points.push_back({x, height(x, rng)});
        x += rng.randf_range(step_lo, step_hi);
    }
    points.push_back({w + 40, bottom});
    return points;
}

void rim_light(Canvas& c, const std::vector<Vec2>& points, double strength) {
    const Color rim = CitadelScenery::RIM;
    c.draw_polyline(points, rim.with_alpha(0.4 * strength), 1.5, true, LineStyle(LineJoint::Round));
}

// The lean shifts the top by 0.15 of the height and its sign mirrors the branches. For a height of
// 190 and lean 1 the first branch leaves the trunk 0.45 of the way up with a length of 95: a limb
// of 57, then twigs of 47.5 and 28.5 from its end.
void dead_tree(Canvas& c, Vec2 root, double h, double lean, const Color& color) {
    const Vec2 top = root + Vec2(0.15 * h * lean, -h);
    c.draw_line(root, top, color, 4, true);
    for (const auto& [along, angle, fraction] : BRANCHES) {
        const Vec2 start = root.lerp(top, along);
        const double a = -PI / 2 + angle * lean;
        const double length = fraction * h;
        const Vec2 end = start + Vec2::from_angle(a) * (0.6 * length);
        c.draw_line(start, end, color, 2.2, true);
        c.draw_line(end, end + Vec2::from_angle(a + 0.4 * lean) * (0.5 * length), color, 1.3, true);
        c.draw_line(end, end + Vec2::from_angle(a - 0.6) * (0.3 * length), color, 1, true);
    }
}

Image vignette_image() {
    constexpr int SIDE = 256;
    const Vec2 from{0.5, 0.45};
    // The ramp ends at this distance, about 0.78, a little beyond the farthest corner. The bottom
    // corners lie at about 0.955 of it, so they reach an opacity near 0.77 and not the full 0.85,
    // while everything within 0.55 of it stays clear.
    const double reach = from.distance_to({1.05, 1.0});
    Gradient ramp({{0.0, {0, 0, 0, 0}}, {0.55, {0, 0, 0, 0}}, {1.0, {0, 0, 0, 0.85}}});
    Image image(SIDE, SIDE);
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x)
            image.set_pixel(x, y, ramp.sample(Vec2((x + 0.5) / SIDE, (y + 0.5) / SIDE).distance_to(from) / reach));
    return image;
}

} // namespace

CitadelScenery::CitadelScenery() : Control("CitadelScenery") {
    mouse_filter = MouseFilter::Ignore;
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

CitadelScenery::~CitadelScenery() = default;

std::shared_ptr<Texture> CitadelScenery::vignette() {
    // The function that paints the picture is handed over together with the name it is asked for
    // by.
    return Art::picture("citadel_vignette", vignette_image);
}

Rect2 CitadelScenery::title_rect() const {
    const Control* t = title.get();
    if (!t)
        return {};
    const Rect2 g = t->global_rect();
    // Both corners are converted because the title may sit under other transforms than this
    // control. A mirrored one would swap them, so the smaller coordinates become the position and
    // the sizes are taken as absolute values.
    const Vec2 a = to_local(g.position), b = to_local(g.end());
    return Rect2(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

Vec2 CitadelScenery::torch_position(const Rect2& title, double w, double side) {
    const Vec2 c = title.center();
    // The side is -1 for the left torch and 1 for the right, each 10 pixels beyond the title's
    // edge. The inner max below keeps the upper limit from falling under the lower one on a very
    // narrow view, which std::clamp does not allow.
    const double x = c.x + side * (title.size.x / 2 + 10);
    // On a narrow view a title wider than the view would put the torches outside it.
    return {std::clamp(x, TORCH_MARGIN, std::max(TORCH_MARGIN, w - TORCH_MARGIN)), c.y + 10};
}

// Fills the three lists by appending, so it must run once; update and draw both check _generated
// before calling it, whichever comes first.
void CitadelScenery::_generate() {
    _generated = true;
    // Every value takes the next number of one fixed sequence. Inserting, removing or reordering a
    // draw, or changing a count, therefore changes everything generated after it.
    Rng rng(SEED);
    for (int i = 0; i < EMBERS; ++i) {
        Ember e;
        e.at.x = rng.randf_range(0, 1);
        e.at.y = rng.randf_range(0, 1);
        e.speed = rng.randf_range(14, 40);
        e.size = rng.randf_range(1.4, 3.2);
        e.phase = rng.randf_range(0, TAU);
        _embers.push_back(e);
    }
    for (int i = 0; i < STARS; ++i) {
        Star s;
        s.at.x = rng.randf_range(0, 1);
        // Places are fractions of the view, so they survive a resize; the halving keeps the stars
        // in the upper half.
        s.at.y = rng.randf_range(0, 1) * 0.5;
        s.radius = rng.randf_range(0.6, 1.8);
        s.phase = rng.randf_range(0, TAU);
        s.twinkle = rng.randf_range(0.8, 2.6);
        _stars.push_back(s);
    }
    for (int i = 0; i < BATS; ++i) {
        Bat b;
        b.speed = rng.randf_range(28, 55);
        b.height = rng.randf_range(0.12, 0.3);
        b.phase = rng.randf_range(0, 400);
        b.size = rng.randf_range(4, 7);
        b.wobble = rng.randf_range(0, TAU);
        _bats.push_back(b);
    }
}

// Hands the scene's pieces, in their order, to the run each falls in: consecutive pieces of one kind (still or
// moving) make one run. Only the pieces of the wanted run are drawn (all of them for ALL, none for NONE); the
// runs are counted either way.
class CitadelScenery::Pen {
public:
    static constexpr int ALL = -1;
    static constexpr int NONE = -2;

    // A null canvas together with NONE makes a counting pass: the kinds are recorded and no piece
    // is called.
    Pen(Canvas* canvas, int wanted) : _canvas(canvas), _wanted(wanted) {}

    // A still piece must not read _clock or _flash: its run is redrawn only when the still key
    // changes, so anything animated in it would freeze.
    template <typename Fn> void still(Fn&& fn) { _piece(false, fn); }
    template <typename Fn> void moving(Fn&& fn) { _piece(true, fn); }
    const std::vector<bool>& kinds() const { return _kinds; }

private:
    template <typename Fn> void _piece(bool moving, Fn& fn) {
        // A new run starts only when the kind changes. The calls still, still, moving, still give
        // the kinds still, moving, still, and their pieces fall in runs 0, 0, 1 and 2.
        if (_kinds.empty() || _kinds.back() != moving)
            _kinds.push_back(moving);
        const int run = static_cast<int>(_kinds.size()) - 1;
        if (_canvas && (_wanted == ALL || _wanted == run)) {
            fn(*_canvas);
            // A piece may leave a transform behind, as those of the citadel do, and the next piece
            // must start without it.
            _canvas->reset_transform();
        }
    }

    Canvas* _canvas;
    int _wanted;
    std::vector<bool> _kinds;
};

std::vector<bool> CitadelScenery::run_kinds() const {
    return _run_kinds;
}

CitadelScenery::StillKey CitadelScenery::_still_key() const {
    // Collects what the still pieces depend on: the view, the title's place, the divider's height
    // and the moon colour, which tints the haze. A still piece that comes to read something else
    // needs it added here, or it keeps showing the old value.
    StillKey k;
    k.view = size();
    k.title = title_rect();
    if (const Control* under = divider_under.get()) {
        const Rect2 g = under->global_rect();
        k.divider_y = std::max(to_local(g.position).y, to_local(g.end()).y);
    }
    k.moon = moon_color;
    return k;
}

// Rebuilds the child nodes that share out the scene. A counting pass finds the kinds first, then
// one node is added per run in the same order, so that later runs lie over earlier ones. The full
// scene gives 19 alternating runs and art mode 5, both starting and ending with a moving one.
void CitadelScenery::_make_runs() {
    for (Handle<Visual>& h : _runs)
        if (Visual* v = h.get())
            v->free_later();
    _runs.clear();
    Pen counter(nullptr, Pen::NONE);
    _draw_scene(counter);
    _run_kinds = counter.kinds();
    _runs_art = art_mode;
    for (size_t i = 0; i < _run_kinds.size(); ++i) {
        auto* run = add<Visual>(_run_kinds[i] ? "MovingRun" : "StillRun");
        const int index = static_cast<int>(i);
        // Each node walks the entire scene with a pen that lets just its own run through. The
        // index fits only while the pieces come in the order they were counted in, so a piece must
        // not be skipped depending on time or state.
        run->on_draw = [this, index](Canvas& c) {
            Pen pen(&c, index);
            _draw_scene(pen);
        };
        _runs.emplace_back(run);
    }
    _drawn_for = _still_key();
    // The control may have painted the whole scene itself before; now that there are runs its own
    // draw returns early, and this redraw clears that picture.
    redraw();
}

void CitadelScenery::update(double dt) {
    if (!_generated)
        _generate();
    _clock += dt;
    if (art_mode) {
        // The countdown to the next flash runs in art mode alone and uses the shared generator, so
        // flashes differ between sessions. A flash of 0.8 fades at 1.6 per second and is gone
        // after half a second.
        _next_flash -= dt;
        if (_next_flash <= 0) {
            Rng& rng = Rng::global();
            _flash = rng.randf_range(0.5, 0.8);
            _next_flash = rng.randf_range(7, 14);
        }
        _flash = std::max(0.0, _flash - 1.6 * dt);
    }
    // Run indexes hold for one mode only, so a change of art_mode rebuilds them here before any
    // run is asked to redraw.
    if (tree() && title.get() && (_runs.empty() || _runs_art != art_mode))
        _make_runs();
    // Every second frame, on screen or not: the menu's scene is always on screen.
    if (++_frames % 2 != 0)
        return;
    if (_runs.empty()) {
        redraw();
        return;
    }
    // Polling the key catches a title that was moved or resized by layout without telling this
    // control. The clock above advances every frame, so drawing on every second one does not slow
    // the motion.
    const StillKey key = _still_key();
    const bool still_moved = !(key == _drawn_for);
    _drawn_for = key;
    for (size_t i = 0; i < _runs.size(); ++i)
        if (Visual* run = _runs[i].get(); run && (_run_kinds[i] || still_moved))
            run->redraw();
}

void CitadelScenery::draw(Canvas& c) {
    // With runs in place the children paint everything, and drawing here as well would double the
    // translucent parts.
    if (!title.get() || !_runs.empty())
        return;
    if (!_generated)
        _generate();
    Pen pen(&c, Pen::ALL);
    _draw_scene(pen);
}

void CitadelScenery::_draw_scene(Pen& p) const {
    if (!title.get())
        return;
    const Vec2 view = size();
    const Rect2 t = title_rect();
    if (art_mode)
        _draw_art(p, view, t);
    else
        _draw_full(p, view, t);
}

// Pieces that touch no common pixel draw the same in either order: a few moving ones are drawn after still ones
// that followed them (a pennant after its tower's spikes, the windows of a tower after its neighbours' stone, the
// divider before the torches' flames), so that fewer runs are needed.
void CitadelScenery::_draw_full(Pen& p, Vec2 view, const Rect2& title) const {
    // The citadel hangs on the title: its base line is 20 pixels below the title's top edge, 40
    // pixels left of the middle of the view.
    const double base = title.position.y + 20;
    const Vec2 b{view.x / 2 - 40, base};
    p.moving([&](Canvas& c) { _draw_stars(c, view); });
    p.still([&](Canvas& c) {
        _draw_ridges(c, view, b);
        _draw_far_castle(c, b);
    });
    p.moving([&](Canvas& c) {
        _draw_far_lights(c, b);
        _draw_moon_light(c, view);
    });
    _draw_citadel(p, view, b);
    p.still([&](Canvas& c) { _draw_haze(c, view, base); });
    p.moving([&](Canvas& c) {
        _draw_bats(c, view);
        _draw_fog(c, view, base);
    });
    p.still([&](Canvas& c) {
        _draw_foreground(c, view, b);
        // Laid over the landscape but before the crest, so that the edges darken and the shield,
        // swords and torches do not.
        c.draw_texture_rect(vignette(), Rect2(Vec2(), view), {1, 1, 1, 0.9});
    });
    _draw_crest_runs(p, view, title);
}

// Both modes end on the crest: its pulsing glow, the shield, swords, torches and divider, then the torches' flames.
void CitadelScenery::_draw_crest_runs(Pen& p, Vec2 view, const Rect2& title) const {
    p.moving([&](Canvas& c) { _draw_crest_glow(c, title); });
    p.still([&](Canvas& c) {
        _draw_crest(c, view, title);
        _draw_divider(c, view);
    });
    p.moving([&](Canvas& c) {
        _draw_flame(c, torch_position(title, view.x, -1), -1);
        _draw_flame(c, torch_position(title, view.x, 1), 1);
    });
}

void CitadelScenery::_draw_art(Pen& p, Vec2 view, const Rect2& title) const {
    const double base = title.position.y + 20;
    p.moving([&](Canvas& c) {
        for (int k = 0; k < 4; ++k) {
            // The centre travels from 300 pixels left of the view to 300 right of it and a bank
            // reaches 280 to each side, so its jump back happens out of sight. Each bank has its
            // own speed and start.
            const double x = wrap(_clock * (9 + 3 * k) + 280 * k, view.x + 600) - 300;
            glow_rect(c, Rect2(x - 280, base - 60 + 40 * k, 560, 120), MIST);
        }
        _draw_bats(c, view);
        for (const Ember& e : _embers) {
            // Embers rise and come back at the bottom. With a view 1000 high, a start at 0.5,
            // speed 20 and 30 seconds gone, 500 - 600 = -100 wraps to 920 over 1020, and the ember
            // is at 910.
            const double y = wrap(e.at.y * view.y - _clock * e.speed, view.y + 20) - 10;
            const double x = e.at.x * view.x + 16 * std::sin(0.9 * _clock + e.phase);
            const double fade = view.y > 0 ? std::clamp(1 - 0.6 * y / view.y, 0.2, 1.0) : 1;
            const double a = (0.35 + 0.35 * std::sin(2.6 * _clock + e.phase)) * fade;
            const double h = 1.8 * e.size;
            glow_centred(c, {x, y}, {2 * h, 2 * h}, EMBER.with_alpha(a));
        }
        // Painted before the dark pool and the vignette, so both of them dim the flash as well.
        if (_flash > 0)
            c.draw_rect(Rect2(Vec2(), view), FLASH.with_alpha(0.16 * _flash));
    });
    p.still([&](Canvas& c) {
        glow_centred(c, title.center(), {940, 660}, POOL);
        c.draw_texture_rect(vignette(), Rect2(Vec2(), view), {1, 1, 1, 0.8});
    });
    _draw_crest_runs(p, view, title);
}

void CitadelScenery::_draw_stars(Canvas& c, Vec2 view) const {
    const Vec2 moon{view.x - MOON_FROM_TOP_RIGHT.x, MOON_FROM_TOP_RIGHT.y};
    for (const Star& s : _stars) {
        const Vec2 p = s.at * view;
        // Stars near the moon's place are left out so that none shines through it. The moon is
        // measured from the right edge, so on a resize different stars may drop out.
        if (p.distance_to(moon) < STAR_CLEAR)
            continue;
        const double tw = 0.5 + 0.5 * std::sin(_clock * s.twinkle + s.phase);
        c.draw_circle(p, s.radius, STAR.with_alpha(0.25 + 0.5 * tw), true, 1, true);
        if (s.radius > 1.4) {
            const double reach = 2.4 * s.radius;
            const Color cross = STAR_CROSS.with_alpha(0.18 * tw);
            c.draw_line(p - Vec2(reach, 0), p + Vec2(reach, 0), cross, 1, true);
            c.draw_line(p - Vec2(0, reach), p + Vec2(0, reach), cross, 1, true);
        }
    }
}

void CitadelScenery::_draw_ridges(Canvas& c, Vec2 view, Vec2 b) const {
    for (size_t i = 0; i < RIDGES.size(); ++i) {
        const RidgePlan& r = RIDGES[i];
        const double seed = static_cast<double>(RIDGE_SEEDS[i]);
        // The seed also shifts the sine, so that the swells of the three ridges do not line up. A
        // point of the farthest ridge can rise to 370 above the base line: 190 of base, 150 of
        // variation and 30 of swell.
        std::vector<Vec2> points = hill(RIDGE_SEEDS[i], view.x, 26, 64, b.y + 140, [&](double x, Rng& rng) {
            return b.y + r.base - rng.randf_range(0, r.variation) - 30 * std::sin(0.012 * x + seed);
        });
        faded_outline(c, points, r.color, [&](double y) { return r.peak * clamp01(1 - (y - (b.y - 280)) / 400); });
    }
}

void CitadelScenery::_draw_far_castle(Canvas& c, Vec2 b) const {
    const Vec2 f{b.x - 300, b.y - 150};
    for (const auto& [dx, w, h] : FAR_TOWERS) {
        const double left = f.x + dx - w / 2, top = f.y - h;
        c.draw_rect(Rect2(left, top, w, h + 40), FAR_CASTLE);
        if (h > 90) {
            c.draw_polygon({{left - 0.1 * w, top}, {left + w / 2, top - 38}, {left + 1.1 * w, top}}, FAR_CASTLE, true);
        } else {
            // The merlons start at 0, 0.38 and 0.76 of the width and are 0.24 wide, so the last
            // one ends flush with the tower's right edge.
            for (int k = 0; k < 3; ++k)
                c.draw_rect(Rect2(left + 0.38 * w * k, top - 7, 0.24 * w, 8), FAR_CASTLE);
        }
    }
    c.draw_rect(Rect2(f.x - 52, f.y - 8, 120, 52), FAR_CASTLE);
}

void CitadelScenery::_draw_far_lights(Canvas& c, Vec2 b) const {
    const Vec2 f{b.x - 300, b.y - 150};
    const double g = 0.5 + 0.5 * std::sin(2.2 * _clock);
    // The lights sit on the second and third far towers and pulse in opposition. Their offsets are
    // written out here, so moving a tower in FAR_TOWERS leaves its light behind.
    c.draw_circle(f + Vec2(-12, -62), 1.6, LIT.with_alpha(0.4 + 0.4 * g), true, 1, true);
    c.draw_circle(f + Vec2(20, -44), 1.4, LIT.with_alpha(0.3 + 0.4 * (1 - g)), true, 1, true);
}

void CitadelScenery::_draw_moon_light(Canvas& c, Vec2 view) const {
    const Vec2 m{view.x - MOON_FROM_TOP_RIGHT.x, MOON_FROM_TOP_RIGHT.y};
    const Color halo = moon_color.lightened(0.15);
    const double br = 0.85 + 0.15 * std::sin(0.7 * _clock);
    // Only light is painted here, no disc: a breathing halo, then shafts and clouds.
    glow_centred(c, m, {660, 660}, halo.with_alpha(0.16 * br));
    for (int k = 0; k < 3; ++k) {
        // With y pointing down, 2.15 radians aims down and to the left, and each further shaft
        // turns a bit more to the left. A shaft widens from 28 pixels at the moon to 160, 204 or
        // 248 at its end, where its colour has faded out; the colours follow the order of the
        // corners.
        const double a = 2.15 + 0.17 * k + 0.02 * std::sin(0.25 * _clock + k);
        const Vec2 d = Vec2::from_angle(a), n{-d.y, d.x};
        const Vec2 end = m + d * (640 + 60 * k);
        const double half = 80 + 22 * k;
        const Color near = halo.with_alpha((0.075 - 0.015 * k) * br), far = halo.with_alpha(0);
        c.draw_polygon({m + n * 14, end + n * half, end - n * half, m - n * 14}, {near, far, far, near});
    }
    for (int k = 0; k < 3; ++k) {
        const double x = wrap(_clock * (7 + 3 * k) + 310 * k, view.x + 500) - 250;
        glow_rect(c, Rect2(x - 180, m.y - 40 + 46 * k, 360, 34), CLOUD);
    }
}

void CitadelScenery::_draw_citadel(Pen& p, Vec2 view, Vec2 b) const {
    // Drawn larger than its plan about its base point.
    auto at_scale = [b](Canvas& c) { c.set_transform(b - b * CITADEL_SCALE, 0, {CITADEL_SCALE, CITADEL_SCALE}); };
    // The ground of wall and towers lies 2 to 8 units below the cliff's top edge, so the stone
    // stands in the rock without a gap.
    const double g = b.y - 64;
    const double x0 = b.x - 175, x1 = b.x + 175, wall_h = 54;
    // The keep splits the towers: the lights of those left of it go before its stone, which covers some of them.
    constexpr size_t KEEP_AT = 3;
    static_assert(TOWERS[KEEP_AT].kind == KEEP);
    auto stone = [&](Canvas& c, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            _draw_tower(c, b.x + TOWERS[i].dx, g, TOWERS[i].w, TOWERS[i].h, TOWERS[i].kind);
    };
    auto lights = [&](Canvas& c, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            _draw_tower_lights(c, b.x + TOWERS[i].dx, g, TOWERS[i].w, TOWERS[i].h, TOWERS[i].kind);
    };
    const TowerPlan& keep = TOWERS[KEEP_AT];

    // The pen resets the transform after every piece, so each piece here sets the scale again. The
    // scale keeps the base point in place: at a factor of 1.5 with b.x = 300, a point at 400 would
    // land at 400 * 1.5 - 150 = 450.
    p.still([&](Canvas& c) {
        at_scale(c);
        glow_rect(c, Rect2(b + Vec2(-330, -420), {660, 460}), CITADEL_GLOW);
        std::vector<Vec2> ridge = hill(CITADEL_RIDGE_SEED, view.x, 30, 70, b.y + 120, [&](double x, Rng& rng) {
            return b.y - 70 - rng.randf_range(0, 90) - 40 * std::sin(0.01 * x);
        });
        faded_outline(c, ridge, CITADEL_RIDGE,
                      [&](double y) { return 0.75 * clamp01(1 - (y - (b.y - 120)) / 240); });
        std::vector<Vec2> cliff;
        for (Vec2 q : CLIFF)
            cliff.push_back(b + q);
        // The cliff is solid down to 20 below the base line and fully faded at 200, the height of
        // its two lowest points, so it shows no hard lower edge.
        faded_outline(c, cliff, STONE, [&](double y) { return clamp01(1 - (y - (b.y - 20)) / 220); });
        // Picks the right-hand slope, points 8 to 13 of CLIFF, which faces the moon. Adding or
        // removing points before them shifts the lit stretch.
        rim_light(c, std::vector<Vec2>(cliff.begin() + 8, cliff.begin() + 14), 0.6);
        _draw_wall(c, x0, x1, g, wall_h);
    });
    p.moving([&](Canvas& c) {
        at_scale(c);
        _draw_wall_lights(c, x0, x1, g, wall_h);
    });
    p.still([&](Canvas& c) {
        at_scale(c);
        const Color rim = RIM;
        c.draw_line({x0, g - wall_h}, {x1, g - wall_h}, rim.with_alpha(0.25), 1, true);
        // These towers are painted after the wall's lights and therefore stand in front of them.
        stone(c, 0, KEEP_AT);
    });
    p.moving([&](Canvas& c) {
        at_scale(c);
        lights(c, 0, KEEP_AT);
    });
    p.still([&](Canvas& c) {
        at_scale(c);
        stone(c, KEEP_AT, KEEP_AT + 1);
    });
    p.moving([&](Canvas& c) {
        at_scale(c);
        _draw_keep_banner(c, b.x + keep.dx, g - keep.h);
    });
    p.still([&](Canvas& c) {
        at_scale(c);
        // The rose covers the middle of the glow that the banner piece has just painted, so the
        // light appears to come from behind it.
        _draw_rose(c, b.x + keep.dx, g - keep.h);
        stone(c, KEEP_AT + 1, TOWERS.size());
    });
    p.moving([&](Canvas& c) {
        at_scale(c);
        lights(c, KEEP_AT, TOWERS.size());
    });
    p.still([&](Canvas& c) {
        at_scale(c);
        for (double side : {-1.0, 1.0})
            c.draw_polygon({{b.x + 32 * side, g - 120}, {b.x + 58 * side, g}, {b.x + 32 * side, g}}, STONE_MID,
                           true);
        c.draw_rect(Rect2(b.x + 30, g - 150, 30, 10), STONE);
        c.draw_arc({b.x + 45, g - 140}, 13, 0, PI, 11, STONE, 4, true);
        c.draw_rect(Rect2(b.x - 14, g - 34, 28, 34), GATE);
        // The circle's radius is half the width of the gate, which turns the top of the rectangle
        // into a round arch.
        c.draw_circle({b.x, g - 34}, 14, GATE, true, 1, true);
        dead_tree(c, {b.x - 285, b.y - 12}, 70, -1, STONE);
        dead_tree(c, {b.x + 268, b.y - 30}, 54, 1, STONE);
        dead_tree(c, {b.x + 340, b.y - 10}, 38, 1, STONE);
    });
    p.moving([&](Canvas& c) {
        at_scale(c);
        const double fire = 0.34 * (0.7 + 0.3 * std::sin(4 * _clock) * std::sin(2.7 * _clock));
        glow_rect(c, Rect2(b.x - 70, g - 70, 140, 96), GATE_FIRE.with_alpha(fire));
        for (int k = 0; k < 3; ++k) {
            const double x = wrap(_clock * (6 + 2.5 * k) + 260 * k, view.x + 500) - 250;
            glow_rect(c, Rect2(x - 220, g - 210 + 50 * k, 440, 80), CLOUD);
        }
    });
}

void CitadelScenery::_draw_wall(Canvas& c, double x0, double x1, double g, double h) const {
    const double top = g - h;
    c.draw_rect(Rect2(x0, top, x1 - x0, h + 2), STONE_MID);
    int k = 0;
    for (double x = x0; x < x1 - 8; x += 15, ++k) {
        // Three gaps make the wall look ruined: of the 23 places along its 350 units, numbers 4,
        // 11 and 18 stay empty. The others vary in height between 11, 13 and 15.
        if (k % 7 == 4)
            continue;
        const double mh = 11 + 2 * (k % 3);
        c.draw_rect(Rect2(x, top - mh, 9, mh), STONE_MID);
    }
}

void CitadelScenery::_draw_wall_lights(Canvas& c, double x0, double x1, double g, double h) const {
    const double top = g - h;
    for (double x : {x0 + 12, x1 - 14}) {
        const double q = 0.7 + 0.3 * std::sin(8 * _clock + x);
        glow_rect(c, Rect2(x - 22, top - 6, 44, 44), TORCH_GLOW.with_alpha(0.4 * q));
        c.draw_polygon({{x - 3, top + 8}, {x + 3, top + 8}, {x, top - 6 * q}}, TORCH_FLAME, true);
    }
    for (double x : {x0 + 40, x1 - 60})
        c.draw_rect(Rect2(x, g - 0.55 * h, 3, 10), ARROW_SLIT.with_alpha(0.4 + 0.3 * std::sin(3.1 * _clock + x)));
}

void CitadelScenery::_draw_tower(Canvas& c, double x, double g, double w, double h, int kind) const {
    const double x0 = x - w / 2, top = g - h;
    std::vector<Vec2> body;
    if (kind == BROKEN)
        body = {{x0, g},
                {x0 + 0.06 * w, top + 10},
                {x0 + 0.3 * w, top - 6},
                {x0 + 0.45 * w, top + 18},
                {x0 + 0.62 * w, top + 8},
                {x0 + 0.8 * w, top + 34},
                {x0 + w, top + 40},
                {x0 + w, g}};
    else
        body = {{x0, g}, {x0 + 0.06 * w, top}, {x0 + 0.94 * w, top}, {x0 + w, g}};
    c.draw_polygon(body, STONE, true);
    // The last two points of either outline must stay the right-hand edge, top and then foot,
    // since that is the side lit by the moon.
    rim_light(c, {body[body.size() - 2], body.back()}, 1);

    // A tower 128 high gets 3 courses, at 30, 70 and 110 below its top. Rounding down keeps the
    // lowest one at least 10 above the ground.
    const int courses = static_cast<int>(std::floor(h / 40));
    for (int k = 0; k < courses; ++k)
        c.draw_line({x0 + 2, top + 30 + 40 * k}, {x0 + w - 2, top + 30 + 40 * k}, COURSE, 2);

    if (kind == SPIRE) {
        // The pennant is placed by _draw_tower_lights from the same 2.2 widths and the 22 of the
        // pole, so the numbers have to change together.
        const Vec2 apex{x, top - 2.2 * w};
        c.draw_polygon({{x0 - 6, top}, apex, {x0 + w + 6, top}}, STONE, true);
        rim_light(c, {apex, {x0 + w + 6, top}}, 0.9);
        c.draw_line(apex, apex - Vec2(0, 22), STONE, 2, true);
        for (double side : {-1.0, 1.0}) {
            const double px = x + side * 0.55 * w;
            c.draw_polygon({{px - 5, top + 8}, {px, top - 18}, {px + 5, top + 8}}, STONE, true);
        }
    } else if (kind == CRENEL || kind == KEEP) {
        c.draw_rect(Rect2(x0 - 5, top - 6, w + 10, 8), STONE);
        // Steps of 11 are counted across the overhanging rim and every second one gets a merlon:
        // the keep, 64 wide, has 74 / 11 = 6 steps and so 3 merlons.
        const int positions = static_cast<int>(std::floor((w + 10) / 11));
        for (int i = 0; i < positions; i += 2)
            c.draw_rect(Rect2(x0 - 5 + 11 * i, top - 16, 8, 11), STONE);
    }
    if (kind == KEEP) {
        const Vec2 apex{x, top - 95};
        c.draw_polygon({{x0 + 6, top - 6}, apex, {x0 + w - 6, top - 6}}, STONE, true);
        rim_light(c, {apex, {x0 + w - 6, top - 6}}, 1);
        c.draw_line(apex, apex - Vec2(0, 40), STONE, 2.5, true);
    }
}

// The keep's banner on its pole and the glow behind its rose window.
void CitadelScenery::_draw_keep_banner(Canvas& c, double x, double top) const {
    // The apex and the pole's length repeat those of the keep in _draw_tower; if they differed,
    // the flag would float off its pole.
    const Vec2 apex{x, top - 95};
    const Vec2 pole_top = apex - Vec2(0, 40);
    const double v = std::sin(2.4 * _clock);
    c.draw_polygon({pole_top, apex + Vec2(26 + 3 * v, -36 + 2 * v), apex + Vec2(20, -31), apex + Vec2(30 + 4 * v, -26),
                    apex + Vec2(0, -24)},
                   FLAG, true);
    const Vec2 rose{x, top + 48};
    glow_centred(c, rose, {80, 80}, ROSE_GLOW.with_alpha(0.35 * (0.6 + 0.4 * std::sin(1.5 * _clock))));
}

void CitadelScenery::_draw_rose(Canvas& c, double x, double top) const {
    const Vec2 rose{x, top + 48};
    c.draw_circle(rose, 11, ROSE, true, 1, true);
    for (int k = 0; k < 8; ++k)
        c.draw_line(rose, rose + Vec2::from_angle(TAU * k / 8) * 11, STONE, 1.5, true);
    c.draw_circle(rose, 3, STONE, true, 1, true);
}

// A spire's pennant and the tower's lit windows.
void CitadelScenery::_draw_tower_lights(Canvas& c, double x, double g, double w, double h, int kind) const {
    const double top = g - h;
    if (kind == SPIRE) {
        const Vec2 q = Vec2(x, top - 2.2 * w) - Vec2(0, 22);
        const double v = std::sin(2.8 * _clock + 0.1 * x);
        c.draw_polygon({q, q + Vec2(13 + 2 * v, 4), q + Vec2(5, 8), q + Vec2(0, 7)}, PENNANT, true);
    }
    // One window per 55 units of height, leaving out 50: the keep with 205 gets 2 rows, a tower of
    // 128 gets 1. A tower under 50 high would get none.
    const int rows = static_cast<int>(std::floor((h - 50) / 55));
    for (int r = 0; r < rows; ++r) {
        // Picks lit windows without a generator, so the choice holds from frame to frame. At x =
        // 300 row 0 gives 2100 % 5 = 0 and is lit, row 1 gives 2113 % 5 = 3 and stays dark. Since
        // x includes the citadel's place in the view, a new width can change the pattern.
        const int lit = static_cast<int>(std::floor(std::abs(x) * 7 + 13 * r)) % 5;
        if (lit > 2)
            continue;
        const double wy = top + 70 + 55 * r;
        const double q = 0.5 + 0.5 * std::sin(_clock * (2 + r) + 0.05 * x);
        glow_rect(c, Rect2(x - 22, wy - 16, 44, 46), WINDOW_GLOW.with_alpha(0.34 * q));
        const Color slit = SLIT.lerp(SLIT_HOT, 0.4 * q).with_alpha(0.55 + 0.35 * q);
        c.draw_rect(Rect2(x - 2.5, wy, 5, 11), slit);
        c.draw_circle({x, wy}, 2.5, slit, true, 1, true);
    }
}

void CitadelScenery::_draw_haze(Canvas& c, Vec2 view, double base) const {
    const Color haze = moon_color.darkened(0.55);
    const Color clear = haze.with_alpha(0), dense = haze.with_alpha(0.5);
    const double top = base - 150, mid = base + 10, bottom = base + 200;
    c.draw_polygon({{0, top}, {view.x, top}, {view.x, mid}, {0, mid}}, {clear, clear, dense, dense});
    c.draw_polygon({{0, mid}, {view.x, mid}, {view.x, bottom}, {0, bottom}}, {dense, dense, clear, clear});
}

void CitadelScenery::_draw_bats(Canvas& c, Vec2 view) const {
    for (const Bat& bat : _bats) {
        const double x = wrap(_clock * bat.speed + bat.phase, view.x + 120) - 60;
        const double y = bat.height * view.y + 14 * std::sin(2 * _clock + bat.wobble);
        // Drives the wing tips between 1.2 sizes above the body and 0.2 below it, a little under
        // twice per second. The wobble sets each bat's phase, so they do not flap in step.
        const double flap = std::sin(12 * _clock + bat.wobble);
        const double s = bat.size;
        for (double side : {-1.0, 1.0})
            c.draw_polygon({{x, y},
                            {x + 1.9 * s * side, y - s * (0.5 + 0.7 * flap)},
                            {x + 1.3 * s * side, y + 0.15 * s},
                            {x + 0.7 * s * side, y + 0.05 * s}},
                           BAT, true);
        c.draw_circle({x, y}, 0.38 * s, BAT, true, 1, true);
    }
}

void CitadelScenery::_draw_fog(Canvas& c, Vec2 view, double base) const {
    for (int k = 0; k < 7; ++k) {
        const double x = wrap(_clock * (10 + 4 * k) + 233 * k, view.x + 600) - 300;
        glow_rect(c, Rect2(x - 260, base - 90 + 26 * (k % 3), 520, 110), FOG);
    }
    for (int k = 0; k < 5; ++k) {
        // The negated clock sends the low banks to the left, against the upper ones, and wrap
        // keeps their position in range.
        const double x = wrap(-_clock * (8 + 3 * k) + 311 * k, view.x + 600) - 300;
        glow_rect(c, Rect2(x - 300, view.y - 220 + 30 * k, 600, 160), GROUND_FOG);
    }
}

void CitadelScenery::_draw_foreground(Canvas& c, Vec2 view, Vec2 b) const {
    const double y0 = b.y + 70;
    auto fade = [y0](double y) { return clamp01(1 - (y - (y0 - 40)) / 220); };
    for (double side : {-1.0, 1.0}) {
        // Each side has its own fixed seed, so the two cliffs differ from each other and look the
        // same at every redraw.
        Rng rng(side < 0 ? LEFT_CLIFF_SEED : RIGHT_CLIFF_SEED);
        const double edge = side < 0 ? 0 : view.x;
        // Inward from the edge.
        auto in = [&](double d) { return edge - side * d; };
        std::vector<Vec2> outline{{edge, y0 + 160}, {edge, y0 - 120}};
        double d = 0;
        for (int i = 0; i < 6; ++i) {
            // Six ledges step inward by 16 to 34 pixels each and down by about 22, so a cliff
            // reaches 96 to 204 pixels into the view. The closing point below goes back to 0.9 of
            // that, which undercuts the last ledge.
            d += rng.randf_range(16, 34);
            const double y = y0 - 120 + 22 * i + rng.randf_range(-16, 12);
            outline.push_back({in(d), y});
        }
        outline.push_back({in(0.9 * d), y0 + 160});
        faded_outline(c, outline, CLIFF_DARK, fade);
    }
    dead_tree(c, {34, y0 + 40}, 190, 1, STONE);

    const Vec2 r{54, y0 - 120};
    c.draw_polygon({r, r + Vec2(12, -8), r + Vec2(26, -4), r + Vec2(18, 4), r + Vec2(-2, 6)}, RAVEN, true);
    c.draw_polygon({r + Vec2(24, -4), r + Vec2(32, -2), r + Vec2(24, 0)}, RAVEN, true);

    struct Grave {
        Vec2 foot;
        double tilt, height;
    };
    for (const Grave& g : {Grave{{view.x - 62, y0 + 52}, 0.12, 26}, Grave{{view.x - 28, y0 + 66}, -0.1, 20}}) {
        // Moves the origin to the foot of the stone, so that the slab and its round top tilt
        // together about the ground.
        c.set_transform(g.foot, g.tilt);
        c.draw_rect(Rect2(-8, -g.height, 16, g.height), GRAVE);
        c.draw_circle({0, -g.height}, 8, GRAVE, true, 1, true);
    }
    // Needed although the pen resets after the piece: the vignette follows within the same piece
    // and would otherwise be drawn tilted at the last grave.
    c.reset_transform();
}

void CitadelScenery::_draw_crest_glow(Canvas& c, const Rect2& title) const {
    // The product of two sines with unrelated speeds flickers irregularly between 0.6 and 1.0,
    // which makes the glow's opacity 0.19 to 0.32.
    const double pulse = 0.8 + 0.2 * std::sin(5 * _clock) * std::sin(3.3 * _clock);
    glow_centred(c, title.center(), {660, 340}, CREST_GLOW.with_alpha(0.32 * pulse));
}

void CitadelScenery::_draw_crest(Canvas& c, Vec2 view, const Rect2& title) const {
    const Vec2 ctr = title.center();

    // The swords cross behind the shield.
    for (double side : {-1.0, 1.0}) {
        // The blade points about 43 degrees to its side of straight up, and n lies across it.
        // Hilts are 170 below and tips 190 beyond the centre along that line, so the swords cross
        // at the title's middle.
        const Vec2 d = Vec2::from_angle(-PI / 2 + 0.75 * side), n{-d.y, d.x};
        const Vec2 hilt = ctr - d * 170, tip = ctr + d * 190;
        c.draw_polygon({hilt + n * 7, tip, hilt - n * 7}, BLADE, true);
        c.draw_line(hilt - n * 20, hilt + n * 20, FantasyButton::BRONZE.with_alpha(0.4), 6, true);
    }
    std::vector<Vec2> shield;
    for (Vec2 p : {Vec2(-110, -130), Vec2(110, -130), Vec2(110, 10), Vec2(0, 140), Vec2(-110, 10)})
        shield.push_back(ctr + p);
    c.draw_polygon(shield, SHIELD, true);
    LineStyle closed(LineJoint::Round);
    // The five corners are listed once, so the line has to be closed for the left edge to be
    // drawn.
    closed.closed = true;
    c.draw_polyline(shield, FantasyButton::BRONZE.with_alpha(0.35), 3, true, closed);

    // The holder goes in the still run and its flame in a moving one; both ask torch_position for
    // the place, which keeps them together.
    _draw_torch(c, torch_position(title, view.x, -1), -1);
    _draw_torch(c, torch_position(title, view.x, 1), 1);
}

void CitadelScenery::_draw_torch(Canvas& c, Vec2 p, double side) const {
    c.draw_line(p + Vec2(0, 40), p, POLE, 7, true);
    c.draw_line(p + Vec2(-14 * side, 46), p + Vec2(0, 30), BRACKET, 4, true);
    c.draw_polygon({p + Vec2(-10, -6), p + Vec2(10, -6), p + Vec2(6, 6), p + Vec2(-6, 6)}, FantasyButton::BRONZE_DARK,
                   true);
    glow_rect(c, Rect2(p - Vec2(70, 90), {140, 140}), TORCH_GLOW.with_alpha(0.45));
}

void CitadelScenery::_draw_flame(Canvas& c, Vec2 p, double side) const {
    // The side shifts the phase, so the two flames do not move alike. The height stays between 24
    // and 44 pixels.
    const double u = 9 * _clock + 3 * side;
    const double height = 34 + 6 * std::sin(u) + 4 * std::sin(1.7 * u);
    for (int i = 0; i < 3; ++i) {
        const double k = FLAME_SCALES[i];
        const double sway = 4 * k * std::sin(0.8 * u);
        c.draw_polygon({p + Vec2(-11 * k, -4), p + Vec2(-7 * k + sway / 2, -0.55 * k * height),
                        p + Vec2(sway, -k * height), p + Vec2(7 * k + sway / 2, -0.55 * k * height),
                        p + Vec2(11 * k, -4)},
                       FLAMES[i], true);
    }
    for (int i = 0; i < 4; ++i) {
        // Each spark lives about 1.1 seconds and starts over. As f goes from 0 to 1 it climbs from
        // 20 to 90 pixels above the torch while its radius and opacity shrink to 0, so the restart
        // is not seen.
        const double f = wrap(0.9 * _clock + 0.27 * i, 1);
        c.draw_circle(p + Vec2(8 * std::sin(3 * _clock + 2 * i), -20 - 70 * f), 1.8 * (1 - f), SPARK.with_alpha(1 - f),
                      true, 1, true);
    }
}

void CitadelScenery::_draw_divider(Canvas& c, Vec2 view) const {
    const Control* under = divider_under.get();
    if (!under)
        return;
    const Rect2 g = under->global_rect();
    // Takes the lower edge of the control above, also under a mirrored transform, and goes 14
    // pixels further down. The still key computes the same edge, which is how a move of that
    // control gets the divider redrawn.
    const double y = std::max(to_local(g.position).y, to_local(g.end()).y) + 14;
    const Vec2 ctr{view.x / 2, y};
    const double L = DIVIDER_HALF;
    const Color bronze = FantasyButton::BRONZE.with_alpha(0.85);
    for (double side : {-1.0, 1.0}) {
        const Vec2 e = ctr + Vec2(side * L, 0);
        // The lines start 14 pixels from the centre, which leaves a gap around the middle diamond
        // with its half width of 7.
        c.draw_line(ctr + Vec2(side * 14, 0), e, bronze, 1.5, true);
        c.draw_polygon({e + Vec2(0, -3), e + Vec2(side * 6, 0), e + Vec2(0, 3)}, bronze, true);
        c.draw_circle(ctr + Vec2(side * 0.55 * L, 0), 2.2, bronze, true, 1, true);
    }
    c.draw_polygon({ctr + Vec2(0, -7), ctr + Vec2(7, 0), ctr + Vec2(0, 7), ctr + Vec2(-7, 0)}, bronze, true);
    c.draw_polygon({ctr + Vec2(0, -3), ctr + Vec2(3, 0), ctr + Vec2(0, 3), ctr + Vec2(-3, 0)}, DIVIDER_RED, true);
}
