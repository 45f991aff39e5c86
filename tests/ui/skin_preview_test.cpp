/*
 * Tests the preview in two ways: its crop and outline as pure geometry without a tree, its look,
 * card key and redraw rate on a widget under root. The redraw test plays the renderer's part by
 * calling update_canvas whenever a redraw is wanted.
 */
#include "ui/skin_preview.h"

#include <cmath>

#include "kit_fixture.h"

namespace {

class SkinPreviewTest : public KitTest {};

TEST(SkinPreview, TheCropCoversTheWidgetAroundTheBandAndStaysInThePicture) {
    struct Case {
        Vec2 widget;
        Vec2 picture;
        double lift;
        Rect2 crop;
    };
    // The crop takes the widget's shape at the largest size that fits, then zooms. In the first
    // case 400 × 200 is centred on 0.485 × 800 = 388, so its top is 288. In the last the band
    // would put the top at 48.5 - 50 = -1.5, which is held to 0.
    const Case cases[] = {
        // A tall picture on a wide card: the band centred at 48.5 % of the height.
        {{200, 100}, {400, 800}, 0, {{0, 0.485 * 800 - 100}, {400, 200}}},
        // Zoomed by the lift, and pushed down to the bottom edge at most.
        {{200, 100}, {400, 800}, 0.6, {{(400 - 400 / 1.96) / 2, 800 - 200 / 1.96}, {400 / 1.96, 200 / 1.96}}},
        // A wide picture on a square: centred across.
        {{100, 100}, {300, 100}, 0, {{100, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        const Rect2 got = SkinPreview::crop(c.widget, c.picture, c.lift);
        EXPECT_NEAR(got.position.x, c.crop.position.x, 1e-9);
        EXPECT_NEAR(got.position.y, c.crop.position.y, 1e-9);
        EXPECT_NEAR(got.size.x, c.crop.size.x, 1e-9);
        EXPECT_NEAR(got.size.y, c.crop.size.y, 1e-9);
    }
}

TEST(SkinPreview, ACornerLargerThanHalfTheSideIsAHalfCircleEnd) {
    // The radius of 50 is cut to half the shorter side, 30, which puts the corner centres at x 30
    // and 170. Each corner has 7 points, 28 in all.
    const std::vector<Vec2> pts = SkinPreview::rounded_outline({200, 60}, 50);
    ASSERT_EQ(pts.size(), 28u);
    for (const Vec2& p : pts) {
        const Vec2 c = p.x > 100 ? Vec2(170, 30) : Vec2(30, 30);
        EXPECT_NEAR(p.distance_to(c), 30, 1e-9);
    }
    EXPECT_NEAR(pts[0].x, 170, 1e-9) << "clockwise from the top of the top-right corner";
    EXPECT_NEAR(pts[0].y, 0, 1e-9);
}

TEST_F(SkinPreviewTest, AutoShowsThreeLooksAndKeysMustBePlainIds) {
    auto* p = root->add<SkinPreview>();
    p->skin = "auto";
    EXPECT_EQ(p->look_of(0), "classic");
    EXPECT_EQ(p->look_of(1), "modern");
    EXPECT_EQ(p->look_of(2), "halloween");
    p->skin = "jade";
    EXPECT_EQ(p->look_of(2), "jade");
    EXPECT_EQ(p->card_key(), "skin_jade");
    p->art_key = "tskin_jade_archer";
    EXPECT_EQ(p->card_key(), "tskin_jade_archer");
    // A set art_key wins over skin, so it must be cleared before the bad skins can be tested.
    p->art_key.clear();
    for (const char* bad : {"../../etc/passwd", "Jade", "ja de", "jade/x"}) {
        p->skin = bad;
        EXPECT_EQ(p->card_key(), "") << bad;
        EXPECT_EQ(p->card(), nullptr) << bad;
    }
}

TEST_F(SkinPreviewTest, ALivePreviewRedrawsAtMostThirtyTimesASecondOnlyOnScreen) {
    auto* p = root->add<SkinPreview>();
    place(p, {0, 0, 230, 110});
    frame();
    p->update_canvas();
    int redraws = 0;
    // Sixty frames of 1/120 s are half a second, so thirty a second allows 15 redraws; the lower
    // bound leaves room for frame rounding.
    for (int i = 0; i < 60; i++) {
        frame(1.0 / 120);
        if (p->needs_redraw()) {
            redraws++;
            p->update_canvas();
        }
    }
    EXPECT_LE(redraws, 15);
    EXPECT_GE(redraws, 12);
    place(p, {0, 2000, 230, 110});
    frame();
    // Clears the redraw the move itself may have asked for, so that only later requests count.
    p->update_canvas();
    frames(10);
    EXPECT_FALSE(p->needs_redraw()) << "off screen nothing redraws";
}

} // namespace
