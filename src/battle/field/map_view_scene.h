#pragma once
// What the map view's static layer draws, gathered once per layer: the live layer and the copy its bake renders draw
// from the same record, so both look alike, and neither needs the view to draw.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/field/map_view.h"

struct MapView::StaticScene {
    MapData map;
    Rect2 screen;
    double extra = 0;
    uint32_t hash = 0;
    std::vector<int> routes;
    // The map's paths that are closed tonight, in index order.
    std::vector<int> closed;
    std::vector<std::vector<Vec2>> bands;
    std::vector<RubblePile> rubble;
    std::vector<Vec2> portals;
    std::vector<Vec2> sealed;
    std::vector<DecorItem> decor;
    std::vector<DecorItem> lights;
    std::shared_ptr<Texture> ground_art;
    std::shared_ptr<Texture> road_art;
    std::shared_ptr<Texture> slot_art;
    std::vector<std::shared_ptr<Texture>> props;

    // The static layer's nodes, back to front: the ground with its petals, rubble and decor; the dark bands of the
    // closed paths; the roads; slots, portal discs and barricades; the lights' shapes (drawn additively).
    static void draw_ground(Canvas& c, const StaticScene& s);
    static void draw_bands(Canvas& c, const StaticScene& s);
    static void draw_paths(Canvas& c, const StaticScene& s);
    static void draw_top(Canvas& c, const StaticScene& s);
    static void draw_lights(Canvas& c, const StaticScene& s);

    // The decor as prop images: the chosen items, sorted by height, each with its shadow.
    static void draw_props(Canvas& c, const StaticScene& s);
    // Which items the prop images show, in drawing order (lower items over higher ones).
    static std::vector<DecorItem> chosen_props(const MapData& map, const std::vector<DecorItem>& decor, double extra);
};
