// The rig tables: which kinds are hand-tuned and which generic, the entries each generic figure lists, the weapons,
// the geometry ranges the figures are tuned within, and the drawn sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "art/enemies/enemy_rigs.h"
#include "data/item_db.h"

namespace {

// Searches the generic rows only, not the hand-tuned RIGS. The predicate is a plain function
// pointer, so a lambda passed here cannot capture anything. The result is a sorted set, which
// makes the comparisons independent of the order of the table.
std::set<std::string> ids_where(bool (*pred)(const RigRecord&)) {
    std::set<std::string> out;
    for (const RigRecord& r : EnemyRigs::DATA)
        if (pred(r))
            out.insert(std::string(r.id));
    return out;
}

// Adds the prefix the ids share, so "ai_node" stands for "enemy_ai_node".
std::set<std::string> names(std::initializer_list<const char*> short_ids) {
    std::set<std::string> out;
    for (const char* s : short_ids)
        out.insert(std::string("enemy_") + s);
    return out;
}

TEST(EnemyRigs, EveryCatalogueKindHasOneFigureRow) {
    std::set<std::string> seen;
    // The insertion reports false for an id that is already there. Both loops fill the same set,
    // so an id repeated within one table or present in both is caught and named.
    for (const HandRig& r : EnemyRigs::RIGS)
        EXPECT_TRUE(seen.insert(std::string(r.id)).second) << r.id;
    for (const RigRecord& r : EnemyRigs::DATA)
        EXPECT_TRUE(seen.insert(std::string(r.id)).second) << r.id;
    EXPECT_EQ(EnemyRigs::RIGS.size(), 11u);
    EXPECT_EQ(EnemyRigs::DATA.size(), 71u);
    // Equality works in both directions: a catalogue kind without a row fails, and so does a row
    // for an id that the catalogue does not have. With 11 and 71 distinct rows that is 82 kinds.
    EXPECT_EQ(seen, std::set<std::string>(ItemDB::ENEMY_IDS.begin(), ItemDB::ENEMY_IDS.end()));
    std::map<RigKind, int> kinds;
    // The counts expected below add up to 71, the size of the table, so no generic row is left
    // with the kind None. Adding a row means changing its kind's count here too.
    for (const RigRecord& r : EnemyRigs::DATA)
        ++kinds[r.kind];
    EXPECT_EQ(kinds[RigKind::Walker], 29);
    EXPECT_EQ(kinds[RigKind::Legged], 8);
    EXPECT_EQ(kinds[RigKind::Quad], 8);
    EXPECT_EQ(kinds[RigKind::Flyer], 12);
    EXPECT_EQ(kinds[RigKind::Floater], 7);
    EXPECT_EQ(kinds[RigKind::Blob], 7);
    // A hand-tuned kind has no generic row, so its generic kind is None although the id is known.
    EXPECT_EQ(EnemyRigs::kind_of("enemy_ghoul"), RigKind::None);
    EXPECT_EQ(EnemyRigs::record("enemy_unknown"), nullptr);
}

TEST(EnemyRigs, HandTunedFiguresHaveTheirOwnTraits) {
    const HandRig* wraith = EnemyRigs::rig("enemy_wraith");
    ASSERT_TRUE(wraith);
    // Each trait belongs to exactly one figure. Comparing the flag with the test on the id
    // requires it on that row and forbids it on the other ten.
    for (const HandRig& r : EnemyRigs::RIGS) {
        EXPECT_EQ(r.ghost, r.id == "enemy_wraith") << r.id;
        EXPECT_EQ(r.has_neck, r.id == "enemy_zombie_runner") << r.id;
        EXPECT_EQ(r.flip_arm, r.id == "enemy_boss") << r.id;
    }
    EXPECT_EQ(EnemyRigs::rig("enemy_zombie_crow")->form, HandRig::Form::Fly);
    EXPECT_DOUBLE_EQ(EnemyRigs::rig("enemy_zombie_crow")->wing_scale, 0.55);
    EXPECT_DOUBLE_EQ(EnemyRigs::rig("enemy_drone")->wing_scale, 1.0);
    EXPECT_EQ(EnemyRigs::rig("enemy_zombie_maggot")->form, HandRig::Form::Crawl);
    EXPECT_DOUBLE_EQ(EnemyRigs::rig("enemy_caster")->h, 4.6);
}

TEST(EnemyRigs, GenericRowsListTheirParts) {
    auto walker = [](const RigRecord& r) { return r.kind == RigKind::Walker; };
    // Checks what a kind of figure cannot do without: arms and legs for a walker, legs for the
    // legged and quad kinds. The set comparisons after the loop then pin down the optional parts
    // by naming the rows that differ from the rest.
    for (const RigRecord& r : EnemyRigs::DATA) {
        if (walker(r)) {
            EXPECT_TRUE(r.arm.listed && r.leg.listed) << r.id;
        }
        if (r.kind == RigKind::Legged || r.kind == RigKind::Quad) {
            EXPECT_TRUE(r.leg.listed) << r.id;
        }
        if (r.kind == RigKind::Legged) {
            EXPECT_TRUE(r.leg_count == 2 || r.leg_count == 3) << r.id;
        }
    }
    // Names the exceptions: these eight of the 29 walkers have no cloth, so the other 21 must list
    // one.
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.kind == RigKind::Walker && !r.cloth.listed; }),
              names({"ai_sentinel", "hw_werewolf", "hell_golem", "hell_imp", "mech_scout", "mech_walker",
                     "neon_enforcer", "sk_kappa"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.kind != RigKind::Walker && r.cloth.listed; }),
              names({"sk_tengu", "hw_broom"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.kind == RigKind::Walker && r.wing.listed; }),
              names({"hw_count", "hell_boss"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.kind == RigKind::Flyer && !r.wing.listed; }),
              names({"hw_broom"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.tail.listed; }),
              names({"hw_werewolf", "hell_imp", "cosmic_boss", "hw_mother", "bio_hound", "hw_cat", "orb_hound",
                     "sk_orochi"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.leg2.listed; }),
              names({"bio_hound", "hw_cat", "orb_hound", "sk_kitsune"}));
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.tentacle.listed; }), names({"cosmic_saucer"}));
    // Together with the check in the loop above, this fixes the legged rows: one that is not named
    // here must have a leg count of 2.
    EXPECT_EQ(ids_where([](const RigRecord& r) { return r.leg_count == 3; }),
              names({"ai_node", "swarm_boss", "hw_cauldron"}));
    // Five floaters and six blobs list nothing but their kind.
    auto bare = [](const RigRecord& r) {
        // Leaves out nothing that a row can list in these tests, so a part type added to RigRecord
        // has to be added here as well for the two counts to keep their meaning.
        return !r.arm.listed && !r.leg.listed && !r.leg2.listed && !r.cloth.listed && !r.wing.listed &&
               !r.tail.listed && !r.tentacle.listed && !r.weapon.listed;
    };
    int floaters = 0, blobs = 0;
    for (const RigRecord& r : EnemyRigs::DATA) {
        // The condition adds 1 when it is true and 0 otherwise. Five of the seven floaters and six
        // of the seven blobs are expected to be bare.
        floaters += r.kind == RigKind::Floater && bare(r);
        blobs += r.kind == RigKind::Blob && bare(r);
    }
    EXPECT_EQ(floaters, 5);
    EXPECT_EQ(blobs, 6);
}

TEST(EnemyRigs, WeaponsAreHeldPosedOrMounted) {
    struct Case {
        const char* id;
        Vec2 grip;
        WeaponMode mode;
        double tilt, size;
        bool posed;
        double pose;
        bool mounted;
        Vec2 at;
    };
    const WeaponMode U = WeaponMode::Upright;
    // Six weapons are posed with a pose angle and three are mounted at a point, never both. The
    // half that does not apply is still compared, so a posed weapon must keep a zero mounting
    // point and a mounted one a pose of 0.
    const Case cases[] = {
        {"enemy_hw_countess", {0.5, 0.74}, U, 0, 1.25, true, -0.8, false, {}},
        {"enemy_hw_grand_witch", {0.5, 0.55}, U, 0.12, 1.0, true, -0.45, false, {}},
        {"enemy_hw_hexwitch", {0.5, 0.6}, U, 0.12, 1.0, true, -0.45, false, {}},
        {"enemy_hell_priest", {0.5, 0.72}, U, 0, 1.3, true, -0.8, false, {}},
        {"enemy_neon_tech", {0.62, 0.72}, U, 0.5, 1.0, true, -0.9, false, {}},
        {"enemy_sk_oni", {0.6, 0.22}, WeaponMode::Club, 2.3, 1.15, true, -0.6, false, {}},
        {"enemy_neon_enforcer", {0.5, 0.5}, WeaponMode::Shield, 0, 0.95, false, 0, true, {0.78, 0.68}},
        {"enemy_abyss_crab", {0.08, 0.45}, U, 0, 1.0, false, 0, true, {0.82, 0.62}},
        {"enemy_abyss_squid", {0.5, 0.6}, U, 0, 0.9, false, 0, true, {0.82, 0.55}},
    };
    int armed = 0;
    for (const RigRecord& r : EnemyRigs::DATA)
        armed += r.weapon.listed;
    // As many armed rows as there are cases, so a weapon added to the table without a case here
    // makes the test fail.
    EXPECT_EQ(armed, 9);
    for (const Case& c : cases) {
        const RigRecord* r = EnemyRigs::record(c.id);
        ASSERT_TRUE(r) << c.id;
        const RigWeapon& w = r->weapon;
        EXPECT_TRUE(w.listed) << c.id;
        EXPECT_EQ(w.grip, c.grip) << c.id;
        EXPECT_EQ(w.mode, c.mode) << c.id;
        EXPECT_DOUBLE_EQ(w.tilt, c.tilt) << c.id;
        EXPECT_DOUBLE_EQ(w.size, c.size) << c.id;
        EXPECT_EQ(w.posed, c.posed) << c.id;
        EXPECT_DOUBLE_EQ(w.pose, c.pose) << c.id;
        EXPECT_EQ(w.mounted, c.mounted) << c.id;
        EXPECT_EQ(w.at, c.at) << c.id;
    }
}

TEST(EnemyRigs, GeometryLiesWithinTheTunedRanges) {
    // The small margin lets a value typed as the bound itself pass in spite of rounding.
    auto in = [](double v, double lo, double hi) { return v >= lo - 1e-12 && v <= hi + 1e-12; };
    for (const RigRecord& r : EnemyRigs::DATA) {
        const std::string id(r.id);
        if (r.kind == RigKind::Walker) {
            EXPECT_TRUE(in(r.shoulder.x, 0.3, 0.72) && in(r.shoulder.y, 0.36, 0.62)) << id;
            EXPECT_TRUE(in(r.hip.x, 0.4, 0.6) && in(r.hip.y, 0.88, 0.96)) << id;
            EXPECT_TRUE(in(r.back.x, 0.1, 0.32) && in(r.back.y, 0.25, 0.6)) << id;
            EXPECT_TRUE(in(r.arm.pivot.x, 0.3, 0.65) && in(r.arm.pivot.y, 0.06, 0.08)) << id;
            EXPECT_TRUE(in(r.arm.hand.x, 0.4, 0.7) && in(r.arm.hand.y, 0.86, 0.92)) << id;
            if (r.cloth.listed) {
                EXPECT_TRUE(in(r.cloth.pivot.x, 0.05, 0.92) && in(r.cloth.pivot.y, 0.03, 0.1)) << id;
            }
        }
        // The leg pivot of enemy_bio_hound is outside this rule, so its row is skipped.
        if (r.leg.listed && id != "enemy_bio_hound") {
            EXPECT_TRUE(in(r.leg.pivot.x, 0.15, 0.55) && in(r.leg.pivot.y, 0.04, 0.08)) << id;
        }
        if (r.kind == RigKind::Legged) {
            // Only the first leg_count entries of legs are checked; what stands after them has no
            // rule here.
            for (int i = 0; i < r.leg_count; ++i) {
                EXPECT_TRUE(in(r.legs[static_cast<size_t>(i)].y, 0.72, 0.92)) << id;
            }
        }
        // The same field back has another range here than for a walker: its y lies between 0.7 and
        // 0.85 for a quad, but between 0.25 and 0.6 for a walker.
        if (r.kind == RigKind::Quad) {
            EXPECT_TRUE(in(r.front.y, 0.7, 0.85) && in(r.back.y, 0.7, 0.85)) << id;
        }
        if (r.kind == RigKind::Flyer && r.wing.listed && id != "enemy_hw_lantern") {
            EXPECT_TRUE(in(r.wing.at.x, 0.4, 0.6) && in(r.wing.at.y, 0.3, 0.5)) << id;
            EXPECT_TRUE(in(r.wing.pivot.x, 0.72, 0.95)) << id;
        }
    }
    // The lantern is exempt from the wing ranges above, so its wing is fixed by exact values
    // instead.
    const RigRecord* lantern = EnemyRigs::record("enemy_hw_lantern");
    EXPECT_EQ(lantern->wing.pivot, Vec2(0.72, 0.04));
    // Exactly 3.14 and not PI, which is about 0.0016 larger and would fail this comparison.
    EXPECT_DOUBLE_EQ(lantern->wing.angle, 3.14);
    EXPECT_TRUE(lantern->wing.flip);
    const RigRecord* hound = EnemyRigs::record("enemy_bio_hound");
    EXPECT_EQ(hound->front, Vec2(0.7, 0.72));
    EXPECT_EQ(hound->back, Vec2(0.22, 0.72));
    EXPECT_EQ(hound->tail.at, Vec2(0.04, 0.45));
    EXPECT_TRUE(hound->tail.flip);
}

TEST(EnemyRigs, GenericExtentIsTheKindsSizeTimesTheKindsScale) {
    struct Case {
        const char* id;
        double r, extent;
    };
    // With r = 10 each extent is ten times the kind's factor: 4.4 for the neon runner, 3.2 for the
    // slime. The hand-tuned ghoul and an unknown id both get 4. The broom's 54.6 is 1.4 times the
    // wasp's 39.
    const Case cases[] = {
        {"enemy_ghoul", 10, 40},     {"enemy_unknown", 10, 40},     {"enemy_hw_broom", 10, 54.6},
        {"enemy_abyss_eel", 10, 40}, {"enemy_neon_runner", 10, 44}, {"enemy_bio_flesh", 10, 38},
        {"enemy_bio_hound", 10, 44}, {"enemy_swarm_wasp", 10, 39},  {"enemy_abyss_jelly", 10, 38},
        {"enemy_bio_slime", 10, 32},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EnemyRigs::gen_extent(c.id, c.r), c.extent, 1e-9) << c.id;
    // Names of more than one word are lower case and joined by an underscore.
    EXPECT_EQ(EnemyRigs::part_name(EnemyPart::NeckClosed), "neck_closed");
    EXPECT_EQ(EnemyRigs::part_name(EnemyPart::TentacleB), "tentacle_b");
}

} // namespace
