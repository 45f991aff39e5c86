#pragma once
// korvelin-shot's atlas scene: bakes the battlefield's sprite atlas of a campaign offscreen, as a battle would, and
// writes the baked picture to a PNG.

#include <string>

struct AtlasShotOptions {
    std::string campaign = "blood_moon";
    // Empty: the campaign's own theme.
    std::string theme;
    std::string lang = "vi";
    // Pixels per drawing unit; 0: the display's render scale.
    double scale = 0;
    // Composited over this colour (0xRRGGBB) when set, else written with its transparency.
    int backdrop = -1;
    std::string out;
};

class AtlasShot {
public:
    // Exit code: 0 written, 1 the bake or the write failed, 2 an unknown campaign.
    static int run(const AtlasShotOptions& options);
};
