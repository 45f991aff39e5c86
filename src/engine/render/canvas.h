#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/draw_state.h"
#include "engine/render/text_style.h"

class Font;
class TextLayout;
class Texture;

// How the corners of a thick polyline are joined.
enum class LineJoint : uint8_t { Sharp, Bevel, Round };
// How the open ends of a thick line are finished: flat at the end point, a square half the width beyond, or round.
enum class LineCap : uint8_t { None, Box, Round };

// Options of a polyline stroke. A texture is repeated along the line, one copy per repeat_length units (0 keeps
// the texture's aspect at the line's width); v runs 0..1 across.
struct LineStyle {
    LineStyle(LineJoint joint_ = LineJoint::Sharp, LineCap begin = LineCap::None, LineCap end = LineCap::None,
              bool closed_ = false)
        : joint(joint_), begin_cap(begin), end_cap(end), closed(closed_) {}

    LineJoint joint = LineJoint::Sharp;
    LineCap begin_cap = LineCap::None;
    LineCap end_cap = LineCap::None;
    bool closed = false;
    // A sharp corner longer than this many half widths is bevelled.
    double miter_limit = 4.0;
    std::shared_ptr<Texture> texture;
    double repeat_length = 0;
};

// Flips and tiling of a texture rectangle. Tiling repeats the whole texture at its own size across the rectangle.
struct TextureRectStyle {
    TextureRectStyle(bool tile_ = false, bool mirror_x_ = false, bool mirror_y_ = false)
        : tile(tile_), mirror_x(mirror_x_), mirror_y(mirror_y_) {}

    bool tile = false;
    bool mirror_x = false;
    bool mirror_y = false;
};

// What a drawing operation was, for tests that check drawing as data (kept when keep_commands is on).
enum class DrawOp : uint8_t {
    Rect,
    Polygon,
    Line,
    Polyline,
    Multiline,
    DashedLine,
    Circle,
    Arc,
    TextureRect,
    String,
    StringOutline,
    SetTransform
};

struct CanvasCommand {
    DrawOp op = DrawOp::Rect;
    std::vector<Vec2> points;
    std::vector<Color> colors;
    Color color;
    Rect2 rect;
    Rect2 source;
    double width = 0;
    double radius = 0;
    double start_angle = 0;
    double end_angle = 0;
    int segments = 0;
    bool filled = true;
    bool antialiased = false;
    std::string text;
    int font_size = 0;
    int outline = 0;
    const Texture* texture = nullptr;
    Transform2D transform;
};

// A run of the canvas's triangles that share one texture (null: plain colour only, which fits any texture).
struct CanvasSegment {
    std::shared_ptr<Texture> texture;
    TextureRepeat repeat = TextureRepeat::Clamp;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
};

// The retained drawing of one Visual: every draw call is tessellated at once into triangles in the item's own
// coordinates, kept and replayed every frame until the item redraws. Colours are straight (not premultiplied)
// and may exceed 1; the renderer applies tint, blend and placement. Anti-aliasing adds a feathered fringe one
// pixel wide that fades to transparent.
class Canvas {
public:
    Canvas();

    // Drops everything drawn, the transform and the commands.
    void clear();
    bool empty() const { return _index_count == 0; }

    // Later drawing goes through t (relative to the item): offset, rotation, non-uniform scale.
    void set_transform(const Transform2D& t);
    void set_transform(Vec2 offset, double rotation = 0, Vec2 scale = {1, 1});
    void reset_transform() { set_transform(Transform2D()); }
    const Transform2D& transform() const { return _xf; }

    // Screen pixels per item unit, which the renderer sets before drawing so that hairlines and fringes are one
    // pixel wide.
    void set_pixel_scale(double pixels_per_unit);
    double pixel_scale() const { return _pixel_scale; }

    void draw_rect(const Rect2& rect, const Color& color, bool filled = true, double width = 1,
                   bool antialiased = false);
    // A filled polygon of one colour, convex or concave.
    void draw_polygon(const std::vector<Vec2>& points, const Color& color, bool antialiased = false);
    // A filled polygon with a colour per point (one colour fills all), optional UVs (0..1) and texture.
    void draw_polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                      const std::vector<Vec2>& uvs = {}, std::shared_ptr<Texture> texture = nullptr,
                      bool antialiased = false);
    // width <= 0 draws a one-pixel hairline. Ends are flat.
    void draw_line(Vec2 from, Vec2 to, const Color& color, double width = 1, bool antialiased = false);
    void draw_polyline(const std::vector<Vec2>& points, const Color& color, double width = 1, bool antialiased = false,
                       const LineStyle& style = {});
    // One colour per point (one colour fills all).
    void draw_polyline_colors(const std::vector<Vec2>& points, const std::vector<Color>& colors, double width = 1,
                              bool antialiased = false, const LineStyle& style = {});
    // Separate segments, points taken in pairs; one colour for all or one per segment.
    void draw_multiline(const std::vector<Vec2>& pairs, const Color& color, double width = 1, bool antialiased = false);
    void draw_multiline_colors(const std::vector<Vec2>& pairs, const std::vector<Color>& colors, double width = 1,
                               bool antialiased = false);
    // Dashes of length dash with equal gaps; aligned stretches the gaps so that both ends are whole dashes.
    void draw_dashed_line(Vec2 from, Vec2 to, const Color& color, double width = 1, double dash = 2,
                          bool aligned = true, bool antialiased = false);
    // filled false draws the outline of that width.
    void draw_circle(Vec2 center, double radius, const Color& color, bool filled = true, double width = 1,
                     bool antialiased = false);
    // An arc from start to end angle (radians, clockwise on screen), point_count points (at least 2).
    void draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int point_count, const Color& color,
                  double width = 1, bool antialiased = false);
    // The texture at its own size with its top-left corner at pos.
    void draw_texture(const std::shared_ptr<Texture>& texture, Vec2 pos, const Color& modulate = {1, 1, 1, 1});
    void draw_texture_rect(const std::shared_ptr<Texture>& texture, const Rect2& rect,
                           const Color& modulate = {1, 1, 1, 1}, const TextureRectStyle& style = {});
    // The source rectangle (texture pixels) of the texture stretched over rect.
    void draw_texture_rect_region(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Rect2& source,
                                  const Color& modulate = {1, 1, 1, 1}, const TextureRectStyle& style = {});
    // A string with its first baseline at pos. With width > 0 the text is aligned inside [pos.x, pos.x + width];
    // explicit newlines start new lines. A null font draws nothing.
    void draw_string(const Font* font, Vec2 pos, std::string_view text, int size, const Color& color,
                     HAlign align = HAlign::Left, double width = -1);
    // Only the outline of the glyphs, outline pixels wide; draw it before the string itself.
    void draw_string_outline(const Font* font, Vec2 pos, std::string_view text, int size, int outline,
                             const Color& color, HAlign align = HAlign::Left, double width = -1);
    // A laid-out text (wrapping, ellipsis, alignment) with its top-left corner at pos; outline > 0 draws only
    // the outline.
    void draw_text(const TextLayout& layout, Vec2 pos, const Color& color, int outline = 0);

    // Tessellated output, in the item's coordinates.
    std::span<const Vertex> vertices() const { return {_vertices.data(), _vertex_count}; }
    std::span<const uint32_t> indices() const { return {_indices.data(), _index_count}; }
    const std::vector<CanvasSegment>& segments() const { return _segments; }
    // Bounds of every vertex (empty rectangle at the origin when nothing is drawn).
    Rect2 bounds() const;
    // Multiplies r, g and b by alpha in every vertex from first_vertex on: what was drawn there in straight colours
    // then shows the same on an item that blends premultiplied.
    void premultiply_from(size_t first_vertex);

    // Keep a CanvasCommand per call (off by default; tests switch it on for all canvases).
    bool keep_commands = false;
    const std::vector<CanvasCommand>& commands() const { return _commands; }
    static void set_keep_commands_default(bool on);

private:
    // One cross-section of a stroke: the centre, the offsets to its left and right edges, colour and the
    // texture coordinate along the line.
    struct Section {
        Vec2 c;
        Vec2 left;
        Vec2 right;
        Color color;
        double u = 0;
    };
    // A stroke's strip as it is built: the rails are pushed out by grow (1 plus a pixel's share of the half
    // width when anti-aliased) and carry the coverage ramp; the vertex indices of the first and last
    // cross-sections (left, right) are kept for the end fringes.
    struct Strip {
        double grow = 1;
        double ramp = 1;
        bool antialiased = false;
        bool textured = false;
        size_t count = 0;
        uint32_t first[2] = {};
        uint32_t last[2] = {};
    };

    // Mesh building.
    void _use_texture(const std::shared_ptr<Texture>& texture, TextureRepeat repeat);
    uint32_t _vertex(Vec2 p, const Color& c, Vec2 uv = {}, bool textured = false, double edge = 0,
                     double edge_width = 1, double end = 1);
    void _tri(uint32_t a, uint32_t b, uint32_t c);
    // Bulk forms of the two above: n vertices appended for _set_vertex to fill (the index of the first), and
    // room for n triangles in the current segment for _wind to fill, each turned to a positive cross product.
    uint32_t _add_vertices(size_t n);
    void _set_vertex(uint32_t i, Vec2 p, const Color& c, Vec2 uv = {}, bool textured = false, double edge = 0,
                     double edge_width = 1, double end = 1);
    uint32_t* _add_triangles(size_t n);
    void _wind(uint32_t* out, uint32_t a, uint32_t b, uint32_t c) const;
    // The new command when commands are kept, else null.
    CanvasCommand* _record(DrawOp op);
    double _fringe() const;
    double _hairline() const;

    void _fill_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs,
                       bool textured, bool antialiased, bool convex);
    void _polyline(std::span<const Vec2> points, std::span<const Color> colors, double width, bool antialiased,
                   const LineStyle& style);
    void _multiline(std::span<const Vec2> pairs, std::span<const Color> colors, double width, bool antialiased);
    void _stroke(std::span<const Vec2> points, std::span<const Color> colors, double width, bool antialiased,
                 const LineStyle& style);
    void _strip_section(Strip& strip, Vec2 c, Vec2 left, Vec2 right, const Color& color, double u);
    void _end_fringe(const uint32_t ends[2], Vec2 outward);
    void _fill_convex_aa(const std::vector<Vec2>& points, const Color& color, double area);
    void _fill_circle_aa(Vec2 center, double radius, int segments, const Color& color);
    void _round_cap(Vec2 center, Vec2 dir, double half_width, const Color& color, bool antialiased, double u,
                    bool textured);
    void _quad_uv(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, bool textured);
    void _glyphs(const TextLayout& layout, Vec2 pos, const Color& color, int outline);
    // One line of text with its first baseline at pos, without a TextLayout (the common label).
    void _glyph_line(const Font* font, Vec2 pos, std::string_view text, int size, const Color& color, int outline);
    // The glyph cp of a face with its pen at x0 + pen on the baseline.
    void _glyph(const Font* face, char32_t cp, int size, int outline, double x0, double pen, double baseline,
                const Color& color);

    Transform2D _xf;
    bool _xf_identity = true;
    double _xf_scale = 1;
    double _pixel_scale = 1;
    // Grown, never shrunk: only the first counts are the drawing, so that a redraw allocates nothing.
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    size_t _vertex_count = 0;
    size_t _index_count = 0;
    std::vector<CanvasSegment> _segments;
    std::vector<CanvasCommand> _commands;
    // Scratch space reused between calls.
    std::vector<Vec2> _pts;
    std::vector<Color> _cols;
    std::vector<Vec2> _uvs;
    std::vector<uint32_t> _tris;
    std::vector<Vec2> _stroke_pts;
    std::vector<Color> _stroke_cols;
    std::vector<Vec2> _shape_pts;
    std::vector<Vec2> _seg_dir;
    std::vector<double> _seg_len;
};
