#pragma once
// The square cells the towers' target scan bins the enemies into: 80 units square over the stage with two cells
// of margin on every side; positions beyond fall into the border cells. Inline, since the enemies' walk bins every
// walker every step.
//
// Any rule that never puts a greater coordinate in an earlier cell finds the same targets, since the binning and
// the range of a scan use the same rule: a multiplication rather than a division, and a truncation rather than a
// floor. Everything left of or above the margin (NaN too) falls into the first column or row.

#include <algorithm>
#include <cstdint>

#include "engine/core/math.h"

struct ScanGrid {
    static constexpr double CELL = 80.0;
    static constexpr int MARGIN = 2;
    static constexpr int COLS = 9 + 2 * MARGIN;
    static constexpr int ROWS = 16 + 2 * MARGIN;
    static constexpr int CELLS = COLS * ROWS;

    static int index(double v, int count) {
        double c = v * (1.0 / CELL) + MARGIN;
        // The lower clamp first: it also turns NaN into 0.
        c = std::max(0.0, c);
        c = std::min(c, static_cast<double>(count - 1));
        return static_cast<int>(c);
    }
    static int col(double x) { return index(x, COLS); }
    static int row(double y) { return index(y, ROWS); }
    static uint32_t cell(Vec2 p) { return static_cast<uint32_t>(row(p.y) * COLS + col(p.x)); }
};
