/*
 * Runs the content checks in one fixed sequence on a single private object and returns the
 * problems they gather. The loading passes read each listed record through ItemDB and turn the
 * messages captured from the log into problems against that record's file. The reference passes
 * then look the same records up again, follow the ids they name and report links that lead
 * nowhere, disagree or loop. All passes share the captured log, so messages left in it by one
 * lookup would be charged to whichever record calls _take_log next.
 */
#include "tools/content/content_check.h"

#include <algorithm>
#include <functional>

#include "battle/boss_ai.h"
#include "data/building_data.h"
#include "data/enemy_data.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/tech_data.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

// The resources a run holds: every price, income and reward is paid in these.
const std::set<std::string> RUN_RESOURCES = {"gold", "essence", "scrap"};

// Gives the label a problem is reported under: folder "towers" and id "x" give
// "data/towers/x.json".
std::string record_file(std::string_view folder, std::string_view id) {
    return fmt("data/%s/%s.json", folder, id);
}

// Exact, case-sensitive match. The tech and tower references test this before the lookup, so an id
// outside its list fails without being loaded.
bool listed(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

std::vector<std::string> ContentCheck::run() {
    ContentCheck check;
    // Capture has to be on before the first load, because _take_log builds problems from what was
    // logged.
    Log::capture(true);
    // Starts from an empty cache so that the loads below read the records afresh and their
    // messages fall inside this capture.
    ItemDB::clear_cache();
    check._towers();
    check._enemies();
    check._buildings();
    check._techs();
    check._maps();
    check._strays();
    // The reference passes skip a listed record that did not load, relying on the loading passes
    // above to have reported it.
    check._tower_refs();
    check._enemy_refs();
    check._tech_refs();
    check._tech_cycles();
    check._campaigns();
    check._pools();
    check._modes();
    // Has to follow the passes that call _text, since it works on the texts they gathered.
    check._texts();
    check._enemy_art();
    Log::capture(false);
    // The move is spelled out because a member of a local object would otherwise be copied on
    // return.
    return std::move(check._problems);
}

// ---- plumbing -------------------------------------------------------------------------------------------------

void ContentCheck::_problem(const std::string& where, const std::string& what) {
    _problems.push_back(where + ": " + what);
}

void ContentCheck::_take_log(const std::string& where) {
    for (const std::string& message : Log::take()) {
        _problem(where, message);
    }
}

void ContentCheck::_drop_log() {
    Log::take();
}

// Taking the log empties all of it, not just this lookup's messages, so a record's own messages
// must go through _take_log before any reference is followed.
const EnemyData* ContentCheck::_ref_enemy(std::string_view id) {
    const EnemyData* e = ItemDB::enemy(id);
    Log::take();
    return e;
}

bool ContentCheck::_ref_tech(std::string_view id) {
    bool ok = ItemDB::tech(id) != nullptr;
    Log::take();
    return ok;
}

bool ContentCheck::_ref_tower(std::string_view id) {
    bool ok = ItemDB::tower(id) != nullptr;
    Log::take();
    return ok;
}

const MapData* ContentCheck::_ref_map(std::string_view id) {
    const MapData* m = ItemDB::map(id);
    Log::take();
    return m;
}

// Reports at most one problem per entry: an unknown name is reported without looking at its
// amount. An amount of 0 passes, while -5 or a string does not. A value that is no object ends the
// check, as it has no entries to walk.
void ContentCheck::_resources(const std::string& where, std::string_view key, const Json& record) {
    if (!record.is_object()) {
        _problem(where, fmt("%s is not a resource record", key));
        return;
    }
    for (const auto& [name, amount] : record.items()) {
        // The is_number test below comes before get<double>, so only real numbers are converted.
        if (!RUN_RESOURCES.count(name)) {
            _problem(where, fmt("%s uses '%s'; only gold, essence and scrap are run resources", key, name));
        } else if (!amount.is_number() || amount.get<double>() < 0) {
            _problem(where, fmt("%s of %s is not an amount of at least 0", key, name));
        }
    }
}

// A text is kept once, under the first record that used it: one shared by a tower and an enemy
// stays with the tower, since towers load first. The map finds duplicates and the vector keeps the
// order, so both must grow together. Empty texts are not recorded.
void ContentCheck::_text(const std::string& where, const std::string& text) {
    if (text.empty() || _text_where.count(text)) {
        return;
    }
    _text_where.emplace(text, where);
    _text_order.push_back(text);
}

// ---- loading the definition lists -----------------------------------------------------------------------------

void ContentCheck::_towers() {
    for (const std::string& id : ItemDB::TOWER_IDS) {
        std::string where = record_file("towers", id);
        const TowerData* t = ItemDB::tower(id);
        if (!t) {
            // A record that fails to load yields the single problem below; its log messages are
            // dropped so they neither repeat it nor spill over to the next id.
            _drop_log();
            _problem(where, "missing or not a JSON object");
            continue;
        }
        // A record can load and still have logged complaints, and each of them becomes a problem
        // of its own.
        _take_log(where);
        _text(where, *t->source_display_name);
        _text(where, *t->source_description);
    }
}

void ContentCheck::_enemies() {
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        std::string where = record_file("enemies", id);
        const EnemyData* e = ItemDB::enemy(id);
        if (!e) {
            _drop_log();
            _problem(where, "missing or not a JSON object");
            continue;
        }
        _take_log(where);
        _resources(where, "reward", e->reward);
        _text(where, *e->source_display_name);
        _text(where, *e->source_description);
    }
}

void ContentCheck::_buildings() {
    for (const std::string& id : ItemDB::BUILDING_IDS) {
        std::string where = record_file("buildings", id);
        const BuildingData* b = ItemDB::building(id);
        if (!b) {
            _drop_log();
            _problem(where, "missing or not a JSON object");
            continue;
        }
        _take_log(where);
        _resources(where, "cost", b->cost);
        _resources(where, "income_per_level", b->income_per_level);
        _text(where, *b->source_display_name);
        _text(where, *b->source_description);
    }
}

void ContentCheck::_techs() {
    for (const std::string& id : ItemDB::TECH_IDS) {
        std::string where = record_file("tech", id);
        const TechData* t = ItemDB::tech(id);
        if (!t) {
            _drop_log();
            _problem(where, "missing or not a JSON object");
            continue;
        }
        _take_log(where);
        _resources(where, "cost", t->cost);
        _text(where, *t->source_display_name);
        _text(where, *t->source_description);
    }
}

// A record file whose name is no id of its list is never loaded: a misspelt file name, most likely.
void ContentCheck::_strays() {
    // Pairs a content folder with the id list that decides what is loaded from it; list is that id
    // list's name as shown in the problem text.
    struct Folder {
        std::string_view folder;
        const std::vector<std::string>* ids;
        std::string_view list;
    };
    const Folder folders[] = {
        {"towers", &ItemDB::TOWER_IDS, "TOWER_IDS"},
        {"enemies", &ItemDB::ENEMY_IDS, "ENEMY_IDS"},
        {"buildings", &ItemDB::BUILDING_IDS, "BUILDING_IDS"},
        {"tech", &ItemDB::TECH_IDS, "TECH_IDS"},
        {"maps", &ItemDB::MAP_IDS, "MAP_IDS"},
        {"campaigns", &ItemDB::CAMPAIGN_IDS, "CAMPAIGN_IDS"},
    };
    for (const Folder& f : folders) {
        for (const std::string& name : Files::list_content(fmt("data/%s", f.folder))) {
            // The 5 is the length of ".json": "wall.json" gives "wall". A bare ".json" or another
            // extension gives an empty id, which is reported as a stray too.
            std::string id = name.size() > 5 && name.ends_with(".json") ? name.substr(0, name.size() - 5) : "";
            if (id.empty() || !listed(*f.ids, id)) {
                _problem(fmt("data/%s/%s", f.folder, name), fmt("not an id of %s, so it is never loaded", f.list));
            }
        }
    }
}

// ---- references among records ---------------------------------------------------------------------------------

void ContentCheck::_tower_refs() {
    for (const std::string& id : ItemDB::TOWER_IDS) {
        const TowerData* t = ItemDB::tower(id);
        if (!t || t->required_tech.empty()) {
            continue;
        }
        std::string where = record_file("towers", id);
        if (!listed(ItemDB::TECH_IDS, t->required_tech) || !_ref_tech(t->required_tech)) {
            _problem(where, fmt("required_tech '%s' is not a tech that loads", t->required_tech));
            continue;
        }
        // Not null here, because _ref_tech has just found the same id.
        const TechData* tech = ItemDB::tech(t->required_tech);
        // Checks the link from the tower's side; _tech_refs checks it from the tech's side. If
        // tower A names tech X but X unlocks B, A is reported here, and X is reported there unless
        // B names X as well.
        if (tech->effect_key != "unlock_tower" || tech->effect_target != id) {
            _problem(where, fmt("required_tech '%s' does not unlock this tower (its effect is '%s' on '%s')",
                                t->required_tech, tech->effect_key, tech->effect_target));
        }
    }
}

// Works in three steps: each kind's own split fields, then the chains formed by split_into, then
// the boss kits.
void ContentCheck::_enemy_refs() {
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        const EnemyData* e = ItemDB::enemy(id);
        if (!e) {
            continue;
        }
        std::string where = record_file("enemies", id);
        if (!e->split_into.empty()) {
            if (!_ref_enemy(e->split_into)) {
                _problem(where, fmt("split_into '%s' is not an enemy that loads", e->split_into));
            } else if (e->split_count < 1) {
                _problem(where,
                         fmt("split_into '%s' with a split_count of %d spawns nothing", e->split_into, e->split_count));
            }
        } else if (e->split_count > 0) {
            // The two split fields go together: a positive count needs a kind to split into.
            _problem(where, fmt("split_count %d without split_into", e->split_count));
        }
    }
    // A kind that splits, directly or through its children, back into itself never stops splitting.
    std::set<std::string> reported;
    for (const std::string& id : ItemDB::ENEMY_IDS) {
        std::vector<std::string> chain{id};
        // Each kind has at most one split_into, so following it is a simple walk that ends at a
        // kind that does not split or does not load.
        for (const EnemyData* e = _ref_enemy(id); e && !e->split_into.empty(); e = _ref_enemy(e->split_into)) {
            auto seen = std::find(chain.begin(), chain.end(), e->split_into);
            if (seen != chain.end()) {
                // Only a cycle that returns to the starting kind is reported from here. With a ->
                // b -> c -> b, the walk from a stops silently, and the walk from b reports "b -> c
                // -> b".
                if (seen == chain.begin() && !reported.count(id)) {
                    // Marks every member, so the walk starting from c does not report the same
                    // cycle again.
                    reported.insert(chain.begin(), chain.end());
                    std::string path;
                    for (const std::string& step : chain) {
                        path += step + " -> ";
                    }
                    _problem(record_file("enemies", id), "split_into forms a cycle: " + path + id);
                }
                // Leaves the walk even when nothing is reported; without it a cycle would be
                // followed forever.
                break;
            }
            chain.push_back(e->split_into);
        }
    }
    // Every boss kit belongs to a boss, and what its skill summons exists.
    for (const BossKit& kit : BossAI::KITS) {
        const EnemyData* boss = _ref_enemy(kit.boss);
        std::string where = record_file("enemies", kit.boss);
        if (!boss) {
            continue;
        }
        if (!boss->is_boss) {
            _problem(where, "has a boss kit but is not a boss (is_boss is false)");
        }
        // An empty summon id means there is nothing to look up. This runs even when the kit's
        // owner is not a boss, so both problems can be reported.
        if (!kit.summon.id.empty() && !_ref_enemy(kit.summon.id)) {
            _problem(where, fmt("its skill summons '%s', which is not an enemy that loads", kit.summon.id));
        }
    }
}

void ContentCheck::_tech_refs() {
    for (const std::string& id : ItemDB::TECH_IDS) {
        const TechData* t = ItemDB::tech(id);
        if (!t) {
            continue;
        }
        std::string where = record_file("tech", id);
        for (const std::string& r : t->requires_) {
            if (!listed(ItemDB::TECH_IDS, r) || !_ref_tech(r)) {
                _problem(where, fmt("requires '%s', which is not a tech that loads", r));
            }
        }
        if (t->effect_key == "unlock_tower") {
            // An unlisted id and one that does not load both end up as null, so a single message
            // covers them.
            const TowerData* tower = listed(ItemDB::TOWER_IDS, t->effect_target) && _ref_tower(t->effect_target)
                                         ? ItemDB::tower(t->effect_target)
                                         : nullptr;
            if (!tower) {
                _problem(where, fmt("unlocks '%s', which is not a tower that loads", t->effect_target));
            } else if (tower->required_tech != id) {
                _problem(where, fmt("unlocks '%s', but that tower's required_tech is '%s'", t->effect_target,
                                    tower->required_tech));
            }
        } else if (!t->effect_target.empty() &&
                   (!listed(ItemDB::TOWER_IDS, t->effect_target) || !_ref_tower(t->effect_target))) {
            // Effects other than unlock_tower may leave the target empty; a target that is given
            // must be a tower.
            _problem(where, fmt("effect_target '%s' is not a tower that loads", t->effect_target));
        }
    }
}

// A tech that requires itself, directly or through others, can never be researched.
void ContentCheck::_tech_cycles() {
    // None has to stay the first value: marks[id] creates a missing entry as zero, which must read
    // as not yet visited. Open means on the current path, Done means fully explored.
    enum class Mark { None, Open, Done };
    std::map<std::string, Mark> marks;
    std::vector<std::string> stack;
    std::set<std::string> reported;
    // Depth-first walk along requires_. It is a std::function so that the lambda can call itself
    // by name.
    std::function<void(const std::string&)> visit = [&](const std::string& id) {
        marks[id] = Mark::Open;
        stack.push_back(id);
        const TechData* t = listed(ItemDB::TECH_IDS, id) ? ItemDB::tech(id) : nullptr;
        for (const std::string& r : t ? t->requires_ : std::vector<std::string>{}) {
            // A requirement that does not resolve is skipped, since _tech_refs reports it.
            if (!listed(ItemDB::TECH_IDS, r) || !ItemDB::tech(r)) {
                continue;
            }
            // Meeting an Open tech closes a cycle, which is the part of the stack from that tech
            // on. With a, b, c on the stack and c requiring b, the report is "b -> c -> b" and a
            // is left out.
            if (marks[r] == Mark::Open) {
                auto from = std::find(stack.begin(), stack.end(), r);
                // A cycle that closes on a tech already named in a reported cycle is not reported.
                if (!reported.count(r)) {
                    std::string path;
                    for (auto it = from; it != stack.end(); ++it) {
                        path += *it + " -> ";
                        reported.insert(*it);
                    }
                    _problem(record_file("tech", r), "requires form a cycle: " + path + r);
                }
            } else if (marks[r] == Mark::None) {
                visit(r);
            }
        }
        stack.pop_back();
        // A Done tech is not entered again, so one required by several others is explored once and
        // is not mistaken for a cycle.
        marks[id] = Mark::Done;
    };
    for (const std::string& id : ItemDB::TECH_IDS) {
        if (marks[id] == Mark::None && ItemDB::tech(id)) {
            visit(id);
        }
    }
    // The lookups above go straight to ItemDB, so whatever they logged is cleared here before
    // _campaigns runs.
    _drop_log();
}
