// The enemies' drawing at the battle's cap of 200 on the field.
//   BM_EnemyDraw/<mode>: one redraw of every enemy's drawing callback (what the battle's status step asks for each
//   step), counted per frame, with the render's draw calls for the whole layer as a counter. Modes: atlas (the
//   baked frames, the battle's case), fallback (no atlas: procedural bodies, as before the first bake) and figures
//   (every enemy a cut-out figure of five plain part images, drawn from the atlas).
// Run with SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/enemies/enemy_figure.h"
#include "art/sprites.h"
#include "data/item_db.h"
#include "enemies/enemy.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_context.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

constexpr int CAP = 200;
enum Mode { ATLAS, FALLBACK, FIGURES };

std::shared_ptr<EnemyParts> plain_figure() {
    auto parts = std::make_shared<EnemyParts>();
    const std::pair<EnemyPart, Vec2> sizes[] = {{EnemyPart::Torso, {48, 80}},
                                                {EnemyPart::Arm, {14, 46}},
                                                {EnemyPart::Leg, {16, 42}},
                                                {EnemyPart::Cloth, {30, 56}},
                                                {EnemyPart::Head, {30, 30}}};
    for (const auto& [part, size] : sizes) {
        Image img(static_cast<int>(size.x), static_cast<int>(size.y));
        img.fill({0.6, 0.5, 0.4, 1});
        parts->set(part, Texture::from_image(img));
    }
    return parts;
}

void BM_EnemyDraw(benchmark::State& state, Mode mode) {
    std::unique_ptr<GlContext> gl = GlContext::create_hidden();
    if (!gl) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    if (!ItemDB::enemy("enemy_ghoul")) {
        state.SkipWithError("no packed content next to the program");
        return;
    }
    Tree tree;
    tree.set_root(std::make_unique<Node>("scene"));
    std::unique_ptr<Sprites> sprites;
    if (mode != FALLBACK) {
        sprites = std::make_unique<Sprites>(AtlasBaker::display());
        sprites->ensure_fresh("blood_moon", "classic");
        while (sprites->is_baking())
            tree.frame(1.0 / 60);
    }
    auto* layer = tree.root()->add<Visual>("Enemies");
    const char* kinds[] = {"enemy_wraith", "enemy_ghoul", "enemy_drone", "enemy_caster"};
    std::shared_ptr<EnemyParts> figure = mode == FIGURES ? plain_figure() : nullptr;
    std::vector<Enemy*> enemies;
    for (int i = 0; i < CAP; ++i) {
        auto e = std::make_unique<Enemy>();
        const std::string id = mode == FIGURES ? "enemy_ghoul" : (i == 0 ? "enemy_boss" : kinds[i % 4]);
        e->setup(ItemDB::enemy(id), 1.0);
        e->position = Vec2(20 + (i % 20) * 34, 40 + (i / 20) * 120);
        if (figure)
            e->set_parts(figure);
        e->hp = 0.5 * e->max_hp;
        enemies.push_back(e.get());
        layer->add_child(std::move(e));
    }
    for (Enemy* e : enemies) {
        e->set_spawn_progress(1.0);
        e->tick_status(0.0);
    }
    for (auto _ : state) {
        for (Enemy* e : enemies) {
            e->set_anim(e->anim() + 1.0 / 60);
            e->redraw();
            e->update_canvas();
        }
    }
    CanvasRenderer renderer;
    Image frame = renderer.render_to_image(layer, 720, 1280, Transform2D(), false);
    state.counters["draw_calls"] = renderer.stats().draw_calls;
    state.counters["vertices"] = static_cast<double>(renderer.stats().vertices);
    state.counters["enemies"] = CAP;
    state.counters["atlas"] = sprites && sprites->uses_atlas(*enemies.back()) ? 1 : 0;
}

} // namespace

BENCHMARK_CAPTURE(BM_EnemyDraw, atlas, ATLAS)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EnemyDraw, fallback, FALLBACK)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EnemyDraw, figures, FIGURES)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    setenv("mesa_glthread", "true", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
