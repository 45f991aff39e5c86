#include "ui/tier_preview.h"

#include "engine/render/canvas.h"
#include "kit_fixture.h"
#include "services/profile.h"
#include "ui/ui_theme.h"

namespace {

using TierPreviewTest = KitTest;

TEST_F(TierPreviewTest, AShotTrailsItsHeadAlongTheArc) {
    const Vec2 muzzle{0, 100}, target{100, 0};
    // Right after the start only the head, at the muzzle; later up to 14 points, the head first.
    EXPECT_EQ(TierPreview::shot_points(muzzle, target, 1, 0.03).size(), 1u);
    EXPECT_EQ(TierPreview::shot_points(muzzle, target, 1, 0.5).size(), 11u);
    const std::vector<Vec2> late = TierPreview::shot_points(muzzle, target, 1, 0.9);
    ASSERT_EQ(late.size(), 14u);
    EXPECT_NEAR(late[0].x, 90, 1e-9);
    EXPECT_LT(late[1].x, late[0].x);
    // Raised above the straight line by 14 s · sin(π u) (y grows downward).
    const std::vector<Vec2> half = TierPreview::shot_points(muzzle, target, 2, 0.5);
    EXPECT_NEAR(half[0].y, 50 - 28, 1e-9);
    EXPECT_TRUE(TierPreview::shot_points(muzzle, target, 1, -0.01).empty());
    // Columns fire in turn.
    EXPECT_NEAR(TierPreview::shot_phase(0, 1), 0.29, 1e-12);
    EXPECT_NEAR(TierPreview::shot_phase(1 / 0.85, 0), 0, 1e-9);
}

TEST_F(TierPreviewTest, WithoutATrailTheTowersStandMiddleOfTheirColumns) {
    auto still = TierPreview::make("", "", {"tower_cannon"}, {600, 150});
    auto firing = TierPreview::make("", "ember", {"tower_cannon"}, {600, 150});
    const TierPreview::Column a = still->column({600, 150}, 0, 1), b = firing->column({600, 150}, 0, 1);
    EXPECT_DOUBLE_EQ(a.base.x, 300);
    EXPECT_DOUBLE_EQ(a.scale, (150 - 22) / 84.0);
    EXPECT_DOUBLE_EQ(b.scale, (150 - 22) / 110.0);
    EXPECT_DOUBLE_EQ(b.base.x, 300 - 10 * b.scale);
}

TEST_F(TierPreviewTest, AutoDrawsTheClassicLookAndAnUnknownTowerLeavesItsRowEmpty) {
    Profile::get()->data["skin"] = "auto";
    auto p = TierPreview::make("", "void", {"tower_nothing", "tower_archer"}, {300, 300});
    EXPECT_EQ(p->shown_skin(), "classic");
    p->set_time(0.4);
    TierPreview* raw = p.get();
    place(raw, {0, 0, 300, 300});
    root->add_child(std::move(p));
    frames(2);
    Canvas canvas;
    raw->draw(canvas);
    // Only the archer's row draws: nothing above its row's top.
    ASSERT_FALSE(canvas.empty());
    EXPECT_GE(canvas.bounds().position.y, 150 - 40);
    EXPECT_EQ(TierPreview::make("frost", "", {}, {10, 10})->shown_skin(), "frost");
}

} // namespace
