/*
 * Connects the game to its online server: it sends JSON calls, judges the replies and decides when
 * waiting data goes out. A Net is enabled only when networking is wanted and the server address is
 * acceptable; otherwise calls are answered with "disabled" and no signals are connected. A ticker
 * node drives update, which starts the session once and then runs sync at intervals while
 * something is waiting. Replies pass through _judge, which keeps the online state and last error,
 * before they reach the caller. The destructor has to undo the connections and the ticker, since
 * these point back at the object.
 */
#include "services/net.h"

#include <algorithm>
#include <charconv>

#include "engine/core/config_file.h"
#include "engine/core/files.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/core/utf8.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "engine/platform/app_events.h"
#include "engine/platform/os.h"
#include "loc/loc.h"
#include "services/credential_store.h"
#include "services/profile.h"

namespace {

Net* g_net = nullptr;

// Steps the client every frame; it keeps running while the game is paused.
class NetTicker : public Node {
public:
    NetTicker() : Node("net") { pause_mode = PauseMode::Always; }
    void update(double dt) override {
        if (net)
            net->update(dt);
    }
    // Cleared by ~Net, because the node is freed later and may still be updated once the client is
    // gone.
    Net* net = nullptr;
};

// Error codes come from outside; only a short plain word goes into the log and last_error.
std::string clean_code(std::string_view code) {
    std::string out;
    // At most 64 bytes are read, and spaces and control characters are dropped: "bad code" becomes
    // "badcode". Without the cast, bytes above 0x7f could compare as negative and be lost.
    for (char c : code.substr(0, 64))
        if (static_cast<unsigned char>(c) > 0x20 && c != 0x7f)
            out += c;
    return out;
}

} // namespace

Net::Net(Profile& profile, GameState& game_state, bool network, NetOptions options)
    : _profile(profile), _game_state(game_state), _options(std::move(options)) {
    g_net = this;
    _base_url = _options.base_url;
    // An address given in the options wins; the settings file is read only when there is none.
    if (_base_url.empty()) {
        ConfigFile settings;
        if (settings.load_user(SETTINGS_FILE))
            _base_url = settings.get_string("online", "base_url", "");
    }
    // Trailing slashes are removed because call_api joins the path on directly, and a path
    // starting with a slash would otherwise get two.
    while (!_base_url.empty() && _base_url.back() == '/')
        _base_url.pop_back();
    bool usable = !_base_url.empty() && Url::is_secure_or_loopback(_base_url) && !utf8::has_control_chars(_base_url);
    // An empty address is plain offline play and gives no warning; only an address that was given
    // and refused is reported.
    if (network && !_base_url.empty() && !usable)
        Log::warn("Net: địa chỉ máy chủ phải bắt đầu bằng https:// (http:// chỉ cho máy này); chơi ngoại tuyến");
    _enabled = network && usable;
    if (_enabled)
        _store =
            _options.credentials ? _options.credentials : std::shared_ptr<CredentialStore>(CredentialStore::desktop());
    // Configuration and account are loaded even when the client is disabled, so offline code can
    // still read them.
    _load_config();
    _load_account();
    if (!_enabled)
        return;
    // A profile file that could not be read must not go out over the cloud copy it may be the only way back to.
    if (_profile.load_failed() && saved_at() > 0 && !upload_held()) {
        _account["hold_upload"] = true;
        _write_account();
        Log::warn("Net: hồ sơ không đọc được; chưa sao lưu lên đám mây cho tới khi người chơi chọn");
    }
    _on_profile_changed = _profile.changed.connect([this] { _set_dirty(true); });
    _on_paused = AppEvents::paused().connect([this] { on_background(); });
    _on_closing = AppEvents::close_requested().connect([this] { on_background(); });
    _tree = Tree::current();
    if (_tree) {
        NetTicker* ticker = _tree->add_persistent<NetTicker>();
        ticker->net = this;
        _ticker = ticker;
    }
}

Net::~Net() {
    // These handlers captured this object, so they must be gone before it is.
    _profile.changed.disconnect(_on_profile_changed);
    AppEvents::paused().disconnect(_on_paused);
    AppEvents::close_requested().disconnect(_on_closing);
    if (Node* node = _ticker.get()) {
        static_cast<NetTicker*>(node)->net = nullptr;
        node->free_later();
    }
    // Transfers in flight are cancelled here; their callbacks, which point at this object, never run.
    _http.reset();
    // A newer Net may have taken the global pointer over already; in that case it is left alone.
    if (g_net == this)
        g_net = nullptr;
}

Net* Net::get() {
    return g_net;
}

// ---- protocol ---------------------------------------------------------------------------------------------------

HttpClient* Net::_client() {
    // Built on first use, and the tree is looked up again in case there was none at construction.
    // While there is still no tree the result is null, which call_api reports as a network
    // failure.
    if (!_http) {
        if (!_tree)
            _tree = Tree::current();
        if (!_tree)
            return nullptr;
        _http = std::make_unique<HttpClient>(*_tree);
    }
    return _http.get();
}

void Net::call_api(std::string_view method, std::string_view path, Json body, bool use_auth, Reply done, Node* owner,
                   size_t max_reply) {
    // bound tells a call without an owner, whose reply is always delivered, from one whose owner
    // has since been destroyed, whose reply is dropped.
    Reply deliver = [h = Handle<Node>(owner), bound = owner != nullptr, done = std::move(done)](const Json& reply) {
        if ((!bound || h.get()) && done)
            done(reply);
    };
    if (!_enabled) {
        // The callback runs before call_api returns, as it also does when sending cannot start.
        // Callers must be ready for an immediate answer.
        deliver({{"ok", false}, {"error", "disabled"}});
        return;
    }
    // The log names the call without its query, which may hold a sign-in session.
    std::string what = std::string(method) + " " + std::string(path.substr(0, path.find('?')));
    HttpRequest request;
    request.method = std::string(method);
    request.url = _base_url + std::string(path);
    request.timeout_ms = _options.timeout_ms;
    if (max_reply > 0)
        request.max_body = max_reply;
    request.headers.push_back("Content-Type: application/json");
    // This header carries the account secret, so request headers must stay out of the log.
    if (use_auth && has_account())
        request.headers.push_back("X-Player: " + json::get_string(_account, "id") + ":" +
                                  json::get_string(_account, "secret"));
    if (!body.is_null())
        request.body = json::dump_compact(body);
    dev_proxy(request);
    HttpClient* http = _client();
    // what is an owned string because the method and path views may no longer exist when the reply
    // arrives.
    auto judge = [this, what, deliver](const HttpResponse& r) {
        deliver(_judge(what, r.status, r.ok, r.body, r.error));
    };
    if (!http || !http->send(std::move(request), nullptr, judge))
        deliver(_fail(what, "network", "không bắt đầu được"));
}

// A broken transfer gives "network", and a body that is not a JSON object gives "bad_response";
// both mark the client offline. Any JSON object means online, even a refusal: status 500 with ok
// false and error "expired" leaves the client online with "expired" as the last error.
Json Net::_judge(const std::string& what, int status, bool transferred, const std::string& body,
                 const std::string& error) {
    if (!transferred)
        return _fail(what, "network", error);
    std::optional<Json> reply = json::parse(body);
    if (!reply || !reply->is_object())
        return _fail(what, "bad_response", fmt("HTTP %d, %d byte", status, static_cast<int64_t>(body.size())));
    // The status is not looked at: an error status with a JSON object is judged by its `ok` alone.
    _online = true;
    if (json::get_bool(*reply, "ok", false) != true) {
        const Json& code = (*reply)["error"];
        // Only the stored copy is cleaned; the reply handed back keeps the code as it came. A
        // missing or non-text code is stored as "error".
        _last_error = code.is_string() ? clean_code(code.get<std::string>()) : std::string("error");
    }
    return std::move(*reply);
}

// The result has the same shape as a server refusal, so callers handle one form for both.
Json Net::_fail(const std::string& what, std::string_view code, std::string_view detail) {
    _online = false;
    _last_error = std::string(code);
    Log::warn(fmt("Net: %s thất bại (%s): %s", what, code, detail));
    return {{"ok", false}, {"error", std::string(code)}};
}

std::string Net::_env(const std::string& name) const {
    // An environment function in the options replaces the system's completely. An unset variable
    // reads as empty.
    std::optional<std::string> v = _options.env ? _options.env(name) : Os::env(name);
    return v ? *v : std::string();
}

void Net::dev_proxy(HttpRequest& request) {
    std::string proxy = _env("HTTPS_PROXY");
    std::string ca = _env("KORVELIN_CA");
    // Both variables must be set; with only one of them the request goes out unchanged.
    if (proxy.empty() || ca.empty())
        return;
    if (!_proxy_warned) {
        _proxy_warned = true;
        // The value itself is not logged: it may carry a password.
        Log::warn("Net: đang dùng proxy và chứng chỉ phát triển (HTTPS_PROXY, KORVELIN_CA)");
    }
    std::string_view rest = proxy;
    if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    size_t colon = rest.find(':');
    // Exactly one colon is accepted, so "proxy:8080" works, while a value with a user and
    // password, or an IPv6 address, has more and sets no proxy.
    if (colon != std::string_view::npos && rest.find(':', colon + 1) == std::string_view::npos) {
        std::string_view host = rest.substr(0, colon), port_text = rest.substr(colon + 1);
        int port = 0;
        auto [end, err] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
        // The number must fill the whole rest, so "8080/" is refused, as are port 0 and ports
        // above 65535.
        if (!host.empty() && err == std::errc() && end == port_text.data() + port_text.size() && port > 0 &&
            port < 65536 && !utf8::has_control_chars(host)) {
            request.proxy_host = std::string(host);
            request.proxy_port = port;
        }
    }
    // Checked separately from the proxy value: the certificate file is still used when the proxy
    // text was refused, provided it reads as PEM.
    std::optional<std::string> pem = Files::read_file(ca);
    if (pem && pem->find("-----BEGIN CERTIFICATE-----") != std::string::npos)
        request.ca_file = ca;
}

// Takes codes made by this client as well as those from the server, and an unknown one gets the
// general message. sign_in changes only "expired", which can mean a sign-in session or a gift
// code.
std::string Net::error_text(std::string_view code, bool sign_in) {
    if (code == "network" || code == "disabled")
        return Loc::t("Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại.");
    if (code == "not_found" || code == "bad_code")
        return Loc::t("Mã khôi phục không đúng.");
    if (code == "invalid_code")
        return Loc::t("Mã quà không tồn tại.");
    if (code == "expired")
        return sign_in ? Loc::t("Phiên đăng nhập đã hết hạn, thử lại.") : Loc::t("Mã quà đã hết hạn.");
    if (code == "used_up")
        return Loc::t("Mã quà đã hết lượt dùng.");
    if (code == "already_redeemed")
        return Loc::t("Bạn đã nhập mã này rồi.");
    if (code == "google_not_configured")
        return Loc::t("Đăng nhập Google chưa được bật trên máy chủ.");
    if (code == "cancelled")
        return Loc::t("Đã huỷ đăng nhập.");
    return Loc::t("Có lỗi xảy ra, thử lại sau.");
}

std::string Net::plain_text(std::string_view text, size_t max_chars, bool keep_newlines) {
    return utf8::plain(text, max_chars, keep_newlines);
}

// ---- frame and application notices ------------------------------------------------------------------------------

void Net::update(double dt) {
    if (!_enabled)
        return;
    if (!_started && _options.auto_start)
        start();
    _since += dt;
    if (_since < _wait)
        return;
    // Reset to zero rather than reduced by the wait, so one very long frame leads to a single
    // check, not several in a row.
    _since = 0;
    // Events alone start a pass only once a full batch has gathered; a smaller number waits for
    // another reason to sync or for on_background.
    bool waiting = dirty() || !json::get_object(_account, "pending").empty() || _events.size() >= EVENT_BATCH;
    // Unlike a first check that waits for some other call to come back online, a failed pass is retried here,
    // each time after a longer wait.
    if (waiting && !_busy)
        sync();
}

void Net::start() {
    if (_started)
        return;
    // Set before the calls go out, so the next update does not start a second chain while the
    // first is waiting for replies.
    _started = true;
    if (!_enabled)
        return;
    // The steps run in order: refresh, then registration if there is no account, then the opening
    // event and a sync. Both results are ignored, so a failed refresh or registration does not
    // stop the later steps.
    refresh([this](bool) {
        auto rest = [this] {
            track("app_open", fmt("v%d", APP_CODE));
            sync(false, true);
        };
        if (has_account())
            rest();
        else
            register_account([rest](bool) { rest(); });
    });
}

void Net::on_background() {
    // A single queued event is enough here, unlike in update, since the application may not come
    // back to fill the batch.
    if (_enabled && (dirty() || !_events.empty()))
        sync(false, true);
}
