// The effects layer at its caps: 260 effect records (bursts, flat rings, sparks, lightning, hit images of three
// pictures, souls, ash, shards, pixels, warnings, pillars), 60 texts, 70 debris pieces, 80 smoke puffs, 24 decals,
// painted images and coins, topped up every frame as a busy night does, ticked and drawn into a 720 × 1280 target.
//   BM_FxFrameAtlas      through the baked sprite atlas (the game with a display)
//   BM_FxFrameFallbacks  through the glow picture and tessellated circles (no atlas)
//   BM_FxTickAndRecord   the CPU side alone, without GL: tick and record the five surfaces
// Counters per frame: tick_us (ageing and moving), record_us (recording the canvases), batch_us, upload_us,
// issue_us, cpu_us (their sum), finish_us (waiting for the driver: GPU work), draw_calls, vertices, effects (records
// alive). Run with SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/sprites.h"
#include "battle/field/fx_layer.h"
#include "engine/core/node.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace {

constexpr int SCREEN_W = 720;
constexpr int SCREEN_H = 1280;
constexpr double FRAME = 1.0 / 60.0;

std::shared_ptr<Texture> flash_picture(double hue) {
    Image img(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            double dx = (x - 23.5) / 24, dy = (y - 23.5) / 24;
            double a = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy));
            img.set_pixel(x, y, {1, hue, 0.3, a});
        }
    return Texture::from_image(img);
}

// One frame's share of a busy night: enough new records that every list stays at its cap.
struct Flow {
    std::shared_ptr<Texture> pictures[3] = {flash_picture(0.4), flash_picture(0.7), flash_picture(0.9)};
    std::shared_ptr<Texture> brick = flash_picture(0.5);
    int n = 0;

    void feed(FxLayer& fx) {
        Rng& g = Rng::global();
        auto at = [&] { return Vec2(g.randf_range(40, 680), g.randf_range(120, 1160)); };
        for (int i = 0; i < 10; ++i) {
            Vec2 p = at();
            switch ((n++) % 10) {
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
                fx.image(p, pictures[n % 3], 56, 0.3);
                break;
            case 4:
                fx.lightning(p, p + Vec2(140, -60), {0.6, 0.85, 1, 1}, "fork");
                break;
            case 5:
                fx.soul(p, {0.7, 0.9, 1, 1});
                break;
            case 6:
                fx.radial(n % 2 ? FxType::Shards : FxType::Pixels, p, {0.4, 1, 1, 1}, 60, 0.45, 12);
                break;
            case 7:
                fx.kill_style(p, "ash");
                break;
            case 8:
                fx.warning(p, 70, 1.2, {1, 0.3, 0.2, 1}, 0.5);
                break;
            default:
                fx.pillar(p, {1, 0.85, 0.4, 1});
                break;
            }
        }
        fx.damage_number(at(), g.randf_range(5, 400), {1, 0.95, 0.8, 1}, n % 7 == 0);
        fx.text(at(), "+12", {1, 0.85, 0.3, 1});
        fx.chunks(at(), {0.6, 0.5, 0.4, 1}, 2, 200);
        fx.debris(at(), brick, {20, 14}, {g.randf_range(-120, 120), -220}, 1100);
        fx.smoke(at(), {0.5, 0.5, 0.5, 1}, 2, 22);
        if (n % 40 == 0) {
            fx.splat(at(), 40, {0.6, 0.05, 0.1, 1});
            fx.scorch(at(), 40);
            fx.painted(at(), pictures[0], 90);
            fx.coins(at(), {620, 40}, 6);
        }
    }
};

struct Bench {
    std::unique_ptr<Tree> tree;
    std::unique_ptr<Sprites> sprites;
    FxLayer* fx = nullptr;
    Flow flow;

    // A layer run for two seconds of a busy night, so that every list is at its cap.
    bool build(bool atlas) {
        tree = std::make_unique<Tree>();
        tree->set_root(std::make_unique<Node>("battle"));
        if (atlas) {
            sprites = std::make_unique<Sprites>(AtlasBaker::display());
            sprites->ensure_fresh("blood_moon", "classic");
            for (int i = 0; i < 8 && sprites->is_baking(); ++i)
                tree->frame(FRAME);
            if (!sprites->baked())
                return false;
        }
        fx = tree->root()->add<FxLayer>();
        Rng::global().seed(3);
        for (int i = 0; i < 120; ++i)
            step();
        return true;
    }
    void step() {
        flow.feed(*fx);
        fx->tick(FRAME);
    }
};

using Clock = std::chrono::steady_clock;
double us_since(Clock::time_point t) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

void frame(benchmark::State& state, bool atlas) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Font::use_content_fallbacks();
    Bench b;
    if (!b.build(atlas)) {
        state.SkipWithError("the atlas could not be baked");
        return;
    }
    auto screen = RenderTarget::create(SCREEN_W, SCREEN_H);
    CanvasRenderer renderer;
    std::vector<Node*> roots{b.tree->root()};
    double tick_us = 0, record_us = 0, batch_us = 0, upload_us = 0, issue_us = 0, finish_us = 0;
    auto draw = [&] {
        auto t0 = Clock::now();
        b.step();
        tick_us += us_since(t0);
        t0 = Clock::now();
        renderer.redraw(b.tree->root(), Transform2D());
        record_us += us_since(t0);
        renderer.render(roots, screen.get(), SCREEN_W, SCREEN_H, Transform2D(), Color{0, 0, 0, 1});
        batch_us += renderer.stats().batch_us;
        upload_us += renderer.stats().upload_us;
        issue_us += renderer.stats().issue_us;
    };
    auto finish = [&] {
        auto t0 = Clock::now();
        gl->device().finish();
        finish_us += us_since(t0);
    };
    for (int i = 0; i < 3; ++i) {
        draw();
        finish();
    }
    tick_us = record_us = batch_us = upload_us = issue_us = finish_us = 0;
    for (auto _ : state) {
        draw();
        state.PauseTiming();
        finish();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    const double cpu_us = tick_us + record_us + batch_us + upload_us + issue_us;
    state.counters["tick_us"] = Counter(tick_us, Counter::kAvgIterations);
    state.counters["record_us"] = Counter(record_us, Counter::kAvgIterations);
    state.counters["batch_us"] = Counter(batch_us, Counter::kAvgIterations);
    state.counters["upload_us"] = Counter(upload_us, Counter::kAvgIterations);
    state.counters["issue_us"] = Counter(issue_us, Counter::kAvgIterations);
    state.counters["cpu_us"] = Counter(cpu_us, Counter::kAvgIterations);
    state.counters["finish_us"] = Counter(finish_us, Counter::kAvgIterations);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
    state.counters["effects"] = static_cast<double>(b.fx->effects().size());
    state.counters["texts"] = static_cast<double>(b.fx->texts().size());
}

void BM_FxFrameAtlas(benchmark::State& state) {
    frame(state, true);
}
void BM_FxFrameFallbacks(benchmark::State& state) {
    frame(state, false);
}

void BM_FxTickAndRecord(benchmark::State& state) {
    Font::use_content_fallbacks();
    Bench b;
    b.build(false);
    CanvasRenderer renderer;
    for (auto _ : state) {
        b.step();
        renderer.redraw(b.tree->root(), Transform2D());
    }
    state.counters["effects"] = static_cast<double>(b.fx->effects().size());
}

} // namespace

BENCHMARK(BM_FxFrameAtlas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FxFrameFallbacks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FxTickAndRecord)->Unit(benchmark::kMicrosecond);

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
