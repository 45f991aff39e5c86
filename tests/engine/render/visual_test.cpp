/*
 * Checks how a visual inherits from its ancestors and when it records its drawing. Position, tint,
 * z, visibility and filter are set as plain fields and read back through the computed getters with
 * no frame in between. The recording tests count draws: a redraw request marks the canvas stale,
 * and the next update runs the draw method or callback once.
 */
#include <gtest/gtest.h>

#include "engine/core/tree.h"
#include "engine/render/layer.h"
#include "engine/render/visual.h"

namespace {

// Counts its recordings.
class Counting : public Visual {
public:
    int draws = 0;
    // Makes draw() request another redraw from inside itself.
    bool ask_again = false;
    void draw(Canvas& c) override {
        ++draws;
        c.draw_rect(Rect2(0, 0, 1, 1), {1, 1, 1, 1});
        if (ask_again)
            redraw();
    }
};

} // namespace

TEST(Visual, PlacementComposesThroughPlainNodesAndStopsAtTheLayer) {
    Node root;
    auto* layer = root.add<Layer>(3);
    layer->transform = Transform2D::from({100, 0}, 0);
    auto* outer = layer->add<Visual>();
    outer->position = {10, 20};
    outer->scale = {2, 2};
    auto* between = outer->add<Node>();
    auto* inner = between->add<Visual>();
    inner->position = {5, 5};
    // The layer's own transform is included, and the plain node between adds nothing: x = 100 + 10
    // + 2·5 = 120, y = 0 + 20 + 2·5 = 30.
    EXPECT_EQ(inner->global_position(), Vec2(120, 30));
    EXPECT_EQ(inner->to_global({1, 0}), Vec2(122, 30));
    EXPECT_EQ(inner->to_local({122, 30}), Vec2(1, 0));
    inner->set_global_position({200, 100});
    // The inverse of the same chain: x = (200 − 100 − 10) / 2 = 45, y = (100 − 20) / 2 = 40.
    EXPECT_EQ(inner->position, Vec2(45, 40));
    EXPECT_EQ(inner->layer(), layer);
}

TEST(Visual, TintZAndVisibilityFollowTheirRules) {
    Node root;
    auto* parent = root.add<Visual>();
    parent->tint = {2, 1, 1, 0.5};
    parent->own_tint = {0, 0, 0, 0}; // own only: the child does not see it
    parent->z_index = 5;
    auto* child = parent->add<Visual>();
    child->tint = {1.5, 1, 1, 1};
    child->own_tint = {1, 1, 1, 0.5};
    child->z_index = 2;
    // Red is 2 · 1.5 = 3, not clamped to 1; alpha is 0.5 · 1 · 0.5 = 0.25, with the child's
    // own_tint included.
    EXPECT_EQ(child->effective_tint(), Color(3, 1, 1, 0.25));
    // Relative z adds up, 5 + 2 = 7; once z_relative is off, the child's 2 stands alone.
    EXPECT_EQ(child->effective_z(), 7);
    child->z_relative = false;
    EXPECT_EQ(child->effective_z(), 2);
    EXPECT_TRUE(child->is_visible_in_tree());
    parent->visible = false;
    EXPECT_FALSE(child->is_visible_in_tree());
    parent->filter = TextureFilter::Nearest;
    EXPECT_EQ(child->effective_filter(), TextureFilter::Nearest);
}

TEST(Visual, RecordsOnceUntilAskedToRedraw) {
    Counting v;
    EXPECT_TRUE(v.needs_redraw());
    v.update_canvas();
    v.update_canvas();
    EXPECT_EQ(v.draws, 1);
    EXPECT_FALSE(v.canvas().empty());
    v.redraw();
    v.update_canvas();
    EXPECT_EQ(v.draws, 2);
    // A redraw asked for while drawing waits for the next recording instead of looping.
    v.ask_again = true;
    v.redraw();
    v.update_canvas();
    EXPECT_EQ(v.draws, 3);
    // The request made during the recording has to survive it, so finishing a recording must not
    // wipe a mark set meanwhile.
    EXPECT_TRUE(v.needs_redraw());
}

TEST(Visual, DrawCallbackServesUnsubclassedVisuals) {
    Visual v;
    int calls = 0;
    v.on_draw = [&](Canvas& c) {
        ++calls;
        // Checked on the second recording too, where the translation set by the first must be
        // gone.
        EXPECT_EQ(c.transform(), Transform2D()); // every recording starts from identity
        c.set_transform({5, 5});
        c.draw_circle({0, 0}, 3, {1, 0, 0, 1});
    };
    v.update_canvas();
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(v.canvas().bounds().center().x, 5, 1e-6);
    v.redraw();
    v.update_canvas();
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(v.canvas().bounds().center().x, 5, 1e-6);
}
