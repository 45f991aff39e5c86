/*
 * Checks the tier texts in full, their partly translated English form, and what the accessors
 * return for tier indexes outside the table.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "data/tiers.h"

using TiersTest = ContentTest;

TEST_F(TiersTest, DescribeEveryTier) {
    const char* want[] = {
        "Độ khó gốc của chiến dịch.",
        "Quái trâu ×1.8, đông +35%, nhanh +10%, trùm trâu ×1.1, Giáp Ảo 8%, chiêu nhanh +8% · Huân Chương ×2",
        "Quái trâu ×2.6, đông +55%, nhanh +18%, vàng đầu −15%, trùm trâu ×1.3, Giáp Ảo 22%, chiêu nhanh +22% · "
        "Huân Chương ×3",
        "Quái trâu ×3.6, đông +75%, nhanh +23%, vàng đầu −30%, trùm trâu ×1.8, Giáp Ảo 35%, chiêu nhanh +52%, bớt "
        "1 Hy Vọng · Huân Chương ×4",
    };
    // The array is indexed by tier, so it needs an entry for each index below Tiers::COUNT.
    for (int t = 0; t < Tiers::COUNT; ++t) {
        EXPECT_EQ(Tiers::describe(t), want[t]) << t;
    }
}

// A part without a translation stays as it is: only the first and last parts turn English here.
TEST_F(TiersTest, EnglishDescribeTranslatesPartByPart) {
    Loc::set_lang("en");
    EXPECT_EQ(Tiers::describe(1),
              "Enemies ×1.8 HP, đông +35%, nhanh +10%, trùm trâu ×1.1, Giáp Ảo 8%, chiêu nhanh +8% · Medals ×2");
    EXPECT_EQ(Tiers::name_of(1), "Nightmare");
}

// An index below 0 reads tier 0 and one above 3 reads tier 3, so hope_delta(4) gives the last
// tier's −1.
TEST_F(TiersTest, EveryAccessorClampsTheTier) {
    EXPECT_EQ(Tiers::name_of(-1), "Thường");
    EXPECT_EQ(Tiers::name_of(7), "Tận Thế");
    EXPECT_EQ(Tiers::hp_mult(9), 3.6);
    EXPECT_EQ(Tiers::hope_delta(4), -1);
    EXPECT_EQ(Tiers::medal_mult(-5), 1);
    EXPECT_EQ(Tiers::boss_cd_mult(100), 0.66);
    EXPECT_EQ(Tiers::describe(-2), Tiers::describe(0));
    EXPECT_EQ(Tiers::color(2), (Color{0.65, 0.35, 1.0, 1.0}));
}
