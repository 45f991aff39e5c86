/*
 * Walks through the shop's tabs as a buyer would: open a tab, press a price, confirm, then compare
 * the balance, the stock, the saved profile and the page. open() stores the tab and category in
 * the run's menu state before entering, and the page picks them up from there. A purchase passes
 * through a confirmation popup and rebuilds the tab, so controls have to be looked up again
 * afterwards, while equipping restyles the existing buttons. Other tests move the server clock or
 * give items behind an open page to see that limits, end times and prices are checked again.
 */
#include "menu/shop_screen.h"

#include <algorithm>

#include "data/item_db.h"
#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "page_fixture.h"
#include "services/live_ops.h"
#include "services/shop.h"
#include "ui/backdrop.h"
#include "ui/charm_icon.h"
#include "ui/text_fit.h"

namespace {

using Category = ShopScreen::Category;

class ShopScreenTest : public PageTest {
public:
    // The category is kept only in the slot of the decoration tab, so it has no bearing on the
    // other tabs.
    ShopScreen* open(int tab, const std::string& cat = "skin") {
        run().menu.shop_tab = tab;
        run().menu.shop_cat[ShopScreen::TAB_DECO] = cat;
        return enter<ShopScreen>();
    }
    ShopScreen* shop() { return static_cast<ShopScreen*>(page); }
    // The texts of every visible label under a control.
    std::vector<std::string> labels_of(Control* c) {
        std::vector<std::string> out;
        // Controls queued for deletion stay in the tree for a while after a rebuild. Without this
        // filter a test could find the old card's text and pass or fail on it.
        for (Label* l : all_of<Label>(c))
            if (l->is_visible_in_tree() && !l->is_queued_for_free())
                out.push_back(l->text);
        return out;
    }
    bool has_label(Control* c, const std::string& text) {
        const std::vector<std::string> all = labels_of(c);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Taps the control and lets a popup finish growing in.
    void press_and_wait(Control* c) { press_control(c, 20); }
    ModalPopup* shown() { return popup_in(page); }
    // Gives null both when no popup is open and when the popup has no such button, so one
    // ASSERT_NE covers the two cases.
    Button* option(const std::string& name) {
        ModalPopup* p = shown();
        if (!p)
            return nullptr;
        for (Button* b : all_of<Button>(p))
            if (b->name == name)
                return b;
        return nullptr;
    }
    std::string body() {
        ModalPopup* p = shown();
        if (!p)
            return "";
        for (Label* l : all_of<Label>(p))
            if (l->name == "Body")
                return l->text;
        return "";
    }
    // Buys the entry through its price button and the confirmation.
    void buy(const std::string& key) {
        // The price button must exist, so this serves only entries that can still be bought. The
        // confirmation is looked up after the wait, since it does not exist before the press.
        press_and_wait(named<Button>("Buy_" + key));
        ASSERT_NE(option("ConfirmBuy"), nullptr) << key;
        press_and_wait(option("ConfirmBuy"));
    }
    // -1 means that nothing was saved, which no real balance equals.
    int64_t saved_charms() { return json::get_int(saved_profile(), "charms", -1); }
    // Searches the page's direct children only, and skips a backdrop that is already queued for
    // deletion.
    Backdrop* backdrop() {
        for (size_t i = 0; i < page->child_count(); i++)
            if (auto* b = dynamic_cast<Backdrop*>(page->child(i)); b && !b->is_queued_for_free())
                return b;
        return nullptr;
    }
};

TEST_F(ShopScreenTest, TheFrameHasFourTabsTheDecorSidebarAndTheFeaturedPageInOrder) {
    ASSERT_TRUE(Shop::badge());
    open(0);
    // Opening the shop is what clears the badge: the current day is saved as "seen_day".
    EXPECT_FALSE(Shop::badge());
    EXPECT_EQ(json::get_int(json::get_object(saved_profile(), "shop"), "seen_day", -1), LiveOps::day());
    ASSERT_NE(shop()->tabs(), nullptr);
    EXPECT_EQ(shop()->tabs()->child_count(), 4u);
    EXPECT_FALSE(page->side->visible);

    std::vector<std::string> titles;
    for (Label* l : all_of<Label>(page->content))
        if (l->name == "SectionTitle")
            titles.push_back(l->text);
    // The comparison is ordered, so swapping two sections on the page fails here.
    EXPECT_EQ(titles, (std::vector<std::string>{"Kệ Hôm Nay", "Diện Mạo Nổi Bật", "Gói Nổi Bật", "Kho Của Bạn"}));
    auto* shelf = named<GridContainer>("Shelf");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->child_count(), Shop::SHELF_SIZE);
    // No painted look cards are packed: the shelf is laid out in two columns.
    EXPECT_EQ(shelf->columns, 2);
    auto* looks = named<GridContainer>("FeaturedLooks");
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->child_count(), Shop::TSKIN_FEATURED_SIZE);
    EXPECT_TRUE(has_label(looks, "-10%"));

    // Tabs are numbered from 0, so "Tab1" is the second one, the decoration tab with its sidebar.
    press_control(named<Button>("Tab1"));
    EXPECT_TRUE(page->side->visible);
    EXPECT_NE(named<Button>("Cat_theme"), nullptr);
    press_control(named<Button>("Cat_theme"));
    EXPECT_EQ(run().menu.shop_cat[ShopScreen::TAB_DECO], "theme");
    EXPECT_NE(named<Control>("Sec_theme"), nullptr);
    EXPECT_EQ(named<Control>("Sec_skin"), nullptr);

    // Leaving and coming back opens the same tab and category.
    enter<ShopScreen>();
    EXPECT_EQ(ShopScreen::current_tab(), 1);
    EXPECT_NE(named<Control>("Sec_theme"), nullptr);
    EXPECT_TRUE(page->side->visible);
}

TEST_F(ShopScreenTest, APurchaseChargesTheShownPriceOnceSavesAndRebuildsTheTab) {
    LiveOps::add_charms(500);
    open(2);
    EXPECT_EQ(named<Label>("Held_con_revive")->text, "×0");
    press_and_wait(named<Button>("Buy_con_revive"));
    ASSERT_NE(shown(), nullptr);
    // The text names both the price and what remains: 500 - 150 = 350.
    EXPECT_EQ(body(), Loc::tf("Đổi %d %s lấy %s?\nCòn lại sau khi mua: %d %s.", 150, "Huyết Ngọc",
                              Shop::name_of(Shop::find("con_revive")), 350, "Huyết Ngọc"));
    press_and_wait(option("ConfirmBuy"));
    EXPECT_EQ(LiveOps::charms(), 350);
    EXPECT_EQ(saved_charms(), 350);
    EXPECT_EQ(LiveOps::inv("con_revive"), 1);
    // Read through a new lookup, because the purchase replaced the card that showed "×0".
    EXPECT_EQ(named<Label>("Held_con_revive")->text, "×1");
    EXPECT_EQ(page->charm_label()->text, Loc::tf("%d Huyết Ngọc", 350));
    const std::vector<std::string> shown_toasts = toasts();
    EXPECT_NE(std::find(shown_toasts.begin(), shown_toasts.end(), "Mua thành công!"), shown_toasts.end());
    // No reward popup follows, and a second tap on the gone confirmation charges nothing.
    EXPECT_EQ(shown(), nullptr);
    frames(5);
    EXPECT_EQ(LiveOps::charms(), 350);
}

TEST_F(ShopScreenTest, AShortBalanceIsToldBeforeAnyConfirmation) {
    LiveOps::add_charms(100);
    open(2);
    Button* revive = named<Button>("Buy_con_revive");
    ASSERT_NE(revive, nullptr);
    // The button stays enabled with 100 against a price of 150, so that a press can tell the
    // player how much is needed.
    EXPECT_FALSE(revive->disabled);
    press_and_wait(revive);
    EXPECT_EQ(shown(), nullptr);
    const std::vector<std::string> t = toasts();
    EXPECT_NE(std::find(t.begin(), t.end(), Loc::tf("Cần %d %s", 150, "Huyết Ngọc")), t.end());
    EXPECT_EQ(LiveOps::charms(), 100);

    // The detail popup's buy option asks the same before it opens a confirmation.
    open(1, "theme");
    press_and_wait(named<Button>("Detail_theme_snow"));
    ASSERT_NE(option("BuyWith"), nullptr);
    press_and_wait(option("BuyWith"));
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(LiveOps::charms(), 100);
}

TEST_F(ShopScreenTest, APriceThatChangedWhileTheConfirmationWasOpenIsRefused) {
    LiveOps::add_charms(2000);
    open(1, "skin");
    press_and_wait(named<Button>("Buy_skin_blood"));
    ASSERT_NE(option("ConfirmBuy"), nullptr);
    // A single look of the set bought meanwhile lowers the set's price.
    LiveOps::give_item("tskin_blood_archer");
    press_and_wait(option("ConfirmBuy"));
    EXPECT_EQ(LiveOps::charms(), 2000);
    EXPECT_FALSE(LiveOps::owns("skin_blood"));
    const std::vector<std::string> t = toasts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Giá đã thay đổi"), t.end());
    // The rebuilt card shows the new price beside the struck catalogue price.
    Button* again = named<Button>("Buy_skin_blood");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(has_label(again, "1300"));
    EXPECT_TRUE(has_label(again, "1450"));
    press_and_wait(again);
    EXPECT_NE(body().find(Loc::tf("Bạn đã có %d tháp lẻ của bộ này: giảm %d %s.", 1, 150, "Huyết Ngọc")),
              std::string::npos);
    press_and_wait(option("ConfirmBuy"));
    // The lower price is charged: 2000 - 1300 = 700.
    EXPECT_EQ(LiveOps::charms(), 700);
    EXPECT_TRUE(LiveOps::owns("skin_blood"));
}

TEST_F(ShopScreenTest, ALookSetWhoseTowerLooksAreAllOwnedIsFree) {
    // Every tower's jade look is given singly, which lowers the price of the set to 0.
    for (std::string_view t : LiveOps::TSKIN_TOWERS)
        LiveOps::give_item(fmt("tskin_jade_%s", t));
    open(1, "skin");
    Button* jade = named<Button>("Buy_skin_jade");
    ASSERT_NE(jade, nullptr);
    EXPECT_TRUE(has_label(jade, "Miễn phí"));
    // A free entry shows words in place of a number, so no currency icon may stand beside them.
    EXPECT_TRUE(all_of<CharmIcon>(jade).empty());
    press_and_wait(jade);
    EXPECT_TRUE(
        body().starts_with(Loc::tf("Đổi %d %s lấy %s?", 0, "Huyết Ngọc", Shop::name_of(Shop::find("skin_jade")))));
    // Even at price 0 the purchase goes through the confirmation, and it succeeds with an empty
    // balance.
    press_and_wait(option("ConfirmBuy"));
    EXPECT_TRUE(LiveOps::owns("skin_jade"));
    EXPECT_EQ(LiveOps::charms(), 0);
}

TEST_F(ShopScreenTest, LimitsPerDayWeekAndOnceHoldAndReopenWithTheirPeriod) {
    LiveOps::add_charms(3000);
    open(2);
    Control* exchange = named<Control>("ShopCard_exchange_medals");
    EXPECT_TRUE(has_label(exchange, Loc::tf("Còn %d lượt tuần này", 2)));
    buy("exchange_medals");
    EXPECT_TRUE(has_label(named<Control>("ShopCard_exchange_medals"), Loc::tf("Còn %d lượt tuần này", 1)));
    buy("exchange_medals");
    // Each purchase rebuilds the tab, so the card pointer is taken again before it is read.
    exchange = named<Control>("ShopCard_exchange_medals");
    EXPECT_TRUE(has_label(exchange, Loc::tf("Còn %d lượt tuần này", 0)));
    EXPECT_TRUE(has_label(exchange, "Hết lượt tuần này"));
    // A used-up entry has no price button at all; it is not merely disabled.
    EXPECT_EQ(named<Button>("Buy_exchange_medals"), nullptr);
    // Two exchanges at 50 medals each. This is checked before the medal pack is bought, which
    // would change the sum.
    EXPECT_EQ(profile().medals(), 100);

    buy("pack_medals");
    EXPECT_TRUE(has_label(named<Control>("ShopCard_pack_medals"), "Quay lại vào ngày mai"));
    EXPECT_EQ(named<Button>("Buy_pack_medals"), nullptr);

    press_control(named<Button>("Tab3"));
    buy("bundle_starter");
    EXPECT_TRUE(has_label(named<Control>("Bundle_bundle_starter"), "Đã mua"));
    EXPECT_EQ(named<Button>("Buy_bundle_starter"), nullptr);
    EXPECT_TRUE(LiveOps::owns("wall_ice"));
    EXPECT_EQ(LiveOps::inv("con_reroll"), 3);

    // The next day sells the daily pack again; eight days on, the weekly exchange too; the bundle never.
    ServerClock::get()->set_server_time(ServerClock::utc_now() + 86400);
    open(2);
    EXPECT_NE(named<Button>("Buy_pack_medals"), nullptr);
    // Added to the clock that is already a day ahead, so the total is eight days; that is sure to
    // cross into another week on whatever weekday the test starts.
    ServerClock::get()->set_server_time(ServerClock::utc_now() + 7 * 86400);
    open(2);
    EXPECT_NE(named<Button>("Buy_exchange_medals"), nullptr);
    open(3);
    EXPECT_EQ(named<Button>("Buy_bundle_starter"), nullptr);
}

TEST_F(ShopScreenTest, EquippingAThemeRecoloursTheBackdropAndTakingItOffRestoresIt) {
    LiveOps::add_charms(1000);
    open(1, "theme");
    // Kept to prove later that taking the theme off brings back the same colour and not just
    // another one.
    const Color before = backdrop()->sky_bottom;
    buy("theme_snow");
    ASSERT_TRUE(LiveOps::owns("theme_snow"));
    Button* equip = named<Button>("Equip_theme_snow");
    ASSERT_NE(equip, nullptr);
    EXPECT_EQ(equip->text, "Trang bị");
    press_control(equip);
    EXPECT_EQ(LiveOps::equipped("theme"), "theme_snow");
    EXPECT_EQ(equip->text, "✓ Đang dùng");
    // A theme in use stays pressable, because a second press takes it off; a frame in use is
    // disabled instead.
    EXPECT_FALSE(equip->disabled);
    EXPECT_NE(backdrop()->sky_bottom, before);
    EXPECT_EQ(json::get_string(json::get_object(saved_profile(), "equip"), "theme", ""), "theme_snow");
    // The same pointer is pressed again, which works because equipping does not rebuild the page.
    press_control(equip);
    EXPECT_EQ(LiveOps::equipped("theme"), "");
    EXPECT_EQ(backdrop()->sky_bottom, before);
    EXPECT_EQ(equip->text, "Trang bị");
}

TEST_F(ShopScreenTest, AnEquippedFrameCannotBeTakenOffAndAnotherRestylesBoth) {
    LiveOps::give_item("frame_void");
    LiveOps::give_item("frame_blood");
    // set_frame takes the name without the "frame_" prefix that the item id carries.
    LiveOps::set_frame("void");
    open(1, "frame");
    Button* fvoid = named<Button>("Equip_frame_void");
    Button* fblood = named<Button>("Equip_frame_blood");
    ASSERT_NE(fvoid, nullptr);
    ASSERT_NE(fblood, nullptr);
    EXPECT_TRUE(fvoid->disabled);
    EXPECT_EQ(fvoid->text, "✓ Đang dùng");
    // Choosing one frame changes two buttons: the new one is disabled and the old one can be
    // pressed again.
    press_control(fblood);
    EXPECT_EQ(LiveOps::frame(), "blood");
    // The same buttons, restyled: the page was not rebuilt.
    EXPECT_FALSE(fvoid->is_queued_for_free());
    EXPECT_EQ(fvoid->text, "Trang bị");
    EXPECT_FALSE(fvoid->disabled);
    EXPECT_TRUE(fblood->disabled);

    // The detail of the frame in use offers no equip option, only "Đóng".
    press_and_wait(named<Button>("Detail_frame_blood"));
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(buttons_of(shown()), (std::vector<std::string>{"Đóng"}));
}

TEST_F(ShopScreenTest, ALookSetBoughtAndEquippedDressesTheNextBattlesTowers) {
    LiveOps::add_charms(1500);
    open(1, "skin");
    buy("skin_obsidian");
    ASSERT_TRUE(LiveOps::owns("skin_obsidian"));
    press_control(named<Button>("Equip_skin_obsidian"));
    // Saved without the "skin_" prefix, and the battle's art_skin uses the same short form.
    EXPECT_EQ(json::get_string(saved_profile(), "skin", ""), "obsidian");
    EXPECT_TRUE(named<Button>("Equip_skin_obsidian")->disabled);
    Battle* battle = next_battle();
    EXPECT_EQ(battle->art_skin, "obsidian");
}

TEST_F(ShopScreenTest, AnEntryThatEndedWhileThePageWasOpenCannotBeBought) {
    LiveOps::add_charms(1000);
    open(3);
    Button* sakura = named<Button>("Buy_bundle_sakura");
    // The bundle must still be on sale at the moment the page is built, or there is nothing to
    // press.
    ASSERT_NE(sakura, nullptr);
    EXPECT_NE(named<Label>("Ends"), nullptr);
    const auto end = cal::parse_datetime("2026-10-31T23:59:59");
    ASSERT_TRUE(end);
    // The end time is local while the clock is set in UTC, so only the difference between two
    // local times is added. That reaches the end exactly, and 60 seconds more go past it.
    ServerClock::get()->set_server_time(ServerClock::utc_now() + (*end - ItemDB::now_local()) + 60);
    // The button is still on the page from before the end, so the refusal has to come from a check
    // made at the press.
    press_and_wait(sakura);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(LiveOps::charms(), 1000);
    EXPECT_FALSE(LiveOps::owns("theme_bloom"));
    // The refused press also refreshes the tab, and after two frames the ended bundle is gone.
    frames(2);
    EXPECT_EQ(named<Control>("Bundle_bundle_sakura"), nullptr);
}

TEST_F(ShopScreenTest, TheBundleDetailListsTheContentsAndItsBuyOptionConfirms) {
    LiveOps::add_charms(200);
    open(3);
    Control* starter = named<Control>("Bundle_bundle_starter");
    // The saving follows from a worth of 830 and a price of 150: 150 / 830 is about 18%, which
    // leaves 82%.
    EXPECT_TRUE(has_label(starter, Loc::tf("Trị giá %d Huyết Ngọc, tiết kiệm %d%%", 830, 82)));
    EXPECT_TRUE(has_label(starter, "• " + Loc::tf("%d Huân Chương", 30)));
    press_and_wait(named<Button>("BundleOpen_bundle_starter"));
    ASSERT_NE(option("BuyWith"), nullptr);
    EXPECT_EQ(option("BuyWith")->text, Loc::tf("Mua với %d %s", 150, "Huyết Ngọc"));
    // The detail popup's option does not buy by itself; it leads to the same confirmation as the
    // price button.
    press_and_wait(option("BuyWith"));
    ASSERT_NE(option("ConfirmBuy"), nullptr);
    press_and_wait(option("ConfirmBuy"));
    EXPECT_EQ(LiveOps::charms(), 50);
    EXPECT_EQ(profile().medals(), 30);
}

TEST_F(ShopScreenTest, BundleWorthAndLinesFollowTheCatalogue) {
    struct Case {
        const char* id;
        int64_t worth;
    };
    for (const Case& c : {Case{"bundle_starter", 830}, Case{"bundle_bloodmoon", 600}, Case{"bundle_heroes", 1680},
                          Case{"bundle_sakura", 300}})
        EXPECT_EQ(ShopScreen::_bundle_worth(*Shop::bundle(c.id)), c.worth) << c.id;
    LiveOps::give_item("core_blood");
    const std::vector<std::string> lines = ShopScreen::_bundle_lines(*Shop::bundle("bundle_bloodmoon"));
    ASSERT_EQ(lines.size(), 2u);
    // A piece already owned stays in the list and gets a tick; the second line has none.
    EXPECT_EQ(lines[0], LiveOps::item_name("core_blood") + "  ✓");
    EXPECT_EQ(lines[1], LiveOps::item_name("wall_spike"));
    // A bundle whose items are all owned and that holds nothing else is sold out.
    LiveOps::give_item("wall_spike");
    open(3);
    EXPECT_TRUE(has_label(named<Control>("Bundle_bundle_bloodmoon"), "Đã mua"));
}

TEST_F(ShopScreenTest, TheTowerLookSectionListsEveryBuyableLookOrOneTowers) {
    LiveOps::give_item("skin_frost");
    open(1, "tskin");
    auto* looks = named<GridContainer>("Looks");
    ASSERT_NE(looks, nullptr);
    // Nine towers with four looks each.
    EXPECT_EQ(looks->child_count(), 36u);
    // Owning the frost set counts as owning each tower's frost look.
    EXPECT_TRUE(has_label(named<Control>("LookBody"), Loc::tf("Đã có %d/%d", 9, 36)));
    press_control(named<Button>("Pick_tower_cannon"));
    EXPECT_EQ(run().menu.shop_look_tw, "tower_cannon");
    // Picking a tower rebuilds the grid, so it is looked up again; only the cannon's four looks
    // are left.
    looks = named<GridContainer>("Looks");
    ASSERT_NE(looks, nullptr);
    EXPECT_EQ(looks->child_count(), 4u);
    // An owned look is put on at a tap, and off at the next.
    press_control(named<Button>("Look_tskin_frost_cannon"));
    // The frost look can be worn although only the whole set was given.
    EXPECT_EQ(profile().tower_skin_of("tower_cannon"), "frost");
    press_control(named<Button>("Look_tskin_frost_cannon"));
    EXPECT_EQ(profile().tower_skin_of("tower_cannon"), "");
}

TEST_F(ShopScreenTest, EveryTextOfEveryTabFitsInBothLanguages) {
    profile().add_medals(987654);
    LiveOps::add_charms(98765);
    LiveOps::give_item("frame_void");
    for (const char* lang : {"vi", "en"}) {
        Loc::set_lang(lang);
        for (int tab = 0; tab < ShopScreen::TABS; tab++) {
            for (const Category& c : ShopScreen::CATS) {
                // Categories exist only on the decoration tab. The other tabs are measured once,
                // with the first category, instead of being repeated for each.
                if (tab != ShopScreen::TAB_DECO && c.cat != ShopScreen::CATS.front().cat)
                    continue;
                open(tab, std::string(c.cat));
                // Sixty frames let the page settle, so the texts are measured at their final size.
                frames(60);
                const std::vector<std::string> out = text_fit::overflowing(page, Rect2(0, 0, 720, 1280));
                EXPECT_TRUE(out.empty()) << lang << ", tab " << tab << " " << c.cat << ": "
                                         << ::testing::PrintToString(out);
            }
        }
    }
    // The language is global, so later tests would otherwise run in English. The loop above uses
    // only EXPECT, so a failed check does not skip this line.
    Loc::set_lang("vi");
}

} // namespace
