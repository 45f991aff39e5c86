// The item catalogue, ownership, inventory, equipment, grants, gift-code rewards and the receipt.

#include <set>

#include "services/live_ops_fixture.h"

namespace {

// Starting from an explicit array keeps an empty or one-element list an array, so it compares
// equal to the stored lists, order included.
Json ids(std::initializer_list<const char*> list) {
    Json out = Json::array();
    for (const char* id : list) {
        out.push_back(id);
    }
    return out;
}

TEST_F(LiveOpsTest, CatalogueHoldsBaseRowsThenGeneratedTowerLooksInOrder) {
    // Bound by reference because find_item is expected to return the address of the element
    // itself; a copied list would have other addresses.
    const auto& items = LiveOps::ITEMS;
    // 36 base rows plus 81 tower looks. The looks are grouped by set with nine towers in each, so
    // the third set, void, starts at 36 + 2 * 9 = 54.
    ASSERT_EQ(items.size(), 117u);
    EXPECT_EQ(items[0].id, "core_blood");
    EXPECT_EQ(items[35].id, "frame_celestial");
    EXPECT_EQ(items[36].id, "tskin_blood_archer");
    EXPECT_EQ(items[36].value, "blood:tower_archer");
    EXPECT_EQ(items[36].type, "tskin");
    EXPECT_EQ(items[36 + 2 * 9].id, "tskin_void_archer");
    EXPECT_EQ(items.back().id, "tskin_sakura_mortar");
    std::set<std::string> unique;
    for (const LiveOpsItem& item : items) {
        EXPECT_TRUE(unique.insert(item.id).second) << item.id;
        EXPECT_EQ(LiveOps::find_item(item.id), &item);
    }
    // A set without its tower is not an item id: lookups match the whole id and not a prefix.
    EXPECT_EQ(LiveOps::find_item("tskin_void"), nullptr);
    EXPECT_EQ(LiveOps::item_type("nope"), "");
    EXPECT_EQ(LiveOps::item_value("outfit_frost_night"), "frost:night");
}

// Where ownership is kept depends on the type: frames by short value in "frames", cores and tower
// looks by full id in "owned", and skins with the profile. Consumables are counted in the
// inventory and do not count as owned.
TEST_F(LiveOpsTest, OwnershipFollowsTheItemType) {
    p().unlock_skin("holy");
    LiveOps::give_item("frame_bone");
    LiveOps::give_item("core_jade");
    LiveOps::give_item("tskin_void_archer");
    LiveOps::give_item("con_revive");
    LiveOps::give_item("skin_frost");
    LiveOps::give_item("nope");
    struct Case {
        const char* item;
        bool owned;
    };
    // "default" is in the stored frame list but is not an item id, so it reads as not owned.
    // tskin_holy_mortar was not given; it comes with the unlocked holy set.
    const Case cases[] = {
        {"frame_bone", true},
        {"frame_storm", false},
        {"default", false},
        {"core_jade", true},
        {"core_blood", false},
        {"tskin_void_archer", true},
        {"tskin_void_cannon", false},
        {"tskin_holy_mortar", true},
        {"skin_holy", true},
        {"skin_frost", true},
        {"skin_blood", false},
        {"con_revive", false},
        {"nope", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiveOps::owns(c.item), c.owned) << c.item;
    }
    EXPECT_EQ(LiveOps::inv("con_revive"), 1);
    EXPECT_EQ(json::get_array(d(), "frames"), ids({"default", "bone"}));
    EXPECT_EQ(json::get_array(d(), "owned"), ids({"core_jade", "tskin_void_archer"}));
}

// The duplicate is worth 99 charms and 99 medals, and the 5 charms granted beside it make 104. The
// first give_item leaves no trace in the receipt, which is why "items" is absent. Taking the
// receipt also empties it.
TEST_F(LiveOpsTest, OwnedItemConvertsIntoCharmsAndMedalsAndIsListedAsDuplicate) {
    LiveOps::give_item("frame_bone");
    LiveOps::grant(Json{{"item", "frame_bone"}, {"charms", 5}});
    EXPECT_EQ(LiveOps::charms(), 104);
    EXPECT_EQ(p().medals(), 99);
    Json r = LiveOps::take_receipt();
    EXPECT_EQ(r["dupes"], ids({"frame_bone"}));
    EXPECT_FALSE(r.contains("items"));
    EXPECT_EQ(r["charms"], 104);
    EXPECT_EQ(r["medals"], 99);
    EXPECT_EQ(LiveOps::take_receipt(), Json::object());
}

// A consumable already in stock is not a duplicate: the count goes up and the receipt names it
// once for each copy.
TEST_F(LiveOpsTest, ConsumablesAreGivenEveryTime) {
    EXPECT_TRUE(LiveOps::give_or_convert("con_spin"));
    EXPECT_TRUE(LiveOps::give_or_convert("con_spin"));
    EXPECT_EQ(LiveOps::inv("con_spin"), 2);
    EXPECT_EQ(LiveOps::take_receipt(), (Json{{"items", ids({"con_spin", "con_spin"})}}));
}

TEST_F(LiveOpsTest, OwnedSkinSetOwnsEveryTowerLookOfTheSet) {
    p().unlock_skin("halloween");
    EXPECT_TRUE(LiveOps::owns("tskin_halloween_archer"));
    EXPECT_TRUE(LiveOps::owns("tskin_halloween_mortar"));
    // False means that the item itself was not handed over. The look is listed as a duplicate and
    // is not added to "owned", since the set already covers it.
    EXPECT_FALSE(LiveOps::give_or_convert("tskin_halloween_archer"));
    EXPECT_EQ(LiveOps::take_receipt()["dupes"], ids({"tskin_halloween_archer"}));
    EXPECT_EQ(json::get_array(d(), "owned"), Json::array());
}

// Unknown ids also return false, but unlike duplicates they pay no charms and leave no receipt
// entry. The other known amounts in the grant are still paid, and the "streak" key is ignored.
TEST_F(LiveOpsTest, GrantOfUnknownItemGivesNothingAndIsNotListed) {
    LiveOps::grant(Json{{"item", "tskin_void"}, {"medals", 3}, {"xp", 40}, {"streak", 9}});
    EXPECT_FALSE(LiveOps::give_or_convert("frame_nothing"));
    EXPECT_EQ(p().medals(), 3);
    EXPECT_EQ(LiveOps::pass_xp(), 40);
    EXPECT_EQ(LiveOps::take_receipt(), (Json{{"medals", 3}, {"xp", 40}}));
    EXPECT_EQ(json::get_array(d(), "owned"), Json::array());
    EXPECT_EQ(LiveOps::charms(), 0);
}

// Bad entries are dropped or clamped one by one, so the rest of the reward is still paid. Charms
// stop at 1000000 and an inventory count at 999; negative amounts, unknown ids and the number
// among the items give nothing.
TEST_F(LiveOpsTest, GiftCodeRewardIsSanitisedBeforeItIsPaid) {
    LiveOps::grant_remote(
        Json{{"medals", -5},
             {"charms", 5000000},
             {"item", "bogus"},
             {"items", Json::array({"frame_bone", "bogus", 7, "con_revive"})},
             {"inv", {{"con_spin", 2000}, {"frame_void", 1}, {"con_reroll", -3}, {"con_double", 2}}}});
    EXPECT_EQ(p().medals(), 0);
    EXPECT_EQ(LiveOps::charms(), 1000000);
    EXPECT_EQ(LiveOps::inv("con_spin"), 999);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 0);
    EXPECT_EQ(LiveOps::inv("con_revive"), 1);
    EXPECT_EQ(LiveOps::inv("con_double"), 2);
    // The "inv" part takes consumables only, so a frame listed there is not granted. Frames have
    // to come through "items".
    EXPECT_FALSE(LiveOps::owns("frame_void"));
    EXPECT_TRUE(LiveOps::owns("frame_bone"));
    Json r = LiveOps::take_receipt();
    // con_revive arrived through "items" and is listed there, although it too ends up in the
    // inventory.
    EXPECT_EQ(r["inv"], (Json{{"con_spin", 999}, {"con_double", 2}}));
    EXPECT_EQ(r["items"], ids({"frame_bone", "con_revive"}));
    EXPECT_EQ(r["charms"], 1000000);
    EXPECT_FALSE(r.contains("medals"));

    // A reward that is no object, or whose fields have the wrong type, is skipped without an error
    // and leaves the receipt empty.
    LiveOps::grant_remote(Json("not a record"));
    LiveOps::grant_remote(Json{{"items", "frame_gold"}, {"inv", Json::array({1})}});
    EXPECT_EQ(LiveOps::take_receipt(), Json::object());
}

TEST_F(LiveOpsTest, BalancesNeverGoBelowZero) {
    LiveOps::add_charms(10);
    // add_charms ignores a negative amount, while add_inv below subtracts it and stops at 0: 2 - 5
    // leaves 0.
    LiveOps::add_charms(-4);
    EXPECT_EQ(p().stat("charms_earned"), 10);
    EXPECT_FALSE(LiveOps::spend_charms(11));
    // A negative price must be refused, as subtracting it would raise the balance.
    EXPECT_FALSE(LiveOps::spend_charms(-1));
    EXPECT_EQ(LiveOps::charms(), 10);
    EXPECT_TRUE(LiveOps::spend_charms(10));
    EXPECT_EQ(LiveOps::charms(), 0);

    LiveOps::add_inv("con_revive", 2);
    LiveOps::add_inv("con_revive", -5);
    EXPECT_EQ(LiveOps::inv("con_revive"), 0);
    // A failed use must not count in items_used, so the statistic moves only with the successful
    // use further down.
    EXPECT_FALSE(LiveOps::use_inv("con_revive"));
    EXPECT_EQ(p().stat("items_used"), 0);

    LiveOps::add_inv("con_revive", 1);
    EXPECT_TRUE(LiveOps::use_inv("con_revive"));
    EXPECT_EQ(LiveOps::inv("con_revive"), 0);
    EXPECT_EQ(p().stat("items_used"), 1);
    // The fallback of -1 tells a stored 0 from a key that is absent from the file.
    EXPECT_EQ(json::get_int(json::get_object(*saved(), "inv"), "con_revive", -1), 0);
}

TEST_F(LiveOpsTest, DamagedLiveOpsKeysFallBackToTheirDefaults) {
    // Each key holds a value of the wrong type. The profile must still load, and the damage must
    // stay within the key concerned.
    load_json(Json{{"checkin", 5},
                   {"quests", "x"},
                   {"inv", Json::array({1})},
                   {"equip", nullptr},
                   {"frames", 3},
                   {"owned", Json::object()},
                   {"charms", "lots"},
                   {"frame", 7},
                   {"pass", Json::array()},
                   {"wheel", true},
                   {"events", 1.5}});
    EXPECT_EQ(LiveOps::charms(), 0);
    EXPECT_EQ(LiveOps::frame(), "default");
    EXPECT_EQ(LiveOps::inv("con_spin"), 0);
    EXPECT_EQ(LiveOps::equipped("core"), "");
    EXPECT_EQ(d()["frames"], ids({"default"}));
    EXPECT_EQ(d()["owned"], Json::array());
    EXPECT_TRUE(d()["checkin"].is_object());
    EXPECT_TRUE(LiveOps::can_checkin());
    EXPECT_EQ(LiveOps::daily_quests().size(), LiveOps::DAILY_COUNT);
    EXPECT_EQ(LiveOps::pass_tier(), 0);
    EXPECT_TRUE(LiveOps::can_spin_free());
    EXPECT_FALSE(LiveOps::active_events().empty());

    struct Case {
        Json stored;
        int64_t charms;
    };
    // Fractions are cut off, so 12.9 gives 12. Negative numbers and null become 0, and a number
    // too large for 64 bits is held at the maximum instead of overflowing.
    const Case cases[] = {{12.9, 12}, {-40, 0}, {Json(), 0}, {1e30, INT64_MAX}};
    for (const Case& c : cases) {
        load_json(Json{{"charms", c.stored}});
        EXPECT_EQ(LiveOps::charms(), c.charms) << c.stored.dump();
    }
}

TEST_F(LiveOpsTest, EquippingNeedsOwnershipOrTheCommanderLevel) {
    // An item that is not owned is refused without a message, and the slot keeps what it had.
    LiveOps::equip("core", "core_blood");
    EXPECT_EQ(LiveOps::equipped("core"), "");
    LiveOps::give_item("core_blood");
    LiveOps::equip("core", "core_blood");
    EXPECT_EQ(LiveOps::equipped("core"), "core_blood");
    EXPECT_EQ(LiveOps::equipped_value("core"), "blood");
    EXPECT_TRUE(LiveOps::is_equipped("core_blood"));
    EXPECT_EQ(json::get_string(json::get_object(*saved(), "equip"), "core"), "core_blood");
    // An empty id clears the slot and needs no ownership.
    LiveOps::equip("core", "");
    EXPECT_EQ(LiveOps::equipped_value("core"), "");

    // Level 10 needs the experience of levels 1 to 9.
    int64_t xp = 0;
    for (int l = 1; l < 10; ++l) {
        xp += Profile::xp_for(l);
    }
    // One point short of level 10. The assertion on the level confirms that the refusal below is
    // tested right at the boundary.
    d()["cmd_xp"] = xp - 1;
    ASSERT_EQ(p().cmd_level(), 9);
    LiveOps::equip("title", "lvl:10");
    EXPECT_EQ(LiveOps::equipped("title"), "");
    // The text after "lvl:" has to be a number; anything else is refused like a level not yet
    // reached.
    LiveOps::equip("title", "lvl:ten");
    EXPECT_EQ(LiveOps::equipped("title"), "");
    d()["cmd_xp"] = xp;
    LiveOps::equip("title", "lvl:10");
    EXPECT_EQ(LiveOps::equipped("title"), "lvl:10");
}

TEST_F(LiveOpsTest, OutfitsAreWornPerHeroWhileOwned) {
    LiveOps::give_item("outfit_frost_night");
    LiveOps::equip("outfit", "outfit_frost_night");
    EXPECT_EQ(LiveOps::outfit("frost"), "night");
    EXPECT_EQ(LiveOps::outfit("storm"), "");
    EXPECT_TRUE(LiveOps::is_equipped("outfit_frost_night"));
    // Outfits are kept per hero, so the general slot of that name stays empty.
    EXPECT_EQ(LiveOps::equipped("outfit"), "");

    // An outfit that is no longer owned is not worn.
    d()["owned"] = Json::array();
    EXPECT_EQ(LiveOps::outfit("frost"), "");
    // Owning the outfit again first matters here: the empty result then comes from taking it off
    // and not from missing ownership.
    LiveOps::give_item("outfit_frost_night");
    LiveOps::unequip_outfit("frost");
    EXPECT_EQ(LiveOps::outfit("frost"), "");
}

// Owning an item does not put it to use. Skins, frames and tower looks are chosen through their
// own setters, and is_equipped looks up the choice that belongs to the item's type.
TEST_F(LiveOpsTest, InUseFollowsEachTypesOwnChoice) {
    LiveOps::give_item("skin_blood");
    LiveOps::give_item("frame_storm");
    LiveOps::give_item("tskin_jade_archer");
    EXPECT_FALSE(LiveOps::is_equipped("skin_blood"));
    p().set_skin("blood");
    EXPECT_TRUE(LiveOps::is_equipped("skin_blood"));
    EXPECT_FALSE(LiveOps::is_equipped("frame_storm"));
    // set_frame expects the short value, "storm", and not the item id. An id or a frame that is
    // not owned leaves the current frame in place.
    LiveOps::set_frame("frame_storm");
    EXPECT_EQ(LiveOps::frame(), "default");
    LiveOps::set_frame("gold");
    EXPECT_EQ(LiveOps::frame(), "default");
    LiveOps::set_frame("storm");
    EXPECT_TRUE(LiveOps::is_equipped("frame_storm"));
    p().set_tower_skin("tower_archer", "jade");
    EXPECT_TRUE(LiveOps::is_equipped("tskin_jade_archer"));
    EXPECT_FALSE(LiveOps::is_equipped("tskin_jade_cannon"));
    EXPECT_FALSE(LiveOps::is_equipped("nope"));
    EXPECT_FALSE(LiveOps::is_equipped(""));
}

TEST_F(LiveOpsTest, NamesAndRewardLines) {
    struct Case {
        const char* item;
        const char* name;
    };
    // The fixture content has a name for tower_archer but not for tower_cannon, so the second row
    // shows the raw tower id. An unknown item is likewise shown as its own id.
    const Case cases[] = {
        {"tskin_void_archer", "Tháp Nỏ · Hư Không"},
        {"tskin_modern_cannon", "tower_cannon · Tương Lai"},
        {"pack_medals", "Gói 20 Huân Chương"},
        {"frame_bone", "Khung Cốt Long"},
        {"mystery", "mystery"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiveOps::item_name(c.item), c.name);
    }
    EXPECT_EQ(LiveOps::reward_text(Json{{"item", "frame_bone"}}), "Khung Cốt Long");
    EXPECT_EQ(LiveOps::reward_text(Json::object()), "");
    EXPECT_EQ(LiveOps::reward_text(Json{{"medals", 0}, {"charms", -3}}), "");
    // The line has a fixed order of medals, charms, pass points and item, whatever the order in
    // the reward. Amounts of zero or less are left out, as the case above shows.
    EXPECT_EQ(LiveOps::reward_text(Json{{"item", "frame_bone"}, {"xp", 150}, {"charms", 7}, {"medals", 2}}),
              "+2 Huân Chương · +7 Huyết Ngọc · +150 điểm Hành Trình · Khung Cốt Long");
}

} // namespace
