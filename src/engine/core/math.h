#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// 2D maths of the stage: doubles throughout, y grows downward, angles in radians.

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 6.28318530717958647692;

// A point or direction on the stage.
struct Vec2 {
    double x = 0;
    double y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    // The unit vector at angle a (0 points right, positive turns toward +y).
    static Vec2 from_angle(double a) { return {std::cos(a), std::sin(a)}; }

    double length() const { return std::sqrt(x * x + y * y); }
    constexpr double length_squared() const { return x * x + y * y; }
    // Same direction with length 1; the zero vector stays zero.
    Vec2 normalized() const;
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // The z of the 3D cross product: positive when o lies clockwise on screen (y down) from this.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr double distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    // atan2(y, x).
    double angle() const { return std::atan2(y, x); }
    // Angle of the direction from this point to p.
    double angle_to_point(Vec2 p) const { return (p - *this).angle(); }
    Vec2 rotated(double a) const;
    // this + (to − this)·t.
    constexpr Vec2 lerp(Vec2 to, double t) const { return {x + (to.x - x) * t, y + (to.y - y) * t}; }

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(double s) { return *this = *this * s; }
    constexpr Vec2& operator/=(double s) { return *this = *this / s; }
    constexpr bool operator==(const Vec2&) const = default;
};

constexpr Vec2 operator*(double s, Vec2 v) {
    return {v.x * s, v.y * s};
}

// An axis-aligned rectangle; size is expected to be non-negative.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    // The corner opposite position.
    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5; }
    // Inside or on the top/left edge, outside on the bottom/right edge.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    // True when the interiors overlap (touching edges do not count).
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // Grown by by on every side (negative shrinks).
    constexpr Rect2 grow(double by) const { return {position - Vec2(by, by), size + Vec2(by * 2, by * 2)}; }
    // The smallest rectangle holding both.
    Rect2 merge(const Rect2& o) const;
    constexpr bool operator==(const Rect2&) const = default;
};

// A 2D affine transform: columns x and y of the basis, then the origin. xform(p) = x·p.x + y·p.y + origin.
struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin{0, 0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

    // Scale first, then rotation, then translation to pos.
    static Transform2D from(Vec2 pos, double rotation, Vec2 scale = {1, 1});

    // Composition: (a * b).xform(p) == a.xform(b.xform(p)).
    Transform2D operator*(const Transform2D& o) const;
    constexpr Vec2 xform(Vec2 p) const { return basis_xform(p) + origin; }
    // The basis alone (a direction, no translation).
    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    // The inverse of any invertible affine transform; a degenerate one gives the identity.
    Transform2D affine_inverse() const;
    double get_rotation() const { return std::atan2(x.y, x.x); }
    // Lengths of the basis columns; y is negative when the transform mirrors.
    Vec2 get_scale() const;
    constexpr bool operator==(const Transform2D&) const = default;
};

// Shortest signed turn from angle from to angle to, in [−π, π).
double angle_difference(double from, double to);
// Turns from toward to by at most max_step (a negative step is taken as its size), never overshooting.
double rotate_toward(double from, double to, double max_step);
// std::clamp that never has lo > hi: a hi below lo is raised to lo.
constexpr double safe_clamp(double v, double lo, double hi) {
    if (hi < lo)
        hi = lo;
    return v < lo ? lo : (v > hi ? hi : v);
}
// a + (b − a)·t.
constexpr double lerpd(double a, double b, double t) {
    return a + (b - a) * t;
}
// v wrapped into [lo, hi); an empty range gives lo.
double wrapf(double v, double lo, double hi);
// a + b held at the int64 limits instead of wrapping round: counters read from saved files may hold anything.
constexpr int64_t sat_add(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}
