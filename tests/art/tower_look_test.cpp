// Painted tower art: which images a kind wears in a look, their layout around the foot by level, the muzzle point,
// the effect colours and the menus' still preview, on a content folder of small pictures made by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "art/skin_fx.h"
#include "art/towers/tower_look.h"
#include "engine/core/files.h"
#include "engine/core/temp_dir.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace fs = std::filesystem;

namespace {

class TowerLookTest : public ::testing::Test {
protected:
    TempDir dir{"tower_look"};
    std::string previous;

    void SetUp() override {
        previous = Files::content_dir();
        Files::set_content_dir(dir.path());
    }
    void TearDown() override { Files::set_content_dir(previous); }

    // A w × h picture at a path of the content folder.
    void picture(const std::string& rel, int w, int h) {
        fs::path p = fs::path(dir.path()) / rel;
        fs::create_directories(p.parent_path());
        Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.set_pixel(x, y, {0.8, 0.5, 0.2, 1});
        ASSERT_EQ(image.save_png(p.string()), "");
    }
};

} // namespace

TEST(TowerLookLayout, TheBaseTopSitsHigherOnATallBaseAndPartsGrowWithTheLevel) {
    const TowerArtRow& archer = *TowerLook::art_row("tower_archer");
    struct Case {
        Vec2 pixels;
        double lk;
        Rect2 base;
        double top_y;
    } cases[] = {
        // Square: 64 wide, top at a quarter of its height.
        {{128, 128}, 1.0, Rect2(-32, -42, 64, 64), -42 + 16},
        // Twice as tall as wide: held to 92 high, top at 12 %.
        {{50, 100}, 1.0, Rect2(-23, -70, 46, 92), -70 + 0.12 * 92},
        // Level 3 and evolved.
        {{128, 128}, 1.14, Rect2(-36.48, 22 - 72.96, 72.96, 72.96), 22 - 72.96 * 0.75},
        {{128, 128}, 1.2, Rect2(-38.4, 22 - 76.8, 76.8, 76.8), 22 - 76.8 * 0.75},
    };
    for (const Case& c : cases) {
        TowerLook::Layout lay = TowerLook::layout(archer, c.pixels, {}, c.lk);
        EXPECT_NEAR(lay.base.position.x, c.base.position.x, 1e-9) << c.lk;
        EXPECT_NEAR(lay.base.position.y, c.base.position.y, 1e-9) << c.lk;
        EXPECT_NEAR(lay.base.size.x, c.base.size.x, 1e-9) << c.lk;
        EXPECT_NEAR(lay.base.size.y, c.base.size.y, 1e-9) << c.lk;
        EXPECT_NEAR(lay.base_top.y, c.top_y, 1e-9) << c.lk;
        EXPECT_NEAR(lay.base.end().y, TowerLook::BASE_FOOT, 1e-9);
    }
    EXPECT_DOUBLE_EQ(TowerLook::level_scale(3, false), 1.14);
    EXPECT_DOUBLE_EQ(TowerLook::level_scale(3, true), 1.2);
    EXPECT_DOUBLE_EQ(TowerLook::level_scale(9, false), 1.14);
}

TEST(TowerLookLayout, TurretsAreSizedByWidthOrByHeight) {
    // The looks' gatling by its height, 50 at level 1.
    TowerLook::Layout g = TowerLook::layout(*TowerLook::skin_art_row("tower_gatling"), {64, 64}, {20, 40}, 1.0);
    EXPECT_NEAR(g.turret_size.y, 50, 1e-9);
    EXPECT_NEAR(g.turret_size.x, 25, 1e-9);
    // The classic archer by its width, 56 × 1.07 at level 2.
    TowerLook::Layout a = TowerLook::layout(*TowerLook::art_row("tower_archer"), {64, 64}, {40, 80}, 1.07);
    EXPECT_NEAR(a.turret_size.x, 56 * 1.07, 1e-9);
    EXPECT_NEAR(a.turret_size.y, 112 * 1.07, 1e-9);
    // The mortar has no turret part whatever images it finds.
    EXPECT_EQ(TowerLook::layout(*TowerLook::art_row("tower_mortar"), {64, 64}, {20, 40}, 1).turret_size, Vec2());
}

TEST_F(TowerLookTest, ALookWithABaseImageIsWornAndItsTurretSetsPivotAndMuzzle) {
    picture("assets/battle/skins/void/tower_archer_base.png", 64, 64);
    picture("assets/battle/skins/void/tower_archer_turret.png", 32, 64);
    TowerLook::Parts p = TowerLook::parts("void", "tower_archer");
    ASSERT_TRUE(p.art_mode());
    EXPECT_TRUE(p.skinned);
    EXPECT_TRUE(p.has_turret());
    EXPECT_EQ(p.row, TowerLook::skin_art_row("tower_archer"));
    TowerLook::Layout lay = TowerLook::layout(p, 1.0);
    // The turret, 54 wide and 108 tall, reaches 108 × 0.55 from its pivot on the base top along the aim.
    Vec2 muzzle = TowerLook::muzzle(p, lay, "tower_archer", 0.0, 1.0);
    EXPECT_NEAR(muzzle.x, 108 * 0.55, 1e-9);
    EXPECT_NEAR(muzzle.y, lay.base_top.y, 1e-9);
    // "classic" and a look outside the table have no look images; another look without files neither.
    EXPECT_FALSE(TowerLook::parts("classic", "tower_archer").art_mode());
    EXPECT_FALSE(TowerLook::parts("winter", "tower_archer").art_mode());
    EXPECT_FALSE(TowerLook::parts("blood", "tower_archer").art_mode());
}

TEST_F(TowerLookTest, AFocusKindsMuzzleRisesOverItsFocusAndTheMortarsHigher) {
    picture("assets/battle/skins/frost/tower_frost_base.png", 56, 56);
    picture("assets/battle/skins/frost/tower_mortar_base.png", 70, 70);
    for (const char* kind : {"tower_frost", "tower_mortar"}) {
        TowerLook::Parts p = TowerLook::parts("frost", kind);
        ASSERT_TRUE(p.art_mode()) << kind;
        TowerLook::Layout lay = TowerLook::layout(p, 1.07);
        double rise = std::string(kind) == "tower_mortar" ? 14 + 14 : 26;
        EXPECT_NEAR(TowerLook::muzzle(p, lay, kind, 0.3, 1.07).y, lay.base_top.y - rise * 1.07, 1e-9) << kind;
    }
}

TEST_F(TowerLookTest, TheClassicPaintedArtHasItsOwnEffectColours) {
    picture("assets/battle/tower_cannon_base.png", 66, 66);
    TowerLook::Parts p = TowerLook::parts("classic", "tower_cannon");
    EXPECT_TRUE(p.art_mode());
    EXPECT_FALSE(p.skinned);
    Color c;
    ASSERT_TRUE(TowerLook::classic_fx_color("tower_cannon", c));
    EXPECT_EQ(c, (Color{0.3, 0.95, 0.95, 1}));
    EXPECT_FALSE(TowerLook::classic_fx_color("tower_unknown", c));
    EXPECT_EQ(SkinFx::color("void"), (Color{0.7, 0.4, 1.0, 1}));
}

TEST_F(TowerLookTest, ThePreviewDrawsOnlyWhereALookHasABaseImage) {
    Canvas none;
    none.keep_commands = true;
    EXPECT_FALSE(TowerLook::draw_skin_preview(none, "jade", "tower_archer", {50, 90}, 1.0, -PI / 2));
    EXPECT_TRUE(none.empty());

    // (A miss is remembered for the program's life, so the pictures go to another look.)
    picture("assets/battle/skins/holy/tower_archer_base.png", 64, 64);
    picture("assets/battle/skins/holy/tower_archer_turret.png", 32, 32);
    Canvas c;
    c.keep_commands = true;
    ASSERT_TRUE(TowerLook::draw_skin_preview(c, "holy", "tower_archer", {50, 90}, 2.0, -PI / 2));
    size_t images = 0;
    for (const CanvasCommand& cmd : c.commands())
        images += cmd.op == DrawOp::TextureRect;
    EXPECT_EQ(images, 2u);
    EXPECT_EQ(c.transform(), Transform2D());
    // The base at twice its size stands on the foot.
    Rect2 b = c.bounds();
    // (Vertices are floats.)
    EXPECT_NEAR(b.end().y, 90, 1e-4);
    EXPECT_NEAR(b.size.x, 128, 1e-4);
}
