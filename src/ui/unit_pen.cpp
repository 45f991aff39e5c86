/*
 * Turns shapes given in units about a centre into canvas calls: points go through p(), while radii
 * and line widths are only multiplied by the unit and angles pass unchanged. Shapes that would
 * show nothing, such as those with zero alpha, return before the canvas is touched. The rectangle
 * is drawn as a polygon, and the glow leaves its alpha test to WidgetArt::glow.
 */
#include "ui/unit_pen.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "ui/widget_art.h"

namespace {

// Enough points for a smooth arc at its size on screen, and never fewer than 8.
int arc_points(double radius_px, double span) {
    // The count follows the radius in pixels: a full circle of radius 100 gets 90 segments and so
    // 91 points. A quarter arc of radius 10 is raised to 24 per turn, which gives 6 segments, and
    // the floor of 8 points then applies.
    double n = std::ceil(std::abs(span) / TAU * std::clamp(radius_px * 0.9, 24.0, 160.0));
    return std::max(8, static_cast<int>(n) + 1);
}

} // namespace

void UnitPen::poly(const std::vector<Vec2>& points, const Color& color) const {
    if (points.size() < 3 || color.a <= 0)
        return;
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 q : points)
        out.push_back(p(q));
    _canvas->draw_polygon(out, color, true);
}

void UnitPen::poly(std::initializer_list<Vec2> points, const Color& color) const {
    poly(std::vector<Vec2>(points), color);
}

void UnitPen::line(Vec2 a, Vec2 b, const Color& color, double width) const {
    if (color.a <= 0)
        return;
    _canvas->draw_line(p(a), p(b), color, width * _u, true);
}

void UnitPen::polyline(const std::vector<Vec2>& points, const Color& color, double width, bool closed) const {
    if (points.size() < 2 || color.a <= 0)
        return;
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 q : points)
        out.push_back(p(q));
    LineStyle style(LineJoint::Round);
    style.closed = closed;
    _canvas->draw_polyline(out, color, width * _u, true, style);
}

void UnitPen::disc(Vec2 at, double radius, const Color& color) const {
    if (radius <= 0 || color.a <= 0)
        return;
    _canvas->draw_circle(p(at), radius * _u, color, true, 1, true);
}

void UnitPen::ellipse(Vec2 at, double radius, double squash, double rotation, const Color& color) const {
    if (radius <= 0 || color.a <= 0)
        return;
    // One point per 1.2th of a pixel of radius, within limits: 20 pixels give 24 points, 5 pixels
    // the minimum of 12.
    const int n = std::clamp(static_cast<int>(radius * _u * 1.2), 12, 48);
    std::vector<Vec2> out;
    out.reserve(n);
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    for (int i = 0; i < n; ++i) {
        double a = TAU * i / n;
        // Squashed before it is turned, so the flattening follows the ellipse's own axis and not
        // the screen's vertical.
        Vec2 q(std::cos(a) * radius, std::sin(a) * radius * squash);
        out.push_back(p(at + Vec2(q.x * cr - q.y * sr, q.x * sr + q.y * cr)));
    }
    _canvas->draw_polygon(out, color, true);
}

void UnitPen::circle(Vec2 at, double radius, const Color& color, double width) const {
    if (radius <= 0 || color.a <= 0)
        return;
    _canvas->draw_circle(p(at), radius * _u, color, false, width * _u, true);
}

void UnitPen::arc(Vec2 at, double radius, double a0, double a1, const Color& color, double width) const {
    if (radius <= 0 || color.a <= 0 || a0 == a1)
        return;
    // The span may be negative, since arc_points takes its absolute value.
    _canvas->draw_arc(p(at), radius * _u, a0, a1, arc_points(radius * _u, a1 - a0), color, width * _u, true);
}

void UnitPen::rect(double x, double y, double w, double h, const Color& color) const {
    if (color.a <= 0)
        return;
    poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, color);
}

void UnitPen::glow(Vec2 at, double hw, double hh, const Color& color) const {
    Vec2 c = p(at);
    WidgetArt::glow(*_canvas, Rect2(c.x - hw * _u, c.y - hh * _u, 2 * hw * _u, 2 * hh * _u), color);
}
