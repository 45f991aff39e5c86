// Icon: painted art first, the drawn pictograms on their 28-unit grid, the grey fallback, the redraw throttle of the
// four moving kinds, and the picture of a research entry.

#include <gtest/gtest.h>

#include <string>

#include "data/tech_data.h"
#include "engine/render/texture.h"
#include "ui/icon.h"
#include "ui/tower_icon.h"
#include "ui_art_fixture.h"

using IconTest = UiArtTest;

TEST_F(IconTest, KindsWithoutArtOrPictogramDrawTheGreyDisc) {
    // Without painted art the lookup has to go on to the pictograms and then to the fallback.
    use_game_content(); // no painted icons
    for (const char* kind : {"no_such_kind", "tech_unlock_tower", "", "card_reroll"}) {
        auto icon = Icon::make(kind, 56);
        const Canvas& c = drawn(*icon, {56, 56});
        ASSERT_EQ(c.commands().size(), 1u) << kind;
        const CanvasCommand& disc = c.commands()[0];
        EXPECT_EQ(disc.op, DrawOp::Circle);
        // The disc has radius 10 on the 28-unit grid; a box of 56 doubles that to 20 and puts the
        // centre at (28, 28).
        EXPECT_NEAR(disc.radius, 20, 1e-9);
        EXPECT_TRUE(near(disc.color, {0.5, 0.5, 0.55}));
        EXPECT_EQ(disc.points[0], Vec2(28, 28));
    }
    // The count is pinned, so adding or removing a pictogram means changing this number too. The
    // loop then shows that each listed kind really draws something other than the grey disc.
    EXPECT_EQ(Icon::DRAWN_KINDS.size(), 24u);
    for (std::string_view kind : Icon::DRAWN_KINDS) {
        auto icon = Icon::make(std::string(kind), 28);
        const Canvas& c = drawn(*icon, {28, 28});
        EXPECT_GT(c.commands().size(), 1u) << kind;
        EXPECT_FALSE(uses(c, {0.5, 0.5, 0.55})) << kind;
    }
}

TEST_F(IconTest, AnIconWithoutAKindIsTheGoldCoin) {
    use_game_content();
    // The default kind is "gold", which is not the same as an empty kind: that one gets the grey
    // disc.
    Icon icon;
    EXPECT_EQ(icon.kind, "gold");
    // The coin's face: radius 12 of 28, in gold.
    const Canvas& c = drawn(icon, {28, 28});
    EXPECT_TRUE(uses(c, {0.95, 0.75, 0.3}));
}

TEST_F(IconTest, ANonSquareBoxDrawsAtItsShorterSideCentred) {
    use_game_content(); // no painted gold
    auto icon = Icon::make("moon", 20);
    // The shorter side sets the scale, 20 / 28, and the spare height is split above and below, so
    // the centre is (10, 20). The first disc's radius of 11 units becomes about 7.86, and the
    // second lies 5 units to the right, at x of about 13.57.
    const Canvas& c = drawn(*icon, {20, 40});
    auto discs = of(c, DrawOp::Circle);
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(discs[0]->points[0], Vec2(10, 20));
    EXPECT_NEAR(discs[0]->radius, 11 * 20 / 28.0, 1e-9);
    EXPECT_NEAR(discs[1]->points[0].x, 10 + 5 * 20 / 28.0, 1e-9);
}

TEST_F(IconTest, PaintedArtNamedLikeAKindReplacesItsPictogram) {
    // The fixture packs "gold" and "hope": a 23 × 23 picture centred on a 20 × 40 box, nothing else.
    for (const char* kind : {"gold", "hope"}) {
        auto icon = Icon::make(kind, 20);
        const Canvas& c = drawn(*icon, {20, 40});
        ASSERT_EQ(c.commands().size(), 1u) << kind;
        const CanvasCommand& art = c.commands()[0];
        EXPECT_EQ(art.op, DrawOp::TextureRect);
        // The picture is 1.15 times the shorter side, 20 × 1.15 = 23, so it reaches 1.5 beyond the
        // box on the left and right.
        EXPECT_NEAR(art.rect.size.x, 23, 1e-9);
        EXPECT_NEAR(art.rect.center().y, 20, 1e-9);
        EXPECT_EQ(art.texture->width(), 12);
    }
    EXPECT_EQ(Icon::make("x")->filter, TextureFilter::LinearMipmap);
}

TEST_F(IconTest, OnlyTheFourMovingKindsRedrawAndNotWhenPainted) {
    struct Case {
        const char* kind;
        bool moves;
    } cases[] = {{"essence", true},        {"building_soulwell", true},
                 {"building_forge", true}, {"hope", false /* painted in the fixture */},
                 {"gold", false},          {"tech_splash", false},
                 {"no_such_kind", false}};
    for (const Case& c : cases) {
        auto* icon = show(Icon::make(c.kind, 28), {10, 10, 28, 28});
        int redraws = 0;
        // Moving kinds ask on every second update, so 8 updates give 4 redraws. "hope" moves only
        // as a pictogram; painted, it stays still.
        for (int i = 0; i < 8; ++i) {
            icon->update(1.0 / 60);
            redraws += icon->needs_redraw();
            frame(0);
        }
        EXPECT_EQ(redraws, c.moves ? 4 : 0) << c.kind;
        icon->free_later();
        frame(0);
    }
}

TEST_F(IconTest, AChangedKindShowsAtTheNextLayout) {
    auto* icon = show(Icon::make("gold", 28), {10, 10, 28, 28});
    EXPECT_EQ(icon->canvas().commands()[0].op, DrawOp::TextureRect);
    // The kind is a plain field, so nothing is redrawn at the assignment. The frame has to notice
    // the change, here from a painted picture to a drawn pictogram.
    icon->kind = "skull";
    frame(0);
    EXPECT_TRUE(uses(icon->canvas(), {0.9, 0.87, 0.8}));
}

TEST_F(IconTest, TheResearchPictureIsATowerItsOwnArtOrItsEffect) {
    use_game_content();
    // An unlock whose target is a known tower shows that tower, and one with an unknown target
    // shows the "tower" kind. Other effects become "tech_" plus the effect key and ignore the
    // target, as "splash" does with tower_cannon.
    struct Case {
        const char* id;
        const char* effect;
        const char* target;
        bool tower;
        const char* kind;
    } cases[] = {
        {"tech_a", "unlock_tower", "tower_frost", true, ""},
        {"tech_b", "unlock_tower", "tower_nowhere", false, "tower"},
        {"tech_c", "damage", "", false, "tech_damage"},
        {"tech_d", "splash", "tower_cannon", false, "tech_splash"},
    };
    for (const Case& c : cases) {
        TechData tech;
        tech.id = c.id;
        tech.effect_key = c.effect;
        tech.effect_target = c.target;
        std::unique_ptr<Control> picture = Icon::for_tech(tech, 48);
        ASSERT_TRUE(picture) << c.id;
        // The result is typed only as a Control, so the cast tells which of the two pictures was
        // built.
        auto* tower = dynamic_cast<TowerIcon*>(picture.get());
        EXPECT_EQ(tower != nullptr, c.tower) << c.id;
        if (tower) {
            EXPECT_EQ(tower->level, 1);
            EXPECT_EQ(tower->data->id, c.target);
            EXPECT_EQ(tower->custom_minimum_size, Vec2(48, 48));
        } else {
            auto* icon = dynamic_cast<Icon*>(picture.get());
            ASSERT_NE(icon, nullptr) << c.id;
            EXPECT_EQ(icon->kind, c.kind) << c.id;
        }
    }
    // With painted art under its own id, the entry shows it.
    use_fixture();
    TechData secret;
    secret.id = "research_x";
    secret.effect_key = "unlock_tower";
    secret.effect_target = "tower_nowhere";
    std::unique_ptr<Control> shown = Icon::for_tech(secret);
    ASSERT_NE(dynamic_cast<Icon*>(shown.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Icon*>(shown.get())->kind, "research_x");
}
