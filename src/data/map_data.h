#pragma once
// One battlefield: where the enemy paths run, where towers and walls may stand, where the core sits, and the
// colours and theme the map view paints it with. Positions are stage units (720 × 1280, y down).

#include <string>
#include <vector>

#include "data/content_record.h"
#include "data/path_curve.h"
#include "engine/core/json.h"
#include "engine/core/math.h"

struct MapData : ContentRecord {
    // Width of a drawn road.
    static constexpr double PATH_WIDTH = 56.0;
    // Side of a tower slot's square.
    static constexpr double SLOT_SIZE = 68.0;
    // Tap reach of a wall point.
    static constexpr double WALL_HIT_RADIUS = 44.0;
    // Width and height of the core's rectangle.
    static constexpr Vec2 CORE_SIZE{132.0, 72.0};
    // A wall stands on a path only where that path's curve passes this near its point.
    static constexpr double WALL_ON_PATH_DISTANCE = 2.0;

    // Each path: points from its entry portal to the core; a night's routes index this list.
    std::vector<std::vector<Vec2>> paths;
    // Tower slot centres; a slot's number is its index.
    std::vector<Vec2> slots;
    // Where walls can be raised; a wall's number is its index.
    std::vector<Vec2> wall_points;
    Vec2 core_pos{360.0, 1100.0};

    Color ground_dark{0.05, 0.045, 0.07, 1.0};
    Color ground_light{0.13, 0.11, 0.15, 1.0};
    Color path_color{0.2, 0.18, 0.24, 1.0};
    Color path_edge{0.03, 0.02, 0.04, 1.0};
    Color accent{0.9, 0.35, 0.25, 1.0};
    // Its alpha is the fog layers' base opacity.
    Color fog_color{0.5, 0.2, 0.3, 0.08};
    // "ash", "rain", "spores", "embers", "stars", "bubbles", "data", "leaves" or "petals".
    std::string ambient = "ash";
    // Decoration theme, also the prefix of the map's art images: "rubble", "neon", "pipes", "lava", "graves",
    // "bio", "crater", "coral", "hell", "circuit", "halloween" or "sakura".
    std::string decor = "rubble";

    // The points of one path; empty for an index outside the list.
    const std::vector<Vec2>& path_points(int index) const;
    // One curve per index, in the order given (empty: every path); an index outside the list gives an empty curve.
    std::vector<PathCurve> build_curves(const std::vector<int>& indices = {}) const;
    // Number of the first slot whose square (borders included) holds p, or −1.
    int slot_at(Vec2 p) const;
    // Number of the first wall point within WALL_HIT_RADIUS of p, or −1.
    int wall_at(Vec2 p) const;
    // Shortest distance from p to the segments of those paths (empty: every path); infinity when there are none.
    double distance_to_paths(Vec2 p, const std::vector<int>& indices = {}) const;
    // The core's rectangle centred on core_pos.
    Rect2 core_rect() const;

    static MapData from_json(const Json& record, const std::string& where);

private:
    std::vector<int> _indices(const std::vector<int>& indices) const;
};
