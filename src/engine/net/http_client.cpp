/*
 * Runs HTTP transfers through libcurl's multi interface on one background thread and brings each
 * result back through the tree. Sending files the callback under a fresh id and queues the id and
 * request for the worker. The worker starts queued jobs, drives them all together and posts each
 * finished response to the tree, where the id is looked up again and the callback run. The mutex
 * guards the job queue and the quit flag; the callback table is reached from the worker's side
 * only through a weak pointer that the posted completion locks.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/core/handle.h"
#include "engine/core/tree.h"

namespace {

bool is_web_address(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size())
            return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i])
                return false;
        return true;
    };
    return starts("https://") || starts("http://");
}

void global_init() {
    static std::once_flag once;
    // Several clients may exist, but libcurl's global set-up runs once per process, before the
    // first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct HttpClient::Waiting {
    struct Entry {
        Handle<Node> owner;
        // Tells a request sent without an owner from one whose owner was freed since; the handle
        // alone reads null for both.
        bool owned;
        Done done;
    };
    std::unordered_map<uint64_t, Entry> entries;
};

// The worker thread and the transfers it runs. Everything here but the job queue belongs to the thread.
struct HttpClient::Worker {
    struct Job {
        uint64_t id;
        HttpRequest request;
    };
    struct Transfer {
        uint64_t id;
        HttpRequest request;
        HttpResponse response;
        curl_slist* headers = nullptr;
        bool too_long = false;
        char error[CURL_ERROR_SIZE] = {};
    };

    Tree& tree;
    std::weak_ptr<Waiting> waiting;
    CURLM* multi = nullptr;
    std::mutex mutex;
    std::deque<Job> jobs;
    bool quit = false;
    std::thread thread;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> running;

    Worker(Tree& t, std::weak_ptr<Waiting> w) : tree(t), waiting(std::move(w)) {
        global_init();
        multi = curl_multi_init();
        // Started last: run uses the multi handle at once, and every member is constructed by the
        // time the body runs.
        thread = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard lock(mutex);
            quit = true;
        }
        // Ends a poll that could otherwise sleep for up to a second before the thread sees quit.
        curl_multi_wakeup(multi);
        thread.join();
        // Once the thread is joined its transfers may be touched from here. Easy handles leave the
        // multi handle before it is cleaned up, and no completion is posted for them.
        for (auto& [easy, t] : running) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            curl_slist_free_all(t->headers);
        }
        curl_multi_cleanup(multi);
    }

    void push(Job job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
        }
        curl_multi_wakeup(multi);
    }

    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // The limit is inclusive: with max_body 10 and 6 bytes held, a chunk of 4 is kept and one
        // of 5 aborts. The flag lets done report the real reason instead of libcurl's write error.
        if (t->response.body.size() + n > t->request.max_body) {
            t->too_long = true;
            return 0; // aborts the transfer
        }
        t->response.body.append(data, n);
        return n;
    }

    void start(Job job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->request = std::move(job.request);
        const HttpRequest& r = t->request;
        CURL* easy = curl_easy_init();
        if (!easy) {
            t->response.error = "curl_easy_init failed";
            finish(std::move(t));
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A redirect is not followed; it completes as an ordinary reply with its 3xx status.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeout_ms));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeout_ms));
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // libcurl keeps these raw pointers into the Transfer. They stay valid when the unique_ptr
        // moves into running, since the object itself does not move.
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::on_body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
        if (r.proxy_host.empty()) {
            // An empty proxy also keeps libcurl from taking one from the environment.
            curl_easy_setopt(easy, CURLOPT_PROXY, "");
        } else {
            std::string proxy = "http://" + r.proxy_host + ":" + std::to_string(r.proxy_port);
            curl_easy_setopt(easy, CURLOPT_PROXY, proxy.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        }
        if (!r.ca_file.empty())
            curl_easy_setopt(easy, CURLOPT_CAINFO, r.ca_file.c_str());
        if (r.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            // The size must be set before COPYPOSTFIELDS, which copies that many bytes; without it
            // the body would end at its first zero byte.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        for (const std::string& h : r.headers)
            t->headers = curl_slist_append(t->headers, h.c_str());
        // No "100 Continue" round trip before a body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        // libcurl does not copy the list, so the Transfer holds it until the easy handle is
        // cleaned up.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi, easy);
        running.emplace(easy, std::move(t));
    }

    void done(CURL* easy, CURLcode code) {
        auto it = running.find(easy);
        if (it == running.end())
            return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        running.erase(it);
        long status = 0;
        // Must be read before the handle is cleaned up. It stays 0 when no response arrived.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        curl_slist_free_all(t->headers);
        t->headers = nullptr;
        t->response.status = static_cast<int>(status);
        t->response.ok = code == CURLE_OK;
        if (!t->response.ok) {
            // The most specific reason wins: our own limit, then libcurl's detailed message, then
            // the general text for the code.
            t->response.error = t->too_long   ? std::string("reply too long")
                                : t->error[0] ? std::string(t->error)
                                              : std::string(curl_easy_strerror(code));
            t->response.body.clear();
        }
        finish(std::move(t));
    }

    void finish(std::unique_ptr<Transfer> t) {
        // Called on the worker thread, so it touches no callback itself; the closure carries the
        // id and response, and does the lookup when the tree runs it.
        tree.post([w = waiting, id = t->id, response = std::move(t->response)] {
            std::shared_ptr<Waiting> waiting = w.lock();
            if (!waiting)
                return;
            auto it = waiting->entries.find(id);
            if (it == waiting->entries.end())
                return;
            // Taken out of the table before the call, so the callback may send again without
            // disturbing this entry and is no longer counted in flight.
            Waiting::Entry entry = std::move(it->second);
            waiting->entries.erase(it);
            if (entry.owned && !entry.owner.get())
                return;
            if (entry.done)
                entry.done(response);
        });
    }

    void run() {
        for (;;) {
            std::deque<Job> fresh;
            {
                std::lock_guard lock(mutex);
                if (quit)
                    return;
                // Takes the whole queue in one swap, so the lock is not held while transfers are
                // set up.
                fresh.swap(jobs);
            }
            for (Job& job : fresh)
                start(std::move(job));
            int still = 0;
            curl_multi_perform(multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                // The result is passed by value because msg does not survive the removal of its
                // handle inside done.
                if (msg->msg == CURLMSG_DONE)
                    done(msg->easy_handle, msg->data.result);
            }
            // Returns early on socket activity, a libcurl time-out or a wake-up. A wake-up sent
            // before the poll begins is not lost, so a job pushed just after the swap is picked up
            // promptly.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

HttpClient::HttpClient(Tree& tree) : _tree(tree), _waiting(std::make_shared<Waiting>()) {
    _worker = std::make_unique<Worker>(_tree, _waiting);
}

HttpClient::~HttpClient() {
    // Joining the worker first means nothing more is posted; completions already posted then find
    // the table gone and return.
    _worker.reset();
    _waiting.reset();
}

bool HttpClient::send(HttpRequest request, Node* owner, Done done) {
    // The address reaches libcurl as a C string, so an embedded zero byte would silently cut it
    // short.
    if (!is_web_address(request.url) || request.url.find('\0') != std::string::npos)
        return false;
    uint64_t id = ++_next_id;
    _waiting->entries.emplace(id, Waiting::Entry{Handle<Node>(owner), owner != nullptr, std::move(done)});
    _worker->push({id, std::move(request)});
    return true;
}

size_t HttpClient::in_flight() const {
    // A request whose owner was freed still counts until its completion arrives.
    return _waiting->entries.size();
}
