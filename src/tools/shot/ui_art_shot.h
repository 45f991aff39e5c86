#pragma once
// korvelin-shot's scenes of the menus' drawn art:
//   backdrop     the menu backdrop in a theme, its static layer baked as the game bakes it, caught just after its
//                first lightning strike;
//   citadel      the main menu's citadel scenery over its backdrop, around a stand-in title and the menu's two
//                taglines;
//   map-preview  a map in miniature: large with the given open routes, once per route with only that one open,
//                and in a wide box that shows the ground at its sides.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "art/bake_cache.h"
class Node;

struct UiArtShotOptions {
    // "", "bluemoon", "snow" or "bloom".
    std::string theme;
    std::string lang = "vi";
    std::string map = "map_gate";
    // Open routes of the large map preview; empty: every road.
    std::vector<int> routes;
};

struct UiArtScene {
    std::unique_ptr<Node> root;
    // The shared bakes of the scene's backdrop; kept until the picture is taken.
    std::unique_ptr<BakeCache> bakes;
    // Frames of 1/60 s to run before the picture, unless --frames says otherwise.
    int frames = 2;
};

class UiArtShot {
public:
    static bool has(std::string_view scene);
    // Builds a scene for a view of the given stage size drawn at scale pixels per unit. "" when built, else what
    // is wrong with the options (the tool then exits with 2).
    static std::string build(std::string_view scene, const UiArtShotOptions& options, double view_w, double view_h,
                             double scale, UiArtScene& out);
};
