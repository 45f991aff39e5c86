// The shop: catalogue and tower-look entries, the daily shelf and the featured looks, limits per period, prices with
// set credits and remote overrides, damaged shop state, and what a purchase pays, delivers and records.

#include "services/shop.h"

#include <set>

#include "engine/core/format.h"
#include "loc/loc.h"

#include "services/live_ops_fixture.h"

namespace {

// The tests drive the static Shop calls against the profile the fixture holds and read the results
// back from its JSON, the saved file and the usage event queue. Entries come from the catalogue by
// key, from today's shelf or from the featured looks, and a purchase passes the entry together
// with the price the player confirmed. The shelf and the purchase counts live under "shop" in the
// profile, so moving the fake clock is enough to redraw the one and reopen the other. Tests that
// need a certain shelf write it in first, and a refusal is checked by what stays unchanged.
class ShopTest : public LiveOpsTest {
protected:
    // Hands out a reference into the live profile, so writing through it changes what Shop reads
    // next. Indexing with [] also creates a missing "shop" key.
    Json& shop() { return d()["shop"]; }
    // The usage events queued since the last call, each "kind key".
    std::vector<std::string> take_events() {
        std::vector<std::string> out;
        const auto& queue = Net::get()->event_queue();
        // Starts at the first event not handed out yet, so the queue itself is left as it is and
        // earlier purchases do not show up in a later check.
        for (size_t i = _events_seen; i < queue.size(); ++i) {
            out.push_back(json::get_string(queue[i], "kind") + " " + json::get_string(queue[i], "key"));
        }
        _events_seen = queue.size();
        return out;
    }
    // Index in the event queue of the first event take_events has not returned.
    size_t _events_seen = 0;
    // Buys at the price the shop asks now.
    static bool buy(std::string_view key, const Json& remote = Shop::remote_section()) {
        Json e = Shop::find(key);
        return Shop::buy(e, Shop::price_of(e, remote), remote);
    }
    // For entries already in hand, such as shelf picks, which Shop::find does not return.
    static bool buy_entry(const Json& e) { return Shop::buy(e, Shop::price_of(e)); }
    // A shelf chosen for today, as if drawn.
    void set_shelf(Json pairs) {
        shop()["shelf"] = std::move(pairs);
        shop()["shelf_day"] = LiveOps::day();
    }
    // Takes the full key with its "shelf:" prefix and gives an empty object when today's shelf
    // lacks it.
    static Json shelf_entry(std::string_view key) {
        for (const Json& e : Shop::daily_shelf()) {
            if (Shop::key(e) == key) {
                return e;
            }
        }
        return Json::object();
    }
    static std::vector<std::string> keys(const std::vector<Json>& list) {
        std::vector<std::string> out;
        for (const Json& e : list) {
            out.push_back(Shop::key(e));
        }
        return out;
    }
};

TEST_F(ShopTest, CatalogueHoldsItsEntriesInOrderWithUniqueKeys) {
    std::set<std::string> unique;
    for (const ShopRow& row : Shop::CATALOG) {
        Json e = row.entry();
        // insert reports false in second for a key already in the set, which is how a duplicate
        // shows.
        EXPECT_TRUE(unique.insert(Shop::key(e)).second) << Shop::key(e);
        EXPECT_EQ(Shop::find(Shop::key(e)), e);
        // An id must lead to something that can be delivered: an item, a bundle, or one of the two
        // medal trades, which are neither.
        bool known = LiveOps::find_item(row.id) || Shop::bundle(row.id) || row.id == "pack_medals" ||
                     row.id == "exchange_medals";
        EXPECT_TRUE(known) << row.id;
    }
    for (const BundleRow& b : Shop::BUNDLES) {
        EXPECT_EQ(Shop::find(b.id)["cat"], "bundle") << b.id;
    }
    EXPECT_EQ(keys(Shop::entries("util")),
              (std::vector<std::string>{"con_reroll", "reroll5", "con_revive", "revive3", "con_spin", "spin5",
                                        "con_double", "pack_medals", "exchange_medals"}));
    EXPECT_EQ(Shop::entries("deco").size(), 24u);
    // Key and id differ here: the key names the offer, the id names what is delivered, and qty
    // says how many. "revive3" therefore gives three of "con_revive".
    EXPECT_EQ(Shop::find("revive3"), Json({{"id", "con_revive"},
                                           {"cur", "charms"},
                                           {"price", 400},
                                           {"cat", "util"},
                                           {"qty", 3},
                                           {"key", "revive3"}}));
    // A shelf key is refused even for a real item, since its discount exists only on the day's
    // shelf. The void look is a real item too, but not a buyable one.
    for (const char* k : {"nope", "", "shelf:con_revive", "tskin:tskin_void_archer", "ftskin:nope"}) {
        EXPECT_TRUE(Shop::find(k).empty()) << k;
    }
}

TEST_F(ShopTest, BuyableLooksAreTheNineOfEachSoldSetThatNoEventOrCheckinGives) {
    std::vector<std::string> all = Shop::tskin_all();
    ASSERT_EQ(all.size(), 36u);
    EXPECT_EQ(all.front(), "tskin_blood_archer");
    // Nine looks to a set, so index 9 is the first look of the second set: the list runs set by
    // set.
    EXPECT_EQ(all[9], "tskin_frost_archer");
    EXPECT_EQ(all.back(), "tskin_jade_mortar");
    for (const std::string& id : all) {
        // The value of a look starts with its set, followed by a colon; cutting at the colon
        // leaves the set name.
        std::string set = LiveOps::item_value(id).substr(0, LiveOps::item_value(id).find(':'));
        EXPECT_TRUE(set == "blood" || set == "frost" || set == "obsidian" || set == "jade") << id;
    }
    struct Case {
        const char* id;
        bool exclusive;
        bool buyable;
    };
    // The two flags are not opposites: a look can be neither exclusive nor buyable, as the void
    // archer is, but no row has both.
    const Case cases[] = {
        {"tskin_jade_archer", false, true},    {"tskin_holy_lightning", true, false}, // never sold
        {"tskin_void_cannon", true, false},                                           // an event shop's exclusive
        {"tskin_modern_archer", true, false},                                         // an event's grand reward
        {"tskin_void_archer", false, false},                                          // a check-in month look
        {"tskin_sakura_mortar", false, false}, // a set the shop does not sell whole
        {"skin_jade", false, false},           {"nope", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shop::tskin_exclusive(c.id), c.exclusive) << c.id;
        EXPECT_EQ(Shop::tskin_buyable(c.id), c.buyable) << c.id;
    }
    EXPECT_EQ(Shop::find("tskin:tskin_jade_archer"), Json({{"id", "tskin_jade_archer"},
                                                           {"cur", "charms"},
                                                           {"price", 200},
                                                           {"cat", "deco"},
                                                           {"key", "tskin:tskin_jade_archer"}}));
    // The same look costs 200 under its "tskin:" key and 180 under "ftskin:", a tenth less.
    EXPECT_EQ(Shop::price_of(Shop::find("ftskin:tskin_jade_archer")), 180);
}

TEST_F(ShopTest, DailyShelfIsDrawnOnceADayFromTheDaysSeedAndKept) {
    std::vector<Json> shelf = Shop::daily_shelf();
    // Pinned: every device draws the same shelf from "shelf" and the day number.
    EXPECT_EQ(shop()["shelf"], Json::array({Json::array({"title_bloodmoon", 30}), Json::array({"core_blood", 40}),
                                            Json::array({"reroll5", 20}), Json::array({"wall_ice", 40})}));
    for (const Json& e : shelf) {
        // Drops the six characters of "shelf:" to get back to the plain catalogue key.
        std::string k = Shop::key(e).substr(6);
        Json plain = Shop::find(k);
        int64_t off = json::get_int(e, "off");
        EXPECT_TRUE(off == 20 || off == 30 || off == 40) << k;
        EXPECT_EQ(e["base"], Shop::price_of(plain)) << k;
        // Shelf prices land on multiples of 5: 45 less 20 percent is 36 and is sold at 35.
        EXPECT_EQ(json::get_int(e, "price") % 5, 0) << k;
        EXPECT_EQ(e["limit"], "daily");
        EXPECT_EQ(e["max"], 1);
        EXPECT_EQ(e["id"], plain["id"]);
    }
    EXPECT_EQ(json::get_int(shop(), "shelf_day"), MONDAY);
    EXPECT_EQ(shop()["shelf"].size(), 4u);
    // Kept for the day, even when what it was drawn from changes.
    LiveOps::give_item("skin_obsidian");
    EXPECT_EQ(keys(Shop::daily_shelf()), keys(shelf));
    set_day(MONDAY + 1);
    EXPECT_NE(keys(Shop::daily_shelf()), keys(shelf));
    EXPECT_EQ(json::get_int(shop(), "shelf_day"), MONDAY + 1);
}

TEST_F(ShopTest, ShelfDrawsOnlyUnownedCharmDecorationsAndUnlimitedUtilities) {
    // The utilities without a purchase limit. The two medal trades are left out because they have
    // a daily or weekly limit of their own.
    const std::set<std::string> unlimited = {"con_reroll", "reroll5", "con_revive", "revive3",
                                             "con_spin",   "spin5",   "con_double"};
    // With the catalogue's decorations all owned, only utilities are left to draw, and the shelf
    // must still fill its four places.
    for (const ShopRow& row : Shop::CATALOG) {
        if (row.cat == "deco") {
            LiveOps::give_item(row.id);
        }
    }
    // Twenty different days give twenty draws, so one lucky seed cannot hide a forbidden entry.
    for (int64_t day = MONDAY; day < MONDAY + 20; ++day) {
        set_day(day);
        std::vector<Json> shelf = Shop::daily_shelf();
        ASSERT_EQ(shelf.size(), 4u);
        for (const Json& e : shelf) {
            EXPECT_TRUE(unlimited.contains(Shop::key(e).substr(6))) << Shop::key(e) << " on day " << day;
        }
    }
}

TEST_F(ShopTest, FeaturedLooksFollowTheDayWithoutBeingStored) {
    std::vector<Json> featured = Shop::tskin_featured();
    ASSERT_EQ(featured.size(), 3u);
    EXPECT_EQ(keys(featured), (std::vector<std::string>{"ftskin:tskin_obsidian_archer", "ftskin:tskin_frost_flame",
                                                        "ftskin:tskin_frost_curse"}));
    for (const Json& e : featured) {
        EXPECT_EQ(Shop::price_of(e), 180);
        EXPECT_TRUE(Shop::tskin_buyable(json::get_string(e, "id")));
    }
    // Unlike the shelf draw, the featured choice ignores what is owned. The bought look stays in
    // its place and is marked sold out, so the list needs no stored copy to hold steady through
    // the day.
    LiveOps::give_item(json::get_string(featured[0], "id"));
    EXPECT_EQ(Shop::tskin_featured(), featured);
    EXPECT_TRUE(Shop::sold_out(featured[0]));
    EXPECT_FALSE(shop().contains("featured"));
    set_day(MONDAY + 1);
    EXPECT_NE(Shop::tskin_featured(), featured);
}

TEST_F(ShopTest, LimitsOpenAgainAtMidnightAndOnMonday) {
    LiveOps::add_charms(5000);
    EXPECT_TRUE(buy("pack_medals"));
    EXPECT_FALSE(buy("pack_medals"));
    EXPECT_EQ(p().medals(), Shop::PACK_MEDALS);
    // The second argument is the hour. The first moment of the next day is enough to reopen a
    // daily limit.
    set_day(MONDAY + 1, 0);
    EXPECT_TRUE(buy("pack_medals"));

    EXPECT_TRUE(buy("exchange_medals"));
    EXPECT_TRUE(buy("exchange_medals"));
    EXPECT_FALSE(buy("exchange_medals"));
    EXPECT_EQ(Shop::bought_count("exchange_medals", "weekly"), 2);
    // The last hour of Sunday still belongs to the week of the two exchanges, so the limit must
    // hold until the day changes.
    set_day(MONDAY + 6, 23); // Sunday
    EXPECT_TRUE(Shop::sold_out(Shop::find("exchange_medals")));
    set_day(MONDAY + 7, 0);
    EXPECT_EQ(Shop::bought_count("exchange_medals", "weekly"), 0);
    EXPECT_TRUE(buy("exchange_medals"));
    // Two daily packs of 20 and three exchanges of 50 make 190 medals, so the refused attempts
    // gave nothing.
    EXPECT_EQ(p().medals(), 2 * Shop::PACK_MEDALS + 3 * Shop::EXCHANGE_MEDALS);
    const Json file = *saved();
    const Json& record = file.at("shop").at("bought").at("exchange_medals");
    // The record holds the period number in "p" and the count in "n". A purchase in a new week
    // replaces both, so n is 1 here and not 3, and an old record counts as 0 without being cleared
    // first.
    EXPECT_EQ(json::get_int(record, "p"), WEEK + 1);
    EXPECT_EQ(json::get_int(record, "n"), 1);

    EXPECT_TRUE(buy("bundle_starter"));
    // A limit of once for good has no period to roll over, so even 400 days later the bundle stays
    // sold out.
    set_day(MONDAY + 400);
    EXPECT_FALSE(buy("bundle_starter"));
    EXPECT_TRUE(Shop::sold_out(Shop::find("bundle_starter")));
}

TEST_F(ShopTest, ShelfPickIsItsOwnOnceADayPurchase) {
    LiveOps::add_charms(1000);
    set_shelf(Json::array({Json::array({"con_revive", 40})}));
    Json e = shelf_entry("shelf:con_revive");
    // 150 less 40 percent is 90, and base keeps the price before the discount.
    EXPECT_EQ(e["price"], 90);
    EXPECT_EQ(e["base"], 150);
    EXPECT_TRUE(buy_entry(e));
    EXPECT_EQ(LiveOps::charms(), 910);
    EXPECT_FALSE(buy_entry(e));
    EXPECT_TRUE(Shop::sold_out(shelf_entry("shelf:con_revive")));
    // The shelf pick and the plain offer share an id but not a limit: the pick is used up, while
    // the plain one can still be bought twice in a row.
    EXPECT_TRUE(buy("con_revive"));
    EXPECT_TRUE(buy("con_revive"));
    EXPECT_EQ(LiveOps::inv("con_revive"), 3);
    EXPECT_EQ(Shop::bought_count("shelf:con_revive", "daily"), 1);
    // Plain con_revive has no limit, so its purchases leave no record to count.
    EXPECT_FALSE(shop()["bought"].contains("con_revive"));
    // The usage event carries the plain key even for the shelf purchase, so the three purchases
    // read alike.
    EXPECT_EQ(take_events(), (std::vector<std::string>(3, "shop_buy con_revive")));
    EXPECT_EQ(p().stat("shop_buys"), 3);
}

TEST_F(ShopTest, OwnedLooksOfASetCreditTowardsTheWholeSet) {
    struct Case {
        int looks;
        int64_t price;
    };
    // Each owned look takes 150 off 1450, so four looks leave 850 and eight leave 250. Nine would
    // leave 100 by that sum, but a complete set costs 0.
    const Case cases[] = {{0, 1450}, {1, 1300}, {4, 850}, {8, 250}, {9, 0}};
    for (const Case& c : cases) {
        // Clears the looks of the case before, since they would add to the credit.
        d()["owned"] = Json::array();
        for (int i = 0; i < c.looks; ++i) {
            LiveOps::give_item(fmt("tskin_jade_%s", LiveOps::TSKIN_TOWERS[static_cast<size_t>(i)]));
        }
        Json e = Shop::find("skin_jade");
        EXPECT_EQ(Shop::skin_pack_credit(e), 150 * c.looks) << c.looks;
        EXPECT_EQ(Shop::price_of(e), c.price) << c.looks;
    }
    // Free with all nine, the set can be taken at 0; then it is sold out and credits nothing.
    EXPECT_TRUE(buy("skin_jade"));
    EXPECT_TRUE(p().has_skin("jade"));
    EXPECT_TRUE(Shop::sold_out(Shop::find("skin_jade")));
    // Once the set itself is owned the credit stops, and the price goes back to the full 1450
    // although the nine looks are still owned.
    EXPECT_EQ(Shop::skin_pack_credit(Shop::find("skin_jade")), 0);
    EXPECT_EQ(Shop::price_of(Shop::find("skin_jade")), 1450);
    // On the shelf the credit comes off the discounted price.
    d()["owned"] = Json::array({"tskin_blood_archer", "tskin_blood_cannon"});
    set_shelf(Json::array({Json::array({"skin_blood", 20})}));
    Json shelf = shelf_entry("shelf:skin_blood");
    // The two looks credit 300 on both figures: base is 1450 - 300 = 1150, and the price is 1450
    // less 20 percent, 1160, minus the same 300. Discounting after the credit would give 920
    // instead.
    EXPECT_EQ(shelf["base"], 1150);
    EXPECT_EQ(Shop::price_of(shelf), 1160 - 300);
}

TEST_F(ShopTest, RemoteConfigurationOverridesPricesAndWithdrawsEntries) {
    // Besides plain overrides this holds a negative price, which is ignored so that con_spin keeps
    // its 45, a huge one, which is cut to the maximum, and a number among the disabled keys, which
    // must do no harm.
    const Json remote = {{"prices", {{"spin5", 1000}, {"con_spin", -30}, {"frame_bone", 1e30}}},
                         {"disabled", {"reroll5", "tskin:tskin_jade_archer", 7}}};
    EXPECT_EQ(Shop::price_of(Shop::find("spin5"), remote), 1000);
    EXPECT_EQ(Shop::price_of(Shop::find("con_spin"), remote), 45);
    EXPECT_EQ(Shop::price_of(Shop::find("frame_bone"), remote), Shop::REMOTE_PRICE_MAX);
    set_shelf(Json::array({Json::array({"spin5", 30}), Json::array({"reroll5", 20})}));
    std::vector<Json> shelf = Shop::daily_shelf(remote);
    // A withdrawn entry keeps its place on the shelf; it is is_available that turns it down below.
    ASSERT_EQ(shelf.size(), 2u);
    EXPECT_EQ(Shop::price_of(shelf[0], remote), 700);
    EXPECT_EQ(shelf[0]["base"], 1000);
    // The entry was made with the remote price, 1000, yet without the override it costs 200 less
    // 30 percent, 140. The price is worked out anew at the call and not read from the entry.
    EXPECT_EQ(Shop::price_of(shelf[0]), 140);

    EXPECT_FALSE(Shop::is_available(Shop::find("reroll5"), remote));
    EXPECT_FALSE(Shop::is_available(shelf[1], remote));
    EXPECT_FALSE(Shop::is_available(Shop::find("tskin:tskin_jade_archer"), remote));
    // Withdrawal goes by exact key: disabling the look under "tskin:" leaves its featured offer
    // open.
    EXPECT_TRUE(Shop::is_available(Shop::find("ftskin:tskin_jade_archer"), remote));
    EXPECT_TRUE(Shop::is_available(Shop::find("reroll5")));
    std::vector<std::string> util = keys(Shop::entries("util", remote));
    EXPECT_EQ(std::count(util.begin(), util.end(), "reroll5"), 0);
    EXPECT_EQ(util.size(), 8u);

    LiveOps::add_charms(5000);
    EXPECT_FALSE(buy("reroll5", remote));
    EXPECT_EQ(LiveOps::charms(), 5000);
    EXPECT_TRUE(buy("spin5", remote));
    EXPECT_EQ(LiveOps::charms(), 4000);
}

TEST_F(ShopTest, DamagedShelfDiscountsAreClampedAndDamagedStateIsRedrawn) {
    LiveOps::add_charms(1000);
    // Discounts of 100 and 150 come down to 40, -20 goes up to 20, and 35, between two steps,
    // becomes 40. A discount that is no number, an unknown key and an element that is no pair are
    // dropped, while the rest keep their order.
    set_shelf(Json::array({Json::array({"con_revive", 100}), Json::array({"spin5", 150}),
                           Json::array({"con_spin", -20}), Json::array({"con_double", "x"}), Json::array({"nope", 20}),
                           "con_reroll", Json::array({"revive3", 35})}));
    std::vector<Json> shelf = Shop::daily_shelf();
    ASSERT_EQ(keys(shelf),
              (std::vector<std::string>{"shelf:con_revive", "shelf:spin5", "shelf:con_spin", "shelf:revive3"}));
    const int64_t offs[] = {40, 40, 20, 40};
    // After clamping, 150 becomes 90, 200 becomes 120, 45 becomes 35 (36 rounded to a step of 5)
    // and 400 becomes 240.
    const int64_t prices[] = {90, 120, 35, 240};
    for (size_t i = 0; i < shelf.size(); ++i) {
        EXPECT_EQ(shelf[i]["off"], offs[i]) << i;
        EXPECT_EQ(Shop::price_of(shelf[i]), prices[i]) << i;
    }
    // Buying lowers the balance by the shown price; it never pays the player.
    EXPECT_TRUE(buy_entry(shelf[0]));
    EXPECT_EQ(LiveOps::charms(), 910);
    // A caller's entry with a wild discount still costs nothing below 0 and buys only what the shelf sells.
    Json forged = shelf[1];
    forged["off"] = 150;
    forged["price"] = -500;
    EXPECT_EQ(Shop::price_of(forged), 0);
    // The confirmed 0 equals the price of the forged entry, and its key is on today's shelf, yet
    // the purchase is refused. Agreement between the entry and the confirmed price is not enough.
    EXPECT_FALSE(Shop::buy(forged, 0));
    EXPECT_EQ(LiveOps::charms(), 910);

    // Four fields of the shop state have the wrong type. They must read as no purchases, no shelf
    // and not seen today, and the purchase at the end must be able to write its record over the
    // broken "bought".
    load_json({{"shop", {{"bought", Json::array({1})}, {"shelf", "x"}, {"shelf_day", "y"}, {"seen_day", nullptr}}}});
    EXPECT_EQ(Shop::daily_shelf().size(), 4u);
    EXPECT_EQ(Shop::bought_count("pack_medals", "daily"), 0);
    EXPECT_TRUE(Shop::badge());
    LiveOps::add_charms(150);
    EXPECT_TRUE(buy("pack_medals"));
    EXPECT_EQ(Shop::bought_count("pack_medals", "daily"), 1);
}

TEST_F(ShopTest, RefusedPurchaseChangesNothing) {
    LiveOps::add_charms(300);
    // Drawing the shelf writes to the profile. Doing it before the snapshot keeps that write from
    // looking like a change made by a refused purchase.
    Shop::daily_shelf();
    p().save();
    take_events();
    // A copy, not a reference: it must keep the old values while the live profile may change.
    const Json before = d();
    const auto on_disk = Files::read_user("profile.json");
    std::vector<Json> today = Shop::tskin_featured();
    Json featured = today[0];
    Json other_day_look;
    // Looks for a buyable look that is not featured today. If none were found the entry would stay
    // null, and the price check below would stop the test.
    for (const std::string& id : Shop::tskin_all()) {
        if (std::none_of(today.begin(), today.end(), [&](const Json& e) { return e["id"] == id; })) {
            other_day_look = Shop::find("ftskin:" + id);
            break;
        }
    }
    ASSERT_EQ(Shop::price_of(other_day_look), 180);
    struct Case {
        const char* what;
        Json entry;
        int64_t confirmed;
    };
    // In several rows the confirmed price is the one the shop asks, so the refusal must come from
    // the stated reason. The frame_void pair shows that the confirmed price must match exactly:
    // paying more than asked is refused as well.
    const Case cases[] = {
        {"too expensive", Shop::find("skin_jade"), 1450},
        {"medals short", Shop::find("frame_storm"), 160},
        {"price changed since it was shown", Shop::find("frame_void"), 250},
        {"price shown higher than asked", Shop::find("frame_void"), 300},
        {"a look featured on another day", other_day_look, 180},
        {"a shelf key not on today's shelf", Json({{"id", "con_revive"}, {"key", "shelf:nope"}}), 0},
        {"unknown", Json({{"id", "nope"}}), 0},
        {"not a record", Json(5), 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Shop::buy(c.entry, c.confirmed)) << c.what;
    }
    EXPECT_EQ(d(), before);
    EXPECT_EQ(Files::read_user("profile.json"), on_disk);
    EXPECT_TRUE(take_events().empty());
    EXPECT_EQ(p().stat("shop_buys"), 0);
    // The same look bought as today's featured one costs 180, under its featured key.
    EXPECT_TRUE(Shop::buy(featured, 180));
    EXPECT_EQ(LiveOps::charms(), 120);
    EXPECT_EQ(take_events(), (std::vector<std::string>{"shop_buy " + Shop::key(featured)}));
    EXPECT_TRUE(Shop::sold_out(Shop::find("tskin:" + json::get_string(featured, "id"))));
}

TEST_F(ShopTest, PurchasesDeliverByKind) {
    LiveOps::add_charms(10000);
    // Owned beforehand so that the bundle below contains a duplicate. Taking the receipt now
    // removes this gift from what the bundle's receipt will show.
    LiveOps::give_item("core_blood");
    LiveOps::take_receipt();

    EXPECT_TRUE(buy("bundle_bloodmoon"));
    EXPECT_TRUE(LiveOps::owns("wall_spike"));
    // The full 520 is charged, then the duplicate core_blood is paid back in charms and medals.
    // The receipt lists it apart from the item that was new.
    EXPECT_EQ(LiveOps::charms(), 10000 - 520 + LiveOps::DUPE_CHARMS);
    EXPECT_EQ(p().medals(), LiveOps::DUPE_MEDALS);
    Json receipt = LiveOps::take_receipt();
    EXPECT_EQ(receipt["items"], Json::array({"wall_spike"}));
    EXPECT_EQ(receipt["dupes"], Json::array({"core_blood"}));

    EXPECT_TRUE(buy("bundle_starter"));
    EXPECT_TRUE(LiveOps::owns("wall_ice"));
    EXPECT_EQ(p().medals(), LiveOps::DUPE_MEDALS + 30);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 3);
    EXPECT_EQ(LiveOps::inv("con_revive"), 1);
    EXPECT_EQ(LiveOps::inv("con_spin"), 2);
    EXPECT_EQ(LiveOps::take_receipt()["items"], Json::array({"wall_ice"}));

    EXPECT_TRUE(buy("con_double"));
    EXPECT_TRUE(buy("con_double"));
    // The charm works at once instead of going into the inventory, and purchases add up: two of
    // five nights each leave ten.
    EXPECT_EQ(Shop::double_left(), 10);
    EXPECT_EQ(LiveOps::inv("con_double"), 0);
    EXPECT_TRUE(buy("spin5"));
    // Two spins came with the starter bundle and five with this pack.
    EXPECT_EQ(LiveOps::inv("con_spin"), 7);
    EXPECT_TRUE(buy("frame_bone"));
    // Buying a frame makes it owned but does not put it on.
    EXPECT_EQ(LiveOps::frame(), "default");
    EXPECT_TRUE(LiveOps::owns("frame_bone"));
    EXPECT_FALSE(buy("frame_bone"));

    EXPECT_FALSE(Shop::sold_out(Shop::find("bundle_heroes")));
    LiveOps::give_item("outfit_storm_gold");
    LiveOps::give_item("outfit_frost_night");
    LiveOps::give_item("outfit_pyro_azure");
    LiveOps::give_item("outfit_guardian_shadow");
    // A bundle with nothing but looks in it is sold out once all four are owned, even though the
    // bundle itself was never bought.
    EXPECT_TRUE(Shop::sold_out(Shop::find("bundle_heroes")));
    EXPECT_TRUE(buy("tskin:tskin_frost_curse"));
    EXPECT_TRUE(LiveOps::owns("tskin_frost_curse"));
    EXPECT_EQ(take_events().back(), "shop_buy tskin:tskin_frost_curse");
    // Two bundles, two double charms, spin5, the frame and the look make seven; the refused second
    // frame is not counted.
    EXPECT_EQ(p().stat("shop_buys"), 7);
    EXPECT_EQ(json::get_int(*saved(), "charms"), LiveOps::charms());
}

TEST_F(ShopTest, SakuraBundleIsOfferedUntilItsLastLocalSecond) {
    const int64_t end = at(day_of(2026, 10, 31), 23, 59) + 59;
    struct Case {
        int64_t now;
        bool available;
    };
    // The end is exclusive: the bundle is still sold one second before 23:59:59 and gone at that
    // very second.
    const Case cases[] = {{end - 1, true}, {end, false}, {end + 1, false}};
    for (const Case& c : cases) {
        set_time(c.now);
        EXPECT_EQ(Shop::is_available(Shop::find("bundle_sakura")), c.available) << c.now - end;
        std::vector<std::string> bundles = keys(Shop::entries("bundle"));
        EXPECT_EQ(std::count(bundles.begin(), bundles.end(), "bundle_sakura"), c.available ? 1 : 0);
    }
    // Read on the local clock: an hour east of UTC it is gone an hour sooner.
    _services.reset();
    ServicesOptions o;
    o.user_dir = _user.path();
    o.content_dir = std::string(KV_FIXTURES_DIR) + "/live_ops/content";
    o.fake_clock = true;
    // Half an hour before the end in UTC, which a clock 60 minutes ahead reads as half an hour
    // after it.
    o.fake_unix = end - 1800;
    o.fake_tz_minutes = 60;
    _services = std::make_unique<Services>(o);
    EXPECT_FALSE(Shop::is_available(Shop::find("bundle_sakura")));
}

TEST_F(ShopTest, RedDotShowsUntilTheShopIsOpenedThatDay) {
    EXPECT_TRUE(Shop::badge());
    Shop::mark_seen();
    EXPECT_FALSE(Shop::badge());
    // The seen mark must not have reached the saved file. There may be no file yet, so saved() is
    // tested before it is read.
    EXPECT_FALSE(saved() && saved()->contains("shop") && saved()->at("shop").contains("seen_day"));
    set_day(MONDAY + 1, 0);
    EXPECT_TRUE(Shop::badge());
}

TEST_F(ShopTest, NamesDescriptionsAndRewardsOfEntries) {
    struct Case {
        const char* key;
        const char* name;
        const char* desc;
        Json reward;
    };
    // The reward has a different shape by kind: "inv" with counts for utilities, "medals" for the
    // trades, "items" for bundles and a single "item" for a decoration or look. con_double is
    // still described as one inventory piece, although buying it takes effect at once.
    const Case cases[] = {
        {"reroll5",
         "Vé Đổi Thẻ ×5",
         "Đổi 3 Thẻ Chiến Thuật khác khi chọn thẻ (1 lần mỗi lượt chọn).",
         {{"inv", {{"con_reroll", 5}}}}},
        {"con_double",
         "Bùa Song Ngọc",
         "Có hiệu lực ngay: nhân đôi Huyết Ngọc của 5 đêm thắng tiếp theo.",
         {{"inv", {{"con_double", 1}}}}},
        {"pack_medals", "Gói 20 Huân Chương", "Mỗi ngày một lần.", {{"medals", 20}}},
        {"exchange_medals", "Đổi 50 Huân Chương", "Tối đa 2 lần mỗi tuần.", {{"medals", 50}}},
        {"bundle_starter",
         "Gói Khởi Đầu",
         "Chỉ mua được một lần, món hời cho chỉ huy mới.",
         {{"items", {"wall_ice"}}, {"medals", 30}, {"inv", {{"con_reroll", 3}, {"con_revive", 1}, {"con_spin", 2}}}}},
        {"bundle_heroes",
         "Gói Anh Hùng",
         "Cả 4 trang phục anh hùng.",
         {{"items", {"outfit_storm_gold", "outfit_frost_night", "outfit_pyro_azure", "outfit_guardian_shadow"}}}},
        {"skin_jade", "Skin Ngọc Bích", "Bộ diện mạo (mọi tháp)", {{"item", "skin_jade"}}},
        {"title_abyss", "Danh hiệu: Chúa Tể Vực Thẳm", "Danh hiệu", {{"item", "title_abyss"}}},
        {"tskin:tskin_jade_archer", "Tháp Nỏ · Ngọc Bích", "Diện mạo tháp", {{"item", "tskin_jade_archer"}}},
    };
    for (const Case& c : cases) {
        Json e = Shop::find(c.key);
        EXPECT_EQ(Shop::name_of(e), c.name) << c.key;
        EXPECT_EQ(Shop::desc_of(e), c.desc) << c.key;
        EXPECT_EQ(Shop::reward_of(e), c.reward) << c.key;
    }
    EXPECT_EQ(Shop::type_label("trail"), "Vệt đạn");
    // An unknown type gives an empty label rather than an error.
    EXPECT_EQ(Shop::type_label("nope"), "");
}

TEST_F(ShopTest, EveryShownTextOfTheCatalogueHasAnEnglishEntry) {
    // Swaps the fixture content for the game's real content, because it is the real English texts
    // that are tested.
    Files::set_content_dir(KV_CONTENT_DIR);
    Loc::set_lang("en");
    // Vietnamese letters outside ASCII that English never uses.
    auto vietnamese = [](const std::string& text) {
        for (const char* mark : {"ă", "â", "đ", "Đ", "ê", "ô", "ơ", "ư", "á", "à", "ả", "ạ",
                                 "ó", "ò", "ộ", "ế", "ệ", "ố", "ờ", "ữ", "ị", "ỗ", "ổ"}) {
            if (text.find(mark) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    for (const ShopRow& row : Shop::CATALOG) {
        Json e = row.entry();
        EXPECT_FALSE(vietnamese(Shop::name_of(e))) << Shop::name_of(e);
        EXPECT_FALSE(vietnamese(Shop::desc_of(e))) << Shop::desc_of(e);
    }
    for (std::string_view type : {"trail", "kill", "tskin"}) {
        EXPECT_FALSE(vietnamese(Shop::type_label(type))) << Shop::type_label(type);
    }
    // An empty text would pass the letter check too, so one name is compared in full to show that
    // English text really arrives.
    EXPECT_EQ(Shop::name_of(Shop::find("exchange_medals")), "Exchange for 50 Medals");
}

} // namespace
