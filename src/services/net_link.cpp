// Net: the link to a Google sign-in through the service and the system's browser, and signing out.

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/net/url.h"
#include "engine/platform/os.h"
#include "services/credential_store.h"
#include "services/game_state.h"
#include "services/net.h"
#include "services/profile.h"

namespace {

// A reply without an ok field counts as a failure.
bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

} // namespace

std::string Net::google_email() const {
    return json::get_string(_account, "google", "");
}

// Asks the service for an address and hands it to the browser. The reply passed to done is this
// first answer, not the outcome of the sign-in, which google_wait polls for. A non-null owner ties
// the request to that node: if it is gone when begin runs, nothing is sent and done is not called.
void Net::google_begin(Reply done, Node* owner) {
    auto begin = [this, done, h = Handle<Node>(owner), bound = owner != nullptr] {
        if (bound && !h.get())
            return;
        call_api(
            "POST", "/v1/auth/google/begin", Json::object(), true,
            [this, done](const Json& reply) {
                if (!is_ok(reply)) {
                    if (done)
                        done(reply);
                    return;
                }
                std::string url = json::get_string(reply, "url", "");
                // The address comes from outside: only a web page of the service's kind is handed to the browser.
                if (!Url::is_secure_or_loopback(url) || !Os::is_openable_url(url)) {
                    Log::warn("Net: địa chỉ đăng nhập không hợp lệ; không mở");
                    _last_error = "bad_response";
                    if (done)
                        done({{"ok", false}, {"error", "bad_response"}});
                    return;
                }
                // A browser that did not open is only logged: done still gets the service's reply,
                // url included.
                if (!open_browser(url))
                    Log::warn("Net: không mở được trình duyệt để đăng nhập");
                if (done)
                    done(reply);
            },
            h.get());
    };
    // After a registration the request goes out whatever that reported, since the flag is ignored.
    if (has_account())
        begin();
    else
        register_account([begin](bool) { begin(); });
}

// Tests the address itself, so a replaced open_url is held to the same rule as the system's
// browser.
bool Net::open_browser(std::string_view url) {
    if (!Url::is_secure_or_loopback(url) || !Os::is_openable_url(url))
        return false;
    return _options.open_url ? _options.open_url(url) : Os::open_url(url);
}

void Net::google_poll(std::string_view session, Reply done, Node* owner) {
    call_api("GET", "/v1/auth/google/poll?s=" + Url::encode(session), nullptr, false, std::move(done), owner);
}

// Polls until a final reply comes, the owner goes away or the polls run out. A "pending" status
// and a lost connection both lead to another poll after GOOGLE_POLL_EVERY; other replies, good or
// bad, end the wait and go to done.
void Net::google_wait(std::string_view session_in, Reply done, Node* owner) {
    struct Wait {
        std::string session;
        int polls = 0;
        Handle<Node> owner;
        bool bound;
        Reply done;
    };
    // One state shared by all polls of this wait; the session is copied because the caller's view
    // may not last until the replies come.
    auto w = std::make_shared<Wait>(Wait{std::string(session_in), 0, Handle<Node>(owner), owner != nullptr, done});
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [this, w, weak = std::weak_ptr<std::function<void()>>(poll)] {
        // The function holds itself weakly, since a strong pointer inside it would be a cycle that
        // is never freed. The strong copy taken here travels through the reply and the timer and
        // keeps it alive between polls.
        std::shared_ptr<std::function<void()>> self = weak.lock();
        if (w->bound && !w->owner.get())
            return;
        w->polls++;
        google_poll(
            w->session,
            [this, w, self](const Json& reply) {
                bool again = json::get_string(reply, "status") == "pending" ||
                             (!is_ok(reply) && json::get_string(reply, "error") == "network");
                if (!again) {
                    if (w->done)
                        w->done(reply);
                    return;
                }
                Node* ticker = _ticker.get();
                // Without a tree or a ticker nothing could time the next poll, so done hears
                // "expired" instead of waiting for ever.
                if (w->polls >= GOOGLE_POLLS || !_tree || !ticker) {
                    if (w->done)
                        w->done({{"ok", false}, {"error", "expired"}});
                    return;
                }
                _tree->after(GOOGLE_POLL_EVERY, ticker, [self] { (*self)(); });
            },
            w->owner.get());
    };
    (*poll)();
}

// The modes "created" and "existing" move the device to the credentials in the reply; other modes
// keep the present ones and only record the email. After that either the reply's save replaces the
// local state, or the local state goes to sync.
void Net::apply_google(const Json& reply, bool keep_local, LinkDone done) {
    const std::string mode = json::get_string(reply, "mode", "");
    const bool takes_account = mode == "created" || mode == "existing";
    const bool has_save = reply.is_object() && reply.contains("save") && reply["save"].is_object();
    auto finish = [this, done](bool ok, bool loaded) {
        sync_changed.emit();
        if (done)
            done({ok, loaded});
    };
    // Both sides are kept before anything changes; without them the link does not go ahead at all.
    if (mode == "existing" && (!_backup_local() || (has_save && !_backup_cloud(reply["save"])))) {
        _last_error = "backup";
        finish(false, false);
        return;
    }
    if (takes_account) {
        if (!_take_credentials(reply)) {
            finish(false, false);
            return;
        }
        // The score lists belong to the account left behind: an old sent entry would make
        // submit_score skip a score the new account has never received.
        _account["pending"] = Json::object();
        _account["sent"] = Json::object();
        _store_credentials();
    }
    _account["google"] = plain_text(json::get_string(reply, "email", ""), 254);
    _write_account();
    if (mode == "existing" && !keep_local && has_save) {
        _account["saved_at"] = std::max<int64_t>(0, json::get_int(reply, "save_at", 0));
        // The marks are lowered before the save is applied, and hold_upload is raised again below
        // if applying it fails.
        _account["dirty"] = false;
        _account["hold_upload"] = false;
        _write_account();
        bool loaded = _apply(reply["save"], false);
        if (!loaded) {
            // What could not be written stays as it was on the device, and must not go over the cloud copy.
            _account["hold_upload"] = true;
            _write_account();
        }
        finish(loaded, loaded);
        return;
    }
    sync(true, false, [finish](bool ok) { finish(ok, false); });
}

void Net::sign_out(Done done) {
    if (google_email().empty()) {
        if (done)
            done(true);
        return;
    }
    // Nothing is deleted unless the device's state is safely on the account first.
    sync(true, false, [this, done](bool ok) {
        if (!ok || !_online) {
            if (done)
                done(false);
            return;
        }
        for (const std::string& name : Files::list_user())
            if (name.starts_with("save_") && name.ends_with(".json"))
                Files::remove_user(name);
        _game_state.reset_progress();
        _profile.reset();
        const std::string id = json::get_string(_account, "id");
        // An account that is still in the previous list keeps its stored credentials, because that
        // list is carried over into the emptied record.
        if (_store && !id.empty() && !_is_previous(id))
            _store->remove(id);
        Json previous = json::get_array(_account, "previous");
        _account = {{"id", ""},
                    {"secret", ""},
                    {"recovery", ""},
                    {"saved_at", 0},
                    {"pending", Json::object()},
                    {"sent", Json::object()},
                    {"sent_name", ""},
                    {"google", ""},
                    {"dirty", false},
                    {"hold_upload", false},
                    {"previous", previous}};
        _events.clear();
        _write_account();
        _reload_run();
        sync_changed.emit();
        if (done)
            done(true);
    });
}

// Keeps the first character and everything from the last one before the at sign: with that sign at
// index 7, the result is character 0, three dots, then index 6 onward. It works on code points, so
// an accented letter is not cut in half.
std::string Net::mask_email(std::string_view address) {
    std::u32string s = utf8::decode(address);
    size_t at = s.find(U'@');
    // With no at sign, or at most one character before it, the text comes back unmasked.
    if (at == std::u32string::npos || at <= 1)
        return std::string(address);
    return utf8::encode(s.substr(0, 1)) + "•••" + utf8::encode(s.substr(at - 1));
}
