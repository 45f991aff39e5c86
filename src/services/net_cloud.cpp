// Net: the save bundle, applying one, and the synchronisation pass (upload, standing scores, events).

#include <algorithm>
#include <cmath>

#include "data/server_clock.h"
#include "engine/core/calendar.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

// Run saves are "save_" + a checked id + ".json", the only names a bundle may write.
bool is_run_save_name(std::string_view name) {
    if (!name.starts_with("save_") || !name.ends_with(".json"))
        return false;
    return Files::is_valid_id(name.substr(5, name.size() - 10));
}

bool fits(const Json& v) {
    return json::dump_compact(v).size() <= Net::BUNDLE_ENTRY_MAX;
}

} // namespace

// ---- bundle -----------------------------------------------------------------------------------------------------

Json Net::bundle() const {
    Json runs = Json::object();
    for (const std::string& name : Files::list_user()) {
        if (!is_run_save_name(name))
            continue;
        // A special or oversized file in a slot is left for the run state to set aside.
        std::string text;
        std::optional<Json> parsed = Files::read_user(name, GameState::MAX_SAVE_BYTES, text) == Files::Read::Ok
                                         ? json::parse(text)
                                         : std::nullopt;
        if (parsed && parsed->is_object())
            runs[name] = std::move(*parsed);
    }
    return {{"v", BUNDLE_FORMAT},
            {"app", APP_CODE},
            {"profile", _profile.data},
            {"progress", _game_state.load_progress()},
            {"runs", std::move(runs)}};
}

bool Net::apply_bundle(const Json& bundle) {
    return _apply(bundle, true);
}

bool Net::_apply(const Json& bundle, bool backup) {
    const Json& profile = json::get_object(bundle, "profile");
    if (!bundle.is_object() || !bundle.contains("profile") || !bundle["profile"].is_object()) {
        Log::warn("Net: bản đám mây không có hồ sơ; không chép gì");
        return false;
    }
    if (!fits(profile)) {
        Log::warn("Net: hồ sơ trong bản đám mây quá lớn; không chép gì");
        return false;
    }
    // Before anything local is replaced, it is kept: without that copy the apply does not go ahead.
    if (backup && !_backup_local()) {
        _last_error = "backup";
        return false;
    }
    std::string err = Files::write_user(Profile::FILE_NAME, json::dump(profile));
    if (!err.empty()) {
        Log::error(fmt("Net: không ghi được %s: %s", Profile::FILE_NAME, err));
        _last_error = "partial";
        return false;
    }
    bool whole = true;
    auto write = [&whole](const std::string& name, const Json& v) {
        std::string e = Files::write_user(name, json::dump(v));
        if (!e.empty()) {
            Log::error(fmt("Net: không ghi được %s: %s", name, e));
            whole = false;
        }
    };
    if (bundle.contains("progress") && bundle["progress"].is_object() && fits(bundle["progress"]))
        write(_game_state.progress_file(), bundle["progress"]);
    size_t runs = 0;
    for (const auto& [name, run] : json::get_object(bundle, "runs").items()) {
        // Anything else is skipped: local run saves the bundle lacks stay as they are.
        if (!is_run_save_name(name) || !run.is_object() || !fits(run))
            continue;
        if (++runs > BUNDLE_RUNS_MAX) {
            Log::warn("Net: bản đám mây có quá nhiều lượt chơi; bỏ phần thừa");
            break;
        }
        write(name, run);
    }
    _profile.load_profile();
    _reload_run();
    if (!whole) {
        _last_error = "partial";
        Log::error("Net: bản đám mây chỉ chép được một phần");
    }
    return whole;
}

bool Net::_backup_local() {
    Json b = bundle();
    b["backup_at"] = ServerClock::utc_now();
    if (!_write_backup(BACKUP_LOCAL, b)) {
        Log::error("Net: không sao lưu được dữ liệu trên máy; không chép bản đám mây");
        return false;
    }
    return true;
}

bool Net::_backup_cloud(const Json& bundle) {
    Json b = bundle;
    b["backup_at"] = ServerClock::utc_now();
    if (!_write_backup(BACKUP_CLOUD, b)) {
        Log::error("Net: không sao lưu được bản đám mây");
        return false;
    }
    return true;
}

bool Net::_write_backup(std::string_view name, const Json& record) {
    std::string target(name);
    if (Files::user_exists(target)) {
        // The first copy is the one most worth keeping: a later one goes beside it, named by its UTC time.
        const int64_t now = ServerClock::utc_now();
        const cal::Date date = cal::civil_from_days(cal::floor_div(now, 86400));
        const int64_t secs = cal::floor_mod(now, 86400);
        const std::string stem(name.substr(0, name.size() - 5));
        const std::string stamp = fmt("%04d%02d%02d-%02d%02d%02d", date.year, date.month, date.day, secs / 3600,
                                      secs / 60 % 60, secs % 60);
        target = stem + "_" + stamp + ".json";
        for (int n = 2; Files::user_exists(target) && n < 100; n++)
            target = fmt("%s_%s_%d.json", stem, stamp, n);
    }
    std::string err = Files::write_user(target, json::dump(record));
    if (!err.empty())
        Log::error(fmt("Net: không ghi được %s: %s", target, err));
    return err.empty();
}

void Net::_reload_run() {
    // The run in memory would otherwise be saved over the files just replaced.
    GameState& gs = _game_state;
    gs.set_campaign(json::get_string(gs.load_progress(), "last", "blood_moon"));
    gs.new_game();
    if (gs.has_save())
        gs.load_game();
}

// ---- synchronisation --------------------------------------------------------------------------------------------

void Net::sync(bool force_upload, bool send_events, Done done) {
    if (!_enabled || _busy) {
        if (done)
            done(false);
        return;
    }
    // Busy from the start, so that a registration in flight is not started twice.
    _busy = true;
    if (has_account()) {
        _sync_run(force_upload, send_events, std::move(done));
        return;
    }
    register_account([this, force_upload, send_events, done](bool ok) {
        if (!ok) {
            _busy = false;
            _sync_result(false);
            if (done)
                done(false);
            return;
        }
        _sync_run(force_upload, send_events, done);
    });
}

void Net::_sync_run(bool force_upload, bool send_events, Done done) {
    auto ok = std::make_shared<bool>(true);
    auto finish = [this, ok, done] {
        _write_account();
        _busy = false;
        _sync_result(*ok);
        sync_changed.emit();
        if (done)
            done(*ok);
    };
    auto scores_and_events = [this, ok, send_events, finish] {
        _queue_standing_scores();
        if (!_online) {
            finish();
            return;
        }
        _send_scores([this, ok, send_events, finish](bool sent) {
            *ok = *ok && sent;
            if (!send_events && _events.size() < EVENT_BATCH) {
                finish();
                return;
            }
            _send_events([ok, finish](bool events_sent) {
                *ok = *ok && events_sent;
                finish();
            });
        });
    };
    if (!(dirty() || force_upload || saved_at() == 0)) {
        if (_online) {
            scores_and_events();
            return;
        }
        // Nothing to upload and offline since some call failed: the configuration fetch finds out whether the
        // service is back, so that queued scores and events are not held until another call happens to succeed.
        refresh([ok, scores_and_events](bool back) {
            *ok = back;
            scores_and_events();
        });
        return;
    }
    if (upload_held()) {
        *ok = false;
        _last_error = "held";
        scores_and_events();
        return;
    }
    _upload([ok, scores_and_events](bool uploaded) {
        *ok = uploaded;
        scores_and_events();
    });
}

void Net::_upload(Done done) {
    _set_dirty(false);
    Json body = {{"save", bundle()}, {"name", _profile.player_name()}};
    auto second = [this, body, done] {
        call_api("PUT", "/v1/save", body, true, [this, done](const Json& reply) {
            if (is_ok(reply)) {
                _after_upload(reply);
                done(true);
                return;
            }
            _set_dirty(true);
            if (json::get_string(reply, "error") == "unauthorized")
                _drop_credentials();
            done(false);
        });
    };
    call_api("PUT", "/v1/save", body, true, [this, done, second](const Json& reply) {
        if (is_ok(reply)) {
            _after_upload(reply);
            done(true);
            return;
        }
        // One refusal may be the server's passing fault; the account is given up only when a second call agrees.
        if (json::get_string(reply, "error") == "unauthorized") {
            second();
            return;
        }
        _set_dirty(true);
        done(false);
    });
}

void Net::_after_upload(const Json& reply) {
    int64_t at = json::get_int(reply, "save_at", 0);
    _account["saved_at"] = at > 0 ? at : ServerClock::utc_now();
    // A new recovery code replaces the old one, which the service no longer takes.
    std::string recovery = json::get_string(reply, "recovery", "");
    if (!recovery.empty() && recovery != recovery_code() && recovery.size() <= 512 &&
        !utf8::has_control_chars(recovery)) {
        _account["recovery"] = recovery;
        _store_credentials();
    }
}

void Net::_sync_result(bool ok) {
    if (ok) {
        _failures = 0;
        _wait = UPLOAD_EVERY;
    } else {
        _failures = std::min(_failures + 1, 16);
        _wait = std::min(RETRY_MAX, UPLOAD_EVERY * std::pow(2.0, _failures));
    }
}
