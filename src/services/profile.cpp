/*
 * Holds the player's record as one JSON object, repairs it on loading, and pays, counts and sells
 * from it. Loading ends in _apply_defaults, which gives the base keys their types; readers still
 * fall back or clamp, as other code writes to data too. Results of play enter through the record_
 * methods, and record_run also passes them to Net. Purchases and choices such as buy_upgrade and
 * set_hero call save() themselves, while record_night, add_medals and claim_achievement change
 * only memory and leave saving to the caller.
 */
#include "services/profile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "data/achievements.h"
#include "data/game_modes.h"
#include "data/heroes.h"
#include "data/item_db.h"
#include "data/tiers.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/saved_file.h"
#include "engine/core/utf8.h"
#include "loc/loc.h"
#include "services/event_bus.h"
#include "services/game_state.h"
#include "services/live_ops.h"
#include "services/net.h"

// Each description holds one %d, which upgrade_desc fills with the value; a literal percent sign
// has to be doubled for the formatter.
const std::array<UpgradeRow, 8> Profile::UPGRADES = {{
    {"start_gold", "Kho Báu Khởi Đầu", "+%d Vàng khởi đầu mỗi ván", 8, 10, 5, 3, "gold"},
    {"tower_damage", "Lò Rèn Tổ Tiên", "+%d%% sát thương mọi tháp", 8, 3, 5, 4, "tech_damage"},
    {"core_hp", "Tường Thành Cổ", "+%d máu lõi", 8, 1, 5, 3, "core"},
    {"kill_gold", "Chiến Lợi Phẩm", "+%d%% vàng khi diệt quái", 8, 5, 5, 3, "tech_gold_bonus"},
    {"start_res", "Kho Dự Trữ", "+%d Tinh Hồn và Phế Liệu khởi đầu", 5, 4, 3, 4, "essence"},
    {"tower_cost", "Kiến Trúc Sư", "Giá xây tháp giảm %d%%", 8, 2, 5, 4, "tower"},
    {"tower_range", "Tầm Nhìn Xa", "+%d%% tầm bắn mọi tháp", 6, 3, 4, 5, "tech_attack_rate"},
    {"hope", "Hy Vọng Bất Diệt", "+%d Hy Vọng mỗi ván", 1, 1, 1, 60, "hope"},
}};

// metric sums "upgrade_levels" over this list, so an upgrade missing here would not count towards
// achievements.
const std::array<std::string_view, 8> Profile::UPGRADE_ORDER = {
    "start_gold", "tower_damage", "core_hp", "kill_gold", "start_res", "tower_cost", "tower_range", "hope"};

// The rows must rise by level and begin at 1: title_text takes the last unlocked row as the
// highest title.
const std::array<LevelTitle, 7> Profile::LEVEL_TITLES = {{
    {1, "Tân Binh"},
    {5, "Lính Gác Thành"},
    {10, "Hiệp Sĩ Tường Thành"},
    {18, "Thủ Lĩnh Bóng Đêm"},
    {26, "Kẻ Canh Giữ Trăng Máu"},
    {35, "Chúa Tể Korvelin"},
    {50, "Huyền Thoại Bất Diệt"},
}};

namespace {

// The profile constructed last; not owned.
Profile* g_profile = nullptr;

// Keys that hold an object or an array; a missing or wrong-typed one is replaced by an empty one on load.
constexpr std::array<const char*, 8> OBJECT_KEYS = {"stars", "upgrades", "kills",    "stats",
                                                    "daily", "heroes",   "tier_won", "usage"};
constexpr std::array<const char*, 4> ARRAY_KEYS = {"achievements", "skins", "showcase", "history"};

constexpr std::string_view LEGACY_NM_SUFFIX = "#nm";

// The object under key, replacing anything else there (parent must be an object).
Json& child_object(Json& parent, std::string_view key) {
    // The reference holds only until another key is added to the parent, so it should be used at
    // once.
    Json& v = parent[std::string(key)];
    if (!v.is_object()) {
        v = Json::object();
    }
    return v;
}

Json& child_array(Json& parent, std::string_view key) {
    Json& v = parent[std::string(key)];
    if (!v.is_array()) {
        v = Json::array();
    }
    return v;
}

bool array_has(const Json& a, std::string_view id) {
    if (!a.is_array()) {
        return false;
    }
    // The type is tested first, because get_ref throws on a value that is not a string; such
    // entries are passed over.
    return std::any_of(a.begin(), a.end(),
                       [&](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == id; });
}

// The stars of one night table (night number to 0..3 stars); 0 for anything but an object.
int64_t table_stars(const Json& table) {
    int64_t sum = 0;
    if (table.is_object()) {
        for (const Json& v : table) {
            // Clamped one by one, so a damaged entry adds at most 3 and takes nothing away.
            sum += std::clamp<int64_t>(json::to_int(v, 0), 0, 3);
        }
    }
    return sum;
}

// White space beyond ASCII counts too, such as the no-break and ideographic spaces, and so does
// the byte order mark.
bool is_space(char32_t c) {
    return c == U' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

// The text composed (NFC) with white space removed at both ends.
std::string trimmed(std::string_view text) {
    // Composed before trimming, so the name stored and compared has one form, whether its accents
    // were typed as separate marks or not.
    std::u32string cps = utf8::decode(utf8::nfc(text));
    size_t b = 0;
    size_t e = cps.size();
    while (b < e && is_space(cps[b])) {
        ++b;
    }
    while (e > b && is_space(cps[e - 1])) {
        --e;
    }
    return utf8::encode(cps.substr(b, e - b));
}

struct CampaignFacts {
    std::string group;
    std::string theme;
    int64_t difficulty = 2;
};

// A campaign without a record keeps difficulty 2 and an empty theme, so a first win there still
// pays 4 medals.
CampaignFacts campaign_facts(std::string_view cid) {
    CampaignFacts f;
    f.group = ItemDB::campaign_group(cid);
    CampaignRecord record = ItemDB::campaign(cid);
    if (record) {
        f.theme = json::get_string(*record, "theme", "");
        f.difficulty = std::max<int64_t>(0, json::get_int(*record, "difficulty", 2));
    }
    return f;
}

} // namespace

// ---- store ------------------------------------------------------------------------------------------------------

Profile::Profile() {
    g_profile = this;
    load_profile();
}

Profile::~Profile() {
    // If a newer profile has taken the place, destroying this one must not unregister it.
    if (g_profile == this) {
        g_profile = nullptr;
    }
}

Profile* Profile::get() {
    return g_profile;
}

// For callers that cannot go on without a profile: it ends the program where get() would give
// null.
Profile& Profile::require() {
    if (!g_profile) {
        Log::error("Profile: dùng dữ liệu hồ sơ khi chưa có hồ sơ nào chạy");
        std::abort();
    }
    return *g_profile;
}

std::string Profile::path() const {
    return Files::user_path(FILE_NAME);
}

void Profile::load_profile() {
    data = Json::object();
    // Tells SavedFile::load whether the text is usable. The data is replaced only after a full
    // parse to an object, so a bad text leaves the empty record in place.
    auto use = [this](std::string_view text) {
        std::optional<Json> parsed = json::parse(text);
        if (!parsed || !parsed->is_object()) {
            return false;
        }
        data = std::move(*parsed);
        return true;
    };
    SavedFile::Load loaded = SavedFile::load(FILE_NAME, MAX_FILE_BYTES, "Profile", use);
    // A profile that was there but could not be used must never be uploaded over the cloud copy unasked.
    _load_failed = loaded == SavedFile::Load::KeptAside || loaded == SavedFile::Load::NotKept;
    _apply_defaults();
}

// Brings a record of unknown age and condition into the shape the other methods expect. Running it
// again on a repaired record changes nothing, since the old forms are gone and the values already
// fit.
void Profile::_apply_defaults() {
    for (const char* key : OBJECT_KEYS) {
        child_object(data, key);
    }
    for (const char* key : ARRAY_KEYS) {
        child_array(data, key);
    }
    // Achievements unlocked before claims existed count as already paid.
    if (!data["ach_claimed"].is_array()) {
        data["ach_claimed"] = data["achievements"];
    }

    // A name from an old file or a cloud copy is held to the rename's rule: nothing hidden or turned around
    // reaches a screen or a leaderboard.
    data["name"] = utf8::plain(json::get_string(data, "name", ""), NAME_LEN_MAX);
    data["renames"] = std::max<int64_t>(0, json::get_int(data, "renames", 0));
    data["cmd_xp"] = std::max<int64_t>(0, json::get_int(data, "cmd_xp", 0));
    data["medals"] = std::max<int64_t>(0, json::get_int(data, "medals", 0));
    unlock_skin("classic");

    // Legacy nightmare wins become tier-1 wins. Both migrations gather their changes and merge them in one step:
    // a long list must not search the object once per entry.
    if (data.contains("nightmare_won") && data["nightmare_won"].is_array()) {
        Json& tier_won = data["tier_won"];
        // A sorted copy of the tier wins, so each old entry finds its value without searching the
        // JSON object.
        std::map<std::string, int64_t, std::less<>> won;
        for (auto it = tier_won.begin(); it != tier_won.end(); ++it) {
            won.emplace(it.key(), json::to_int(it.value(), 0));
        }
        std::set<std::string, std::less<>> seen;
        Json raised = Json::object();
        for (const Json& v : data["nightmare_won"]) {
            std::string cid = json::to_string(v, "");
            // Repeated ids are skipped, because append is to receive a key only once.
            if (cid.empty() || !seen.insert(cid).second) {
                continue;
            }
            auto old = won.find(cid);
            // A campaign already won at tier 3 stays at 3; one with no tier win becomes 1.
            json::append(raised, cid, std::max<int64_t>(1, old == won.end() ? 0 : old->second));
        }
        json::update(tier_won, std::move(raised));
        // Removed last, so the conversion does not run again once the record is saved. The
        // reference to tier_won is no longer used by then.
        data.erase("nightmare_won");
    }

    // Legacy nightmare stars ("<cid>#nm") move to the tier-1 star key, replacing a table already there.
    Json& stars = data["stars"];
    bool any_legacy = false;
    for (auto it = stars.begin(); it != stars.end() && !any_legacy; ++it) {
        any_legacy = it.key().ends_with(LEGACY_NM_SUFFIX);
    }
    // The table is rebuilt only when an old key exists, so an ordinary load copies nothing.
    if (any_legacy) {
        Json kept = Json::object();
        Json moved = Json::object();
        for (auto it = stars.begin(); it != stars.end(); ++it) {
            const std::string& key = it.key();
            if (key.ends_with(LEGACY_NM_SUFFIX)) {
                // A key "abc#nm" becomes "abc#t1", the form star_key gives for tier 1.
                json::append(moved, star_key(key.substr(0, key.size() - LEGACY_NM_SUFFIX.size()), 1),
                             std::move(it.value()));
            } else {
                json::append(kept, key, std::move(it.value()));
            }
        }
        // Merged after the kept keys, so the moved table wins whichever of the two stood first in
        // the file.
        json::update(kept, std::move(moved));
        stars = std::move(kept);
    }

    data["skin"] = json::get_string(data, "skin", "auto");
    std::string hero_id = json::get_string(data, "hero", "storm");
    // An id that Heroes does not know would leave the player without a hero, so it falls back to
    // the starting one.
    data["hero"] = Heroes::find(hero_id) ? hero_id : "storm";
    Json& heroes = data["heroes"];
    // The starting hero is at least level 1, so the fallback above is one the player owns.
    if (json::get_int(heroes, "storm", 0) < 1) {
        heroes["storm"] = 1;
    }
}

bool Profile::save() {
    // The copy is sorted for the file; the record in memory keeps its own key order.
    std::string err = Files::write_user(FILE_NAME, json::dump(json::sorted_copy(data)));
    if (!err.empty()) {
        Log::error(fmt("Profile: không lưu được %s: %s", FILE_NAME, err));
        // Told once while the saves keep failing (a full disk fails every one), again after one went through.
        EventBus* bus = EventBus::get();
        if (!_save_failing && bus) {
            bus->notice.emit(Loc::t("Không lưu được hồ sơ! Hãy kiểm tra bộ nhớ của máy."));
        }
    }
    // Set after the notice test above, which needs to know how the previous save went.
    _save_failing = !err.empty();
    // Emitted either way: the cloud copy still goes out with the record in memory.
    changed.emit();
    return err.empty();
}

// Removes the file and loads again, which for a missing file leaves the defaults. They stay in
// memory until the next save().
void Profile::reset() {
    if (Files::user_exists(FILE_NAME) && !Files::remove_user(FILE_NAME)) {
        Log::error(fmt("Profile: không xoá được %s", FILE_NAME));
    }
    load_profile();
}

// ---- medals and stars -------------------------------------------------------------------------------------------

int64_t Profile::medals() const {
    return json::get_int(data, "medals", 0);
}

// Amounts of 0 or less are ignored, so this cannot take medals away. The total ever earned is
// counted apart and is not lowered by spending.
void Profile::add_medals(int64_t n) {
    if (n <= 0) {
        return;
    }
    data["medals"] = sat_add(medals(), n);
    stat_add("medals_earned", n);
}

// Takes the whole price or nothing, and false means the balance is untouched. It does not save.
bool Profile::spend_medals(int64_t n) {
    // A negative price would pay the player instead.
    if (n < 0 || n > medals()) {
        return false;
    }
    data["medals"] = medals() - n;
    return true;
}

// Tier 0 uses the bare campaign id and higher tiers add a suffix: "abc" at tier 2 gives "abc#t2".
std::string Profile::star_key(std::string_view cid, int tier) {
    return tier <= 0 ? std::string(cid) : fmt("%s#t%d", cid, tier);
}

// The key is one made by star_key, not always a plain campaign id. An unknown night reads as 0
// stars.
int Profile::night_stars(std::string_view key, int night) const {
    const Json& table = json::get_object(json::get_object(data, "stars"), key);
    return static_cast<int>(std::clamp<int64_t>(json::get_int(table, std::to_string(night), 0), 0, 3));
}

int64_t Profile::campaign_stars(std::string_view key) const {
    return table_stars(json::get_object(json::get_object(data, "stars"), key));
}

// Covers the tables of all tiers, since each tier has its own key under "stars".
int64_t Profile::total_stars() const {
    int64_t sum = 0;
    // Each table summed where it stands: looking each key up again would search the whole object per key.
    for (const Json& table : json::get_object(data, "stars")) {
        sum = sat_add(sum, table_stars(table));
    }
    return sum;
}

int64_t Profile::tier_stars(std::string_view cid, int tier) const {
    return campaign_stars(star_key(cid, tier));
}

// Keeps the best result of a night and pays only for an improvement. The win is counted before the
// comparison, so a repeat still raises the statistics while it returns 0.
int64_t Profile::record_night(std::string_view key, int night, int stars) {
    stars = std::clamp(stars, 0, 3);
    std::string n = std::to_string(night);
    int64_t old = std::clamp<int64_t>(json::get_int(child_object(child_object(data, "stars"), key), n, 0), 0, 3);
    stat_add("nights_won");
    if (stars == 3) {
        stat_add("perfect_nights");
    }
    if (stars <= old) {
        return 0;
    }
    // Looked up again: adding a key to the record may move its values.
    child_object(child_object(data, "stars"), key)[n] = stars;
    // Half of the stars gained, rounded up: from 0 to 3 pays 2, from 0 to 1 pays 1, and from 1 to
    // 3 pays 1.
    int64_t pay = (stars - old + 1) / 2;
    add_medals(pay);
    return pay;
}

int64_t Profile::record_victory(std::string_view cid, bool first_time, int hope_lost) {
    stat_add("campaigns_won");
    if (hope_lost == 0) {
        stat_add("flawless_campaigns");
    }
    CampaignFacts f = campaign_facts(cid);
    if (f.group == "modern") {
        stat_add("modern_won");
        // unlock_skin does nothing for a skin already owned, so repeated wins are harmless here.
        unlock_skin("modern");
    }
    if (f.theme == "halloween") {
        stat_add("halloween_won");
        unlock_skin("halloween");
    } else if (f.theme == "sakura") {
        stat_add("sakura_won");
        unlock_skin("sakura");
    }
    // Difficulty 3 pays 6 the first time and 1 on a repeat, as 3 / 2 rounds down; a repeat pays at
    // least 1 whatever the difficulty.
    int64_t pay = first_time ? 2 * f.difficulty : std::max<int64_t>(1, f.difficulty / 2);
    add_medals(pay);
    return pay;
}

int64_t Profile::record_tier_victory(std::string_view cid, int tier) {
    // Tier 0 wins belong to record_victory; a value outside the range is pulled to the nearest
    // valid tier.
    tier = std::clamp(tier, 1, Tiers::COUNT - 1);
    bool first = max_tier_won(cid) < tier;
    // Only the highest tier won is kept, so winning a lower one later counts as a repeat and does
    // not reduce the record.
    if (first) {
        child_object(data, "tier_won")[std::string(cid)] = tier;
    }
    stat_add("campaigns_won");
    stat_add("nightmare_won");
    if (tier >= Tiers::ABYSS) {
        // The thresholds add up: a win at the apocalypse tier or above also counts as an abyss win
        // if that tier is the lower one.
        stat_add("abyss_won");
    }
    if (tier >= Tiers::APOCALYPSE) {
        stat_add("apocalypse_won");
    }
    // The multiplier applies before doubling or halving: difficulty 3 with multiplier 2 gives 6,
    // so 12 for a first win and 3 for a repeat.
    int64_t dm = campaign_facts(cid).difficulty * Tiers::medal_mult(tier);
    int64_t pay = first ? 2 * dm : std::max<int64_t>(1, dm / 2);
    add_medals(pay);
    return pay;
}

int Profile::max_tier_won(std::string_view cid) const {
    return json::get_int32(json::get_object(data, "tier_won"), cid, 0);
}

int64_t Profile::endless_best() const {
    return stat("endless_best");
}

int64_t Profile::record_endless(int night) {
    stat_add("nights_won");
    int64_t old = endless_best();
    if (night <= old) {
        return 0;
    }
    stat_max("endless_best", night);
    // One medal for each multiple of 3 newly passed: going from 7 to 13 pays 4 - 2 = 2. Several
    // small steps add up to the same as one large one.
    int64_t pay = night / 3 - old / 3;
    add_medals(pay);
    return pay;
}

// A record from another week counts as 0 but is left as it is; record_tower replaces it at the
// next floor.
int64_t Profile::tower_best() const {
    int64_t week = LiveOps::week();
    const Json& tower = json::get_object(data, "tower");
    if (json::get_int(tower, "week", -1) != week) {
        return 0;
    }
    return std::max<int64_t>(0, json::get_int(tower, "best", 0));
}

int64_t Profile::record_tower(int floor) {
    stat_add("nights_won");
    int64_t week = LiveOps::week();
    // The reference is taken after stat_add and not used again after stat_max, since both may add
    // keys to the record.
    Json& tower = data["tower"];
    if (!tower.is_object() || json::get_int(tower, "week", -1) != week) {
        // A new week starts from floor 0, so the milestones can be earned again.
        tower = Json{{"week", week}, {"best", 0}};
    }
    int64_t best = std::clamp<int64_t>(json::get_int(tower, "best", 0), 0, GameModes::TOWER_FLOORS);
    // A floor already reached this week pays nothing, although the win was counted above.
    if (floor <= best) {
        return 0;
    }
    tower["best"] = floor;
    stat_max("tower_best_ever", floor);
    int64_t paid = 0;
    // Every reward floor newly passed pays its milestone.
    for (int64_t f = (best / GameModes::TOWER_STEP + 1) * GameModes::TOWER_STEP; f <= floor;
         f += GameModes::TOWER_STEP) {
        // With a step of 5, a best of 3 and floor 12, the loop visits 5 and 10; a best of 5 would
        // start at 10.
        Json reward = GameModes::tower_reward(static_cast<int>(f));
        // Only adds up the medals for the return value; the reward itself is handed over by
        // LiveOps::grant.
        paid += std::max<int64_t>(0, json::get_int(reward, "medals", 0));
        LiveOps::grant(reward);
    }
    return paid;
}

bool Profile::daily_done(std::string_view date) const {
    return json::get_string(json::get_object(data, "daily"), "done", "") == date;
}

// Pays once for a date. The record holds just the latest date done, so another date replaces it.
int64_t Profile::record_daily(std::string_view date) {
    if (daily_done(date)) {
        return 0;
    }
    child_object(data, "daily")["done"] = std::string(date);
    stat_add("dailies");
    add_medals(DAILY_MEDALS);
    return DAILY_MEDALS;
}

// ---- sanctum upgrades -------------------------------------------------------------------------------------------

const UpgradeRow* Profile::upgrade_row(std::string_view id) {
    auto it = std::find_if(UPGRADES.begin(), UPGRADES.end(), [&](const UpgradeRow& r) { return r.id == id; });
    return it == UPGRADES.end() ? nullptr : &*it;
}

// The stored level is clamped to the row's maximum, so a damaged record cannot give more than the
// upgrade allows. An unknown id is level 0.
int Profile::upgrade_level(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    if (!row) {
        return 0;
    }
    return std::clamp(json::get_int32(json::get_object(data, "upgrades"), id, 0), 0, row->max_level);
}

bool Profile::upgrade_maxed(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    // An unknown id counts as maxed, which keeps buy_upgrade from selling it at the price of 0
    // that upgrade_cost returns.
    return !row || upgrade_level(id) >= row->max_level;
}

int64_t Profile::upgrade_cost(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    if (!row) {
        return 0;
    }
    // The price of the next level. At level 0 the power is 1, so the first level costs exactly
    // base_cost.
    return static_cast<int64_t>(std::round(row->base_cost * std::pow(1.0 + upgrade_level(id), UPGRADE_COST_EXP)));
}

int64_t Profile::upgrade_value(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    if (!row) {
        return 0;
    }
    int level = upgrade_level(id);
    // Levels past full_levels give half, and the halves are added before rounding down: with 3 per
    // level, 5 full levels and level 8 the value is 15 + 9 / 2 = 19.
    return std::min(level, row->full_levels) * row->per_level +
           (std::max(0, level - row->full_levels) * row->per_level) / 2;
}

std::string Profile::upgrade_name(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    return row ? Loc::t(row->name) : std::string(id);
}

std::string Profile::upgrade_desc(std::string_view id) const {
    const UpgradeRow* row = upgrade_row(id);
    if (!row) {
        return "";
    }
    // An upgrade not yet bought shows what its first level would give instead of 0.
    int64_t value = upgrade_level(id) == 0 ? row->per_level : upgrade_value(id);
    return Loc::tf(row->desc, value);
}

bool Profile::buy_upgrade(std::string_view id) {
    // The order matters: spend_medals takes the money as it tests the price, so it may run only
    // once the upgrade is known to have a level left.
    if (upgrade_maxed(id) || !spend_medals(upgrade_cost(id))) {
        return false;
    }
    child_object(data, "upgrades")[std::string(id)] = upgrade_level(id) + 1;
    save();
    return true;
}

// ---- commander level, titles, name, history ---------------------------------------------------------------------

int64_t Profile::xp_for(int level) {
    // The experience needed to leave a level: 150 for level 1, 190 for level 2, and 40 more for
    // each one after.
    return 150 + 40 * static_cast<int64_t>(level - 1);
}

// Takes each level's need off the total: 340 pays 150 and 190 and gives level 3, while 339 stays
// at level 2. A negative total gives level 1.
int Profile::level_of_xp(int64_t xp) {
    int level = 1;
    while (level < MAX_LEVEL && xp >= xp_for(level)) {
        xp -= xp_for(level);
        ++level;
    }
    return level;
}

int Profile::cmd_level() const {
    return level_of_xp(json::get_int(data, "cmd_xp", 0));
}

// Experience gained inside the current level and the amount that level needs: a total of 200 gives
// 50 of 190.
std::array<int64_t, 2> Profile::cmd_progress() const {
    int64_t xp = std::max<int64_t>(0, json::get_int(data, "cmd_xp", 0));
    int level = 1;
    while (level < MAX_LEVEL && xp >= xp_for(level)) {
        xp -= xp_for(level);
        ++level;
    }
    if (level >= MAX_LEVEL) {
        // At the top level there is no next one to measure against; a caller that divides must
        // expect this 0.
        return {0, 0};
    }
    return {xp, xp_for(level)};
}

std::vector<int> Profile::add_cmd_xp(int64_t n) {
    int before = cmd_level();
    // A negative gain counts as 0, so the level cannot fall here.
    data["cmd_xp"] = sat_add(std::max<int64_t>(0, json::get_int(data, "cmd_xp", 0)), std::max<int64_t>(0, n));
    int after = cmd_level();
    std::vector<int> reached;
    // A large gain may pass several levels, and each one pays and leaves its own note: from 4 to 6
    // gives 6 + 2 medals and 10 charms.
    for (int l = before + 1; l <= after; ++l) {
        reached.push_back(l);
        Json reward = level_reward(l);
        add_medals(json::get_int(reward, "medals", 0));
        LiveOps::add_charms(json::get_int(reward, "charms", 0));
        _queue_note("levels", l);
    }
    return reached;
}

Json Profile::level_reward(int level) {
    return Json{{"medals", level % 5 == 0 ? 6 : 2}, {"charms", 5}};
}

std::vector<LevelTitle> Profile::level_titles_unlocked() const {
    int level = cmd_level();
    std::vector<LevelTitle> out;
    for (const LevelTitle& row : LEVEL_TITLES) {
        if (row.level <= level) {
            out.push_back(row);
        }
    }
    return out;
}

// Tries the equipped title first and falls back to the highest level title. An equipped "lvl:"
// title is used only if its level is in the table and has been reached; other titles must be
// owned.
std::string Profile::title_text() const {
    std::string equipped = LiveOps::equipped("title");
    if (equipped.starts_with("lvl:")) {
        int level = 0;
        std::string_view rest = std::string_view(equipped).substr(4);
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
        // The number must fill the rest of the text, so "lvl:10x" matches no title.
        bool whole = ec == std::errc() && end == rest.data() + rest.size();
        for (const LevelTitle& row : LEVEL_TITLES) {
            if (whole && row.level == level && row.level <= cmd_level()) {
                return Loc::t(row.title);
            }
        }
    } else if (!equipped.empty() && LiveOps::owns(equipped)) {
        return Loc::t(LiveOps::item_value(equipped));
    }
    // Nothing usable equipped: the highest title reached (level 1 always is).
    std::vector<LevelTitle> unlocked = level_titles_unlocked();
    return Loc::t(unlocked.empty() ? LEVEL_TITLES.front().title : unlocked.back().title);
}

std::string Profile::player_name() const {
    // Other parts write the record directly: the name is cleaned again where it is read.
    std::string name = utf8::plain(json::get_string(data, "name", ""), NAME_LEN_MAX);
    return name.empty() ? Loc::t(DEFAULT_NAME) : name;
}

// The first rename is free; the counter goes up at each successful rename.
int64_t Profile::rename_cost() const {
    return json::get_int(data, "renames", 0) <= 0 ? 0 : RENAME_COST;
}

std::string Profile::name_error(std::string_view text) const {
    std::string name = trimmed(text);
    // Measured after composing and trimming, so outer spaces do not help a short name reach the
    // minimum.
    size_t length = utf8::length(name);
    if (length < static_cast<size_t>(NAME_LEN_MIN) || length > static_cast<size_t>(NAME_LEN_MAX)) {
        return Loc::tf("Tên dài %d–%d ký tự.", NAME_LEN_MIN, NAME_LEN_MAX);
    }
    // A name is shown on leaderboards and other players' screens: no line breaks, tabs, broken bytes, direction
    // controls or invisible characters.
    if (!utf8::valid(text) || utf8::plain(name, NAME_LEN_MAX) != name) {
        return Loc::t("Tên chứa ký tự không hợp lệ.");
    }
    // Compared with the stored name, not with player_name(), so a player without a name may choose
    // the default one.
    if (name == json::get_string(data, "name", "")) {
        return Loc::t("Tên mới trùng tên hiện tại.");
    }
    return "";
}

// Changes nothing unless the name is accepted and the price can be paid. It stores the same
// trimmed text that name_error examined.
bool Profile::rename(std::string_view text) {
    int64_t cost = rename_cost();
    if (!name_error(text).empty() || medals() < cost) {
        return false;
    }
    // The result needs no test, as the balance was compared with the same cost above.
    spend_medals(cost);
    data["name"] = trimmed(text);
    data["renames"] = sat_add(std::max<int64_t>(0, json::get_int(data, "renames", 0)), 1);
    save();
    return true;
}

void Profile::record_run(std::string_view cid, int tier, bool won, int nights, int stars) {
    // Short keys for campaign, tier, won, nights, stars and day.
    Json entry = {{"c", std::string(cid)}, {"t", tier}, {"w", won}, {"n", nights}, {"s", stars}, {"d", LiveOps::day()}};
    Json& history = child_array(data, "history");
    // The newest run stands first, so the list is cut at its end.
    history.insert(history.begin(), std::move(entry));
    while (history.size() > HISTORY_MAX) {
        history.erase(history.size() - 1);
    }

    Net* net = Net::get();
    // Without an online client the run still enters the history; only the reports below are
    // skipped.
    if (!net) {
        return;
    }
    net->track("run_end", fmt("%s:%d:%s", cid, tier, won ? "win" : "lose"));
    if (!won) {
        net->track("night_lost", fmt("%s:%d:%d", cid, tier, nights));
    }
    if (cid == GameModes::DAILY) {
        // Nights outweigh stars while the stars stay below 100: 7 nights with 18 stars give 718.
        net->submit_score(Net::daily_board(), static_cast<int64_t>(nights) * 100 + stars,
                          Loc::tf("%d đêm · %d★", nights, stars));
    } else if (cid == GameModes::ENDLESS) {
        // The stored best may already include this run or not; the larger of the two is right
        // either way.
        net->submit_score("endless", std::max<int64_t>(nights, endless_best()));
    } else if (cid == GameModes::TOWER) {
        // The week is part of the board's name, so each week fills a board of its own.
        net->submit_score(fmt("tower:%d", LiveOps::week()), std::max<int64_t>(nights, tower_best()));
    }
}

void Profile::usage_add(std::string_view kind, std::string_view id) {
    Json& counts = child_object(child_object(data, "usage"), kind);
    std::string key(id);
    // A damaged negative count restarts at 0, and the addition stops at the type's limit instead
    // of wrapping.
    counts[key] = sat_add(std::max<int64_t>(0, json::get_int(counts, key, 0)), 1);
}

std::string Profile::usage_top(std::string_view kind) const {
    const Json& counts = json::get_object(json::get_object(data, "usage"), kind);
    std::string top;
    int64_t best = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // Entries of 0 or less cannot become the leader, so a table without a positive count gives
        // an empty string.
        int64_t n = json::to_int(it.value(), 0);
        // Only a strictly higher count replaces the leader, so a tie goes to the id counted first.
        if (top.empty() ? n > 0 : n > best) {
            top = it.key();
            best = n;
        }
    }
    return top;
}

// Ids beyond SHOWCASE_MAX are dropped without notice; the ids themselves are not checked.
void Profile::set_showcase(const std::vector<std::string>& ids) {
    Json showcase = Json::array();
    for (size_t i = 0; i < ids.size() && i < SHOWCASE_MAX; ++i) {
        showcase.push_back(ids[i]);
    }
    data["showcase"] = std::move(showcase);
    save();
}

// ---- heroes, looks, avatar --------------------------------------------------------------------------------------

int Profile::hero_level(std::string_view id) const {
    // Level 0 means the hero is not owned, which the other methods rely on as their ownership
    // test.
    return std::clamp(json::get_int32(json::get_object(data, "heroes"), id, 0), 0, Heroes::MAX_LEVEL);
}

std::string Profile::hero() const {
    return json::get_string(data, "hero", "storm");
}

void Profile::set_hero(std::string_view id) {
    // An unknown or unowned hero leaves the current choice in place, and nothing is saved.
    if (!Heroes::find(id) || hero_level(id) <= 0) {
        return;
    }
    data["hero"] = std::string(id);
    save();
}

int64_t Profile::hero_next_cost(std::string_view id) const {
    if (!Heroes::find(id)) {
        return 0;
    }
    int level = hero_level(id);
    // Level 0 asks for the unlocking price, higher levels for the step up from the current one. It
    // has no test for the top level; can_upgrade_hero makes that one.
    return level == 0 ? Heroes::unlock_cost(id) : Heroes::upgrade_cost(level);
}

int64_t Profile::hero_next_charms(std::string_view id) const {
    if (!Heroes::find(id)) {
        return 0;
    }
    int level = hero_level(id);
    return level == 0 ? 0 : Heroes::upgrade_charms(level);
}

bool Profile::can_upgrade_hero(std::string_view id) const {
    return Heroes::find(id) && hero_level(id) < Heroes::MAX_LEVEL && medals() >= hero_next_cost(id) &&
           LiveOps::charms() >= hero_next_charms(id);
}

// Unlocks a hero at level 0 or raises an owned one. Both balances are checked beforehand, so the
// player cannot lose charms and then fail on medals.
bool Profile::upgrade_hero(std::string_view id) {
    if (!can_upgrade_hero(id)) {
        return false;
    }
    int level = hero_level(id);
    LiveOps::spend_charms(hero_next_charms(id));
    spend_medals(hero_next_cost(id));
    // The level rises only after both payments, because the two prices are worked out from the
    // stored level.
    child_object(data, "heroes")[std::string(id)] = level + 1;
    // A newly unlocked hero becomes the chosen one at once.
    if (level == 0) {
        data["hero"] = std::string(id);
    }
    save();
    return true;
}

bool Profile::has_skin(std::string_view id) const {
    return array_has(json::get_array(data, "skins"), id);
}

void Profile::unlock_skin(std::string_view id) {
    if (!has_skin(id)) {
        child_array(data, "skins").push_back(std::string(id));
    }
}

void Profile::set_skin(std::string_view id) {
    // "auto" is a choice and not a skin, so it needs no ownership.
    if (id != "auto" && !has_skin(id)) {
        return;
    }
    data["skin"] = std::string(id);
    save();
}

// Ownership is tested at reading, because set_tower_skin stores its choice unchecked. A skin the
// player does not own gives an empty string.
std::string Profile::tower_skin_of(std::string_view tower_id) const {
    std::string skin = json::get_string(json::get_object(data, "tower_skins"), tower_id, "");
    if (skin.empty()) {
        return "";
    }
    // The shop item leaves out the prefix: skin "sakura" on "tower_x" is looked up as
    // "tskin_sakura_x".
    std::string_view kind = tower_id.starts_with("tower_") ? tower_id.substr(6) : tower_id;
    if (has_skin(skin) || LiveOps::owns(fmt("tskin_%s_%s", skin, kind))) {
        return skin;
    }
    return "";
}

void Profile::set_tower_skin(std::string_view tower_id, std::string_view skin) {
    Json& choices = child_object(data, "tower_skins");
    if (skin.empty()) {
        // An empty skin removes the entry, so the tower has no choice of its own again.
        choices.erase(std::string(tower_id));
    } else {
        choices[std::string(tower_id)] = std::string(skin);
    }
    save();
}

// A value is empty, a hero id, or a hero id and an outfit joined by a colon. The hero must be
// owned in both of the latter forms, and the outfit as well in the last.
bool Profile::_avatar_valid(std::string_view value) const {
    if (value.empty()) {
        return true;
    }
    size_t colon = value.find(':');
    // Without a colon the length is npos, so the whole value is taken as the hero.
    std::string_view hero_id = value.substr(0, colon);
    if (hero_level(hero_id) == 0) {
        return false;
    }
    if (colon == std::string_view::npos) {
        return true;
    }
    // The first outfit row of that value decides.
    for (const LiveOpsItem& item : LiveOps::ITEMS) {
        if (item.type == "outfit" && item.value == value) {
            return LiveOps::owns(item.id);
        }
    }
    return false;
}

std::string Profile::avatar() const {
    std::string value = json::get_string(data, "avatar", "");
    // A stored choice that no longer holds reads as empty but stays in the record, so it returns
    // once it is valid again.
    return _avatar_valid(value) ? value : "";
}

void Profile::set_avatar(std::string_view value) {
    data["avatar"] = std::string(value);
    save();
}

std::string Profile::avatar_hero() const {
    std::string value = avatar();
    return value.empty() ? hero() : value.substr(0, value.find(':'));
}

// Three answers: empty when the avatar follows the hero in use, "-" for a chosen hero without an
// outfit, otherwise the part after the colon.
std::string Profile::avatar_outfit() const {
    std::string value = avatar();
    if (value.empty()) {
        return "";
    }
    size_t colon = value.find(':');
    return colon == std::string::npos ? "-" : value.substr(colon + 1);
}

// Offers only values that _avatar_valid can accept: first the empty one, then each owned hero
// bare, followed by that hero's owned outfits.
std::vector<AvatarOption> Profile::avatar_options() const {
    std::vector<AvatarOption> out;
    out.push_back({"", hero(), "", Loc::t("Theo anh hùng đang dùng")});
    for (std::string_view id : Heroes::ORDER) {
        if (hero_level(id) == 0) {
            continue;
        }
        std::string hero_id(id);
        out.push_back({hero_id, hero_id, "-", Heroes::name_of(id)});
        std::string prefix = hero_id + ":";
        for (const LiveOpsItem& item : LiveOps::ITEMS) {
            if (item.type == "outfit" && item.value.starts_with(prefix) && LiveOps::owns(item.id)) {
                out.push_back({std::string(item.value), hero_id, std::string(item.value.substr(prefix.size())),
                               LiveOps::item_name(item.id)});
            }
        }
    }
    return out;
}

// ---- statistics, achievements, notes ----------------------------------------------------------------------------

int64_t Profile::stat(std::string_view key) const {
    return json::get_int(json::get_object(data, "stats"), key, 0);
}

void Profile::stat_add(std::string_view key, int64_t n) {
    // Saturating, so a counter at its limit stays there.
    child_object(data, "stats")[std::string(key)] = sat_add(stat(key), n);
}

void Profile::stat_max(std::string_view key, int64_t v) {
    // A missing statistic reads as 0, so a value of 0 or less is not written for it.
    if (v > stat(key)) {
        child_object(data, "stats")[std::string(key)] = v;
    }
}

void Profile::add_kill(std::string_view enemy_id, bool boss) {
    // This reference is done with before stat_add, which may add a key to the record.
    Json& kills = child_object(data, "kills");
    std::string key(enemy_id);
    kills[key] = sat_add(std::max<int64_t>(0, json::get_int(kills, key, 0)), 1);
    stat_add("kills");
    if (boss) {
        stat_add("bosses");
    }
}

int64_t Profile::kills_of(std::string_view enemy_id) const {
    return json::get_int(json::get_object(data, "kills"), enemy_id, 0);
}

int64_t Profile::discovered_count() const {
    const Json& kills = json::get_object(data, "kills");
    // A kind counts once it was killed; a damaged entry does not.
    return std::count_if(kills.begin(), kills.end(), [](const Json& v) { return json::to_int(v, 0) > 0; });
}

// Three names are computed from the record; any other is read as a plain statistic, so an unknown
// name gives 0.
int64_t Profile::metric(std::string_view key) const {
    if (key == "total_stars") {
        return total_stars();
    }
    if (key == "discovered") {
        return discovered_count();
    }
    if (key == "upgrade_levels") {
        int64_t sum = 0;
        for (std::string_view id : UPGRADE_ORDER) {
            // upgrade_level clamps, so a damaged record cannot push the sum past the real maximum.
            sum += upgrade_level(id);
        }
        return sum;
    }
    return stat(key);
}

bool Profile::has_achievement(std::string_view id) const {
    return array_has(json::get_array(data, "achievements"), id);
}

bool Profile::achievement_claimed(std::string_view id) const {
    return array_has(json::get_array(data, "ach_claimed"), id);
}

// Unlocks every row whose metric has reached its target and returns just the new ones. No medals
// are paid here: the player collects them with claim_achievement. Saving is left to the caller.
std::vector<std::string> Profile::check_achievements() {
    std::vector<std::string> unlocked;
    for (const Achievement& row : Achievements::LIST) {
        if (has_achievement(row.id) || metric(row.metric) < row.target) {
            continue;
        }
        child_array(data, "achievements").push_back(std::string(row.id));
        unlocked.emplace_back(row.id);
    }
    // Notes and announcements only after the walk, so a listener sees every unlock of this call in place.
    for (const std::string& id : unlocked) {
        _queue_note("ach", id);
        achievement_unlocked.emit(id);
    }
    return unlocked;
}

std::vector<std::string> Profile::achievements_claimable() const {
    std::vector<std::string> out;
    for (const Achievement& row : Achievements::LIST) {
        if (has_achievement(row.id) && !achievement_claimed(row.id)) {
            out.emplace_back(row.id);
        }
    }
    return out;
}

int64_t Profile::claim_achievement(std::string_view id) {
    const Achievement* row = Achievements::find(id);
    // Both lists are tested, so a second claim of the same achievement returns 0 and pays nothing.
    if (!row || !has_achievement(id) || achievement_claimed(id)) {
        return 0;
    }
    // Marked as claimed before the medals are added.
    child_array(data, "ach_claimed").push_back(std::string(id));
    add_medals(row->medals);
    return row->medals;
}

int64_t Profile::claim_all_achievements() {
    int64_t total = 0;
    // The list is a copy made beforehand, so claiming may change the record during the walk.
    for (const std::string& id : achievements_claimable()) {
        total += claim_achievement(id);
    }
    if (total > 0) {
        // One write for all claims together, and none when no medals were paid.
        save();
    }
    return total;
}

// Returns the notes in a usable form, creating or repairing them, which is why even notes_pending
// changes the record and is not const.
Json& Profile::notes() {
    Json& n = child_object(data, "notes");
    child_array(n, "levels");
    child_array(n, "ach");
    if (!n["ready"].is_boolean()) {
        n["ready"] = false;
    }
    return n;
}

void Profile::notes_mark_ready() {
    notes()["ready"] = true;
}

// Notes are shown only when there are some and they were marked ready, so levels gained during a
// run do not interrupt it.
bool Profile::notes_pending() {
    Json& n = notes();
    return n["ready"].get<bool>() && (!n["levels"].empty() || !n["ach"].empty());
}

// Hands over the notes once: the lists are copied, emptied and saved, so they do not appear again
// after a restart.
Json Profile::take_notes() {
    Json& n = notes();
    Json out = {{"levels", n["levels"]}, {"ach", n["ach"]}};
    n["levels"] = Json::array();
    n["ach"] = Json::array();
    n["ready"] = false;
    save();
    return out;
}

void Profile::_queue_note(std::string_view kind, const Json& value) {
    Json& n = notes();
    n[std::string(kind)].push_back(value);
    // During a run the notes wait until the run state marks them ready at the run's end.
    const GameState* state = GameState::get();
    // With no run state at all the note counts as made outside a run. Marking it ready also
    // releases notes still waiting from before.
    if (!state || !state->in_run) {
        n["ready"] = true;
    }
}
