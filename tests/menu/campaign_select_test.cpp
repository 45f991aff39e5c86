/*
 * Drives the campaign chooser as a player would: a test stores progress and saved runs, enters the
 * screen, taps a tier or tab, opens a card's popup and presses its buttons. Results are read from
 * labels and pips, from the run and its save file, and from the transition's target. Progress is
 * stored before enter(), which builds a new screen from it, while the chosen group and tier
 * outlive the screen. Starting or continuing a run leads to the city; a continue that fails leaves
 * the transition idle.
 */
#include "menu/campaign_select.h"

#include <filesystem>
#include <fstream>

#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "engine/core/temp_dir.h"
#include "engine/core/utf8.h"
#include "engine/ui/color_rect.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/v_box_container.h"
#include "loc/loc.h"
#include "menu/event_banner.h"
#include "menu_fixture.h"
#include "ui/enemy_icon.h"
#include "ui/tier_selector.h"
#include "ui/ui_theme.h"

namespace {

class CampaignSelectTest : public MenuTest {
protected:
    // A second call replaces the screen. The old one is freed during the frames below, so pointers
    // to its cards, labels or popups must not be kept across the call.
    CampaignSelect* enter() {
        if (screen)
            screen->free_later();
        auto s = std::make_unique<CampaignSelect>();
        screen = s.get();
        root->add_child(std::move(s));
        frames(6);
        return screen;
    }
    void pick_tier(int tier) {
        // Seals are indexed by tier, with 0 as the base tier. The tap goes through real input, so
        // a test changes the tier by the same path as a player.
        Seal* seal = screen->tier_selector()->seals()[static_cast<size_t>(tier)];
        tap(centre(seal));
        frames(2);
    }
    ModalPopup* open(const std::string& cid) {
        Button* card = screen->card(cid);
        // An EXPECT with a manual return, because a fatal ASSERT can only be used in a function
        // returning void. Callers get null and assert on it themselves.
        EXPECT_NE(card, nullptr) << cid;
        if (!card)
            return nullptr;
        // The card is scrolled into view and laid out first: centre() gives a screen position, and
        // a tap there has to land inside the scroll area.
        screen->list()->ensure_visible(card);
        frames(2);
        tap(centre(card));
        frames(3);
        return screen->popup();
    }
    std::string status(const std::string& cid) { return screen->status_label(cid)->text; }
    // Adds 1 for each pip of exactly this colour. A pip in another colour is not counted even when
    // it is lit, which matters for the last pip of a conquered campaign.
    int filled_pips(const std::string& cid, const Color& colour) {
        int n = 0;
        for (Control* p : screen->pips(cid))
            n += dynamic_cast<ColorRect*>(p)->color == colour;
        return n;
    }

    CampaignSelect* screen = nullptr;
};

// Stands outside the fixture because it needs services over a content folder of its own, holding
// nothing but the five records below.
TEST(CampaignHelpers, DifficultyIsFiveStarsHeldBetweenOneAndFive) {
    TempDir user("kv-stars"), content("kv-stars-content");
    std::filesystem::create_directories(content.path() + "/data/campaigns");
    struct Case {
        const char* id;
        const char* record;
        const char* stars;
    };
    // Numbers are held to the range, so 7 gives five stars and 0 gives one. A missing difficulty,
    // or one that is text, counts as 2.
    const Case cases[] = {
        {"steep", R"({"id": "steep", "difficulty": 7})", "★★★★★"},
        {"flat", R"({"id": "flat", "difficulty": 0})", "★☆☆☆☆"},
        {"plain", R"({"id": "plain"})", "★★☆☆☆"},
        {"odd", R"({"id": "odd", "difficulty": "hard"})", "★★☆☆☆"},
        {"three", R"({"id": "three", "difficulty": 3})", "★★★☆☆"},
    };
    for (const Case& c : cases) {
        std::ofstream(content.path() + "/data/campaigns/" + c.id + ".json") << c.record;
    }
    ServicesOptions o;
    o.user_dir = user.path();
    o.content_dir = content.path();
    Services services(o);
    // The item cache is static and may hold records of the packed content. It is cleared here so
    // that the temporary records are read, and again at the end so that they do not reach later
    // tests.
    ItemDB::clear_cache();
    for (const Case& c : cases)
        EXPECT_EQ(CampaignSelect::difficulty_stars(c.id), c.stars) << c.id;
    ItemDB::clear_cache();
}

TEST_F(CampaignSelectTest, EachTierOpensWithAVictoryAtTheTierBelow) {
    struct Case {
        const char* cid;
        bool completed;
        int best_tier;
        std::array<bool, 4> open;
    };
    // Tier t opens with a win at t - 1. Completing undead opens tier 1, and bio's win at tier 1
    // opens tier 2 but not 3. For cosmic the win at tier 2 is enough to open all four, although
    // its base campaign was never marked completed.
    const Case cases[] = {
        {"blood_moon", false, 0, {true, false, false, false}}, {"undead", true, 0, {true, true, false, false}},
        {"bio", true, 1, {true, true, true, false}},           {"cosmic", false, 2, {true, true, true, true}},
        {"abyss", true, 3, {true, true, true, true}},
    };
    // Progress for the whole table is stored before anything is checked, so a victory that opened
    // tiers of another campaign would show up.
    for (const Case& c : cases) {
        if (c.completed)
            set_progress(c.cid, 10, 1);
        if (c.best_tier > 0)
            profile().record_tier_victory(c.cid, c.best_tier);
    }
    for (const Case& c : cases)
        for (int t = 0; t < 4; t++)
            EXPECT_EQ(CampaignSelect::tier_unlocked(c.cid, t), c.open[static_cast<size_t>(t)]) << c.cid << " " << t;
}

TEST_F(CampaignSelectTest, WithoutAPictureTheEmblemIsTheBossStandingStill) {
    struct Case {
        Json record;
        const char* enemy;
    };
    // The first record names its enemy. The second has no such field and an id without content,
    // and falls back to the general boss.
    const Case cases[] = {
        {{{"id", "undead"}, {"emblem_enemy", "enemy_wraith"}}, "enemy_wraith"},
        {{{"id", "nothing_packed"}}, "enemy_boss"},
    };
    for (const Case& c : cases) {
        // The emblem is held here and never joins a tree; icon points into it and is valid for
        // this pass of the loop.
        std::unique_ptr<Control> emblem = CampaignSelect::campaign_emblem(c.record, 120);
        auto* icon = dynamic_cast<EnemyIcon*>(emblem.get());
        ASSERT_NE(icon, nullptr);
        ASSERT_TRUE(icon->data.has_value());
        EXPECT_EQ(icon->data->id, c.enemy);
        EXPECT_FALSE(icon->animate);
        EXPECT_EQ(icon->custom_minimum_size, Vec2(120, 120));
    }
}

TEST_F(CampaignSelectTest, TheFirstVisitShowsTheCurrentRunsGroupAndLaterOnesTheLastChosen) {
    struct Case {
        const char* campaign;
        const char* group;
    };
    const Case cases[] = {{"neon_city", "modern"}, {"hw_witch", "limited"}, {"endless", "classic"}};
    for (const Case& c : cases) {
        // An empty memory is what makes the visit a first one. Without it the second row would
        // still show the group remembered from the first.
        run().menu = MenuMemory{};
        run().set_campaign(c.campaign);
        enter();
        EXPECT_EQ(CampaignSelect::selected_group(), c.group) << c.campaign;
        EXPECT_TRUE(screen->group_box(c.group)->visible);
    }
    // The daily challenge opens on the group of the day's source campaign.
    run().menu = MenuMemory{};
    run().set_campaign(GameModes::DAILY);
    enter();
    EXPECT_EQ(CampaignSelect::selected_group(), ItemDB::campaign_group(GameModes::DAILY));
    // Rules out that both sides of the comparison above were simply "mode", which would pass
    // without any source campaign being looked up.
    EXPECT_NE(CampaignSelect::selected_group(), "mode");

    // The tab of the group shown only scrolls back to the top: nothing slides in again.
    const std::string shown = CampaignSelect::selected_group();
    // Ninety frames, 1.5 seconds at 60 a second, let the entry animation run out. An alpha below 1
    // after the tap could then only come from a new one.
    frames(90);
    tap(centre(screen->tab(shown)));
    frame();
    for (size_t i = 0; i < screen->group_box(shown)->child_count(); i++)
        EXPECT_DOUBLE_EQ(dynamic_cast<Control*>(screen->group_box(shown)->child(i))->tint.a, 1.0);

    tap(centre(screen->tab("modern")));
    frames(2);
    EXPECT_FALSE(screen->group_box(shown)->visible);
    // The current campaign changes but the memory is not cleared, so the tab chosen last wins over
    // the run's own group.
    run().set_campaign("blood_moon");
    enter();
    EXPECT_EQ(CampaignSelect::selected_group(), "modern");
    EXPECT_TRUE(screen->group_box("modern")->visible);
    // The other groups are built in the background, hidden.
    frames(4);
    for (const std::string& g : ItemDB::GROUP_IDS)
        ASSERT_NE(screen->group_box(g), nullptr) << g;
    EXPECT_FALSE(screen->group_box("limited")->visible);
}

TEST_F(CampaignSelectTest, CardsShowProgressStatusPipsAndStarsAtTheBaseTier) {
    set_progress("blood_moon", 3, 0);
    set_progress("undead", 10, 2);
    set_progress("bio", 0, 0);
    save_run("bio", 2, 4);
    // Stars add up over the nights: 3 on the first and 2 on the second give the 5 expected on the
    // label.
    profile().record_night(Profile::star_key("undead", 0), 1, 3);
    profile().record_night(Profile::star_key("undead", 0), 2, 2);
    run().set_campaign("blood_moon");
    enter();

    std::vector<std::string> shown;
    // Drops the first five characters of the card's name, which leaves the campaign's id.
    for (Button* b : screen->cards("classic"))
        shown.push_back(b->name.substr(5));
    for (const auto& [g, ids] : ItemDB::CAMPAIGN_GROUPS) {
        if (g == "classic") {
            EXPECT_EQ(shown, ids);
        }
    }

    const Color blood = ItemDB::campaign_accent("blood_moon");
    EXPECT_EQ(status("blood_moon"), "Xa nhất: đêm 3/10");
    EXPECT_EQ(filled_pips("blood_moon", blood), 3);
    EXPECT_EQ(screen->status_label("blood_moon")->get_color("font_color"), UITheme::TEXT);

    const int undead_nights = ItemDB::night_count("undead");
    EXPECT_EQ(status("undead"), "★ Đã chinh phục ×2");
    EXPECT_EQ(screen->status_label("undead")->get_color("font_color"), UITheme::GOOD);
    // The last pip of a conquered campaign has the accent colour of the theme, so one pip fewer
    // matches the campaign's own: with ten nights, nine.
    EXPECT_EQ(filled_pips("undead", ItemDB::campaign_accent("undead")), undead_nights - 1);
    EXPECT_EQ(dynamic_cast<ColorRect*>(screen->pips("undead").back())->color, UITheme::ACCENT);
    EXPECT_EQ(screen->stars_label("undead")->text, "★ 5/" + std::to_string(undead_nights * 3));

    // At the base tier a saved tier-2 run is ignored: the card reads the progress record alone (in which saving
    // the run on its fourth night marked three nights).
    const int bio_best = static_cast<int>(json::get_int(run().campaign_progress("bio"), "best", 0));
    EXPECT_EQ(status("bio"),
              "Xa nhất: đêm " + std::to_string(bio_best) + "/" + std::to_string(ItemDB::night_count("bio")));
    EXPECT_EQ(filled_pips("bio", ItemDB::campaign_accent("bio")), bio_best);
    EXPECT_EQ(status("cosmic"), "Chưa chơi");
    EXPECT_FALSE(screen->top_label("undead")->visible);
}

TEST_F(CampaignSelectTest, PickingATierRestylesOnlyTheShownGroupsCards) {
    set_progress("undead", 10, 1);
    set_progress("bio", 10, 1);
    save_run("bio", 1, 4);
    profile().record_tier_victory("cosmic", 2);
    run().set_campaign("blood_moon");
    enter();
    // The modern group has to be built, though hidden, before the tier changes. Built afterwards,
    // its cards would start with the new tier and the check of their old look would mean nothing.
    frames(4);
    VBoxContainer* modern = screen->group_box("modern");
    ASSERT_NE(modern, nullptr);
    pick_tier(1);
    EXPECT_EQ(CampaignSelect::selected_tier(), 1);

    const Color nightmare = Tiers::color(1);
    // The cards cover four states at tier 1. blood_moon has no base victory and is locked; bio has
    // a run saved at this tier; undead is open but not yet won here; cosmic was won at tier 2,
    // which counts as conquered at tier 1 too.
    EXPECT_EQ(status("blood_moon"), "🔒 Chinh phục Thường để mở");
    EXPECT_EQ(screen->status_label("blood_moon")->get_color("font_color"), UITheme::TEXT_DIM);
    EXPECT_EQ(screen->card("blood_moon")->get_style("normal").border_color,
              ItemDB::campaign_accent("blood_moon").darkened(0.3));

    EXPECT_EQ(status("bio"), "Đang ở đêm 4/" + std::to_string(ItemDB::night_count("bio")));
    // A run on its fourth night has three behind it, hence three pips. Above the base tier they
    // take the tier's colour instead of the campaign's accent.
    EXPECT_EQ(filled_pips("bio", nightmare), 3);
    EXPECT_EQ(screen->card("bio")->get_style("normal").border_color, nightmare.darkened(0.15));
    EXPECT_EQ(status("undead"), "Chưa chinh phục");
    EXPECT_EQ(status("cosmic"), "★ Đã chinh phục");
    // The highest tier ever won is marked whatever tier is picked.
    EXPECT_TRUE(screen->top_label("cosmic")->visible);
    EXPECT_EQ(screen->top_label("cosmic")->text, utf8::upper(Tiers::name_of(2)) + " ✓");

    // A hidden group keeps its look until it is shown.
    const std::string modern_first = screen->cards("modern").front()->name.substr(5);
    EXPECT_EQ(status(modern_first), "Chưa chơi");
    tap(centre(screen->tab("modern")));
    frames(2);
    EXPECT_EQ(status(modern_first), "🔒 Chinh phục Thường để mở");
    // The choice lasts to the next visit.
    enter();
    EXPECT_EQ(screen->tier_selector()->selected, 1);
}

TEST_F(CampaignSelectTest, EventCampaignsAreOpenOnlyInsideTheirWindow) {
    run().menu.campaign_group = "limited";
    enter();
    VBoxContainer* box = screen->group_box("limited");
    // Two themes among the four open events: one banner heads each run of the same theme.
    EXPECT_EQ(all_of<EventBanner>(box).size(), 2u);
    EXPECT_EQ(screen->cards("limited").size(), 4u);
    auto* ornament = all_of<CampaignSelect::TabOrnament>(screen->tab("limited")).front();
    EXPECT_TRUE(ornament->badge);
    ModalPopup* p = open("hw_pumpkin");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{"Bắt đầu chiến dịch", "Đóng"}));

    save_run("hw_pumpkin", 0, 3);
    screen->free_later();
    // The screen is gone before the services restart beneath it, and the null keeps enter() from
    // freeing it a second time.
    screen = nullptr;
    frame();
    restart(AFTER_EVENTS);
    run().menu.campaign_group = "limited";
    enter();
    box = screen->group_box("limited");
    EXPECT_TRUE(screen->cards("limited").empty());
    EXPECT_NE(label_with(box, "Sắp ra mắt"), nullptr);
    EXPECT_FALSE(all_of<CampaignSelect::TabOrnament>(screen->tab("limited")).front()->badge);
    // A card kept from before the end only shows the notice, even with its run saved.
    screen->_on_card_pressed("hw_pumpkin");
    frames(2);
    p = screen->popup();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(label_with(p, "Sự kiện đã kết thúc. Hẹn gặp lại ở sự kiện sau!"), nullptr);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{"Đóng"}));
}

TEST_F(CampaignSelectTest, AFirstRunStartsAtTheSelectedTierAndGoesToTheCity) {
    // Tier 2 needs both records: completing the base campaign opens tier 1, and the victory at
    // tier 1 opens tier 2.
    set_progress("undead", 10, 1);
    profile().record_tier_victory("undead", 1);
    // A run of another campaign, there to show that starting undead leaves its save alone: it is
    // still at night 6 at the end.
    save_run("bio", 0, 6);
    run().set_campaign("blood_moon");
    enter();
    pick_tier(2);
    ModalPopup* p = open("undead");
    ASSERT_NE(p, nullptr);
    const std::string start = "Bắt đầu " + Tiers::name_of(2);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{start, "Đóng"}));
    press(p, start);
    EXPECT_EQ(run().campaign, "undead");
    EXPECT_EQ(run().tier, 2);
    EXPECT_EQ(run().night, 1);
    EXPECT_EQ(CampaignSelect::save_tier(read_save("undead")), 2);
    EXPECT_EQ(json::get_int(read_save("bio"), "night", 0), 6);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
}

TEST_F(CampaignSelectTest, ASavedRunIsContinuedAtItsOwnTierOrReplacedAfterAConfirmation) {
    set_progress("undead", 10, 1);
    save_run("undead", 1, 4);
    run().set_campaign("blood_moon");
    // The run in memory starts afresh, so the tier 1 and night 4 found at the end must have come
    // from the save.
    run().new_game();
    enter();
    ModalPopup* p = open("undead");
    ASSERT_NE(p, nullptr);
    // The save is at tier 1 while tier 0 is selected, so each label names the tier it would play:
    // continuing keeps the save's, a new start takes the selected one.
    const std::string cont = Tiers::name_of(1) + " · Tiếp tục ngày 4";
    const std::string fresh = "Chơi mới ở cấp " + Tiers::name_of(0);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{cont, fresh, "Đóng"}));

    // Backing out of the confirmation keeps the save.
    press(p, fresh);
    ModalPopup* confirm = screen->popup();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(buttons_of(confirm), (std::vector<std::string>{"Xoá và chơi lại", "Đóng"}));
    press(confirm, "Đóng");
    EXPECT_EQ(json::get_int(read_save("undead"), "night", 0), 4);
    EXPECT_FALSE(transition().busy());

    p = open("undead");
    press(p, cont);
    EXPECT_EQ(run().campaign, "undead");
    EXPECT_EQ(run().tier, 1);
    EXPECT_EQ(run().night, 4);
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
}

TEST_F(CampaignSelectTest, ConfirmingARestartReplacesTheSaveWithAFreshRun) {
    set_progress("undead", 10, 1);
    save_run("undead", 1, 4);
    run().set_campaign("blood_moon");
    enter();
    pick_tier(1);
    ModalPopup* p = open("undead");
    ASSERT_NE(p, nullptr);
    // Here the selected tier is the save's own, so the restart label names no tier. It comes
    // second, after the continue button.
    EXPECT_EQ(buttons_of(p)[1], "Chơi lại từ đầu");
    press(p, "Chơi lại từ đầu");
    // The confirmation is a separate popup, so its button is looked up from the screen and not
    // from p.
    press(screen, "Xoá và chơi lại");
    EXPECT_EQ(run().tier, 1);
    EXPECT_EQ(run().night, 1);
    EXPECT_EQ(json::get_int(read_save("undead"), "night", 0), 1);
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
}

TEST_F(CampaignSelectTest, ALockedTierOffersNothingEvenWithARunSaved) {
    // The run is at the base tier and bio has no victory, so tier 1 stays locked and the saved run
    // must not open a way in.
    save_run("bio", 0, 3);
    run().set_campaign("blood_moon");
    enter();
    pick_tier(1);
    ModalPopup* p = open("bio");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{"Đóng"}));
    bool told = false;
    // The sentence may be part of a longer text, so it is searched for inside each one instead of
    // compared whole.
    for (const std::string& t : texts(p))
        told = told ||
               t.find("🔒 Chinh phục chiến dịch này ở cấp Thường để mở cấp " + Tiers::name_of(1)) != std::string::npos;
    EXPECT_TRUE(told);
    press(p, "Đóng");
    pick_tier(0);
    p = open("bio");
    ASSERT_NE(p, nullptr);
    // Back at the tier where the run was saved it is offered again, so the visit to the locked
    // tier cost nothing. At the base tier the label carries no tier name.
    EXPECT_EQ(buttons_of(p).front(), "Tiếp tục ngày 3");
}

TEST_F(CampaignSelectTest, AContinueThatCannotLoadItsSaveSaysSoAndStays) {
    save_run("undead", 0, 5);
    run().set_campaign("blood_moon");
    enter();
    ModalPopup* p = open("undead");
    ASSERT_NE(p, nullptr);
    // The save is damaged after the popup read it.
    Files::write_user(run().save_file("undead"), "{ not json");
    // The label was made while the save could still be read, so it says day 5. Pressing it loads
    // the file again, and that is where the damage is noticed.
    press(p, "Tiếp tục ngày 5");
    EXPECT_FALSE(transition().busy());
    // The popup closes even though nothing was loaded, and the toast is what tells the player why.
    EXPECT_EQ(screen->popup(), nullptr);
    const std::vector<std::string> shown = toasts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "File lưu bị hỏng."), shown.end());
}

TEST_F(CampaignSelectTest, ATruncatedSaveIsKeptBeforeTheNewStartReplacesIt) {
    save_run("undead", 0, 5);
    run().set_campaign("blood_moon");
    // Forty characters cut the object off before its closing brace, so the text no longer parses.
    const std::string truncated = json::dump(read_save("undead")).substr(0, 40);
    Files::write_user(run().save_file("undead"), truncated);
    enter();
    ModalPopup* p = open("undead");
    ASSERT_NE(p, nullptr);
    // A save that cannot be read counts as none: the popup offers a first start, with no continue
    // button and no confirmation to pass.
    EXPECT_EQ(buttons_of(p), (std::vector<std::string>{"Bắt đầu chiến dịch", "Đóng"}));
    const std::vector<std::string> shown = toasts();
    // Counted and not merely found: by now the screen has been entered and the popup opened, yet
    // the message appears once.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "File lưu bị hỏng."), 1);
    press(p, "Bắt đầu chiến dịch");
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
    EXPECT_EQ(json::get_int(read_save("undead"), "night", 0), 1);
    // The damaged text is kept unchanged beside the save under the added ending, while the save
    // itself already holds the new run at night 1.
    EXPECT_EQ(Files::read_user(run().save_file("undead") + ".bad"), truncated);
}

} // namespace
