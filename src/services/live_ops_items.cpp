// The item catalogue, the live-ops keys of the profile, charms, inventory, equipment, grants and the receipt.

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "data/item_db.h"
#include "data/tower_data.h"
#include "engine/core/format.h"
#include "engine/core/math.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"

namespace {

// One catalogue row as written in source. The meaning of value depends on type: a frame or skin
// key, the text of a title, or a "hero:variant" pair for an outfit, such as "storm:gold".
struct BaseItem {
    std::string_view id;
    std::string_view name;
    std::string_view type;
    std::string_view value;
};

constexpr BaseItem BASE_ITEMS[] = {
    {"core_blood", "Lõi Huyết Tinh", "core", "blood"},
    {"core_jade", "Lõi Ngọc Lục", "core", "jade"},
    {"core_obsidian", "Lõi Hắc Thạch", "core", "obsidian"},
    {"wall_spike", "Tường Gai Sắt", "wall", "spike"},
    {"wall_ice", "Tường Băng", "wall", "ice"},
    {"outfit_storm_gold", "Lôi Thần · Giáp Vàng", "outfit", "storm:gold"},
    {"outfit_frost_night", "Băng Hậu · Áo Choàng Đêm", "outfit", "frost:night"},
    {"outfit_pyro_azure", "Hoả Vương · Lửa Lam", "outfit", "pyro:azure"},
    {"outfit_guardian_shadow", "Hộ Thần · Bóng Đêm", "outfit", "guardian:shadow"},
    {"title_bossbane", "Danh hiệu: Kẻ Diệt Trùm", "title", "Kẻ Diệt Trùm"},
    {"title_abyss", "Danh hiệu: Chúa Tể Vực Thẳm", "title", "Chúa Tể Vực Thẳm"},
    {"title_bloodmoon", "Danh hiệu: Con Của Trăng Máu", "title", "Con Của Trăng Máu"},
    {"theme_bluemoon", "Chủ Đề Trăng Xanh", "theme", "bluemoon"},
    {"theme_snow", "Chủ Đề Mưa Tuyết", "theme", "snow"},
    {"theme_bloom", "Chủ Đề Mùa Hoa", "theme", "bloom"},
    {"con_reroll", "Vé Đổi Thẻ", "consumable", "reroll"},
    {"con_revive", "Bùa Hồi Sinh", "consumable", "revive"},
    {"con_spin", "Vé Quay", "consumable", "spin"},
    {"con_double", "Bùa Song Ngọc", "consumable", "double"},
    {"skin_blood", "Skin Huyết Nguyệt", "skin", "blood"},
    {"skin_frost", "Skin Băng Giá", "skin", "frost"},
    {"skin_void", "Skin Hư Không", "skin", "void"},
    {"skin_holy", "Skin Thánh Quang", "skin", "holy"},
    {"skin_obsidian", "Skin Hắc Diệu Thạch", "skin", "obsidian"},
    {"skin_jade", "Skin Ngọc Bích", "skin", "jade"},
    {"frame_bone", "Khung Cốt Long", "frame", "bone"},
    {"frame_storm", "Khung Lôi Đình", "frame", "storm"},
    {"frame_gold", "Khung Hoàng Kim", "frame", "gold"},
    {"frame_blood", "Khung Huyết Ấn", "frame", "blood"},
    {"frame_frost", "Khung Băng Hà", "frame", "frost"},
    {"frame_void", "Khung Hư Vô", "frame", "void"},
    {"frame_ember", "Khung Luyện Ngục", "frame", "ember"},
    {"frame_pumpkin", "Khung Bí Ngô", "frame", "pumpkin"},
    {"frame_sakura", "Khung Anh Đào", "frame", "sakura"},
    {"frame_dragon", "Khung Long Ấn", "frame", "dragon"},
    {"frame_celestial", "Khung Thiên Sứ", "frame", "celestial"},
};

// Profile keys that hold a live-ops record; anything else found there is replaced by an empty one.
constexpr std::string_view RECORD_KEYS[] = {"checkin", "supply", "quests", "events", "pass",
                                            "wheel",   "shop",   "inv",    "equip"};

// Gift-code rewards are clamped to these before they are paid.
constexpr int64_t REMOTE_AMOUNT_MAX = 1000000;
// Caps what one inventory entry adds in a single grant_remote call, not the total a player may
// hold.
constexpr int64_t REMOTE_INV_MAX = 999;

// Expands the catalogue: the base rows first, then one "tskin" row for every skin and tower pair.
// With skin S and tower T the id is "tskin_S_T" and the value "S:tower_T". The name stays empty
// because item_name composes it from the tower and skin names.
std::vector<LiveOpsItem> build_items() {
    std::vector<LiveOpsItem> items;
    items.reserve(std::size(BASE_ITEMS) + LiveOps::TSKIN_SKINS.size() * LiveOps::TSKIN_TOWERS.size());
    for (const BaseItem& b : BASE_ITEMS) {
        items.push_back({std::string(b.id), std::string(b.name), std::string(b.type), std::string(b.value)});
    }
    for (std::string_view skin : LiveOps::TSKIN_SKINS) {
        for (std::string_view tower : LiveOps::TSKIN_TOWERS) {
            items.push_back({fmt("tskin_%s_%s", skin, tower), "", "tskin", fmt("%s:tower_%s", skin, tower)});
        }
    }
    return items;
}

// The part of a value before ":" (all of it without one) and after (empty without one).
std::string_view before_colon(std::string_view v) {
    // Without a colon find gives npos, and substr(0, npos) is the whole view. The result borrows
    // from the argument, so a caller that passes a temporary string has to copy it within the same
    // expression.
    return v.substr(0, v.find(':'));
}
std::string_view after_colon(std::string_view v) {
    size_t cut = v.find(':');
    return cut == std::string_view::npos ? std::string_view() : v.substr(cut + 1);
}

} // namespace

// Display names for the skin half of a "tskin" value; item_name looks them up by key and passes
// the name through Loc::t.
const std::array<SkinName, 9> LiveOps::SKIN_NAMES = {{
    {"blood", "Huyết Nguyệt"},
    {"frost", "Băng Giá"},
    {"void", "Hư Không"},
    {"holy", "Thánh Quang"},
    {"obsidian", "Hắc Diệu Thạch"},
    {"jade", "Ngọc Bích"},
    {"halloween", "Halloween"},
    {"modern", "Tương Lai"},
    {"sakura", "Anh Đào"},
}};

// Must stay unchanged after it is built: find_item hands out pointers into this vector, and its
// index keeps views of the id strings.
const std::vector<LiveOpsItem> LiveOps::ITEMS = build_items();

// Writes only the fields that carry something, so an empty row becomes {}. The keys are the ones
// grant and reward_text read back, and both treat a missing key as nothing to pay or show.
Json RewardRow::record() const {
    Json r = Json::object();
    if (medals > 0) {
        r["medals"] = medals;
    }
    if (charms > 0) {
        r["charms"] = charms;
    }
    if (xp > 0) {
        r["xp"] = xp;
    }
    if (!item.empty()) {
        r["item"] = std::string(item);
    }
    return r;
}

// ---- profile access ---------------------------------------------------------------------------------------------

Json& LiveOps::_d() {
    // Repairs the profile data on every access, so the other methods can index the live-ops keys
    // without checking their types first. It returns a reference into the profile, so writes
    // through it change the player's data at once but are not saved here.
    Json& d = Profile::require().data;
    if (!d.is_object()) {
        d = Json::object();
    }
    for (std::string_view key : RECORD_KEYS) {
        Json& v = d[std::string(key)];
        if (!v.is_object()) {
            v = Json::object();
        }
    }
    // A missing or malformed frame list starts with "default", which keeps that frame selectable
    // through set_frame.
    if (!d["frames"].is_array()) {
        d["frames"] = Json::array({"default"});
    }
    if (!d["owned"].is_array()) {
        d["owned"] = Json::array();
    }
    // Writes the balance back as an integer of at least zero: a stored -20 becomes 0, and a
    // missing key is created as 0.
    d["charms"] = std::max<int64_t>(0, json::get_int(d, "charms", 0));
    if (!d["frame"].is_string()) {
        d["frame"] = "default";
    }
    return d;
}

Json& LiveOps::_rec(std::string_view key) {
    return _d()[std::string(key)];
}

// Does nothing without a profile, as do _metric and _stat_add, whereas _d goes through
// Profile::require.
void LiveOps::_save() {
    if (Profile* p = Profile::get()) {
        p->save();
    }
}

int64_t LiveOps::_metric(std::string_view key) {
    Profile* p = Profile::get();
    return p ? p->metric(key) : 0;
}

void LiveOps::_stat_add(std::string_view key, int64_t n) {
    if (Profile* p = Profile::get()) {
        p->stat_add(key, n);
    }
}

bool LiveOps::_has(const Json& list, std::string_view id) {
    if (!list.is_array()) {
        return false;
    }
    // The is_string test has to come first, because get_ref throws when the element holds another
    // type. Entries that are not strings are passed over.
    return std::any_of(list.begin(), list.end(),
                       [&](const Json& v) { return v.is_string() && v.get_ref<const std::string&>() == id; });
}

// ---- catalogue --------------------------------------------------------------------------------------------------

const LiveOpsItem* LiveOps::find_item(std::string_view id) {
    // Built on the first call and kept for the life of the program. The keys are views of the ids
    // inside ITEMS, so no string is copied. emplace keeps the earlier entry if an id occurs twice.
    static const std::unordered_map<std::string_view, size_t> index = [] {
        std::unordered_map<std::string_view, size_t> m;
        for (size_t i = 0; i < ITEMS.size(); ++i) {
            m.emplace(ITEMS[i].id, i);
        }
        return m;
    }();
    auto it = index.find(id);
    return it == index.end() ? nullptr : &ITEMS[it->second];
}

// An unknown id gives an empty string, which equals no catalogue type; grant_remote relies on this
// to drop unknown inventory keys.
std::string LiveOps::item_type(std::string_view item) {
    const LiveOpsItem* row = find_item(item);
    return row ? row->type : "";
}

std::string LiveOps::item_value(std::string_view item) {
    const LiveOpsItem* row = find_item(item);
    return row ? row->value : "";
}

// ---- charms -----------------------------------------------------------------------------------------------------

int64_t LiveOps::charms() {
    return json::get_int(_d(), "charms", 0);
}

// Zero and negative amounts are ignored, so this can't be used to take charms away. The balance
// saturates instead of overflowing, while the "charms_earned" statistic receives the full n.
// Nothing is saved here.
void LiveOps::add_charms(int64_t n) {
    if (n <= 0) {
        return;
    }
    int64_t have = charms();
    _d()["charms"] = sat_add(have, n);
    _stat_add("charms_earned", n);
}

// Either takes the whole amount or changes nothing: with 30 held, a price of 31 returns false and
// leaves 30. A price of 0 succeeds. The caller has to save after a successful purchase.
bool LiveOps::spend_charms(int64_t n) {
    int64_t have = charms();
    if (n < 0 || n > have) {
        return false;
    }
    _d()["charms"] = have - n;
    return true;
}

// ---- ownership ----------------------------------------------------------------------------------------------------

bool LiveOps::owns(std::string_view item) {
    const LiveOpsItem* row = find_item(item);
    if (!row) {
        return false;
    }
    Profile* p = Profile::get();
    const Json& d = _d();
    // Consumables are counted, not owned. Returning false even when some are held makes
    // give_or_convert add another one instead of treating it as a duplicate.
    if (row->type == "consumable") {
        return false;
    }
    if (row->type == "skin") {
        return p && p->has_skin(row->value);
    }
    if (row->type == "frame") {
        return _has(d["frames"], row->value);
    }
    // Owning the full skin covers its tower skins too, so such an item counts as owned even when
    // its id is not in "owned".
    if (row->type == "tskin" && p && p->has_skin(before_colon(row->value))) {
        return true;
    }
    return _has(d["owned"], row->id);
}

// Stores the item where owns looks for it, and adds a consumable to the inventory count. Frames
// are stored by value ("gold"), not by id ("frame_gold"). The _has checks keep a repeated gift
// from adding a second entry. It writes no receipt; give_or_convert does that.
void LiveOps::give_item(std::string_view item) {
    const LiveOpsItem* row = find_item(item);
    if (!row) {
        return;
    }
    if (row->type == "skin") {
        if (Profile* p = Profile::get()) {
            p->unlock_skin(row->value);
        }
    } else if (row->type == "frame") {
        if (!_has(_d()["frames"], row->value)) {
            _d()["frames"].push_back(row->value);
        }
    } else if (row->type == "consumable") {
        add_inv(row->id, 1);
    } else if (!_has(_d()["owned"], row->id)) {
        _d()["owned"].push_back(row->id);
    }
}

// ---- inventory ----------------------------------------------------------------------------------------------------

int64_t LiveOps::inv(std::string_view item) {
    return std::max<int64_t>(0, json::get_int(_rec("inv"), item, 0));
}

void LiveOps::add_inv(std::string_view item, int64_t n) {
    // A negative n removes items, but the count stops at zero: 2 held with n = -5 leaves 0. The
    // item id is not checked against the catalogue here.
    int64_t count = std::max<int64_t>(0, sat_add(inv(item), n));
    _rec("inv")[std::string(item)] = count;
}

// Takes one item and saves immediately, so the use is recorded before the caller applies the
// effect. Returns false and changes nothing when none is held.
bool LiveOps::use_inv(std::string_view item) {
    int64_t have = inv(item);
    if (have <= 0) {
        return false;
    }
    _rec("inv")[std::string(item)] = have - 1;
    _stat_add("items_used");
    _save();
    return true;
}

// ---- equipment ----------------------------------------------------------------------------------------------------

std::string LiveOps::equipped(std::string_view slot) {
    // The "outfit" slot holds an object with one entry per hero, not a single id, so it is read
    // through outfit(hero).
    if (slot == "outfit") {
        return "";
    }
    return json::get_string(_rec("equip"), slot, "");
}

std::string LiveOps::equipped_value(std::string_view slot) {
    std::string item = equipped(slot);
    return item.empty() ? "" : item_value(item);
}

// Accepts three forms of item: "lvl:N" for something unlocked by commander level, an empty string
// to clear a slot, or a catalogue id the player owns. A refused request returns without changing
// or saving anything.
void LiveOps::equip(std::string_view slot, std::string_view item) {
    if (item.starts_with("lvl:")) {
        std::string_view rest = item.substr(4);
        int level = 0;
        auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), level);
        int have = Profile::get() ? Profile::get()->cmd_level() : 1;
        // The number must fill the whole rest of the string: "lvl:12" needs level 12 or more,
        // while "lvl:" and "lvl:12x" are refused.
        if (ec != std::errc() || end != rest.data() + rest.size() || have < level) {
            return;
        }
    } else if (!item.empty() && !owns(item)) {
        return;
    }
    if (slot == "outfit") {
        // Outfits are filed under their hero: "outfit_storm_gold" has the value "storm:gold", so
        // it is stored under "storm" and other heroes keep theirs. The copy into a string is
        // needed because item_value returns a temporary.
        std::string hero(before_colon(item_value(item)));
        // An empty item or a "lvl:" item has no catalogue value and so no hero. Clearing an outfit
        // therefore goes through unequip_outfit.
        if (hero.empty()) {
            return;
        }
        Json& outfits = _rec("equip")["outfit"];
        if (!outfits.is_object()) {
            outfits = Json::object();
        }
        outfits[hero] = std::string(item);
    } else {
        _rec("equip")[std::string(slot)] = std::string(item);
    }
    _save();
}

void LiveOps::unequip_outfit(std::string_view hero) {
    Json& equip = _rec("equip");
    // Looks the key up with find so that removing an outfit doesn't create an empty "outfit"
    // entry. Erasing a hero who has none is harmless.
    if (auto it = equip.find("outfit"); it != equip.end() && it->is_object()) {
        it->erase(std::string(hero));
    }
    _save();
}

// Returns the variant, not the item id: "gold" for hero "storm" wearing "outfit_storm_gold".
// Ownership is checked again on reading, so a stored outfit the player doesn't own shows as none.
std::string LiveOps::outfit(std::string_view hero) {
    std::string item = json::get_string(json::get_object(_rec("equip"), "outfit"), hero, "");
    if (item.empty() || !owns(item)) {
        return "";
    }
    return std::string(after_colon(item_value(item)));
}

// Each kind of item is compared with the place its choice is stored. For the types without a
// branch of their own, such as "title" or "theme", the type doubles as the slot name and the slot
// holds the item id.
bool LiveOps::is_equipped(std::string_view item) {
    const LiveOpsItem* row = find_item(item);
    if (!row) {
        return false;
    }
    if (row->type == "outfit") {
        std::string_view variant = after_colon(row->value);
        return !variant.empty() && outfit(before_colon(row->value)) == variant;
    }
    if (row->type == "skin") {
        return json::get_string(_d(), "skin", "auto") == row->value;
    }
    if (row->type == "frame") {
        return frame() == row->value;
    }
    // The value names the skin first and the tower second, so the tower's chosen skin is compared
    // with the part before the colon.
    if (row->type == "tskin") {
        Profile* p = Profile::get();
        return p && p->tower_skin_of(after_colon(row->value)) == before_colon(row->value);
    }
    return equipped(row->type) == row->id;
}

std::string LiveOps::frame() {
    return json::get_string(_d(), "frame", "default");
}

void LiveOps::set_frame(std::string_view f) {
    // Takes the frame's value, such as "gold", not its item id. A frame missing from the list is
    // ignored without a message.
    if (!_has(_d()["frames"], f)) {
        return;
    }
    _d()["frame"] = std::string(f);
    _save();
}

// ---- grants and the receipt ---------------------------------------------------------------------------------------

Json& LiveOps::_receipt() {
    return Profile::require().receipt();
}

// Adds to what the receipt already holds, so several grants before one take_receipt are shown as a
// sum: 50 and then 30 medals read as 80.
void LiveOps::_note(std::string_view key, int64_t n) {
    if (n <= 0) {
        return;
    }
    Json& r = _receipt();
    r[std::string(key)] = sat_add(json::get_int(r, key, 0), n);
}

// Appends without looking for repeats, so an item received twice is listed twice.
void LiveOps::_note_item(std::string_view list, std::string_view item) {
    Json& l = _receipt()[std::string(list)];
    if (!l.is_array()) {
        l = Json::array();
    }
    l.push_back(std::string(item));
}

// Pays a reward record and notes each part in the receipt. The amounts are used as given;
// grant_remote clamps them first for gift codes. This function doesn't call _save itself.
void LiveOps::grant(const Json& r) {
    int64_t medals = json::get_int(r, "medals", 0);
    int64_t charms_in = json::get_int(r, "charms", 0);
    int64_t xp = json::get_int(r, "xp", 0);
    if (Profile* p = Profile::get()) {
        p->add_medals(medals);
    }
    add_charms(charms_in);
    add_xp(xp);
    _note("medals", medals);
    _note("charms", charms_in);
    _note("xp", xp);
    std::string item = json::get_string(r, "item", "");
    // An id the catalogue lacks would be listed as a gift the player never receives.
    if (!item.empty() && find_item(item)) {
        give_or_convert(item);
    }
}

// Returns true only when the item was handed over. An unknown id and a duplicate both give false,
// but the duplicate pays DUPE_CHARMS and DUPE_MEDALS and is listed under "dupes" instead of
// "items".
bool LiveOps::give_or_convert(std::string_view item) {
    if (!find_item(item)) {
        return false;
    }
    // Has to be asked before give_item, since afterwards every item but a consumable would look
    // like a duplicate.
    if (owns(item)) {
        add_charms(DUPE_CHARMS);
        if (Profile* p = Profile::get()) {
            p->add_medals(DUPE_MEDALS);
        }
        _note("charms", DUPE_CHARMS);
        _note("medals", DUPE_MEDALS);
        _note_item("dupes", item);
        return false;
    }
    give_item(item);
    _note_item("items", item);
    return true;
}

// Pays a gift-code reward: first the fields grant understands, from a clamped copy, then the
// "items" list and the "inv" counts, which only this function handles.
void LiveOps::grant_remote(const Json& r) {
    if (!r.is_object()) {
        return;
    }
    Json copy = r;
    if (copy.contains("item") && !find_item(json::get_string(copy, "item", ""))) {
        copy.erase("item");
    }
    for (const char* key : {"medals", "charms", "xp"}) {
        if (copy.contains(key)) {
            // A key that is absent stays absent. With the limit at 1000000, a value of 5000000
            // pays 1000000 and -5 pays 0.
            copy[key] = std::clamp<int64_t>(json::get_int(copy, key, 0), 0, REMOTE_AMOUNT_MAX);
        }
    }
    grant(copy);
    // Ids are handled one by one, so a frame named twice is given the first time and converted to
    // the duplicate payment the second time.
    for (const Json& v : json::get_array(r, "items")) {
        std::string id = json::to_string(v, "");
        if (find_item(id)) {
            give_or_convert(id);
        }
    }
    const Json& counts = json::get_object(r, "inv");
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        int64_t n = json::to_int(it.value(), 0);
        // Only consumables are counted in the inventory. Other types, unknown ids and counts of
        // zero or less are skipped, and the rest of the object is still processed.
        if (item_type(it.key()) != "consumable" || n <= 0) {
            continue;
        }
        n = std::min(n, REMOTE_INV_MAX);
        add_inv(it.key(), n);
        Json& noted = _receipt()["inv"];
        if (!noted.is_object()) {
            noted = Json::object();
        }
        // Notes the clamped amount, so the receipt shows what was added: a count of 5000 is paid
        // and noted as 999.
        noted[it.key()] = sat_add(json::get_int(noted, it.key(), 0), n);
    }
}

// Swapping hands over the collected receipt and leaves an empty object in its place, so a second
// call without new grants returns {} and no gift is shown twice.
Json LiveOps::take_receipt() {
    Json out = Json::object();
    out.swap(_receipt());
    return out;
}

// ---- shown texts --------------------------------------------------------------------------------------------------

std::string LiveOps::item_name(std::string_view item) {
    // This id has no catalogue row, so it needs its name before the lookup; the amount comes from
    // PACK_MEDALS.
    if (item == "pack_medals") {
        return Loc::tf("Gói %d Huân Chương", PACK_MEDALS);
    }
    const LiveOpsItem* row = find_item(item);
    if (!row) {
        return Loc::t(item);
    }
    // Tower skins have no name of their own: the text is the tower's display name, " · " and the
    // translated skin name. If the tower or the skin is not found, its raw id is shown in that
    // place.
    if (row->type == "tskin") {
        std::string_view skin = before_colon(row->value);
        std::string_view tower_id = after_colon(row->value);
        const TowerData* tower = ItemDB::tower(tower_id);
        std::string tower_name = tower ? tower->display_name : std::string(tower_id);
        auto named =
            std::find_if(SKIN_NAMES.begin(), SKIN_NAMES.end(), [&](const SkinName& s) { return s.key == skin; });
        std::string skin_name = named == SKIN_NAMES.end() ? std::string(skin) : Loc::t(named->name);
        return tower_name + " · " + skin_name;
    }
    return Loc::t(row->name);
}

// Lists the parts in a fixed order and leaves out amounts that are not positive. Medals 1 and
// charms 5 give "+1 Huân Chương · +5 Huyết Ngọc" when the texts are untranslated; an empty record
// gives an empty string.
std::string LiveOps::reward_text(const Json& r) {
    std::vector<std::string> parts;
    if (int64_t n = json::get_int(r, "medals", 0); n > 0) {
        // One of a kind has its own entry, so that a table with plurals can say it in the singular.
        parts.push_back(n == 1 ? Loc::t("+1 Huân Chương") : Loc::tf("+%d Huân Chương", n));
    }
    if (int64_t n = json::get_int(r, "charms", 0); n > 0) {
        parts.push_back(n == 1 ? Loc::t("+1 Huyết Ngọc") : Loc::tf("+%d Huyết Ngọc", n));
    }
    if (int64_t n = json::get_int(r, "xp", 0); n > 0) {
        parts.push_back(Loc::tf("+%d điểm Hành Trình", n));
    }
    if (std::string item = json::get_string(r, "item", ""); !item.empty()) {
        parts.push_back(item_name(item));
    }
    std::string out;
    for (const std::string& part : parts) {
        // The separator goes before every part except the first, which is recognised by out still
        // being empty.
        out += out.empty() ? part : " · " + part;
    }
    return out;
}
