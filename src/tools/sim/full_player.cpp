#include "tools/sim/full_player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "battle/battle.h"
#include "battle/boss_ai.h"
#include "data/building_data.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "enemies/enemy.h"
#include "services/game_state.h"
#include "services/profile.h"
#include "tools/sim/auto_player.h"
#include "towers/tower.h"

const std::vector<const char*> FullPlayer::RESEARCH_ORDER = {
    "tech_walls",  "tech_frost",  "tech_gatling", "tech_gears", "tech_soulfire", "tech_ward",    "tech_lightning",
    "tech_sniper", "tech_mortar", "tech_plating", "tech_flame", "tech_fusion",   "tech_salvage", "tech_curse",
};

const std::vector<const char*> FullPlayer::CARD_ORDER = {
    "sharp", "rapid", "slayer", "discount", "eagle", "bulwark", "hero", "bounty", "harvest", "cache",
};

namespace {

// Seconds of battle time between two purchase rounds during a wave.
constexpr double SPEND_EVERY = 0.5;
// Road samples for the coverage of a slot, in stage units.
constexpr double COVER_STEP = 8.0;
// Boss passives that turn a wall against the defender: "vampirism" heals the boss at every blow on a wall, and
// "pumpkin_crown" keeps the scarecrows beside the boss alive, so a wall that holds them there only feeds them.
constexpr std::string_view WALL_FED_PASSIVES[] = {"vampirism", "pumpkin_crown"};
// A wall is repaired once it is down to this share of its hit points.
constexpr double WALL_REPAIR_AT = 0.5;
// The most walls the player raises on one night; scrap also pays for research.
constexpr int WALLS_MAX = 3;
// A cheaper step is taken at once when it is worth at least this share of the best step per gold.
constexpr double GOOD_ENOUGH = 0.75;
// Income buildings pay for themselves in about three dawns; later than this they are not built.
constexpr int INCOME_NIGHTS_LEFT = 4;
// Gold the city leaves for the next night's towers: a base and more each night, as the waves grow.
constexpr int64_t RESERVE_BASE = 150;
constexpr int64_t RESERVE_PER_NIGHT = 30;

// One step of the city plan: build `id` on `plot`, or raise it to `level`.
struct PlanStep {
    const char* id;
    int plot;
    int level;
};

// Income first (gold, then the research resources), then damage and the core, then the second levels.
constexpr PlanStep CITY_PLAN[] = {
    {"building_mine", 0, 1},     {"building_soulwell", 1, 1},  {"building_scrapyard", 2, 1},
    {"building_forge", 3, 1},    {"building_mine", 0, 2},      {"building_forge", 3, 2},
    {"building_vault", 4, 1},    {"building_soulwell", 1, 2},  {"building_scrapyard", 2, 2},
    {"building_forge", 3, 3},    {"building_forge", 5, 1},     {"building_mine", 0, 3},
    {"building_forge", 5, 2},    {"building_vault", 4, 2},     {"building_forge", 5, 3},
    {"building_soulwell", 1, 3}, {"building_scrapyard", 2, 3}, {"building_vault", 4, 3},
};

bool is_income(const BuildingData& b) {
    return b.income_per_level.is_object() && !b.income_per_level.empty();
}

// Damage per second with splash, chains and effects weighed in, before range: what one second in reach is worth.
// Each hit loses the armour of the night's enemies, weighed by their share of the night's hit points.
double strength(const TowerData& kind, bool has_flyers, const std::vector<std::pair<double, double>>& armour,
                double level_mult = 1.0) {
    if (kind.is_aura()) {
        return 0.0;
    }
    double hit = kind.damage * level_mult;
    double through = hit;
    if (!kind.ignores_armor && !armour.empty()) {
        double weight = 0.0;
        double sum = 0.0;
        for (const auto& [w, a] : armour) {
            weight += w;
            sum += w * std::max(hit - a, 0.25 * hit);
        }
        through = weight > 0.0 ? sum / weight : hit;
    }
    double dps = through * kind.attack_rate;
    double splash = 1.0 + kind.splash_radius / 40.0;
    double chain = 1.0 + 0.6 * kind.chain_count;
    double effects = 1.0 + kind.slow_percent + kind.burn_dps * kind.burn_duration / std::max(1.0, kind.damage);
    double layers = kind.hits_air && kind.hits_ground ? 1.0 : has_flyers ? 0.6 : 1.0;
    return dps * splash * chain * effects * layers;
}

bool night_has_flyers(const Battle& battle) {
    for (const Json& wave : battle.waves) {
        for (const Json& group : (wave.is_array() ? wave : Json::array())) {
            const EnemyData* e = ItemDB::enemy(json::get_string(group, "enemy"));
            if (e && e->flying) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

// ---- between runs -------------------------------------------------------------------------------------------

void FullPlayer::spend_medals(Profile& profile) {
    profile.check_achievements();
    profile.claim_all_achievements();
    const std::string hero = profile.hero();
    while (true) {
        // The cheapest step first; a tie goes to the sanctum's own order, the hero after it.
        std::string_view take;
        int64_t price = 0;
        for (std::string_view id : Profile::UPGRADE_ORDER) {
            if (!profile.upgrade_maxed(id) && (take.empty() || profile.upgrade_cost(id) < price)) {
                take = id;
                price = profile.upgrade_cost(id);
            }
        }
        const bool hero_step = profile.can_upgrade_hero(hero) && (take.empty() || profile.hero_next_cost(hero) < price);
        if (hero_step) {
            profile.upgrade_hero(hero);
        } else if (take.empty() || !profile.buy_upgrade(take)) {
            return;
        }
    }
}

// ---- the day ------------------------------------------------------------------------------------------------

void FullPlayer::day(GameState& gs) {
    // The card first: "cache" pays at once, the others shape what the city and the night are worth.
    if (!gs.card_offer.empty()) {
        for (const char* id : CARD_ORDER) {
            if (std::find(gs.card_offer.begin(), gs.card_offer.end(), id) != gs.card_offer.end()) {
                gs.pick_card(id);
                break;
            }
        }
    }

    // Research: the first tech of the order that is open; one that cannot be paid yet holds back the resources
    // it needs, so a cheaper tech further down does not take them.
    std::vector<std::string> held;
    for (bool bought = true; bought;) {
        bought = false;
        for (const char* id : RESEARCH_ORDER) {
            const TechData* tech = ItemDB::tech(id);
            if (!tech || gs.has_tech(id) || !gs.tech_requirements_met(*tech)) {
                continue;
            }
            bool blocked = false;
            for (auto it = tech->cost.begin(); it != tech->cost.end(); ++it) {
                blocked = blocked || std::find(held.begin(), held.end(), it.key()) != held.end();
            }
            if (blocked) {
                continue;
            }
            if (gs.can_afford(tech->cost) && gs.research(id)) {
                bought = true;
                break;
            }
            for (auto it = tech->cost.begin(); it != tech->cost.end(); ++it) {
                held.push_back(it.key());
            }
        }
    }

    // The city: the plan's next step while the gold above the night's reserve pays for it.
    // The first night's gold all goes to towers; later the city gets what the next night can spare.
    if (gs.night <= 1) {
        return;
    }
    const int nights_left = gs.max_nights() - gs.night + 1;
    const int64_t reserve = RESERVE_BASE + RESERVE_PER_NIGHT * static_cast<int64_t>(gs.night);
    for (const PlanStep& step : CITY_PLAN) {
        const BuildingData* b = ItemDB::building(step.id);
        if (!b) {
            continue;
        }
        const PlotEntry& plot = gs.buildings[static_cast<size_t>(step.plot)];
        if (!plot.empty() && (plot.id != step.id || plot.level >= step.level)) {
            continue;
        }
        if (is_income(*b) && nights_left < INCOME_NIGHTS_LEFT) {
            continue;
        }
        Json cost = plot.empty() ? b->cost : GameState::building_upgrade_cost(*b, plot.level);
        if (!gs.can_afford(cost) || gs.get_res("gold") - json::get_int(cost, "gold") < reserve) {
            break;
        }
        bool done = plot.empty() ? gs.build_building(step.plot, step.id) : gs.upgrade_building(step.plot);
        if (!done) {
            break;
        }
    }
}

// ---- the night ----------------------------------------------------------------------------------------------

void FullPlayer::step(Battle& battle, double dt) {
    if (battle.state == Battle::State::ENDED) {
        return;
    }
    if (battle.state == Battle::State::PREP) {
        _spend(battle);
        _walls(battle);
        _targets(battle);
        _spend_wait = SPEND_EVERY;
        return;
    }
    if (battle.wave_index != _wave) {
        _wave = battle.wave_index;
        _wave_total = battle.remaining_to_spawn() + static_cast<int>(battle.enemies.size());
        _peak = 0;
    }
    _spend_wait -= dt;
    if (_spend_wait <= 0.0) {
        _spend_wait = SPEND_EVERY;
        _spend(battle);
        _walls(battle);
        _targets(battle);
    }
    _hero(battle);
}

void FullPlayer::begin(Battle& battle) {
    _cover.clear();
    _wall_order.clear();
    _armour.clear();
    _wave = -1;
    _wave_total = 0;
    _peak = 0;
    _spend_wait = 0.0;
    if (!battle.map) {
        return;
    }
    // The night's enemies: each kind's share of the hit points and its armour, the night's modifier included.
    const double armour_mod = ItemDB::mod("mod_armor", 0.0);
    for (const Json& wave : battle.waves) {
        for (const Json& group : (wave.is_array() ? wave : Json::array())) {
            const EnemyData* e = ItemDB::enemy(json::get_string(group, "enemy"));
            if (e) {
                _armour.emplace_back(e->max_hp * json::get_int32(group, "count", 0), e->armor + armour_mod);
            }
        }
    }

    // Walls where the most routes meet first, then those with the most tower reach around them; ties by number.
    std::vector<std::pair<double, int>> order;
    for (int w = 0; w < static_cast<int>(battle.wall_progress.size()); ++w) {
        int on = 0;
        for (double o : battle.wall_progress[static_cast<size_t>(w)]) {
            on += o >= 0.0 ? 1 : 0;
        }
        if (on == 0) {
            continue;
        }
        Vec2 at = battle.map->wall_points[static_cast<size_t>(w)];
        int near = 0;
        for (Vec2 s : battle.map->slots) {
            near += s.distance_to(at) < 220.0 ? 1 : 0;
        }
        order.emplace_back(-(on * 100.0 + near), w);
    }
    std::sort(order.begin(), order.end());
    bool meeting = !order.empty() && order.front().first <= -200.0;
    for (const auto& [score, w] : order) {
        // Where routes meet, only the meeting points; on a night of one route, the best-covered point.
        if (meeting ? score <= -200.0 : _wall_order.empty()) {
            _wall_order.push_back(w);
        }
    }
    if (_wall_order.size() > static_cast<size_t>(WALLS_MAX)) {
        _wall_order.resize(WALLS_MAX);
    }
}

double FullPlayer::_coverage(const Battle& battle, int slot, double range) {
    // Ranges within 10 units share their sums.
    auto key = std::make_pair(slot, static_cast<int>(range / 10.0));
    auto it = _cover.find(key);
    if (it != _cover.end()) {
        return it->second;
    }
    Vec2 at = battle.map->slots[static_cast<size_t>(slot)];
    double r = key.second * 10.0;
    double length = 0.0;
    for (const PathCurve& c : battle.curves) {
        for (double o = 0.0; o < c.length(); o += COVER_STEP) {
            if (c.sample(o).distance_to(at) <= r) {
                length += COVER_STEP;
            }
        }
    }
    _cover[key] = length;
    return length;
}

void FullPlayer::_spend(Battle& battle) {
    GameState* gs = GameState::get();
    if (!gs || !battle.map) {
        return;
    }
    const bool flyers = night_has_flyers(battle);
    const double range_mult = gs->tower_range_mult();
    for (int round = 0; round < 64; ++round) {
        // Every step the battle offers, with its worth per gold; the best one, and the best one affordable now.
        struct Step {
            double per_gold = 0.0;
            int64_t price = 0;
            int slot = -1;
            const TowerData* build = nullptr;
            bool evolve = false;
        };
        Step best;
        Step best_now;
        const int64_t gold = gs->get_res("gold");
        auto offer = [&](const Step& s) {
            if (s.per_gold > best.per_gold) {
                best = s;
            }
            if (s.price <= gold && s.per_gold > best_now.per_gold) {
                best_now = s;
            }
        };
        for (int slot = 0; slot < static_cast<int>(battle.map->slots.size()); ++slot) {
            Tower* t = battle.tower_at(slot);
            if (!t) {
                for (const std::string& id : ItemDB::TOWER_IDS) {
                    const TowerData* kind = ItemDB::tower(id);
                    if (!kind || !gs->is_tower_unlocked(*kind)) {
                        continue;
                    }
                    Step s;
                    s.price = gs->tower_cost(*kind);
                    s.slot = slot;
                    s.build = kind;
                    s.per_gold = strength(*kind, flyers, _armour) *
                                 _coverage(battle, slot, kind->attack_range * range_mult) /
                                 static_cast<double>(std::max<int64_t>(1, s.price));
                    if (s.per_gold > 0.0) {
                        offer(s);
                    }
                }
                continue;
            }
            if (!t->data || t->data->is_aura()) {
                continue;
            }
            double cover = _coverage(battle, slot, t->attack_range());
            Step s;
            s.slot = slot;
            if (t->level < GameState::MAX_TOWER_LEVEL) {
                s.price = battle.upgrade_cost(slot);
                // A level adds half the base damage; what gets through the armour is what counts.
                const double at = 1.0 + 0.5 * (t->level - 1);
                const double gain =
                    strength(*t->data, flyers, _armour, at + 0.5) - strength(*t->data, flyers, _armour, at);
                s.per_gold = gain * cover / static_cast<double>(std::max<int64_t>(1, s.price));
            } else if (battle.can_evolve(slot)) {
                s.price = battle.evolve_cost(slot);
                s.evolve = true;
                s.per_gold = 0.6 * strength(*t->data, flyers, _armour) * cover /
                             static_cast<double>(std::max<int64_t>(1, s.price));
            } else {
                continue;
            }
            if (s.per_gold > 0.0) {
                offer(s);
            }
        }
        if (best.slot < 0) {
            return;
        }
        // Take the best step when it can be paid; a nearly as good one that can be paid now; else save up.
        const Step& take = best.price <= gold ? best : best_now;
        if (take.slot < 0 || (take.slot != best.slot && take.per_gold < GOOD_ENOUGH * best.per_gold) ||
            take.price > gold) {
            return;
        }
        bool done = false;
        if (take.build) {
            done = battle.try_build_tower(take.slot, take.build->id);
        } else if (take.evolve) {
            done = battle.try_evolve_tower(take.slot);
        } else {
            done = battle.try_upgrade_tower(take.slot);
        }
        if (!done) {
            return;
        }
    }
}

void FullPlayer::_walls(Battle& battle) {
    GameState* gs = GameState::get();
    if (!gs || !gs->walls_unlocked()) {
        return;
    }
    for (const Enemy* e : battle.enemies) {
        if (e && e->alive && e->is_boss()) {
            const std::string passive = BossAI::passive_id(e);
            if (std::find(std::begin(WALL_FED_PASSIVES), std::end(WALL_FED_PASSIVES), passive) !=
                std::end(WALL_FED_PASSIVES)) {
                return;
            }
        }
    }
    const int max_hp = gs->wall_max_hp();
    for (int w : _wall_order) {
        auto it = gs->walls.find(w);
        int hp = it == gs->walls.end() ? 0 : it->second;
        if (hp <= 0) {
            battle.try_build_wall(w);
        } else if (hp <= WALL_REPAIR_AT * max_hp) {
            battle.try_repair_wall(w);
        }
    }
}

void FullPlayer::_targets(Battle& battle) {
    // The sniper's slow, heavy shot goes to the strongest enemy in reach; every other kind stops the first.
    for (const auto& [slot, t] : battle.towers) {
        if (!t || !t->data) {
            continue;
        }
        const std::string want = t->data->id == "tower_sniper" ? "strong" : "first";
        if (t->target_mode != want) {
            battle.set_target_mode(slot, want);
        }
    }
}

void FullPlayer::_hero(Battle& battle) {
    int alive = 0;
    bool boss = false;
    for (const Enemy* e : battle.enemies) {
        if (e && e->alive) {
            alive += 1;
            boss = boss || e->is_boss();
        }
    }
    const bool rising = alive > _peak;
    _peak = std::max(_peak, alive);
    if (!battle.hero_ready() || alive == 0) {
        return;
    }
    // Densest: half the wave on the field at once, a boss on it, the last spawns out and the crowd starting to
    // thin, or the core in danger.
    bool dense = 2 * alive >= std::max(2, _wave_total);
    bool past_peak = battle.remaining_to_spawn() == 0 && !rising && _peak >= 3;
    bool danger = battle.core_hp * 2 <= battle.core_max_hp;
    if (dense || boss || past_peak || danger) {
        battle.cast_hero();
    }
}
