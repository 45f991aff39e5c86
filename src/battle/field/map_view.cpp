/*
 * Builds a battlefield's scenery from a map, advances its animation frame by frame, and swaps the
 * live static layer for a baked picture once one arrives. Whichever of setup() and on_enter()
 * finds the view both set up and in the tree runs _build(), which works out routes, rubble and
 * portals before it makes the layer that draws them. The layer draws from a snapshot made by
 * _scene(), so a changed screen means a new snapshot, a new layer and a new bake. Bakes finish
 * through a callback, and _bake_done() uses the layer's id and a generation counter to reject a
 * picture that no longer fits. update() must run for a headless view to get its pictures, because
 * draw() merely raises a flag.
 */
#include "battle/field/map_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/art.h"
#include "art/baker.h"
#include "art/map_art.h"
#include "battle/battle.h"
#include "battle/field/core_view.h"
#include "battle/map_layout.h"
#include "battle/field/map_view_scene.h"
#include "engine/core/hash.h"
#include "engine/platform/display.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

// Width of the rune lines along the routes, and their strength over painted roads.
constexpr double RUNE_WIDTH = 5;
// Scales the pulse of the rune lines: their alpha of 0.07 to 0.37 becomes about 0.03 to 0.15 where
// the map has a painted road.
constexpr double RUNE_STRENGTH_OVER_ART = 0.4;

struct SlotFace {
    std::string_view decor;
    double face;
};

constexpr SlotFace SLOT_FACE[] = {{"bio", 0.44},    {"circuit", 0.42},   {"coral", 0.42},  {"crater", 0.44},
                                  {"graves", 0.42}, {"halloween", 0.49}, {"hell", 0.44},   {"lava", 0.42},
                                  {"neon", 0.42},   {"pipes", 0.42},     {"rubble", 0.43}, {"sakura", 0.45}};
constexpr double SLOT_FACE_DEFAULT = 0.43;

} // namespace

MapView::MapView() : Visual("MapView") {
    // Animates on real time, also while the tree is paused.
    pause_mode = PauseMode::Always;
    // Cosmetic only: a seed taken from the presentation stream's state without drawing from it, mixed with this view's
    // id, so a seeded picture's other draws stay exactly as they were.
    _sky.seed(Rng::presentation().state() ^ (id() * 0x9E3779B97F4A7C15ull));
}

MapView::~MapView() = default;

// ---- the rules --------------------------------------------------------------------------------------------------

uint32_t MapView::map_hash(const MapData& map) {
    // Keeps the low 32 bits of the string hash, so the seed stays the same as long as the map's id
    // does.
    return static_cast<uint32_t>(string_hash(map.id) & 0xFFFFFFFFull);
}

double MapView::slot_face(std::string_view decor) {
    for (const SlotFace& row : SLOT_FACE)
        if (row.decor == decor)
            return row.face;
    return SLOT_FACE_DEFAULT;
}

// Walks the segments in order and stops at the first downward crossing. With a band of 104, a
// segment from (100, 0) to (100, 208) gives t = 0.5, the crossing (100, 104) and the result (100,
// 122).
Vec2 MapView::entry_point(const std::vector<Vec2>& points) {
    if (points.empty())
        return {};
    const double band = MapLayout::HUD_HEIGHT;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i], b = points[i + 1];
        // The two tests together make b.y - a.y positive, so the division below cannot be by zero.
        // A segment that ends exactly on the band does not count; the next one, if it goes down
        // from there, does with t = 0.
        if (a.y <= band && b.y > band) {
            double t = (band - a.y) / (b.y - a.y);
            return a.lerp(b, t) + Vec2(0, 18);
        }
    }
    return points.front();
}

// Appends to both lists without clearing them, so the caller empties them once and then collects
// several closed paths into the same lists.
void MapView::collect_rubble(const MapData& map, int path, const std::vector<int>& routes,
                             std::vector<RubblePile>& rubble, std::vector<Vec2>& sealed) {
    PathCurve curve(map.path_points(path));
    bool marked = false;
    for (double d = 0; d <= curve.length(); d += RUBBLE_STEP) {
        Vec2 p = curve.sample(d);
        if (map.distance_to_paths(p, routes) <= RUBBLE_CLEARANCE)
            continue;
        // The fractional part of d * 0.137 gives neighbouring piles different looks without a
        // random generator: d = 18 gives 0.466, d = 36 gives 0.932, d = 54 gives 0.398. The same
        // path therefore yields the same piles on each build.
        double seed = d * 0.137 - std::floor(d * 0.137);
        rubble.push_back({p, seed});
        // The barricade goes to the first rubble sample below this height, counted from the path's
        // start; marked keeps later samples from adding another.
        if (!marked && p.y > MapLayout::HUD_HEIGHT + 40) {
            sealed.push_back(p);
            marked = true;
        }
    }
}

// Uses the same step and clearance as collect_rubble(), so the bands lie under the same samples
// that get rubble. If samples 0, 18 and 36 are far from the routes, 54 is near and 72 is far and
// last, the result is one band of three points; the lone point at 72 is dropped.
std::vector<std::vector<Vec2>> MapView::sealed_segments(const MapData& map, int path, const std::vector<int>& routes) {
    std::vector<std::vector<Vec2>> bands;
    PathCurve curve(map.path_points(path));
    std::vector<Vec2> run;
    // Ends the current run. A single point cannot form a line, so it is discarded, and run is
    // emptied either way for the next stretch.
    auto close = [&] {
        if (run.size() >= 2)
            bands.push_back(run);
        run.clear();
    };
    for (double d = 0; d <= curve.length(); d += RUBBLE_STEP) {
        Vec2 p = curve.sample(d);
        if (map.distance_to_paths(p, routes) > RUBBLE_CLEARANCE)
            run.push_back(p);
        else
            close();
    }
    // A run that reaches the end of the path meets no near sample to end it, so it is closed here.
    close();
    return bands;
}

std::vector<std::vector<Vec2>> MapView::sealed_bands() const {
    std::vector<std::vector<Vec2>> all;
    for (int i = 0; i < static_cast<int>(_map.paths.size()); ++i) {
        if (std::find(_routes.begin(), _routes.end(), i) != _routes.end())
            continue;
        for (auto& band : sealed_segments(_map, i, _routes))
            all.push_back(std::move(band));
    }
    return all;
}

// ---- set-up -----------------------------------------------------------------------------------------------------

void MapView::setup(Battle* battle, const MapData& map) {
    _battle = Handle<Battle>(battle);
    _map = map;
    _set_up = true;
    // Covers a view that is already in the tree; otherwise on_enter() builds. The _built flag
    // keeps the two from building twice.
    if (is_inside_tree() && !_built)
        _build();
}

void MapView::set_viewport(const Rect2& visible, const Rect2& safe) {
    std::pair<Rect2, Rect2> next{visible, safe};
    // Before the build the rectangles are just stored, and _build() reads them through
    // _viewport(). Afterwards, repeating the same pair costs nothing.
    bool changed = !_fixed_viewport || *_fixed_viewport != next;
    _fixed_viewport = next;
    if (_built && changed)
        _fit();
}

std::pair<Rect2, Rect2> MapView::_viewport() const {
    if (_fixed_viewport)
        return *_fixed_viewport;
    return {Display::visible_rect(), Display::safe_rect()};
}

void MapView::on_enter() {
    if (_set_up && !_built)
        _build();
}

std::shared_ptr<Texture> MapView::map_art(std::string_view name) const {
    return MapArt::image(_map.decor, name);
}

void MapView::_build() {
    _built = true;
    z_index = 0;
    auto [visible, safe] = _viewport();
    _screen = MapLayout::screen_rect(visible, safe);
    _extra = MapLayout::extra_height(safe);

    // The active routes: the battle's, or every path of the map.
    _routes.clear();
    // The routes are copied once, so the rubble, portals, rune lines and static layer all agree on
    // the same set.
    if (Battle* b = _battle.get()) {
        _routes = b->routes;
    } else {
        for (int i = 0; i < static_cast<int>(_map.paths.size()); ++i)
            _routes.push_back(i);
    }

    _build_decor();
    _rubble.clear();
    _sealed.clear();
    for (int i = 0; i < static_cast<int>(_map.paths.size()); ++i)
        if (std::find(_routes.begin(), _routes.end(), i) == _routes.end())
            collect_rubble(_map, i, _routes, _rubble, _sealed);
    // The static layer draws the portals' discs, so they are known before it is built.
    _portals.clear();
    for (int r : _routes)
        _portals.push_back(entry_point(_map.path_points(r)));
    // Runs parallel to the map's wall points: entry i is the orientation of wall point i.
    _wall_vertical.clear();
    for (Vec2 w : _map.wall_points)
        _wall_vertical.push_back(wall_is_vertical(_map, w));

    // Headless, an empty stand-in keeps the static layer's place beneath everything until the view is drawn.
    std::unique_ptr<Visual> layer = headless ? std::make_unique<Visual>("StaticLayer") : make_static_layer();
    // Must change whenever a new live layer is installed, since _bake_done() compares it with the
    // value taken when the bake began.
    ++_static_generation;
    _static_layer = static_cast<Visual*>(add_child(std::move(layer)));

    _rune_strength = map_art("road") ? RUNE_STRENGTH_OVER_ART : 1.0;
    for (int r : _routes) {
        auto line = std::make_unique<Visual>("RuneLine");
        line->blend = BlendMode::Add;
        std::vector<Vec2> points = _map.path_points(r);
        Color accent = _map.accent;
        // The points and the colour are captured by value, so the line can be drawn without
        // reading the view.
        line->on_draw = [points, accent](Canvas& c) {
            c.draw_polyline(points, accent, RUNE_WIDTH, true,
                            LineStyle(LineJoint::Round, LineCap::Round, LineCap::Round));
        };
        _rune_lines.push_back(static_cast<Visual*>(add_child(std::move(line))));
    }

    _glow_decor = add<Visual>("GlowDecor");
    _glow_decor->blend = BlendMode::Add;
    _glow_decor->on_draw = [this](Canvas& c) { _draw_glow_decor(c); };

    _dynamic = add<Visual>("Overlay");
    _dynamic->on_draw = [this](Canvas& c) { _draw_dynamic(c); };

    // The core view takes its resting place as it enters the tree, so it is placed before it is added.
    auto core = std::make_unique<CoreView>();
    core->z_index = CORE_Z;
    core->style = core_style;
    core->battle = _battle;
    core->position = _map.core_pos;
    _core_view = static_cast<CoreView*>(add_child(std::move(core)));

    // Rune lines start at their strength of the first frame rather than fully lit.
    for (Visual* line : _rune_lines)
        line->tint.a = (0.22 + 0.15 * std::sin(1.6 * _time)) * _rune_strength;

    if (!headless)
        _make_pictures();
}

void MapView::_make_pictures() {
    if (_pictures)
        return;
    _pictures = true;
    if (headless)
        _replace_static_layer(make_static_layer());
    _add_weather();
    if (Baker::can_bake())
        _bake_static_layer();
}

// Leaves the work to the next update(), so that children are not added or replaced in the middle
// of drawing.
void MapView::draw(Canvas& canvas) {
    Visual::draw(canvas);
    _drawn = true;
}

void MapView::_fit() {
    auto [visible, safe] = _viewport();
    Rect2 screen = MapLayout::screen_rect(visible, safe);
    double extra = MapLayout::extra_height(safe);
    // Different viewports can lead to the same stage rectangle and spare height; then the existing
    // layer and its bake stay valid.
    if (screen == _screen && extra == _extra)
        return;
    _screen = screen;
    _extra = extra;
    // Has to come before the new static layer, whose snapshot copies the decor and lights. Routes,
    // rubble and portals do not depend on the screen and are kept.
    _build_decor();
    // Not drawn yet: the pictures, when they come, are made for this screen.
    if (!_pictures)
        return;
    _replace_static_layer(make_static_layer());
    _fit_weather();
    _refit_ambient();
    if (Baker::can_bake())
        _bake_static_layer();
}

// ---- the static layer -------------------------------------------------------------------------------------------

std::shared_ptr<const MapView::StaticScene> MapView::_scene() const {
    // Copies what the layer needs, so the live layer and a copy being baked can draw without
    // touching the view's changing state.
    auto scene = std::make_shared<StaticScene>();
    scene->map = _map;
    scene->screen = _screen;
    scene->hash = map_hash(_map);
    scene->routes = _routes;
    for (int i = 0; i < static_cast<int>(_map.paths.size()); ++i)
        if (std::find(_routes.begin(), _routes.end(), i) == _routes.end())
            scene->closed.push_back(i);
    scene->bands = sealed_bands();
    scene->rubble = _rubble;
    scene->portals = _portals;
    scene->sealed = _sealed;
    scene->decor = _decor;
    scene->lights = _lights;
    scene->ground_art = map_art("ground");
    scene->road_art = map_art("road");
    scene->slot_art = map_art("slot");
    scene->props = MapArt::props(_map.decor);
    scene->extra = _extra;
    return scene;
}

std::unique_ptr<Visual> MapView::make_static_layer() const {
    std::shared_ptr<const StaticScene> scene = _scene();
    auto layer = std::make_unique<Visual>("StaticLayer");
    // The parts share one snapshot and keep it alive through their callbacks. They are added from
    // the bottom up: the ground first, the additive lights last.
    auto part = [&](const char* name, void (*draw)(Canvas&, const StaticScene&)) {
        Visual* v = layer->add<Visual>(name);
        v->on_draw = [scene, draw](Canvas& c) { draw(c, *scene); };
        return v;
    };
    part("Ground", StaticScene::draw_ground);
    part("SealedBands", StaticScene::draw_bands);
    part("Paths", StaticScene::draw_paths);
    part("Top", StaticScene::draw_top);
    part("Lights", StaticScene::draw_lights)->blend = BlendMode::Add;
    return layer;
}

void MapView::_replace_static_layer(std::unique_ptr<Visual> layer) {
    ++_static_generation;
    // The old layer's index is read while it still has its place. Moving the new one there keeps
    // it beneath the rune lines, glows and overlay, which it would otherwise cover.
    size_t index = _static_layer ? _static_layer->index_in_parent() : 0;
    if (_static_layer)
        _static_layer->free_later();
    _static_layer = static_cast<Visual*>(add_child(std::move(layer)));
    move_child(_static_layer, index);
    _static_baked = false;
}

void MapView::_bake_static_layer() {
    uint64_t live = _static_layer ? _static_layer->id() : 0;
    uint64_t generation = _static_generation;
    // The callback may run after the view is gone, so it holds a handle and checks it instead of
    // capturing the raw pointer.
    Handle<MapView> self(this);
    double scale = bake_scale > 0 ? Baker::clamp_render_scale(bake_scale) : Baker::render_scale();
    // Bakes a separate copy, so the live layer stays on show until the picture is ready.
    Baker::bake(*this, make_static_layer(), _screen, scale, false,
                [self, live, generation](std::shared_ptr<Texture> texture) {
                    if (MapView* view = self.get())
                        view->_bake_done(std::move(texture), live, generation);
                });
}

void MapView::_bake_done(std::shared_ptr<Texture> texture, uint64_t live_id, uint64_t generation) {
    // Nothing came back, or the layer it was baked for has gone (a refit built another): keep what is shown.
    if (!texture || texture->width() <= 0 || !_static_layer || _static_layer->id() != live_id ||
        generation != _static_generation)
        return;
    auto sprite = std::make_unique<Visual>("StaticPicture");
    Rect2 screen = _screen;
    sprite->on_draw = [texture, screen](Canvas& c) {
        // Converts texture pixels to stage units by width: a 3840 × 2160 texture on a screen 1920
        // units wide gives k = 0.5 and is drawn 1920 × 1080. The height follows the texture's own
        // proportions.
        double k = screen.size.x / texture->width();
        c.draw_texture_rect(texture, Rect2(screen.position, texture->size() * k));
    };
    size_t index = _static_layer->index_in_parent();
    _static_layer->free_later();
    _static_layer = static_cast<Visual*>(add_child(std::move(sprite)));
    move_child(_static_layer, index);
    _static_baked = true;
}

// ---- the frame --------------------------------------------------------------------------------------------------

void MapView::update(double dt) {
    if (!_built)
        return;
    if (_drawn && !_pictures)
        _make_pictures();
    // One NaN or infinite step would stay in _time for good and spoil the pulse, so a bad step
    // counts as no time.
    if (!std::isfinite(dt) || dt < 0)
        dt = 0;
    _time += dt;
    _move_fog(dt);
    // One pulse lasts 2π / 1.6, about 3.9 seconds. _build() uses the same formula, so the first
    // frame shows no jump.
    double rune = (0.22 + 0.15 * std::sin(1.6 * _time)) * _rune_strength;
    for (Visual* line : _rune_lines)
        line->tint.a = rune;

    if (_map.ambient == "rain") {
        // Counts down on rainy maps alone. The new gap is drawn when a flash starts, so it runs
        // from start to start, and a long frame sets off one flash at most.
        _next_flash -= dt;
        if (_next_flash <= 0) {
            _flash = FLASH_TIME;
            _next_flash = _sky.randf_range(FLASH_GAP_MIN, FLASH_GAP_MAX);
        }
    }
    _flash = std::max(0.0, _flash - dt);

    // Adds dt / 0.45 to each progress, so a step of 0.09 s adds 0.2. Finished walls are erased,
    // and erase() returns the next iterator, which keeps the loop valid.
    for (auto it = _wall_build.begin(); it != _wall_build.end();) {
        it->second = std::min(1.0, it->second + dt / WALL_BUILD_TIME);
        if (it->second >= 1.0)
            it = _wall_build.erase(it);
        else
            ++it;
    }

    ++_frame;
    // At rest the overlay and glows are redrawn every second frame; a growing wall or a flash
    // raises that to every frame. When the last of these ends on an odd frame, the next even one
    // shows the final state.
    if (_frame % 2 == 0 || !_wall_build.empty() || _flash > 0) {
        _dynamic->redraw();
        _glow_decor->redraw();
    }
}

void MapView::play_wall_build(int index) {
    // Inserts the wall or resets it to 0. The entry also makes update() redraw each frame until
    // the wall is done.
    _wall_build[index] = 0.0;
}

void MapView::set_preview(std::optional<RangePreview> preview) {
    _preview = preview;
    // Before the build there is no overlay yet; the stored preview is then there for its first
    // drawing.
    if (_dynamic)
        _dynamic->redraw();
}

void MapView::set_highlight_slot(int slot) {
    _highlight_slot = slot;
    if (_dynamic)
        _dynamic->redraw();
}
