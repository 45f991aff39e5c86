// A tower's drawing without the atlas: what a battle tower shows that a menu preview does not, the frog form, the
// turret frame chosen by recoil and spin, and an art-mode tower's effect colour without images.

#include "battle_fixture.h"

#include <cmath>
#include <filesystem>

#include "engine/core/files.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace {

// Runs inside a started battle, so that build() can place real towers next to the loose ones the
// tests make themselves.
class TowerDrawTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        start(1);
    }

    // A canvas that keeps its commands, so a test can count what was drawn by shape and colour or
    // radius. The flag is set in the constructor because it has to be on before the tower draws.
    struct Drawn {
        Canvas canvas;
        Drawn() { canvas.keep_commands = true; }
        // Colours are compared exactly, so an expected colour has to be written with the very
        // numbers the drawing uses, alpha included.
        size_t count(DrawOp op, const Color& color) const {
            size_t n = 0;
            for (const CanvasCommand& cmd : canvas.commands())
                n += cmd.op == op && cmd.color == color;
            return n;
        }
        // An exact comparison of doubles: it finds arcs whose radius was passed as this same
        // number, not ones that come out nearly equal.
        size_t arcs_of_radius(double r) const {
            size_t n = 0;
            for (const CanvasCommand& cmd : canvas.commands())
                n += cmd.op == DrawOp::Arc && cmd.radius == r;
            return n;
        }
    };

    // A cursed, stunned, hacked, evolved level-3 tower, in battle or as a preview.
    std::unique_ptr<Tower> troubled(const std::string& kind, bool preview) {
        // The slot and the preview flag are both set before the debuff is laid. The preview is
        // expected to end up without any debuff, while the battle tower keeps its slime.
        auto t = std::make_unique<Tower>();
        t->setup(ItemDB::tower(kind), preview ? -1 : 0, 3);
        t->preview = preview;
        t->evolved = true;
        t->add_debuff("slime", 3.0);
        t->stun_t = 2.0;
        t->hack_t = 2.0;
        t->set_pose(1.0, -PI / 2, 0.0);
        return t;
    }
};

// The fill that picks a tower's stars out from the other polygons it draws.
const Color STAR_OUTER{0.35, 0.2, 0.02, 1};
const Color ICON_DARK{0.06, 0.04, 0.05, 0.9};

TEST_F(TowerDrawTest, APreviewDrawsNoAuraMarkersCursesStarsOrEvolvedGlow) {
    for (bool preview : {false, true}) {
        std::unique_ptr<Tower> t = troubled("tower_curse", preview);
        EXPECT_EQ(t->debuffs.empty(), preview);
        Drawn d;
        t->draw(d.canvas);
        ASSERT_FALSE(d.canvas.empty());
        // The battle tower is level 3 and shows three stars.
        const size_t stars = d.count(DrawOp::Polygon, STAR_OUTER);
        EXPECT_EQ(stars, preview ? 0u : 3u);
        // The aura ring's outline of radius 150, and the debuff's timer ring.
        EXPECT_EQ(d.arcs_of_radius(t->data->aura_radius) > 0, !preview);
        EXPECT_EQ(d.arcs_of_radius(16), preview ? 0u : 1u);
        // The bounds catch anything large that the counts miss. With an aura of radius 150 the
        // battle drawing must be wider than 300, while the preview has to stay under 120 to fit a
        // menu.
        const Rect2 b = d.canvas.bounds();
        if (preview)
            EXPECT_LT(b.size.x, 120);
        else
            EXPECT_GT(b.size.x, 2 * t->data->aura_radius);
    }
}

TEST_F(TowerDrawTest, AFrogIsDrawnInsteadOfTheTowerWithEveryCursesIcon) {
    // Two debuffs give two timer rings of radius 16, so being a frog does not hide the other
    // curse.
    Tower* t = build(6, "tower_cannon");
    t->add_debuff("frog", 6.0);
    t->add_debuff("slime", 2.5);
    Drawn d;
    t->draw(d.canvas);
    EXPECT_EQ(d.count(DrawOp::Polygon, STAR_OUTER), 0u);
    EXPECT_EQ(d.arcs_of_radius(16), 2u);
    // The slime's blobs are over it: its colour at 0.85.
    const Color slime = Tower::debuff_row("slime")->color.with_alpha(0.85);
    size_t blobs = 0;
    for (const CanvasCommand& cmd : d.canvas.commands())
        blobs += cmd.op == DrawOp::Polygon && cmd.color == slime;
    EXPECT_EQ(blobs, 3u);
}

TEST_F(TowerDrawTest, TheTurretFrameFollowsRecoilAndSpin) {
    Tower* archer = build(6, "tower_archer");
    struct Case {
        double recoil;
        int frame;
    } recoil[] = {{0.0, 0}, {0.49, 0}, {0.5, 1}, {1.0, 1}};
    // The frame switches at a recoil of 0.5 itself: 0.49 still shows frame 0 and 0.5 already shows
    // frame 1.
    for (const Case& c : recoil) {
        archer->set_pose(0.0, -PI / 2, 0.0, c.recoil);
        EXPECT_EQ(archer->turret_frame(), c.frame) << c.recoil;
    }
    // The gatling's three barrels repeat every 120°: 1.2 rad of spin a shot steps through its frames.
    TowerData kind;
    // The id is enough to choose the turret's frames. The tower is handed a pointer to this local,
    // so it is declared first and outlives the tower.
    kind.id = "tower_gatling";
    Tower gatling;
    gatling.setup(&kind, -1);
    struct Spin {
        double spin;
        int frame;
    } spins[] = {{0.0, 0}, {0.7, 1}, {1.2, 1}, {1.5, 2}, {2.4, 0}, {3.6, 2}};
    for (const Spin& c : spins) {
        gatling.set_pose(0.0, -PI / 2, c.spin);
        EXPECT_EQ(gatling.turret_frame(), c.frame) << c.spin;
    }
}

TEST_F(TowerDrawTest, ProceduralTowersTakeTheirColourAndKeepTheKindsPivot) {
    // With no pictures to load the tower is drawn from shapes, and its effect colour falls back to
    // the placeholder colour in its data.
    Tower* t = build(6, "tower_archer");
    EXPECT_FALSE(t->art_mode());
    EXPECT_EQ(t->fx_color(), t->data->placeholder_color);
    EXPECT_EQ(t->turret_pivot(), Vec2(0, -14));
    t->set_pose(0.0, 0.0);
    EXPECT_NEAR(t->muzzle_local().x, 30, 1e-9);
}

} // namespace

// ---- art mode, on a content folder of small painted pictures ----------------------------------------------------

namespace {

// Points the game's content folder at a temporary one, where a test paints just the pictures it
// needs. There is no battle here: the towers are set up by hand from the fixture's own cannon
// data.
class PaintedTowerTest : public ::testing::Test {
protected:
    TempDir dir{"painted_tower"};
    std::string previous;
    TowerData cannon;

    void SetUp() override {
        // The content folder is global, so the old one is remembered before it is replaced and
        // TearDown puts it back for the tests that follow.
        previous = Files::content_dir();
        Files::set_content_dir(dir.path());
        cannon.id = "tower_cannon";
        cannon.placeholder_color = {0.46, 0.43, 0.4, 1};
        cannon.attack_rate = 1.0;
    }
    void TearDown() override { Files::set_content_dir(previous); }

    // Saves a plain opaque picture under the content folder, making its parent folders on the way.
    // An empty string from save_png means success. The assertion leaves this helper but not the
    // test that called it.
    void picture(const std::string& rel, int w, int h) {
        std::filesystem::path p = std::filesystem::path(dir.path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        Image image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.set_pixel(x, y, {0.5, 0.5, 0.6, 1});
        ASSERT_EQ(image.save_png(p.string()), "");
    }
    // Counts arcs by horizontal radius, with a small tolerance because the drawn radius may carry
    // rounding from a calculation.
    size_t ellipses(const Canvas& c, double rx) {
        size_t n = 0;
        for (const CanvasCommand& cmd : c.commands())
            n += cmd.op == DrawOp::Arc && std::fabs(cmd.radius - rx) < 1e-9;
        return n;
    }
};

} // namespace

TEST_F(PaintedTowerTest, ALooksImagesPutTheTowerInArtModeWithItsColourPivotAndExtras) {
    // Both pictures are on disk before the tower exists, so whenever it looks for its parts they
    // are there to be found.
    picture("assets/battle/skins/void/tower_cannon_base.png", 66, 66);
    picture("assets/battle/skins/void/tower_cannon_turret.png", 30, 60);
    Tower t;
    t.setup(&cannon, 0, 2);
    t.art_skin = "void";
    t.set_pose(0.4, -PI / 2);
    ASSERT_TRUE(t.art_mode());
    EXPECT_EQ(t.fx_color(), (Color{0.7, 0.4, 1.0, 1}));
    // In art mode the pivot comes from where the base picture's top lands in the layout, not from
    // the fixed (0, -14) of the drawn archer above.
    TowerLook::Layout lay = TowerLook::layout(t.art_parts(), 1.07);
    EXPECT_EQ(t.turret_pivot(), lay.base_top);

    // Level 2: the ground rings; no motes before level 3; the charge glow once the cooldown is two-thirds through.
    t.cooldown = 0.1;
    Canvas c;
    c.keep_commands = true;
    t.draw(c);
    // The level-2 ring has radius 38. The one of radius 42 belongs to level 3 and appears in the
    // next test.
    EXPECT_EQ(ellipses(c, 38), 1u);
    EXPECT_EQ(ellipses(c, 42), 0u);
    // The base and its sheen, and the turret.
    size_t base = 0, turret = 0;
    for (const CanvasCommand& cmd : c.commands()) {
        // Pictures are told apart by their texture pointers. The base counts twice because its
        // sheen is drawn with the same texture.
        base += cmd.op == DrawOp::TextureRect && cmd.texture == t.art_parts().base.get();
        turret += cmd.op == DrawOp::TextureRect && cmd.texture == t.art_parts().turret.get();
    }
    EXPECT_EQ(base, 2u);
    EXPECT_EQ(turret, 1u);

    // A preview shows the painted parts alone.
    t.preview = true;
    // A fresh canvas, so that the rings recorded for the battle drawing are not counted again.
    Canvas p;
    p.keep_commands = true;
    t.draw(p);
    EXPECT_EQ(ellipses(p, 38), 0u);
}

TEST_F(PaintedTowerTest, AnEvolvedPaintedTowerShowsTheVioletRingsAndTheClassicArtItsOwnColour) {
    // A base alone, with no turret picture and no look chosen, is already enough for art mode.
    picture("assets/battle/tower_cannon_base.png", 66, 66);
    Tower t;
    t.setup(&cannon, 0, 3);
    t.evolved = true;
    t.set_pose(0.4, -PI / 2);
    ASSERT_TRUE(t.art_mode());
    EXPECT_EQ(t.fx_color(), (Color{0.3, 0.95, 0.95, 1}));
    Canvas c;
    c.keep_commands = true;
    t.draw(c);
    // The evolved ring of radius 48 is drawn in addition to the level-3 ring of 42, not in its
    // place.
    EXPECT_EQ(ellipses(c, 48), 1u);
    EXPECT_EQ(ellipses(c, 42), 1u);
}
