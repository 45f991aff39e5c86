// The kits table and a fresh boss's state: hit-point factors, tier factors, starting values and the rise.

#include <cmath>
#include <set>

#include "art/sprites.h"
#include "battle/boss_ai.h"
#include "boss_battle_fixture.h"
#include "data/tiers.h"

// The expected values are written out by hand, so a change to one of these fields in a kit has to
// be made here too. Rows are looked up by boss id, and the text after each check names the boss
// that failed.
TEST(BossKits, EverySixteenBossesHaveOneKitWithTheirSkillAndCooldown) {
    struct Case {
        const char* boss;
        const char* passive;
        const char* skill;
        double cd;
    };
    const Case cases[] = {
        {"enemy_boss", "chain_bind", "shield", 18},
        {"enemy_zombie_boss", "rot_flesh", "devour", 13},
        {"enemy_bio_boss", "fission", "summon", 14},
        {"enemy_cosmic_boss", "crystal_hide", "ward", 12},
        {"enemy_abyss_boss", "tentacle_guard", "dive", 12},
        {"enemy_hell_boss", "lava_body", "dash", 11},
        {"enemy_ai_boss", "machine_learning", "emp", 12},
        {"enemy_swarm_boss", "hive", "summon", 12},
        {"enemy_mech_boss", "reactive_armor", "missile", 11},
        {"enemy_nano_boss", "self_assembly", "rebuild", 15},
        {"enemy_neon_boss", "jamming", "hack", 11},
        {"enemy_orb_boss", "orbital_shield", "summon", 13},
        {"enemy_hw_pumpkin_king", "pumpkin_crown", "summon", 12},
        {"enemy_hw_count", "vampirism", "bats", 12},
        {"enemy_hw_grand_witch", "hex_ward", "ritual", 12},
        {"enemy_sk_orochi", "eight_lives", "bite", 11},
    };
    // A set drops repeats, so its size counts distinct boss ids: one missing boss would give 15
    // and one new boss 17.
    std::set<std::string_view> ids;
    for (const BossKit& k : BossAI::KITS) {
        ids.insert(k.boss);
    }
    EXPECT_EQ(ids.size(), 16u);
    for (const Case& c : cases) {
        const BossKit& k = BossAI::kit(c.boss);
        // The assertion ends the test here, because the comparisons below mean nothing on the
        // empty kit that stands for a missing one.
        ASSERT_FALSE(k.empty()) << c.boss;
        EXPECT_EQ(k.passive, c.passive) << c.boss;
        EXPECT_EQ(k.skill, c.skill) << c.boss;
        EXPECT_EQ(k.cd, c.cd) << c.boss;
        EXPECT_FALSE(k.passive_name.empty());
        EXPECT_FALSE(k.skill_desc.empty());
    }
}

TEST(BossKits, SkillParametersMatchTheirKits) {
    EXPECT_EQ(BossAI::kit("enemy_bio_boss").summon.id, "enemy_bio_slime");
    EXPECT_EQ(BossAI::kit("enemy_swarm_boss").summon.count, 6);
    EXPECT_EQ(BossAI::kit("enemy_orb_boss").summon.placement, "core");
    EXPECT_EQ(BossAI::kit("enemy_hw_pumpkin_king").summon.placement, "ahead");
    // The dive test depends on this length: the boss starts at 300 and must resurface at 300 + 140
    // = 440.
    EXPECT_EQ(BossAI::kit("enemy_abyss_boss").dash, 140.0);
    EXPECT_EQ(BossAI::kit("enemy_abyss_boss").hide, 2.0);
    // The hell boss jumps as well, but with no hiding time its move is finished as soon as the
    // skill runs.
    EXPECT_EQ(BossAI::kit("enemy_hell_boss").hide, 0.0);
    EXPECT_EQ(BossAI::kit("enemy_hw_count").hide, 1.5);
    // The stun test places towers at 170 and 171 units from this boss, so changing the radius
    // moves that boundary too.
    EXPECT_EQ(BossAI::kit("enemy_ai_boss").radius, 170.0);
    EXPECT_EQ(BossAI::kit("enemy_mech_boss").radius, 110.0);
    EXPECT_EQ(BossAI::kit("enemy_sk_orochi").stun, 2.5);
    EXPECT_EQ(BossAI::kit("enemy_sk_orochi").count, 3);
    EXPECT_EQ(BossAI::kit("enemy_neon_boss").count, 2);
    EXPECT_EQ(BossAI::kit("enemy_boss").hp_factor(), 0.65);
    // This kit has the shared factor, which the tier test below spells out as 0.9, while
    // enemy_boss has a lower one of its own.
    EXPECT_EQ(BossAI::kit("enemy_ai_boss").hp_factor(), BossAI::HP_FACTOR);
}

TEST(BossKits, TheAtlasKnowsEveryKindAKitCallsUp) {
    size_t summoning = 0;
    for (const BossKit& k : BossAI::KITS) {
        // An empty summon id marks a kit that calls up nothing, so it needs no entry in the atlas
        // list.
        if (k.summon.id.empty())
            continue;
        ++summoning;
        bool listed = false;
        for (const Sprites::Summon& s : Sprites::BOSS_SUMMONS)
            listed |= s.boss == k.boss && s.summon == k.summon.id;
        EXPECT_TRUE(listed) << k.boss << " calls up " << k.summon.id;
    }
    // The loop proves that each summoning kit is listed; equal sizes then rule out leftover
    // entries for kits that no longer summon, as long as the list holds no repeats.
    EXPECT_EQ(summoning, Sprites::BOSS_SUMMONS.size());
}

// Unknown and empty ids yield a kit whose empty() is true. The null checks show that a missing
// enemy counts as having no kit and has an empty passive id.
TEST(BossKits, AnIdWithoutAKitGivesAnEmptyKit) {
    EXPECT_TRUE(BossAI::kit("enemy_hw_scarecrow").empty());
    EXPECT_TRUE(BossAI::kit("").empty());
    EXPECT_FALSE(BossAI::has_kit(nullptr));
    EXPECT_EQ(BossAI::passive_id(nullptr), "");
}

// A kit whose passive or skill has no row would silently do nothing.
TEST(BossKits, EveryKitsPassiveAndSkillHaveARowAndEverySkillDoesSomething) {
    for (const BossKit& k : BossAI::KITS) {
        EXPECT_NE(BossAI::passive_of(k.passive), nullptr) << k.boss;
        const BossSkill* skill = BossAI::skill_of(k.skill);
        // This one is an assertion because the next line dereferences the pointer.
        ASSERT_NE(skill, nullptr) << k.boss;
        EXPECT_NE(skill->execute, nullptr) << k.boss;
    }
}

TEST_F(BossBattleTest, OnlyABossWithAKitGetsTheBossRules) {
    start();
    Enemy* scarecrow = spawn("enemy_hw_scarecrow");
    Enemy* stray = spawn("enemy_stray_boss");
    Enemy* king = spawn("enemy_hw_pumpkin_king");
    EXPECT_FALSE(BossAI::has_kit(*scarecrow));
    EXPECT_FALSE(BossAI::has_kit(*stray));
    EXPECT_TRUE(BossAI::has_kit(*king));
    EXPECT_EQ(BossAI::passive_id(king), "pumpkin_crown");
    // A boss without a kit is an ordinary enemy: no state, no rise, full hit points.
    EXPECT_EQ(stray->boss, nullptr);
    EXPECT_FALSE(stray->untargetable);
    // 1000 is the same base that the factor test below multiplies, so an unscaled value shows that
    // no kit factor was applied.
    EXPECT_EQ(stray->max_hp, 1000.0);
}

TEST_F(BossBattleTest, KitAndTierFactorsSetTheBossHitPointsAndVirtualShield) {
    struct Case {
        int tier;
        const char* boss;
        double kit;
    };
    const Case cases[] = {
        {0, "enemy_boss", 0.65},
        {0, "enemy_ai_boss", 0.9},
        {2, "enemy_boss", 0.65},
        {3, "enemy_sk_orochi", 0.9},
    };
    for (const Case& c : cases) {
        // The tier is set before the battle starts and the boss spawns, because its hit points,
        // shield and first cooldown are already fixed when spawn returns.
        GameState::get()->set_tier(c.tier);
        start();
        Enemy* b = spawn(c.boss);
        // For enemy_boss this is 1000 × 0.65 = 650 before the tier's multiplier. The virtual
        // shield below is a share of this scaled maximum, not of the base 1000.
        double max = 1000.0 * c.kit * Tiers::boss_hp_mult(c.tier);
        EXPECT_DOUBLE_EQ(b->max_hp, max) << c.boss << " tier " << c.tier;
        EXPECT_DOUBLE_EQ(b->hp, b->max_hp) << "a fresh boss starts full";
        EXPECT_DOUBLE_EQ(b->boss->vshield, max * Tiers::boss_shield(c.tier));
        EXPECT_DOUBLE_EQ(b->boss->vshield_max, b->boss->vshield);
        // The first wait comes from FIRST_CAST and the tier; the cooldown in the boss's kit plays
        // no part in it.
        EXPECT_DOUBLE_EQ(b->boss->cd, BossAI::FIRST_CAST * Tiers::boss_cd_mult(c.tier));
    }
    // The tier lives in the shared GameState and not in the battle, so it is put back instead of
    // being left at 3.
    GameState::get()->set_tier(0);
    EXPECT_EQ(Tiers::boss_shield(0), 0.0) << "tier 0 shows no shield bar";
}

TEST_F(BossBattleTest, AFreshBossStateHoldsEveryStartingValue) {
    start();
    Enemy* b = spawn("enemy_ai_boss");
    ASSERT_NE(b->boss, nullptr);
    const BossState& s = *b->boss;
    // Storing the values as double lets timers and counters share one loop, and the name in the
    // pair tells which field was wrong.
    const std::pair<const char*, double> zero[] = {
        {"cast", s.cast},     {"since_hit", s.since_hit}, {"shield", s.shield},   {"shield_t", s.shield_t},
        {"ward_t", s.ward_t}, {"hide_t", s.hide_t},       {"guard_t", s.guard_t}, {"clock", s.clock},
        {"mark_t", s.mark_t}, {"missile_t", s.missile_t}, {"steps", s.steps},     {"force", s.force},
        {"thr", s.thr},       {"casts", s.casts},
    };
    for (const auto& [field, value] : zero) {
        EXPECT_EQ(value, 0.0) << field;
    }
    // This boss's passive is machine_learning, yet its hive value starts at 8: the state is filled
    // the same way whether or not the passive uses it.
    EXPECT_EQ(s.hive, 8.0);
    EXPECT_EQ(s.speed, 1.0);
    EXPECT_EQ(s.rise, BossAI::RISE_TIME);
    EXPECT_TRUE(s.learn.empty());
    EXPECT_TRUE(s.hitters.empty());
    EXPECT_FALSE(s.target.has_value());
    EXPECT_FALSE(s.missile_at.has_value());
    EXPECT_EQ(s.mark_tower, 0u);
    EXPECT_FALSE(s.focus_shown);
    // A boss cannot be targeted while it is still rising, which is why the skill tests get their
    // bosses from risen() and not from spawn().
    EXPECT_TRUE(b->untargetable);
}

TEST_F(BossBattleTest, PassivesSetImmunitiesAtSpawn) {
    start();
    EXPECT_TRUE(spawn("enemy_cosmic_boss")->immune_slow);
    EXPECT_TRUE(spawn("enemy_hell_boss")->immune_burn);
    // The third boss has neither passive, which shows that the two immunities come from
    // crystal_hide and lava_body and not from being a boss.
    Enemy* other = spawn("enemy_boss");
    EXPECT_FALSE(other->immune_slow);
    EXPECT_FALSE(other->immune_burn);
}

TEST_F(BossBattleTest, FeetLieBelowTheBodyCentre) {
    start();
    Enemy* b = spawn("enemy_boss", 400.0);
    Vec2 feet = BossAI::feet(*b);
    EXPECT_DOUBLE_EQ(feet.x, b->position.x);
    // A larger y is further down, so the feet are 0.6 × 30 = 18 units below the centre with x
    // unchanged.
    EXPECT_DOUBLE_EQ(feet.y, b->position.y + 0.6 * 30.0);
}
