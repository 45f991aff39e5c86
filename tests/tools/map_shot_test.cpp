// korvelin-shot --scene map and --scene decor: a map as the battle shows it, and a theme's decor gallery.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* TOOL = "korvelin-shot";

// The mean of a rectangle's red, green and blue, 0..1.
double brightness(const Image& image, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            Color c = image.pixel(x, y);
            sum += (c.r + c.g + c.b) / 3;
        }
    // The divisor equals the number of pixels visited, so the rectangle must not be empty and must
    // lie inside the image; a 60 by 6 strip averages 360 pixels.
    return sum / (w * h);
}
} // namespace

TEST(MapShot, DrawsAMapAtTheSizeAskedWithWallsAndARangePreview) {
    TempDir dir;
    std::string png = dir.file("hive.png");
    // At 360 wide, a 720 by 1280 stage is 640 tall, which leaves 160 of the 800 rows spare. The
    // brightness checks below depend on this taller shape.
    ToolRun r = ToolRun::run(TOOL, {"--scene", "map", "--map", "map_hive", "--size", "360x800", "--routes", "1",
                                    "--walls", "--wall-style", "spike", "--preview-slot", "2", "--out", png});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> image = Image::load_png(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 360);
    EXPECT_EQ(image->height(), 800);
    // The ground covers the spare height above and below the stage too, and the middle is lit.
    EXPECT_GT(brightness(*image, 150, 2, 60, 6), 0.03);
    // Rows 780 to 785 lie in the spare band near the bottom edge, where the limit is lower than at
    // the top; a band left black would average 0 and fail.
    EXPECT_GT(brightness(*image, 150, 780, 60, 6), 0.01);
    EXPECT_GT(brightness(*image, 100, 300, 160, 200), 0.06);
}

TEST(MapShot, DrawsEveryThemesDecorGallery) {
    TempDir dir;
    // Unlike an unknown map, an unknown theme is not refused: the last name must still exit with 0
    // and give a readable picture.
    for (const char* theme : {"sakura", "neon", "no_such_theme"}) {
        std::string png = dir.file(std::string(theme) + ".png");
        ToolRun r = ToolRun::run(TOOL, {"--scene", "decor", "--theme", theme, "--out", png});
        ASSERT_EQ(r.exit_code, 0) << theme;
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image) << theme;
        EXPECT_EQ(image->width(), 720);
    }
}

TEST(MapShot, RefusesAnUnknownMapOrBadOptions) {
    TempDir dir;
    std::string png = dir.file("none.png");
    // Every case must be turned down before anything is written. The second id is a path, so an id
    // that climbs out of its folder has to fail like an unknown one.
    std::vector<std::vector<std::string>> cases = {
        {"--scene", "map", "--map", "map_nowhere", "--out", png},
        {"--scene", "map", "--map", "../data/maps/map_gate", "--out", png},
        {"--scene", "map", "--map", "map_gate", "--wall-style", "gold", "--out", png},
        {"--scene", "map", "--map", "map_gate", "--routes", "0,x", "--out", png},
        {"--scene", "map", "--map", "map_gate", "--preview-slot", "-1", "--out", png},
    };
    for (const auto& args : cases) {
        ToolRun r = ToolRun::run(TOOL, args);
        // The last three cases share map_gate in args[3], so the option in args[4] is what tells
        // them apart in a failure message.
        EXPECT_EQ(r.exit_code, 2) << args[3] << " " << args[4];
        EXPECT_FALSE(fs::exists(png)) << args[3];
    }
}
