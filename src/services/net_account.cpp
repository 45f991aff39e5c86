// Net: the account file, the credentials kept apart from it, registration and recovery, and the remote
// configuration.

#include <algorithm>

#include "data/server_clock.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/saved_file.h"
#include "engine/core/utf8.h"
#include "engine/net/url.h"
#include "services/credential_store.h"
#include "services/net.h"

namespace {

bool is_ok(const Json& reply) {
    return json::get_bool(reply, "ok", false);
}

std::string code_of(const Json& reply) {
    std::string code = json::get_string(reply, "error", "error");
    return code.empty() ? std::string("error") : code;
}

// Credentials go into a header line: printable ASCII only, and not absurdly long.
bool is_credential(const std::string& s) {
    return !s.empty() && s.size() <= 512 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// An account id also files the credentials in the store, and the player header splits at its first ":".
bool is_account_id(const std::string& s) {
    return is_credential(s) && s.size() <= 128 && s.find(':') == std::string::npos;
}

// The JSON object a file of the client holds, read under the rule of every saved file (a regular file within its
// cap; one that cannot be used is kept as <name>.bad); the empty object otherwise. held tells whether the file is
// still there unusable, with no copy kept: nothing may be written over it then.
Json read_object(std::string_view name, size_t cap, bool& held) {
    Json out = Json::object();
    auto use = [&out](std::string_view text) {
        std::optional<Json> parsed = json::parse(text);
        if (!parsed || !parsed->is_object())
            return false;
        out = std::move(*parsed);
        return true;
    };
    held = SavedFile::load(name, cap, "Net", use) == SavedFile::Load::NotKept;
    return out;
}

} // namespace

// ---- account file -----------------------------------------------------------------------------------------------

void Net::_load_config() {
    _config = read_object(CONFIG_FILE, CONFIG_MAX_BYTES, _config_held);
}

void Net::_load_account() {
    Json file = read_object(ACCOUNT_FILE, ACCOUNT_MAX_BYTES, _account_held);
    Json a = Json::object();
    a["id"] = json::get_string(file, "id", "");
    a["secret"] = "";
    a["recovery"] = "";
    a["saved_at"] = std::max<int64_t>(0, json::get_int(file, "saved_at", 0));
    a["pending"] = json::get_object(file, "pending");
    a["sent"] = json::get_object(file, "sent");
    a["sent_name"] = json::get_string(file, "sent_name", "");
    a["google"] = json::get_string(file, "google", "");
    a["dirty"] = json::get_bool(file, "dirty", false);
    a["hold_upload"] = json::get_bool(file, "hold_upload", false);
    a["previous"] = json::get_array(file, "previous");
    _account = std::move(a);
    const std::string id = json::get_string(_account, "id");

    std::string plain_secret = json::get_string(file, "secret", "");
    std::string plain_recovery = json::get_string(file, "recovery", "");
    // What goes into a header line is checked wherever it was read from.
    if (!is_account_id(id) || !is_credential(plain_secret))
        plain_secret.clear();
    if (!is_credential(plain_recovery))
        plain_recovery.clear();
    if (!plain_secret.empty() || !plain_recovery.empty()) {
        // An older file with the credentials in the clear: they move into the store, and leave the file only
        // once the store has them.
        _account["secret"] = plain_secret;
        _account["recovery"] = plain_recovery;
        if (_enabled && !id.empty()) {
            if (_store_credentials())
                _write_account();
            else
                Log::warn("Net: chưa chuyển được thông tin tài khoản vào nơi cất giữ; cloud.json giữ nguyên");
        }
        return;
    }
    // Without a network the credentials are not needed, and the store is not asked.
    if (_enabled && !id.empty()) {
        if (std::optional<Credentials> c = _store->load(id)) {
            _account["secret"] = c->secret;
            _account["recovery"] = c->recovery;
        }
    }
    if (!is_account_id(id) || !is_credential(json::get_string(_account, "secret")))
        _account["secret"] = "";
}

void Net::_write_account() {
    if (_account_held) {
        Log::error_once(fmt("Net: %s hỏng chưa giữ lại được; không ghi đè", ACCOUNT_FILE));
        return;
    }
    Json out = _account;
    out.erase("secret");
    out.erase("recovery");
    std::string err = Files::write_user(ACCOUNT_FILE, json::dump_compact(out));
    if (!err.empty())
        Log::warn(fmt("Net: không ghi được %s: %s", ACCOUNT_FILE, err));
}

bool Net::_store_credentials() {
    const std::string id = json::get_string(_account, "id");
    if (!_store || id.empty())
        return false;
    bool ok = _store->save(id, {json::get_string(_account, "secret"), json::get_string(_account, "recovery")});
    if (!ok)
        Log::error("Net: không cất được thông tin tài khoản");
    return ok;
}

void Net::_forget_credentials(const std::string& id) {
    if (_store && !id.empty() && !_is_previous(id))
        _store->remove(id);
}

bool Net::_is_previous(const std::string& id) const {
    for (const Json& p : json::get_array(_account, "previous"))
        if (json::get_string(p, "id") == id)
            return true;
    return false;
}

void Net::_drop_credentials() {
    const std::string id = json::get_string(_account, "id");
    Log::warn("Net: máy chủ từ chối tài khoản hai lần; tài khoản cũ được giữ riêng, sẽ đăng ký tài khoản mới");
    // The old account stays filed in the store under its id, with its recovery code, in case the refusal was
    // the server's mistake.
    Json& previous = _account["previous"];
    if (!id.empty() && !_is_previous(id))
        previous.push_back({{"id", id}, {"saved_at", saved_at()}, {"dropped_at", ServerClock::utc_now()}});
    while (previous.size() > PREVIOUS_MAX) {
        std::string oldest = json::get_string(previous[0], "id");
        previous.erase(0);
        if (_store && !oldest.empty())
            _store->remove(oldest);
    }
    _account["id"] = "";
    _account["secret"] = "";
    _account["saved_at"] = 0;
    _write_account();
}

bool Net::_take_credentials(const Json& reply) {
    std::string id = json::get_string(reply, "id", "");
    std::string secret = json::get_string(reply, "secret", "");
    if (!is_account_id(id) || !is_credential(secret)) {
        _last_error = "bad_response";
        Log::warn("Net: máy chủ trả tài khoản không hợp lệ");
        return false;
    }
    const std::string old = json::get_string(_account, "id");
    if (old != id)
        _forget_credentials(old);
    _account["id"] = id;
    _account["secret"] = secret;
    std::string recovery = json::get_string(reply, "recovery", "");
    if (reply.contains("recovery"))
        _account["recovery"] = is_credential(recovery) ? recovery : std::string();
    return true;
}

void Net::_set_dirty(bool on) {
    if (json::get_bool(_account, "dirty") == on)
        return;
    _account["dirty"] = on;
    // Kept on disk only when it turns on, so the changes of a session that ends before its upload go out at the
    // next start; it is cleared on disk with the next write of the account.
    if (on && _enabled)
        _write_account();
}

bool Net::dirty() const {
    return json::get_bool(_account, "dirty", false);
}

bool Net::upload_held() const {
    return json::get_bool(_account, "hold_upload", false);
}

void Net::allow_upload() {
    if (!upload_held())
        return;
    _account["hold_upload"] = false;
    _set_dirty(true);
    _write_account();
}

void Net::restore_cloud(Code done) {
    recover(recovery_code(), std::move(done));
}

bool Net::has_account() const {
    return !json::get_string(_account, "id").empty() && !json::get_string(_account, "secret").empty();
}

std::string Net::recovery_code() const {
    return json::get_string(_account, "recovery", "");
}

int64_t Net::saved_at() const {
    return json::get_int(_account, "saved_at", 0);
}

// ---- registration and recovery ----------------------------------------------------------------------------------

void Net::register_account(Done done) {
    call_api("POST", "/v1/register", nullptr, false, [this, done](const Json& reply) {
        if (!is_ok(reply) || !_take_credentials(reply)) {
            if (done)
                done(false);
            return;
        }
        // A fresh account: queued scores stay, what was sent and the Google link belong to the old one.
        if (!reply.contains("recovery"))
            _account["recovery"] = "";
        _account["saved_at"] = 0;
        _account["sent"] = Json::object();
        _account["sent_name"] = "";
        _account["google"] = "";
        // Nothing of the device is on this account yet; the cloud copy an upload was held for is another's.
        _account["hold_upload"] = false;
        _account["dirty"] = true;
        _store_credentials();
        _write_account();
        sync_changed.emit();
        if (done)
            done(true);
    });
}

void Net::recover(std::string_view code, Code done) {
    Json body = {{"recovery", std::string(code)}};
    call_api("POST", "/v1/recover", std::move(body), false, [this, done](const Json& reply) {
        if (!is_ok(reply)) {
            if (done)
                done(code_of(reply));
            return;
        }
        if (!_take_credentials(reply)) {
            if (done)
                done("bad_response");
            return;
        }
        _account["saved_at"] = std::max<int64_t>(0, json::get_int(reply, "save_at", 0));
        _account["pending"] = Json::object();
        _account["sent"] = Json::object();
        _account["sent_name"] = "";
        _account["google"] = "";
        _account["hold_upload"] = false;
        _account["dirty"] = false;
        _store_credentials();
        _write_account();
        const Json& save = json::get_object(reply, "save");
        if (reply.contains("save") && reply["save"].is_object() && !_apply(save, true)) {
            // The device keeps its own files; they must not go over the cloud copy just found.
            _account["hold_upload"] = true;
            _write_account();
        }
        sync_changed.emit();
        if (done)
            done("");
    });
}

// ---- remote configuration ---------------------------------------------------------------------------------------

void Net::refresh(Done done) {
    // The configuration is cached whole: a larger reply is refused before it is taken in.
    call_api(
        "GET", "/v1/config", nullptr, false,
        [this, done](const Json& reply) {
            bool ok = is_ok(reply);
            if (ok) {
                if (ServerClock* clock = ServerClock::get()) {
                    clock->set_server_time(json::get_int(reply, "now", 0));
                }
                if (reply.contains("config") && reply["config"].is_object())
                    use_config(reply["config"]);
            }
            _refresh_done = true;
            if (done)
                done(ok);
        },
        nullptr, CONFIG_MAX_BYTES + (64u << 10));
}

void Net::use_config(const Json& config) {
    std::string text = config.is_object() ? json::dump_compact(config) : std::string("{}");
    if (text.size() > CONFIG_MAX_BYTES) {
        Log::warn(fmt("Net: cấu hình từ máy chủ lớn hơn %d byte; không dùng", static_cast<int64_t>(CONFIG_MAX_BYTES)));
        return;
    }
    _config = config.is_object() ? config : Json::object();
    _config_fetched = true;
    // A cache that cannot be written only costs the offline copy; a damaged one not kept aside stays as it is.
    if (!_config_held)
        Files::write_user(CONFIG_FILE, text);
    config_changed.emit();
}

const Json& Net::cfg(std::string_view section) const {
    return json::get_object(_config, section);
}

int64_t Net::shop_price(std::string_view key) const {
    // A negative price would pay the player for buying; it counts as no remote price.
    return std::max<int64_t>(0, json::get_int(json::get_object(cfg("shop"), "prices"), key, 0));
}

bool Net::shop_disabled(std::string_view key) const {
    for (const Json& v : json::get_array(cfg("shop"), "disabled"))
        if (v.is_string() && v.get<std::string>() == key)
            return true;
    return false;
}

int64_t Net::boost(std::string_view kind) const {
    const Json& section = cfg("boost");
    if (json::get_int(section, "until", 0) <= ServerClock::utc_now())
        return 1;
    return std::clamp<int64_t>(json::get_int(section, kind, 1), 1, 5);
}

Json Net::update_info() const {
    const Json& v = cfg("version");
    if (json::get_int(v, "code", 0) <= APP_CODE)
        return Json::object();
    Json out = v;
    out["name"] = plain_text(json::get_string(v, "name", ""), SHORT_TEXT_MAX);
    out["notes"] = plain_text(json::get_string(v, "notes", ""), LONG_TEXT_MAX, true);
    std::string url = json::get_string(v, "url", "");
    // The package is installed on the player's device: it comes only from a checked address.
    if (url.empty() || !Url::is_secure_or_loopback(url) || utf8::has_control_chars(url))
        url = _base_url + "/download";
    out["url"] = url;
    return out;
}

Json Net::announcement() const {
    const Json& a = cfg("announcement");
    std::string id = json::get_string(a, "id", "");
    std::string title = plain_text(json::get_string(a, "title", ""), SHORT_TEXT_MAX);
    if (id.empty() || title.empty())
        return Json::object();
    Json out = a;
    out["id"] = plain_text(id, SHORT_TEXT_MAX);
    out["title"] = title;
    out["text"] = plain_text(json::get_string(a, "text", ""), LONG_TEXT_MAX, true);
    return out;
}
