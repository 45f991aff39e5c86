/*
 * Checks what Net puts on the wire and how it reads what comes back: methods, paths, headers and
 * bodies, the verdict on odd replies, and the wording shown to the player. Calls that go through
 * await finish one after another, so the server's request log lists them in the order they were
 * made. Some tests restart the services with another address or swap the environment variables
 * before a call. The last one searches files, request bodies and log lines for the account's
 * secret and recovery code.
 */
#include "services/net_fixture.h"

#include "engine/core/utf8.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "loc/loc.h"

namespace {

TEST_F(NetTest, StartUpAndEveryCallUseTheirExactMethodAndPath) {
    start_up();
    EXPECT_EQ(server.calls(),
              (std::vector<std::string>{"GET /v1/config", "POST /v1/register", "PUT /v1/save", "POST /v1/events"}));
    ASSERT_EQ(server.events().size(), 1u);
    EXPECT_EQ(server.events()[0], TestServer::Json({{"kind", "app_open"}, {"key", "v133"}, {"n", 1}}));

    server.clear_requests();
    server.add_gift("SPRING", {{"medals", 5}});
    await([&](Net::Reply r) { net().leaderboard("daily:20261005", r); });
    // The spaces and the tab around the code must be gone from the body checked below as log[1].
    await([&](Net::Reply r) { net().redeem("  SPRING \t", r); });
    Json begin = await([&](Net::Reply r) { net().google_begin(r); });
    std::string session = json::get_string(begin, "session");
    await([&](Net::Reply r) { net().google_poll(session, r); });
    await([&](Net::Reply r) { net().call_api("POST", "/v1/recover", {{"recovery", "nope"}}, false, r); });
    net().submit_score("stars", 7);
    // submit_score takes no callback here, so the test waits until the score shows up on the
    // server.
    ASSERT_TRUE(run_until([&] { return server.score("stars", id()) == 7; }));
    auto log = server.requests();
    std::vector<std::string> calls;
    // An x-player header marks an authenticated call. The poll and the recover call go without one
    // and carry a session or a recovery code instead.
    for (const auto& r : log)
        calls.push_back(r.method + " " + r.target + (r.has_header("x-player") ? " (auth)" : ""));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "GET /v1/leaderboard?board=daily%3A20261005 (auth)",
                         "POST /v1/redeem (auth)",
                         "POST /v1/auth/google/begin (auth)",
                         "GET /v1/auth/google/poll?s=" + Url::encode(session),
                         "POST /v1/recover",
                         "POST /v1/score (auth)",
                     }));
    EXPECT_EQ(log[1].body, R"({"code":"SPRING"})");
    EXPECT_EQ(log[2].body, "{}");
    EXPECT_EQ(log[5].body, R"({"board":"stars","score":7,"extra":"","name":"Chỉ Huy"})");
    for (const auto& r : log) {
        EXPECT_EQ(r.headers.at("content-type"), "application/json") << r.target;
        if (r.has_header("x-player")) {
            EXPECT_EQ(r.headers.at("x-player"), id() + ":" + json::get_string(net().account(), "secret"));
        }
    }
    EXPECT_EQ(opened, std::vector<std::string>{server.base_url() + "/signin"});
}

TEST_F(NetTest, AnAuthCallWithoutAnAccountGoesOutWithTheContentTypeAlone) {
    // start leaves the device without an account, so the auth flag has nothing to send. The call
    // still goes out, and a null body becomes an empty one rather than the text null.
    start();
    ASSERT_FALSE(net().has_account());
    await([&](Net::Reply r) { net().call_api("GET", "/v1/leaderboard?board=stars", nullptr, true, r); });
    auto log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].headers.count("x-player"), 0u);
    EXPECT_EQ(log[0].headers.at("content-type"), "application/json");
    EXPECT_TRUE(log[0].body.empty());
}

TEST_F(NetTest, RepliesAreJudgedByTheirBodyNotTheirStatus) {
    start();
    struct Case {
        const char* name;
        TestServer::Fault fault;
        bool ok;
        bool online;
        const char* error;
    };
    auto fault = [](int status, const char* body, const char* type = "application/json") {
        TestServer::Fault f;
        f.status = status;
        f.body = body;
        f.content_type = type;
        return f;
    };
    TestServer::Fault slow;
    slow.delay_ms = TIMEOUT_MS + 800;
    slow.body = R"({"ok":true})";
    TestServer::Fault drop;
    drop.drop = true;
    // online asks whether a JSON object came back, ok whether its ok field is the boolean true. So
    // a 500 with ok true succeeds, a 200 with [] counts as offline, and "ok":"yes" is a refusal by
    // a reachable server, given the code "error" because the body names none.
    const Case cases[] = {
        {"500 with ok", fault(500, R"({"ok":true,"now":0})"), true, true, ""},
        {"200 with an array", fault(200, "[]"), false, false, "bad_response"},
        {"HTML page", fault(502, "<html><body>Bad gateway</body></html>", "text/html"), false, false, "bad_response"},
        {"empty body", fault(200, ""), false, false, "bad_response"},
        {"a number", fault(200, "42"), false, false, "bad_response"},
        {"error with a code", fault(503, R"({"ok":false,"error":"busy"})"), false, true, "busy"},
        {"error without a code", fault(200, R"({"ok":"yes"})"), false, true, "error"},
        {"unauthorized", TestServer::unauthorized(), false, true, "unauthorized"},
        {"past the time-out", slow, false, false, "network"},
        {"dropped connection", drop, false, false, "network"},
    };
    for (const Case& c : cases) {
        server.fault("/v1/config", c.fault);
        // Each case starts from the other side of the online flag.
        Json prime = await([&](Net::Reply r) { net().call_api("GET", "/v1/nothing", nullptr, false, r); });
        Json reply = await([&](Net::Reply r) { net().call_api("GET", "/v1/config", nullptr, false, r); });
        EXPECT_EQ(json::get_bool(reply, "ok"), c.ok) << c.name;
        EXPECT_EQ(net().online(), c.online) << c.name;
        if (!c.ok) {
            EXPECT_EQ(net().last_error(), c.error) << c.name;
            if (!c.online) {
                // When offline the client builds the reply itself, so it can be compared whole; a
                // refusal from the server is checked by its code alone.
                EXPECT_EQ(reply, Json({{"ok", false}, {"error", c.error}})) << c.name;
            }
        }
    }
}

TEST_F(NetTest, WithoutAUsableAddressTheClientIsDisabledAndSendsNothing) {
    struct Case {
        const char* base;
        bool warned;
    };
    // None of these enables the client: no address, plain http to an outside host, and ftp even on
    // the loopback address.
    for (const Case& c : {Case{"", false}, Case{"http://korvelin.example", true}, Case{"ftp://127.0.0.1", true}}) {
        _services.reset();
        ServicesOptions o;
        o.user_dir = _user.path();
        o.network = true;
        o.net.base_url = c.base;
        o.net.credentials = store;
        _services = std::make_unique<Services>(o);
        Log::take();
        ASSERT_FALSE(net().enabled()) << c.base;
        Json reply = await([&](Net::Reply r) { net().call_api("GET", "/v1/config", nullptr, false, r); });
        EXPECT_EQ(reply, Json({{"ok", false}, {"error", "disabled"}}));
        EXPECT_FALSE(sync(true, true));
        net().track("card", "sharp");
        EXPECT_TRUE(net().event_queue().empty());
        // A large time step gives timed work the chance to send something before the request list
        // is checked.
        net().update(1000);
    }
    EXPECT_TRUE(server.requests().empty());
    // The address may also come from the settings file.
    _services.reset();
    // The address is written with a closing slash, which base_url drops, so that adding a path
    // does not double the slash.
    ASSERT_EQ(Files::write_user("settings.cfg", "[online]\nbase_url=\"" + server.base_url() + "/\"\n"), "");
    ServicesOptions o;
    o.user_dir = _user.path();
    o.network = true;
    o.net.credentials = store;
    _services = std::make_unique<Services>(o);
    EXPECT_TRUE(net().enabled());
    EXPECT_EQ(net().base_url(), server.base_url());
}

TEST_F(NetTest, TheDevelopmentProxyNeedsBothVariables) {
    TestServer tls(true);
    int proxy = tls.start_proxy();
    std::string ca = tls.ca_file();
    start(false, tls.base_url());
    struct Case {
        std::string proxy, ca;
        std::string host;
        int port;
        bool trusts;
    };
    const std::string p = std::to_string(proxy);
    // Proxy and authority must both be set, or neither is applied. With both, a missing scheme is
    // accepted, while an https proxy or a port that is not a number is refused and the authority
    // still applies. A missing authority file has the opposite result: the proxy is set without
    // added trust.
    const Case cases[] = {
        {"http://127.0.0.1:" + p, "", "", 0, false},
        {"", ca, "", 0, false},
        {"http://127.0.0.1:" + p, ca, "127.0.0.1", proxy, true},
        {"127.0.0.1:" + p, ca, "127.0.0.1", proxy, true},
        {"https://127.0.0.1:" + p, ca, "", 0, true},
        {"http://127.0.0.1:" + p, ca + ".missing", "127.0.0.1", proxy, false},
        {"http://127.0.0.1:port", ca, "", 0, true},
    };
    for (const Case& c : cases) {
        env = {{"HTTPS_PROXY", c.proxy}, {"KORVELIN_CA", c.ca}};
        HttpRequest r;
        net().dev_proxy(r);
        EXPECT_EQ(r.proxy_host, c.host) << c.proxy << " " << c.ca;
        EXPECT_EQ(r.proxy_port, c.port) << c.proxy << " " << c.ca;
        EXPECT_EQ(r.ca_file, c.trusts ? ca : "") << c.proxy << " " << c.ca;
    }
    auto lines = Log::take();
    // Seven cases give one line that mentions the proxy, so the notice is not repeated per
    // request. No line may hold the port, which is part of the proxy's address.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("proxy") != std::string::npos; }),
              1);
    for (const auto& l : lines)
        EXPECT_EQ(l.find(p), std::string::npos) << l;

    // TLS through the proxy with the test authority works; without the authority nothing is applied, and the
    // server's certificate is refused.
    env = {{"HTTPS_PROXY", "http://127.0.0.1:" + p}, {"KORVELIN_CA", ca}};
    Json through = await([&](Net::Reply r) { net().call_api("GET", "/v1/config", nullptr, false, r); });
    EXPECT_TRUE(json::get_bool(through, "ok")) << through;
    EXPECT_EQ(tls.proxy_connects().size(), 1u);
    env = {{"HTTPS_PROXY", "http://127.0.0.1:" + p}};
    Json refused = await([&](Net::Reply r) { net().call_api("GET", "/v1/config", nullptr, false, r); });
    EXPECT_EQ(refused, Json({{"ok", false}, {"error", "network"}}));
    // Still 1 from the call before: this one did not go through the proxy, so it was the direct
    // connection that was refused.
    EXPECT_EQ(tls.proxy_connects().size(), 1u);
}

TEST_F(NetTest, ErrorCodesBecomeSentences) {
    struct Case {
        const char* code;
        bool sign_in;
        const char* text;
    };
    // expired appears twice because the flag changes its meaning from a gift code to a sign-in
    // session. Codes without a sentence of their own, such as unauthorized, share the general one
    // with the empty code.
    const Case cases[] = {
        {"network", false, "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."},
        {"disabled", false, "Không kết nối được máy chủ. Kiểm tra mạng rồi thử lại."},
        {"not_found", false, "Mã khôi phục không đúng."},
        {"bad_code", false, "Mã khôi phục không đúng."},
        {"invalid_code", false, "Mã quà không tồn tại."},
        {"expired", false, "Mã quà đã hết hạn."},
        {"expired", true, "Phiên đăng nhập đã hết hạn, thử lại."},
        {"used_up", false, "Mã quà đã hết lượt dùng."},
        {"already_redeemed", false, "Bạn đã nhập mã này rồi."},
        {"google_not_configured", true, "Đăng nhập Google chưa được bật trên máy chủ."},
        {"cancelled", true, "Đã huỷ đăng nhập."},
        {"unauthorized", false, "Có lỗi xảy ra, thử lại sau."},
        {"bad_response", false, "Có lỗi xảy ra, thử lại sau."},
        {"", false, "Có lỗi xảy ra, thử lại sau."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Net::error_text(c.code, c.sign_in), c.text) << c.code;
    // The packed English table has every one of them.
    start();
    // The content folder and the language are set through static calls, so both are put back at
    // the end for whatever runs next.
    const std::string fixture = Files::content_dir();
    Files::set_content_dir(KV_CONTENT_DIR);
    Loc::set_lang("en");
    for (const Case& c : cases) {
        const std::string english = Net::error_text(c.code, c.sign_in);
        EXPECT_NE(english, c.text) << c.code;
        EXPECT_FALSE(english.empty()) << c.code;
    }
    Loc::set_lang("vi");
    Files::set_content_dir(fixture);
}

TEST_F(NetTest, ServerTextsAreShownAsPlainCappedText) {
    // The control character and U+202E, which reverses the text direction, are dropped, and the
    // outer white space is trimmed.
    EXPECT_EQ(Net::plain_text("  Sự kiện\x01 mới\u202e!\n", 64), "Sự kiện mới!");
    // With the third argument true the line break stays, while the tab still becomes a space.
    EXPECT_EQ(Net::plain_text("dòng 1\ndòng\t2", 64, true), "dòng 1\ndòng 2");
    // The literal is in two pieces because a hex escape takes in as many hex digits as follow, and
    // a, b and c are hex digits. The first two bytes are not valid UTF-8, and each turns into one
    // U+FFFD.
    EXPECT_EQ(Net::plain_text("\xff\xfe"
                              "abc",
                              64),
              "\uFFFD\uFFFDabc");
    EXPECT_EQ(utf8::length(Net::plain_text(std::string(500, 'x'), 64)), 64u);
}

TEST_F(NetTest, NoFileLogOrBodyHoldsTheSecretOrTheRecoveryCode) {
    start_up();
    // Medals, a score and an event are produced first, so that there are save, score and event
    // requests to search below.
    profile().add_medals(3);
    profile().save();
    net().submit_score("stars", 4);
    net().track("card", "sharp");
    ASSERT_TRUE(sync(false, true));
    ASSERT_TRUE(run_until([&] { return server.score("stars", id()) == 4; }));
    std::string secret = json::get_string(net().account(), "secret");
    std::string recovery = net().recovery_code();
    // find returns 0 for an empty string, so an empty secret would make the searches below fail
    // for the wrong reason.
    ASSERT_FALSE(secret.empty());
    ASSERT_FALSE(recovery.empty());
    EXPECT_EQ(store->load(id()), (Credentials{secret, recovery}));
    std::string files = all_files();
    EXPECT_EQ(files.find(secret), std::string::npos);
    EXPECT_EQ(files.find(recovery), std::string::npos);
    // Bodies alone are searched, since the x-player header does carry the secret.
    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.body.find(secret), std::string::npos) << r.target;
        EXPECT_EQ(r.body.find(recovery), std::string::npos) << r.target;
    }
    for (const auto& line : Log::take()) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(recovery), std::string::npos) << line;
    }
}

} // namespace
