// The night's result popup: chosen by the report's type alone, filled from the report, the battle and the run, and
// leading on to the city, campaign select or the challenges page.

#include "data/enemy_data.h"
#include "data/game_modes.h"
#include "engine/core/format.h"
#include "hud_fixture.h"
#include "services/profile.h"
#include "ui/result_banner.h"

namespace {

// The stars a result popup's banner lights, −1 for a banner without them (or no banner).
int banner_stars(ModalPopup* p) {
    // Only a popup with exactly one banner gives that banner's own number of stars. None or
    // several give -2, which the check for >= 0 below treats the same way as a banner without
    // stars.
    std::vector<ResultBanner*> banners;
    HudTest::collect(p, banners);
    return banners.size() == 1 ? banners[0]->stars : -2;
}

TEST_F(HudTest, EveryReportTypeLeadsWhereItShould) {
    struct Case {
        const char* campaign;
        Json report;
        // The flag handed to show_result contradicts the report in some rows: "won" comes with
        // false and "lost" with true. The outcome must follow the report's type, and an unknown or
        // missing type counts as a lost night.
        bool won_flag;
        const char* title;
        std::string button;
        std::string_view scene;
    };
    const Case cases[] = {
        {"blood_moon", {{"type", "won"}}, false, "BÌNH MINH ĐÃ ĐẾN", "Về thành (ngày 1)", GameState::SCENE_CITY},
        {"blood_moon", {{"type", "victory"}}, true, "CHIẾN THẮNG!", "Chọn chiến dịch khác", GameState::SCENE_CAMPAIGNS},
        {"daily", {{"type", "victory"}}, true, "CHIẾN THẮNG!", "Chọn chiến dịch khác", GameState::SCENE_CHALLENGES},
        {"blood_moon", {{"type", "lost"}}, true, "ĐÊM THẤT THỦ", "Về thành xây lại", GameState::SCENE_CITY},
        {"blood_moon",
         {{"type", "game_over"}},
         false,
         "KORVELIN SỤP ĐỔ",
         "Chọn chiến dịch",
         GameState::SCENE_CAMPAIGNS},
        {"endless", {{"type", "game_over"}}, false, "KORVELIN SỤP ĐỔ", "Thử lại", GameState::SCENE_CHALLENGES},
        {"blood_moon", {{"type", "surrender"}}, false, "ĐÊM THẤT THỦ", "Về thành xây lại", GameState::SCENE_CITY},
        {"blood_moon", Json::object(), false, "ĐÊM THẤT THỦ", "Về thành xây lại", GameState::SCENE_CITY},
    };
    for (const Case& c : cases) {
        // Each row needs its own run and battle, because pressing the button at the end leaves the
        // battle scene. The campaign is chosen before the new game so that the run begins in it;
        // it decides, for example, whether a finished run leads to campaign select or to the
        // challenges page.
        gs().set_campaign(c.campaign);
        gs().new_game();
        start();
        hud().show_result(c.won_flag, c.report);
        frame();
        ModalPopup* p = popup();
        ASSERT_TRUE(p) << c.title;
        EXPECT_TRUE(has_text(p, c.title)) << c.campaign << " " << c.report.dump();
        EXPECT_FALSE(p->close_button());
        const std::string t = json::get_string(c.report, "type");
        EXPECT_EQ(banner_stars(p) >= 0, t == "won" || t == "victory") << c.title;
        // Not dismissable: a tap beside it changes nothing.
        tap({360, 20});
        EXPECT_TRUE(hud().has_popup());
        Button* go = button(p, c.button);
        ASSERT_TRUE(go) << c.button;
        tap_control(go);
        EXPECT_TRUE(settle());
        EXPECT_EQ(tree.scene_key(), c.scene) << c.campaign << " " << c.report.dump();
    }
}

TEST_F(HudTest, TheDawnPopupNamesTheNightPlayedItsStarsAndWhoLeaked) {
    gs().night = 4;
    start();
    // The record has no number of its own, and the run has already moved on to the coming night.
    b().night_data.erase("night");
    // Three sources could name the night. With the record's number erased and the run already at
    // 5, the title can read 4 only if it comes from the battle itself, while the button names the
    // coming day 5.
    gs().night = 5;
    const std::string wraith = ItemDB::enemy("enemy_wraith")->display_name;
    struct Case {
        int core_hp;
        Json leaked_by;
        int stars;
    };
    // Out of 20 hit points a full core earns three stars, exactly half still earns two, and 9,
    // just below half, earns one.
    const Case cases[] = {
        {20, Json::object(), 3},
        {10, {{"enemy_wraith", 3}}, 2},
        {9, {{"enemy_wraith", 1}}, 1},
    };
    for (const Case& c : cases) {
        b().core_hp = c.core_hp;
        int leaks = 0;
        // The total is summed from the per-enemy counts, so the two parts of the report agree. An
        // empty object gives 0, the case in which the popup must leave out the line about leaks.
        for (const auto& [id, n] : c.leaked_by.items())
            leaks += n.get<int>();
        Json stats = {{"kills", 12},  {"leaks", leaks}, {"gold", 30},
                      {"essence", 0}, {"scrap", 0},     {"leaked_by", c.leaked_by}};
        hud().show_result(true, {{"type", "won"}, {"night_stats", stats}, {"reward", {{"gold", 72}}}});
        // The numbers in the popup count up from the start, so the test waits until they have
        // reached their final values.
        run(1.5);
        ModalPopup* p = popup();
        ASSERT_TRUE(p);
        EXPECT_TRUE(has_text_containing(p, "Đêm 4/10")) << "the night played, not the coming one";
        EXPECT_TRUE(button(p, "Về thành (ngày 5)"));
        EXPECT_EQ(banner_stars(p), c.stars) << c.core_hp;
        EXPECT_EQ(BattleHud::_night_stars(c.core_hp, 20), c.stars);
        EXPECT_TRUE(has_text(p, "12")) << "the kills have counted up";
        EXPECT_TRUE(has_text(p, fmt("%d/20", c.core_hp)));
        EXPECT_TRUE(has_text(p, "+72"));
        EXPECT_EQ(has_text_containing(p, "Lọt vào lõi: "), leaks > 0);
        if (leaks > 0) {
            EXPECT_TRUE(has_text(p, fmt("Lọt vào lõi: %d %s", leaks, wraith)));
        }
        // No medals and no blood gems: no medal row.
        EXPECT_FALSE(has_text_containing(p, "Huân Chương"));
    }
}

TEST_F(HudTest, TheNightTrackOfAnEndlessRunCountsItsBlockOfTen) {
    gs().set_campaign("endless");
    gs().new_game();
    start();
    struct Case {
        int night;
        const char* track;
    };
    // Night 13 is the third of its block and night 11 the first. Night 10 is the edge: it closes
    // its block as 10/10, where a plain remainder would give 0.
    for (const Case c : {Case{13, "3/10 đêm"}, Case{10, "10/10 đêm"}, Case{11, "1/10 đêm"}}) {
        b().night_number = c.night;
        b().night_data.erase("night");
        hud().show_result(true, {{"type", "won"}, {"medals", 2}});
        frame();
        EXPECT_TRUE(has_text(popup(), c.track)) << c.night;
        EXPECT_TRUE(has_text(popup(), "+2 Huân Chương"));
    }
}

TEST_F(HudTest, AVictoryKeepsItsHopeAsStarsAndShowsTheCampaign) {
    start();
    // The core is still whole, which would earn three stars after an ordinary night. Two stars can
    // therefore only come from the hope that is left.
    gs().hope = 2;
    hud().show_result(true, {{"type", "victory"}, {"medals", 30}, {"charms", 5}});
    frame();
    ModalPopup* p = popup();
    EXPECT_EQ(banner_stars(p), 2);
    EXPECT_TRUE(has_text(p, fmt("%d/%d", 2, gs().max_hope())));
    // The battle is on night 1, yet a victory shows the track as complete.
    EXPECT_TRUE(has_text(p, "10/10 đêm"));
    EXPECT_TRUE(has_text(p, "+30 Huân Chương"));
    EXPECT_TRUE(has_text(p, "+5 Huyết Ngọc"));
    EXPECT_TRUE(has_text(p, json::get_string(*ItemDB::campaign(), "name")));
}

TEST_F(HudTest, ALostNightShowsItsLossesAndEachEndlessModeItsOwnRecord) {
    start();
    // Every loss here is present but empty or zero. The popup must then say that there were none
    // and must not print a list of towers with nothing in it.
    hud().show_result(false, {{"type", "lost"},
                              {"night_stats", {{"kills", 4}}},
                              {"towers_destroyed", Json::array()},
                              {"walls_destroyed", 0},
                              {"resources_lost", {{"gold", 0}}}});
    run(1.5);
    EXPECT_TRUE(has_text(popup(), "Không có"));
    EXPECT_FALSE(has_text_containing(popup(), "Mất: "));
    EXPECT_TRUE(has_text(popup(), "Lõi bị phá · phải đánh lại đêm 1"));

    // This report has no night statistics and no count of walls, so the popup also has to cope
    // with absent fields. The number of towers lost comes from the length of the list.
    hud().show_result(false, {{"type", "lost"},
                              {"towers_destroyed", {"Tháp Nỏ", "Tháp Pháo"}},
                              {"resources_lost", {{"gold", 40}, {"scrap", 3}}}});
    run(1.5);
    EXPECT_TRUE(has_text(popup(), "Mất: Tháp Nỏ, Tháp Pháo"));
    EXPECT_TRUE(has_text(popup(), "-40"));
    EXPECT_TRUE(has_text(popup(), "2")) << "two towers destroyed";

    struct Case {
        const char* campaign;
        std::string record;
    };
    // The story campaign keeps no record line, while the two endless modes each show their own.
    // The shorter name is not contained in the tower's longer one, so the extra check for "tower"
    // does tell the two apart.
    for (const Case& c :
         {Case{"blood_moon", ""}, Case{"endless", "Kỷ lục Vô Tận: "}, Case{"tower", "Kỷ lục Tháp Vô Tận: "}}) {
        gs().set_campaign(c.campaign);
        gs().new_game();
        start();
        hud().show_result(false, {{"type", "game_over"}});
        frame();
        EXPECT_EQ(has_text_containing(popup(), "Kỷ lục"), !c.record.empty()) << c.campaign;
        if (!c.record.empty()) {
            EXPECT_TRUE(has_text_containing(popup(), c.record)) << c.campaign;
        }
        if (std::string(c.campaign) == "tower") {
            EXPECT_FALSE(has_text_containing(popup(), "Kỷ lục Vô Tận")) << "the tower's record, not the endless run's";
        }
    }
}

TEST_F(HudTest, PlayTimeReadsInMinutesThenHours) {
    EXPECT_EQ(BattleHud::_format_time(59), "0 phút");
    EXPECT_EQ(BattleHud::_format_time(61), "1 phút");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The seconds are dropped and the minutes
    // after an hour take two digits. Below a minute, and for a negative time, the text is 0
    // minutes.
    EXPECT_EQ(BattleHud::_format_time(3725), "1 giờ 02 phút");
    EXPECT_EQ(BattleHud::_format_time(-5), "0 phút");
}

TEST_F(HudTest, ANightWhoseSaveFailedSaysSo) {
    start();
    // The night still counts as won; the failed save is reported beside it in a toast, of which
    // only the opening words are compared.
    hud().show_result(true, {{"type", "won"}, {"save_failed", true}});
    frame();
    EXPECT_EQ(hud().toast_label()->text.rfind("Không lưu được", 0), 0u);
    EXPECT_TRUE(hud().toast_box()->visible);
}

} // namespace
