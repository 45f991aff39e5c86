// Daily and weekly quests: seeded draws from fixed pools, progress measured from the draw, pass XP on claim.

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/rng.h"
#include "loc/loc.h"
#include "services/live_ops.h"

// Each row holds an id, a text whose %d receives the target, the counter to measure, and the
// target. Draws choose rows by position, so adding, removing or moving a row changes which quests
// a given day gets.
const std::array<QuestDef, 8> LiveOps::DAILY_POOL = {{
    {"d_kills", "Hạ %d quái", "kills", 150},
    {"d_nights", "Thắng %d đêm", "nights_won", 3},
    {"d_perfect", "Thắng %d đêm 3★", "perfect_nights", 2},
    {"d_hero", "Dùng kỹ năng anh hùng %d lần", "hero_skills", 4},
    {"d_towers", "Xây %d tháp", "towers_built", 12},
    {"d_boss", "Hạ %d trùm", "bosses", 1},
    {"d_cards", "Chọn %d Thẻ Chiến Thuật", "cards_picked", 1},
    {"d_daily", "Hoàn thành %d thử thách hằng ngày", "dailies", 1},
}};

// Ids must differ from those of the daily pool: quest_def searches that pool first, and a shared
// id would resolve to the daily row.
const std::array<QuestDef, 8> LiveOps::WEEKLY_POOL = {{
    {"w_kills", "Hạ %d quái", "kills", 1500},
    {"w_nights", "Thắng %d đêm", "nights_won", 20},
    {"w_perfect", "Thắng %d đêm 3★", "perfect_nights", 10},
    {"w_boss", "Hạ %d trùm", "bosses", 8},
    {"w_campaign", "Chinh phục %d chiến dịch", "campaigns_won", 1},
    {"w_tier", "Chinh phục %d lần ở cấp Ác Mộng trở lên", "nightmare_won", 1},
    {"w_dailies", "Hoàn thành %d thử thách hằng ngày", "dailies", 3},
    {"w_hero", "Dùng kỹ năng anh hùng %d lần", "hero_skills", 25},
}};

namespace {

// The pointer leads into a constant pool that lives as long as the program, so callers may keep
// it. An unknown id gives null.
template <size_t N> const QuestDef* find_def(const std::array<QuestDef, N>& pool, std::string_view id) {
    auto it = std::find_if(pool.begin(), pool.end(), [&](const QuestDef& d) { return d.id == id; });
    return it == pool.end() ? nullptr : &*it;
}

// A stored list is kept only while it holds `count` quest records of known ids; a damaged one is drawn again.
bool list_valid(const Json& quests, const char* key, size_t count) {
    auto it = quests.find(key);
    if (it == quests.end() || !it->is_array() || it->size() != count) {
        return false;
    }
    return std::all_of(it->begin(), it->end(), [](const Json& q) {
        return q.is_object() && LiveOps::quest_def(json::get_string(q, "id", "")) != nullptr;
    });
}

} // namespace

// Draws up to n different indices below size, and the same seed gives the same picks in the same
// order. With size 3, rolling position 1 twice picks 1 and then 2, because {0, 2} is left after
// the first. A request larger than the pool simply ends when the pool is empty.
std::vector<size_t> LiveOps::_pick(size_t size, uint64_t seed, size_t n) {
    Rng rng(seed);
    std::vector<size_t> candidates(size);
    for (size_t i = 0; i < size; ++i) {
        candidates[i] = i;
    }
    std::vector<size_t> out;
    for (size_t k = 0; k < n && !candidates.empty(); ++k) {
        auto j = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(candidates.size()) - 1));
        out.push_back(candidates[j]);
        // Erasing keeps the remaining candidates in order. Filling the gap with the last one
        // instead would change the picks for a given seed.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(j));
    }
    return out;
}

// Run by daily_quests and weekly_quests before they read, so lists change over on first use in a
// new period. The seed is built from the prefix and the period number alone: a damaged list
// redrawn on the same day gets the same quests, with progress starting again from the current
// counters.
void LiveOps::refresh_quests() {
    auto draw = [](const auto& pool, std::string_view prefix, int64_t period, size_t count) {
        Json list = Json::array();
        for (size_t i : _pick(pool.size(), string_hash(fmt("%s%d", prefix, period)), count)) {
            const QuestDef& def = pool[i];
            // The counter's present value is stored as the base, so only what happens after the
            // draw counts.
            list.push_back({{"id", std::string(def.id)}, {"base", _metric(def.metric)}, {"claimed", false}});
        }
        return list;
    };
    int64_t today = day();
    int64_t this_week = week();
    const Json& q = _rec("quests");
    // Any different day draws again, earlier ones included, unlike the pass, which moves only to a
    // later season.
    bool new_day = json::get_int(q, "day", -1) != today || !list_valid(q, "daily", DAILY_COUNT);
    bool new_week = json::get_int(q, "week", -1) != this_week || !list_valid(q, "weekly", WEEKLY_COUNT);
    if (new_day) {
        Json list = draw(DAILY_POOL, "dq", today, DAILY_COUNT);
        Json& stored = _rec("quests");
        stored["day"] = today;
        stored["daily"] = std::move(list);
    }
    if (new_week) {
        Json list = draw(WEEKLY_POOL, "wq", this_week, WEEKLY_COUNT);
        Json& stored = _rec("quests");
        stored["week"] = this_week;
        stored["weekly"] = std::move(list);
    }
}

// Returns a copy. Changing it does not touch the stored quests, which is why claiming looks the
// record up again by id.
Json LiveOps::daily_quests() {
    refresh_quests();
    return _rec("quests")["daily"];
}

Json LiveOps::weekly_quests() {
    refresh_quests();
    return _rec("quests")["weekly"];
}

const QuestDef* LiveOps::quest_def(std::string_view id) {
    const QuestDef* def = find_def(DAILY_POOL, id);
    return def ? def : find_def(WEEKLY_POOL, id);
}

std::string LiveOps::quest_text(std::string_view id) {
    const QuestDef* def = quest_def(id);
    return def ? Loc::tf(def->text, def->target) : "";
}

int64_t LiveOps::quest_progress(const Json& q) {
    const QuestDef* def = quest_def(json::get_string(q, "id", ""));
    if (!def) {
        return 0;
    }
    int64_t now = _metric(def->metric);
    // A record without a usable base counts from now rather than from zero, which would complete it at once.
    int64_t base = json::get_int(q, "base", now);
    // With base 1000 and target 150, a counter at 1120 gives 120 and one at 1300 gives 150. A
    // counter that has fallen below its base gives 0 rather than a negative number.
    return std::clamp<int64_t>(now - base, 0, def->target);
}

int64_t LiveOps::quest_target(const Json& q) {
    const QuestDef* def = quest_def(json::get_string(q, "id", ""));
    return def ? def->target : 0;
}

bool LiveOps::quest_done(const Json& q) {
    const QuestDef* def = quest_def(json::get_string(q, "id", ""));
    // The null test matters: an unknown quest has progress 0 and target 0, and comparing those
    // alone would call it done.
    return def && quest_progress(q) >= def->target;
}

// The stored record decides, not the caller's copy: q supplies only the id, and the claimed flag
// and progress are read from the list. That way a stale q cannot be claimed twice.
bool LiveOps::_quest_claim_in(std::string_view list, Json& q, int64_t xp) {
    std::string id = json::get_string(q, "id", "");
    Json& stored = _rec("quests")[std::string(list)];
    if (!stored.is_array()) {
        return false;
    }
    auto it =
        std::find_if(stored.begin(), stored.end(), [&](const Json& s) { return json::get_string(s, "id") == id; });
    if (it == stored.end() || !it->is_object() || json::get_bool(*it, "claimed", false) || !quest_done(*it)) {
        return false;
    }
    (*it)["claimed"] = true;
    // The caller's copy is marked too, so a screen that holds it can show the claim without
    // fetching the list again.
    if (q.is_object()) {
        q["claimed"] = true;
    }
    grant(Json{{"xp", xp}});
    _save();
    return true;
}

// The list and the reward are chosen together here, so weekly must match the list q was taken
// from.
bool LiveOps::claim_quest(Json& q, bool weekly) {
    return weekly ? _quest_claim_in("weekly", q, WEEKLY_REWARD) : _quest_claim_in("daily", q, DAILY_REWARD);
}
