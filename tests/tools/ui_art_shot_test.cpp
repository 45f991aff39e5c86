// korvelin-shot's scenes of the menus' drawn art, rendered offscreen: the backdrop in its themes, calm and just after
// its first strike, on a phone and a wide desktop; the citadel scenery with its torches; a map in miniature with its
// roads, core and border where the layout puts them.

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

std::optional<Image> shoot(const TempDir& dir, const std::string& name, std::vector<std::string> args) {
    const std::string png = dir.file(name + ".png");
    args.insert(args.end(), {"--out", png});
    ToolRun r = ToolRun::run(TOOL, args);
    EXPECT_EQ(r.exit_code, 0) << name;
    return Image::load_png(png);
}

void expect_near(const Color& got, const Color& want, double tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

} // namespace

TEST(UiArtShot, TheBackdropShowsItsSkyMoonAndGroundInEachTheme) {
    TempDir dir;
    std::optional<Image> calm = shoot(dir, "calm", {"--scene", "backdrop", "--frames", "60"});
    ASSERT_TRUE(calm);
    EXPECT_EQ(calm->width(), 720);
    EXPECT_EQ(calm->height(), 1280);
    expect_near(calm->pixel(5, 5), {0.04, 0.03, 0.07}, 0.015, "sky top");
    expect_near(calm->pixel(360, 1250), {0.025, 0.02, 0.035}, 0.015, "ground");
    const Color blood = calm->pixel(520, 300);
    EXPECT_GT(blood.r, 0.4);
    EXPECT_GT(blood.r, 1.8 * blood.g) << "a blood moon";

    std::optional<Image> blue = shoot(dir, "blue", {"--scene", "backdrop", "--theme", "bluemoon", "--frames", "60"});
    ASSERT_TRUE(blue);
    const Color cold = blue->pixel(520, 300);
    EXPECT_GT(cold.b, cold.r) << "a blue moon";
    expect_near(blue->pixel(5, 5), {0.01, 0.015, 0.04}, 0.015, "blue sky top");

    // Just after the first strike the whole sky is washed lighter.
    std::optional<Image> strike = shoot(dir, "strike", {"--scene", "backdrop"});
    ASSERT_TRUE(strike);
    EXPECT_GT(strike->pixel(5, 5).b, calm->pixel(5, 5).b + 0.05);

    // A wide desktop: the moon stays 200 units from the right edge, at the shot's scale of 900 / 1280.
    std::optional<Image> wide = shoot(dir, "wide", {"--scene", "backdrop", "--size", "1600x900", "--frames", "60"});
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->width(), 1600);
    const Color moon = wide->pixel(1600 - 141, 211);
    EXPECT_GT(moon.r, 1.8 * moon.g);
}

TEST(UiArtShot, TheCitadelBurnsItsTorchesBesideTheTitle) {
    TempDir dir;
    std::optional<Image> image = shoot(dir, "citadel", {"--scene", "citadel", "--lang", "en"});
    ASSERT_TRUE(image);
    // The torches stand 10 beside the 580-wide title, their flames rising from 10 below its middle.
    for (int x : {60, 660}) {
        const Color flame = image->pixel(x, 578);
        EXPECT_GT(flame.r, 0.85) << x;
        EXPECT_GT(flame.g, 0.4) << x;
        EXPECT_LT(flame.b, flame.r) << x;
    }
    // The night above is dark, the citadel's stone darker still against the red glow behind it.
    EXPECT_LT(image->pixel(5, 5).r, 0.08);
}

TEST(UiArtShot, TheMapPreviewShowsTheRoadCoreAndBorderOfTheMap) {
    TempDir dir;
    std::optional<Image> image = shoot(dir, "gate", {"--scene", "map-preview", "--map", "map_gate"});
    ASSERT_TRUE(image);
    // The large preview: 760 tall, 720 / 1120 of that wide, centred, from y = 80; the stage at 760 / 1120.
    const double s = 760.0 / 1120, x0 = (720 - 720 * s) / 2, y0 = 80 - 60 * s;
    auto at = [&](double x, double y) { return image->pixel(int(x0 + x * s), int(y0 + y * s)); };
    expect_near(at(360, 1100), {0.25, 0.72, 0.79}, 0.03, "core");
    expect_near(at(160, 200), Color{0.26, 0.18, 0.17}.lightened(0.2), 0.03, "open road");
    expect_near(image->pixel(int(x0) + 1, 400), Color{0.95, 0.3, 0.25}.darkened(0.2), 0.03, "border");
}

TEST(UiArtShot, RefusesAnUnknownThemeMapOrRouteList) {
    TempDir dir;
    const std::string png = dir.file("none.png");
    const std::vector<std::vector<std::string>> cases = {
        {"--scene", "backdrop", "--theme", "sunset"},
        {"--scene", "map-preview", "--map", "map_nowhere"},
        {"--scene", "map-preview", "--routes", "1,x"},
        {"--scene", "map-preview", "--routes", ""},
    };
    for (std::vector<std::string> args : cases) {
        args.insert(args.end(), {"--out", png});
        ToolRun r = ToolRun::run(TOOL, args);
        EXPECT_EQ(r.exit_code, 2) << args[3];
        EXPECT_FALSE(fs::exists(png)) << args[3];
    }
}
