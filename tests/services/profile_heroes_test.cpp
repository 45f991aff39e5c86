// Heroes, skin sets, per-tower looks and the portrait.

#include "services/profile_fixture.h"

namespace {

// Counts how often the profile announces a change. The announcement comes with each save, so the
// tests read the counter as the number of saves.
class ProfileLooksTest : public ProfileTest {
protected:
    void SetUp() override {
        // The base has to run first, because p() needs the profile it sets up.
        ProfileTest::SetUp();
        p().changed.connect([this] { ++saves; });
    }
    int saves = 0;
};

TEST_F(ProfileLooksTest, FreshProfileOwnsStormOnly) {
    EXPECT_EQ(p().hero_level("storm"), 1);
    EXPECT_EQ(p().hero_level("frost"), 0);
    // At level 0 the next cost is the price of unlocking, here 12. Storm already has level 1, so
    // its 21 is the price of level 2.
    EXPECT_EQ(p().hero_next_cost("frost"), 12);
    EXPECT_EQ(p().hero_next_charms("frost"), 0);
    EXPECT_EQ(p().hero_next_cost("storm"), 21);
    EXPECT_FALSE(p().can_upgrade_hero("frost"));
}

TEST_F(ProfileLooksTest, UnlockingAHeroSelectsItButRaisingDoesNot) {
    // Exactly the price of pyro, so the balance ends at 0.
    p().add_medals(18);
    ASSERT_TRUE(p().upgrade_hero("pyro"));
    EXPECT_EQ(p().hero(), "pyro");
    EXPECT_EQ(p().hero_level("pyro"), 1);
    EXPECT_EQ(p().medals(), 0);
    // Unlocking and selecting are announced together, once, and add_medals alone does not save.
    EXPECT_EQ(saves, 1);

    p().data["heroes"]["storm"] = 2;
    p().add_medals(30);
    ASSERT_TRUE(p().upgrade_hero("storm"));
    EXPECT_EQ(p().hero_level("storm"), 3);
    // Storm was unlocked already, so raising it leaves pyro selected.
    EXPECT_EQ(p().hero(), "pyro");
    EXPECT_EQ(json::get_string(saved().value_or(Json()), "hero"), "pyro");
}

TEST_F(ProfileLooksTest, HeroStepsNeedBothMedalsAndCharms) {
    struct Case {
        int level;
        int64_t medals;
        int64_t charms;
        bool can;
    };
    // Going from level 5 to 6 takes 60 medals and 60 charms, and one short of either is refused.
    // From 4 to 5 no charms are needed, from 9 to 10 it takes 132 and 200, and at level 10 no
    // amount helps.
    const Case cases[] = {
        {5, 60, 59, false}, {5, 59, 60, false},  {5, 60, 60, true},
        {4, 48, 0, true},   {9, 132, 200, true}, {10, 9999, 9999, false},
    };
    for (const Case& c : cases) {
        // add_medals adds to the balance, so medals left from a refused row would spoil the next
        // one.
        p().reset();
        p().data["heroes"]["frost"] = c.level;
        p().add_medals(c.medals);
        p().data["charms"] = c.charms;
        EXPECT_EQ(p().can_upgrade_hero("frost"), c.can) << c.level << " " << c.medals << " " << c.charms;
        EXPECT_EQ(p().upgrade_hero("frost"), c.can);
        if (c.can) {
            EXPECT_EQ(p().hero_level("frost"), c.level + 1);
            EXPECT_EQ(p().medals(), 0);
            EXPECT_EQ(json::get_int(p().data, "charms"), 0);
        } else {
            EXPECT_EQ(p().hero_level("frost"), c.level);
            // A refusal for lack of charms must not have taken the medals first.
            EXPECT_EQ(p().medals(), c.medals);
        }
    }
    EXPECT_FALSE(p().upgrade_hero("necromancer"));
}

TEST_F(ProfileLooksTest, LockedOrUnknownChoicesChangeNothingAndDoNotSave) {
    p().set_hero("frost");
    p().set_hero("necromancer");
    p().set_skin("void");
    p().set_skin("");
    EXPECT_EQ(p().hero(), "storm");
    EXPECT_EQ(p().data["skin"], "auto");
    // Refused choices return before the save, so nothing is announced.
    EXPECT_EQ(saves, 0);

    p().unlock_skin("void");
    p().unlock_skin("void");
    // The second unlock finds the skin already listed and does not add it again.
    EXPECT_EQ(p().data["skins"], Json::array({"classic", "void"}));
    p().set_skin("void");
    EXPECT_EQ(p().data["skin"], "void");
    p().set_skin("auto");
    EXPECT_EQ(p().data["skin"], "auto");
    // The two saves come from the two accepted set_skin calls; unlocking does not save. "auto" is
    // accepted although it is not in the list of owned skins.
    EXPECT_EQ(saves, 2);
}

TEST_F(ProfileLooksTest, TowerLookReadsOnlyWhileStillAvailable) {
    p().set_tower_skin("tower_archer", "void");
    // The choice is stored without checking that it is available; the check is made on each read,
    // so the look returns as soon as it can be used.
    EXPECT_EQ(p().data["tower_skins"]["tower_archer"], "void");
    EXPECT_EQ(p().tower_skin_of("tower_archer"), "");

    // Two separate ways make the look available: owning the item for this one tower, or having the
    // whole "void" set unlocked.
    p().data["owned"] = Json::array({"tskin_void_archer"});
    EXPECT_EQ(p().tower_skin_of("tower_archer"), "void");
    p().data["owned"] = Json::array();
    p().unlock_skin("void");
    EXPECT_EQ(p().tower_skin_of("tower_archer"), "void");
    // The unlocked set does not dress a tower for which no look was chosen.
    EXPECT_EQ(p().tower_skin_of("tower_cannon"), "");

    p().set_tower_skin("tower_archer", "");
    // An empty look removes the entry instead of storing an empty string.
    EXPECT_FALSE(p().data["tower_skins"].contains("tower_archer"));
    EXPECT_EQ(saves, 2);
}

TEST_F(ProfileLooksTest, PortraitFollowsWhatIsStillOwned) {
    p().data["heroes"]["frost"] = 2;
    // Frost is in use, so each choice that cannot be shown falls back to frost.
    p().data["hero"] = "frost";
    struct Case {
        const char* stored;
        bool owns_outfit;
        const char* avatar;
        const char* hero;
        const char* outfit;
    };
    // A hero named without an outfit reads "-" as the outfit, while following the hero in use
    // reads "". For "frost:night" the outcome depends on owning outfit_frost_night: with it the
    // portrait is shown, without it the choice reads as none.
    const Case cases[] = {
        {"", false, "", "frost", ""},
        {"storm", false, "storm", "storm", "-"},
        {"frost:night", true, "frost:night", "frost", "night"},
        {"frost:night", false, "", "frost", ""},
        {"pyro", false, "", "frost", ""},       // locked hero
        {"storm:night", true, "", "frost", ""}, // no such outfit row
        {"storm:gold", true, "", "frost", ""},  // outfit row exists, not owned
    };
    for (const Case& c : cases) {
        p().set_avatar(c.stored);
        // Replaces the whole list, so no outfit from the row before carries over.
        p().data["owned"] = c.owns_outfit ? Json::array({"outfit_frost_night"}) : Json::array();
        EXPECT_EQ(p().avatar(), c.avatar) << c.stored;
        EXPECT_EQ(p().avatar_hero(), c.hero) << c.stored;
        EXPECT_EQ(p().avatar_outfit(), c.outfit) << c.stored;
        // An invalid choice is kept; it only reads as none.
        EXPECT_EQ(p().data["avatar"], c.stored);
    }
}

TEST_F(ProfileLooksTest, PortraitOptionsListUnlockedHeroesAndOwnedOutfits) {
    p().data["heroes"]["guardian"] = 1;
    // The frost outfit is owned but frost is locked, so it gives no option. That leaves four:
    // following the hero in use, storm, guardian and guardian:shadow.
    p().data["owned"] = Json::array({"outfit_guardian_shadow", "outfit_frost_night"});
    std::vector<AvatarOption> options = p().avatar_options();
    // An assertion that ends the test, because the lines below index up to 3.
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0].value, "");
    EXPECT_EQ(options[0].hero, "storm");
    EXPECT_EQ(options[0].label, "Theo anh hùng đang dùng");
    EXPECT_EQ(options[1].value, "storm");
    EXPECT_EQ(options[1].outfit, "-");
    EXPECT_EQ(options[1].label, "Lôi Thần Kael");
    EXPECT_EQ(options[2].value, "guardian");
    EXPECT_EQ(options[3].value, "guardian:shadow");
    EXPECT_EQ(options[3].hero, "guardian");
    EXPECT_EQ(options[3].outfit, "shadow");
    EXPECT_EQ(options[3].label, "Hộ Thần · Bóng Đêm");
}

} // namespace
