/*
 * Measures a polyline once, at construction, and answers position, direction and nearest-point
 * queries from the stored arc lengths. An offset becomes a segment index by binary search over
 * _starts or through a walker's hint, and then a point by interpolation. Nearest-point queries run
 * the other way, from a point to an offset, which closest_point feeds back into sample.
 */
#include "data/path_curve.h"

#include <algorithm>
#include <limits>

PathCurve::PathCurve(std::vector<Vec2> points) : _points(std::move(points)) {
    // One start per point: (0, 0), (3, 0), (3, 4) give starts 0, 3, 7, length 7 and two segments.
    _starts.reserve(_points.size());
    double total = 0.0;
    for (size_t i = 0; i < _points.size(); ++i) {
        if (i > 0) {
            total += _points[i - 1].distance_to(_points[i]);
        }
        _starts.push_back(total);
    }
    _length = total;
    _segments = _points.size() >= 2 ? _points.size() - 1 : 0;
}

size_t PathCurve::_segment_at(double offset) const {
    // The last segment whose start is at or before the offset; zero-length segments are skipped past.
    auto it = std::upper_bound(_starts.begin(), _starts.end(), offset);
    size_t i = it == _starts.begin() ? 0 : static_cast<size_t>(it - _starts.begin()) - 1;
    // Needs at least two points, or the subtraction wraps. With starts 0, 3, 7, offset 3 belongs
    // to segment 1, and offset 7 is capped from 2 to 1.
    return std::min(i, _points.size() - 2);
}

Vec2 PathCurve::sample(double offset) const {
    if (_points.empty()) {
        return {};
    }
    if (_points.size() == 1 || offset <= 0.0) {
        return _points.front();
    }
    if (offset >= _length) {
        return _points.back();
    }
    return _point_on(_segment_at(offset), offset);
}

bool PathCurve::_holds(size_t i, double offset) const {
    size_t last = _points.size() - 2;
    // The i <= last test comes first because it guards the reads of _starts against an
    // out-of-range hint.
    return i <= last && _starts[i] <= offset && (i == last || offset < _starts[i + 1]);
}

Vec2 PathCurve::_point_on(size_t i, double offset) const {
    double seg = _starts[i + 1] - _starts[i];
    // A zero-length segment would divide by zero below.
    if (seg <= 0.0) {
        return _points[i + 1];
    }
    return _points[i].lerp(_points[i + 1], (offset - _starts[i]) / seg);
}

Vec2 PathCurve::_sample_moved(double offset, size_t& hint) const {
    // Ends and short curves leave the hint untouched; past this check there are two points, as
    // _holds and _segment_at require.
    if (_points.size() < 2 || offset <= 0.0 || offset >= _length) {
        return sample(offset);
    }
    size_t i = hint;
    if (!_holds(i, offset)) {
        i = _holds(i + 1, offset) ? i + 1 : _segment_at(offset);
    }
    hint = i;
    return _point_on(i, offset);
}

Vec2 PathCurve::direction_at(double offset) const {
    // A positive length also implies the two points that _segment_at needs.
    if (_length <= 0.0) {
        return {};
    }
    offset = std::clamp(offset, 0.0, _length);
    size_t i = _segment_at(offset);
    // Step back over zero-length segments at the end so the direction stays defined.
    while (i > 0 && _starts[i + 1] - _starts[i] <= 0.0) {
        --i;
    }
    while (i + 2 < _points.size() && _starts[i + 1] - _starts[i] <= 0.0) {
        ++i;
    }
    return (_points[i + 1] - _points[i]).normalized();
}

double PathCurve::closest_offset(Vec2 p) const {
    if (_points.size() < 2) {
        return 0.0;
    }
    double best_d2 = std::numeric_limits<double>::infinity();
    double best_offset = 0.0;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        Vec2 a = _points[i];
        Vec2 ab = _points[i + 1] - a;
        double len2 = ab.length_squared();
        double t = len2 > 0.0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
        double d2 = p.distance_squared_to(a + ab * t);
        // Squared distances order like real ones, and the strict comparison keeps the earliest
        // offset on a tie.
        if (d2 < best_d2) {
            best_d2 = d2;
            best_offset = _starts[i] + (_starts[i + 1] - _starts[i]) * t;
        }
    }
    return best_offset;
}

double PathCurve::distance_to(Vec2 p) const {
    // Without this check closest_point would give (0, 0), and the result would be a finite
    // distance to the origin.
    if (_points.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    return p.distance_to(closest_point(p));
}
