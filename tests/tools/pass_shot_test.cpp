// korvelin-shot --scene pass|pass-missions|live-banner: the battle pass's two tabs and the banner sheet.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {
constexpr const char* TOOL = "korvelin-shot";
} // namespace

TEST(PassShot, DrawsBothTabsAndTheBannerSheetAtTheirSizes) {
    struct Case {
        const char* scene;
        const char* size;
        int width;
        int height;
    };
    // The banner sheet has no size of its own here: a null size leaves the option out, so 720 by
    // 2160 checks what the tool picks by itself.
    const Case cases[] = {
        {"pass", "360x640", 360, 640}, {"pass-missions", "360x640", 360, 640}, {"live-banner", nullptr, 720, 2160}};
    TempDir dir;
    for (const Case& c : cases) {
        // The scene names differ, so each shot gets its own file and a picture from an earlier
        // case cannot satisfy a later load.
        const std::string png = dir.file(std::string(c.scene) + ".png");
        std::vector<std::string> args = {"--scene", c.scene, "--lang", "en", "--out", png};
        if (c.size) {
            args.push_back("--size");
            args.push_back(c.size);
        }
        ToolRun r = ToolRun::run(TOOL, args);
        ASSERT_EQ(r.exit_code, 0) << c.scene;
        std::optional<Image> image = Image::load_png(png);
        // This has to stop the test, since the lines below dereference the image.
        ASSERT_TRUE(image) << c.scene;
        EXPECT_EQ(image->width(), c.width) << c.scene;
        EXPECT_EQ(image->height(), c.height) << c.scene;
    }
}
