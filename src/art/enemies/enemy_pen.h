#pragma once
// The drawing vocabulary the family body drawers share: points and sizes in multiples of the body radius, widths
// in stage units unless a drawer scales them, every shape anti-aliased.

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/art.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

struct EnemyPen {
    Canvas& canvas;
    double r;

    Vec2 at(Vec2 p) const { return p * r; }
    Vec2 at(double x, double y) const { return Vec2(x, y) * r; }

    // A regular n-gon of radius rad (× r) around c (× r): corner i at angle turn + 2π·i/n, its y squashed.
    void ngon(Vec2 c, double rad, int n, const Color& col, double squash = 1, double turn = 0) const {
        canvas.draw_polygon(Art::polygon(at(c), rad * r, n, turn, squash), col, true);
    }
    void disc(Vec2 c, double rad, const Color& col) const { canvas.draw_circle(at(c), rad * r, col, true, 1, true); }
    // Corners in multiples of r.
    void poly(std::vector<Vec2> pts, const Color& col) const {
        for (Vec2& p : pts)
            p = at(p);
        canvas.draw_polygon(pts, col, true);
    }
    // Top-left corner and size in multiples of r.
    void rect(double x, double y, double w, double h, const Color& col) const {
        canvas.draw_rect(Rect2(x * r, y * r, w * r, h * r), col, true, 1, true);
    }
    void frame(double x, double y, double w, double h, const Color& col, double width) const {
        canvas.draw_rect(Rect2(x * r, y * r, w * r, h * r), col, false, width, true);
    }
    // width in stage units.
    void line(Vec2 a, Vec2 b, const Color& col, double width) const {
        canvas.draw_line(at(a), at(b), col, width, true);
    }
    void polyline(std::vector<Vec2> pts, const Color& col, double width) const {
        for (Vec2& p : pts)
            p = at(p);
        canvas.draw_polyline(pts, col, width, true);
    }
    // An arc of radius rad (× r) from angle a0 to a1, traced with points spaced about a tenth of a radian.
    void arc(Vec2 c, double rad, double a0, double a1, const Color& col, double width) const {
        const int points = std::max(3, static_cast<int>(std::fabs(a1 - a0) * 10) + 1);
        canvas.draw_arc(at(c), rad * r, a0, a1, points, col, width, true);
    }
};

// The fractional part, in [0, 1) for negative values too.
inline double frac_of(double x) {
    return x - std::floor(x);
}
