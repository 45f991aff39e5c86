// The menu backdrop baked for real on the offscreen GL driver: the shared picture shows what the static layer draws
// directly, and a backdrop drawn over it shows the picture with its live layer.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "art/bake_cache.h"
#include "art/sprites.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "ui/backdrop.h"

namespace {

void expect_close(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 3 / 255.0) << where;
    EXPECT_NEAR(got.g, want.g, 3 / 255.0) << where;
    EXPECT_NEAR(got.b, want.b, 3 / 255.0) << where;
    EXPECT_NEAR(got.a, 1, 1 / 255.0) << where;
}

} // namespace

TEST(BackdropGpu, TheBakedPictureIsTheStaticLayerAndTheBackdropShowsIt) {
    REQUIRE_GL();
    Rng::global().seed(5);
    Tree tree;
    tree.set_root(std::make_unique<Node>("screen"));
    BakeCache bakes(AtlasBaker::display());
    Backdrop* b = tree.root()->add<Backdrop>();
    b->apply_theme("bluemoon");
    for (int i = 0; i < 8 && !b->baked(); ++i)
        tree.frame(1.0 / 60);
    ASSERT_TRUE(b->baked());
    const Image baked = RenderTarget::pixels(*b->baked());
    ASSERT_EQ(baked.width(), 720);
    ASSERT_EQ(baked.height(), 1280);

    Visual direct;
    const Backdrop::Scene scene = b->scene();
    direct.on_draw = [&](Canvas& c) { Backdrop::draw_static(c, scene, {720, 1280}); };
    CanvasRenderer renderer;
    const Image drawn = renderer.render_to_image(&direct, 720, 1280, Transform2D(), false);
    struct Probe {
        int x, y;
        const char* what;
    } probes[] = {{10, 5, "sky top"},        {520, 300, "moon centre"}, {470, 250, "moon's upper left"},
                  {600, 300, "moon's limb"}, {360, 1250, "ground"},     {20, 640, "sky near the city"},
                  {100, 760, "a building"}};
    for (const Probe& p : probes)
        expect_close(baked.pixel(p.x, p.y), drawn.pixel(p.x, p.y), p.what);
    // The blue moon's theme: a cold moon over a dark blue sky.
    const Color moon = baked.pixel(520, 300);
    EXPECT_GT(moon.b, moon.r) << "moon";
    EXPECT_LT(baked.pixel(10, 5).r, 0.05);

    // The backdrop on screen: the picture, with the windows and embers over it.
    const Image shown = renderer.render_to_image(tree.root(), 720, 1280, Transform2D(), false);
    expect_close(shown.pixel(10, 5), baked.pixel(10, 5), "shown sky");
}
