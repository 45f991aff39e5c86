#pragma once
// An enemy path as a walking curve: straight segments between its points, measured exactly by arc length. A
// position can be sampled at any distance along it and the nearest distance to any point found; corners are kept
// exactly, so a wall point placed on a corner lies on the curve.

#include <vector>

#include "engine/core/math.h"

class PathCurve {
public:
    PathCurve() = default;
    explicit PathCurve(std::vector<Vec2> points);

    // Total arc length; 0 for fewer than two points.
    double length() const { return _length; }
    const std::vector<Vec2>& points() const { return _points; }
    bool empty() const { return _points.empty(); }

    // The point at `offset` along the curve, clamped to its ends; (0, 0) for a curve without points.
    Vec2 sample(double offset) const;
    // The same point, looking first in segment `hint` and the one after it (where a walker placed one step ago
    // stands now) and leaving there the segment it was found in; any hint gives the same point.
    Vec2 sample(double offset, size_t& hint) const {
        // Inline for the common case, a walker still inside the segment it stood on: every enemy asks every step.
        size_t i = hint;
        // Inside segment i the offset is also below the length (the last start); a hint of any value is safe.
        if (offset > 0.0 && i < _segments && _starts[i] <= offset && offset < _starts[i + 1]) {
            return _points[i].lerp(_points[i + 1], (offset - _starts[i]) / (_starts[i + 1] - _starts[i]));
        }
        return _sample_moved(offset, hint);
    }
    // Unit direction of travel at `offset`; (0, 0) for a curve without length.
    Vec2 direction_at(double offset) const;
    // The offset along the curve of the curve point nearest to p (the first such offset on ties).
    double closest_offset(Vec2 p) const;
    // The curve point nearest to p.
    Vec2 closest_point(Vec2 p) const { return sample(closest_offset(p)); }
    // Distance from p to the curve; infinity for a curve without points.
    double distance_to(Vec2 p) const;

private:
    // sample() for a walker that left its segment (or stands at an end).
    Vec2 _sample_moved(double offset, size_t& hint) const;
    // Index of the segment holding `offset` (segment i runs from point i to i + 1).
    size_t _segment_at(double offset) const;
    // Whether segment i is the one _segment_at gives for `offset` (strictly inside the curve).
    bool _holds(size_t i, double offset) const;
    // The point at `offset` on segment i.
    Vec2 _point_on(size_t i, double offset) const;

    std::vector<Vec2> _points;
    // _starts[i]: arc length at point i.
    std::vector<double> _starts;
    double _length = 0.0;
    // Segments between the points: one fewer than the points, none for fewer than two.
    size_t _segments = 0;
};
