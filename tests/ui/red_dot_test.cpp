/*
 * Drives RedDot::watch on plain controls and reads the dot back after stepped frames. The dot's
 * place is computed from its target's size, and its visibility from a condition polled on a timer.
 * An optional owner ties the condition's life to a node. Time moves only through frame(), so the
 * calls can be counted exactly.
 */
#include "ui/red_dot.h"

#include "kit_fixture.h"

namespace {

class RedDotTest : public KitTest {};

TEST_F(RedDotTest, TheDotSitsOnTheTargetsCornerAndFollowsItsRightEdge) {
    auto* target = root->add<Control>();
    place(target, {100, 100, 200, 60});
    frame();
    RedDot* dot = RedDot::watch(target, [] { return true; });
    frame();
    // Relative to the target: 200 - 20 = 180, then 300 - 20 = 280 once it widens. The y of -5.4
    // lifts the dot by 0.3 of its 18 units.
    EXPECT_EQ(dot->position.x, 180);
    EXPECT_NEAR(dot->position.y, -5.4, 1e-9);
    EXPECT_EQ(dot->size(), Vec2(18, 18));
    EXPECT_EQ(dot->z_index, 5);
    EXPECT_EQ(dot->mouse_filter, MouseFilter::Ignore);
    target->set_size({300, 60});
    frame();
    EXPECT_EQ(dot->position.x, 280);

    // A target that clips its children keeps the whole dot inside its top edge.
    auto* clipping = root->add<Control>();
    clipping->clip_contents = true;
    place(clipping, {100, 200, 200, 60});
    frame();
    RedDot* inside = RedDot::watch(clipping, [] { return true; });
    frame();
    EXPECT_EQ(inside->position.x, 180);
    EXPECT_GE(inside->position.y, 0);
}

TEST_F(RedDotTest, TheConditionIsAskedEveryFourTenthsOfASecond) {
    auto* target = root->add<Control>();
    place(target, {0, 0, 100, 50});
    bool want = false;
    int asked = 0;
    RedDot* dot = RedDot::watch(target, [&] {
        asked++;
        return want;
    });
    EXPECT_EQ(asked, 1) << "checked once at once";
    EXPECT_FALSE(dot->visible);
    want = true;
    // Two 0.2 s frames make up one 0.4 s wait, so only the second asks again.
    frame(0.2);
    EXPECT_FALSE(dot->visible);
    frame(0.2);
    EXPECT_TRUE(dot->visible);
    EXPECT_EQ(asked, 2);
    // Hidden or shown, the checks go on.
    want = false;
    frame(0.41);
    EXPECT_FALSE(dot->visible);
    frame(0.41);
    EXPECT_EQ(asked, 4);
}

TEST_F(RedDotTest, ADotWhoseConditionsOwnerIsGoneStaysHidden) {
    auto* target = root->add<Control>();
    place(target, {0, 0, 100, 50});
    auto* owner = root->add<Node>();
    int asked = 0;
    RedDot* dot = RedDot::watch(
        target,
        [&] {
            asked++;
            return true;
        },
        owner);
    EXPECT_TRUE(dot->visible);
    // The dot was showing, so it must be hidden actively here, without asking the condition.
    owner->free_later();
    frame(0.5);
    EXPECT_FALSE(dot->visible);
    EXPECT_EQ(asked, 1) << "a condition whose owner is gone is never called";
}

} // namespace
