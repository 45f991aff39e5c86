/*
 * Pins the hero numbers per level, the skill texts built from them and the fixed table rows. The
 * texts repeat values of the level table, such as 4.75 seconds of frost at level 6, so a balance
 * change usually touches both tests. Language starts as Vietnamese through the shared fixture.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "data/heroes.h"

using HeroesTest = ContentTest;

TEST_F(HeroesTest, LevelTable) {
    struct Row {
        int level;
        int storm_targets;
        int storm_damage;
        double frost;
        int pyro;
        int heal;
        int medals;
        int charms;
    };
    // Growth slows after level 5. Storm damage gains 25 a level up to 170, then 15, so level 8
    // gives 170 + 3 * 15 = 215. Targets and healing then rise only every second level, while the
    // medal cost climbs faster, by 18 instead of 9. Charms are charged from level 5 on.
    const Row rows[] = {
        {1, 6, 70, 2.5, 14, 3, 21, 0},        {2, 7, 95, 3.0, 19, 4, 30, 0},       {3, 8, 120, 3.5, 24, 5, 39, 0},
        {4, 9, 145, 4.0, 29, 6, 48, 0},       {5, 10, 170, 4.5, 34, 7, 60, 60},    {6, 10, 185, 4.75, 37, 7, 78, 90},
        {7, 11, 200, 5.0, 40, 8, 96, 120},    {8, 11, 215, 5.25, 43, 8, 114, 160}, {9, 12, 230, 5.5, 46, 9, 132, 200},
        {10, 12, 245, 5.75, 49, 9, 150, 200},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        EXPECT_EQ(Heroes::storm_targets(r.level), r.storm_targets);
        EXPECT_EQ(Heroes::storm_damage(r.level), r.storm_damage);
        EXPECT_DOUBLE_EQ(Heroes::frost_time(r.level), r.frost);
        EXPECT_EQ(Heroes::pyro_dps(r.level), r.pyro);
        EXPECT_EQ(Heroes::guardian_heal(r.level), r.heal);
        EXPECT_EQ(Heroes::upgrade_cost(r.level), r.medals);
        EXPECT_EQ(Heroes::upgrade_charms(r.level), r.charms);
    }
}

TEST_F(HeroesTest, SkillDescriptions) {
    // Whole seconds print without decimals, while 4.75 keeps both digits.
    EXPECT_EQ(Heroes::skill_desc("frost", 2), "Đóng băng mọi quái trong 3 giây (trùm chỉ bị làm chậm 50%).");
    EXPECT_EQ(Heroes::skill_desc("frost", 6), "Đóng băng mọi quái trong 4.75 giây (trùm chỉ bị làm chậm 50%).");
    EXPECT_EQ(Heroes::skill_desc("storm", 5), "Sét đánh 10 quái máu cao nhất, mỗi tia 170 sát thương (tăng theo đêm).");
    EXPECT_EQ(Heroes::skill_desc("pyro", 1),
              "Thiêu mọi quái trên bản đồ: 14 sát thương mỗi giây trong 5 giây (tăng theo đêm).");
    const std::string guardian = "Hồi 3 máu lõi và đẩy lùi mọi quái (trừ trùm) một đoạn.";
    EXPECT_EQ(Heroes::skill_desc("guardian", 1), guardian);
    // An id without a hero falls back to the guardian text.
    EXPECT_EQ(Heroes::skill_desc("nobody", 1), guardian);
    Loc::set_lang("en");
    EXPECT_EQ(Heroes::skill_desc("frost", 3), "Freezes every enemy for 3.5 s (bosses only slowed 50%).");
}

TEST_F(HeroesTest, TableRows) {
    EXPECT_EQ(Heroes::unlock_cost("storm"), 0);
    EXPECT_EQ(Heroes::unlock_cost("guardian"), 25);
    EXPECT_EQ(Heroes::cooldown("pyro"), 40.0);
    EXPECT_EQ(Heroes::name_of("frost"), "Băng Hậu Lyra");
    EXPECT_EQ(Heroes::color("pyro"), (Color{1.0, 0.5, 0.15, 1.0}));
    EXPECT_EQ(Heroes::find("nobody"), nullptr);
    // Each id in the display order must have a table row.
    for (std::string_view id : Heroes::ORDER) {
        EXPECT_NE(Heroes::find(id), nullptr) << id;
    }
}
