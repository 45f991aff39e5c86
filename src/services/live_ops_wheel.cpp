// The fortune wheel with its daily free spin, tickets, paid spins and pity; the event and remote boosts; the
// charms of a won night; the yes/no tests behind the menus' red dots.

#include <algorithm>

#include "data/item_db.h"
#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "services/live_ops.h"
#include "services/net.h"

// The weights add up to 100, so on an ordinary spin each one reads as a percentage. WHEEL_BIG
// refers to segments by position, and spin returns a position, so the order of the rows matters.
const std::array<WheelSegment, 8> LiveOps::WHEEL = {{
    {{0, 20, 0, ""}, 30},
    {{3, 0, 0, ""}, 20},
    {{0, 40, 0, ""}, 18},
    {{6, 0, 0, ""}, 12},
    {{0, 80, 0, ""}, 9},
    {{12, 0, 0, ""}, 6},
    {{0, 200, 0, ""}, 4},
    {{30, 0, 0, ""}, 1},
}};

namespace {

constexpr std::string_view TICKET = "con_spin";

} // namespace

// ---- wheel --------------------------------------------------------------------------------------------------------

Json& LiveOps::_wheel() {
    // A change of day resets the free spin and the paid count but leaves total alone, because pity
    // runs on across days.
    int64_t today = day();
    Json& w = _rec("wheel");
    if (json::get_int(w, "day", -1) != today) {
        w["day"] = today;
        w["free"] = false;
        w["paid"] = 0;
    }
    if (!w.contains("total")) {
        w["total"] = 0;
    }
    return w;
}

bool LiveOps::can_spin_free() {
    // The stored flag means the free spin has been used, hence the negation.
    return !json::get_bool(_wheel(), "free", false);
}

int64_t LiveOps::paid_spins_left() {
    return std::max<int64_t>(0, WHEEL_PAID_MAX - json::get_int(_wheel(), "paid", 0));
}

bool LiveOps::can_spin() {
    return can_spin_free() || inv(TICKET) > 0 || (paid_spins_left() > 0 && charms() >= WHEEL_COST);
}

// Runs from WHEEL_PITY down to 1, and 1 means the next spin is the guaranteed one. If the pity
// length were 10, totals of 0, 9 and 10 would give 10, 1 and 10.
int64_t LiveOps::spins_to_pity() {
    int64_t total = std::max<int64_t>(0, json::get_int(_wheel(), "total", 0));
    return WHEEL_PITY - total % WHEEL_PITY;
}

// Makes a weighted pick among all segments, or among the big ones when pity is due. It reads the
// spin total, so spin must call it before counting the spin.
int LiveOps::_draw_segment(Rng& rng) {
    std::vector<int> candidates;
    if (spins_to_pity() == 1) {
        candidates.assign(WHEEL_BIG.begin(), WHEEL_BIG.end());
    } else {
        for (int i = 0; i < static_cast<int>(WHEEL.size()); ++i) {
            candidates.push_back(i);
        }
    }
    int64_t total = 0;
    for (int i : candidates) {
        total += WHEEL[static_cast<size_t>(i)].weight;
    }
    // Each weight is taken off the roll until nothing is left. On an ordinary spin a roll of 55
    // goes to 25, then 5, then -13, which is segment 2; only a roll of 100 reaches the last
    // segment.
    int64_t left = rng.randi_range(1, total);
    for (int i : candidates) {
        left -= WHEEL[static_cast<size_t>(i)].weight;
        if (left <= 0) {
            return i;
        }
    }
    return candidates.back();
}

// Pays, draws, counts, grants and saves, then returns the segment index, or -1 if the spin could
// not be paid for. With ticket_only, neither the free spin nor charms are used.
int LiveOps::spin(Rng* rng, bool ticket_only) {
    if ((ticket_only && inv(TICKET) <= 0) || !can_spin()) {
        return -1;
    }
    if (!ticket_only && can_spin_free()) {
        _wheel()["free"] = true;
    } else if (inv(TICKET) > 0) {
        // A ticket_only spin always lands here, since the first test has made sure a ticket is
        // held.
        add_inv(TICKET, -1);
    } else {
        int64_t paid = json::get_int(_wheel(), "paid", 0);
        if (!spend_charms(WHEEL_COST)) {
            return -1;
        }
        _wheel()["paid"] = paid + 1;
    }
    int index = -1;
    if (rng) {
        index = _draw_segment(*rng);
    } else {
        // Without a caller's generator, a new one is seeded from the global one, which moves on by
        // a single step per spin whatever the draw uses.
        Rng fresh(Rng::global().next_u64());
        index = _draw_segment(fresh);
    }
    Json& w = _wheel();
    // Counted whichever way the spin was paid, so free and ticket spins also move pity forward.
    w["total"] = sat_add(std::max<int64_t>(0, json::get_int(w, "total", 0)), 1);
    grant(WHEEL[static_cast<size_t>(index)].reward.record());
    _stat_add("wheel_spins");
    _save();
    return index;
}

bool LiveOps::can_spin_x(int64_t n) {
    if (n <= 0) {
        return false;
    }
    // The free spin covers only a single spin. Ten spins need ten tickets, even while the free one
    // is unused.
    return (n == 1 && can_spin_free()) || inv(TICKET) >= n;
}

int64_t LiveOps::tickets_short(int64_t n) {
    // Ten spins with 7 tickets give 3; a single spin covered by the free one gives 0.
    return can_spin_x(n) ? 0 : std::max<int64_t>(0, n - inv(TICKET));
}

std::vector<int> LiveOps::spin_x(int64_t n, Rng* rng) {
    std::vector<int> out;
    if (!can_spin_x(n)) {
        return out;
    }
    if (n == 1 && can_spin_free()) {
        out.push_back(spin(rng, false));
        return out;
    }
    for (int64_t i = 0; i < n; ++i) {
        // ticket_only keeps the free spin out of a batch, so n spins use n tickets.
        out.push_back(spin(rng, true));
    }
    return out;
}

// Works out the payment without spending anything. For 10 spins with the free one unused and 4
// tickets, 5 are left to pay with charms, limited by both the daily allowance and the balance. If
// some remain uncovered, ok is false, though the other fields still show what could be paid.
SpinPlan LiveOps::spin_plan(int64_t n) {
    SpinPlan plan;
    int64_t rest = std::max<int64_t>(0, n);
    plan.free = std::min<int64_t>(rest, can_spin_free() ? 1 : 0);
    rest -= plan.free;
    plan.tickets = std::min(rest, inv(TICKET));
    rest -= plan.tickets;
    plan.paid = std::min(rest, std::min(paid_spins_left(), charms() / WHEEL_COST));
    rest -= plan.paid;
    plan.charms = plan.paid * WHEEL_COST;
    plan.ok = n > 0 && rest == 0;
    return plan;
}

bool LiveOps::can_spin_n(int64_t n) {
    return spin_plan(n).ok;
}

std::vector<int> LiveOps::spin_many(int64_t n, Rng* rng) {
    std::vector<int> out;
    if (!can_spin_n(n)) {
        return out;
    }
    // spin pays from the free spin, then tickets, then charms: the plan's order.
    for (int64_t i = 0; i < n; ++i) {
        out.push_back(spin(rng, false));
    }
    return out;
}

bool LiveOps::can_buy_tickets(int64_t n) {
    // The upper bound on n is tested before the price is multiplied out.
    return n >= 1 && n <= TICKET_BUY_MAX && charms() >= TICKET_PRICE * n;
}

bool LiveOps::buy_tickets(int64_t n) {
    if (!can_buy_tickets(n) || !spend_charms(TICKET_PRICE * n)) {
        return false;
    }
    add_inv(TICKET, n);
    _save();
    return true;
}

// ---- boosts and night rewards -------------------------------------------------------------------------------------

int64_t LiveOps::medal_boost() {
    // The event and the remote boost multiply: a double event with a remote boost of 2 gives 4.
    // Without a Net the remote part is 1.
    return (event_active("blood_week") ? 2 : 1) * (Net::get() ? Net::get()->boost("medals") : 1);
}

int64_t LiveOps::charm_boost() {
    return (event_active("charm_rain") ? 2 : 1) * (Net::get() ? Net::get()->boost("charms") : 1);
}

int64_t LiveOps::on_night_won(int stars) {
    stars = std::clamp(stars, 0, 3);
    // Integer division gives 1 charm for 0 stars, 2 for 1 or 2 stars, and 3 for 3 stars, before
    // boosts. Three stars in a charm event with a doubled night and no remote boost give 3 * 2 * 2
    // = 12.
    int64_t c = (1 + (stars + 1) / 2) * charm_boost();
    int64_t doubled = json::get_int(_d(), "double_left", 0);
    if (doubled > 0) {
        c *= 2;
        // One doubled night is used up per win, whatever the stars.
        _d()["double_left"] = doubled - 1;
    }
    add_charms(c);
    CampaignRecord campaign = ItemDB::campaign();
    std::string theme = campaign ? json::get_string(*campaign, "theme", "") : "";
    if (theme == "halloween") {
        _stat_add("halloween_nights");
    } else if (theme == "sakura") {
        _stat_add("sakura_nights");
    }
    return c;
}

// ---- badges -------------------------------------------------------------------------------------------------------

bool LiveOps::missions_badge() {
    // Fetching the lists refreshes them, so asking for the badge can itself draw a new day's
    // quests.
    for (const Json& list : {daily_quests(), weekly_quests()}) {
        for (const Json& q : list) {
            if (!json::get_bool(q, "claimed", false) && quest_done(q)) {
                return true;
            }
        }
    }
    return false;
}

bool LiveOps::tiers_claimable() {
    int64_t top = pass_tier();
    for (int64_t t = 1; t <= top; ++t) {
        // can_claim turns down the premium side for players without premium, so locked rewards do
        // not light the badge.
        if (can_claim(t, false) || can_claim(t, true)) {
            return true;
        }
    }
    return false;
}

bool LiveOps::pass_badge() {
    return tiers_claimable() || missions_badge();
}

bool LiveOps::events_claimable(int kind) {
    for (const EventInstance& e : active_events()) {
        // Kind 0 stands for every kind, which is what events_badge asks for.
        if (kind != 0 && event_kind(e.id) != kind) {
            continue;
        }
        if (event_claimable(e) || equests_claimable(e)) {
            return true;
        }
    }
    return false;
}

bool LiveOps::events_badge() {
    // Only the free spin counts here; held tickets do not light the badge.
    return can_checkin() || can_spin_free() || events_claimable(0);
}
