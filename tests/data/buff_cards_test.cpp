/*
 * Draws card offers from many fixed seeds and checks them against the card table, then reads
 * single cards by id under the fixture's Vietnamese texts.
 */
#include <gtest/gtest.h>

#include <set>

#include "content_fixture.h"
#include "data/buff_cards.h"
#include "engine/core/hash.h"

using BuffCardsTest = ContentTest;

TEST_F(BuffCardsTest, OfferIsThreeDifferentTableCardsFixedBySeed) {
    for (int k = 0; k < 300; ++k) {
        uint64_t seed = string_hash("blood_moon_" + std::to_string(k) + "_0");
        auto offer = BuffCards::offer(seed);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(BuffCards::offer(seed), offer);
        // The set drops repeats, so a size of 3 proves the cards differ.
        std::set<std::string> distinct(offer.begin(), offer.end());
        EXPECT_EQ(distinct.size(), 3u);
        for (const std::string& id : offer) {
            EXPECT_NE(BuffCards::find(id), nullptr) << id;
        }
    }
}

TEST_F(BuffCardsTest, EveryCardCanBeOffered) {
    std::set<std::string> seen;
    // Offers depend on the seed alone, so these 200 seeds give the same result on each run.
    for (uint64_t seed = 0; seed < 200; ++seed) {
        for (const std::string& id : BuffCards::offer(seed)) {
            seen.insert(id);
        }
    }
    EXPECT_EQ(seen.size(), BuffCards::LIST.size());
}

TEST_F(BuffCardsTest, TableLookups) {
    EXPECT_EQ(BuffCards::name_of("sharp"), "Lưỡi Mài Sắc");
    EXPECT_EQ(BuffCards::icon_of("eagle"), "tech_attack_rate");
    EXPECT_TRUE(BuffCards::rare("slayer"));
    EXPECT_FALSE(BuffCards::rare("cache"));
    // An unknown id yields an empty name and counts as not rare.
    EXPECT_EQ(BuffCards::name_of("nope"), "");
    EXPECT_FALSE(BuffCards::rare("nope"));
    // Names follow the current language; the fixture resets it after the test.
    Loc::set_lang("en");
    EXPECT_EQ(BuffCards::name_of("sharp"), "Sharpened Blades");
}
