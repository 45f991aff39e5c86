// korvelin-shot --scene atlas: a campaign's sprite atlas baked offscreen and written as a PNG.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/core/temp_dir.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* TOOL = "korvelin-shot";
}

TEST(AtlasShot, WritesTheBakedAtlasTransparentOrOverABackdrop) {
    TempDir dir;
    std::string raw = dir.file("cosmic.png"), dark = dir.file("cosmic_dark.png");
    ToolRun r = ToolRun::run(TOOL, {"--scene", "atlas", "--campaign", "cosmic", "--lang", "en", "--out", raw});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> image = Image::load_png(raw);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1024);
    EXPECT_GT(image->height(), 600);
    // Transparent in the gap at the top-left corner, drawn somewhere.
    EXPECT_EQ(image->pixel(2, 2).a, 0);
    // The same campaign again, now with a backdrop given as six hex digits, two per channel, so
    // 203040 is red 20, green 30, blue 40.
    r = ToolRun::run(TOOL, {"--scene", "atlas", "--campaign", "cosmic", "--backdrop", "203040", "--out", dark});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> over = Image::load_png(dark);
    ASSERT_TRUE(over);
    // A backdrop may only change what lies behind the sprites; the sheet keeps the size it was
    // baked at.
    EXPECT_EQ(over->height(), image->height());
    Color corner = over->pixel(2, 2);
    // Channels are read as 0 to 1, so hex 20 is 32 / 255, about 0.125. The tolerance of 0.01
    // allows for a rounding of two steps out of 255.
    EXPECT_NEAR(corner.r, 0x20 / 255.0, 0.01);
    EXPECT_NEAR(corner.b, 0x40 / 255.0, 0.01);
    EXPECT_EQ(corner.a, 1);
}

TEST(AtlasShot, ABiggerScaleBakesABiggerPicture) {
    TempDir dir;
    std::string png = dir.file("blood.png");
    ToolRun r = ToolRun::run(TOOL, {"--scene", "atlas", "--scale", "2", "--out", png});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> image = Image::load_png(png);
    ASSERT_TRUE(image);
    // Twice the 1024 that the test above finds without --scale.
    EXPECT_EQ(image->width(), 2048);
}

TEST(AtlasShot, RefusesWhatItCannotBake) {
    TempDir dir;
    std::string png = dir.file("none.png");
    struct Case {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--scene", "atlas", "--campaign", "no_such_campaign", "--out", png}, 2},
        {{"--scene", "atlas", "--lang", "fr", "--out", png}, 2},
        {{"--scene", "atlas", "--scale", "0", "--out", png}, 2},
        {{"--scene", "atlas", "--backdrop", "12345g", "--out", png}, 2},
    };
    // The value of each row's second option sits at args[3], so it names the failing case. The
    // rows share one output path, and a file left by one row would fail the later ones too.
    for (const Case& c : cases) {
        ToolRun r = ToolRun::run(TOOL, c.args);
        EXPECT_EQ(r.exit_code, c.code) << c.args[3];
        EXPECT_FALSE(fs::exists(png)) << c.args[3];
    }
}
