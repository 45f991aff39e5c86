// The map preview, drawn into a recording canvas: open roads with their edge, surface and four flowing dots,
// closed ones thin and faint, the slots and core, the fitting of the stage into any box, and nothing at all
// without a map.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "art/art.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"
#include "ui/map_preview.h"
#include "ui/ui_theme.h"

namespace {

// Two roads meeting at the core, three slots.
MapData two_roads() {
    MapData m;
    m.id = "map_preview_test";
    m.paths = {{{100, 0}, {100, 600}, {360, 1100}}, {{620, 0}, {620, 600}, {360, 1100}}};
    m.slots = {{200, 300}, {520, 300}, {360, 800}};
    m.core_pos = {360, 1100};
    m.accent = {0.2, 0.9, 0.4, 1};
    m.path_color = {0.4, 0.3, 0.2, 1};
    m.path_edge = {0.1, 0.05, 0.02, 1};
    return m;
}

struct Drawing {
    std::vector<CanvasCommand> polylines;
    std::vector<CanvasCommand> dots;
    std::vector<CanvasCommand> cores;
    std::vector<CanvasCommand> rects;
    std::vector<CanvasCommand> textures;
    size_t total = 0;
};

Drawing draw(MapPreview& p) {
    Canvas c;
    c.keep_commands = true;
    p.draw(c);
    Drawing d;
    d.total = c.commands().size();
    for (const CanvasCommand& cmd : c.commands()) {
        if (cmd.op == DrawOp::Polyline)
            d.polylines.push_back(cmd);
        else if (cmd.op == DrawOp::Circle && cmd.radius == MapPreview::DOT_RADIUS)
            d.dots.push_back(cmd);
        else if (cmd.op == DrawOp::Circle && cmd.radius == MapPreview::CORE_RADIUS)
            d.cores.push_back(cmd);
        else if (cmd.op == DrawOp::Rect)
            d.rects.push_back(cmd);
        else if (cmd.op == DrawOp::TextureRect)
            d.textures.push_back(cmd);
    }
    return d;
}

} // namespace

TEST(MapPreview, AnEmptyRouteListDrawsEveryRoadOpenWithDots) {
    const MapData map = two_roads();
    std::unique_ptr<MapPreview> p = MapPreview::make(&map, {360, 560});
    EXPECT_EQ(p->custom_minimum_size, Vec2(360, 560));
    EXPECT_TRUE(p->clip_contents);
    EXPECT_EQ(p->mouse_filter, MouseFilter::Ignore);
    Drawing d = draw(*p);
    const double s = 0.5;
    ASSERT_EQ(d.polylines.size(), 4u);
    for (int road = 0; road < 2; ++road) {
        const CanvasCommand& edge = d.polylines[road * 2];
        const CanvasCommand& surface = d.polylines[road * 2 + 1];
        EXPECT_DOUBLE_EQ(edge.width, (MapData::PATH_WIDTH + 18) * s);
        EXPECT_EQ(edge.color, map.path_edge);
        EXPECT_DOUBLE_EQ(surface.width, MapData::PATH_WIDTH * s);
        EXPECT_EQ(surface.color, map.path_color.lightened(0.2));
    }
    ASSERT_EQ(d.dots.size(), 8u);
    for (const CanvasCommand& dot : d.dots)
        EXPECT_EQ(dot.color, map.accent);
    ASSERT_EQ(d.cores.size(), 1u);
    EXPECT_EQ(d.cores[0].color, UITheme::TECH);
    // The core at (360, 1100) of the stage: the fitted rectangle starts 60 units down, so 520 units into it.
    EXPECT_EQ(d.cores[0].points[0], Vec2(180, 520));
    // Slots are 60-unit squares in faint white; the border in the accent darkened by 0.2.
    size_t slots = std::count_if(d.rects.begin(), d.rects.end(), [](const CanvasCommand& r) {
        return r.filled && r.rect.size == Vec2(30, 30) && r.color == Color{1, 1, 1, 0.18};
    });
    EXPECT_EQ(slots, 3u);
    EXPECT_EQ(d.rects.back().color, map.accent.darkened(0.2));
    EXPECT_FALSE(d.rects.back().filled);
}

TEST(MapPreview, AClosedRoadIsThinAndFaintAndARouteTheMapLacksChangesNothing) {
    const MapData map = two_roads();
    std::unique_ptr<MapPreview> only_first = MapPreview::make(&map, {360, 560}, {0});
    std::unique_ptr<MapPreview> with_stray = MapPreview::make(&map, {360, 560}, {0, 7, -1});
    for (MapPreview* p : {only_first.get(), with_stray.get()}) {
        EXPECT_TRUE(p->route_open(0));
        EXPECT_FALSE(p->route_open(1));
        Drawing d = draw(*p);
        ASSERT_EQ(d.polylines.size(), 3u);
        const CanvasCommand& closed = d.polylines[2];
        EXPECT_DOUBLE_EQ(closed.width, 0.7 * MapData::PATH_WIDTH * 0.5);
        EXPECT_EQ(closed.color, map.path_color.with_alpha(0.35));
        EXPECT_EQ(d.dots.size(), 4u);
    }
    // Only unknown indexes: every road of the map is closed.
    std::unique_ptr<MapPreview> none_open = MapPreview::make(&map, {360, 560}, {5});
    Drawing d = draw(*none_open);
    EXPECT_EQ(d.polylines.size(), 2u);
    EXPECT_TRUE(d.dots.empty());
}

TEST(MapPreview, WithoutAMapNothingIsDrawnNotEvenTheBorder) {
    std::unique_ptr<MapPreview> p = MapPreview::make(nullptr, {360, 560});
    p->update(0.5);
    EXPECT_EQ(draw(*p).total, 0u);
}

TEST(MapPreview, AWideBoxShowsTheGroundFillAtItsSides) {
    const MapData map = two_roads();
    std::unique_ptr<MapPreview> p = MapPreview::make(&map, {1000, 280});
    const MapPreview::Fit f = MapPreview::fit({1000, 280});
    EXPECT_DOUBLE_EQ(f.scale, 0.25);
    EXPECT_EQ(f.offset, Vec2(410, -15));
    Drawing d = draw(*p);
    ASSERT_FALSE(d.rects.empty());
    EXPECT_EQ(d.rects[0].rect, Rect2(0, 0, 1000, 280));
    EXPECT_EQ(d.rects[0].color, map.ground_dark);
    // The stage's ground stands in the middle, 720 × 1280 units at a quarter, its top and bottom strips outside.
    ASSERT_EQ(d.textures.size(), 1u);
    EXPECT_EQ(d.textures[0].rect, Rect2(410, -15, 180, 320));
    // A tall box: the fitted rectangle is centred up and down, so the strips show above and below it.
    const MapPreview::Fit tall = MapPreview::fit({72, 400});
    EXPECT_DOUBLE_EQ(tall.scale, 0.1);
    EXPECT_EQ(tall.to_preview({0, 60}), Vec2(0, 144));
}

TEST(MapPreview, DotsRunTheRoadInFourSecondsAQuarterApart) {
    struct Case {
        double t;
        int k;
        double at;
    } cases[] = {{0, 0, 0}, {1, 0, 25}, {1, 3, 0}, {3, 2, 25}, {4, 1, 25}, {-1, 0, 75}};
    for (const Case& c : cases)
        EXPECT_NEAR(MapPreview::dot_distance(100, c.t, c.k), c.at, 1e-9) << c.t << " " << c.k;
    const std::vector<Vec2> road{{0, 0}, {0, 10}, {20, 10}};
    EXPECT_EQ(MapPreview::point_along(road, 5), Vec2(0, 5));
    EXPECT_EQ(MapPreview::point_along(road, 15), Vec2(5, 10));
    EXPECT_EQ(MapPreview::point_along(road, 99), Vec2(20, 10));

    const MapData map = two_roads();
    std::unique_ptr<MapPreview> p = MapPreview::make(&map, {360, 560});
    p->set_clock(1);
    Drawing d = draw(*p);
    // Road 0 runs (50, -30) → (50, 270) → (180, 520) in the preview; a quarter of it lies on its first leg.
    const double length = 300 + Vec2(130, 250).length();
    EXPECT_NEAR(d.dots[0].points[0].y, -30 + 0.25 * length, 1e-9);
    EXPECT_EQ(d.dots[0].points[0].x, 50);
}

TEST(MapPreview, TheGroundIsTheBattlefieldsCachedTexture) {
    const MapData map = two_roads();
    std::shared_ptr<Texture> ground = MapPreview::ground_texture(map);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->width(), 360);
    EXPECT_EQ(ground->height(), 640);
    EXPECT_EQ(Art::noise_texture("ground_" + map.id, map.ground_dark, map.ground_light, 0.012, 360, 640), ground);
}
