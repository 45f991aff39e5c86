#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

// Geometry helpers of the canvas: polygon triangulation and the small measures that strokes and fringes need.
// Every triangle it emits has a positive cross product (b − a) × (c − a), whatever the input's orientation.
class Tessellator {
public:
    // Twice the signed area (positive when the points run clockwise on screen, y down).
    static double signed_area2(const std::vector<Vec2>& points);
    static bool is_convex(const std::vector<Vec2>& points);
    // Triangulates a simple polygon (convex or concave) by ear clipping into indices of points, appended to out.
    // Returns false (and appends nothing) for fewer than 3 points or no area. A self-intersecting outline still
    // yields triangles, just not a meaningful cover.
    static bool triangulate(const std::vector<Vec2>& points, std::vector<uint32_t>& out);
    // The points without consecutive repeats (closer than epsilon), first and last included when closed.
    static std::vector<Vec2> without_repeats(const std::vector<Vec2>& points, bool closed, double epsilon = 1e-9);
    // Number of segments for a circle of that radius in pixels so that the chord error stays under a quarter pixel.
    static int circle_segments(double radius_px);
    // True when every coordinate is finite.
    static bool all_finite(const std::vector<Vec2>& points);
};
