// Every text of the main menu, of campaign select and of a campaign's popup fits its box and the screen, in
// Vietnamese and in English.

#include <string>
#include <vector>

#include "loc/loc.h"
#include "menu/campaign_select.h"
#include "menu/main_menu.h"
#include "menu_fixture.h"
#include "ui/text_fit.h"

namespace {

class MenuFitTest : public MenuTest {
protected:
    ~MenuFitTest() override { Loc::set_lang("vi"); }
    void expect_fits(Node* screen, const std::string& what) {
        frames(90);
        const std::vector<std::string> out = text_fit::overflowing(screen, Rect2(0, 0, 720, 1280));
        EXPECT_TRUE(out.empty()) << Loc::lang() << ", " << what << ": " << ::testing::PrintToString(out);
    }
};

TEST_F(MenuFitTest, EveryTextOfTheMainMenuAndCampaignSelectFitsInBothLanguages) {
    for (const char* lang : {"vi", "en"}) {
        Loc::set_lang(lang);
        save_run("blood_moon", 1, 4);
        auto menu = std::make_unique<MainMenu>();
        MainMenu* m = menu.get();
        root->add_child(std::move(menu));
        expect_fits(m, "the main menu");
        m->free_later();
        frames(2);

        auto select = std::make_unique<CampaignSelect>();
        CampaignSelect* s = select.get();
        root->add_child(std::move(select));
        expect_fits(s, "campaign select");
        s->_on_card_pressed("blood_moon");
        expect_fits(s, "the campaign's popup");
        s->free_later();
        frames(2);
    }
}

} // namespace
