// Battle: the player's commands on the battlefield (build, upgrade, evolve, sell, target mode, walls) and the
// synergies between towers standing near each other.

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "loc/loc.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "towers/tower.h"

const std::vector<SynergyRule> Battle::SYNERGIES = {
    {"tower_flame", "tower_frost", "Sốc Nhiệt", 0.3, 0.0, 0, "+30% sát thương"},
    {"tower_lightning", "tower_frost", "Dẫn Điện", 0.0, 0.0, 1, "nảy thêm 1 quái"},
    {"tower_sniper", "tower_curse", "Đánh Dấu", 0.25, 0.0, 0, "+25% sát thương"},
    {"tower_cannon", "tower_archer", "Yểm Trợ", 0.0, 0.15, 0, "+15% tốc độ bắn"},
    {"tower_mortar", "tower_gatling", "Pháo Kích", 0.0, 0.15, 0, "+15% tốc độ bắn"},
    {"tower_frost", "tower_lightning", "Băng Điện", 0.0, 0.15, 0, "+15% tốc độ bắn"},
};

// Kept apart from SYNERGIES because it fits any kind: synergies_for applies it by comparing the
// two kinds directly.
const SynergyRule Battle::SAME_SYNERGY = {"", "", "Đồng Đội", 0.0, 0.08, 0, "+8% tốc độ bắn"};

// Places a tower without taking payment or writing a run entry; try_build_tower does both around
// this call. The slot is used as an index unchecked, so the caller must pass one that exists on
// the map.
Tower* Battle::_spawn_tower(int slot, const TowerData* kind, int level, const std::string& mode) {
    auto made = std::make_unique<Tower>();
    made->setup(kind, slot, level, mode);
    made->headless = sim_mode;
    made->art_skin = art_skin;
    GameState* gs = GameState::get();
    // Evolution is not among the arguments, so a tower made at the top level looks it up in its
    // run entry; without an entry it counts as not evolved.
    if (gs && level >= GameState::MAX_TOWER_LEVEL) {
        auto it = gs->towers.find(slot);
        made->evolved = it != gs->towers.end() && it->second.evolved;
    }
    made->position = map->slots[static_cast<size_t>(slot)];
    made->set_run_modifiers(made->live_modifiers());
    // The pointer must be taken before the move: the layer receives ownership, and towers only
    // refers to the object. The list entry has to exist before update_synergies so that the
    // newcomer both gives and receives bonuses.
    Tower* t = made.get();
    _tower_layer->add_child(std::move(made));
    towers.emplace_back(slot, t);
    update_synergies();
    return t;
}

bool Battle::can_build_tower(int slot, const std::string& kind) const {
    GameState* gs = GameState::get();
    if (state == State::ENDED || !gs || slot < 0 || slot >= static_cast<int>(map->slots.size()) || tower_at(slot)) {
        return false;
    }
    const TowerData* data = ItemDB::tower(kind);
    return data && gs->is_tower_unlocked(*data) && gs->get_res("gold") >= gs->tower_cost(*data);
}

bool Battle::try_build_tower(int slot, const std::string& kind) {
    if (!can_build_tower(slot, kind)) {
        return false;
    }
    GameState* gs = GameState::get();
    // No null checks are needed here, because can_build_tower has just refused a missing GameState
    // or an unknown kind.
    const TowerData* data = ItemDB::tower(kind);
    int64_t price = gs->tower_cost(*data);
    if (!gs->pay(Json{{"gold", price}})) {
        return false;
    }
    if (Profile* p = Profile::get()) {
        p->stat_add("towers_built");
        p->usage_add("tower", kind);
    }
    Tower* t = _spawn_tower(slot, data, 1, data->default_target);
    t->play_build();
    _sound("build_tower");
    TowerEntry entry;
    entry.id = kind;
    entry.level = 1;
    // The sum grows with each upgrade and evolution, and sell_value works from it: 100 to build
    // and 50 to upgrade make 150.
    entry.invested = price;
    entry.target = t->target_mode;
    gs->towers[slot] = entry;
    gs->stats["towers_built"] = json::get_int(gs->stats, "towers_built") + 1;
    night_stats["towers_built"] = json::get_int(night_stats, "towers_built") + 1;
    // Sent last, so listeners find the run entry and the counters already up to date.
    tower_moment.emit(TowerMoment{TowerMoment::Kind::Built, *t});
    return true;
}

// The kind is passed in rather than read from the slot, so this can also tell what a tower would
// gain on a slot that is still empty. The range is inclusive and measured between slot positions.
std::vector<SynergyMatch> Battle::synergies_for(int slot, const std::string& kind) const {
    std::vector<SynergyMatch> out;
    if (slot < 0 || slot >= static_cast<int>(map->slots.size())) {
        return out;
    }
    Vec2 here = map->slots[static_cast<size_t>(slot)];
    std::vector<std::string_view> seen;
    // A rule counts once by name, however many partners are near: a flame tower between two frost
    // towers gets a single +30%, and only the frost tower that comes first in towers is reported
    // as its partner.
    auto take = [&](const SynergyRule& rule, Vec2 partner) {
        if (std::find(seen.begin(), seen.end(), rule.name) != seen.end()) {
            return;
        }
        seen.push_back(rule.name);
        // The match points into the static rule tables, so it stays usable after this call
        // returns.
        out.push_back({&rule, partner});
    };
    for (const auto& [other, tower] : towers) {
        if (other == slot || !tower->data || other < 0 || other >= static_cast<int>(map->slots.size())) {
            continue;
        }
        Vec2 there = map->slots[static_cast<size_t>(other)];
        if (here.distance_to(there) > SYNERGY_RANGE) {
            continue;
        }
        const std::string& partner = tower->data->id;
        for (const SynergyRule& rule : SYNERGIES) {
            if (rule.a == kind && rule.b == partner) {
                take(rule, tower->position);
            }
        }
        if (partner == kind) {
            take(SAME_SYNERGY, tower->position);
        }
    }
    return out;
}

// Rebuilds the bonus of each tower from nothing, so one lent by a sold tower cannot linger.
// Different rules add up: a frost tower near a lightning tower and another frost tower gets a rate
// of 0.15 + 0.08 = 0.23.
void Battle::update_synergies() {
    for (auto& [slot, tower] : towers) {
        SynergyBonus bonus;
        if (tower->data) {
            for (const SynergyMatch& m : synergies_for(slot, tower->data->id)) {
                bonus.names.emplace_back(m.rule->name);
                bonus.dmg += m.rule->dmg;
                bonus.rate += m.rule->rate;
                bonus.chain += m.rule->chain;
                if (std::find(bonus.links.begin(), bonus.links.end(), m.partner) == bonus.links.end()) {
                    bonus.links.push_back(m.partner);
                }
            }
        }
        tower->synergy = std::move(bonus);
        tower->redraw();
    }
}

// Returns -1 when there is no tower with data. The top level is not checked here;
// try_upgrade_tower rules it out before asking.
int64_t Battle::upgrade_cost(int slot) const {
    Tower* t = tower_at(slot);
    if (!t || !t->data) {
        return -1;
    }
    return GameState::tower_upgrade_cost(*t->data, t->level);
}

bool Battle::try_upgrade_tower(int slot) {
    GameState* gs = GameState::get();
    Tower* t = tower_at(slot);
    if (state == State::ENDED || !gs || !t || !t->data || t->level >= GameState::MAX_TOWER_LEVEL) {
        return false;
    }
    // The price depends on the current level, so it must be read before the level is raised.
    int64_t price = upgrade_cost(slot);
    if (!gs->pay(Json{{"gold", price}})) {
        return false;
    }
    t->level += 1;
    t->play_upgrade();
    _sound("upgrade");
    TowerEntry& entry = gs->towers[slot];
    entry.level = t->level;
    entry.invested += price;
    t->redraw();
    tower_moment.emit(TowerMoment{TowerMoment::Kind::Upgraded, *t});
    return true;
}

int64_t Battle::evolve_cost(int slot) const {
    Tower* t = tower_at(slot);
    if (!t || !t->data) {
        return -1;
    }
    return GameState::tower_evolve_cost(*t->data);
}

// Tells whether the tower is ready, not whether the gold suffices; that shows only when
// try_evolve_tower pays.
bool Battle::can_evolve(int slot) const {
    Tower* t = tower_at(slot);
    return t && t->data && t->level >= GameState::MAX_TOWER_LEVEL && !t->evolved && Tower::evolve_row(t->data->id);
}

bool Battle::try_evolve_tower(int slot) {
    GameState* gs = GameState::get();
    if (state == State::ENDED || !gs || !can_evolve(slot)) {
        return false;
    }
    Tower* t = tower_at(slot);
    int64_t price = evolve_cost(slot);
    if (!gs->pay(Json{{"gold", price}})) {
        return false;
    }
    t->evolved = true;
    TowerEntry& entry = gs->towers[slot];
    entry.evolved = true;
    entry.invested += price;

    t->play_upgrade();
    _sound("upgrade");
    _sound("streak");
    tower_moment.emit(TowerMoment{TowerMoment::Kind::Evolved, *t});
    if (Profile* prof = Profile::get()) {
        prof->stat_add("tower_evolves");
    }
    t->redraw();
    return true;
}

int64_t Battle::sell_value(int slot) const {
    GameState* gs = GameState::get();
    if (!gs) {
        return 0;
    }
    auto it = gs->towers.find(slot);
    if (it == gs->towers.end()) {
        return 0;
    }
    // Rounded down: 100 invested sells for 60, 99 for 59.
    return static_cast<int64_t>(std::floor(static_cast<double>(it->second.invested) * GameState::TOWER_SELL_REFUND));
}

int64_t Battle::sell_tower(int slot) {
    GameState* gs = GameState::get();
    Tower* t = tower_at(slot);
    if (state == State::ENDED || !gs || !t) {
        return 0;
    }
    // Must come before the run entry is erased, since sell_value reads the invested sum from it.
    int64_t refund = sell_value(slot);
    gs->add_resources(Json{{"gold", refund}});
    tower_moment.emit(TowerMoment{TowerMoment::Kind::Sold, *t, refund});
    t->play_remove();
    _sound("sell");
    towers.erase(std::find_if(towers.begin(), towers.end(), [slot](const auto& e) { return e.first == slot; }));
    gs->towers.erase(slot);
    // Runs after the tower has left the list, so its former neighbours lose what it gave them.
    update_synergies();
    return refund;
}

// An unknown mode or an empty slot changes nothing. The choice is copied to the run entry so that
// it agrees with the live tower.
void Battle::set_target_mode(int slot, const std::string& mode) {
    Tower* t = tower_at(slot);
    if (!t || std::find(Tower::TARGET_MODES.begin(), Tower::TARGET_MODES.end(), mode) == Tower::TARGET_MODES.end()) {
        return;
    }
    t->target_mode = mode;
    if (GameState* gs = GameState::get()) {
        auto it = gs->towers.find(slot);
        if (it != gs->towers.end()) {
            it->second.target = mode;
        }
    }
}

// A wall with hit points left is refused, even a damaged one: that is the case for
// try_repair_wall. A wall at zero can be built again at the full build cost.
bool Battle::try_build_wall(int index) {
    GameState* gs = GameState::get();
    if (state == State::ENDED || !gs || !gs->walls_unlocked() || !wall_active(index) || _wall_hp(index) > 0) {
        return false;
    }
    if (!gs->pay(GameState::WALL_BUILD_COST)) {
        return false;
    }
    gs->walls[index] = gs->wall_max_hp();
    wall_moment.emit(WallMoment{WallMoment::Kind::Built, index, map->wall_points[static_cast<size_t>(index)]});
    _sound("build_wall");
    return true;
}

// Needs a wall that is damaged but still standing. The cost is the same however much is missing,
// and the wall returns to full hit points.
bool Battle::try_repair_wall(int index) {
    GameState* gs = GameState::get();
    int hp = _wall_hp(index);
    if (state == State::ENDED || !gs || hp <= 0 || hp >= gs->wall_max_hp()) {
        return false;
    }
    if (!gs->pay(GameState::WALL_REPAIR_COST)) {
        return false;
    }
    gs->walls[index] = gs->wall_max_hp();
    _sound("build_wall");
    return true;
}
