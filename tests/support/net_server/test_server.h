#pragma once
// The online service's stand-in for the client tests: a real HTTP or HTTPS server on 127.0.0.1 (port 0, so the
// system picks a free one), with the service's endpoints over in-memory accounts, boards, gift codes, events and
// sign-in sessions; per-path faults; a log of every request; and, on demand, a small CONNECT proxy that only
// reaches 127.0.0.1. It never contacts anything else.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/temp_dir.h"

class TestCa;
namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

class TestServer {
public:
    using Json = nlohmann::ordered_json;

    // A request as it arrived.
    struct Request {
        std::string method;
        // Path with its query, as sent.
        std::string target;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
        // The server's own request object, which completes the entry once the body is read.
        const void* key = nullptr;
        bool has_header(const std::string& name) const { return headers.count(name) > 0; }
    };
    // What a path answers instead of its endpoint.
    struct Fault {
        int status = 200;
        std::string body;
        std::string content_type = "application/json";
        // Waits this long before answering (in slices, so that stopping the server is not held up).
        int delay_ms = 0;
        // Sends the headers of a longer body, then closes the connection.
        bool drop = false;
        // How many requests it answers; -1 for all.
        int times = -1;
        // Only then the endpoint answers as usual after the delay.
        bool delay_only = false;
    };
    struct Account {
        std::string id, secret, recovery, name, email;
        Json save;
        int64_t save_at = 0;
    };

    explicit TestServer(bool tls = false);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    bool running() const { return _port > 0; }
    int port() const { return _port; }
    // "http://127.0.0.1:PORT" or "https://...".
    std::string base_url() const;
    // The PEM file of the authority that signed the HTTPS certificate ("" for plain HTTP).
    std::string ca_file() const { return _ca_file; }

    // Starts the CONNECT proxy; its port.
    int start_proxy();
    // The targets of the CONNECTs it served ("127.0.0.1:PORT").
    std::vector<std::string> proxy_connects() const;

    void fault(const std::string& path, Fault f);
    // The usual fault that refuses the player header.
    static Fault unauthorized(int times = -1);
    void clear_faults();

    std::vector<Request> requests() const;
    // "METHOD target" of each request, in order.
    std::vector<std::string> calls() const;
    void clear_requests();
    // Every request body and header text, for searching.
    std::string everything_sent() const;

    // ---- service state ----
    void set_config(const Json& config);
    void set_now(int64_t unix_time);
    Account account(const std::string& id) const;
    std::vector<Account> accounts() const;
    std::string add_account(const Account& a);
    void add_gift(const std::string& code, const Json& reward, int uses = 1, bool expired = false);
    std::vector<Json> events() const;
    // Score of a player (by id) on a board; -1 when none.
    int64_t score(const std::string& board, const std::string& id) const;
    void set_google(bool configured);
    // The last session handed out by the sign-in's begin.
    std::string last_session() const;
    // Ends a sign-in: the next polls of the session answer {ok: true} with these fields.
    void finish_sign_in(const std::string& session, const Json& fields);

private:
    bool _pre_route(const httplib::Request& req, httplib::Response& res);
    void _note_body(const httplib::Request& req);
    void _routes();
    bool _authorised(const httplib::Request& req, std::string& id) const;
    void _reply(httplib::Response& res, const Json& body, int status = 200) const;
    void _proxy_loop();
    void _proxy_serve(int client);
    std::string _token(const char* prefix);

    TempDir _dir;
    std::unique_ptr<TestCa> _ca;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::string _ca_file;
    std::atomic<bool> _stopping{false};

    mutable std::mutex _mutex;
    std::vector<Request> _log;
    std::map<std::string, Fault> _faults;
    Json _config = Json::object();
    int64_t _now = 1791201600;
    std::map<std::string, Account> _accounts;
    struct Gift {
        Json reward;
        int uses;
        bool expired;
    };
    std::map<std::string, Gift> _gifts;
    std::map<std::string, std::vector<std::string>> _redeemed;
    std::vector<Json> _events;
    struct Entry {
        int64_t score;
        std::string extra, name;
    };
    std::map<std::string, std::map<std::string, Entry>> _boards;
    bool _google = true;
    std::map<std::string, Json> _sessions;
    std::string _last_session;
    uint64_t _serial = 0;

    int _proxy_fd = -1;
    int _proxy_port = 0;
    std::thread _proxy_thread;
    std::vector<std::thread> _proxy_workers;
    std::vector<std::string> _connects;
};
