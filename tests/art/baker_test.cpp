// Offscreen baking: sizes and placement, the two-frame completion on the offscreen GL driver, the drop when the
// host goes, and nothing at all without a display.

#include <gtest/gtest.h>

#include <memory>

#include "art/baker.h"
#include "engine/core/tree.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

// A content root with one Visual drawing what fill() says when it is drawn.
std::unique_ptr<Node> red_square(const Color* fill) {
    // The colour is held by pointer and read when the drawing runs, so a test can change it after
    // the bake has started. The colour must outlive every drawing of the node.
    auto root = std::make_unique<Node>();
    auto* v = root->add<Visual>();
    v->on_draw = [fill](Canvas& c) { c.draw_rect(Rect2(0, 0, 10, 20), *fill); };
    return root;
}

// A tree whose root node carries the bakes. The tree owns the node; host is a plain pointer, taken
// before ownership moves and valid as long as the tree keeps its root.
struct Host {
    Tree tree;
    Node* host = nullptr;
    Host() {
        auto root = std::make_unique<Node>("host");
        host = root.get();
        tree.set_root(std::move(root));
    }
};

} // namespace

TEST(Baker, TargetSizeAndPlacement) {
    // Part pixels are rounded up so that the edge is not cut off: 101 × 1.5 = 151.5 gives 152,
    // while 40 × 1.5 is exactly 60.
    EXPECT_EQ(Baker::target_size(Rect2(10, 20, 101, 40), 1.5), (BakeSize{152, 60}));
    // The scale is chosen to fit the height into 4096; a rounding error in 3000 × (4096 / 3000)
    // must not push it to 4097.
    EXPECT_EQ(Baker::target_size(Rect2(0, 0, 1024, 3000), 4096.0 / 3000).height, 4096);
    EXPECT_EQ(Baker::target_size(Rect2(0, 0, 0, 10), 2), (BakeSize{0, 20}));
    // The placement scales and then shifts the rectangle's corner to pixel (0, 0): 10 × 1.5 - 15 =
    // 0 and 20 × 1.5 - 30 = 0.
    Transform2D t = Baker::placement(Rect2(10, 20, 101, 40), 1.5);
    EXPECT_EQ(t.origin, Vec2(-15, -30));
    EXPECT_EQ(t.xform({10, 20}), Vec2(0, 0));
    EXPECT_EQ(t.get_scale(), Vec2(1.5, 1.5));
}

TEST(Baker, RenderScaleIsHeldBetweenOneAndTwoAndAHalf) {
    struct Case {
        double window, scale;
    } cases[] = {{0.8, 1.0}, {3.0, 2.5}, {1.75, 1.75}, {1.0, 1.0}, {-2, 1.0}};
    for (const Case& c : cases)
        EXPECT_EQ(Baker::clamp_render_scale(c.window), c.scale) << c.window;
}

TEST(Baker, WithoutADisplayNothingIsBaked) {
    WithoutGl headless;
    EXPECT_FALSE(Baker::can_bake());
    Host h;
    Color fill{1, 0, 0, 1};
    bool called = false;
    // Starts with a picture, so that finding null afterwards proves the callback delivered it.
    std::shared_ptr<Texture> got = Texture::blank(1, 1);
    Baker::bake(*h.host, red_square(&fill), Rect2(0, 0, 10, 20), 1, true, [&](std::shared_ptr<Texture> t) {
        called = true;
        got = t;
    });
    // No frame has run, so the refusal must arrive before bake returns; a caller has to be ready
    // for its callback inside the call.
    EXPECT_TRUE(called);
    EXPECT_FALSE(got);
}

TEST(Baker, DeliversTwoDrawnFramesLaterWithTheDrawingOfItsStart) {
    REQUIRE_GL();
    EXPECT_TRUE(Baker::can_bake());
    Host h;
    Color fill{1, 0, 0, 1};
    int calls = 0;
    std::shared_ptr<Texture> got;
    Baker::bake(*h.host, red_square(&fill), Rect2(0, 0, 20, 20), 2, true, [&](std::shared_ptr<Texture> t) {
        ++calls;
        got = std::move(t);
    });
    // What changes after the start does not reach the picture.
    fill = {0, 0, 1, 1};
    // The first frame must not deliver yet; the second does, and the third further down shows that
    // the callback is not repeated.
    h.tree.frame(1.0 / 60);
    EXPECT_EQ(calls, 0);
    h.tree.frame(1.0 / 60);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 40);
    EXPECT_EQ(got->height(), 40);
    const Image img = RenderTarget::pixels(*got);
    EXPECT_TRUE(img.premultiplied());
    // At scale 2 this pixel is the point (5, 10), inside the 10 × 20 rectangle. It must be red
    // although the colour was blue before the first frame ran.
    Color inside = img.pixel(10, 20);
    EXPECT_NEAR(inside.r, 1, 0.01);
    EXPECT_NEAR(inside.b, 0, 0.01);
    EXPECT_NEAR(inside.a, 1, 0.01);
    // Transparent where nothing was drawn.
    EXPECT_EQ(img.pixel(30, 10).a, 0);
    // The job is gone with its frame.
    h.tree.frame(1.0 / 60);
    EXPECT_EQ(h.host->child_count(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST(Baker, AnOpaqueBakeFillsWhatIsNotDrawn) {
    REQUIRE_GL();
    Host h;
    Color fill{1, 1, 1, 0.5};
    std::shared_ptr<Texture> got;
    Baker::bake(*h.host, red_square(&fill), Rect2(0, 0, 20, 20), 1, false,
                [&](std::shared_ptr<Texture> t) { got = std::move(t); });
    // A time step of zero is enough, because completion counts frames and not seconds.
    h.tree.frame(0);
    h.tree.frame(0);
    ASSERT_TRUE(got);
    const Image img = RenderTarget::pixels(*got);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_NEAR(img.pixel(x, y).a, 1, 0.01) << x << "," << y;
    // The rectangle covers x from 0 to 10. Outside it the opaque target shows black; inside, white
    // at alpha 0.5 over black gives 0.5.
    EXPECT_NEAR(img.pixel(15, 5).r, 0, 0.01);
    EXPECT_NEAR(img.pixel(5, 5).r, 0.5, 0.02);
}

TEST(Baker, ABakeWhoseHostIsFreedIsDropped) {
    REQUIRE_GL();
    Host h;
    // A child carries the bake, so it can be freed while the tree and its root live on.
    Node* host = h.host->add<Node>("carrier");
    Color fill{1, 0, 0, 1};
    bool called = false;
    Baker::bake(*host, red_square(&fill), Rect2(0, 0, 10, 10), 1, true,
                [&](std::shared_ptr<Texture>) { called = true; });
    // Gone at the end of the first drawn frame, before the second.
    host->free_later();
    // One frame more than a bake needs, so a late delivery would be noticed too.
    h.tree.frame(0);
    h.tree.frame(0);
    h.tree.frame(0);
    EXPECT_FALSE(called);
}

TEST(Baker, RefusesWhatCannotBeRendered) {
    REQUIRE_GL();
    Host h;
    Color fill{1, 0, 0, 1};
    struct Case {
        Rect2 rect;
        // An empty width, a scale of zero, and a scale that asks for 10 million pixels a side.
        // Each must answer exactly once, with null and without waiting for a frame.
        double scale;
    } cases[] = {{Rect2(0, 0, 0, 10), 1}, {Rect2(0, 0, 10, 10), 0}, {Rect2(0, 0, 10, 10), 1e6}};
    for (const Case& c : cases) {
        int calls = 0;
        std::shared_ptr<Texture> got;
        Baker::bake(*h.host, red_square(&fill), c.rect, c.scale, true, [&](std::shared_ptr<Texture> t) {
            ++calls;
            got = t;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(got);
    }
    // A host outside any tree.
    Node loose;
    bool called = false;
    // called turns true only if the callback runs and gets no picture.
    Baker::bake(loose, red_square(&fill), Rect2(0, 0, 10, 10), 1, true,
                [&](std::shared_ptr<Texture> t) { called = !t; });
    EXPECT_TRUE(called);
}
