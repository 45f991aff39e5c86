#pragma once
// korvelin-shot's battlefield-effect scenes, drawn through the baked sprite atlas as a battle draws them (or through
// the fallbacks with --no-atlas):
//   effects  every effect kind of the effects layer at three fixed ages, then the hit effect of every tower look
//            and three weathers of the particle emitter, on a dark ground; 1440 × 2680 units (its natural size)
//   core     the core view in each look at full, hurt, half and zero hit points, and the painted form with a
//            stand-in picture (the over-bright flash of a hit); 720 × 1280 units

#include <string>
#include <string_view>

struct FxShotOptions {
    std::string scene;
    std::string out;
    int width = 0;
    int height = 0;
    std::string lang = "vi";
    // Draw through the baked atlas of this campaign; false: the fallbacks.
    bool atlas = true;
    std::string campaign = "blood_moon";
};

class FxShot {
public:
    static bool handles(std::string_view scene);
    // The scene's own size in units.
    static void natural_size(std::string_view scene, int& width, int& height);
    // Exit code: 0 written, 1 rendering or writing failed.
    static int run(const FxShotOptions& options);
};
