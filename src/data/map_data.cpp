/*
 * Turns a JSON map record into a battlefield and answers geometric questions about it. The fields
 * read here go through one RecordReader, so a missing or mistyped one leaves the struct's initial
 * value or an empty list. Hit tests scan slots and wall points in list order and return an index,
 * while path queries first pass their index list through _indices, where an empty list stands for
 * every path.
 */
#include "data/map_data.h"

#include <cmath>
#include <limits>

#include "data/record_reader.h"

namespace {

// Projects p onto the line through a and b, then clamps t to 0..1 so the nearest point stays
// between the ends. When a and b coincide, t is 0 and the result is the distance to a.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = ab.length_squared();
    double t = len2 > 0.0 ? (p - a).dot(ab) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return p.distance_to(a + ab * t);
}

} // namespace

const std::vector<Vec2>& MapData::path_points(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Vec2> none;
    if (index < 0 || static_cast<size_t>(index) >= paths.size()) {
        return none;
    }
    return paths[static_cast<size_t>(index)];
}

std::vector<int> MapData::_indices(const std::vector<int>& indices) const {
    if (!indices.empty()) {
        return indices;
    }
    std::vector<int> all;
    for (size_t i = 0; i < paths.size(); ++i) {
        all.push_back(static_cast<int>(i));
    }
    return all;
}

std::vector<PathCurve> MapData::build_curves(const std::vector<int>& indices) const {
    std::vector<PathCurve> curves;
    for (int i : _indices(indices)) {
        curves.emplace_back(path_points(i));
    }
    return curves;
}

int MapData::slot_at(Vec2 p) const {
    // 68 / 2 + 6 gives 40, so a point up to 40 units from the centre on both axes still hits.
    const double half = SLOT_SIZE / 2.0 + 6.0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (std::abs(p.x - slots[i].x) <= half && std::abs(p.y - slots[i].y) <= half) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int MapData::wall_at(Vec2 p) const {
    for (size_t i = 0; i < wall_points.size(); ++i) {
        if (p.distance_to(wall_points[i]) <= WALL_HIT_RADIUS) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

double MapData::distance_to_paths(Vec2 p, const std::vector<int>& indices) const {
    double best = std::numeric_limits<double>::infinity();
    for (int i : _indices(indices)) {
        const std::vector<Vec2>& pts = path_points(i);
        // Comparing k + 1 with the size avoids an unsigned wrap on an empty path; a path with
        // fewer than two points adds no distance.
        for (size_t k = 0; k + 1 < pts.size(); ++k) {
            best = std::min(best, distance_to_segment(p, pts[k], pts[k + 1]));
        }
    }
    return best;
}

Rect2 MapData::core_rect() const {
    // Half the size is taken off to get the corner: the default core_pos (360, 1100) gives (294,
    // 1064).
    return Rect2(core_pos - CORE_SIZE / 2.0, CORE_SIZE);
}

MapData MapData::from_json(const Json& record, const std::string& where) {
    RecordReader r(record, where);
    MapData d;
    d.read_common(r);
    d.paths = r.point_lists("paths");
    d.slots = r.points("slots");
    d.wall_points = r.points("wall_points");
    d.core_pos = r.point("core_pos", d.core_pos);
    d.ground_dark = r.color("ground_dark", d.ground_dark);
    d.ground_light = r.color("ground_light", d.ground_light);
    d.path_color = r.color("path_color", d.path_color);
    d.path_edge = r.color("path_edge", d.path_edge);
    d.accent = r.color("accent", d.accent);
    d.fog_color = r.color("fog_color", d.fog_color);
    d.ambient = r.choice("ambient", {"ash", "rain", "spores", "embers", "stars", "bubbles", "data", "leaves", "petals"},
                         d.ambient);
    d.decor = r.choice("decor",
                       {"rubble", "neon", "pipes", "lava", "graves", "bio", "crater", "coral", "hell", "circuit",
                        "halloween", "sakura"},
                       d.decor);
    return d;
}
