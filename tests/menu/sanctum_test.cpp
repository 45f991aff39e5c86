/*
 * Checks the upgrade page by comparing its cards with the profile and pressing them to buy levels.
 * Medals and levels are put into the profile first, and enter<Sanctum>() then builds one card per
 * upgrade from them. A purchase runs from the card to the profile and its save, and afterwards the
 * cards are built anew, so the helpers look a card up by id at each call. The last checks follow a
 * bought level into the next battle and make sure a failed or outdated purchase costs nothing.
 */
#include "menu/sanctum.h"

#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "loc/loc.h"
#include "page_fixture.h"
#include "ui/red_dot.h"

namespace {

class SanctumTest : public PageTest {
public:
    // The cast is unchecked, so it holds only after enter<Sanctum>() has made the page.
    Sanctum* screen() { return static_cast<Sanctum*>(page); }
    Button* card(const std::string& id) { return screen()->card_of(id); }
    std::string part(const std::string& id, const std::string& name) {
        for (Label* l : all_of<Label>(card(id)))
            if (l->name == name)
                return l->text;
        return "";
    }
    Control* child_named(const std::string& id, const std::string& name) {
        for (Control* c : all_of<Control>(card(id)))
            if (c->name == name)
                return c;
        return nullptr;
    }
    // Counts the children of the "Pips" node, one for each level the upgrade can reach; the node
    // must exist.
    int pips(const std::string& id) { return static_cast<int>(child_named(id, "Pips")->child_count()); }
    bool dot_shown(const std::string& id) {
        // The loop returns at the first dot, and a card without one counts as not shown.
        for (RedDot* d : all_of<RedDot>(card(id)))
            return d->visible;
        return false;
    }
};

TEST_F(SanctumTest, CardsShowLevelEffectPipsAndPriceAndOnlyAffordableOnesTakePresses) {
    const int64_t hope_price = Profile::get()->upgrade_cost("hope");
    const int64_t gold_price = Profile::get()->upgrade_cost("start_gold");
    // Exactly the price of "start_gold", which makes that card affordable while "hope" is not.
    profile().add_medals(gold_price);
    enter<Sanctum>();
    for (std::string_view id : Profile::UPGRADE_ORDER)
        ASSERT_NE(card(std::string(id)), nullptr) << id;
    // Level 0: what the first level gives, in the dim colour, and empty pips.
    EXPECT_EQ(part("start_gold", "Effect"), Loc::tf("+%d Vàng khởi đầu mỗi ván", 10));
    EXPECT_EQ(pips("start_gold"), 8);
    EXPECT_EQ(pips("hope"), 1);
    EXPECT_FALSE(card("start_gold")->disabled);
    EXPECT_TRUE(dot_shown("start_gold"));
    EXPECT_EQ(card("start_gold")->get_style("normal").shadow_size, 8);
    EXPECT_TRUE(card("hope")->disabled) << hope_price;
    EXPECT_FALSE(dot_shown("hope"));

    // A press on a card the medals do not cover changes nothing.
    press_control(card("hope"));
    EXPECT_EQ(profile().upgrade_level("hope"), 0);
    EXPECT_EQ(profile().medals(), gold_price);
}

TEST_F(SanctumTest, ABoughtLevelIsSavedRebuildsTheCardsAndReachesTheNextBattle) {
    const int64_t core_price = Profile::get()->upgrade_cost("core_hp");
    profile().add_medals(core_price);
    run().set_campaign("blood_moon");
    run().new_game();
    // Measured before the purchase, because a battle takes its upgrades when it starts; the
    // comparison below needs a new game.
    const int core_before = next_battle()->core_max_hp;

    enter<Sanctum>();
    press_control(card("core_hp"));
    EXPECT_EQ(json::get_int(saved_profile()["upgrades"], "core_hp", 0), 1);
    // The default of -1 tells a missing entry from a balance of 0.
    EXPECT_EQ(json::get_int(saved_profile(), "medals", -1), 0);
    EXPECT_EQ(medal_text(), Loc::tf("%d Huân Chương", 0));
    EXPECT_EQ(part("core_hp", "Effect"), Loc::tf("+%d máu lõi", 1));
    EXPECT_EQ(part("core_hp", "Effect"), profile().upgrade_desc("core_hp"));
    // Every card is rebuilt: none is affordable with no medals left.
    for (std::string_view id : Profile::UPGRADE_ORDER)
        EXPECT_TRUE(card(std::string(id))->disabled) << id;

    run().new_game();
    EXPECT_EQ(next_battle()->core_max_hp, core_before + 1);
}

TEST_F(SanctumTest, TheTopLevelAndTheHalfLevelsShowAsTheProfileCountsThem) {
    profile().data["upgrades"] = {{"hope", 1}, {"tower_damage", 6}};
    // Medals are plentiful, so "hope" is disabled because it is at its top level and not for its
    // price.
    profile().add_medals(100000);
    enter<Sanctum>();
    EXPECT_TRUE(card("hope")->disabled);
    EXPECT_FALSE(dot_shown("hope"));
    EXPECT_EQ(texts(child_named("hope", "Price")), std::vector<std::string>{"TỐI ĐA"});
    EXPECT_EQ(card("hope")->get_style("normal").border_color, Color(1.0, 0.78, 0.35));
    // 3 per level for 5 levels, then half: level 6 gives 16.
    EXPECT_EQ(part("tower_damage", "Effect"), Loc::tf("+%d%% sát thương mọi tháp", 16));
}

TEST_F(SanctumTest, AFailedSaveTakesThePurchaseBackAndAMovedPriceIsNotCharged) {
    const int64_t price = Profile::get()->upgrade_cost("start_gold");
    // Three times the price, so a lack of medals cannot be what stops either purchase.
    profile().add_medals(price * 3);
    enter<Sanctum>();
    Button* gold = card("start_gold");
    break_profile_saves();
    press_control(gold);
    EXPECT_EQ(profile().upgrade_level("start_gold"), 0);
    EXPECT_EQ(profile().medals(), price * 3);

    // The second argument is the price the card showed. It is one medal off the current price, as
    // if the price had moved since the card was drawn.
    screen()->_buy("start_gold", price + 1);
    EXPECT_EQ(profile().upgrade_level("start_gold"), 0);
    EXPECT_EQ(profile().medals(), price * 3);
}

} // namespace
