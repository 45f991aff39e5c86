#pragma once
// The client of the game's online service, the only one: remote configuration, the anonymous account, the cloud
// copy of the profile, progress and run saves, leaderboard scores, usage events, gift codes and the Google link.
// Every call is JSON over HTTPS through the engine's HTTP client and ends in a reply record ({ok, error, ...});
// a failure is an error code that error_text turns into a sentence, and callers keep working offline. With no
// service address set (the default) the client is disabled: every call answers "disabled" and nothing is sent.
// Callbacks run on the main thread at the start of a frame; one given an owner node is dropped once it is freed.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/connection.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"
#include "engine/core/signal.h"
#include "services/net_options.h"

class CredentialStore;
class GameState;
class HttpClient;
class Node;
class Profile;
class Tree;
struct HttpRequest;

class Net {
public:
    // The app's version code, sent in save bundles and compared with the announced version.
    static constexpr int APP_CODE = KV_VERSION_CODE;
    static constexpr int BUNDLE_FORMAT = 1;
    // Seconds between periodic synchronisations; after failures the wait doubles up to RETRY_MAX.
    static constexpr double UPLOAD_EVERY = 90;
    static constexpr double RETRY_MAX = 900;
    // Queued events that are sent without waiting for the next synchronisation; at most EVENTS_PER_CALL a call.
    static constexpr size_t EVENT_BATCH = 25;
    static constexpr size_t EVENTS_PER_CALL = 30;
    // Beyond this the oldest queued events are dropped (they are never written to disk).
    static constexpr size_t EVENT_QUEUE_MAX = 1000;
    static constexpr double GOOGLE_POLL_EVERY = 2;
    static constexpr int GOOGLE_POLLS = 300;
    // What a save bundle from the service may hold: run saves, and bytes of JSON text per entry.
    static constexpr size_t BUNDLE_RUNS_MAX = 64;
    static constexpr size_t BUNDLE_ENTRY_MAX = 4u << 20;
    // Code points of a server text once shown: names and titles, longer texts.
    static constexpr size_t SHORT_TEXT_MAX = 64;
    static constexpr size_t LONG_TEXT_MAX = 600;
    // Account backups kept aside after the service refused them.
    static constexpr size_t PREVIOUS_MAX = 5;

    static constexpr std::string_view ACCOUNT_FILE = "cloud.json";
    static constexpr std::string_view CONFIG_FILE = "remote_config.json";
    // Larger files (and configuration replies) are refused: the account file holds an id, queued scores and a
    // few backups; the configuration some sections of prices, events and texts.
    static constexpr size_t ACCOUNT_MAX_BYTES = 256u << 10;
    static constexpr size_t CONFIG_MAX_BYTES = 1u << 20;
    static constexpr std::string_view BACKUP_LOCAL = "backup_local_before_login.json";
    static constexpr std::string_view BACKUP_CLOUD = "backup_cloud_before_login.json";
    static constexpr std::string_view SETTINGS_FILE = "settings.cfg";

    using Reply = std::function<void(const Json&)>;
    using Done = std::function<void(bool)>;
    using Code = std::function<void(const std::string&)>;
    // What a Google link came to: ok once the account is taken and one side reached the other (the device's
    // state uploaded, or the cloud copy loaded whole); loaded when the cloud copy replaced the device's.
    struct Linked {
        bool ok = false;
        bool loaded = false;
    };
    using LinkDone = std::function<void(Linked)>;

    // Loads cloud.json and remote_config.json. network false, or no usable address, leaves the client disabled.
    Net(Profile& profile, GameState& game_state, bool network, NetOptions options = {});
    ~Net();
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // The instance owned by the running Services, or null.
    static Net* get();

    // ---- protocol ----
    bool enabled() const { return _enabled; }
    // True after any reply that parsed, false after any failure of the client's own.
    bool online() const { return _online; }
    // The code of the last failure, or of the last reply whose `ok` was not true.
    const std::string& last_error() const { return _last_error; }
    const std::string& base_url() const { return _base_url; }
    // One call: method and path under the base URL, a JSON body (null: none), the player header when use_auth is
    // set and an account exists. The reply record is any JSON object the service answered, whatever the HTTP
    // status; {ok: false, error: "network" | "bad_response" | "disabled"} for a failure of the client's own.
    // max_reply caps the reply's bytes (0: the HTTP client's default); a longer one fails as "network".
    void call_api(std::string_view method, std::string_view path, Json body, bool use_auth, Reply done,
                  Node* owner = nullptr, size_t max_reply = 0);
    // The development proxy and certificate authority of HTTPS_PROXY and KORVELIN_CA, both needed, for any
    // request (the update download uses it too).
    void dev_proxy(HttpRequest& request);
    // The sentence shown for an error code; sign_in for failures of the Google sign-in.
    static std::string error_text(std::string_view code, bool sign_in = false);
    // A text from the service made fit to show and send (utf8::plain).
    static std::string plain_text(std::string_view text, size_t max_chars, bool keep_newlines = false);

    // ---- frame and application notices ----
    // Every frame, paused or not: the deferred start-up, then the periodic synchronisation.
    void update(double dt);
    // The start-up calls: configuration, registration when there is no account, the app-open event, a sync.
    void start();
    // The application went to the background or is closing: sync what is waiting, without waiting for it.
    void on_background();

    // ---- account and remote configuration ----
    Signal<> config_changed;
    Signal<> sync_changed;
    const Json& config() const { return _config; }
    // In memory, credentials included; cloud.json holds it without them.
    const Json& account() const { return _account; }
    bool refresh_done() const { return _refresh_done; }
    // The configuration in force came from the service in this run (not only the copy kept from an earlier one):
    // only such a configuration may hold the player at an update.
    bool config_fetched() const { return _config_fetched; }
    void refresh(Done done = {});
    // Takes a configuration record as a successful fetch does: in force at once, cached, announced. One larger
    // than CONFIG_MAX_BYTES is refused.
    void use_config(const Json& config);
    const Json& cfg(std::string_view section) const;
    int64_t shop_price(std::string_view key) const;
    bool shop_disabled(std::string_view key) const;
    int64_t boost(std::string_view kind) const;
    Json update_info() const;
    Json announcement() const;
    bool has_account() const;
    std::string recovery_code() const;
    int64_t saved_at() const;
    // "register" of the protocol (a reserved word here).
    void register_account(Done done = {});
    // "" on success, else the error code.
    void recover(std::string_view code, Code done = {});

    // ---- cloud save ----
    Json bundle() const;
    // Backs up the local files, then writes the bundle's profile, progress and run saves and reloads the profile
    // and the run state. False when nothing was written (no profile, a backup that failed) or when some file could
    // not be written (last_error "partial").
    bool apply_bundle(const Json& bundle);
    void sync(bool force_upload = false, bool send_events = false, Done done = {});
    // A sync is running (another one is refused meanwhile).
    bool syncing() const { return _busy; }
    // Something changed since the last upload (kept in cloud.json across runs).
    bool dirty() const;
    // A profile file that could not be read was replaced by a fresh one while the account has a cloud copy: no
    // upload goes out until the player chooses, with allow_upload (keep this device's) or restore_cloud.
    bool upload_held() const;
    void allow_upload();
    // Brings the cloud copy back through the recovery code; as recover.
    void restore_cloud(Code done = {});

    // ---- scores, events, gift codes ----
    void submit_score(std::string_view board, int64_t score, std::string_view extra = "", bool flush = true);
    void leaderboard(std::string_view board, Reply done, Node* owner = nullptr);
    static std::string daily_board();
    void redeem(std::string_view code, Reply done, Node* owner = nullptr);
    void track(std::string_view kind, std::string_view key, int64_t n = 1);
    const std::deque<Json>& event_queue() const { return _events; }

    // ---- Google link and sign-out ----
    std::string google_email() const;
    // Asks for a sign-in link (registering first when needed) and opens it in the system's browser.
    void google_begin(Reply done, Node* owner = nullptr);
    void google_poll(std::string_view session, Reply done, Node* owner = nullptr);
    // Polls every 2 seconds, at most 300 times, while owner lives; "pending" and "network" ask again. done gets
    // the first other reply, or {ok: false, error: "expired"}.
    void google_wait(std::string_view session, Reply done, Node* owner = nullptr);
    // For the "existing" mode both sides are first kept aside (BACKUP_LOCAL, BACKUP_CLOUD; a later sign-in's
    // copies get time-stamped names beside them, so the first ones are never written over).
    void apply_google(const Json& reply, bool keep_local = false, LinkDone done = {});
    // Hands an address to the system's browser, as the sign-in does; false for an address it refuses.
    bool open_browser(std::string_view url);
    void sign_out(Done done = {});
    static std::string mask_email(std::string_view address);

private:
    struct Flush;

    // protocol (net.cpp)
    HttpClient* _client();
    Json _judge(const std::string& what, int status, bool transferred, const std::string& body,
                const std::string& error);
    Json _fail(const std::string& what, std::string_view code, std::string_view detail);
    std::string _env(const std::string& name) const;

    // account (net_account.cpp)
    void _load_config();
    void _load_account();
    void _write_account();
    bool _store_credentials();
    void _forget_credentials(const std::string& id);
    bool _is_previous(const std::string& id) const;
    void _drop_credentials();
    bool _take_credentials(const Json& reply);
    void _set_dirty(bool on);

    // cloud (net_cloud.cpp)
    void _sync_run(bool force_upload, bool send_events, Done done);
    void _upload(Done done);
    void _after_upload(const Json& reply);
    void _sync_result(bool ok);
    bool _apply(const Json& bundle, bool backup);
    bool _backup_local();
    bool _backup_cloud(const Json& bundle);
    // Writes a backup under its name, or under a time-stamped name beside it when the name is taken.
    bool _write_backup(std::string_view name, const Json& record);
    void _reload_run();

    // scores and events (net_scores.cpp)
    void _forget_sent_after_rename();
    void _queue_standing_scores();
    void _send_scores(Done done);
    void _flush_pass();
    void _send_events(Done done);

    Profile& _profile;
    GameState& _game_state;
    NetOptions _options;
    std::shared_ptr<CredentialStore> _store;
    std::string _base_url;
    bool _enabled = false;
    bool _online = false;
    std::string _last_error;
    Json _config = Json::object();
    Json _account = Json::object();
    // The file is there, cannot be used, and could not be kept aside: it is not written over.
    bool _config_held = false;
    bool _account_held = false;
    bool _refresh_done = false;
    bool _config_fetched = false;
    bool _started = false;
    bool _busy = false;
    bool _proxy_warned = false;
    // Periodic synchronisation: seconds gathered, the wait before the next try, failures in a row.
    double _since = 0;
    double _wait = UPLOAD_EVERY;
    int _failures = 0;
    std::deque<Json> _events;
    bool _events_in_flight = false;
    // Score sends: one pass at a time over a snapshot; callers who asked meanwhile wait for the next pass.
    bool _flushing = false;
    std::vector<Done> _flush_waiting;
    std::vector<Done> _flush_next;

    Tree* _tree = nullptr;
    std::unique_ptr<HttpClient> _http;
    Handle<Node> _ticker;
    Connection _on_profile_changed;
    Connection _on_paused;
    Connection _on_closing;
};
