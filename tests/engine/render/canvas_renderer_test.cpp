/*
 * Draws small trees of Visuals through CanvasRenderer and checks the pixels read back and the
 * renderer's counters. A test hangs Visuals with on_draw callbacks under a root and has them
 * drawn, through the render helper or, where it needs the counters or a second frame, on a
 * renderer of its own. Where a RenderTarget is used, redraw comes before render and the target is
 * then read back. The golden tests draw a whole picture and hand it to expect_golden instead of
 * probing single pixels.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/core/clock.h"
#include "engine/core/format.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/gl_device.h"
#include "engine/render/layer.h"
#include "engine/render/render_target.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"
#include "render_fixture.h"

namespace {

const Color RED{1, 0, 0, 1};
const Color BLUE{0, 0, 1, 1};
const Color GREY{0.5, 0.5, 0.5, 1};

Visual* filled(Node* parent, const Rect2& r, const Color& c) {
    auto* v = parent->add<Visual>();
    // The callback runs later, when the tree is drawn, so rectangle and colour are captured by
    // value; the references passed in may be gone by then.
    v->on_draw = [r, c](Canvas& canvas) { canvas.draw_rect(r, c); };
    return v;
}

// Each call uses a new renderer, so nothing kept in one can carry over into the next picture. By
// default the picture starts out clear; a background shows when transparent is false.
Image render(Node& root, int w, int h, bool transparent = true, const Color& bg = {0, 0, 0, 1}) {
    CanvasRenderer renderer;
    return renderer.render_to_image(&root, w, h, Transform2D(), transparent, bg);
}

void expect_color(const Color& got, const Color& want, double tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
    EXPECT_NEAR(got.a, want.a, tolerance) << what;
}

// Columns one pixel wide, black at even x and white at odd x: any single sample is pure black or
// white, while an average over many columns comes to 0.5.
std::shared_ptr<Texture> stripes(int size) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            img.set_pixel(x, y, x % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    return Texture::from_image(img);
}

} // namespace

TEST(CanvasRenderer, DrawOrderIsLayerThenZThenTreeOrder) {
    REQUIRE_GL();
    // Each build lets rectangles of different colours compete for the same pixels; top is the
    // colour that must win at the middle of the picture.
    struct Case {
        const char* name;
        std::function<void(Node&)> build;
        Color top;
    };
    const std::vector<Case> cases = {
        {"tree order",
         [](Node& r) {
             filled(&r, Rect2(0, 0, 8, 8), RED);
             filled(&r, Rect2(0, 0, 8, 8), BLUE);
         },
         BLUE},
        {"z above tree order",
         [](Node& r) {
             filled(&r, Rect2(0, 0, 8, 8), RED)->z_index = 1;
             filled(&r, Rect2(0, 0, 8, 8), BLUE);
         },
         RED},
        {"relative z adds up",
         [](Node& r) {
             auto* p = filled(&r, Rect2(0, 0, 1, 1), GREY);
             p->z_index = 3;
             filled(p, Rect2(0, 0, 8, 8), RED)->z_index = -2; // 1 in all
             filled(&r, Rect2(0, 0, 8, 8), BLUE)->z_index = 2;
         },
         BLUE},
        {"absolute z stands alone",
         [](Node& r) {
             auto* p = filled(&r, Rect2(0, 0, 1, 1), GREY);
             p->z_index = 10;
             auto* c = filled(p, Rect2(0, 0, 8, 8), RED);
             c->z_index = 1;
             // Counted from its parent, red would stand at 10 + 1 = 11 and cover the blue at 2.
             // Taken as absolute it stays at 1, so blue wins.
             c->z_relative = false;
             filled(&r, Rect2(0, 0, 8, 8), BLUE)->z_index = 2;
         },
         BLUE},
        {"layer above any z",
         [](Node& r) {
             // z orders only within a layer: red in layer 1 covers blue although blue has a z of
             // 100.
             auto* layer = r.add<Layer>(1);
             filled(layer, Rect2(0, 0, 8, 8), RED);
             filled(&r, Rect2(0, 0, 8, 8), BLUE)->z_index = 100;
         },
         RED},
        {"hidden parent hides its children",
         [](Node& r) {
             filled(&r, Rect2(0, 0, 8, 8), RED);
             auto* p = filled(&r, Rect2(0, 0, 1, 1), GREY);
             // The blue child is itself visible and comes last in the tree, so it would win if it
             // did not take over its parent's hidden state.
             p->visible = false;
             filled(p, Rect2(0, 0, 8, 8), BLUE);
         },
         RED},
    };
    for (const Case& c : cases) {
        Node root;
        c.build(root);
        Image img = render(root, 8, 8);
        expect_color(img.pixel(4, 4), c.top, 0.01, c.name);
    }
}

TEST(CanvasRenderer, BlendModesAndTintsMeetTheBackgroundAsTheyShould) {
    REQUIRE_GL();
    struct Case {
        const char* name;
        BlendMode blend;
        Color color;
        // The tint multiplies the colour and may exceed 1: 0.2 × 3.125 = 0.625. On a premultiplied
        // colour its alpha must scale the colour channels too: white at tint alpha 0.5 gives 0.5 +
        // 0.5 × 0.5 = 0.75, while scaling alpha alone would end at full white.
        Color tint;
        Color expected;
    };
    // All cases lie over GREY, 0.5 in each channel. Mix with half-transparent red gives 1 × 0.5 +
    // 0.5 × 0.5 = 0.75 in red and 0.25 elsewhere. Add keeps the grey whole, 0.5 + 0.5 = 1. A
    // premultiplied colour with alpha 0 hides nothing and only adds: 0.5 + 0.4 = 0.9.
    const std::vector<Case> cases = {
        {"mix", BlendMode::Mix, {1, 0, 0, 0.5}, {1, 1, 1, 1}, {0.75, 0.25, 0.25, 1}},
        {"add", BlendMode::Add, {1, 0, 0, 0.5}, {1, 1, 1, 1}, {1, 0.5, 0.5, 1}},
        {"premultiplied", BlendMode::Premultiplied, {0.5, 0, 0, 0.5}, {1, 1, 1, 1}, {0.75, 0.25, 0.25, 1}},
        {"premultiplied glow form", BlendMode::Premultiplied, {0.4, 0.2, 0, 0}, {1, 1, 1, 1}, {0.9, 0.7, 0.5, 1}},
        {"flash tint above 1", BlendMode::Mix, {0.2, 0.2, 0.2, 1}, {3.125, 3.125, 3.125, 1}, {0.625, 0.625, 0.625, 1}},
        {"tint alpha on premultiplied", BlendMode::Premultiplied, {1, 1, 1, 1}, {1, 1, 1, 0.5}, {0.75, 0.75, 0.75, 1}},
        {"tint alpha on mix", BlendMode::Mix, {0, 0, 1, 1}, {1, 1, 1, 0.5}, {0.25, 0.25, 0.75, 1}},
    };
    for (const Case& c : cases) {
        Node root;
        filled(&root, Rect2(0, 0, 4, 4), GREY);
        Visual* v = filled(&root, Rect2(0, 0, 4, 4), c.color);
        v->blend = c.blend;
        v->tint = c.tint;
        Image img = render(root, 4, 4);
        expect_color(img.pixel(2, 2), c.expected, 0.01, c.name);
    }
}

TEST(CanvasRenderer, TransparentTargetsReadBackPremultiplied) {
    REQUIRE_GL();
    Node root;
    // The rectangle covers the upper two of the four rows, so row 0 is the covered sample and row
    // 3 the uncovered one.
    filled(&root, Rect2(0, 0, 4, 2), {1, 0, 0, 0.5});
    Image clear = render(root, 4, 4, true);
    EXPECT_TRUE(clear.premultiplied());
    // Straight red at alpha 0.5 comes back with its colour already multiplied: 0.5, not 1.
    expect_color(clear.pixel(1, 0), {0.5, 0, 0, 0.5}, 0.01, "covered");
    expect_color(clear.pixel(1, 3), {0, 0, 0, 0}, 0.001, "uncovered");
    Image opaque = render(root, 4, 4, false, {0, 0.4, 0, 1});
    expect_color(opaque.pixel(1, 3), {0, 0.4, 0, 1}, 0.01, "background");
    // Half of the green background shows through the red, 0.4 × 0.5 = 0.2, and alpha stays 1.
    expect_color(opaque.pixel(1, 0), {0.5, 0.2, 0, 1}, 0.01, "over background");
}

TEST(CanvasRenderer, ChildrenClipToWhatTheParentDrew) {
    REQUIRE_GL();
    Node root;
    filled(&root, Rect2(0, 0, 64, 64), GREY);
    auto* parent = root.add<Visual>();
    parent->clip_children = true;
    // The circle covers x from 16 to 48 on its middle row. Both children fill the whole picture,
    // so any trace of red or green beyond the circle would mean that the clip had failed.
    parent->on_draw = [](Canvas& c) { c.draw_circle({32, 32}, 16, {0, 0, 1, 1}); };
    filled(parent, Rect2(0, 0, 64, 64), RED);
    Visual* glow = filled(parent, Rect2(0, 0, 64, 64), {0, 1, 0, 0.5});
    glow->blend = BlendMode::Add;
    Image img = render(root, 64, 64);
    // The opaque red child replaces the parent's blue, then the glow adds 1 × 0.5 of green, which
    // gives 1, 0.5, 0.
    expect_color(img.pixel(32, 32), {1, 0.5, 0, 1}, 0.02, "inside: child over parent, additive glow on top");
    expect_color(img.pixel(4, 4), GREY, 0.01, "outside: the background only");
    expect_color(img.pixel(60, 32), GREY, 0.01, "beside the circle");
}

TEST(CanvasRenderer, ClipRectScissorsAVisualAndItsChildren) {
    REQUIRE_GL();
    Node root;
    Visual* box = filled(&root, Rect2(0, 0, 32, 32), RED);
    box->position = {4, 4};
    // The clip rectangle is in the visual's own coordinates: with the box at 4, 4 it covers 4 to
    // 12 in the picture.
    box->clip_rect = Rect2(0, 0, 8, 8);
    // The child's offset adds to the box's, so blue starts at x 6. Pixel 5 is therefore still red,
    // 10 is blue, and 14 is clear although both rectangles reach past it.
    filled(box, Rect2(0, 0, 32, 32), BLUE)->position = {2, 0};
    Image img = render(root, 32, 32);
    expect_color(img.pixel(5, 5), RED, 0.01, "left of the child");
    expect_color(img.pixel(10, 10), BLUE, 0.01, "child inside");
    expect_color(img.pixel(14, 14), {0, 0, 0, 0}, 0.01, "outside the scissor");
}

TEST(CanvasRenderer, ViewScalesTheStage) {
    REQUIRE_GL();
    Node root;
    filled(&root, Rect2(0, 0, 2, 2), RED);
    CanvasRenderer renderer;
    // The view doubles the 2 × 2 square to 4 × 4 pixels, so pixel 3 lies inside and pixel 5
    // outside.
    Image img = renderer.render_to_image(&root, 8, 8, Transform2D({2, 0}, {0, 2}, {0, 0}), true);
    expect_color(img.pixel(3, 3), RED, 0.01, "inside the scaled square");
    expect_color(img.pixel(5, 5), {0, 0, 0, 0}, 0.01, "beyond it");
}

TEST(CanvasRenderer, AntialiasingSoftensEdgesOnlyWhenAsked) {
    REQUIRE_GL();
    for (bool aa : {false, true}) {
        Node root;
        auto* v = root.add<Visual>();
        v->on_draw = [aa](Canvas& c) { c.draw_circle({16, 16}, 11.3, {1, 1, 1, 1}, true, 1, aa); };
        Image img = render(root, 32, 32);
        // Collects the distinct alpha values, rounded to 0 to 255. A hard edge leaves just two,
        // empty and full; a softened one adds many shades of partial coverage.
        std::set<int> levels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                levels.insert(static_cast<int>(img.pixel(x, y).a * 255 + 0.5));
        if (aa)
            EXPECT_GT(levels.size(), 8u);
        else
            EXPECT_EQ(levels.size(), 2u);
    }
}

TEST(CanvasRenderer, FiltersSampleAsTheVisualAsks) {
    REQUIRE_GL();
    auto tex = stripes(64);
    for (TextureFilter filter : {TextureFilter::Nearest, TextureFilter::LinearMipmap}) {
        Node root;
        auto* v = root.add<Visual>();
        v->filter = filter;
        // 64 columns are squeezed into 8 pixels, so each pixel stands for 8 columns. Nearest takes
        // one of them and stays pure black or white; the mipmap averages four black and four white
        // ones to 0.5.
        v->on_draw = [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 8, 8)); };
        Image img = render(root, 8, 8);
        for (int x = 0; x < 8; ++x) {
            double r = img.pixel(x, 4).r;
            if (filter == TextureFilter::Nearest)
                EXPECT_TRUE(r < 0.01 || r > 0.99) << x;
            else
                EXPECT_NEAR(r, 0.5, 0.06) << x; // a small picture of fine stripes is their average
        }
    }
}

TEST(CanvasRenderer, MipmapsOfAnySizeFollowTheirTexturesUpdates) {
    REQUIRE_GL();
    // Odd sides (the chain repeats their last row and column), a small picture and one past the size whose chain
    // the GPU builds; drawn far smaller than they are, every one shows its colour, and again after a repaint.
    for (auto [w, h] : {std::pair{33, 17}, std::pair{1, 9}, std::pair{600, 520}}) {
        Image red(w, h);
        red.fill(RED);
        auto tex = Texture::from_image(red);
        Node root;
        auto* v = root.add<Visual>();
        v->filter = TextureFilter::LinearMipmap;
        v->on_draw = [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 2, 2)); };
        // Both pictures come from the same renderer and texture, so the second one tests an update
        // to a texture that is already in use, not a first upload.
        CanvasRenderer renderer;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        expect_color(renderer.render_to_image(&root, 2, 2, Transform2D(), true).pixel(1, 1), RED, 0.02, size);
        Image blue(w, h, true);
        blue.fill(BLUE);
        // The update covers the whole picture. Drawn at 2 × 2, a texture of 600 × 520 is read from
        // its small mipmap levels, which would still show red if only the full-size level were
        // replaced.
        tex->update(blue, 0, 0);
        expect_color(renderer.render_to_image(&root, 2, 2, Transform2D(), true).pixel(1, 1), BLUE, 0.02,
                     size + " repainted");
    }
}

TEST(CanvasRenderer, TiledTexturesRepeat) {
    REQUIRE_GL();
    Image img(2, 1);
    img.set_pixel(0, 0, RED);
    img.set_pixel(1, 0, BLUE);
    auto tex = Texture::from_image(img);
    Node root;
    auto* v = root.add<Visual>();
    v->filter = TextureFilter::Nearest;
    // The rectangle is four times as wide as the texture, so tiling gives one texel per pixel and
    // the colours alternate. Stretching would instead paint the first four columns red.
    v->on_draw = [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 8, 2), {1, 1, 1, 1}, {true}); };
    Image out = render(root, 8, 2);
    for (int x = 0; x < 8; ++x)
        expect_color(out.pixel(x, 1), x % 2 ? BLUE : RED, 0.01, "column " + std::to_string(x));
}

TEST(CanvasRenderer, UpdatedTexturesUploadAgain) {
    REQUIRE_GL();
    auto tex = Texture::blank(4, 4);
    Node root;
    auto* v = root.add<Visual>();
    v->on_draw = [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 4, 4)); };
    CanvasRenderer renderer;
    Image first = renderer.render_to_image(&root, 4, 4, Transform2D(), true);
    expect_color(first.pixel(1, 1), {0, 0, 0, 0}, 0.01, "blank");
    Image patch(2, 2, true);
    patch.fill({0, 1, 0, 1});
    // The visual is not asked to redraw: only the texture's content changes, and the next picture
    // must pick it up. The patch fills the top-left quarter, where pixel 0, 0 is read.
    tex->update(patch, 0, 0);
    Image second = renderer.render_to_image(&root, 4, 4, Transform2D(), true);
    expect_color(second.pixel(0, 0), {0, 1, 0, 1}, 0.01, "patched");
}

TEST(CanvasRenderer, SharedTextureAndPlainShapesBatchIntoOneCall) {
    REQUIRE_GL();
    auto tex = stripes(8);
    Node root;
    for (int i = 0; i < 200; ++i) {
        auto* v = root.add<Visual>();
        // Twenty to a row and one unit apart, the 4-unit shapes overlap heavily, so they cannot be
        // sorted by kind. One call is possible only if circles and textured rectangles can share
        // it in their given order.
        v->position = {static_cast<double>(i % 20), static_cast<double>(i / 20)};
        v->on_draw = [tex, i](Canvas& c) {
            if (i % 3 == 0)
                c.draw_circle({0, 0}, 3, {1, 0, 0, 1}, true, 1, true);
            else
                c.draw_texture_rect(tex, Rect2(0, 0, 4, 4));
        };
    }
    CanvasRenderer renderer;
    renderer.render_to_image(&root, 32, 32, Transform2D(), true);
    EXPECT_EQ(renderer.stats().draw_calls, 1);
    EXPECT_EQ(renderer.stats().items, 200);
    // Overlapping draws that alternate between two textures cannot share a call.
    auto other = stripes(8);
    for (size_t i = 0; i < root.child_count(); ++i) {
        auto* v = static_cast<Visual*>(root.child(i));
        // Only three positions are left, at x 0, 1 and 2; the rectangles are 4 wide, so each one
        // overlaps all the others.
        v->position = {static_cast<double>(i % 3), 0};
        v->on_draw = [t = i % 2 ? tex : other](Canvas& c) { c.draw_texture_rect(t, Rect2(0, 0, 4, 4)); };
        // The recorded commands are replayed until a redraw is asked for, so without this the old
        // callback's drawing would still be used.
        v->redraw();
    }
    renderer.render_to_image(&root, 32, 32, Transform2D(), true);
    EXPECT_EQ(renderer.stats().draw_calls, 200);
}

// Draws in different states join earlier calls of their own state only past calls that reach none of their
// pixels; additive light shares calls with what is drawn over and still only adds.
TEST(CanvasRenderer, DrawsThatShareNoPixelJoinTheCallsOfTheirState) {
    REQUIRE_GL();
    // Each call makes a texture of its own, so red and blue squares cannot go into the same draw
    // call.
    auto solid = [](const Color& c) {
        Image img(2, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                img.set_pixel(x, y, c);
        return Texture::from_image(img);
    };
    auto red = solid(RED), blue = solid(BLUE);
    auto square = [](Node& parent, const std::shared_ptr<Texture>& tex, double x) {
        auto* v = parent.add<Visual>();
        v->position = {x, 0};
        v->on_draw = [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 4, 4)); };
        return v;
    };
    CanvasRenderer renderer;
    {
        // Ten squares side by side with gaps, red and blue in turn: one call per texture.
        Node root;
        // Squares 4 wide at steps of 6 leave gaps of 2, so drawing all reds before all blues
        // changes no pixel.
        for (int i = 0; i < 10; ++i)
            square(root, i % 2 ? blue : red, 6.0 * i);
        Image img = renderer.render_to_image(&root, 64, 8, Transform2D(), true);
        EXPECT_EQ(renderer.stats().draw_calls, 2);
        for (int i = 0; i < 10; ++i)
            expect_color(img.pixel(6 * i + 2, 2), i % 2 ? BLUE : RED, 0.01, "square " + std::to_string(i));
    }
    {
        // Red, a blue over its right half, then a red over the blue's right half: the last red stays on top.
        Node root;
        // The squares cover x 0 to 4, 2 to 6 and 4 to 8. If the last red joined the first one's
        // call, the blue would be drawn after it and show at x 5.
        square(root, red, 0);
        square(root, blue, 2);
        square(root, red, 4);
        Image img = renderer.render_to_image(&root, 16, 8, Transform2D(), true);
        EXPECT_EQ(renderer.stats().draw_calls, 3);
        expect_color(img.pixel(1, 1), RED, 0.01, "first");
        expect_color(img.pixel(3, 1), BLUE, 0.01, "blue over the first");
        expect_color(img.pixel(5, 1), RED, 0.01, "last over the blue");
    }
    {
        // Plain squares over, glows added between them: one call; the glow alone leaves the coverage at zero,
        // over the grey it adds to the colour only.
        Node root;
        filled(&root, Rect2(0, 0, 4, 4), GREY);
        // The glow adds its colour times its alpha, 0.5 × 0.5 = 0.25 green, and leaves alpha
        // alone: 0.75 over the grey, and 0.25 with alpha 0 where nothing lies beneath.
        Visual* glow = filled(&root, Rect2(0, 0, 8, 4), {0, 0.5, 0, 0.5});
        glow->blend = BlendMode::Add;
        // An opaque colour is the same premultiplied or not, so this square looks plain; its other
        // blend mode is there to show that modes can mix within one call.
        Visual* cap = filled(&root, Rect2(10, 0, 4, 4), BLUE);
        cap->blend = BlendMode::Premultiplied;
        Image img = renderer.render_to_image(&root, 16, 4, Transform2D(), true);
        EXPECT_EQ(renderer.stats().draw_calls, 1);
        expect_color(img.pixel(2, 2), {0.5, 0.75, 0.5, 1}, 0.01, "glow over grey");
        expect_color(img.pixel(6, 2), {0, 0.25, 0, 0}, 0.01, "glow over nothing");
        expect_color(img.pixel(12, 2), BLUE, 0.01, "plain beside it");
    }
}

// The vertex and index buffers are kept from frame to frame: each frame must draw its own triangles whether its
// batch follows the last one, starts the store over or outgrows it, and whether it is drawn in one batch or in
// several (a clip group in between).
TEST(CanvasRenderer, EveryFrameDrawsItsOwnTrianglesFromTheKeptBuffers) {
    REQUIRE_GL();
    auto target = RenderTarget::create(64, 64);
    ASSERT_NE(target, nullptr);
    CanvasRenderer renderer;
    // Rects per frame: small frames, frames of about a megabyte of vertices, one far larger, and small ones again.
    const int counts[] = {1, 5000, 6000, 5000, 7000, 60000, 3, 5000, 5000, 5000, 2};
    for (int frame = 0; frame < static_cast<int>(std::size(counts)); ++frame) {
        const int n = counts[frame];
        // The colour changes from frame to frame, so triangles left over from the frame before
        // would show up as a wrong colour. The remainder by 9 keeps the channels between 0.05 and
        // 0.95.
        const Color c{0.1 * (frame % 9) + 0.05, 0.5, 1 - 0.1 * (frame % 9), 1};
        Node root;
        auto* many = root.add<Visual>();
        // Many small rects in a column, the last one covering the top-left quarter in the frame's own colour.
        many->on_draw = [n, c](Canvas& canvas) {
            for (int i = 0; i < n - 1; ++i)
                canvas.draw_rect(Rect2(40 + (i % 16), 40 + (i / 16) % 16, 1, 1), {0, 1, 0, 1});
            // Drawn last in its batch, so a batch that is cut short loses exactly the rectangle
            // that is probed.
            canvas.draw_rect(Rect2(0, 0, 32, 32), c);
        };
        auto* clip = root.add<Visual>();
        // The clip group splits the frame into three parts: the rectangles before it, the group in
        // the top right quarter, and the rectangle after it at the bottom left. Each has its own
        // probe below, so a failure tells which part went wrong.
        clip->clip_children = true;
        clip->on_draw = [](Canvas& canvas) { canvas.draw_rect(Rect2(32, 0, 32, 32), {1, 1, 1, 1}); };
        // The child covers the parent's white completely, so white at the probe means that the
        // group's content was lost.
        filled(clip, Rect2(0, 0, 64, 64), c);
        filled(&root, Rect2(0, 32, 32, 32), c);
        renderer.redraw(&root, Transform2D());
        renderer.render({&root}, target.get(), 64, 64, Transform2D(), Color{0, 0, 0, 1});
        Image img = target->read_back();
        const std::string what = "frame " + std::to_string(frame) + " of " + std::to_string(n) + " rects";
        expect_color(img.pixel(8, 8), c, 0.01, what + ": first batch");
        expect_color(img.pixel(48, 8), c, 0.01, what + ": the clip group");
        expect_color(img.pixel(8, 48), c, 0.01, what + ": the batch after the group");
    }
}

TEST(CanvasRenderer, ABatchThatOutgrowsItsMappedStreamStillDrawsEveryItem) {
    REQUIRE_GL();
    auto target = RenderTarget::create(40, 40);
    ASSERT_NE(target, nullptr);
    CanvasRenderer renderer;
    // A small frame first, then one of 1600 items of 21 rects each (six megabytes of vertices): the batch is written
    // into the stream as it is collected and passes the room its mapping had long before its last item.
    for (const int items : {1, 1600}) {
        Node root;
        for (int i = 0; i < items; ++i) {
            // The colour encodes the item's place: item 41 sits at column 1, row 1 and gets 1/40 =
            // 0.025 in red and in green. Neighbours differ by more than the tolerance of 0.01, so
            // an item that is lost or misplaced is noticed.
            const Color c{(i % 40) / 40.0, (i / 40) / 40.0, 1, 1};
            auto* v = root.add<Visual>();
            v->position = {static_cast<double>(i % 40), static_cast<double>(i / 40)};
            v->on_draw = [c](Canvas& canvas) {
                // These black rectangles end up hidden under the last one; they are there to add
                // vertices. At 4 per rectangle, 1600 items of 21 come to 134,400.
                for (int k = 0; k < 20; ++k)
                    canvas.draw_rect(Rect2(0.25, 0.25, 0.5, 0.5), {0, 0, 0, 1});
                canvas.draw_rect(Rect2(0, 0, 1, 1), c);
            };
        }
        renderer.redraw(&root, Transform2D());
        // The red background has no blue while every item has full blue, so an item that was not
        // drawn cannot pass for a drawn one.
        renderer.render({&root}, target.get(), 40, 40, Transform2D(), Color{1, 0, 0, 1});
        Image img = target->read_back();
        for (int i = 0; i < items; ++i)
            expect_color(img.pixel(i % 40, i / 40), {(i % 40) / 40.0, (i / 40) / 40.0, 1, 1}, 0.01,
                         fmt("item %d of %d", i, items));
    }
}

TEST(CanvasRenderer, ARenderThatFitsTheDevicesStreamsLeavesThemTheirSize) {
    REQUIRE_GL();
    auto target = RenderTarget::create(8, 8);
    ASSERT_NE(target, nullptr);
    // The room is counted in vertices, as the division by 4 per rectangle below shows, and is read
    // first so it can be compared after the render.
    const size_t room = GlDevice::current()->vertex_stream_room();
    // 64 items of together twice the vertices the stream holds, each ending in its own colour on its own pixel.
    const int rects = static_cast<int>(room * 2 / 64 / 4) + 1;
    Node root;
    for (int i = 0; i < 64; ++i) {
        const Color c{(i % 8) / 8.0, (i / 8) / 8.0, 1, 1};
        auto* v = root.add<Visual>();
        v->position = {static_cast<double>(i % 8), static_cast<double>(i / 8)};
        v->on_draw = [c, rects](Canvas& canvas) {
            for (int k = 0; k < rects; ++k)
                canvas.draw_rect(Rect2(0.25, 0.25, 0.5, 0.5), {0, 0, 0, 1});
            canvas.draw_rect(Rect2(0, 0, 1, 1), c);
        };
    }
    CanvasRenderer renderer;
    // Must be set before render: it asks the renderer to manage with the streams as they are,
    // although the content is twice too large for them.
    renderer.fit_device_streams = true;
    renderer.redraw(&root, Transform2D());
    renderer.render({&root}, target.get(), 8, 8, Transform2D(), Color{1, 0, 0, 1});
    // The room must be as before, and the pixels below show that no item was left out to achieve
    // that.
    EXPECT_EQ(GlDevice::current()->vertex_stream_room(), room);
    Image img = target->read_back();
    for (int i = 0; i < 64; ++i)
        expect_color(img.pixel(i % 8, i / 8), {(i % 8) / 8.0, (i / 8) / 8.0, 1, 1}, 0.01, fmt("item %d", i));
}

TEST(CanvasRenderer, TreeHooksRecordAndRenderEachFrame) {
    REQUIRE_GL();
    Tree tree;
    auto root = std::make_unique<Visual>();
    int draws = 0;
    root->on_draw = [&draws](Canvas& c) {
        ++draws;
        c.draw_rect(Rect2(0, 0, 4, 4), {1, 0, 0, 1});
    };
    // The tree takes over the root, so a plain pointer is kept to ask for a redraw later.
    Visual* raw = root.get();
    tree.set_root(std::move(root));
    auto target = RenderTarget::create(4, 4);
    ASSERT_NE(target, nullptr);
    CanvasRenderer renderer;
    // From here on tree.frame makes the renderer record and draw by itself; the test calls neither
    // redraw nor render on it.
    renderer.attach(tree);
    renderer.set_screen(Transform2D(), 4, 4);
    tree.frame(0.016);
    tree.frame(0.016);
    EXPECT_EQ(draws, 1); // recorded once, replayed
    raw->redraw();
    tree.frame(0.016);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(renderer.stats().items, 1);
    // Takes the renderer off the tree while both still exist; declared later, the renderer is
    // destroyed first.
    renderer.detach();
}

TEST(CanvasRenderer, BakesARectangleOfContentAtAScale) {
    REQUIRE_GL();
    Visual content;
    content.on_draw = [](Canvas& c) {
        c.draw_rect(Rect2(10, 20, 10, 10), RED);   // the rectangle's top-left corner
        // Relative to the baked corner this square spans 90 to 101 across and 30 to 40 down, at
        // 1.5 pixels per unit 135 to 151.5 and 45 to 60, so pixel 150, 58 falls inside it.
        c.draw_rect(Rect2(100, 50, 11, 10), BLUE); // its bottom-right corner
    };
    // 101 × 40 units at 1.5 pixels per unit: ceil(151.5) × 60.
    auto baked = CanvasRenderer::bake(&content, Rect2(10, 20, 101, 40), 1.5, true);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(baked->width(), 152);
    EXPECT_EQ(baked->height(), 60);
    expect_color(baked->image().pixel(1, 1), RED, 0.01, "content placed at minus the corner");
    expect_color(baked->image().pixel(150, 58), BLUE, 0.01, "far corner");
    // Pixel 75, 30 is 50 units across and 20 down from the corner, between the two squares.
    expect_color(baked->image().pixel(75, 30), {0, 0, 0, 0}, 0.01, "transparent where nothing drew");
    auto opaque = CanvasRenderer::bake(&content, Rect2(0, 0, 8, 8), 1, false, {0.2, 0.3, 0.4, 1});
    ASSERT_NE(opaque, nullptr);
    expect_color(opaque->image().pixel(2, 2), {0.2, 0.3, 0.4, 1}, 0.01, "opaque background");
    // A rectangle without area gives null, and so does missing content.
    EXPECT_EQ(CanvasRenderer::bake(&content, Rect2(0, 0, 0, 5), 2, true), nullptr);
    EXPECT_EQ(CanvasRenderer::bake(nullptr, Rect2(0, 0, 5, 5), 2, true), nullptr);
}

TEST(CanvasRenderer, NestedClipGroupsClipToEachParent) {
    REQUIRE_GL();
    Node root;
    auto* outer = root.add<Visual>();
    outer->clip_children = true;
    // The two parents cover different halves, so the red child, which fills everything, may show
    // only in the top left quarter where they meet. The inner parent is itself clipped: its blue
    // must not appear in the right half.
    outer->on_draw = [](Canvas& c) { c.draw_rect(Rect2(0, 0, 16, 32), GREY); }; // left half
    auto* inner = outer->add<Visual>();
    inner->clip_children = true;
    inner->on_draw = [](Canvas& c) { c.draw_rect(Rect2(0, 0, 32, 16), BLUE); }; // top half
    filled(inner, Rect2(0, 0, 32, 32), RED);
    Image img = render(root, 32, 32);
    expect_color(img.pixel(4, 4), RED, 0.01, "inside both");
    expect_color(img.pixel(4, 24), GREY, 0.01, "outside the inner parent");
    expect_color(img.pixel(24, 4), {0, 0, 0, 0}, 0.01, "outside the outer parent");
}

TEST(CanvasRenderer, ClipGroupsThatMeetNothingShareOneScratchPass) {
    REQUIRE_GL();
    const Color GREEN{0, 1, 0, 1};
    const Color CLEAR{0, 0, 0, 0};
    // A clipping parent drawing grey over owner, with one child of colour over child_rect.
    auto group = [](Node& root, const Rect2& owner, const Rect2& child_rect, const Color& colour) {
        auto* parent = root.add<Visual>();
        parent->clip_children = true;
        parent->on_draw = [owner](Canvas& c) { c.draw_rect(owner, GREY); };
        filled(parent, child_rect, colour);
    };
    struct Probe {
        int x;
        Color want;
    };
    struct Case {
        const char* name;
        std::function<void(Node&)> build;
        // How often the scratch surface must be used for the two groups: 1 when they share a pass,
        // 2 when something forces the first to be finished early.
        int passes;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"apart",
         [&](Node& root) {
             // The groups cover x 0 to 12 and 24 to 36; with nothing drawn between them neither
             // can disturb the other, so one pass does for both.
             group(root, Rect2(0, 0, 12, 16), Rect2(0, 0, 12, 16), BLUE);
             group(root, Rect2(24, 0, 12, 16), Rect2(24, 0, 12, 16), RED);
         },
         1,
         {{6, BLUE}, {18, CLEAR}, {30, RED}}},
        {"an item drawn over a group that waits",
         [&](Node& root) {
             group(root, Rect2(0, 0, 16, 16), Rect2(0, 0, 16, 16), BLUE);
             // The green lies over the right half of the blue group. That group must be put on the
             // target first, or it would cover the green, so the next group needs a second pass.
             filled(&root, Rect2(8, 0, 8, 16), GREEN);
             group(root, Rect2(32, 0, 16, 16), Rect2(32, 0, 16, 16), RED);
         },
         2,
         {{4, BLUE}, {12, GREEN}, {40, RED}}},
        {"a child reaching a group that waits",
         [&](Node& root) {
             group(root, Rect2(0, 0, 16, 16), Rect2(0, 0, 16, 16), BLUE);
             // The parent covers only 24 to 40, but its child spans 0 to 48 and reaches the pixels
             // of the first group. In a shared pass its red would spill onto the blue before any
             // clipping, so what the child covers counts, not just what remains visible.
             group(root, Rect2(24, 0, 16, 16), Rect2(0, 0, 48, 16), RED);
         },
         2,
         {{4, BLUE}, {20, CLEAR}, {30, RED}, {44, CLEAR}}},
        {"overlapping parents",
         [&](Node& root) {
             group(root, Rect2(0, 0, 24, 16), Rect2(0, 0, 24, 16), BLUE);
             // Both parents cover x 16 to 24, where the later group has to win, as the probe at 20
             // shows.
             group(root, Rect2(16, 0, 24, 16), Rect2(16, 0, 24, 16), RED);
         },
         2,
         {{8, BLUE}, {20, RED}, {44, CLEAR}}},
    };
    for (const Case& c : cases) {
        Node root;
        c.build(root);
        CanvasRenderer renderer;
        Image img = renderer.render_to_image(&root, 48, 16, Transform2D(), true);
        // Groups are counted whether or not they share a pass, so this stays at 2 while the passes
        // differ from case to case.
        EXPECT_EQ(renderer.stats().clip_groups, 2) << c.name;
        EXPECT_EQ(renderer.stats().clip_passes, c.passes) << c.name;
        for (const Probe& p : c.probes)
            expect_color(img.pixel(p.x, 8), p.want, 0.01, std::string(c.name) + " at x " + std::to_string(p.x));
    }
}

// ---- golden images ---------------------------------------------------------------------------------------------

TEST(CanvasRendererGolden, Shapes) {
    REQUIRE_GL();
    Node root;
    auto* v = root.add<Visual>();
    v->on_draw = [](Canvas& c) {
        c.draw_rect(Rect2(0, 0, 160, 120), {0.08, 0.09, 0.12, 1});
        std::vector<Vec2> star;
        // Ten points 36 degrees apart, alternating between radius 26 and 11, make a five-pointed
        // star. It starts at −PI / 2, which points up because y grows downwards.
        for (int i = 0; i < 10; ++i)
            star.push_back(Vec2(36, 36) + Vec2::from_angle(-PI / 2 + PI * i / 5) * (i % 2 ? 11 : 26));
        c.draw_polygon(star, {0.95, 0.76, 0.3, 1}, true);
        // One colour per corner, blended across the shape in between.
        c.draw_polygon({{70, 10}, {110, 16}, {100, 56}, {64, 48}},
                       {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}}, {}, nullptr, true);
        c.draw_circle({136, 32}, 18, {0.3, 0.5, 0.9, 1}, false, 4, true);
        c.draw_arc({136, 32}, 10, 0, PI * 1.5, 16, {0.9, 0.3, 0.3, 1}, 3, true);
        c.draw_polyline({{10, 100}, {40, 70}, {70, 100}, {100, 70}}, {0.24, 0.77, 0.7, 1}, 8, true,
                        LineStyle{LineJoint::Round, LineCap::Round, LineCap::Round});
        c.draw_dashed_line({110, 80}, {150, 110}, {1, 1, 1, 1}, 2, 5, true, true);
        c.draw_line({110, 70}, {150, 70}, {1, 1, 1, 1}, 0, false);
    };
    expect_golden(render(root, 160, 120, false), "shapes");
}

TEST(CanvasRendererGolden, VietnameseTextWithOutline) {
    REQUIRE_GL();
    auto bold = title_font();
    auto body = body_font();
    ASSERT_TRUE(bold && body);
    // A static setting of Font, fixed here so that a value left by an earlier test cannot change
    // how the glyphs look.
    Font::set_oversampling(1);
    Node root;
    auto* v = root.add<Visual>();
    v->on_draw = [bold, body](Canvas& c) {
        c.draw_rect(Rect2(0, 0, 360, 96), {0.1, 0.1, 0.14, 1});
        // The outline has to come before the fill: both use the same baseline, alignment and
        // width, so the fill covers the inner part and leaves a rim around the letters.
        c.draw_string_outline(bold.get(), {0, 44}, "XUẤT HIỆN", 36, 3, {0.2, 0.02, 0.02, 1}, HAlign::Center, 360);
        c.draw_string(bold.get(), {0, 44}, "XUẤT HIỆN", 36, {1, 0.42, 0.31, 1}, HAlign::Center, 360);
        c.draw_string(body.get(), {8, 80}, "Phế Liệu · Tinh Hồn · Vàng — ĐÊM 1 ★🔒", 16, {0.95, 0.76, 0.3, 1});
    };
    expect_golden(render(root, 360, 96, false), "text");
}

TEST(CanvasRendererGolden, BlendsAndClipping) {
    REQUIRE_GL();
    Node root;
    auto* bg = root.add<Visual>();
    bg->on_draw = [](Canvas& c) {
        for (int i = 0; i < 8; ++i)
            c.draw_rect(Rect2(i * 20, 0, 20, 80), i % 2 ? Color{0.16, 0.2, 0.32, 1} : Color{0.42, 0.29, 0.19, 1});
    };
    const BlendMode modes[] = {BlendMode::Mix, BlendMode::Add, BlendMode::Premultiplied};
    for (int i = 0; i < 3; ++i) {
        auto* v = root.add<Visual>();
        v->blend = modes[i];
        v->position = {20 + i * 40.0, 40};
        // The premultiplied circle has alpha 0 and so only adds light to the stripes. The other
        // two use a straight colour at alpha 0.7, which lets the two modes be compared on the same
        // input.
        Color col = i == 2 ? Color{0.5, 0.2, 0.05, 0} : Color{1, 0.4, 0.1, 0.7};
        v->on_draw = [col](Canvas& c) { c.draw_circle({0, 0}, 16, col, true, 1, true); };
    }
    auto* mask = root.add<Visual>();
    // The mask of radius 20 begins at x 116, just where the last blended circle, centred at 100
    // with radius 16, ends, so the two do not mix.
    mask->position = {136, 40};
    mask->clip_children = true;
    mask->on_draw = [](Canvas& c) { c.draw_circle({0, 0}, 20, {1, 1, 1, 1}, true, 1, true); };
    auto* stripes_child = mask->add<Visual>();
    stripes_child->on_draw = [](Canvas& c) {
        // For negative odd i the remainder is −1, which still counts as true, so the colours keep
        // alternating through zero.
        for (int i = -4; i <= 4; ++i)
            c.draw_line({i * 8.0 - 30, -30}, {i * 8.0 + 30, 30},
                        i % 2 ? Color{0.95, 0.76, 0.3, 1} : Color{0.9, 0.3, 0.3, 1}, 4);
    };
    expect_golden(render(root, 160, 80, false), "blends_clip");
}

// The driver's share is thread CPU, taken within the render's own: a loaded machine can stretch the wall-clock time
// of the calls far past it, but never their CPU.
TEST(CanvasRenderer, TheDriversCpuIsAShareOfTheRendersThreadCpu) {
    REQUIRE_GL();
    // The measurement needs real CPU time, which a fake clock would not supply.
    ASSERT_FALSE(Clock::is_fake());
    auto target = RenderTarget::create(64, 64);
    ASSERT_NE(target, nullptr);
    Node root;
    for (int i = 0; i < 200; ++i) {
        auto* v = root.add<Visual>();
        v->position = {static_cast<double>(i % 60), static_cast<double>(i / 60)};
        v->on_draw = [](Canvas& canvas) { canvas.draw_rect(Rect2(0, 0, 4, 4), {0.2, 0.4, 0.6, 0.5}); };
    }
    CanvasRenderer renderer;
    // Recording is done before the clocks are read, so the measured span holds the render alone.
    renderer.redraw(&root, Transform2D());
    GlDevice* device = GlDevice::current();
    const double driver_before = device->driver_cpu_us();
    // Read after the driver's counter and, below, read again before it, so the driver's span
    // encloses this one and no driver time spent in the render is missed.
    const double cpu_before = Clock::thread_cpu_msec();
    renderer.render({&root}, target.get(), 64, 64, Transform2D(), Color{0, 0, 0, 1});
    // The thread clock counts milliseconds and the device microseconds, hence the factor 1000.
    const double cpu_us = (Clock::thread_cpu_msec() - cpu_before) * 1000;
    const double driver_us = device->driver_cpu_us() - driver_before;
    // Without this check a counter that never moves would pass the comparison below.
    EXPECT_GT(driver_us, 0);
    EXPECT_LE(driver_us, cpu_us);
}
