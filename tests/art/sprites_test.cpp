// The sprite atlas without a GPU: theme and enemy lists, the entries, packing and scale, the region table, the bake
// state machine with a fake baker, and every drawing primitive in both modes as recorded canvas commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "art/art.h"
#include "art/enemies/enemy_art.h"
#include "art/sprites.h"
#include "atlas_fixture.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/render/canvas.h"
#include "engine/render/visual.h"

namespace {

// Colours here are products of doubles, such as a channel times its alpha, so they are compared
// with a small tolerance and not bit for bit.
void expect_color(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-9);
    EXPECT_NEAR(actual.g, expected.g, 1e-9);
    EXPECT_NEAR(actual.b, expected.b, 1e-9);
    EXPECT_NEAR(actual.a, expected.a, 1e-9);
}

void expect_rect(const Rect2& actual, const Rect2& expected) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-9);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-9);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-9);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-9);
}

// An entry centred on its origin with no drawing attached, enough for sorting, packing and region
// building, which work from the boxes.
AtlasEntry box(const std::string& key, double w, double h) {
    return {key, Rect2(-w / 2, -h / 2, w, h), nullptr, false};
}

// The pointers lead into the canvas's own command list, so they must be used before the canvas is
// cleared or drawn on again.
std::vector<const CanvasCommand*> ops(const Canvas& c, DrawOp op) {
    std::vector<const CanvasCommand*> out;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == op)
            out.push_back(&cmd);
    return out;
}

} // namespace

// Both forms multiply the colour by its alpha: 0.5 green at alpha 0.5 becomes 0.25. The glow then
// sets alpha to 0, so a premultiplied blend adds its light and hides nothing of what lies behind.
TEST(SpritesColors, PremultipliedAndAdditiveForms) {
    expect_color(Sprites::pm({1, 0.5, 0, 0.5}), {0.5, 0.25, 0, 0.5});
    expect_color(Sprites::glow({1, 0.5, 0, 0.5}), {0.5, 0.25, 0, 0});
}

// ---- theme and enemy lists ------------------------------------------------------------------------------------

TEST_F(AtlasTest, TowerThemeFollowsOwnedLookThenCampaignThemeThenGroup) {
    use_fixture();
    // A picked look counts only when it is owned: "blood" unowned falls back to the campaign's
    // "sakura". "auto" and the empty look are no pick at all, even with owned set, and an unknown
    // campaign ends at "classic".
    struct Case {
        const char* campaign;
        const char* look;
        bool owned;
        const char* theme;
    } cases[] = {
        {"themed", "auto", true, "sakura"},  {"themed", "blood", false, "sakura"},
        {"themed", "blood", true, "blood"},  {"modernish", "auto", false, "modern"},
        {"modernish", "void", true, "void"}, {"moded", "auto", false, "classic"},
        {"plain", "", true, "classic"},      {"no_such_campaign", "auto", false, "classic"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sprites::tower_skin(c.campaign, c.look, c.owned), c.theme) << c.campaign << " " << c.look;
}

TEST_F(AtlasTest, CampaignEnemiesListEachSplitKindOnceRightAfterItsParent) {
    use_fixture();
    EXPECT_EQ(Sprites::campaign_enemies("split_ab"), (std::vector<std::string>{"enemy_a", "enemy_b"}));
    // enemy_b lands between the two others because a split kind is inserted right behind its
    // parent and not appended at the end.
    EXPECT_EQ(Sprites::campaign_enemies("split_ac"), (std::vector<std::string>{"enemy_a", "enemy_b", "enemy_c"}));
    // No list: the whole catalogue in its order.
    std::vector<std::string> all = Sprites::campaign_enemies("plain");
    // The catalogue may hold more kinds than the ID table, so the size is only a lower bound.
    // Comparing it with the size of a set then proves that no kind is listed twice.
    ASSERT_GE(all.size(), ItemDB::ENEMY_IDS.size());
    EXPECT_EQ(all.front(), ItemDB::ENEMY_IDS.front());
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
}

TEST_F(AtlasTest, AtlasEnemiesAddWaveKindsAndBossSummonsWithTheirSplits) {
    use_fixture();
    // The slimelet follows the slime directly: kinds that join the list later bring their splits
    // along in the same way as those listed first.
    EXPECT_EQ(Sprites::atlas_enemies("summons"),
              (std::vector<std::string>{"enemy_bio_boss", "enemy_c", "enemy_bio_slime", "enemy_bio_slimelet"}));
}

// This walks the real campaign data, night by night and wave by wave. A kind left out would have
// no region in the atlas, and each of its frames would have to be drawn by its fallback.
TEST_F(AtlasTest, EveryCampaignBakesEveryKindItsWavesField) {
    for (const char* campaign : {"blood_moon", "undead", "bio", "cosmic"}) {
        std::vector<std::string> kinds = Sprites::atlas_enemies(campaign);
        for (const Json& night : json::get_array(*ItemDB::campaign(campaign), "nights"))
            for (const Json& wave : json::get_array(night, "waves"))
                for (const Json& group : wave)
                    EXPECT_NE(std::find(kinds.begin(), kinds.end(), json::get_string(group, "enemy")), kinds.end())
                        << campaign;
    }
    // The loop above vouches just for kinds that a wave names, so the slime is asked for by name.
    std::vector<std::string> bio = Sprites::atlas_enemies("bio");
    EXPECT_NE(std::find(bio.begin(), bio.end(), "enemy_bio_slime"), bio.end());
}

// ---- entries, packing, scale, regions -------------------------------------------------------------------------

TEST_F(AtlasTest, EntriesHoldEveryTowerPartAndEveryFrameOfTheCampaign) {
    Sprites sprites(std::make_shared<FakeBaker>());
    // This sets the campaign and theme that the entries are built from. The fake bake is left
    // unfinished, as the list does not depend on a result.
    sprites.ensure_fresh("blood_moon", "classic");
    std::vector<AtlasEntry> list = sprites.entries();
    std::set<std::string> keys;
    int bodies = 0, turrets = 0, caps = 0, spikes = 0;
    for (const AtlasEntry& e : list) {
        // Regions are looked up by key, so two entries with one key would leave one picture
        // unreachable.
        EXPECT_TRUE(keys.insert(e.key).second) << "twice: " << e.key;
        bodies += e.key.starts_with("body:");
        turrets += e.key.starts_with("turret:");
        caps += e.key.starts_with("cap:");
        spikes += e.key == "boss_spikes";
        // The outline belongs to enemy frames and to nothing else; even the boss spikes are baked
        // without it.
        EXPECT_EQ(e.outlined, e.key.starts_with("enemy:")) << e.key;
    }
    // These are fixed totals, so a new tower, level or turret frame that gets a picture of its own
    // changes them.
    EXPECT_EQ(bodies, 27);
    EXPECT_EQ(turrets, 24);
    EXPECT_EQ(caps, 9);
    EXPECT_EQ(spikes, 1);
    for (const char* key : {"white", "soft", "shadow", "disk", "ring", "star", "crystal:3", "shard", "tube:1", "eye",
                            "aura", "enemy:enemy_wraith:7", "enemy:enemy_boss:0", "chain"})
        EXPECT_TRUE(keys.count(key)) << key;
    // The boss has a single frame, number 0, while the wraith has at least eight.
    EXPECT_FALSE(keys.count("enemy:enemy_boss:1"));
    EXPECT_EQ(list.back().key, "chain");
    // A frame's box is the square of side 4r + 18 around the origin; the aura's follows the curse tower's radius.
    auto find = [&](const std::string& key) {
        // The result is dereferenced at once, so this may be asked only for keys that are in the
        // list; the three used below were looked for above.
        return *std::find_if(list.begin(), list.end(), [&](const AtlasEntry& e) { return e.key == key; });
    };
    // With radius 30 the side is 4 * 30 + 18 = 138, and half of it, 69, lies on each side of the
    // origin.
    expect_rect(find("enemy:enemy_boss:0").box, Rect2(-69, -69, 138, 138));
    expect_rect(find("boss_spikes").box, Rect2(-34, -34, 68, 68));
    expect_rect(find("aura").box, Rect2(-156, -156, 312, 312));
}

TEST(SpritesPacking, RowsBreakBeforeABoxWouldEndWithinTheGap) {
    struct Case {
        // All boxes are 40 tall with a gap of 8 around them, so a second row starts at 8 + 40 + 8
        // = 56 and two rows end at 56 + 40 + 8 = 104. In the second case the box would end at 516
        // + 501 = 1017, and the gap after it would reach 1025, one past the area.
        std::vector<double> widths;
        std::vector<Vec2> corners;
        double height;
    } cases[] = {
        // 8 + 500 + 8 + 500 + 8 ends exactly at 1024: one row.
        {{500, 500}, {{8, 8}, {516, 8}}, 8 + 40 + 8},
        // One unit more would end within the gap: a new row, 8 below the first.
        {{500, 501}, {{8, 8}, {8, 56}}, 56 + 40 + 8},
        {{300, 300, 300, 300}, {{8, 8}, {316, 8}, {624, 8}, {8, 56}}, 104},
        // Wider than the whole area: a row of its own, no empty row before it.
        {{1100, 10}, {{8, 8}, {8, 56}}, 104},
    };
    for (const Case& c : cases) {
        std::vector<AtlasEntry> list;
        // The list's size gives each box its own key: b0, b1 and so on.
        for (double w : c.widths)
            list.push_back(box(fmt("b%d", list.size()), w, 40));
        Sprites::Packing p = Sprites::pack(list);
        ASSERT_EQ(p.corners.size(), c.corners.size());
        for (size_t i = 0; i < c.corners.size(); ++i)
            EXPECT_EQ(p.corners[i], c.corners[i]) << i;
        EXPECT_EQ(p.height, c.height);
    }
}

// The sort must be stable: "a" and "c" are both 20 tall and stay in that order, which keeps the
// layout the same from one bake to the next.
TEST(SpritesPacking, TallestFirstAndEqualHeightsKeepTheirOrder) {
    std::vector<AtlasEntry> list = {box("a", 10, 20), box("b", 10, 60), box("c", 10, 20), box("d", 10, 40)};
    Sprites::sort(list);
    std::vector<std::string> keys;
    for (const AtlasEntry& e : list)
        keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"b", "d", "a", "c"}));
    // The row's height is its tallest box: the second row starts 8 below it.
    list = {box("tall", 600, 100), box("short", 300, 20), box("next", 400, 20)};
    // The first two boxes and their gaps reach 924, so the third, 400 wide, breaks the row. It
    // starts at 8 + 100 + 8 = 116, counted from the tall box and not from the short one beside it.
    Sprites::Packing p = Sprites::pack(list);
    EXPECT_EQ(p.corners[2], Vec2(8, 116));
}

TEST(SpritesPacking, ScaleIsCappedByTheSideLimitAndTheRenderer) {
    // The longer side of the 1024-wide area must stay within 4096 and within the renderer's limit.
    // Height 2000 gives 4096 / 2000 = 2.048. With height 500 and a limit of 2048 it is the width
    // that decides: 2048 / 1024 = 2. A limit of 0 means that the renderer sets none.
    struct Case {
        double render_scale, height;
        int max_texture;
        double scale;
    } cases[] = {
        {2.5, 1000, 16384, 2.5}, {2.5, 2000, 16384, 2.048}, {1.0, 8192, 16384, 0.5},
        {2.5, 500, 2048, 2.0},   {2.5, 1600, 2048, 1.28},   {1.5, 800, 0, 1.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Sprites::bake_scale(c.render_scale, c.height, c.max_texture), c.scale, 1e-12)
            << c.render_scale << " " << c.height << " " << c.max_texture;
    // At the cap the picture is exactly the side tall.
    double s = Sprites::bake_scale(2.5, 3000, 16384);
    // The scale is 4096 / 3000, about 1.365, so the width comes to about 1398.1 pixels and is
    // rounded up to 1399, while the height is exactly 4096.
    EXPECT_EQ(Baker::target_size(Rect2(0, 0, 1024, 3000), s), (BakeSize{1399, 4096}));
}

TEST(SpritesPacking, RegionsScaleThePackedBoxesAndInsetTheWhiteSquare) {
    std::vector<AtlasEntry> list = {box("disk", 66, 66), {"white", Rect2(-4, -4, 8, 8), nullptr, false}};
    Sprites::Packing p = Sprites::pack(list);
    Sprites::RegionTable table = Sprites::regions(list, p, 2);
    // White packed at (82, 8): source (2x + 4.8, 2y + 4.8, 6.4, 6.4).
    ASSERT_EQ(p.corners[1], Vec2(82, 8));
    // At scale 2 the square covers 164 to 180 across. An inset of 4.8 on each side leaves the
    // middle 6.4, so that filtering a stretched piece of it does not pull in the pixels around the
    // square.
    expect_rect(table.at("white").source, Rect2(168.8, 20.8, 6.4, 6.4));
    // The inset touches the source alone. The local box stays whole, since it says where the
    // picture lies in drawing units.
    expect_rect(table.at("white").local, Rect2(-4, -4, 8, 8));
    expect_rect(table.at("disk").source, Rect2(16, 16, 132, 132));
    expect_rect(table.at("disk").local, Rect2(-33, -33, 66, 66));
}

// ---- the bake state machine -----------------------------------------------------------------------------------

class SpritesBakeTest : public AtlasTest {
protected:
    // The fixture keeps its own handle on the baker to change its answers and to finish bakes by
    // hand. It must stay declared before the sprites, because members are initialised in order of
    // declaration and the sprites are built from it.
    std::shared_ptr<FakeBaker> baker = std::make_shared<FakeBaker>();
    Sprites sprites{baker};
    // Counts how often atlas_ready fires, which tells an installed bake from a dropped or failed
    // one.
    int ready = 0;

    void SetUp() override {
        AtlasTest::SetUp();
        sprites.atlas_ready.connect([this] { ++ready; });
    }
};

// Each way of asking for a bake is tried in turn, and none may reach the baker or leave the state
// stuck at baking.
TEST_F(SpritesBakeTest, WithoutADisplayNothingIsEverBaked) {
    baker->baking_possible = false;
    sprites.start("blood_moon", "classic");
    sprites.on_campaign_changed("bio", "classic");
    sprites.ensure_fresh("bio", "modern");
    sprites.bake_atlas();
    EXPECT_TRUE(baker->requests.empty());
    EXPECT_FALSE(sprites.is_baking());
    EXPECT_FALSE(sprites.baked());
    // The theme still follows.
    EXPECT_EQ(sprites.theme().name, "modern");
}

TEST_F(SpritesBakeTest, ABakeInstallsItsResultAndHandsRegisteredNodesTheMaterial) {
    Visual tower;
    sprites.attach(tower);
    sprites.ensure_fresh("blood_moon", "classic");
    // Asserted, not just expected, because the first request is read by index further down.
    ASSERT_EQ(baker->requests.size(), 1u);
    EXPECT_TRUE(sprites.is_baking());
    // Registering is not enough: until a result is installed the node has no material and must
    // draw its fallbacks.
    EXPECT_FALSE(sprites.uses_atlas(tower));
    // The bake covers the packing area at the render scale.
    EXPECT_EQ(baker->requests[0].rect.size.x, Sprites::ATLAS_WIDTH);
    // The fake baker delivers the result inside this call, so the new state can be checked right
    // after it with no frame in between.
    baker->finish();
    EXPECT_FALSE(sprites.is_baking());
    EXPECT_TRUE(sprites.baked());
    EXPECT_EQ(ready, 1);
    EXPECT_NE(sprites.region("body:tower_archer:1"), nullptr);
    EXPECT_NE(sprites.region("enemy:enemy_wraith:0"), nullptr);
    // A node attached afterwards gets the material at once.
    Visual enemy;
    sprites.attach(enemy);
    EXPECT_TRUE(sprites.uses_atlas(enemy));
    // Fresh: the same inputs bake nothing more.
    sprites.ensure_fresh("blood_moon", "classic");
    // The request count is the proof here: asking again with equal campaign and theme must not
    // reach the baker.
    EXPECT_EQ(baker->requests.size(), 1u);
}

TEST_F(SpritesBakeTest, InstallingRedrawsEveryRegisteredNodeInTheTree) {
    Tree tree;
    auto root = std::make_unique<Node>();
    Visual* tower = root->add<Visual>();
    // The tree takes over the root, and the tower with it. The raw pointer stays good because
    // moving a unique_ptr does not move the node it owns.
    tree.set_root(std::move(root));
    sprites.attach(*tower);
    // This clears the flag left from creating the node, so that a redraw asked for later can only
    // come from installing the atlas.
    tower->update_canvas();
    EXPECT_FALSE(tower->needs_redraw());
    sprites.ensure_fresh("blood_moon", "classic");
    baker->finish();
    EXPECT_TRUE(sprites.uses_atlas(*tower));
    EXPECT_TRUE(tower->needs_redraw());
}

TEST_F(SpritesBakeTest, RequestsDuringABakeFoldIntoOneMoreBake) {
    sprites.ensure_fresh("blood_moon", "classic");
    sprites.ensure_fresh("bio", "classic");
    sprites.ensure_fresh("bio", "modern");
    // Both later calls just record the newest inputs while the first bake runs; the baker still
    // sees one request.
    EXPECT_EQ(baker->requests.size(), 1u);
    baker->finish();
    // The running bake's result is dropped, and exactly one more bake starts.
    EXPECT_FALSE(sprites.baked());
    EXPECT_EQ(ready, 0);
    // The second bake starts from within finish, without another call from outside. It uses the
    // last inputs given, so the state between the two, bio with the classic theme, is never baked.
    ASSERT_EQ(baker->requests.size(), 2u);
    EXPECT_TRUE(sprites.is_baking());
    baker->finish();
    EXPECT_TRUE(sprites.baked());
    EXPECT_EQ(ready, 1);
    EXPECT_NE(sprites.region("enemy:enemy_bio_slime:0"), nullptr);
    // The wraith was among the first campaign's frames. Its absence shows that the region table
    // was replaced as a whole and not merged.
    EXPECT_EQ(sprites.region("enemy:enemy_wraith:0"), nullptr);
    EXPECT_EQ(baker->requests.size(), 2u);
}

TEST_F(SpritesBakeTest, AnEmptyResultKeepsTheOldAtlasAndTriesAgain) {
    sprites.ensure_fresh("blood_moon", "classic");
    baker->finish();
    // Kept to compare by identity: after a failed bake the very same texture must still be
    // installed, with its matching region table.
    std::shared_ptr<Texture> first = sprites.atlas();
    sprites.on_campaign_changed("bio", "classic");
    sprites.ensure_fresh("bio", "classic");
    ASSERT_EQ(baker->requests.size(), 2u);
    baker->finish(false);
    EXPECT_EQ(sprites.atlas(), first);
    EXPECT_NE(sprites.region("enemy:enemy_wraith:0"), nullptr);
    // The failure has to leave the atlas marked stale. Otherwise the next call with the same
    // inputs would take it for fresh and the old campaign's pictures would stay.
    EXPECT_TRUE(sprites.is_stale());
    // A failed bake does not start another by itself, which would repeat without end on a renderer
    // that keeps failing.
    EXPECT_FALSE(sprites.is_baking());
    // The next battle bakes again, with nothing else changed.
    sprites.ensure_fresh("bio", "classic");
    ASSERT_EQ(baker->requests.size(), 3u);
    baker->finish();
    EXPECT_NE(sprites.atlas(), first);
    EXPECT_NE(sprites.region("enemy:enemy_bio_slime:0"), nullptr);
    EXPECT_FALSE(sprites.is_stale());
}

TEST_F(SpritesBakeTest, RefreshSkinMarksStaleOnlyWhenTheThemeChanges) {
    sprites.ensure_fresh("blood_moon", "classic");
    baker->finish();
    // The theme is already classic, so this leaves the atlas fresh and the call after it bakes
    // nothing.
    sprites.refresh_skin("classic");
    sprites.ensure_fresh("blood_moon", "classic");
    EXPECT_EQ(baker->requests.size(), 1u);
    sprites.refresh_skin("blood");
    // Picking a look marks the atlas but starts no bake; the second request comes from
    // ensure_fresh.
    EXPECT_TRUE(sprites.is_stale());
    // The look the battle then asks for is the one picked.
    sprites.ensure_fresh("blood_moon", "blood");
    EXPECT_EQ(baker->requests.size(), 2u);
    EXPECT_EQ(sprites.theme().name, "blood");
}

TEST_F(SpritesBakeTest, ACampaignChangeWaitsForTheNextBattle) {
    sprites.ensure_fresh("blood_moon", "classic");
    baker->finish();
    // Merely browsing campaigns must not cost a bake each time, so the change alone sends no
    // request.
    sprites.on_campaign_changed("undead", "classic");
    EXPECT_EQ(baker->requests.size(), 1u);
    sprites.ensure_fresh("undead", "classic");
    EXPECT_EQ(baker->requests.size(), 2u);
}

TEST_F(SpritesBakeTest, StartUpBakesAtTheStartOfTheNextFrame) {
    Tree tree;
    // The bake is put off to the tree's next frame, so the tree has to exist before this call and
    // has to run a frame after it.
    sprites.start("blood_moon", "classic");
    EXPECT_TRUE(baker->requests.empty());
    tree.frame(1.0 / 60);
    EXPECT_EQ(baker->requests.size(), 1u);
}

TEST_F(SpritesBakeTest, AScaleTooLargeForTheRendererIsCapped) {
    // Unlimited, the 1024-wide area would be 2560 pixels across at this scale; the limit of 2048
    // allows 2 at the most, and less if the packing is taller than it is wide.
    baker->scale = 2.5;
    baker->max_texture = 2048;
    sprites.ensure_fresh("plain", "classic");
    ASSERT_EQ(baker->requests.size(), 1u);
    const FakeBaker::Request& r = baker->requests[0];
    BakeSize size = Baker::target_size(r.rect, r.scale);
    EXPECT_LE(size.width, 2048);
    EXPECT_LE(size.height, 2048);
}

// ---- primitives -----------------------------------------------------------------------------------------------

class SpritesPenTest : public SpritesBakeTest {
protected:
    // Attached once the atlas is installed, so it holds the material and its pen draws from the
    // atlas.
    Visual node;
    // Left unattached on purpose: a pen for it draws the fallbacks. Both pens write to the one
    // canvas, so a test has to clear it between drawings.
    Visual plain;
    Canvas canvas;

    void SetUp() override {
        SpritesBakeTest::SetUp();
        sprites.ensure_fresh("blood_moon", "classic");
        baker->finish();
        sprites.attach(node);
        canvas.keep_commands = true;
    }

    SpritePen atlas_pen() { return sprites.pen(node, canvas); }
    SpritePen fallback_pen() { return sprites.pen(plain, canvas); }
    const CanvasCommand& only(DrawOp op) {
        auto found = ops(canvas, op);
        EXPECT_EQ(found.size(), 1u);
        static CanvasCommand none;
        return found.empty() ? none : *found.front();
    }
    // The pointer is dereferenced unchecked, so the key must be one that the installed atlas
    // holds.
    const AtlasRegion& reg(const char* key) { return *sprites.region(key); }
};

TEST_F(SpritesPenTest, ModesFollowTheNodesMaterial) {
    EXPECT_TRUE(atlas_pen().atlas_mode());
    EXPECT_FALSE(fallback_pen().atlas_mode());
    // A registered node that lost the material draws the fallbacks.
    node.blend = BlendMode::Mix;
    // The answer comes from the node's current blend and not from its registration, so changing
    // the blend is enough to switch it to the fallbacks.
    EXPECT_FALSE(sprites.uses_atlas(node));
}

TEST_F(SpritesPenTest, DiskIsTheDiskRegionScaledToItsRadius) {
    atlas_pen().disk({10, 20}, 16, {1, 0, 0, 0.5});
    // The baked disk has radius 32, so radius 16 means scale 0.5. The quad is the whole baked box
    // of half side 33, which leaves a margin of 1 for the soft edge.
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({10, 20}, 0, {0.5, 0.5}));
    const CanvasCommand& quad = only(DrawOp::TextureRect);
    expect_rect(quad.rect, Rect2(-33, -33, 66, 66));
    expect_rect(quad.source, reg("disk").source);
    expect_color(quad.color, {0.5, 0, 0, 0.5});
    EXPECT_EQ(quad.texture, sprites.atlas().get());

    canvas.clear();
    // Without the atlas the disk is a 32-sided polygon placed directly in the node's units, and
    // its colour stays unmultiplied for the ordinary blend.
    fallback_pen().disk({10, 20}, 16, {1, 0, 0, 0.5});
    const CanvasCommand& disc = only(DrawOp::Polygon);
    EXPECT_EQ(disc.points.size(), 32u);
    EXPECT_NEAR(disc.points[0].distance_to({10, 20}), 16, 1e-9);
    expect_color(disc.color, {1, 0, 0, 0.5});
}

TEST_F(SpritesPenTest, RingsKeepTheBakedWidthInAtlasModeAndTheCallersOtherwise) {
    // The width of 3.5 has no effect here: the outline is part of the picture and grows with the
    // scale.
    atlas_pen().ring({0, 0}, 62, {1, 1, 1, 1}, 3.5);
    // The baked 2.5-unit ring at scale 62/31 = 2: a 5-unit outline.
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({0, 0}, 0, {2, 2}));
    expect_rect(only(DrawOp::TextureRect).rect, Rect2(-34, -34, 68, 68));

    canvas.clear();
    fallback_pen().ring({0, 0}, 62, {1, 1, 1, 1}, 3.5);
    const CanvasCommand& arc = only(DrawOp::Arc);
    EXPECT_EQ(arc.width, 3.5);
    EXPECT_EQ(arc.radius, 62);
    EXPECT_EQ(arc.segments, 33);

    canvas.clear();
    // An ellipse is a circle of the first radius squashed in y by 20 / 40, so the arc keeps radius
    // 40 and the transform does the rest.
    fallback_pen().ring_ellipse({5, 5}, 40, 20, {1, 1, 1, 1}, 2);
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({5, 5}, 0, {1, 0.5}));
    EXPECT_EQ(only(DrawOp::Arc).radius, 40);
}

TEST_F(SpritesPenTest, SoftGlowsAddLightOnlyInAtlasMode) {
    // Additive by default: the colour is multiplied by 0.8 and the alpha dropped to 0. Passing
    // false, as further down, keeps the alpha, and the glow then covers what is behind it.
    atlas_pen().soft({0, 0}, 16, {1, 0.5, 0, 0.8});
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({0, 0}, 0, {0.5, 0.5}));
    expect_color(only(DrawOp::TextureRect).color, {0.8, 0.4, 0, 0});
    canvas.clear();
    atlas_pen().soft({0, 0}, 16, {1, 0.5, 0, 0.8}, false);
    expect_color(only(DrawOp::TextureRect).color, {0.8, 0.4, 0, 0.8});

    canvas.clear();
    // The ordinary blend cannot add light, so the fallback halves the alpha of an additive glow,
    // 0.8 to 0.4, to keep it from covering too much. The rectangle spans 10 - 16 to 10 + 16.
    fallback_pen().soft({10, 10}, 16, {1, 0.5, 0, 0.8});
    const CanvasCommand& glow = only(DrawOp::TextureRect);
    EXPECT_EQ(glow.texture, Art::glow_texture().get());
    expect_rect(glow.rect, Rect2(-6, -6, 32, 32));
    expect_color(glow.color, {1, 0.5, 0, 0.4});
    canvas.clear();
    // The ellipse takes full width and height, not radii, so 40 by 20 starts at (-20, -10). It is
    // not additive, so its alpha of 0.6 is not halved.
    fallback_pen().soft_ellipse({0, 0}, {40, 20}, {1, 1, 1, 0.6}, false);
    expect_rect(only(DrawOp::TextureRect).rect, Rect2(-20, -10, 40, 20));
    expect_color(only(DrawOp::TextureRect).color, {1, 1, 1, 0.6});
}

TEST_F(SpritesPenTest, LineIsAStretchedWhiteBand) {
    // The band starts at the line's first point, runs along x for the length and lies half the
    // width to each side. Its direction comes from the transform's rotation.
    atlas_pen().line({0, 0}, {10, 0}, 4, {1, 1, 1, 1});
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({0, 0}, 0));
    const CanvasCommand& band = only(DrawOp::TextureRect);
    expect_rect(band.rect, Rect2(0, -2, 10, 4));
    expect_rect(band.source, reg("white").source);

    canvas.clear();
    // Straight down the screen is a quarter turn, as y grows downwards, and the turn is made about
    // the starting point.
    atlas_pen().line({5, 5}, {5, 15}, 2, {1, 1, 1, 1});
    Transform2D turn = only(DrawOp::SetTransform).transform;
    EXPECT_NEAR(turn.get_rotation(), PI / 2, 1e-12);
    EXPECT_EQ(turn.origin, Vec2(5, 5));

    canvas.clear();
    fallback_pen().line({0, 0}, {10, 0}, 4, {1, 1, 1, 1});
    EXPECT_EQ(only(DrawOp::Line).width, 4);
}

TEST_F(SpritesPenTest, RectShadowAndStar) {
    // A rectangle keeps the caller's coordinates in its quad, with no scale to a baked size as the
    // disk has.
    atlas_pen().rect(Rect2(1, 2, 30, 4), {0, 0, 1, 0.5});
    expect_rect(only(DrawOp::TextureRect).rect, Rect2(1, 2, 30, 4));
    expect_color(only(DrawOp::TextureRect).color, {0, 0, 0.5, 0.5});
    canvas.clear();
    // The size is given in full and the baked shadow is 64 across, so 64 by 32 becomes scale (1,
    // 0.5). Its strength is a white tint at that alpha, premultiplied in all four channels.
    atlas_pen().shadow({0, 10}, {64, 32}, 0.5);
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({0, 10}, 0, {1, 0.5}));
    expect_color(only(DrawOp::TextureRect).color, {0.5, 0.5, 0.5, 0.5});
    canvas.clear();
    atlas_pen().star({3, 4}, 2);
    expect_color(only(DrawOp::TextureRect).color, {1, 1, 1, 1});
    expect_rect(only(DrawOp::TextureRect).source, reg("star").source);

    canvas.clear();
    fallback_pen().shadow({0, 10}, {64, 32}, 0.5);
    EXPECT_EQ(only(DrawOp::TextureRect).texture, Art::shadow_texture().get());
    canvas.clear();
    fallback_pen().star({3, 4}, 2);
    // Two stars are drawn, one over the other, and ten points make five tips with five notches
    // between them.
    EXPECT_EQ(ops(canvas, DrawOp::Polygon).size(), 2u);
    EXPECT_EQ(ops(canvas, DrawOp::Polygon)[0]->points.size(), 10u);
    // The first point of the outer star is straight up.
    EXPECT_NEAR(ops(canvas, DrawOp::Polygon)[0]->points[0].x, 0, 1e-9);
    EXPECT_NEAR(ops(canvas, DrawOp::Polygon)[0]->points[0].y, -8.5, 1e-9);
}

TEST_F(SpritesPenTest, PartDrawsItsRegionOrItsFallback) {
    // Counting the calls shows which way a part was drawn, even where the resulting commands might
    // look alike.
    int fallbacks = 0;
    auto fallback = [&](Canvas& c) {
        ++fallbacks;
        c.draw_rect(Rect2(0, 0, 4, 4), {1, 0, 0, 0.5});
    };
    atlas_pen().part("body:tower_cannon:2", fallback, {0, 0}, 0, {1, 1}, {1, 1, 1, 0.5});
    EXPECT_EQ(fallbacks, 0);
    // The quad is the picture's own box, which is not centred: it reaches 82 above the origin and
    // 40 below, and the origin is where the part is placed.
    expect_rect(only(DrawOp::TextureRect).rect, Rect2(-50, -82, 100, 122));
    expect_color(only(DrawOp::TextureRect).color, {0.5, 0.5, 0.5, 0.5});

    // A key the atlas lacks draws its own drawing, premultiplied for the node's blend.
    canvas.clear();
    atlas_pen().part("enemy:enemy_hell_imp:0", fallback, {0, 0});
    EXPECT_EQ(fallbacks, 1);
    ASSERT_FALSE(canvas.vertices().empty());
    // Checked on the vertices, which carry the colour finally drawn. The node's blend expects
    // premultiplied colour, so full red at alpha 0.5 must arrive as 0.5; unmultiplied it would
    // come out too bright.
    EXPECT_FLOAT_EQ(canvas.vertices()[0].r, 0.5f);
    EXPECT_FLOAT_EQ(canvas.vertices()[0].a, 0.5f);

    // Fallback mode: the drawing under the part's transform, untinted.
    canvas.clear();
    fallback_pen().part("body:tower_cannon:2", fallback, {7, 8}, 0.5, {2, 2}, {0, 0, 0, 1});
    EXPECT_EQ(fallbacks, 2);
    EXPECT_EQ(only(DrawOp::SetTransform).transform, Transform2D::from({7, 8}, 0.5, {2, 2}));
    // The black tint passed in is ignored here, and the colour is not premultiplied, since this
    // node has the ordinary blend.
    expect_color(only(DrawOp::Rect).color, {1, 0, 0, 0.5});
}

TEST_F(SpritesPenTest, DegenerateShapesDrawNothing) {
    for (bool atlas : {true, false}) {
        canvas.clear();
        SpritePen pen = atlas ? atlas_pen() : fallback_pen();
        // The squash is the second radius over the first, so a first radius of 0 would divide by
        // zero. Such shapes have to stop before anything is recorded, the transform included, or
        // the canvas would not be empty.
        pen.ring_ellipse({0, 0}, 0, 10, {1, 1, 1, 1});
        pen.ring_ellipse({0, 0}, -3, 10, {1, 1, 1, 1});
        pen.ring({0, 0}, 0, {1, 1, 1, 1});
        pen.disk({0, 0}, 0, {1, 1, 1, 1});
        pen.soft({0, 0}, 0, {1, 1, 1, 1});
        pen.shadow({0, 0}, {0, 10});
        EXPECT_TRUE(canvas.empty()) << atlas;
    }
}

TEST_F(SpritesPenTest, ResetRestoresTheIdentity) {
    SpritePen pen = atlas_pen();
    // The disk leaves its own transform on the canvas, moved to (10, 10) and scaled by 8 / 32.
    // Without the reset, whatever is drawn next without a pen would be shifted and shrunk too.
    pen.disk({10, 10}, 8, {1, 1, 1, 1});
    pen.reset();
    EXPECT_EQ(canvas.transform(), Transform2D());
}

// ---- the drawings the atlas bakes ----------------------------------------------------------------------------

TEST(EnemyArtTables, FramesListEveryCatalogueKindInOrder) {
    // The tables are matched by index, so equal length is asserted before the loop reads both.
    ASSERT_EQ(EnemyArt::KINDS.size(), ItemDB::ENEMY_IDS.size());
    for (size_t i = 0; i < ItemDB::ENEMY_IDS.size(); ++i)
        EXPECT_EQ(EnemyArt::KINDS[i].id, ItemDB::ENEMY_IDS[i]);
    EXPECT_EQ(EnemyArt::frame_count("enemy_drone"), 4);
    EXPECT_EQ(EnemyArt::frame_count("enemy_boss"), 1);
    // A kind missing from the table counts as having one frame, so the result is never 0 and can
    // be divided by.
    EXPECT_EQ(EnemyArt::frame_count("enemy_unknown"), 1);
    // Frames are spread evenly over a full turn: frame 1 of 4 is at a quarter of it.
    EXPECT_NEAR(EnemyArt::phase_of("enemy_drone", 1), PI / 2, 1e-12);
    EXPECT_EQ(EnemyArt::frame_key("enemy_wraith", 3), "enemy:enemy_wraith:3");
}

TEST(EnemyArtTables, BossSpikesAlternateBetweenTheRadiusAndSevenTenths) {
    Canvas c;
    c.keep_commands = true;
    EnemyArt::draw_boss_spikes(c, 30, {1, 0.5, 0.5, 1});
    ASSERT_EQ(c.commands().size(), 1u);
    const std::vector<Vec2>& pts = c.commands()[0].points;
    // Nine tips and nine notches in turn: even points lie at the radius of 30, odd ones at 0.7 *
    // 30 = 21.
    ASSERT_EQ(pts.size(), 18u);
    EXPECT_NEAR(pts[0].x, 30, 1e-9);
    EXPECT_NEAR(pts[1].length(), 21, 1e-9);
    // The given colour is darkened by 0.55 in its three channels, 0.5 to 0.275, while the alpha
    // stays at 1.
    expect_color(c.commands()[0].color, {0.55, 0.275, 0.275, 1});
}
