/*
 * Checks the event banner's countdown, its colours, and the drawing and title it picks for a
 * campaign. show() adds one banner to the root, and the tests then move the game clock and run
 * frames so that the label ticks.
 */
#include "menu/event_banner.h"

#include "data/item_db.h"
#include "engine/core/clock.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "menu_fixture.h"
#include "ui/ui_theme.h"

namespace {

class EventBannerTest : public MenuTest {
protected:
    // The root owns the banner and `banner` only points to it. A test that shows several frees
    // each one before the next.
    EventBanner* show(const std::string& cid) {
        std::unique_ptr<EventBanner> b = EventBanner::make(cid);
        b->custom_minimum_size.x = 680;
        banner = b.get();
        root->add_child(std::move(b));
        frame();
        return banner;
    }
    std::string countdown() { return banner->countdown_label()->text; }
    Color countdown_colour() { return banner->countdown_label()->get_color("font_color"); }

    EventBanner* banner = nullptr;
};

TEST_F(EventBannerTest, TheCountdownTicksEverySecondAndTurnsRedInTheLastDay) {
    show("hw_pumpkin");
    const int64_t left = ItemDB::event_seconds_left("hw_pumpkin");
    // More than two days must be left, so that the first reading is not yet in the red last day.
    ASSERT_GT(left, 86400 * 2);
    EXPECT_EQ(countdown(), ItemDB::format_countdown(left));
    EXPECT_EQ(countdown_colour(), UITheme::WHITE);

    // Into the last day: the next tick shows the shorter form, in red.
    Clock::advance_msec((left - 3600) * 1000);
    // One frame more than a second's worth at sixty a second, so the once-a-second tick has surely
    // come.
    frames(61);
    // Searching backwards from position 0 can match only at the start, so this means "begins
    // with".
    EXPECT_EQ(countdown().rfind("Còn ", 0), 0u);
    EXPECT_EQ(countdown().find("ngày"), std::string::npos);
    EXPECT_EQ(countdown_colour(), Color(1.0, 0.45, 0.4));

    // Past the end the drawing goes on under the ended notice.
    Clock::advance_msec(7200 * 1000);
    const double before = banner->clock();
    frames(61);
    EXPECT_EQ(countdown(), "Sự kiện đã kết thúc");
    EXPECT_EQ(countdown_colour(), Color(0.7, 0.65, 0.75));
    // The banner's own clock must go on running after the end, or the drawing would freeze.
    EXPECT_GT(banner->clock(), before);
}

TEST_F(EventBannerTest, ACampaignWithoutAnEventReadsAsEnded) {
    show("blood_moon");
    EXPECT_EQ(countdown(), "Sự kiện đã kết thúc");
}

TEST_F(EventBannerTest, OnlySakuraHasItsOwnDrawingAndATranslatedTitle) {
    struct Case {
        const char* cid;
        const char* lang;
        bool sakura;
        const char* title;
    };
    const Case cases[] = {
        {"sk_sakura", "vi", true, "HOA ANH ĐÀO"},
        {"sk_sakura", "en", true, "SAKURA"},
        {"hw_witch", "en", false, "HALLOWEEN"},
        {"blood_moon", "vi", false, "HALLOWEEN"},
    };
    for (const Case& c : cases) {
        Loc::set_lang(c.lang);
        show(c.cid);
        EXPECT_EQ(banner->is_sakura(), c.sakura) << c.cid;
        EXPECT_EQ(banner->title_label()->text, c.title) << c.cid << " " << c.lang;
        banner->free_later();
        frame();
    }
    Loc::set_lang("vi");
}

} // namespace
