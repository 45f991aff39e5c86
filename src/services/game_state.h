#pragma once
// The current run: which campaign or generated mode is played and at which tier, the next night, the hope left,
// the run resources, the city plots and research, the towers and walls, the buff cards and the run statistics,
// with the rules that move the run from night to night, its save files and the campaign progress file. One instance
// lives for the whole program, owned by Services after Profile (a fresh run reads the permanent upgrades). It has no
// per-frame work: the menus, the city, the battle and the HUD call its operations and the battle writes `towers`,
// `walls` and `stats` directly.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/run_context.h"
#include "engine/core/color.h"
#include "engine/core/json.h"

class Profile;

// Switches of a run state that the game never turns off; tests and tools turn them off to isolate a rule.
struct GameStateOptions {
    // False keeps the weekend event's rule out of the campaign modifiers (and so out of battles).
    bool battle_events = true;
    // False pays full kill gold on a campaign's last night and leaves a boss's gold uncapped.
    bool late_gold = true;
};
class Rng;
struct BuildingData;
struct TechData;
struct TowerData;

// One tower of the run on its slot; the battle rebuilds its towers from these at set-up.
struct TowerEntry {
    // Tower kind id ("tower_archer").
    std::string id;
    // 1 to MAX_TOWER_LEVEL.
    int level = 1;
    // Gold paid so far: build price plus every upgrade and evolution.
    int64_t invested = 0;
    // "first" or "strong".
    std::string target = "first";
    bool evolved = false;

    bool operator==(const TowerEntry&) const = default;
};

// One city plot: empty (id "") or a building at a level from 1 to its max_level.
struct PlotEntry {
    std::string id;
    int level = 0;

    bool empty() const { return id.empty(); }
    bool operator==(const PlotEntry&) const = default;
};

// Choices the menus keep for the program run and never save: campaign select's last group and tier, the
// collection's last tab, the category of each of its two sidebar tabs and the tower whose looks it shows ("" for
// all towers), the battle pass's tab, the events page's tab and the event it is asked to show, and whether the main
// menu has played its intro and shown the notice of a newer version.
struct MenuMemory {
    std::string campaign_group;
    int campaign_tier = 0;
    int collection_tab = 0;
    std::string collection_cat[2] = {"skin", "frame"};
    std::string tower_pick;
    bool intro_played = false;
    bool update_shown = false;
    // The battle pass page's last tab.
    int pass_tab = 0;
    // The shop's last tab, the category chosen in each tab with a sidebar, and the tower whose looks it lists
    // ("" for all towers).
    int shop_tab = 0;
    std::map<int, std::string> shop_cat = {{1, "skin"}};
    std::string shop_look_tw;
    // The events page's last tab, and the event whose card its page scrolls into view once ("" for none).
    int events_tab = 0;
    std::string focus_event;
};

class GameState final : public RunContext {
public:
    static constexpr int START_HOPE = 3;
    // The most a save may give the night or the hope left.
    static constexpr int SAVED_COUNTER_MAX = 1000000;
    static constexpr int CITY_PLOTS = 6;
    static constexpr int BASE_CORE_HP = 20;
    // Base resources of a fresh run.
    static const Json START_RESOURCES;
    // The run resources, in display order everywhere.
    static constexpr std::array<std::string_view, 3> RESOURCE_KEYS = {"gold", "essence", "scrap"};
    // Vietnamese sources, looked up when shown.
    static constexpr std::array<std::string_view, 3> RESOURCE_NAMES = {"Vàng", "Tinh Hồn", "Phế Liệu"};
    static constexpr std::array<Color, 3> RESOURCE_COLORS = {Color{0.88, 0.69, 0.29, 1.0}, Color{0.38, 0.86, 0.9, 1.0},
                                                             Color{0.76, 0.48, 0.23, 1.0}};
    static constexpr int MAX_TOWER_LEVEL = 3;
    // Share of a tower's invested gold paid back when it is sold.
    static constexpr double TOWER_SELL_REFUND = 0.6;
    static constexpr int WALL_BASE_HP = 300;
    // Building a wall; also the refund per standing wall on relocation.
    static const Json WALL_BUILD_COST;
    static const Json WALL_REPAIR_COST;
    static constexpr double KILL_GOLD_MULT = 1.25;
    static constexpr int BOSS_GOLD_CAP = 150;
    // Factor on non-boss kill gold on a campaign's last night.
    static constexpr double LAST_NIGHT_GOLD_MULT = 0.5;
    static constexpr int CACHE_GOLD = 100;
    // Share of the towers a lost night destroys, and of each resource it takes.
    static constexpr double LOSS_TOWER_FRACTION = 0.25;
    static constexpr double LOSS_RESOURCE_FRACTION = 0.2;
    static constexpr int SAVE_VERSION = 2;
    // Run save of older versions, moved to the first campaign's save at start-up.
    static constexpr std::string_view LEGACY_SAVE = "save_korvelin.json";
    static constexpr std::string_view PROGRESS_FILE = "progress.json";
    // Larger files are refused as damaged and kept aside: a run save holds some kilobytes, the progress file a
    // few dozen bytes per campaign.
    static constexpr size_t MAX_SAVE_BYTES = 4 * 1024 * 1024;
    static constexpr size_t MAX_PROGRESS_BYTES = 4 * 1024 * 1024;

    // Scenes, entered through the scene transition.
    static constexpr std::string_view SCENE_MENU = "scenes/menu/main_menu";
    static constexpr std::string_view SCENE_CAMPAIGNS = "scenes/menu/campaign_select";
    static constexpr std::string_view SCENE_CHALLENGES = "scenes/menu/challenges";
    static constexpr std::string_view SCENE_CITY = "scenes/city/city";
    static constexpr std::string_view SCENE_BATTLE = "scenes/battle/battle";
    static constexpr std::string_view SCENE_SANCTUM = "scenes/menu/sanctum";
    static constexpr std::string_view SCENE_COLLECTION = "scenes/menu/collection";
    static constexpr std::string_view SCENE_HEROES = "scenes/menu/heroes";
    static constexpr std::string_view SCENE_EVENTS = "scenes/menu/events";
    static constexpr std::string_view SCENE_PASS = "scenes/menu/battle_pass";
    static constexpr std::string_view SCENE_SHOP = "scenes/menu/shop";
    static constexpr std::string_view SCENE_PROFILE = "scenes/menu/profile";

    // Runs the start-up steps: moves the legacy save, selects the last campaign of the progress file and starts a
    // fresh run in memory. No run save is loaded.
    explicit GameState(Profile& profile, GameStateOptions options = {});
    ~GameState();
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    // The instance owned by the running Services, or null.
    static GameState* get();
    const GameStateOptions& options() const { return _options; }

    // What the catalogue reads of the run.
    std::string_view run_campaign() const override { return campaign; }
    int run_tier() const override { return tier; }
    int run_night() const override { return night; }
    const DailyMod* run_weekend_mod() const override;

    // ---- the run (all public; "fresh" is what new_game sets) ----
    // Campaign or generated mode id; not touched by new_game.
    std::string campaign = "blood_moon";
    // 0 to 3, always 0 in a generated mode; not touched by new_game.
    int tier = 0;
    // The next night to fight; max_nights + 1 once the campaign is won.
    int night = 1;
    int hope = START_HOPE;
    // Resource key → whole amount, never below 0.
    Json resources = Json::object();
    std::array<PlotEntry, CITY_PLOTS> buildings{};
    // Tech ids in the order researched.
    std::vector<std::string> researched;
    // Slot index → tower; iterated in slot order.
    std::map<int, TowerEntry> towers;
    // Wall index → hit points; absent or 0 is down.
    std::map<int, int> walls;
    // Map the towers and walls stand on; "" until the run's first battle.
    std::string towers_map;
    // Run counters: kills, leaks, towers_built, nights_lost, play_time (real seconds), and once they happen stars,
    // rerolled_night, revived.
    Json stats = Json::object();
    // What the city shows next ({"type": "intro" | "won" | "victory" | "lost" | "game_over", ...}); empty: nothing.
    Json pending_report = Json::object();
    // Cards picked, in order, repeats allowed; the cards on offer (three, or none).
    std::vector<std::string> buffs;
    std::vector<std::string> card_offer;
    // True inside a run (city and battle); never saved. The profile holds back its notes meanwhile.
    bool in_run = false;
    // What the menus remember between their visits; never saved.
    MenuMemory menu;

    // Redirects every run save to this one file in the per-user folder (its progress file beside it), and stops
    // the legacy move. Empty: one save per campaign.
    std::string save_path;
    // Name of the progress file in the per-user folder when save_path is empty.
    std::string progress_path = std::string(PROGRESS_FILE);

    // ---- campaign, tier, fresh run ----
    // Selects the campaign or mode (an unknown id becomes "blood_moon") and resets the tier to 0; does not touch
    // the run: follow it with new_game or load_game.
    void set_campaign(std::string_view id);
    // Clamped to 0..3; 0 in a generated mode. Copied into the catalogue's tier.
    void set_tier(int t);
    void new_game();
    std::string star_key() const;
    int max_hope() const;
    int max_nights() const;
    // The endless run and the weekly tower.
    bool is_endless() const;
    // "4/10", or "12" in the endless modes.
    std::string night_text(int n) const;
    // [done, of] for the night track; in the endless modes the place within the current block of ten.
    std::array<int, 2> track_progress(int done) const;
    bool is_campaign_won() const;
    bool is_game_over() const;

    // ---- resources and costs ----
    int64_t get_res(std::string_view key) const;
    // Adds each amount (negative allowed), never below 0; announces resources_changed once.
    void add_resources(const Json& amounts);
    bool can_afford(const Json& cost) const;
    // Pays and announces when affordable; otherwise changes nothing and announces nothing.
    bool pay(const Json& cost);
    // "120 Vàng · 5 Phế Liệu", or "Miễn phí"; translated.
    static std::string cost_to_text(const Json& cost);
    // Every amount times factor, rounded half away from zero, keys in order.
    static Json scale_cost(const Json& cost, double factor);

    // ---- research ----
    bool has_tech(std::string_view id) const;
    bool tech_requirements_met(const TechData& tech) const;
    bool can_research(const TechData& tech) const;
    bool research(std::string_view id);
    // Sum of effect_value of the researched techs with that key for that tower kind ("" counts only the techs
    // for all towers).
    double tech_effect_sum(std::string_view key, std::string_view kind = "") const;

    // ---- buildings ----
    bool build_building(int plot, std::string_view id);
    bool upgrade_building(int plot);
    static Json building_upgrade_cost(const BuildingData& building, int level);
    int building_level_total(std::string_view id) const;
    // What the buildings yield each dawn; only keys some building yields.
    Json dawn_income() const;

    // ---- run modifiers and prices ----
    int core_max_hp() const;
    double tower_damage_mult(std::string_view kind) const;
    double tower_rate_mult(std::string_view kind) const;
    double tower_splash_mult(std::string_view kind) const;
    double tower_range_mult() const;
    double gold_bonus_mult() const;
    double late_gold_mult() const;
    double boss_damage_mult() const;
    // Seconds.
    double hero_cooldown() const;
    int wall_max_hp() const;
    // 0 to 0.8.
    double loss_protection() const;
    bool walls_unlocked() const;
    bool is_tower_unlocked(const TowerData& tower) const;
    int64_t tower_cost(const TowerData& tower) const;
    static int64_t tower_upgrade_cost(const TowerData& tower, int level);
    static int64_t tower_evolve_cost(const TowerData& tower);

    // ---- relocation ----
    // Called by the battle's set-up with the night's map. On a new map the towers and walls are taken down and
    // refunded: {"gold", "scrap", "towers": count}; the empty record when nothing moved.
    Json relocate_to(std::string_view map_id);
    bool next_night_relocates() const;

    // ---- night outcome ----
    void on_night_won(const Json& night_stats, const Json& reward);
    // The battle's seeded generator picks the towers lost. Returns the report, also left in pending_report.
    Json on_night_lost(const Json& night_stats, Rng& rng);
    bool can_revive() const;
    // Reloads the pre-night save and spends one revive charm; false, with nothing changed, when the save cannot
    // be loaded or the charm cannot be spent.
    bool revive();

    // ---- buff cards ----
    int buff_count(std::string_view id) const;
    void pick_card(std::string_view id);
    bool can_reroll_cards() const;
    bool reroll_cards();

    // ---- run saves and campaign progress ----
    // Name of a run save in the per-user folder (empty id: the current campaign); "" for an id that is not a
    // valid id.
    std::string save_file(std::string_view cid = "") const;
    // False (and logged) when the file could not be written, or when the file in the slot cannot be used and no
    // copy of it could be kept: nothing is written over it then.
    bool save_game();
    bool has_save(std::string_view cid = "") const;
    // The parsed save without applying it, as a load would use it (a tier the player has not opened reads as the
    // highest open one); the empty record when missing or damaged. Like load_game, it keeps a save that is there
    // and cannot be used as <name>.bad (a special or oversized file is moved there, a damaged one copied) and tells
    // the player once ("File lưu bị hỏng.").
    Json peek_save(std::string_view cid) const;
    bool load_game();
    // Removes the current campaign's save; a damaged one is kept as <name>.bad first, and stays while it cannot be.
    void delete_save();
    Json to_dict() const;
    void from_dict(const Json& d);
    Json load_progress() const;
    // {"best", "completed", "victories"} of an id, defaults 0, false, 0.
    Json campaign_progress(std::string_view cid) const;
    // The highest tier the player has opened in a campaign: the next one above the highest won, tier 1 once the
    // base tier is conquered; 0 in a generated mode.
    int highest_open_tier(std::string_view cid) const;
    std::string progress_file() const;
    void reset_progress();
    void migrate_legacy_save();

private:
    // Σ over built plots of the building's field × level; field is "tower_damage_bonus_per_level",
    // "loss_protection_per_level" or "core_hp_per_level".
    double _building_bonus(std::string_view field) const;
    int64_t _boost_medals(int64_t medals);
    void _record_progress(bool victory = false);

    Profile& _profile;
    GameStateOptions _options;
    // Damaged saves that could not be kept, already told to the player.
    mutable std::set<std::string> _unkept_told;

    void _announce_resources();
    int64_t _upgrade(std::string_view id) const;
    std::string _night_map_id(int n) const;
    enum class SaveRead { Ok, Missing, Damaged, StaleDaily, StaleTower };
    // Reads a campaign's run save (empty id: the current one's) under the keeping rule of peek_save; the record's
    // tier is held to the open ones.
    bool _read_slot(std::string_view cid, Json& out) const;
    // False while the file in the slot cannot be used and no copy of it can be kept.
    bool _may_replace(const std::string& name) const;
    // Reads the current campaign's run save into out, with no side effect but the damage report; the record is
    // marked as this campaign's run whatever its "campaign" says.
    SaveRead _read_save(Json& out) const;
    // Drops the tower and wall entries a loaded save cannot have meant; reports each fault once.
    void _check_towers_and_walls();
};
