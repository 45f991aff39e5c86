// The effects layer's records: caps, the damage-number rule, debris landing, coins calling back, record shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "battle/field/fx_layer.h"
#include "engine/core/rng.h"
#include "engine/render/texture.h"

namespace {

// The cap covers the list as a whole and not each type, so a soul can be pushed out by a burst.
TEST(FxLayerTest, AFullEffectsListDropsItsOldestRecordOfAnyType) {
    FxLayer fx;
    fx.soul(Vec2(1, 1), Color{1, 1, 1, 1});
    // One soul and MAX_EFFECTS - 1 sparks fill the list exactly, with nothing dropped yet.
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::MAX_EFFECTS) - 1);
    ASSERT_EQ(fx.effects().size(), FxLayer::MAX_EFFECTS);
    EXPECT_EQ(fx.effects().front().type, FxType::Soul);
    // A burst adds two records, the burst and then its ring. The soul and the first spark give
    // way, which leaves a spark in front and the ring at the back.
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
    // The lives are laid out so that the gaps lie nearer the front, nearer the back, or at both
    // ends, since removal may close up toward either end. In the first case entries 1, 4 and 6 to
    // 10 must remain, in that order.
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
            // The radius serves as a label: it holds the entry's index, which lets the survivors
            // be told apart after the tick.
            fx.shockwave(Vec2(0, 0), Color{1, 1, 1, 1}, static_cast<double>(i), c.lives[i]);
            // The tick below lasts 0.5 s, so lives of 0.3 s or less run out in it and those of 0.8
            // s or more do not.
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

// A headless layer skips movement but must keep the same ages and counts, because the list sizes
// decide what is dropped and whether the layer is busy.
TEST(FxLayerTest, WithoutADrawingRecordsAgeAndRunOutAsInPlayButStandStill) {
    // The same records in a drawn and in a headless layer: the same lists tick after tick, only the places differ.
    FxLayer drawn;
    FxLayer still;
    still.headless = true;
    for (FxLayer* fx : {&drawn, &still}) {
        // Reseeded for each layer, so that both draw the same random lives. This also requires a
        // headless layer to take as many draws as a drawn one when records are added.
        Rng::presentation().seed(11);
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
        // Compared after every tick and not just at the end, so a record that leaves one tick
        // early in one of the layers is caught.
        ASSERT_EQ(still.effects().size(), drawn.effects().size()) << i;
        ASSERT_EQ(still.texts().size(), drawn.texts().size()) << i;
        ASSERT_EQ(still.smoke_puffs().size(), drawn.smoke_puffs().size()) << i;
        ASSERT_EQ(still.debris_pieces().size(), drawn.debris_pieces().size()) << i;
    }
    ASSERT_FALSE(still.effects().empty());
    // The soul was added after the sparks and outlives them, so it is the last record. It stands
    // where it was put in the headless layer and has moved in the drawn one.
    EXPECT_EQ(still.effects().back().pos, Vec2(50, 50));
    EXPECT_NE(drawn.effects().back().pos, Vec2(50, 50));
}

// A new record takes the slot of one that ran out or gave way: nothing the old one held may show through.
TEST(FxLayerTest, ARecordInAReusedSlotLooksLikeANewOne) {
    // The four kinds leave different fields behind: lightning its lines, the flat ring its squash,
    // the image its texture, the bolt its points. Each pass adds more than four records, as a bolt
    // brings a burst for each of its three points, so the list overflows and slots are also reused
    // by eviction.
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
        // The same seed for both layers, so that any difference found below comes from the slot's
        // past and not from the random draws.
        Rng::presentation().seed(5);
        // As many sparks as the list holds push out whatever was left from the filling, so every
        // slot compared has been written anew.
        fx->sparks(Vec2(1, 2), Color{1, 1, 1, 1}, static_cast<int>(FxLayer::MAX_EFFECTS));
        fx->burst(Vec2(3, 4), Color{1, 1, 0, 1});
    }
    ASSERT_EQ(used.effects().size(), fresh.effects().size());
    for (size_t i = 0; i < fresh.effects().size(); ++i) {
        const EffectRecord& a = used.effects()[i];
        const EffectRecord& b = fresh.effects()[i];
        // An assertion, since comparing the fields of two different types would give a flood of
        // failures that mean nothing.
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
        // Neither sparks nor a burst have a path or lines, so anything found here would be left
        // over from an earlier bolt or lightning.
        EXPECT_TRUE(a.points.empty()) << i;
        EXPECT_TRUE(a.lines.empty()) << i;
    }
}

// The layer draws from the process-wide presentation stream: its draws must come in the order they are written,
// whichever compiler built it.
TEST(FxLayerTest, RandomDrawsComeInTheOrderWritten) {
    Rng::presentation().seed(21);
    FxLayer fx;
    fx.flame(Vec2(0, 0), Vec2(100, 50), Color{1, 1, 1, 1});
    fx.smoke(Vec2(10, 10), Color{1, 1, 1, 1}, 1, 20.0, 1.0);
    // A second generator with the same seed replays the stream beside the layer. It has to take
    // its draws in exactly the layer's order, so one draw added, dropped or swapped in flame
    // shifts every value after it.
    Rng same(21);
    for (int i = 0; i < 3; ++i) {
        const EffectRecord& f = fx.effects()[static_cast<size_t>(i)];
        // Each draw has a statement of its own: C++ does not fix the order in which function
        // arguments are evaluated, so two draws inside one Vec2(...) could swap x and y between
        // compilers.
        double x = same.randf_range(-10.0, 10.0);
        double y = same.randf_range(-10.0, 10.0);
        EXPECT_EQ(f.to, Vec2(100 + x, 50 + y)) << i;
        EXPECT_EQ(f.dur, same.randf_range(0.18, 0.3)) << i;
        EXPECT_EQ(f.size, same.randf_range(6.0, 11.0)) << i;
    }
    // The smoke was added after the flame, so its draws follow directly on the flame's twelve:
    // three records with four draws each.
    const FxSmoke& s = fx.smoke_puffs()[0];
    double x = same.randf_range(-1.0, 1.0);
    double y = same.randf_range(-0.5, 0.5);
    EXPECT_EQ(s.pos, Vec2(10, 10) + Vec2(x, y) * 12.0);
    double vx = same.randf_range(-28.0, 28.0);
    // Scaled by the speed of 20 passed to smoke. The range is negative because y points down and
    // smoke rises: between 8 and 32 units per second upward.
    double vy = same.randf_range(-1.6, -0.4) * 20.0;
    EXPECT_EQ(s.vel, Vec2(vx, vy));
}

// Plain damage numbers are refused once 28 texts are up, while big ones and other texts go on
// until MAX_TEXTS, where the oldest gives way.
TEST(FxLayerTest, PlainDamageNumbersGiveWayFromTwentyEightTextsButBigOnesNever) {
    FxLayer fx;
    for (int i = 0; i < 27; ++i) {
        fx.text(Vec2(0, 0), "x", Color{1, 1, 1, 1});
    }
    // The 27 texts leave room for one plain number, which makes 28; the next one is dropped
    // without pushing anything out.
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1});
    EXPECT_EQ(fx.texts().size(), 28u);
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1});
    EXPECT_EQ(fx.texts().size(), 28u);
    fx.damage_number(Vec2(0, 0), 5.0, Color{1, 1, 1, 1}, true);
    EXPECT_EQ(fx.texts().size(), 29u);
    // 29 + 40 = 69 texts run into the cap. The oldest go first, and some of the first 27 are still
    // there at the front.
    for (int i = 0; i < 40; ++i) {
        fx.text(Vec2(0, 0), "y", Color{1, 1, 1, 1});
    }
    EXPECT_EQ(fx.texts().size(), FxLayer::MAX_TEXTS);
    EXPECT_EQ(fx.texts().front().label, "x");
    EXPECT_EQ(fx.texts().back().label, "y");
}

// Rounding is upward, so a hit never looks smaller than it was, while a whole amount stays as it
// is.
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
    // Landing turns the fall speed round and keeps 0.35 of it: 300 becomes -105 and bounces on,
    // 150 becomes -52.5, which is slow enough to rest.
    const Case cases[] = {{300.0, false, -105.0}, {150.0, true, -52.5}};
    for (const Case& c : cases) {
        FxLayer fx;
        // Just above its floor and falling; a tick too short for gravity to matter.
        fx.debris(Vec2(0, 99.999), Texture::blank(2, 2), Vec2(4, 4), Vec2(40, c.fall_speed), 100.0);
        // The spin is drawn at random when the piece is made, so it is read before the tick to
        // have something to compare with.
        double spin = fx.debris_pieces().front().spin;
        fx.tick(0.0001);
        const FxDebris& after = fx.debris_pieces().front();
        EXPECT_EQ(after.rest, c.rests) << c.fall_speed;
        // The wider tolerance leaves room for the little speed gravity adds within the tick. The
        // bounce speed is written even for a piece that comes to rest, so it is the rest flag and
        // not the speed that stops it.
        EXPECT_NEAR(after.vel.y, c.bounce, 0.1) << c.fall_speed;
        EXPECT_NEAR(after.vel.x, 20.0, 1e-9);
        EXPECT_NEAR(after.spin, 0.4 * spin, 1e-9);
        // The piece is put exactly on its floor; left below it, it would count as landing again in
        // the next tick.
        EXPECT_DOUBLE_EQ(after.pos.y, 100.0);
    }
}

TEST(FxLayerTest, OnlyTheFirstCoinCallsBackAndAClearedLayerNever) {
    FxLayer fx;
    int called = 0;
    // The callback belongs to the first coin, so a shower of three reports a single arrival and
    // not one per coin.
    fx.coins(Vec2(0, 0), Vec2(100, 0), 3, [&] { ++called; });
    for (int i = 0; i < 60; ++i) {
        fx.tick(1.0 / 60.0);
    }
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(fx.coin_flights().empty());
    fx.coins(Vec2(0, 0), Vec2(100, 0), 2, [&] { ++called; });
    // Clearing drops the flights together with their callback, so the count stays at 1 even though
    // the tick after it is long enough for a landing.
    fx.clear();
    fx.tick(1.0);
    EXPECT_EQ(called, 1);
}

TEST(FxLayerTest, LightningNeedsFourUnitsAndGrowsItsSegmentsWithLength) {
    FxLayer fx;
    // Three units is below the minimum length: no record is added at all, not even an empty one
    // that would take up a slot.
    fx.lightning(Vec2(0, 0), Vec2(3, 0), Color{1, 1, 1, 1});
    EXPECT_TRUE(fx.effects().empty());
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "wire");
    ASSERT_EQ(fx.effects().size(), 1u);
    // The first line is the main one; 22 points make 21 segments over 400 units. Over the same
    // length the triple style uses fewer points per line, 14, and the fork 16.
    EXPECT_EQ(fx.effects()[0].lines.at(0).points.size(), 22u);
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "triple");
    for (const LightningLine& l : fx.effects()[1].lines) {
        EXPECT_EQ(l.points.size(), 14u);
    }
    fx.lightning(Vec2(0, 0), Vec2(400, 0), Color{1, 1, 1, 1}, "fork");
    EXPECT_EQ(fx.effects()[2].lines.at(0).points.size(), 16u);
    // The fork has its trunk and two or three branches, the number being drawn at random, hence a
    // range.
    EXPECT_GE(fx.effects()[2].lines.size(), 3u);
    EXPECT_LE(fx.effects()[2].lines.size(), 4u);
}

// A missing picture is an accepted input: the call does nothing, so callers need not check before
// asking. Checked in all three lists these calls would add to.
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
    // Index 0 is the burst and index 1 its ring. The ring lives 0.39 s and is the one record left
    // after the 0.3 s tick.
    ASSERT_EQ(fx.effects().size(), 2u);
    EXPECT_DOUBLE_EQ(fx.effects()[1].radius, 39.0);
    EXPECT_DOUBLE_EQ(fx.effects()[1].dur, 0.39);
    fx.tick(0.3);
    EXPECT_EQ(fx.effects().size(), 1u);
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, 1, 100.0);
    Vec2 v = fx.effects().back().vel;
    // A tick of no length still slows the spark to 0.9 of its speed, which shows that the drag is
    // applied per tick and does not depend on the time passed.
    fx.tick(0.0);
    EXPECT_NEAR(fx.effects().back().vel.x, 0.9 * v.x, 1e-12);
}

TEST(FxLayerTest, DamageNumbersOfAmountsBeyondReasonShowAWholeNumberStill) {
    struct Case {
        double amount;
        const char* shown;
    };
    // Converting a double that is not finite or does not fit into an integer is undefined in C++,
    // so such amounts must be caught first: those that are not finite show 0, the others stop at
    // nine digits. The last case shows rounding up from 0.2 to 1.
    const Case cases[] = {{std::nan(""), "0"},
                          {std::numeric_limits<double>::infinity(), "0"},
                          {-std::numeric_limits<double>::infinity(), "0"},
                          {1e300, "999999999"},
                          {-1e300, "-999999999"},
                          {0.2, "1"}};
    for (const Case& c : cases) {
        FxLayer fx;
        fx.damage_number(Vec2(0, 0), c.amount, Color{1, 1, 1, 1});
        ASSERT_EQ(fx.texts().size(), 1u);
        EXPECT_EQ(fx.texts()[0].label, c.shown) << c.amount;
    }
}

TEST(FxLayerTest, DebrisRestsOnItsFloorAndAFloorAboveItIsTakenAtTheFirstFall) {
    FxLayer fx;
    fx.debris(Vec2(0, 99.999), Texture::blank(2, 2), Vec2(4, 4), Vec2(40, 150), 100.0);
    fx.tick(0.0001);
    ASSERT_TRUE(fx.debris_pieces().front().rest);
    // Copied, since the ticks below change the piece in place. The comparison is exact: a resting
    // piece must not move or turn at all, not even by a rounding error.
    Vec2 at = fx.debris_pieces().front().pos;
    double rot = fx.debris_pieces().front().rot;
    for (int i = 0; i < 30; ++i) {
        fx.tick(1.0 / 60.0);
    }
    EXPECT_EQ(fx.debris_pieces().front().pos, at);
    EXPECT_EQ(fx.debris_pieces().front().rot, rot);

    // Thrown up from below its floor: it rises for six ticks and is set on the floor in the first that it falls.
    FxLayer up;
    // With y pointing down, a floor of 20 lies above the start at 50. The floor is tested only
    // while the piece falls, otherwise it would jump up to 20 in its first tick.
    up.debris(Vec2(0, 50), Texture::blank(2, 2), Vec2(4, 4), Vec2(0, -100), 20.0);
    for (int i = 0; i < 6; ++i) {
        up.tick(1.0 / 60.0);
    }
    EXPECT_GT(up.debris_pieces().front().pos.y, 20.0);
    up.tick(1.0 / 60.0);
    EXPECT_EQ(up.debris_pieces().front().pos.y, 20.0);
    EXPECT_TRUE(up.debris_pieces().front().rest);
}

TEST(FxLayerTest, OnlyCoinZeroCallsBackWhenItsOwnFlightEndsAndNeverOncePushedOut) {
    // A draw in which coin 1 (0.05 s behind) lands before coin 0.
    FxLayer fx;
    int called = 0;
    // Tries seeds until coin 1, which starts 0.05 s later, lands more than 0.02 s before coin 0.
    // That order is needed to tell coin zero from the first coin to land.
    for (uint64_t seed = 1; seed < 200; ++seed) {
        // Empties the layer before each try, so indexes 0 and 1 are the coins just drawn and no
        // earlier callback is left waiting.
        fx.clear();
        Rng::presentation().seed(seed);
        fx.coins(Vec2(0, 0), Vec2(100, 0), 2, [&] { ++called; });
        if (0.05 + fx.coin_flights()[1].dur < fx.coin_flights()[0].dur - 0.02) {
            break;
        }
    }
    const double first = fx.coin_flights()[0].dur;
    // Stops the test if no seed gave the wanted order; the timing below would prove nothing
    // without it.
    ASSERT_LT(0.05 + fx.coin_flights()[1].dur, first - 0.02);
    // 0.01 s before coin 0 lands, coin 1 is already gone and has called nobody. The next 0.02 s
    // take coin 0 over its end.
    fx.tick(first - 0.01);
    EXPECT_EQ(fx.coin_flights().size(), 1u);
    EXPECT_EQ(called, 0);
    fx.tick(0.02);
    EXPECT_EQ(called, 1);

    FxLayer full;
    full.coins(Vec2(0, 0), Vec2(100, 0), 1, [&] { ++called; });
    // As many coins as the list holds, without a callback of their own, push the first one out.
    // Being pushed out is not an arrival, so two seconds later the count is still 1.
    full.coins(Vec2(0, 0), Vec2(100, 0), static_cast<int>(FxLayer::MAX_COINS));
    for (int i = 0; i < 120; ++i) {
        full.tick(1.0 / 60.0);
    }
    EXPECT_EQ(called, 1);
}

TEST(FxLayerTest, AHitStopTickMovesNothingButStillSlowsWhatSlowsEveryTick) {
    FxLayer fx;
    Rng::presentation().seed(8);
    fx.sparks(Vec2(0, 0), Color{1, 1, 1, 1}, 1, 200);
    fx.kill_style(Vec2(0, 0), "petal");
    fx.leaves(Vec2(0, 0), Color{1, 1, 1, 1}, 1);
    fx.kill_style(Vec2(0, 0), "ash");
    fx.damage_number(Vec2(0, 0), 5, Color{1, 1, 1, 1});
    fx.smoke(Vec2(0, 0), Color{1, 1, 1, 1}, 1);
    struct Before {
        FxType type;
        Vec2 pos;
        Vec2 vel;
    };
    // Copies taken before the tick, which changes the records in place.
    std::vector<Before> before;
    for (const EffectRecord& e : fx.effects()) {
        before.push_back({e.type, e.pos, e.vel});
    }
    Vec2 text_vel = fx.texts()[0].vel;
    Vec2 smoke_vel = fx.smoke_puffs()[0].vel;
    fx.tick(0.0);
    ASSERT_EQ(fx.effects().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const EffectRecord& e = fx.effects()[i];
        // A tick of zero must add nothing to the age or the place; what remains is the slowing
        // factor that is applied once per tick.
        EXPECT_EQ(e.t, 0.0);
        EXPECT_EQ(e.pos, before[i].pos);
        // Whatever is not a spark, petal or leaf here comes from the ash style and slows to 0.97.
        double factor = before[i].type == FxType::Spark   ? 0.9
                        : before[i].type == FxType::Petal ? 0.93
                        : before[i].type == FxType::Leaf  ? 0.92
                                                          : 0.97;
        EXPECT_NEAR(e.vel.x, factor * before[i].vel.x, 1e-9) << static_cast<int>(before[i].type);
        EXPECT_NEAR(e.vel.y, factor * before[i].vel.y, 1e-9) << static_cast<int>(before[i].type);
    }
    EXPECT_NEAR(fx.texts()[0].vel.y, 0.92 * text_vel.y, 1e-9);
    EXPECT_NEAR(fx.smoke_puffs()[0].vel.y, 0.94 * smoke_vel.y, 1e-9);
}

TEST(FxLayerTest, BoltsTurnEachStretchIntoFourAndBurstAtEveryPoint) {
    struct Case {
        std::vector<Vec2> points;
        size_t path;
    };
    // Each stretch between two points becomes four, plus the starting point: 1 * 4 + 1 = 5 for two
    // points, 2 * 4 + 1 = 9 for three.
    const Case cases[] = {{{Vec2(0, 0), Vec2(100, 0)}, 5}, {{Vec2(0, 0), Vec2(100, 0), Vec2(100, 80)}, 9}};
    for (const Case& c : cases) {
        FxLayer fx;
        fx.bolt(c.points, Color{1, 1, 1, 1});
        // One record for the path and one burst for each point given, in the order of the points.
        // A burst added through burst() would bring a ring too and break this count.
        ASSERT_EQ(fx.effects().size(), 1 + c.points.size());
        EXPECT_EQ(fx.effects()[0].points.size(), c.path);
        for (size_t i = 0; i < c.points.size(); ++i) {
            const EffectRecord& b = fx.effects()[1 + i];
            EXPECT_EQ(b.type, FxType::Burst) << "no rings with a bolt";
            EXPECT_EQ(b.pos, c.points[i]);
            EXPECT_EQ(b.radius, 18.0);
        }
    }
    FxLayer beam;
    // A beam has a single burst, larger than a bolt's: 26 against 18.
    beam.beam(Vec2(0, 0), Vec2(50, 0), Color{1, 1, 1, 1});
    ASSERT_EQ(beam.effects().size(), 2u);
    EXPECT_EQ(beam.effects()[1].type, FxType::Burst);
    EXPECT_EQ(beam.effects()[1].radius, 26.0);
}

TEST(FxLayerTest, KillStylesThrowTheirOwnParticlesAndAnUnknownOneNothing) {
    struct Case {
        const char* style;
        size_t records;
    };
    // An unknown style is not an error: it adds nothing and the battle goes on.
    for (Case c : {Case{"petal", 10}, Case{"soul", 1}, Case{"ash", 12}, Case{"confetti", 0}}) {
        FxLayer fx;
        fx.kill_style(Vec2(0, 0), c.style);
        EXPECT_EQ(fx.effects().size(), c.records) << c.style;
    }
    FxLayer ash;
    ash.kill_style(Vec2(0, 0), "ash");
    int embers = 0;
    for (const EffectRecord& e : ash.effects()) {
        // The embers have no type of their own; they are told from the rest of the ash by their
        // green value. Four of the twelve records are embers.
        embers += e.color.g == 0.45 ? 1 : 0;
    }
    EXPECT_EQ(embers, 4);
    FxLayer soul;
    soul.kill_style(Vec2(0, 0), "soul");
    // The kill style's soul lives longer than one added by a plain soul call, 1.4 s against 0.9 s.
    EXPECT_EQ(soul.effects()[0].dur, 1.4);
}

TEST(FxLayerTest, ChunksFlyUpwardAndLandJustBelowWhereTheyWereThrown) {
    FxLayer fx;
    Rng::presentation().seed(12);
    // Sixty pieces, so that the ranges below are tested on many random draws and not on a lucky
    // one.
    fx.chunks(Vec2(0, 100), Color{1, 1, 1, 1}, 60, 200);
    for (const FxDebris& d : fx.debris_pieces()) {
        // The angle above the horizon in degrees. The sign is turned because y points down: a
        // speed of (0, -200) gives 90, straight up.
        double above = -std::atan2(d.vel.y, d.vel.x) * 180.0 / PI;
        EXPECT_GE(above, 9.0 - 1e-9);
        EXPECT_LE(above, 171.0 + 1e-9);
        // Thrown from y = 100, a chunk lands 4 to 18 units lower, so the pieces do not settle on
        // one line.
        EXPECT_GE(d.floor, 104.0);
        EXPECT_LE(d.floor, 118.0);
        EXPECT_FALSE(d.tex);
    }
}

TEST(FxLayerTest, PaintedFlightsPointTheirTopAlongTheFlightOrStayUprightMirrored) {
    FxLayer fx;
    auto tex = Texture::blank(4, 4);
    // With the sixth argument false the picture stays upright and is mirrored for a flight to the
    // left: phase 0, flip set.
    fx.painted_flight(Vec2(100, 100), Vec2(0, 100), tex, 30.0, 0.3, false);
    // With it true the picture is turned instead. Its top points up at phase 0, so a flight to the
    // right needs a quarter turn, PI / 2, and no mirroring.
    fx.painted_flight(Vec2(0, 0), Vec2(100, 0), tex, 30.0, 0.3, true);
    EXPECT_TRUE(fx.painted_entries()[0].flip);
    EXPECT_NEAR(fx.painted_entries()[0].phase, 0.0, 1e-12);
    EXPECT_FALSE(fx.painted_entries()[1].flip);
    EXPECT_NEAR(fx.painted_entries()[1].phase, PI / 2, 1e-12);
    fx.image(Vec2(0, 0), tex, 20.0, 0.35, 0.0);
    EXPECT_EQ(fx.effects().back().phase, 0.0);
}

TEST(FxLayerTest, ASnowflakeWaitsOutItsDelayUnmovedAndARadialKindWithoutADrawingStillCounts) {
    FxLayer fx;
    Rng::presentation().seed(2);
    fx.snowfall(Rect2(0, 0, 100, 100), Color{1, 1, 1, 1}, 1);
    const EffectRecord& f = fx.effects()[0];
    // A negative age is the waiting time: at -0.5 the flake starts half a second later. The loop
    // that ages the records needs no separate delay field for it.
    ASSERT_LT(f.t, 0.0);
    // Place and delay are copied, because f refers to the record that the ticks change.
    Vec2 at = f.pos;
    double delay = -f.t;
    fx.tick(delay * 0.9);
    EXPECT_EQ(fx.effects()[0].pos, at);
    // 0.9 + 0.2 = 1.1 of the delay, so the age is now above zero and the flake has begun to move.
    fx.tick(delay * 0.2);
    EXPECT_NE(fx.effects()[0].pos, at);

    FxLayer busy;
    // Adds BUSY + 1 records, one more than the mark. They have no type to draw, yet they count
    // toward the load like any other.
    for (size_t i = 0; i <= FxLayer::BUSY; ++i) {
        busy.radial(FxType::None, Vec2(0, 0), Color{1, 1, 1, 1}, 10);
    }
    EXPECT_TRUE(busy.busy());
}

} // namespace
