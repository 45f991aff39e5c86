/*
 * Drives the hero screen the way a player would and checks each result on the cards and in the
 * profile. A test puts medals, levels or damaged entries into the profile, enters the screen,
 * finds a card by hero id and its buttons and labels by node name, then presses. Names such as
 * Upgrade_frost are therefore part of what is checked. Cards are looked up again after a press
 * that changes them, and the screen is entered again when charms are added from outside.
 */
#include "menu/heroes_screen.h"

#include "data/buff_cards.h"
#include "data/heroes.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "page_fixture.h"
#include "services/live_ops.h"
#include "ui/ui_theme.h"

namespace {

class HeroesScreenTest : public PageTest {
public:
    // The cast is unchecked, so it holds only while the current page is a HeroesScreen. Each test
    // calls enter<HeroesScreen>() before using it.
    HeroesScreen* screen() { return static_cast<HeroesScreen*>(page); }
    HeroesScreen::HeroCardBg* card(const std::string& id) { return screen()->card_of(id); }
    // Null means the card has no button of that name, and the tests rely on this to prove absence:
    // the carried hero has no Pick_ button, and a hero at level 10 has no Upgrade_ button.
    Button* in_card(const std::string& id, const std::string& name) {
        for (Button* b : all_of<Button>(card(id)))
            if (b->name == name)
                return b;
        return nullptr;
    }
    Label* label_in(const std::string& id, const std::string& name) {
        for (Label* l : all_of<Label>(card(id)))
            if (l->name == name)
                return l;
        return nullptr;
    }
    std::vector<std::string> card_texts(const std::string& id) { return texts(card(id)); }
    // Compares whole strings, so "Cấp 1" is not found inside "Cấp 10".
    static bool has(const std::vector<std::string>& all, const std::string& text) {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
};

TEST_F(HeroesScreenTest, AFreshProfileCarriesStormAndShowsTheOthersLocked) {
    enter<HeroesScreen>();
    ASSERT_NE(card("storm"), nullptr);
    EXPECT_TRUE(card("storm")->selected);
    EXPECT_FALSE(card("storm")->locked);
    EXPECT_EQ(in_card("storm", "Pick_storm"), nullptr);
    EXPECT_TRUE(has(card_texts("storm"), "✓ Đang mang theo"));
    EXPECT_TRUE(has(card_texts("storm"), "Cấp 1"));
    ASSERT_NE(label_in("storm", "NextLevel"), nullptr);
    EXPECT_EQ(label_in("storm", "NextLevel")->text, "Cấp 2: " + Heroes::skill_desc("storm", 2));

    for (const char* id : {"frost", "pyro", "guardian"}) {
        SCOPED_TRACE(id);
        ASSERT_NE(card(id), nullptr);
        EXPECT_TRUE(card(id)->locked);
        EXPECT_TRUE(has(card_texts(id), "🔒 Chưa mở khoá"));
        EXPECT_EQ(label_in(id, "SkillText")->text, Heroes::skill_desc(id, 1));
        EXPECT_EQ(label_in(id, "NextLevel"), nullptr);
        Button* unlock = in_card(id, std::string("Upgrade_") + id);
        ASSERT_NE(unlock, nullptr);
        // A fresh profile has no medals to pay with: the next test adds 30 and ends with exactly
        // 30 minus the price.
        EXPECT_TRUE(unlock->disabled);
        const std::vector<std::string> shown = texts(unlock);
        EXPECT_TRUE(has(shown, "Mở khoá"));
        EXPECT_TRUE(has(shown, std::to_string(Heroes::unlock_cost(id))));
        EXPECT_EQ(shown.size(), 2u) << "no charm price for an unlock";
    }
    // The tactic cards, rare ones in gold, in their order.
    std::vector<std::string> names;
    for (Label* l : all_of<Label>(named("TacticCards")))
        for (const std::string& id : BuffCards::IDS)
            if (l->text == BuffCards::name_of(id)) {
                names.push_back(id);
                EXPECT_EQ(l->get_color("font_color"), BuffCards::rare(id) ? Color(1.0, 0.8, 0.4) : UITheme::TEXT);
            }
    // Comparing the whole list catches a missing card, a repeated one and a wrong order at once.
    EXPECT_EQ(names, BuffCards::IDS);
}

TEST_F(HeroesScreenTest, UnlockingByTapSelectsTheHeroForTheNextBattleAndPickingSwitchesBack) {
    profile().add_medals(30);
    enter<HeroesScreen>();
    press_control(in_card("frost", "Upgrade_frost"));
    // Reads the saved profile, not the one in memory, so the unlock, the choice and the payment
    // must all have been written by the press.
    Json saved = saved_profile();
    EXPECT_EQ(json::get_int(saved["heroes"], "frost", 0), 1);
    EXPECT_EQ(json::get_string(saved, "hero", ""), "frost");
    EXPECT_EQ(json::get_int(saved, "medals", 0), 30 - Heroes::unlock_cost("frost"));
    EXPECT_TRUE(card("frost")->selected);
    EXPECT_TRUE(has(card_texts("frost"), "✓ Đang mang theo"));
    ASSERT_NE(in_card("storm", "Pick_storm"), nullptr);
    EXPECT_EQ(medal_text(), Loc::tf("%d Huân Chương", 30 - Heroes::unlock_cost("frost")));

    run().set_campaign("blood_moon");
    run().new_game();
    EXPECT_EQ(next_battle()->hero_id, "frost");

    press_control(in_card("storm", "Pick_storm"));
    EXPECT_EQ(json::get_string(saved_profile(), "hero", ""), "storm");
    EXPECT_TRUE(card("storm")->selected);
    EXPECT_NE(in_card("frost", "Pick_frost"), nullptr);
}

TEST_F(HeroesScreenTest, FromLevelFiveTheUpgradeAlsoCostsCharmsAndTheTopLevelShowsTheMaximum) {
    // The three levels cover the edges: 5 is where charms join the price, 9 is one step below the
    // top, and 10 is the top.
    profile().data["heroes"]["frost"] = 5;
    profile().data["heroes"]["pyro"] = 9;
    profile().data["heroes"]["guardian"] = 10;
    // Plenty of medals, so the disabled button below can only be due to the missing charms.
    profile().add_medals(500);
    enter<HeroesScreen>();
    Button* five = in_card("frost", "Upgrade_frost");
    ASSERT_NE(five, nullptr);
    EXPECT_TRUE(five->disabled) << "no charms yet";
    EXPECT_TRUE(has(texts(five), "60"));
    // Caption, medal price and charm price. Both prices are 60, so the text check cannot tell them
    // apart; the amounts spent at the end of the test pin down each one.
    EXPECT_EQ(texts(five).size(), 3u);
    EXPECT_EQ(label_in("pyro", "NextLevel")->text, "Cấp 10: " + Heroes::skill_desc("pyro", 10));
    EXPECT_EQ(in_card("guardian", "Upgrade_guardian"), nullptr);
    EXPECT_EQ(label_in("guardian", "NextLevel"), nullptr);
    EXPECT_TRUE(has(card_texts("guardian"), "TỐI ĐA"));
    EXPECT_NE(in_card("guardian", "Pick_guardian"), nullptr);

    LiveOps::add_charms(60);
    enter<HeroesScreen>();
    press_control(in_card("frost", "Upgrade_frost"));
    EXPECT_EQ(profile().hero_level("frost"), 6);
    EXPECT_EQ(LiveOps::charms(), 0);
    EXPECT_EQ(profile().medals(), 500 - 60);
}

TEST_F(HeroesScreenTest, AFailedSaveSpendsNothingAndAMovedPriceIsNotCharged) {
    profile().add_medals(30);
    enter<HeroesScreen>();
    Button* unlock = in_card("frost", "Upgrade_frost");
    // Saves are broken only after the button was found with 30 medals in hand, so the press fails
    // at the save and not at the price.
    break_profile_saves();
    press_control(unlock);
    EXPECT_EQ(profile().medals(), 30);
    EXPECT_EQ(profile().hero_level("frost"), 0);
    EXPECT_EQ(profile().hero(), "storm");
    EXPECT_TRUE(has(toasts(), "Không lưu được hồ sơ"));

    // The card showed frost's unlock price; meanwhile the level moved, so the press buys nothing.
    screen()->_upgrade("pyro", Heroes::unlock_cost("frost"), 0);
    EXPECT_EQ(profile().hero_level("pyro"), 0);
    EXPECT_EQ(profile().medals(), 30);
}

TEST_F(HeroesScreenTest, AProfileWithStrangeHeroEntriesShowsTheFourCards) {
    // A level that is text, a hero that does not exist and one valid entry. Saving and restarting
    // sends them through the normal loading of a profile.
    profile().data["heroes"] = {{"frost", "many"}, {"ghost", 4}, {"storm", 1}};
    profile().data["hero"] = "ghost";
    profile().save();
    restart(DURING_EVENTS);
    enter<HeroesScreen>();
    for (std::string_view id : Heroes::ORDER)
        EXPECT_NE(card(std::string(id)), nullptr) << id;
    // The text level counts as not unlocked, and the unknown carried hero gives way to storm.
    EXPECT_TRUE(card("frost")->locked);
    EXPECT_TRUE(card("storm")->selected);
}

} // namespace
