#pragma once
// Drawing in design units around a centre: a drawn widget is designed at a nominal size and scaled by its unit u
// (actual size over nominal size), so every point, radius and line width below is in units about the pen's
// centre c and lands at c + p·u on the canvas. Shapes are anti-aliased.

#include <initializer_list>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"

class Canvas;

class UnitPen {
public:
    UnitPen(Canvas& canvas, Vec2 center, double unit) : _canvas(&canvas), _c(center), _u(unit) {}

    Canvas& canvas() const { return *_canvas; }
    Vec2 center() const { return _c; }
    double unit() const { return _u; }
    // The canvas point of a point in units.
    Vec2 p(Vec2 at) const { return _c + at * _u; }
    Vec2 p(double x, double y) const { return p(Vec2(x, y)); }
    // One screen pixel in units (for widths such as "w units + 1 pixel").
    double pixel() const { return _u > 0 ? 1 / _u : 0; }
    // A pen with the same unit about another centre (in units of this one).
    UnitPen moved(Vec2 by) const { return UnitPen(*_canvas, p(by), _u); }
    // A pen about the same centre with a larger or smaller unit.
    UnitPen scaled(double k) const { return UnitPen(*_canvas, _c, _u * k); }

    void poly(const std::vector<Vec2>& points, const Color& color) const;
    void poly(std::initializer_list<Vec2> points, const Color& color) const;
    void line(Vec2 a, Vec2 b, const Color& color, double width) const;
    // An open polyline with round joints; closed joins the last point to the first.
    void polyline(const std::vector<Vec2>& points, const Color& color, double width, bool closed = false) const;
    void disc(Vec2 at, double radius, const Color& color) const;
    // A disc squashed to squash of its height, turned by rotation.
    void ellipse(Vec2 at, double radius, double squash, double rotation, const Color& color) const;
    // A circle outline.
    void circle(Vec2 at, double radius, const Color& color, double width) const;
    // An arc from angle a0 to a1 (radians, clockwise on screen).
    void arc(Vec2 at, double radius, double a0, double a1, const Color& color, double width) const;
    void rect(double x, double y, double w, double h, const Color& color) const;
    // The soft glow brush over the rectangle of half-sides hw, hh about at.
    void glow(Vec2 at, double hw, double hh, const Color& color) const;
    void glow(Vec2 at, double half, const Color& color) const { glow(at, half, half, color); }

private:
    Canvas* _canvas;
    Vec2 _c;
    double _u;
};
