// korvelin-shot --scene effects and --scene core: the battlefield's effects and core drawn offscreen, through the
// atlas or the fallbacks, and written as PNGs of their own size or the one asked for.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {

constexpr const char* TOOL = "korvelin-shot";

// Pixels much brighter than the dark ground.
int lit(const Image& img) {
    int n = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            Color c = img.pixel(x, y);
            n += c.r + c.g + c.b > 1.2;
        }
    return n;
}

TEST(FxShot, DrawsTheEffectsGalleryAndTheCoresAtTheirSizeOrTheOneAsked) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    const Case cases[] = {
        {{"--scene", "core", "--lang", "en"}, 720, 1280},
        {{"--scene", "core", "--no-atlas", "--size", "360x640"}, 360, 640},
        {{"--scene", "effects", "--size", "720x1340"}, 720, 1340},
    };
    for (const Case& c : cases) {
        std::string png = dir.file("shot.png");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", png});
        ToolRun r = ToolRun::run(TOOL, args);
        ASSERT_EQ(r.exit_code, 0) << args[1];
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        EXPECT_GT(lit(*image), 200) << args[1];
    }
}

} // namespace
