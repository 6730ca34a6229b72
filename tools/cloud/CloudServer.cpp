#include "cloud/CloudServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::cloud {

namespace {

// Set on the thread that serves a connection which arrived with the wait list full: its request
// is answered 503 at once.
thread_local bool shedding = false;

// A fixed pool with a bounded wait list. The library's own pool queues without bound, so a flood
// of connections would make every client wait behind the slowest; here a connection that finds
// the list full is served on a short-lived thread of its own that answers 503 at once (at most
// kMaxShedding of those run together; past that, it waits in the list like the rest).
class BoundedPool : public httplib::TaskQueue {
public:
    static constexpr int kMaxShedding = 256;

    BoundedPool(int workers, std::size_t maxQueued) : capacity_((std::size_t)workers + maxQueued) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
    }
    ~BoundedPool() override = default;

    void enqueue(std::function<void()> fn) override {
        {
            std::unique_lock lock(mutex_);
            // Connections being served plus those waiting: past the pool and its list, shed.
            if (busy_ + jobs_.size() >= capacity_ && shedding_ < kMaxShedding) {
                ++shedding_;
                lock.unlock();
                std::thread([this, fn = std::move(fn)] {
                    shedding = true;
                    fn();
                    std::lock_guard done(mutex_);
                    --shedding_;
                    ready_.notify_all();
                }).detach();
                return;
            }
            jobs_.push_back(std::move(fn));
        }
        ready_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return shedding_ == 0; });  // detached ones touch this pool
    }

private:
    void work() {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;  // stopping, nothing left
                fn = std::move(jobs_.front());
                jobs_.pop_front();
                ++busy_;
            }
            fn();
            std::lock_guard lock(mutex_);
            --busy_;
        }
    }

    const std::size_t capacity_;  // workers plus the wait list
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;  // workers serving a connection
    int shedding_ = 0;
    bool stopping_ = false;
};

// The path of a target without its query, cut and with control bytes masked, so that a request
// can neither flood nor forge the log; the query (it names the account) is never logged.
std::string loggable(const std::string& target) {
    std::string out;
    for (char c : target.substr(0, target.find('?'))) {
        if (out.size() >= 120) {
            out += "...";
            break;
        }
        out += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
    }
    return out;
}

std::size_t headBytes(const httplib::Request& req) {
    std::size_t bytes = req.method.size() + req.target.size() + req.version.size() + 4;
    for (const auto& [name, value] : req.headers) bytes += name.size() + value.size() + 4;
    return bytes;
}

void answer(httplib::Response& res, const CloudResponse& response) {
    res.status = response.status;
    if (!response.allow.empty()) res.set_header("Allow", response.allow);
    res.set_content(response.body, "application/json");
}

}  // namespace

// The library listens with a backlog of a handful of connections; a burst of clients beyond it
// would wait for the kernel's SYN retries (a second and more). Listening again widens it.
class CloudHttpServer : public httplib::Server {
public:
    void widenBacklog(int connections) { ::listen(svr_sock_, connections); }
};

CloudServer::CloudServer(CloudHandler& handler, CloudServerOptions options)
    : handler_(handler), options_(std::move(options)), server_(std::make_unique<CloudHttpServer>()) {
    setUpRoutes();
}

CloudServer::~CloudServer() = default;

void CloudServer::setUpRoutes() {
    httplib::Server& s = *server_;
    const int workers = options_.workers;
    const std::size_t maxQueued = options_.maxQueued;
    s.new_task_queue = [workers, maxQueued] { return new BoundedPool(workers, maxQueued); };
    const auto timeout = std::chrono::milliseconds(options_.readTimeoutMs);
    s.set_read_timeout(timeout);
    s.set_write_timeout(timeout);
    s.set_keep_alive_max_count(1);
    s.set_payload_max_length(options_.maxBodyBytes);

    // Before the body is read: refuse what is too big or arrives while we are too busy.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (headBytes(req) > options_.maxHeadBytes) {
            answer(res, CloudHandler::error(431, "request head too large"));
            return httplib::Server::HandlerResponse::Handled;
        }
        if (shedding || inFlight_.load() >= options_.maxInFlight) {
            answer(res, CloudHandler::error(503, "server busy, try again"));
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    const auto serve = [this](const httplib::Request& req, httplib::Response& res) {
        ++inFlight_;
        answer(res, handler_.handle(req.method, req.target, req.body));
        --inFlight_;
    };
    s.Get(".*", serve);
    s.Post(".*", serve);
    s.Put(".*", serve);
    s.Delete(".*", serve);
    s.Patch(".*", serve);

    // The library's own refusals (malformed request, body too large…) get a JSON message too.
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const char* message = res.status == 413   ? "request body too large"
                                  : res.status == 414 ? "request target too long"
                                  : res.status == 404 ? "unknown path"
                                                      : "malformed request";
            answer(res, CloudHandler::error(res.status, message));
            return httplib::Server::HandlerResponse::Handled;
        }));

    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        std::fprintf(stderr, "quorvex-cloud: %s %s -> %d (request body %zu B, answer %zu B)\n",
                     req.method.empty() ? "-" : loggable(req.method).c_str(),
                     req.target.empty() ? "-" : loggable(req.target).c_str(), res.status, req.body.size(),
                     res.body.size());
    });
}

bool CloudServer::listen(std::string& error) {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ <= 0) return error = "cannot listen on " + options_.host, false;
    } else {
        if (!server_->bind_to_port(options_.host, options_.port))
            return error = "cannot listen on " + address(), false;
        port_ = options_.port;
    }
    server_->widenBacklog(1024);
    return true;
}

std::string CloudServer::address() const {
    const bool ipv6 = options_.host.find(':') != std::string::npos;
    const int shown = port_ != 0 ? port_ : options_.port;
    return (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(shown);
}

void CloudServer::run(const std::atomic<bool>& stop) {
    std::atomic<bool> done{false};
    std::thread watcher([this, &stop, &done] {
        while (!stop.load() && !done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server_->stop();
    });
    server_->listen_after_bind();  // returns after stop(), once the pool has finished its work
    done.store(true);
    watcher.join();
}

}  // namespace qv::cloud
