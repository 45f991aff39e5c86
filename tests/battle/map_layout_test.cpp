// Fitting the 720 × 1280 stage into screens of every shape.

#include <gtest/gtest.h>

#include "battle/map_layout.h"

namespace {

// Checks the stage's scale, origin and spare height against worked screens, from an exact fit to
// tall, notched and wide ones.
TEST(MapLayoutTest, TheStageIsFittedCentredAndMovedDownOnTallScreens) {
    struct Case {
        Rect2 visible;
        Rect2 safe;
        double scale;
        Vec2 origin;
        double extra;
        double bottom_top;
        Rect2 screen;
    };
    // The third row by hand: the safe height 1490 leaves 210 spare, of which 70 goes above the
    // stage, so the origin is 60 + 70 = 130 and 140 remains below. With only 60 spare, the fourth
    // row halves it into 30 and 30.
    const Case cases[] = {
        {{0, 0, 720, 1280}, {0, 0, 720, 1280}, 1.0, {0, 0}, 0, 1160, {0, 0, 720, 1280}},
        {{0, 0, 720, 1600}, {0, 0, 720, 1600}, 1.0, {0, 70}, 250, 1376, {0, -70, 720, 1600}},
        {{0, 0, 720, 1600}, {0, 60, 720, 1490}, 1.0, {0, 130}, 140, 1266, {0, -130, 720, 1600}},
        {{0, 0, 720, 1340}, {0, 0, 720, 1340}, 1.0, {0, 30}, 30, 1160, {0, -30, 720, 1340}},
        {{0, 0, 1080, 1920}, {0, 0, 1080, 1920}, 1.0, {180, 70}, 570, 1696, {-180, -70, 1080, 1920}},
    };
    for (const Case& c : cases) {
        Transform2D t = MapLayout::stage_transform(c.visible, c.safe);
        EXPECT_DOUBLE_EQ(t.get_scale().x, c.scale);
        EXPECT_EQ(t.origin, c.origin) << c.safe.size.y;
        EXPECT_DOUBLE_EQ(MapLayout::extra_height(c.safe), c.extra);
        EXPECT_DOUBLE_EQ(MapLayout::bottom_top_for(c.safe), c.bottom_top);
        Rect2 r = MapLayout::screen_rect(c.visible, c.safe);
        EXPECT_EQ(r, c.screen) << c.safe.size.y;
    }
}

// The height decides: 720 / 1280 = 0.5625. The stage is then 405 wide, and half of the remaining
// 875 is 437.5, which becomes the whole number 437.
TEST(MapLayoutTest, ALandscapeScreenShrinksTheStageWithNoSpareHeight) {
    Rect2 screen{0, 0, 1280, 720};
    Transform2D t = MapLayout::stage_transform(screen, screen);
    EXPECT_DOUBLE_EQ(t.get_scale().x, 0.5625);
    EXPECT_EQ(t.origin, Vec2(437, 0));
    EXPECT_DOUBLE_EQ(MapLayout::total_extra(screen), 0.0);
    Rect2 r = MapLayout::screen_rect(screen, screen);
    EXPECT_NEAR(r.position.x, -776.9, 0.1);
    EXPECT_NEAR(r.end().x, 1498.7, 0.1);
    EXPECT_NEAR(r.position.y, 0.0, 1e-9);
    EXPECT_NEAR(r.end().y, 1280.0, 1e-9);
}

} // namespace
