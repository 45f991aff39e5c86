/*
 * Drives the city screen the way a player does: it sets up a run in GameState, enters the screen,
 * taps its controls and then checks the popups, the run and the save file. The run in memory and
 * the save are separate things here, since entering the city writes the day's save and purchases
 * reach it only with the night button. Controls are looked up again after a purchase or a closed
 * popup, because the screen refreshes itself. The static text helpers of City are also checked
 * directly, and the last test measures every text for overflow in both languages.
 */
#include "city/city.h"

#include <algorithm>
#include <filesystem>

#include "battle/battle.h"
#include "data/buff_cards.h"
#include "data/building_data.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/tech_data.h"
#include "data/tiers.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/rng.h"
#include "engine/core/scene_registry.h"
#include "engine/core/utf8.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/v_box_container.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/transition.h"
#include "loc/loc.h"
#include "ui/buff_card_view.h"
#include "ui/fantasy_button.h"
#include "ui/kit_find.h"
#include "ui/kit_fixture.h"
#include "ui/modal_popup.h"
#include "ui/toast.h"
#include "ui/text_fit.h"

namespace {

// The city of a "blood_moon" run on screen, with the real battle behind its night button. The run starts with
// 240 gold; Mỏ Vàng costs 120 gold, Giếng Tinh Hồn 110, Hầm Kho 140 gold and 20 essence (+2 core HP a level);
// Băng Thuật 30 essence, then Kết Giới 40 essence (+5 core HP).
class CityTest : public KitTest {
protected:
    // The toast service is put in place here, before any screen exists, because the failed-save
    // test reads its cards.
    CityTest() { _services->adopt(std::make_unique<Toast>()); }

    // The item cache is emptied and the random generator seeded so that no test depends on the one
    // before. The campaign is chosen before new_game(), which starts the run in it. The battle
    // scene is the real one, while the menu is a bare node, enough to see that it was reached.
    void SetUp() override {
        ItemDB::clear_cache();
        Rng::global().seed(5);
        gs().set_campaign("blood_moon");
        gs().new_game();
        SceneRegistry::register_scene(std::string(GameState::SCENE_BATTLE), [] { return std::make_unique<Battle>(); });
        SceneRegistry::register_scene(std::string(GameState::SCENE_MENU),
                                      [] { return std::make_unique<Node>("menu"); });
    }
    // The screen goes first, while the scenes and item data it was built from are still there.
    void TearDown() override {
        tree.set_root(nullptr);
        SceneRegistry::clear();
        ItemDB::clear_cache();
    }

    GameState& gs() { return *GameState::get(); }

    // The city entered with the run as it stands, its entry popup grown in.
    City& enter() {
        // The raw pointer is taken before the tree becomes the owner. Once the night or menu
        // button has changed the scene it must not be used again; the tests then look at
        // tree.root() or the scene key.
        auto made = std::make_unique<City>();
        _city = made.get();
        tree.set_root(std::move(made));
        frames(60);
        return *_city;
    }
    // Enters with nothing pending, so that no popup covers the screen.
    City& enter_plain() {
        // A new run starts with its intro report pending, which would open a popup over the plots,
        // so both the report and the offer are emptied first.
        gs().pending_report = Json::object();
        gs().card_offer.clear();
        return enter();
    }
    City& city() { return *_city; }
    ModalPopup* popup() { return _city->popup(); }

    // A tap on a control, then frames for what it opens to grow in.
    void press(const Control* c, int settle_frames = 40) {
        // A failed assertion leaves press() but not the test that called it. The tap goes to the
        // middle of the control like a finger would, so a disabled button can be pressed too, to
        // show that nothing happens. Buttons that change the scene are pressed with 0 frames,
        // followed by settle().
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->is_visible_in_tree());
        tap(centre(c));
        frames(settle_frames);
    }
    // Finds a button anywhere on the screen, popups included, or returns null. A pointer from here
    // may go stale when the screen refreshes, so the tests ask again instead of keeping it.
    Button* named(const std::string& name) {
        for (Button* b : all_of<Button>(tree.root()))
            if (b->name == name)
                return b;
        return nullptr;
    }
    bool settle() {
        // Runs at least one frame before asking, so a transition the last tap has just requested
        // gets its chance to start. After 600 frames it gives up and returns false, so a stuck
        // transition fails the test instead of hanging it.
        for (int i = 0; i < 600; i++) {
            frame();
            if (!Transition::get()->busy())
                return true;
        }
        return false;
    }
    static Label* label_starting(Node& in, const std::string& head) {
        for (Label* l : all_of<Label>(&in))
            if (l->text.rfind(head, 0) == 0)
                return l;
        return nullptr;
    }
    static bool has_text(Node* in, const std::string& part) {
        for (const std::string& t : texts(in))
            if (t.find(part) != std::string::npos)
                return true;
        return false;
    }
    void set_res(int64_t gold, int64_t essence, int64_t scrap) {
        // Replaces the whole set of resources, so nothing remains of the gold the run started
        // with.
        gs().resources = Json{{"gold", gold}, {"essence", essence}, {"scrap", scrap}};
    }
    // Reads the campaign's save slot without loading it, so the run in memory stays as it is and
    // the two can be compared.
    Json saved() { return gs().peek_save(gs().campaign); }

    // Not owned: the tree holds the screen. It is null until enter().
    City* _city = nullptr;
};

// ---- plots ----

TEST_F(CityTest, BuildingOnAPlotPaysShowsTheBuildingAndPopsItsCard) {
    // Exactly the price of the mine, which shows that having just enough is enough. The soulwell
    // at 110 is affordable too, while the vault lacks both gold and essence.
    set_res(120, 0, 0);
    enter_plain();
    press(city().plot_card(2));
    ASSERT_NE(popup(), nullptr);
    EXPECT_NE(label_with(popup(), "Xây công trình"), nullptr);
    // Only what the run can pay is enabled.
    struct Case {
        const char* id;
        bool enabled;
    };
    for (const Case& c : std::vector<Case>{{"building_mine", true},
                                           {"building_soulwell", true},
                                           {"building_vault", false},
                                           {"building_forge", false}}) {
        Button* card = named(std::string("Build_") + c.id);
        ASSERT_NE(card, nullptr) << c.id;
        EXPECT_EQ(card->disabled, !c.enabled) << c.id;
    }
    // A refused card changes nothing.
    press(named("Build_building_vault"));
    EXPECT_TRUE(gs().buildings[2].empty());
    ASSERT_NE(popup(), nullptr);

    // Tapped by hand with a single frame, because press() would run 40 more and the card's pop
    // would be over before its scale could be read.
    tap(centre(named("Build_building_mine")));
    frame();
    EXPECT_EQ(gs().get_res("gold"), 0);
    EXPECT_EQ(gs().buildings[2], (PlotEntry{"building_mine", 1}));
    Button* card = city().plot_card(2);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(has_text(card, ItemDB::building("building_mine")->display_name));
    EXPECT_TRUE(has_text(card, "Cấp 1/3  ★☆☆"));
    // The changed plot's card pops.
    EXPECT_NE(card->scale.x, 1.0);
    frames(40);
    EXPECT_NEAR(card->scale.x, 1.0, 1e-6);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(city().income_label()->text, "Thu nhập mỗi sáng: 45 Vàng");
}

TEST_F(CityTest, UpgradesAndResearchPayAndReachTheNextNight) {
    gs().buildings[0] = {"building_vault", 1};
    set_res(500, 100, 0);
    enter_plain();
    // Read with the vault already at level 1, so the battle's core should gain just the 2 of its
    // second level and the 5 of the ward.
    const int base_core = gs().core_max_hp();

    press(city().plot_card(0));
    // Level 1 to 2 costs the base price once.
    Button* upgrade = button_with(popup(), "Nâng cấp: 140 Vàng · 20 Tinh Hồn");
    ASSERT_NE(upgrade, nullptr);
    press(upgrade);
    EXPECT_EQ(gs().buildings[0].level, 2);
    EXPECT_EQ(gs().get_res("gold"), 360);
    // Level 2 to 3 costs it twice.
    press(city().plot_card(0));
    // The price is only read here; the popup is closed without buying, so the vault stays at level
    // 2 for the checks after the night button.
    EXPECT_NE(button_with(popup(), "Nâng cấp: 280 Vàng · 40 Tinh Hồn"), nullptr);
    press(popup()->close_button());

    press(city().tab_button(1));
    EXPECT_EQ(city().shown_tab(), 1);
    press(named("Tech_tech_frost"));
    press(button_with(popup(), "Nghiên cứu: 30 Tinh Hồn"));
    press(named("Tech_tech_ward"));
    press(button_with(popup(), "Nghiên cứu: 40 Tinh Hồn"));
    EXPECT_TRUE(gs().has_tech("tech_ward"));
    // 10 essence remain: 20 went to the vault, 30 to the frost tech and 40 to the ward.
    EXPECT_EQ(gs().get_res("essence"), 100 - 20 - 30 - 40);
    // Refreshes keep the branch shown.
    EXPECT_EQ(city().research_branch(), "magic");
    // Nothing of it is saved until the night button.
    EXPECT_EQ(json::get_array(saved(), "researched").size(), 0u);

    press(city().night_button(), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(tree.scene_key(), GameState::SCENE_BATTLE);
    auto* battle = dynamic_cast<Battle*>(tree.root());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->night_number, 1);
    EXPECT_EQ(battle->core_max_hp, base_core + 2 + 5);
    const Json save = saved();
    EXPECT_EQ(json::get_int(json::get_array(save, "buildings")[0], "level"), 2);
    // The night button wrote what the check before it found missing: the vault's new level and
    // both techs.
    EXPECT_EQ(json::get_array(save, "researched").size(), 2u);
    EXPECT_TRUE(json::get_object(save, "pending_report").empty());
}

TEST_F(CityTest, AMaximalBuildingOffersNoUpgradeAndBadPlotsShowSafely) {
    gs().buildings[0] = {"building_mine", 3};
    // Entries a damaged or older save could hold. An unknown building counts as an empty plot,
    // level 9 is shown as the maximum 3, and level -4 as 1.
    gs().buildings[1] = {"building_gone", 2};
    gs().buildings[2] = {"building_forge", 9};
    gs().buildings[3] = {"building_vault", -4};
    enter_plain();
    EXPECT_TRUE(has_text(city().plot_card(0), "Cấp 3/3  ★★★"));
    EXPECT_TRUE(has_text(city().plot_card(1), "Ô đất trống"));
    EXPECT_TRUE(has_text(city().plot_card(2), "Cấp 3/3  ★★★"));
    EXPECT_TRUE(has_text(city().plot_card(3), "Cấp 1/3  ★☆☆"));
    press(city().plot_card(0));
    ASSERT_NE(popup(), nullptr);
    // Three levels at 45 gold each.
    EXPECT_TRUE(has_text(popup(), "Cấp 3/3: +135 Vàng/sáng"));
    // Only "Đóng".
    EXPECT_EQ(all_of<FantasyButton>(popup()).size(), 1u);
    press(popup()->close_button());
    // The plot with the unknown building opens the building menu, so the player can still use it.
    press(city().plot_card(1));
    EXPECT_NE(label_with(popup(), "Xây công trình"), nullptr);
}

TEST_F(CityTest, StarRowsAndEffectTexts) {
    struct Stars {
        int level, max;
        const char* row;
    };
    for (const Stars& c :
         std::vector<Stars>{{2, 3, "★★☆"}, {3, 3, "★★★"}, {0, 2, "☆☆"}, {-3, 3, "☆☆☆"}, {7, 3, "★★★"}, {1, -2, ""}})
        EXPECT_EQ(City::_star_row(c.level, c.max), c.row) << c.level << "/" << c.max;
    struct Effect {
        const char* id;
        int level;
        const char* text;
    };
    for (const Effect& c : std::vector<Effect>{{"building_mine", 2, "+90 Vàng/sáng"},
                                               {"building_forge", 3, "Tháp +18% sát thương"},
                                               {"building_vault", 2, "Giảm 30% thiệt hại, +4 máu lõi"}})
        EXPECT_EQ(City::_building_effect_text(*ItemDB::building(c.id), c.level), c.text) << c.id;
    BuildingData plain;
    // With no income and no bonus at all the text is empty, with no line of zeros.
    plain.income_per_level = Json::object();
    EXPECT_EQ(City::_building_effect_text(plain, 1), "");
    // 0.29 × 100 is 28.999… in doubles: the shown percentage still reads 29.
    plain.tower_damage_bonus_per_level = 0.29;
    // Cutting the product down to a whole number would show 28 here, so the percentage has to be
    // rounded.
    EXPECT_EQ(City::_building_effect_text(plain, 1), "Tháp +29% sát thương");
}

TEST_F(CityTest, TheMapCardWarnsOfRouteChangesGatesAndBosses) {
    struct Case {
        int night;
        bool route_change;
        const char* gates;
    };
    // blood_moon: nights 5-7 on map_foundry with routes [0], [0, 1], [1, 0]; night 9 opens three.
    for (const Case& c : std::vector<Case>{
             {1, false, ""}, {5, false, ""}, {6, true, " (2 cửa!)"}, {7, false, " (2 cửa!)"}, {9, true, " (3 cửa!)"}}) {
        const std::string w = City::_night_warning(c.night);
        EXPECT_EQ(w.find("Đường quái đã thay đổi") != std::string::npos, c.route_change) << c.night << ": " << w;
        if (*c.gates) {
            EXPECT_NE(w.find(c.gates), std::string::npos) << c.night << ": " << w;
        } else {
            EXPECT_EQ(w.find("cửa!"), std::string::npos) << c.night << ": " << w;
        }
    }
    EXPECT_FALSE(City::_night_has_boss(ItemDB::night(1)));
    EXPECT_TRUE(City::_night_has_boss(ItemDB::night(10)));
    // A wave entry naming an enemy that is not in the data counts as no boss. The night is built
    // by hand as a list of waves, each a list of entries.
    const Json stranger = Json{{"enemy", "enemy_nobody"}};
    EXPECT_FALSE(City::_night_has_boss(Json{{"waves", Json::array({Json::array({stranger})})}}));
    gs().night = 10;
    std::unique_ptr<Control> card = City::_next_night_card(UITheme::ACCENT);
    EXPECT_TRUE(has_text(card.get(), " · CÓ TRÙM"));
    // At a higher tier the card's heading starts with the tier.
    gs().set_tier(1);
    gs().night = 2;
    enter_plain();
    // Built with utf8::upper because the names hold Vietnamese letters, which an upper-casing that
    // works byte by byte would leave small.
    const std::string heading = utf8::upper(Tiers::name_of(1)) + " · " +
                                utf8::upper(json::get_string(*ItemDB::campaign(), "name")) + " · ĐÊM 2/10 · ";
    EXPECT_NE(label_starting(city(), heading), nullptr) << heading;
}

TEST_F(CityTest, TheHopeLabelShowsAtOnceWhileResourcesCount) {
    enter_plain();
    EXPECT_EQ(city().hope_label()->text, "3/3");
    EXPECT_EQ(city().resource_label("gold")->text, "240");
    EXPECT_EQ(city().income_label()->text, "Thu nhập mỗi sáng: chưa có, hãy xây công trình");
    gs().hope = 2;
    gs().add_resources(Json{{"gold", 400}});
    // Read before any frame has run: hope has to change with the run itself, unlike the gold,
    // which rolls.
    EXPECT_EQ(city().hope_label()->text, "2/3");
    frame();
    // After one frame the number must be on its way, strictly between the old 240 and the new 640.
    // The 120 frames that follow let it arrive.
    const int64_t rolling = std::stoll(city().resource_label("gold")->text);
    EXPECT_GT(rolling, 240);
    EXPECT_LT(rolling, 640);
    frames(120);
    EXPECT_EQ(city().resource_label("gold")->text, "640");
}

TEST_F(CityTest, TechCardsAndPopupsFollowTheirState) {
    gs().researched = {"tech_frost"};
    // 45 essence pays for the ward at 40 but not for the soulfire at 60, so one branch shows both
    // an enabled and a disabled option.
    set_res(0, 45, 0);
    enter_plain();
    press(city().tab_button(1));
    // Kết Giới (40) is ready, Hồn Hoả (60) is open but not covered; no mechanical one is open and paid.
    EXPECT_TRUE(has_text(named("Branch_magic"), "1/5  ●"));
    EXPECT_TRUE(has_text(named("Branch_mech"), "0/6"));
    EXPECT_FALSE(has_text(named("Branch_mech"), "●"));
    press(named("Branch_hybrid"));
    EXPECT_EQ(city().research_branch(), "hybrid");
    // Of Điện Từ's two requirements only the missing one is named.
    EXPECT_TRUE(has_text(named("Tech_tech_lightning"), "Cần: " + ItemDB::tech("tech_gatling")->display_name));
    struct Case {
        const char* branch;
        const char* tech;
        const char* body;   // part of the body
        const char* option; // the research option, or "" for none
        bool enabled;
    };
    for (const Case& c :
         std::vector<Case>{{"hybrid", "tech_lightning", "Cần nghiên cứu trước những công nghệ khác.", "", false},
                           {"magic", "tech_frost", "Đã nghiên cứu.", "", false},
                           {"magic", "tech_ward", "", "Nghiên cứu: 40 Tinh Hồn", true},
                           {"magic", "tech_soulfire", "", "Nghiên cứu: 60 Tinh Hồn", false}}) {
        SCOPED_TRACE(c.tech);
        press(named(std::string("Branch_") + c.branch));
        press(named(std::string("Tech_") + c.tech));
        ASSERT_NE(popup(), nullptr);
        if (*c.body) {
            EXPECT_TRUE(has_text(popup(), c.body));
        }
        // "Đóng" and the option, if any.
        EXPECT_EQ(all_of<FantasyButton>(popup()).size(), *c.option ? 2u : 1u);
        if (*c.option) {
            Button* option = button_with(popup(), c.option);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->disabled, !c.enabled);
        }
        press(popup()->close_button());
    }
    // The shown branch outlives the refreshes of closing popups.
    EXPECT_EQ(city().research_branch(), "magic");
    // Looking through the popups bought nothing.
    EXPECT_TRUE(gs().researched == std::vector<std::string>{"tech_frost"});
}

// ---- reports and offers ----

TEST_F(CityTest, EntryShowsTheReportThenTheOfferAsTheRunLeftThem) {
    const std::vector<std::string> offer = {"sharp", "rapid", "eagle"};
    struct Case {
        const char* name;
        Json report;
        bool offer;
        const char* first;  // a text of the popup on entry, or "" for none
        const char* button; // its button, pressed next
        bool offer_follows;
    };
    const std::vector<Case> cases = {
        {"won with offer", {{"type", "won"}, {"reward", {{"gold", 50}}}}, true, "BÌNH MINH NGÀY 4", "Tiếp tục", true},
        {"won", {{"type", "won"}}, false, "BÌNH MINH NGÀY 4", "Bắt đầu ngày mới", false},
        {"lost", {{"type", "lost"}}, false, "SAU ĐÊM THẤT THỦ", "Bắt đầu ngày mới", false},
        {"intro", {{"type", "intro"}}, false, "NGÀY", "Bắt đầu ngày mới", false},
        {"offer alone", Json::object(), true, "Thẻ Chiến Thuật", "", false},
        {"nothing", Json::object(), false, "", "", false},
        {"other type", {{"type", "victory"}}, false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new run, and its report and offer are set afterwards because
        // new_game() leaves an intro of its own. Night 4 is where the "NGÀY 4" in the headings
        // comes from.
        gs().new_game();
        gs().night = 4;
        gs().pending_report = c.report;
        gs().card_offer = c.offer ? offer : std::vector<std::string>{};
        enter();
        // With nothing to show, no popup may open. This covers the empty report as well as a type
        // the city does not know.
        if (!*c.first) {
            EXPECT_EQ(popup(), nullptr);
            // A report the city does not show stays pending.
            EXPECT_EQ(gs().pending_report, c.report);
            continue;
        }
        ASSERT_NE(popup(), nullptr);
        EXPECT_TRUE(has_text(popup(), c.first));
        // Showing a report takes it out of the run, so it will not open a second time. The case
        // with an offer alone has no type and skips this.
        if (c.report.contains("type")) {
            EXPECT_TRUE(gs().pending_report.empty());
        }
        // The save of the day still holds it, so a resumed run shows it again.
        EXPECT_EQ(json::get_object(saved(), "pending_report"), c.report);
        // None of these can be dismissed.
        tap({360, 8});
        frame();
        ASSERT_NE(popup(), nullptr);
        if (!*c.button)
            continue;
        press(button_with(popup(), c.button));
        // Closing the report opens the offer when there is one, and otherwise leaves the city
        // free.
        EXPECT_EQ(popup() != nullptr, c.offer_follows);
        if (c.offer_follows) {
            EXPECT_TRUE(has_text(popup(), "Thẻ Chiến Thuật"));
        }
    }
}

TEST_F(CityTest, TheAfterLossReportNamesTheNightToFightAgain) {
    // After a loss the night number stays where it was, so the report names the same night, 5,
    // both as the one to fight again and as the next one with its title.
    gs().night = 5;
    gs().hope = 2;
    gs().pending_report = Json{{"type", "lost"}, {"income", {{"gold", 45}}}};
    enter();
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(has_text(popup(), "đêm 5 sẽ phải đánh lại."));
    EXPECT_TRUE(has_text(popup(), "Đêm 5: " + json::get_string(ItemDB::night(5), "title")));
}

TEST_F(CityTest, TheIntroTellsTheRunsLengthOrThatItHasNone) {
    struct Case {
        std::string_view campaign;
        bool endless;
    };
    for (const Case& c : std::vector<Case>{{"blood_moon", false}, {GameModes::ENDLESS, true}}) {
        SCOPED_TRACE(c.campaign);
        // A change of campaign applies to the run through new_game(), which also leaves the intro
        // pending that enter() then shows.
        gs().set_campaign(c.campaign);
        gs().new_game();
        enter();
        ASSERT_NE(popup(), nullptr);
        // Each text is checked both ways: the endless mode must not promise a last night, and the
        // campaign must not say it has none.
        EXPECT_EQ(has_text(popup(), "Không có đêm cuối: trụ càng lâu, kỷ lục càng cao."), c.endless);
        EXPECT_EQ(has_text(popup(), fmt("Trụ vững qua %d đêm.", gs().max_nights())), !c.endless);
        EXPECT_EQ(has_text(popup(), fmt("  ·  %d đêm", gs().max_nights())), !c.endless);
        EXPECT_TRUE(has_text(popup(), "Hết Hy Vọng là Korvelin sụp đổ."));
    }
}

TEST_F(CityTest, APickedCardJoinsTheRunAndRepeatsAreListed) {
    // The run already owns one of the offered cards, so the popup lists it and the same card can
    // be taken again.
    gs().buffs = {"sharp"};
    gs().card_offer = {"sharp", "rapid", "cache"};
    gs().pending_report = Json::object();
    enter();
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(has_text(popup(), "Đã có: " + BuffCards::name_of("sharp")));
    // No ticket: no reroll button.
    EXPECT_EQ(named("Reroll"), nullptr);
    BuffCardView* sharp = nullptr;
    for (BuffCardView* v : all_of<BuffCardView>(popup()))
        if (v->card_id == "sharp")
            sharp = v;
    press(sharp);
    // The list keeps repeats, one entry for every time a card was picked.
    EXPECT_EQ(gs().buffs, (std::vector<std::string>{"sharp", "sharp"}));
    EXPECT_TRUE(gs().card_offer.empty());
    EXPECT_EQ(popup(), nullptr);
    // A pick is saved at once, unlike a purchase, so reloading the day cannot bring the offer
    // back.
    EXPECT_EQ(json::get_array(saved(), "buffs").size(), 2u);
}

TEST_F(CityTest, ARerollSpendsATicketOncePerNightAndShowsTheNewOffer) {
    LiveOps::add_inv("con_reroll", 2);
    gs().night = 4;
    gs().card_offer = {"sharp", "rapid", "eagle"};
    gs().pending_report = Json::object();
    enter();
    Button* reroll = named("Reroll");
    ASSERT_NE(reroll, nullptr);
    EXPECT_EQ(reroll->text, "Đổi thẻ khác (Vé Đổi Thẻ: 2)");
    EXPECT_FALSE(reroll->disabled);
    // A copy, because the reroll replaces the run's own list.
    const std::vector<std::string> old = gs().card_offer;
    press(reroll);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 1);
    // The night of the reroll is noted in the run's stats. While it equals the current night, 4
    // here, the new button stays disabled even with a ticket left.
    EXPECT_EQ(json::get_int(gs().stats, "rerolled_night", -1), 4);
    const std::vector<std::string> fresh = gs().card_offer;
    ASSERT_EQ(fresh.size(), 3u);
    // A new draw shares fewer than two cards with the old one.
    EXPECT_LT(std::count_if(fresh.begin(), fresh.end(),
                            [&](const std::string& id) { return std::find(old.begin(), old.end(), id) != old.end(); }),
              2);
    // The new offer is shown, saved, and cannot be rerolled again this night.
    ASSERT_NE(popup(), nullptr);
    std::vector<std::string> shown;
    for (BuffCardView* v : all_of<BuffCardView>(popup()))
        shown.push_back(v->card_id);
    EXPECT_EQ(shown, fresh);
    EXPECT_EQ(json::get_array(saved(), "card_offer"), Json(fresh));
    // Looked up again, since the popup was rebuilt and the old pointer belongs to the offer that
    // is gone.
    reroll = named("Reroll");
    ASSERT_NE(reroll, nullptr);
    EXPECT_EQ(reroll->text, "Đổi thẻ khác (Vé Đổi Thẻ: 1)");
    EXPECT_TRUE(reroll->disabled);
    // Pressing the disabled button must spend no ticket and leave the cards alone.
    press(reroll);
    EXPECT_EQ(LiveOps::inv("con_reroll"), 1);
    EXPECT_EQ(gs().card_offer, fresh);
}

// ---- leaving ----

TEST_F(CityTest, TheMenuLeavesForTheMainMenuWithoutSavingTheDay) {
    enter_plain();
    press(city().plot_card(0));
    press(named("Build_building_mine"));
    // The mine stands in the run at this point, so the checks at the end show that loading undid
    // it.
    ASSERT_EQ(gs().buildings[0].id, "building_mine");
    press(city().menu_button());
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(has_text(popup(), "Game được tự động lưu vào đầu mỗi ngày."));
    press(button_with(popup(), "Về menu chính"), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(tree.scene_key(), GameState::SCENE_MENU);
    // The continue of the main menu loads the day as it began.
    ASSERT_TRUE(gs().load_game());
    EXPECT_TRUE(gs().buildings[0].empty());
    EXPECT_EQ(gs().get_res("gold"), 240);
}

TEST_F(CityTest, AFailedSaveIsToldOnEntryAndAtTheNightButton) {
    // A folder where the run save should be, and one where its copy would go: it cannot be set aside, so every
    // write of the slot fails.
    std::filesystem::create_directories(std::filesystem::path(Files::user_dir()) / gs().save_file() / "x");
    std::filesystem::create_directories(std::filesystem::path(Files::user_dir()) / (gs().save_file() + ".bad") / "x");
    // Counts the toasts now on screen that tell of the failed save.
    auto told = [] {
        int n = 0;
        for (Control* card : Toast::get()->cards())
            n += label_with(card, "Không lưu được game") ? 1 : 0;
        return n;
    };
    enter_plain();
    EXPECT_EQ(told(), 1);
    // Long enough for the first toast to go, so that the one counted after the night button is a
    // new one.
    frames(200);
    press(city().night_button(), 0);
    frame();
    EXPECT_EQ(told(), 1);
    // The night goes on: the day's purchases are still in the run.
    ASSERT_TRUE(settle());
    EXPECT_EQ(tree.scene_key(), GameState::SCENE_BATTLE);
}

// ---- texts that fit ----

// Every text of the city fits its box and the screen, in both languages: the plain city, its research tab, a plot's
// building menu, a building's card, a research popup, the dawn report and the card offer with its reroll.
TEST_F(CityTest, EveryTextFitsInBothLanguages) {
    // The language is global. Setting it back in a destructor also covers an assertion that leaves
    // the test early.
    struct LangReset {
        ~LangReset() { Loc::set_lang("vi"); }
    } reset;
    auto expect_fits = [this](const std::string& what) {
        // Waits first, so that popups are measured at full size and not while still growing in.
        frames(60);
        const std::vector<std::string> out = text_fit::overflowing(tree.root(), Rect2(0, 0, 720, 1280));
        EXPECT_TRUE(out.empty()) << Loc::lang() << ", " << what << ": " << ::testing::PrintToString(out);
    };
    for (const char* lang : {"vi", "en"}) {
        Loc::set_lang(lang);
        gs().new_game();
        gs().night = 12;
        gs().buildings[0] = {"building_vault", 2};
        gs().researched = {"tech_frost"};
        // Large amounts, so that the labels are measured with wide numbers.
        set_res(98765, 4321, 987);
        enter_plain();
        expect_fits("the city");
        press(city().plot_card(2));
        expect_fits("a plot's building menu");
        press(popup()->close_button());
        press(city().plot_card(0));
        expect_fits("a building's card");
        press(popup()->close_button());
        press(city().tab_button(1));
        expect_fits("the research tab");
        press(named("Tech_tech_ward"));
        expect_fits("a research popup");
        press(popup()->close_button());

        // A ticket is needed for the reroll button to appear, and its text is among those to be
        // measured.
        LiveOps::add_inv("con_reroll", 1);
        gs().pending_report = Json{{"type", "won"}, {"reward", {{"gold", 1250}, {"essence", 340}}}};
        gs().card_offer = {"sharp", "rapid", "eagle"};
        enter();
        expect_fits("the dawn report");
        // The Vietnamese text is the key of the translation, so the button has to be looked up by
        // what it says in the current language.
        press(button_with(popup(), Loc::t("Tiếp tục")));
        expect_fits("the card offer");
    }
}

} // namespace
