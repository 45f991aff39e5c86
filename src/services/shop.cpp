// The shop: catalogue, bundles, tower-look entries, availability, limits, prices, the daily shelf, the featured looks
// and the purchase.

#include "services/shop.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "data/item_db.h"
#include "engine/core/calendar.h"
#include "engine/core/format.h"
#include "engine/core/hash.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "loc/loc.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

// A shelf entry's key is this prefix plus the catalogue key, so its purchases are counted apart
// from those of the same row sold at full price.
constexpr std::string_view SHELF_PREFIX = "shelf:";
constexpr std::string_view TSKIN_PREFIX = "tskin:";
constexpr std::string_view FTSKIN_PREFIX = "ftskin:";

struct TypeLabel {
    std::string_view type;
    std::string_view label;
};
// Searched by type_label. The labels are source texts that go through Loc::t when shown, and a
// type with no row here gets an empty description.
constexpr TypeLabel TYPE_LABELS[] = {
    {"skin", "Bộ diện mạo (mọi tháp)"}, {"frame", "Khung chân dung"}, {"trail", "Vệt đạn"},
    {"kill", "Hiệu ứng tiêu diệt"},     {"core", "Lõi thành"},        {"wall", "Tường thành"},
    {"outfit", "Trang phục anh hùng"},  {"title", "Danh hiệu"},       {"theme", "Chủ đề menu"},
    {"consumable", "Vật phẩm"},         {"tskin", "Diện mạo tháp"},
};

struct ConsumableDesc {
    std::string_view id;
    std::string_view desc;
};
// Searched by desc_of before its special cases. con_double has no row because its text carries a
// number and is built with DOUBLE_WINS in desc_of.
constexpr ConsumableDesc CONSUMABLE_DESCS[] = {
    {"con_reroll", "Đổi 3 Thẻ Chiến Thuật khác khi chọn thẻ (1 lần mỗi lượt chọn)."},
    {"con_revive", "Thua một đêm: chơi lại ngay, không mất Hy Vọng (1 lần mỗi ván, không dùng ở Tận Thế)."},
    {"con_spin", "Một lượt Vòng Quay Vận Mệnh, không tính vào giới hạn mỗi ngày."},
};

// Remote prices, withdrawals and usage events go by the catalogue key, so a shelf key is cut back
// to it first. The "tskin:" and "ftskin:" prefixes stay on, which makes them separate keys for the
// remote configuration.
std::string_view without_shelf(std::string_view k) {
    return k.starts_with(SHELF_PREFIX) ? k.substr(SHELF_PREFIX.size()) : k;
}

// price × (100 − off) / 100 to the nearest multiple of 5, halves upward; price >= 0 and off within 0..100.
int64_t discounted(int64_t price, int64_t off) {
    // 500 is 100 percent times the step of 5, and adding 250 turns the truncating division into
    // rounding. The division has to come before the × 5, since it drops the remainder. With price
    // 45 and off 30: 45 × 70 = 3150, plus 250 is 3400, / 500 = 6, × 5 = 30.
    return (price * (100 - off) + 250) / 500 * 5;
}

// A stored discount snapped to the nearest shelf discount, so a damaged profile cannot sell below the deepest one.
int64_t shelf_discount(int64_t off) {
    const auto& d = Shop::SHELF_DISCOUNTS;
    int64_t best = d.front();
    for (int64_t v : d) {
        // On equal distance the deeper discount wins: 25 lies 5 away from both 20 and 30 and
        // becomes 30. Values outside the table end at its edges, so 0 becomes 20 and 90 becomes
        // 40.
        if (std::abs(v - off) < std::abs(best - off) || (std::abs(v - off) == std::abs(best - off) && v > best)) {
            best = v;
        }
    }
    return best;
}

// The remote price of key k (0: none), like the online client reads it.
int64_t remote_price(const Json& remote, std::string_view k) {
    // A negative price is clamped to 0, which price_of reads as no override, so the remote
    // configuration cannot make an entry free by sending 0 or less.
    const Json& prices = json::get_object(remote, "prices");
    return std::clamp<int64_t>(json::get_int(prices, k, 0), 0, Shop::REMOTE_PRICE_MAX);
}

bool remote_disabled(const Json& remote, std::string_view k) {
    const Json& disabled = json::get_array(remote, "disabled");
    // The type test must come first: get_ref on an element that is not a string would throw. Such
    // elements are simply passed over.
    return std::any_of(disabled.begin(), disabled.end(),
                       [&](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == k; });
}

std::string item_of(const Json& e) {
    return json::get_string(e, "id", "");
}

// A missing, zero or negative qty counts as one, so a delivery never adds nothing or takes away.
int64_t qty_of(const Json& e) {
    return std::max<int64_t>(1, json::get_int(e, "qty", 1));
}

} // namespace

// ---- tables -------------------------------------------------------------------------------------------------------

const std::array<ShopRow, 37> Shop::CATALOG = {{
    {.id = "skin_obsidian", .cur = "charms", .price = 1450, .cat = "deco"},
    {.id = "skin_jade", .cur = "charms", .price = 1450, .cat = "deco"},
    {.id = "skin_blood", .cur = "charms", .price = 1450, .cat = "deco"},
    {.id = "skin_frost", .cur = "charms", .price = 1450, .cat = "deco"},
    {.id = "frame_bone", .cur = "charms", .price = 380, .cat = "deco"},
    {.id = "frame_storm", .cur = "medals", .price = 160, .cat = "deco"},
    {.id = "frame_void", .cur = "charms", .price = 280, .cat = "deco"},
    {.id = "frame_gold", .cur = "medals", .price = 120, .cat = "deco"},
    {.id = "frame_blood", .cur = "charms", .price = 220, .cat = "deco"},
    {.id = "core_blood", .cur = "charms", .price = 340, .cat = "deco"},
    {.id = "core_jade", .cur = "charms", .price = 340, .cat = "deco"},
    {.id = "core_obsidian", .cur = "charms", .price = 400, .cat = "deco"},
    {.id = "wall_spike", .cur = "charms", .price = 260, .cat = "deco"},
    {.id = "wall_ice", .cur = "charms", .price = 260, .cat = "deco"},
    {.id = "outfit_storm_gold", .cur = "charms", .price = 420, .cat = "deco"},
    {.id = "outfit_frost_night", .cur = "charms", .price = 420, .cat = "deco"},
    {.id = "outfit_pyro_azure", .cur = "charms", .price = 420, .cat = "deco"},
    {.id = "outfit_guardian_shadow", .cur = "charms", .price = 420, .cat = "deco"},
    {.id = "title_bossbane", .cur = "charms", .price = 250, .cat = "deco"},
    {.id = "title_abyss", .cur = "medals", .price = 200, .cat = "deco"},
    {.id = "title_bloodmoon", .cur = "charms", .price = 350, .cat = "deco"},
    {.id = "theme_bluemoon", .cur = "charms", .price = 300, .cat = "deco"},
    {.id = "theme_snow", .cur = "charms", .price = 300, .cat = "deco"},
    {.id = "theme_bloom", .cur = "charms", .price = 300, .cat = "deco"},
    {.id = "con_reroll", .cur = "charms", .price = 60, .cat = "util", .qty = 1},
    {.id = "con_reroll", .cur = "charms", .price = 250, .cat = "util", .qty = 5, .key = "reroll5"},
    {.id = "con_revive", .cur = "charms", .price = 150, .cat = "util", .qty = 1},
    {.id = "con_revive", .cur = "charms", .price = 400, .cat = "util", .qty = 3, .key = "revive3"},
    {.id = "con_spin", .cur = "charms", .price = 45, .cat = "util", .qty = 1},
    {.id = "con_spin", .cur = "charms", .price = 200, .cat = "util", .qty = 5, .key = "spin5"},
    {.id = "con_double", .cur = "charms", .price = 120, .cat = "util", .qty = 1},
    {.id = "pack_medals", .cur = "charms", .price = 150, .cat = "util", .limit = "daily", .max = 1},
    {.id = "exchange_medals", .cur = "charms", .price = 400, .cat = "util", .limit = "weekly", .max = 2},
    {.id = "bundle_starter", .cur = "charms", .price = 150, .cat = "bundle", .limit = "once", .max = 1},
    {.id = "bundle_sakura",
     .cur = "charms",
     .price = 650,
     .cat = "bundle",
     .limit = "once",
     .max = 1,
     .ends = "2026-10-31T23:59:59"},
    {.id = "bundle_bloodmoon", .cur = "charms", .price = 520, .cat = "bundle", .limit = "once", .max = 1},
    {.id = "bundle_heroes", .cur = "charms", .price = 1300, .cat = "bundle", .limit = "once", .max = 1},
}};

// Holds only the contents and texts. The price, limit and end date of a bundle stand in the
// CATALOG row with the same id, and the two tables are joined by that id in sold_out, _deliver and
// the text methods, so a new bundle needs a row in both.
const std::array<BundleRow, 4> Shop::BUNDLES = {{
    {.id = "bundle_starter",
     .name = "Gói Khởi Đầu",
     .desc = "Chỉ mua được một lần, món hời cho chỉ huy mới.",
     .items = {"wall_ice"},
     .medals = 30,
     .inv = {{{"con_reroll", 3}, {"con_revive", 1}, {"con_spin", 2}}}},
    {.id = "bundle_sakura", .name = "Gói Mùa Hoa", .desc = "Chủ đề Mùa Hoa, có hạn.", .items = {"theme_bloom"}},
    {.id = "bundle_bloodmoon",
     .name = "Gói Huyết Nguyệt",
     .desc = "Trọn bộ đỏ máu: lõi Huyết Tinh và tường gai.",
     .items = {"core_blood", "wall_spike"}},
    {.id = "bundle_heroes",
     .name = "Gói Anh Hùng",
     .desc = "Cả 4 trang phục anh hùng.",
     .items = {"outfit_storm_gold", "outfit_frost_night", "outfit_pyro_azure", "outfit_guardian_shadow"}},
}};

// Turns the static row into the record form that the other methods read. Optional fields are left
// out rather than written as zero or empty, because readers fall back on their own defaults.
Json ShopRow::entry() const {
    Json e = {{"id", std::string(id)}, {"cur", std::string(cur)}, {"price", price}, {"cat", std::string(cat)}};
    if (qty > 0) {
        e["qty"] = qty;
    }
    if (!key.empty()) {
        e["key"] = std::string(key);
    }
    // max is written only together with a limit, and a row that sets a limit but no max allows one
    // purchase per period.
    if (!limit.empty()) {
        e["limit"] = std::string(limit);
        e["max"] = std::max<int64_t>(1, max);
    }
    if (!ends.empty()) {
        e["ends"] = std::string(ends);
    }
    return e;
}

Json BundleRow::record() const {
    Json r = {{"name", std::string(name)}, {"desc", std::string(desc)}, {"items", Json::array()}};
    for (std::string_view item : items) {
        if (!item.empty()) {
            r["items"].push_back(std::string(item));
        }
    }
    if (medals > 0) {
        r["medals"] = medals;
    }
    if (charms > 0) {
        r["charms"] = charms;
    }
    // "inv" comes into being with the first count stored, so a bundle without any has no such
    // field, while "items" is present even when empty.
    for (const ShopCount& c : inv) {
        if (!c.id.empty() && c.n > 0) {
            r["inv"][std::string(c.id)] = c.n;
        }
    }
    return r;
}

// ---- state, remote configuration ----------------------------------------------------------------------------------

Json& Shop::_state() {
    // The reference leads into the live profile data: writing through it changes the profile, but
    // nothing reaches storage until a save.
    return LiveOps::_rec("shop");
}

Json Shop::remote_section() {
    // The online service's remote configuration: its "shop" section, or none offline.
    const Net* net = Net::get();
    return net ? net->cfg("shop") : Json::object();
}

// ---- catalogue ----------------------------------------------------------------------------------------------------

std::string Shop::key(const Json& e) {
    std::string k = json::get_string(e, "key", "");
    return k.empty() ? item_of(e) : k;
}

// Matches the key if the row has one and the id otherwise, so "con_reroll" finds the single piece
// and "reroll5" the pack of five with the same id. The first match wins, so each row needs a key
// or id of its own.
Json Shop::_catalog_entry(std::string_view k) {
    for (const ShopRow& row : CATALOG) {
        if ((row.key.empty() ? row.id : row.key) == k) {
            return row.entry();
        }
    }
    return Json::object();
}

std::vector<Json> Shop::entries(std::string_view cat, const Json& remote) {
    std::vector<Json> out;
    for (const ShopRow& row : CATALOG) {
        if (row.cat != cat) {
            continue;
        }
        Json e = row.entry();
        // Only availability filters here. Entries that are sold out or too dear stay in the list,
        // and the caller asks sold_out or can_afford about them.
        if (is_available(e, remote)) {
            out.push_back(std::move(e));
        }
    }
    return out;
}

Json Shop::find(std::string_view k) {
    // "ftskin:" does not begin with "tskin:", so the order of the two tests does not matter. The
    // featured price is given for any buyable look, whatever the day; whether the look is featured
    // today is checked in _current. A prefixed key with an unbuyable look falls through to the
    // catalogue, where no row matches, and yields an empty record.
    for (auto [prefix, featured] : {std::pair{TSKIN_PREFIX, false}, std::pair{FTSKIN_PREFIX, true}}) {
        if (k.starts_with(prefix) && tskin_buyable(k.substr(prefix.size()))) {
            return tskin_entry(k.substr(prefix.size()), featured);
        }
    }
    return _catalog_entry(k);
}

// The pointer leads into the static table, so it stays valid and is not the caller's to free.
const BundleRow* Shop::bundle(std::string_view id) {
    auto it = std::find_if(BUNDLES.begin(), BUNDLES.end(), [&](const BundleRow& b) { return b.id == id; });
    return it == BUNDLES.end() ? nullptr : &*it;
}

// ---- availability, limits ------------------------------------------------------------------------------------------

bool Shop::is_available(const Json& e, const Json& remote) {
    // With the shelf prefix removed, withdrawing a catalogue key also blocks its shelf entry. A
    // look is withdrawn separately under "tskin:" and "ftskin:", since those prefixes remain part
    // of the key.
    if (remote_disabled(remote, without_shelf(key(e)))) {
        return false;
    }
    std::string ends = json::get_string(e, "ends", "");
    if (ends.empty()) {
        return true;
    }
    // An end that cannot be read counts as passed: the entry was meant to be withdrawn at some point.
    auto moment = cal::parse_datetime(ends);
    // The end moment itself is already too late, as the comparison is strict. It is made in the
    // player's local time, like the `ends` text.
    return moment && *moment > ItemDB::now_local();
}

// The number stored with a purchase count to tell which day or week it belongs to. "once" has no
// period and gets 0, which bought_count does not look at.
int64_t Shop::_period(std::string_view limit) {
    if (limit == "daily") {
        return LiveOps::day();
    }
    if (limit == "weekly") {
        return LiveOps::week();
    }
    return 0;
}

int64_t Shop::bought_count(std::string_view k, std::string_view limit) {
    const Json& record = json::get_object(json::get_object(_state(), "bought"), k);
    // Nothing resets the counts when a day or week turns; a record from another period just reads
    // as 0. A daily record {p: 100, n: 1} gives 1 on day 100 and 0 on day 101. For "once" the
    // period is ignored, so the count lasts for good.
    if (limit != "once" && json::get_int(record, "p", -1) != _period(limit)) {
        return 0;
    }
    return std::max<int64_t>(0, json::get_int(record, "n", 0));
}

void Shop::_record_purchase(std::string_view k, std::string_view limit) {
    // The count is read before the record is replaced. In a new period the old record reads as 0,
    // so the new one starts again at 1 with the current period.
    int64_t n = sat_add(bought_count(k, limit), 1);
    Json& bought = _state()["bought"];
    if (!bought.is_object()) {
        bought = Json::object();
    }
    bought[std::string(k)] = {{"p", _period(limit)}, {"n", n}};
}

bool Shop::sold_out(const Json& e) {
    std::string limit = json::get_string(e, "limit", "");
    // The limit is tested before ownership and applies to any category. A max below 1 is read as
    // 1, so a limited entry can be bought at least once per period.
    if (!limit.empty() && bought_count(key(e), limit) >= std::max<int64_t>(1, json::get_int(e, "max", 1))) {
        return true;
    }
    std::string id = item_of(e);
    std::string cat = json::get_string(e, "cat", "");
    if (cat == "deco" && LiveOps::owns(id)) {
        return true;
    }
    if (cat == "bundle") {
        // Medals, charms and consumables are useful however often they are gained, so a bundle
        // with any of them is held back only by its limit. One with items alone is sold out once
        // all are owned, however they were gained: with core_blood and wall_spike bought singly,
        // bundle_bloodmoon is sold out, with only one of them it is still on sale.
        const BundleRow* b = bundle(id);
        if (!b || b->medals > 0 || b->charms > 0 ||
            std::any_of(b->inv.begin(), b->inv.end(), [](const ShopCount& c) { return !c.id.empty(); })) {
            return false;
        }
        return std::all_of(b->items.begin(), b->items.end(),
                           [](std::string_view item) { return item.empty() || LiveOps::owns(item); });
    }
    return false;
}

// ---- prices ---------------------------------------------------------------------------------------------------------

int64_t Shop::_looks_owned(const Json& e) {
    std::string id = item_of(e);
    // Only skin sets earn credit, and a set already owned earns none, so other entries pass
    // through price_of with no deduction.
    if (LiveOps::item_type(id) != "skin" || LiveOps::owns(id)) {
        return 0;
    }
    std::string set = LiveOps::item_value(id);
    const Json& owned = LiveOps::_d()["owned"];
    int64_t n = 0;
    for (std::string_view tower : LiveOps::TSKIN_TOWERS) {
        // The id is built in the same form as in tskin_all; both must change together, or owned
        // looks would no longer be credited.
        if (LiveOps::_has(owned, fmt("tskin_%s_%s", set, tower))) {
            ++n;
        }
    }
    return n;
}

// The full credit, not capped by the price: three owned looks give 3 × 150 = 450. The cap at the
// price is applied in price_of.
int64_t Shop::skin_pack_credit(const Json& e) {
    return SKIN_SINGLE_CREDIT * _looks_owned(e);
}

// The steps run in a fixed order: catalogue or shelf price, remote override, then set credit.
// skin_jade at 1450 with three looks owned costs 1450 − 450 = 1000; on the shelf at 30 percent off
// it costs 1015 − 450 = 565.
int64_t Shop::price_of(const Json& e, const Json& remote) {
    int64_t base = std::max<int64_t>(0, json::get_int(e, "price", 0));
    int64_t off = std::clamp<int64_t>(json::get_int(e, "off", 0), 0, 100);
    if (int64_t over = remote_price(remote, without_shelf(key(e))); over > 0) {
        // The entry's own price already has the shelf discount in it, but a remote price is a full
        // price and needs the discount applied here. A remote price of 1000 with off 30 gives 700.
        // Applying `off` to the entry's own price as well would discount it twice.
        base = off > 0 ? discounted(over, off) : over;
    }
    int64_t looks = _looks_owned(e);
    // With every look of the set owned there is nothing left to pay for, so the set is free even
    // when the credits add up to less than its price.
    if (looks >= static_cast<int64_t>(LiveOps::TSKIN_TOWERS.size())) {
        return 0;
    }
    return std::max<int64_t>(0, base - SKIN_SINGLE_CREDIT * looks);
}

bool Shop::can_afford(const Json& e, const Json& remote) {
    // Every currency other than "medals" is paid in charms. buy chooses the purse by the same
    // test, and the two must agree.
    int64_t balance = json::get_string(e, "cur", "") == "medals" ? Profile::require().medals() : LiveOps::charms();
    return balance >= price_of(e, remote);
}

bool Shop::can_buy(const Json& e, const Json& remote) {
    return is_available(e, remote) && !sold_out(e) && can_afford(e, remote);
}

// ---- tower looks ----------------------------------------------------------------------------------------------------

bool Shop::tskin_exclusive(std::string_view id) {
    // Built on the first call and kept for the whole run. It holds views, not copies, so the ids
    // in the event table must stay in place that long.
    static const std::unordered_set<std::string_view> exclusive = [] {
        std::unordered_set<std::string_view> s = {TSKIN_NOT_SOLD};
        for (const EventRow& ev : LiveOps::EVENTS) {
            s.insert(ev.exclusive);
            if (LiveOps::item_type(ev.grand.item) == "tskin") {
                s.insert(ev.grand.item);
            }
        }
        return s;
    }();
    return exclusive.contains(id);
}

// Looks only at the catalogue table, so withdrawing a set remotely does not stop its single looks
// from being sold.
bool Shop::shop_skin_sold(std::string_view set) {
    std::string id = fmt("skin_%s", set);
    return std::any_of(CATALOG.begin(), CATALOG.end(), [&](const ShopRow& row) { return row.id == id; });
}

bool Shop::tskin_buyable(std::string_view id) {
    const LiveOpsItem* row = LiveOps::find_item(id);
    if (!row || row->type != "tskin" || tskin_exclusive(id)) {
        return false;
    }
    const auto& monthly = LiveOps::CHECKIN_TSKINS;
    if (std::find(monthly.begin(), monthly.end(), id) != monthly.end()) {
        return false;
    }
    // The set key is the part of the value before the colon; without a colon find returns npos and
    // substr takes the whole value.
    std::string_view value = row->value;
    return shop_skin_sold(value.substr(0, value.find(':')));
}

// The featured price is 200 × 90 = 18000, plus 250, / 500 = 36, × 5 = 180. The entry carries no
// `off`, so a remote price for an "ftskin:" key is charged as it stands. No limit is needed: as
// "deco" it is sold out once owned.
Json Shop::tskin_entry(std::string_view id, bool featured) {
    return {{"id", std::string(id)},
            {"cur", "charms"},
            {"price", featured ? discounted(TSKIN_PRICE, TSKIN_FEATURED_OFF) : TSKIN_PRICE},
            {"cat", "deco"},
            {"key", std::string(featured ? FTSKIN_PREFIX : TSKIN_PREFIX) + std::string(id)}};
}

// The order matters beyond display, since tskin_featured picks by position in this list:
// reordering or extending it changes which looks a given day features.
std::vector<std::string> Shop::tskin_all() {
    std::vector<std::string> out;
    for (std::string_view set : LiveOps::TSKIN_SKINS) {
        for (std::string_view tower : LiveOps::TSKIN_TOWERS) {
            std::string id = fmt("tskin_%s_%s", set, tower);
            if (tskin_buyable(id)) {
                out.push_back(std::move(id));
            }
        }
    }
    return out;
}

std::vector<Json> Shop::tskin_featured() {
    std::vector<std::string> pool = tskin_all();
    std::vector<Json> out;
    // The seed depends on the day alone and the pool on static tables alone, so buy can draw again
    // through _current and meet the same looks. Leaving out owned looks would shift the picks
    // after a purchase.
    for (size_t i : LiveOps::_pick(pool.size(), string_hash(fmt("tskin_day%d", LiveOps::day())), TSKIN_FEATURED_SIZE)) {
        out.push_back(tskin_entry(pool[i], true));
    }
    return out;
}

// ---- daily shelf ----------------------------------------------------------------------------------------------------

std::vector<Json> Shop::daily_shelf(const Json& remote) {
    int64_t today = LiveOps::day();
    const Json& kept = _state();
    auto shelf_it = kept.find("shelf");
    // Redraws on a new day, or when the stored shelf is missing or not an array. Otherwise the
    // stored one is kept, because the pool depends on what is owned: a fresh draw after a purchase
    // could change the rest of the shelf.
    if (json::get_int(kept, "shelf_day", -1) != today || shelf_it == kept.end() || !shelf_it->is_array()) {
        std::vector<std::string> pool;
        for (const ShopRow& row : CATALOG) {
            // Decorations count only if priced in charms and not yet owned, utilities only if they
            // have no limit of their own. Seven utility rows meet that, so the four slots can be
            // filled even for a player who owns every decoration.
            bool deco = row.cat == "deco" && row.cur == "charms" && !LiveOps::owns(row.id);
            bool util = row.cat == "util" && row.limit.empty();
            if (deco || util) {
                pool.emplace_back(row.key.empty() ? row.id : row.key);
            }
        }
        // Index, then discount, for each pick: the order of draws fixes the day's shelf.
        Rng rng(string_hash(fmt("shelf%d", today)));
        Json shelf = Json::array();
        for (size_t n = 0; n < SHELF_SIZE && !pool.empty(); ++n) {
            auto i = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(pool.size()) - 1));
            std::string k = std::move(pool[i]);
            // Taking the key out keeps it from being drawn twice. The rest must keep its order, as
            // the next index counts on it; swapping in the last element would give another shelf
            // for the same seed.
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
            auto d = static_cast<size_t>(rng.randi_range(0, static_cast<int64_t>(SHELF_DISCOUNTS.size()) - 1));
            // Only the key and the discount are stored. The price is worked out at each call, so
            // changes to the catalogue or the remote prices reach a shelf already drawn.
            shelf.push_back(Json::array({k, SHELF_DISCOUNTS[d]}));
        }
        Json& state = _state();
        state["shelf"] = std::move(shelf);
        state["shelf_day"] = today;
    }

    // A copy: the prices below read the profile record, which must not move under a reference into it.
    Json shelf = json::get_array(_state(), "shelf");
    std::vector<Json> out;
    for (const Json& pair : shelf) {
        // A damaged pair, or below a key the catalogue no longer has, is skipped. The shelf is
        // then shorter for the rest of the day, as this does not cause a new draw.
        if (!pair.is_array() || pair.size() < 2 || !pair[0].is_string() || !pair[1].is_number()) {
            continue;
        }
        std::string k = pair[0].get<std::string>();
        Json e = _catalog_entry(k);
        if (e.empty()) {
            continue;
        }
        int64_t off = shelf_discount(json::to_int(pair[1], 0));
        int64_t price = json::get_int(e, "price", 0);
        // The full price must be taken before `price` and `off` are set below, or price_of would
        // return the discounted one. It includes any remote price and set credit.
        e["base"] = price_of(e, remote);
        e["price"] = discounted(price, off);
        e["off"] = off;
        // Replaces whatever limit the row has. Combined with the prefixed key, one purchase uses
        // up the shelf offer for today but leaves the catalogue entry on sale at its full price.
        e["limit"] = "daily";
        e["max"] = 1;
        e["key"] = std::string(SHELF_PREFIX) + k;
        out.push_back(std::move(e));
    }
    return out;
}

// ---- buying
// -----------------------------------------------------------------------------------------------------------

Json Shop::_current(std::string_view k) {
    auto keyed = [&](const std::vector<Json>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Json& e) { return key(e) == k; });
        return it == list.end() ? Json::object() : *it;
    };
    if (k.starts_with(SHELF_PREFIX)) {
        // Called with the default remote section even if buy was given another. That section only
        // affects `base`; the price paid is worked out in buy from `price`, `off` and the section
        // it received.
        return keyed(daily_shelf());
    }
    if (k.starts_with(FTSKIN_PREFIX)) {
        return keyed(tskin_featured());
    }
    return find(k);
}

// Ids with a delivery of their own are tested first, and the item type decides only for the rest.
// A new special id has to be placed ahead of those last two branches.
void Shop::_deliver(const Json& e) {
    std::string id = item_of(e);
    int64_t qty = qty_of(e);
    Profile& profile = Profile::require();
    if (id == "pack_medals") {
        profile.add_medals(PACK_MEDALS);
    } else if (id == "exchange_medals") {
        profile.add_medals(EXCHANGE_MEDALS);
    } else if (const BundleRow* b = bundle(id)) {
        for (std::string_view item : b->items) {
            if (!item.empty()) {
                // Some items of a bundle may be owned already, since sold_out stops an items-only
                // bundle only when all are, and the starter bundle not at all.
                LiveOps::give_or_convert(item);
            }
        }
        profile.add_medals(b->medals);
        LiveOps::add_charms(b->charms);
        for (const ShopCount& c : b->inv) {
            if (!c.id.empty()) {
                LiveOps::add_inv(c.id, c.n);
            }
        }
    } else if (id == "con_double") {
        // Bought doubles count won nights at once and never wait in the inventory.
        LiveOps::_d()["double_left"] = sat_add(double_left(), DOUBLE_WINS * qty);
    } else if (LiveOps::item_type(id) == "consumable") {
        LiveOps::add_inv(id, qty);
    } else {
        LiveOps::give_item(id);
    }
}

bool Shop::buy(const Json& e, int64_t confirmed_price, const Json& remote) {
    // What the key sells now, not the caller's copy: a shelf or a featured look of another day sells nothing.
    Json now = _current(key(e));
    if (now.empty()) {
        return false;
    }
    // Worked out before delivery, which may change ownership and with it the price. If it differs
    // from what the player saw, for instance after a remote price change or a newly gained look,
    // the purchase is refused rather than charged at another amount.
    int64_t price = price_of(now, remote);
    if (price != confirmed_price || !can_buy(now, remote)) {
        return false;
    }
    bool paid = json::get_string(now, "cur", "") == "medals" ? Profile::require().spend_medals(price)
                                                             : LiveOps::spend_charms(price);
    if (!paid) {
        return false;
    }
    // Comes only after payment has succeeded, and uses the fresh record, so altered fields in the
    // caller's entry have no effect on what is given.
    _deliver(now);
    std::string k = key(now);
    // Counted under the full key, shelf prefix included, while the usage event below reports the
    // catalogue key. Unlimited entries leave no record.
    if (std::string limit = json::get_string(now, "limit", ""); !limit.empty()) {
        _record_purchase(k, limit);
    }
    LiveOps::_stat_add("shop_buys");
    if (Net* net = Net::get()) {
        net->track("shop_buy", without_shelf(k));
    }
    // Saved last, so that payment, delivered goods, purchase count and statistics are written
    // together.
    LiveOps::_save();
    return true;
}

// ---- rewards, texts, red dot
// ------------------------------------------------------------------------------------------

Json Shop::reward_of(const Json& e) {
    // Tests the special ids in the same order as _deliver; a change to what an entry gives has to
    // be made in both, or the shown reward and the delivered one differ.
    std::string id = item_of(e);
    if (id == "pack_medals") {
        return {{"medals", PACK_MEDALS}};
    }
    if (id == "exchange_medals") {
        return {{"medals", EXCHANGE_MEDALS}};
    }
    if (const BundleRow* b = bundle(id)) {
        Json r = b->record();
        // The texts are not part of a reward, so only the contents remain.
        r.erase("name");
        r.erase("desc");
        return r;
    }
    if (LiveOps::item_type(id) == "consumable") {
        return {{"inv", {{id, qty_of(e)}}}};
    }
    return {{"item", id}};
}

int64_t Shop::double_left() {
    return std::max<int64_t>(0, json::get_int(LiveOps::_d(), "double_left", 0));
}

std::string Shop::name_of(const Json& e) {
    std::string id = item_of(e);
    if (const BundleRow* b = bundle(id)) {
        return Loc::t(b->name);
    }
    if (id == "pack_medals") {
        return Loc::tf("Gói %d Huân Chương", PACK_MEDALS);
    }
    if (id == "exchange_medals") {
        return Loc::tf("Đổi %d Huân Chương", EXCHANGE_MEDALS);
    }
    std::string name = LiveOps::item_name(id);
    // The amount is shown only above one, so "reroll5" reads as the item's name followed by ×5 and
    // a single piece as the name alone.
    if (int64_t qty = qty_of(e); qty > 1) {
        name += Loc::tf(" ×%d", qty);
    }
    return name;
}

std::string Shop::desc_of(const Json& e) {
    std::string id = item_of(e);
    if (const BundleRow* b = bundle(id)) {
        return Loc::t(b->desc);
    }
    for (const ConsumableDesc& c : CONSUMABLE_DESCS) {
        if (c.id == id) {
            return Loc::t(c.desc);
        }
    }
    if (id == "con_double") {
        return Loc::tf("Có hiệu lực ngay: nhân đôi Huyết Ngọc của %d đêm thắng tiếp theo.", DOUBLE_WINS);
    }
    if (id == "pack_medals") {
        return Loc::t("Mỗi ngày một lần.");
    }
    if (id == "exchange_medals") {
        // Read from the entry with the same minimum of 1 as in sold_out, so the text states the
        // limit that is enforced.
        return Loc::tf("Tối đa %d lần mỗi tuần.", std::max<int64_t>(1, json::get_int(e, "max", 1)));
    }
    return type_label(LiveOps::item_type(id));
}

std::string Shop::type_label(std::string_view type) {
    for (const TypeLabel& t : TYPE_LABELS) {
        if (t.type == type) {
            return Loc::t(t.label);
        }
    }
    return "";
}

bool Shop::badge() {
    // A profile in which the shop was never opened has no seen_day and reads as -1, which differs
    // from today, so the dot shows.
    return json::get_int(_state(), "seen_day", -1) != LiveOps::day();
}

void Shop::mark_seen() {
    _state()["seen_day"] = LiveOps::day();
}
