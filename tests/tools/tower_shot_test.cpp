// korvelin-shot's towers, debuffs and shots sheets: each compared with its golden picture (the towers in every
// theme), and the towers drawn without the atlas looking like the ones drawn from it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "tools/tool_run.h"

namespace {

constexpr const char* TOOL = "korvelin-shot";

// Draws one sheet and loads it back. The scale and language are fixed so that the pixels stay
// comparable with the stored goldens.
std::optional<Image> sheet(const TempDir& dir, const std::vector<std::string>& args, const std::string& name) {
    std::string png = dir.file(name + ".png");
    std::vector<std::string> all = args;
    for (const char* a : {"--scale", "1", "--lang", "en", "--out"})
        all.emplace_back(a);
    all.push_back(png);
    ToolRun r = ToolRun::run(TOOL, all);
    // A fatal assertion cannot be used in a function that returns a value, so a bad exit code is
    // only recorded here and the callers assert on the returned image.
    EXPECT_EQ(r.exit_code, 0) << name;
    return Image::load_png(png);
}

} // namespace

TEST(TowerShot, TheTowersSheetOfEveryThemeMatchesItsGolden) {
    TempDir dir;
    for (const char* theme :
         {"classic", "modern", "halloween", "sakura", "blood", "frost", "void", "holy", "obsidian", "jade"}) {
        std::optional<Image> image = sheet(dir, {"--scene", "towers", "--theme", theme}, theme);
        ASSERT_TRUE(image) << theme;
        // The theme is part of the golden's name, as in towers_frost, so a theme added to the list
        // needs a golden of its own.
        expect_golden(*image, std::string("towers_") + theme);
    }
}

TEST(TowerShot, TheDebuffsAndShotsSheetsMatchTheirGoldens) {
    TempDir dir;
    std::optional<Image> debuffs = sheet(dir, {"--scene", "debuffs"}, "debuffs");
    ASSERT_TRUE(debuffs);
    expect_golden(*debuffs, "tower_debuffs");
    std::optional<Image> shots = sheet(dir, {"--scene", "shots"}, "shots");
    ASSERT_TRUE(shots);
    expect_golden(*shots, "tower_shots");
}

TEST(TowerShot, TowersDrawnWithoutTheAtlasLookLikeTheAtlasOnes) {
    TempDir dir;
    std::optional<Image> atlas = sheet(dir, {"--scene", "towers"}, "atlas");
    std::optional<Image> direct = sheet(dir, {"--scene", "towers", "--direct"}, "direct");
    ASSERT_TRUE(atlas && direct);
    // Both sizes must match before the loop, which reads the two buffers at the same offset with a
    // count taken from the atlas picture alone.
    ASSERT_EQ(atlas->width(), direct->width());
    ASSERT_EQ(atlas->height(), direct->height());
    size_t differ = 0, n = static_cast<size_t>(atlas->width()) * atlas->height();
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = atlas->data() + i * 4;
        const uint8_t* q = direct->data() + i * 4;
        // The largest difference among red, green and blue counts; alpha is left out. The bytes
        // widen to int before the subtraction, so 10 - 200 gives -190 and not a wrapped value.
        int d = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
        // A pixel counts once when its worst channel is off by 65 or more; 64 still passes.
        differ += d > 64;
    }
    // Glows add light only from the atlas, and filtered edges differ; the towers themselves match.
    EXPECT_LT(differ, n / 25) << differ << " of " << n;
}

TEST(TowerShot, RefusesAnUnknownCampaign) {
    TempDir dir;
    ToolRun r = ToolRun::run(TOOL, {"--scene", "towers", "--campaign", "no_such", "--out", dir.file("x.png")});
    // 2 is the usage code, so the campaign name has to be rejected as a bad option.
    EXPECT_EQ(r.exit_code, 2);
}
