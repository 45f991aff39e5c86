// The effects layer and the core view drawn for real on the offscreen GL driver: additive light over the ground and
// the units, a flat ring's back half hidden under a unit, normal-blended smoke, the same picture through the atlas
// as without it, and the painted core's over-bright flash.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "art/atlas_fixture.h"
#include "art/sprites.h"
#include "battle/battle.h"
#include "battle/field/core_view.h"
#include "battle/field/fx_layer.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

constexpr int SIDE = 200;
const Color GREY{0.3, 0.3, 0.3, 1};

// A square of colour at depth z.
Visual* square(Node& parent, const Rect2& r, const Color& c, int z) {
    auto* v = parent.add<Visual>("Square");
    v->z_index = z;
    v->z_relative = false;
    v->on_draw = [r, c](Canvas& canvas) { canvas.draw_rect(r, c); };
    return v;
}

Image render(Tree& tree) {
    CanvasRenderer renderer;
    return renderer.render_to_image(tree.root(), SIDE, SIDE, Transform2D(), false, {0, 0, 0, 1});
}

class FxGpuTest : public AtlasTest {};

TEST_F(FxGpuTest, AdditiveLightGoesOverTheUnitsWhileAFlatRingsBackHalfLiesUnderThem) {
    REQUIRE_GL();
    Tree tree;
    tree.set_root(std::make_unique<Node>("field"));
    square(*tree.root(), Rect2(0, 0, SIDE, SIDE), GREY, 0);
    // A walking unit standing over the ring's back half.
    square(*tree.root(), Rect2(60, 50, 80, 25), {0.1, 0.1, 0.5, 1}, 20);
    auto* fx = tree.root()->add<FxLayer>();
    // At a fifth of its life a ring of radius 200 is 76 wide and 38 high once squashed, its line 4.2 units.
    fx->shockwave({100, 100}, {1, 0.5, 0, 1}, 200, 1.0, 0.5);
    fx->smoke({40, 170}, {0, 0, 0, 1}, 1, 14, 2.0);
    fx->burst({160, 40}, {0.2, 0.6, 1, 1}, 20, 1.0);
    fx->tick(0.2);
    Image img = render(tree);
    ASSERT_FALSE(img.empty());

    Color back = img.pixel(100, 62);
    EXPECT_NEAR(back.r, 0.1, 0.03) << "the back half is hidden under the unit";
    EXPECT_NEAR(back.b, 0.5, 0.03);
    Color front = img.pixel(100, 137);
    EXPECT_GT(front.r, GREY.r + 0.4) << "the front half adds its light over everything";
    EXPECT_GT(front.g, GREY.g + 0.15);
    EXPECT_GE(front.b, GREY.b - 0.01) << "additive light never darkens";
    Color flash = img.pixel(160, 40);
    EXPECT_GT(flash.b, 0.8);
    EXPECT_GE(flash.r, GREY.r - 0.01);
    // Black smoke blends normally: it darkens the ground.
    Vec2 puff = fx->smoke_puffs()[0].pos;
    Color smoke = img.pixel(static_cast<int>(puff.x), static_cast<int>(puff.y));
    EXPECT_LT(smoke.r, GREY.r - 0.04);
}

TEST_F(FxGpuTest, TheAtlasDrawsTheSamePictureAsTheFallbacks) {
    REQUIRE_GL();
    auto scene = [](Tree& tree) {
        tree.set_root(std::make_unique<Node>("field"));
        auto* fx = tree.root()->add<FxLayer>();
        Rng::presentation().seed(9);
        fx->burst({60, 60}, {1, 0.6, 0.2, 1}, 30);
        fx->soul({140, 60}, {0.5, 0.9, 1, 1});
        fx->kill_style({60, 140}, "ash");
        fx->coins({120, 150}, {180, 120}, 2);
        fx->tick(0.06);
    };
    Tree plain_tree;
    scene(plain_tree);
    Image plain = render(plain_tree);

    Tree tree;
    tree.set_root(std::make_unique<Node>("bake"));
    Sprites sprites(AtlasBaker::display());
    sprites.ensure_fresh("blood_moon", "classic");
    for (int i = 0; i < 4 && sprites.is_baking(); ++i)
        tree.frame(1.0 / 60);
    ASSERT_TRUE(sprites.baked());
    Tree atlas_tree;
    scene(atlas_tree);
    Image atlas = render(atlas_tree);

    ASSERT_EQ(plain.width(), atlas.width());
    // Alike but for the rims of the small discs, which the fallbacks' fringe makes half a pixel wider: the same
    // light in all, and nearly every pixel the same.
    double light_plain = 0, light_atlas = 0;
    int differ = 0;
    for (int y = 0; y < SIDE; ++y)
        for (int x = 0; x < SIDE; ++x) {
            Color a = plain.pixel(x, y), b = atlas.pixel(x, y);
            light_plain += a.r + a.g + a.b;
            light_atlas += b.r + b.g + b.b;
            differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3;
        }
    EXPECT_GT(light_plain, 500);
    EXPECT_NEAR(light_atlas / light_plain, 1.0, 0.1);
    EXPECT_LT(differ, SIDE * SIDE / 100);
}

TEST_F(FxGpuTest, APaintedCoreFlashesOverBrightWhenHit) {
    REQUIRE_GL();
    Image grey(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            grey.set_pixel(x, y, {0.5, 0.5, 0.5, 1});
    std::shared_ptr<Texture> picture = Texture::from_image(grey);
    auto shot = [&](bool hit) {
        Tree tree;
        tree.set_root(std::make_unique<Node>("field"));
        Battle battle;
        battle.core_max_hp = 20;
        battle.core_hp = 20;
        auto made = std::make_unique<CoreView>();
        made->style = "blood";
        made->battle = &battle;
        made->position = {100, 170};
        made->find_picture = [picture](std::string_view) { return picture; };
        auto* view = static_cast<CoreView*>(tree.root()->add_child(std::move(made)));
        view->glow()->visible = false;
        view->step(1.0 / 60);
        if (hit) {
            battle.core_hp = 19;
        }
        view->step(1.0 / 60);
        return render(tree);
    };
    Image calm = shot(false), hit = shot(true);
    // The picture's middle, well inside it whatever the shake.
    Color a = calm.pixel(100, 120), b = hit.pixel(100, 120);
    EXPECT_NEAR(a.r, 0.5, 0.03);
    EXPECT_NEAR(a.g, 0.5, 0.03);
    EXPECT_GT(b.r, 0.8);
    EXPECT_GT(b.g, 0.75);
}

} // namespace
