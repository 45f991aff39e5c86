#pragma once
// The battlefield map under everything else of a battle (paths, slots, walls, the core). Only what the battle
// calls stands here for now; the drawing comes with the battlefield rendering.

#include <string>

#include "engine/render/visual.h"

class Battle;
struct MapData;

class MapView : public Visual {
public:
    MapView() : Visual("MapView") {}

    // The equipped wall look ("spike", "ice" or ""), set by the battle at set-up.
    std::string wall_style;

    // Builds the view of the battle's map.
    void setup(Battle& battle, const MapData& map);
    // The build animation of a wall that was just raised.
    void play_wall_build(int wall_index);
};
