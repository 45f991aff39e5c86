/*
 * Plays a campaign's days and nights without showing them until the requested night is reached,
 * then draws the city of that day into a picture. The global GameState links the two halves:
 * simulated days and battles change it, and the city is built after them. The simulation and the
 * picture use separate trees, each made current before use. Which popup can appear is decided by
 * leaving or clearing the pending report and the card offer before the city is created.
 */
#include "tools/shot/city_shot.h"
#include "tools/shot/shot_output.h"

#include <cstdio>
#include <memory>

#include "battle/battle.h"
#include "city/city.h"
#include "data/buff_cards.h"
#include "data/building_data.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/ui/gui.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/sfx.h"
#include "tools/sim/auto_player.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
// A simulated night at triple speed and 30 steps a second, as quick as the simulator's own.
constexpr double SIM_FPS = 30;
constexpr int SIM_SPEED_INDEX = 2;
// Counted in game time, not real time: at triple speed each step adds 3 / 30 = 0.1 seconds, so a
// night is given up after 144000 steps.
constexpr double NIGHT_LIMIT = 4.0 * 3600.0;
// Frames before the picture: popups grow in, counters roll and the offered cards flip.
constexpr int SETTLE_FRAMES = 90;

bool known_campaign(const std::string& id) {
    if (GameModes::is_mode(id))
        return true;
    for (const std::string& c : ItemDB::CAMPAIGN_IDS)
        if (c == id)
            return true;
    return false;
}

// A plain player's day: takes the first card offered, builds one building on the first empty plot (the kinds in
// catalogue order, one after another) or else upgrades the lowest one it can pay, then researches.
void play_day(GameState& gs, int day) {
    if (!gs.card_offer.empty())
        gs.pick_card(gs.card_offer.front());
    std::vector<const BuildingData*> kinds = ItemDB::buildings();
    bool done = false;
    for (int p = 0; p < GameState::CITY_PLOTS && !done && !kinds.empty(); ++p) {
        if (!gs.buildings[static_cast<size_t>(p)].empty())
            continue;
        // The day shifts the choice, so the kinds vary: with five kinds, plot 2 on day 2 gets kind
        // (2 + 2) % 5 = 4.
        const BuildingData* kind = kinds[static_cast<size_t>(p + day) % kinds.size()];
        done = kind && gs.build_building(p, kind->id);
        // Only the first empty plot is tried. If building there fails, done stays false and the
        // loop below looks for an upgrade instead, stopping at the first plot in order that
        // accepts one.
        break;
    }
    for (int p = 0; p < GameState::CITY_PLOTS && !done; ++p)
        done = !gs.buildings[static_cast<size_t>(p)].empty() && gs.upgrade_building(p);
    AutoPlayer::between_nights(gs);
}

// One night in the battle's simulation mode, played by the reference player; false when it never ended.
bool play_night(Tree& tree) {
    auto made = std::make_unique<Battle>();
    made->sim_mode = true;
    made->speed_index = SIM_SPEED_INDEX;
    // The tree takes ownership on the next line, so this pointer is valid only while the battle is
    // the tree's root.
    Battle* b = made.get();
    tree.set_root(std::move(made));
    double t = 0;
    while (b->state != Battle::State::ENDED && t < NIGHT_LIMIT) {
        if (b->state == Battle::State::PREP) {
            AutoPlayer::spend(*b);
            b->start_next_wave();
        }
        AutoPlayer::act(*b);
        tree.frame(1.0 / SIM_FPS);
        t += b->speed_mult() / SIM_FPS;
    }
    // Read before the root is cleared, because b must not be used after that.
    const bool ended = b->state == Battle::State::ENDED;
    tree.set_root(nullptr);
    return ended;
}

} // namespace

int CityShot::run(const CityShotOptions& o) {
    GameState* gs = GameState::get();
    if (!gs)
        return 1;
    if (!known_campaign(o.campaign)) {
        std::fprintf(stderr, "korvelin-shot: unknown campaign \"%s\"\n", o.campaign.c_str());
        return 2;
    }
    if (!o.panel.empty() && o.panel != "research" && o.panel != "report" && o.panel != "cards") {
        std::fprintf(stderr, "korvelin-shot: --panel is research, report or cards\n");
        return 2;
    }
    gs->set_campaign(o.campaign);
    gs->new_game();
    // Checked only now because the number of nights depends on the campaign set above. Endless
    // campaigns have no upper limit, but a night below 1 is refused everywhere.
    if (o.night < 1 || (!gs->is_endless() && o.night > gs->max_nights())) {
        std::fprintf(stderr, "korvelin-shot: the campaign has %d nights\n", gs->max_nights());
        return 2;
    }
    Rng::global().seed(o.seed);
    if (Sfx* sfx = Sfx::get()) {
        sfx->set_sfx_on(false);
        sfx->set_music_on(false);
    }
    {
        Tree sim;
        sim.make_current();
        // Relies on each finished night to advance gs->night. If it already equals the requested
        // night, nothing is simulated.
        for (int day = 0; gs->night < o.night; ++day) {
            play_day(*gs, day);
            // Drops the previous night's report, so that after the loop only the last night's can
            // be pending.
            gs->pending_report = Json::object();
            if (!play_night(sim)) {
                std::fprintf(stderr, "korvelin-shot: night %d did not end\n", gs->night);
                return 1;
            }
            if (gs->is_game_over() || gs->is_campaign_won()) {
                std::fprintf(stderr, "korvelin-shot: the run ended before night %d\n", o.night);
                return 1;
            }
        }
    }
    if (o.panel == "cards") {
        // An offer left by the run is kept. Otherwise one is made from the campaign and seed, for
        // instance from the text "blood_moon_shot_1", so the same options give the same key.
        if (gs->card_offer.empty())
            gs->card_offer = BuffCards::offer(string_hash(o.campaign + "_shot_" + std::to_string(o.seed)));
        gs->pending_report = Json::object();
        // A ticket, so that the offer shows its reroll button.
        LiveOps::add_inv("con_reroll", 1);
    } else if (o.panel != "report") {
        // With no panel or the research tab, neither a report nor an offer may remain to open over
        // the city.
        gs->pending_report = Json::object();
        gs->card_offer.clear();
    }

    // The smaller ratio keeps the whole 720 by 1280 stage visible; spare room widens the view
    // instead of stretching it. At 1080 by 1280 the scale is min(1.5, 1) = 1 and the view is 1080
    // by 1280.
    const double scale = std::min(o.width / 720.0, o.height / 1280.0);
    const Rect2 view(0, 0, o.width / scale, o.height / scale);
    Tree tree;
    tree.make_current();
    Gui gui;
    gui.view_rect = view;
    gui.attach(tree);
    auto made = std::make_unique<City>();
    City* city = made.get();
    tree.set_root(std::move(made));
    // One frame runs before the tab is switched, so that the city has been through the tree once.
    tree.frame(FRAME);
    if (o.panel == "research")
        city->_show_tab(1);
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        tree.frame(FRAME);

    CanvasRenderer renderer;
    const int written = ShotOutput::render_and_save(renderer, tree, o.width, o.height, scale, o.out);
    const int calls = renderer.stats().draw_calls;
    // The interface is detached while the tree still has its root, and the write result is tested
    // only afterwards, so a failed write goes through the same teardown.
    gui.detach();
    tree.set_root(nullptr);
    if (written != 0)
        return written;
    std::printf("%s: %s day %d%s%s, %dx%d, %d draw calls\n", o.out.c_str(), o.campaign.c_str(), gs->night,
                o.panel.empty() ? "" : " with ", o.panel.c_str(), o.width, o.height, calls);
    return 0;
}
