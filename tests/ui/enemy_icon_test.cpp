// EnemyIcon: fitting a figure, a generic figure or a procedural body into the box, the main images that decide
// it, re-fitting on resize, phases of their own, the animate switch, and a missing record.

#include <gtest/gtest.h>

#include <cmath>

#include "data/enemy_data.h"
#include "engine/render/visual.h"
#include "ui/enemy_icon.h"
#include "ui_art_fixture.h"

namespace {

EnemyData enemy(const std::string& id, double r, bool flying = false) {
    EnemyData e;
    e.id = id;
    e.body_radius = r;
    e.flying = flying;
    e.placeholder_color = {0.6, 0.7, 0.5};
    return e;
}

using Form = EnemyIcon::Rig::Form;

} // namespace

using EnemyIconTest = UiArtTest;

TEST_F(EnemyIconTest, FitsByFigureGenericFigureOrProceduralBody) {
    const Vec2 box{120, 100};
    const double m = 100;
    struct Case {
        const char* what;
        EnemyIcon::Rig rig;
        bool image;
        double r;
        bool flying;
        double scale;
        Vec2 origin;
    } cases[] = {
        // A hand-built walker 4.4 r tall: its art's middle lies 0.8 r − tall/2 below the origin.
        {"walker", {Form::Walking, 4.4, {}}, true, 10, false, 0.86 * m / 44, {60, 50 - (8 - 22) * (0.86 * m / 44)}},
        {"flyer",
         {Form::Flying, 4.2, {}},
         true,
         10,
         true,
         0.86 * m / 42,
         {60, 50 + (14 + 0.18 * 42) * (0.86 * m / 42)}},
        {"crawler",
         {Form::Crawling, 3.6, {}},
         true,
         10,
         false,
         0.86 * m / 36,
         {60, 50 + (14 + 0.18 * 36) * (0.86 * m / 36)}},
        // Generic figures by kind.
        {"gen walker",
         {Form::Generic, 0, "walker"},
         true,
         10,
         false,
         0.84 * m / 44,
         {60, 50 - (8 - 22) * (0.84 * m / 44)}},
        {"gen quad", {Form::Generic, 0, "quad"}, true, 10, false, 0.84 * m / 44, {60, 50 + 4 * (0.84 * m / 44)}},
        {"gen floater",
         {Form::Generic, 0, "floater"},
         true,
         10,
         false,
         0.84 * m / 38,
         {60, 50 + 0.15 * 38 * (0.84 * m / 38)}},
        {"gen flyer", {Form::Generic, 0, "flyer"}, true, 10, true, 0.84 * m / 39, {60, 50 - 1 * (0.84 * m / 39)}},
        // Without the main image, a figure is fitted as a procedural body: 4.4 radii across the smaller side.
        {"walker, no image", {Form::Walking, 4.4, {}}, false, 10, false, m / 44, {60, 56}},
        {"plain walker", {}, false, 20, false, m / 88, {60, 56}},
        {"big flyer", {}, false, 30, true, m / 132, {60, 50}},
    };
    for (const Case& c : cases) {
        EnemyIcon::Fit f = EnemyIcon::fit("enemy_x", c.rig, c.image, c.r, c.flying, box);
        EXPECT_NEAR(f.scale, c.scale, 1e-9) << c.what;
        EXPECT_NEAR(f.origin.x, c.origin.x, 1e-9) << c.what;
        EXPECT_NEAR(f.origin.y, c.origin.y, 1e-9) << c.what;
    }
}

TEST_F(EnemyIconTest, ASmallFlyerIsScaledDownUntilItsHoverFits) {
    // 4.4 radii across would put the body, 14 units above its shadow, out of the top of the box.
    const Vec2 box{96, 96};
    EnemyIcon::Fit f = EnemyIcon::fit("enemy_drone", {}, false, 10, true, box);
    EXPECT_LT(f.scale, 96 / 44.0);
    const double top = f.origin.y + (-14 - 1.2 * 10) * f.scale, bottom = f.origin.y + (22 + 6.5) * f.scale;
    EXPECT_GE(top, 0);
    EXPECT_LE(bottom, 96);
    EXPECT_NEAR((top + bottom) / 2, 48, 1e-9);
}

TEST_F(EnemyIconTest, RigsAndTheirMainImages) {
    struct Case {
        const char* id;
        Form form;
        double factor;
    } cases[] = {{"enemy_ghoul", Form::Walking, 4.4},   {"enemy_zombie_runner", Form::Walking, 5.8},
                 {"enemy_drone", Form::Flying, 4.2},    {"enemy_zombie_maggot", Form::Crawling, 3.6},
                 {"enemy_bio_hound", Form::Generic, 0}, {"enemy_unknown", Form::None, 0}};
    for (const Case& c : cases) {
        EnemyIcon::Rig rig = EnemyIcon::rig_of(c.id);
        EXPECT_EQ(rig.form, c.form) << c.id;
        EXPECT_EQ(rig.factor, c.factor) << c.id;
        // A generic figure names the motion of its kind.
        EXPECT_EQ(rig.kind.empty(), c.form != Form::Generic) << c.id;
    }
    EXPECT_EQ(EnemyIcon::main_image("enemy_ghoul", EnemyIcon::rig_of("enemy_ghoul")), "enemy_ghoul_torso");
    EXPECT_EQ(EnemyIcon::main_image("enemy_drone", EnemyIcon::rig_of("enemy_drone")), "enemy_drone_body");
    EXPECT_EQ(EnemyIcon::main_image("e", {Form::Generic, 0, "legged"}), "e_torso");
    EXPECT_EQ(EnemyIcon::main_image("e", {Form::Generic, 0, "blob"}), "e_body");
    EXPECT_NEAR(EnemyIcon::gen_extent("enemy_hw_broom", "flyer", 10), 10 * 3.9 * 1.4, 1e-9);
    EXPECT_NEAR(EnemyIcon::gen_extent("enemy_abyss_eel", "odd", 10), 10 * 4.0 * 1.25, 1e-9);
}

TEST_F(EnemyIconTest, AShownPreviewIsFittedByItsImagesAndRefittedOnResize) {
    // The fixture packs enemy_ghoul_torso: the ghoul is fitted as its figure, the caster (no image) procedurally.
    EnemyData ghoul = enemy("enemy_ghoul", 15), caster = enemy("enemy_caster", 15);
    auto* a = show(EnemyIcon::make(&ghoul, 120), {0, 0, 120, 120});
    auto* b = show(EnemyIcon::make(&caster, 120), {0, 200, 120, 120});
    ASSERT_NE(a->body(), nullptr);
    EXPECT_NEAR(a->body()->scale.x, 0.86 * 120 / (15 * 4.4), 1e-9);
    EXPECT_NEAR(b->body()->scale.x, 120 / (4.4 * 15), 1e-9);
    EXPECT_EQ(b->body()->position, Vec2(60, 0.56 * 120));
    EXPECT_TRUE(a->clip_contents);

    b->set_size({200, 60});
    EXPECT_EQ(b->body()->position, Vec2(100, 0.56 * 60));
    EXPECT_NEAR(b->body()->scale.y, 60 / (4.4 * 15), 1e-9);
}

TEST_F(EnemyIconTest, TwoPreviewsOfOneEnemyMoveOutOfStepAndAnimateStopsThem) {
    EnemyData e = enemy("enemy_bio_hound", 12);
    auto* a = show(EnemyIcon::make(&e, 96), {0, 0, 96, 96});
    auto* b = show(EnemyIcon::make(&e, 96), {100, 0, 96, 96});
    EXPECT_NE(a->anim(), b->anim());
    EXPECT_GE(a->anim(), 0);
    const double before = a->anim();
    frame(0.5);
    EXPECT_NEAR(a->anim(), before + 0.5, 1e-9);
    a->animate = false;
    frame(0.5);
    EXPECT_NEAR(a->anim(), before + 0.5, 1e-9);
    // Set before it is shown, the switch keeps a preview still for good.
    auto still = EnemyIcon::make(&e, 96);
    still->animate = false;
    auto* c = show(std::move(still), {200, 0, 96, 96});
    const double pose = c->anim();
    c->animate = true;
    frame(0.5);
    EXPECT_EQ(c->anim(), pose);
}

TEST_F(EnemyIconTest, AMissingRecordDrawsNothing) {
    auto* icon = show(EnemyIcon::make(nullptr, 96), {0, 0, 96, 96});
    frame();
    ASSERT_NE(icon->body(), nullptr);
    EXPECT_TRUE(icon->body()->canvas().commands().empty());
    icon->set_size({40, 40});
    frame();
}

TEST_F(EnemyIconTest, ThePreviewDrawsTheBodyWithoutBattleMarks) {
    use_game_content();
    EnemyData boss = *ItemDB::enemy("enemy_boss");
    auto* icon = show(EnemyIcon::make(&boss, 120), {0, 0, 120, 120});
    const Canvas& c = icon->body()->canvas();
    ASSERT_FALSE(c.commands().empty());
    // The body in its colour, the ten chain links of the old boss, and no health bar (no dark bar background).
    EXPECT_TRUE(uses(c, boss.placeholder_color));
    EXPECT_FALSE(uses(c, {0, 0, 0, 0.85}));
    int links = 0;
    for (const CanvasCommand* arc : of(c, DrawOp::Arc))
        links += std::abs(arc->radius - 5) < 1e-9;
    EXPECT_EQ(links, 10);
}
