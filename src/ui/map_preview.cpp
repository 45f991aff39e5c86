/*
 * Paints a scaled-down map into a box: fit works out one scale and offset per draw, and ground,
 * roads, slots and core all go through it, so they stay aligned. The layers are painted back to
 * front, with the border last. Time enters only through the clock, which update advances and draw
 * reads to place the dots. Without a map, both the redraw requests and the drawing are skipped.
 */
#include "ui/map_preview.h"

#include <algorithm>
#include <cmath>

#include "art/art.h"
#include "engine/core/hash.h"
#include "engine/render/canvas.h"
#include "ui/ui_theme.h"

namespace {

const Color SLOT{1, 1, 1, 0.18};

// Subtracting the floor keeps the result in 0..1 for negative input too: -0.25 gives 0.75.
double frac(double x) {
    return x - std::floor(x);
}

} // namespace

std::unique_ptr<MapPreview> MapPreview::make(const MapData* map, Vec2 size, std::vector<int> routes) {
    auto preview = std::make_unique<MapPreview>();
    if (map)
        preview->map = *map;
    preview->routes = std::move(routes);
    preview->custom_minimum_size = size;
    return preview;
}

MapPreview::MapPreview() : Control("MapPreview") {
    mouse_filter = MouseFilter::Ignore;
    clip_contents = true;
}

bool MapPreview::route_open(int index) const {
    return routes.empty() || std::find(routes.begin(), routes.end(), index) != routes.end();
}

MapPreview::Fit MapPreview::fit(Vec2 size) {
    Fit f;
    // The smaller ratio lets the whole rectangle fit, and a negative size is held to scale 0. For
    // a 360 × 600 box the ratios are 0.5 and 0.536, so the scale is 0.5 and the offset (0, -10):
    // stage y 60 lands at 20, leaving equal bands of 20 above and below.
    f.scale = std::max(0.0, std::min(size.x / FIT_RECT.size.x, size.y / FIT_RECT.size.y));
    f.offset = (size - FIT_RECT.size * f.scale) / 2 - FIT_RECT.position * f.scale;
    return f;
}

std::shared_ptr<Texture> MapPreview::ground_texture(const MapData& map) {
    // The map view seeds with the low 32 bits of the id's hash; the key alone decides which picture both get.
    const uint32_t h = static_cast<uint32_t>(string_hash(map.id) & 0xFFFFFFFFull);
    return Art::noise_texture("ground_" + map.id, map.ground_dark, map.ground_light, 0.012, 360, 640, h % 1000);
}

double MapPreview::dot_distance(double length, double t, int k) {
    // The outer frac wraps a dot that its head start carries past the end. With length 200, t = 5
    // and k = 3 the sum is 0.25 + 0.75 = 1, so the dot is back at 0.
    return length * frac(frac(t / DOT_SECONDS) + static_cast<double>(k) / DOTS);
}

Vec2 MapPreview::point_along(const std::vector<Vec2>& points, double distance) {
    if (points.empty())
        return {};
    for (size_t i = 1; i < points.size(); ++i) {
        const double seg = points[i - 1].distance_to(points[i]);
        // A repeated point makes a segment of length 0, which must be passed over because the
        // division needs a positive length. On (0,0), (10,0), (10,10) a distance of 15 uses up the
        // first segment and stops halfway down the second, at (10,5).
        if (distance <= seg && seg > 0)
            return points[i - 1].lerp(points[i], distance / seg);
        distance -= seg;
    }
    return points.back();
}

void MapPreview::update(double dt) {
    _clock += dt;
    // Every second frame, and only while it is on screen.
    if (map && UITheme::anim_due(*this))
        redraw();
}

void MapPreview::draw(Canvas& c) {
    if (!map)
        return;
    const MapData& m = *map;
    // Until the control has a width, the requested size stands in for it.
    const Vec2 box = size().x > 0 ? size() : custom_minimum_size;
    const Fit f = fit(box);
    c.draw_rect(Rect2(Vec2(), box), m.ground_dark);
    // The texture covers the full stage, including the strips outside FIT_RECT, so it can reach
    // past the box and relies on clip_contents.
    c.draw_texture_rect(ground_texture(m), Rect2(f.offset, STAGE * f.scale));

    const LineStyle style(LineJoint::Round);
    std::vector<Vec2> points;
    for (size_t i = 0; i < m.paths.size(); ++i) {
        points.clear();
        for (Vec2 p : m.paths[i])
            points.push_back(f.to_preview(p));
        if (points.size() < 2)
            continue;
        if (!route_open(static_cast<int>(i))) {
            c.draw_polyline(points, m.path_color.with_alpha(0.35), 0.7 * MapData::PATH_WIDTH * f.scale, true, style);
            continue;
        }
        // The edge is 18 stage units wider and goes first, which leaves 9 showing on either side
        // of the road.
        c.draw_polyline(points, m.path_edge, (MapData::PATH_WIDTH + 18) * f.scale, true, style);
        c.draw_polyline(points, m.path_color.lightened(0.2), MapData::PATH_WIDTH * f.scale, true, style);
        // Measured on the scaled points, because point_along walks those same points.
        double length = 0;
        for (size_t k = 1; k < points.size(); ++k)
            length += points[k - 1].distance_to(points[k]);
        for (int k = 0; k < DOTS; ++k)
            c.draw_circle(point_along(points, dot_distance(length, _clock, k)), DOT_RADIUS, m.accent, true, 1, true);
    }
    const Vec2 slot = Vec2(SLOT_SIDE, SLOT_SIDE) * f.scale;
    for (Vec2 s : m.slots)
        c.draw_rect(Rect2(f.to_preview(s) - slot / 2, slot), SLOT);
    c.draw_circle(f.to_preview(m.core_pos), CORE_RADIUS, UITheme::TECH, true, 1, true);
    // Inside the box, which clips: a border on the edge would lose its outer half.
    c.draw_rect(Rect2(Vec2(1, 1), box - Vec2(2, 2)), m.accent.darkened(0.2), false, 2);
}
