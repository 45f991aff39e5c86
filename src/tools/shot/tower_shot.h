#pragma once
// korvelin-shot's battlefield review sheets of towers and shots, drawn the way a battle draws them:
//   towers   every tower kind (rows) at levels 1, 2 and 3, evolved, and just after a shot, in one theme;
//   debuffs  every curse a boss lays on a tower, with its overlay and icon row, the frog form, stun and hack;
//   shots    every projectile style (columns) in flight with its trail and shadow, plain and in every look.
// The towers draw from the baked sprite atlas like the battle does, or with --direct from their procedural
// drawings (the atlas's fallbacks).

#include <string>

#include "engine/core/math.h"

struct TowerShotOptions {
    std::string scene = "towers";
    // Empty: the campaign's own theme.
    std::string theme;
    std::string campaign = "blood_moon";
    std::string lang = "vi";
    // Pixels per stage unit.
    double scale = 1.5;
    // Draw without the atlas.
    bool direct = false;
    std::string out;
};

class TowerShot {
public:
    static bool handles(const std::string& scene) {
        return scene == "towers" || scene == "debuffs" || scene == "shots";
    }
    // The sheet's size in stage units.
    static Vec2 sheet_size(const std::string& scene);
    // Exit code: 0 written, 1 the atlas, the rendering or the write failed, 2 an unknown campaign.
    static int run(const TowerShotOptions& options);
};
