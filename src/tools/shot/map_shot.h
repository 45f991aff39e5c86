#pragma once
// korvelin-shot's battlefield scenes: a map as a battle shows it (ground, decor, roads, slots, portals, flow arrows,
// the weather; no enemies and no towers), optionally with walls, build markers and a range preview, and a gallery
// of one decor theme's drawings by kind and size.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

class Node;

struct MapShotOptions {
    std::string map;
    // The paths open for the night; empty opens them all. The others show as rubble, bands and barricades.
    std::vector<int> routes;
    // Walls on the first three wall points at full, half and a quarter of their hit points, build markers on the
    // others.
    bool walls = false;
    // The wall look: "", "spike" or "ice".
    std::string wall_style;
    // A slot to show as the build menu does: outlined, with its range circle; −1 for none.
    int preview_slot = -1;
    // Pixels per stage unit of the output, for the static layer's bake.
    double pixel_scale = 1;
};

class MapShot {
public:
    // The scene in the visible rectangle view (stage units of the output); null for an unknown map.
    static std::unique_ptr<Node> build_map(const MapShotOptions& options, const Rect2& view);
    // The gallery of a theme's decor kinds; a theme without drawings of its own shows the "rubble" ones.
    static std::unique_ptr<Node> build_decor(const std::string& theme, const Rect2& view);
};
