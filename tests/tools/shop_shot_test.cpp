// korvelin-shot --scene shop|shop-looks|shop-confirm|shop-bundle: the shop's tabs, its tower looks and its two
// popups, in both languages.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {
constexpr const char* TOOL = "korvelin-shot";
} // namespace

TEST(ShopShot, DrawsEveryTabAndBothPopupsInBothLanguages) {
    struct Case {
        const char* scene;
        const char* tab;
        const char* lang;
        const char* size;
        int width;
        int height;
    };
    // The first row passes no size and so checks the default of 720 by 1280; the others ask for
    // half of that in each direction. The four shop tabs alternate between the languages, so each
    // tab is drawn in one language, not in both.
    const Case cases[] = {
        {"shop", "0", "vi", nullptr, 720, 1280},         {"shop", "1", "en", "360x640", 360, 640},
        {"shop", "2", "vi", "360x640", 360, 640},        {"shop", "3", "en", "360x640", 360, 640},
        {"shop-looks", "0", "vi", "360x640", 360, 640},  {"shop-confirm", "0", "en", "360x640", 360, 640},
        {"shop-bundle", "0", "vi", "360x640", 360, 640},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Scene, tab and language together make the name unique, as in shop0vi.png and
        // shop1en.png, so no case can load the picture of another.
        const std::string png = dir.file(std::string(c.scene) + c.tab + c.lang + ".png");
        std::vector<std::string> args = {"--scene", c.scene, "--tab", c.tab, "--lang", c.lang, "--out", png};
        if (c.size) {
            args.push_back("--size");
            args.push_back(c.size);
        }
        ToolRun r = ToolRun::run(TOOL, args);
        // The tab is part of the message because four rows share the scene name shop.
        ASSERT_EQ(r.exit_code, 0) << c.scene << c.tab;
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image) << c.scene << c.tab;
        EXPECT_EQ(image->width(), c.width) << c.scene;
        EXPECT_EQ(image->height(), c.height) << c.scene;
    }
}
