#include "cloud/CloudServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qv::cloud {

namespace {

using Clock = std::chrono::steady_clock;

// Reads and writes wait in slices this long, so a stop is noticed within one of them.
constexpr int kSliceMs = 50;

// A connection the serving thread is reading from: one request, with deadlines for the whole of it.
struct Connection;
// Set on the thread that serves a connection: the pre-routing handler moves its deadline from the
// head to the body, and answers 503 when the connection never found a worker.
thread_local Connection* current = nullptr;

struct Connection {
    int fd = -1;
    Clock::time_point deadline;  // the head (then the body) must have arrived by then
    bool headRead = false;
    bool shed = false;  // served without a worker: answered 503
    std::size_t headBytesRead = 0;
    const CloudServerOptions* options = nullptr;
    const std::atomic<bool>* stopping = nullptr;
};

// The library reads and writes through this: every read is bounded by the connection's deadline
// (not only by a time-out per read, which a client sending a byte at a time could renew for ever),
// and everything ends at once when the server stops.
class DeadlineStream : public httplib::Stream {
public:
    explicit DeadlineStream(Connection& c) : c_(c) {}

    bool is_readable() const override { return wait(POLLIN, readLimit()); }
    bool is_writable() const override { return wait(POLLOUT, writeLimit()); }

    ssize_t read(char* ptr, size_t size) override {
        if (!c_.headRead) {
            // A head larger than this is refused anyway; reading on would only fill memory.
            const std::size_t room = c_.options->maxHeadBytes * 2;
            if (c_.headBytesRead >= room) return -1;
            size = std::min(size, room - c_.headBytesRead);
        }
        for (;;) {
            const ssize_t n = ::recv(c_.fd, ptr, size, MSG_DONTWAIT);
            if (n >= 0) {
                if (!c_.headRead) c_.headBytesRead += (std::size_t)n;
                return n;
            }
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            if (!wait(POLLIN, readLimit())) return -1;
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            const ssize_t n = ::send(c_.fd, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n >= 0) return n;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
            if (!wait(POLLOUT, writeLimit())) return -1;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { address(true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { address(false, ip, port); }
    socket_t socket() const override { return c_.fd; }

private:
    // A single read waits at most the read time-out, and never past the connection's deadline.
    Clock::time_point readLimit() const {
        return std::min(c_.deadline, Clock::now() + std::chrono::milliseconds(c_.options->readTimeoutMs));
    }
    Clock::time_point writeLimit() const {
        return Clock::now() + std::chrono::milliseconds(c_.options->readTimeoutMs);
    }

    bool wait(short events, Clock::time_point limit) const {
        for (;;) {
            if (c_.stopping->load()) return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{c_.fd, events, 0};
            const int r = ::poll(&p, 1, (int)std::min<long long>(left, kSliceMs));
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
        }
    }

    void address(bool remote, std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        const int r = remote ? ::getpeername(c_.fd, reinterpret_cast<sockaddr*>(&addr), &len)
                             : ::getsockname(c_.fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ip.clear();
        port = 0;
        if (r != 0) return;
        char text[INET6_ADDRSTRLEN] = {0};
        if (addr.ss_family == AF_INET) {
            const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
            ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
            port = ntohs(a->sin_port);
        } else if (addr.ss_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
            ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
            port = ntohs(a->sin6_port);
        }
        ip = text;
    }

    Connection& c_;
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

// The library's request handling (parsing, routing, answers) on connections this server accepts
// and schedules itself: a fixed pool of workers, a wait list whose connections get 503 when no
// worker frees up in time, and deadlines on whole requests.
class CloudHttpServer : public httplib::Server {
public:
    CloudHttpServer() = default;

    int listenFd() const { return svr_sock_; }
    void widenBacklog(int connections) { ::listen(svr_sock_, connections); }
    void closeListener() {
        const int fd = svr_sock_.exchange(INVALID_SOCKET);
        if (fd != INVALID_SOCKET) ::close(fd);
    }

    // One request on the connection, then the connection is closed.
    void serve(Connection& c) {
        current = &c;
        DeadlineStream stream(c);
        bool closed = false;
        process_request(stream, /*close_connection=*/true, closed, nullptr);
        current = nullptr;
        ::shutdown(c.fd, SHUT_WR);
        ::close(c.fd);
    }
};

// The workers and the wait list.
class CloudServer::Pool {
public:
    Pool(CloudHttpServer& http, const CloudServerOptions& options, const std::atomic<bool>& stopping)
        : http_(http), options_(options), stopping_(stopping) {
        for (int i = 0; i < std::max(1, options.workers); ++i) threads_.emplace_back([this] { work(); });
    }

    // A new connection: to a worker, or to the wait list, or (the list full) answered 503 at once.
    void add(int fd) {
        std::unique_lock lock(mutex_);
        // Connections being served plus those waiting: past the pool and its list, shed.
        if (busy_ + jobs_.size() >= (std::size_t)threads_.size() + options_.maxQueued) {
            lock.unlock();
            shed(fd);
            return;
        }
        jobs_.push_back({fd, Clock::now()});
        ready_.notify_one();
    }

    // Connections that waited too long for a worker are answered 503 instead of waiting on.
    void sweep() {
        std::vector<int> late;
        {
            std::lock_guard lock(mutex_);
            const auto limit = Clock::now() - std::chrono::milliseconds(options_.maxWaitMs);
            while (!jobs_.empty() && jobs_.front().since <= limit) {
                late.push_back(jobs_.front().fd);
                jobs_.pop_front();
            }
        }
        for (int fd : late) shed(fd);
    }

    void shutdown() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
        std::unique_lock lock(mutex_);
        shedDone_.wait(lock, [this] { return shedding_ == 0; });
        for (const Job& j : jobs_) ::close(j.fd);
        jobs_.clear();
    }

private:
    struct Job {
        int fd;
        Clock::time_point since;
    };
    static constexpr int kMaxShedding = 256;

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return done_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = jobs_.front();
                jobs_.pop_front();
                ++busy_;
            }
            Connection c = connection(job.fd, options_.headTimeoutMs);
            http_.serve(c);
            std::lock_guard lock(mutex_);
            --busy_;
        }
    }

    // Answered 503 on a short-lived thread of its own (the head is still read, briefly, so the
    // client sees the answer instead of a reset); past kMaxShedding of those, closed outright.
    void shed(int fd) {
        {
            std::lock_guard lock(mutex_);
            if (shedding_ >= kMaxShedding) {
                ::close(fd);
                return;
            }
            ++shedding_;
        }
        std::thread([this, fd] {
            Connection c = connection(fd, std::min(options_.headTimeoutMs, 1000));
            c.shed = true;
            http_.serve(c);
            std::lock_guard lock(mutex_);
            --shedding_;
            shedDone_.notify_all();
        }).detach();
    }

    Connection connection(int fd, int headMs) const {
        Connection c;
        c.fd = fd;
        c.deadline = Clock::now() + std::chrono::milliseconds(headMs);
        c.options = &options_;
        c.stopping = &stopping_;
        return c;
    }

    CloudHttpServer& http_;
    const CloudServerOptions& options_;
    const std::atomic<bool>& stopping_;
    std::mutex mutex_;
    std::condition_variable ready_, shedDone_;
    std::deque<Job> jobs_;
    std::vector<std::thread> threads_;
    std::size_t busy_ = 0;  // workers serving a connection
    int shedding_ = 0;
    bool done_ = false;
};

CloudServer::CloudServer(CloudHandler& handler, CloudServerOptions options)
    : handler_(handler), options_(std::move(options)), server_(std::make_unique<CloudHttpServer>()) {
    setUpRoutes();
}

CloudServer::~CloudServer() { server_->closeListener(); }

void CloudServer::setUpRoutes() {
    httplib::Server& s = *server_;
    s.set_keep_alive_max_count(1);
    s.set_payload_max_length(options_.maxBodyBytes);

    // Before the body is read: refuse what is too big or arrives while we are too busy.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (current) {
            current->headRead = true;
            current->deadline = Clock::now() + std::chrono::milliseconds(options_.bodyTimeoutMs);
        }
        if (headBytes(req) > options_.maxHeadBytes) {
            answer(res, CloudHandler::error(431, "request head too large"));
            return httplib::Server::HandlerResponse::Handled;
        }
        if ((current && current->shed) || inFlight_.load() >= options_.maxInFlight) {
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
    // The library listens with a backlog of a handful of connections; a burst of clients beyond
    // it would wait for the kernel's SYN retries (a second and more).
    server_->widenBacklog(1024);
    return true;
}

std::string CloudServer::address() const {
    const bool ipv6 = options_.host.find(':') != std::string::npos;
    const int shown = port_ != 0 ? port_ : options_.port;
    return (ipv6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(shown);
}

void CloudServer::run(const std::atomic<bool>& stop) {
    std::atomic<bool> stopping{false};
    Pool pool(*server_, options_, stopping);
    const int listenFd = server_->listenFd();
    if (listenFd != INVALID_SOCKET) ::fcntl(listenFd, F_SETFL, ::fcntl(listenFd, F_GETFL) | O_NONBLOCK);
    while (!stop.load() && listenFd != INVALID_SOCKET) {
        pollfd p{listenFd, POLLIN, 0};
        const int r = ::poll(&p, 1, kSliceMs);
        pool.sweep();
        if (r <= 0) continue;
        // Everything waiting at once, so a burst does not wait a slice per connection.
        for (;;) {
            const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) break;
            pool.add(fd);
        }
    }
    // Connections being read are cut at once; requests being answered finish.
    stopping.store(true);
    server_->closeListener();
    pool.shutdown();
}

}  // namespace qv::cloud
