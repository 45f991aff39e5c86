#pragma once
// korvelin-shot's battle scene: a night of a campaign played on screen (with its HUD) but without a window, up to a
// moment, then drawn into a PNG, optionally with one of the HUD's menus open on top.
//   korvelin-shot --scene battle --campaign ID --night N --at SECONDS [--build SLOT:TOWER[:LEVEL],...] [--seed S]
//                 [--core HP]
//                 [--menu build|tower|wall|pause|revive|result[:won|victory|lost|game_over]] [--lang vi|en]
// Without --build the simulator's reference player builds and upgrades before each wave; waves start one second
// into the night and then as soon as the field is clear. --core leaves the core with that many hit points at the
// moment drawn (the HUD's bars and vignettes follow). The line written on success names the core's hit points, the
// wave and the boss that the HUD's bar follows, so that a check can tell what the picture should show.

#include <cstdint>
#include <string>
#include <vector>

struct BattleShotOptions {
    std::string campaign = "blood_moon";
    int night = 1;
    double at = 0;
    // Towers standing from the start: slot, kind ("tower_archer" or "archer") and level.
    struct Build {
        int slot = 0;
        std::string tower;
        int level = 1;
    };
    std::vector<Build> build;
    uint64_t seed = 1;
    // The core's hit points at the moment drawn; -1 leaves them as the night left them.
    int core_hp = -1;
    // "", "build", "tower", "wall", "pause", "revive" or "result" (with ":TYPE" for a report type).
    std::string menu;
    std::string lang = "vi";
    std::string out;
    int width = 720;
    int height = 1280;

    // SLOT:TOWER[:LEVEL],...; false on a malformed list.
    static bool parse_build(const std::string& text, std::vector<Build>& out);
};

class BattleShot {
public:
    // Exit code: 0 written, 1 the night could not be drawn or written, 2 a bad campaign, night, build or menu.
    static int run(const BattleShotOptions& options);
};
