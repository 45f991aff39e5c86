// The effects layer's records: caps, the damage-number rule, debris landing, coins calling back, record shapes.

#include <gtest/gtest.h>

#include <vector>

#include "battle/fx_layer.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"

namespace {

TEST(FxLayerTest, AFullEffectsListDropsItsOldestRecordOfAnyType) {
    FxLayer fx;
    fx.soul(Vec2(1, 1), Color{1, 1, 1, 1});
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::MAX_EFFECTS) - 1);
    ASSERT_EQ(fx.effects().size(), FxLayer::MAX_EFFECTS);
    EXPECT_EQ(fx.effects().front().type, FxType::Soul);
    fx.burst(Vec2(0, 0), Color{1, 0, 0, 1});
    EXPECT_EQ(fx.effects().size(), FxLayer::MAX_EFFECTS);
    EXPECT_EQ(fx.effects().front().type, FxType::Spark);
    EXPECT_EQ(fx.effects().back().type, FxType::Ring);
}

// Records run out wherever they stand in the list; the rest keep their order, whichever end they close up toward.
TEST(FxLayerTest, ExpiredRecordsLeaveTheOthersInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<double> lives;
    };
    const Case cases[] = {
        {"mostly at the front", {0.1, 0.9, 0.1, 0.1, 0.9, 0.1, 0.9, 0.9, 0.9, 0.9, 0.9}},
        {"mostly at the back", {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.1, 0.9, 0.1, 0.1, 0.9}},
        {"at both ends", {0.1, 0.9, 0.9, 0.1, 0.9, 0.1}},
        {"all", {0.1, 0.2, 0.3}},
        {"none", {0.9, 0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FxLayer fx;
        std::vector<double> kept;
        for (size_t i = 0; i < c.lives.size(); ++i) {
            fx.shockwave(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<double>(i), c.lives[i]);
            if (c.lives[i] > 0.5) {
                kept.push_back(static_cast<double>(i));
            }
        }
        fx.tick(0.5);
        std::vector<double> left;
        for (const EffectRecord& r : fx.effects()) {
            left.push_back(r.radius);
        }
        EXPECT_EQ(left, kept);
    }
}

TEST(FxLayerTest, WithoutADrawingRecordsAgeAndRunOutAsInPlayButStandStill) {
    // The same records in a drawn and in a headless layer: the same lists tick after tick, only the places differ.
    FxLayer drawn;
    FxLayer still;
    still.headless = true;
    for (FxLayer* fx : {&drawn, &still}) {
        Rng::global().seed(11);
        fx->sparks(Vec2(100, 100), Color{1, 1, 1, 1}, 12);
        fx->soul(Vec2(50, 50), Color{1, 1, 1, 1});
        fx->text(Vec2(10, 10), "+5", Color{1, 1, 1, 1});
        fx->smoke(Vec2(20, 20), Color{1, 1, 1, 1}, 3);
        fx->chunks(Vec2(30, 30), Color{1, 1, 1, 1}, 4, 200.0);
    }
    // 0.67 s: the sparks have run out, the soul (0.9 s) has not.
    for (int i = 0; i < 40; ++i) {
        drawn.tick(1.0 / 60.0);
        still.tick(1.0 / 60.0);
        ASSERT_EQ(still.effects().size(), drawn.effects().size()) << i;
        ASSERT_EQ(still.texts().size(), drawn.texts().size()) << i;
        ASSERT_EQ(still.smoke_puffs().size(), drawn.smoke_puffs().size()) << i;
        ASSERT_EQ(still.debris_pieces().size(), drawn.debris_pieces().size()) << i;
    }
    ASSERT_FALSE(still.effects().empty());
    EXPECT_EQ(still.effects().back().pos, Vec2(50, 50));
    EXPECT_NE(drawn.effects().back().pos, Vec2(50, 50));
}

// A new record takes the slot of one that ran out or gave way: nothing the old one held may show through.
TEST(FxLayerTest, ARecordInAReusedSlotLooksLikeANewOne) {
    auto fill = [](FxLayer& fx) {
        for (size_t i = 0; i < FxLayer::MAX_EFFECTS; i += 4) {
            fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{0, 1, 0, 1}, "fork", 2.0);
            fx.shockwave(Vec2(5, 5), Color{0, 0, 1, 1}, 50.0, 0.6, 0.5);
            fx.image(Vec2(7, 7), Texture::blank(2, 2), 40.0, 0.35, 1.0);
            fx.bolt({Vec2(0, 0), Vec2(50, 0), Vec2(90, 30)}, Color{1, 0, 0, 1});
        }
    };
    FxLayer used;
    fill(used);
    used.tick(0.25); // the bolts run out, leaving free slots between the others
    FxLayer fresh;
    for (FxLayer* fx : {&used, &fresh}) {
        Rng::global().seed(5);
        fx->sparks(Vec2(1, 2), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::MAX_EFFECTS));
        fx->burst(Vec2(3, 4), Color{1, 1, 0, 1});
    }
    ASSERT_EQ(used.effects().size(), fresh.effects().size());
    for (size_t i = 0; i < fresh.effects().size(); ++i) {
        const EffectRecord& a = used.effects()[i];
        const EffectRecord& b = fresh.effects()[i];
        ASSERT_EQ(a.type, b.type) << i;
        EXPECT_EQ(a.t, b.t) << i;
        EXPECT_EQ(a.dur, b.dur) << i;
        EXPECT_EQ(a.pos, b.pos) << i;
        EXPECT_EQ(a.vel, b.vel) << i;
        EXPECT_EQ(a.from, b.from) << i;
        EXPECT_EQ(a.to, b.to) << i;
        EXPECT_EQ(a.radius, b.radius) << i;
        EXPECT_EQ(a.size, b.size) << i;
        EXPECT_EQ(a.sq, b.sq) << i;
        EXPECT_EQ(a.thick, b.thick) << i;
        EXPECT_EQ(a.tex, b.tex) << i;
        EXPECT_TRUE(a.points.empty()) << i;
        EXPECT_TRUE(a.lines.empty()) << i;
    }
}

// The layer shares the process-wide generator with the game: its draws must come in the order they are written,
// whichever compiler built it.
TEST(FxLayerTest, RandomDrawsComeInTheOrderWritten) {
    Rng::global().seed(21);
    FxLayer fx;
    fx.flame(Vec2(0, 0), Vec2(100, 50), Color{1, 1, 1, 1});
    fx.smoke(Vec2(10, 10), Color{1, 1, 1, 1}, 1, 20.0, 1.0);
    Rng same(21);
    for (int i = 0; i < 3; ++i) {
        const EffectRecord& f = fx.effects()[static_cast<size_t>(i)];
        double x = same.randf_range(-10.0, 10.0);
        double y = same.randf_range(-10.0, 10.0);
        EXPECT_EQ(f.to, Vec2(100 + x, 50 + y)) << i;
        EXPECT_EQ(f.dur, same.randf_range(0.18, 0.3)) << i;
        EXPECT_EQ(f.size, same.randf_range(6.0, 11.0)) << i;
    }
    const FxSmoke& s = fx.smoke_puffs()[0];
    double x = same.randf_range(-1.0, 1.0);
    double y = same.randf_range(-0.5, 0.5);
    EXPECT_EQ(s.pos, Vec2(10, 10) + Vec2(x, y) * 12.0);
    double vx = same.randf_range(-28.0, 28.0);
    double vy = same.randf_range(-1.6, -0.4) * 20.0;
    EXPECT_EQ(s.vel, Vec2(vx, vy));
}

TEST(FxLayerTest, PlainDamageNumbersGiveWayFromTwentyEightTextsButBigOnesNever) {
    FxLayer fx;
    for (int i = 0; i < 27; ++i) {
        fx.text(Vec2(0, 0), "x", Color{1, 1, 1, 1});
    }
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1});
    EXPECT_EQ(fx.texts().size(), 28u);
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1});
    EXPECT_EQ(fx.texts().size(), 28u);
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1}, true);
    EXPECT_EQ(fx.texts().size(), 29u);
    for (int i = 0; i < 40; ++i) {
        fx.text(Vec2(0, 0), "y", Color{1, 1, 1, 1});
    }
    EXPECT_EQ(fx.texts().size(), FxLayer::MAX_TEXTS);
    EXPECT_EQ(fx.texts().front().label, "x");
    EXPECT_EQ(fx.texts().back().label, "y");
}

TEST(FxLayerTest, DamageNumbersShowTheAmountRoundedUp) {
    FxLayer fx;
    fx.damage_number(Vec2(0, 0), 12.01, Color{1, 1, 1, 1});
    fx.damage_number(Vec2(0, 0), 12.0, Color{1, 1, 1, 1});
    EXPECT_EQ(fx.texts()[0].label, "13");
    EXPECT_EQ(fx.texts()[1].label, "12");
}

TEST(FxLayerTest, DebrisBouncesOffItsFloorUntilItLandsSlowly) {
    struct Case {
        double fall_speed;
        bool rests;
        double bounce;
    };
    const Case cases[] = {{300.0, false, -105.0}, {150.0, true, -52.5}};
    for (const Case& c : cases) {
        FxLayer fx;
        // Just above its floor and falling; a tick too short for gravity to matter.
        fx.debris(Vec2(0, 99.999), Texture::blank(2, 2), Vec2(4, 4), Vec2(40, c.fall_speed), 100.0);
        double spin = fx.debris_pieces().front().spin;
        fx.tick(0.0001);
        const FxDebris& after = fx.debris_pieces().front();
        EXPECT_EQ(after.rest, c.rests) << c.fall_speed;
        EXPECT_NEAR(after.vel.y, c.bounce, 0.1) << c.fall_speed;
        EXPECT_NEAR(after.vel.x, 20.0, 1e-9);
        EXPECT_NEAR(after.spin, 0.4 * spin, 1e-9);
        EXPECT_DOUBLE_EQ(after.pos.y, 100.0);
    }
}

TEST(FxLayerTest, OnlyTheFirstCoinCallsBackAndAClearedLayerNever) {
    FxLayer fx;
    int called = 0;
    fx.coins(Vec2(0, 0), Vec2(100, 0), 3, [&] { ++called; });
    for (int i = 0; i < 60; ++i) {
        fx.tick(1.0 / 60.0);
    }
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(fx.coin_flights().empty());
    fx.coins(Vec2(0, 0), Vec2(100, 0), 2, [&] { ++called; });
    fx.clear();
    fx.tick(1.0);
    EXPECT_EQ(called, 1);
}

TEST(FxLayerTest, LightningNeedsFourUnitsAndGrowsItsSegmentsWithLength) {
    FxLayer fx;
    fx.lightning(Vec2(0, 0), Vec2(3, 0), Color{1, 1, 1, 1});
    EXPECT_TRUE(fx.effects().empty());
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "wire");
    ASSERT_EQ(fx.effects().size(), 1u);
    EXPECT_EQ(fx.effects()[0].lines.at(0).points.size(), 22u);
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "triple");
    for (const LightningLine& l : fx.effects()[1].lines) {
        EXPECT_EQ(l.points.size(), 14u);
    }
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "fork");
    EXPECT_EQ(fx.effects()[2].lines.at(0).points.size(), 16u);
    EXPECT_GE(fx.effects()[2].lines.size(), 3u);
    EXPECT_LE(fx.effects()[2].lines.size(), 4u);
}

TEST(FxLayerTest, EffectsWithoutAnImageAddNothing) {
    FxLayer fx;
    fx.image(Vec2(0, 0), nullptr, 30.0);
    fx.streak(Vec2(0, 0), Vec2(10, 0), nullptr, 0.0);
    fx.painted(Vec2(0, 0), nullptr, 30.0);
    fx.painted_flight(Vec2(0, 0), Vec2(10, 0), nullptr, 30.0);
    fx.debris(Vec2(0, 0), nullptr, Vec2(4, 4), Vec2(0, 0), 10.0);
    EXPECT_TRUE(fx.effects().empty());
    EXPECT_TRUE(fx.painted_entries().empty());
    EXPECT_TRUE(fx.debris_pieces().empty());
}

TEST(FxLayerTest, RecordsAgeAndExpireWithBattleTimeAndSparksSlowEveryTick) {
    FxLayer fx;
    fx.burst(Vec2(0, 0), Color{1, 1, 1, 1});
    ASSERT_EQ(fx.effects().size(), 2u);
    EXPECT_DOUBLE_EQ(fx.effects()[1].radius, 39.0);
    EXPECT_DOUBLE_EQ(fx.effects()[1].dur, 0.39);
    fx.tick(0.3);
    EXPECT_EQ(fx.effects().size(), 1u);
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, 1, 100.0);
    Vec2 v = fx.effects().back().vel;
    fx.tick(0.0);
    EXPECT_NEAR(fx.effects().back().vel.x, 0.9 * v.x, 1e-12);
}

} // namespace
