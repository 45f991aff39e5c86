/*
 * Draws shapes into a Canvas and examines what it leaves behind: vertices, indices, segments,
 * bounds and kept commands. The broader tests are tables of lambdas, and a loop runs each entry on
 * a new Canvas so that no transform or vertex leaks into the next. One helper judges whether a
 * mesh is well formed, the other adds up triangle area to reveal gaps and overlaps. Several checks
 * pick vertices by fixed position, so they also pin the order in which Canvas emits corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/render/canvas.h"
#include "engine/render/texture.h"

namespace {

// Opaque on purpose: covered_area skips triangles with a vertex alpha below 0.999, so a
// translucent colour would measure as no area.
const Color WHITE{1, 1, 1, 1};

// Every index in range, whole triangles, finite vertices, one winding, and segments that add up.
void expect_sound_mesh(const Canvas& c, const std::string& what) {
    const auto& v = c.vertices();
    const auto& idx = c.indices();
    // A failing ASSERT returns from this helper, not from the calling test, so the caller goes on
    // to its next case.
    ASSERT_EQ(idx.size() % 3, 0u) << what;
    // This has to run before the winding loop, which uses the indices to read v without a check of
    // its own.
    for (uint32_t i : idx)
        ASSERT_LT(i, v.size()) << what;
    for (const Vertex& p : v) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.u) && std::isfinite(p.v)) << what;
        ASSERT_TRUE(std::isfinite(p.r) && std::isfinite(p.a)) << what;
    }
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
        // Twice the signed area, in double to limit rounding. The triangle (0, 0), (10, 0), (10,
        // 10) gives 10 × 10 − 0 × 10 = 100. Zero-area triangles pass, and the small negative limit
        // absorbs float noise.
        double cross = (double(b.x) - a.x) * (double(d.y) - a.y) - (double(b.y) - a.y) * (double(d.x) - a.x);
        ASSERT_GE(cross, -1e-6) << what << ": triangle " << i / 3 << " is wound the other way";
    }
    uint32_t sum = 0;
    // Segments must lie end to end: one that starts before or after the running sum would draw
    // some indices twice or skip them.
    for (const CanvasSegment& s : c.segments()) {
        EXPECT_EQ(s.first_index, sum) << what;
        sum += s.index_count;
    }
    EXPECT_EQ(sum, idx.size()) << what;
}

// Sums signed areas, so overlapping triangles count twice and a gap lowers the total. The alpha
// filter does not remove an antialiased fringe, because its vertices keep full alpha and fade
// through edge values instead; the callers therefore measure shapes drawn without antialiasing.
double covered_area(const Canvas& c, float min_alpha = 0.999f) {
    const auto& v = c.vertices();
    const auto& idx = c.indices();
    double area = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
        if (a.a < min_alpha || b.a < min_alpha || d.a < min_alpha)
            continue;
        area += 0.5 * ((double(b.x) - a.x) * (double(d.y) - a.y) - (double(b.y) - a.y) * (double(d.x) - a.x));
    }
    return area;
}

// The tests depend on the size, not the pixels: a region given in pixels is divided by it, so x =
// 16 in a 64 wide texture becomes u = 0.25.
std::shared_ptr<Texture> texture(int w, int h) {
    return Texture::blank(w, h);
}

} // namespace

// Aims at breadth: an entry has to draw something and pass the mesh checks, while exact counts and
// positions are left to the later tests.
TEST(Canvas, EveryPrimitiveTessellatesIntoASoundMesh) {
    auto tex = texture(32, 16);
    struct Case {
        const char* name;
        // std::function gives the entries one type, although some lambdas capture the texture and
        // others capture nothing.
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"rect", [](Canvas& c) { c.draw_rect(Rect2(1, 2, 30, 20), WHITE); }},
        {"rect aa", [](Canvas& c) { c.draw_rect(Rect2(1, 2, 30, 20), WHITE, true, 1, true); }},
        {"rect outline", [](Canvas& c) { c.draw_rect(Rect2(1, 2, 30, 20), WHITE, false, 3, true); }},
        {"negative rect", [](Canvas& c) { c.draw_rect(Rect2(30, 20, -10, -5), WHITE); }},
        {"concave aa",
         [](Canvas& c) {
             // The notch at (4, 4) makes this an L. Fanning it from (10, 0) would produce the
             // triangle (10, 0), (4, 4), (4, 10), whose cross product is −60 + 24 = −36, and the
             // winding check would reject it.
             c.draw_polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, WHITE, true);
         }},
        {"polygon colours uv",
         [tex](Canvas& c) {
             c.draw_polygon({{0, 0}, {10, 0}, {10, 10}}, {WHITE, {1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0}, {1, 0}, {1, 1}},
                            tex, true);
         }},
        {"polyline sharp",
         [](Canvas& c) {
             c.draw_polyline({{0, 0}, {20, 0}, {20, 20}, {0, 21}}, WHITE, 6, true);
         }},
        {"polyline round caps",
         [](Canvas& c) {
             // The path turns back by about 166 degrees, so the round joint has to sweep almost a
             // half circle.
             c.draw_polyline({{0, 0}, {20, 0}, {0, 5}}, WHITE, 6, true,
                             LineStyle{LineJoint::Round, LineCap::Round, LineCap::Round});
         }},
        {"polyline bevel box",
         [](Canvas& c) {
             c.draw_polyline({{0, 0}, {20, 0}, {25, 30}}, WHITE, 6, true,
                             LineStyle{LineJoint::Bevel, LineCap::Box, LineCap::Box});
         }},
        {"polyline reversal",
         [](Canvas& c) {
             // An exact reversal: the normals of the two edges are opposite and sum to zero, so a
             // miter direction normalised from that sum would be NaN. The finite check catches it.
             c.draw_polyline({{0, 0}, {20, 0}, {0, 0}}, WHITE, 4, true);
         }},
        {"closed polyline",
         [](Canvas& c) {
             LineStyle s;
             s.closed = true;
             c.draw_polyline({{0, 0}, {20, 0}, {20, 20}}, WHITE, 2, true, s);
         }},
        {"textured polyline",
         [tex](Canvas& c) {
             LineStyle s;
             s.texture = tex;
             c.draw_polyline({{0, 0}, {40, 0}, {60, 30}}, WHITE, 8, false, s);
         }},
        {"hairline",
         [](Canvas& c) {
             // Width 0 must still give a visible mesh, since the loop below rejects an empty
             // canvas. Zero length is different and must draw nothing.
             c.draw_line({0, 0}, {10, 10}, WHITE, 0, true);
         }},
        {"multiline",
         [](Canvas& c) {
             // The count is odd, so when the points are taken in pairs (9, 9) has no partner, and
             // it must not cause a read past the end.
             c.draw_multiline({{0, 0}, {5, 0}, {0, 5}, {5, 5}, {9, 9}}, WHITE, 2, true);
         }},
        {"dashed",
         [](Canvas& c) {
             c.draw_dashed_line({0, 0}, {100, 0}, WHITE, 2, 10, true, true);
         }},
        {"circle",
         [](Canvas& c) {
             c.draw_circle({0, 0}, 10, WHITE, true, 1, true);
         }},
        {"ring",
         [](Canvas& c) {
             c.draw_circle({0, 0}, 10, WHITE, false, 2, true);
         }},
        {"arc",
         [](Canvas& c) {
             c.draw_arc({0, 0}, 10, 0, PI, 12, WHITE, 3, true);
         }},
        {"full arc",
         [](Canvas& c) {
             // A sweep of TAU brings the last point back onto the first, so the arc has to cope
             // with ends that coincide.
             c.draw_arc({0, 0}, 10, 0, TAU, 24, WHITE, 3, true);
         }},
        {"texture rect", [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 10, 10)); }},
        {"region tiled",
         [tex](Canvas& c) { c.draw_texture_rect_region(tex, Rect2(0, 0, 50, 20), Rect2(0, 0, 8, 8), WHITE, {true}); }},
        {"mirrored transform",
         [](Canvas& c) {
             // The scale (−1, 2) has determinant −2 and flips handedness: a triangle with cross
             // product 100 would come out at −200 unless its index order is reversed.
             c.set_transform({5, 5}, 0.3, {-1, 2});
             c.draw_polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, WHITE, true);
             c.draw_line({0, 0}, {10, 0}, WHITE, 2, true);
         }},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        c.draw(canvas);
        // An empty mesh passes every check in expect_sound_mesh, so without this line a primitive
        // that draws nothing would look correct.
        EXPECT_FALSE(canvas.empty()) << c.name;
        expect_sound_mesh(canvas, c.name);
    }
}

// Unusable input has to be dropped whole, leaving an empty canvas, rather than clamped to
// something drawable.
TEST(Canvas, DegenerateInputDrawsNothingAndNeverANan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Case> cases = {
        {"zero-length line",
         [](Canvas& c) {
             // Two equal points have no direction, and normalising their difference would be 0 /
             // 0.
             c.draw_line({3, 3}, {3, 3}, WHITE, 4, true);
         }},
        {"one-point polyline",
         [](Canvas& c) {
             c.draw_polyline({{1, 1}}, WHITE, 4, true);
         }},
        {"repeated-point polyline",
         [](Canvas& c) {
             // Three points that collapse into one: a check on the point count alone would let
             // this through.
             c.draw_polyline({{1, 1}, {1, 1}, {1, 1}}, WHITE, 4, true);
         }},
        {"empty polyline", [](Canvas& c) { c.draw_polyline({}, WHITE, 4, true); }},
        {"zero radius circle",
         [](Canvas& c) {
             c.draw_circle({0, 0}, 0, WHITE, true, 1, true);
         }},
        {"negative radius ring",
         [](Canvas& c) {
             c.draw_circle({0, 0}, -3, WHITE, false, 1, true);
         }},
        {"zero radius arc",
         [](Canvas& c) {
             c.draw_arc({0, 0}, 0, 0, PI, 8, WHITE, 2, true);
         }},
        {"arc of one point",
         [](Canvas& c) {
             c.draw_arc({0, 0}, 5, 1, 1, 1, WHITE, 2, true);
         }},
        {"two-point polygon",
         [](Canvas& c) {
             c.draw_polygon({{0, 0}, {4, 4}}, WHITE, true);
         }},
        {"flat polygon",
         [](Canvas& c) {
             // Three points on one line enclose nothing: the cross product is 4 × 8 − 4 × 8 = 0.
             c.draw_polygon({{0, 0}, {4, 4}, {8, 8}}, WHITE, true);
         }},
        {"nan polygon",
         [nan](Canvas& c) {
             // Comparisons with NaN are false, so a guard such as "area <= 0" does not stop it;
             // finiteness has to be tested explicitly.
             c.draw_polygon({{0, 0}, {nan, 4}, {8, 0}}, WHITE, true);
         }},
        {"nan line",
         [nan](Canvas& c) {
             c.draw_line({0, 0}, {nan, nan}, WHITE, 2, true);
         }},
        {"infinite width",
         [inf](Canvas& c) {
             // The points are fine here; it is the sideways offset of half the width that would
             // make the vertices infinite.
             c.draw_line({0, 0}, {5, 5}, WHITE, inf, true);
         }},
        {"nan radius",
         [nan](Canvas& c) {
             c.draw_circle({0, 0}, nan, WHITE);
         }},
        {"zero-length dashes",
         [](Canvas& c) {
             c.draw_dashed_line({2, 2}, {2, 2}, WHITE, 2, 5);
         }},
        {"nan dash",
         [nan](Canvas& c) {
             c.draw_dashed_line({0, 0}, {9, 0}, WHITE, 2, nan);
         }},
        {"no texture", [](Canvas& c) { c.draw_texture_rect(nullptr, Rect2(0, 0, 5, 5)); }},
        {"no font",
         [](Canvas& c) {
             // No glyphs can come from a null font, yet the call is still kept as a command, as
             // the last test shows.
             c.draw_string(nullptr, {0, 0}, "abc", 12, WHITE);
         }},
        {"zero-scale transform",
         [](Canvas& c) {
             c.set_transform({0, 0}, 0, {0, 0});
             c.draw_circle({0, 0}, 5, WHITE, true, 1, true);
         }},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        c.draw(canvas);
        expect_sound_mesh(canvas, c.name);
        // Under zero scale the points may collapse onto the origin instead of being dropped, so
        // this case is excused from being empty but not from the mesh checks. The match is by
        // text, so renaming the case means changing it here too; std::string makes it compare
        // characters, not pointers.
        if (std::string(c.name) != "zero-scale transform") {
            EXPECT_TRUE(canvas.empty()) << c.name;
        }
    }
}

// Pins exact mesh sizes, so a change in tessellation shows up here even if the picture stays the
// same.
TEST(Canvas, VertexCountsOfPlainAndAntialiasedShapes) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        size_t vertices;
        size_t indices;
    };
    const std::vector<Case> cases = {
        {"rect", [](Canvas& c) { c.draw_rect(Rect2(0, 0, 10, 10), WHITE); }, 4, 6},
        // A fan of one triangle per edge: four outer corners and a copy of the centre per edge.
        {"rect aa", [](Canvas& c) { c.draw_rect(Rect2(0, 0, 10, 10), WHITE, true, 1, true); }, 8, 12},
        // Concave: the fill plus a fringe strip of two triangles per edge.
        {"concave aa",
         [](Canvas& c) {
             // Six corners plus six moved outwards make 12 vertices. The fill takes 6 − 2 = 4
             // triangles, or 12 indices, and the fringe 6 edges × 2 triangles × 3 = 36.
             c.draw_polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, WHITE, true);
         },
         12, 12 + 36},
        {"circle aa",
         [](Canvas& c) {
             // Eight triangles around one shared centre: 8 + 1 vertices and 8 × 3 indices. The
             // rectangle above needs a centre copy per edge instead.
             c.draw_circle({0, 0}, 1, WHITE, true, 1, true);
         },
         9, 24},
        {"line",
         [](Canvas& c) {
             c.draw_line({0, 0}, {10, 0}, WHITE, 2);
         },
         4, 6},
        // Two cross-sections, and a moved copy of each at both flat ends.
        {"line aa",
         [](Canvas& c) {
             // That makes four cross-sections of two vertices, joined by three quads of six
             // indices.
             c.draw_line({0, 0}, {10, 0}, WHITE, 2, true);
         },
         8, 6 + 2 * 6},
        {"triangle",
         [](Canvas& c) {
             c.draw_polygon({{0, 0}, {10, 0}, {0, 10}}, WHITE);
         },
         3, 3},
        {"concave L",
         [](Canvas& c) {
             c.draw_polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}, WHITE);
         },
         6, 12},
        {"sharp corner",
         [](Canvas& c) {
             // The joint is a single cross-section shared by both arms: 3 × 2 vertices and two
             // quads.
             c.draw_polyline({{0, 0}, {10, 0}, {10, 10}}, WHITE, 2);
         },
         6, 12},
        {"bevel corner",
         [](Canvas& c) {
             // The counts fit two cross-sections at the corner instead of one: 4 × 2 vertices and
             // three quads, the middle one filling the bevel.
             c.draw_polyline({{0, 0}, {10, 0}, {10, 10}}, WHITE, 2, false, LineStyle{LineJoint::Bevel});
         },
         8, 18},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        c.draw(canvas);
        EXPECT_EQ(canvas.vertices().size(), c.vertices) << c.name;
        EXPECT_EQ(canvas.indices().size(), c.indices) << c.name;
    }
}

TEST(Canvas, StrokesCoverTheirWidthCapsAndJoints) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        LineStyle style;
        // Position and size, not two corners: caps of half width 2 on a line from 0 to 10 span −2
        // to 12, so the width is 14. Round caps are held to the same box, so an arc that stops
        // short of its tip fails.
        Rect2 bounds;
    };
    const std::vector<Case> cases = {
        {"flat ends", {{0, 0}, {10, 0}}, {}, Rect2(0, -2, 10, 4)},
        {"box caps", {{0, 0}, {10, 0}}, {LineJoint::Sharp, LineCap::Box, LineCap::Box}, Rect2(-2, -2, 14, 4)},
        {"round caps", {{0, 0}, {10, 0}}, {LineJoint::Sharp, LineCap::Round, LineCap::Round}, Rect2(-2, -2, 14, 4)},
        // A right angle: the sharp corner reaches the miter point (12, −2).
        {"miter", {{0, 0}, {10, 0}, {10, 10}}, {}, Rect2(0, -2, 12, 12)},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.draw_polyline(c.points, WHITE, 4, false, c.style);
        Rect2 b = canvas.bounds();
        EXPECT_NEAR(b.position.x, c.bounds.position.x, 1e-4) << c.name;
        EXPECT_NEAR(b.position.y, c.bounds.position.y, 1e-4) << c.name;
        EXPECT_NEAR(b.size.x, c.bounds.size.x, 1e-4) << c.name;
        EXPECT_NEAR(b.size.y, c.bounds.size.y, 1e-4) << c.name;
    }
    // A straight band's inside covers exactly length × width, joints add no overlap or gap.
    Canvas band;
    // The middle point lies on the line, so its joint must add nothing: 20 × 4 = 80.
    band.draw_polyline({{0, 0}, {10, 0}, {20, 0}}, WHITE, 4);
    EXPECT_NEAR(covered_area(band), 80, 1e-4);
    Canvas corner;
    corner.draw_polyline({{0, 0}, {10, 0}, {10, 10}}, WHITE, 2, false, LineStyle{LineJoint::Bevel});
    // Two 10 × 2 arms meeting at a bevelled corner: 20 + 20 − 1 (shared inner square) + 0.5 (bevel triangle).
    EXPECT_NEAR(covered_area(corner), 39.5, 1e-4);
    // A hairpin that the miter limit turns into a bevel stays near its points.
    Canvas hairpin;
    // The arms are about 2.9 degrees apart, so an unlimited miter would reach 2 / sin(1.43°),
    // roughly 80 units, beyond x = 20. The limit of 24 leaves room for the half width of 2 and
    // little more.
    hairpin.draw_polyline({{0, 0}, {20, 0}, {0, 1}}, WHITE, 4);
    EXPECT_LT(hairpin.bounds().end().x, 24);
}

TEST(Canvas, AntialiasingFringeIsOnePixelAndFadesOut) {
    Canvas canvas;
    canvas.set_pixel_scale(2); // two screen pixels per unit: the fringe is half a unit
    canvas.draw_rect(Rect2(0, 0, 10, 10), {1, 0.5, 0, 1}, true, 1, true);
    Rect2 b = canvas.bounds();
    EXPECT_NEAR(b.position.x, -0.5, 1e-5);
    EXPECT_NEAR(b.size.x, 11, 1e-5);
    int outer = 0;
    for (const Vertex& v : canvas.vertices()) {
        EXPECT_FLOAT_EQ(v.a, 1); // the colour stays; coverage fades
        // The value counts pixels from the outer rim. Running from 0 there to 11 at the centre, it
        // passes 1 exactly on the true edge, one pixel in, which is where full coverage begins.
        if (v.edge_width == 0)
            ++outer;
        else
            EXPECT_FLOAT_EQ(v.edge_width, 5 * 2 + 1); // the centre: 5 units = 10 pixels from each edge
    }
    EXPECT_EQ(outer, 4);
    // Strokes ramp across: the rails one pixel outside, zero coverage there, full at the edges.
    Canvas line;
    line.set_pixel_scale(1);
    line.draw_line({0, 0}, {10, 0}, {1, 1, 1, 1}, 4, true);
    // Half the width plus one pixel puts the rail at 2 + 1 = 3. Taking coverage as edge_width
    // minus |edge|, it is 3 − 3 = 0 here and 3 − 2 = 1 on the edge. The absolute values accept
    // either side as the first vertex.
    const Vertex& rail = line.vertices()[0];
    EXPECT_NEAR(std::abs(rail.y), 3, 1e-5);
    EXPECT_FLOAT_EQ(std::abs(rail.edge), rail.edge_width); // coverage 0 at the rail
    EXPECT_FLOAT_EQ(rail.edge_width, 3);                   // 1 at the edge, 2 pixels from the centre
}

TEST(Canvas, TransformAppliesToLaterDrawingOnly) {
    Canvas canvas;
    canvas.draw_rect(Rect2(0, 0, 1, 1), WHITE);
    canvas.set_transform({100, 50}, 0, {2, 3});
    canvas.draw_rect(Rect2(0, 0, 1, 1), WHITE);
    canvas.reset_transform();
    canvas.draw_rect(Rect2(0, 0, 1, 1), WHITE);
    const auto& v = canvas.vertices();
    ASSERT_EQ(v.size(), 12u);
    // A plain rectangle adds four vertices, with its far corner (1, 1) third, hence 2, 6 and 10.
    // The middle one maps to 100 + 2 × 1 = 102 and 50 + 3 × 1 = 53.
    EXPECT_FLOAT_EQ(v[2].x, 1);
    EXPECT_FLOAT_EQ(v[6].x, 102);
    EXPECT_FLOAT_EQ(v[6].y, 53);
    EXPECT_FLOAT_EQ(v[10].x, 1);
}

TEST(Canvas, SegmentsSplitOnlyWhereTheTextureChanges) {
    auto a = texture(8, 8), b = texture(8, 8);
    Canvas canvas;
    canvas.draw_rect(Rect2(0, 0, 1, 1), WHITE);                    // plain: joins whatever comes
    canvas.draw_texture_rect(a, Rect2(0, 0, 4, 4));                // a
    canvas.draw_circle({0, 0}, 3, WHITE);                          // plain: stays with a
    canvas.draw_texture_rect(a, Rect2(4, 0, 4, 4));                // a
    canvas.draw_texture_rect(b, Rect2(8, 0, 4, 4));                // b
    canvas.draw_texture_rect(a, Rect2(0, 0, 4, 4), WHITE, {true}); // a, repeating: its own sampler
    // Six draws give three segments: the first four merge under a, and the last cannot rejoin them
    // because b lies between and its repeat mode differs.
    ASSERT_EQ(canvas.segments().size(), 3u);
    EXPECT_EQ(canvas.segments()[0].texture, a);
    EXPECT_EQ(canvas.segments()[1].texture, b);
    EXPECT_EQ(canvas.segments()[2].repeat, TextureRepeat::Repeat);
    // Plain and textured shapes share the first segment, so the difference has to be carried per
    // vertex, as exactly 0 or 1.
    for (const Vertex& v : canvas.vertices())
        EXPECT_TRUE(v.textured == 0 || v.textured == 1);
}

TEST(Canvas, TextureRectsMapRegionsMirrorsAndTiles) {
    // The sides differ so that dividing by the wrong one shows: the region starts at 16 / 64 and 8
    // / 32, both 0.25, and the tiled case ends at 128 / 64 = 2 and 96 / 32 = 3.
    auto tex = texture(64, 32);
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        Vec2 uv0, uv2; // top-left and bottom-right corners
    };
    const std::vector<Case> cases = {
        {"whole", [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 10, 10)); }, {0, 0}, {1, 1}},
        {"region",
         [tex](Canvas& c) { c.draw_texture_rect_region(tex, Rect2(0, 0, 10, 10), Rect2(16, 8, 32, 16)); },
         {0.25, 0.25},
         {0.75, 0.75}},
        {"mirror x",
         [tex](Canvas& c) {
             // The three flags stand for tile, mirror x and mirror y, in that order.
             c.draw_texture_rect(tex, Rect2(0, 0, 10, 10), WHITE, {false, true, false});
         },
         {1, 0},
         {0, 1}},
        {"mirror y",
         [tex](Canvas& c) {
             c.draw_texture_rect(tex, Rect2(0, 0, 10, 10), WHITE, {false, false, true});
         },
         {0, 1},
         {1, 0}},
        {"tile", [tex](Canvas& c) { c.draw_texture_rect(tex, Rect2(0, 0, 128, 96), WHITE, {true}); }, {0, 0}, {2, 3}},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        c.draw(canvas);
        // Must stop the test before vertices 0 and 2 are read. It also shows that tiling a whole
        // texture stays one quad with UVs above 1.
        ASSERT_EQ(canvas.vertices().size(), 4u) << c.name;
        EXPECT_NEAR(canvas.vertices()[0].u, c.uv0.x, 1e-6) << c.name;
        EXPECT_NEAR(canvas.vertices()[0].v, c.uv0.y, 1e-6) << c.name;
        EXPECT_NEAR(canvas.vertices()[2].u, c.uv2.x, 1e-6) << c.name;
        EXPECT_NEAR(canvas.vertices()[2].v, c.uv2.y, 1e-6) << c.name;
    }
    // A tiled region repeats whole copies and cuts the last ones.
    Canvas tiled;
    // Repeating the sampler would bring in the rest of the texture, so a region is laid out as
    // separate quads: 8 + 8 + 4 units across 20. Vertex 10 is the far corner of the third, cut at
    // 4 of 64 pixels.
    tiled.draw_texture_rect_region(tex, Rect2(0, 0, 20, 8), Rect2(0, 0, 8, 8), WHITE, {true});
    EXPECT_EQ(tiled.vertices().size(), 3u * 4);
    EXPECT_NEAR(tiled.vertices()[10].u, 4.0 / 64, 1e-6);
}

TEST(Canvas, PolygonKeepsColoursPerCorner) {
    Canvas canvas;
    canvas.draw_polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                        {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {3, 3, 3, 0.5}});
    // One vertex per input point, in input order, is what lets the lines below look up a colour by
    // corner.
    ASSERT_EQ(canvas.vertices().size(), 4u);
    EXPECT_FLOAT_EQ(canvas.vertices()[1].g, 1);
    EXPECT_FLOAT_EQ(canvas.vertices()[3].r, 3); // factors above 1 survive as floats
    EXPECT_FLOAT_EQ(canvas.vertices()[3].a, 0.5);
}

TEST(Canvas, DashesStartAndEndWithWholeDashesWhenAligned) {
    // With gaps of exactly 10, n dashes fill 20n − 10 units: 90, 110 or 130. None of these lengths
    // fits, so the gaps have to stretch or shrink.
    for (double length : {100.0, 95.0, 133.0}) {
        Canvas canvas;
        canvas.draw_dashed_line({0, 0}, {length, 0}, WHITE, 2, 10, true);
        size_t dashes = canvas.vertices().size() / 4;
        // Guards the division by dashes − 1 and the read of vertex 4, the first one of the second
        // dash.
        ASSERT_GE(dashes, 2u) << length;
        // Whole 10-unit dashes from end to end, separated by equal gaps near the dash length.
        EXPECT_NEAR(canvas.bounds().size.x, length, 1e-4);
        EXPECT_NEAR(covered_area(canvas), dashes * 10 * 2, 1e-3) << length;
        // The number of dashes is left open: at length 100, five give a gap of 12.5 and six give
        // 8, and both pass.
        double gap = (length - dashes * 10.0) / (dashes - 1);
        EXPECT_GT(gap, 5) << length;
        EXPECT_LT(gap, 15) << length;
        EXPECT_NEAR(canvas.vertices()[4].x, 10 + gap, 1e-3) << length;
    }
    // Not aligned: dashes and gaps of the dash length from the start, the last dash cut at the end.
    Canvas plain;
    // Dash from 0 to 10, gap to 20, then a dash cut at 25: two quads of lengths 10 and 5.
    plain.draw_dashed_line({0, 0}, {25, 0}, WHITE, 2, 10, false);
    EXPECT_EQ(plain.vertices().size(), 2u * 4);
    EXPECT_NEAR(covered_area(plain), (10 + 5) * 2, 1e-3);
}

TEST(Canvas, KeptCommandsDescribeTheDrawing) {
    Canvas canvas;
    // Set before the first draw so that all three calls below are recorded.
    canvas.keep_commands = true;
    canvas.draw_circle({3, 4}, 9, {1, 0, 0, 1}, false, 2);
    canvas.set_transform({1, 1});
    // The transform change takes an entry of its own, and this command also carries the transform
    // in force when it was issued, so it can be read without replaying earlier ones.
    canvas.draw_string(nullptr, {0, 20}, "Vàng", 14, WHITE);
    ASSERT_EQ(canvas.commands().size(), 3u);
    EXPECT_EQ(canvas.commands()[0].op, DrawOp::Circle);
    EXPECT_DOUBLE_EQ(canvas.commands()[0].radius, 9);
    EXPECT_FALSE(canvas.commands()[0].filled);
    EXPECT_EQ(canvas.commands()[1].op, DrawOp::SetTransform);
    EXPECT_EQ(canvas.commands()[2].op, DrawOp::String);
    EXPECT_EQ(canvas.commands()[2].text, "Vàng");
    EXPECT_EQ(canvas.commands()[2].transform.origin, Vec2(1, 1));
    // Clearing must drop the kept commands too, or a reused canvas would describe old drawing.
    canvas.clear();
    EXPECT_TRUE(canvas.commands().empty());
}
