/*
 * Walks the look shop as a player would: LookShop::tap opens a popup on a menu page, press() taps
 * one of its buttons through the event pump, and the outcome is read from the next popup, the
 * sounds, the balance and the profile. The fixture adds that page to the tree and silences its
 * start-up sounds. shown() must run before a popup is read or tapped, because it plays the frames
 * of the opening. The last test builds cards directly and compares only their label texts and font
 * sizes.
 */
#include "ui/look_shop.h"

#include "engine/ui/h_box_container.h"
#include "kit_find.h"
#include "kit_fixture.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"
#include "services/shop.h"
#include "services/transition.h"
#include "ui/menu_screen.h"
#include "ui/modal_popup.h"
#include "ui/ui_theme.h"

namespace {

// A look for tower_cannon that costs 200 at full price and 180 in its featured entry. The balances
// of 150, 250 and 500 used below are chosen around that 200.
constexpr const char* BUYABLE = "tskin_obsidian_cannon";

class LookShopTest : public KitTest {
protected:
    LookShopTest() {
        auto page = std::make_unique<MenuScreen>();
        host = page.get();
        root->add_child(std::move(page));
        frames(2);
        // Called for its side effect: it stops the voices it finds, so that later checks hear only
        // what the test itself caused.
        heard();
    }
    // The popup shown now, after its opening.
    ModalPopup* shown() {
        // Thirty frames make half a second. The popup is asked for afterwards, so a call made
        // after press() returns whichever popup has followed.
        frames(30);
        return host->popup();
    }
    // Fails the test if the popup or the button is missing, but an ASSERT here leaves only this
    // helper and the calling test runs on. The tap lands on the button's centre on screen, so the
    // button must be laid out and reachable by input, not merely present in the tree.
    void press(const std::string& text) {
        ModalPopup* p = shown();
        ASSERT_NE(p, nullptr) << text;
        Button* b = button_with(p, text);
        ASSERT_NE(b, nullptr) << text;
        tap(centre(b));
        frames(2);
    }
    // The exclusive look of a running event, and of an event that is not running.
    static std::pair<std::string, std::string> event_looks() {
        // Either string stays empty if no event fits, and the first match in the order of EVENTS
        // is kept.
        std::string running, idle;
        for (const EventRow& e : LiveOps::EVENTS) {
            if (e.exclusive.empty())
                continue;
            if (LookShop::event_open(e.id) && running.empty())
                running = e.exclusive;
            // Being closed is not enough: source_event must lead back to this same event. A look
            // that it assigns to another event is passed over, since that other event could be
            // running.
            if (!LookShop::event_open(e.id) && idle.empty() && LookShop::source_event(e.exclusive) == e.id)
                idle = e.exclusive;
        }
        return {running, idle};
    }
    // Whether the sound was among those heard since the last check.
    bool heard_one(const std::string& sound) {
        // heard() also silences what it reports, so a second check after the same action would
        // find nothing. It knows four sounds: click, denied, popup and upgrade.
        const std::vector<std::string> h = heard();
        return std::find(h.begin(), h.end(), sound) != h.end();
    }
    MenuScreen* host = nullptr;
};

TEST_F(LookShopTest, StatusOfEachKindOfLook) {
    // Giving the whole blood set is what makes the single archer look below count as owned.
    LiveOps::give_item("skin_blood");
    const auto [running, idle] = event_looks();
    ASSERT_FALSE(running.empty());
    ASSERT_FALSE(idle.empty());
    struct Case {
        std::string item;
        std::string status;
    };
    // The status of TSKIN_NOT_SOLD depends on whether its event is open at the test's clock, so
    // the expected value is worked out rather than fixed.
    const Case cases[] = {{"tskin_blood_archer", "own"},
                          {BUYABLE, "buy"},
                          {running, "event"},
                          {idle, "limited"},
                          {std::string(Shop::TSKIN_NOT_SOLD),
                           LookShop::event_open(LookShop::source_event(Shop::TSKIN_NOT_SOLD)) ? "event" : "limited"}};
    for (const Case& c : cases)
        EXPECT_EQ(LookShop::status(c.item), c.status) << c.item;
    // Owned with its whole set, never bought: the card offers to wear it.
    EXPECT_EQ(LookShop::low_line("tower_archer", "blood", false), "Chạm để dùng");
    EXPECT_EQ(LookShop::low_line("tower_archer", "blood", true), "✓ Đang dùng");
}

TEST_F(LookShopTest, AShortBalanceIsRefusedAndNothingIsSpent) {
    // 50 short of the price. The confirmation still opens, and the refusal comes only once it is
    // accepted.
    LiveOps::add_charms(150);
    Profile::get()->save();
    LookShop::tap(host, BUYABLE);
    ModalPopup* confirm = shown();
    ASSERT_NE(confirm, nullptr);
    EXPECT_FALSE(confirm->dismissable);
    EXPECT_NE(label_with(confirm, "Bạn xác nhận dùng 200 Huyết Ngọc mua tháp này?"), nullptr);
    press("Đồng ý");
    EXPECT_TRUE(heard_one("denied"));
    ModalPopup* refusal = shown();
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(label_with(refusal, "Số dư không đủ"), nullptr);
    EXPECT_NE(label_with(refusal, "Cần 200 Huyết Ngọc, bạn đang có 150."), nullptr);
    EXPECT_EQ(LiveOps::charms(), 150);
    EXPECT_FALSE(LiveOps::owns(BUYABLE));
    EXPECT_EQ(Profile::get()->tower_skin_of("tower_cannon"), "");
}

TEST_F(LookShopTest, APurchaseChargesTheShownPricePutsTheLookOnAndDropsTheReceipt) {
    LiveOps::add_charms(250);
    // A grant made before the purchase, so that the empty receipt checked below covers earlier
    // rewards as well.
    LiveOps::grant({{"medals", 4}});
    int done = 0;
    LookShop::tap(host, BUYABLE, Json(), [&done] { done++; });
    press("Đồng ý");
    EXPECT_TRUE(heard_one("upgrade"));
    // 250 less the 200 named in the confirmation.
    EXPECT_EQ(LiveOps::charms(), 50);
    EXPECT_TRUE(LiveOps::owns(BUYABLE));
    EXPECT_EQ(Profile::get()->tower_skin_of("tower_cannon"), "obsidian");
    EXPECT_TRUE(LiveOps::take_receipt().empty());
    // The callback has run exactly once while the success popup is still open; it does not wait
    // for that popup to be closed.
    EXPECT_EQ(done, 1);
    ModalPopup* success = shown();
    ASSERT_NE(success, nullptr);
    EXPECT_NE(label_with(success, "Mua thành công!"), nullptr);
    EXPECT_TRUE(success->dismissable);
    Control* card = nullptr;
    // Searched by node name, because the helpers in kit_find.h match only the text of buttons and
    // labels.
    for (Control* c : all_of<Control>(success))
        if (c->name == "LookCard")
            card = c;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->custom_minimum_size, Vec2(420, 420));
}

TEST_F(LookShopTest, APriceThatChangedAfterTheConfirmationIsRefusedWithAMessage) {
    // Enough for the old price of 200 and the new one of 260, so the refusal can come only from
    // the change and not from the balance.
    LiveOps::add_charms(500);
    // Taken before the new price arrives, so it still carries the price that the player is shown.
    const Json entry = Shop::tskin_entry(BUYABLE);
    LookShop::tap(host, BUYABLE, entry);
    ASSERT_NE(shown(), nullptr);
    // A remote price lands while the confirmation is open.
    Net::get()->use_config({{"shop", {{"prices", {{Shop::key(entry), 260}}}}}});
    press("Đồng ý");
    EXPECT_TRUE(heard_one("denied"));
    ModalPopup* refusal = shown();
    ASSERT_NE(refusal, nullptr);
    EXPECT_NE(label_with(refusal, "Giá đã thay đổi"), nullptr);
    EXPECT_EQ(LiveOps::charms(), 500);
    EXPECT_FALSE(LiveOps::owns(BUYABLE));
}

TEST_F(LookShopTest, TheEventOfferOpensTheEventsScreenOnThatEvent) {
    const std::string look = event_looks().first;
    ASSERT_FALSE(look.empty());
    const std::string event = LookShop::source_event(look);
    LookShop::tap(host, look);
    ModalPopup* offer = shown();
    ASSERT_NE(offer, nullptr);
    EXPECT_NE(label_with(offer, "Đến sự kiện nhận tháp?"), nullptr);
    EXPECT_NE(label_with(offer, LiveOps::item_name(look)), nullptr);
    press("Đồng ý");
    Transition* t = Transition::get();
    // press() runs just two frames after the tap, so the transition is still under way and its
    // target and handover can be read.
    EXPECT_TRUE(t->busy());
    EXPECT_EQ(t->target(), GameState::SCENE_EVENTS);
    EXPECT_EQ(t->handover().value("focus_event", ""), event);
    // Tabs are one ahead of the event kinds: kind 0 opens tab 1.
    EXPECT_EQ(t->handover().value("tab", 0), LiveOps::event_kind(event) + 1);
}

TEST_F(LookShopTest, ALimitedLookIsOnlyShownLarge) {
    const std::string idle = event_looks().second;
    LookShop::tap(host, idle);
    ModalPopup* p = shown();
    ASSERT_NE(p, nullptr);
    // A bare popup that can be dismissed, unlike the purchase confirmation, which has to be
    // answered.
    EXPECT_TRUE(p->is_bare());
    EXPECT_TRUE(p->dismissable);
}

TEST_F(LookShopTest, CardsShowTheirStateAndPrice) {
    // The card never enters the tree; its texts are copied out before it is destroyed on return.
    // The expected title below is the part of the item name after "· ", a separator of three bytes
    // in UTF-8, hence the + 3.
    auto texts_of = [](std::unique_ptr<Button> card) { return texts(card.get()); };
    // A featured entry strikes the full price before its own; the plain one shows the full price alone.
    EXPECT_EQ(texts_of(LookShop::look_card("tower_cannon", "obsidian", false, Shop::tskin_entry(BUYABLE, true))),
              (std::vector<std::string>{LiveOps::item_name(BUYABLE).substr(LiveOps::item_name(BUYABLE).find("· ") + 3),
                                        "200", "180"}));
    EXPECT_EQ(texts_of(LookShop::look_card("tower_cannon", "obsidian", false)).back(), "200");
    // Following the common set: always had, titled so, worn when the tower has no look of its own.
    EXPECT_EQ(texts_of(LookShop::look_card("tower_cannon", "", true)),
              (std::vector<std::string>{"Theo bộ chung", "✓ Đang dùng"}));
    EXPECT_EQ(texts_of(LookShop::pick_tile("", false)), std::vector<std::string>{"Mọi tháp"});
    // The third argument replaces the default title of the tile that stands for no single tower.
    EXPECT_EQ(texts_of(LookShop::pick_tile("", false, "Tất cả")), std::vector<std::string>{"Tất cả"});
    EXPECT_EQ(LookShop::card_font_size(420), 26);
    EXPECT_EQ(LookShop::card_font_size(560), 34);
    // The size follows the card's side but stops at 18; at the ratio of 26 to 420, a side of 100
    // would give only about 6.
    EXPECT_EQ(LookShop::card_font_size(100), 18);
}

} // namespace
