// The enemy art tables (one row per catalogue kind, the family tables), the frame arithmetic pinned in the order it
// is computed, the cached keys, the dispatch's stand-in disc, and every kind's drawing through the drawer harness.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "art/enemies/enemy_art.h"
#include "atlas_fixture.h"
#include "enemy_drawer_harness.h"
#include "engine/render/canvas.h"

namespace {

class EnemyArtTest : public AtlasTest {};

TEST_F(EnemyArtTest, KindsHaveOneRowPerCatalogueIdInItsOrder) {
    ASSERT_EQ(EnemyArt::KINDS.size(), ItemDB::ENEMY_IDS.size());
    std::map<int, int> by_frames;
    for (size_t i = 0; i < EnemyArt::KINDS.size(); ++i) {
        const EnemyArt::Kind& k = EnemyArt::KINDS[i];
        EXPECT_EQ(k.id, ItemDB::ENEMY_IDS[i]);
        EXPECT_GE(k.frames, 1) << k.id;
        EXPECT_LE(k.frames, 8) << k.id;
        EXPECT_GT(k.speed, 0) << k.id;
        EXPECT_FALSE(k.drawer.empty()) << k.id;
        EXPECT_EQ(EnemyArt::kind(k.id), &k);
        ++by_frames[k.frames];
    }
    // Most kinds have 8 frames, the first drone 4, the caster and the first boss are still pictures.
    EXPECT_EQ(by_frames[1], 2);
    EXPECT_EQ(by_frames[4], 1);
    EXPECT_EQ(by_frames[6], 14);
    EXPECT_EQ(by_frames[8], 65);
    EXPECT_EQ(EnemyArt::kind("enemy_unknown"), nullptr);
    EXPECT_DOUBLE_EQ(EnemyArt::cycle_speed("enemy_drone"), 80.0);
    EXPECT_DOUBLE_EQ(EnemyArt::cycle_speed("enemy_ai_boss"), 1.5);
    EXPECT_DOUBLE_EQ(EnemyArt::cycle_speed("enemy_unknown"), 1.0);
}

TEST_F(EnemyArtTest, FamilyTablesCoverTheModernAndHalloweenKindsOnce) {
    const std::set<std::string_view> kinds = {"fast", "heavy", "flyer", "support", "boss"};
    struct Table {
        std::string_view drawer;
        std::span<const EnemyArt::FamilyArt> rows;
        int variants;
    };
    const Table tables[] = {{"_modern", EnemyArt::MODERN_ART, 6}, {"_halloween", EnemyArt::HALLOWEEN_ART, 3}};
    for (const Table& t : tables) {
        std::set<std::pair<std::string_view, int>> looks;
        std::set<std::string_view> ids;
        for (const EnemyArt::FamilyArt& row : t.rows) {
            EXPECT_TRUE(kinds.count(row.kind)) << row.id;
            EXPECT_GE(row.variant, 0);
            EXPECT_LT(row.variant, t.variants);
            EXPECT_TRUE(looks.insert({row.kind, row.variant}).second) << row.id << ": a look given twice";
            ids.insert(row.id);
        }
        EXPECT_EQ(looks.size(), 5u * static_cast<size_t>(t.variants));
        // The rows are exactly the kinds whose drawer is the family's.
        for (const EnemyArt::Kind& k : EnemyArt::KINDS)
            EXPECT_EQ(ids.count(k.id) == 1, k.drawer == t.drawer) << k.id;
    }
    const EnemyArt::FamilyArt* m = EnemyArt::modern_art("enemy_mech_gunship");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, "flyer");
    EXPECT_EQ(m->variant, 3);
    const EnemyArt::FamilyArt* h = EnemyArt::halloween_art("enemy_hw_count");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, "boss");
    EXPECT_EQ(h->variant, 1);
    EXPECT_EQ(EnemyArt::modern_art("enemy_hw_count"), nullptr);
    // The slime and its slimelet share one drawing.
    EXPECT_EQ(EnemyArt::kind("enemy_bio_slime")->drawer, EnemyArt::kind("enemy_bio_slimelet")->drawer);
}

TEST_F(EnemyArtTest, FrameForAClock) {
    struct Case {
        std::string_view id;
        double clock;
        int frame;
    };
    const double wraith_cycle = TAU / 9.0;
    auto mid = [](double cycle, int k, int n) { return cycle * (k + 0.5) / n; };
    const Case cases[] = {
        {"enemy_wraith", 0.0, 0},
        {"enemy_wraith", mid(wraith_cycle, 3, 8), 3},
        {"enemy_wraith", mid(wraith_cycle, 3, 8) + wraith_cycle, 3},
        {"enemy_wraith", mid(wraith_cycle, 7, 8), 7},
        // A negative clock counts back from the end of a cycle.
        {"enemy_wraith", -mid(wraith_cycle, 0, 8), 7},
        {"enemy_wraith", -5 * wraith_cycle + mid(wraith_cycle, 2, 8), 2},
        // A clock a hair short of a whole cycle would round up to the frame count: it is frame 7, never 8.
        {"enemy_wraith", std::nextafter(wraith_cycle, 0.0), 7},
        {"enemy_drone", mid(TAU / 80.0, 2, 4), 2},
        // One-frame kinds and unknown kinds always show frame 0.
        {"enemy_caster", 12.3, 0},
        {"enemy_boss", -4.0, 0},
        {"enemy_unknown", 3.3, 0},
        // A clock that is not a number shows the first frame.
        {"enemy_wraith", std::numeric_limits<double>::quiet_NaN(), 0},
        {"enemy_wraith", std::numeric_limits<double>::infinity(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnemyArt::frame_for(c.id, c.clock), c.frame) << c.id << " at " << c.clock;
    for (double clock = -50; clock < 50; clock += 0.37) {
        int f = EnemyArt::frame_for("enemy_zombie_maggot", clock);
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 6);
    }
}

TEST_F(EnemyArtTest, PhasesAreTwoPiTimesKOverNInThatOrder) {
    for (const EnemyArt::Kind& k : EnemyArt::KINDS)
        for (int i = 0; i < k.frames; ++i)
            EXPECT_EQ(EnemyArt::phase_of(k.id, i), TAU * i / k.frames) << k.id << " " << i;
    // The neon drone's frame 3 is painted at π itself, whose sine is not 0 in doubles; the slice that starts there
    // is frame 3, and so is each frame's own start.
    EXPECT_EQ(EnemyArt::phase_of("enemy_neon_drone", 3), PI);
    EXPECT_EQ(std::sin(EnemyArt::phase_of("enemy_neon_drone", 3)), std::sin(PI));
    EXPECT_NE(std::sin(PI), 0.0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(EnemyArt::frame_for("enemy_neon_drone", EnemyArt::phase_of("enemy_neon_drone", i) / 40.0), i);
    // A frame number outside the kind's frames is held to them.
    EXPECT_EQ(EnemyArt::phase_of("enemy_wraith", 9), TAU * 7 / 8);
    EXPECT_EQ(EnemyArt::phase_of("enemy_wraith", -2), 0.0);
    EXPECT_EQ(EnemyArt::phase_of("enemy_caster", 0), 0.0);
    EXPECT_EQ(EnemyArt::phase_of("enemy_unknown", 3), 0.0);
}

TEST_F(EnemyArtTest, FrameKeysAreMadeOnceAndHeldToTheFrames) {
    EXPECT_EQ(EnemyArt::frame_key("enemy_wraith", 3), "enemy:enemy_wraith:3");
    EXPECT_EQ(EnemyArt::frame_key("enemy_wraith", 8), "enemy:enemy_wraith:7");
    EXPECT_EQ(EnemyArt::frame_key("enemy_wraith", -1), "enemy:enemy_wraith:0");
    EXPECT_EQ(EnemyArt::frame_key("enemy_unknown", 0), "enemy:enemy_unknown:0");
    EXPECT_EQ(EnemyArt::frame_key("enemy_unknown", 5), "enemy:enemy_unknown:0");
    std::span<const std::string> keys = EnemyArt::frame_keys("enemy_drone");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[2], "enemy:enemy_drone:2");
    // The same strings every time: nothing is formatted per drawn frame.
    EXPECT_EQ(EnemyArt::frame_keys("enemy_drone").data(), keys.data());
    EXPECT_TRUE(EnemyArt::frame_keys("enemy_unknown").empty());
}

TEST_F(EnemyArtTest, AKindWithoutADrawingIsADiscOfItsRadiusInItsColour) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_body(c, "enemy_unknown", 17, {0.2, 0.4, 0.6, 1}, 1.0);
    ASSERT_EQ(c.commands().size(), 1u);
    const CanvasCommand& cmd = c.commands()[0];
    EXPECT_EQ(cmd.op, DrawOp::Circle);
    EXPECT_TRUE(cmd.filled);
    EXPECT_DOUBLE_EQ(cmd.radius, 17);
    EXPECT_EQ(cmd.color, (Color{0.2, 0.4, 0.6, 1}));
    EXPECT_EQ(cmd.points.at(0), Vec2(0, 0));
    EXPECT_FALSE(EnemyArt::has_drawing("enemy_unknown"));
}

TEST_F(EnemyArtTest, EveryKindKeepsTheDrawerContract) {
    for (const EnemyArt::Kind& k : EnemyArt::KINDS)
        for (double r : enemy_drawers::RADII)
            enemy_drawers::check_kind(k.id, r);
    enemy_drawers::check_kind("enemy_unknown", 14);
}

TEST_F(EnemyArtTest, OneFrameKindsLookTheSameAtEveryPhase) {
    for (std::string_view id : {"enemy_caster", "enemy_boss"}) {
        enemy_drawers::Drawing a(id, 20, {0.7, 0.3, 0.3, 1}, 0), b(id, 20, {0.7, 0.3, 0.3, 1}, 2.1);
        EXPECT_TRUE(enemy_drawers::identical(a.canvas, b.canvas)) << id;
    }
}

} // namespace
