// korvelin-shot --scene city: the city of a run advanced headless to a night, with a view open on top.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/temp_dir.h"
#include "engine/render/image.h"
#include "tools/tool_run.h"

namespace {
constexpr const char* TOOL = "korvelin-shot";
} // namespace

TEST(CityShot, DrawsTheCityOfARunPlayedToANightWithItsCardOffer) {
    TempDir dir;
    const std::string png = dir.file("city.png");
    // The offscreen picture takes its size from --size, which the width and height below are
    // checked against.
    ToolRun r = ToolRun::run(TOOL, {"--scene", "city", "--campaign", "blood_moon", "--night", "4", "--panel", "cards",
                                    "--size", "360x640", "--lang", "en", "--out", png});
    ASSERT_EQ(r.exit_code, 0);
    // lines.back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(r.lines.empty());
    // Three nights were fought and won on the way.
    EXPECT_NE(r.lines.back().find("blood_moon day 4 with cards"), std::string::npos) << r.lines.back();
    std::optional<Image> image = Image::load_png(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 360);
    EXPECT_EQ(image->height(), 640);
}

TEST(CityShot, RefusesABadCampaignNightOrPanel) {
    TempDir dir;
    const std::string png = dir.file("city.png");
    // Each row spoils one value and keeps the others valid, so the exit code can only come from
    // that value. Nights 0 and 11 are tried as numbers outside the campaign.
    const std::vector<std::vector<std::string>> bad = {
        {"--campaign", "no_such_campaign", "--night", "1"},
        {"--campaign", "blood_moon", "--night", "0"},
        {"--campaign", "blood_moon", "--night", "11"},
        {"--campaign", "blood_moon", "--night", "1", "--panel", "shop"},
    };
    // The failure message reads extra[1] and extra[3], the campaign and the night, so a row needs
    // at least these two options in this order. The row with the bad panel therefore shows as
    // "blood_moon 1".
    for (const std::vector<std::string>& extra : bad) {
        std::vector<std::string> args = {"--scene", "city", "--out", png};
        args.insert(args.end(), extra.begin(), extra.end());
        ToolRun r = ToolRun::run(TOOL, args);
        EXPECT_EQ(r.exit_code, 2) << extra[1] << " " << extra[3];
    }
}
