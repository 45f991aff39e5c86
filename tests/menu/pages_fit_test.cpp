// Every text of the meta-game pages fits its box and the screen, in Vietnamese and in English: heroes, the
// sanctum, each tab of the collection, the challenges and both tabs of the battle pass, with numbers as large as
// a long-played profile shows.

#include <string>
#include <vector>

#include "loc/loc.h"
#include "menu/challenges.h"
#include "menu/collection.h"
#include "menu/heroes_screen.h"
#include "menu/pass_screen.h"
#include "menu/sanctum.h"
#include "page_fixture.h"
#include "services/live_ops.h"
#include "ui/text_fit.h"

namespace {

class PagesFitTest : public PageTest {
protected:
    ~PagesFitTest() override { Loc::set_lang("vi"); }
    void expect_fits(const std::string& what) {
        frames(60);
        const std::vector<std::string> out = text_fit::overflowing(page, Rect2(0, 0, 720, 1280));
        EXPECT_TRUE(out.empty()) << Loc::lang() << ", " << what << ": " << ::testing::PrintToString(out);
    }
};

TEST_F(PagesFitTest, EveryTextOfThePagesFitsInBothLanguages) {
    profile().add_medals(987654);
    LiveOps::add_charms(98765);
    LiveOps::add_xp(1234);
    for (const char* lang : {"vi", "en"}) {
        Loc::set_lang(lang);
        enter<HeroesScreen>();
        expect_fits("heroes");
        enter<Sanctum>();
        expect_fits("the sanctum");
        for (int tab = 0; tab < 4; tab++) {
            run().menu.collection_tab = tab;
            enter<Collection>();
            expect_fits("collection tab " + std::to_string(tab));
        }
        enter<Challenges>();
        expect_fits("the challenges");
        for (int tab = 0; tab < 2; tab++) {
            run().menu.pass_tab = tab;
            enter<PassScreen>();
            expect_fits("battle pass tab " + std::to_string(tab));
        }
    }
}

} // namespace
