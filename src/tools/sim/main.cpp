// korvelin-sim: plays nights of a campaign headless, with the battle in its simulation mode at a fixed step of
// 1/fps × speed, and prints one JSON object per night. The same seed and options give the same output but for
// "wall_ms", the wall-clock time the night took.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/core/temp_dir.h"
#include "engine/core/tree.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "services/services.h"
#include "services/sfx.h"
#include "tools/sim/auto_player.h"
#include "tools/sim/full_player.h"
#include "tools/sim/sim_options.h"

namespace {

// Noon UTC of Wednesday 2026-03-11: a fixed day, so no weekend rule or dated event changes the nights.
constexpr int64_t SIM_DAY = 1773230400;
// A night that has not ended after this many seconds of battle time is stopped and reported.
constexpr double NIGHT_TIME_LIMIT = 4.0 * 3600.0;

// A folder of the process's own under the system's temporary folder, removed with the object.

bool known_campaign(const std::string& id) {
    if (GameModes::is_mode(id)) {
        return true;
    }
    for (const std::string& c : ItemDB::CAMPAIGN_IDS) {
        if (c == id) {
            return true;
        }
    }
    return false;
}

// The towers of --build as run entries on the first night's map, as if the run had bought them.
bool apply_build(GameState& gs, const std::vector<SimBuild>& build) {
    const MapData* map = ItemDB::night_map(gs.night);
    if (!map) {
        std::cerr << "korvelin-sim: the night's map cannot be loaded\n";
        return false;
    }
    for (const SimBuild& b : build) {
        const TowerData* kind = ItemDB::tower(b.tower);
        if (!kind) {
            std::cerr << "korvelin-sim: --build: unknown tower '" << b.tower << "'\n";
            return false;
        }
        if (b.slot >= static_cast<int>(map->slots.size())) {
            std::cerr << "korvelin-sim: --build: the map '" << map->id << "' has no slot " << b.slot << "\n";
            return false;
        }
        TowerEntry e;
        e.id = kind->id;
        e.level = b.level;
        e.invested = gs.tower_cost(*kind);
        for (int l = 1; l < b.level; ++l) {
            e.invested += GameState::tower_upgrade_cost(*kind, l);
        }
        e.target = kind->default_target;
        gs.towers[b.slot] = e;
    }
    // The towers stand on this map already, so the first battle keeps them.
    gs.towers_map = map->id;
    return true;
}

struct NightResult {
    bool ended = false;
    double sim_seconds = 0.0;
    int64_t steps = 0;
    double wall_ms = 0.0;
};

// `full` plays the night when the full reference player is chosen; otherwise --auto's simple one does.
NightResult play_night(Tree& tree, const SimOptions& o, FullPlayer* full, Battle*& out_battle) {
    auto made = std::make_unique<Battle>();
    made->sim_mode = true;
    made->speed_index = o.speed - 1;
    Battle* battle = made.get();
    tree.set_root(std::move(made));
    out_battle = battle;
    if (full) {
        full->begin(*battle);
    }

    NightResult r;
    double delta = 1.0 / o.fps;
    auto start = std::chrono::steady_clock::now();
    while (battle->state != Battle::State::ENDED && r.sim_seconds < NIGHT_TIME_LIMIT) {
        if (full) {
            full->step(*battle, delta * battle->speed_mult());
        }
        if (battle->state == Battle::State::PREP) {
            if (o.autoplay && !full) {
                AutoPlayer::spend(*battle);
            }
            battle->start_next_wave();
        }
        if (o.autoplay && !full) {
            AutoPlayer::act(*battle);
        }
        tree.frame(delta);
        r.sim_seconds += delta * battle->speed_mult();
        r.steps += 1;
    }
    r.wall_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    r.ended = battle->state == Battle::State::ENDED;
    return r;
}

// Plays the run that `gs` stands at: one night, or with `nights` > 0 until that many are won, the campaign is won
// or the run is over (a lost night is fought again, as in the game, and each loss costs hope, so the run always
// comes to an end). Prints each night's record when `print` is set. False when a night did not end.
bool play_run(Tree& tree, const SimOptions& o, GameState& gs, FullPlayer* full, int nights, bool print) {
    int won_nights = 0;
    while (true) {
        int night = gs.night;
        if (full) {
            full->day(gs);
        } else if (o.autoplay) {
            AutoPlayer::between_nights(gs);
        }
        Battle* battle = nullptr;
        NightResult r = play_night(tree, o, full, battle);
        const Json& st = battle->night_stats;
        bool won = r.ended && battle->core_hp > 0;
        if (print) {
            Json line = Json::object();
            line["campaign"] = gs.campaign;
            line["night"] = night;
            line["won"] = won;
            line["stars"] = json::get_int(st, "stars", 0);
            line["core_hp"] = battle->core_hp;
            line["core_max_hp"] = battle->core_max_hp;
            line["kills"] = json::get_int(st, "kills");
            line["leaks"] = json::get_int(st, "leaks");
            line["gold"] = json::get_int(st, "gold");
            line["essence"] = json::get_int(st, "essence");
            line["scrap"] = json::get_int(st, "scrap");
            line["towers_built"] = json::get_int(st, "towers_built");
            // After the night's outcome: what the run has left, and the weekend rule it was fought under.
            line["hope"] = gs.hope;
            const DailyMod* weekend = gs.run_weekend_mod();
            line["weekend"] = weekend ? std::string(weekend->id) : std::string();
            line["sim_seconds"] = std::round(r.sim_seconds * 1000.0) / 1000.0;
            line["wall_ms"] = std::round(r.wall_ms * 10.0) / 10.0;
            line["steps"] = r.steps;
            std::cout << json::dump_compact(line) << std::endl;
        }
        if (!r.ended) {
            std::cerr << "korvelin-sim: night " << night << " did not end within " << NIGHT_TIME_LIMIT
                      << " seconds of battle time\n";
            return false;
        }
        won_nights += won ? 1 : 0;
        if (nights == 0 || won_nights >= nights || gs.is_game_over() || gs.is_campaign_won()) {
            return true;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<SimOptions> parsed = SimOptions::parse(argc, argv, error);
    if (!parsed) {
        std::cerr << "korvelin-sim: " << error << "\n" << SimOptions::usage();
        return 2;
    }
    const SimOptions& o = *parsed;

    TempDir temp("korvelin_sim");
    ServicesOptions so;
    so.user_dir = o.data_dir.empty() ? temp.path() : o.data_dir;
    if (so.user_dir.empty()) {
        std::cerr << "korvelin-sim: no temporary folder could be made\n";
        return 1;
    }
    so.content_dir = o.content_dir;
    so.fake_clock = true;
    so.fake_unix = o.date_unix > 0 ? o.date_unix : SIM_DAY;
    so.headless = true;
    so.network = false;

    Tree tree;
    Services services(so);
    // Both process-wide streams: the rules' and the presentation's (an enemy's cosmetic phase draws from it even
    // here), so that a run is the same however often it is played.
    Rng::global().seed(o.seed);
    Rng::presentation().seed(o.seed);
    if (Sfx* sfx = Sfx::get()) {
        // Quiet and quick: no sound is mixed in a simulated night.
        sfx->set_sfx_on(false);
        sfx->set_music_on(false);
    }
    GameState* gs = GameState::get();
    if (!gs) {
        std::cerr << "korvelin-sim: the run state did not start\n";
        return 1;
    }
    if (!known_campaign(o.campaign)) {
        std::cerr << "korvelin-sim: unknown campaign '" << o.campaign << "'\n";
        return 2;
    }
    gs->set_campaign(o.campaign);
    FullPlayer full_player;
    FullPlayer* full = o.autoplay && o.player == SimOptions::Player::FULL ? &full_player : nullptr;
    // A tier opens only to a player who has won the campaign at the tier below, and who has spent what those wins
    // paid on the sanctum and the hero before coming back. So a reference player at tier N brings that profile:
    // it first plays the campaign at tiers 0 to N-1 (printing nothing), the game paying its medals as for any
    // player (stars, victories, commander levels, achievements), and spends them after each run. It is the profile
    // of the fewest wins that open the tier: medals from other campaigns would only make it stronger.
    if (o.autoplay && !o.fresh_profile) {
        for (int t = 0; t < o.tier; ++t) {
            gs->set_tier(t);
            gs->new_game();
            if (!play_run(tree, o, *gs, full, gs->max_nights(), false)) {
                return 1;
            }
            if (Profile* profile = Profile::get()) {
                FullPlayer::spend_medals(*profile);
            }
        }
    }
    gs->set_tier(o.tier);
    gs->new_game();
    if (gs->max_nights() <= 0) {
        std::cerr << "korvelin-sim: the campaign '" << o.campaign << "' has no nights\n";
        return 1;
    }
    if (o.night > 0) {
        if (o.night > gs->max_nights()) {
            std::cerr << "korvelin-sim: the campaign has " << gs->max_nights() << " nights\n";
            return 2;
        }
        gs->night = o.night;
        // The hope of the night started on: a tower floor's modifier holds only on its own floor.
        gs->hope = gs->max_hope();
    }
    if (!o.build.empty() && !apply_build(*gs, o.build)) {
        return 2;
    }

    if (!play_run(tree, o, *gs, full, o.nights, true)) {
        return 1;
    }
    tree.set_root(nullptr);
    return 0;
}
