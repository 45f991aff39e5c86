#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/render/image.h"

// A colour ramp: stops at offsets, linear in straight RGBA between them, the end colours held beyond. It also
// paints ramps into pictures (radial glows and shadows, linear shading).
class Gradient {
public:
    struct Stop {
        double offset = 0;
        Color color;
    };

    Gradient() = default;
    // Stops in any order; they are kept sorted by offset (equal offsets keep their order: a hard edge).
    explicit Gradient(std::vector<Stop> stops);
    static Gradient between(const Color& from, const Color& to);

    const std::vector<Stop>& stops() const { return _stops; }
    // Transparent black when there are no stops.
    Color sample(double t) const;

    // Offset 0 at the centre, 1 at the middle of each edge (an ellipse when not square); the corners beyond keep
    // the last stop. Straight colours; each pixel sampled at its centre.
    Image radial_image(int width, int height) const;
    // Offsets along the line from → to, both in fractions of the picture's width and height.
    Image linear_image(int width, int height, Vec2 from = {0, 0}, Vec2 to = {1, 0}) const;

private:
    std::vector<Stop> _stops;
};
