#pragma once
// The checks every procedural enemy drawer must pass, shared by the tests of the tables and of each family's
// drawings: for every kind, frame and a few radii a drawing is the same every time, holds no number that is not
// finite, uses no texture, stays inside the reach its family states (and always inside the atlas's cell), and a
// cycle closes: the pose at phase 2π is the pose at 0, except for the motions that do not come back in one cycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "art/enemies/enemy_art.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace enemy_drawers {

// Body radii the kinds use, from the smallest to the largest boss.
inline constexpr std::array<double, 4> RADII = {9, 14, 19, 34};

// Kinds whose motion does not come back to its start after one cycle (tread bars, glints, specks, vents, arcs, rays,
// the serpent's necks, vines, brood and books): the last frame's step to the first differs from the others.
inline constexpr std::array<std::string_view, 9> OPEN_LOOPS = {
    "enemy_swarm_rover", "enemy_nano_mass", "enemy_nano_cloud", "enemy_neon_boss",     "enemy_nano_boss",
    "enemy_ai_boss",     "enemy_sk_orochi", "enemy_hw_mother",  "enemy_hw_grand_witch"};

inline bool closes(std::string_view id) {
    return std::find(OPEN_LOOPS.begin(), OPEN_LOOPS.end(), id) == OPEN_LOOPS.end();
}

inline std::string family(std::string_view id) {
    for (std::string_view w :
         {"zombie", "bio", "cosmic", "abyss", "hell", "neon", "swarm", "nano", "mech", "ai", "orb", "hw", "sk"})
        if (id.substr(0, 7 + w.size()) == std::string("enemy_").append(w).append("_"))
            return std::string(w);
    return "first";
}

// The farthest a kind's drawing may reach from the origin, in stage units: what its family's drawings state, plus
// the half-width of their strokes and a pixel of anti-aliasing fringe. A stand-in disc reaches r.
inline double stated_reach(std::string_view id, double r) {
    const double fringe = 1.5;
    if (!EnemyArt::has_drawing(id))
        return r + fringe;
    const std::string f = family(id);
    if (f == "first" || f == "zombie" || f == "bio" || f == "cosmic" || f == "abyss" || f == "hell")
        return 1.9 * r + 12 + fringe;
    if (f == "hw")
        return 1.41 * r + 0.15 * r + 3 + fringe;
    if (f == "sk")
        return 1.7 * r + 0.15 * r + 3 + fringe;
    return 1.33 * r + 0.15 * r + 3 + fringe;
}

// The atlas cell of a frame: a square reaching 2r + 9 from the origin.
inline double cell_half(double r) {
    return 2 * r + 9;
}

inline Color color_of(std::string_view id) {
    const EnemyData* d = ItemDB::enemy(std::string(id));
    return d ? d->placeholder_color : Color{0.8, 0.4, 0.3, 1};
}

// One drawing as the atlas bakes it: a fresh canvas at one pixel per unit.
struct Drawing {
    Canvas canvas;
    Drawing(std::string_view id, double r, const Color& col, double phase) {
        EnemyArt::draw_body(canvas, id, r, col, phase);
    }
};

inline bool same_vertices(const Canvas& a, const Canvas& b, double tolerance) {
    auto va = a.vertices(), vb = b.vertices();
    if (va.size() != vb.size() || a.indices().size() != b.indices().size())
        return false;
    for (size_t i = 0; i < va.size(); ++i) {
        const Vertex &p = va[i], &q = vb[i];
        const double d = std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.r - q.r),
                                   std::fabs(p.g - q.g), std::fabs(p.b - q.b), std::fabs(p.a - q.a)});
        if (!(d <= tolerance))
            return false;
    }
    return true;
}

inline bool identical(const Canvas& a, const Canvas& b) {
    auto va = a.vertices(), vb = b.vertices();
    auto ia = a.indices(), ib = b.indices();
    return va.size() == vb.size() && ia.size() == ib.size() && std::equal(ia.begin(), ia.end(), ib.begin()) &&
           std::equal(va.begin(), va.end(), vb.begin(), [](const Vertex& p, const Vertex& q) {
               return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r && p.g == q.g && p.b == q.b &&
                      p.a == q.a && p.textured == q.textured && p.edge == q.edge && p.edge_width == q.edge_width &&
                      p.end == q.end;
           });
}

// Every contract check for one kind at one radius; failures name the kind, the radius and the frame.
inline void check_kind(std::string_view id, double r) {
    const Color col = color_of(id);
    const int frames = EnemyArt::frame_count(id);
    const std::string where = std::string(id) + " r=" + std::to_string(r);
    for (int k = 0; k < frames; ++k) {
        const double phase = EnemyArt::phase_of(id, k);
        Drawing a(id, r, col, phase), b(id, r, col, phase);
        const std::string at = where + " frame " + std::to_string(k);
        EXPECT_FALSE(a.canvas.empty()) << at << ": draws nothing";
        EXPECT_TRUE(identical(a.canvas, b.canvas)) << at << ": not the same picture twice";
        double reach = 0, box = 0;
        bool finite = true;
        for (const Vertex& v : a.canvas.vertices()) {
            finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.r) && std::isfinite(v.g) &&
                     std::isfinite(v.b) && std::isfinite(v.a);
            reach = std::max(reach, std::hypot(double(v.x), double(v.y)));
            box = std::max({box, std::fabs(double(v.x)), std::fabs(double(v.y))});
        }
        EXPECT_TRUE(finite) << at << ": a coordinate or colour is not a number";
        EXPECT_LE(reach, stated_reach(id, r)) << at << ": reaches past its family's stated reach";
        EXPECT_LE(box, cell_half(r)) << at << ": leaves the atlas cell";
        for (const CanvasSegment& s : a.canvas.segments())
            EXPECT_EQ(s.texture, nullptr) << at << ": a drawer uses no texture";
    }
    if (frames > 1 && closes(id)) {
        Drawing start(id, r, col, 0), end(id, r, col, TAU);
        EXPECT_TRUE(same_vertices(start.canvas, end.canvas, 1e-6 * std::max(1.0, r)))
            << where << ": the pose at 2π is not the pose at 0";
    }
}

} // namespace enemy_drawers
