// ContentCheck, maps: every path runs from an entry at a stage edge to the core inside the playing band, every
// wall point lies on a path, and every tower slot sits on the band clear of the roads, the core and the other slots.

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/map_layout.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "tools/content/content_check.h"

namespace {

// Entries and stage edges are authored as whole numbers; this much slack absorbs rounding in hand-made data.
constexpr double EDGE_SLACK = 0.5;

std::string point_text(Vec2 p) {
    return fmt("(%s, %s)", p.x, p.y);
}

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = ab.length_squared();
    double t = len2 > 0.0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    return p.distance_to(a + ab * t);
}

double distance_to_box(Vec2 p, const Rect2& box) {
    double dx = std::max({box.position.x - p.x, 0.0, p.x - box.end().x});
    double dy = std::max({box.position.y - p.y, 0.0, p.y - box.end().y});
    return std::sqrt(dx * dx + dy * dy);
}

// True when the segment passes through the box (Liang–Barsky clipping, borders included).
bool segment_meets_box(Vec2 a, Vec2 b, const Rect2& box) {
    double t0 = 0.0, t1 = 1.0;
    Vec2 d = b - a;
    const double p[4] = {-d.x, d.x, -d.y, d.y};
    const double q[4] = {a.x - box.position.x, box.end().x - a.x, a.y - box.position.y, box.end().y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        double r = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Nearest distance between a segment and a box: the two are convex, so apart from crossing, the nearest pair
// always has an end of the segment or a corner of the box in it.
double segment_box_distance(Vec2 a, Vec2 b, const Rect2& box) {
    if (segment_meets_box(a, b, box)) {
        return 0.0;
    }
    double best = std::min(distance_to_box(a, box), distance_to_box(b, box));
    const Vec2 corners[4] = {box.position, {box.end().x, box.position.y}, box.end(), {box.position.x, box.end().y}};
    for (Vec2 c : corners) {
        best = std::min(best, distance_to_segment(c, a, b));
    }
    return best;
}

Rect2 slot_square(Vec2 centre) {
    return Rect2(centre - Vec2(MapData::SLOT_SIZE, MapData::SLOT_SIZE) / 2.0,
                 Vec2(MapData::SLOT_SIZE, MapData::SLOT_SIZE));
}

bool contains(const Rect2& outer, const Rect2& inner) {
    return inner.position.x >= outer.position.x && inner.position.y >= outer.position.y &&
           inner.end().x <= outer.end().x && inner.end().y <= outer.end().y;
}

bool on_stage_edge(Vec2 p) {
    const Vec2 size = MapLayout::VIEW_SIZE;
    return std::abs(p.x) <= EDGE_SLACK || std::abs(p.x - size.x) <= EDGE_SLACK || std::abs(p.y) <= EDGE_SLACK ||
           std::abs(p.y - size.y) <= EDGE_SLACK;
}

bool on_top_or_bottom_edge(Vec2 p) {
    return std::abs(p.y) <= EDGE_SLACK || std::abs(p.y - MapLayout::VIEW_SIZE.y) <= EDGE_SLACK;
}

// The part of the stage between the top bar and the bottom bar, where everything the player taps must lie.
Rect2 band() {
    return Rect2(0.0, MapLayout::HUD_HEIGHT, MapLayout::VIEW_SIZE.x, MapLayout::BOTTOM_BAR_TOP - MapLayout::HUD_HEIGHT);
}

// A distance to a tenth of a unit, as a reader wants it.
std::string rounded_text(double v) {
    return fmt("%s", std::round(v * 10.0) / 10.0);
}

} // namespace

void ContentCheck::_maps() {
    for (const std::string& id : ItemDB::MAP_IDS) {
        std::string where = fmt("data/maps/%s.json", id);
        // Maps still to be authored are simply absent; a night that names one is reported with its campaign.
        if (!Files::content_exists(where)) {
            continue;
        }
        const MapData* map = ItemDB::map(id);
        if (!map) {
            _drop_log();
            _problem(where, "not a JSON object");
            continue;
        }
        _take_log(where);
        _map(id, *map);
        _text(where, *map->source_display_name);
        _text(where, *map->source_description);
    }
}

void ContentCheck::_map(const std::string& id, const MapData& map) {
    const std::string where = fmt("data/maps/%s.json", id);
    const Rect2 stage(Vec2(), MapLayout::VIEW_SIZE);
    const Rect2 core = map.core_rect();
    const double half_road = MapData::PATH_WIDTH / 2.0;

    if (!contains(band(), core)) {
        _problem(where, fmt("the core rectangle around %s leaves the band between y %s and %s",
                            point_text(map.core_pos), MapLayout::HUD_HEIGHT, MapLayout::BOTTOM_BAR_TOP));
    }

    if (map.paths.empty()) {
        _problem(where, "has no paths");
    }
    for (size_t p = 0; p < map.paths.size(); ++p) {
        const std::vector<Vec2>& pts = map.paths[p];
        if (pts.size() < 2) {
            _problem(where, fmt("path %d has fewer than two points", p));
            continue;
        }
        bool entry_on_edge = on_stage_edge(pts.front());
        if (!entry_on_edge) {
            _problem(where, fmt("path %d enters at %s, which is not on a stage edge", p, point_text(pts.front())));
        }
        for (size_t k = entry_on_edge ? 0 : 1; k < pts.size(); ++k) {
            // Only an entry through the top or bottom edge may lie under a bar.
            bool entry_under_bar = k == 0 && on_top_or_bottom_edge(pts[k]);
            const Rect2& area = entry_under_bar ? stage : band();
            if (pts[k].x < area.position.x - EDGE_SLACK || pts[k].x > area.end().x + EDGE_SLACK ||
                pts[k].y < area.position.y - EDGE_SLACK || pts[k].y > area.end().y + EDGE_SLACK) {
                _problem(where, fmt("path %d point %d %s lies outside the band between y %s and %s", p, k,
                                    point_text(pts[k]), MapLayout::HUD_HEIGHT, MapLayout::BOTTOM_BAR_TOP));
            }
        }
        const Vec2 end = pts.back();
        if (end.x < core.position.x || end.x > core.end().x || end.y < core.position.y || end.y > core.end().y) {
            _problem(where, fmt("path %d ends at %s, outside the core rectangle around %s", p, point_text(end),
                                point_text(map.core_pos)));
        }
    }

    std::vector<PathCurve> curves = map.build_curves();
    for (size_t w = 0; w < map.wall_points.size(); ++w) {
        double nearest = std::numeric_limits<double>::infinity();
        for (const PathCurve& c : curves) {
            nearest = std::min(nearest, c.distance_to(map.wall_points[w]));
        }
        if (!(nearest <= MapData::WALL_ON_PATH_DISTANCE)) {
            _problem(where, fmt("wall point %d %s is %s units from the nearest path (at most %s)", w,
                                point_text(map.wall_points[w]),
                                std::isfinite(nearest) ? rounded_text(nearest) : "infinitely many",
                                MapData::WALL_ON_PATH_DISTANCE));
        }
    }

    for (size_t s = 0; s < map.slots.size(); ++s) {
        const Vec2 centre = map.slots[s];
        const Rect2 square = slot_square(centre);
        if (!contains(band(), square)) {
            _problem(where, fmt("slot %d %s: its square leaves the band between y %s and %s or the stage", s,
                                point_text(centre), MapLayout::HUD_HEIGHT, MapLayout::BOTTOM_BAR_TOP));
        }
        for (size_t p = 0; p < map.paths.size(); ++p) {
            const std::vector<Vec2>& pts = map.paths[p];
            double nearest = std::numeric_limits<double>::infinity();
            for (size_t k = 0; k + 1 < pts.size(); ++k) {
                nearest = std::min(nearest, segment_box_distance(pts[k], pts[k + 1], square));
            }
            if (nearest < half_road) {
                _problem(where, fmt("slot %d %s overlaps the road of path %d (its square is %s units from the "
                                    "centre line, at least %s needed)",
                                    s, point_text(centre), p, rounded_text(nearest), half_road));
            }
        }
        if (square.intersects(core)) {
            _problem(where, fmt("slot %d %s overlaps the core rectangle", s, point_text(centre)));
        }
        for (size_t o = s + 1; o < map.slots.size(); ++o) {
            if (square.intersects(slot_square(map.slots[o]))) {
                _problem(where,
                         fmt("slot %d %s overlaps slot %d %s", s, point_text(centre), o, point_text(map.slots[o])));
            }
        }
    }
}
