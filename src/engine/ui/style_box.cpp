#include "engine/ui/style_box.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/canvas.h"

namespace {

// One point of a rounded outline and the direction in which it moves when the outline grows (unit along each axis
// at a sharp corner, so that both edges move by the same distance).
struct EdgePoint {
    Vec2 p;
    Vec2 n;
};

// Where each corner's arc sits: the signs of its outward direction and its start angle (clockwise on screen).
struct CornerFrame {
    double sx, sy;
    double start_angle;
};
constexpr CornerFrame CORNERS[4] = {
    {-1, -1, PI},      // top-left: from the left edge up to the top edge
    {1, -1, PI * 1.5}, // top-right
    {1, 1, 0},         // bottom-right
    {-1, 1, PI * 0.5}, // bottom-left
};

// Radii scaled down together so that no two corners on one side overlap.
void fit_radii(double r[4], double w, double h) {
    for (int i = 0; i < 4; i++)
        r[i] = std::max(0.0, std::isfinite(r[i]) ? r[i] : 0.0);
    double f = 1;
    auto limit = [&](double sum, double side) {
        if (sum > side && sum > 0)
            f = std::min(f, side / sum);
    };
    limit(r[0] + r[1], w);
    limit(r[3] + r[2], w);
    limit(r[0] + r[3], h);
    limit(r[1] + r[2], h);
    for (int i = 0; i < 4; i++)
        r[i] *= f;
}

// The outline of a rectangle with elliptical corners, each corner centred at centre[k] with radii rad[k]; every
// corner gets steps + 1 points so that outlines built with the same steps pair up point by point.
std::vector<EdgePoint> outline(const Vec2 centre[4], const Vec2 rad[4], int steps) {
    std::vector<EdgePoint> pts;
    pts.reserve(static_cast<size_t>(4 * (steps + 1)));
    for (int k = 0; k < 4; k++) {
        const CornerFrame& c = CORNERS[k];
        for (int i = 0; i <= steps; i++) {
            double a = c.start_angle + (PI * 0.5) * i / steps;
            Vec2 dir{std::cos(a), std::sin(a)};
            Vec2 n = (rad[k].x > 0 || rad[k].y > 0) ? dir : Vec2(c.sx, c.sy);
            pts.push_back({centre[k] + Vec2(dir.x * rad[k].x, dir.y * rad[k].y), n});
        }
    }
    return pts;
}

std::vector<Vec2> moved(const std::vector<EdgePoint>& pts, double by) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (const auto& e : pts)
        out.push_back(e.p + e.n * by);
    return out;
}

void skew_points(std::vector<Vec2>& pts, Vec2 skew, Vec2 centre) {
    if (skew.x == 0 && skew.y == 0)
        return;
    for (auto& p : pts) {
        double dx = p.x - centre.x, dy = p.y - centre.y;
        p.x -= skew.x * dy;
        p.y -= skew.y * dx;
    }
}

// The band between two paired closed outlines, one quad per pair of neighbours, coloured per outline.
void band(Canvas& canvas, const std::vector<Vec2>& a, const std::vector<Vec2>& b, const Color& ca, const Color& cb) {
    const size_t n = a.size();
    std::vector<Vec2> quad(4);
    std::vector<Color> colors{ca, ca, cb, cb};
    for (size_t i = 0; i < n; i++) {
        size_t j = (i + 1) % n;
        if (a[i] == a[j] && b[i] == b[j])
            continue;
        quad[0] = a[i];
        quad[1] = a[j];
        quad[2] = b[j];
        quad[3] = b[i];
        canvas.draw_polygon(quad, colors);
    }
}

} // namespace

StyleBox StyleBox::empty() {
    return StyleBox();
}

StyleBox StyleBox::flat(const Color& bg) {
    StyleBox s;
    s._flat = true;
    s.bg_color = bg;
    return s;
}

void StyleBox::set_border_all(double width) {
    std::fill(std::begin(border), std::end(border), width);
}

void StyleBox::set_radius_all(double r) {
    std::fill(std::begin(radius), std::end(radius), r);
}

void StyleBox::set_margin_all(double m) {
    std::fill(std::begin(content_margin), std::end(content_margin), m);
}

Vec2 StyleBox::minimum_size() const {
    return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
}

Rect2 StyleBox::content_rect(const Rect2& rect) const {
    Vec2 size{std::max(0.0, rect.size.x - content_margin[0] - content_margin[2]),
              std::max(0.0, rect.size.y - content_margin[1] - content_margin[3])};
    return {rect.position + content_offset(), size};
}

void StyleBox::draw(Canvas& canvas, const Rect2& area) const {
    if (!_flat)
        return;
    const double x0 = area.position.x - expand[0], y0 = area.position.y - expand[1];
    const double x1 = area.position.x + area.size.x + expand[2], y1 = area.position.y + area.size.y + expand[3];
    const double w = x1 - x0, h = y1 - y0;
    if (!(w > 0 && h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return;
    const Vec2 mid{(x0 + x1) / 2, (y0 + y1) / 2};

    double r[4];
    std::copy(std::begin(radius), std::end(radius), r);
    fit_radii(r, w, h);
    double bw[4];
    for (int i = 0; i < 4; i++)
        bw[i] = std::max(0.0, std::isfinite(border[i]) ? border[i] : 0.0);
    // Borders wider than the box meet in the middle.
    if (bw[0] + bw[2] > w) {
        double f = w / (bw[0] + bw[2]);
        bw[0] *= f;
        bw[2] *= f;
    }
    if (bw[1] + bw[3] > h) {
        double f = h / (bw[1] + bw[3]);
        bw[1] *= f;
        bw[3] *= f;
    }
    const bool rounded = r[0] > 0 || r[1] > 0 || r[2] > 0 || r[3] > 0;
    const int steps = rounded ? std::clamp(corner_detail, 1, 64) : 1;

    const Vec2 corner_pt[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vec2 oc[4], orad[4], ic[4], irad[4];
    for (int k = 0; k < 4; k++) {
        const CornerFrame& c = CORNERS[k];
        oc[k] = corner_pt[k] - Vec2(c.sx * r[k], c.sy * r[k]);
        orad[k] = {r[k], r[k]};
        // The inner corner: the outer radius less the borders that meet there, never below a sharp corner.
        double bx = c.sx < 0 ? bw[0] : bw[2];
        double by = c.sy < 0 ? bw[1] : bw[3];
        irad[k] = {std::max(0.0, r[k] - bx), std::max(0.0, r[k] - by)};
        ic[k] = corner_pt[k] - Vec2(c.sx * (bx + irad[k].x), c.sy * (by + irad[k].y));
    }
    const std::vector<EdgePoint> outer = outline(oc, orad, steps);
    const bool has_border = (bw[0] > 0 || bw[1] > 0 || bw[2] > 0 || bw[3] > 0) && border_color.a > 0;
    const bool has_fill = draw_center && bg_color.a > 0;
    const double px = canvas.pixel_scale() > 0 ? 1.0 / canvas.pixel_scale() : 1.0;
    const double aa = anti_aliased ? px * 0.5 : 0.0;

    // Shadow: the box's shape, offset, fading out over shadow_size around it.
    if (shadow_size > 0 && shadow_color.a > 0) {
        Vec2 sc[4], srad[4], src[4];
        for (int k = 0; k < 4; k++) {
            sc[k] = oc[k] + shadow_offset;
            srad[k] = orad[k];
            src[k] = {r[k] + shadow_size, r[k] + shadow_size};
        }
        int shadow_steps = std::max(steps, 6);
        std::vector<Vec2> core = moved(outline(sc, srad, shadow_steps), 0);
        std::vector<Vec2> rim = moved(outline(sc, src, shadow_steps), 0);
        skew_points(core, skew, mid + shadow_offset);
        skew_points(rim, skew, mid + shadow_offset);
        canvas.draw_polygon(core, shadow_color);
        band(canvas, core, rim, shadow_color, shadow_color.with_alpha(0));
    }

    std::vector<Vec2> edge = moved(outer, -aa);
    skew_points(edge, skew, mid);
    std::vector<Vec2> fringe;
    if (aa > 0) {
        fringe = moved(outer, aa);
        skew_points(fringe, skew, mid);
    }

    if (!has_border) {
        if (!has_fill)
            return;
        canvas.draw_polygon(edge, bg_color);
        if (aa > 0)
            band(canvas, edge, fringe, bg_color, bg_color.with_alpha(0));
        return;
    }

    std::vector<EdgePoint> inner_pts = outline(ic, irad, steps);
    std::vector<Vec2> inner = moved(inner_pts, 0);
    skew_points(inner, skew, mid);
    if (has_fill)
        canvas.draw_polygon(inner, bg_color);
    band(canvas, edge, inner, border_color, border_color);
    if (aa > 0) {
        band(canvas, edge, fringe, border_color, border_color.with_alpha(0));
        if (!has_fill) {
            std::vector<Vec2> inner_fringe = moved(inner_pts, -2 * aa);
            skew_points(inner_fringe, skew, mid);
            band(canvas, inner, inner_fringe, border_color, border_color.with_alpha(0));
        }
    }
}
