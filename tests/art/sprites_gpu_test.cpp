// The sprite atlas baked for real on the offscreen GL driver: premultiplied pixels, regions where the table says,
// and towers drawn from the atlas looking like their procedural drawings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "art/sprites.h"
#include "art/towers/tower_art.h"
#include "atlas_fixture.h"
#include "data/tower_data.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/render/render_fixture.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

// The game's atlas of a campaign, baked through the display's baker in a tree of its own.
class BakedAtlas : public AtlasTest {
protected:
    std::unique_ptr<Tree> tree;
    std::unique_ptr<Sprites> sprites;
    // The baked atlas's pixels, read back once.
    Image pixels;

    void bake(const std::string& campaign, const std::string& theme = "classic") {
        tree = std::make_unique<Tree>();
        tree->set_root(std::make_unique<Node>("scene"));
        sprites = std::make_unique<Sprites>(AtlasBaker::display());
        sprites->ensure_fresh(campaign, theme);
        for (int i = 0; i < 4 && sprites->is_baking(); ++i)
            tree->frame(1.0 / 60);
        ASSERT_TRUE(sprites->baked());
        pixels = RenderTarget::pixels(*sprites->atlas());
    }

    void TearDown() override {
        sprites.reset();
        tree.reset();
        AtlasTest::TearDown();
    }

    Color at(Vec2 p) const {
        return pixels.pixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
    }
    // The atlas pixel under a point of a picture's own drawing units.
    Color at(const std::string& key, Vec2 local) const {
        const AtlasRegion* r = sprites->region(key);
        EXPECT_TRUE(r) << key;
        if (!r)
            return {};
        Vec2 scale = r->source.size / r->local.size;
        return at(r->source.position + (local - r->local.position) * scale);
    }
};

// Renders a Visual drawing a tower through its pen, at one pixel per unit, over black.
Image render_tower(Visual& v, const Sprites& sprites, const std::string& kind, int level) {
    const TowerTheme theme = sprites.theme();
    const Color col = ItemDB::tower(kind)->placeholder_color;
    v.position = {60, 90};
    v.on_draw = [&sprites, &v, theme, kind, level, col](Canvas& c) {
        SpritePen pen = sprites.pen(v, c);
        pen.part(fmt("body:%s:%d", kind, level), [&](Canvas& cc) { TowerArt::draw_body(cc, theme, kind, col, level); },
                 {0, 0});
        pen.part(
            fmt("turret:%s:%d:0", kind, level),
            [&](Canvas& cc) { TowerArt::draw_turret(cc, theme, kind, col, level, 0); }, {0, -12}, -0.6);
        pen.part(fmt("cap:%s:%d", kind, level), [&](Canvas& cc) { TowerArt::draw_cap(cc, theme, kind, col, level); },
                 {0, 0});
        pen.disk({-30, 24}, 6, {0.9, 0.2, 0.2, 1});
        pen.rect(Rect2(-30, 36, 60, 5), {0.2, 0.9, 0.3, 1});
        pen.reset();
    };
    v.redraw();
    CanvasRenderer renderer;
    return renderer.render_to_image(&v, 120, 140, Transform2D(), false, {0, 0, 0, 1});
}

} // namespace

TEST_F(BakedAtlas, PixelsArePremultipliedAndTheWhiteSquareIsOpaqueWhite) {
    REQUIRE_GL();
    bake("blood_moon");
    const Image& img = pixels;
    ASSERT_TRUE(img.premultiplied());
    EXPECT_EQ(img.width(), 1024);
    size_t over = 0, seen = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const uint8_t* p = img.data() + (static_cast<size_t>(y) * img.width() + x) * 4;
            over += p[0] > p[3] || p[1] > p[3] || p[2] > p[3];
            seen += p[3] > 0;
        }
    EXPECT_EQ(over, 0u);
    EXPECT_GT(seen, 100000u);
    const AtlasRegion* white = sprites->region("white");
    ASSERT_TRUE(white);
    Color centre = at(white->source.position + white->source.size / 2);
    EXPECT_EQ(centre, (Color{1, 1, 1, 1}));
    // Every corner of the inset source is still inside the white square.
    EXPECT_EQ(at(white->source.position), (Color{1, 1, 1, 1}));
    EXPECT_EQ(at(white->source.end() - Vec2(0.5, 0.5)), (Color{1, 1, 1, 1}));
}

TEST_F(BakedAtlas, EachPictureLiesWhereItsRegionSays) {
    REQUIRE_GL();
    bake("bio");
    // Pictures that cover their own origin show there; the ring shows on its circle and not in its middle.
    for (const char* key :
         {"soft", "shadow", "disk", "star", "body:tower_archer:1", "body:tower_mortar:3", "body:tower_curse:2",
          "crystal:2", "enemy:enemy_bio_hound:0", "enemy:enemy_bio_boss:5", "enemy:enemy_bio_slime:7", "boss_spikes"})
        EXPECT_GT(at(key, {0, 0}).a, 0.3) << key;
    EXPECT_GT(at("ring", {31, 0}).a, 0.5);
    EXPECT_EQ(at("ring", {0, 0}).a, 0);
    EXPECT_GT(at("chain", {5, 0}).a, 0.5);
    EXPECT_GT(at("aura", {150, 0}).a, 0.3);
    EXPECT_GT(at("disk", {31, 0}).a, 0.5);
    EXPECT_EQ(at("disk", {-32, -32}).a, 0);
    // Enemy frames carry their dark rim just outside the body: the hound (radius 12) has a flat belly 4.4 below its
    // centre, between legs that hang straight at rest 2 to the left and right of the point probed.
    Color rim = at("enemy:enemy_bio_hound:0", {0, 5});
    EXPECT_GT(rim.a, 0.4);
    EXPECT_LT(rim.r + rim.g + rim.b, 0.3);
}

TEST_F(BakedAtlas, ATowerFromTheAtlasLooksLikeItsDrawing) {
    REQUIRE_GL();
    bake("blood_moon");
    for (const char* kind : {"tower_cannon", "tower_archer", "tower_gatling"}) {
        Visual atlas_tower, drawn_tower;
        sprites->attach(atlas_tower);
        ASSERT_TRUE(sprites->uses_atlas(atlas_tower));
        Image a = render_tower(atlas_tower, *sprites, kind, 2);
        Image b = render_tower(drawn_tower, *sprites, kind, 2);
        ASSERT_FALSE(a.empty());
        size_t differ = 0, lit = 0, n = static_cast<size_t>(a.width()) * a.height();
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = a.data() + i * 4;
            const uint8_t* q = b.data() + i * 4;
            int d = std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
            differ += d > 48;
            lit += q[0] + q[1] + q[2] > 30;
        }
        EXPECT_GT(lit, n / 5) << kind;
        // Only the edges, where the baked pictures were filtered, may differ.
        EXPECT_LT(differ, n / 100) << kind << ": " << differ << " of " << n;
    }
}

TEST_F(BakedAtlas, AnAtlasSpriteFadedOutShowsNothing) {
    REQUIRE_GL();
    bake("blood_moon");
    Visual v;
    sprites->attach(v);
    v.position = {40, 40};
    v.on_draw = [&](Canvas& c) {
        SpritePen pen = sprites->pen(v, c);
        pen.disk({0, 0}, 30, {1, 0.8, 0.2, 1});
        pen.soft({0, 0}, 30, {1, 0.8, 0.2, 1}, false);
    };
    CanvasRenderer renderer;
    for (double fade : {0.0, 0.5}) {
        v.tint = {1, 1, 1, fade};
        v.redraw();
        Image img = renderer.render_to_image(&v, 80, 80, Transform2D(), true);
        ASSERT_FALSE(img.empty());
        int brightest = 0, over = 0;
        for (size_t i = 0; i < img.bytes().size(); i += 4) {
            brightest = std::max({brightest, int(img.bytes()[i]), int(img.bytes()[i + 1])});
            over += img.bytes()[i] > img.bytes()[i + 3] + 1;
        }
        EXPECT_EQ(over, 0) << fade;
        if (fade == 0)
            EXPECT_EQ(brightest, 0);
        else
            EXPECT_GT(brightest, 60);
    }
}

TEST_F(BakedAtlas, AThemeChangedDuringABakeWaitsForTheNextOne) {
    REQUIRE_GL();
    tree = std::make_unique<Tree>();
    tree->set_root(std::make_unique<Node>("scene"));
    sprites = std::make_unique<Sprites>(AtlasBaker::display());
    sprites->ensure_fresh("blood_moon", "classic");
    // The player picks another look while the bake runs: the bake still draws the classic towers.
    sprites->refresh_skin("blood");
    for (int i = 0; i < 4 && sprites->is_baking(); ++i)
        tree->frame(1.0 / 60);
    ASSERT_TRUE(sprites->baked());
    pixels = RenderTarget::pixels(*sprites->atlas());
    EXPECT_TRUE(sprites->is_stale());
    // The classic level-1 rim is the grey cannon's own colour; blood's would be its red gold. The rim's front
    // corner is at (0, 21).
    Color rim = at("body:tower_cannon:1", {0, 20.5});
    EXPECT_GT(rim.a, 0.3);
    EXPECT_LT(std::abs(rim.r - rim.g), 0.1) << "a classic rim is grey, not red";
}
