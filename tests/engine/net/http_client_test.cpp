/*
 * Sends requests from an HttpClient to a local TestServer and checks when, and whether, the
 * callbacks run. The client is bound to a Tree and hands completions back during Tree::frame, so a
 * test that waits for an answer must step frames through run_until; sleeping alone delivers
 * nothing. The tests that care about timing or ownership call send themselves, the others go
 * through fetch. The last test uses neither server nor tree and covers Url's percent encoding and
 * its rule on addresses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "engine/core/node.h"
#include "engine/core/tree.h"
#include "engine/net/http_client.h"
#include "engine/net/url.h"
#include "support/net_server/test_server.h"

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // Steps frames until done holds, for at most seconds of real time.
    bool run_until(const std::function<bool()>& done, double seconds = 5) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // The limit is looked at only after done has failed, so a condition met by the last
            // frame still counts as success even when that frame ended past the limit.
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The tree is told 16 ms each pass whatever time really went by; the sleep leaves the
            // transfer time to move on without spinning.
            tree.frame(0.016);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // One request, awaited.
    std::optional<HttpResponse> fetch(HttpRequest r) {
        std::optional<HttpResponse> out;
        EXPECT_TRUE(client.send(std::move(r), nullptr, [&](const HttpResponse& resp) { out = resp; }));
        // Eight seconds outlast the longest request timeout used here, 3000 ms, so a request that
        // times out is reported as a failure before this wait gives up.
        run_until([&] { return out.has_value(); }, 8);
        // Empty when no completion came in time, so callers assert on the optional before they
        // read it.
        return out;
    }
    static HttpRequest get(const std::string& url, int timeout_ms = 3000) {
        HttpRequest r;
        r.url = url;
        r.timeout_ms = timeout_ms;
        return r;
    }

    // The client is built from the tree and so must be declared after it; members are destroyed in
    // reverse order, which ends the client first.
    Tree tree;
    HttpClient client{tree};
};

TEST_F(HttpClientTest, CompletionsRunOnTheMainThreadAtAFrameStart) {
    TestServer server;
    ASSERT_TRUE(server.running());
    std::optional<HttpResponse> got;
    // A default thread id equals that of no running thread, so the comparison below fails if the
    // callback never stored one.
    std::thread::id ran_on;
    HttpRequest r = get(server.base_url() + "/v1/register");
    r.method = "POST";
    r.body = "{}";
    r.headers = {"Content-Type: application/json", "X-Test: 1"};
    ASSERT_TRUE(client.send(r, nullptr, [&](const HttpResponse& resp) {
        got = resp;
        ran_on = std::this_thread::get_id();
    }));
    EXPECT_EQ(client.in_flight(), 1u);
    // Nothing is handed back outside a frame, however long the transfer has been done.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(got);
    ASSERT_TRUE(run_until([&] { return got.has_value(); }));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_NE(got->body.find("\"secret\""), std::string::npos);
    EXPECT_EQ(client.in_flight(), 0u);
    auto log = server.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    // The server's log keeps header names in lower case: the header sent as X-Test is found as
    // x-test.
    EXPECT_EQ(log[0].headers["x-test"], "1");
    EXPECT_EQ(log[0].body, "{}");
}

TEST_F(HttpClientTest, FailedTransfersAreReportedAsFailures) {
    TestServer server;
    TestServer::Fault slow;
    // The answer takes 1500 ms and its case allows 500 ms, so the client gives up first.
    slow.delay_ms = 1500;
    slow.body = "{}";
    server.fault("/slow", slow);
    TestServer::Fault drop;
    drop.drop = true;
    server.fault("/drop", drop);
    int closed_port = 0;
    {
        // This server exists only to obtain a port: it is gone at the closing brace, and the third
        // case then connects to a port where it no longer listens.
        TestServer gone;
        closed_port = gone.port();
    }
    struct Case {
        std::string url;
        int timeout_ms;
    };
    const Case cases[] = {
        {server.base_url() + "/slow", 500},
        {server.base_url() + "/drop", 3000},
        {"http://127.0.0.1:" + std::to_string(closed_port) + "/v1/config", 3000},
    };
    for (const Case& c : cases) {
        auto r = fetch(get(c.url, c.timeout_ms));
        ASSERT_TRUE(r) << c.url;
        EXPECT_FALSE(r->ok) << c.url;
        EXPECT_FALSE(r->error.empty()) << c.url;
        EXPECT_TRUE(r->body.empty()) << c.url;
    }
    // Only web addresses are started at all.
    for (const char* bad : {"file:///etc/passwd", "ftp://127.0.0.1/", ""})
        EXPECT_FALSE(client.send(get(bad), nullptr, [](const HttpResponse&) { FAIL(); })) << bad;
    // An error status is a completed transfer.
    auto missing = fetch(get(server.base_url() + "/nowhere"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->ok);
    EXPECT_EQ(missing->status, 404);
}

TEST_F(HttpClientTest, AFreedOwnerOrADestroyedClientNeverHearsBack) {
    TestServer server;
    TestServer::Fault slow;
    slow.delay_ms = 300;
    slow.body = "{}";
    server.fault("/v1/config", slow);
    bool heard = false;
    auto page = std::make_unique<Node>("page");
    client.send(get(server.base_url() + "/v1/config"), page.get(), [&](const HttpResponse&) { heard = true; });
    page.reset();
    bool other = false;
    // Sent after the first request and slowed by the same 300 ms, this one acts as a marker: its
    // answer shows that the first had its time as well.
    client.send(get(server.base_url() + "/v1/config"), nullptr, [&](const HttpResponse&) { other = true; });
    ASSERT_TRUE(run_until([&] { return other; }));
    EXPECT_FALSE(heard);

    auto short_lived = std::make_unique<HttpClient>(tree);
    bool late = false;
    short_lived->send(get(server.base_url() + "/v1/config"), nullptr, [&](const HttpResponse&) { late = true; });
    short_lived.reset();
    // The condition never holds, so frames are stepped for the full 0.6 s, twice the server's
    // delay, and the false result is expected.
    run_until([] { return false; }, 0.6);
    EXPECT_FALSE(late);
}

TEST_F(HttpClientTest, TlsPeersAreCheckedAgainstTheGivenAuthorityAlsoThroughAProxy) {
    TestServer server(true);
    ASSERT_TRUE(server.running());
    ASSERT_FALSE(server.ca_file().empty());
    std::string url = server.base_url() + "/v1/config";

    // The request names no ca_file, so the server's certificate cannot be verified and the
    // transfer fails.
    auto untrusted = fetch(get(url));
    ASSERT_TRUE(untrusted);
    EXPECT_FALSE(untrusted->ok);

    HttpRequest trusted = get(url);
    trusted.ca_file = server.ca_file();
    auto direct = fetch(trusted);
    ASSERT_TRUE(direct);
    EXPECT_TRUE(direct->ok) << direct->error;
    EXPECT_EQ(direct->status, 200);

    int proxy = server.start_proxy();
    ASSERT_GT(proxy, 0);
    trusted.proxy_host = "127.0.0.1";
    trusted.proxy_port = proxy;
    auto tunnelled = fetch(trusted);
    ASSERT_TRUE(tunnelled);
    EXPECT_TRUE(tunnelled->ok) << tunnelled->error;
    // Exactly one connect to the server's own address proves that the request went through the
    // proxy and not straight to the server.
    EXPECT_EQ(server.proxy_connects(), std::vector<std::string>{"127.0.0.1:" + std::to_string(server.port())});

    // The tunnel must not loosen the check: the same proxy without the ca_file fails like the
    // direct request.
    HttpRequest proxied_untrusted = get(url);
    proxied_untrusted.proxy_host = "127.0.0.1";
    proxied_untrusted.proxy_port = proxy;
    auto refused = fetch(proxied_untrusted);
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->ok);
}

TEST(Url, EncodesValuesAndKnowsLoopbackAddresses) {
    EXPECT_EQ(Url::encode("daily:20261005"), "daily%3A20261005");
    EXPECT_EQ(Url::encode("a b+c/d&e=f~_.-"), "a%20b%2Bc%2Fd%26e%3Df~_.-");
    // Encoding works on UTF-8 bytes, not characters: đ is the two bytes C4 91, ê is C3 AA, and m
    // stays as it is.
    EXPECT_EQ(Url::encode("đêm"), "%C4%91%C3%AAm");
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://korvelin.example", true},
        {"HTTPS://korvelin.example/api", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://[::1]:9000/x", true},
        {"http://127.0.0.1.evil.example", false},
        {"http://user@127.0.0.1", true},
        {"http://127.0.0.1@evil.example", false},
        {"http://korvelin.example", false},
        {"http://10.0.0.1", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Url::is_secure_or_loopback(c.url), c.ok) << c.url;
}

} // namespace
