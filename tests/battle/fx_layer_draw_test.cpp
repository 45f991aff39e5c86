// The effects layer's drawing, checked as recorded commands without a display: ring points and widths, squashed
// rings and warnings split between the main layer and the ground, coins before their start, streak scaling, the
// redraw rule, a missing font, and a full layer drawing in a handful of batches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/field/fx_layer.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

// What a surface records, commands kept.
Canvas record(Visual& surface) {
    // The surface's draw is called directly instead of update_canvas, so a test can record the
    // same state again and again without asking whether a redraw is due.
    Canvas c;
    c.keep_commands = true;
    surface.draw(c);
    return c;
}

// Keeps the commands of one kind in the order they were drawn, which is why the tests may rely on
// index 0 being the earliest. The result holds copies, so it outlives the temporary canvas that
// record returns.
std::vector<CanvasCommand> of(const Canvas& c, DrawOp op) {
    std::vector<CanvasCommand> out;
    for (const CanvasCommand& cmd : c.commands())
        if (cmd.op == op)
            out.push_back(cmd);
    return out;
}

// A layer with its four sublayers, as on entering the scene.
struct Layer {
    FxLayer fx;
    // Has to run before any sublayer is used: the tests dereference ground_layer, smoke_layer,
    // debris_layer and text_layer without a check.
    Layer() { fx.on_enter(); }
};

// The point count grows more slowly than the radius: four times the radius (100 to 400) gives
// about twice the points (32 to 66). Each case uses a fresh layer, so exactly one arc is expected.
TEST(FxLayerDrawTest, RingsTakeTheirArcPointsAndWidthFromTheirRadius) {
    struct Case {
        double radius;
        int points;
        double start_width;
    };
    const Case cases[] = {{100, 32, 5}, {400, 66, 9}, {900, 128, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        Layer l;
        // No squash is passed, so the ring stays whole: one arc over a full turn on the main
        // layer.
        l.fx.shockwave({0, 0}, {1, 1, 1, 1}, c.radius, 1.0);
        std::vector<CanvasCommand> arcs = of(record(l.fx), DrawOp::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].segments, c.points);
        EXPECT_DOUBLE_EQ(arcs[0].width, c.start_width);
        EXPECT_DOUBLE_EQ(arcs[0].end_angle - arcs[0].start_angle, TAU);
        // A ring does not start from a point but at a fifth of its full radius, so 100 starts at
        // 20.
        EXPECT_DOUBLE_EQ(arcs[0].radius, 0.2 * c.radius);
        // Stops just short of the ring's 1 s life, because a ring that has run out is no longer
        // there to measure. By then the width has shrunk from its start value to about 1.
        l.fx.tick(0.9999);
        arcs = of(record(l.fx), DrawOp::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_NEAR(arcs[0].width, 1.0, 0.01);
    }
}

// The squash of 0.55 makes the ring lie flat. With y pointing down, angles 0 to PI are the lower,
// nearer half, drawn on the main layer over the units; PI to TAU is the far half and goes to the
// ground layer beneath them. Width and colour must match or the seam between the halves would
// show.
TEST(FxLayerDrawTest, ARingOnTheGroundIsSplitBetweenTheUnitsFrontAndBack) {
    Layer flat;
    flat.fx.shockwave({10, 20}, {1, 0.5, 0, 1}, 100, 0.6, 0.55);
    std::vector<CanvasCommand> front = of(record(flat.fx), DrawOp::Arc);
    std::vector<CanvasCommand> back = of(record(*flat.fx.ground_layer()), DrawOp::Arc);
    ASSERT_EQ(front.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_DOUBLE_EQ(front[0].start_angle, 0);
    EXPECT_DOUBLE_EQ(front[0].end_angle, PI);
    EXPECT_DOUBLE_EQ(back[0].start_angle, PI);
    EXPECT_DOUBLE_EQ(back[0].end_angle, TAU);
    EXPECT_EQ(back[0].segments, 64);
    EXPECT_DOUBLE_EQ(front[0].width, back[0].width);
    EXPECT_EQ(front[0].color, back[0].color);
    // Both in a frame at the ring's place, squashed.
    EXPECT_EQ(back[0].transform, Transform2D::from({10, 20}, 0, {1, 0.55}));

    // A squash above 1 makes the ring taller than wide. It then counts as upright and is drawn
    // whole on the main layer, with nothing left for the ground.
    Layer upright;
    upright.fx.shockwave({10, 20}, {1, 0.5, 0, 1}, 100, 0.6, 1.4);
    EXPECT_EQ(of(record(upright.fx), DrawOp::Arc).size(), 1u);
    EXPECT_TRUE(record(*upright.fx.ground_layer()).empty());
}

TEST(FxLayerDrawTest, AWarningOnTheGroundFillsTheGroundAndKeepsItsOutlineToTheEnd) {
    Layer standing;
    standing.fx.warning({0, 0}, 50, 1.0, {1, 0, 0, 1});
    // At 0.9 of its 1 s life the inner circle has a tenth of the radius left: 50 * (1 - 0.9) = 5.
    standing.fx.tick(0.9);
    std::vector<CanvasCommand> arcs = of(record(standing.fx), DrawOp::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    // The outline at full radius, the inner circle closing on the centre.
    EXPECT_DOUBLE_EQ(arcs[0].radius, 50);
    EXPECT_EQ(arcs[0].segments, 64);
    EXPECT_NEAR(arcs[1].radius, 5, 1e-9);
    EXPECT_EQ(arcs[1].segments, 48);
    EXPECT_TRUE(record(*standing.fx.ground_layer()).empty());

    Layer lying;
    // The last argument is the squash. With 0.5 the warning lies on the ground, so its arcs are
    // split into halves like a flat ring's and its fill moves to the ground layer.
    lying.fx.warning({0, 0}, 50, 1.0, {1, 0, 0, 1}, 0.5);
    Canvas main = record(lying.fx);
    for (const CanvasCommand& a : of(main, DrawOp::Arc))
        EXPECT_DOUBLE_EQ(a.end_angle, PI);
    EXPECT_TRUE(of(main, DrawOp::Circle).empty()) << "no fill over the units";
    Canvas ground = record(*lying.fx.ground_layer());
    EXPECT_EQ(of(ground, DrawOp::Circle).size(), 1u);
    for (const CanvasCommand& a : of(ground, DrawOp::Arc))
        EXPECT_DOUBLE_EQ(a.start_angle, PI);
}

// Follows the redraw rule through a warning's life: drawn while it lives, drawn once more to wipe
// it, then left alone. Without that extra redraw the far half of the outline would stay on the
// ground.
TEST(FxLayerDrawTest, ASquashedWarningLeavesNoHalfEllipseOnceItRunsOut) {
    Layer l;
    l.fx.warning({0, 0}, 50, 0.5, {1, 0, 0, 1}, 0.5);
    l.fx.tick(0.25);
    EXPECT_TRUE(l.fx.ground_layer()->needs_redraw());
    EXPECT_FALSE(l.fx.ground_layer()->update_canvas().empty());
    // Smoke and debris hold nothing here, but they are brought up to date as well, so that the
    // last checks start from sublayers with no redraw pending.
    l.fx.smoke_layer()->update_canvas();
    l.fx.debris_layer()->update_canvas();
    // 0.25 + 0.3 = 0.55 s, past the warning's 0.5 s.
    l.fx.tick(0.3);
    // Redrawn once more after its last entry went, then empty and left alone.
    EXPECT_TRUE(l.fx.ground_layer()->needs_redraw());
    EXPECT_TRUE(l.fx.ground_layer()->update_canvas().empty());
    l.fx.smoke_layer()->update_canvas();
    l.fx.debris_layer()->update_canvas();
    l.fx.tick(0.1);
    EXPECT_FALSE(l.fx.ground_layer()->needs_redraw());
    EXPECT_FALSE(l.fx.smoke_layer()->needs_redraw());
    EXPECT_FALSE(l.fx.debris_layer()->needs_redraw());
}

TEST(FxLayerDrawTest, ACoinIsDrawnOnlyOnceItsStartDelayHasRunOut) {
    Layer l;
    l.fx.coins({0, 0}, {100, 0}, 3);
    // Coin 0 starts at once, coins 1 and 2 wait 0.05 and 0.1 s: two discs for the one coin in flight.
    EXPECT_EQ(of(record(l.fx), DrawOp::Circle).size(), 2u);
    // At 0.06 s coin 1 has passed its 0.05 s delay and coin 2 still waits for 0.1 s, so two coins
    // with two discs each make four.
    l.fx.tick(0.06);
    EXPECT_EQ(of(record(l.fx), DrawOp::Circle).size(), 4u);
}

TEST(FxLayerDrawTest, AStreakIsStretchedAlongItsAxisAndThinnedAcross) {
    Layer l;
    // The picture is 64 long and the streak 128, so the scale along the axis is 128 / 64 = 2. The
    // axis angle passed is 0 because the picture lies along its width.
    std::shared_ptr<Texture> lying = Texture::blank(64, 16);
    l.fx.streak({0, 0}, {128, 0}, lying, 0.0, 0.2, 1.0);
    std::vector<CanvasCommand> set = of(record(l.fx), DrawOp::SetTransform);
    // Drawing may set several transforms; the streak's own is recognised by its origin, the
    // midpoint of the flight at x = 64.
    auto framed =
        std::find_if(set.begin(), set.end(), [](const CanvasCommand& c) { return c.transform.origin.x == 64; });
    ASSERT_NE(framed, set.end());
    EXPECT_NEAR(framed->transform.get_scale().x, 2.0, 1e-9);
    EXPECT_NEAR(framed->transform.get_scale().y, 1.3, 1e-9);

    // A square picture's axis is its diagonal: scaled alike both ways.
    Layer sq;
    // The picture's diagonal is sqrt(2 * 32 * 32), about 45.25, so a streak of 90.5 scales it by
    // about 2. The midpoint lies at y = 45.25, which the search below finds with y > 40.
    sq.fx.streak({0, 0}, {0, 90.5}, Texture::blank(32, 32), PI / 4, 0.2, 1.0);
    set = of(record(sq.fx), DrawOp::SetTransform);
    framed = std::find_if(set.begin(), set.end(), [](const CanvasCommand& c) { return c.transform.origin.y > 40; });
    ASSERT_NE(framed, set.end());
    Vec2 s = framed->transform.get_scale();
    EXPECT_NEAR(s.x, 90.5 / std::sqrt(2.0 * 32 * 32), 1e-9);
    EXPECT_NEAR(s.y, s.x, 1e-9);
}

TEST(FxLayerDrawTest, AFullLayerDrawsInAHandfulOfRuns) {
    Layer l;
    std::shared_ptr<Texture> a = Texture::blank(8, 8), b = Texture::blank(8, 8);
    Rng::presentation().seed(3);
    // Goes on until the list is full and for at least 400 passes, so that the kinds are well
    // mixed. Neighbouring records of different kinds are the hard case for batching.
    for (int i = 0; l.fx.effects().size() < FxLayer::MAX_EFFECTS || i < 400; ++i) {
        Vec2 p(10.0 * (i % 60), 8.0 * (i % 90));
        switch (i % 9) {
        case 0:
            l.fx.burst(p, {1, 0.5, 0.2, 1});
            break;
        case 1:
            l.fx.sparks(p, {1, 1, 0.5, 1}, 3);
            break;
        case 2:
            l.fx.shockwave(p, {0.5, 1, 1, 1}, 80, 0.6, 0.55);
            break;
        case 3:
            // This case comes up at i = 3, 12, 21 and so on, alternately odd and even, so both
            // pictures are used.
            l.fx.image(p, i % 2 ? a : b, 40);
            break;
        case 4:
            l.fx.lightning(p, p + Vec2(120, 40), {0.6, 0.8, 1, 1}, "fork");
            break;
        case 5:
            l.fx.radial(FxType::Shards, p, {1, 1, 1, 1}, 40);
            break;
        case 6:
            l.fx.warning(p, 40, 1, {1, 0, 0, 1}, 0.5);
            break;
        case 7:
            l.fx.kill_style(p, "ash");
            break;
        default:
            l.fx.sky_beam(p, {1, 1, 0.6, 1});
            break;
        }
    }
    ASSERT_EQ(l.fx.effects().size(), FxLayer::MAX_EFFECTS);
    // Coins are kept apart from the effects list, so they can be added after the size check
    // without pushing a record out.
    l.fx.coins({0, 0}, {300, 0}, 20);
    // The glow picture's run, then one run per picture the image records bring.
    EXPECT_LE(l.fx.update_canvas().segments().size(), 3u);
    // The image records stay on the main layer; the ground gets the far halves and the fills,
    // which must fit into a single run.
    EXPECT_LE(l.fx.ground_layer()->update_canvas().segments().size(), 1u);
}

TEST(FxLayerDrawTest, DebrisIsTintedInPremultipliedColoursAndFadesAtTheEnd) {
    Layer l;
    l.fx.chunks({0, 0}, {1, 0.5, 0.5, 1}, 1, 100);
    // A reference into the layer's own list: it stays good because 0.8 of the piece's life does
    // not remove it, and its tint and life are not changed by ageing.
    const FxDebris& d = l.fx.debris_pieces().front();
    std::vector<CanvasCommand> rects = of(record(*l.fx.debris_layer()), DrawOp::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].color, d.tint);
    // 0.8 of its life: alpha 0.5, its colour premultiplied by it.
    l.fx.tick(0.8 * d.dur);
    rects = of(record(*l.fx.debris_layer()), DrawOp::Rect);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0].color.a, 0.5, 1e-9);
    // The colour is scaled along with the alpha: at alpha 0.5 a tint red of 1 is drawn as 0.5.
    // Lowering the alpha alone would leave the piece too bright under premultiplied blending.
    EXPECT_NEAR(rects[0].color.r, 0.5 * d.tint.r, 1e-9);
}

TEST(FxLayerDrawTest, TextsWithoutTheirFontDrawNothingAndSayItOnce) {
    TempDir empty("fx_fonts");
    // The content directory is shared by the whole process, so the old one is kept and put back at
    // the end; later tests would otherwise look for their files in the empty directory.
    std::string content = Files::content_dir();
    Files::set_content_dir(empty.path());
    Log::capture(true);
    Layer l;
    l.fx.text({0, 0}, "+5", {1, 1, 1, 1});
    l.fx.damage_number({0, 0}, 7, {1, 1, 1, 1});
    EXPECT_TRUE(record(*l.fx.text_layer()).empty());
    std::vector<std::string> said = Log::take();
    // Counts just the lines naming the layer, so messages from elsewhere about the missing file do
    // not matter. Two texts are waiting, yet one line is expected.
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& line) { return line.find("FxLayer") != std::string::npos; }),
              1);
    // A second drawing still finds no font but must add no message, or the log would gain a line
    // with every frame.
    EXPECT_TRUE(record(*l.fx.text_layer()).empty());
    EXPECT_TRUE(Log::take().empty());
    Log::capture(false);
    Files::set_content_dir(content);
}

} // namespace
