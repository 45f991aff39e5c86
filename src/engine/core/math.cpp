#include "engine/core/math.h"

#include <algorithm>

Vec2 Vec2::normalized() const {
    double l = length();
    if (l == 0)
        return {0, 0};
    return {x / l, y / l};
}

Vec2 Vec2::rotated(double a) const {
    double c = std::cos(a);
    double s = std::sin(a);
    return {x * c - y * s, x * s + y * c};
}

Rect2 Rect2::merge(const Rect2& o) const {
    Vec2 lo{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
    Vec2 e = end();
    Vec2 oe = o.end();
    Vec2 hi{std::max(e.x, oe.x), std::max(e.y, oe.y)};
    return {lo, hi - lo};
}

Transform2D Transform2D::from(Vec2 pos, double rotation, Vec2 scale) {
    // Most placements are not turned: cos 0 = 1 and sin 0 = 0 give this very basis, signs of zero included,
    // without the two calls.
    if (rotation == 0 && !std::signbit(rotation))
        return {Vec2(1.0, 0.0) * scale.x, Vec2(-0.0, 1.0) * scale.y, pos};
    double c = std::cos(rotation);
    double s = std::sin(rotation);
    return {Vec2(c, s) * scale.x, Vec2(-s, c) * scale.y, pos};
}

Transform2D Transform2D::operator*(const Transform2D& o) const {
    return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
}

Transform2D Transform2D::affine_inverse() const {
    double det = x.x * y.y - y.x * x.y;
    if (det == 0 || !std::isfinite(det))
        return {};
    double inv = 1.0 / det;
    // The inverse of the basis [x y] is 1/det · [[y.y, −y.x], [−x.y, x.x]] (rows); its columns are below.
    Vec2 ix{y.y * inv, -x.y * inv};
    Vec2 iy{-y.x * inv, x.x * inv};
    Vec2 io = -(ix * origin.x + iy * origin.y);
    return {ix, iy, io};
}

Vec2 Transform2D::get_scale() const {
    double det = x.x * y.y - y.x * x.y;
    double sy = y.length();
    return {x.length(), det < 0 ? -sy : sy};
}

namespace {

// fmod(x, TAU) for |x| below 64 turns, by the same exact result: halving multiples of a turn are taken off in
// turn, and each subtraction is exact, since what is left lies between that multiple and twice it.
double turns_off(double x) {
    double r = std::fabs(x);
    for (double m = 32.0 * TAU; m >= TAU; m *= 0.5) {
        if (r >= m) {
            r -= m;
        }
    }
    return std::copysign(r, x);
}

} // namespace

double angle_difference(double from, double to) {
    double x = to - from;
    // Within one turn fmod returns x itself: tested first, the usual case skips it. An aim that has wound round
    // a few times is brought back without the library's general remainder.
    double d = x > -TAU && x < TAU ? x : x > -64.0 * TAU && x < 64.0 * TAU ? turns_off(x) : std::fmod(x, TAU);
    if (!std::isfinite(d))
        return 0;
    // fmod keeps the sign of its first operand; bring it into [−π, π).
    if (d >= PI)
        d -= TAU;
    else if (d < -PI)
        d += TAU;
    return d;
}

double rotate_toward(double from, double to, double max_step) {
    double d = angle_difference(from, to);
    double step = std::abs(max_step);
    if (std::abs(d) <= step)
        return from + d;
    return from + (d > 0 ? step : -step);
}

double wrapf(double v, double lo, double hi) {
    double range = hi - lo;
    if (!(range > 0))
        return lo;
    double r = v - range * std::floor((v - lo) / range);
    // Rounding can land exactly on hi.
    if (r >= hi)
        r = lo;
    return r;
}
