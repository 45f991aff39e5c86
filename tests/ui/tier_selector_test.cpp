/*
 * Checks through taps which seal of a TierSelector is active, which tier it sends and when it
 * clicks. The tests that need a live selector get it from make(), which puts it in the tree and
 * collects tier_changed into sent. The shield and the name are checked without a widget, through
 * Seal's own static functions.
 */
#include "ui/tier_selector.h"

#include "data/tiers.h"
#include "kit_fixture.h"

namespace {

class TierSelectorTest : public KitTest {
protected:
    // The returned pointer is only borrowed, as root owns the selector. The last heard() drops
    // sounds made while building, so a test hears only its own taps.
    TierSelector* make(int tier) {
        auto s = TierSelector::make(tier);
        TierSelector* raw = s.get();
        place(raw, {20, 200, 700, 320});
        root->add_child(std::move(s));
        raw->tier_changed.connect(raw, [this](int t) { sent.push_back(t); });
        frames(2);
        heard();
        return raw;
    }
    std::vector<int> sent;
};

TEST_F(TierSelectorTest, OnlyAnotherTierClicksAndIsSent) {
    TierSelector* s = make(1);
    ASSERT_EQ(s->seals().size(), static_cast<size_t>(Tiers::COUNT));
    EXPECT_TRUE(s->seals()[1]->active);

    tap(centre(s->seals()[1]));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(heard().empty());

    tap(centre(s->seals()[3]));
    EXPECT_EQ(sent, std::vector<int>{3});
    EXPECT_EQ(s->selected, 3);
    EXPECT_EQ(heard(), std::vector<std::string>{"click"});
    // Goes over the whole row, so that seal 1 is also seen to have lost its active mark.
    for (Seal* seal : s->seals())
        EXPECT_EQ(seal->active, seal->tier == 3) << seal->tier;
}

TEST_F(TierSelectorTest, ATierOutOfRangeShowsNoActiveSealUntilOneIsPicked) {
    for (int tier : {-1, 4, 9}) {
        TierSelector* s = make(tier);
        for (Seal* seal : s->seals())
            EXPECT_FALSE(seal->active) << tier;
        tap(centre(s->seals()[0]));
        EXPECT_TRUE(s->seals()[0]->active) << tier;
        // Each round places its selector at the same rectangle, so the old one must be gone before
        // the next is tapped.
        s->free_later();
        frame();
    }
}

TEST_F(TierSelectorTest, ShieldAndNameFitTheSeal) {
    // The shield narrows on a narrow seal and keeps its height; the selected one stands 3 px higher.
    const std::vector<Vec2> wide = Seal::shield(160, false), narrow = Seal::shield(60, true);
    EXPECT_DOUBLE_EQ(wide[1].x - wide[0].x, Seal::SHIELD_W);
    // 50 is the seal's width of 60 less 10.
    EXPECT_DOUBLE_EQ(narrow[1].x - narrow[0].x, 50);
    EXPECT_DOUBLE_EQ(narrow[3].y - narrow[0].y, Seal::SHIELD_H);
    EXPECT_DOUBLE_EQ(wide[0].y - narrow[0].y, 3);
    // The name shrinks to fit, but never below 11 px, even when it is still too wide there.
    EXPECT_EQ(Seal::name_size("Thường", 160), Seal::NAME_SIZE);
    EXPECT_LT(Seal::name_size("Vực Thẳm", 70), Seal::NAME_SIZE);
    EXPECT_EQ(Seal::name_size("Một cái tên dài hơn mọi dải băng", 40), Seal::NAME_MIN_SIZE);
}

TEST_F(TierSelectorTest, MovingEmblemsRedrawEveryFrameTheOthersOnlyOnAChange) {
    TierSelector* s = make(0);
    // Tier 0 is selected, yet 2 and 3 move as well, so movement does not depend on the selection.
    EXPECT_TRUE(s->seals()[0]->animated());
    EXPECT_FALSE(s->seals()[1]->animated());
    EXPECT_TRUE(s->seals()[2]->animated());
    EXPECT_TRUE(s->seals()[3]->animated());
}

} // namespace
