/*
 * Checks the banner's timing, layout and sparks by building it with make, handing it to the tree
 * and stepping frames. The star count steers both the height and the chimes: a negative count
 * means no row at all, while zero keeps a row of unearned slots. The mood decides which way the
 * sparks move.
 */
#include "ui/result_banner.h"

#include "engine/ui/label.h"
#include "kit_fixture.h"
#include "ui/ui_theme.h"

namespace {

class ResultBannerTest : public KitTest {
protected:
    ResultBanner* show(ResultBanner::Mood mood, int stars, std::string subtitle = "Đêm 3") {
        auto b = ResultBanner::make(mood, "BÌNH MINH ĐÃ ĐẾN", std::move(subtitle), UITheme::GOOD, stars);
        ResultBanner* raw = b.get();
        // The raw pointer is taken before the move gives the banner to root, which owns it from
        // then on.
        place(raw, {62, 100, 62 + ResultBanner::WIDTH, 400});
        root->add_child(std::move(b));
        return raw;
    }
    // When "upgrade" started, in seconds since the banner came, over two seconds of 10 ms frames.
    std::vector<double> chimes() {
        // Frames with a sound are recorded, not single sounds: two in one frame would give one
        // entry. This needs heard() to report a sound on one frame only.
        std::vector<double> at;
        for (int i = 1; i <= 200; i++) {
            frame(0.01);
            if (!heard().empty())
                at.push_back(i * 0.01);
        }
        return at;
    }
};

TEST_F(ResultBannerTest, EachEarnedStarChimesAsItsPopEnds) {
    struct Case {
        int stars;
        std::vector<double> expected;
    };
    // Chimes are 0.32 s apart: 0.67, 0.99, 1.31. Five stars give the same three times, as the row
    // holds no more than three.
    const Case cases[] = {{3, {0.67, 0.99, 1.31}}, {5, {0.67, 0.99, 1.31}}, {1, {0.67}}, {0, {}}, {-1, {}}};
    for (const Case& c : cases) {
        ResultBanner* b = show(ResultBanner::DAWN, c.stars);
        const std::vector<double> at = chimes();
        ASSERT_EQ(at.size(), c.expected.size()) << c.stars;
        for (size_t i = 0; i < at.size(); i++)
            EXPECT_NEAR(at[i], c.expected[i], 0.011) << c.stars << " star " << i;
        // Unearned slots pop too, silently; without a row nothing pops.
        for (double pop : b->pops())
            EXPECT_NEAR(pop, c.stars >= 0 ? 1.0 : 0.0, 1e-9) << c.stars;
        // The extra frame lets the queued free happen, so this banner cannot sound during the next
        // case.
        b->free_later();
        frame();
    }
}

TEST_F(ResultBannerTest, HeightFollowsTheStarRowAndTheSubtitleIsOneClippedLine) {
    // Without a star argument there is no row and the height is 236; a row adds 64, even with zero
    // stars earned.
    EXPECT_EQ(ResultBanner::make(ResultBanner::DEFEAT, "A", "B", UITheme::ACCENT)->custom_minimum_size.y, 236);
    EXPECT_EQ(ResultBanner::make(ResultBanner::DAWN, "A", "B", UITheme::GOOD, 0)->custom_minimum_size.y, 300);
    EXPECT_EQ(ResultBanner::make(ResultBanner::DAWN, "A", "", UITheme::GOOD)->subtitle_label(), nullptr);
    ResultBanner* b = show(ResultBanner::GAME_OVER, -1, std::string(200, 'x'));
    frame();
    Label* sub = b->subtitle_label();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->clip_text);
    EXPECT_EQ(sub->autowrap, AutowrapMode::Off);
    EXPECT_DOUBLE_EQ(sub->position.y, 202);
    EXPECT_DOUBLE_EQ(sub->size().x, ResultBanner::WIDTH);
    EXPECT_EQ(b->mouse_filter, MouseFilter::Ignore);
}

TEST_F(ResultBannerTest, SparksRiseForTheHappyMoodsAndFallForTheOthers) {
    for (ResultBanner::Mood mood :
         {ResultBanner::DAWN, ResultBanner::VICTORY, ResultBanner::DEFEAT, ResultBanner::GAME_OVER}) {
        ResultBanner* b = show(mood, -1);
        // Six seconds of frames give the sparks time to gather, so the cap is tested too.
        for (int i = 0; i < 300; i++)
            frame(0.02);
        ASSERT_FALSE(b->sparks().empty()) << mood;
        EXPECT_LE(b->sparks().size(), static_cast<size_t>(ResultBanner::MAX_SPARKS));
        const bool happy = mood == ResultBanner::DAWN || mood == ResultBanner::VICTORY;
        // The y axis points down, so a negative velocity is a rising spark.
        for (const ResultBanner::Spark& s : b->sparks())
            EXPECT_EQ(s.velocity.y < 0, happy) << mood;
        b->free_later();
        frame();
    }
}

TEST_F(ResultBannerTest, StarsAreTenPointsFirstStraightUp) {
    // Tips and notches alternate: point 0 lies at the full radius of 10, point 1 at 0.45 of it,
    // 4.5.
    const std::vector<Vec2> pts = ResultBanner::star_points({0, 0}, 10);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0].x, 0, 1e-9);
    EXPECT_NEAR(pts[0].y, -10, 1e-9);
    EXPECT_NEAR(pts[1].length(), 4.5, 1e-9);
}

} // namespace
