// The battle pass: 30 tiers per 42-day season on a free and a premium track, climbed with pass XP.

#include <algorithm>

#include "engine/core/calendar.h"
#include "engine/core/math.h"
#include "loc/loc.h"
#include "services/live_ops.h"
#include "services/profile.h"

const std::array<std::string_view, 4> LiveOps::SEASON_NAMES = {"Huyết Ấn", "Băng Hồn", "Hoả Ngục", "Hư Vô"};

namespace {

// Without a profile the balance reads as 0, so the can_buy tests can be asked before one exists.
int64_t medals_held() {
    Profile* p = Profile::get();
    return p ? p->medals() : 0;
}

// Whole numbers without repeats, in first-seen order.
Json unique_ints(const Json& list) {
    // A value that is not a list gives an empty array, never null, so the result can be appended
    // to. For example [3, "x", 3, 1] becomes [3, 1].
    Json out = Json::array();
    if (!list.is_array()) {
        return out;
    }
    std::vector<int64_t> seen;
    for (const Json& v : list) {
        if (!v.is_number()) {
            continue;
        }
        int64_t t = json::to_int(v, 0);
        if (std::find(seen.begin(), seen.end(), t) == seen.end()) {
            seen.push_back(t);
            out.push_back(t);
        }
    }
    return out;
}

} // namespace

// ---- season -------------------------------------------------------------------------------------------------------

int64_t LiveOps::season() {
    // Floor division sends days before the epoch to negative seasons, which the clamp turns into
    // season 0. With 42-day seasons, epoch + 41 is still season 0 and epoch + 42 starts season 1.
    return std::max<int64_t>(0, cal::floor_div(day() - SEASON_EPOCH, SEASON_DAYS));
}

std::string LiveOps::season_name() {
    // The names repeat after four seasons, so season 5 takes index 1. season() is never negative,
    // so the remainder is a valid index.
    return Loc::t(SEASON_NAMES[static_cast<size_t>(season() % static_cast<int64_t>(SEASON_NAMES.size()))]);
}

int64_t LiveOps::season_end() {
    // The result is the last day that still belongs to the season: season 0 ends on epoch + 41,
    // not on epoch + 42.
    return SEASON_EPOCH + SEASON_DAYS * (season() + 1) - 1;
}

// Gives a live reference into the stored record, so callers change the pass through it. A record
// without a season reads as -1, which is below any season, and is therefore created here on first
// use.
Json& LiveOps::_pass() {
    int64_t current = season();
    Json& p = _rec("pass");
    // Only an older season starts a new one: a clock set back (or a bad server time) reads a later season than
    // today's, and wiping that record would throw away a bought premium pass, its XP and its rewards.
    if (json::get_int(p, "season", -1) < current) {
        p = Json{{"season", current},
                 {"xp", 0},
                 {"claimed", Json::array()},
                 {"claimed_p", Json::array()},
                 {"premium", false}};
    }
    // Both lists are rebuilt on each call. A missing or damaged one becomes an empty array, which
    // lets _claim_tier append without checking.
    p["claimed"] = unique_ints(p.contains("claimed") ? p["claimed"] : Json());
    p["claimed_p"] = unique_ints(p.contains("claimed_p") ? p["claimed_p"] : Json());
    return p;
}

// ---- XP and tiers -------------------------------------------------------------------------------------------------

int64_t LiveOps::pass_xp() {
    // A negative stored value counts as 0, and add_xp builds on this clamped figure too.
    return std::max<int64_t>(0, json::get_int(_pass(), "xp", 0));
}

// Zero and negative amounts are ignored, so XP cannot be taken away here. Nothing is saved either:
// buy_tiers calls _save after it.
void LiveOps::add_xp(int64_t n) {
    if (n <= 0) {
        return;
    }
    int64_t xp = pass_xp();
    _pass()["xp"] = sat_add(xp, n);
}

int64_t LiveOps::pass_tier() {
    // Division drops a part-filled tier. XP past the last tier stays stored, but the tier itself
    // stops at PASS_TIERS.
    return std::min(PASS_TIERS, pass_xp() / PASS_XP_PER_TIER);
}

// The order of the tests decides the reward. Tiers 10, 20 and 30 come first, then the multiples of
// five, then odd and even: tier 5 gives 20 medals although it is odd, tier 7 gives 27 charms and
// tier 8 gives 5 medals. A tier out of range gives an empty object.
Json LiveOps::tier_reward(int64_t t) {
    if (t < 1 || t > PASS_TIERS) {
        return Json::object();
    }
    if (t == 10) {
        return Json{{"item", "frame_void"}};
    }
    if (t == 20) {
        return Json{{"item", "skin_blood"}};
    }
    if (t == 30) {
        return Json{{"item", "frame_gold"}, {"medals", 50}};
    }
    if (t % 5 == 0) {
        return Json{{"medals", 20}};
    }
    if (t % 2 == 1) {
        return Json{{"charms", 20 + t}};
    }
    return Json{{"medals", 5}};
}

Json LiveOps::premium_reward(int64_t t) {
    if (t < 1 || t > PASS_TIERS) {
        return Json::object();
    }
    switch (t) {
    case 10:
        return Json{{"item", "frame_dragon"}};
    case 15:
        return Json{{"item", "skin_void"}, {"medals", 20}};
    case 20:
        return Json{{"item", "frame_celestial"}};
    case 25:
        return Json{{"medals", 60}};
    case 30:
        return Json{{"item", "skin_holy"}, {"medals", 100}};
    default:
        break;
    }
    // Of the multiples of five only tier 5 gets this far, as the switch takes the others. Further
    // down, tier 7 gives 54 charms and tier 8 gives 10 medals.
    if (t % 5 == 0) {
        return Json{{"medals", 30}};
    }
    if (t % 2 == 1) {
        return Json{{"charms", 40 + 2 * t}};
    }
    return Json{{"medals", 10}};
}

// Adds up medals and charms only; items are left out. Over 30 tiers the free track comes to 170
// medals and 420 charms, the premium track to 330 and 840.
Json LiveOps::track_totals(bool premium) {
    int64_t medals = 0;
    int64_t charms_sum = 0;
    for (int64_t t = 1; t <= PASS_TIERS; ++t) {
        Json r = premium ? premium_reward(t) : tier_reward(t);
        medals += json::get_int(r, "medals", 0);
        charms_sum += json::get_int(r, "charms", 0);
    }
    return Json{{"medals", medals}, {"charms", charms_sum}};
}

// ---- purchases ----------------------------------------------------------------------------------------------------

int64_t LiveOps::tier_buy_price(int64_t n) {
    return TIER_PRICE * n;
}

int64_t LiveOps::tiers_left() {
    return PASS_TIERS - pass_tier();
}

bool LiveOps::can_buy_tiers(int64_t n) {
    // n is bounded by the tiers left before the price is worked out, so a huge n never reaches the
    // multiplication.
    return n >= 1 && n <= tiers_left() && medals_held() >= tier_buy_price(n);
}

bool LiveOps::buy_tiers(int64_t n) {
    Profile* p = Profile::get();
    // Spending is the last test, so medals leave only after the others have passed. Because n is
    // at most tiers_left(), the tier cap never swallows a tier that was paid for.
    if (!p || !can_buy_tiers(n) || !p->spend_medals(tier_buy_price(n))) {
        return false;
    }
    // The XP past the current tier stays, so the player rises exactly n tiers.
    add_xp(n * PASS_XP_PER_TIER);
    _save();
    return true;
}

bool LiveOps::is_premium() {
    // The flag lives in the season's record, so premium ends when _pass starts a new season.
    return json::get_bool(_pass(), "premium", false);
}

bool LiveOps::can_buy_premium() {
    return !is_premium() && medals_held() >= PREMIUM_PRICE;
}

bool LiveOps::buy_premium() {
    Profile* p = Profile::get();
    if (!p || !can_buy_premium() || !p->spend_medals(PREMIUM_PRICE)) {
        return false;
    }
    // can_claim reads this flag together with the current tier, so premium rewards of tiers
    // already reached open at once.
    _pass()["premium"] = true;
    _save();
    return true;
}

// ---- claims -------------------------------------------------------------------------------------------------------

bool LiveOps::tier_claimed(int64_t t, bool premium) {
    const Json& list = _pass()[premium ? "claimed_p" : "claimed"];
    return std::any_of(list.begin(), list.end(), [&](const Json& v) { return json::to_int(v, -1) == t; });
}

bool LiveOps::can_claim(int64_t t, bool premium) {
    return t >= 1 && t <= pass_tier() && !tier_claimed(t, premium) && (!premium || is_premium());
}

// Claims without saving, so claim_tier and claim_all can each save once at the end.
bool LiveOps::_claim_tier(int64_t t, bool premium) {
    if (!can_claim(t, premium)) {
        return false;
    }
    // The tier is marked before its reward is granted; from here on can_claim refuses it.
    _pass()[premium ? "claimed_p" : "claimed"].push_back(t);
    grant(premium ? premium_reward(t) : tier_reward(t));
    return true;
}

bool LiveOps::claim_tier(int64_t t, bool premium) {
    if (!_claim_tier(t, premium)) {
        return false;
    }
    _save();
    return true;
}

Json LiveOps::claim_all() {
    // An older receipt must not leak into this popup.
    take_receipt();
    bool any = false;
    int64_t top = pass_tier();
    for (int64_t t = 1; t <= top; ++t) {
        // The claim stands to the left of ||, so it runs even when any is already true. The other
        // way round, the loop would stop claiming after the first success.
        any = _claim_tier(t, false) || any;
        any = _claim_tier(t, true) || any;
    }
    if (any) {
        _save();
    }
    Json r = take_receipt();
    for (const char* key : {"medals", "charms"}) {
        if (!r.contains(key)) {
            r[key] = 0;
        }
    }
    // Indexing a missing key creates a null, which is not an array and so is replaced by an empty
    // list.
    for (const char* key : {"items", "dupes"}) {
        if (!r[key].is_array()) {
            r[key] = Json::array();
        }
    }
    // take_receipt has taken the receipt out, so the completed copy is put back as well as
    // returned.
    _receipt() = r;
    return r;
}
