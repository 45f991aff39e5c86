// TowerIcon: fitting into the box, the slow turret sweep and the frozen pose, dimming, the look pictured for a
// tower look, and a missing record.

#include <gtest/gtest.h>

#include <cmath>

#include "data/item_db.h"
#include "engine/render/visual.h"
#include "ui/icon.h"
#include "ui/tower_icon.h"
#include "ui_art_fixture.h"

using TowerIconTest = UiArtTest;

TEST_F(TowerIconTest, FitsTheEightyFourUnitDesignAndRefitsOnResize) {
    // SetUp chose the fixture content, which has no catalogue, so the game's content must be in
    // use before a tower is looked up.
    use_game_content();
    auto* icon = show(TowerIcon::make(ItemDB::tower("tower_cannon"), 84), {0, 0, 84, 84});
    ASSERT_NE(icon->body(), nullptr);
    // The body stands at the middle of the width and 62% of the way down the height.
    EXPECT_EQ(icon->body()->position, Vec2(42, 0.62 * 84));
    EXPECT_NEAR(icon->body()->scale.x, 1, 1e-9);
    icon->set_size({168, 300});
    EXPECT_EQ(icon->body()->position, Vec2(84, 0.62 * 300));
    // The smaller side sets the scale: 168 / 84 = 2, while 300 / 84 would make the body too wide
    // for the box. Both axes keep the same scale.
    EXPECT_NEAR(icon->body()->scale.x, 2, 1e-9);
    EXPECT_NEAR(icon->body()->scale.y, 2, 1e-9);
}

TEST_F(TowerIconTest, TurretsSweepAboutStraightUpUnlessFrozen) {
    use_game_content();
    auto* moving = show(TowerIcon::make(ItemDB::tower("tower_sniper"), 84), {0, 0, 84, 84});
    auto still_icon = TowerIcon::make(ItemDB::tower("tower_sniper"), 84);
    // Set before show(), which already runs a frame: the clock of a still icon must never have
    // started for anim() to be 0 below.
    still_icon->still = true;
    auto* still = show(std::move(still_icon), {100, 0, 84, 84});
    auto* frost = show(TowerIcon::make(ItemDB::tower("tower_frost"), 84), {200, 0, 84, 84});
    // Both starting values lie outside the sweep, which runs from about -2.47 to -0.67, so the
    // extremes found must come from the icon itself.
    double lo = 0, hi = -PI;
    // show() has already moved this clock on, so the test measures a difference: 600 frames of
    // 1/60 s are 10 s.
    const double frost_start = frost->anim();
    for (int i = 0; i < 600; ++i) {
        frame(1.0 / 60);
        lo = std::min(lo, moving->aim());
        hi = std::max(hi, moving->aim());
    }
    EXPECT_NEAR(lo, -PI / 2 - 0.9, 0.01);
    EXPECT_NEAR(hi, -PI / 2 + 0.9, 0.01);
    // The frozen pose points up and to the right, halfway between the two, as y grows downward.
    EXPECT_NEAR(still->aim(), -PI / 4, 1e-12);
    EXPECT_EQ(still->anim(), 0);
    // A tower without a turret does not sweep, but its parts still move with its clock.
    EXPECT_NEAR(frost->aim(), -PI / 2, 1e-12);
    EXPECT_NEAR(frost->anim() - frost_start, 10, 1e-6);
}

TEST_F(TowerIconTest, DimmingAndUndimmingGivesBackThePlainLook) {
    use_game_content();
    auto icon = TowerIcon::make(ItemDB::tower("tower_archer"));
    icon->set_dimmed(true);
    EXPECT_EQ(icon->tint, TowerIcon::DIM_TINT);
    icon->set_dimmed(false);
    EXPECT_EQ(icon->tint, (Color{1, 1, 1, 1}));
}

TEST_F(TowerIconTest, ALookIsAPaintedCardElseAFrozenLevelThreeTower) {
    // The fixture packs the card of the blood look on the archer, and no catalogue.
    std::unique_ptr<Control> card = TowerIcon::tskin_visual("blood", "tower_archer", 90);
    // A null cast tells that the visual is the painted card and not a drawn tower.
    EXPECT_EQ(dynamic_cast<TowerIcon*>(card.get()), nullptr);
    EXPECT_EQ(card->custom_minimum_size, Vec2(90, 90));

    // Switching the content also clears the image caches, so no fixture card can be found from
    // here on.
    use_game_content();
    std::unique_ptr<Control> frozen = TowerIcon::tskin_visual("void", "tower_archer", 90);
    auto* tower = dynamic_cast<TowerIcon*>(frozen.get());
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->level, 3);
    EXPECT_TRUE(tower->still);
    EXPECT_EQ(tower->skin, "void");
    EXPECT_EQ(tower->shown_look(), "void");

    // A tower the catalogue lacks falls back to the plain tower pictogram.
    std::unique_ptr<Control> none = TowerIcon::tskin_visual("void", "tower_nowhere", 90);
    auto* icon = dynamic_cast<Icon*>(none.get());
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->kind, "tower");
}

// Without a record the icon still builds its body, which then records no drawing commands, and its
// look falls back to classic. The second half draws the listed towers at levels 1 and 3.
TEST_F(TowerIconTest, AMissingRecordDrawsNothingAndEveryKindDraws) {
    auto* none = show(TowerIcon::make(nullptr, 84), {0, 0, 84, 84});
    frame();
    ASSERT_NE(none->body(), nullptr);
    EXPECT_TRUE(none->body()->canvas().commands().empty());
    EXPECT_EQ(none->shown_look(), "classic");

    use_game_content();
    for (const std::string& id : ItemDB::TOWER_IDS) {
        for (int level : {1, 3}) {
            auto* icon = show(TowerIcon::make(ItemDB::tower(id), 84, level), {100, 0, 84, 84});
            frame();
            EXPECT_GT(icon->body()->canvas().commands().size(), 3u) << id << level;
            // Icons share one rectangle, so each is freed, and a frame run to carry that out,
            // before the next is shown.
            icon->free_later();
            frame();
        }
    }
}
