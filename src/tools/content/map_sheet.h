#pragma once
// A picture of one map as the battle lays it out, for reviewing map designs: the ground in the map's colours and
// fog, the roads with their direction of travel, the tower slots, the wall points (red crosses where one lies off
// every path), the core, the numbered entries, and the top and bottom bars shaded so that what they cover shows.

#include "engine/render/image.h"

struct MapData;

class MapSheet {
public:
    // The preview at the stage's size, 720 × 1280, rendered offscreen; empty without a GL context.
    static Image render(const MapData& map);
};
