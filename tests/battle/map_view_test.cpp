// The battlefield map view without a display: what it builds from a map (routes, rubble, barricades, bands,
// portals, decor, walls), its children and depths, the overlay's cadence and drawings, the lightning, the wall
// build, the weather and the refit to a resized screen. Synthetic maps are made here; the battle's wiring runs on
// the battle fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "art/map_art.h"
#include "battle/field/core_view.h"
#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "battle/field/map_view_scene.h"
#include "battle_fixture.h"
#include "data/item_db.h"
#include "engine/core/files.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "engine/render/gl_device.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"

namespace {

// Builds map views from small hand-made maps or the packed content and reads back what they made:
// lists of rubble, decor and portals, child order, and the drawing commands their canvases
// recorded. ViewRig puts a view into a tree and steps its time, and night_of() supplies a battle
// when some paths should be closed. The command checks need canvases that keep their commands,
// which the fixtures switch on before a view is built. Content folder and caches are shared by the
// whole process, so MapViewTest resets them around its tests. The last group runs the same view
// inside a real battle.
const Rect2 STAGE(0, 0, 720, 1280);

// Two roads straight down (x 100 and 600), one slot between them, walls on the first road, on a corner and nowhere.
MapData two_roads(const std::string& id = "map_test") {
    MapData m;
    // The id decides how the decor is scattered, so two maps with equal roads but different ids
    // look different.
    m.id = id;
    m.paths = {{{100, 0}, {100, 1000}}, {{600, 0}, {600, 1000}}};
    m.slots = {{350, 500}, {350, 300}};
    // Wall 0 stands on the first road, 400 units down; wall 1 lies on neither road.
    m.wall_points = {{100, 400}, {400, 900}};
    m.core_pos = {350, 1100};
    return m;
}

// A view of a map in a tree of its own, fitted to a viewport.
struct ViewRig {
    Tree tree;
    // Borrowed: the tree owns the root, which owns the view.
    MapView* view = nullptr;

    // The viewport is given before setup, so that the first build already fits it. The view's
    // address is taken from add_child because v is empty after the move. The battle is not owned
    // here; tests declare it before the rig, so it is destroyed after the view that points to it.
    explicit ViewRig(const MapData& map, Battle* battle = nullptr, Rect2 viewport = STAGE) {
        auto root = std::make_unique<Node>("root");
        auto v = std::make_unique<MapView>();
        v->set_viewport(viewport, viewport);
        v->setup(battle, map);
        view = static_cast<MapView*>(root->add_child(std::move(v)));
        tree.set_root(std::move(root));
    }
    void run(int frames, double dt) {
        for (int i = 0; i < frames; ++i)
            tree.frame(dt);
    }
};

// A battle that is never started, standing for a night's routes.
std::unique_ptr<Battle> night_of(const MapData& map, std::vector<int> routes) {
    // Only the fields about routes and walls are filled in, and the battle never enters a tree.
    // Curves and path lengths keep the order of the routes, so an index into one fits the others.
    auto b = std::make_unique<Battle>();
    b->routes = std::move(routes);
    b->curves = map.build_curves(b->routes);
    for (const PathCurve& c : b->curves)
        b->path_lengths.push_back(c.length());
    for (Vec2 w : map.wall_points) {
        std::vector<double> per;
        // A wall within 2 units of a road gets its distance along that road, otherwise -1. On
        // two_roads with route 0 open, wall 0 gets 400 and wall 1 gets -1.
        for (const PathCurve& c : b->curves)
            per.push_back(c.distance_to(w) < 2 ? c.closest_offset(w) : -1.0);
        b->wall_progress.push_back(per);
    }
    return b;
}

// Every command recorded by the visuals below a node, in tree order.
void collect(const Node* node, std::vector<CanvasCommand>& out) {
    if (auto* v = dynamic_cast<const Visual*>(node)) {
        const Canvas& c = const_cast<Visual*>(v)->update_canvas();
        out.insert(out.end(), c.commands().begin(), c.commands().end());
    }
    for (const auto& child : node->children())
        collect(child.get(), out);
}

// Textures are not compared, so that two views may hold picture objects of their own and still
// count as drawing the same.
bool same(const CanvasCommand& a, const CanvasCommand& b) {
    return a.op == b.op && a.points == b.points && a.color == b.color && a.rect == b.rect && a.width == b.width &&
           a.radius == b.radius && a.colors == b.colors;
}

// Alpha is left out of the match, so a stroke that is faded or pulsing still counts by its colour.
int count_color(const std::vector<CanvasCommand>& cmds, DrawOp op, const Color& color) {
    return static_cast<int>(std::count_if(cmds.begin(), cmds.end(), [&](const CanvasCommand& c) {
        return c.op == op && std::abs(c.color.r - color.r) < 1e-9 && std::abs(c.color.g - color.g) < 1e-9 &&
               std::abs(c.color.b - color.b) < 1e-9;
    }));
}

class MapViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before a test builds its view, since it sets the default for canvases.
        Canvas::set_keep_commands_default(true);
        Files::set_content_dir(KV_CONTENT_DIR);
        ItemDB::clear_cache();
        TextureCache::clear();
    }
    void TearDown() override {
        Canvas::set_keep_commands_default(false);
        // Some tests point the content folder at a temporary one that is gone by now. Clearing the
        // caches as well keeps their maps and pictures out of the next test.
        Files::set_content_dir(KV_CONTENT_DIR);
        ItemDB::clear_cache();
        TextureCache::clear();
    }
};

} // namespace

// A view without a battle takes every path of the map as open, so it must agree with a battle
// whose routes list them all.
TEST_F(MapViewTest, WithEveryPathActiveThereIsNoRubbleBandOrBarricade) {
    MapData map = two_roads();
    ViewRig plain(map);
    auto all = night_of(map, {0, 1});
    ViewRig with_battle(map, all.get());
    for (MapView* v : {plain.view, with_battle.view}) {
        EXPECT_EQ(v->active_routes(), (std::vector<int>{0, 1}));
        EXPECT_TRUE(v->rubble().empty());
        EXPECT_TRUE(v->sealed().empty());
        EXPECT_TRUE(v->sealed_bands().empty());
        EXPECT_EQ(v->rune_lines().size(), 2u);
    }
}

TEST_F(MapViewTest, AClosedPathBesideARouteGetsRubbleOnlyWhereItIsFarFromEveryRoute) {
    MapData map = two_roads();
    // Path 2 runs 30 units beside road 0 down to y 400, then turns away to x 400; path 3 never leaves road 0.
    map.paths.push_back({{130, 0}, {130, 400}, {400, 400}, {400, 1000}});
    map.paths.push_back({{120, 0}, {120, 1000}});
    const std::vector<int> routes{0, 1};
    std::vector<RubblePile> rubble;
    std::vector<Vec2> sealed;
    MapView::collect_rubble(map, 2, routes, rubble, sealed);
    ASSERT_FALSE(rubble.empty());
    for (const RubblePile& r : rubble) {
        EXPECT_GT(map.distance_to_paths(r.pos, routes), MapView::RUBBLE_CLEARANCE) << r.pos.x << "," << r.pos.y;
        // The seed is a fraction from 0 up to, but not including, 1.
        EXPECT_GE(r.seed, 0);
        EXPECT_LT(r.seed, 1);
    }
    // The first far sample: 18-unit steps from the top; along x 130 no sample is far, the first far one lies on
    // the turn, beyond x 142.
    ASSERT_EQ(sealed.size(), 1u);
    // The sample 414 units along path 2 is the one meant: 400 down and 14 to the right gives (144,
    // 400), 44 away from road 0. The one before, at 396, is still on the straight part only 30
    // away.
    EXPECT_EQ(sealed[0], rubble[0].pos);
    EXPECT_GT(sealed[0].x, 142);
    EXPECT_DOUBLE_EQ(sealed[0].y, 400);
    for (const auto& band : MapView::sealed_segments(map, 2, routes)) {
        // A band is drawn as a line, so a run of far samples needs at least two points to become
        // one.
        EXPECT_GE(band.size(), 2u);
        for (Vec2 p : band)
            EXPECT_GT(map.distance_to_paths(p, routes), MapView::RUBBLE_CLEARANCE);
    }

    // Emptied so that the checks below see the results of path 3 alone, which stays 20 units from
    // road 0 all the way.
    rubble.clear();
    sealed.clear();
    MapView::collect_rubble(map, 3, routes, rubble, sealed);
    EXPECT_TRUE(rubble.empty());
    EXPECT_TRUE(sealed.empty());
    EXPECT_TRUE(MapView::sealed_segments(map, 3, routes).empty());
}

TEST_F(MapViewTest, AClosedPathOnlyFarAboveTheBarHasRubbleButNoBarricade) {
    MapData map;
    map.id = "map_test";
    // Path 1 is 200 units from road 0 until y 140, then crosses over and runs down only 10 units
    // beside it. Its far samples therefore end at y 140, while a barricade needs one below y 144.
    map.paths = {{{100, 0}, {100, 1000}}, {{300, 0}, {300, 140}, {110, 140}, {110, 1000}}};
    std::vector<RubblePile> rubble;
    std::vector<Vec2> sealed;
    MapView::collect_rubble(map, 1, {0}, rubble, sealed);
    EXPECT_FALSE(rubble.empty());
    for (const RubblePile& r : rubble)
        EXPECT_LE(r.pos.y, 144);
    EXPECT_TRUE(sealed.empty());
}

TEST_F(MapViewTest, ANightWithAClosedPathShowsItsRubbleBarricadeAndBand) {
    MapData map = two_roads();
    auto night = night_of(map, {0});
    ViewRig rig(map, night.get());
    EXPECT_EQ(rig.view->active_routes(), std::vector<int>{0});
    EXPECT_EQ(rig.view->portals().size(), 1u);
    EXPECT_EQ(rig.view->rune_lines().size(), 1u);
    ASSERT_EQ(rig.view->sealed().size(), 1u);
    // Samples at 0, 18, …: the first below y 144 is at 162.
    EXPECT_EQ(rig.view->sealed()[0], Vec2(600, 162));
    // The whole closed road is one band, 0 to 990 in 18-unit steps.
    ASSERT_EQ(rig.view->sealed_bands().size(), 1u);
    // 990 / 18 = 55 steps make 56 samples; the next would lie at 1008, past the road's end. All
    // are 500 units from the open road, so each also gets a pile of rubble.
    EXPECT_EQ(rig.view->sealed_bands()[0].size(), 56u);
    EXPECT_EQ(rig.view->rubble().size(), 56u);
}

// With no paths, slots or walls, the indices given below point at nothing, and the view must
// ignore them both when they are set and while it runs and draws.
TEST_F(MapViewTest, AnEmptyMapOrAnUnknownKindStillBuildsAndRuns) {
    MapData empty;
    empty.id = "map_empty";
    empty.ambient = "no_such_kind";
    empty.decor = "../etc";
    ViewRig rig(empty);
    rig.view->set_highlight_slot(0);
    rig.view->play_wall_build(3);
    rig.run(30, 0.1);
    EXPECT_TRUE(rig.view->portals().empty());
    EXPECT_TRUE(rig.view->rune_lines().empty());
    // Decor is scattered even for a theme name that is not known; only the painted pictures are
    // missing.
    EXPECT_FALSE(rig.view->decor().empty());
    EXPECT_FALSE(rig.view->map_art("ground"));
    // An unknown kind falls back to a default look, whose 70 particles are also what "ash" and
    // "drizzle" get.
    EXPECT_EQ(rig.view->ambient()->settings.amount, 70);
    (void)rig.view->overlay()->update_canvas();
}

TEST_F(MapViewTest, PortalsStandBelowTheTopBarOrAtARoutesFirstPoint) {
    struct Case {
        std::vector<Vec2> points;
        Vec2 portal;
    } cases[] = {
        {{{100, 0}, {100, 1000}}, {100, 122}},
        {{{0, 50}, {200, 250}, {200, 900}}, {54, 122}},
        // Starts below the band: its first point, unmoved.
        {{{300, 300}, {300, 900}}, {300, 300}},
        // Runs upward across the band: never crosses it downward.
        {{{500, 600}, {500, 0}}, {500, 600}},
        {{{10, 10}}, {10, 10}},
    };
    for (const Case& c : cases) {
        // The portal stands 18 units below the point where the route first crosses y 104 downward.
        // In the second case the road drops one unit for each unit to the right, so from (0, 50)
        // it reaches y 104 at x 54, and the portal stands at (54, 122).
        Vec2 p = MapView::entry_point(c.points);
        EXPECT_NEAR(p.x, c.portal.x, 1e-9) << c.points.front().x;
        EXPECT_NEAR(p.y, c.portal.y, 1e-9) << c.points.front().x;
    }
    // A route without points has no first point to fall back on and gives the zero vector.
    EXPECT_EQ(MapView::entry_point({}), Vec2());
}

TEST_F(MapViewTest, DecorKeepsClearOfRoadsSlotsAndTheCore) {
    for (const char* id : {"map_cemetery", "map_hive", "map_signal_station", "map_gate", "map_throne"}) {
        const MapData* map = ItemDB::map(id);
        ASSERT_TRUE(map) << id;
        // Spare heights of 0 and 8 bring no extra decor, while 14 and 250 also fill the band below
        // the stage, which has to keep the same clearances.
        for (double extra : {0.0, 8.0, 14.0, 250.0}) {
            std::vector<DecorItem> items = MapView::place_decor(*map, extra);
            ASSERT_FALSE(items.empty());
            for (const DecorItem& it : items) {
                // The clearance grows with the item: one of size 20 has a margin of 12 and so
                // stays at least 40 from the middle of a road.
                double m = 0.6 * it.size;
                EXPECT_GE(map->distance_to_paths(it.pos), 28 + m) << id;
                // The forbidden zone around a slot is a square, so an item breaks the rule only
                // when it is too near on both axes.
                for (Vec2 s : map->slots)
                    EXPECT_FALSE(std::abs(it.pos.x - s.x) < 34 + m && std::abs(it.pos.y - s.y) < 34 + m) << id;
                EXPECT_FALSE(map->core_rect().grow(m + 30).has_point(it.pos)) << id;
                EXPECT_GE(it.kind, 0);
                EXPECT_LE(it.kind, 9);
                EXPECT_GE(it.pos.x, 0);
                EXPECT_LE(it.pos.x, 720);
            }
            // Without a band below the stage: only the field's batch, which stops past 120 items.
            if (extra <= 8) {
                EXPECT_LE(items.size(), 121u);
                for (const DecorItem& it : items) {
                    EXPECT_GE(it.pos.y, 104);
                    EXPECT_LE(it.pos.y, 1160);
                    EXPECT_GE(it.size, 6);
                    EXPECT_LE(it.size, 26);
                }
            }
        }
    }
}

TEST_F(MapViewTest, TheBandBelowTheStageIsDrawnTheRightWayUpOnLittleSpareHeight) {
    const MapData* map = ItemDB::map("map_gate");
    ASSERT_TRUE(map);
    // The field's items come first in the list and do not change with the spare height, so
    // everything from this index on belongs to the band.
    size_t field = MapView::place_decor(*map, 0).size();
    for (double extra : {12.0, 19.0, 60.0}) {
        std::vector<DecorItem> items = MapView::place_decor(*map, extra);
        // The count is cut down to a whole number: 12 gives 5.4 and so 5 items, 19 gives 8 and 60
        // gives 27.
        ASSERT_EQ(items.size(), field + static_cast<size_t>(0.45 * extra)) << extra;
        // Below 20 units of spare height the band's second edge lies above its first: at 12 it is
        // 1142 against 1150. Sorting the two gives a valid range in either case; at 60 it runs
        // from 1150 to 1190.
        double lo = std::min(1150.0, 1130 + extra), hi = std::max(1150.0, 1130 + extra);
        for (size_t i = field; i < items.size(); ++i) {
            EXPECT_GE(items[i].pos.y, lo) << extra;
            EXPECT_LE(items[i].pos.y, hi) << extra;
            EXPECT_GE(items[i].size, 13);
        }
    }
}

// Two views built one after the other must record equal commands in equal order. Any random choice
// in the static layer therefore has to come from the map and not from a generator that runs on
// between views.
TEST_F(MapViewTest, TheSameMapIdDrawsTheSameStaticLayer) {
    const MapData* map = ItemDB::map("map_cemetery");
    ASSERT_TRUE(map);
    ViewRig a(*map), b(*map);
    std::vector<CanvasCommand> ca, cb;
    collect(a.view->static_layer(), ca);
    collect(b.view->static_layer(), cb);
    ASSERT_FALSE(ca.empty());
    ASSERT_EQ(ca.size(), cb.size());
    for (size_t i = 0; i < ca.size(); ++i)
        ASSERT_TRUE(same(ca[i], cb[i])) << i;
    EXPECT_EQ(a.view->decor(), b.view->decor());

    // Only the id differs from the first map, so a changed layout can come from nothing else.
    MapData other = *map;
    other.id = "map_cemetery_2";
    ViewRig c(other);
    EXPECT_NE(c.view->decor(), a.view->decor());
}

TEST_F(MapViewTest, ChildrenComeInTheirOrderAndDepths) {
    MapData map = two_roads();
    map.ambient = "rain";
    ViewRig rig(map);
    MapView& v = *rig.view;
    ASSERT_GE(v.child_count(), 10u);
    EXPECT_EQ(v.child(0), v.static_layer());
    EXPECT_EQ(v.child(1), v.rune_lines()[0]);
    EXPECT_EQ(v.child(2), v.rune_lines()[1]);
    EXPECT_EQ(v.child(3), v.glow_decor());
    EXPECT_EQ(v.child(4), v.overlay());
    EXPECT_EQ(v.child(5), v.core_view());
    // The depth lifts the core above its siblings of depth 0, whatever their order among the
    // children.
    EXPECT_EQ(v.core_view()->z_index, 8);
    EXPECT_EQ(v.core_view()->position, map.core_pos);
    ASSERT_EQ(v.fog().size(), 3u);
    for (Visual* f : v.fog())
        EXPECT_EQ(f->z_index, 45);
    EXPECT_EQ(v.vignette()->z_index, 50);
    // Then the particles, the fog sheets and the vignette (a bake, where there is a display, comes after them).
    EXPECT_EQ(v.ambient()->index_in_parent(), 6u);
    // The particles come before the fog among the children, yet their depth of 46 against 45 puts
    // them in front of it. Child order alone would not tell this.
    EXPECT_EQ(v.ambient()->z_index, 46);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(v.fog()[i]->index_in_parent(), 7 + i);
    EXPECT_EQ(v.vignette()->index_in_parent(), 10u);
    EXPECT_EQ(v.rune_lines()[0]->blend, BlendMode::Add);
    EXPECT_EQ(v.glow_decor()->blend, BlendMode::Add);
    EXPECT_EQ(v.static_layer()->child(4)->name, "Lights");
    EXPECT_EQ(static_cast<Visual*>(v.static_layer()->child(4))->blend, BlendMode::Add);
}

TEST_F(MapViewTest, WithoutADisplayTheLiveStaticLayerStays) {
    // Takes the GL driver away while it is in scope, so it has to be made before the view.
    WithoutGl headless;
    ViewRig rig(two_roads());
    Visual* live = rig.view->static_layer();
    // With a driver the bake is expected within four frames, so five are enough to show that none
    // happens here.
    rig.run(5, 1.0 / 60);
    EXPECT_FALSE(rig.view->is_static_baked());
    EXPECT_EQ(rig.view->static_layer(), live);
}

TEST_F(MapViewTest, TheFirstLightningFlashComesAtExactlySixSeconds) {
    MapData map = two_roads();
    map.ambient = "rain";
    ViewRig rig(map);
    // 23 steps of 0.25 make 5.75 seconds, and the next reaches 6. A quarter is exact in binary, so
    // the sum carries no rounding error that could move the flash by a frame.
    rig.run(23, 0.25);
    EXPECT_EQ(rig.view->flash(), 0);
    rig.run(1, 0.25);
    // The flash is lit and then shortened by the same frame's step, so one step is already missing
    // when it is first seen.
    EXPECT_DOUBLE_EQ(rig.view->flash(), MapView::FLASH_TIME - 0.25);
    // The wait for the following flash is drawn anew, between 5 and 11 seconds.
    EXPECT_GE(rig.view->next_flash(), 5);
    EXPECT_LE(rig.view->next_flash(), 11);
    // The second step uses up the rest, and the value stops at 0 instead of going negative.
    rig.run(1, 0.25);
    EXPECT_EQ(rig.view->flash(), 0);

    // Only the weather differs here: 30 seconds without rain bring no flash.
    ViewRig dry(two_roads());
    dry.run(120, 0.25);
    EXPECT_EQ(dry.view->flash(), 0);
}

// The lightning draws its waits from a generator of its own. If it used the shared one, the random
// numbers of everything else would depend on how long a view had been on screen. The 50 seconds
// run here cover several flashes.
TEST_F(MapViewTest, TheLightningLeavesTheSharedGeneratorAlone) {
    MapData map = two_roads();
    map.ambient = "rain";
    Rng::global().seed(11);
    uint64_t before = Rng::global().state();
    ViewRig rig(map);
    rig.run(200, 0.25);
    EXPECT_EQ(Rng::global().state(), before);
}

// The wall shoots a tenth past its full size and then settles back. For the usual back ease
// constant 1.70158 the peak lies at 1 - 2 × 1.70158 / (3 × 2.70158) = 0.58, which the scan finds
// in steps of a thousandth.
TEST_F(MapViewTest, TheWallGrowsWithABackEaseOut) {
    EXPECT_NEAR(MapView::wall_grow(0), 0, 1e-12);
    EXPECT_NEAR(MapView::wall_grow(1), 1, 1e-12);
    double best = 0, at = 0;
    for (int i = 0; i <= 1000; ++i) {
        double g = MapView::wall_grow(i / 1000.0);
        if (g > best) {
            best = g;
            at = i / 1000.0;
        }
    }
    EXPECT_NEAR(best, 1.10, 0.005);
    EXPECT_NEAR(at, 0.58, 0.02);
}

// The direction comes from the road beneath the wall, and the order of paths and segments breaks a
// tie at a corner. A point with no road within 2 units is given an upright wall.
TEST_F(MapViewTest, AWallStandsAcrossTheFirstSegmentThatPassesItsPoint) {
    MapData map;
    map.paths = {{{0, 200}, {400, 200}, {400, 800}}, {{600, 0}, {600, 500}}};
    struct Case {
        Vec2 wall;
        bool upright;
    } cases[] = {
        {{200, 200}, true},    // on a level stretch: the wall stands upright across it
        {{400, 500}, false},   // on a stretch that runs down: level
        {{400, 200}, true},    // the corner: the first segment (level) decides
        {{600, 300}, false},   // the second path
        {{401.5, 600}, false}, // within 2 units
        {{300, 700}, true},    // on no path
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapView::wall_is_vertical(map, c.wall), c.upright) << c.wall.x << "," << c.wall.y;
}

TEST_F(MapViewTest, AWallBuildRunsForItsTimeAndRestartsFromNothing) {
    ViewRig rig(two_roads());
    rig.view->play_wall_build(0);
    ASSERT_EQ(rig.view->wall_builds().count(0), 1u);
    rig.run(1, 0.2);
    // The stored value is the finished share of 0.45 seconds, so 0.2 seconds give about 0.44.
    EXPECT_NEAR(rig.view->wall_builds().at(0), 0.2 / 0.45, 1e-9);
    rig.view->play_wall_build(0);
    EXPECT_EQ(rig.view->wall_builds().at(0), 0);
    // Counted from the restart, 0.4 seconds are still short of 0.45. The last step brings it to
    // 0.5, and a finished build is removed from the map instead of staying at 1.
    rig.run(2, 0.2);
    EXPECT_EQ(rig.view->wall_builds().count(0), 1u);
    rig.run(1, 0.1);
    EXPECT_EQ(rig.view->wall_builds().count(0), 0u);
}

TEST_F(MapViewTest, TheOverlayRedrawsEverySecondFrameAndAtOnceOnAPreview) {
    ViewRig rig(two_roads());
    rig.run(1, 1.0 / 60);
    Visual* overlay = rig.view->overlay();
    (void)overlay->update_canvas();
    rig.run(1, 1.0 / 60);
    bool second = overlay->needs_redraw();
    (void)overlay->update_canvas();
    rig.run(1, 1.0 / 60);
    bool third = overlay->needs_redraw();
    // Which of the two frames redraws is left open; what counts is that exactly one of them does.
    EXPECT_NE(second, third);
    (void)overlay->update_canvas();
    // A new preview or highlight marks the overlay itself, without a frame in between, so the
    // player's choice does not wait for the slower cadence.
    rig.view->set_preview(RangePreview{{350, 500}, 200});
    EXPECT_TRUE(overlay->needs_redraw());
    (void)overlay->update_canvas();
    rig.view->set_highlight_slot(1);
    EXPECT_TRUE(overlay->needs_redraw());
}

TEST_F(MapViewTest, TheHighlightOutlinesOnlyAnExistingEmptySlot) {
    const Color gold{1, 0.85, 0.4, 1};
    ViewRig rig(two_roads());
    // The map has slots 0 and 1 only, so 2 is the first index past the end and -1 lies before the
    // start.
    for (int slot : {-1, 2, 7}) {
        rig.view->set_highlight_slot(slot);
        const Canvas& c = rig.view->overlay()->update_canvas();
        EXPECT_EQ(count_color(c.commands(), DrawOp::Polyline, gold), 0) << slot;
    }
    rig.view->set_highlight_slot(1);
    const Canvas& c = rig.view->overlay()->update_canvas();
    EXPECT_EQ(count_color(c.commands(), DrawOp::Polyline, gold), 1);
}

TEST_F(MapViewTest, FogSheetsDriftAndJumpByExactlyFourteenHundred) {
    MapData map = two_roads();
    map.fog_color = {0.5, 0.2, 0.3, 0.1};
    ViewRig rig(map);
    const std::vector<Visual*>& fog = rig.view->fog();
    ASSERT_EQ(fog.size(), 3u);
    EXPECT_EQ(fog[0]->position.x, 360);
    EXPECT_EQ(fog[1]->position.x, 520);
    EXPECT_EQ(fog[2]->position.x, 680);
    EXPECT_EQ(fog[0]->blend, BlendMode::Mix);
    // Sheet 1 drifts left at 12 units a second, sheet 2 right at 17.
    fog[1]->position.x = -339.0;
    fog[2]->position.x = 1059.0;
    rig.run(1, 0.25);
    EXPECT_NEAR(fog[1]->position.x, -339.0 - 3 + 1400, 1e-9);
    EXPECT_NEAR(fog[2]->position.x, 1059.0 + 4.25 - 1400, 1e-9);
    // One more step shows plain drift again: the jump happens once and does not throw the sheet
    // back.
    rig.run(1, 0.25);
    EXPECT_NEAR(fog[1]->position.x, -339.0 - 6 + 1400, 1e-9);
    // The sheets' noise depends on fixed seeds only: made once for every view and battle.
    ViewRig again(map);
    // Comparing the two results compares the textures themselves, so a picture made anew on each
    // call would fail.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(MapArt::fog_texture(static_cast<int>(i)), MapArt::fog_texture(static_cast<int>(i)));
    EXPECT_NE(MapArt::fog_texture(0), MapArt::fog_texture(1));
    // The sheets cover a screen 1500 units wider than it.
    EXPECT_GE(fog[0]->scale.x * MapArt::FOG_SIZE, 720 + 1500 - 1e-9);
    // The map's fog alpha of 0.1 is multiplied by 2.6 and then varied by up to a fifth downward,
    // so it lies between 0.208 and 0.26.
    double a = fog[0]->tint.a;
    EXPECT_GE(a, 0.1 * 2.6 * 0.8 - 1e-9);
    EXPECT_LE(a, 0.1 * 2.6 + 1e-9);
}

TEST_F(MapViewTest, TheWeatherFollowsTheMapsKindAndDecor) {
    struct Case {
        const char* ambient;
        const char* decor;
        BlendMode fog;
        double vignette;
    } cases[] = {{"spores", "bio", BlendMode::Add, 1},
                 {"embers", "lava", BlendMode::Add, 1},
                 {"rain", "graves", BlendMode::Mix, 1},
                 {"petals", "sakura", BlendMode::Mix, 0.5}};
    for (const Case& c : cases) {
        MapData map = two_roads();
        map.ambient = c.ambient;
        map.decor = c.decor;
        ViewRig rig(map);
        for (Visual* f : rig.view->fog())
            EXPECT_EQ(f->blend, c.fog) << c.ambient;
        EXPECT_EQ(rig.view->vignette()->tint.a, c.vignette) << c.decor;
    }
}

// Falling kinds start 20 units above the screen and rising ones 20 below it, at 1300; the stars
// are spread around the middle. Where a lifetime is written as a quotient, it is the time to fall
// 1360 units at that speed, for "data" 1360 / 300 or about 4.5 seconds. "drizzle" is no kind of
// its own and gets the values of "ash".
TEST_F(MapViewTest, AmbientParticlesOnAPortraitScreen) {
    const Color accent{0.2, 0.8, 0.4, 1};
    struct Case {
        const char* kind;
        int amount;
        double lifetime;
        bool additive;
        double origin_y;
    } cases[] = {
        {"rain", 259, 1.6, false, -20},
        {"data", 90, 1360.0 / 300, true, -20},
        {"leaves", 45, 1360.0 / 110, false, -20},
        {"petals", 70, 1360.0 / 95, false, -20},
        {"spores", 60, 9, true, 1300},
        {"stars", 70, 10, true, 640},
        {"bubbles", 55, 8, true, 1300},
        {"embers", 80, 7, true, 1300},
        {"ash", 70, 12, false, -20},
        {"drizzle", 70, 12, false, -20},
    };
    for (const Case& c : cases) {
        AmbientLook look = MapView::ambient_look(c.kind, STAGE, accent);
        EXPECT_EQ(look.settings.amount, c.amount) << c.kind;
        EXPECT_NEAR(look.settings.lifetime, c.lifetime, 1e-9) << c.kind;
        EXPECT_EQ(look.additive, c.additive) << c.kind;
        EXPECT_EQ(look.settings.origin.y, c.origin_y) << c.kind;
        // The particles are run 8 seconds ahead, so the weather does not begin with an empty
        // screen.
        EXPECT_EQ(look.settings.preprocess, 8) << c.kind;
        EXPECT_TRUE(look.settings.texture) << c.kind;
    }
    AmbientLook rain = MapView::ambient_look("rain", STAGE, accent);
    // The rain's picture is a narrow streak, 3 by 34, and has to be turned along its fall.
    EXPECT_TRUE(rain.settings.align_to_velocity);
    // Moved right by half of d = 335 and widened by as much.
    EXPECT_DOUBLE_EQ(rain.settings.origin.x, 360 + 167.5);
    EXPECT_DOUBLE_EQ(rain.settings.extents.x, 400 + 167.5);
    EXPECT_EQ(rain.settings.texture->width(), 3);
    EXPECT_EQ(rain.settings.texture->height(), 34);
    AmbientLook stars = MapView::ambient_look("stars", STAGE, accent);
    // Half sizes around the middle: 360 plus 40 to spare on each side, and the full 640 up and
    // down.
    EXPECT_EQ(stars.settings.extents, Vec2(400, 640));
    EXPECT_EQ(MapView::ambient_look("spores", STAGE, accent).settings.color, accent.with_alpha(0.7));
}

TEST_F(MapViewTest, WiderScreensGetMoreParticlesAndTallerOnesLongerLives) {
    // The wide screen has twice the stage's width, so the kinds that fall across it double their
    // amounts, 90 to 180 for "data", while "embers" keeps its 80. The tall one reaches from -70 to
    // 1630.
    const Rect2 wide(-360, 0, 1440, 1280), tall(0, -70, 720, 1700);
    const Color accent{1, 1, 1, 1};
    EXPECT_EQ(MapView::ambient_look("data", wide, accent).settings.amount, 180);
    EXPECT_EQ(MapView::ambient_look("leaves", wide, accent).settings.amount, 90);
    EXPECT_EQ(MapView::ambient_look("petals", wide, accent).settings.amount, 140);
    EXPECT_EQ(MapView::ambient_look("embers", wide, accent).settings.amount, 80);
    // The speed stays the same on a taller screen, so a particle needs a longer life to get to the
    // bottom.
    for (const char* kind : {"rain", "data", "leaves", "petals"})
        EXPECT_GT(MapView::ambient_look(kind, tall, accent).settings.lifetime,
                  MapView::ambient_look(kind, STAGE, accent).settings.lifetime)
            << kind;
    EXPECT_DOUBLE_EQ(MapView::ambient_look("embers", tall, accent).settings.origin.y, -70 + 1700 + 20);
}

TEST_F(MapViewTest, TheAmbientEmitterLiesAboveTheFogAndBlendsByKind) {
    MapData map = two_roads();
    map.ambient = "embers";
    ViewRig rig(map);
    ParticleEmitter* e = rig.view->ambient();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->z_index, 46);
    EXPECT_EQ(e->blend, BlendMode::Add);
    // Pre-simulated: the screen is full from the first frame.
    EXPECT_GE(e->particles().size(), 70u);
    map.ambient = "leaves";
    ViewRig leaves(map);
    EXPECT_EQ(leaves.view->ambient()->blend, BlendMode::Mix);
}

TEST_F(MapViewTest, AResizedScreenFitsTheViewAnew) {
    const MapData* map = ItemDB::map("map_gate");
    ASSERT_TRUE(map);
    ViewRig rig(*map);
    Visual* first = rig.view->static_layer();
    size_t decor = rig.view->decor().size();
    EXPECT_EQ(rig.view->screen_rect(), STAGE);
    Rect2 tall(0, 0, 720, 1600);
    rig.view->set_viewport(tall, tall);
    // The old layer is only queued for freeing and still exists, so the new one cannot have been
    // given the same address and the comparison means something.
    EXPECT_NE(rig.view->static_layer(), first);
    // The new layer has to take the first place again, or it would be drawn over the runes, the
    // glow and the overlay.
    EXPECT_EQ(rig.view->static_layer()->index_in_parent(), 0u);
    EXPECT_DOUBLE_EQ(rig.view->extra_height(), 250);
    EXPECT_DOUBLE_EQ(rig.view->screen_rect().size.y, 1600);
    // By the band's rule of 0.45 items per unit, the 250 units of spare height add 112.
    EXPECT_GT(rig.view->decor().size(), decor);
    // The same viewport again changes nothing.
    Visual* second = rig.view->static_layer();
    // Taken while the replaced layer is still among the children, which is why one fewer is
    // expected after the frame.
    size_t children = rig.view->child_count();
    rig.view->set_viewport(tall, tall);
    EXPECT_EQ(rig.view->static_layer(), second);
    // The replaced layer is freed at the end of the frame.
    rig.run(1, 1.0 / 60);
    EXPECT_EQ(rig.view->child_count(), children - 1);
}

TEST_F(MapViewTest, SlotImagesUseTheirDecorsFaceOrTheDefault) {
    EXPECT_EQ(MapView::slot_face("halloween"), 0.49);
    EXPECT_EQ(MapView::slot_face("sakura"), 0.45);
    EXPECT_EQ(MapView::slot_face("circuit"), 0.42);
    EXPECT_EQ(MapView::slot_face("unknown"), 0.43);
}

TEST_F(MapViewTest, WallPalettesByStyle) {
    EXPECT_EQ(MapView::wall_palette("spike").spikes, 5);
    EXPECT_EQ(MapView::wall_palette("spike").spike_length, 18);
    EXPECT_TRUE(MapView::wall_palette("ice").ice);
    EXPECT_EQ(MapView::wall_palette("gold").spikes, 3);
    EXPECT_FALSE(MapView::wall_palette("gold").ice);
}

// ---- prop images ------------------------------------------------------------------------------------------------

namespace {

// A content folder holding only prop images of the "rubble" theme.
struct PropContent {
    // The folder lasts as long as this object, and the content folder keeps pointing at it until
    // the fixture's TearDown.
    TempDir dir{"kv-props"};
    explicit PropContent(int props, int content_w = 40, int content_h = 60) {
        std::string maps = dir.path() + "/assets/battle/maps";
        std::filesystem::create_directories(maps);
        // Prop files are numbered from 1. Each picture is clear except for a block that starts at
        // column 12 and stands on the bottom edge, so content_w may be at most 52 and content_h at
        // most 64.
        for (int i = 1; i <= props; ++i) {
            Image img(64, 64);
            for (int y = 64 - content_h; y < 64; ++y)
                for (int x = 12; x < 12 + content_w; ++x)
                    img.set_pixel(x, y, {0.5, 0.4, 0.3, 1});
            // save_png returns its error text, so an empty string means that the file was written.
            EXPECT_EQ(img.save_png(maps + "/rubble_prop_" + std::to_string(i) + ".png"), "");
        }
        Files::set_content_dir(dir.path());
        // Comes after the switch of folder, so that nothing looked up in the old one is still
        // served.
        TextureCache::clear();
    }
};

} // namespace

TEST_F(MapViewTest, PropImagesReplaceTheDecorAndItsLights) {
    PropContent content(2);
    MapData map = two_roads("map_props");
    ASSERT_EQ(MapArt::props("rubble").size(), 2u);
    ViewRig rig(map);
    EXPECT_FALSE(rig.view->decor().empty());
    EXPECT_TRUE(rig.view->lights().empty());
    for (double extra : {0.0, 300.0}) {
        std::vector<DecorItem> decor = MapView::place_decor(map, extra);
        // The props are picked from the scattered decor, and only some of it is kept: items that
        // are large enough and far enough from each other.
        std::vector<DecorItem> chosen = MapView::StaticScene::chosen_props(map, decor, extra);
        ASSERT_FALSE(chosen.empty());
        // The limit grows with the spare height: 28 on a plain stage, and 28 + 37 = 65 with 300
        // units below it.
        EXPECT_LE(chosen.size(), 28 + static_cast<size_t>(extra / 8));
        for (size_t i = 0; i < chosen.size(); ++i) {
            EXPECT_GE(chosen[i].size, 11);
            if (i > 0) {
                // Sorted from top to bottom, so that a prop standing lower is drawn over the one
                // behind it.
                EXPECT_LE(chosen[i - 1].pos.y, chosen[i].pos.y);
            }
            // Neighbours in the list are close in y only, so the distance has to be checked
            // against every earlier prop and not just the previous one.
            for (size_t j = 0; j < i; ++j)
                EXPECT_GE(chosen[i].pos.distance_to(chosen[j].pos), 58);
        }
    }
}

TEST_F(MapViewTest, APropsContentRectangleIsItsOpaquePixelsUnlessTooThin) {
    {
        PropContent content(1, 40, 60);
        std::shared_ptr<Texture> t = MapArt::image("rubble", "prop_1");
        ASSERT_TRUE(t);
        // A block 60 high at the bottom of a 64 pixel picture starts at row 4.
        EXPECT_EQ(MapArt::used_rect(*t), Rect2(12, 4, 40, 60));
    }
    {
        PropContent thin(1, 3, 60);
        std::shared_ptr<Texture> t = MapArt::image("rubble", "prop_1");
        ASSERT_TRUE(t);
        // Only 3 pixels wide, the block is too thin to be taken for the content, and the whole
        // picture is used instead.
        EXPECT_EQ(MapArt::used_rect(*t), Rect2(0, 0, 64, 64));
    }
    // Names with path parts give no picture, in the theme as well as in the part after it.
    EXPECT_FALSE(MapArt::image("../x", "prop_1"));
    EXPECT_FALSE(MapArt::image("rubble", "prop_9/../../x"));
}

TEST_F(MapViewTest, PaintedRoadAndGroundReplaceTheirDrawingsEachOnItsOwn) {
    TempDir dir("kv-map-art");
    std::string maps = dir.path() + "/assets/battle/maps";
    std::filesystem::create_directories(maps);
    Image tile(32, 32);
    tile.fill({0.4, 0.5, 0.3, 1});
    ASSERT_EQ(tile.save_png(maps + "/rubble_road.png"), "");
    Files::set_content_dir(dir.path());
    TextureCache::clear();
    // The map names no decor of its own and the view still finds the "rubble" files, so the
    // pictures written here have to carry that name.
    MapData map = two_roads("map_art");
    ViewRig rig(map);
    ASSERT_TRUE(rig.view->map_art("road"));
    EXPECT_FALSE(rig.view->map_art("ground"));
    std::vector<CanvasCommand> cmds;
    collect(rig.view->static_layer(), cmds);
    // The roads are drawn untinted over the painted texture; the ground keeps its noise pictures.
    int roads = 0, grounds = 0;
    for (const CanvasCommand& c : cmds) {
        // The width picks out the road surface among the other lines. White means that the texture
        // keeps its own colours.
        if (c.op == DrawOp::Polyline && c.width == MapData::PATH_WIDTH)
            roads += c.color == Color{1, 1, 1, 1} ? 1 : 0;
        if (c.op == DrawOp::TextureRect && c.rect == STAGE)
            ++grounds;
    }
    EXPECT_EQ(roads, 2);
    EXPECT_EQ(grounds, 2);
    rig.run(1, 0.5);
    // The runes pulse around 0.22 and are dimmed to 0.4 of that over the painted road: after half
    // a second (0.22 + 0.15 × sin 0.8) × 0.4 is about 0.131.
    EXPECT_NEAR(rig.view->rune_lines()[0]->tint.a, (0.22 + 0.15 * std::sin(1.6 * 0.5)) * 0.4, 1e-9);

    ASSERT_EQ(tile.save_png(maps + "/rubble_ground.png"), "");
    // The ground was looked up once before its file existed, so the cache is emptied to have it
    // looked up again.
    TextureCache::clear();
    ViewRig painted(map);
    cmds.clear();
    collect(painted.view->static_layer(), cmds);
    // One tiled picture from the hash-shifted origin to past the screen's corner instead of noise and grit.
    grounds = 0;
    for (const CanvasCommand& c : cmds)
        if (c.op == DrawOp::TextureRect && c.texture == painted.view->map_art("ground").get())
            ++grounds;
    EXPECT_EQ(grounds, 1);
}

// ---- the battle's map view --------------------------------------------------------------------------------------

class BattleMapViewTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Set before a test calls start(), which makes the battle and its views.
        Canvas::set_keep_commands_default(true);
    }
    void TearDown() override {
        Canvas::set_keep_commands_default(false);
        BattleTest::TearDown();
    }
    // Changes to walls and research do not mark the overlay, so a redraw is forced before reading.
    // The commands are returned as a copy and stay valid when the overlay is drawn again.
    std::vector<CanvasCommand> overlay() {
        b().map_view->overlay()->redraw();
        return b().map_view->overlay()->update_canvas().commands();
    }
};

TEST_F(BattleMapViewTest, TheBattleMakesItsViewWithTheNightsRoutesAndCore) {
    // The false asks for a battle on screen; without it the night is simulated and has no view.
    start(2, false);
    MapView* v = b().map_view;
    ASSERT_TRUE(v);
    EXPECT_EQ(b().child(0), v);
    EXPECT_EQ(v->active_routes(), b().routes);
    EXPECT_EQ(b().core_view, v->core_view());
    EXPECT_EQ(v->core_view()->position, b().map->core_pos);
    ASSERT_EQ(v->sealed().size(), 1u);
    EXPECT_EQ(v->sealed()[0], Vec2(600, 162));
}

TEST_F(BattleMapViewTest, WallsOffTonightsRoadsAreNotDrawnAndLockedWallsShowNoMarkers) {
    const Color orange{0.95, 0.6, 0.25, 1};
    const Color crack{0.08, 0.05, 0.05, 1};
    start(2, false);
    // Night 2 opens road 0 only: walls 0 and 1 stand on it, wall 2 on the closed road, wall 3 on no road.
    EXPECT_EQ(count_color(overlay(), DrawOp::DashedLine, orange), 0);
    gs().researched.push_back("tech_walls");
    ASSERT_TRUE(gs().walls_unlocked());
    EXPECT_EQ(count_color(overlay(), DrawOp::DashedLine, orange), 2);
    // Wall 2 gets full health but stands on the closed road, so it must add nothing to the
    // drawing.
    gs().walls[2] = gs().wall_max_hp();
    gs().walls[0] = gs().wall_max_hp() / 2;
    std::vector<CanvasCommand> half = overlay();
    // A standing wall loses its dashed marker, which leaves only that of wall 1. At half health it
    // shows one crack, at a quarter two.
    EXPECT_EQ(count_color(half, DrawOp::DashedLine, orange), 1);
    EXPECT_EQ(count_color(half, DrawOp::Polyline, crack), 1);
    gs().walls[0] = gs().wall_max_hp() / 4;
    EXPECT_EQ(count_color(overlay(), DrawOp::Polyline, crack), 2);
    // The bar is filled to the ratio: 52 × a quarter.
    std::vector<CanvasCommand> quarter = overlay();
    // A quarter of 52 is 13; the half unit of tolerance leaves room for hit points that do not
    // divide evenly.
    bool bar = std::any_of(quarter.begin(), quarter.end(), [&](const CanvasCommand& c) {
        return c.op == DrawOp::Rect && c.color == orange && std::abs(c.rect.size.x - 52.0 / 4) < 0.5;
    });
    EXPECT_TRUE(bar);
}

// The view's clock has to advance by the plain frame time, so that weather and fog neither race at
// a higher battle speed nor freeze in a pause.
TEST_F(BattleMapViewTest, TheViewRunsOnRealTimeWhateverTheBattlesSpeedOrPause) {
    start(1, false);
    b().speed_index = 2;
    frames(30);
    EXPECT_NEAR(b().map_view->time(), 30 * FRAME, 1e-9);
    b().paused = true;
    frames(30);
    EXPECT_NEAR(b().map_view->time(), 60 * FRAME, 1e-9);
}

TEST_F(BattleMapViewTest, BuildingAWallStartsItsGrowth) {
    start(2, false);
    // The technology and the resources are both put in place first, so that the build itself is
    // accepted and only its effect on the view is tested.
    gs().researched.push_back("tech_walls");
    for (const char* r : {"gold", "essence", "scrap"})
        gs().resources[r] = 100000;
    ASSERT_TRUE(b().try_build_wall(0));
    EXPECT_EQ(b().map_view->wall_builds().count(0), 1u);
}

namespace {

// A simulated night has no view at all. A map view that nothing draws yet makes no picture: the first drawn frame
// makes them all.
TEST_F(BattleMapViewTest, ASimulatedNightHasNoViewsAndAHeadlessViewMakesItsPicturesAtTheFirstDrawnFrame) {
    start(2);
    EXPECT_EQ(b().map_view, nullptr);
    EXPECT_EQ(b().core_view, nullptr);
    EXPECT_EQ(b().fx, nullptr);
    EXPECT_EQ(b().hud, nullptr);
    auto made = std::make_unique<MapView>();
    // Has to be set before setup(), which would otherwise make the pictures at once.
    made->headless = true;
    made->setup(&b(), *b().map);
    MapView* v = static_cast<MapView*>(b().add_child(std::move(made)));
    // add_child puts the view last, so it is moved to the front, where a battle on screen keeps
    // its own.
    b().move_child(v, 0);
    EXPECT_FALSE(v->has_pictures());
    EXPECT_EQ(v->ambient(), nullptr);
    EXPECT_TRUE(v->fog().empty());
    EXPECT_EQ(v->vignette(), nullptr);
    // The static layer is there from the start as an empty node, which holds the first place among
    // the children until it is filled.
    EXPECT_EQ(v->static_layer()->child_count(), 0u);
    EXPECT_EQ(v->static_layer()->index_in_parent(), 0u);
    // The rules and the overlay are there all the same.
    EXPECT_TRUE(v->core_view());
    EXPECT_EQ(v->active_routes(), b().routes);
    frames(30);
    EXPECT_FALSE(v->has_pictures());

    // Stands for the first time the view is drawn. The 30 frames before it made no pictures; after
    // this call a single frame is enough.
    v->update_canvas();
    frames(1);
    EXPECT_TRUE(v->has_pictures());
    EXPECT_TRUE(v->ambient());
    EXPECT_EQ(v->fog().size(), 3u);
    EXPECT_TRUE(v->vignette());
    EXPECT_EQ(v->static_layer()->index_in_parent(), 0u);
    EXPECT_EQ(v->static_layer()->child_count(), 5u);

    // On screen the pictures come with the view.
    start(2, false);
    EXPECT_FALSE(b().map_view->headless);
    EXPECT_TRUE(b().map_view->has_pictures());
    EXPECT_TRUE(b().map_view->ambient());
}

} // namespace
