/*
 * Assembles a tree of captioned panels, each holding samples of one group of drawing features, and
 * returns its root. Construction only hangs nodes and stores draw callbacks, which run later when
 * the tree is rendered, so they capture fonts, textures and numbers by value. Each section
 * function receives the panel as parent and adds children positioned in that panel's coordinates.
 * Settings that belong to a node, such as blend mode, filter, tint and clipping, need a separate
 * child per variant. Sprites that are themselves drawn with a canvas are baked through the
 * renderer first, since the sections capture the finished textures.
 */
#include "tools/shot/canvas_gallery.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/font.h"
#include "engine/render/gradient.h"
#include "engine/render/image.h"
#include "engine/render/layer.h"
#include "engine/render/noise.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"
#include "engine/render/visual.h"

namespace {

const Color BACKDROP = Color::hex(0x14161e);
const Color PANEL = Color::hex(0x1e2230);
const Color PANEL_EDGE = Color::hex(0x3a4058);
const Color LABEL = Color::hex(0x9aa3c0);
const Color GOLD = Color::hex(0xf2c14e);
const Color RED = Color::hex(0xe0484f);
const Color TEAL = Color::hex(0x3cc4b4);
const Color BLUE = Color::hex(0x4a7bd8);
const Color WHITE{1, 1, 1, 1};

// Shared handles to the three faces. Every callback that writes text copies this struct, which
// keeps the fonts alive for as long as the node may draw; the canvas itself is handed only raw
// pointers.
struct Fonts {
    std::shared_ptr<Font> body, bold, title;
};

// Hangs a child whose callback draws around its own origin, placed at pos within the parent. The
// parent owns the node; the returned pointer is for setting blend, filter, tint or scale
// afterwards, or for use as a parent in turn.
Visual* add_visual(Node* parent, Vec2 pos, std::function<void(Canvas&)> draw) {
    auto* v = parent->add<Visual>();
    v->position = pos;
    v->on_draw = std::move(draw);
    return v;
}

// A framed panel with a caption; its content is drawn by children in the panel's own coordinates.
Visual* panel(Node* root, const Rect2& r, const std::string& caption, const Fonts& fonts) {
    // Everything is captured by copy because r and caption are references that end with the call,
    // while the callback runs at render time. The rectangles start at Vec2() since the node
    // already sits at r.position; using r directly would add the offset twice.
    return add_visual(root, r.position, [r, caption, fonts](Canvas& c) {
        c.draw_rect(Rect2(Vec2(), r.size), PANEL);
        c.draw_rect(Rect2(Vec2(), r.size), PANEL_EDGE, false, 1);
        c.draw_string(fonts.bold.get(), {10, 20}, caption, 15, LABEL);
    });
}

// Alternates outer and inner radii in equal angular steps, giving points * 2 vertices. With y
// pointing down, the default rot of -PI / 2 puts the first tip straight up: centre (262, 56),
// radii 26 and 11 and 5 points start at (262, 30), then step 36 degrees to radius 11, and so on
// for 10 vertices.
std::vector<Vec2> star_points(Vec2 c, double outer, double inner, int points, double rot = -PI / 2) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i)
        pts.push_back(c + Vec2::from_angle(rot + PI * i / points) * (i % 2 ? inner : outer));
    return pts;
}

// Offscreen-baked pictures, as the game bakes its atlas: a gem and an arrow plate (for mirroring).
std::shared_ptr<Texture> bake(CanvasRenderer& renderer, int w, int h, std::function<void(Canvas&)> draw) {
    // The root can live on the stack because the rendering is finished within this call; only the
    // resulting image outlasts it.
    Visual root;
    root.on_draw = std::move(draw);
    Image image = renderer.render_to_image(&root, w, h, Transform2D(), true);
    // An empty image means that nothing was rendered. A blank one of the same size keeps the
    // texture non-null and its dimensions right for callers that draw at natural size or pick a
    // region in pixels.
    if (image.empty())
        image = Image(w, h, true);
    return Texture::from_image(image);
}

std::shared_ptr<Texture> gem_texture(CanvasRenderer& renderer) {
    return bake(renderer, 64, 64, [](Canvas& c) {
        // Corners run top, right, bottom, left, and the four colours below follow the same order,
        // so a change to one list needs the same change to the other.
        std::vector<Vec2> pts{{32, 4}, {58, 26}, {32, 60}, {6, 26}};
        c.draw_polygon(pts, {Color::hex(0xffe08a), Color::hex(0xd08a1c), Color::hex(0x7a3c08), Color::hex(0xe8a93a)},
                       {}, nullptr, true);
        // The point (32, 26) lies on the line between its neighbours, so this highlight is a
        // triangle over the upper part of the gem.
        c.draw_polygon({{32, 4}, {44, 26}, {32, 26}, {20, 26}}, Color(1, 1, 1, 0.35), true);
        // Without the closed flag the outline would stop at the left corner and leave out the edge
        // from (6, 26) back up to (32, 4).
        LineStyle closed;
        closed.closed = true;
        c.draw_polyline(pts, Color::hex(0x4a2404), 2, true, closed);
    });
}

// The picture must differ from its mirror images. The arrow points right, which reveals a
// horizontal flip, but it is symmetric about y = 24, so a vertical flip shows only in the letter
// R.
std::shared_ptr<Texture> arrow_texture(CanvasRenderer& renderer, const Fonts& fonts) {
    return bake(renderer, 48, 48, [fonts](Canvas& c) {
        c.draw_rect(Rect2(0, 0, 48, 48), Color::hex(0x2d5a88));
        c.draw_polygon({{8, 20}, {28, 20}, {28, 10}, {42, 24}, {28, 38}, {28, 28}, {8, 28}}, GOLD, true);
        c.draw_string(fonts.bold.get(), {4, 14}, "R", 12, WHITE);
    });
}

// One repeat of a road, 32 pixels along and 16 across. The centre mark fills only x < 16, so
// repeating the texture gives a dash and a gap of equal length.
std::shared_ptr<Texture> road_texture() {
    Image img(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            Color c = Color::hex(0x6b5a44);
            // The first matching test wins, so the speckles of the last branch never break the
            // dark edges (rows 0, 1, 14 and 15) or the centre mark. The speckles follow from
            // arithmetic alone and come out the same each time: x = 0, y = 11 gives 143, a
            // multiple of 11.
            if (y < 2 || y > 13)
                c = Color::hex(0x3a2e22);
            else if ((y == 7 || y == 8) && x < 16)
                c = Color::hex(0xe8d8a0);
            else if ((x * 7 + y * 13) % 11 == 0)
                c = Color::hex(0x5a4a38);
            img.set_pixel(x, y, c);
        }
    return Texture::from_image(img);
}

// Integer division groups the pixels in twos, so this is a checker of 2 by 2 cells. Shrunk from
// 256 to 48 pixels, more than five texels fall on each screen pixel, which is where filtering with
// and without mipmaps differs visibly.
std::shared_ptr<Texture> stripes_texture() {
    Image img(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            img.set_pixel(x, y, ((x / 2 + y / 2) % 2) ? WHITE : Color(0.1, 0.1, 0.1, 1));
    return Texture::from_image(img);
}

void primitives(Visual* p, const Fonts&) {
    add_visual(p, {0, 0}, [](Canvas& c) {
        c.draw_rect(Rect2(12, 34, 60, 40), RED);
        c.draw_rect(Rect2(82, 34, 60, 40), GOLD, false, 3);
        // Convex polygon with a colour per corner.
        c.draw_polygon({{160, 34}, {215, 44}, {200, 78}, {152, 70}}, {RED, GOLD, TEAL, BLUE}, {}, nullptr, true);
        // Concave polygons: a star and an L shape.
        c.draw_polygon(star_points({262, 56}, 26, 11, 5), GOLD, true);
        c.draw_polygon({{298, 34}, {312, 34}, {312, 64}, {338, 64}, {338, 78}, {298, 78}}, TEAL, true);
        c.draw_circle({40, 118}, 26, BLUE, true, 1, true);
        c.draw_circle({104, 118}, 26, GOLD, false, 4, true);
        c.draw_arc({168, 118}, 26, -PI / 2, PI, 32, RED, 6, true);
        c.draw_arc({232, 118}, 26, 0, TAU, 48, TEAL, 2, true);
        // The end angle goes past TAU so that it stays above the start: PI to TAU + PI / 2 is a
        // sweep of 270 degrees.
        c.draw_arc({232, 118}, 16, PI, TAU + PI / 2, 24, GOLD, 5, true);
        // A per-draw transform: a squashed, turned copy of the star.
        c.set_transform({300, 118}, 0.4, {1.2, 0.6});
        // The points are centred on the origin so that the star turns and squashes about its own
        // middle; the transform then moves it to (300, 118).
        c.draw_polygon(star_points({0, 0}, 26, 11, 5), RED, true);
        // The transform stays in force for later draws of the same callback until it is reset.
        c.reset_transform();
        c.draw_string(nullptr, {0, 0}, "", 10, WHITE);
    });
}

void lines(Visual* p, const Fonts& fonts, const std::shared_ptr<Texture>& road) {
    add_visual(p, {0, 0}, [fonts, road](Canvas& c) {
        // The same zigzag is drawn three times, shifted by 110 pixels each time, so that only
        // joints and caps differ. It spans 90 pixels, which leaves room for caps that reach beyond
        // the end points.
        std::vector<Vec2> zig{{14, 70}, {44, 36}, {74, 70}, {104, 36}};
        LineStyle sharp;
        c.draw_polyline(zig, GOLD, 10, true, sharp);
        LineStyle bevel;
        bevel.joint = LineJoint::Bevel;
        bevel.begin_cap = bevel.end_cap = LineCap::Box;
        std::vector<Vec2> zig2;
        for (Vec2 q : zig)
            zig2.push_back(q + Vec2(110, 0));
        c.draw_polyline(zig2, TEAL, 10, true, bevel);
        LineStyle round;
        round.joint = LineJoint::Round;
        round.begin_cap = round.end_cap = LineCap::Round;
        std::vector<Vec2> zig3;
        for (Vec2 q : zig)
            zig3.push_back(q + Vec2(220, 0));
        // One colour per point of the line: the four entries match the four points of the zigzag.
        c.draw_polyline_colors(zig3, {RED, GOLD, TEAL, BLUE}, 10, true, round);
        // Widths from a hairline up, and a dashed line.
        for (int i = 0; i < 5; ++i)
            c.draw_line({14, 90.0 + i * 9}, {120, 84.0 + i * 9}, WHITE, i == 0 ? 0 : i * 1.5, true);
        c.draw_dashed_line({130, 90}, {330, 90}, GOLD, 2, 8, true, true);
        std::vector<Vec2> pairs;
        for (int i = 0; i < 8; ++i) {
            // Eight angles over half a turn, from 0 to 157.5 degrees, make a fan rather than a
            // full wheel of spokes.
            double a = i * PI / 8;
            pairs.push_back(Vec2(180, 118) + Vec2::from_angle(a) * 8);
            pairs.push_back(Vec2(180, 118) + Vec2::from_angle(a) * 20);
        }
        // Points are taken two at a time as separate segments, so the 16 points give 8 unconnected
        // spokes from radius 8 to radius 20. An odd count would leave a point without a partner.
        c.draw_multiline(pairs, TEAL, 2, true);
        // A road texture repeated along a curving polyline.
        std::vector<Vec2> path;
        // 25 closely spaced points, x from 214 to 334, so that the straight pieces read as a
        // smooth wave.
        for (int i = 0; i <= 24; ++i)
            path.push_back({214.0 + i * 5, 122 + 14 * std::sin(i * 0.35)});
        LineStyle road_style;
        road_style.joint = LineJoint::Round;
        // The line below is 16 wide, the same as the texture's height, so the road is drawn across
        // at its natural size. White leaves the texture's colours as they are.
        road_style.texture = road;
        c.draw_polyline(path, WHITE, 16, false, road_style);
        c.draw_string(fonts.body.get(), {14, 156}, "joints: sharp · bevel+box · round+round", 12, LABEL);
    });
}

void antialiasing(Visual* p, const Fonts& fonts) {
    // Both halves run the same callback at an offset of 172 pixels and differ only in the flag, so
    // that any difference between them comes from anti-aliasing.
    for (int side = 0; side < 2; ++side) {
        bool aa = side == 1;
        add_visual(p, {side * 172.0, 0}, [aa, fonts](Canvas& c) {
            c.draw_string(fonts.body.get(), {14, 44}, aa ? "anti-aliased" : "aliased", 12, LABEL);
            // Turning the square by 0.3 radians keeps its edges off the pixel grid; an upright
            // square would look much the same on both sides.
            c.set_transform({50, 90}, 0.3);
            c.draw_rect(Rect2(-22, -22, 44, 44), GOLD, true, 1, aa);
            c.reset_transform();
            c.draw_circle({118, 90}, 24, TEAL, false, 2, aa);
            c.draw_polygon(star_points({118, 90}, 16, 7, 5), RED, aa);
            for (int i = 0; i < 6; ++i)
                c.draw_line({14, 130.0 + i * 2}, {150, 150.0 + i * 7}, WHITE, 1, aa);
        });
    }
}

void blends(Visual* p, const Fonts& fonts, const std::shared_ptr<Texture>& glow) {
    add_visual(p, {0, 0}, [fonts](Canvas& c) {
        // Stripes below, so that each mode shows how it meets what is under it.
        for (int i = 0; i < 6; ++i)
            c.draw_rect(Rect2(12 + i * 54, 34, 54, 110), i % 2 ? Color::hex(0x2a3550) : Color::hex(0x6a4a30));
        const char* names[] = {"mix", "add", "premul", "glow α0"};
        // Each label is centred in a box 80 wide starting at 4 + i * 82, so its middle is 44 + i *
        // 82, the x of the matching glow below. The names and the modes array are paired by index
        // and must keep the same order.
        for (int i = 0; i < 4; ++i)
            c.draw_string(fonts.body.get(), {4 + i * 82.0, 160}, names[i], 12, LABEL, HAlign::Center, 80);
    });
    struct Mode {
        BlendMode mode;
        Color color;
    };
    // The last two entries show what alpha does under the premultiplied blend. Premultiplying (1,
    // 0.4, 0.1) by 0.8 gives (0.8, 0.32, 0.08) with alpha 0.8, which covers part of the stripes;
    // the last entry has the same colour with alpha 0, so nothing below is dimmed and the colour
    // is simply added.
    const Mode modes[] = {
        {BlendMode::Mix, Color(1, 0.4, 0.1, 0.8)},
        {BlendMode::Add, Color(1, 0.4, 0.1, 0.8)},
        {BlendMode::Premultiplied, Color(1, 0.4, 0.1, 0.8).premultiplied()},
        {BlendMode::Premultiplied, Color(0.8, 0.32, 0.08, 0)}, // the additive form under the premultiplied blend
    };
    for (int i = 0; i < 4; ++i) {
        Color color = modes[i].color;
        Visual* v = add_visual(p, {44 + i * 82.0, 88}, [glow, color](Canvas& c) {
            c.draw_texture_rect(glow, Rect2(-40, -40, 80, 80), color);
            c.draw_circle({0, 0}, 12, color, true, 1, true);
        });
        // The blend mode applies to the whole node, hence one node per mode; the texture and the
        // disc in it share the mode.
        v->blend = modes[i].mode;
    }
}

void tints_and_clipping(Visual* p, const Fonts& fonts, const std::shared_ptr<Texture>& gem) {
    const double factors[] = {1.0, 2.0, 3.125};
    for (int i = 0; i < 3; ++i) {
        Visual* v =
            add_visual(p, {40 + i * 56.0, 70}, [gem](Canvas& c) { c.draw_texture_rect(gem, Rect2(-24, -24, 48, 48)); });
        // Alpha stays at 1, so only the brightness changes; factors above 1 brighten the picture
        // beyond its baked colours.
        v->tint = Color(factors[i], factors[i], factors[i], 1);
    }
    // An inherited tint with a translucent child.
    Visual* parent = add_visual(p, {40, 130}, [gem](Canvas& c) { c.draw_texture_rect(gem, Rect2(-16, -16, 32, 32)); });
    parent->tint = Color(0.4, 1, 0.6, 1);
    // A child of the tinted gem, not of the panel: its position is relative, which puts it at (80,
    // 130) in the panel. It sets no tint itself, so a green cast on it can only come from the
    // parent.
    Visual* child =
        add_visual(parent, {40, 0}, [gem](Canvas& c) { c.draw_texture_rect(gem, Rect2(-16, -16, 32, 32)); });
    child->own_tint = Color(1, 1, 1, 0.5);
    add_visual(p, {0, 0}, [fonts](Canvas& c) {
        c.draw_string(fonts.body.get(), {14, 44}, "tint ×1 ×2 ×3.125", 12, LABEL);
        c.draw_string(fonts.body.get(), {180, 44}, "clip children", 12, LABEL);
    });
    // Clipping: the parent's drawing (a ring of text and a disc) masks its striped child.
    Visual* mask = add_visual(p, {262, 104}, [fonts](Canvas& c) {
        c.draw_circle({0, 0}, 44, Color(1, 1, 1, 1), true, 1, true);
    });
    // The disc drawn by this node becomes the mask for the children added below. Its colour is set
    // through own_tint so that it does not pass on to the stripes.
    mask->clip_children = true;
    mask->own_tint = Color::hex(0x223044);
    // The slanted lines run from y = -60 to 60, well beyond the disc's radius of 44, so the cut at
    // its rim is visible. For negative odd i the remainder is -1, which still counts as true, so
    // the colours alternate on both sides of zero.
    add_visual(mask, {0, 0}, [](Canvas& c) {
        for (int i = -6; i <= 6; ++i)
            c.draw_line({i * 14.0 - 60, -60}, {i * 14.0 + 60, 60}, i % 2 ? GOLD : RED, 6);
    });
    // Centred about 42 pixels from the middle with radius 30, this disc crosses the rim, which
    // shows that clipping also holds for a child with another blend mode.
    Visual* glow_child = add_visual(mask, {30, -30}, [](Canvas& c) { c.draw_circle({0, 0}, 30, TEAL, true, 1, true); });
    glow_child->blend = BlendMode::Add;
    // The same stripes unclipped, small, for comparison.
    add_visual(p, {196, 104}, [](Canvas& c) {
        c.draw_rect(Rect2(-14, -14, 28, 28), PANEL_EDGE, false, 1);
        for (int i = -2; i <= 2; ++i)
            c.draw_line({i * 6.0 - 10, -12}, {i * 6.0 + 10, 12}, i % 2 ? GOLD : RED, 2);
    });
}

void textures(Visual* p, const Fonts& fonts, const std::shared_ptr<Texture>& arrow, const std::shared_ptr<Texture>& gem,
              const std::shared_ptr<Texture>& stripes) {
    add_visual(p, {0, 0}, [fonts, arrow, gem](Canvas& c) {
        c.draw_texture(arrow, {12, 32});
        // The three flags are tile, mirror x and mirror y, in that order.
        c.draw_texture_rect(arrow, Rect2(64, 32, 48, 48), WHITE, {false, true, false});
        c.draw_texture_rect(arrow, Rect2(116, 32, 48, 48), WHITE, {false, false, true});
        // A region (the gem's top half) and the whole picture tiled.
        c.draw_texture_rect_region(gem, Rect2(170, 32, 48, 24), Rect2(0, 0, 64, 32));
        c.draw_texture_rect(arrow, Rect2(226, 32, 110, 48), WHITE, {true, false, false});
        c.draw_string(fonts.body.get(), {12, 96}, "region · tile · mirror x / y", 12, LABEL);
        c.draw_string(fonts.body.get(), {12, 176}, "linear   mipmaps", 12, LABEL);
        c.draw_string(fonts.body.get(), {180, 186}, "nearest, 2× wide", 12, LABEL);
    });
    Visual* plain =
        add_visual(p, {12, 104}, [stripes](Canvas& c) { c.draw_texture_rect(stripes, Rect2(0, 0, 48, 48)); });
    plain->filter = TextureFilter::Linear;
    Visual* mip = add_visual(p, {66, 104}, [stripes](Canvas& c) { c.draw_texture_rect(stripes, Rect2(0, 0, 48, 48)); });
    mip->filter = TextureFilter::LinearMipmap;
    Visual* near = add_visual(p, {180, 104}, [gem](Canvas& c) { c.draw_texture_rect(gem, Rect2(0, 0, 64, 64)); });
    near->filter = TextureFilter::Nearest;
    // Doubles only the width: the 64 by 64 drawing covers 128 by 64, and from x = 180 it ends at
    // 308, inside the panel.
    near->scale = {2, 1};
    near->position = {180, 104};
}

void images(Visual* p, const Fonts& fonts) {
    struct Entry {
        std::shared_ptr<Texture> texture;
        const char* name;
        // Draws the picture as four half-size copies in a 2 by 2 block, where a mismatch at the
        // edges would show as a seam.
        bool tile2;
    };
    std::vector<Entry> entries;
    // The stops are white and only their alpha falls off, so the glow can take any colour from the
    // tint it is drawn with.
    Gradient glow({{0, {1, 1, 1, 1}}, {0.25, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
    Gradient shadow({{0, {0, 0, 0, 0.6}}, {0.6, {0, 0, 0, 0.35}}, {1, {0, 0, 0, 0}}});
    Gradient vignette({{0, {0, 0, 0, 0}}, {0.55, {0, 0, 0, 0.15}}, {1, {0, 0, 0, 0.8}}});
    Gradient shade({{0, {1, 1, 1, 0.24}}, {0.45, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.36}}});
    Gradient sunset({{0, Color::hex(0x28104a)}, {0.5, Color::hex(0xd0503c)}, {1, Color::hex(0xf8d070)}});
    entries.push_back({Texture::from_image(glow.radial_image(128, 128)), "glow", false});
    entries.push_back({Texture::from_image(shadow.radial_image(64, 64)), "shadow", false});
    entries.push_back({Texture::from_image(vignette.radial_image(256, 256)), "vignette", false});
    entries.push_back({Texture::from_image(sunset.linear_image(64, 64, {0.3, 0}, {0.6, 1})), "linear", false});
    Noise smooth(7);
    smooth.frequency = 0.04;
    entries.push_back(
        {Texture::from_image(smooth.image(96, 96, Gradient::between(Color::hex(0x1a2a18), Color::hex(0x8ac060)))),
         "fractal", false});
    Noise cells(11);
    cells.kind = NoiseKind::Cellular;
    cells.frequency = 0.06;
    entries.push_back(
        {Texture::from_image(cells.image(96, 96, Gradient::between(Color::hex(0x102040), Color::hex(0x9ad8f0)))),
         "cellular", false});
    // The image below is generated with its last argument true, which asks for edges that join up
    // when it is repeated.
    Noise tile(3);
    tile.frequency = 0.05;
    entries.push_back(
        {Texture::from_image(tile.image(48, 48, Gradient::between(Color::hex(0x302010), Color::hex(0xe0b080)), true)),
         "seamless 2×2", true});
    // Copying the entries into the callback keeps their textures alive after this function
    // returns.
    add_visual(p, {0, 0}, [entries, fonts, shade](Canvas& c) {
        for (size_t i = 0; i < entries.size(); ++i) {
            // Cells are 99 apart, so the seventh and last ends at 696 of the panel's 700 pixels;
            // one more would not fit. The checker is 6 by 6 squares of 15. Adding the row, k / 6,
            // to k shifts every second row: k = 0 gives 0 and k = 6 gives 7, so their colours
            // differ. Without it the even row length would produce vertical stripes.
            Rect2 r(12 + i * 99.0, 34, 90, 90);
            // A light checker shows transparency.
            for (int k = 0; k < 36; ++k)
                c.draw_rect(Rect2(r.position + Vec2((k % 6) * 15.0, (k / 6) * 15.0), {15, 15}),
                            (k + k / 6) % 2 ? Color::hex(0x8890a8) : Color::hex(0x5a6078));
            if (entries[i].tile2) {
                for (int t = 0; t < 4; ++t)
                    c.draw_texture_rect(entries[i].texture,
                                        Rect2(r.position + Vec2((t % 2) * 45.0, (t / 2) * 45.0), {45, 45}));
            } else {
                c.draw_texture_rect(entries[i].texture, r);
            }
            c.draw_string(fonts.body.get(), {r.position.x, 144}, entries[i].name, 12, LABEL);
        }
        (void)shade;
    });
}

void text(Visual* p, const Fonts& fonts) {
    add_visual(p, {0, 0}, [fonts](Canvas& c) {
        const std::string sample = "Tháp canh bắn tên lửa vào kẻ địch đang tiến tới cổng thành.";
        const TextWrap wraps[] = {TextWrap::Word, TextWrap::WordSmart};
        const char* names[] = {"word", "word-smart"};
        for (int i = 0; i < 2; ++i) {
            Rect2 box(12 + i * 168.0, 34, 150, 96);
            c.draw_rect(box, PANEL_EDGE, false, 1);
            TextOptions o;
            o.max_width = box.size.x;
            o.wrap = wraps[i];
            // The second sample begins with a long run without spaces, so that smart wrapping has
            // a word that it may need to break inside.
            std::string t = i == 0 ? sample : "Siêuuuuuuuuuuuuuuuuu dài và " + sample;
            // Laid-out text is placed by its top left corner, here that of the box, whereas
            // draw_string takes the baseline.
            c.draw_text(TextLayout(fonts.body.get(), t, 14, o), box.position, WHITE);
            c.draw_string(fonts.body.get(), {box.position.x, 146}, names[i], 12, LABEL);
        }
        // Ellipsis on one line and on a line limit.
        TextOptions one;
        one.max_width = 150;
        one.ellipsis = true;
        c.draw_text(TextLayout(fonts.body.get(), sample, 14, one), {12, 158}, GOLD);
        // Starts from the one-line options, so the width of 150 and the ellipsis carry over; only
        // wrapping and the limit of two lines are new.
        TextOptions two = one;
        two.wrap = TextWrap::Word;
        two.max_lines = 2;
        c.draw_text(TextLayout(fonts.body.get(), sample, 14, two), {180, 158}, GOLD);
        // Alignment inside a box.
        const HAlign aligns[] = {HAlign::Left, HAlign::Center, HAlign::Right};
        const char* an[] = {"trái", "giữa", "phải"};
        for (int i = 0; i < 3; ++i) {
            c.draw_rect(Rect2(12, 206 + i * 22.0, 318, 20), Color(1, 1, 1, 0.06));
            // The baseline lies 15 pixels below the top of its bar (206 and 221), and the width of
            // 318 equals the bar's, so left, centre and right are measured against the visible
            // edges.
            c.draw_string(fonts.body.get(), {12, 221 + i * 22.0}, an[i], 14, TEAL, aligns[i], 318);
        }
    });
}

void symbols(Visual* p, const Fonts& fonts) {
    add_visual(p, {0, 0}, [fonts](Canvas& c) {
        c.draw_string(fonts.body.get(), {12, 56}, "★ ✓ ← → ⏳ 🔒 「」 ⚔ ♥", 22, GOLD);
        c.draw_string(fonts.body.get(), {12, 80}, "Body 14 · Inter SemiBold", 14, WHITE);
        c.draw_string(fonts.bold.get(), {12, 104}, "Bold 18 · Kết quả đêm", 18, WHITE);
        c.draw_string(fonts.title.get(), {12, 138}, "Tiêu đề 28", 28, WHITE);
        int sizes[] = {9, 11, 13, 16, 20, 26, 34};
        double x = 12;
        for (int s : sizes) {
            c.draw_string(fonts.body.get(), {x, 190}, "Ấy", s, LABEL);
            // Advances by the measured width, because the same text grows with each size and a
            // fixed step would make the large ones overlap.
            x += fonts.body->string_width("Ấy", s) + 8;
        }
        // The outline goes first and the fill on top at the same position and size. In the other
        // order the outline would cover part of the letters.
        c.draw_string_outline(fonts.bold.get(), {12, 236}, "Viền 3px", 24, 3, Color::hex(0x401010));
        c.draw_string(fonts.bold.get(), {12, 236}, "Viền 3px", 24, Color::hex(0xffd0a0));
        // Letter pairs that look loose without kerning.
        c.draw_string(fonts.body.get(), {180, 236}, "AV To Wa", 24, WHITE);
    });
}

} // namespace

// Loads the fonts, bakes the sprites, then lays out the sections. The renderer is used only during
// this call; the returned tree keeps no reference to it.
std::unique_ptr<Node> CanvasGallery::build(CanvasRenderer& renderer) {
    Fonts fonts{Font::load_content("assets/fonts/body.otf"), Font::load_content("assets/fonts/bold.otf"),
                Font::load_content("assets/fonts/title.ttf")};
    // Checked before anything else is built, since the sections use the fonts without testing
    // them, as in the width measurement in symbols.
    if (!fonts.body || !fonts.bold || !fonts.title)
        return nullptr; // the packed content is missing (reported by Font)
    auto root = std::make_unique<Visual>("canvas_gallery");
    // The root draws the backdrop itself and its children are drawn over it.
    root->on_draw = [](Canvas& c) { c.draw_rect(Rect2(0, 0, 720, 1280), BACKDROP); };

    std::shared_ptr<Texture> gem = gem_texture(renderer);
    std::shared_ptr<Texture> arrow = arrow_texture(renderer, fonts);
    Gradient glow_ramp({{0, {1, 1, 1, 1}}, {0.25, {1, 1, 1, 0.45}}, {1, {1, 1, 1, 0}}});
    std::shared_ptr<Texture> glow = Texture::from_image(glow_ramp.radial_image(128, 128));

    // The header: the resource line and a title, both outlined.
    add_visual(root.get(), {0, 0}, [fonts](Canvas& c) {
        c.draw_rect(Rect2(10, 10, 700, 120), PANEL);
        const std::string resources = "Phế Liệu · Tinh Hồn · Vàng — ĐÊM 1";
        c.draw_string_outline(fonts.bold.get(), {24, 48}, resources, 24, 3, Color::hex(0x000000));
        c.draw_string(fonts.bold.get(), {24, 48}, resources, 24, GOLD);
        c.draw_string_outline(fonts.title.get(), {10, 112}, "XUẤT HIỆN", 52, 4, Color::hex(0x300808), HAlign::Center,
                              700);
        c.draw_string(fonts.title.get(), {10, 112}, "XUẤT HIỆN", 52, Color::hex(0xff6a50), HAlign::Center, 700);
    });

    // Margins and gaps are 10 pixels: columns start at 10 and 365 with width 345, and the last row
    // ends at 940 + 330 = 1270 of 1280. The sections draw at fixed coordinates meant for these
    // sizes, so shrinking a panel does not move or clip its content.
    primitives(panel(root.get(), Rect2(10, 140, 345, 200), "Hình · primitives", fonts), fonts);
    lines(panel(root.get(), Rect2(365, 140, 345, 200), "Đường · lines", fonts), fonts, road_texture());
    antialiasing(panel(root.get(), Rect2(10, 350, 345, 200), "Khử răng cưa · AA off / on", fonts), fonts);
    blends(panel(root.get(), Rect2(365, 350, 345, 200), "Hòa trộn · blend modes", fonts), fonts, glow);
    tints_and_clipping(panel(root.get(), Rect2(10, 560, 345, 200), "Nhuộm · tint, clip", fonts), fonts, gem);
    textures(panel(root.get(), Rect2(365, 560, 345, 200), "Ảnh · textures", fonts), fonts, arrow, gem,
             stripes_texture());
    images(panel(root.get(), Rect2(10, 770, 700, 160), "Dải màu và nhiễu · gradients, noise", fonts), fonts);
    text(panel(root.get(), Rect2(10, 940, 345, 330), "Chữ · wrapping, ellipsis, align", fonts), fonts);
    symbols(panel(root.get(), Rect2(365, 940, 345, 330), "Ký hiệu · fallback, sizes, outline", fonts), fonts);
    return root;
}
