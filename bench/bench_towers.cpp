// Recording the battlefield's towers and shots, as a busy frame redraws them.
//   BM_TowersFrame/<atlas>: 27 towers (every kind at levels 1 to 3, turning and firing) record their drawing from
//   the baked atlas (1) or from their procedural drawings, the fallbacks (0); counters vertices and us_per_tower.
//   In atlas mode a tower is a handful of quads: its vertex count is the measure of "a few draw calls' worth".
//   BM_ShotsFrame: 160 shots in flight, plain and in looks, record their trails and shapes; counter us_per_shot.
// Run with SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "art/sprites.h"
#include "data/item_db.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/gl_context.h"
#include "projectiles/projectile.h"
#include "towers/tower.h"

namespace {

void BM_TowersFrame(benchmark::State& state) {
    const bool atlas = state.range(0) != 0;
    std::unique_ptr<GlContext> gl = atlas ? GlContext::create_hidden() : nullptr;
    if (atlas && !gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Tree tree;
    tree.set_root(std::make_unique<Node>("scene"));
    Sprites sprites(atlas ? AtlasBaker::display() : AtlasBaker::none());
    sprites.ensure_fresh("blood_moon", "classic");
    while (sprites.is_baking())
        tree.frame(1.0 / 60);
    if (atlas && !sprites.baked()) {
        state.SkipWithError("the atlas could not be baked");
        return;
    }
    std::vector<std::unique_ptr<Tower>> towers;
    for (const std::string& id : ItemDB::TOWER_IDS)
        for (int level = 1; level <= 3; ++level) {
            auto t = std::make_unique<Tower>();
            t->setup(ItemDB::tower(id), 0, level);
            towers.push_back(std::move(t));
        }
    if (towers.empty() || !towers.front()->data) {
        state.SkipWithError("no packed content next to the program");
        return;
    }
    Canvas canvas;
    size_t vertices = 0;
    double clock = 0;
    for (auto _ : state) {
        vertices = 0;
        clock += 1.0 / 60;
        for (size_t i = 0; i < towers.size(); ++i) {
            towers[i]->set_pose(clock + i, -1.2 + 0.1 * i, 1.2 * i, (i % 4) * 0.3);
            canvas.clear();
            towers[i]->draw(canvas);
            vertices += canvas.vertices().size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["us_per_tower"] =
        benchmark::Counter(static_cast<double>(towers.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TowersFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ShotsFrame(benchmark::State& state) {
    const char* looks[] = {"", "blood", "frost", "halloween", "holy", "jade", "modern", "obsidian", "sakura", "void"};
    const char* styles[] = {"bolt", "bullet", "shell", "shard", "orb"};
    const char* kinds[] = {"tower_archer", "tower_gatling", "tower_mortar", "tower_frost", "tower_cannon"};
    std::vector<std::unique_ptr<Projectile>> shots;
    for (int i = 0; i < 160; ++i) {
        auto s = std::make_unique<Projectile>();
        HitInfo hit;
        hit.id = kinds[i % 5];
        s->launch({100.0 + i, 900}, nullptr, hit, 600, {0.9, 0.6, 0.3, 1}, 7, styles[i % 5], looks[i % 10]);
        s->target_pos = {300.0 + i, 200};
        for (int k = 0; k < 12; ++k)
            s->step(1.0 / 60);
        shots.push_back(std::move(s));
    }
    Canvas canvas;
    for (auto _ : state) {
        size_t vertices = 0;
        for (auto& s : shots) {
            canvas.clear();
            s->draw(canvas);
            vertices += canvas.vertices().size();
        }
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["us_per_shot"] =
        benchmark::Counter(160.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ShotsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
