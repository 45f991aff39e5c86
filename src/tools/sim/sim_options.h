#pragma once
// The command line of korvelin-sim: which campaign and nights to play, the towers to stand at the start, the
// reference player, the game speed, the frame rate, the seed and the date the run sees.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One tower placed before the first night: slot, kind and level.
struct SimBuild {
    int slot = 0;
    std::string tower;
    int level = 1;
};

struct SimOptions {
    std::string campaign;
    int tier = 0;
    // The one night to play (0: the run's first night).
    int night = 0;
    // Nights to win in a row from the run's first night (a lost night is fought again until the run is over);
    // 0 plays one night.
    int nights = 0;
    std::vector<SimBuild> build;
    bool autoplay = false;
    // Which reference player --auto plays: the simple one (towers and upgrades between waves, cheapest research)
    // or the full one, which uses everything the game offers.
    enum class Player { SIMPLE, FULL };
    Player player = Player::SIMPLE;
    // With --auto at a tier above 0 the player first wins its way there on a fresh profile and spends the medals;
    // --fresh-profile skips that and plays the tier on the fresh profile.
    bool fresh_profile = false;
    // Noon UTC of the local date the run sees (weekend rule, daily challenge, weekly tower); 0 keeps the fixed day.
    int64_t date_unix = 0;
    int speed = 1;
    int fps = 60;
    uint64_t seed = 1;
    // Per-user data folder; empty makes a temporary one that is removed at the end.
    std::string data_dir;
    // Packed content folder; empty keeps the default next to the program.
    std::string content_dir;

    static constexpr int FPS_MIN = 10;
    static constexpr int FPS_MAX = 1000;

    // Parses argv; on a bad command line, the error text (and no options).
    static std::optional<SimOptions> parse(int argc, char** argv, std::string& error);
    static std::string usage();
};
