/*
 * Checks that an id finds its own row or null, and that the list holds no id twice.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/achievements.h"

TEST(Achievements, FindGivesTheRowOrNothing) {
    const Achievement* a = Achievements::find("kills_500");
    ASSERT_NE(a, nullptr);
    // The number in an id need not be its target.
    EXPECT_EQ(a->target, 800);
    EXPECT_EQ(a->medals, 2);
    EXPECT_EQ(a->metric, "kills");
    EXPECT_EQ(Achievements::find("kills_800"), nullptr);
}

TEST(Achievements, IdsAreUnique) {
    std::set<std::string_view> ids;
    for (const Achievement& a : Achievements::LIST) {
        EXPECT_TRUE(ids.insert(a.id).second) << a.id;
    }
}
