#pragma once
// The pen the procedural enemy bodies draw with: points and sizes in multiples of the body radius, line widths in
// stage units (or in radii where a name says so), every shape smoothed at its edge. A small value type over the
// canvas that holds nothing but the canvas and the radius.

#include <vector>

#include "art/art.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

struct BodyPen {
    Canvas& canvas;
    double r;

    Vec2 at(double x, double y) const { return {x * r, y * r}; }
    Vec2 at(Vec2 p) const { return p * r; }

    // A filled shape through points given in radii.
    void shape(const std::vector<Vec2>& points, const Color& col) const {
        std::vector<Vec2> scaled;
        scaled.reserve(points.size());
        for (Vec2 p : points)
            scaled.push_back(p * r);
        canvas.draw_polygon(scaled, col, true);
    }
    // A regular n-gon: centre and radius in radii, its vertical offsets times squash.
    void ngon(Vec2 centre, double radius, int sides, const Color& col, double rotation = 0, double squash = 1) const {
        canvas.draw_polygon(Art::polygon(centre * r, radius * r, sides, rotation, squash), col, true);
    }
    void circle(Vec2 centre, double radius, const Color& col) const {
        canvas.draw_circle(centre * r, radius * r, col, true, 1, true);
    }
    // A circle whose radius is in stage units.
    void dot(Vec2 centre, double radius_su, const Color& col) const {
        canvas.draw_circle(centre * r, radius_su, col, true, 1, true);
    }
    // A line of a width in stage units.
    void line(Vec2 a, Vec2 b, const Color& col, double width) const {
        canvas.draw_line(a * r, b * r, col, width, true);
    }
    // A line whose width is a multiple of the radius.
    void limb(Vec2 a, Vec2 b, const Color& col, double width_r) const { line(a, b, col, width_r * r); }
    void polyline(const std::vector<Vec2>& points, const Color& col, double width) const {
        std::vector<Vec2> scaled;
        scaled.reserve(points.size());
        for (Vec2 p : points)
            scaled.push_back(p * r);
        canvas.draw_polyline(scaled, col, width, true);
    }
    // A filled rectangle from its top-left corner, both in radii.
    void rect(Vec2 corner, double w, double h, const Color& col) const {
        canvas.draw_rect(Rect2(corner * r, Vec2(w, h) * r), col, true, 1, true);
    }
    // An arc of that many segments (one point more), from and to in radians.
    void arc(Vec2 centre, double radius, double from, double to, int segments, const Color& col, double width) const {
        canvas.draw_arc(centre * r, radius * r, from, to, segments + 1, col, width, true);
    }
};
