/*
 * Plays a run greedily, without looking ahead or saving up. During a battle, spend() buys one
 * thing per pass, a new tower if possible and otherwise an upgrade, and starts over until a pass
 * buys nothing. between_nights() does the same with research, and act() handles the hero's skill.
 * No state is kept between calls: choices come from the battle, the GameState and the ItemDB
 * tables.
 */
#include "tools/sim/auto_player.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "battle/battle.h"
#include "data/item_db.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "services/game_state.h"
#include "towers/tower.h"

namespace {

// The map's slots ordered by their distance to tonight's roads, nearest first (ties by slot number).
std::vector<int> slots_by_road(const Battle& battle) {
    std::vector<std::pair<double, int>> order;
    for (int s = 0; s < static_cast<int>(battle.map->slots.size()); ++s) {
        double d = battle.map->distance_to_paths(battle.map->slots[static_cast<size_t>(s)], battle.routes);
        order.emplace_back(d, s);
    }
    // Pairs compare by distance, then by slot: distances 30, 12 and 12 for slots 0, 1 and 2 give
    // the order 1, 2, 0.
    std::sort(order.begin(), order.end());
    std::vector<int> out;
    for (const auto& [d, s] : order) {
        out.push_back(s);
    }
    return out;
}

} // namespace

// A relative score for ranking kinds, not a real damage figure. Damage 10 at rate 2 with splash 40
// and range 200 scores 20 * 2 * 1 = 40, so 0.4 at a price of 100, or 0.28 if it hits only ground.
// A price of zero or less scores 0, which also avoids the division.
double AutoPlayer::value_of(const TowerData& kind, double price) {
    if (kind.is_aura() || price <= 0.0) {
        return 0.0;
    }
    double dps = kind.damage * kind.attack_rate;
    double splash = 1.0 + kind.splash_radius / 40.0;
    double chain = 1.0 + 0.6 * kind.chain_count;
    double reach = kind.attack_range / 200.0;
    // Burn counts as its total damage relative to one hit; the floor of 1 keeps a kind with little
    // or no direct damage from blowing up the ratio.
    double effects = 1.0 + kind.slow_percent + kind.burn_dps * kind.burn_duration / std::max(1.0, kind.damage);
    // A kind that cannot reach flyers leaves part of every night to the others.
    double layers = kind.hits_air && kind.hits_ground ? 1.0 : 0.7;
    return dps * splash * chain * reach * effects * layers / price;
}

void AutoPlayer::spend(Battle& battle) {
    GameState* gs = GameState::get();
    if (!gs || battle.state == Battle::State::ENDED) {
        return;
    }
    std::vector<int> slots = slots_by_road(battle);
    while (true) {
        // Build: the best value among the kinds unlocked and affordable now, on the nearest free slot.
        int free_slot = -1;
        for (int s : slots) {
            if (!battle.tower_at(s)) {
                free_slot = s;
                break;
            }
        }
        const TowerData* best = nullptr;
        double best_value = 0.0;
        if (free_slot >= 0) {
            for (const std::string& id : ItemDB::TOWER_IDS) {
                const TowerData* kind = ItemDB::tower(id);
                if (!kind || !battle.can_build_tower(free_slot, id)) {
                    continue;
                }
                double v = value_of(*kind, static_cast<double>(gs->tower_cost(*kind)));
                // Strictly greater than a start of 0, so kinds scored 0, such as auras, are never
                // built, and a tie stays with the earlier id.
                if (v > best_value) {
                    best = kind;
                    best_value = v;
                }
            }
        }
        // A refused build falls through to the upgrades instead of retrying, so the loop cannot
        // spin on it.
        if (best && battle.try_build_tower(free_slot, best->id)) {
            continue;
        }
        // Upgrade (evolving at the top level): the affordable step of the tower nearest the roads.
        bool upgraded = false;
        for (int s : slots) {
            Tower* t = battle.tower_at(s);
            if (!t) {
                continue;
            }
            if (t->level < GameState::MAX_TOWER_LEVEL) {
                // Gold is checked first, and a step that is too dear only moves the scan on, so a
                // farther tower may be upgraded before a nearer one.
                upgraded = gs->get_res("gold") >= battle.upgrade_cost(s) && battle.try_upgrade_tower(s);
            } else if (battle.can_evolve(s)) {
                upgraded = gs->get_res("gold") >= battle.evolve_cost(s) && battle.try_evolve_tower(s);
            }
            if (upgraded) {
                break;
            }
        }
        if (!upgraded) {
            return;
        }
    }
}

void AutoPlayer::between_nights(GameState& gs) {
    while (true) {
        const TechData* pick = nullptr;
        int64_t pick_cost = 0;
        for (const std::string& id : ItemDB::TECH_IDS) {
            const TechData* tech = ItemDB::tech(id);
            if (!tech || !gs.can_research(*tech)) {
                continue;
            }
            int64_t total = 0;
            for (auto it = tech->cost.begin(); it != tech->cost.end(); ++it) {
                // Amounts of different resources are added as equals: 30 of one and 5 of another
                // count as 35.
                total += json::to_int(it.value());
            }
            // Testing `pick` rather than the cost lets a free tech be chosen. On equal totals the
            // earlier id stays.
            if (!pick || total < pick_cost) {
                pick = tech;
                pick_cost = total;
            }
        }
        if (!pick || !gs.research(pick->id)) {
            return;
        }
    }
}

void AutoPlayer::act(Battle& battle) {
    // Casts without looking at the field, unlike FullPlayer, which waits for a crowd, a boss or a
    // core in danger.
    if (battle.hero_ready()) {
        battle.cast_hero();
    }
}
