#include "tools/shot/page_shot.h"

#include <string>
#include <vector>

#include "data/achievements.h"
#include "engine/core/node.h"
#include "menu/collection.h"
#include "menu/heroes_screen.h"
#include "menu/sanctum.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/profile.h"

namespace {

// A profile some nights into the game: medals and charms to spend, two heroes raised and a few upgrades bought.
void play_a_while() {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    Json& heroes = profile->data["heroes"];
    heroes["storm"] = 3;
    heroes["frost"] = 5;
    heroes["guardian"] = 10;
    profile->data["hero"] = "frost";
    Json& upgrades = profile->data["upgrades"];
    upgrades["start_gold"] = 2;
    upgrades["tower_damage"] = 6;
    upgrades["hope"] = 1;
    upgrades["tower_range"] = 6;
    profile->add_medals(70);
    LiveOps::add_charms(40);
}

// Enemies met on the first campaigns, a few achievements reached (one claimed), and some looks owned and worn.
void collect_some() {
    Profile* profile = Profile::get();
    if (!profile)
        return;
    const std::vector<std::string> roster = Collection::bestiary_roster();
    // Every other kind of the first campaigns met, so that met tiles and silhouettes sit side by side.
    for (size_t i = 0; i < roster.size() && i < 24; i += 2)
        for (size_t k = 0; k <= i % 4; k++)
            profile->add_kill(roster[i], false);
    profile->stat_add("kills", 820);
    profile->stat_add("nights_won", 16);
    profile->check_achievements();
    const std::vector<std::string> claimable = profile->achievements_claimable();
    if (!claimable.empty())
        profile->claim_achievement(claimable.front());
    profile->unlock_skin("modern");
    profile->unlock_skin("blood");
    profile->data["skin"] = "blood";
    int given = 0;
    for (const LiveOpsItem& item : LiveOps::ITEMS) {
        const std::string type = LiveOps::item_type(item.id);
        if ((type == "core" || type == "wall" || type == "theme" || type == "outfit" || type == "frame") &&
            given++ % 3 == 0)
            LiveOps::give_item(item.id);
    }
    LiveOps::give_item("frame_ember");
    LiveOps::set_frame("ember");
}

} // namespace

bool PageShot::handles(std::string_view scene) {
    return scene == "heroes" || scene == "sanctum" || scene == "collection";
}

std::unique_ptr<Node> PageShot::build(std::string_view scene, int tab) {
    play_a_while();
    if (scene == "heroes")
        return std::make_unique<HeroesScreen>();
    if (scene == "sanctum")
        return std::make_unique<Sanctum>();
    collect_some();
    if (GameState* gs = GameState::get())
        gs->menu.collection_tab = tab;
    return std::make_unique<Collection>();
}
