// The sprite atlas's bake, once per campaign, on the offscreen GL driver.
//   BM_AtlasBake/<campaign>: one whole bake as the battle's set-up starts it: the entry list, packing, the drawing of
//   every picture, the render into the target and the installation of the target's picture, counted from
//   ensure_fresh to the installed atlas, with the GPU finished (counter bake_ms). Beside it, a plain upload of a
//   1024 × 1024 texture measured in the same run (upload_ms) and the bake's ratio to it (x_upload). The goal is
//   150 ms per campaign. start_ms is the part inside ensure_fresh (entries, packing and recording every picture)
//   and worst_frame_ms the longest of the frames the bake then takes (its render, then its delivery), both on the
//   main thread with the GPU's own work apart.
//   The dense variants bake at 2.5 pixels per unit, a phone's screen (capped, as the game caps it, so that no side
//   passes the largest texture).
//   BM_TextureUpload1024: that upload alone.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "art/sprites.h"
#include "data/item_db.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/gl_context.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Uploads a fresh 1024 × 1024 picture and waits for the GPU: the yardstick of the bake.
double upload_ms(GlContext& gl) {
    Image image(1024, 1024);
    image.fill({0.4, 0.6, 0.8, 1});
    auto t0 = Clock::now();
    std::shared_ptr<Texture> texture = Texture::from_image(image);
    texture->gl_name(false);
    gl.device().finish();
    return ms_since(t0);
}

double median_upload_ms(GlContext& gl) {
    double best[5];
    for (double& b : best)
        b = upload_ms(gl);
    std::sort(std::begin(best), std::end(best));
    return best[2];
}

void BM_AtlasBake(benchmark::State& state, const char* campaign, double density = 0) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    if (ItemDB::campaign(campaign)->empty()) {
        state.SkipWithError("no packed content next to the program");
        return;
    }
    const std::string theme = Sprites::tower_skin(campaign, "auto", false);
    Tree tree;
    tree.set_root(std::make_unique<Node>("scene"));
    double total_ms = 0, start_ms = 0, worst_frame_ms = 0;
    int64_t bakes = 0;
    size_t regions = 0;
    int height = 0;
    for (auto _ : state) {
        // A new service each time, so that every iteration bakes from nothing, as a campaign change does.
        state.PauseTiming();
        auto sprites = std::make_unique<Sprites>(density > 0 ? AtlasBaker::display_at(density)
                                                             : AtlasBaker::display());
        state.ResumeTiming();
        auto t0 = Clock::now();
        sprites->ensure_fresh(campaign, theme);
        start_ms += ms_since(t0);
        while (sprites->is_baking()) {
            auto f0 = Clock::now();
            tree.frame(1.0 / 60);
            worst_frame_ms = std::max(worst_frame_ms, ms_since(f0));
        }
        gl->device().finish();
        double ms = ms_since(t0);
        state.SetIterationTime(ms / 1000);
        total_ms += ms;
        ++bakes;
        if (!sprites->baked()) {
            state.SkipWithError("the bake delivered nothing");
            return;
        }
        regions = sprites->region_count();
        height = sprites->atlas()->height();
        state.PauseTiming();
        sprites.reset();
        tree.frame(0);
        state.ResumeTiming();
    }
    double upload = median_upload_ms(*gl);
    double bake = bakes ? total_ms / static_cast<double>(bakes) : 0;
    state.counters["bake_ms"] = bake;
    state.counters["start_ms"] = bakes ? start_ms / static_cast<double>(bakes) : 0;
    state.counters["worst_frame_ms"] = worst_frame_ms;
    state.counters["upload_ms"] = upload;
    state.counters["x_upload"] = upload > 0 ? bake / upload : 0;
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["height_px"] = height;
}

void BM_TextureUpload1024(benchmark::State& state) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(upload_ms(*gl) / 1000);
}

} // namespace

BENCHMARK_CAPTURE(BM_AtlasBake, blood_moon, "blood_moon")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, undead, "undead")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, bio, "bio")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, cosmic, "cosmic")->UseManualTime()->Unit(benchmark::kMillisecond);
// The generated modes draw their nights from every campaign: the weekly tower has the largest roster of all.
BENCHMARK_CAPTURE(BM_AtlasBake, endless, "endless")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, tower, "tower")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, endless_dense, "endless", 2.5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AtlasBake, tower_dense, "tower", 2.5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextureUpload1024)->UseManualTime()->Unit(benchmark::kMillisecond);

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
