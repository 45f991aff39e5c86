// Drawing-layer benchmarks: one busy battle frame recorded, batched and submitted through the GL device.
//   BM_StressFrame: 400 atlas-textured tinted quads, 160 projectiles with additive glows, 300 anti-aliased
//   polygons and arcs, and 60 text strings, every one re-recorded each frame; counter draw_calls.
//   BM_StressFrameRetained: the same frame when nothing asked for a redraw (movement and tints only).
//   BM_BattleFrame: the game's own stress night drawn with its HUD: 300 enemies alive on three routes, 30 towers
//   of every kind at every level with their shots, the effects layer topped up to its caps every frame, on a rainy
//   map with its fog sheets. Its
//   step_us is the frame's simulation, HUD and layout; cpu_us adds recording, batching and submission; cpu_ms is
//   the same in milliseconds (goal: 2 or less, with at most 24 draw calls). In the same run the frame's recorded
//   triangles are also handed to SDL's own geometry renderer (SDL_RenderGeometry per item and segment, as a user
//   of the library would draw them): sdl_submit_us is its cost from the recorded canvases to the driver, and
//   submit_ratio our batching and submission as a share of it (below 1: ours is cheaper). BM_BattleFrame/hud:0 is
//   the same night with the HUD hidden, to tell the HUD's share.
//   BM_BackdropBake/<w>x<h>: the menu backdrop's static layer (40 sky bands, the moon, the skyline) baked once as a
//   screen with new settings or a new size bakes it: drawn, rendered into its target and read back, GPU finished
//   (counter bake_ms); the phone view of 720 × 1280 at 1 and at 2 pixels per unit.
//   BM_MapViewBuild: a battle's map view of the rainy cemetery built (decor placed, rubble, portals, the live static
//   layer, overlay, core, weather) and its static layer baked offscreen until the picture is swapped in; counters
//   build_us (set-up alone) and first_build_us (the first one, which also generates the map's noise pictures, the fog
//   sheets and the particles' textures, kept for the program's life).
//   BM_MapViewFrame: one frame of that map after the bake, with its decor lights, rain, three fog sheets and the
//   vignette: the view's update, the redraws it asks for and the render into a 720 × 1280 target (the driver's
//   finish kept out of the timing, as below, and shown as finish_us); counters draw_calls, items, vertices, particles.
// The timed part is our CPU work for a frame: recording the canvases, batching, uploading the batch and issuing
// the draw calls (counters record_us, batch_us, upload_us, issue_us; their sum cpu_us). Waiting for the driver to
// finish the frame is GPU work and is kept out of it: finish_us, and frame_us = cpu_us + finish_us end to end.
// Mesa's software renderer (llvmpipe) runs the GPU's vertex stage and triangle set-up inside each draw call on
// the calling thread; with Mesa's GL thread the calls return once queued, as a hardware driver's do, and that
// work shows in finish_us. The program turns the GL thread on unless mesa_glthread is set already: run it with
// mesa_glthread=false to see the software renderer's vertex work inside issue_us. Run with
// SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/baker.h"
#include "art/sprites.h"
#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "battle/field/fx_layer.h"
#include "battle/field/map_view.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/layer.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "engine/ui/gui.h"
#include "projectiles/projectile.h"
#include "services/game_state.h"
#include "services/services.h"
#include "services/sfx.h"
#include "ui/backdrop.h"

namespace {

constexpr int SCREEN_W = 720;
constexpr int SCREEN_H = 1280;

// A 1024 × 1024 atlas of 64-pixel cells: a soft glow in cell 0, discs and gems elsewhere.
std::shared_ptr<Texture> make_atlas() {
    Image img(1024, 1024);
    for (int cell = 0; cell < 256; ++cell) {
        int cx = (cell % 16) * 64, cy = (cell / 16) * 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                double dx = (x - 31.5) / 32, dy = (y - 31.5) / 32;
                double d = std::sqrt(dx * dx + dy * dy);
                double a = cell == 0 ? std::max(0.0, 1 - d) * std::max(0.0, 1 - d) : (d < 0.9 ? 1.0 : 0.0);
                img.set_pixel(cx + x, cy + y, {0.5 + 0.5 * ((cell * 37) % 7) / 7.0, 0.6, 0.8, a});
            }
    }
    return Texture::from_image(img);
}

Rect2 cell_uv(int cell) {
    return Rect2((cell % 16) * 64.0, (cell / 16) * 64.0, 64, 64);
}

struct Scene {
    std::unique_ptr<Tree> tree;
    std::vector<Visual*> sprites, shots, shapes, texts;
    std::shared_ptr<Texture> atlas;
    std::shared_ptr<Font> font;
};

void build(Scene& s) {
    s.tree = std::make_unique<Tree>();
    s.atlas = make_atlas();
    s.font = Font::load_content("assets/fonts/body.otf");
    auto root = std::make_unique<Node>("battle");
    auto* field = root->add<Layer>(0);
    auto* hud = root->add<Layer>(10);
    auto atlas = s.atlas;
    // Towers and enemies: atlas pictures in premultiplied colour, a hit flash tint above 1 on some.
    for (int i = 0; i < 400; ++i) {
        auto* v = field->add<Visual>();
        v->blend = BlendMode::Premultiplied;
        v->z_index = 20;
        int cell = 1 + i % 200;
        v->on_draw = [atlas, cell](Canvas& c) {
            c.draw_texture_rect_region(atlas, Rect2(-24, -24, 48, 48), cell_uv(cell), Color{0.9, 0.8, 0.7, 1});
        };
        s.sprites.push_back(v);
    }
    // Projectiles: a glow in the additive form (premultiplied colour, alpha 0) and a core, from the same atlas.
    for (int i = 0; i < 160; ++i) {
        auto* v = field->add<Visual>();
        v->blend = BlendMode::Premultiplied;
        v->z_index = 30;
        v->on_draw = [atlas](Canvas& c) {
            c.draw_texture_rect_region(atlas, Rect2(-20, -20, 40, 40), cell_uv(0), Color{0.9, 0.5, 0.2, 0});
            c.draw_texture_rect_region(atlas, Rect2(-4, -4, 8, 8), cell_uv(3), Color{1, 0.9, 0.6, 1});
        };
        s.shots.push_back(v);
    }
    // Anti-aliased polygons and arcs: slot plinths, range rings, health bars.
    for (int i = 0; i < 300; ++i) {
        auto* v = field->add<Visual>();
        v->z_index = 10;
        bool ring = i % 2 == 1;
        v->on_draw = [ring, i](Canvas& c) {
            if (ring) {
                c.draw_arc({0, 0}, 22, 0, TAU * (0.3 + (i % 7) / 10.0), 32, {1, 0.3, 0.3, 0.8}, 3, true);
            } else {
                std::vector<Vec2> hex;
                for (int k = 0; k < 6; ++k)
                    hex.push_back(Vec2::from_angle(k * TAU / 6) * Vec2(26, 14));
                c.draw_polygon(hex, {0.2, 0.22, 0.3, 0.9}, true);
            }
        };
        s.shapes.push_back(v);
    }
    // Texts: damage numbers and HUD labels.
    auto font = s.font;
    for (int i = 0; i < 60; ++i) {
        auto* v = hud->add<Visual>();
        v->position = {20.0 + (i % 6) * 115, 60.0 + (i / 6) * 110};
        std::string text = i % 3 == 0 ? fmt("-%d", 100 + i * 7) : (i % 3 == 1 ? "+15 Vàng" : "ĐÊM 3 · Đợt 2");
        v->on_draw = [font, text, i](Canvas& c) {
            c.draw_string(font.get(), {0, 0}, text, 14 + i % 4 * 2, {1, 0.9, 0.6, 1});
        };
        s.texts.push_back(v);
    }
    s.tree->set_root(std::move(root));
}

// Moves everything a little and changes the flashes, as a battle frame does.
void animate(Scene& s, int frame, bool redraw) {
    for (size_t i = 0; i < s.sprites.size(); ++i) {
        Visual* v = s.sprites[i];
        v->position = {40 + std::fmod(i * 37.0 + frame, 640.0), 100.0 + (i * 53) % 1000};
        double flash = (i + frame) % 17 == 0 ? 3.125 : 1.0;
        v->tint = {flash, flash, flash, 1};
    }
    for (size_t i = 0; i < s.shots.size(); ++i)
        s.shots[i]->position = {std::fmod(i * 61.0 + frame * 4, 720.0), std::fmod(i * 97.0 + frame * 3, 1280.0)};
    for (size_t i = 0; i < s.shapes.size(); ++i)
        s.shapes[i]->position = {30.0 + (i * 71) % 660, 80.0 + (i * 113) % 1100};
    if (!redraw)
        return;
    for (auto* group : {&s.sprites, &s.shots, &s.shapes, &s.texts})
        for (Visual* v : *group)
            v->redraw();
}

void stress(benchmark::State& state, bool redraw) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Font::use_content_fallbacks();
    Scene scene;
    build(scene);
    if (!scene.font) {
        state.SkipWithError("packed content fonts are missing");
        return;
    }
    auto screen = RenderTarget::create(SCREEN_W, SCREEN_H);
    CanvasRenderer renderer;
    std::vector<Node*> roots{scene.tree->root()};
    int frame = 0;
    using Clock = std::chrono::steady_clock;
    auto us_since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    };
    double record_us = 0, batch_us = 0, upload_us = 0, issue_us = 0, finish_us = 0;
    auto draw_frame = [&] {
        auto t0 = Clock::now();
        renderer.redraw(scene.tree->root(), Transform2D());
        record_us += us_since(t0);
        renderer.render(roots, screen.get(), SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
        batch_us += renderer.stats().batch_us;
        upload_us += renderer.stats().upload_us;
        issue_us += renderer.stats().issue_us;
    };
    // Finishing the frame and moving the scene on for the next one happen outside the timed part.
    auto finish_frame = [&] {
        auto t0 = Clock::now();
        gl->device().finish();
        finish_us += us_since(t0);
        animate(scene, frame++, redraw);
    };
    // Warm up: glyphs rasterised, textures uploaded, shaders compiled.
    animate(scene, frame++, redraw);
    for (int i = 0; i < 3; ++i) {
        draw_frame();
        finish_frame();
    }
    record_us = batch_us = upload_us = issue_us = finish_us = 0;
    for (auto _ : state) {
        draw_frame();
        state.PauseTiming();
        finish_frame();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    const double cpu_us = record_us + batch_us + upload_us + issue_us;
    state.counters["record_us"] = Counter(record_us, Counter::kAvgIterations);
    state.counters["batch_us"] = Counter(batch_us, Counter::kAvgIterations);
    state.counters["upload_us"] = Counter(upload_us, Counter::kAvgIterations);
    state.counters["issue_us"] = Counter(issue_us, Counter::kAvgIterations);
    state.counters["cpu_us"] = Counter(cpu_us, Counter::kAvgIterations);
    state.counters["finish_us"] = Counter(finish_us, Counter::kAvgIterations);
    state.counters["frame_us"] = Counter(cpu_us + finish_us, Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["items"] = renderer.stats().items;
    state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
}

void BM_StressFrame(benchmark::State& state) {
    stress(state, true);
}
void BM_StressFrameRetained(benchmark::State& state) {
    stress(state, false);
}

// ---- menu backdrop bake ----

void BM_BackdropBake(benchmark::State& state, double scale) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    const Vec2 view{SCREEN_W, SCREEN_H};
    Backdrop::Scene scene{{0.04, 0.03, 0.07}, {0.22, 0.07, 0.12}, {0.85, 0.25, 0.25}, 0.62, true, {}, {}};
    std::vector<Backdrop::Particle> particles;
    Backdrop::generate(Backdrop::skyline_width(view.x), view.y, scene.buildings, scene.towers, particles);
    Tree tree;
    tree.set_root(std::make_unique<Node>("menu"));
    using Clock = std::chrono::steady_clock;
    auto bake = [&] {
        std::shared_ptr<Texture> picture;
        bool done = false;
        Baker::bake(*tree.root(), Backdrop::static_layer(scene, view), Rect2(Vec2(), view), scale, false,
                    [&](std::shared_ptr<Texture> t) {
                        picture = std::move(t);
                        done = true;
                    });
        while (!done)
            tree.frame(1.0 / 60);
        gl->device().finish();
        return picture;
    };
    // The moon's shading and surface pictures are made once for the program; the first bake makes them.
    if (!bake()) {
        state.SkipWithError("the bake delivered nothing");
        return;
    }
    double total_ms = 0;
    int64_t bakes = 0;
    int width = 0, height = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        std::shared_ptr<Texture> picture = bake();
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.SetIterationTime(ms / 1000);
        total_ms += ms;
        ++bakes;
        width = picture ? picture->width() : 0;
        height = picture ? picture->height() : 0;
    }
    state.counters["bake_ms"] = bakes ? total_ms / static_cast<double>(bakes) : 0;
    state.counters["width_px"] = width;
    state.counters["height_px"] = height;
}

// ---- the stress night drawn with its HUD ------------------------------------------------------------------------

namespace fs = std::filesystem;

constexpr size_t STRESS_ALIVE = 300;
constexpr int STRESS_TOWERS = 30;
// Noon UTC of a Wednesday: no weekend rule changes the enemies.
constexpr int64_t STRESS_DAY = 1773230400;
const char* const STRESS_KINDS[] = {"enemy_wraith", "enemy_ghoul", "enemy_drone"};

// Three roads from the top edge to the core and two columns of slots between them.
Json stress_map() {
    Json slots = Json::array();
    for (int i = 0; i < STRESS_TOWERS; ++i)
        slots.push_back({i % 2 == 0 ? 240.0 : 480.0, 150.0 + 32.0 * (i / 2)});
    return Json{
        {"id", "map_gate"},
        {"display_name", "Bãi Thử"},
        {"paths", Json::array({Json::array({{120, 0}, {120, 1000}, {360, 1100}}), Json::array({{360, 0}, {360, 1100}}),
                               Json::array({{600, 0}, {600, 1000}, {360, 1100}})})},
        {"slots", slots},
        {"wall_points", Json::array()},
        {"core_pos", {360, 1100}},
        // Weather of the drawn map: rain and its fog sheets.
        {"ambient", "rain"},
        {"fog_color", {0.5, 0.55, 0.65, 0.1}}};
}

// One night whose single wave keeps a spawn waiting far ahead, so it never clears.
Json stress_campaign() {
    Json wave = Json::array({Json{{"enemy", "enemy_wraith"}, {"count", 1}, {"interval", 1.0}, {"delay", 1.0e9}}});
    Json night = Json{{"night", 1}, {"map", "map_gate"}, {"routes", {0, 1, 2}}, {"waves", Json::array({wave})}};
    return Json{{"id", "blood_moon"}, {"difficulty", 1}, {"nights", Json::array({night})}};
}

// The build's packed content, which lies next to the program, as found before any run pointed the content folder
// at its own copy.
const fs::path& build_content() {
    static const fs::path source = fs::absolute(Files::content_dir());
    return source;
}

// A battle of the stress night on screen: the game's services over a copy of the packed content, the display's
// atlas baker, a UI system for the HUD. Every frame tops the field up to 300 enemies and the effects layer to its
// caps, as the busiest night does.
class DrawnStressNight {
public:
    bool build() {
        const fs::path source = build_content();
        std::error_code ec;
        if (!fs::is_directory(source / "data", ec))
            return false;
        _root = _dir.path();
        fs::create_directories(_root / "user");
        fs::create_directories(_root / "content");
        fs::copy(source / "data", _root / "content" / "data", fs::copy_options::recursive);
        for (const char* shared : {"assets", "i18n"})
            fs::create_directory_symlink(source / shared, _root / "content" / shared, ec);
        Files::write_atomic((_root / "content" / "data" / "maps" / "map_gate.json").string(), json::dump(stress_map()));
        Files::write_atomic((_root / "content" / "data" / "campaigns" / "blood_moon.json").string(),
                            json::dump(stress_campaign()));

        Log::capture(true);
        ServicesOptions o;
        o.user_dir = (_root / "user").string();
        o.content_dir = (_root / "content").string();
        o.fake_clock = true;
        o.fake_unix = STRESS_DAY;
        o.atlas_baker = AtlasBaker::display();
        _services = std::make_unique<Services>(o);
        // Both streams seeded: the night's rules and what only its drawing draws (shake, decals, particles), so
        // that every run draws the same frames.
        Rng::global().seed(7);
        Rng::presentation().seed(7);
        if (Sfx* sfx = Sfx::get()) {
            sfx->set_sfx_on(false);
            sfx->set_music_on(false);
        }
        GameState& gs = *GameState::get();
        gs.set_campaign("blood_moon");
        gs.new_game();
        gs.researched.assign(ItemDB::TECH_IDS.begin(), ItemDB::TECH_IDS.end());
        gs.resources["gold"] = 100000000;

        _gui.attach(_tree);
        auto made = std::make_unique<Battle>();
        made->set_viewport(Rect2(0, 0, SCREEN_W, SCREEN_H), Rect2(0, 0, SCREEN_W, SCREEN_H));
        battle = made.get();
        _tree.set_root(std::move(made));
        for (int i = 0; i < 8 && Sprites::get() && Sprites::get()->is_baking(); ++i)
            _tree.frame(1.0 / 60.0);
        for (int s = 0; s < STRESS_TOWERS; ++s) {
            const std::string& kind = ItemDB::TOWER_IDS[static_cast<size_t>(s) % ItemDB::TOWER_IDS.size()];
            battle->try_build_tower(s, kind);
            for (int l = 1; l < 1 + s % 3; ++l)
                battle->try_upgrade_tower(s);
        }
        // The core never falls: leaks only make room for fresh enemies.
        battle->core_max_hp = 1000000000;
        battle->core_hp = battle->core_max_hp;
        battle->start_next_wave();
        for (int i = 0; i < 600; ++i)
            frame(1.0 / 60.0);
        return battle->hud && battle->fx;
    }

    ~DrawnStressNight() {
        _gui.detach();
        _tree.set_root(nullptr);
        _services.reset();
        Log::capture(false);
        // The copy goes with this night: later runs read the build's content again.
        Files::set_content_dir(build_content().string());
    }

    void frame(double delta) {
        while (battle->enemies.size() < STRESS_ALIVE)
            battle->spawn_enemy(STRESS_KINDS[_spawned++ % 3]);
        feed(*battle->fx);
        _tree.frame(delta);
    }

    // A busy night's share of new effects, so that every list of the layer stays at its cap.
    void feed(FxLayer& fx) {
        Rng& g = Rng::global();
        auto at = [&] { return Vec2(g.randf_range(40, 680), g.randf_range(120, 1160)); };
        for (int i = 0; i < 8; ++i) {
            Vec2 p = at();
            switch ((_fed++) % 8) {
            case 0:
                fx.burst(p, {1, 0.6, 0.2, 1}, 34);
                break;
            case 1:
                fx.sparks(p, {1, 0.9, 0.5, 1}, 4, 200);
                break;
            case 2:
                fx.shockwave(p, {0.5, 0.9, 1, 1}, 90, 0.6, 0.55);
                break;
            case 3:
                fx.lightning(p, p + Vec2(140, -60), {0.6, 0.85, 1, 1}, "fork");
                break;
            case 4:
                fx.soul(p, {0.7, 0.9, 1, 1});
                break;
            case 5:
                fx.radial(_fed % 2 ? FxType::Shards : FxType::Pixels, p, {0.4, 1, 1, 1}, 60, 0.45, 12);
                break;
            case 6:
                fx.kill_style(p, "ash");
                break;
            default:
                fx.pillar(p, {1, 0.85, 0.4, 1});
                break;
            }
        }
        fx.damage_number(at(), g.randf_range(5, 400), {1, 0.95, 0.8, 1}, _fed % 7 == 0);
        fx.text(at(), "+12", {1, 0.85, 0.3, 1});
        fx.chunks(at(), {0.6, 0.5, 0.4, 1}, 2, 200);
        fx.smoke(at(), {0.5, 0.5, 0.5, 1}, 2, 22);
    }

    size_t shots_in_flight() const {
        size_t n = 0;
        for (Projectile* p : battle->pool())
            n += p->active ? 1 : 0;
        return n;
    }

    Tree& tree() { return _tree; }
    Battle* battle = nullptr;

private:
    TempDir _dir{"korvelin_bench_render"};
    fs::path _root;
    Tree _tree;
    Gui _gui;
    std::unique_ptr<Services> _services;
    size_t _spawned = 0;
    size_t _fed = 0;
};

// The frame's recorded triangles handed to SDL's geometry renderer: the scene walked in drawing order (layer,
// depth, tree order), each canvas placed and tinted on the CPU into SDL vertices, one SDL_RenderGeometry per canvas
// segment with its texture and blend, then SDL_RenderFlush. SDL batches consecutive calls of the same state itself.
class SdlPath {
public:
    bool open() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        _window = SDL_CreateWindow("sdl path", 0, 0, SCREEN_W, SCREEN_H, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (!_window)
            return false;
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!_renderer)
            return false;
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, SCREEN_W, SCREEN_H);
        _premul = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                             SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                             SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        _add = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                          SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        return _target != nullptr;
    }
    ~SdlPath() {
        for (auto& [serial, t] : _textures)
            SDL_DestroyTexture(t);
        if (_target)
            SDL_DestroyTexture(_target);
        if (_renderer)
            SDL_DestroyRenderer(_renderer);
        if (_window)
            SDL_DestroyWindow(_window);
    }

    // Submits the tree as it was last recorded; returns the number of SDL_RenderGeometry calls.
    int submit(Node* root) {
        _items.clear();
        _order = 0;
        _collect(root, Transform2D(), {1, 1, 1, 1}, 0, 0, 0);
        std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer)
                return a.layer < b.layer;
            if (a.serial != b.serial)
                return a.serial < b.serial;
            if (a.z != b.z)
                return a.z < b.z;
            return a.order < b.order;
        });
        SDL_SetRenderTarget(_renderer, _target);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        int calls = 0;
        for (const Item& item : _items) {
            const Canvas& c = item.visual->canvas();
            std::span<const Vertex> vs = c.vertices();
            _verts.resize(vs.size());
            for (size_t i = 0; i < vs.size(); ++i) {
                const Vertex& v = vs[i];
                const Vec2 p = item.xf.xform({v.x, v.y});
                const double a = std::clamp(v.a * item.tint.a, 0.0, 1.0);
                auto channel = [&](double x) { return static_cast<Uint8>(std::clamp(x * a, 0.0, 1.0) * 255 + 0.5); };
                SDL_Vertex& out = _verts[i];
                out.position = {static_cast<float>(p.x), static_cast<float>(p.y)};
                out.color = {channel(v.r * item.tint.r), channel(v.g * item.tint.g), channel(v.b * item.tint.b),
                             static_cast<Uint8>(a * 255 + 0.5)};
                out.tex_coord = {v.u, v.v};
            }
            std::span<const uint32_t> idx = c.indices();
            for (const CanvasSegment& seg : c.segments()) {
                SDL_Texture* t = seg.texture ? _texture(*seg.texture) : nullptr;
                const SDL_BlendMode blend = item.blend == BlendMode::Add ? _add : _premul;
                if (t)
                    SDL_SetTextureBlendMode(t, blend);
                else
                    SDL_SetRenderDrawBlendMode(_renderer, blend);
                SDL_RenderGeometry(_renderer, t, _verts.data(), static_cast<int>(_verts.size()),
                                   reinterpret_cast<const int*>(idx.data() + seg.first_index),
                                   static_cast<int>(seg.index_count));
                calls++;
            }
        }
        SDL_RenderFlush(_renderer);
        return calls;
    }
    // Waits for SDL's drawing to finish (the driver's time, kept out of the figure).
    void finish() {
        Uint32 pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(_renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    }

private:
    struct Item {
        const Visual* visual;
        Transform2D xf;
        Color tint;
        BlendMode blend;
        int layer, serial, z;
        uint32_t order;
    };
    void _collect(Node* node, const Transform2D& xf, const Color& tint, int layer, int serial, int z) {
        Transform2D x = xf;
        Color t = tint;
        int zz = z;
        if (auto* l = dynamic_cast<Layer*>(node)) {
            if (!l->visible)
                return;
            x = l->transform;
            t = {1, 1, 1, 1};
            layer = l->order;
            serial = ++_serial;
            zz = 0;
        } else if (auto* v = dynamic_cast<Visual*>(node)) {
            if (!v->visible)
                return;
            x = xf * v->transform();
            t = tint * v->tint;
            zz = v->z_relative ? z + v->z_index : v->z_index;
            if (!v->canvas().empty())
                _items.push_back({v, x, t * v->own_tint, v->blend, layer, serial, zz, _order++});
        }
        for (size_t i = 0; i < node->child_count(); ++i)
            _collect(node->child(i), x, t, layer, serial, zz);
    }
    SDL_Texture* _texture(const Texture& tex) {
        auto it = _textures.find(tex.serial());
        if (it != _textures.end())
            return it->second;
        const Image& img = tex.image();
        SDL_Texture* t = nullptr;
        if (!img.empty()) {
            t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width(),
                                  img.height());
            if (t)
                SDL_UpdateTexture(t, nullptr, img.data(), img.width() * 4);
        }
        _textures[tex.serial()] = t;
        return t;
    }

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _target = nullptr;
    SDL_BlendMode _premul{};
    SDL_BlendMode _add{};
    std::map<uint64_t, SDL_Texture*> _textures;
    std::vector<Item> _items;
    std::vector<SDL_Vertex> _verts;
    uint32_t _order = 0;
    int _serial = 0;
};

void BM_BattleFrame(benchmark::State& state) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Font::use_content_fallbacks();
    DrawnStressNight night;
    if (!night.build()) {
        state.SkipWithError("no packed content, or the battle could not be set up");
        return;
    }
    // Argument 0 hides the HUD, to tell its share of the frame.
    night.battle->hud->visible = state.range(0) != 0;
    SdlPath sdl;
    if (!sdl.open()) {
        state.SkipWithError("SDL's geometry renderer could not be opened");
        return;
    }
    gl->make_current();
    auto screen = RenderTarget::create(SCREEN_W, SCREEN_H);
    CanvasRenderer renderer;
    Node* root = night.tree().root();
    std::vector<Node*> roots{root};
    using Clock = std::chrono::steady_clock;
    auto us_since = [](Clock::time_point t) {
        return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
    };
    double step_us = 0, record_us = 0, batch_us = 0, upload_us = 0, issue_us = 0, finish_us = 0;
    double sdl_us = 0, sdl_finish_us = 0;
    int sdl_calls = 0;
    auto draw_frame = [&] {
        auto t0 = Clock::now();
        night.frame(1.0 / 60.0);
        step_us += us_since(t0);
        t0 = Clock::now();
        renderer.redraw(root, Transform2D());
        record_us += us_since(t0);
        renderer.render(roots, screen.get(), SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
        batch_us += renderer.stats().batch_us;
        upload_us += renderer.stats().upload_us;
        issue_us += renderer.stats().issue_us;
    };
    // Waiting for the driver, and the same frame through SDL, happen outside the timed part.
    auto finish_frame = [&] {
        auto t0 = Clock::now();
        gl->device().finish();
        finish_us += us_since(t0);
        t0 = Clock::now();
        sdl_calls = sdl.submit(root);
        sdl_us += us_since(t0);
        t0 = Clock::now();
        sdl.finish();
        sdl_finish_us += us_since(t0);
        gl->make_current();
    };
    for (int i = 0; i < 3; ++i) {
        draw_frame();
        finish_frame();
    }
    step_us = record_us = batch_us = upload_us = issue_us = finish_us = sdl_us = sdl_finish_us = 0;
    for (auto _ : state) {
        draw_frame();
        state.PauseTiming();
        finish_frame();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    const double submit_us = batch_us + upload_us + issue_us;
    const double cpu_us = step_us + record_us + submit_us;
    state.counters["step_us"] = Counter(step_us, Counter::kAvgIterations);
    state.counters["record_us"] = Counter(record_us, Counter::kAvgIterations);
    state.counters["batch_us"] = Counter(batch_us, Counter::kAvgIterations);
    state.counters["upload_us"] = Counter(upload_us, Counter::kAvgIterations);
    state.counters["issue_us"] = Counter(issue_us, Counter::kAvgIterations);
    state.counters["cpu_us"] = Counter(cpu_us, Counter::kAvgIterations);
    state.counters["cpu_ms"] = Counter(cpu_us / 1000, Counter::kAvgIterations);
    state.counters["finish_us"] = Counter(finish_us, Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
    state.counters["sdl_submit_us"] = Counter(sdl_us, Counter::kAvgIterations);
    state.counters["sdl_finish_us"] = Counter(sdl_finish_us, Counter::kAvgIterations);
    state.counters["sdl_geometry_calls"] = sdl_calls;
    state.counters["submit_ratio"] = sdl_us > 0 ? submit_us / sdl_us : 0;
    state.counters["enemies"] = static_cast<double>(night.battle->enemies.size());
    state.counters["towers"] = static_cast<double>(night.battle->towers.size());
    state.counters["shots"] = static_cast<double>(night.shots_in_flight());
    state.counters["effects"] = static_cast<double>(night.battle->fx->effects().size());
}

// `bench_render --frames N [--no-hud] [--png FILE]` draws N frames of the stress night (after a longer warm-up)
// outside the benchmark library's loop, for instruction counters: the step, recording, batching and submission of
// a frame happen inside draw_battle_frame (valgrind --tool=callgrind --toggle-collect=*draw_battle_frame*), the
// driver's finish outside it. The night plays the same way every run, so the last frame written with --png is
// the same picture from run to run: a change to the drawing code that should not show can be checked against it.
__attribute__((noinline)) void draw_battle_frame(DrawnStressNight& night, CanvasRenderer& renderer,
                                                 const std::vector<Node*>& roots, RenderTarget* screen) {
    night.frame(1.0 / 60.0);
    renderer.redraw(roots.front(), Transform2D());
    renderer.render(roots, screen, SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
}

int run_battle_frames(long frames, bool hud, const std::string& png) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        std::fprintf(stderr, "no OpenGL 3.3 context\n");
        return 1;
    }
    Font::use_content_fallbacks();
    DrawnStressNight night;
    if (!night.build()) {
        std::fprintf(stderr, "no packed content, or the battle could not be set up\n");
        return 1;
    }
    night.battle->hud->visible = hud;
    gl->make_current();
    auto screen = RenderTarget::create(SCREEN_W, SCREEN_H);
    CanvasRenderer renderer;
    const std::vector<Node*> roots{night.tree().root()};
    auto frame = [&] {
        draw_battle_frame(night, renderer, roots, screen.get());
        gl->device().finish();
    };
    // Long enough a warm-up that the glyphs of every size the numbers pass through are rasterised and the
    // driver's shader variants compiled: what is left is the steady frame.
    for (int i = 0; i < 120; ++i) {
        night.frame(1.0 / 60.0);
        renderer.redraw(roots.front(), Transform2D());
        renderer.render(roots, screen.get(), SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
        gl->device().finish();
    }
    int fewest = 1 << 30, most = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        frame();
        fewest = std::min(fewest, renderer.stats().draw_calls);
        most = std::max(most, renderer.stats().draw_calls);
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("frames=%ld draw_calls=%d..%d items=%d vertices=%zu ms_per_frame_with_finish=%.3f\n", frames, fewest,
                most, renderer.stats().items, renderer.stats().vertices, 1e3 * wall / static_cast<double>(frames));
    if (!png.empty()) {
        std::string error = screen->read_back().save_png(png);
        if (!error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

// ---- the battlefield map view ----------------------------------------------------------------------------------

const Rect2 STAGE_RECT(0, 0, SCREEN_W, SCREEN_H);
constexpr const char* BENCH_MAP = "map_cemetery";

// A map view of the bench map in a tree of its own, built as it enters.
struct MapScene {
    std::unique_ptr<Tree> tree;
    MapView* view = nullptr;

    explicit MapScene(const MapData& map) {
        tree = std::make_unique<Tree>();
        auto root = std::make_unique<Node>("battle");
        auto v = std::make_unique<MapView>();
        v->set_viewport(STAGE_RECT, STAGE_RECT);
        v->setup(nullptr, map);
        view = static_cast<MapView*>(root->add_child(std::move(v)));
        tree->set_root(std::move(root));
    }
    // Frames until the baked picture is shown; false when it never came.
    bool bake() {
        for (int i = 0; i < 6 && !view->is_static_baked(); ++i)
            tree->frame(1.0 / 60.0);
        return view->is_static_baked();
    }
};

double us_between(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

void BM_MapViewBuild(benchmark::State& state) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    const MapData* map = ItemDB::map(BENCH_MAP);
    if (!gl || !map) {
        state.SkipWithError(!gl ? "no OpenGL 3.3 context" : "the packed content's map is missing");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    {
        MapScene first(*map);
        if (!first.bake()) {
            state.SkipWithError("the static layer was not baked");
            return;
        }
    }
    double first_us = us_between(t0, Clock::now());
    double build_us = 0;
    for (auto _ : state) {
        auto a = Clock::now();
        MapScene scene(*map);
        build_us += us_between(a, Clock::now());
        benchmark::DoNotOptimize(scene.bake());
        gl->device().finish();
        state.PauseTiming();
        scene.tree.reset();
        state.ResumeTiming();
    }
    state.counters["build_us"] = benchmark::Counter(build_us, benchmark::Counter::kAvgIterations);
    state.counters["first_build_us"] = first_us;
}

void BM_MapViewFrame(benchmark::State& state) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    const MapData* map = ItemDB::map(BENCH_MAP);
    if (!gl || !map) {
        state.SkipWithError(!gl ? "no OpenGL 3.3 context" : "the packed content's map is missing");
        return;
    }
    MapScene scene(*map);
    if (!scene.bake()) {
        state.SkipWithError("the static layer was not baked");
        return;
    }
    auto screen = RenderTarget::create(SCREEN_W, SCREEN_H);
    CanvasRenderer renderer;
    std::vector<Node*> roots{scene.tree->root()};
    auto frame = [&] {
        scene.tree->frame(1.0 / 60.0);
        renderer.redraw(scene.tree->root(), Transform2D());
        renderer.render(roots, screen.get(), SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
    };
    for (int i = 0; i < 3; ++i) {
        frame();
        gl->device().finish();
    }
    double finish_us = 0;
    for (auto _ : state) {
        frame();
        state.PauseTiming();
        auto t0 = std::chrono::steady_clock::now();
        gl->device().finish();
        finish_us += us_between(t0, std::chrono::steady_clock::now());
        state.ResumeTiming();
    }
    state.counters["finish_us"] = benchmark::Counter(finish_us, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["items"] = renderer.stats().items;
    state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
    state.counters["particles"] =
        scene.view->ambient() ? static_cast<double>(scene.view->ambient()->particles().size()) : 0.0;
}

} // namespace

BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressFrameRetained)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleFrame)->ArgName("hud")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BackdropBake, 720x1280, 1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackdropBake, 1440x2560, 2.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapViewFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // Before any GL context: Mesa reads it when the display opens. Not overwritten when set.
    setenv("mesa_glthread", "true", 0);
    if (argc >= 3 && std::string(argv[1]) == "--frames") {
        bool hud = true;
        std::string png;
        for (int i = 3; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--no-hud") {
                hud = false;
            } else if (arg == "--png" && i + 1 < argc) {
                png = argv[++i];
            } else {
                std::fprintf(stderr, "usage: bench_render --frames N [--no-hud] [--png FILE]\n");
                return 1;
            }
        }
        return run_battle_frames(std::max(1L, std::strtol(argv[2], nullptr, 10)), hud, png);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
