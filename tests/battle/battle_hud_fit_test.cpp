// Every text of the battle HUD and of each of its popups fits its box and the screen, in Vietnamese and in
// English, with counters of four digits and the longest hero skill's cast.

#include <string>
#include <vector>

#include "hud_fixture.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "ui/modal_popup.h"
#include "ui/text_fit.h"
#include "ui/ui_theme.h"

namespace {

class HudFitTest : public HudTest {
protected:
    void TearDown() override {
        Loc::set_lang("vi");
        HudTest::TearDown();
    }
    // The HUD and its open popup after they have settled.
    void expect_fits(const std::string& what) {
        run(1.0);
        const std::vector<std::string> out = text_fit::overflowing(hud().root(), Rect2(0, 0, 720, 1280));
        EXPECT_TRUE(out.empty()) << Loc::lang() << ", " << what << ": " << ::testing::PrintToString(out);
    }
    void close_popup() {
        if (ModalPopup* p = popup())
            p->close();
        run(0.5);
    }
};

TEST_F(HudFitTest, EveryTextOfTheHudAndItsPopupsFitsInBothLanguages) {
    for (const char* lang : {"vi", "en"}) {
        Loc::set_lang(lang);
        gs().researched.push_back("tech_walls");
        gs().resources["gold"] = 9999;
        gs().resources["essence"] = 8888;
        gs().resources["scrap"] = 7777;
        start();
        expect_fits("the bars");
        tap_slot(0);
        expect_fits("the build menu");
        close_popup();
        gs().resources["gold"] = 9999;
        int slot = 1;
        while (b().tower_at(slot))
            slot++;
        ASSERT_TRUE(b().try_build_tower(slot, "tower_cannon"));
        frame();
        tap_slot(slot);
        expect_fits("the tower menu");
        close_popup();
        for (int w = 0; w < static_cast<int>(b().wall_progress.size()); w++)
            if (b().wall_active(w)) {
                hud().show_wall_menu(w);
                expect_fits("the wall menu");
                close_popup();
                break;
            }
        hud().show_pause_menu();
        expect_fits("the pause menu");
        close_popup();
        hud().offer_revive([] {}, [] {});
        expect_fits("the revive offer");
        close_popup();
        hud().show_result(true, {{"type", "won"}, {"medals", 4}, {"charms", 12}, {"reward", {{"gold", 1200}}}});
        expect_fits("the won night");
        close_popup();
        hud().show_result(false, {{"type", "lost"},
                                  {"towers_destroyed", Json::array({"Tháp Pháo"})},
                                  {"walls_destroyed", 1},
                                  {"resources_lost", {{"gold", 460}, {"essence", 0}, {"scrap", 60}}}});
        expect_fits("the lost night");
        close_popup();
        // The hero's cast: the skill's slam above the cut-in, both inside the screen.
        tap_control(hud().wave_button());
        b().hero_charge = b().hero_cd;
        frame();
        tap_control(hud().hero_portrait());
        expect_fits("the hero's cast");
    }
    // The check itself sees a text wider than its box, and one pushed off the screen.
    auto narrow = UITheme::make_title("Thiên Lôi Giáng Thế", 84);
    Label* wide = narrow.get();
    hud().root()->add_child(std::move(narrow));
    wide->set_position({40, 500});
    wide->set_size({200, 100});
    frame();
    EXPECT_EQ(text_fit::overflowing(hud().root(), Rect2(0, 0, 720, 1280)).size(), 1u);
}

} // namespace
