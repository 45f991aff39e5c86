// Timed events: the schedule (weekly rotation, weekend, festivals), milestones filled with shards, the shard
// wallet shared by an event's occurrences, the event shop and each day's event quests.

#include <algorithm>

#include "data/game_modes.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/math.h"
#include "services/live_ops.h"

namespace {

// Older profiles kept coins per instance; ten coins make a shard, and at most this many shards come over.
constexpr int64_t COIN_SHARDS_MAX = 50;
// The division drops the remainder: 99 coins make 9 shards, and 500 or more reach the cap of 50.
constexpr int64_t COINS_PER_SHARD = 10;

// Day numbers of a festival's first and last day for the window that starts in year yy.
std::pair<int64_t, int64_t> window_of(const SeasonalRow& row, int64_t yy) {
    int64_t start = cal::days_from_civil(yy, row.first_month, row.first_day);
    // Only the months are compared. For winter (15 December to 5 January) with yy 2026, the end
    // falls in 2027.
    int64_t end_year = row.last_month < row.first_month ? yy + 1 : yy;
    return {start, cal::days_from_civil(end_year, row.last_month, row.last_day)};
}

} // namespace

// Seven weekly events, the weekend event and five festivals. The ids link this table to
// WEEKLY_ROTATION, SEASONAL and the "weekend" literals in the code, and they also name the
// balances in the shard wallet, so renaming one cuts players off from the shards saved under the
// old id. Each theme quest id must exist in THEME_QUESTS, or the day's list is filled from the
// generic quests alone.
const std::array<EventRow, 13> LiveOps::EVENTS = {{
    {"blood_week",
     "Tuần Lễ Huyết Nguyệt",
     "Mọi Huân Chương kiếm được từ trận đánh nhân đôi suốt tuần.",
     {0, 60, 0, "tskin_modern_archer"},
     "blood",
     {0.9, 0.15, 0.2, 1},
     {0.9, 0.2, 0.25, 1},
     "tskin_void_cannon",
     100,
     "eq_t_blood"},
    {"boss_hunt",
     "Săn Trùm",
     "Các chúa tể bóng tối đã thức giấc. Hạ gục chúng để nhận khung Huyết Ấn.",
     {0, 50, 0, "frame_blood"},
     "boss",
     {1.0, 0.6, 0.2, 1},
     {1.0, 0.6, 0.2, 1},
     "tskin_halloween_sniper",
     100,
     "eq_t_boss"},
    {"charm_rain",
     "Mưa Huyết Ngọc",
     "Huyết Ngọc rơi gấp đôi sau mỗi đêm thắng. Gom thật nhiều để đổi quà.",
     {15, 0, 0, "tskin_modern_gatling"},
     "charm",
     {0.85, 0.3, 0.7, 1},
     {0.9, 0.35, 0.75, 1},
     "tskin_modern_sniper",
     100,
     "eq_t_charm"},
    {"elite_hunt",
     "Săn Trùm Tinh Anh",
     "Trùm mạnh hơn 40% và nổi giận sớm hơn. Hạ chúng để nhận diện mạo hiếm.",
     {0, 80, 0, "tskin_void_sniper"},
     "boss",
     {0.75, 0.4, 1.0, 1},
     {0.75, 0.45, 1.0, 1},
     "tskin_void_lightning",
     100,
     "eq_t_elite"},
    {"streak",
     "Chuỗi Thắng",
     "Mỗi ngày thắng liên tiếp vài đêm, làm nhiệm vụ ngày để gom Mảnh Ấn đổi diện mạo Thánh Quang.",
     {15, 0, 0, "tskin_holy_cannon"},
     "blood",
     {1.0, 0.82, 0.3, 1},
     {1.0, 0.82, 0.3, 1},
     "tskin_holy_archer",
     100,
     "eq_t_streak"},
    {"wanted",
     "Truy Nã",
     "Mỗi đêm có một quái truy nã mang vàng trên đầu. Hạ nó trước khi nó trốn thoát.",
     {0, 60, 0, "tskin_halloween_mortar"},
     "boss",
     {1.0, 0.7, 0.2, 1},
     {1.0, 0.72, 0.25, 1},
     "tskin_void_gatling",
     100,
     "eq_t_wanted"},
    {"shards",
     "Thu Thập Mảnh",
     "Mỗi ngày làm đủ 3 nhiệm vụ để nhận 10 Mảnh Ấn cổ, gom đủ để ghép diện mạo độc quyền.",
     {0, 60, 0, "tskin_holy_frost"},
     "charm",
     {0.55, 0.85, 1.0, 1},
     {0.55, 0.85, 1.0, 1},
     "tskin_holy_mortar",
     100,
     ""},
    {"weekend",
     "Thử Thách Cuối Tuần",
     "Luật lạ áp dụng cho mọi trận cuối tuần. Làm đủ nhiệm vụ mỗi ngày để gom Mảnh Ấn.",
     {20, 80, 0, ""},
     "blood",
     {0.4, 0.9, 0.6, 1},
     {0.45, 0.9, 0.6, 1},
     "tskin_sakura_archer",
     45,
     ""},
    {"halloween",
     "Đêm Hội Bí Ngô",
     "Mùa Halloween! Thắng các đêm ở chiến dịch Halloween để nhận Khung Bí Ngô.",
     {0, 80, 0, "frame_pumpkin"},
     "halloween",
     {1.0, 0.55, 0.12, 1},
     {1.0, 0.55, 0.15, 1},
     "tskin_halloween_cannon",
     135,
     "eq_t_hw"},
    {"sakura",
     "Lễ Hội Hoa Anh Đào",
     "Mùa Hanami, hoa anh đào nở rộ, yêu quái kéo về! Thắng các đêm ở chiến dịch Hoa Anh Đào để nhận Khung Anh "
     "Đào.",
     {0, 80, 0, "frame_sakura"},
     "sakura",
     {1.0, 0.62, 0.8, 1},
     {1.0, 0.65, 0.8, 1},
     "tskin_sakura_cannon",
     150,
     "eq_t_sk"},
    {"winter",
     "Đêm Dài Nhất",
     "Đông chí và Giáng Sinh, đêm dài nhất năm. Trụ vững qua thật nhiều đêm.",
     {20, 0, 0, "frame_frost"},
     "winter",
     {0.55, 0.85, 1.0, 1},
     {0.6, 0.88, 1.0, 1},
     "tskin_halloween_frost",
     200,
     "eq_t_win"},
    {"lunar",
     "Đêm Giao Thừa",
     "Quái thú Niên trở lại. Hạ thật nhiều quái để xua đuổi nó trước năm mới.",
     {40, 200, 0, ""},
     "lunar",
     {1.0, 0.3, 0.2, 1},
     {1.0, 0.3, 0.2, 1},
     "tskin_modern_flame",
     150,
     "eq_t_lunar"},
    {"valentine",
     "Trái Tim Bị Nguyền",
     "Giữ lõi nguyên vẹn để hoá giải lời nguyền của những trái tim tan vỡ.",
     {0, 60, 0, "frame_void"},
     "valentine",
     {1.0, 0.4, 0.6, 1},
     {1.0, 0.45, 0.6, 1},
     "tskin_sakura_frost",
     125,
     "eq_t_val"},
}};

// Indexed by week number mod 7: week 2962 gives 1, boss_hunt. The weekly record key holds the week
// but not the event, so reordering the list in mid-week would attach the running week's record,
// with its milestones and purchases, to a different event.
const std::array<std::string_view, 7> LiveOps::WEEKLY_ROTATION = {"blood_week", "boss_hunt", "charm_rain", "elite_hunt",
                                                                  "streak",     "wanted",    "shards"};

// Rows without a year return annually. These windows do not overlap: lunar ends on 13 February and
// valentine starts on the 14th. The schedule would list overlapping festivals side by side.
const std::array<SeasonalRow, 5> LiveOps::SEASONAL = {{
    {"halloween", 10, 15, 10, 31},
    {"sakura", 3, 20, 4, 5},
    {"winter", 12, 15, 1, 5},
    {"lunar", 1, 28, 2, 13},
    {"valentine", 2, 14, 2, 27},
}};

// Keys for GameModes::find_mod, indexed by week number mod 5: week 2962 gives 2, "rich". With
// seven weekly events, a pairing of event and rule returns after 35 weeks.
const std::array<std::string_view, 5> LiveOps::WEEKEND_MODS = {"swift", "tough", "rich", "horde", "armored"};

// Each row measures a different statistic, so the theme quest can rule out at most one of them. At
// least five remain for the two draws that follow it.
const std::array<QuestDef, 6> LiveOps::EVENT_QUESTS = {{
    {"eq_win", "Thắng %d đêm", "nights_won", 2},
    {"eq_kill", "Hạ %d quái", "kills", 150},
    {"eq_boss", "Hạ %d trùm", "bosses", 1},
    {"eq_hero", "Dùng kỹ năng anh hùng %d lần", "hero_skills", 3},
    {"eq_build", "Xây %d tháp", "towers_built", 10},
    {"eq_perfect", "Thắng %d đêm 3★", "perfect_nights", 1},
}};

// Stored quests keep just the id and look up text, metric and target here. Renaming an id makes a
// quest already saved under it impossible to claim, because equest_def then returns the empty
// definition.
const std::array<QuestDef, 11> LiveOps::THEME_QUESTS = {{
    {"eq_t_blood", "Thắng %d đêm", "nights_won", 2},
    {"eq_t_boss", "Hạ %d trùm", "bosses", 1},
    {"eq_t_charm", "Kiếm %d Huyết Ngọc", "charms_earned", 30},
    {"eq_t_elite", "Hạ %d trùm Tinh Anh", "elite_kills", 1},
    {"eq_t_streak", "Thắng %d đêm", "nights_won", 3},
    {"eq_t_wanted", "Bắt %d quái truy nã", "wanted_kills", 1},
    {"eq_t_hw", "Thắng %d đêm ở chiến dịch Halloween", "halloween_nights", 1},
    {"eq_t_sk", "Thắng %d đêm ở chiến dịch Hoa Anh Đào", "sakura_nights", 1},
    {"eq_t_win", "Thắng %d đêm", "nights_won", 3},
    {"eq_t_lunar", "Hạ %d quái", "kills", 300},
    {"eq_t_val", "Thắng %d đêm 3★", "perfect_nights", 1},
}};

// Rewards of the milestones before the last one, by index; the last pays the event's grand prize.
// A five-milestone event uses all four rows, the three-day weekend just the first two.
const std::array<RewardRow, 4> LiveOps::TIER_REWARDS = {{
    {0, 20, 0, ""},
    {4, 0, 0, ""},
    {0, 50, 0, ""},
    {8, 0, 0, "con_spin"},
}};

// The zero price and empty reward of "excl" are replaced in shop_cost and shop_item. Purchases are
// counted in the instance's record under these ids, so the limits start afresh with the next
// occurrence.
const std::array<EventShopRow, 6> LiveOps::EVENT_SHOP = {{
    {"excl", {}, 0, 1},
    {"spin", {0, 0, 0, "con_spin"}, 15, 5},
    {"charms", {0, 50, 0, ""}, 15, 10},
    {"medals", {5, 0, 0, ""}, 15, 10},
    {"revive", {0, 0, 0, "con_revive"}, 20, 3},
    {"reroll", {0, 0, 0, "con_reroll"}, 10, 5},
}};

// ---- schedule -----------------------------------------------------------------------------------------------------

const EventRow* LiveOps::event_row(std::string_view id) {
    auto it = std::find_if(EVENTS.begin(), EVENTS.end(), [&](const EventRow& r) { return r.id == id; });
    return it == EVENTS.end() ? nullptr : &*it;
}

std::vector<EventInstance> LiveOps::active_events() {
    std::vector<EventInstance> out;
    // Read once, so that every instance in the list is worked out for the same day even if
    // midnight passes meanwhile.
    int64_t today = day();
    int64_t w = cal::week_number(today);
    // Week 2962 starts on day 20731 and its weekly event ends on 20737; the weekend event joins on
    // day 20735.
    int64_t monday = 7 * w - 3;
    out.push_back(
        {std::string(WEEKLY_ROTATION[static_cast<size_t>(cal::floor_mod(w, 7))]), fmt("w%d", w), monday, monday + 6});
    if (today >= monday + WEEKEND_OPEN_OFFSET) {
        out.push_back({"weekend", fmt("we%d", w), monday + WEEKEND_OPEN_OFFSET, monday + 6});
    }
    // The year before catches the January part of a window that crosses the new year.
    int64_t y = date_of(today).year;
    for (const SeasonalRow& row : SEASONAL) {
        for (int64_t yy : {y - 1, y}) {
            if (row.year != 0 && row.year != yy) {
                continue;
            }
            auto [start, end] = window_of(row, yy);
            if (start <= today && today <= end) {
                // The key takes the year the window started in, so on 3 January 2027 the festival
                // is still "winter2026" and keeps its progress across the new year.
                out.push_back({std::string(row.id), fmt("%s%d", row.id, yy), start, end});
            }
        }
    }
    return out;
}

bool LiveOps::event_active(std::string_view id) {
    std::vector<EventInstance> running = active_events();
    return std::any_of(running.begin(), running.end(), [&](const EventInstance& e) { return e.id == id; });
}

// Tells whether the id is in the festival table, not whether the festival is running.
bool LiveOps::is_seasonal(std::string_view id) {
    return std::any_of(SEASONAL.begin(), SEASONAL.end(), [&](const SeasonalRow& r) { return r.id == id; });
}

std::optional<EventInstance> LiveOps::next_seasonal() {
    int64_t today = day();
    int64_t y = date_of(today).year;
    std::optional<EventInstance> best;
    for (const SeasonalRow& row : SEASONAL) {
        // Next year is needed late in the year: once winter has started on 15 December, the
        // nearest start is lunar on 28 January.
        for (int64_t yy : {y, y + 1}) {
            if (row.year != 0 && row.year != yy) {
                continue;
            }
            auto [start, end] = window_of(row, yy);
            // Strictly earlier only, so on equal starts the earlier row stays.
            if (start > today && (!best || start < best->start)) {
                best = EventInstance{std::string(row.id), "", start, end};
            }
        }
    }
    return best;
}

int LiveOps::event_kind(std::string_view id) {
    if (id == "weekend") {
        return 2;
    }
    // An id that is neither the weekend nor a festival counts as weekly, unknown ids included.
    return is_seasonal(id) ? 3 : 1;
}

int64_t LiveOps::weekend_open_day() {
    return 7 * week() - 3 + WEEKEND_OPEN_OFFSET;
}

int64_t LiveOps::weekend_end_day() {
    // The week's Sunday, equal to Monday 7w - 3 plus 6: day 20737 for week 2962.
    return 7 * week() + 3;
}

const DailyMod* LiveOps::weekend_mod() {
    // The weekend instance runs exactly from this week's Friday; asked on every modifier lookup, so kept cheap.
    int64_t today = day();
    int64_t w = cal::week_number(today);
    // Must use the same opening day as the weekend instance in active_events; otherwise the rule
    // would apply on days when the event is not shown, or the reverse.
    if (today < 7 * w - 3 + WEEKEND_OPEN_OFFSET) {
        return nullptr;
    }
    return GameModes::find_mod(WEEKEND_MODS[static_cast<size_t>(cal::floor_mod(w, 5))]);
}

// ---- event records and milestones ---------------------------------------------------------------------------------

Json& LiveOps::_event_state(const EventInstance& e) {
    if (e.key.empty()) {
        // An instance without a key (an upcoming festival) has no record; it reads as a fresh one.
        static Json none;
        // Rebuilt on each call, so whatever a caller writes into it is gone at the next one. The
        // reference is shared by all instances without a key.
        none = Json{{"id", e.id}, {"tiers", Json::array()}, {"earned", 0}, {"end", e.end}, {"bought", Json::object()}};
        return none;
    }
    // Looking up a record creates it in the profile on first use. The repairs below act field by
    // field, so one damaged field does not cost the player the rest.
    Json& rec = _rec("events")[e.key];
    if (!rec.is_object()) {
        rec = Json{{"id", e.id}, {"tiers", Json::array()}, {"earned", 0}, {"end", e.end}, {"bought", Json::object()}};
    }
    if (!rec["tiers"].is_array()) {
        rec["tiers"] = Json::array();
    }
    if (!rec["bought"].is_object()) {
        rec["bought"] = Json::object();
    }
    // Older profiles marked a whole event as claimed.
    if (json::get_bool(rec, "claimed", false) && rec["tiers"].empty()) {
        // Lists every milestone index up to TIER_COUNT, so nothing already claimed is paid again.
        // Shorter events just hold more indexes than they have goals, which event_claimed allows
        // for.
        rec["tiers"] = Json::array({0, 1, 2, 3, 4});
    }
    if (!rec.contains("earned")) {
        rec["earned"] = 0;
    }
    return rec;
}

std::vector<int64_t> LiveOps::event_goals(const EventInstance& e) {
    // One milestone per day of the event, at most five: a week gives 10, 20, 30, 40, 50 and the
    // Friday-to-Sunday weekend 10, 20, 30. The lower bound of 1 keeps the list from being empty,
    // which the callers that use back() rely on.
    int64_t count = std::clamp<int64_t>(e.end - e.start + 1, 1, TIER_COUNT);
    std::vector<int64_t> goals;
    for (int64_t i = 1; i <= count; ++i) {
        goals.push_back(i * TIER_STEP);
    }
    return goals;
}

int64_t LiveOps::event_progress(const EventInstance& e) {
    // Counts shards earned in this instance, not the wallet balance, so spending in the shop does
    // not lower it. Earnings past the last goal are cut off: 64 of 50 reads as 50.
    return std::clamp<int64_t>(json::get_int(_event_state(e), "earned", 0), 0, event_goals(e).back());
}

Json LiveOps::event_tier_reward(const EventInstance& e, int64_t i) {
    auto count = static_cast<int64_t>(event_goals(e).size());
    // Indexes before the last goal use the shared table. Everything else, even a negative index,
    // falls through to the grand prize, so the index has to be checked before paying, as
    // claim_event_tier does with event_tier_reached.
    if (i >= 0 && i < count - 1 && i < static_cast<int64_t>(TIER_REWARDS.size())) {
        return TIER_REWARDS[static_cast<size_t>(i)].record();
    }
    const EventRow* row = event_row(e.id);
    return row ? row->grand.record() : Json::object();
}

bool LiveOps::event_tier_reached(const EventInstance& e, int64_t i) {
    std::vector<int64_t> goals = event_goals(e);
    // The bounds are tested first, so a bad index counts as not reached instead of reading outside
    // the list.
    return i >= 0 && i < static_cast<int64_t>(goals.size()) && event_progress(e) >= goals[static_cast<size_t>(i)];
}

bool LiveOps::event_tier_claimed(const EventInstance& e, int64_t i) {
    const Json& tiers = _event_state(e)["tiers"];
    return std::any_of(tiers.begin(), tiers.end(),
                       [&](const Json& v) { return v.is_number() && json::to_int(v) == i; });
}

bool LiveOps::claim_event_tier(const EventInstance& e, int64_t i) {
    // Milestones are independent of each other: a later one can be claimed while an earlier one is
    // still open.
    if (event_tier_claimed(e, i) || !event_tier_reached(e, i)) {
        return false;
    }
    // The index is stored before the grant and both are saved together, so a second call finds the
    // milestone claimed and pays nothing.
    _event_state(e)["tiers"].push_back(i);
    grant(event_tier_reward(e, i));
    _save();
    return true;
}

bool LiveOps::event_claimable(const EventInstance& e) {
    auto count = static_cast<int64_t>(event_goals(e).size());
    for (int64_t i = 0; i < count; ++i) {
        if (event_tier_reached(e, i) && !event_tier_claimed(e, i)) {
            return true;
        }
    }
    return false;
}

bool LiveOps::event_done(const EventInstance& e) {
    // True once the last goal is reached, whether or not the milestones were claimed;
    // event_claimed answers the latter.
    return event_progress(e) >= event_goals(e).back();
}

bool LiveOps::event_claimed(const EventInstance& e) {
    // Compares the number of stored entries with the number of goals and does not look at which
    // indexes they are.
    return _event_state(e)["tiers"].size() >= event_goals(e).size();
}

bool LiveOps::claim_event(const EventInstance& e) {
    bool any = false;
    auto count = static_cast<int64_t>(event_goals(e).size());
    for (int64_t i = 0; i < count; ++i) {
        if (event_tier_reached(e, i) && !event_tier_claimed(e, i)) {
            // The claim stands to the left of the || on purpose: the other way round, the first
            // success would short-circuit the remaining claims.
            any = claim_event_tier(e, i) || any;
        }
    }
    return any;
}

// ---- shard wallet -------------------------------------------------------------------------------------------------

Json& LiveOps::_bank() {
    Json& d = _d();
    if (!d["ewallet"].is_object()) {
        d["ewallet"] = Json::object();
    }
    // The flag guards a step that must not run twice, since a second pass would divide real shards
    // by ten.
    if (!json::get_bool(d, "ewallet_v2", false)) {
        // Wallets from before shards were balances of coins: converted once per profile.
        for (Json& balance : d["ewallet"]) {
            // A balance of 37 coins becomes 3 shards, 730 becomes 50, and a negative or unreadable
            // one becomes 0.
            balance = std::min(std::max<int64_t>(0, json::to_int(balance, 0)) / COINS_PER_SHARD, COIN_SHARDS_MAX);
        }
        d["ewallet_v2"] = true;
    }
    return d["ewallet"];
}

void LiveOps::_pull_coins(std::string_view key) {
    // The wallet first, so that creating it cannot move the event record under us.
    _bank();
    Json& events = _rec("events");
    auto it = events.find(key);
    // Uses find so that a missing key does not create a record.
    if (it == events.end() || !it->is_object()) {
        return;
    }
    // Amount and id are copied out here because the wallet is fetched again before they are used.
    int64_t coins = json::get_int(*it, "coins", 0);
    std::string id = json::get_string(*it, "id", "");
    // Emptied before the wallet is credited, so calling this again for the same record adds
    // nothing. Records without the field do not gain one.
    if (it->contains("coins")) {
        (*it)["coins"] = 0;
    }
    if (coins > 0 && !id.empty()) {
        Json& bank = _bank();
        // Credits the event id held in the record, not the record's key, so coins from \"w2962\"
        // land with those of other boss_hunt weeks. 230 coins add 23 shards; the cap applies to
        // each record separately.
        bank[id] = sat_add(std::max<int64_t>(0, json::get_int(bank, id, 0)),
                           std::min(coins / COINS_PER_SHARD, COIN_SHARDS_MAX));
    }
}

int64_t LiveOps::shards(const EventInstance& e) {
    // Creates or repairs the instance's record, then moves its old coins over, so the balance read
    // last includes them. Those coins do not count as milestone progress.
    _event_state(e);
    _pull_coins(e.key);
    return std::max<int64_t>(0, json::get_int(_bank(), e.id, 0));
}

void LiveOps::add_shards(const EventInstance& e, int64_t n) {
    if (n <= 0) {
        return;
    }
    // Going through shards() settles old coins before the new amount is added.
    int64_t balance = shards(e);
    _bank()[e.id] = sat_add(balance, n);
    // Fetched after the wallet write, so the reference is not held across a change to the profile.
    // The same n goes to the balance, which can be spent, and to \"earned\", which this file only
    // raises.
    Json& rec = _event_state(e);
    rec["earned"] = sat_add(std::max<int64_t>(0, json::get_int(rec, "earned", 0)), n);
}

int64_t LiveOps::banked_shards(std::string_view event_id) {
    // Needs just an event id, so it works when the event is not running. Coins still lying in old
    // event records are not included until settle_events or shards has moved them.
    return std::max<int64_t>(0, json::get_int(_bank(), event_id, 0));
}

int64_t LiveOps::settle_events() {
    _bank();
    std::vector<std::string> keys;
    const Json& events = _rec("events");
    for (auto it = events.begin(); it != events.end(); ++it) {
        // The keys are copied first because _pull_coins changes the records, and the loop should
        // not be iterating over them while that happens.
        keys.push_back(it.key());
    }
    for (const std::string& key : keys) {
        _pull_coins(key);
    }
    return 0;
}

// ---- event shop ---------------------------------------------------------------------------------------------------

const EventShopRow* LiveOps::event_shop_row(std::string_view row) {
    auto it = std::find_if(EVENT_SHOP.begin(), EVENT_SHOP.end(), [&](const EventShopRow& r) { return r.id == row; });
    return it == EVENT_SHOP.end() ? nullptr : &*it;
}

int64_t LiveOps::shop_cost(const EventInstance& e, std::string_view row) {
    const EventShopRow* shop_row = event_shop_row(row);
    if (!shop_row) {
        // A cost of 0 for an unknown row does not make it free: shop_left returns 0 for the same
        // row, and buy_event_item refuses on that.
        return 0;
    }
    if (row == "excl") {
        const EventRow* ev = event_row(e.id);
        // The weekend look costs 45 shards; an event without a price of its own falls back to
        // EXCL_PRICE_DEFAULT.
        return ev && ev->excl_price > 0 ? ev->excl_price : EXCL_PRICE_DEFAULT;
    }
    return shop_row->price;
}

Json LiveOps::shop_item(const EventInstance& e, std::string_view row) {
    const EventShopRow* shop_row = event_shop_row(row);
    if (!shop_row) {
        return Json::object();
    }
    if (row == "excl") {
        const EventRow* ev = event_row(e.id);
        // An event that is unknown or has no exclusive look offers a \"con_spin\" in this row
        // instead.
        std::string_view look = ev && !ev->exclusive.empty() ? ev->exclusive : std::string_view("con_spin");
        return Json{{"item", std::string(look)}};
    }
    return shop_row->reward.record();
}

int64_t LiveOps::shop_bought(const EventInstance& e, std::string_view row) {
    return std::max<int64_t>(0, json::get_int(_event_state(e)["bought"], row, 0));
}

int64_t LiveOps::shop_left(const EventInstance& e, std::string_view row) {
    const EventShopRow* shop_row = event_shop_row(row);
    if (!shop_row) {
        return 0;
    }
    // Ownership counts across occurrences: a look bought or won earlier stays sold out even though
    // the new instance's purchase count is 0.
    if (row == "excl" && owns(json::get_string(shop_item(e, row), "item", ""))) {
        return 0;
    }
    return std::max<int64_t>(0, shop_row->limit - shop_bought(e, row));
}

bool LiveOps::buy_event_item(const EventInstance& e, std::string_view row) {
    int64_t cost = shop_cost(e, row);
    // Settles old coins as well, so the balance written back below is complete.
    int64_t balance = shards(e);
    if (shop_left(e, row) <= 0 || balance < cost) {
        return false;
    }
    // With 40 shards and two \"spin\" purchases, buying a third at 15 leaves 25 shards, stores 3
    // and leaves two more under the limit of 5. The charge and the count are written before the
    // grant, and one save covers the three.
    int64_t bought = shop_bought(e, row);
    _bank()[e.id] = balance - cost;
    _event_state(e)["bought"][std::string(row)] = bought + 1;
    grant(shop_item(e, row));
    _save();
    return true;
}

// ---- event quests -------------------------------------------------------------------------------------------------

Json LiveOps::event_quests(const EventInstance& e) {
    // The list is stored per local day inside the instance's record, so two events running on the
    // same day have separate lists.
    std::string qkey = fmt("q%d", day());
    {
        const Json& rec = _event_state(e);
        auto it = rec.find(qkey);
        // A stored list is reused only if it has three entries and all are objects; otherwise the
        // day is drawn again with new starting values. The block ends the use of rec before later
        // calls touch the profile.
        if (it != rec.end() && it->is_array() && it->size() == QUEST_SHARDS.size() &&
            std::all_of(it->begin(), it->end(), [](const Json& q) { return q.is_object(); })) {
            return *it;
        }
    }
    Json list = Json::array();
    std::vector<std::string_view> used;
    const EventRow* row = event_row(e.id);
    if (row && !row->theme_quest.empty()) {
        QuestDef def = equest_def(row->theme_quest);
        if (!def.id.empty()) {
            // The base is the statistic at the moment the list is made, so what was done earlier
            // that day, before the first access, does not count.
            list.push_back({{"id", std::string(def.id)},
                            {"base", _metric(def.metric)},
                            {"claimed", false},
                            {"pts", QUEST_SHARDS[0]}});
            used.push_back(def.metric);
        }
    }
    // The generic quests that measure something the theme quest does not.
    std::vector<const QuestDef*> pool;
    for (const QuestDef& def : EVENT_QUESTS) {
        // During blood_week the theme quest counts nights_won, so eq_win drops out and two of the
        // other five are drawn.
        if (std::find(used.begin(), used.end(), def.metric) == used.end()) {
            pool.push_back(&def);
        }
    }
    // Built from the instance key and the day, so a redraw on the same day picks the same quests
    // while another event or day gets its own draw.
    uint64_t seed = string_hash(fmt("eq%s%d", e.key, day()));
    // The number of draws is fixed before the loop starts, so the list growing inside it does not
    // cut the draws short: two after a theme quest, three without one.
    for (size_t i : _pick(pool.size(), seed, QUEST_SHARDS.size() - list.size())) {
        const QuestDef& def = *pool[i];
        // The list's size is the slot being filled, so the points follow the position, 3, 3 and 4.
        // A full day is worth 10 shards, one TIER_STEP.
        list.push_back({{"id", std::string(def.id)},
                        {"base", _metric(def.metric)},
                        {"claimed", false},
                        {"pts", QUEST_SHARDS[list.size()]}});
    }
    // Without a key there is no record to store into, so the list is made anew on each call, with
    // fresh bases.
    if (!e.key.empty()) {
        _event_state(e)[qkey] = list;
    }
    return list;
}

QuestDef LiveOps::equest_def(std::string_view id) {
    for (const QuestDef& def : EVENT_QUESTS) {
        if (def.id == id) {
            return def;
        }
    }
    for (const QuestDef& def : THEME_QUESTS) {
        if (def.id == id) {
            return def;
        }
    }
    // The target of 1 matters: progress for an unknown id is 0, so such a quest cannot count as
    // done.
    return QuestDef{"", "", "", 1};
}

int64_t LiveOps::equest_progress(const Json& q) {
    QuestDef def = equest_def(json::get_string(q, "id", ""));
    if (def.id.empty()) {
        return 0;
    }
    int64_t now = _metric(def.metric);
    // With base 40, 120 kills now and a target of 150, progress is 80. A missing base defaults to
    // the current value and gives 0, and a statistic below its base also reads as 0.
    return std::clamp<int64_t>(now - json::get_int(q, "base", now), 0, def.target);
}

int64_t LiveOps::equest_points(const Json& q) {
    return std::max<int64_t>(0, json::get_int(q, "pts", 3));
}

bool LiveOps::claim_equest(const EventInstance& e, Json& q) {
    // An upcoming festival keeps no quest list, so there is nothing that could be marked as
    // claimed.
    if (e.key.empty()) {
        return false;
    }
    // Called for its side effect: today's list exists and is well formed before it is looked up
    // below.
    event_quests(e);
    // Only the id is taken from q. Its base, points and claimed flag may be out of date, for
    // example in a copy held past midnight, so the checks and the payment use the stored quest.
    std::string id = json::get_string(q, "id", "");
    Json& list = _event_state(e)[fmt("q%d", day())];
    auto it = std::find_if(list.begin(), list.end(), [&](const Json& s) { return json::get_string(s, "id") == id; });
    if (it == list.end() || json::get_bool(*it, "claimed", false) || equest_progress(*it) < equest_def(id).target) {
        return false;
    }
    (*it)["claimed"] = true;
    // Read before add_shards, which writes to the same profile, so the iterator is no longer
    // needed by then.
    int64_t pts = equest_points(*it);
    if (q.is_object()) {
        q["claimed"] = true;
    }
    // add_shards does not save, so the claimed mark and the shards reach the profile together with
    // the save below.
    add_shards(e, pts);
    _save();
    return true;
}

bool LiveOps::equests_claimable(const EventInstance& e) {
    // Asking can itself draw today's list and so fix the starting values; that new list is not
    // saved here.
    Json list = event_quests(e);
    return std::any_of(list.begin(), list.end(), [](const Json& q) {
        return !json::get_bool(q, "claimed", false) &&
               equest_progress(q) >= equest_def(json::get_string(q, "id", "")).target;
    });
}
