// korvelin-content map: a PNG preview of a map, drawn offscreen, with its roads in the map's colours, the core in its
// accent, and faults a reviewer must see (a wall point off every path) marked in red.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/core/temp_dir.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* TOOL = "korvelin-content";

void expect_near(const Color& got, const Color& want, double tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

class MapPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::set_content_dir(KV_CONTENT_DIR);
        Log::capture(true);
        ItemDB::clear_cache();
    }
    void TearDown() override {
        ItemDB::clear_cache();
        Log::capture(false);
    }
};

} // namespace

TEST_F(MapPreviewTest, PreviewShowsTheRoadsAndCoreInTheMapsColours) {
    const MapData* map = ItemDB::map("map_gate");
    ASSERT_NE(map, nullptr);
    TempDir dir;
    std::string png = dir.file("gate.png");
    ToolRun r = ToolRun::run(TOOL, {"map", "map_gate", "--out", png});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> image = Image::load_png(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 720);
    EXPECT_EQ(image->height(), 1280);

    // Mid-stage on the road from (560, 600) to (180, 600), between two direction marks: the road's colour under
    // the map's light fog.
    Color fog = map->fog_color;
    Color road = map->path_color.lerp(fog.with_alpha(1), fog.a);
    expect_near(image->pixel(360, 600), road, 0.05, "road");
    // The core's centre glows in its accent.
    Color core = image->pixel(static_cast<int>(map->core_pos.x), static_cast<int>(map->core_pos.y));
    EXPECT_GT(core.r, 0.6);
    EXPECT_LT(core.g, core.r);
}

TEST_F(MapPreviewTest, WallPointOffItsPathIsMarkedInRed) {
    TempDir dir;
    for (const char* part : {"data", "i18n"}) {
        fs::copy(fs::path(KV_CONTENT_DIR) / part, fs::path(dir.path()) / part, fs::copy_options::recursive);
    }
    fs::copy(fs::path(KV_FIXTURES_DIR) / "content_broken/wall_off_path", dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::string png = dir.file("gate.png");
    ToolRun r = ToolRun::run(TOOL, {"map", "map_gate", "--out", png, "--content", dir.path()});
    ASSERT_EQ(r.exit_code, 0);
    std::optional<Image> image = Image::load_png(png);
    ASSERT_TRUE(image);
    // Wall point 0 was moved to (283, 334), 4 units off the road; wall point 1 (427, 600) still stands on it.
    Color off = image->pixel(283, 334);
    EXPECT_GT(off.r, 0.8);
    EXPECT_LT(off.g, 0.35);
    Color on = image->pixel(427, 610);
    EXPECT_GT(on.g, 0.4);
}

TEST_F(MapPreviewTest, UnknownMapWritesNoFile) {
    TempDir dir;
    std::string png = dir.file("none.png");
    for (const char* id : {"map_nowhere", "../maps/map_gate"}) {
        ToolRun r = ToolRun::run(TOOL, {"map", id, "--out", png});
        EXPECT_EQ(r.exit_code, 1) << id;
        EXPECT_FALSE(fs::exists(png)) << id;
    }
}
