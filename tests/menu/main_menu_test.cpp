/*
 * Drives the main menu through the UI tree as a player would: saves, progress or the profile are
 * prepared first, then enter() builds a MainMenu, runs some frames, and the tests read its
 * controls or tap them. Badges, labels and the continue button are checked on a freshly entered
 * menu, so a change to the services' state is followed by another enter(). Taps are judged by the
 * transition's target scene, and refusals by the toasts shown. A few tests call the menu's static
 * layout helpers directly, without a menu in the tree.
 */
#include "menu/main_menu.h"

#include <set>

#include "art/art.h"
#include "data/game_modes.h"
#include "data/tiers.h"
#include "engine/render/font.h"
#include "engine/ui/label.h"
#include "engine/ui/margin_container.h"
#include "menu_fixture.h"
#include "services/live_ops.h"
#include "services/shop.h"
#include "ui/bar.h"
#include "ui/fantasy_button.h"
#include "ui/medallion_button.h"

namespace {

class MainMenuTest : public MenuTest {
public:
    // Replaces the current menu with a new one and returns it after settle frames. The old menu is
    // only queued for freeing, so pointers to its buttons must be looked up again after each call.
    // Pass a small settle to see the menu before its animations have advanced.
    MainMenu* enter(int settle = 4) {
        if (menu)
            menu->free_later();
        auto m = std::make_unique<MainMenu>();
        // The raw pointer is taken before the move, because afterwards root owns the menu and m is
        // empty.
        menu = m.get();
        root->add_child(std::move(m));
        frames(settle);
        return menu;
    }
    std::string continue_shown() {
        Button* b = menu->continue_button();
        // A missing button reads as an empty string, which is how the table below expresses "no
        // continue offered".
        return b ? b->text : "";
    }
    // Rewrites the campaign's save with a change made to its record.
    void edit_save(const std::string& cid, const std::function<void(Json&)>& change) {
        // Works on the file of the given campaign, so a run must already have been saved there.
        // The running game state is left as it is; only a later read of the save sees the change.
        Json save = read_save(cid);
        change(save);
        Files::write_user(run().save_file(cid), json::dump(save));
    }

    static const std::set<std::string>& built_pages() {
        static const std::set<std::string> names = {"Feature_sanctum", "Feature_collection", "Feature_heroes"};
        return names;
    }

    // Owned by the tree, not by the fixture. It must be set to null when a test frees the menu
    // itself, or the next enter() would queue a dead object.
    MainMenu* menu = nullptr;
};

TEST_F(MainMenuTest, TheContinueButtonNamesTheLastRunItsTierAndItsDay) {
    struct Case {
        const char* name;
        // The fixture is passed in as a parameter, so the lambdas in the table capture nothing and
        // run only when their case is reached.
        std::function<void(MainMenuTest&)> setup;
        std::string shown;
    };
    const std::string blood = "Huyết Nguyệt";
    const std::vector<Case> cases = {
        {"no save", [](MainMenuTest&) {}, ""},
        {"base tier", [](MainMenuTest& t) { t.save_run("blood_moon", 0, 5); }, "Tiếp tục · " + blood + " · Ngày 5"},
        {"tier two", [](MainMenuTest& t) { t.save_run("blood_moon", 2, 3); },
         Tiers::name_of(2) + " · Tiếp tục · " + blood + " · Ngày 3"},
        {"legacy nightmare flag",
         [](MainMenuTest& t) {
             t.save_run("blood_moon", 0, 7);
             // With "tier" gone, the flag alone has to supply the tier: the expected text carries
             // the name of tier 1, although the run was saved at tier 0.
             t.edit_save("blood_moon", [](Json& s) {
                 s.erase("tier");
                 s["nightmare"] = true;
             });
             // Its tier is open: the base tier was conquered before.
             t.set_progress("blood_moon", 6, 1);
         },
         Tiers::name_of(1) + " · Tiếp tục · " + blood + " · Ngày 7"},
        {"no night",
         [](MainMenuTest& t) {
             t.save_run("blood_moon", 0, 4);
             // A record without a night is shown as day 1, not as the 4 it was saved with.
             t.edit_save("blood_moon", [](Json& s) { s.erase("night"); });
         },
         "Tiếp tục · " + blood + " · Ngày 1"},
        {"daily of another day",
         [](MainMenuTest& t) {
             t.save_run(std::string(GameModes::DAILY), 0, 2);
             // A daily run belongs to its own date. This one lies years before the fixture's
             // clock, so the save exists but is not offered.
             t.edit_save(std::string(GameModes::DAILY), [](Json& s) { s["daily_date"] = "20200101"; });
         },
         ""},
        {"event that has ended",
         [](MainMenuTest& t) {
             t.save_run("hw_pumpkin", 0, 2);
             // The run is saved while the event is open, then the clock moves past its end. The
             // restart keeps the user folder, so the save is still on disk and only the date rules
             // it out.
             t.restart(AFTER_EVENTS);
         },
         ""},
    };
    for (const Case& c : cases) {
        // The previous case's menu is gone before its services are replaced; the frame carries out
        // the queued free.
        if (menu) {
            menu->free_later();
            menu = nullptr;
            frame();
        }
        restart(DURING_EVENTS);
        // Restarting keeps the user folder, so a save left by an earlier case would otherwise be
        // picked up as the last run.
        for (const std::string& cid : {std::string("blood_moon"), std::string("hw_pumpkin"), std::string("daily")}) {
            run().set_campaign(cid);
            run().delete_save();
        }
        // The loop leaves its last campaign selected; each case starts from the same one instead.
        run().set_campaign("blood_moon");
        c.setup(*this);
        enter();
        EXPECT_EQ(continue_shown(), c.shown) << c.name;
    }
}

TEST_F(MainMenuTest, ContinuingLoadsTheRunAndGoesToTheCity) {
    save_run("undead", 1, 6);
    // Moves the state in memory to another campaign with a new game, so that the campaign, tier 1
    // and night 6 expected below can only come from loading the save.
    run().set_campaign("blood_moon");
    run().new_game();
    enter();
    ASSERT_NE(menu->continue_button(), nullptr);
    tap(centre(menu->continue_button()));
    frames(2);
    EXPECT_EQ(run().campaign, "undead");
    EXPECT_EQ(run().tier, 1);
    EXPECT_EQ(run().night, 6);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_CITY);
}

TEST_F(MainMenuTest, AContinueWhoseSaveNoLongerLoadsSaysTheFileIsDamaged) {
    save_run("undead", 0, 6);
    enter();
    ASSERT_NE(menu->continue_button(), nullptr);
    // Damaged only after the menu is up: the button was built from a good save, and the failure
    // has to be met at the tap. The menu then stays, with no transition started.
    Files::write_user(run().save_file("undead"), "[1, 2");
    tap(centre(menu->continue_button()));
    frames(2);
    EXPECT_FALSE(transition().busy());
    const std::vector<std::string> shown = toasts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "File lưu bị hỏng."), shown.end());
}

TEST_F(MainMenuTest, ATruncatedSaveOffersNoContinueIsKeptAsBadAndIsToldOnce) {
    save_run("undead", 0, 6);
    // Cutting the text at 40 characters leaves JSON that no longer parses. The same string is kept
    // to check that the .bad copy holds exactly what was found.
    const std::string truncated = json::dump(read_save("undead")).substr(0, 40);
    Files::write_user(run().save_file("undead"), truncated);
    enter();
    EXPECT_EQ(menu->continue_button(), nullptr);
    EXPECT_EQ(Files::read_user(run().save_file("undead") + ".bad"), truncated);
    std::vector<std::string> shown = toasts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "File lưu bị hỏng."), 1);
    // Back on the menu later: nothing new to tell.
    frames(240);
    // The wait has let the first toast go, so a count of 0 now shows that this entry raised none
    // of its own.
    enter();
    shown = toasts();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "File lưu bị hỏng."), 0);
}

TEST_F(MainMenuTest, TheCampaignButtonLeadsToCampaignSelect) {
    enter();
    tap(centre(menu->campaign_button()));
    frames(1);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_CAMPAIGNS);
}

TEST_F(MainMenuTest, TheJourneyButtonLeadsToThePassAndCarriesItsBadge) {
    enter();
    // Looks through the current menu on each call, so it can be used again after enter() has
    // replaced the menu.
    auto pass_button = [this]() -> FantasyButton* {
        for (FantasyButton* b : all_of<FantasyButton>(menu))
            if (b->name == "Pass")
                return b;
        return nullptr;
    };
    FantasyButton* pass = pass_button();
    ASSERT_NE(pass, nullptr);
    EXPECT_FALSE(pass->disabled);
    EXPECT_FALSE(pass->badge());
    // A reached tier with its reward unclaimed: the badge shows at the next entry.
    LiveOps::add_xp(LiveOps::PASS_XP_PER_TIER);
    enter();
    pass = pass_button();
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->badge());
    tap(centre(pass));
    frames(1);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_PASS);
}

TEST_F(MainMenuTest, TheShopButtonLeadsToTheShopAndShowsItsBadgeUntilOpenedToday) {
    auto shop_button = [this]() -> FantasyButton* {
        for (FantasyButton* b : all_of<FantasyButton>(menu))
            if (b->name == "Shop")
                return b;
        return nullptr;
    };
    enter();
    ASSERT_NE(shop_button(), nullptr);
    EXPECT_FALSE(shop_button()->disabled);
    EXPECT_TRUE(shop_button()->badge());
    // The badge is read at entry, so marking the shop as seen is checked on a new menu.
    Shop::mark_seen();
    enter();
    EXPECT_FALSE(shop_button()->badge());
    tap(centre(shop_button()));
    frames(1);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_SHOP);
}

TEST_F(MainMenuTest, TheEventsButtonLeadsToTheEventsAndCarriesItsBadge) {
    auto events_button = [this]() -> FantasyButton* {
        for (FantasyButton* b : all_of<FantasyButton>(menu))
            if (b->name == "Events")
                return b;
        return nullptr;
    };
    // A fresh day: the check-in and the free spin wait.
    enter();
    FantasyButton* events = events_button();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->disabled);
    EXPECT_TRUE(events->badge());
    // Both taken and nothing of an event to claim: no badge at the next entry.
    LiveOps::claim_checkin();
    LiveOps::spin_x(1);
    LiveOps::take_receipt();
    // Guards the badge check below: if something were still claimable, a badge would be right and
    // the expectation meaningless.
    ASSERT_FALSE(LiveOps::events_claimable(0));
    enter();
    events = events_button();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(events->badge());
    tap(centre(events));
    frames(1);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_EVENTS);
}

TEST_F(MainMenuTest, EveryEntryIsEnabledAndNoneIsRefused) {
    profile().add_medals(100000);
    // Entering the menu has to end the run in memory, so the flag is raised first to make the
    // change visible.
    run().in_run = true;
    enter();
    EXPECT_FALSE(run().in_run);
    std::vector<Button*> entries;
    for (FantasyButton* b : all_of<FantasyButton>(menu))
        if (b != menu->continue_button())
            entries.push_back(b);
    for (MedallionButton* m : all_of<MedallionButton>(menu))
        entries.push_back(m);
    entries.push_back(menu->profile_button());
    // Keeps the loop below from passing on an empty or half-built menu.
    ASSERT_GE(entries.size(), 10u);
    for (Button* b : entries)
        EXPECT_FALSE(b->disabled) << b->name << " " << b->text;
}

TEST_F(MainMenuTest, TheHeroesSanctumAndCollectionMedallionsLeadToTheirPagesWithTheirBadges) {
    struct Case {
        const char* name;
        std::function<void(MainMenuTest&)> setup;
        bool sanctum, collection, heroes;
    };
    const std::vector<Case> cases = {
        {"fresh profile", [](MainMenuTest&) {}, false, false, false},
        // Frost unlocks for 12 medals; the first sanctum levels cost less.
        {"medals for a hero", [](MainMenuTest& t) { t.profile().add_medals(12); }, true, false, true},
        {"an achievement to claim",
         [](MainMenuTest& t) {
             t.profile().stat_add("kills", 1);
             t.profile().check_achievements();
         },
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart(DURING_EVENTS);
        // Medals and achievements of the previous case are saved in the user folder, which
        // outlives the restart, so the profile is cleared too.
        profile().reset();
        c.setup(*this);
        enter();
        auto medallion = [&](const std::string& name) {
            for (MedallionButton* m : all_of<MedallionButton>(menu))
                if (m->name == name)
                    return m;
            // The cast gives both returns the same pointer type, which a lambda with a deduced
            // return type requires.
            return static_cast<MedallionButton*>(nullptr);
        };
        for (const auto& [name, badge] : std::vector<std::pair<std::string, bool>>{
                 {"Feature_sanctum", c.sanctum}, {"Feature_collection", c.collection}, {"Feature_heroes", c.heroes}}) {
            ASSERT_NE(medallion(name), nullptr) << name;
            EXPECT_FALSE(medallion(name)->disabled) << name;
            EXPECT_EQ(medallion(name)->badge, badge) << name;
        }
    }
    const std::vector<std::pair<std::string, std::string_view>> targets = {
        {"Feature_sanctum", GameState::SCENE_SANCTUM},
        {"Feature_collection", GameState::SCENE_COLLECTION},
        {"Feature_heroes", GameState::SCENE_HEROES}};
    for (const auto& [name, scene] : targets) {
        restart(DURING_EVENTS);
        enter();
        for (MedallionButton* m : all_of<MedallionButton>(menu))
            if (m->name == name)
                tap(centre(m));
        frames(1);
        EXPECT_EQ(transition().target(), scene) << name;
    }
}

TEST_F(MainMenuTest, TheIntroPlaysOnTheFirstEntryOfTheProgramRunOnly) {
    // A single frame catches the rows while they are still almost transparent; the default settle
    // would let the fade run on.
    enter(1);
    ASSERT_FALSE(menu->intro_rows().empty());
    for (const auto& row : menu->intro_rows())
        EXPECT_LT(row.get()->tint.a, 0.05);
    frames(150);
    for (const auto& row : menu->intro_rows()) {
        EXPECT_DOUBLE_EQ(row.get()->tint.a, 1.0);
        EXPECT_EQ(row.get()->get_constant("margin_left"), 0);
    }
    // The second entry also gets one frame only, so full opacity here means the intro was skipped
    // rather than finished.
    enter(1);
    for (const auto& row : menu->intro_rows())
        EXPECT_DOUBLE_EQ(row.get()->tint.a, 1.0);
}

TEST_F(MainMenuTest, TallerScreensRaiseTheButtonsByAtMostTwoHundredAndSixty) {
    struct Case {
        double height;
        double spacer;
    };
    // The values fit 30 plus 0.6 of the height above 1280, with the extra capped at 260. For 1700
    // that is 30 + 0.6 * 420 = 282; for 433.4 above, 0.6 gives 260.04, just past the cap, so 290.
    // Heights under 1280 keep 30.
    const Case cases[] = {{1000, 30}, {1280, 30}, {1700, 282}, {1280 + 433.4, 290}, {3000, 290}};
    for (const Case& c : cases)
        EXPECT_NEAR(MainMenu::bottom_spacer(c.height), c.spacer, 1e-9) << c.height;
}

TEST_F(MainMenuTest, ATaglineShrinksToOneLineButNeverBelowFourteen) {
    Label fits("Korvelin");
    fits.set_font_size(26);
    MainMenu::_fit_one_line(fits, 576);
    EXPECT_EQ(fits.get_font_size(), 26);

    // Two hundred wide letters cannot fit 576 even at the smallest size, so shrinking stops at 14
    // and the text stays too wide.
    Label wide(std::string(200, 'W'));
    wide.set_font_size(26);
    MainMenu::_fit_one_line(wide, 576);
    EXPECT_EQ(wide.get_font_size(), 14);

    Label tagline("Khi trăng máu lên, chỉ còn tường thành và lòng can đảm");
    tagline.set_font(Art::body_font());
    tagline.set_font_size(40);
    MainMenu::_fit_one_line(tagline, 400);
    const Font* font = tagline.get_font();
    ASSERT_NE(font, nullptr);
    const int size = tagline.get_font_size();
    EXPECT_LT(size, 40);
    EXPECT_LE(font->string_width(tagline.text, size), 400);
    // One size larger no longer fits, so the result is the largest size that does, not merely a
    // small enough one.
    EXPECT_GT(font->string_width(tagline.text, size + 1), 400);
}

TEST_F(MainMenuTest, TheProfileButtonShowsTheCommandersLevelAndExperience) {
    enter();
    Button* p = menu->profile_button();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(label_with(p, profile().player_name()), nullptr);
    EXPECT_NE(label_with(p, "Cấp " + std::to_string(profile().cmd_level())), nullptr);
    std::vector<Bar*> bars = all_of<Bar>(p);
    ASSERT_EQ(bars.size(), 1u);
    const auto xp = profile().cmd_progress();
    // When no further experience is asked for, xp[1] is 0 or less and the bar is full, which also
    // avoids dividing by zero. The casts keep the fraction.
    EXPECT_DOUBLE_EQ(bars[0]->ratio, xp[1] <= 0 ? 1.0 : static_cast<double>(xp[0]) / static_cast<double>(xp[1]));
    EXPECT_NE(label_with(menu, std::string(MainMenu::VERSION)), nullptr);
    // A tap opens the profile page.
    EXPECT_FALSE(p->disabled);
    tap(centre(p));
    frames(1);
    EXPECT_TRUE(transition().busy());
    EXPECT_EQ(transition().target(), GameState::SCENE_PROFILE);
}

} // namespace
