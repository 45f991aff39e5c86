/*
 * Checks what a style box draws and how it sizes its content, without a window or a control tree.
 * Each test draws into a local Canvas and inspects the recorded result: its bounds, its commands
 * or its vertices. Expected rectangles are worked out by hand from the box's margins, borders,
 * shadow, skew and expansion.
 */
#include "engine/ui/style_box.h"

#include <gtest/gtest.h>

#include "engine/render/canvas.h"

namespace {

Rect2 drawn_bounds(const StyleBox& box, const Rect2& r) {
    Canvas canvas;
    box.draw(canvas, r);
    return canvas.bounds();
}

// Compares position and size component by component. A NaN in either rectangle makes a comparison
// false, so it counts as not near.
bool near(const Rect2& a, const Rect2& b, double tol = 0.01) {
    return std::abs(a.position.x - b.position.x) < tol && std::abs(a.position.y - b.position.y) < tol &&
           std::abs(a.size.x - b.size.x) < tol && std::abs(a.size.y - b.size.y) < tol;
}

TEST(StyleBoxTest, AnEmptyBoxDrawsNothingButKeepsItsMargins) {
    StyleBox box;
    box.set_margin_all(12);
    Canvas canvas;
    box.draw(canvas, {0, 0, 100, 50});
    EXPECT_TRUE(canvas.empty());
    // Margins add up from both sides: 12 + 12 = 24, which leaves 100 - 24 = 76 by 50 - 24 = 26 for
    // the content.
    EXPECT_EQ(box.minimum_size(), Vec2(24, 24));
    EXPECT_EQ(box.content_rect({0, 0, 100, 50}), Rect2(12, 12, 76, 26));
}

TEST(StyleBoxTest, TheDrawnAreaCoversTheRectangleAndItsShadowSkewAndExpansion) {
    struct Case {
        const char* label;
        void (*setup)(StyleBox&);
        Rect2 bounds;
    };
    const Rect2 r{10, 20, 100, 40};
    // Radius and border stay inside the rectangle, so those bounds equal r. In the last case
    // expand[0] moves the left edge out by 4 and expand[3] the bottom edge.
    const Case cases[] = {
        {"plain", [](StyleBox&) {}, r},
        {"rounded and bordered",
         [](StyleBox& b) {
             b.set_radius_all(10);
             b.set_border_all(3);
         },
         r},
        {"shadow 6 px, 3 px down",
         [](StyleBox& b) {
             // Grows the shadow by 6 on every side and then moves it 3 down: x 10 - 6 = 4, y 20 +
             // 3 - 6 = 17, size 112 by 52.
             b.shadow_size = 6;
             b.shadow_offset = {0, 3};
         },
         {4, 17, 112, 52}},
        {"skewed by 0.25",
         [](StyleBox& b) {
             // Over a height of 40 the slant is 0.25 * 40 = 10 px, split evenly: 5 px further out
             // on the left and on the right.
             b.skew = {0.25, 0};
         },
         {5, 20, 110, 40}},
        {"expanded", [](StyleBox& b) { b.expand[0] = b.expand[3] = 4; }, {6, 20, 104, 44}},
    };
    for (const auto& c : cases) {
        StyleBox box = StyleBox::flat({0.2, 0.2, 0.2});
        box.anti_aliased = false;
        c.setup(box);
        EXPECT_TRUE(near(drawn_bounds(box, r), c.bounds)) << c.label;
    }
}

TEST(StyleBoxTest, BordersPerSideLeaveTheFillInsideThem) {
    StyleBox box = StyleBox::flat({0.1, 0.1, 0.1});
    box.border_color = {1, 0, 0};
    box.anti_aliased = false;
    box.set_border_all(2);
    box.set_border(Side::Bottom, 4);
    Canvas canvas;
    // Must be set before draw(), since the fill is looked up among the recorded commands
    // afterwards.
    canvas.keep_commands = true;
    box.draw(canvas, {0, 0, 100, 50});
    // The fill is recognised by its colour, so the border colour has to differ from bg_color.
    const CanvasCommand* fill = nullptr;
    for (const auto& cmd : canvas.commands())
        if (cmd.op == DrawOp::Polygon && cmd.color == box.bg_color && !fill)
            fill = &cmd;
    ASSERT_NE(fill, nullptr);
    // Seeds lie beyond any drawn coordinate, so the first point replaces all four.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (Vec2 p : fill->points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    EXPECT_NEAR(x0, 2, 1e-9);
    EXPECT_NEAR(y0, 2, 1e-9);
    EXPECT_NEAR(x1, 98, 1e-9);
    // The bottom border is 4 px, not 2: 50 - 4 = 46.
    EXPECT_NEAR(y1, 46, 1e-9);
}

TEST(StyleBoxTest, RadiiLargerThanTheBoxAndNonsenseValuesNeitherCrashNorOverflow) {
    StyleBox box = StyleBox::flat({0.3, 0.3, 0.3});
    box.set_radius_all(1000);
    box.set_border_all(80);
    box.shadow_size = 4;
    box.corner_detail = 2;
    // The radii shrink to half the height (10); the shadow reaches 4 px beyond.
    EXPECT_TRUE(near(drawn_bounds(box, {0, 0, 60, 20}), {-4, -4, 68, 28}));
    Canvas canvas;
    // Zero width, negative width and a NaN border all go into one canvas, so the loop below checks
    // the vertices of all three draws.
    box.draw(canvas, {0, 0, 0, 10});
    box.draw(canvas, {0, 0, -5, 10});
    box.border[0] = std::nan("");
    box.draw(canvas, {0, 0, 10, 10});
    for (const Vertex& v : canvas.vertices()) {
        EXPECT_TRUE(std::isfinite(v.x));
        EXPECT_TRUE(std::isfinite(v.y));
    }
}

} // namespace
