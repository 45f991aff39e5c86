// The Halloween bodies and the jack-o'-lantern: the candle's colour at both ends of the flame, the faceless
// pumpkin, every table row reaching its own look, and the variants past the three campaigns drawing the witches.

#include <gtest/gtest.h>

#include <cmath>

#include "art/enemies/enemy_art.h"
#include "art/enemies/enemy_art_halloween.h"
#include "enemy_drawer_harness.h"
#include "engine/render/canvas.h"

namespace {

using halloween_art::Role;

void expect_colour(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-9) << what;
    EXPECT_NEAR(got.g, want.g, 1e-9) << what;
    EXPECT_NEAR(got.b, want.b, 1e-9) << what;
    EXPECT_NEAR(got.a, want.a, 1e-9) << what;
}

TEST(HalloweenArtTest, CandleTurnsOrangeAsTheFlameRises) {
    expect_colour(halloween_art::candle(0), {1.0, 0.745, 0.275, 1}, "flame 0");
    expect_colour(halloween_art::candle(1), {1.0, 0.64, 0.2, 1}, "flame 1");
}

TEST(HalloweenArtTest, PumpkinWithoutAFaceIsBackingLobesAndStemAndIgnoresTheFlame) {
    const Color col{1.0, 0.55, 0.12, 1};
    Canvas plain, other, faced, faced_hot;
    plain.keep_commands = faced.keep_commands = faced_hot.keep_commands = true;
    halloween_art::pumpkin(plain, {10, 5}, 20, col, 0, false);
    halloween_art::pumpkin(other, {10, 5}, 20, col, 1, false);
    halloween_art::pumpkin(faced, {10, 5}, 20, col, 0);
    halloween_art::pumpkin(faced_hot, {10, 5}, 20, col, 1);
    ASSERT_EQ(plain.commands().size(), 5u);
    EXPECT_EQ(plain.commands()[4].op, DrawOp::Line);
    EXPECT_TRUE(enemy_drawers::identical(plain, other));
    // Two eyes and a mouth, in the candle's colour; the rest is the faceless pumpkin unchanged by the flame.
    ASSERT_EQ(faced.commands().size(), 8u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(faced.commands()[i].points, faced_hot.commands()[i].points);
    for (size_t i = 5; i < 8; ++i) {
        expect_colour(faced.commands()[i].color, halloween_art::candle(0), "face at flame 0");
        expect_colour(faced_hot.commands()[i].color, halloween_art::candle(1), "face at flame 1");
    }
    // The mouth: seven points along the upper lip, seven back along the grin.
    EXPECT_EQ(faced.commands()[7].points.size(), 14u);
}

TEST(HalloweenArtTest, EveryRowDrawsItsOwnRoleAndVariant) {
    const Color col{0.6, 0.3, 0.7, 1};
    for (const EnemyArt::FamilyArt& row : EnemyArt::HALLOWEEN_ART) {
        ASSERT_TRUE(EnemyArt::has_drawing(row.id)) << row.id;
        Canvas direct;
        halloween_art::draw(direct, row.kind, row.variant, 16, col, 0.7);
        enemy_drawers::Drawing table(row.id, 16, col, 0.7);
        EXPECT_TRUE(enemy_drawers::identical(direct, table.canvas)) << row.id;
    }
}

TEST(HalloweenArtTest, VariantsPastTheCampaignsDrawTheWitches) {
    const Color col{0.3, 0.6, 0.3, 1};
    for (Role role : {Role::Fast, Role::Heavy, Role::Flyer, Role::Support, Role::Boss}) {
        Canvas two;
        halloween_art::draw(two, role, 2, 18, col, 1.2);
        for (int v : {3, -1}) {
            Canvas other;
            halloween_art::draw(other, role, v, 18, col, 1.2);
            EXPECT_TRUE(enemy_drawers::identical(two, other)) << int(role) << " variant " << v;
        }
    }
    EXPECT_EQ(halloween_art::role_of("boss"), Role::Boss);
    EXPECT_EQ(halloween_art::role_of("queen"), Role::Boss);
    EXPECT_EQ(halloween_art::role_of("support"), Role::Support);
}

} // namespace
