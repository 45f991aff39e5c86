#pragma once
// The live-ops rules: the item catalogue, charms, inventory and equipment, the one path by which every reward is
// paid (grant) and the receipt of what it paid; the calendar, the daily check-in and the supply chest; daily and
// weekly quests; the weekly, weekend and seasonal events; the battle pass; the fortune wheel, boosts, night charms
// and the menus' red dots. Static only, never instantiated. Every persistent value lives under its own key inside
// the profile record; successful claims and purchases save the profile themselves, grants, draws and refreshes
// leave saving to their caller. Daily and weekly records are refreshed lazily on the first access of a new day.
// The rules that read or write that state need the running Profile (Services makes it first and drops it last);
// the tables, the catalogue and the calendar need nothing.
//
// The operations are split by concern: live_ops_items.cpp, live_ops_calendar.cpp, live_ops_quests.cpp,
// live_ops_events.cpp, live_ops_pass.cpp and live_ops_wheel.cpp.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"

class Rng;
struct DailyMod;

// One catalogue row. The type names the kind of item (core, wall, outfit, title, theme, consumable, skin, frame,
// tskin); the value is what the game reads of it (a style key, "hero:variant", a title, a skin set key, ...).
struct LiveOpsItem {
    std::string id;
    // Vietnamese source text, shown through the text lookup; empty for tower looks (see item_name).
    std::string name;
    std::string type;
    std::string value;
};

// The shown name of a skin set, used to name its tower looks.
struct SkinName {
    std::string_view key;
    std::string_view name;
};

// A fixed reward of a table, written {medals, charms, xp, item} and turned into a reward record by record(), which
// leaves out zero amounts and an empty item.
struct RewardRow {
    int64_t medals = 0;
    int64_t charms = 0;
    int64_t xp = 0;
    std::string_view item;

    Json record() const;
};

// The calendar date of a day number's midnight.
struct LiveDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    // 0 Sunday, 1 Monday … 6 Saturday.
    int weekday = 4;
};

// A quest definition: its text holds one %d for the target; the metric is a profile statistic.
struct QuestDef {
    std::string_view id;
    std::string_view text;
    std::string_view metric;
    int64_t target = 0;
};

// One timed event and everything the events screen and its shop show of it.
struct EventRow {
    std::string_view id;
    std::string_view name;
    std::string_view description;
    // Paid by the last milestone.
    RewardRow grand;
    // Banner style key; the banner art is "banner_ev_" + id, the shard icon "coin_" + id.
    std::string_view banner;
    Color color;
    // The colour of the event's shards ("Mảnh Ấn").
    Color ecoin;
    // The event shop's exclusive tower look and its price in shards.
    std::string_view exclusive;
    int64_t excl_price = 0;
    // Id of the event's own quest, always first in the day's list; "" for none.
    std::string_view theme_quest;
};

// A festival's window, both days included; a last month before the first month ends in the following year.
struct SeasonalRow {
    std::string_view id;
    int first_month = 1;
    int first_day = 1;
    int last_month = 1;
    int last_day = 1;
    // When not 0, only the window that starts in this year.
    int year = 0;
};

// One row of every event's shop. The "excl" row's reward and price come from the event itself.
struct EventShopRow {
    std::string_view id;
    RewardRow reward;
    int64_t price = 0;
    // Purchases allowed per event instance.
    int64_t limit = 0;
};

// One occurrence of an event, computed from the calendar and never stored. `key` names its record in the profile
// ("w2962", "we2962", "winter2026"); the festival that next_seasonal returns has none.
struct EventInstance {
    std::string id;
    std::string key;
    // Day numbers of its first and last day.
    int64_t start = 0;
    int64_t end = 0;
};

// One segment of the fortune wheel.
struct WheelSegment {
    RewardRow reward;
    int64_t weight = 0;
};

// How a run of n spins would be paid, in this order: the free spin, tickets, charms.
struct SpinPlan {
    int64_t free = 0;
    int64_t tickets = 0;
    int64_t paid = 0;
    int64_t charms = 0;
    // Every spin is covered and n > 0.
    bool ok = false;
};

class LiveOps {
public:
    LiveOps() = delete;

    // ---- catalogue, charms, inventory, equipment, grants (live_ops_items.cpp) ---------------------------------

    // Skin sets and towers that make up the generated tower looks, in catalogue order.
    static constexpr std::array<std::string_view, 9> TSKIN_SKINS = {"blood", "frost",     "void",   "holy",  "obsidian",
                                                                    "jade",  "halloween", "modern", "sakura"};
    static constexpr std::array<std::string_view, 9> TSKIN_TOWERS = {
        "archer", "cannon", "gatling", "sniper", "flame", "frost", "lightning", "curse", "mortar"};
    static const std::array<SkinName, 9> SKIN_NAMES;
    // The 36 base rows, then one tower look per skin set and tower: 117 rows.
    static const std::vector<LiveOpsItem> ITEMS;

    // What one duplicate item converts into: both.
    static constexpr int64_t DUPE_CHARMS = 99;
    static constexpr int64_t DUPE_MEDALS = 99;
    // Medals of the shop's medal pack (named here because item_name names it).
    static constexpr int64_t PACK_MEDALS = 20;

    // The row of an id, or null.
    static const LiveOpsItem* find_item(std::string_view id);
    static std::string item_type(std::string_view item);
    static std::string item_value(std::string_view item);

    // The charm balance, never below 0.
    static int64_t charms();
    // Adds n > 0 charms, also counted in the statistic charms_earned; n <= 0 does nothing.
    static void add_charms(int64_t n);
    // Lowers the balance by n; false, with nothing changed, when n is negative or more than the balance.
    static bool spend_charms(int64_t n);

    static bool owns(std::string_view item);
    // Gives an item without converting duplicates; an unknown id gives nothing. Does not save.
    static void give_item(std::string_view item);

    // Count of a consumable in the inventory.
    static int64_t inv(std::string_view item);
    // Adds n (which may be negative) to the count; the count stays at 0 or above.
    static void add_inv(std::string_view item, int64_t n);
    // Takes one away (statistic items_used, saves); false with nothing changed when none is held.
    static bool use_inv(std::string_view item);

    // The item id in a slot ("core", "wall", "theme", "title"), or "".
    static std::string equipped(std::string_view slot);
    // The value of the item in a slot; "" for an empty slot or an id the catalogue lacks.
    static std::string equipped_value(std::string_view slot);
    // Equips an owned item (or "" to empty a slot; "lvl:N" names a commander-level title) and saves.
    static void equip(std::string_view slot, std::string_view item);
    static void unequip_outfit(std::string_view hero);
    // The outfit variant the hero wears, "" when none or no longer owned.
    static std::string outfit(std::string_view hero);
    static bool is_equipped(std::string_view item);
    // The chosen portrait frame key.
    static std::string frame();
    // Chooses an owned frame and saves; anything else is ignored.
    static void set_frame(std::string_view f);

    // Pays a reward record ({medals, charms, xp, item}) and notes it in the receipt. Does not save. An item id the
    // catalogue lacks gives nothing and is not listed.
    static void grant(const Json& r);
    // Gives the item and lists it (true), or converts an owned one into DUPE_CHARMS and DUPE_MEDALS (false).
    static bool give_or_convert(std::string_view item);
    // Pays a reward that came from the online service, sanitised: unknown items dropped, amounts clamped.
    static void grant_remote(const Json& r);
    // What the grants gave since the last take; the receipt starts empty again.
    static Json take_receipt();

    // The shown name, looked up.
    static std::string item_name(std::string_view item);
    // One line describing a reward record, "" when it gives nothing shown.
    static std::string reward_text(const Json& r);

    // ---- calendar, check-in, supply chest (live_ops_calendar.cpp) --------------------------------------------

    static const std::array<RewardRow, 7> CHECKIN_7;
    // The month's tower look paid by the 28th check-in of a month, by month − 1.
    static const std::array<std::string_view, 12> CHECKIN_TSKINS;
    static constexpr int64_t STREAK_CAP = 10;
    static constexpr int64_t SUPPLY_HOURS = 4;
    // The check-in day turns at midnight of this zone (hours east of UTC), wherever the device is.
    static constexpr int64_t CHECKIN_UTC_OFFSET_HOURS = 7;

    // The local day number (days since 1970-01-01 of the server-corrected local date).
    static int64_t day();
    // floor((day + 3) / 7): weeks run Monday to Sunday, week w from day 7w − 3.
    static int64_t week();
    static LiveDate date_of(int64_t d);
    // Seconds from now until the local day d begins, never below 0.
    static int64_t seconds_until_day(int64_t d);
    // The day number at UTC+7.
    static int64_t checkin_day();
    // The date of the check-in day, or of d when d is 0 or more.
    static LiveDate checkin_date(int64_t d = -1);
    static int days_in_month(int64_t year, int month);

    static int64_t checkin_count();
    // Days of the month checked in during the current check-in month, in claim order.
    static std::vector<int64_t> checkin_month_days();
    static int64_t checkin_month_count();
    // "YYYY-MM": the key a check-in record stores its month under (the profile page compares a cloud copy's).
    static std::string _month_key(const LiveDate& date);
    static Json checkin_reward(int64_t day_of_month);
    // The reward for the m-th check-in of the month (7, 14, 21, 28); empty for any other m.
    static Json checkin_milestone(int64_t m);
    // True only when the check-in day is later than the last one claimed.
    static bool can_checkin();
    static int64_t streak();
    static int64_t streak_bonus(int64_t n);
    // The reward paid with its "streak" (and "milestone"); empty when no check-in is open. Saves.
    static Json claim_checkin();

    static int64_t supply_left();
    static bool supply_ready();
    // The reward paid, or empty when the chest is not ready. Saves.
    static Json claim_supply();

    // ---- daily and weekly quests (live_ops_quests.cpp) --------------------------------------------------------

    static const std::array<QuestDef, 8> DAILY_POOL;
    static const std::array<QuestDef, 8> WEEKLY_POOL;
    static constexpr size_t DAILY_COUNT = 4;
    static constexpr size_t WEEKLY_COUNT = 4;
    static constexpr int64_t DAILY_REWARD = 150;
    static constexpr int64_t WEEKLY_REWARD = 500;

    // Redraws the daily list on a new day and the weekly one on a new week. Does not save.
    static void refresh_quests();
    // Copies of the current lists of quest records {id, base, claimed}, after refresh_quests.
    static Json daily_quests();
    static Json weekly_quests();
    // The definition of a daily or weekly quest id, or null.
    static const QuestDef* quest_def(std::string_view id);
    static std::string quest_text(std::string_view id);
    static int64_t quest_progress(const Json& q);
    static int64_t quest_target(const Json& q);
    static bool quest_done(const Json& q);
    // Pays the stored quest of q's id (DAILY_REWARD or WEEKLY_REWARD pass XP), marks both claimed and saves; false
    // when it is not in the current list, already claimed or not done.
    static bool claim_quest(Json& q, bool weekly);

    // ---- timed events (live_ops_events.cpp) -------------------------------------------------------------------

    static const std::array<EventRow, 13> EVENTS;
    static const std::array<std::string_view, 7> WEEKLY_ROTATION;
    static const std::array<SeasonalRow, 5> SEASONAL;
    static const std::array<std::string_view, 5> WEEKEND_MODS;
    static const std::array<QuestDef, 6> EVENT_QUESTS;
    static const std::array<QuestDef, 11> THEME_QUESTS;
    static constexpr std::array<int64_t, 3> QUEST_SHARDS = {3, 3, 4};
    static constexpr int64_t TIER_STEP = 10;
    static constexpr int64_t TIER_COUNT = 5;
    static const std::array<RewardRow, 4> TIER_REWARDS;
    static const std::array<EventShopRow, 6> EVENT_SHOP;
    static constexpr int64_t EXCL_PRICE_DEFAULT = 100;
    static constexpr int64_t WEEKEND_OPEN_OFFSET = 4;

    static const EventRow* event_row(std::string_view id);
    // The running instances: the weekly event, the weekend event from Friday, then festivals in table order.
    static std::vector<EventInstance> active_events();
    static bool event_active(std::string_view id);
    static bool is_seasonal(std::string_view id);
    // The nearest festival that starts after today.
    static std::optional<EventInstance> next_seasonal();
    // 1 weekly, 2 weekend, 3 seasonal.
    static int event_kind(std::string_view id);
    static int64_t weekend_open_day();
    static int64_t weekend_end_day();
    // The weekend rule's row of GameModes::DAILY_MODS while the weekend event runs; null otherwise. The run state
    // hands it to every campaign modifier lookup (when battle events are on).
    static const DailyMod* weekend_mod();

    static std::vector<int64_t> event_goals(const EventInstance& e);
    static int64_t event_progress(const EventInstance& e);
    static Json event_tier_reward(const EventInstance& e, int64_t i);
    static bool event_tier_reached(const EventInstance& e, int64_t i);
    static bool event_tier_claimed(const EventInstance& e, int64_t i);
    // Pays a reached, unclaimed milestone and saves.
    static bool claim_event_tier(const EventInstance& e, int64_t i);
    static bool event_claimable(const EventInstance& e);
    static bool event_done(const EventInstance& e);
    static bool event_claimed(const EventInstance& e);
    // Claims every claimable milestone; true when any was paid.
    static bool claim_event(const EventInstance& e);

    // The shard wallet's balance for the instance's event (shards carry over between occurrences).
    static int64_t shards(const EventInstance& e);
    // Adds n > 0 shards to the wallet and to the instance's milestone progress.
    static void add_shards(const EventInstance& e, int64_t n);
    static int64_t banked_shards(std::string_view event_id);
    // Moves the coins of older profiles into the wallet; returns 0.
    static int64_t settle_events();

    static const EventShopRow* event_shop_row(std::string_view row);
    static int64_t shop_cost(const EventInstance& e, std::string_view row);
    static Json shop_item(const EventInstance& e, std::string_view row);
    static int64_t shop_bought(const EventInstance& e, std::string_view row);
    static int64_t shop_left(const EventInstance& e, std::string_view row);
    // Spends the shards, counts the purchase, grants the row's reward and saves.
    static bool buy_event_item(const EventInstance& e, std::string_view row);

    // Copies of today's three quest records {id, base, claimed, pts}, made on first access.
    static Json event_quests(const EventInstance& e);
    // The definition (generic pool, then theme quests); an unknown id gives an empty one with target 1.
    static QuestDef equest_def(std::string_view id);
    static int64_t equest_progress(const Json& q);
    static int64_t equest_points(const Json& q);
    // Pays today's stored quest of q's id in shards, marks both claimed and saves.
    static bool claim_equest(const EventInstance& e, Json& q);
    static bool equests_claimable(const EventInstance& e);

    // ---- battle pass (live_ops_pass.cpp) ----------------------------------------------------------------------

    static constexpr int64_t PASS_TIERS = 30;
    static constexpr int64_t PASS_XP_PER_TIER = 1000;
    static constexpr int64_t PREMIUM_PRICE = 300;
    static constexpr int64_t TIER_PRICE = 30;
    static constexpr int64_t SEASON_DAYS = 42;
    // Monday 2026-10-05: season 0 runs from here (and takes every earlier day too), season s from
    // SEASON_EPOCH + SEASON_DAYS·s.
    static constexpr int64_t SEASON_EPOCH = 20731;
    static const std::array<std::string_view, 4> SEASON_NAMES;

    static int64_t season();
    static std::string season_name();
    // The season's last day number.
    static int64_t season_end();
    static int64_t pass_xp();
    // Adds n > 0 pass XP; does not save.
    static void add_xp(int64_t n);
    static int64_t pass_tier();
    static Json tier_reward(int64_t t);
    static Json premium_reward(int64_t t);
    // {medals, charms} summed over tiers 1 to 30 of one track.
    static Json track_totals(bool premium);
    static int64_t tier_buy_price(int64_t n);
    static int64_t tiers_left();
    static bool can_buy_tiers(int64_t n);
    static bool buy_tiers(int64_t n);
    static bool is_premium();
    static bool can_buy_premium();
    static bool buy_premium();
    static bool tier_claimed(int64_t t, bool premium = false);
    static bool can_claim(int64_t t, bool premium = false);
    static bool claim_tier(int64_t t, bool premium = false);
    // Claims everything claimable in tier order (free track first at each tier) and returns the receipt, which
    // also stays pending for the reward popup.
    static Json claim_all();

    // ---- fortune wheel, boosts, night rewards, badges (live_ops_wheel.cpp) -----------------------------------

    static const std::array<WheelSegment, 8> WHEEL;
    static constexpr std::array<int, 3> WHEEL_BIG = {5, 6, 7};
    static constexpr int64_t WHEEL_PITY = 10;
    static constexpr int64_t WHEEL_COST = 50;
    static constexpr int64_t WHEEL_PAID_MAX = 5;
    static constexpr int64_t TICKET_PRICE = 45;
    static constexpr int64_t TICKET_BUY_MAX = 100;

    static bool can_spin_free();
    static int64_t paid_spins_left();
    static bool can_spin();
    // Pays one spin (free spin, else a ticket, else charms), draws a segment and grants it; -1 when it cannot be
    // paid. Without a generator a fresh randomly seeded one is used. Saves.
    static int spin(Rng* rng = nullptr, bool ticket_only = false);
    // The screen's x1 and x5: the free spin for x1 while it lasts, else tickets only; empty when refused.
    static std::vector<int> spin_x(int64_t n, Rng* rng = nullptr);
    static bool can_spin_x(int64_t n);
    static int64_t tickets_short(int64_t n);
    // Spins left until the guaranteed big prize, the next one included.
    static int64_t spins_to_pity();
    static SpinPlan spin_plan(int64_t n);
    static bool can_spin_n(int64_t n);
    static std::vector<int> spin_many(int64_t n, Rng* rng = nullptr);
    static bool can_buy_tickets(int64_t n);
    static bool buy_tickets(int64_t n);

    // Whole-number multipliers of battle medals and of night charms (events × the remote configuration's boost).
    static int64_t medal_boost();
    static int64_t charm_boost();
    // Pays the charms of a won night and counts themed nights; returns the charms. Does not save.
    static int64_t on_night_won(int stars);

    static bool missions_badge();
    static bool tiers_claimable();
    static bool pass_badge();
    // Kind 0 means every running event.
    static bool events_claimable(int kind = 0);
    static bool events_badge();

private:
    friend class Shop;

    // The running profile's record with every live-ops key repaired in place.
    static Json& _d();
    // The live-ops record under key (one of the object keys _d repairs).
    static Json& _rec(std::string_view key);
    static void _save();
    static Json& _receipt();
    // Adds an amount to a sum of the receipt.
    static void _note(std::string_view key, int64_t n);
    static void _note_item(std::string_view list, std::string_view item);
    // A profile metric, 0 without a profile.
    static int64_t _metric(std::string_view key);
    static void _stat_add(std::string_view key, int64_t n = 1);
    // Whether a list holds the text id.
    static bool _has(const Json& list, std::string_view id);

    // n positions of a pool of `size` rows drawn without repeats by a generator seeded with seed.
    static std::vector<size_t> _pick(size_t size, uint64_t seed, size_t n);
    static bool _quest_claim_in(std::string_view list, Json& q, int64_t xp);

    static Json& _checkin();

    static Json& _pass();
    static bool _claim_tier(int64_t t, bool premium);

    static Json& _wheel();
    static int _draw_segment(Rng& rng);

    static Json& _event_state(const EventInstance& e);
    static Json& _bank();
    static void _pull_coins(std::string_view key);
};
