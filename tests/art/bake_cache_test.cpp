// The shared scene pictures: only the last few keys used are kept, a use makes a key the newest, and nothing is
// kept for a bake that gave no picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "art/bake_cache.h"
#include "atlas_fixture.h"
#include "engine/render/texture.h"

namespace {

std::shared_ptr<Texture> picture() {
    return Texture::blank(2, 2);
}

} // namespace

TEST(BakeCache, KeepsTheLastFourKeysUsed) {
    BakeCache cache(AtlasBaker::none());
    EXPECT_EQ(cache.capacity(), BakeCache::CAPACITY);
    EXPECT_EQ(BakeCache::get(), &cache);
    for (const char* key : {"a", "b", "c", "d"})
        cache.store(key, picture());
    // Using "a" makes it the newest: the next key pushes out "b", the oldest.
    std::shared_ptr<Texture> a = cache.find("a");
    ASSERT_TRUE(a);
    cache.store("e", picture());
    EXPECT_EQ(cache.size(), 4u);
    EXPECT_EQ(cache.find("a"), a);
    EXPECT_FALSE(cache.contains("b"));
    for (const char* key : {"c", "d", "e"})
        EXPECT_TRUE(cache.contains(key)) << key;

    // A picture still in use outlives its place in the cache.
    for (const char* key : {"f", "g", "h", "i"})
        cache.store(key, picture());
    EXPECT_FALSE(cache.contains("a"));
    EXPECT_EQ(a->width(), 2);
}

TEST(BakeCache, StoringAgainReplacesAndNothingIsKeptForNoPicture) {
    BakeCache cache(AtlasBaker::none(), 2);
    std::shared_ptr<Texture> first = picture(), second = picture();
    cache.store("k", first);
    cache.store("k", second);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find("k"), second);
    cache.store("none", nullptr);
    EXPECT_FALSE(cache.contains("none"));
    EXPECT_EQ(cache.find("missing"), nullptr);
}

TEST(BakeCache, BakesThroughItsBakingAndIsGoneWithIt) {
    auto fake = std::make_shared<FakeBaker>();
    fake->scale = 2;
    {
        BakeCache cache(fake);
        EXPECT_TRUE(cache.can_bake());
        EXPECT_EQ(cache.render_scale(), 2);
        std::shared_ptr<Texture> got;
        cache.bake(std::make_unique<Node>(), Rect2(0, 0, 10, 20), 2, [&](std::shared_ptr<Texture> t) { got = t; });
        ASSERT_EQ(fake->requests.size(), 1u);
        fake->finish();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->height(), 40);
    }
    EXPECT_EQ(BakeCache::get(), nullptr);
}
