#pragma once
// What the game hands to and asks of the online service before the online client exists: usage events,
// leaderboard scores, the daily board and the remote boost. Each function stands in for the client's function of
// the same name; the default implementation keeps the calls in order, for the client to take over and for tests
// to read back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"

namespace net_seam {

// One call as it was made: kind "track" (name = event kind, key, n) or "score" (name = board, n = score, key =
// extra text).
struct Call {
    std::string kind;
    std::string name;
    std::string key;
    int64_t n = 0;
};

// Queues one usage event.
void track(std::string_view kind, std::string_view key, int64_t n = 1);
// Submits a score to a leaderboard.
void submit_score(std::string_view board, int64_t score, std::string_view extra = "", bool flush = true);
// Today's daily-challenge board: "daily:" followed by today's date of eight digits.
std::string daily_board();

// The remote configuration's time-limited boost for "medals" or "charms": 1 once the section's `until` (UTC
// seconds, default 0) is not after the server-corrected now, otherwise its whole value for the kind (default 1)
// clamped to 1..5.
int64_t boost(std::string_view kind);
// Stands in for the fetched remote configuration's boost section ({until, medals, charms}); an empty record, the
// default, means no boost.
void set_boost_section(const Json& section);

// The calls kept so far, oldest first; the list starts empty again.
std::vector<Call> take_calls();

} // namespace net_seam
