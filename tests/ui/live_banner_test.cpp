/*
 * Runs banners inside a live tree and reads back their labels, colours and redraw requests. show()
 * hands a banner to the tree and runs one frame, after which the tests work through the raw
 * pointer. Countdowns are checked by moving the clock and then running frames so that the label
 * catches up; drawing is checked through record(), which fills the canvases without a renderer.
 * The language and the keep-commands default are set through static calls, so the tests that
 * change them put them back before they end.
 */
#include "ui/live_banner.h"

#include "engine/core/clock.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "loc/loc.h"
#include "menu/menu_fixture.h"
#include "services/live_ops.h"
#include "ui/ui_theme.h"

namespace {

// The countdown colour expected with under an hour left; with more than a day left it is
// UITheme::WHITE.
constexpr Color SOON{1.0, 0.55, 0.45};

class LiveBannerTest : public MenuTest {
protected:
    // The tree takes ownership, so the returned pointer is good only while the banner stays in it.
    // Fields that the first frame must already see, such as start_day, have to be set before this
    // call.
    LiveBanner* show(std::unique_ptr<LiveBanner> b) {
        b->custom_minimum_size.x = 680;
        LiveBanner* raw = b.get();
        root->add_child(std::move(b));
        frame();
        return raw;
    }
    // Records the drawing of every item that asked for a redraw, as the renderer would.
    static void record(Node& n) {
        if (auto* v = dynamic_cast<Visual*>(&n))
            v->update_canvas(1);
        // Goes on below nodes that are not Visuals too, since drawn items may sit under plain
        // ones.
        for (const auto& child : n.children())
            record(*child);
    }
    static std::string line(LiveBanner* b) { return b->countdown_label()->text; }
    static Color colour(LiveBanner* b) { return b->countdown_label()->get_color("font_color"); }
};

TEST_F(LiveBannerTest, MakeSetsTheFieldsAndShowsNoSubtitle) {
    LiveBanner* b = show(LiveBanner::make("pass", "Mùa 1", "phụ đề", {0.5, 0.85, 1.0}, -1, 150));
    EXPECT_EQ(b->style, "pass");
    EXPECT_EQ(b->custom_minimum_size.y, 150);
    EXPECT_EQ(b->mouse_filter, MouseFilter::Ignore);
    EXPECT_TRUE(b->clip_contents);
    EXPECT_EQ(b->title_label()->text, "Mùa 1");
    EXPECT_EQ(b->title_label()->rect().position, Vec2(22, 14));
    // 0.72 of the width that show() sets, so 489.6 units.
    EXPECT_DOUBLE_EQ(b->title_label()->rect().size.x, 0.72 * 680);
    EXPECT_FALSE(b->subtitle_label()->visible);
    EXPECT_TRUE(b->subtitle_label()->text.empty());
    // No end day: no countdown line at all.
    EXPECT_FALSE(b->countdown_label()->visible);
    EXPECT_FALSE(b->art_mode());
}

TEST_F(LiveBannerTest, CountdownReadsDaysInWhiteThenClockInRedAndStopsAtZero) {
    EXPECT_EQ(LiveBanner::countdown_text(2 * 86400 + 5 * 3600 + 17, false), "⏳ Còn 2 ngày 05 giờ");
    EXPECT_EQ(LiveBanner::countdown_text(3 * 3600 + 4 * 60 + 5, false), "⏳ Còn 03:04:05");
    EXPECT_EQ(LiveBanner::countdown_text(59, true), "⏳ Mở sau 00:00:59");
    EXPECT_EQ(LiveBanner::countdown_text(-5, false), "⏳ Còn 00:00:00");

    // Counting to the end of tomorrow: more than a day left, then the clock form after a day passes.
    LiveBanner* b = show(LiveBanner::make("blood", "Sự kiện", "", {0.9, 0.2, 0.2}, LiveOps::day() + 1));
    // The end day itself still counts: a banner ending on day() + 1 runs until day() + 2 begins,
    // which is why more than 86400 seconds are left.
    const int64_t left = LiveOps::seconds_until_day(LiveOps::day() + 2);
    ASSERT_GT(left, 86400);
    EXPECT_EQ(line(b), LiveBanner::countdown_text(left, false));
    EXPECT_EQ(colour(b), UITheme::WHITE);
    EXPECT_EQ(b->countdown_label()->rect().position, Vec2(24, 168 - 38));

    // Leaves 3600 seconds, and the frames after it use up a little more, so the line reads 00:59
    // and the seconds are not compared.
    Clock::advance_msec((left - 3600) * 1000);
    frames(61);
    EXPECT_EQ(line(b).rfind("⏳ Còn 00:59:", 0), 0u) << line(b);
    EXPECT_EQ(colour(b), SOON);
    Clock::advance_msec(2 * 3600 * 1000);
    frames(61);
    EXPECT_EQ(line(b), "⏳ Còn 00:00:00");
}

TEST_F(LiveBannerTest, AnOpeningBannerCountsToItsFirstDayThenToItsEnd) {
    auto made = LiveBanner::make("winter", "Lễ hội", "", {0.5, 0.8, 1.0}, LiveOps::day() + 3, 176);
    made->start_day = LiveOps::day() + 1;
    LiveBanner* b = show(std::move(made));
    const int64_t to_open = LiveOps::seconds_until_day(LiveOps::day() + 1);
    EXPECT_EQ(line(b), LiveBanner::countdown_text(to_open, true));
    // One second into the opening day, the count turns to the end of day + 3. That is just under
    // three days away, so the days form is expected.
    Clock::advance_msec((to_open + 1) * 1000);
    frames(61);
    EXPECT_EQ(line(b).rfind("⏳ Còn ", 0), 0u) << line(b);
    EXPECT_NE(line(b).find("ngày"), std::string::npos);
}

TEST_F(LiveBannerTest, EnglishTranslatesTheLeadAndTheFormat) {
    Loc::set_lang("en");
    EXPECT_NE(LiveBanner::countdown_text(2 * 86400, false), "⏳ Còn 2 ngày 00 giờ");
    EXPECT_EQ(LiveBanner::countdown_text(2 * 86400, false).rfind("⏳ ", 0), 0u);
    Loc::set_lang("vi");
}

TEST_F(LiveBannerTest, EveryStyleDrawsAndTheWheelRedrawsOnlyForANewCount) {
    Canvas::set_keep_commands_default(true);
    for (std::string_view style : LiveBanner::STYLES) {
        LiveBanner* b = show(LiveBanner::make(std::string(style), "T", "", {0.9, 0.2, 0.2}));
        frames(3);
        record(*b);
        EXPECT_FALSE(b->canvas().empty()) << style;
        EXPECT_FALSE(b->art_mode()) << style;
        EXPECT_GT(b->time(), 0) << style;
        // free_later only queues the banner; the frame after it lets the tree drop it before the
        // next style is shown.
        b->free_later();
        frame();
    }
    Canvas::set_keep_commands_default(false);

    // The wheel draws again only for a new ticket count; the drawn scenes on every second frame.
    LiveBanner* wheel = show(LiveBanner::make("wheel", "Vòng Quay", "", {1.0, 0.7, 0.3}));
    LiveBanner* pass = show(LiveBanner::make("pass", "Mùa", "", {1.0, 0.7, 0.3}));
    EXPECT_TRUE(wheel->is_static_style());
    EXPECT_FALSE(pass->is_static_style());
    // Uses up the redraws requested so far, so that the loop counts new ones only. Inside the loop
    // needs_redraw() is read straight after update(), before record() draws and clears the
    // request; eight updates give the pass banner four redraws.
    record(*root);
    int wheel_redraws = 0, pass_redraws = 0;
    for (int i = 0; i < 8; ++i) {
        wheel->update(1.0 / 60);
        pass->update(1.0 / 60);
        wheel_redraws += wheel->needs_redraw();
        pass_redraws += pass->needs_redraw();
        frame(0);
        record(*root);
    }
    EXPECT_EQ(wheel_redraws, 0);
    EXPECT_EQ(pass_redraws, 4);
    wheel->set_ticket_count(3);
    EXPECT_TRUE(wheel->needs_redraw());
    EXPECT_EQ(wheel->ticket_count(), 3);
}

} // namespace
