// GameState: start-up, campaign and tier, the fresh run and resources; research, city buildings, run modifiers,
// prices and relocation; the night outcome, revive and buff cards; run saves, campaign progress and the legacy move.
// Nothing is cached: every answer is computed from the run as it stands.

#include "services/game_state.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/buff_cards.h"
#include "data/building_data.h"
#include "data/game_modes.h"
#include "data/heroes.h"
#include "data/item_db.h"
#include "data/map_data.h"
#include "data/server_clock.h"
#include "data/tech_data.h"
#include "data/tiers.h"
#include "data/tower_data.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/saved_file.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/live_ops.h"
#include "services/net.h"
#include "services/profile.h"

// new_game starts from these amounts: gold is then scaled by the start modifier and the tier,
// while essence and scrap gain just the flat start_res upgrade.
const Json GameState::START_RESOURCES = {{"gold", 240}, {"essence", 0}, {"scrap", 0}};
// relocate_to reads the scrap entry back as the refund for a standing wall, so a change of this
// price changes that refund too.
const Json GameState::WALL_BUILD_COST = {{"scrap", 12}};
const Json GameState::WALL_REPAIR_COST = {{"scrap", 5}};

namespace {

// Set by the constructor, so a later instance takes the place of an earlier one; null again once
// the current one is destroyed.
GameState* g_game_state = nullptr;

// Must equal the name save_file builds for blood_moon when no save_path is set, or a migrated save
// would not be found.
constexpr std::string_view FIRST_CAMPAIGN_SAVE = "save_blood_moon.json";
// The counters of a fresh run; a saved one of another type would break the battle's arithmetic.
constexpr std::array<std::string_view, 5> FRESH_COUNTERS = {"kills", "leaks", "towers_built", "nights_lost",
                                                            "play_time"};

// Tested before a plot number is cast to size_t, where a negative one would turn into a huge
// index.
bool valid_plot(int plot) {
    return plot >= 0 && plot < GameState::CITY_PLOTS;
}

// Lets on_night_won put the levels of its two XP payments into one array for the victory report.
void append_levels(Json& into, const std::vector<int>& levels) {
    for (int level : levels) {
        into.push_back(level);
    }
}

// A repeated id in a counts each time: {x, x} against {x} gives 2.
int shared_ids(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int n = 0;
    for (const std::string& id : a) {
        if (std::find(b.begin(), b.end(), id) != b.end()) {
            ++n;
        }
    }
    return n;
}

// A JSON object key written as decimal text, or nothing.
std::optional<int> key_number(const std::string& key) {
    int value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    // The whole key has to be one int: "12" gives 12, while "12a" leaves text over, "" has no
    // digits and a number too large for int sets ec. A negative key passes here;
    // _check_towers_and_walls compares it with the map.
    if (ec != std::errc() || ptr != end || key.empty()) {
        return std::nullopt;
    }
    return value;
}

// The JSON object a file holds, or nothing (missing, refused, damaged); the file is left as it is.
std::optional<Json> read_object(const std::string& name, size_t cap) {
    std::string text;
    if (name.empty() || Files::read_user(name, cap, text) != Files::Read::Ok) {
        return std::nullopt;
    }
    std::optional<Json> parsed = json::parse(text);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// The same, but a file that is there and cannot be used is kept as <name>.bad and logged (see SavedFile).
SavedFile::Load load_object(const std::string& name, size_t cap, SavedFile::Keep keep, Json& out) {
    // An empty name counts as a missing file, not a damaged one, so nothing is set aside for it
    // and _may_replace does not object.
    if (name.empty()) {
        return SavedFile::Load::Missing;
    }
    auto use = [&](std::string_view text) {
        std::optional<Json> parsed = json::parse(text);
        if (!parsed || !parsed->is_object()) {
            return false;
        }
        // Written only once an object was parsed, so the caller's starting value survives a
        // missing or damaged file.
        out = std::move(*parsed);
        return true;
    };
    return SavedFile::load(name, cap, "GameState", use, keep);
}

// Order and repeats are kept, because buff_count counts each copy of a card the run holds.
std::vector<std::string> known_cards(const Json& list) {
    std::vector<std::string> out;
    for (const Json& v : list) {
        std::string id = json::to_string(v, "");
        if (BuffCards::find(id)) {
            out.push_back(std::move(id));
        } else {
            Log::error_once(fmt("GameState: bỏ thẻ '%s' không có trong bảng thẻ", json::dump_compact(v)));
        }
    }
    return out;
}

} // namespace

// The order matters: ItemDB gets the run before new_game asks it for modifiers, the legacy save is
// moved before a campaign is chosen, and new_game runs last because it uses campaign and tier. No
// saved run is loaded here; that takes a call of load_game.
GameState::GameState(Profile& profile, GameStateOptions options) : _profile(profile), _options(options) {
    g_game_state = this;
    ItemDB::set_run(this);
    migrate_legacy_save();
    // Read here with the keeping rules, so that a progress file that cannot be used is set aside at start-up.
    Json progress = Json::object();
    // The result is not needed: on failure progress stays an empty object and the campaign falls
    // back to blood_moon.
    load_object(progress_file(), MAX_PROGRESS_BYTES, SavedFile::Keep::Move, progress);
    set_campaign(json::get_string(progress, "last", "blood_moon"));
    new_game();
}

GameState::~GameState() {
    // Another instance may have registered itself since; its pointers must outlive this one.
    if (g_game_state == this) {
        g_game_state = nullptr;
        ItemDB::set_run(nullptr);
    }
}

GameState* GameState::get() {
    return g_game_state;
}

const DailyMod* GameState::run_weekend_mod() const {
    // With battle_events off, the run has no weekend modifier whatever the calendar says.
    return _options.battle_events ? LiveOps::weekend_mod() : nullptr;
}

// ---- campaign, tier, fresh run ----------------------------------------------------------------------------------

void GameState::set_campaign(std::string_view id_in) {
    std::string id(id_in);
    const auto& ids = ItemDB::CAMPAIGN_IDS;
    // An id that is neither a listed campaign nor a mode, such as one left in an old progress
    // file, becomes blood_moon, so the rest of the run can rely on a known campaign.
    if (std::find(ids.begin(), ids.end(), id) == ids.end() && !GameModes::is_mode(id)) {
        id = "blood_moon";
    }
    // Compared before the assignment but announced after it, so listeners already find the new
    // campaign and tier. Setting the same campaign again resets the tier to 0 without a signal.
    bool changed = id != campaign;
    // Zero is valid for campaigns and modes alike, so it does no harm that campaign still holds
    // the old id here. A caller that wants another tier sets it afterwards, as from_dict does.
    set_tier(0);
    campaign = id;
    if (changed) {
        if (EventBus* bus = EventBus::get()) {
            bus->campaign_changed.emit(id);
        }
    }
}

void GameState::set_tier(int t) {
    // The result depends on campaign, so campaign has to be set first. A mode is held at 0;
    // elsewhere -3 becomes 0 and a number past the last tier becomes COUNT - 1.
    tier = GameModes::is_mode(campaign) ? 0 : std::clamp(t, 0, Tiers::COUNT - 1);
}

// Builds the run for campaign and tier as they stand, so both are chosen before the call. The save
// on disk is not touched.
void GameState::new_game() {
    // First: the campaign modifiers below may depend on the night.
    night = 1;
    hope = max_hope();
    // The upgrade is added before the multipliers: with an upgrade of 60, a modifier of 1.5 and a
    // tier multiplier of 1, the run starts with (240 + 60) * 1.5 = 450 gold.
    double gold = (json::get_number(START_RESOURCES, "gold") + static_cast<double>(_upgrade("start_gold"))) *
                  ItemDB::mod("mod_start_gold", 1.0) * Tiers::gold_mult(tier);
    int64_t start_res = _upgrade("start_res");
    resources = Json::object();
    resources["gold"] = json::clamp_to_int(std::round(gold));
    resources["essence"] = json::get_int(START_RESOURCES, "essence") + start_res;
    resources["scrap"] = json::get_int(START_RESOURCES, "scrap") + start_res;
    buildings.fill(PlotEntry{});
    researched.clear();
    towers.clear();
    walls.clear();
    buffs.clear();
    card_offer.clear();
    towers_map.clear();
    // from_dict lays the saved counters over these, so a key that a save lacks keeps its zero.
    stats = {{"kills", 0}, {"leaks", 0}, {"towers_built", 0}, {"nights_lost", 0}, {"play_time", 0.0}};
    pending_report = {{"type", "intro"}};
    // Sent last, so listeners redraw from a complete run.
    _announce_resources();
}

std::string GameState::star_key() const {
    return Profile::star_key(campaign, tier);
}

int GameState::max_hope() const {
    // A content modifier out of all proportion must not overflow the sum.
    int64_t mod = std::clamp<int64_t>(json::clamp_to_int(ItemDB::mod("mod_hope", 0.0)), -1000, 1000);
    int64_t h = START_HOPE + _upgrade("hope") + mod + Tiers::hope_delta(tier);
    // A sum of -4 is raised to 1; otherwise is_game_over would hold for a run that has just begun.
    return static_cast<int>(std::max<int64_t>(h, 1));
}

int GameState::max_nights() const {
    return ItemDB::night_count(campaign);
}

// Both open-ended modes count. For them night_text drops the total, track_progress shows blocks of
// ten, late_gold_mult stays at 1 and can_revive refuses.
bool GameState::is_endless() const {
    return campaign == GameModes::ENDLESS || campaign == GameModes::TOWER;
}

std::string GameState::night_text(int n) const {
    return is_endless() ? fmt("%d", n) : fmt("%d/%d", n, max_nights());
}

std::array<int, 2> GameState::track_progress(int done) const {
    if (!is_endless()) {
        return {done, max_nights()};
    }
    // A completed block of ten shows as 10 of 10, not 0 of 10.
    int q = std::max(done - 1, 0) / 10;
    // Examples: 0 done gives 0 of 10, 10 gives 10 of 10, 11 gives 1 of 10, and 23 gives q = 22 /
    // 10 = 2 and so 3 of 10.
    return {done - 10 * q, 10};
}

bool GameState::is_campaign_won() const {
    // night is the next night to play, so in a campaign of 10 nights this holds from 11 on, after
    // on_night_won has moved past the last one.
    return night > max_nights();
}

bool GameState::is_game_over() const {
    return hope <= 0;
}

// ---- resources and costs ----------------------------------------------------------------------------------------

int64_t GameState::get_res(std::string_view key) const {
    return json::get_int(resources, key, 0);
}

void GameState::add_resources(const Json& amounts) {
    // A negative amount takes away but stops at zero: 30 held and -50 added leaves 0. A key
    // outside RESOURCE_KEYS gets a balance too, which from_dict drops at the next load.
    if (amounts.is_object()) {
        for (auto it = amounts.begin(); it != amounts.end(); ++it) {
            if (!it.value().is_number()) {
                continue;
            }
            // Saturating: a hand-edited amount must not wrap a balance round.
            resources[it.key()] = std::max<int64_t>(0, sat_add(get_res(it.key()), json::to_int(it.value())));
        }
    }
    _announce_resources();
}

bool GameState::can_afford(const Json& cost) const {
    // A cost that is no object counts as free, here and in pay. Entries that are not numbers are
    // passed over in both, so the two agree on what is affordable.
    if (!cost.is_object()) {
        return true;
    }
    for (auto it = cost.begin(); it != cost.end(); ++it) {
        if (it.value().is_number() && get_res(it.key()) < json::to_int(it.value())) {
            return false;
        }
    }
    return true;
}

bool GameState::pay(const Json& cost) {
    // All or nothing: the whole price is checked before the first balance is lowered. Holding 50
    // gold and 5 scrap against a price of 40 gold and 12 scrap leaves both untouched.
    if (!can_afford(cost)) {
        return false;
    }
    if (cost.is_object()) {
        for (auto it = cost.begin(); it != cost.end(); ++it) {
            int64_t amount = it.value().is_number() ? json::to_int(it.value()) : 0;
            // A negative price from content never pays the player.
            if (amount > 0) {
                resources[it.key()] = get_res(it.key()) - amount;
            }
        }
    }
    // Listeners run here, before the caller has recorded what was bought; research, build_building
    // and upgrade_building therefore announce a second time.
    _announce_resources();
    return true;
}

std::string GameState::cost_to_text(const Json& cost) {
    std::string out;
    // Walking RESOURCE_KEYS instead of the cost fixes the order of the text and leaves out other
    // keys. One index reads both tables, so RESOURCE_NAMES must list its names in the order of
    // RESOURCE_KEYS.
    for (size_t i = 0; i < RESOURCE_KEYS.size(); ++i) {
        int64_t amount = json::get_int(cost, RESOURCE_KEYS[i], 0);
        if (amount <= 0) {
            continue;
        }
        if (!out.empty()) {
            out += " · ";
        }
        out += fmt("%d %s", amount, Loc::t(RESOURCE_NAMES[i]));
    }
    return out.empty() ? Loc::t("Miễn phí") : out;
}

Json GameState::scale_cost(const Json& cost, double factor) {
    Json out = Json::object();
    if (!cost.is_object()) {
        return out;
    }
    for (auto it = cost.begin(); it != cost.end(); ++it) {
        // Each entry is rounded by itself, halves away from zero: 25 at a factor of 1.5 is 37.5
        // and becomes 38.
        out[it.key()] = json::clamp_to_int(std::round(json::to_number(it.value()) * factor));
    }
    return out;
}

// ---- helpers ----------------------------------------------------------------------------------------------------

void GameState::_announce_resources() {
    // The run works without a bus; then nobody is told.
    if (EventBus* bus = EventBus::get()) {
        bus->resources_changed.emit();
    }
}

int64_t GameState::_upgrade(std::string_view id) const {
    return _profile.upgrade_value(id);
}

std::string GameState::_night_map_id(int n) const {
    std::string id = json::get_string(ItemDB::night(n), "map");
    // A night that names no map falls back on map_gate, so next_night_relocates has a name to
    // compare.
    return id.empty() ? std::string("map_gate") : id;
}

// ---- research ---------------------------------------------------------------------------------------------------

bool GameState::has_tech(std::string_view id) const {
    return std::find(researched.begin(), researched.end(), id) != researched.end();
}

bool GameState::tech_requirements_met(const TechData& tech) const {
    // A technology without requirements passes, since all_of holds for an empty list.
    return std::all_of(tech.requires_.begin(), tech.requires_.end(),
                       [this](const std::string& id) { return has_tech(id); });
}

bool GameState::can_research(const TechData& tech) const {
    return !has_tech(tech.id) && tech_requirements_met(tech) && can_afford(tech.cost);
}

bool GameState::research(std::string_view id) {
    const TechData* tech = ItemDB::tech(id);
    // Tested from left to right, so pay is reached only for a known technology that is still open
    // to research, and a refusal costs nothing.
    if (!tech || !can_research(*tech) || !pay(tech->cost)) {
        return false;
    }
    researched.emplace_back(id);
    // Again, now that the research is recorded, so listeners redraw with it.
    _announce_resources();
    return true;
}

double GameState::tech_effect_sum(std::string_view key, std::string_view kind) const {
    double sum = 0.0;
    for (const std::string& id : researched) {
        const TechData* tech = ItemDB::tech(id);
        // An effect without a target counts for any kind, one with a target for that kind alone.
        // With 0.1 for all and 0.2 for one kind, that kind gets 0.3 and the others 0.1.
        if (tech && tech->effect_key == key && (tech->effect_target.empty() || tech->effect_target == kind)) {
            sum += tech->effect_value;
        }
    }
    return sum;
}

// ---- buildings --------------------------------------------------------------------------------------------------

bool GameState::build_building(int plot, std::string_view id) {
    // The range test comes first because it guards the index after it. An occupied plot is
    // refused, so a building cannot be overwritten by a new one.
    if (!valid_plot(plot) || !buildings[static_cast<size_t>(plot)].empty()) {
        return false;
    }
    const BuildingData* building = ItemDB::building(id);
    // The catalogue is asked before pay, so an unknown id takes no resources.
    if (!building || !pay(building->cost)) {
        return false;
    }
    buildings[static_cast<size_t>(plot)] = PlotEntry{std::string(id), 1};
    _announce_resources();
    return true;
}

bool GameState::upgrade_building(int plot) {
    if (!valid_plot(plot) || buildings[static_cast<size_t>(plot)].empty()) {
        return false;
    }
    PlotEntry& entry = buildings[static_cast<size_t>(plot)];
    const BuildingData* building = ItemDB::building(entry.id);
    // Payment is the last condition: a building the catalogue lacks, or one at its top level, is
    // refused before anything is taken.
    if (!building || entry.level >= building->max_level || !pay(building_upgrade_cost(*building, entry.level))) {
        return false;
    }
    entry.level += 1;
    _announce_resources();
    return true;
}

Json GameState::building_upgrade_cost(const BuildingData& building, int level) {
    // The price grows with the level being left: for a building of 60 gold, going from level 1 to
    // 2 costs 60 and from 2 to 3 costs 120.
    return scale_cost(building.cost, level);
}

int GameState::building_level_total(std::string_view id) const {
    int total = 0;
    for (const PlotEntry& plot : buildings) {
        if (!plot.empty() && plot.id == id) {
            // Levels are added, not buildings: the same building at levels 2 and 3 on two plots
            // gives 5.
            total += plot.level;
        }
    }
    return total;
}

// Only works the income out; on_night_won and on_night_lost pay it with add_resources and show the
// same object in their report.
Json GameState::dawn_income() const {
    Json income = Json::object();
    for (const PlotEntry& plot : buildings) {
        const BuildingData* building = plot.empty() ? nullptr : ItemDB::building(plot.id);
        if (!building || !building->income_per_level.is_object()) {
            continue;
        }
        for (auto it = building->income_per_level.begin(); it != building->income_per_level.end(); ++it) {
            int64_t amount = json::to_int(it.value()) * plot.level;
            income[it.key()] = json::get_int(income, it.key(), 0) + amount;
        }
    }
    // A harvest card adds a quarter: two make 1.5, and an income of 25 becomes 37.5, rounded to
    // 38. The factor is applied to the sum over all plots, so each resource is rounded once and
    // not per building.
    double bonus = 1.0 + 0.25 * buff_count("harvest");
    if (bonus > 1.0) {
        for (auto it = income.begin(); it != income.end(); ++it) {
            it.value() = json::clamp_to_int(std::round(static_cast<double>(json::to_int(it.value())) * bonus));
        }
    }
    return income;
}

double GameState::_building_bonus(std::string_view field) const {
    double sum = 0.0;
    for (const PlotEntry& plot : buildings) {
        const BuildingData* building = plot.empty() ? nullptr : ItemDB::building(plot.id);
        if (!building) {
            continue;
        }
        // Stays 0 for a field name not matched below, so a new per-level bonus needs its own
        // branch before it has any effect.
        double per_level = 0.0;
        if (field == "tower_damage_bonus_per_level") {
            per_level = building->tower_damage_bonus_per_level;
        } else if (field == "loss_protection_per_level") {
            per_level = building->loss_protection_per_level;
        } else if (field == "core_hp_per_level") {
            per_level = building->core_hp_per_level;
        }
        sum += per_level * plot.level;
    }
    return sum;
}

// ---- run modifiers ----------------------------------------------------------------------------------------------

int GameState::core_max_hp() const {
    // The technology and building sums lose their fractions separately: 2.6 and 3.7 add 2 + 3 = 5,
    // not 6.
    double hp = BASE_CORE_HP + std::trunc(tech_effect_sum("core_hp")) +
                std::trunc(_building_bonus("core_hp_per_level")) + static_cast<double>(_upgrade("core_hp")) +
                5.0 * buff_count("bulwark");
    // A core never starts a night already broken, and content out of all proportion never overflows.
    return static_cast<int>(std::clamp(hp, 1.0, 1e9));
}

double GameState::tower_damage_mult(std::string_view kind) const {
    // Bonuses are added, not multiplied, and the upgrade is in percent: technology 0.2, an upgrade
    // of 10 and two sharp cards give 1 + 0.2 + 0.1 + 0.24 = 1.54.
    return 1.0 + tech_effect_sum("damage", kind) + _building_bonus("tower_damage_bonus_per_level") +
           static_cast<double>(_upgrade("tower_damage")) / 100.0 + 0.12 * buff_count("sharp");
}

double GameState::tower_rate_mult(std::string_view kind) const {
    return 1.0 + tech_effect_sum("attack_rate", kind) + 0.1 * buff_count("rapid");
}

double GameState::tower_splash_mult(std::string_view kind) const {
    return 1.0 + tech_effect_sum("splash", kind);
}

double GameState::tower_range_mult() const {
    // Takes no kind, unlike damage, rate and splash: range grows alike for all towers and no
    // technology enters it.
    return 1.0 + static_cast<double>(_upgrade("tower_range")) / 100.0 + 0.08 * buff_count("eagle");
}

double GameState::gold_bonus_mult() const {
    // Bonuses add up first and the content modifier multiplies the result: technology 0.2, one
    // bounty card and a modifier of 2 give (1 + 0.2 + 0.15) * 2 = 2.7.
    return (1.0 + tech_effect_sum("gold_bonus") + static_cast<double>(_upgrade("kill_gold")) / 100.0 +
            0.15 * buff_count("bounty")) *
           ItemDB::mod("mod_gold", 1.0);
}

double GameState::late_gold_mult() const {
    int count = max_nights();
    // Endless modes, campaigns shorter than six nights and runs with the option off get no late
    // bonus. With 10 nights, nights 1 to 9 stay at 1.0 and night 10 gets LAST_NIGHT_GOLD_MULT.
    if (is_endless() || count < 6 || !_options.late_gold) {
        return 1.0;
    }
    return night >= count ? LAST_NIGHT_GOLD_MULT : 1.0;
}

double GameState::boss_damage_mult() const {
    return 1.0 + 0.3 * buff_count("slayer");
}

double GameState::hero_cooldown() const {
    // Cards divide the cooldown, so it shrinks without reaching zero: a base of 20 becomes 16 with
    // one card and about 13.3 with two.
    return Heroes::cooldown(_profile.hero()) / (1.0 + 0.25 * buff_count("hero"));
}

int GameState::wall_max_hp() const {
    double hp = std::trunc(WALL_BASE_HP * (1.0 + tech_effect_sum("wall_hp")));
    // At least 1, because a wall at 0 counts as fallen in relocate_to and on_night_lost.
    return static_cast<int>(std::clamp(hp, 1.0, 1e9));
}

double GameState::loss_protection() const {
    // Capped at 0.8, so a lost night still takes at least a fifth of LOSS_RESOURCE_FRACTION; a
    // negative sum counts as no protection.
    return std::clamp(_building_bonus("loss_protection_per_level"), 0.0, 0.8);
}

bool GameState::walls_unlocked() const {
    // The effect works as a switch: any positive sum opens walls, however large.
    return tech_effect_sum("unlock_walls") > 0.0;
}

bool GameState::is_tower_unlocked(const TowerData& tower) const {
    return tower.required_tech.empty() || has_tech(tower.required_tech);
}

// ---- prices -----------------------------------------------------------------------------------------------------

int64_t GameState::tower_cost(const TowerData& tower) const {
    // The upgrade is in percent and a discount card is worth a tenth: an upgrade of 10 and two
    // cards take off 0.3, so a tower of 80 gold costs 56.
    double off = static_cast<double>(_upgrade("tower_cost")) / 100.0 + 0.1 * buff_count("discount");
    // The build price never falls below half.
    return json::clamp_to_int(std::round(tower.cost_gold * std::max(0.5, 1.0 - off)));
}

int64_t GameState::tower_upgrade_cost(const TowerData& tower, int level) {
    // Reckoned from the list price, without the discounts of tower_cost: for a tower of 100 gold,
    // level 1 gives 100, level 2 gives 130 and level 3 gives 160.
    return json::clamp_to_int(std::round(tower.cost_gold * (0.7 + 0.3 * level)));
}

int64_t GameState::tower_evolve_cost(const TowerData& tower) {
    // Twice the list price, again without discounts.
    return json::clamp_to_int(std::round(tower.cost_gold * 2.0));
}

// ---- relocation -------------------------------------------------------------------------------------------------

Json GameState::relocate_to(std::string_view map_id) {
    // On the same map everything stays where it is, and the empty object tells the caller that
    // nothing was refunded.
    if (towers_map == map_id) {
        return Json::object();
    }
    bool had = !towers_map.empty();
    towers_map = std::string(map_id);
    // Towers loaded from a save that names no map also end up here: they are cleared without a
    // refund, since the map their slots belong to is not known.
    if (!had || (towers.empty() && walls.empty())) {
        // The first battle of a run only records its map.
        towers.clear();
        walls.clear();
        return Json::object();
    }
    // Example: two towers with 100 and 150 invested and three standing walls return 250 gold and 3
    // * 12 = 36 scrap.
    int64_t gold = 0;
    int64_t scrap = 0;
    int64_t wall_refund = json::get_int(WALL_BUILD_COST, "scrap");
    for (const auto& [slot, entry] : towers) {
        // The full amount, not the sell share: the player did not choose to leave.
        gold = sat_add(gold, std::max<int64_t>(0, entry.invested));
    }
    for (const auto& [index, hp] : walls) {
        // A fallen wall stays in the table with 0 hp and returns nothing.
        if (hp > 0) {
            scrap += wall_refund;
        }
    }
    // Counted before the tables are emptied, and they are emptied before the payment:
    // add_resources calls listeners, which should find the towers already gone.
    auto count = static_cast<int64_t>(towers.size());
    towers.clear();
    walls.clear();
    Json refund = {{"gold", gold}, {"scrap", scrap}};
    add_resources(refund);
    // Added after the payment: it is no resource.
    refund["towers"] = count;
    return refund;
}

bool GameState::next_night_relocates() const {
    // Compares with the map of the night still to be played, which after on_night_won is the
    // following one. Without towers, or without a recorded map, the answer is no.
    return !towers.empty() && !towers_map.empty() && towers_map != _night_map_id(night);
}

// ---- night outcome ----------------------------------------------------------------------------------------------

void GameState::on_night_won(const Json& night_stats, const Json& reward) {
    int stars = std::clamp(json::get_int32(night_stats, "stars", 0), 0, 3);
    add_resources(reward);

    // Each profile operation pays its own medals; the sum serves the report.
    int64_t medals = 0;
    if (campaign == GameModes::ENDLESS) {
        medals = _profile.record_endless(night);
    } else if (campaign == GameModes::TOWER) {
        medals = _profile.record_tower(night);
    } else {
        medals = _profile.record_night(star_key(), night, stars);
        if (tier > 0) {
            int m = Tiers::medal_mult(tier);
            // record_night has paid its medals once already, so only the difference is added: 10
            // medals at a multiplier of 3 pay 20 more, and the report shows 30.
            _profile.add_medals(medals * (m - 1));
            medals *= m;
        }
    }
    int64_t charms = LiveOps::on_night_won(stars);
    stats["stars"] = sat_add(json::get_int(stats, "stars", 0), stars);
    // The XP grows with stars and tier: 3 stars on tier 2 give 20 + 18 + 16 = 54.
    Json levels(_profile.add_cmd_xp(20 + 6 * stars + 8 * tier));
    // A tower floor's hope modifier holds only while the run stands on it: leaving the floor gives back what it
    // took and the next floor takes its own. A floor never takes the last hope by itself.
    const int hope_cap_before = max_hope();
    night += 1;
    if (const int shift = max_hope() - hope_cap_before; shift != 0) {
        // With a shift of +2, hope 3 becomes 5. With a shift of -2, hope 2 would become 0 and is
        // held at 1; the inner min leaves a hope that was 0 already at 0 and does not lift it.
        hope = std::max(hope + shift, std::min(hope, 1));
    }

    if (is_campaign_won()) {
        if (campaign == GameModes::DAILY) {
            medals += _profile.record_daily(json::get_string(*ItemDB::campaign(GameModes::DAILY), "date", ""));
        } else {
            // Read before _record_progress(true) marks the campaign completed; after that, a first
            // victory would look like a repeat.
            bool first = !json::get_bool(campaign_progress(campaign), "completed", false);
            if (tier > 0) {
                medals += _profile.record_tier_victory(campaign, tier);
            } else {
                // The last argument is the hope missing at the end: a cap of 10 with 7 left passes
                // 3.
                medals += _profile.record_victory(campaign, first, max_hope() - hope);
            }
        }
        // Applied after the night's and the victory's medals are summed, so the boost covers both
        // and each just once.
        medals = _boost_medals(medals);
        append_levels(levels, _profile.add_cmd_xp(100 + 50 * tier));
        pending_report = {{"type", "victory"}, {"medals", medals}, {"charms", charms}, {"levels", levels}};
        // night has moved past the end, so night - 1 is the last night won.
        _profile.record_run(campaign, tier, true, night - 1, json::get_int32(stats, "stars", 0));
        _record_progress(true);
        // A finished run must not be continued: load_game would bring back the state before its
        // last night.
        delete_save();
        _profile.check_achievements();
        _profile.notes_mark_ready();
        _profile.save();
        // A won campaign pays no income, offers no cards and is not saved.
        return;
    }

    Json income = dawn_income();
    add_resources(income);
    // night - 1 nights have been won by now: if EVERY were 3, cards would be offered after nights
    // 3, 6 and 9.
    if ((night - 1) % BuffCards::EVERY == 0) {
        // The seed is made from the campaign, the night and the number of cards held, so the same
        // state leads to the same seed and reloading does not change it.
        card_offer = BuffCards::offer(string_hash(fmt("%s_%d_%d", campaign, night, buffs.size())));
    }
    medals = _boost_medals(medals);
    // Set before save_game because to_dict stores it with the run. save_failed is added after the
    // attempt and therefore lives in memory alone.
    pending_report = {{"type", "won"},    {"night_stats", night_stats}, {"reward", reward}, {"income", income},
                      {"medals", medals}, {"charms", charms},           {"levels", levels}};
    // The result tells the player when the night could not be kept.
    if (!save_game()) {
        pending_report["save_failed"] = true;
    }
    _profile.check_achievements();
    _profile.save();
}

// The medals passed in are paid already, so only the extra share goes to the profile: 40 at a
// boost of 2 pays 40 more and returns 80 for the report. A boost of 1 or less, or no medals,
// changes nothing.
int64_t GameState::_boost_medals(int64_t medals) {
    int64_t boost = LiveOps::medal_boost();
    if (boost > 1 && medals > 0) {
        _profile.add_medals(medals * (boost - 1));
        return medals * boost;
    }
    return medals;
}

// Hope falls first, so the report and is_game_over see the new value. night is not advanced: a run
// that goes on faces the same night again.
Json GameState::on_night_lost(const Json& night_stats, Rng& rng) {
    hope -= 1;
    stats["nights_lost"] = sat_add(json::get_int(stats, "nights_lost", 0), 1);
    Json report = {{"type", "lost"}, {"night_stats", night_stats}, {"hope", hope}};

    std::vector<int> slots;
    for (const auto& [slot, entry] : towers) {
        slots.push_back(slot);
    }
    int count = 0;
    if (!slots.empty()) {
        // With a fraction of 0.25, ten towers lose 2.5, rounded to 3, and a lone tower is lost
        // through the minimum of 1. The fraction must not exceed 1, or the loop below would draw
        // from an empty list.
        count = std::max(1, static_cast<int>(std::round(slots.size() * LOSS_TOWER_FRACTION)));
    }
    Json destroyed = Json::array();
    for (int i = 0; i < count; ++i) {
        auto index = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(slots.size()) - 1));
        int slot = slots[index];
        // The drawn slot leaves the list, so no tower is picked twice.
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(index));
        const TowerEntry& entry = towers[slot];
        const TowerData* data = ItemDB::tower(entry.id);
        // A kind the catalogue lacks is reported by its id.
        destroyed.push_back(data ? data->display_name : entry.id);
        towers.erase(slot);
    }
    report["towers_destroyed"] = destroyed;

    // The table is cleared whole, but walls already at 0 hp are left out of the reported number.
    int64_t standing = std::count_if(walls.begin(), walls.end(), [](const auto& w) { return w.second > 0; });
    report["walls_destroyed"] = standing;
    walls.clear();

    // With a loss fraction of 0.5 and a protection of 0.4, 0.3 of each resource goes: of 105 held,
    // 31.5 is floored to 31 and 74 remain.
    double fraction = LOSS_RESOURCE_FRACTION * (1.0 - loss_protection());
    Json lost = Json::object();
    for (std::string_view key : RESOURCE_KEYS) {
        int64_t held = get_res(key);
        auto take = static_cast<int64_t>(std::floor(static_cast<double>(held) * fraction));
        resources[std::string(key)] = held - take;
        lost[std::string(key)] = take;
    }
    report["resources_lost"] = lost;

    _profile.check_achievements();
    _profile.save();

    if (is_game_over()) {
        report["type"] = "game_over";
        // Here night is the night that was lost, unlike the victory record, which passes night -
        // 1.
        _profile.record_run(campaign, tier, false, night, json::get_int32(stats, "stars", 0));
        _profile.notes_mark_ready();
        _profile.save();
        pending_report = report;
        delete_save();
    } else {
        // Paid after the losses are taken, so the dawn income itself is not reduced by them.
        Json income = dawn_income();
        add_resources(income);
        report["income"] = income;
        pending_report = report;
        // The result tells the player when the night could not be kept.
        if (!save_game()) {
            report["save_failed"] = true;
            pending_report["save_failed"] = true;
        }
    }
    // The loss loop wrote the balances directly, without add_resources, and the game-over branch
    // announces nothing itself.
    _announce_resources();
    return report;
}

bool GameState::can_revive() const {
    // One revive per run: the flag lives in stats, which the save carries and new_game resets. It
    // has to come before on_night_lost, after which the save is either deleted or, if written,
    // already holds the loss.
    return LiveOps::inv("con_revive") >= 1 && tier < Tiers::APOCALYPSE && !json::get_bool(stats, "revived", false) &&
           !is_endless() && has_save();
}

bool GameState::revive() {
    if (!can_revive()) {
        return false;
    }
    // The pre-night save is read and checked before the charm is spent, and nothing is written when it cannot be
    // used: saving the lost night over it would make the loss permanent.
    Json saved;
    if (_read_save(saved) != SaveRead::Ok || !LiveOps::use_inv("con_revive")) {
        return false;
    }
    from_dict(saved);
    // Set after from_dict, which replaces stats with the saved ones, and saved below so that a
    // restart does not allow a second revive.
    stats["revived"] = true;
    pending_report = Json::object();
    save_game();
    return true;
}

// ---- buff cards -------------------------------------------------------------------------------------------------

int GameState::buff_count(std::string_view id) const {
    return static_cast<int>(std::count(buffs.begin(), buffs.end(), id));
}

void GameState::pick_card(std::string_view id) {
    // Only a card on offer can be taken, and the offer is emptied below, so one offer yields one
    // card.
    if (std::find(card_offer.begin(), card_offer.end(), id) == card_offer.end()) {
        return;
    }
    buffs.emplace_back(id);
    _profile.usage_add("card", id);
    if (Net* net = Net::get()) {
        net->track("card", id);
    }
    // Emptied before the cache payment, whose announcement lets listeners look at the run again.
    card_offer.clear();
    if (id == "cache") {
        add_resources({{"gold", CACHE_GOLD}, {"essence", 30}, {"scrap", 30}});
    }
    _profile.stat_add("cards_picked", 1);
    _profile.check_achievements();
    _profile.save();
    save_game();
}

bool GameState::can_reroll_cards() const {
    // One reroll per night. The default of -1 matches no night, since nights start at 1, so a run
    // that has not rerolled yet may do so.
    return !card_offer.empty() && LiveOps::inv("con_reroll") >= 1 &&
           json::get_int(stats, "rerolled_night", -1) != night;
}

bool GameState::reroll_cards() {
    if (!can_reroll_cards() || !LiveOps::use_inv("con_reroll")) {
        return false;
    }
    std::vector<std::string> old = card_offer;
    std::vector<std::string> fresh;
    // Up to eight draws for an offer that shares fewer than two cards with the old one; the eighth stands anyway.
    for (int k = 0; k < 8; ++k) {
        // k is part of the seed, so each try draws from another one, and the suffix sets them all
        // apart from the seed of the first offer.
        fresh = BuffCards::offer(string_hash(fmt("%s_%d_%d_r%d", campaign, night, buffs.size(), k)));
        if (shared_ids(fresh, old) < 2) {
            break;
        }
    }
    card_offer = fresh;
    // Noted before the save, together with the new cards, so reloading gives back neither the old
    // offer nor another reroll.
    stats["rerolled_night"] = night;
    save_game();
    return true;
}

// ---- run saves --------------------------------------------------------------------------------------------------

std::string GameState::save_file(std::string_view cid) const {
    // A fixed save_path overrides the slots: then cid is ignored and every campaign shares that
    // one file.
    if (!save_path.empty()) {
        return save_path;
    }
    // An empty cid means the current campaign; blood_moon gives save_blood_moon.json. The empty
    // string returned for an unfit id is treated by the callers as having no file.
    std::string id = cid.empty() ? campaign : std::string(cid);
    // Only a checked id may become part of a file name.
    return Files::is_valid_id(id) ? fmt("save_%s.json", id) : std::string();
}

bool GameState::save_game() {
    std::string name = save_file();
    std::string err;
    if (name.empty()) {
        err = "tên file không hợp lệ";
    } else if (!_may_replace(name)) {
        err = fmt("%s hỏng chưa giữ lại được, không ghi đè", name);
    } else {
        err = Files::write_user(name, json::dump(to_dict()));
    }
    if (!err.empty()) {
        Log::error(fmt("Không lưu được game: %s", err));
        return false;
    }
    // Progress follows only a run that reached the disk, so it does not get ahead of the save.
    _record_progress(false);
    return true;
}

bool GameState::has_save(std::string_view cid) const {
    std::string name = save_file(cid);
    // Tells that a file is there, not that it can be used; _read_save finds that out.
    return !name.empty() && Files::user_exists(name);
}

// Reads a slot without changing the run and gives an empty object when it cannot be used. Unlike
// load_game it does not check whether a daily or tower run is out of date.
Json GameState::peek_save(std::string_view cid) const {
    Json record;
    return _read_slot(cid, record) ? record : Json::object();
}

bool GameState::load_game() {
    Json record;
    switch (_read_save(record)) {
    case SaveRead::Ok:
        from_dict(record);
        return true;
    case SaveRead::StaleDaily:
    case SaveRead::StaleTower:
        // A daily run cannot be continued on another day, nor a tower climb on another week's floors.
        delete_save();
        return false;
    case SaveRead::Missing:
    // A damaged file is not deleted, and the current run stays as it was.
    case SaveRead::Damaged:
        break;
    }
    return false;
}

bool GameState::_read_slot(std::string_view cid, Json& out) const {
    const std::string name = save_file(cid);
    const std::string id = cid.empty() ? campaign : std::string(cid);
    // The file stays where it is, so that a mode's menu still sees that a run was there; the copy kept beside it
    // outlives the next save of this slot, which replaces the file.
    Json record;
    SavedFile::Load load = load_object(name, MAX_SAVE_BYTES, SavedFile::Keep::Copy, record);
    if (load == SavedFile::Load::Ok) {
        // Forgotten once the file reads well, so a later damage that cannot be kept is told again.
        _unkept_told.erase(name);
        // A record without a tier falls back on the nightmare flag: true means tier 1, false or
        // absent tier 0.
        int saved = record.contains("tier") ? json::get_int32(record, "tier", 0)
                                            : (json::get_bool(record, "nightmare", false) ? 1 : 0);
        // A hand-edited or damaged tier must not start the player where they never got to.
        int open = highest_open_tier(id);
        if (saved > open) {
            Log::error_once(fmt("GameState: %s ghi cấp %d chưa mở; dùng cấp %d", name, static_cast<int64_t>(saved),
                                static_cast<int64_t>(open)));
        }
        // Example: a save at tier 3 with only tier 1 open is continued at 1.
        record["tier"] = std::clamp(saved, 0, open);
        out = std::move(record);
        return true;
    }
    // Kept before (the same text already in its copy) means the player was told then.
    bool tell =
        load == SavedFile::Load::KeptAside || (load == SavedFile::Load::NotKept && _unkept_told.insert(name).second);
    // KeptAside is told at once. NotKept comes back at every reading, so the set of names lets it
    // through the first time only.
    if (tell) {
        Log::error("File lưu bị hỏng.");
        if (EventBus* bus = EventBus::get()) {
            bus->notice.emit(Loc::t("File lưu bị hỏng."));
        }
    }
    return false;
}

// The reading itself makes the copy of a damaged file, so this is more than a question: it has to
// run before the file is written over or removed. A missing or usable file may be replaced as
// well.
bool GameState::_may_replace(const std::string& name) const {
    Json ignored;
    return load_object(name, MAX_SAVE_BYTES, SavedFile::Keep::Copy, ignored) != SavedFile::Load::NotKept;
}

GameState::SaveRead GameState::_read_save(Json& out) const {
    // Asked first, so that an absent file is reported as Missing and not as Damaged.
    if (!has_save()) {
        return SaveRead::Missing;
    }
    Json record;
    if (!_read_slot("", record)) {
        return SaveRead::Damaged;
    }
    // A save without a date gives the empty string, which differs from today and so counts as
    // stale.
    if (campaign == GameModes::DAILY && json::get_string(record, "daily_date", "") != GameModes::today()) {
        return SaveRead::StaleDaily;
    }
    // Saves from before the week was recorded are taken as this week's.
    if (campaign == GameModes::TOWER && record.contains("tower_week") &&
        json::get_int(record, "tower_week", -1) != ServerClock::local_week()) {
        return SaveRead::StaleTower;
    }
    // The file is this campaign's slot: loading it as another campaign's run would switch the run there, and the
    // next save would overwrite that campaign's own save.
    auto named = record.find("campaign");
    if (named != record.end() && !(named->is_string() && named->get<std::string>() == campaign)) {
        Log::error_once(fmt("GameState: %s ghi chiến dịch %s; nạp như lượt chơi của '%s'", save_file(),
                            json::dump_compact(*named), campaign));
    }
    // from_dict switches to whatever campaign the record names, so the slot's own id is written
    // in, also when the record named none.
    record["campaign"] = campaign;
    out = std::move(record);
    return SaveRead::Ok;
}

void GameState::delete_save() {
    std::string name = save_file();
    if (name.empty() || !Files::user_exists(name)) {
        return;
    }
    // Removing is held to the same rule as overwriting: a damaged file goes only after its copy
    // exists.
    if (!_may_replace(name)) {
        Log::error(fmt("GameState: không xoá %s: file hỏng chưa giữ lại được", name));
        return;
    }
    if (!Files::remove_user(name)) {
        Log::error(fmt("GameState: không xoá được %s", name));
    }
}

Json GameState::to_dict() const {
    Json d = Json::object();
    d["version"] = SAVE_VERSION;
    d["campaign"] = campaign;
    // The date comes from the daily campaign being played; _read_save compares it with today to
    // recognise an old run.
    d["daily_date"] =
        campaign == GameModes::DAILY ? json::get_string(*ItemDB::campaign(GameModes::DAILY), "date", "") : "";
    if (campaign == GameModes::TOWER) {
        d["tower_week"] = json::get_int(*ItemDB::campaign(GameModes::TOWER), "week", ServerClock::local_week());
    }
    d["night"] = night;
    d["hope"] = hope;
    d["resources"] = resources;
    Json plots = Json::array();
    for (const PlotEntry& plot : buildings) {
        // An empty plot is written as an empty object, because the position in the array is the
        // plot number.
        plots.push_back(plot.empty() ? Json::object() : Json{{"id", plot.id}, {"level", plot.level}});
    }
    d["buildings"] = plots;
    d["researched"] = researched;
    Json tower_table = Json::object();
    for (const auto& [slot, t] : towers) {
        // JSON keys are text, so slot 7 is stored as "7"; key_number turns it back on loading.
        tower_table[std::to_string(slot)] = {
            {"id", t.id}, {"level", t.level}, {"invested", t.invested}, {"target", t.target}, {"evolved", t.evolved}};
    }
    d["towers"] = tower_table;
    Json wall_table = Json::object();
    for (const auto& [index, hp] : walls) {
        wall_table[std::to_string(index)] = hp;
    }
    d["walls"] = wall_table;
    d["towers_map"] = towers_map;
    d["stats"] = stats;
    d["pending_report"] = pending_report;
    d["buffs"] = buffs;
    d["card_offer"] = card_offer;
    d["tier"] = tier;
    return d;
}

// The order carries the meaning: the campaign comes first because it resets the tier and decides
// which tiers are open, then the tier, then new_game for clean defaults, and last the saved values
// over them. Whatever d lacks therefore has the value of a fresh run or the fallback given at its
// line.
void GameState::from_dict(const Json& d) {
    auto named = d.find("campaign");
    if (d.is_object() && named != d.end() && named->is_string()) {
        set_campaign(named->get<std::string>());
    }
    bool has_tier = d.is_object() && d.contains("tier");
    int saved_tier = has_tier ? json::get_int32(d, "tier", 0) : (json::get_bool(d, "nightmare", false) ? 1 : 0);
    // Only a tier the player has opened: a cloud copy or an edited file cannot skip the climb.
    set_tier(std::min(saved_tier, highest_open_tier(campaign)));
    new_game();

    // A damaged or hand-edited save cannot set the counters where one more won or lost night would overflow.
    night = std::clamp(json::get_int32(d, "night", 1), 1, SAVED_COUNTER_MAX);
    hope = std::clamp(json::get_int32(d, "hope", START_HOPE), 0, SAVED_COUNTER_MAX);
    const Json& res = json::get_object(d, "resources");
    resources = Json::object();
    for (std::string_view key : RESOURCE_KEYS) {
        // Only the known resources are taken over: a missing one becomes 0, a negative one is
        // raised to 0 and any other key is left behind.
        resources[std::string(key)] = std::max<int64_t>(0, json::get_int(res, key, 0));
    }

    const Json& plots = json::get_array(d, "buildings");
    // Plots beyond the city's size are ignored; those missing at the end stay empty.
    for (size_t i = 0; i < plots.size() && i < buildings.size(); ++i) {
        const Json& e = plots[i];
        if (!e.is_object() || e.empty()) {
            continue;
        }
        PlotEntry plot{json::get_string(e, "id", ""), json::get_int32(e, "level", 1)};
        const BuildingData* building = plot.empty() ? nullptr : ItemDB::building(plot.id);
        if (!building) {
            Log::error_once(fmt("GameState: bỏ công trình ở ô đất %d: '%s' không có trong danh mục",
                                static_cast<int64_t>(i), plot.id));
            continue;
        }
        // Level 9 of a building with 3 levels becomes 3. The inner max keeps the upper bound from
        // falling below 1, which std::clamp does not allow.
        plot.level = std::clamp(plot.level, 1, std::max(1, building->max_level));
        buildings[i] = plot;
    }

    // A research the catalogue lacks, or one listed twice, would count for nothing or twice over.
    for (const Json& v : json::get_array(d, "researched")) {
        std::string id = json::to_string(v, "");
        if (id.empty() || !ItemDB::tech(id) || has_tech(id)) {
            Log::error_once(fmt("GameState: bỏ nghiên cứu '%s': không có trong danh mục hoặc đã có", id));
            continue;
        }
        researched.push_back(std::move(id));
    }

    const Json& tower_table = json::get_object(d, "towers");
    for (auto it = tower_table.begin(); it != tower_table.end(); ++it) {
        std::optional<int> slot = key_number(it.key());
        const Json& e = it.value();
        // Only the shape is tested here; the kind, the slot's range and the level wait for
        // _check_towers_and_walls, which needs towers_map.
        if (!slot || !e.is_object()) {
            Log::error_once(fmt("GameState: bỏ tháp không hợp lệ ở ô '%s'", it.key()));
            continue;
        }
        towers[*slot] =
            TowerEntry{json::get_string(e, "id", ""), json::get_int32(e, "level", 1), json::get_int(e, "invested", 0),
                       json::get_string(e, "target", "first"), json::get_bool(e, "evolved", false)};
    }
    const Json& wall_table = json::get_object(d, "walls");
    for (auto it = wall_table.begin(); it != wall_table.end(); ++it) {
        std::optional<int> index = key_number(it.key());
        if (!index || !it.value().is_number()) {
            Log::error_once(fmt("GameState: bỏ tường không hợp lệ '%s'", it.key()));
            continue;
        }
        // Negative hp becomes 0, a fallen wall, so the entry stays but counts as not standing.
        walls[*index] = std::max(0, json::to_int32(it.value(), 0));
    }
    towers_map = json::get_string(d, "towers_map", "");

    // Gathered, then merged in one step: setting the keys one by one would search stats once per saved key.
    const Json& saved_stats = json::get_object(d, "stats");
    Json kept_stats = Json::object();
    for (auto it = saved_stats.begin(); it != saved_stats.end(); ++it) {
        bool counter = std::find(FRESH_COUNTERS.begin(), FRESH_COUNTERS.end(), it.key()) != FRESH_COUNTERS.end();
        // A counter of the wrong type is dropped and keeps new_game's zero. Other keys, such as
        // revived and rerolled_night, pass with whatever value they have.
        if (counter && !it.value().is_number()) {
            continue;
        }
        json::append(kept_stats, it.key(), it.value());
    }
    json::update(stats, std::move(kept_stats));
    pending_report = json::get_object(d, "pending_report");
    buffs = known_cards(json::get_array(d, "buffs"));
    card_offer = known_cards(json::get_array(d, "card_offer"));

    // Runs after towers, walls and towers_map are all read, since it compares the first two with
    // the third.
    _check_towers_and_walls();
    _announce_resources();
}

void GameState::_check_towers_and_walls() {
    // Slots and wall points are checked against the map the towers stand on, when it can be read; without one
    // the next battle's relocation decides.
    const MapData* map = towers_map.empty() ? nullptr : ItemDB::map(towers_map);
    for (auto it = towers.begin(); it != towers.end();) {
        int slot = it->first;
        TowerEntry& t = it->second;
        // Tested even when the map is unknown, as the catalogue does not depend on it.
        if (!ItemDB::tower(t.id)) {
            Log::error_once(
                fmt("GameState: bỏ tháp ở ô %d: loại '%s' không có trong danh mục", static_cast<int64_t>(slot), t.id));
            // erase returns the next entry, so continue skips the step at the end of the loop;
            // taking both would pass over a tower.
            it = towers.erase(it);
            continue;
        }
        // The sign is tested before the cast. A map with 8 slots accepts 0 to 7.
        if (map && (slot < 0 || static_cast<size_t>(slot) >= map->slots.size())) {
            Log::error_once(
                fmt("GameState: bỏ tháp ở ô %d: bản đồ '%s' không có ô này", static_cast<int64_t>(slot), towers_map));
            it = towers.erase(it);
            continue;
        }
        if (t.level < 1 || t.level > MAX_TOWER_LEVEL) {
            int level = std::clamp(t.level, 1, MAX_TOWER_LEVEL);
            Log::error_once(fmt("GameState: tháp ở ô %d có cấp %d, đưa về cấp %d", static_cast<int64_t>(slot),
                                static_cast<int64_t>(t.level), static_cast<int64_t>(level)));
            // A wrong level is corrected instead of costing the player the tower.
            t.level = level;
        }
        ++it;
    }
    for (auto it = walls.begin(); it != walls.end();) {
        if (map && (it->first < 0 || static_cast<size_t>(it->first) >= map->wall_points.size())) {
            Log::error_once(fmt("GameState: bỏ tường %d: bản đồ '%s' không có điểm tường này",
                                static_cast<int64_t>(it->first), towers_map));
            it = walls.erase(it);
            continue;
        }
        ++it;
    }
}

// ---- campaign progress ------------------------------------------------------------------------------------------

Json GameState::load_progress() const {
    // A pure read: a damaged file gives an empty object and stays in place. Setting it aside is
    // left to the constructor and _record_progress.
    std::optional<Json> record = read_object(progress_file(), MAX_PROGRESS_BYTES);
    return record ? std::move(*record) : Json::object();
}

// All three fields are present in the answer, with 0 and false for a campaign not yet played. Each
// call reads the file anew.
Json GameState::campaign_progress(std::string_view cid) const {
    Json all = load_progress();
    const Json& p = json::get_object(all, cid);
    return {{"best", json::get_int(p, "best", 0)},
            {"completed", json::get_bool(p, "completed", false)},
            {"victories", json::get_int(p, "victories", 0)}};
}

int GameState::highest_open_tier(std::string_view cid) const {
    if (GameModes::is_mode(cid)) {
        return 0;
    }
    // With four tiers, 0 to 3: winning tier 1 opens 2, and winning 3 stays at 3. With no higher
    // tier won, the completed flag decides whether tier 1 is open.
    int won = std::clamp(_profile.max_tier_won(cid), 0, Tiers::COUNT - 1);
    if (won >= 1) {
        return std::min(won + 1, Tiers::COUNT - 1);
    }
    return json::get_bool(campaign_progress(cid), "completed", false) ? 1 : 0;
}

void GameState::_record_progress(bool victory) {
    std::string file = progress_file();
    if (file.empty()) {
        return;
    }
    // Every other campaign's best night and victories are in that file: one that cannot be used is kept before
    // a new one is started, and while it cannot be kept nothing is written over it.
    Json all = Json::object();
    if (load_object(file, MAX_PROGRESS_BYTES, SavedFile::Keep::Move, all) == SavedFile::Load::NotKept) {
        return;
    }
    Json p = all.contains(campaign) && all[campaign].is_object() ? all[campaign] : Json::object();
    // The best night only rises. At night 8 of 10 seven nights are won, so best becomes 7 unless
    // it was higher; the inner min keeps it within the campaign's length.
    p["best"] = std::max<int64_t>(json::get_int(p, "best", 0), std::min(night - 1, max_nights()));
    if (victory) {
        p["completed"] = true;
        p["victories"] = sat_add(json::get_int(p, "victories", 0), 1);
    }
    // Only this campaign's entry is replaced; the others return to the file as they were read.
    all[campaign] = p;
    // The constructor reads this to start with the campaign last played.
    all["last"] = campaign;
    std::string err = Files::write_user(file, json::dump(all));
    if (!err.empty()) {
        Log::error(fmt("GameState: không ghi được %s: %s", file, err));
    }
}

std::string GameState::progress_file() const {
    if (save_path.empty()) {
        return progress_path;
    }
    size_t slash = save_path.find_last_of('/');
    size_t dot = save_path.find_last_of('.');
    std::string stem =
        dot != std::string::npos && (slash == std::string::npos || dot > slash) ? save_path.substr(0, dot) : save_path;
    return stem + "_progress.json";
}

// Removes the progress file alone. Run saves stay, and tiers won stay open because
// highest_open_tier asks the profile for them first.
void GameState::reset_progress() {
    std::string file = progress_file();
    if (!file.empty() && Files::user_exists(file) && !Files::remove_user(file)) {
        Log::error(fmt("GameState: không xoá được %s", file));
    }
}

void GameState::migrate_legacy_save() {
    // Skipped when a fixed save_path is in use or a blood_moon save already exists, so the move
    // cannot replace a newer run. After a successful rename the old name is gone and later starts
    // do nothing here.
    if (!save_path.empty() || !Files::user_exists(LEGACY_SAVE) || Files::user_exists(FIRST_CAMPAIGN_SAVE)) {
        return;
    }
    std::string err = Files::rename_user(LEGACY_SAVE, FIRST_CAMPAIGN_SAVE);
    if (!err.empty()) {
        Log::error(fmt("GameState: không chuyển được %s: %s", LEGACY_SAVE, err));
    }
}
