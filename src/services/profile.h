#pragma once
// The player's profile: everything that outlasts a run (medals, stars, sanctum upgrades, commander level, heroes,
// looks, achievements, statistics, run history) and, under their own keys, the live-ops records. It is one JSON
// record, `data`, kept in memory and written whole to profile.json in the per-user data folder. Operations change
// `data` in memory only unless they say that they save; the caller saves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/signal.h"

// One permanent sanctum upgrade: its texts, its levels and how much each level gives and costs.
struct UpgradeRow {
    std::string_view id;
    std::string_view name;
    // Filled with the effect value.
    std::string_view desc;
    int max_level;
    int per_level;
    // Levels up to this one give the full amount, each one beyond it half.
    int full_levels;
    int base_cost;
    std::string_view icon;
};

// A commander title and the level that unlocks it.
struct LevelTitle {
    int level;
    std::string_view title;
};

// One portrait the player may choose: the stored value, the hero drawn, its outfit ("" follow the battle hero,
// "-" the hero's own look) and the shown label.
struct AvatarOption {
    std::string value;
    std::string hero;
    std::string outfit;
    std::string label;
};

class Profile {
public:
    static constexpr std::string_view FILE_NAME = "profile.json";
    // A profile file that could not be read is moved here, so it is never lost silently.
    static constexpr std::string_view BAD_FILE_NAME = "profile.json.bad";
    // A larger file is refused as damaged: a profile grows by a few bytes a night, to some tens of kilobytes.
    static constexpr size_t MAX_FILE_BYTES = 8 * 1024 * 1024;

    static const std::array<UpgradeRow, 8> UPGRADES;
    // The sanctum's display order (the order of UPGRADES).
    static const std::array<std::string_view, 8> UPGRADE_ORDER;
    static constexpr double UPGRADE_COST_EXP = 1.55;

    static const std::array<LevelTitle, 7> LEVEL_TITLES;
    static constexpr int MAX_LEVEL = 50;
    static constexpr std::string_view DEFAULT_NAME = "Chỉ Huy";
    // Name length limits in characters (code points after composing), white space at both ends not counted.
    // (NAME_MAX itself is a POSIX macro.)
    static constexpr int NAME_LEN_MIN = 2;
    static constexpr int NAME_LEN_MAX = 16;
    static constexpr int64_t RENAME_COST = 150;
    static constexpr size_t HISTORY_MAX = 10;
    static constexpr size_t SHOWCASE_MAX = 3;
    static constexpr int64_t DAILY_MEDALS = 5;

    // Loads profile.json at once.
    Profile();
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The instance owned by the running Services, or null.
    static Profile* get();
    // The running instance, for the rules that keep their state in the profile. Without one the program is
    // built wrong: the fault is logged and the program stops.
    static Profile& require();

    // The record; other parts read and write their own keys directly.
    Json data = Json::object();
    // What the live-ops grants paid since the reward popup last took it; not saved.
    Json& receipt() { return _receipt; }
    // Emitted by every save, written or not: the cloud copy is marked dirty and menu counters refresh.
    Signal<> changed;
    // Emitted once for each newly unlocked achievement id.
    Signal<std::string> achievement_unlocked;

    // ---- store ----
    // Full path of the profile file, for messages and tools.
    std::string path() const;
    // Reads the file into `data` and applies defaults and migrations. A file that cannot be used (damaged, no
    // regular file, larger than MAX_FILE_BYTES) is kept aside as profile.json.bad before the fresh record takes
    // its place.
    void load_profile();
    // Writes `data` (tab-indented, keys sorted) through a temporary file and emits `changed`. False when the file
    // could not be written; the failure is logged, and the player is told (EventBus::notice) when it follows a
    // save that went through.
    bool save();
    // Deletes the file and loads a fresh record.
    void reset();
    // True when the last load found a profile file it could not use (and kept it aside).
    bool load_failed() const { return _load_failed; }

    // ---- medals and stars ----
    int64_t medals() const;
    void add_medals(int64_t n);
    bool spend_medals(int64_t n);

    static std::string star_key(std::string_view cid, int tier);
    int night_stars(std::string_view key, int night) const;
    int64_t campaign_stars(std::string_view key) const;
    int64_t total_stars() const;
    int64_t tier_stars(std::string_view cid, int tier) const;

    // Each record returns the medals it paid, already added to the balance.
    int64_t record_night(std::string_view key, int night, int stars);
    int64_t record_victory(std::string_view cid, bool first_time, int hope_lost);
    int64_t record_tier_victory(std::string_view cid, int tier);
    int max_tier_won(std::string_view cid) const;
    int64_t endless_best() const;
    int64_t record_endless(int night);
    int64_t tower_best() const;
    int64_t record_tower(int floor);
    bool daily_done(std::string_view date) const;
    int64_t record_daily(std::string_view date);

    // ---- sanctum upgrades ----
    // The row of an upgrade id, or null.
    static const UpgradeRow* upgrade_row(std::string_view id);
    int upgrade_level(std::string_view id) const;
    bool upgrade_maxed(std::string_view id) const;
    int64_t upgrade_cost(std::string_view id) const;
    int64_t upgrade_value(std::string_view id) const;
    // The looked-up name, and the description filled with the current effect (the per-level amount at level 0).
    std::string upgrade_name(std::string_view id) const;
    std::string upgrade_desc(std::string_view id) const;
    // Pays and raises the level, then saves.
    bool buy_upgrade(std::string_view id);

    // ---- commander level, titles, name, history ----
    static int64_t xp_for(int level);
    static int level_of_xp(int64_t xp);
    int cmd_level() const;
    // [experience into the current level, experience the level needs]; [0, 0] at the top level.
    std::array<int64_t, 2> cmd_progress() const;
    // Levels newly reached, ascending; each pays its reward and queues a level note.
    std::vector<int> add_cmd_xp(int64_t n);
    // {medals, charms} for reaching level l.
    static Json level_reward(int level);
    std::vector<LevelTitle> level_titles_unlocked() const;
    std::string title_text() const;
    std::string player_name() const;
    int64_t rename_cost() const;
    // "" when the name may be taken, else the looked-up message to show.
    std::string name_error(std::string_view text) const;
    // Pays, stores the trimmed name and saves.
    bool rename(std::string_view text);
    // Puts the run in the history and reports it to the online service; does not save.
    void record_run(std::string_view cid, int tier, bool won, int nights, int stars);
    void usage_add(std::string_view kind, std::string_view id);
    std::string usage_top(std::string_view kind) const;
    // Keeps the first three ids and saves.
    void set_showcase(const std::vector<std::string>& ids);

    // ---- heroes, looks, avatar ----
    int hero_level(std::string_view id) const;
    std::string hero() const;
    void set_hero(std::string_view id);
    int64_t hero_next_cost(std::string_view id) const;
    int64_t hero_next_charms(std::string_view id) const;
    bool can_upgrade_hero(std::string_view id) const;
    bool upgrade_hero(std::string_view id);

    bool has_skin(std::string_view id) const;
    void unlock_skin(std::string_view id);
    void set_skin(std::string_view id);
    std::string tower_skin_of(std::string_view tower_id) const;
    void set_tower_skin(std::string_view tower_id, std::string_view skin);

    std::string avatar() const;
    void set_avatar(std::string_view value);
    std::string avatar_hero() const;
    std::string avatar_outfit() const;
    std::vector<AvatarOption> avatar_options() const;

    // ---- statistics, achievements, notes ----
    int64_t stat(std::string_view key) const;
    void stat_add(std::string_view key, int64_t n = 1);
    void stat_max(std::string_view key, int64_t v);
    void add_kill(std::string_view enemy_id, bool boss);
    int64_t kills_of(std::string_view enemy_id) const;
    int64_t discovered_count() const;
    int64_t metric(std::string_view key) const;

    bool has_achievement(std::string_view id) const;
    bool achievement_claimed(std::string_view id) const;
    // Ids unlocked by this call, in table order; each is queued as a note and announced once.
    std::vector<std::string> check_achievements();
    std::vector<std::string> achievements_claimable() const;
    int64_t claim_achievement(std::string_view id);
    // Claims every claimable id; saves when anything was paid.
    int64_t claim_all_achievements();

    // The notes record {levels, ach, ready}, repaired in place.
    Json& notes();
    void notes_mark_ready();
    bool notes_pending();
    // {levels, ach}: the queues, which are then emptied; saves.
    Json take_notes();

private:
    Json _receipt = Json::object();
    bool _load_failed = false;
    bool _save_failing = false;

    void _apply_defaults();
    void _queue_note(std::string_view kind, const Json& value);
    bool _avatar_valid(std::string_view value) const;
};
