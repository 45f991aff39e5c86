// The per-look hit recipes: what each look adds for a few tower kinds, the hit's size, and a crowded layer cut down
// to one burst.

#include <gtest/gtest.h>

#include <string>

#include "art/skin_fx.h"
#include "battle/field/fx_layer.h"
#include "engine/core/rng.h"

namespace {

// The sizes of the layer's four lists after one hit. The tables fill it by position, so {7, 4, 0,
// 1} reads as 7 effects, 4 debris, 0 smoke, 1 decal, and the fields must keep this order.
struct Added {
    size_t effects = 0;
    size_t debris = 0;
    size_t smoke = 0;
    size_t decals = 0;
};

// Plays one hit on a fresh layer and returns what it left there. Reseeding the presentation
// generator first keeps a count from depending on the hits played before it.
Added impact(const std::string& look, const std::string& tower, double splash = 0) {
    FxLayer fx;
    Rng::presentation().seed(1);
    SkinFx::impact(fx, Vec2(100, 100), look, tower, splash);
    return {fx.effects().size(), fx.debris_pieces().size(), fx.smoke_puffs().size(), fx.decals().size()};
}

// What each look adds for a gatling (power 0.45), a lightning tower (0.7), a mortar (1.35) and a kind without a
// power of its own (0.8).
TEST(SkinFxTest, EveryLookAddsItsRecipeScaledByTheTowersPower) {
    struct Case {
        const char* look;
        Added gatling, lightning, mortar, other;
    };
    const Case cases[] = {
        {"blood", {7, 4, 0, 1}, {9, 5, 0, 1}, {13, 8, 0, 1}, {9, 6, 0, 1}},
        {"frost", {4, 0, 2, 0}, {4, 0, 3, 0}, {4, 0, 4, 0}, {4, 0, 3, 0}},
        {"halloween", {19, 0, 2, 0}, {20, 0, 3, 0}, {23, 0, 4, 0}, {21, 0, 3, 0}},
        {"holy", {11, 0, 0, 0}, {12, 0, 0, 0}, {17, 0, 0, 0}, {13, 0, 0, 0}},
        {"jade", {13, 0, 0, 0}, {15, 0, 0, 0}, {21, 0, 0, 0}, {17, 0, 0, 0}},
        {"modern", {8, 0, 0, 0}, {9, 0, 0, 0}, {12, 0, 0, 0}, {10, 0, 0, 0}},
        {"obsidian", {26, 0, 2, 1}, {28, 0, 3, 1}, {33, 0, 4, 1}, {29, 0, 3, 1}},
        // A second shower of petals above power 0.7, not at 0.7 itself.
        {"sakura", {16, 0, 0, 0}, {17, 0, 0, 0}, {30, 0, 0, 0}, {28, 0, 0, 0}},
        {"void", {8, 0, 0, 0}, {9, 0, 0, 0}, {12, 0, 0, 0}, {10, 0, 0, 0}},
    };
    auto same = [](const Added& a, const Added& b) {
        return a.effects == b.effects && a.debris == b.debris && a.smoke == b.smoke && a.decals == b.decals;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        // Holds a reference into the case, which is fine because the table outlives the loop that
        // reads it.
        struct Kind {
            const char* tower;
            const Added& want;
        };
        for (Kind k : {Kind{"tower_gatling", c.gatling}, Kind{"tower_lightning", c.lightning},
                       Kind{"tower_mortar", c.mortar}, Kind{"tower_unknown", c.other}}) {
            Added got = impact(c.look, k.tower);
            EXPECT_TRUE(same(got, k.want)) << k.tower << ": " << got.effects << " effects, " << got.debris
                                           << " debris, " << got.smoke << " smoke, " << got.decals << " decals";
        }
    }
}

TEST(SkinFxTest, TheHitsSizeGrowsWithItsSplashAndTheTowersPower) {
    // The radius is a base times (0.8 + 0.3 × power), the base being the splash, or 22 when the
    // splash is 0. The mortar gives 60 × (0.8 + 0.3 × 1.35) = 72.3 and the gatling without splash
    // 22 × (0.8 + 0.3 × 0.45) = 20.57.
    FxLayer fx;
    // holy: rays, pillar, then the burst of radius r.
    SkinFx::impact(fx, Vec2(0, 0), "holy", "tower_mortar", 60);
    EXPECT_NEAR(fx.effects()[2].radius, 72.3, 1e-9);
    EXPECT_NEAR(fx.effects()[1].h, 70 + 50 * 1.35, 1e-9);
    FxLayer single;
    SkinFx::impact(single, Vec2(0, 0), "holy", "tower_gatling", 0);
    EXPECT_NEAR(single.effects()[2].radius, 20.57, 1e-9);
    // An empty tower id takes the fallback power 0.8, the same as an unknown kind: 22 × 1.04 =
    // 22.88.
    FxLayer blank_id;
    SkinFx::impact(blank_id, Vec2(0, 0), "holy", "", 0);
    EXPECT_NEAR(blank_id.effects()[2].radius, 22 * (0.8 + 0.3 * 0.8), 1e-9);
}

// "BLOOD" is here because look names are matched by case. The second half fills the layer past the
// busy limit, where the single-burst shortcut must not give such a look a burst either.
TEST(SkinFxTest, ALookWithoutAHitEffectAddsNothingBusyOrNot) {
    for (const char* look : {"", "classic", "BLOOD"}) {
        Added got = impact(look, "tower_cannon", 40);
        EXPECT_EQ(got.effects + got.debris + got.smoke + got.decals, 0u) << look;
    }
    FxLayer busy;
    busy.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, 200);
    SkinFx::impact(busy, Vec2(0, 0), "classic", "tower_cannon", 40);
    EXPECT_EQ(busy.effects().size(), 200u);
}

TEST(SkinFxTest, ACrowdedLayerGetsExactlyOneBurstPerHit) {
    for (const char* look : {"blood", "frost", "halloween", "holy", "jade", "modern", "obsidian", "sakura", "void"}) {
        SCOPED_TRACE(look);
        FxLayer fx;
        // One spark over the limit, since a layer holding exactly BUSY effects still gets the full
        // recipe, as the end of this test shows.
        fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::BUSY) + 1);
        ASSERT_TRUE(fx.busy());
        SkinFx::impact(fx, Vec2(5, 5), look, "tower_mortar", 60);
        ASSERT_EQ(fx.effects().size(), FxLayer::BUSY + 3);
        // The sparks hold indexes 0 to BUSY, so this is the first record the hit added. Its radius
        // is 0.8 of the full hit's: 0.8 × 72.3 = 57.84.
        const EffectRecord& b = fx.effects()[FxLayer::BUSY + 1];
        EXPECT_EQ(b.type, FxType::Burst);
        EXPECT_NEAR(b.radius, 0.8 * 72.3, 1e-9);
        EXPECT_EQ(b.dur, 0.22);
        EXPECT_EQ(b.color, SkinFx::color(look));
        EXPECT_TRUE(fx.debris_pieces().empty());
        EXPECT_TRUE(fx.smoke_puffs().empty());
        EXPECT_TRUE(fx.decals().empty());
    }
    // 150 alive is not crowded: the whole recipe.
    FxLayer fx;
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::BUSY));
    SkinFx::impact(fx, Vec2(5, 5), "void", "tower_mortar", 60);
    // The 12 are the same effects the table above lists for the void mortar.
    EXPECT_EQ(fx.effects().size(), FxLayer::BUSY + 12);
}

} // namespace
