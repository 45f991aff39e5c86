#pragma once
// A battle map in miniature, as the city's map card shows the coming night's: the map's ground (the battlefield's
// own generated texture), its roads with dots flowing along the ones open that night and the closed ones thin and
// faint, its tower slots and its core, inside a border in the map's accent. Drawn from the map's record alone in
// the battle's stage units, fitted to the preview's box; it clips to its box and lets every touch through.

#include <memory>
#include <optional>
#include <vector>

#include "data/map_data.h"
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/ui/control.h"

class Texture;

class MapPreview : public Control {
public:
    // The stage rectangle a preview fits: the full width without the top 60 and the bottom 100 units.
    static constexpr Rect2 FIT_RECT{0, 60, 720, 1120};
    static constexpr Vec2 STAGE{720, 1280};
    // Dots per open road, and seconds a dot takes to run the road.
    static constexpr int DOTS = 4;
    static constexpr double DOT_SECONDS = 4;
    // Preview pixels, not scaled with the map.
    static constexpr double DOT_RADIUS = 3;
    static constexpr double CORE_RADIUS = 7;
    // Stage units.
    static constexpr double SLOT_SIDE = 60;

    // Where the stage goes in a preview: a stage point p is drawn at offset + p × scale.
    struct Fit {
        double scale = 0;
        Vec2 offset;
        Vec2 to_preview(Vec2 p) const { return offset + p * scale; }
    };

    // A preview of a map (none draws nothing) asking for size as its least size, with the open routes (empty:
    // every road open).
    static std::unique_ptr<MapPreview> make(const MapData* map, Vec2 size, std::vector<int> routes = {});

    MapPreview();

    // The map drawn (a copy of the record), or none.
    std::optional<MapData> map;
    // Indexes of the open roads; empty: every road is open. An index the map lacks changes nothing.
    std::vector<int> routes;

    // Whether the road of an index is drawn open.
    bool route_open(int index) const;
    // Seconds since the preview was made; moves the dots.
    double clock() const { return _clock; }
    void set_clock(double t) { _clock = t; }

    static Fit fit(Vec2 size);
    // The map's ground, shared with the battlefield's map view under the same key.
    static std::shared_ptr<Texture> ground_texture(const MapData& map);
    // Dot k's distance along a road of length L at time t: L × frac(frac(t / DOT_SECONDS) + k / DOTS).
    static double dot_distance(double length, double t, int k);
    // The point at a distance along a polyline (its ends beyond them).
    static Vec2 point_along(const std::vector<Vec2>& points, double distance);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    double _clock = 0;
};
