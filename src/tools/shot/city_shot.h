#pragma once
// korvelin-shot's city scene: a fresh run of a campaign advanced headless to a night — every night before it fought
// by the simulator's reference player, with a simple day between nights that researches, builds on the plots and
// takes the first card offered — then the city of that day drawn into a PNG, optionally with a view open on top.
//   korvelin-shot --scene city --campaign ID --night N [--seed S] [--panel research|report|cards] [--lang vi|en]
// Without --panel the city shows as after its reports were read; "report" keeps the pending report of the night
// before (the campaign intro on night 1), "cards" opens the card offer (one is drawn when the night left none).

#include <cstdint>
#include <string>

struct CityShotOptions {
    std::string campaign = "blood_moon";
    int night = 1;
    uint64_t seed = 1;
    // "", "research", "report" or "cards".
    std::string panel;
    std::string lang = "vi";
    std::string out;
    int width = 720;
    int height = 1280;
};

class CityShot {
public:
    // Exit code: 0 written, 1 the run or the picture could not be made, 2 a bad campaign, night or panel.
    static int run(const CityShotOptions& options);
};
