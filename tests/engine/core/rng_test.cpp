#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "engine/core/hash.h"
#include "engine/core/rng.h"

// The expected values below were computed once by an independent implementation of FNV-1a and PCG32 with the
// same seeding and bounded draw. They pin the shared daily and weekly content: if one changes, every player's
// daily challenge and weekly tower changes with it.

TEST(StringHash, MatchesFnv1a64Golden) {
    struct Case {
        const char* text;
        uint64_t hash;
    };
    const Case cases[] = {
        {"", 0xcbf29ce484222325ull},
        {"a", 0xaf63dc4c8601ec8cull},
        {"tower2962", 0xf80c2c453f6db54full},
        {"daily20240229", 0x107631a98c1a7f61ull},
        {"daily-src20240229", 0x3624085f61388386ull},
        {"Tháp Vô Tận", 0x6672b0416129a896ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(string_hash(c.text), c.hash) << c.text;
}

TEST(Rng, RawDrawsMatchGoldenForSeeds) {
    struct Case {
        uint64_t seed;
        uint32_t draws[5];
    };
    const Case cases[] = {
        {0, {0xe823a24e, 0x7a7ecbd9, 0x89fd6c06, 0xae646aa8, 0xcd3cf945}},
        {42, {0xc2f57bd6, 0x6b07c4a9, 0x72b7b29b, 0x44215383, 0xf5af5ead}},
        {string_hash("tower2962"), {0x13e5cabd, 0xe9d20034, 0x6d448316, 0xc80088ea, 0x8aa0494f}},
    };
    for (const Case& c : cases) {
        Rng r(c.seed);
        for (uint32_t expected : c.draws)
            EXPECT_EQ(r.next_u32(), expected) << "seed " << c.seed;
    }
}

TEST(Rng, ReseedingRestartsTheSequence) {
    Rng r(42);
    uint32_t first = r.next_u32();
    r.next_u32();
    r.seed(42);
    EXPECT_EQ(r.next_u32(), first);
}

TEST(Rng, RandiRangeMatchesGoldenAcrossSpans) {
    struct Case {
        int64_t a, b;
        std::vector<int64_t> expected;
    };
    const int64_t MIN = std::numeric_limits<int64_t>::min();
    const int64_t MAX = std::numeric_limits<int64_t>::max();
    const Case cases[] = {
        {0, 11, {2, 5, 3, 3, 9, 10, 0, 11, 8, 9}},
        {-5, 5, {2, -3, -3, 0, 5, 5, 0, -3, 0, 3}},
        {5, -5, {2, -3, -3, 0, 5, 5, 0, -3, 0, 3}}, // bounds swapped
        {0, 4294967295ll, {3270867926ll, 1795671209ll, 1924641435ll}},
        {0, 1ll << 40, {920905895726ll, 666855447505ll, 744770569940ll}},
        // Spans of 2^31 + 1 and 2^63 + 1 reject almost half of the raw draws, so these pin the rejection step.
        {0, 1ll << 31, {1123384277, 1974427308, 1271345451, 1441777622, 2131966644, 898244056}},
        {-(1ll << 62),
         1ll << 62,
         {213212718218855592ll, 3868414703814227505ll, 848701123420211158ll, -753757168054951808ll}},
        {MIN, MAX, {4824898736646243497ll, -957100015860231293ll, 8480100722241615410ll}},
    };
    for (const Case& c : cases) {
        Rng r(42);
        std::vector<int64_t> got;
        for (size_t i = 0; i < c.expected.size(); ++i)
            got.push_back(r.randi_range(c.a, c.b));
        EXPECT_EQ(got, c.expected) << c.a << ".." << c.b;
    }
}

TEST(Rng, RandiRangeOfOneValueIsThatValue) {
    Rng r(1);
    EXPECT_EQ(r.randi_range(7, 7), 7);
    EXPECT_EQ(r.randi_range(std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()),
              std::numeric_limits<int64_t>::max());
}

TEST(Rng, RandiRangeIsEvenOverASmallSpan) {
    // 3 does not divide 2^32, so a plain modulo would be biased (slightly); the count check catches gross faults
    // such as a skipped end point or an off-by-one span.
    Rng r(123);
    std::map<int64_t, int> counts;
    const int N = 30000;
    for (int i = 0; i < N; ++i)
        counts[r.randi_range(1, 3)]++;
    ASSERT_EQ(counts.size(), 3u);
    for (auto [v, n] : counts) {
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
        EXPECT_NEAR(n, N / 3, 500) << v;
    }
}

TEST(Rng, RandfMatchesGoldenAndStaysBelowOne) {
    Rng r(42);
    EXPECT_DOUBLE_EQ(r.randf(), 0.7615582846147211);
    EXPECT_DOUBLE_EQ(r.randf(), 0.4481155041759213);
    EXPECT_DOUBLE_EQ(r.randf(), 0.9597071812975126);
    for (int i = 0; i < 10000; ++i) {
        double u = r.randf();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
}

TEST(Rng, RandfRangeIsAPlusSpanTimesU) {
    Rng a(9), b(9);
    double u = a.randf();
    EXPECT_EQ(b.randf_range(10, -2), 10 + (-2 - 10) * u);
}

TEST(Rng, ShuffleAndPickFollowGoldenDraws) {
    Rng r(7);
    std::vector<int> v = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.shuffle(v);
    EXPECT_EQ(v, (std::vector<int>{9, 3, 6, 8, 5, 4, 1, 2, 0, 7}));

    std::vector<int> empty;
    Rng p(7);
    EXPECT_EQ(p.pick(empty), 0);
    EXPECT_EQ(p.pick(v), v[static_cast<size_t>(Rng(7).randi_range(0, 9))]);
}

TEST(Rng, DailyDrawsOfADateAreFixed) {
    // The two modifier rows of 2024-02-29: from the rows 0..6, twice remove the entry at a draw 0..count-1.
    Rng mods(string_hash("daily20240229"));
    std::vector<int> rows = {0, 1, 2, 3, 4, 5, 6};
    std::vector<int> picked;
    for (int k = 0; k < 2; ++k) {
        auto i = static_cast<size_t>(mods.randi_range(0, static_cast<int64_t>(rows.size()) - 1));
        picked.push_back(rows[i]);
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(picked, (std::vector<int>{3, 5}));

    Rng src(string_hash("daily-src20240229"));
    EXPECT_EQ(src.randi_range(0, 11), 5);
}

TEST(Rng, GlobalGeneratorIsReseedableByTests) {
    Rng::global().seed(42);
    EXPECT_EQ(Rng::global().next_u32(), 0xc2f57bd6u);
}

TEST(Rng, ThePresentationStreamDrawsApartFromTheRules) {
    Rng::global().seed(42);
    Rng::presentation().seed(42);
    for (int i = 0; i < 10; ++i) {
        Rng::presentation().next_u32();
    }
    EXPECT_EQ(Rng::global().next_u32(), 0xc2f57bd6u);
    EXPECT_NE(&Rng::global(), &Rng::presentation());
}
