/*
 * Turns drawing calls into one triangle mesh of vertices, indices and texture segments, with
 * antialiasing built into the geometry. A draw call optionally records a command, checks its
 * input, picks the segment with _use_texture, then adds vertices and triangles through the fill,
 * stroke or quad helpers. That order matters, because _add_triangles counts its indices to the
 * last segment. The transform and pixel scale are applied as vertices are written, so a change
 * affects later shapes only. The scratch point lists are shared between calls, and a caller's list
 * must not be the one its helper clears.
 */
#include "engine/render/canvas.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/core/utf8.h"
#include "engine/render/font.h"
#include "engine/render/tessellator.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace {

// Read once by each canvas's constructor: switching it later leaves existing canvases as they are.
bool g_keep_commands = false;

// Distance in item units below which two points count as one. The comparisons use squared
// distances, hence EPS * EPS there.
constexpr double EPS = 1e-9;

bool is_finite(double v) {
    return std::isfinite(v);
}
bool is_finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// An empty list means white, a single colour serves every index, and a list that is too short
// repeats its last entry: with 3 colours, index 5 gives colors[2]. The result refers into the
// caller's storage (or the static white), so it must not outlive the span's data.
const Color& color_at(std::span<const Color> colors, size_t i) {
    static const Color white{1, 1, 1, 1};
    if (colors.empty())
        return white;
    return colors.size() == 1 ? colors[0] : colors[std::min(i, colors.size() - 1)];
}

// Points past the end of the list get the default UV, so a short list is allowed.
Vec2 uv_at(std::span<const Vec2> uvs, size_t i) {
    return i < uvs.size() ? uvs[i] : Vec2();
}

// The normal on the left of a direction as seen on screen (y down): (1, 0) → (0, −1).
Vec2 left_of(Vec2 d) {
    return {d.y, -d.x};
}

// Keeps RGB and drops only alpha, so a fringe fades in opacity without shifting towards black on
// the way.
Color clear_of(const Color& c) {
    return c.with_alpha(0);
}

} // namespace

Canvas::Canvas() : keep_commands(g_keep_commands) {}

void Canvas::set_keep_commands_default(bool on) {
    g_keep_commands = on;
}

// Starts a new recording. _pixel_scale is left alone and carries over to the next one.
void Canvas::clear() {
    // The storage is kept: a redraw writes into what the last recording grew.
    _vertex_count = 0;
    _index_count = 0;
    _segments.clear();
    _commands.clear();
    _xf = Transform2D();
    _xf_identity = true;
    _xf_scale = 1;
}

void Canvas::set_transform(const Transform2D& t) {
    _xf = t;
    // Exact comparison: only the true identity lets _set_vertex and _quad_uv skip the
    // multiplication.
    _xf_identity = t == Transform2D();
    // The determinant is the factor by which areas grow, and its root is the mean length scale.
    // Scaling by (2, 8) gives 16 and so 4: under uneven scaling the one-pixel fringe is a
    // compromise between the axes.
    double det = std::abs(t.x.cross(t.y));
    // A scale of 0 makes _fringe return 0, which turns fringes off instead of passing NaN or
    // infinity into the mesh.
    _xf_scale = is_finite(det) ? std::sqrt(det) : 0;
    // Recorded after _xf is replaced, so this command and the ones that follow carry the new
    // transform.
    if (CanvasCommand* cmd = _record(DrawOp::SetTransform))
        cmd->transform = t;
}

void Canvas::set_transform(Vec2 offset, double rotation, Vec2 scale) {
    set_transform(Transform2D::from(offset, rotation, scale));
}

void Canvas::set_pixel_scale(double pixels_per_unit) {
    // Zero, negative, tiny and non-finite scales fall back to 1, since _fringe divides by this
    // value.
    _pixel_scale = is_finite(pixels_per_unit) && pixels_per_unit > 1e-6 ? pixels_per_unit : 1;
}

// Must run once per vertex. Red 0.8 at alpha 0.5 becomes 0.4, and a second pass would make it 0.2.
// The starting index lets a caller convert only what was added since the last pass.
void Canvas::premultiply_from(size_t first_vertex) {
    for (size_t i = first_vertex; i < _vertex_count; ++i) {
        Vertex& v = _vertices[i];
        v.r *= v.a;
        v.g *= v.a;
        v.b *= v.a;
    }
}

// Measured on the stored vertices, so it is in transformed coordinates and includes antialiasing
// fringes: it can be about a pixel larger than the shape that was asked for.
Rect2 Canvas::bounds() const {
    if (_vertex_count == 0)
        return Rect2();
    float x0 = _vertices[0].x, y0 = _vertices[0].y, x1 = x0, y1 = y0;
    for (const Vertex& v : vertices()) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return Rect2(x0, y0, x1 - x0, y1 - y0);
}

// ---- mesh building -----------------------------------------------------------------------------------------

CanvasCommand* Canvas::_record(DrawOp op) {
    // Callers test the result, so with recording off they skip copying points and text.
    if (!keep_commands)
        return nullptr;
    // The returned pointer holds only until the next command is added, which may move the list.
    // Callers fill it in at once and before checking their input, so a command can exist for a
    // shape that adds no triangles.
    _commands.emplace_back();
    _commands.back().op = op;
    _commands.back().transform = _xf;
    return &_commands.back();
}

void Canvas::_use_texture(const std::shared_ptr<Texture>& texture, TextureRepeat repeat) {
    // A segment starts at the current end of the indices with a count of 0, and _add_triangles
    // extends it.
    if (_segments.empty()) {
        _segments.push_back({texture, repeat, static_cast<uint32_t>(_index_count), 0});
        return;
    }
    CanvasSegment& last = _segments.back();
    if (!texture)
        return; // plain colour fits any segment
    // A segment that has held only plain colour takes on the first texture that comes along. This
    // works because each vertex says for itself whether it is textured. A rectangle, a glyph from
    // page A, another rectangle and a glyph from page B thus need two segments, not four.
    if (!last.texture) {
        last.texture = texture;
        last.repeat = repeat;
        return;
    }
    if (last.texture == texture && last.repeat == repeat)
        return;
    _segments.push_back({texture, repeat, static_cast<uint32_t>(_index_count), 0});
}

inline uint32_t Canvas::_add_vertices(size_t n) {
    // _vertices.size() is the room available and _vertex_count the part in use. Doubling keeps
    // repeated small additions cheap. Growth may move the storage, so hold indices across this
    // call, not pointers or references.
    if (_vertex_count + n > _vertices.size())
        _vertices.resize(std::max(_vertex_count + n, _vertices.size() * 2));
    const auto first = static_cast<uint32_t>(_vertex_count);
    // The reserved slots can still hold values from an earlier recording, so the caller has to
    // write every field of each one.
    _vertex_count += n;
    return first;
}

inline void Canvas::_set_vertex(uint32_t i, Vec2 p, const Color& c, Vec2 uv, bool textured, double edge,
                                double edge_width, double end) {
    // Positions are stored already transformed. Anything that reads them back, such as _wind,
    // bounds or _end_fringe, works in that space and not in item units.
    if (!_xf_identity)
        p = _xf.xform(p);
    Vertex& v = _vertices[i];
    v.x = static_cast<float>(p.x);
    v.y = static_cast<float>(p.y);
    v.u = static_cast<float>(uv.x);
    v.v = static_cast<float>(uv.y);
    v.r = static_cast<float>(c.r);
    v.g = static_cast<float>(c.g);
    v.b = static_cast<float>(c.b);
    v.a = static_cast<float>(c.a);
    v.textured = textured ? 1.0f : 0.0f;
    // Coverage data for antialiasing: edge and edge_width are in pixels, and where |edge| reaches
    // edge_width the shape has faded out. end is 1 along the body and falls to 0 past a flat line
    // end.
    v.edge = static_cast<float>(edge);
    v.edge_width = static_cast<float>(edge_width);
    v.end = static_cast<float>(end);
}

uint32_t Canvas::_vertex(Vec2 p, const Color& c, Vec2 uv, bool textured, double edge, double edge_width, double end) {
    const uint32_t i = _add_vertices(1);
    _set_vertex(i, p, c, uv, textured, edge, edge_width, end);
    return i;
}

inline uint32_t* Canvas::_add_triangles(size_t n) {
    // A shape drawn before any _use_texture call still needs a segment to be counted in.
    if (_segments.empty())
        _segments.push_back({nullptr, TextureRepeat::Clamp, static_cast<uint32_t>(_index_count), 0});
    const size_t at = _index_count;
    // Same growth scheme as the vertices. The returned pointer is good until the next
    // _add_triangles call, and the caller must fill all 3 * n slots.
    if (at + 3 * n > _indices.size())
        _indices.resize(std::max(at + 3 * n, _indices.size() * 2));
    _index_count += 3 * n;
    _segments.back().index_count += static_cast<uint32_t>(3 * n);
    return _indices.data() + at;
}

// Gives every triangle the same orientation whatever the order of its corners, including under a
// mirroring transform. It reads the stored positions, so the three vertices have to be written
// first.
inline void Canvas::_wind(uint32_t* out, uint32_t a, uint32_t b, uint32_t c) const {
    const Vertex &va = _vertices[a], &vb = _vertices[b], &vc = _vertices[c];
    // Widened to double before subtracting, so that thin triangles far from the origin keep the
    // right sign.
    double cross = (static_cast<double>(vb.x) - va.x) * (static_cast<double>(vc.y) - va.y) -
                   (static_cast<double>(vb.y) - va.y) * (static_cast<double>(vc.x) - va.x);
    // For a (0, 0), b (0, 1), c (1, 0) the cross product is 0 * 0 - 1 * 1 = -1, so b and c change
    // places.
    if (cross < 0)
        std::swap(b, c);
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

void Canvas::_tri(uint32_t a, uint32_t b, uint32_t c) {
    _wind(_add_triangles(1), a, b, c);
}

// The length of one target pixel in item units: 2 pixels per unit under a transform that scales by
// 4 gives 1 / 8 = 0.125. It returns 0 when the scale has collapsed, and callers then have to avoid
// dividing by it.
double Canvas::_fringe() const {
    double s = _pixel_scale * _xf_scale;
    return s > 1e-9 ? 1.0 / s : 0.0;
}

// The width given to strokes whose requested width is zero or negative.
double Canvas::_hairline() const {
    return _fringe();
}

void Canvas::_quad_uv(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, bool textured) {
    // The commonest shape of all (every picture, atlas frame and glyph): the four corners written as
    // _set_vertex writes them, with the colour and the transform's test taken once.
    const uint32_t i0 = _add_vertices(4);
    // The corners must come in order round the outline, since the quad is split along the diagonal
    // from corner 0 to corner 2.
    const float r = static_cast<float>(color.r), g = static_cast<float>(color.g), b = static_cast<float>(color.b),
                a = static_cast<float>(color.a);
    const float tex = textured ? 1.0f : 0.0f;
    // Taken after _add_vertices, which may have moved the storage. Adding triangles below does not
    // touch the vertices.
    Vertex* out = _vertices.data() + i0;
    for (uint32_t k = 0; k < 4; ++k) {
        const Vec2 p = _xf_identity ? corners[k] : _xf.xform(corners[k]);
        // The closing 0, 1, 1 are edge, edge_width and end: full coverage at all four corners, so
        // a quad has no fade of its own.
        out[k] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(uvs[k].x),
                  static_cast<float>(uvs[k].y), r, g, b, a, tex, 0.0f, 1.0f, 1.0f};
    }
    uint32_t* t = _add_triangles(2);
    _wind(t, i0, i0 + 1, i0 + 2);
    _wind(t + 3, i0, i0 + 2, i0 + 3);
}

// ---- filled shapes -----------------------------------------------------------------------------------------

void Canvas::_fill_polygon(std::span<const Vec2> points, std::span<const Color> colors, std::span<const Vec2> uvs,
                           bool textured, bool antialiased, bool convex) {
    // Repeated points are dropped (with their colour and UV) so that no corner has an undefined normal.
    _pts.clear();
    // _pts, _cols and _uvs stay parallel: whatever is kept or dropped for a point goes for its
    // colour and UV too. They are members so that their storage is reused from shape to shape.
    _cols.clear();
    std::vector<Vec2>& kept_uvs = _uvs;
    kept_uvs.clear();
    for (size_t i = 0; i < points.size(); ++i) {
        // One bad point discards the whole polygon. Skipping just that point would draw a
        // different shape.
        if (!is_finite(points[i]))
            return;
        if (!_pts.empty() && _pts.back().distance_squared_to(points[i]) <= EPS * EPS)
            continue;
        _pts.push_back(points[i]);
        _cols.push_back(color_at(colors, i));
        if (textured)
            kept_uvs.push_back(uv_at(uvs, i));
    }
    // An outline that repeats its first point at the end is accepted: (0, 0), (1, 0), (1, 1), (0,
    // 0) is reduced to three corners. Without this the closing edge would have no direction.
    while (_pts.size() > 1 && _pts.back().distance_squared_to(_pts.front()) <= EPS * EPS) {
        _pts.pop_back();
        _cols.pop_back();
        if (textured)
            kept_uvs.pop_back();
    }
    size_t n = _pts.size();
    if (n < 3)
        return;
    // Only the sign and the near-zero test matter here: the sign tells the winding, and a value
    // near zero means the points lie on a line and enclose nothing.
    double area = Tessellator::signed_area2(_pts);
    if (std::abs(area) < 1e-12)
        return;
    bool uniform = std::all_of(_cols.begin(), _cols.end(), [&](const Color& c) { return c == _cols[0]; });
    // The convex path stores one colour and no UVs, so textured or shaded shapes cannot take it. A
    // caller that passes convex as true saves the test but has to be right, because the fan below
    // relies on it too.
    if (antialiased && !textured && uniform && (convex || Tessellator::is_convex(_pts))) {
        _fill_convex_aa(_pts, _cols[0], area);
        return;
    }
    _tris.clear();
    if (convex) {
        // A fan from corner 0: five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
        for (uint32_t i = 1; i + 1 < n; ++i) {
            _tris.push_back(0);
            _tris.push_back(i);
            _tris.push_back(i + 1);
        }
    } else if (!Tessellator::triangulate(_pts, _tris)) {
        // No vertex or index has been added at this point, so a failed triangulation leaves no
        // half-drawn shape in the mesh.
        return;
    }
    // _tris counts from 0 within this polygon, and base shifts it to where the polygon's vertices
    // start in the mesh.
    uint32_t base = static_cast<uint32_t>(_vertex_count);
    for (size_t i = 0; i < n; ++i)
        _vertex(_pts[i], _cols[i], textured ? kept_uvs[i] : Vec2(), textured);
    for (size_t t = 0; t + 2 < _tris.size(); t += 3)
        _tri(base + _tris[t], base + _tris[t + 1], base + _tris[t + 2]);
    if (!antialiased)
        return;
    // Concave, textured or shaded outlines: a fringe strip, every corner pushed out along its mitred normal by one
    // pixel, fading to transparent.
    double f = _fringe();
    // left_of points outward for one winding and inward for the other. The sign of the area
    // corrects this, so the fringe lies outside either way.
    double side = area > 0 ? 1.0 : -1.0;
    uint32_t outer_base = static_cast<uint32_t>(_vertex_count);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = _pts[(i + n - 1) % n], cur = _pts[i], next = _pts[(i + 1) % n];
        Vec2 n0 = left_of((cur - prev).normalized()) * side;
        Vec2 n1 = left_of((next - cur).normalized()) * side;
        Vec2 m = n0 + n1;
        double ml = m.length();
        Vec2 offset;
        // The two edges double back on each other, so their normals cancel and there is no mitre
        // direction: the first edge's normal is used instead.
        if (ml < 1e-9) {
            offset = n0 * f;
        } else {
            m = m / ml;
            // d is the cosine between the mitre and an edge normal. At a square corner it is
            // 0.707, so the corner moves 1.414 f and both edges move exactly f. The floor of 0.25
            // limits a sharp spike to 4 f.
            double d = std::max(m.dot(n0), 0.25);
            offset = m * (f / d);
        }
        _vertex(cur + offset, clear_of(_cols[i]), textured ? kept_uvs[i] : Vec2(), textured);
    }
    // Each edge gets a quad between its two solid corners (a, b) and their pushed-out copies (oa,
    // ob). The modulo joins the last edge to the first.
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = base + static_cast<uint32_t>(i), b = base + static_cast<uint32_t>((i + 1) % n);
        uint32_t oa = outer_base + static_cast<uint32_t>(i), ob = outer_base + static_cast<uint32_t>((i + 1) % n);
        _tri(a, b, ob);
        _tri(a, ob, oa);
    }
}

// A convex outline as a fan, one triangle per edge, each fading over the pixel outside its own edge: its two outer
// corners lie one pixel out and carry no coverage, its copy of the centroid carries the distance to that edge.
void Canvas::_fill_convex_aa(const std::vector<Vec2>& points, const Color& color, double area) {
    const size_t n = points.size();
    const double f = _fringe();
    // Pixels per item unit, the inverse of _fringe, used to turn distances into the pixel units of
    // edge_width.
    const double ps = f > 0 ? 1.0 / f : 0;
    const double side = area > 0 ? 1.0 : -1.0;
    Vec2 centroid;
    for (const Vec2& p : points)
        centroid += p;
    // The mean of the corners, which lies inside a convex outline, so the fan round it covers the
    // shape without overlap.
    centroid = centroid / static_cast<double>(n);
    // The n outer corners, then a centroid copy per edge.
    const uint32_t outer_base = _add_vertices(2 * n);
    // For a square the outer corners take slots 0 to 3 and the centroid copies 4 to 7. The
    // centroid cannot be shared, because each edge may lie at a different distance from it.
    const uint32_t centre_base = outer_base + static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
        Vec2 n0 = left_of((cur - prev).normalized()) * side;
        Vec2 n1 = left_of((next - cur).normalized()) * side;
        Vec2 m = n0 + n1;
        double ml = m.length();
        // The offset kept when the neighbouring normals cancel out; otherwise the mitred one
        // replaces it, with the same 4 f limit as in _fill_polygon.
        Vec2 offset = n0 * f;
        if (ml > 1e-9) {
            m = m / ml;
            offset = m * (f / std::max(m.dot(n0), 0.25));
        }
        _set_vertex(outer_base + static_cast<uint32_t>(i), cur + offset, color, {}, false, 0, 0, 1);
    }
    uint32_t* t = _add_triangles(n);
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        Vec2 d = b - a;
        double len = d.length();
        // Distance from the centroid to the line through this edge: the cross product is the area
        // of a parallelogram and len is its base.
        double dist = len > 0 ? std::abs(d.cross(centroid - a)) / len : 0;
        const uint32_t c = centre_base + static_cast<uint32_t>(i);
        // For a 10 by 10 square at one pixel per unit, dist is 5 and the value is 6. It drops to 0
        // at the outer edge 6 pixels away, so it is exactly 1 on the true edge and the fade takes
        // up just the last pixel.
        _set_vertex(c, centroid, color, {}, false, 0, dist * ps + 1, 1);
        _wind(t + 3 * i, c, outer_base + static_cast<uint32_t>(i), outer_base + static_cast<uint32_t>((i + 1) % n));
    }
}

// A circle as a fan round its centre, fading over the pixel beyond its radius.
void Canvas::_fill_circle_aa(Vec2 center, double radius, int segments, const Color& color) {
    const double f = _fringe();
    const double ps = f > 0 ? 1.0 / f : 0;
    const uint32_t c = _add_vertices(1 + static_cast<size_t>(segments));
    // A radius of 20 pixels gives 21 here and 0 on the rim at radius 21, so the value passes 1 at
    // the true radius.
    _set_vertex(c, center, color, {}, false, 0, radius * ps + 1, 1);
    const uint32_t first = c + 1;
    for (int i = 0; i < segments; ++i)
        _set_vertex(first + static_cast<uint32_t>(i), center + Vec2::from_angle(TAU * i / segments) * (radius + f),
                    color, {}, false, 0, 0, 1);
    uint32_t* t = _add_triangles(static_cast<size_t>(segments));
    // The rim follows directly after the centre vertex, and the modulo closes the fan on its first
    // point.
    for (int i = 0; i < segments; ++i)
        _wind(t + 3 * i, c, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>((i + 1) % segments));
}

void Canvas::draw_rect(const Rect2& rect, const Color& color, bool filled, double width, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Rect)) {
        cmd->rect = rect;
        cmd->color = color;
        cmd->filled = filled;
        cmd->width = width;
        cmd->antialiased = antialiased;
    }
    if (!is_finite(rect.position) || !is_finite(rect.size))
        return;
    // A negative size is turned the right way round: position (10, 10) with size (-4, 6) gives p0
    // = (6, 10) and p1 = (10, 16). The recorded command keeps the rectangle as it was passed.
    Vec2 p0(std::min(rect.position.x, rect.end().x), std::min(rect.position.y, rect.end().y));
    Vec2 p1(std::max(rect.position.x, rect.end().x), std::max(rect.position.y, rect.end().y));
    const Vec2 corners[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
    _use_texture(nullptr, TextureRepeat::Clamp);
    if (filled) {
        // Without a fringe the rectangle is a single quad. One with no area goes on to
        // _fill_polygon, which drops it.
        if (!antialiased && p1.x - p0.x > 0 && p1.y - p0.y > 0) {
            static const Vec2 no_uv[4] = {};
            _quad_uv(corners, no_uv, color, false);
            return;
        }
        _fill_polygon(corners, {&color, 1}, {}, false, antialiased, true);
        return;
    }
    LineStyle style;
    // The outline is stroked along the rectangle's edges, so half of the width falls inside and
    // half outside.
    style.closed = true;
    _stroke(corners, {&color, 1}, width, antialiased, style);
}

void Canvas::draw_polygon(const std::vector<Vec2>& points, const Color& color, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Polygon)) {
        cmd->points = points;
        cmd->color = color;
        cmd->antialiased = antialiased;
    }
    // Plain colour joins the current segment, whatever its texture.
    _use_texture(nullptr, TextureRepeat::Clamp);
    _fill_polygon(points, {&color, 1}, {}, false, antialiased, false);
}

void Canvas::draw_polygon(const std::vector<Vec2>& points, const std::vector<Color>& colors,
                          const std::vector<Vec2>& uvs, std::shared_ptr<Texture> texture, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Polygon)) {
        cmd->points = points;
        cmd->colors = colors;
        cmd->color = color_at(colors, 0);
        // Only the address is recorded: the command does not keep the texture alive.
        cmd->texture = texture.get();
        cmd->antialiased = antialiased;
    }
    // A null texture is allowed and gives a polygon shaded by its colours alone.
    _use_texture(texture, TextureRepeat::Clamp);
    _fill_polygon(points, colors, uvs, texture != nullptr, antialiased, false);
}

void Canvas::draw_circle(Vec2 center, double radius, const Color& color, bool filled, double width, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Circle)) {
        cmd->points = {center};
        cmd->radius = radius;
        cmd->color = color;
        cmd->filled = filled;
        cmd->width = width;
        cmd->antialiased = antialiased;
    }
    if (!is_finite(center) || !is_finite(radius) || radius <= 0)
        return;
    // The segment count follows the radius in target pixels: radius 10 at 2 pixels per unit under
    // a 1.5 scale is treated as 30. A canvas drawn larger than it was recorded for will show its
    // corners.
    int n = Tessellator::circle_segments(radius * _pixel_scale * _xf_scale);
    _use_texture(nullptr, TextureRepeat::Clamp);
    if (filled && antialiased) {
        _fill_circle_aa(center, radius, n, color);
        return;
    }
    // A list of its own: _fill_polygon clears _pts and _stroke clears _stroke_pts before reading
    // their input, so passing either of those would erase the points.
    std::vector<Vec2>& pts = _shape_pts;
    pts.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        pts[static_cast<size_t>(i)] = center + Vec2::from_angle(TAU * i / n) * radius;
    if (filled) {
        // The antialiased filled circle has already returned above, so no fringe is asked for
        // here.
        _fill_polygon(pts, {&color, 1}, {}, false, false, true);
        return;
    }
    LineStyle style;
    style.closed = true;
    _stroke(pts, {&color, 1}, width, antialiased, style);
}

// ---- lines -------------------------------------------------------------------------------------------------

void Canvas::draw_line(Vec2 from, Vec2 to, const Color& color, double width, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Line)) {
        cmd->points = {from, to};
        cmd->color = color;
        cmd->width = width;
        cmd->antialiased = antialiased;
    }
    _use_texture(nullptr, TextureRepeat::Clamp);
    const Vec2 seg[2] = {from, to};
    _stroke(seg, {&color, 1}, width, antialiased, LineStyle{});
}

void Canvas::draw_polyline(const std::vector<Vec2>& points, const Color& color, double width, bool antialiased,
                           const LineStyle& style) {
    _polyline(points, {&color, 1}, width, antialiased, style);
}

void Canvas::draw_polyline_colors(const std::vector<Vec2>& points, const std::vector<Color>& colors, double width,
                                  bool antialiased, const LineStyle& style) {
    _polyline(points, colors, width, antialiased, style);
}

void Canvas::_polyline(std::span<const Vec2> points, std::span<const Color> colors, double width, bool antialiased,
                       const LineStyle& style) {
    if (CanvasCommand* cmd = _record(DrawOp::Polyline)) {
        cmd->points.assign(points.begin(), points.end());
        cmd->colors.assign(colors.begin(), colors.end());
        cmd->color = color_at(colors, 0);
        cmd->width = width;
        cmd->antialiased = antialiased;
        cmd->texture = style.texture.get();
    }
    // Repeat, because u keeps growing along the line and passes 1 after the first copy of the
    // texture.
    _use_texture(style.texture, TextureRepeat::Repeat);
    _stroke(points, colors, width, antialiased, style);
}

void Canvas::draw_multiline(const std::vector<Vec2>& pairs, const Color& color, double width, bool antialiased) {
    _multiline(pairs, {&color, 1}, width, antialiased);
}

void Canvas::draw_multiline_colors(const std::vector<Vec2>& pairs, const std::vector<Color>& colors, double width,
                                   bool antialiased) {
    _multiline(pairs, colors, width, antialiased);
}

void Canvas::_multiline(std::span<const Vec2> pairs, std::span<const Color> colors, double width, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Multiline)) {
        cmd->points.assign(pairs.begin(), pairs.end());
        cmd->colors.assign(colors.begin(), colors.end());
        cmd->color = color_at(colors, 0);
        cmd->width = width;
        cmd->antialiased = antialiased;
    }
    _use_texture(nullptr, TextureRepeat::Clamp);
    const LineStyle plain;
    // Each pair is a separate stroke with its own ends, and pair i / 2 picks the colour: points 4
    // and 5 use colour 2. A point left over at the end is ignored.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        _stroke({pairs.data() + i, 2}, {&color_at(colors, i / 2), 1}, width, antialiased, plain);
}

void Canvas::draw_dashed_line(Vec2 from, Vec2 to, const Color& color, double width, double dash, bool aligned,
                              bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::DashedLine)) {
        cmd->points = {from, to};
        cmd->color = color;
        cmd->width = width;
        // The command has no fields of its own for dashes: radius carries the dash length and
        // filled the aligned flag.
        cmd->radius = dash;
        cmd->filled = aligned;
        cmd->antialiased = antialiased;
    }
    if (!is_finite(from) || !is_finite(to) || !is_finite(dash))
        return;
    _use_texture(nullptr, TextureRepeat::Clamp);
    double length = from.distance_to(to);
    if (length < EPS)
        return;
    Vec2 dir = (to - from) / length;
    const LineStyle plain;
    // No gap would fit, or no dash length was given: the line is drawn solid.
    if (dash <= 0 || dash >= length) {
        const Vec2 seg[2] = {from, to};
        _stroke(seg, {&color, 1}, width, antialiased, plain);
        return;
    }
    double gap = dash;
    int count = 0;
    if (aligned) {
        // Aligned dashes start and end exactly on the line's ends, and the gap stretches to fit.
        // Length 100 with dash 12 gives round(112 / 24) = 5 dashes and a gap of (100 - 60) / 4 =
        // 10.
        count = std::max(1, static_cast<int>(std::lround((length + dash) / (2 * dash))));
        gap = count > 1 ? (length - count * dash) / (count - 1) : 0;
        if (gap < 0) {
            count = std::max(1, count - 1);
            gap = count > 1 ? (length - count * dash) / (count - 1) : 0;
        }
    } else {
        // Unaligned dashes keep the gap equal to the dash. Length 100 with dash 12 gives ceil(100
        // / 24) = 5, starting at 0, 24, 48, 72 and 96.
        count = static_cast<int>(std::ceil(length / (2 * dash)));
    }
    count = std::min(count, 100000);
    for (int i = 0; i < count; ++i) {
        double a = i * (dash + gap);
        // The last dash is cut at the line's end (96 to 100 in that case). A lone aligned dash
        // covers the full length, since it has to touch both ends.
        double b = std::min(length, a + (count == 1 && aligned ? length : dash));
        if (a >= length)
            break;
        const Vec2 seg[2] = {from + dir * a, from + dir * b};
        _stroke(seg, {&color, 1}, width, antialiased, plain);
    }
}

void Canvas::draw_arc(Vec2 center, double radius, double start_angle, double end_angle, int point_count,
                      const Color& color, double width, bool antialiased) {
    if (CanvasCommand* cmd = _record(DrawOp::Arc)) {
        cmd->points = {center};
        cmd->radius = radius;
        cmd->start_angle = start_angle;
        cmd->end_angle = end_angle;
        cmd->segments = point_count;
        cmd->color = color;
        cmd->width = width;
        cmd->antialiased = antialiased;
    }
    if (!is_finite(center) || !is_finite(radius) || !is_finite(start_angle) || !is_finite(end_angle) || radius <= 0)
        return;
    // At least 2 points, because the step divides by n - 1.
    int n = std::clamp(point_count, 2, 4096);
    double sweep = end_angle - start_angle;
    // On a full turn the last point would fall on the first, so it is left out and the stroke is
    // closed instead. With 5 points the step is a quarter turn and 4 points are kept.
    bool full = std::abs(sweep) >= TAU - 1e-9;
    std::vector<Vec2>& pts = _shape_pts;
    pts.clear();
    int last = full ? n - 1 : n;
    // Points by a fixed rotation from the start, re-anchored now and then so that rounding cannot build up.
    const double step = sweep / (n - 1);
    const double cs = std::cos(step), sn = std::sin(step);
    Vec2 r;
    for (int i = 0; i < last; ++i) {
        // Between anchors, each point is the previous one turned by the same step, which saves a
        // sine and cosine per point. Every 64th is computed from its angle again.
        r = i % 64 == 0 ? Vec2::from_angle(start_angle + step * i) : Vec2(r.x * cs - r.y * sn, r.x * sn + r.y * cs);
        pts.push_back(center + r * radius);
    }
    LineStyle style;
    style.closed = full;
    _use_texture(nullptr, TextureRepeat::Clamp);
    _stroke(pts, {&color, 1}, width, antialiased, style);
}

void Canvas::_stroke(std::span<const Vec2> points, std::span<const Color> colors, double width, bool antialiased,
                     const LineStyle& style) {
    if (!is_finite(width))
        return;
    // Builds the line as a strip of cross-sections, each with a left and a right rail. Points are
    // cleaned first, then directions are measured, then every point adds one or more sections
    // depending on its joint, and open ends get their caps last.
    std::vector<Vec2>& pts = _stroke_pts;
    std::vector<Color>& cols = _stroke_cols;
    pts.clear();
    cols.clear();
    // One colour for the whole stroke is the common case: it is not copied per point.
    const Color* single = colors.size() <= 1 ? &color_at(colors, 0) : nullptr;
    for (size_t i = 0; i < points.size(); ++i) {
        // A single non-finite point drops the whole stroke, before anything is added to the mesh.
        if (!is_finite(points[i]))
            return;
        if (!pts.empty() && pts.back().distance_squared_to(points[i]) <= EPS * EPS)
            continue;
        pts.push_back(points[i]);
        if (!single)
            cols.push_back(color_at(colors, i));
    }
    bool closed = style.closed;
    if (closed)
        while (pts.size() > 1 && pts.back().distance_squared_to(pts.front()) <= EPS * EPS) {
            pts.pop_back();
            if (!single)
                cols.pop_back();
        }
    auto color_of = [&](size_t i) -> const Color& { return single ? *single : cols[i]; };
    if (pts.size() < 2)
        return;
    // Two points have no outline to close: the stroke would run back over itself, so it is drawn
    // as an open line.
    if (pts.size() < 3)
        closed = false;
    const double hw = width > 0 ? width * 0.5 : _hairline() * 0.5;
    // Happens for a hairline when the transform's scale has collapsed and a pixel has no length in
    // item units.
    if (hw <= 0)
        return;
    const bool textured = style.texture != nullptr;
    double repeat = style.repeat_length;
    if (!(repeat > 0))
        repeat = textured && style.texture->height() > 0
                     ? 2 * hw * style.texture->width() / static_cast<double>(style.texture->height())
                     : 1;
    const double hw_px = hw * _pixel_scale * _xf_scale;
    const size_t n = pts.size();

    // Segment directions and lengths, segment i running from point i to point i + 1 (wrapping when closed).
    const size_t segs = closed ? n : n - 1;
    _seg_dir.resize(segs);
    _seg_len.resize(segs);
    for (size_t i = 0; i < segs; ++i) {
        Vec2 d = pts[(i + 1) % n] - pts[i];
        double len = d.length();
        _seg_len[i] = len;
        // len cannot be zero, because neighbouring points closer than EPS were removed above, for
        // a closed stroke also across the wrap.
        _seg_dir[i] = d / len;
    }

    // Cross-sections go straight into the mesh as a strip; a closed stroke ends on a copy of its first one.
    Strip strip;
    const double f = _fringe();
    // With hw = 4 and a one-unit pixel, grow is 1.25 and moves the rails out to 5, while ramp is
    // 5. At the true edge, 4 from the middle, ramp minus the distance is 1, so only the extra
    // pixel fades.
    strip.grow = 1 + (antialiased && hw > 0 ? f / hw : 0);
    strip.ramp = antialiased && f > 0 ? hw / f + 1 : 1;
    strip.antialiased = antialiased;
    strip.textured = textured;
    Section first;
    auto add = [&](Vec2 c, Vec2 left, Vec2 right, const Color& col, double u) {
        if (strip.count == 0)
            first = {c, left, right, col, u};
        _strip_section(strip, c, left, right, col, u / repeat);
    };
    double dist = 0;
    const size_t count = closed ? n + 1 : n;
    for (size_t k = 0; k < count; ++k) {
        const size_t i = k % n;
        // Length travelled so far, the source of u. For a closed stroke the last step adds the
        // segment that returns to the start.
        if (k > 0)
            dist += _seg_len[k - 1];
        const Vec2 p = pts[i];
        const Color& col = color_of(i);
        // The position repeats but u does not: it goes on to the full perimeter. Reusing the first
        // vertices would send the texture backwards through the last segment.
        if (closed && k == n) {
            // Back at the start: close the strip on the first joint's first cross-section.
            _strip_section(strip, first.c, first.left, first.right, first.color, dist / repeat);
            break;
        }
        if (!closed && (i == 0 || i == n - 1)) {
            Vec2 d = i == 0 ? _seg_dir[0] : _seg_dir[segs - 1];
            Vec2 nl = left_of(d) * hw;
            LineCap cap = i == 0 ? style.begin_cap : style.end_cap;
            Vec2 c = p;
            double u = dist;
            // A box cap lengthens the line by half its width: a line from 0 to 10 with width 4
            // covers -2 to 12. u moves along by the same amount, so the texture is not stretched.
            if (cap == LineCap::Box) {
                c = i == 0 ? p - d * hw : p + d * hw;
                u = i == 0 ? dist - hw : dist + hw;
            }
            add(c, nl, -nl, col, u);
            continue;
        }
        // The segments before and after this point. On a closed stroke, point 0 has the last
        // segment before it.
        const size_t s0 = (i + segs - 1) % segs, s1 = i % segs;
        const double len0 = _seg_len[s0], len1 = _seg_len[s1];
        const Vec2 d0 = _seg_dir[s0], d1 = _seg_dir[s1];
        const Vec2 n0 = left_of(d0), n1 = left_of(d1);
        // Positive is a right turn on screen, since y points down: (1, 0) followed by (0, 1) gives
        // 1. The left rail is then on the outside of the bend.
        const double turn = d0.cross(d1);
        if (std::abs(turn) < 1e-9 && d0.dot(d1) > 0) {
            add(p, n0 * hw, -n0 * hw, col, dist);
            continue;
        }
        Vec2 m = n0 + n1;
        const double mlen = m.length();
        double cos_half = 0;
        if (mlen > 1e-9) {
            m = m / mlen;
            // Cosine of half the turning angle. A right-angle turn gives 0.707, so the mitre
            // reaches 1.414 times the half width.
            cos_half = m.dot(n0);
        } else {
            m = d0; // a full reversal: the outer side goes round the front
        }
        const double miter = cos_half > 1e-6 ? hw / cos_half : 1e12;
        // The inner corner may not run past the shorter neighbouring segment.
        const double shorter = std::min(len0, len1);
        // With a half width of 5 and a shorter neighbour of 2, a square turn would put the inner
        // corner 7.07 away. It is held at sqrt(25 + 4) = 5.39, the distance to that segment's far
        // edge corner.
        const double inner =
            miter * miter <= hw * hw + shorter * shorter ? miter : std::sqrt(hw * hw + shorter * shorter);
        const bool right_turn = turn > 0 || mlen <= 1e-9;
        // miter_limit is a multiple of the half width: a limit of 4 accepts turns whose cos_half
        // is at least 0.25. Sharper turns fall through to the bevel at the end of the loop.
        if (style.joint == LineJoint::Sharp && miter <= style.miter_limit * hw) {
            if (right_turn)
                add(p, m * miter, -m * inner, col, dist);
            else
                add(p, m * inner, -m * miter, col, dist);
            continue;
        }
        // The corner on the inside of the bend, shared by all sections of a round or bevelled
        // joint. On a full reversal no side is inside, so the point itself is used.
        const Vec2 in = mlen > 1e-9 ? (right_turn ? -m : m) * inner : Vec2();
        const Vec2 o0 = (right_turn ? n0 : -n0) * hw;
        const Vec2 o1 = (right_turn ? n1 : -n1) * hw;
        int steps = 1;
        if (style.joint == LineJoint::Round) {
            // On a full reversal o0 and o1 are opposite and the sign from atan2 would hang on
            // rounding. A turn by PI leads from the left side round the front, along d0.
            double angle = mlen <= 1e-9 ? PI : std::atan2(o0.cross(o1), o0.dot(o1));
            int circle_n = Tessellator::circle_segments(hw_px);
            // As many steps as a full circle of this half width would spend on the angle: with 16
            // segments to a circle, a quarter turn takes 4.
            steps = std::max(1, static_cast<int>(std::ceil(std::abs(angle) / (TAU / circle_n))));
            for (int s = 0; s <= steps; ++s) {
                // The first and last offsets are used as they are, not rotated, so that the arc
                // meets the straight parts without a rounding crack.
                Vec2 o = s == 0 ? o0 : (s == steps ? o1 : o0.rotated(angle * s / steps));
                if (right_turn)
                    add(p, o, in, col, dist);
                else
                    add(p, in, o, col, dist);
            }
            continue;
        }
        // A bevel: two sections at the same point and the same u that share the inner corner, so
        // the strip fills the flat triangle between the two outer corners.
        if (right_turn) {
            add(p, o0, in, col, dist);
            add(p, o1, in, col, dist);
        } else {
            add(p, in, o0, col, dist);
            add(p, in, o1, col, dist);
        }
    }

    if (closed)
        return;
    // Only open strokes get here, with dist at the full length of the line. A round cap brings its
    // own fade, whereas a flat or box end needs the extra strip from _end_fringe when antialiased.
    Vec2 d_start = _seg_dir[0];
    Vec2 d_end = _seg_dir[segs - 1];
    if (style.begin_cap == LineCap::Round)
        _round_cap(pts[0], -d_start, hw, color_of(0), antialiased, 0, textured);
    else if (antialiased)
        _end_fringe(strip.first, -d_start * _fringe());
    if (style.end_cap == LineCap::Round)
        _round_cap(pts[n - 1], d_end, hw, color_of(n - 1), antialiased, dist / repeat, textured);
    else if (antialiased)
        _end_fringe(strip.last, d_end * _fringe());
}

void Canvas::_strip_section(Strip& strip, Vec2 c, Vec2 left, Vec2 right, const Color& color, double u) {
    // Anti-aliased: the rails lie one pixel outside the edges and the coverage ramp runs across the band.
    const double ramp = strip.ramp;
    const uint32_t v = _add_vertices(2);
    // Opposite signs on the two rails make edge pass through 0 along the middle, so one ramp
    // serves both sides. Without antialiasing edge stays 0 and the full width is solid.
    _set_vertex(v, c + left * strip.grow, color, {u, 0}, strip.textured, strip.antialiased ? ramp : 0, ramp);
    _set_vertex(v + 1, c + right * strip.grow, color, {u, 1}, strip.textured, strip.antialiased ? -ramp : 0, ramp);
    const uint32_t cur[2] = {v, v + 1};
    // Joins this section to the previous one with two triangles. The first section only leaves its
    // indices in strip.first, which the start's fringe needs later.
    if (strip.count > 0) {
        uint32_t* t = _add_triangles(2);
        _wind(t, strip.last[0], strip.last[1], cur[1]);
        _wind(t + 3, strip.last[0], cur[1], cur[0]);
    } else {
        std::copy(cur, cur + 2, strip.first);
    }
    std::copy(cur, cur + 2, strip.last);
    ++strip.count;
}

void Canvas::_end_fringe(const uint32_t ends[2], Vec2 outward) {
    // The flat end fades over one more pixel along the line.
    uint32_t moved[2];
    // The stored vertices are already transformed, so the outward step must be too. It is a
    // direction, hence only the basis is applied and not the translation.
    Vec2 d = _xf_identity ? outward : _xf.basis_xform(outward);
    for (int i = 0; i < 2; ++i) {
        Vertex v = _vertices[ends[i]]; // a copy: adding a vertex may move the storage
        v.x += static_cast<float>(d.x);
        v.y += static_cast<float>(d.y);
        // end is 1 on the strip's own vertices, so coverage runs from 1 to 0 across this strip,
        // while edge is copied and the sides go on fading as before.
        v.end = 0;
        moved[i] = _add_vertices(1);
        _vertices[moved[i]] = v;
    }
    _tri(ends[0], ends[1], moved[1]);
    _tri(ends[0], moved[1], moved[0]);
}

void Canvas::_round_cap(Vec2 center, Vec2 dir, double half_width, const Color& color, bool antialiased, double u,
                        bool textured) {
    Vec2 start = left_of(-dir);
    // With a unit direction the cross product has length 1. It vanishes only for a missing
    // direction, which has no side to sweep from.
    if (std::abs(start.cross(dir)) < 1e-12)
        return;
    // From the line's one edge round the outside to its other edge.
    double sweep = start.cross(dir) >= 0 ? PI : -PI;
    // A half circle takes half the segments of a full one, and at least 2 so that the cap has a
    // tip.
    int steps = std::max(2, Tessellator::circle_segments(half_width * _pixel_scale * _xf_scale) / 2);
    const double f = antialiased ? _fringe() : 0;
    // The same ramp as the strip's, so that the cap and the line fade alike where they meet: 5 at
    // the centre for a half width of 4 pixels, 0 on the rim one pixel outside.
    const double ramp = antialiased && f > 0 ? half_width / f + 1 : 1;
    uint32_t c = _vertex(center, color, {u, 0.5}, textured, 0, ramp);
    uint32_t prev = 0;
    for (int s = 0; s <= steps; ++s) {
        Vec2 d = start.rotated(sweep * s / steps);
        double v = 0.5 - 0.5 * d.dot(left_of(-dir));
        uint32_t cur = _vertex(center + d * (half_width + f), color, {u, v}, textured, 0, antialiased ? 0 : 1);
        // The first step only supplies prev; from then on, each one closes a triangle with the
        // centre.
        if (s > 0)
            _tri(c, prev, cur);
        prev = cur;
    }
}

// ---- textures ----------------------------------------------------------------------------------------------

void Canvas::draw_texture(const std::shared_ptr<Texture>& texture, Vec2 pos, const Color& modulate) {
    if (!texture)
        return;
    draw_texture_rect(texture, Rect2(pos, texture->size()), modulate);
}

void Canvas::draw_texture_rect(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Color& modulate,
                               const TextureRectStyle& style) {
    // Empty textures are refused here because the tiling below divides by the size.
    if (!texture || texture->width() == 0 || texture->height() == 0)
        return;
    if (style.tile) {
        if (CanvasCommand* cmd = _record(DrawOp::TextureRect)) {
            cmd->rect = rect;
            cmd->source = Rect2(Vec2(), texture->size());
            cmd->color = modulate;
            cmd->texture = texture.get();
        }
        if (!is_finite(rect.position) || !is_finite(rect.size))
            return;
        // A whole texture can be tiled by the sampler, so one quad is enough: a 64 pixel picture
        // across 256 units gets u from 0 to 4.
        _use_texture(texture, TextureRepeat::Repeat);
        Vec2 t = rect.size / texture->size();
        double u0 = 0, u1 = t.x, v0 = 0, v1 = t.y;
        // Mirroring swaps the texture coordinates and leaves the corners where they are.
        if (style.mirror_x)
            std::swap(u0, u1);
        if (style.mirror_y)
            std::swap(v0, v1);
        const Vec2 corners[4] = {
            rect.position, {rect.end().x, rect.position.y}, rect.end(), {rect.position.x, rect.end().y}};
        const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        _quad_uv(corners, uvs, modulate, true);
        return;
    }
    draw_texture_rect_region(texture, rect, Rect2(Vec2(), texture->size()), modulate, style);
}

void Canvas::draw_texture_rect_region(const std::shared_ptr<Texture>& texture, const Rect2& rect, const Rect2& source,
                                      const Color& modulate, const TextureRectStyle& style) {
    if (CanvasCommand* cmd = _record(DrawOp::TextureRect)) {
        cmd->rect = rect;
        cmd->source = source;
        cmd->color = modulate;
        cmd->texture = texture.get();
    }
    if (!texture || texture->width() == 0 || texture->height() == 0)
        return;
    if (!is_finite(rect.position) || !is_finite(rect.size) || !is_finite(source.position) || !is_finite(source.size))
        return;
    _use_texture(texture, TextureRepeat::Clamp);
    Vec2 ts = texture->size();
    auto quad = [&](Rect2 dst, Rect2 src) {
        // The source is given in texture pixels and becomes a fraction of its size: pixel 32 of
        // 128 is 0.25.
        double u0 = src.position.x / ts.x, u1 = src.end().x / ts.x;
        double v0 = src.position.y / ts.y, v1 = src.end().y / ts.y;
        if (style.mirror_x)
            std::swap(u0, u1);
        if (style.mirror_y)
            std::swap(v0, v1);
        const Vec2 corners[4] = {dst.position, {dst.end().x, dst.position.y}, dst.end(), {dst.position.x, dst.end().y}};
        const Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        _quad_uv(corners, uvs, modulate, true);
    };
    // Sampler repeat would bring in the rest of the texture around the region, so a tiled region
    // needs a quad per copy. A source without a positive size cannot be stepped by and is drawn
    // once.
    if (!style.tile || source.size.x <= 0 || source.size.y <= 0) {
        quad(rect, source);
        return;
    }
    // A region tiles by whole copies; the last row and column are cut, as are their texture coordinates.
    int cols = static_cast<int>(std::ceil(std::abs(rect.size.x) / source.size.x));
    int rows = static_cast<int>(std::ceil(std::abs(rect.size.y) / source.size.y));
    // Above 16384 copies the region is stretched over the rectangle once, which holds a single
    // call to 65536 vertices. The product is taken in long long so that it cannot overflow int.
    if (static_cast<long long>(cols) * rows > 16384)
        return quad(rect, source);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // For a rectangle 100 wide and a source 32 wide there are 4 columns, and the last is
            // 100 - 96 = 4 wide. The same width is cut from the source, so the picture keeps its
            // scale.
            double w = std::min(source.size.x, rect.size.x - c * source.size.x);
            double h = std::min(source.size.y, rect.size.y - r * source.size.y);
            quad(Rect2(rect.position + Vec2(c * source.size.x, r * source.size.y), {w, h}),
                 Rect2(source.position, {w, h}));
        }
}

// ---- text --------------------------------------------------------------------------------------------------

void Canvas::draw_string(const Font* font, Vec2 pos, std::string_view text, int size, const Color& color, HAlign align,
                         double width) {
    draw_string_outline(font, pos, text, size, 0, color, align, width);
}

void Canvas::draw_string_outline(const Font* font, Vec2 pos, std::string_view text, int size, int outline,
                                 const Color& color, HAlign align, double width) {
    if (CanvasCommand* cmd = _record(outline > 0 ? DrawOp::StringOutline : DrawOp::String)) {
        cmd->points = {pos};
        cmd->text = std::string(text);
        cmd->font_size = size;
        cmd->outline = outline;
        cmd->color = color;
        cmd->width = width;
    }
    if (!font || !is_finite(pos))
        return;
    // A single line without a width limit needs no layout object. A NaN width also counts as no
    // limit.
    if (!(width > 0) && text.find('\n') == std::string_view::npos) {
        _glyph_line(font, pos, text, size, color, outline);
        return;
    }
    TextOptions options;
    options.align = align;
    options.max_width = width > 0 ? width : -1;
    TextLayout layout(font, text, size, options);
    // pos is on the baseline of the first line, whereas _glyphs expects the top of the text, so
    // the ascent is taken off here. draw_text passes its position straight through as the top.
    _glyphs(layout, pos - Vec2(0, layout.ascent()), color, outline);
}

void Canvas::draw_text(const TextLayout& layout, Vec2 pos, const Color& color, int outline) {
    if (CanvasCommand* cmd = _record(outline > 0 ? DrawOp::StringOutline : DrawOp::String)) {
        cmd->points = {pos};
        for (const auto& line : layout.lines())
            cmd->text += (cmd->text.empty() ? "" : "\n") + line.text;
        cmd->font_size = layout.font_size();
        cmd->outline = outline;
        cmd->color = color;
        cmd->width = layout.options().max_width;
    }
    if (!is_finite(pos))
        return;
    _glyphs(layout, pos, color, outline);
}

void Canvas::_glyphs(const TextLayout& layout, Vec2 pos, const Color& color, int outline) {
    if (!layout.font())
        return;
    // Pens land on whole pixels so that glyph pictures are not resampled between texels.
    double ps = _pixel_scale * _xf_scale;
    // Rounds in pixels and returns item units: at 2 pixels per unit, 10.3 becomes 20.6, then 21,
    // then 10.5. With no usable scale the value passes unchanged.
    auto snap = [ps](double v) { return ps > 0 ? std::round(v * ps) / ps : v; };
    for (size_t i = 0; i < layout.lines().size(); ++i) {
        const TextLayout::Line& line = layout.lines()[i];
        // Each baseline is worked out from the top and rounded on its own, so the rounding does
        // not add up over many lines.
        double baseline = snap(pos.y + layout.ascent() + static_cast<double>(i) * layout.line_step());
        double x0 = snap(pos.x + layout.line_offset(i));
        for (const TextLayout::Glyph& g : line.glyphs)
            _glyph(g.face, g.cp, layout.font_size(), outline, x0, g.x, baseline, color);
    }
}

void Canvas::_glyph_line(const Font* font, Vec2 pos, std::string_view text, int size, const Color& color, int outline) {
    // Laid out as TextLayout lays out a line of no box (kerning within a face, advances, control characters left
    // out; every alignment puts it at the pen), and placed as _glyphs places line 0.
    const double ascent = font->ascent(size);
    const double line_step = font->line_height(size);
    // Taking the ascent off and adding it back repeats the sums that draw_string_outline and
    // _glyphs make. Shortening them to pos.y could round differently and shift a line by a pixel
    // between the two paths.
    const Vec2 top = pos - Vec2(0, ascent);
    double ps = _pixel_scale * _xf_scale;
    auto snap = [ps](double v) { return ps > 0 ? std::round(v * ps) / ps : v; };
    const double baseline = snap(top.y + ascent + 0.0 * line_step);
    const double x0 = snap(top.x + 0.0);
    double x = 0;
    char32_t prev = 0;
    const Font* prev_face = nullptr;
    for (char32_t c : utf8::decode(text)) {
        // A tab is drawn as a plain space. Other control characters are skipped without touching
        // prev, so kerning applies across them.
        const char32_t cp = c == '\t' ? U' ' : c;
        if (cp < 0x20)
            continue;
        const Font* face = font->face_for(cp);
        // Kerning needs both glyphs from one face: when face_for switches to another face, the
        // pair is left unadjusted.
        if (prev && face == prev_face)
            x += face->kerning(prev, cp, size);
        _glyph(face, cp, size, outline, x0, x, baseline, color);
        x += face->advance(cp, size);
        prev = cp;
        prev_face = face;
    }
}

void Canvas::_glyph(const Font* face, char32_t cp, int size, int outline, double x0, double pen, double baseline,
                    const Color& color) {
    const Font::GlyphImage& img = face->glyph_image(cp, size, outline);
    // Nothing to draw for this glyph. The caller still moves the pen on by its advance.
    if (!img.page)
        return;
    // Neighbouring glyphs from one page share a segment; a glyph from another page starts a new
    // one.
    _use_texture(img.page, TextureRepeat::Clamp);
    // The image's offset is measured from the pen on the baseline, and its size is used directly
    // in item units.
    Vec2 p(x0 + pen + img.offset.x, baseline + img.offset.y);
    const Vec2 corners[4] = {p, p + Vec2(img.size.x, 0), p + img.size, p + Vec2(0, img.size.y)};
    const Vec2 uvs[4] = {img.uv0, {img.uv1.x, img.uv0.y}, img.uv1, {img.uv0.x, img.uv1.y}};
    _quad_uv(corners, uvs, color, true);
}
