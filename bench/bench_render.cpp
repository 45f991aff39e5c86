// Drawing-layer benchmarks: one busy battle frame recorded, batched and submitted through the GL device.
//   BM_StressFrame: 400 atlas-textured tinted quads, 160 projectiles with additive glows, 300 anti-aliased
//   polygons and arcs, and 60 text strings, every one re-recorded each frame; counter draw_calls.
//   BM_StressFrameRetained: the same frame when nothing asked for a redraw (movement and tints only).
//   BM_BackdropBake/<w>x<h>: the menu backdrop's static layer (40 sky bands, the moon, the skyline) baked once as a
//   screen with new settings or a new size bakes it: drawn, rendered into its target and read back, GPU finished
//   (counter bake_ms); the phone view of 720 × 1280 at 1 and at 2 pixels per unit.
// The timed part is our CPU work for a frame: recording the canvases, batching, uploading the batch and issuing
// the draw calls (counters record_us, batch_us, upload_us, issue_us; their sum cpu_us). Waiting for the driver to
// finish the frame is GPU work and is kept out of it: finish_us, and frame_us = cpu_us + finish_us end to end.
// Mesa's software renderer (llvmpipe) runs the GPU's vertex stage and triangle set-up inside each draw call on
// the calling thread; with Mesa's GL thread the calls return once queued, as a hardware driver's do, and that
// work shows in finish_us. The program turns the GL thread on unless mesa_glthread is set already: run it with
// mesa_glthread=false to see the software renderer's vertex work inside issue_us. Run with
// SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/baker.h"
#include "engine/core/files.h"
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
        std::string text = i % 3 == 0 ? "-" + std::to_string(100 + i * 7) : (i % 3 == 1 ? "+15 Vàng" : "ĐÊM 3 · Đợt 2");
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

} // namespace

BENCHMARK(BM_StressFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StressFrameRetained)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BackdropBake, 720x1280, 1.0)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackdropBake, 1440x2560, 2.0)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Before any GL context: Mesa reads it when the display opens. Not overwritten when set.
    setenv("mesa_glthread", "true", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
