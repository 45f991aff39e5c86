#include "engine/render/tessellator.h"

#include <algorithm>
#include <cmath>

namespace {

double cross3(Vec2 a, Vec2 b, Vec2 c) {
    return (b - a).cross(c - a);
}

// Inside or on the edge of the triangle abc whose orientation has sign s.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, double s) {
    return cross3(a, b, p) * s >= 0 && cross3(b, c, p) * s >= 0 && cross3(c, a, p) * s >= 0;
}

void emit(std::vector<uint32_t>& out, const std::vector<Vec2>& pts, uint32_t a, uint32_t b, uint32_t c) {
    if (cross3(pts[a], pts[b], pts[c]) < 0)
        std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

} // namespace

double Tessellator::signed_area2(const std::vector<Vec2>& points) {
    double sum = 0;
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
        sum += points[i].cross(points[(i + 1) % n]);
    return sum;
}

bool Tessellator::is_convex(const std::vector<Vec2>& points) {
    size_t n = points.size();
    if (n < 3)
        return false;
    // Every corner turns the same way, and the edges' x and y directions each flip at most twice: that rules out
    // outlines that wind round more than once (a pentagram turns the same way at every corner too).
    double sign = 0;
    int flips_x = 0, flips_y = 0;
    double last_dx = 0, last_dy = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 d0 = points[(i + 1) % n] - points[i];
        Vec2 d1 = points[(i + 2) % n] - points[(i + 1) % n];
        double c = d0.cross(d1);
        if (std::abs(c) > 1e-12) {
            if (sign == 0)
                sign = c;
            else if ((c > 0) != (sign > 0))
                return false;
        }
        if (d0.x != 0) {
            if (last_dx != 0 && (d0.x > 0) != (last_dx > 0))
                ++flips_x;
            last_dx = d0.x;
        }
        if (d0.y != 0) {
            if (last_dy != 0 && (d0.y > 0) != (last_dy > 0))
                ++flips_y;
            last_dy = d0.y;
        }
    }
    // The count above misses the flip between the last edge and the first.
    Vec2 first = points[1] - points[0];
    if (first.x != 0 && last_dx != 0 && (first.x > 0) != (last_dx > 0))
        ++flips_x;
    if (first.y != 0 && last_dy != 0 && (first.y > 0) != (last_dy > 0))
        ++flips_y;
    return sign != 0 && flips_x <= 2 && flips_y <= 2;
}

bool Tessellator::triangulate(const std::vector<Vec2>& points, std::vector<uint32_t>& out) {
    size_t n = points.size();
    if (n < 3 || !all_finite(points))
        return false;
    double area = signed_area2(points);
    if (std::abs(area) < 1e-12)
        return false;
    if (is_convex(points)) {
        for (uint32_t i = 1; i + 1 < n; ++i)
            emit(out, points, 0, i, i + 1);
        return true;
    }
    const double s = area > 0 ? 1.0 : -1.0;
    std::vector<uint32_t> ring(n);
    for (uint32_t i = 0; i < n; ++i)
        ring[i] = i;
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        size_t m = ring.size();
        size_t ip = (i + m - 1) % m, in = (i + 1) % m;
        Vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
        double turn = cross3(a, b, c) * s;
        bool ear = turn > 0;
        if (ear) {
            for (size_t k = 0; k < m && ear; ++k) {
                if (k == ip || k == i || k == in)
                    continue;
                Vec2 p = points[ring[k]];
                // Points that coincide with a corner (bridged outlines) do not block the ear.
                if (p == a || p == b || p == c)
                    continue;
                if (in_triangle(p, a, b, c, s))
                    ear = false;
            }
        } else if (std::abs(turn) < 1e-12) {
            // A straight corner is removed without a triangle.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            i %= ring.size();
            guard = 0;
            continue;
        }
        if (ear) {
            emit(out, points, ring[ip], ring[i], ring[in]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            i = (i + ring.size() - 1) % ring.size();
            guard = 0;
            continue;
        }
        i = (i + 1) % m;
        if (++guard > m) {
            // No ear: the outline crosses itself. Clip the current corner anyway so that the loop ends.
            emit(out, points, ring[ip], ring[i], ring[(i + 1) % m]);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            i %= ring.size();
            guard = 0;
        }
    }
    if (std::abs(cross3(points[ring[0]], points[ring[1]], points[ring[2]])) > 1e-12)
        emit(out, points, ring[0], ring[1], ring[2]);
    return true;
}

std::vector<Vec2> Tessellator::without_repeats(const std::vector<Vec2>& points, bool closed, double epsilon) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    double e2 = epsilon * epsilon;
    for (const Vec2& p : points) {
        if (!out.empty() && out.back().distance_squared_to(p) <= e2)
            continue;
        out.push_back(p);
    }
    if (closed)
        while (out.size() > 1 && out.back().distance_squared_to(out.front()) <= e2)
            out.pop_back();
    return out;
}

int Tessellator::circle_segments(double radius_px) {
    if (!(radius_px > 0.25))
        return 8;
    double step = std::acos(std::max(-1.0, 1.0 - 0.25 / radius_px));
    int n = static_cast<int>(std::ceil(PI / step));
    return std::clamp(n, 8, 256);
}

bool Tessellator::all_finite(const std::vector<Vec2>& points) {
    return std::all_of(points.begin(), points.end(),
                       [](const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}
