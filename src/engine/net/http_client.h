#pragma once
// HTTP and HTTPS transfers over libcurl, run on a worker thread of the client's own: the game's main thread never
// waits on the network. Each request is one transfer with its own time-out, proxy and trust; several may run at
// once. Completions are handed back on the main thread at the start of the tree's next frame, through callbacks
// bound to an owner node, so a page freed meanwhile never hears back. Destroying the client cancels what is in
// flight; those callbacks never run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Node;
class Tree;

struct HttpRequest {
    // "GET", "POST", "PUT", ...
    std::string method = "GET";
    // An http:// or https:// address.
    std::string url;
    // Whole header lines, "Name: value".
    std::vector<std::string> headers;
    // Sent as the request body when not empty.
    std::string body;
    // For the whole transfer, connecting included.
    int timeout_ms = 10000;
    // An HTTP proxy reached with CONNECT; an empty host means no proxy at all (the proxy variables of the
    // environment are not read either).
    std::string proxy_host;
    int proxy_port = 0;
    // A PEM file of the certificate authority that TLS peers are checked against, instead of the system's; empty
    // keeps the system's. The peer is always checked.
    std::string ca_file;
    // A reply body longer than this fails the transfer.
    size_t max_body = 16u << 20;
};

struct HttpResponse {
    // The transfer completed, whatever its HTTP status.
    bool ok = false;
    int status = 0;
    std::string body;
    // Why a transfer failed (libcurl's words), for the log.
    std::string error;
};

class HttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;

    // Completions are posted to tree, which must outlive the client.
    explicit HttpClient(Tree& tree);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the transfer. done runs later on the main thread, unless an owner was given and is freed by then.
    // False, and done is never called, when the request cannot be started (an address that is not http or https).
    bool send(HttpRequest request, Node* owner, Done done);
    // Transfers started whose callbacks have not run yet.
    size_t in_flight() const;

private:
    struct Worker;
    struct Waiting;

    Tree& _tree;
    std::unique_ptr<Worker> _worker;
    // Callbacks by transfer id, touched on the main thread only; the posted completions hold it weakly.
    std::shared_ptr<Waiting> _waiting;
    uint64_t _next_id = 0;
};
