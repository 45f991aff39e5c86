// The map view's overlay: what moves or changes during a night, above the static layer and beneath everything the
// battle adds. Thin strokes (portal swirls, sealed marks, flow arrows, slot markers) are gathered and drawn as one
// batch of segments; then the highlighted slot, the walls and their build markers, the range preview and the
// lightning flash.

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "battle/battle.h"
#include "battle/map_layout.h"
#include "battle/field/map_view.h"
#include "engine/render/canvas.h"
#include "services/game_state.h"

namespace {

const Color BLACK{0, 0, 0, 1};
const Color WHITE{1, 1, 1, 1};
const Color SEALED_RED{0.95, 0.25, 0.2, 1};
const Color HIGHLIGHT_GOLD{1, 0.85, 0.4, 1};
const Color WALL_ORANGE{0.95, 0.6, 0.25, 1};
const Color WALL_LINE{0.2, 0.17, 0.16, 1};
const Color CRACK{0.08, 0.05, 0.05, 1};
const Color EMBER{1.0, 0.4, 0.2, 1};
const Color PREVIEW_BLUE{0.5, 0.85, 1.0, 1};
const Color FLASH_BLUE{0.7, 0.85, 1.0, 1};
// One width for the whole batch: draw_multiline_colors takes a colour for each segment but a
// single width, so a stroke of another width can't join it.
constexpr double SEG_WIDTH = 3;
// Flow arrows: spacing, glide speed and the stretch left bare before the core.
constexpr double ARROW_STEP = 110;
constexpr double ARROW_SPEED = 45;
constexpr double ARROW_END_CLEAR = 40;
// Walls: thickness, full length, the hit-point bar.
constexpr double WALL_THICK = 16;
constexpr double WALL_LENGTH = 68;
constexpr double BAR_W = 52;
constexpr double BAR_H = 6;

struct StyleRow {
    std::string_view style;
    WallPalette palette;
};

// The first row doubles as the fallback that wall_palette returns for a style no row names, so it
// must stay first.
const StyleRow WALL_STYLES[] = {
    {"", {{0.5, 0.44, 0.42, 1}, {0.32, 0.27, 0.26, 1}, {0.7, 0.68, 0.7, 1}, 12, 3, false}},
    {"spike", {{0.3, 0.3, 0.34, 1}, {0.14, 0.13, 0.16, 1}, {0.82, 0.8, 0.86, 1}, 18, 5, false}},
    {"ice", {{0.68, 0.86, 0.98, 1}, {0.35, 0.55, 0.75, 1}, {0.85, 0.97, 1.0, 1}, 12, 3, true}},
};

} // namespace

WallPalette MapView::wall_palette(std::string_view style) {
    for (const StyleRow& row : WALL_STYLES)
        if (row.style == style)
            return row.palette;
    return WALL_STYLES[0].palette;
}

// Maps build progress to a length factor that overshoots and settles: 0 at p = 0, about 1.09 at
// 0.5, a peak of 1.10 near 0.58, and exactly 1 at p = 1. Callers must cope with values above 1.
double MapView::wall_grow(double p) {
    const double c1 = 1.70158;
    const double c3 = c1 + 1;
    double q = p - 1;
    return 1 + c3 * q * q * q + c1 * q * q;
}

// A wall stands across its road, so a road running mostly sideways gives an upright wall. The
// first segment close enough to the point decides, in path order, even if a later one is nearer.
// An exact diagonal counts as level.
bool MapView::wall_is_vertical(const MapData& map, Vec2 point) {
    for (const std::vector<Vec2>& path : map.paths)
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vec2 a = path[i], b = path[i + 1];
            Vec2 ab = b - a;
            double len2 = ab.length_squared();
            // Clamping keeps the nearest point within the segment, not on its endless line. A
            // segment of zero length would divide by zero, so it is measured from its start point.
            double t = len2 > 0 ? std::clamp((point - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
            if ((a + ab * t).distance_to(point) <= MapData::WALL_ON_PATH_DISTANCE)
                return std::abs(ab.x) > std::abs(ab.y);
        }
    return true;
}

// Keeps the batch's invariant of two points and one colour per segment. Strokes should enter the
// buffers through here, or the colours after them shift to the wrong segments.
void MapView::_add_seg(Vec2 a, Vec2 b, const Color& color) const {
    _segs.push_back(a);
    _segs.push_back(b);
    _seg_colors.push_back(color);
}

// Splits the arc into equal straight chords, each starting where the last one ended, so there are
// no gaps. Angles are in radians: a span of 2.2 in 8 chords turns 0.275 per chord.
void MapView::_add_arc(Vec2 center, double radius, double start, double span, int chords, const Color& color) const {
    Vec2 prev = center + Vec2::from_angle(start) * radius;
    for (int i = 1; i <= chords; ++i) {
        Vec2 next = center + Vec2::from_angle(start + span * i / chords) * radius;
        _add_seg(prev, next, color);
        prev = next;
    }
}

// Without a battle there are no flow arrows, every slot is drawn as empty and no wall point is
// skipped as inactive. The segment buffers are emptied and refilled on each call.
void MapView::_draw_dynamic(Canvas& c) const {
    const double t = _time;
    Battle* battle = _battle.get();
    const Color& accent = _map.accent;
    _segs.clear();
    _seg_colors.clear();

    // Three arcs per portal, at radii 18, 25 and 32, fading outwards with alphas 0.55, 0.43 and
    // 0.31.
    for (Vec2 p : _portals)
        for (int k = 0; k < 3; ++k)
            _add_arc(p, 18 + 7 * k, 2 * t + k, 2.2, 8, accent.with_alpha(0.55 - 0.12 * k));

    Color cross = SEALED_RED.with_alpha(0.6 + 0.4 * std::sin(3 * t));
    for (Vec2 m : _sealed) {
        _add_seg(m + Vec2(-18, -18), m + Vec2(18, 18), cross);
        _add_seg(m + Vec2(18, -18), m + Vec2(-18, 18), cross);
    }

    if (battle) {
        Color arrow = accent.with_alpha(0.4);
        // Curves and lengths are read by the same index, so the shorter list sets the limit.
        size_t n = std::min(battle->curves.size(), battle->path_lengths.size());
        for (size_t r = 0; r < n; ++r) {
            const PathCurve& curve = battle->curves[r];
            double length = battle->path_lengths[r];
            // All arrows glide together and wrap after one step, when each has reached the place
            // of the next, so the jump doesn't show. At t = 3 the offset is 135 mod 110 = 25; a
            // route 300 long then has arrows at 25, 135 and 245, the limit being 260.
            for (double d = std::fmod(ARROW_SPEED * t, ARROW_STEP); d < length - ARROW_END_CLEAR; d += ARROW_STEP) {
                Vec2 a = curve.sample(d);
                Vec2 b = curve.sample(std::min(length, d + 6));
                Vec2 u = b - a;
                // Two equal samples give no direction to normalize, and arrows at or above the
                // HUD's lower edge are left out.
                if (u.length_squared() <= 0 || a.y <= MapLayout::HUD_HEIGHT)
                    continue;
                u = u.normalized();
                Vec2 nrm(-u.y, u.x);
                Vec2 tip = a + u * 5;
                _add_seg(a - u * 6 + nrm * 9, tip, arrow);
                _add_seg(tip, a - u * 6 - nrm * 9, arrow);
            }
        }
    }

    for (size_t i = 0; i < _map.slots.size(); ++i) {
        if (battle && battle->tower_at(static_cast<int>(i)))
            continue;
        Vec2 s = _map.slots[i];
        // The slot's index shifts its ring's angle and pulse, so neighbouring markers don't move
        // in step.
        double phase = static_cast<double>(i);
        _add_arc(s, 16, 0.8 * t + phase, 0.75 * TAU, 10, accent.with_alpha(0.35 + 0.25 * std::sin(2 * t + phase)));
        Color plus = WHITE.with_alpha(0.35);
        _add_seg(s + Vec2(-6, 0), s + Vec2(6, 0), plus);
        _add_seg(s + Vec2(0, -6), s + Vec2(0, 6), plus);
    }
    // Flushes the batch beneath everything drawn below. A segment added after this point would be
    // lost, as the next call clears the buffers first.
    if (!_segs.empty())
        c.draw_multiline_colors(_segs, _seg_colors, SEG_WIDTH, true);

    // The index is checked for being negative before it is cast to size_t. A slot that already
    // holds a tower gets no highlight.
    if (_highlight_slot >= 0 && _highlight_slot < static_cast<int>(_map.slots.size()) &&
        !(battle && battle->tower_at(_highlight_slot))) {
        c.draw_polyline(Art::polygon(_map.slots[static_cast<size_t>(_highlight_slot)], 40, 8, PI / 8), HIGHLIGHT_GOLD,
                        3, true, LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
    }

    const GameState* gs = GameState::get();
    const bool unlocked = gs && gs->walls_unlocked();
    // At least 1, so the ratio below never divides by zero. Being a double, it also keeps hp /
    // max_hp from being an integer division.
    const double max_hp = gs ? std::max(1, gs->wall_max_hp()) : 1;
    for (size_t i = 0; i < _map.wall_points.size(); ++i) {
        int index = static_cast<int>(i);
        if (battle && !battle->wall_active(index))
            continue;
        int hp = 0;
        if (gs) {
            // A wall point without an entry counts as 0 hit points, which leads to the build
            // marker instead of a wall.
            auto it = gs->walls.find(index);
            hp = it != gs->walls.end() ? it->second : 0;
        }
        bool vertical = i < _wall_vertical.size() ? _wall_vertical[i] : true;
        Vec2 p = _map.wall_points[i];
        if (hp > 0) {
            // A wall with no build entry is drawn at full length; one with an entry is stretched
            // by its progress.
            auto build = _wall_build.find(index);
            double grow = build != _wall_build.end() ? wall_grow(build->second) : 1.0;
            _draw_wall(c, p, vertical, std::clamp(hp / max_hp, 0.0, 1.0), grow);
        } else if (unlocked) {
            _draw_build_marker(c, p, vertical);
        }
    }

    if (_preview) {
        c.draw_circle(_preview->pos, _preview->radius, PREVIEW_BLUE.with_alpha(0.08), true, 1, true);
        c.draw_arc(_preview->pos, _preview->radius, 0, TAU, 72, PREVIEW_BLUE.with_alpha(0.7), 2, true);
    }

    if (_flash > 0)
        c.draw_rect(_screen, FLASH_BLUE.with_alpha(_flash * 0.35));
}

void MapView::_draw_build_marker(Canvas& c, Vec2 p, bool vertical) const {
    Color col = WALL_ORANGE.with_alpha(0.55 + 0.25 * std::sin(3 * _time));
    // The dashes span 64 units along the future wall, nearly the 68 of a finished one.
    Vec2 half = vertical ? Vec2(0, 32) : Vec2(32, 0);
    c.draw_dashed_line(p - half, p + half, col, 4, 8, true, true);
    c.draw_arc(p, 14, 0, TAU, 33, WALL_ORANGE.with_alpha(0.5), 2, true);
}

// Everything but the hit-point bar is laid out by the along and across axes, so one path serves
// both directions. Growth scales the length only; thickness and bar keep their size.
void MapView::_draw_wall(Canvas& c, Vec2 p, bool vertical, double ratio, double grow) const {
    const WallPalette pal = wall_palette(wall_style);
    const double length = WALL_LENGTH * grow;
    // Along the wall and across it, in stage directions.
    const Vec2 along = vertical ? Vec2(0, 1) : Vec2(1, 0);
    const Vec2 across = vertical ? Vec2(1, 0) : Vec2(0, 1);
    // From and to are distances along the wall from its centre, and inset thins it on both sides.
    // An upright wall at (100, 200) with -34, 34, 0 gives position (92, 166) and size 16 by 68.
    auto rect = [&](double from, double to, double inset) {
        Vec2 a = p + along * from - across * (WALL_THICK / 2 - inset);
        Vec2 b = p + along * to + across * (WALL_THICK / 2 - inset);
        return Rect2(Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::abs(b.x - a.x), std::abs(b.y - a.y)));
    };
    auto outline = [&](const Rect2& r, const Color& col, double width) {
        Vec2 a = r.position, b = r.end();
        c.draw_polyline({a, {b.x, a.y}, b, {a.x, b.y}}, col, width, true,
                        LineStyle(LineJoint::Sharp, LineCap::None, LineCap::None, true));
    };
    Rect2 body = rect(-length / 2, length / 2, 0);
    // At the very start of growth there is no body to draw, but the bar below still appears.
    if (length > 0.5) {
        c.draw_rect(Rect2(body.position + Vec2(3, 6), body.size), BLACK.with_alpha(0.5));
        c.draw_rect(body, pal.dark);
        double block = length / 4;
        for (int k = 0; k < 4; ++k) {
            // Each block gives up one unit at both ends, so the dark body shows as a seam. At full
            // length a block is 17 long and the first runs from -33 to -18. At a length of 8 or
            // less nothing remains and the block is skipped.
            double from = -length / 2 + block * k + 1, to = -length / 2 + block * (k + 1) - 1;
            if (to <= from)
                continue;
            Rect2 r = rect(from, to, 1);
            c.draw_rect(r, k % 2 == 0 ? pal.body : pal.body.darkened(0.12));
            outline(r, WALL_LINE, 1);
        }
        // Spikes stand out of the wall's left side (upright) or top (level), against the enemies' approach side.
        Vec2 out = vertical ? Vec2(-1, 0) : Vec2(0, -1);
        for (int k = 0; k < pal.spikes; ++k) {
            // Each spike stands in the middle of its equal share of the length: three on a wall of
            // 68 stand at about -22.7, 0 and 22.7.
            Vec2 base = p + along * (-length / 2 + length * (k + 0.5) / pal.spikes) + out * (WALL_THICK / 2);
            Vec2 tip = base + out * pal.spike_length;
            if (pal.ice)
                c.draw_polygon({base - along * 4, base + along * 4, tip}, pal.spike.with_alpha(0.9), true);
            else
                c.draw_line(base, tip, pal.spike, 3, true);
        }
        if (pal.ice)
            outline(body, WHITE.with_alpha(0.35), 1.5);
        // Cracks: one across the upper-left part below two thirds of the hit points, a second across the lower-right
        // part and a pulsing ember below one third.
        auto at = [&](double l, double x) { return p + along * (l * length / 2) + across * (x * WALL_THICK / 2); };
        // The crack points are fractions of half the length and half the thickness, so they follow
        // a growing wall. On a full upright wall (-0.75, -0.8) lies 25.5 above the centre and 6.4
        // to its left.
        if (ratio < 0.66)
            c.draw_polyline({at(-0.75, -0.8), at(-0.5, 0.1), at(-0.3, -0.4)}, CRACK, 2, true);
        if (ratio < 0.33) {
            c.draw_polyline({at(0.25, 0.6), at(0.5, -0.2), at(0.75, 0.7)}, CRACK, 2, true);
            c.draw_circle(p, 6, EMBER.with_alpha(0.25 + 0.2 * std::sin(8 * _time)), true, 1, true);
        }
    }
    // Below the point for both directions, and clear of an upright wall, which reaches 34 down, or
    // about 37.4 at the peak of its growth.
    Vec2 bar = p + Vec2(-BAR_W / 2, 42);
    c.draw_rect(Rect2(bar - Vec2(1, 1), {BAR_W + 2, BAR_H + 2}), BLACK.with_alpha(0.8));
    if (ratio > 0)
        c.draw_rect(Rect2(bar, {BAR_W * ratio, BAR_H}), WALL_ORANGE);
}
