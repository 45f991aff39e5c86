#include "ui/fortune_wheel.h"

#include <cmath>
#include <numbers>

#include "engine/ui/label.h"
#include "kit_find.h"
#include "kit_fixture.h"
#include "services/live_ops.h"

namespace {

constexpr double TAU = 2 * std::numbers::pi;

class FortuneWheelTest : public KitTest {
protected:
    FortuneWheel* make() {
        FortuneWheel* w = root->add<FortuneWheel>();
        place(w, {0, 0, FortuneWheel::SIZE, FortuneWheel::SIZE});
        frames(2);
        return w;
    }
};

TEST(FortuneWheel, ASpinStopsInsideItsSegmentBetweenFourAndSixTurnsAhead) {
    const double seg = FortuneWheel::seg_angle();
    // From rest to segment 7 with the stop at its middle: five turns and half a segment.
    EXPECT_NEAR(FortuneWheel::spin_end(0, 7, 0), 5 * TAU + TAU - 7.5 * seg, 1e-9);
    EXPECT_NEAR(FortuneWheel::spin_end(0, 7, 0), 5 * TAU + 0.5 * seg, 1e-9);
    for (double from : {0.0, 1.0, 7.3, 40.0, -3.0})
        for (int i = 0; i < FortuneWheel::segments(); i++)
            for (double u : {-0.3, 0.0, 0.29, 0.9}) {
                const double end = FortuneWheel::spin_end(from, i, u);
                EXPECT_GT(end - from, 4 * TAU) << from << " " << i << " " << u;
                EXPECT_LT(end - from, 6 * TAU) << from << " " << i << " " << u;
                // The pointer ends over the segment asked for, within 30 % of a segment from its middle.
                EXPECT_EQ(FortuneWheel::segment_at(end), i) << from << " " << i << " " << u;
            }
}

TEST_F(FortuneWheelTest, ASpinLastsItsTimeClicksAtEachBoundaryAndCallsBackOnce) {
    FortuneWheel* w = make();
    int done = 0;
    w->spin_to_at(7, 0, [&done] { done++; });
    std::vector<int64_t> per_second;
    int64_t last = 0;
    int frames_run = 0;
    while (w->spinning() && frames_run < 600) {
        frame();
        frames_run++;
        if (frames_run % 60 == 0) {
            per_second.push_back(w->clicks() - last);
            last = w->clicks();
        }
    }
    // 3.6 s at 60 frames a second, whatever the distance.
    EXPECT_NEAR(frames_run, 216, 1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(w->angle, 5 * TAU + 0.5 * FortuneWheel::seg_angle(), 1e-9);
    EXPECT_EQ(FortuneWheel::segment_at(w->angle), 7);
    // One click per boundary passed (five turns of eight segments), densest at the start.
    EXPECT_EQ(w->clicks(), 5 * 8);
    ASSERT_GE(per_second.size(), 3u);
    EXPECT_GT(per_second[0], per_second[1]);
    EXPECT_GT(per_second[1], per_second[2]);
    frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(FortuneWheelTest, ASpinStartedAgainDropsTheEarlierCallback) {
    FortuneWheel* w = make();
    int first = 0, second = 0;
    w->spin_to(2, [&first] { first++; });
    frames(60);
    const double mid = w->angle;
    ASSERT_GT(mid, 0);
    w->spin_to(4, [&second] { second++; });
    EXPECT_GT(w->target_angle() - mid, 4 * TAU);
    frames(240);
    EXPECT_FALSE(w->spinning());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(FortuneWheel::segment_at(w->angle), 4);
}

TEST_F(FortuneWheelTest, PrizeLabelsFollowTheSegmentsAndBulbsBlinkFasterWhileSpinning) {
    FortuneWheel* w = make();
    std::vector<std::string> amounts;
    for (Label* l : all_of<Label>(w))
        amounts.push_back(l->text);
    ASSERT_EQ(amounts.size(), LiveOps::WHEEL.size());
    EXPECT_EQ(amounts.front(), "×20");
    EXPECT_EQ(amounts.back(), "×30");
    // Segment 0's amount sits right of the top, at 0.62 of the half side from the centre.
    Label* first = all_of<Label>(w).front();
    const double a = FortuneWheel::seg_angle() / 2 - std::numbers::pi / 2;
    const Vec2 p = Vec2(230, 230) + Vec2(std::cos(a), std::sin(a)) * (0.62 * 230);
    EXPECT_NEAR(first->position.x, p.x - 40, 1e-6);
    EXPECT_NEAR(first->position.y, p.y + 14, 1e-6);
    EXPECT_EQ(first->mouse_filter, MouseFilter::Ignore);

    // Neighbours alternate; idle they swap twice a second, spinning eight times.
    EXPECT_NE(FortuneWheel::bulb_lit(0, 0.1, false), FortuneWheel::bulb_lit(1, 0.1, false));
    EXPECT_EQ(FortuneWheel::bulb_lit(0, 0.1, false), FortuneWheel::bulb_lit(0, 0.4, false));
    EXPECT_NE(FortuneWheel::bulb_lit(0, 0.1, false), FortuneWheel::bulb_lit(0, 0.6, false));
    EXPECT_NE(FortuneWheel::bulb_lit(0, 0.1, true), FortuneWheel::bulb_lit(0, 0.2, true));
}

} // namespace
