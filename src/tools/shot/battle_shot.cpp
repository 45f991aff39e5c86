/*
 * Plays a night frame by frame up to a chosen moment and saves a picture of it. The run is
 * prepared in GameState first, with its campaign, night, towers and save, and only then is the
 * Battle made and put into the tree. Without given towers AutoPlayer builds and acts; with them
 * the night plays on untouched. After that the core's health may be changed and a menu opened,
 * each followed by frames to settle. The result is 2 for a request that cannot be met and 1 when
 * there is no game state.
 */
#include "tools/shot/battle_shot.h"
#include "tools/shot/shot_output.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>

#include "battle/battle.h"
#include "battle/hud/battle_hud.h"
#include "data/game_modes.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "engine/core/rng.h"
#include "engine/core/tree.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/image.h"
#include "engine/ui/gui.h"
#include "services/game_state.h"
#include "services/sfx.h"
#include "tools/sim/auto_player.h"
#include "towers/tower.h"

namespace {

// Time advances by this fixed step and not by the clock, so MENU_FRAMES is always 1.5 seconds of
// play.
constexpr double FRAME = 1.0 / 60.0;
// Waves start this far into the night, so that the opening banner can be seen at its start.
constexpr double FIRST_WAVE_AT = 1.0;
// Frames after a menu opens: its panel grows in, its counters roll and a result's stars have all popped.
constexpr int MENU_FRAMES = 90;

bool known_campaign(const std::string& id) {
    // Game modes are accepted as well as campaigns, though they are not looked for in
    // CAMPAIGN_IDS.
    if (GameModes::is_mode(id))
        return true;
    for (const std::string& c : ItemDB::CAMPAIGN_IDS)
        if (c == id)
            return true;
    return false;
}

// Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty part. The
// parts are views into the text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos)
            return parts;
        start = at + 1;
    }
}

bool to_int(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text has to be the number. "12x" fails because parsing stops before the end, yet
    // out is already 12 by then, so out counts only when this returns true.
    return ec == std::errc() && ptr == end && !text.empty();
}

// The towers of --build as run entries on the night's map, as if the run had bought them.
bool apply_build(GameState& gs, const std::vector<BattleShotOptions::Build>& build) {
    const MapData* map = ItemDB::night_map(gs.night);
    if (!map) {
        std::fprintf(stderr, "korvelin-shot: the night's map cannot be loaded\n");
        return false;
    }
    for (const BattleShotOptions::Build& b : build) {
        // The name may come with or without its "tower_" prefix.
        const TowerData* kind = ItemDB::tower(b.tower.rfind("tower_", 0) == 0 ? b.tower : "tower_" + b.tower);
        // Only the upper bound is tested here; parse_build already turns away negative slots.
        if (!kind || b.slot >= static_cast<int>(map->slots.size())) {
            std::fprintf(stderr, "korvelin-shot: --build: no tower '%s' or no slot %d on '%s'\n", b.tower.c_str(),
                         b.slot, map->id.c_str());
            return false;
        }
        TowerEntry e;
        e.id = kind->id;
        e.level = b.level;
        e.invested = gs.tower_cost(*kind);
        // Adds the price of every upgrade on the way: level 3 costs the tower plus the upgrades
        // from 1 and from 2, level 1 the tower alone.
        for (int l = 1; l < b.level; ++l)
            e.invested += GameState::tower_upgrade_cost(*kind, l);
        e.target = kind->default_target;
        // When a slot is given twice, the later entry wins.
        gs.towers[b.slot] = e;
    }
    // Slot numbers mean something only on their own map, so the map's id is stored beside them.
    gs.towers_map = map->id;
    return true;
}

// A report of the given type as the run would leave it, with the night's own numbers where it has them.
Json sample_report(const std::string& type, Battle& b, GameState& gs) {
    // Besides building the report this changes the run: "game_over" sets hope to 0, "lost" takes
    // one hope but never goes below 0, and "won" moves on to the next night. "victory" changes
    // nothing.
    if (type == "victory")
        return Json{{"type", "victory"}, {"medals", 30}, {"charms", 45}};
    if (type == "game_over") {
        gs.hope = 0;
        return Json{{"type", "game_over"}};
    }
    if (type == "lost") {
        gs.hope = std::max(0, gs.hope - 1);
        Json names = Json::array();
        // Names the first tower as the destroyed one; on a night without towers the list stays
        // empty.
        if (!b.towers.empty() && b.towers.front().second->data)
            names.push_back(b.towers.front().second->data->display_name);
        return Json{{"type", "lost"},
                    {"night_stats", b.night_stats},
                    {"towers_destroyed", names},
                    {"walls_destroyed", 1},
                    {"resources_lost", {{"gold", 46}, {"essence", 0}, {"scrap", 6}}}};
    }
    // Only "won" gets here, since open_menu lets no other type through.
    gs.night = b.night_number + 1;
    return Json{{"type", "won"},
                {"night_stats", b.night_stats},
                {"reward", json::get_object(b.night_data, "reward")},
                {"medals", 4},
                {"charms", 12}};
}

// Opens the asked menu; false when the night has nothing to open it on.
bool open_menu(const std::string& menu, Battle& b, GameState& gs) {
    BattleHud* hud = b.hud;
    if (!hud)
        return false;
    if (menu == "build") {
        // Takes the first free slot; when all are built on there is nothing to open.
        for (int s = 0; s < static_cast<int>(b.map->slots.size()); ++s)
            if (!b.tower_at(s)) {
                hud->show_build_menu(s);
                return true;
            }
        return false;
    }
    if (menu == "tower") {
        if (b.towers.empty())
            return false;
        hud->show_tower_menu(b.towers.front().first);
        return true;
    }
    if (menu == "wall") {
        for (int w = 0; w < static_cast<int>(b.wall_progress.size()); ++w)
            if (b.wall_active(w)) {
                hud->show_wall_menu(w);
                return true;
            }
        return false;
    }
    if (menu == "pause") {
        hud->show_pause_menu();
        return true;
    }
    if (menu == "revive") {
        // The offer is only there to be seen, so both of its callbacks do nothing.
        hud->offer_revive([] {}, [] {});
        return true;
    }
    if (menu.rfind("result", 0) == 0) {
        // The type starts at index 7, after "result" and one separator: "result-lost" gives
        // "lost". A bare "result" means "won".
        const std::string type = menu.size() > 7 ? menu.substr(7) : "won";
        if (type != "won" && type != "victory" && type != "lost" && type != "game_over")
            return false;
        hud->show_result(type == "won" || type == "victory", sample_report(type, b, gs));
        return true;
    }
    return false;
}

} // namespace

// Reads items of the form slot:tower or slot:tower:level, such as "0:tower_a:2,3:b". Without a
// level, Build's own default stays. The first bad item ends the parse with false, while the items
// before it are already in out. An empty text is refused too.
bool BattleShotOptions::parse_build(const std::string& text, std::vector<Build>& out) {
    for (std::string_view item : split(text, ',')) {
        std::vector<std::string_view> f = split(item, ':');
        Build b;
        // The field count is tested first because the later tests index into f.
        if (f.size() < 2 || f.size() > 3 || !to_int(f[0], b.slot) || b.slot < 0 || f[1].empty() ||
            (f.size() == 3 && (!to_int(f[2], b.level) || b.level < 1 || b.level > 3)))
            return false;
        b.tower = std::string(f[1]);
        out.push_back(b);
    }
    return true;
}

int BattleShot::run(const BattleShotOptions& o) {
    GameState* gs = GameState::get();
    if (!gs)
        return 1;
    if (!known_campaign(o.campaign)) {
        std::fprintf(stderr, "korvelin-shot: unknown campaign \"%s\"\n", o.campaign.c_str());
        return 2;
    }
    // The campaign is set and the new game started before the night is checked, because the limit
    // is asked of the game state. Endless runs have no upper limit.
    gs->set_campaign(o.campaign);
    gs->new_game();
    if (o.night < 1 || (!gs->is_endless() && o.night > gs->max_nights())) {
        std::fprintf(stderr, "korvelin-shot: the campaign has %d nights\n", gs->max_nights());
        return 2;
    }
    gs->night = o.night;
    if (!o.build.empty() && !apply_build(*gs, o.build))
        return 2;
    // A saved run, as the city leaves it, so that a lost night may offer its revive.
    gs->save_game();
    // Seeded after the run is set up and before the battle exists, so that random draws made
    // during the setup do not shift the ones of the night.
    Rng::global().seed(o.seed);
    Rng::presentation().seed(o.seed);
    if (Sfx* sfx = Sfx::get()) {
        sfx->set_sfx_on(false);
        sfx->set_music_on(false);
    }

    // The smaller ratio lets the whole 720 × 1280 stage fit, and the view grows along the other
    // side. 1440 × 2560 gives scale 2 and a 720 × 1280 view; 1080 × 1280 gives scale 1 and a 1080
    // × 1280 view.
    const double scale = std::min(o.width / 720.0, o.height / 1280.0);
    const Rect2 view(0, 0, o.width / scale, o.height / scale);
    Tree tree;
    Gui gui;
    gui.view_rect = view;
    gui.attach(tree);
    auto made = std::make_unique<Battle>();
    made->set_viewport(view, view);
    // The tree takes the battle over in the next line. This pointer stays good until the root is
    // replaced near the end.
    Battle* b = made.get();
    tree.set_root(std::move(made));
    const bool autoplay = o.build.empty();
    double t = 0;
    // Half a frame of slack absorbs the rounding that builds up in t. For a moment of 1.0 s
    // exactly 60 frames run; without it a 61st could slip in.
    while (t + FRAME / 2 < o.at && b->state != Battle::State::ENDED) {
        // After the first second each wave starts as soon as the battle is back in PREP, so no
        // time is spent waiting. AutoPlayer spends before the wave begins.
        if (b->state == Battle::State::PREP && t >= FIRST_WAVE_AT) {
            if (autoplay)
                AutoPlayer::spend(*b);
            b->start_next_wave();
        }
        if (autoplay)
            AutoPlayer::act(*b);
        tree.frame(FRAME);
        t += FRAME;
    }
    if (o.core_hp >= 0) {
        // Capped at the core's maximum; a negative option leaves the health as played. The signal
        // has to be sent by hand, since writing the field alone tells no listener. The frames
        // after it move the battle on but not t, so the summary still prints the moment reached
        // before them.
        b->core_hp = std::min(o.core_hp, b->core_max_hp);
        b->core_hp_changed.emit(b->core_hp, b->core_max_hp);
        // The red flash of the fall fades.
        for (int i = 0; i < MENU_FRAMES; ++i)
            tree.frame(FRAME);
    }
    // A night that ended before the moment shows its revive offer or result as it has grown in.
    if (b->state == Battle::State::ENDED && o.menu.empty())
        for (int i = 0; i < MENU_FRAMES; ++i)
            tree.frame(FRAME);
    if (!o.menu.empty()) {
        // Opening may fail on a valid name too, for example "tower" on a night without towers.
        if (!open_menu(o.menu, *b, *gs)) {
            std::fprintf(stderr, "korvelin-shot: no %s menu can open on this night\n", o.menu.c_str());
            return 2;
        }
        for (int i = 0; i < MENU_FRAMES; ++i)
            tree.frame(FRAME);
    }

    CanvasRenderer renderer;
    const int written = ShotOutput::render_and_save(renderer, tree, o.width, o.height, scale, o.out);
    const int calls = renderer.stats().draw_calls;
    // Everything the summary needs is copied out now, because the battle is gone once the root is
    // cleared below.
    const int core_hp = b->core_hp, core_max = b->core_max_hp;
    // An index of -1 is printed as wave 0, and index 0 as wave 1.
    const int wave = std::max(0, b->wave_index + 1), waves = static_cast<int>(b->waves.size());
    double boss_hp = 0, boss_max = 0;
    // Without a living boss both values stay 0, and the zero maximum later leaves the boss out of
    // the line.
    if (const Enemy* boss = b->hud ? b->hud->followed_boss() : nullptr; boss && boss->alive) {
        boss_hp = boss->hp;
        boss_max = boss->max_hp;
    }
    gui.detach();
    tree.set_root(nullptr);
    // Checked only after the gui and the battle are taken down, so a failed write cleans up the
    // same way. Its code is passed on unchanged.
    if (written != 0)
        return written;
    std::printf("%s: %s night %d at %.1f s, %dx%d, %d draw calls; core %d/%d, wave %d/%d", o.out.c_str(),
                o.campaign.c_str(), o.night, t, o.width, o.height, calls, core_hp, core_max, wave, waves);
    if (boss_max > 0)
        std::printf(", boss %.0f/%.0f", boss_hp, boss_max);
    std::printf("\n");
    return 0;
}
