/*
 * Keeps the calls meant for the online client in a bounded list until take_calls empties it, and
 * works out the boost from the section set last.
 */
#include "services/net_seam.h"

#include <algorithm>

#include "data/game_modes.h"
#include "data/server_clock.h"

namespace {

// Bounded, so a program that runs long without the client keeps a small queue.
constexpr size_t MAX_KEPT = 256;
std::vector<net_seam::Call> g_calls;
Json g_boost = Json::object();

void keep(net_seam::Call call) {
    // At the limit the oldest call is dropped, so the newest 256 remain.
    if (g_calls.size() >= MAX_KEPT) {
        g_calls.erase(g_calls.begin());
    }
    g_calls.push_back(std::move(call));
}

} // namespace

void net_seam::track(std::string_view kind, std::string_view key, int64_t n) {
    keep({"track", std::string(kind), std::string(key), n});
}

void net_seam::submit_score(std::string_view board, int64_t score, std::string_view extra, bool) {
    keep({"score", std::string(board), std::string(extra), score});
}

std::string net_seam::daily_board() {
    return "daily:" + GameModes::today();
}

int64_t net_seam::boost(std::string_view kind) {
    if (json::get_int(g_boost, "until", 0) <= ServerClock::utc_now()) {
        return 1;
    }
    // A value of 9 gives 5 and a value of 0 gives 1.
    return std::clamp<int64_t>(json::get_int(g_boost, kind, 1), 1, 5);
}

void net_seam::set_boost_section(const Json& section) {
    // Anything but an object leaves no until, which boost reads as ended.
    g_boost = section.is_object() ? section : Json::object();
}

std::vector<net_seam::Call> net_seam::take_calls() {
    std::vector<net_seam::Call> out;
    out.swap(g_calls);
    return out;
}
