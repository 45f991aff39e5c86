// The kits table and a fresh boss's state: hit-point factors, tier factors, starting values and the rise.

#include <cmath>
#include <set>

#include "art/sprites.h"
#include "battle/boss_ai.h"
#include "boss_battle_fixture.h"
#include "data/tiers.h"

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
    std::set<std::string_view> ids;
    for (const BossKit& k : BossAI::KITS) {
        ids.insert(k.boss);
    }
    EXPECT_EQ(ids.size(), 16u);
    for (const Case& c : cases) {
        const BossKit& k = BossAI::kit(c.boss);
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
    EXPECT_EQ(BossAI::kit("enemy_abyss_boss").dash, 140.0);
    EXPECT_EQ(BossAI::kit("enemy_abyss_boss").hide, 2.0);
    EXPECT_EQ(BossAI::kit("enemy_hell_boss").hide, 0.0);
    EXPECT_EQ(BossAI::kit("enemy_hw_count").hide, 1.5);
    EXPECT_EQ(BossAI::kit("enemy_ai_boss").radius, 170.0);
    EXPECT_EQ(BossAI::kit("enemy_mech_boss").radius, 110.0);
    EXPECT_EQ(BossAI::kit("enemy_sk_orochi").stun, 2.5);
    EXPECT_EQ(BossAI::kit("enemy_sk_orochi").count, 3);
    EXPECT_EQ(BossAI::kit("enemy_neon_boss").count, 2);
    EXPECT_EQ(BossAI::kit("enemy_boss").hp_factor(), 0.65);
    EXPECT_EQ(BossAI::kit("enemy_ai_boss").hp_factor(), BossAI::HP_FACTOR);
}

TEST(BossKits, TheAtlasKnowsEveryKindAKitCallsUp) {
    size_t summoning = 0;
    for (const BossKit& k : BossAI::KITS) {
        if (k.summon.id.empty())
            continue;
        ++summoning;
        bool listed = false;
        for (const Sprites::Summon& s : Sprites::BOSS_SUMMONS)
            listed |= s.boss == k.boss && s.summon == k.summon.id;
        EXPECT_TRUE(listed) << k.boss << " calls up " << k.summon.id;
    }
    EXPECT_EQ(summoning, Sprites::BOSS_SUMMONS.size());
}

TEST(BossKits, AnIdWithoutAKitGivesAnEmptyKit) {
    EXPECT_TRUE(BossAI::kit("enemy_hw_scarecrow").empty());
    EXPECT_TRUE(BossAI::kit("").empty());
    EXPECT_FALSE(BossAI::has_kit(nullptr));
    EXPECT_EQ(BossAI::passive_id(nullptr), "");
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
    EXPECT_TRUE(stray->boss.empty());
    EXPECT_FALSE(stray->untargetable);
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
        ItemDB::tier = c.tier;
        start();
        Enemy* b = spawn(c.boss);
        double max = 1000.0 * c.kit * Tiers::boss_hp_mult(c.tier);
        EXPECT_DOUBLE_EQ(b->max_hp, max) << c.boss << " tier " << c.tier;
        EXPECT_DOUBLE_EQ(b->hp, b->max_hp) << "a fresh boss starts full";
        EXPECT_DOUBLE_EQ(num(*b, "vshield"), max * Tiers::boss_shield(c.tier));
        EXPECT_DOUBLE_EQ(num(*b, "vshield_max"), num(*b, "vshield"));
        EXPECT_DOUBLE_EQ(num(*b, "cd"), BossAI::FIRST_CAST * Tiers::boss_cd_mult(c.tier));
    }
    ItemDB::tier = 0;
    EXPECT_EQ(Tiers::boss_shield(0), 0.0) << "tier 0 shows no shield bar";
}

TEST_F(BossBattleTest, AFreshBossStateHoldsEveryStartingValue) {
    start();
    Enemy* b = spawn("enemy_ai_boss");
    const Json& s = b->boss;
    for (const char* key : {"cast", "since_hit", "shield", "shield_t", "ward_t", "hide_t", "guard_t", "clock"}) {
        EXPECT_EQ(json::get_number(s, key, -1), 0.0) << key;
    }
    for (const char* key : {"steps", "force", "thr", "casts"}) {
        EXPECT_EQ(json::get_int(s, key, -1), 0) << key;
    }
    EXPECT_EQ(num(*b, "hive"), 8.0);
    EXPECT_EQ(num(*b, "speed"), 1.0);
    EXPECT_EQ(num(*b, "rise"), BossAI::RISE_TIME);
    EXPECT_TRUE(s["learn"].is_object() && s["learn"].empty());
    EXPECT_TRUE(s["hitters"].is_object() && s["hitters"].empty());
    EXPECT_TRUE(s["target"].is_null());
    EXPECT_FALSE(json::get_bool(s, "focus_shown", true));
    EXPECT_TRUE(b->untargetable);
}

TEST_F(BossBattleTest, PassivesSetImmunitiesAtSpawn) {
    start();
    EXPECT_TRUE(spawn("enemy_cosmic_boss")->immune_slow);
    EXPECT_TRUE(spawn("enemy_hell_boss")->immune_burn);
    Enemy* other = spawn("enemy_boss");
    EXPECT_FALSE(other->immune_slow);
    EXPECT_FALSE(other->immune_burn);
}

TEST_F(BossBattleTest, FeetLieBelowTheBodyCentre) {
    start();
    Enemy* b = spawn("enemy_boss", 400.0);
    Vec2 feet = BossAI::_feet(*b);
    EXPECT_DOUBLE_EQ(feet.x, b->position.x);
    EXPECT_DOUBLE_EQ(feet.y, b->position.y + 0.6 * 30.0);
}
