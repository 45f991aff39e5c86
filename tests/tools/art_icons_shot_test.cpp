// korvelin-shot --scene art-icons and art-items: the review sheets of the menus' drawn widgets render offscreen.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {

constexpr const char* TOOL = "korvelin-shot";

// Pixels brighter than the sheet's dark page.
size_t lit_pixels(const Image& img) {
    size_t lit = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            Color c = img.pixel(x, y);
            lit += c.r + c.g + c.b > 0.6;
        }
    return lit;
}

} // namespace

TEST(ArtIconsShot, BothSheetsRenderInEitherLanguage) {
    TempDir dir;
    for (const char* scene : {"art-icons", "art-items"}) {
        for (const char* lang : {"vi", "en"}) {
            std::string png = dir.file(std::string(scene) + "_" + lang + ".png");
            ToolRun r = ToolRun::run(TOOL, {"--scene", scene, "--lang", lang, "--frames", "3", "--out", png});
            ASSERT_EQ(r.exit_code, 0) << scene << lang;
            std::optional<Image> img = Image::load_png(png);
            ASSERT_TRUE(img) << scene << lang;
            EXPECT_EQ(img->width(), 720);
            EXPECT_EQ(img->height(), 1280);
            // Icons, frames, portraits, towers and previews fill a good part of the page.
            EXPECT_GT(lit_pixels(*img), 40000u) << scene << lang;
        }
    }
    ToolRun r = ToolRun::run(TOOL, {"--scene", "art-icons", "--lang", "fr", "--out", dir.file("x.png")});
    EXPECT_EQ(r.exit_code, 2);
}
