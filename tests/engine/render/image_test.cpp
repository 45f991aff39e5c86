/*
 * Takes pictures through PNG files and back, feeds the loader files it must refuse, and checks
 * clipping at the picture's edges. The file tests write to fixed names in one temporary directory
 * or read damaged input from the fixtures. A refused file shows as an empty optional, which is why
 * the round trips assert the result before they read pixels.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {
// Makes the directory on each call, which does no harm when it exists. Files are left behind, so a
// later run overwrites them.
std::string temp_path(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "kv_render_test";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
} // namespace

TEST(Image, PngRoundTripKeepsStraightColours) {
    Image img(3, 2);
    img.set_pixel(0, 0, {1, 0, 0, 1});
    img.set_pixel(1, 0, {0, 1, 0, 0.5});
    img.set_pixel(2, 1, {0.2, 0.4, 0.6, 0.8});
    std::string path = temp_path("round_trip.png");
    ASSERT_EQ(img.save_png(path), "");
    std::optional<Image> back = Image::load_png(path);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->premultiplied());
    // Compares whole buffers, so the three pixels never set must survive as well.
    EXPECT_EQ(back->bytes(), img.bytes());
}

TEST(Image, PremultipliedPicturesAreDividedBackWhenSaved) {
    Image img(1, 1);
    img.set_pixel(0, 0, {1, 0.5, 0, 0.5});
    img.premultiply();
    EXPECT_NEAR(img.pixel(0, 0).r, 0.5, 0.01);
    std::string path = temp_path("premul.png");
    ASSERT_EQ(img.save_png(path), "");
    std::optional<Image> back = Image::load_png(path);
    ASSERT_TRUE(back);
    // Premultiplying turned red 1 into 0.5 and green 0.5 into 0.25; saving divides both by alpha
    // 0.5 again. The tolerance covers rounding to bytes.
    EXPECT_NEAR(back->pixel(0, 0).r, 1, 0.01);
    EXPECT_NEAR(back->pixel(0, 0).g, 0.5, 0.01);
    EXPECT_NEAR(back->pixel(0, 0).a, 0.5, 0.01);
}

TEST(Image, UnreadableFilesGiveNothing) {
    // No test may create a file of this name.
    EXPECT_FALSE(Image::load_png(temp_path("does_not_exist.png")));
    EXPECT_FALSE(Image::load_png(std::string(KV_FIXTURES_DIR) + "/render/damaged.png"));
    EXPECT_NE(Image().save_png(temp_path("empty.png")), "");
}

// Only PNG is read from a picture's file: another format under its name (a bitmap the loader would guess its way
// into; a drawing program's file whose header asks for petabytes) gives nothing, as a damaged file does.
TEST(Image, FilesOfOtherFormatsGiveNothing) {
    SDL_Surface* bitmap = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(bitmap);
    std::string bmp = temp_path("bitmap_named.png");
    ASSERT_EQ(SDL_SaveBMP(bitmap, bmp.c_str()), 0);
    SDL_FreeSurface(bitmap);
    EXPECT_FALSE(Image::load_png(bmp));

    std::string xcf = temp_path("xcf_named.png");
    const std::string bytes = "gimp xcf \n\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b\x0b"
                              "\x0b\x0b\x0b\x1b\x0b\x0b\x0b\x0b\x0b>";
    // Binary mode keeps the newline in the header as one byte on every platform.
    std::FILE* f = std::fopen(xcf.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    EXPECT_FALSE(Image::load_png(xcf));
}

TEST(Image, BlitAndRegionClipToThePicture) {
    Image dst(4, 4);
    Image src(3, 3);
    src.fill({1, 1, 1, 1});
    // The source would cover columns 2 to 4 and rows -1 to 1; only columns 2 to 3 and rows 0 to 1
    // lie inside.
    dst.blit(src, 2, -1);
    EXPECT_EQ(dst.pixel(2, 0).a, 1);
    EXPECT_EQ(dst.pixel(3, 1).a, 1);
    EXPECT_EQ(dst.pixel(1, 0).a, 0);
    EXPECT_EQ(dst.pixel(2, 2).a, 0);
    // From column 3 a width of 5 leaves one column, and a height of 5 leaves four rows.
    Image part = dst.region(3, 0, 5, 5);
    EXPECT_EQ(part.width(), 1);
    EXPECT_EQ(part.height(), 4);
    EXPECT_EQ(dst.pixel(-1, 0).a, 0); // outside reads transparent
}
