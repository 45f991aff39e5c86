// Net: leaderboard scores, usage events, leaderboard reads and gift codes.

#include <algorithm>

#include "data/game_modes.h"
#include "engine/core/format.h"
#include "engine/net/url.h"
#include "loc/loc.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

std::string trimmed(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r\n\f\v");
    // Text of nothing but white space gives an empty string; past this test the second search is
    // sure to find something, so b is not below a.
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(a, b - a + 1));
}

} // namespace

// ---- scores -----------------------------------------------------------------------------------------------------

void Net::submit_score(std::string_view board_in, int64_t score, std::string_view extra, bool flush) {
    // Queues a score in the account record and, if asked, starts sending. The record is written
    // before the network is touched, so a score made offline waits in "pending" for a later pass.
    // Scores of 0 or less are dropped.
    if (score <= 0)
        return;
    const std::string board(board_in);
    _forget_sent_after_rename();
    // A board that was never sent reads as -1. This must follow the rename check, which may have
    // just emptied the list.
    if (score <= json::get_int(json::get_object(_account, "sent"), board, -1))
        return;
    Json& pending = _account["pending"];
    if (!pending.is_object())
        pending = Json::object();
    // A pending entry is [score, extra]; a missing or damaged one reads as -1 and is replaced.
    int64_t queued =
        pending.contains(board)
            ? json::to_int(pending[board].is_array() && !pending[board].empty() ? pending[board][0] : Json(-1), -1)
            : -1;
    // An equal score also replaces the entry, so the newest extra text is the one sent.
    if (score >= queued)
        pending[board] = Json::array({score, std::string(extra)});
    _write_account();
    if (flush && _enabled && _online && has_account())
        _send_scores({});
}

void Net::_forget_sent_after_rename() {
    // After a rename every board is sent again under the new name.
    const std::string name = _profile.player_name();
    if (json::get_string(_account, "sent_name") != name) {
        _account["sent"] = Json::object();
        _account["sent_name"] = name;
    }
}

void Net::_queue_standing_scores() {
    // First, so that the level board counts as never sent after a rename.
    _forget_sent_after_rename();
    int level = _profile.cmd_level();
    // The level board is ranked by experience but queued only when the level has risen above the
    // one last sent, not at every gain. The level is at least 1 and an unsent board reads 0, so
    // the first call passes; submit_score then drops it if the experience is still 0.
    if (level > json::get_int(json::get_object(_account, "sent"), "level_lv", 0))
        submit_score("level", json::get_int(_profile.data, "cmd_xp", 0), Loc::tf("Cấp %d", level), false);
    // Offered each time; submit_score drops the total when it is not above the one already sent.
    submit_score("stars", _profile.total_stars(), "", false);
    if (_profile.endless_best() > 0)
        submit_score("endless", _profile.endless_best(), "", false);
}

void Net::_send_scores(Done done) {
    if (_flushing) {
        // A pass is running over an earlier snapshot: this caller gets the next pass, which sees what came since.
        _flush_next.push_back(std::move(done));
        return;
    }
    _flushing = true;
    _flush_waiting.clear();
    _flush_waiting.push_back(std::move(done));
    _flush_pass();
}

// Sends a snapshot of the pending boards one at a time, each reply starting the next. With no
// boards left, the callers who waited for this pass hear its result, and callers gathered
// meanwhile get a pass of their own.
void Net::_flush_pass() {
    struct Pass {
        std::vector<std::pair<std::string, Json>> boards;
        size_t next = 0;
        bool ok = true;
    };
    auto pass = std::make_shared<Pass>();
    for (const auto& [board, entry] : json::get_object(_account, "pending").items())
        pass->boards.emplace_back(board, entry);

    // Each reply takes the next board; the step holds itself only weakly, the call in flight holds it.
    auto step = std::make_shared<std::function<void()>>();
    *step = [this, pass, weak = std::weak_ptr<std::function<void()>>(step)] {
        std::shared_ptr<std::function<void()>> self = weak.lock();
        if (pass->next >= pass->boards.size()) {
            // Moved out first, because starting the next pass refills _flush_waiting with other
            // callers.
            std::vector<Done> waiting = std::move(_flush_waiting);
            _flush_waiting.clear();
            if (!_flush_next.empty()) {
                _flush_waiting = std::move(_flush_next);
                _flush_next.clear();
                _flush_pass();
            } else {
                // Lowered before the callbacks run, so one that calls _send_scores starts a new
                // pass instead of queueing behind a finished one.
                _flushing = false;
            }
            for (Done& d : waiting)
                if (d)
                    d(pass->ok);
            return;
        }
        const std::string board = pass->boards[pass->next].first;
        const Json entry = pass->boards[pass->next].second;
        pass->next++;
        int64_t score = entry.is_array() && !entry.empty() ? json::to_int(entry[0], 0) : 0;
        std::string extra = entry.is_array() && entry.size() > 1 ? json::to_string(entry[1], "") : std::string();
        Json body = {{"board", board}, {"score", score}, {"extra", extra}, {"name", _profile.player_name()}};
        call_api("POST", "/v1/score", std::move(body), true, [this, pass, self, board, entry, score](const Json& r) {
            // A score refused as "bad_score" is retired like an accepted one; kept, it would be
            // sent again in every pass.
            if (is_ok(r) || json::get_string(r, "error") == "bad_score") {
                Json& pending = _account["pending"];
                // A higher score queued while this one was on its way stays for the next pass.
                if (pending.is_object() && pending.contains(board) && pending[board] == entry)
                    pending.erase(board);
                Json& sent = _account["sent"];
                if (!sent.is_object())
                    sent = Json::object();
                sent[board] = score;
                // Derived from the score that was sent, not from the current level, so a level
                // gained during the call still counts as unsent. A score of 340 records level 3.
                if (board == "level")
                    sent["level_lv"] = Profile::level_of_xp(score);
            } else {
                // One failed board makes the whole pass report false, yet the boards after it are
                // still tried unless the connection is gone.
                pass->ok = false;
                // Without a connection the other boards would only wait out their own time-outs.
                if (json::get_string(r, "error") == "network")
                    pass->next = pass->boards.size();
            }
            (*self)();
        });
    };
    (*step)();
}

// ---- events -----------------------------------------------------------------------------------------------------

void Net::track(std::string_view kind, std::string_view key, int64_t n) {
    if (!_enabled)
        return;
    _events.push_back({{"kind", std::string(kind)}, {"key", std::string(key)}, {"n", n}});
    // A full queue loses its oldest events.
    while (_events.size() > EVENT_QUEUE_MAX)
        _events.pop_front();
    if (_events.size() >= EVENT_BATCH && _online && has_account())
        _send_events({});
}

void Net::_send_events(Done done) {
    // With a batch already on its way done hears true at once, though newer events are still
    // queued.
    if (_events.empty() || _events_in_flight) {
        if (done)
            done(true);
        return;
    }
    size_t n = std::min(_events.size(), EVENTS_PER_CALL);
    auto batch = std::make_shared<std::vector<Json>>(_events.begin(), _events.begin() + static_cast<ptrdiff_t>(n));
    _events.erase(_events.begin(), _events.begin() + static_cast<ptrdiff_t>(n));
    _events_in_flight = true;
    Json body = {{"events", Json(*batch)}};
    call_api("POST", "/v1/events", std::move(body), true, [this, batch, done](const Json& reply) {
        _events_in_flight = false;
        bool ok = is_ok(reply);
        // A failed batch goes back to the front, so the order holds. The queue may then exceed its
        // limit until the next track trims it.
        if (!ok)
            _events.insert(_events.begin(), batch->begin(), batch->end());
        if (done)
            done(ok);
    });
}

// ---- leaderboards and gift codes --------------------------------------------------------------------------------

void Net::leaderboard(std::string_view board_in, Reply done, Node* owner) {
    std::string path = "/v1/leaderboard?board=" + Url::encode(board_in);
    auto read = [this, path, done, h = Handle<Node>(owner), bound = owner != nullptr] {
        // The read may start long after the request, once scores were sent, so the owner is looked
        // up again.
        if (bound && !h.get())
            return;
        call_api(
            "GET", path, nullptr, true,
            [done](const Json& reply) {
                Json out = reply;
                // Names and extras are other players' texts.
                if (out.contains("top") && out["top"].is_array()) {
                    Json top = Json::array();
                    for (const Json& row : out["top"]) {
                        // Counts the rows kept, so damaged rows skipped below do not use up the
                        // hundred.
                        if (top.size() >= 100)
                            break;
                        if (!row.is_object())
                            continue;
                        Json r = row;
                        // The other fields of the row pass through as they came.
                        r["name"] = plain_text(json::get_string(row, "name", ""), SHORT_TEXT_MAX);
                        r["extra"] = plain_text(json::get_string(row, "extra", ""), SHORT_TEXT_MAX);
                        r["score"] = json::get_int(row, "score", 0);
                        top.push_back(std::move(r));
                    }
                    out["top"] = std::move(top);
                }
                if (done)
                    done(out);
            },
            h.get());
    };
    // Waiting scores go first, so the list read can already hold them; the read follows even if
    // sending failed.
    if (has_account() && !json::get_object(_account, "pending").empty())
        _send_scores([read](bool) { read(); });
    else
        read();
}

std::string Net::daily_board() {
    return "daily:" + GameModes::today();
}

void Net::redeem(std::string_view code, Reply done, Node* owner) {
    // The code is trimmed into a string of its own here, since the caller's view may be gone by
    // the time registration ends.
    auto send = [this, code = trimmed(code), done, h = Handle<Node>(owner), bound = owner != nullptr] {
        if (bound && !h.get())
            return;
        call_api("POST", "/v1/redeem", {{"code", code}}, true, done, h.get());
    };
    if (has_account())
        send();
    else
        register_account([send](bool) { send(); });
}
