// The map view's static layer baked for real on the offscreen GL driver: the picture that replaces the live layer
// looks like it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "battle/field/map_view.h"
#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"

TEST(MapViewGpu, TheBakedStaticLayerLooksLikeTheLiveOne) {
    REQUIRE_GL();
    Files::set_content_dir(KV_CONTENT_DIR);
    ItemDB::clear_cache();
    // Roads with an inner glow, decor with lights (the additive node) and closed paths' rubble and bands.
    const MapData* map = ItemDB::map("map_signal_station");
    ASSERT_TRUE(map);
    const Rect2 stage(0, 0, 720, 1280);
    Tree tree;
    auto root = std::make_unique<Node>("root");
    auto made = std::make_unique<MapView>();
    made->set_viewport(stage, stage);
    made->setup(nullptr, *map);
    MapView* view = static_cast<MapView*>(root->add_child(std::move(made)));
    tree.set_root(std::move(root));

    CanvasRenderer renderer;
    ASSERT_FALSE(view->is_static_baked());
    Image live = renderer.render_to_image(view->static_layer(), 720, 1280, Transform2D(), false);
    for (int i = 0; i < 4 && !view->is_static_baked(); ++i)
        tree.frame(1.0 / 60);
    ASSERT_TRUE(view->is_static_baked());
    tree.frame(1.0 / 60);
    Image baked = renderer.render_to_image(view->static_layer(), 720, 1280, Transform2D(), false);
    ASSERT_EQ(live.width(), baked.width());
    ASSERT_EQ(live.height(), baked.height());

    size_t off = 0, n = static_cast<size_t>(live.width()) * live.height();
    double total = 0, brightness = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(live.data()[i * 4 + c]) - int(baked.data()[i * 4 + c]));
            worst = std::max(worst, d);
            total += d;
            brightness += baked.data()[i * 4 + c];
        }
        off += worst > 12 ? 1 : 0;
    }
    EXPECT_LT(off, n / 200) << "pixels off by more than 12 of 255";
    EXPECT_LT(total / (3.0 * n), 1.5);
    // Not a black picture: the ground, roads and slots are there.
    EXPECT_GT(brightness / (3.0 * n), 12);
    ItemDB::clear_cache();
}
