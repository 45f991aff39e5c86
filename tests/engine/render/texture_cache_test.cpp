/*
 * Checks that the texture cache hands out one shared premultiplied texture per path and keeps
 * failed loads as well as good ones. Real PNG files are written to a temporary directory for it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {
std::string temp_path(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "kv_texture_cache_test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
} // namespace

TEST(TextureCache, LoadsPremultipliedOncePerPathAndRemembersMisses) {
    Image img(2, 1);
    img.set_pixel(0, 0, {1, 1, 1, 0.5});
    std::string path = temp_path("cached.png");
    ASSERT_EQ(img.save_png(path), "");
    // The cache is static and outlives a single test, so entries from elsewhere are dropped first.
    TextureCache::clear();
    auto a = TextureCache::load(path);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(TextureCache::load(path), a);
    EXPECT_TRUE(a->image().premultiplied());
    // Premultiplying turns red 1 at alpha 0.5 into 0.5.
    EXPECT_NEAR(a->image().pixel(0, 0).r, 0.5, 0.01);

    std::string later = temp_path("appears_later.png");
    // A file left by an earlier run would turn the expected miss into a hit.
    std::filesystem::remove(later);
    EXPECT_EQ(TextureCache::load(later), nullptr);
    ASSERT_EQ(img.save_png(later), "");
    EXPECT_EQ(TextureCache::load(later), nullptr); // the miss stands for the program's life
    EXPECT_TRUE(TextureCache::is_cached(later));
    EXPECT_EQ(TextureCache::load_content("../escape.png"), nullptr);
    TextureCache::clear();
}
