/*
 * Runs an HTTP or HTTPS server on its own thread and answers a client from maps in memory. A
 * request first meets _pre_route, which logs it and may answer with a fault; otherwise its
 * endpoint from _routes completes the log entry, checks the player header where needed and replies
 * in JSON. Handlers and the test's own calls share the state under _mutex, which is not recursive,
 * so helpers either take it themselves or expect it held. The CONNECT proxy has a listening thread
 * and one worker per client. The _stopping flag ends the waiting loops, and the destructor joins
 * the threads.
 */
#include "support/net_server/test_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

#include "support/net_server/test_ca.h"

namespace {

using Json = TestServer::Json;

// Takes unsigned char because std::tolower is undefined for negative values, which a plain char
// may hold.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Parses without exceptions: malformed text becomes a null value, which the callers' is_object()
// checks turn away.
Json body_of(const httplib::Request& req) {
    Json v = Json::parse(req.body, nullptr, false);
    return v.is_discarded() ? Json() : v;
}

// Gives "" when o is not an object, the key is absent or its value is not a string, so callers
// need no type checks of their own.
std::string str(const Json& o, const char* key) {
    auto it = o.is_object() ? o.find(key) : o.end();
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Writes all of data; false once the peer is gone.
bool send_all(int fd, const char* data, size_t n) {
    while (n > 0) {
        // send may take only part of the data: if 10000 of 16384 bytes go out, the loop continues
        // with the other 6384. MSG_NOSIGNAL makes a closed peer an error return; without it
        // SIGPIPE would end the test process.
        ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        data += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

} // namespace

TestServer::TestServer(bool tls) {
    if (tls) {
        _ca = std::make_unique<TestCa>();
        // An early return leaves _port at 0, so running() is false and no thread was started.
        if (!_ca->valid())
            return;
        _ca_file = _dir.file("test_ca.pem");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a client is told its path.
        std::ofstream(_ca_file) << _ca->ca_pem();
        _server = std::make_unique<httplib::SSLServer>(_ca->server_cert(), _ca->server_key());
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    // One request per connection: a kept-alive connection would hold the server's stop for its time-out.
    _server->set_keep_alive_max_count(1);
    _server->set_read_timeout(2, 0);
    _server->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return _pre_route(req, res) ? httplib::Server::HandlerResponse::Handled
                                    : httplib::Server::HandlerResponse::Unhandled;
    });
    _routes();
    // Binding happens here and not on the thread, so the port is known before the constructor
    // returns.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        _port = 0;
        return;
    }
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // Waits for the accept loop, so that a test can connect, or destroy the object, straight away.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
    // Set before stop() so that a handler sleeping in a delayed fault leaves its loop within one
    // slice, instead of holding up the join.
    _stopping = true;
    if (_server)
        _server->stop();
    if (_thread.joinable())
        _thread.join();
    if (_proxy_fd >= 0) {
        ::shutdown(_proxy_fd, SHUT_RDWR);
        ::close(_proxy_fd);
    }
    // The listening thread is joined before the workers, because it is the one that appends to
    // _proxy_workers; after that the list no longer changes and can be walked without the lock.
    if (_proxy_thread.joinable())
        _proxy_thread.join();
    for (std::thread& t : _proxy_workers)
        if (t.joinable())
            t.join();
}

std::string TestServer::base_url() const {
    return std::string(_ca ? "https" : "http") + "://127.0.0.1:" + std::to_string(_port);
}

// ---- faults and the request log ---------------------------------------------------------------------------------

bool TestServer::_pre_route(const httplib::Request& req, httplib::Response& res) {
    // The fault is copied under the lock and carried out after its release, so a long delay does
    // not block other requests or the test's own calls.
    Fault f;
    bool faulty = false;
    {
        std::lock_guard lock(_mutex);
        Request r{req.method, req.target, req.path, {}, req.body, &req};
        // Names are stored in lower case, so look them up as "x-player". A repeated header keeps
        // its last value.
        for (const auto& [k, v] : req.headers)
            r.headers[lower(k)] = v;
        _log.push_back(std::move(r));
        auto it = _faults.find(req.path);
        // A fault with times 2 answers two requests, then stays in the map at 0 and no longer
        // matches. A negative count is not decremented, so it lasts until replaced or cleared.
        if (it != _faults.end() && it->second.times != 0) {
            f = it->second;
            faulty = true;
            if (it->second.times > 0)
                it->second.times--;
        }
    }
    if (!faulty)
        return false;
    // Waits in whole slices: a delay of 25 ms sleeps at 0, 10 and 20, about 30 ms in all.
    for (int waited = 0; waited < f.delay_ms && !_stopping; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Returning false hands the request on to its endpoint. The delay has still used up one of the
    // fault's times.
    if (f.delay_only)
        return false;
    res.status = f.status;
    if (f.drop) {
        // Announces 1000 bytes, writes 6 and returns false, which makes httplib abandon the
        // response. The client sees a valid status and headers, then a body cut short.
        res.set_content_provider(
            1000, "application/json",
            [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("{\"ok\":", 6);
                return false;
            },
            nullptr);
        return true;
    }
    res.set_content(f.body, f.content_type.c_str());
    return true;
}

// Replaces any fault already on the path, along with its remaining count. The path is matched
// without its query.
void TestServer::fault(const std::string& path, Fault f) {
    std::lock_guard lock(_mutex);
    _faults[path] = std::move(f);
}

TestServer::Fault TestServer::unauthorized(int times) {
    Fault f;
    f.status = 401;
    f.body = R"({"ok":false,"error":"unauthorized"})";
    f.times = times;
    return f;
}

void TestServer::clear_faults() {
    std::lock_guard lock(_mutex);
    _faults.clear();
}

// Returns a copy, so a test can walk it while handler threads go on logging.
std::vector<TestServer::Request> TestServer::requests() const {
    std::lock_guard lock(_mutex);
    return _log;
}

// Takes no lock itself: requests() does, and locking _mutex twice on one thread would deadlock.
std::vector<std::string> TestServer::calls() const {
    std::vector<std::string> out;
    for (const Request& r : requests())
        out.push_back(r.method + " " + r.target);
    return out;
}

void TestServer::clear_requests() {
    std::lock_guard lock(_mutex);
    _log.clear();
}

std::string TestServer::everything_sent() const {
    std::string out;
    for (const Request& r : requests()) {
        out += r.method + " " + r.target + "\n";
        for (const auto& [k, v] : r.headers)
            out += k + ": " + v + "\n";
        out += r.body + "\n";
    }
    return out;
}

// ---- service state ----------------------------------------------------------------------------------------------

void TestServer::set_config(const Json& config) {
    std::lock_guard lock(_mutex);
    _config = config;
}

void TestServer::set_now(int64_t unix_time) {
    std::lock_guard lock(_mutex);
    _now = unix_time;
}

// An unknown id gives a default Account, recognisable by its empty id.
TestServer::Account TestServer::account(const std::string& id) const {
    std::lock_guard lock(_mutex);
    auto it = _accounts.find(id);
    return it == _accounts.end() ? Account{} : it->second;
}

std::vector<TestServer::Account> TestServer::accounts() const {
    std::lock_guard lock(_mutex);
    std::vector<Account> out;
    for (const auto& [id, a] : _accounts)
        out.push_back(a);
    return out;
}

std::string TestServer::add_account(const Account& a) {
    std::lock_guard lock(_mutex);
    _accounts[a.id] = a;
    return a.id;
}

// Adding a code again replaces its reward and uses but not the record of who redeemed it, so those
// players still get already_redeemed.
void TestServer::add_gift(const std::string& code, const Json& reward, int uses, bool expired) {
    std::lock_guard lock(_mutex);
    _gifts[code] = {reward, uses, expired};
}

std::vector<Json> TestServer::events() const {
    std::lock_guard lock(_mutex);
    return _events;
}

int64_t TestServer::score(const std::string& board, const std::string& id) const {
    std::lock_guard lock(_mutex);
    auto b = _boards.find(board);
    if (b == _boards.end())
        return -1;
    auto e = b->second.find(id);
    return e == b->second.end() ? -1 : e->second.score;
}

void TestServer::set_google(bool configured) {
    std::lock_guard lock(_mutex);
    _google = configured;
}

std::string TestServer::last_session() const {
    std::lock_guard lock(_mutex);
    return _last_session;
}

// Overwrites the pending reply that begin stored. A field named "ok" replaces the default true,
// which lets a test end the sign-in with a refusal.
void TestServer::finish_sign_in(const std::string& session, const Json& fields) {
    std::lock_guard lock(_mutex);
    Json reply = {{"ok", true}};
    for (const auto& [k, v] : fields.items())
        reply[k] = v;
    _sessions[session] = reply;
}

// Increments _serial, so the caller must hold _mutex. On a new server, the first registration
// yields an id starting "p1x", a secret starting "secret-2x" and a recovery code starting "RC-3x".
// The generated part has no colon, which _authorised relies on to split the header.
std::string TestServer::_token(const char* prefix) {
    // Unique, unguessable enough for a test, and different on every server.
    return prefix + std::to_string(++_serial) + "x" + std::to_string(reinterpret_cast<uintptr_t>(this) % 99991) +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000003);
}

// ---- endpoints --------------------------------------------------------------------------------------------------

void TestServer::_reply(httplib::Response& res, const Json& body, int status) const {
    // Refusals such as expired or used_up keep the default status 200 and show only in ok and
    // error. Malformed bodies for save and events, failed authorisation and an unknown recovery
    // code pass 400, 401 and 404.
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Expects X-Player as "id:secret", split at the first colon. Reads _accounts without locking, so
// the caller must hold _mutex. id is filled in even when the secret is wrong; use it only after a
// true result.
bool TestServer::_authorised(const httplib::Request& req, std::string& id) const {
    std::string player = req.get_header_value("X-Player");
    size_t colon = player.find(':');
    if (colon == std::string::npos)
        return false;
    id = player.substr(0, colon);
    auto it = _accounts.find(id);
    return it != _accounts.end() && it->second.secret == player.substr(colon + 1);
}

void TestServer::_note_body(const httplib::Request& req) {
    // The body is read after the pre-routing stage made the log entry; each endpoint completes it first.
    std::lock_guard lock(_mutex);
    // Searches from the newest entry, because the address of a finished request may be used again
    // by a later one and an older entry could carry the same key.
    for (auto it = _log.rbegin(); it != _log.rend(); ++it) {
        if (it->key == &req) {
            it->body = req.body;
            break;
        }
    }
}

void TestServer::_routes() {
    using httplib::Request;
    using httplib::Response;
    // The handlers capture refuse by value, since this local is gone by the time a request
    // arrives.
    auto refuse = [this](Response& res) { _reply(res, {{"ok", false}, {"error", "unauthorized"}}, 401); };

    _server->Get("/v1/config", [this](const Request& req, Response& res) {
        // Comes before the lock here and in the endpoints below, because _note_body locks _mutex
        // itself.
        _note_body(req);
        std::lock_guard lock(_mutex);
        _reply(res, {{"ok", true}, {"now", _now}, {"config", _config}});
    });
    _server->Post("/v1/register", [this](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        Account a;
        a.id = _token("p");
        a.secret = _token("secret-");
        a.recovery = _token("RC-");
        _accounts[a.id] = a;
        _reply(res, {{"ok", true}, {"id", a.id}, {"secret", a.secret}, {"recovery", a.recovery}});
    });
    _server->Put("/v1/save", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        Json body = body_of(req);
        // is_object() must be tested first, as indexing an array or a string by key throws. On an
        // object, a missing "save" is inserted as null and so fails the second test.
        if (!body.is_object() || !body["save"].is_object())
            return _reply(res, {{"ok", false}, {"error", "bad_request"}}, 400);
        Account& a = _accounts[id];
        a.save = body["save"];
        a.name = str(body, "name");
        // The stamp is the test's clock from set_now, not real time, so replies are predictable.
        a.save_at = _now;
        _reply(res, {{"ok", true}, {"save_at", _now}});
    });
    _server->Post("/v1/recover", [this](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string code = str(body_of(req), "recovery");
        for (const auto& [id, a] : _accounts) {
            // An account put in by add_account may have no recovery code; without the empty check,
            // a request lacking one would match it.
            if (!code.empty() && a.recovery == code) {
                Json reply = {
                    {"ok", true}, {"id", a.id}, {"secret", a.secret}, {"recovery", a.recovery}, {"save_at", a.save_at}};
                // A player who has not saved yet gets a reply without "save", rather than a null
                // one.
                if (a.save.is_object())
                    reply["save"] = a.save;
                return _reply(res, reply);
            }
        }
        _reply(res, {{"ok", false}, {"error", "not_found"}}, 404);
    });
    _server->Post("/v1/auth/google/begin", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        if (!_google)
            return _reply(res, {{"ok", false}, {"error", "google_not_configured"}});
        // A session with characters that must be encoded in a query.
        std::string session = _token("s") + "+/=&";
        // Polls return this pending reply until finish_sign_in replaces it.
        _sessions[session] = {{"ok", true}, {"status", "pending"}};
        _last_session = session;
        _reply(res, {{"ok", true}, {"session", session}, {"url", base_url() + "/signin"}});
    });
    _server->Get("/v1/auth/google/poll", [this](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        // httplib has already decoded the query. A client that leaves the session's & unencoded
        // sends a shortened value, which is not found and is answered as expired.
        auto it = _sessions.find(req.get_param_value("s"));
        if (it == _sessions.end())
            return _reply(res, {{"ok", false}, {"error", "expired"}});
        _reply(res, it->second);
    });
    _server->Post("/v1/score", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        Json body = body_of(req);
        // Zero, negative and fractional scores are all refused.
        if (!body.is_object() || !body["score"].is_number_integer() || body["score"].get<int64_t>() <= 0)
            return _reply(res, {{"ok", false}, {"error", "bad_score"}});
        Entry& e = _boards[str(body, "board")][id];
        // A new entry starts at score 0, so the first score is kept. Sending 50 and then 30 leaves
        // 50, but extra and name always come from the latest request.
        e.score = std::max(e.score, body["score"].get<int64_t>());
        e.extra = str(body, "extra");
        e.name = str(body, "name");
        _reply(res, {{"ok", true}});
    });
    _server->Get("/v1/leaderboard", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        std::vector<std::pair<std::string, Entry>> rows;
        // Indexing creates a board that does not exist yet, so an unknown name gives an empty list
        // and a total of 0.
        for (const auto& [player, e] : _boards[req.get_param_value("board")])
            rows.emplace_back(player, e);
        // Equal scores keep the map's order, which is by player id. With a at 50, b at 80 and c at
        // 50, the ranks are b 1, a 2, c 3.
        std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.second.score > b.second.score; });
        Json top = Json::array();
        Json reply = {{"ok", true}, {"total", rows.size()}};
        for (size_t i = 0; i < rows.size(); ++i) {
            if (i < 10)
                top.push_back(
                    {{"name", rows[i].second.name}, {"score", rows[i].second.score}, {"extra", rows[i].second.extra}});
            // Looks through every row, so a player in place 25 gets a rank though top stops at
            // ten. Without a score on the board, "me" is absent.
            if (rows[i].first == id)
                reply["me"] = {{"rank", i + 1}};
        }
        reply["top"] = top;
        _reply(res, reply);
    });
    _server->Post("/v1/redeem", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        std::string code = str(body_of(req), "code");
        auto it = _gifts.find(code);
        if (it == _gifts.end())
            return _reply(res, {{"ok", false}, {"error", "invalid_code"}});
        std::vector<std::string>& who = _redeemed[code];
        // Tested before expiry and remaining uses: after a code with one use is taken, the same
        // player gets already_redeemed and another player gets used_up.
        if (std::find(who.begin(), who.end(), id) != who.end())
            return _reply(res, {{"ok", false}, {"error", "already_redeemed"}});
        if (it->second.expired)
            return _reply(res, {{"ok", false}, {"error", "expired"}});
        if (it->second.uses <= 0)
            return _reply(res, {{"ok", false}, {"error", "used_up"}});
        it->second.uses--;
        who.push_back(id);
        _reply(res, {{"ok", true}, {"reward", it->second.reward}});
    });
    _server->Post("/v1/events", [this, refuse](const Request& req, Response& res) {
        _note_body(req);
        std::lock_guard lock(_mutex);
        std::string id;
        if (!_authorised(req, id))
            return refuse(res);
        Json body = body_of(req);
        // A batch of 31 is refused whole, and none of its events is stored.
        if (!body.is_object() || !body["events"].is_array() || body["events"].size() > 30)
            return _reply(res, {{"ok", false}, {"error", "bad_request"}}, 400);
        for (const Json& e : body["events"])
            _events.push_back(e);
        _reply(res, {{"ok", true}});
    });
    // These two pages need no player header and touch no shared state, so they take no lock.
    _server->Get("/download",
                 [](const Request&, Response& res) { res.set_content("package", "application/octet-stream"); });
    _server->Get("/signin", [](const Request&, Response& res) {
        res.set_content("<html><body>Sign in</body></html>", "text/html");
    });
}

// ---- CONNECT proxy ----------------------------------------------------------------------------------------------

int TestServer::start_proxy() {
    // A second call returns the port of the proxy that is already running.
    if (_proxy_port)
        return _proxy_port;
    _proxy_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname below reads the chosen port back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (_proxy_fd < 0 || ::bind(_proxy_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(_proxy_fd, 16) != 0 || ::getsockname(_proxy_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return 0;
    _proxy_port = ntohs(addr.sin_port);
    _proxy_thread = std::thread([this] { _proxy_loop(); });
    return _proxy_port;
}

std::vector<std::string> TestServer::proxy_connects() const {
    std::lock_guard lock(_mutex);
    return _connects;
}

void TestServer::_proxy_loop() {
    while (!_stopping) {
        pollfd p{_proxy_fd, POLLIN, 0};
        // Wakes every 50 ms to look at _stopping, even when nobody connects.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        int client = ::accept4(_proxy_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        std::lock_guard lock(_mutex);
        _proxy_workers.emplace_back([this, client] { _proxy_serve(client); });
    }
}

void TestServer::_proxy_serve(int client) {
    // The request head: "CONNECT host:port HTTP/1.1" and headers up to the blank line.
    std::string head;
    char c;
    // Reads one byte at a time so as not to go past the blank line: what follows belongs to the
    // tunnel and must stay in the socket for the relay loop.
    while (head.size() < 8192 && head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (_stopping || ::poll(&p, 1, 2000) <= 0 || ::recv(client, &c, 1, 0) != 1) {
            ::close(client);
            return;
        }
        head += c;
    }
    std::string line = head.substr(0, head.find("\r\n"));
    std::string target = line.starts_with("CONNECT ") ? line.substr(8, line.find(' ', 8) - 8) : std::string();
    size_t colon = target.rfind(':');
    // Only this machine's loopback is ever reached.
    if (colon == std::string::npos || target.substr(0, colon) != "127.0.0.1") {
        std::string no = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n";
        send_all(client, no.data(), no.size());
        ::close(client);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        // Recorded before connecting upstream, so a target that ends in a 502 is listed too.
        _connects.push_back(target);
    }
    int upstream = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(std::stoi(target.substr(colon + 1))));
    if (upstream < 0 || ::connect(upstream, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        std::string bad = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
        send_all(client, bad.data(), bad.size());
        if (upstream >= 0)
            ::close(upstream);
        ::close(client);
        return;
    }
    std::string ok = "HTTP/1.1 200 Connection Established\r\n\r\n";
    send_all(client, ok.data(), ok.size());
    char buf[16384];
    pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
    while (!_stopping) {
        int n = ::poll(fds, 2, 50);
        if (n < 0)
            break;
        if (n == 0)
            continue;
        bool closed = false;
        for (int i = 0; i < 2 && !closed; ++i) {
            // A hang-up or error also leads to recv, whose result of 0 or less ends the tunnel.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t r = ::recv(fds[i].fd, buf, sizeof buf, 0);
            // fds[1 - i] is the opposite end: bytes from the client go upstream and the other way
            // round. When either side closes or a write fails, both sockets are closed.
            closed = r <= 0 || !send_all(fds[1 - i].fd, buf, static_cast<size_t>(r));
        }
        if (closed)
            break;
    }
    ::close(upstream);
    ::close(client);
}
