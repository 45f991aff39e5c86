// korvelin-shot's enemy scenes: the grid of kinds and one kind's animations written as PNGs, and what they refuse.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "tools/tool_run.h"

namespace {

constexpr const char* TOOL = "korvelin-shot";

TEST(EnemyShot, DrawsAFamilysGridAndAKindsAnimations) {
    TempDir dir;
    // The five first kinds side by side, from the baked atlas and as the menus draw them.
    for (bool preview : {false, true}) {
        // Each pass writes its own file, so the second cannot succeed by reading the picture of
        // the first.
        std::string png = dir.file(preview ? "first_menu.png" : "first.png");
        std::vector<std::string> args = {"--scene", "enemies", "--family", "first", "--lang", "en", "--out", png};
        if (preview)
            args.push_back("--preview");
        ToolRun r = ToolRun::run(TOOL, args);
        ASSERT_EQ(r.exit_code, 0) << preview;
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image);
        // Every kind has a cell 240 wide and 280 high; five in a single row make 1200 by 280.
        EXPECT_EQ(image->width(), 5 * 240);
        EXPECT_EQ(image->height(), 280);
    }
    // A boss's rows: hit flash, absorb, fall and marks; a kind in stand-in part images adds its death and shatter.
    struct Case {
        // The enemy's id must stay second, since the failure messages below print args[1].
        std::vector<std::string> args;
        int rows;
    };
    // With cells 280 high, four rows make a picture 1120 high and five make one of 1400. Only the
    // height is checked, as it is what tells the number of rows.
    const Case cases[] = {{{"--enemy", "enemy_boss", "--preview"}, 4},
                          {{"--enemy", "enemy_ghoul", "--parts", "mannequin", "--preview"}, 5}};
    for (const Case& c : cases) {
        std::string png = dir.file("anims.png");
        std::vector<std::string> args = {"--scene", "enemy-anims", "--out", png};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun r = ToolRun::run(TOOL, args);
        // Both cases write to the same file, so a failed run must stop here before an earlier
        // picture is taken for its own.
        ASSERT_EQ(r.exit_code, 0) << c.args[1];
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->height(), c.rows * 280) << c.args[1];
    }
}

TEST(EnemyShot, RefusesWhatItCannotDraw) {
    TempDir dir;
    const std::string png = dir.file("x.png");
    struct Case {
        std::vector<std::string> args;
        int exit_code;
    };
    // In turn: an unknown family, an unknown enemy, the animations scene with no enemy named, and
    // an unknown set of part images. All are refused with the code for a bad command line.
    const Case cases[] = {
        {{"--scene", "enemies", "--family", "no_such_family", "--preview", "--out", png}, 2},
        {{"--scene", "enemy-anims", "--enemy", "enemy_no_such_kind", "--preview", "--out", png}, 2},
        {{"--scene", "enemy-anims", "--preview", "--out", png}, 2},
        {{"--scene", "enemies", "--parts", "painted", "--out", png}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolRun::run(TOOL, c.args).exit_code, c.exit_code) << ::testing::PrintToString(c.args);
}

} // namespace

TEST(EnemyShot, EveryFamilysGridMatchesItsGolden) {
    TempDir dir;
    for (const char* family : {"first", "zombie", "bio", "cosmic", "abyss", "hell", "neon", "swarm", "nano", "mech",
                               "ai", "orb", "hw", "sk"}) {
        // The assertions in the loop carry no message of their own; this adds the family's name to
        // any failure.
        SCOPED_TRACE(family);
        std::string png = dir.file(std::string(family) + ".png");
        ToolRun r = ToolRun::run(TOOL, {"--scene", "enemies", "--family", family, "--lang", "en", "--out", png});
        // A failed ASSERT leaves the whole test, so the families after it are not compared in that
        // run.
        ASSERT_EQ(r.exit_code, 0);
        std::optional<Image> image = Image::load_png(png);
        ASSERT_TRUE(image);
        // The golden is named after the family, as in enemies_zombie, so a family added to the
        // list needs a golden of its own. No --preview is given, so these pictures show the kinds
        // as drawn from the baked atlas.
        expect_golden(*image, std::string("enemies_") + family);
    }
}
