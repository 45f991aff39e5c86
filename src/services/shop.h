#pragma once
// The in-game shop's rules: a fixed catalogue of decorations, consumables, medal packs and bundles priced in charms
// or medals, one entry per buyable tower look, a daily shelf of four discounted entries, the day's three featured
// looks, purchase limits per day, per week or for good, prices and withdrawn entries that the remote configuration
// overrides, and the purchase itself. Static only, never instantiated; its state lives under the profile key "shop"
// ({bought: key → {p, n}, shelf: [[key, off] …], shelf_day, seen_day}) and is reached through LiveOps, whose
// accessor repairs it. Like LiveOps, the rules that read state need the running Profile.
//
// A shop entry is a plain record: {id, cur ("charms" or "medals"), price, cat ("deco", "util", "bundle"), and as
// needed qty (absent 1), key (absent: the id), limit ("daily", "weekly", "once"; absent: none), max (absent 1),
// ends (local "2026-10-31T23:59:59"), and on the shelf off (percent) and base (the full price, shown struck)}.
//
// The operations that depend on the remote configuration take its "shop" section ({prices, disabled}); by default
// the one the game holds now (remote_section).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "services/live_ops.h"

// One catalogue row; zero and empty fields are left out of its entry.
struct ShopRow {
    std::string_view id = {};
    std::string_view cur = {};
    int64_t price = 0;
    std::string_view cat = {};
    int64_t qty = 0;
    // Set when several rows sell the same id.
    std::string_view key = {};
    std::string_view limit = {};
    int64_t max = 0;
    std::string_view ends = {};

    Json entry() const;
};

// A consumable and how many of it.
struct ShopCount {
    std::string_view id = {};
    int64_t n = 0;
};

// What a bundle holds; unused item and count slots are empty.
struct BundleRow {
    std::string_view id = {};
    // Vietnamese source texts, shown through the text lookup.
    std::string_view name = {};
    std::string_view desc = {};
    std::array<std::string_view, 4> items = {};
    int64_t medals = 0;
    int64_t charms = 0;
    std::array<ShopCount, 3> inv = {};

    // {name, desc, items, and medals, charms, inv when the bundle holds any}.
    Json record() const;
};

class Shop {
public:
    Shop() = delete;

    static const std::array<ShopRow, 37> CATALOG;
    static const std::array<BundleRow, 4> BUNDLES;

    static constexpr int64_t PACK_MEDALS = LiveOps::PACK_MEDALS;
    static constexpr int64_t EXCHANGE_MEDALS = 50;
    // Double-charm nights per con_double bought.
    static constexpr int64_t DOUBLE_WINS = 5;
    static constexpr size_t SHELF_SIZE = 4;
    static constexpr std::array<int64_t, 3> SHELF_DISCOUNTS = {20, 30, 40};
    static constexpr int64_t TSKIN_PRICE = 200;
    static constexpr int64_t TSKIN_FEATURED_OFF = 10;
    static constexpr size_t TSKIN_FEATURED_SIZE = 3;
    static constexpr std::string_view TSKIN_NOT_SOLD = "tskin_holy_lightning";
    // What each owned look of a set takes off the price of the whole set.
    static constexpr int64_t SKIN_SINGLE_CREDIT = 150;
    // Remote prices above this are read as this, so no discount arithmetic can overflow.
    static constexpr int64_t REMOTE_PRICE_MAX = 1000000000;

    // The remote configuration's "shop" section: {prices: key → price, disabled: [key …]}. The online service's
    // configuration fills it; without one it is empty (no overrides, nothing withdrawn).
    static Json remote_section();

    // The entry's purchase key: `key`, or `id` when absent.
    static std::string key(const Json& e);
    // The available catalogue entries of a category, in catalogue order.
    static std::vector<Json> entries(std::string_view cat, const Json& remote = remote_section());
    // A tower-look entry for "tskin:" or "ftskin:" (featured) and a buyable look, else the catalogue entry of key k,
    // else an empty record.
    static Json find(std::string_view k);
    // The bundle's row, or null.
    static const BundleRow* bundle(std::string_view id);

    // Not withdrawn by the remote configuration and not past its `ends`.
    static bool is_available(const Json& e, const Json& remote = remote_section());
    // Its limit reached, a decoration already owned, or a bundle that would give nothing new.
    static bool sold_out(const Json& e);
    // What the entry costs now: the remote price (with the shelf's discount), less the set credit; never below 0.
    static int64_t price_of(const Json& e, const Json& remote = remote_section());
    // For a skin set not owned: SKIN_SINGLE_CREDIT for each of its looks owned one by one; else 0.
    static int64_t skin_pack_credit(const Json& e);
    static bool can_afford(const Json& e, const Json& remote = remote_section());
    static bool can_buy(const Json& e, const Json& remote = remote_section());
    // Buys what the entry's key sells now (the catalogue, today's shelf or today's featured looks) at the price the
    // player confirmed: pays, delivers, counts the purchase, queues the usage event and saves. False, with nothing
    // changed, when the key sells nothing today, the price is no longer `confirmed_price`, or it cannot be bought.
    static bool buy(const Json& e, int64_t confirmed_price, const Json& remote = remote_section());

    // Purchases of key k in the current period of the limit ("once": ever).
    static int64_t bought_count(std::string_view k, std::string_view limit);

    // Shown texts, looked up.
    static std::string name_of(const Json& e);
    static std::string desc_of(const Json& e);
    // The description of a decoration by its item type; "" for a type without one.
    static std::string type_label(std::string_view type);

    // holy lightning, each event's exclusive look and each look an event pays as its grand reward.
    static bool tskin_exclusive(std::string_view id);
    // Whether the catalogue sells the skin set as a whole ("skin_" + set key).
    static bool shop_skin_sold(std::string_view set);
    // A tower look the shop sells one by one: not exclusive, not a check-in month look, of a set the shop sells.
    static bool tskin_buyable(std::string_view id);
    // {id, cur, price, cat, key}: TSKIN_PRICE under "tskin:" + id, or TSKIN_FEATURED_OFF percent off under
    // "ftskin:" + id.
    static Json tskin_entry(std::string_view id, bool featured = false);
    // Every buyable look id, set-major in the order of TSKIN_SKINS and TSKIN_TOWERS.
    static std::vector<std::string> tskin_all();
    // Today's featured look entries, the same on every call of the day (owned ones included).
    static std::vector<Json> tskin_featured();

    // Today's shelf entries (drawn on the first call of the day and kept in the profile; does not save): copies of
    // catalogue entries under "shelf:" + key, discounted, once a day each.
    static std::vector<Json> daily_shelf(const Json& remote = remote_section());

    // What the entry gives, as a reward record: {medals} for the packs, a bundle's items, medals, charms and inv,
    // {inv: {id: qty}} for a consumable, {item} otherwise.
    static Json reward_of(const Json& e);
    // Won nights whose charms are still doubled.
    static int64_t double_left();

    // The shop's red dot: the shop has not been opened today.
    static bool badge();
    // Clears the red dot for today; written with the next save.
    static void mark_seen();

private:
    static Json& _state();
    // For a skin set not owned, how many of its tower looks are owned one by one; else 0.
    static int64_t _looks_owned(const Json& e);
    // The catalogue entry whose key is k, or an empty record.
    static Json _catalog_entry(std::string_view k);
    // The entry the key sells today, looked up afresh: shelf keys on today's shelf, featured keys among today's
    // featured looks, anything else through find; an empty record when it sells nothing today.
    static Json _current(std::string_view k);
    static int64_t _period(std::string_view limit);
    static void _record_purchase(std::string_view k, std::string_view limit);
    static void _deliver(const Json& e);
};
