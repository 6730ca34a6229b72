/*
 * Serves canned answers over real loopback sockets so the client can be tested without a network.
 * One thread accepts connections and gives each its own worker, which reads a request, records it
 * and answers by path. The request list, the open descriptors and the worker list are shared under
 * one mutex. Waiting threads poll in 50 ms steps and look at the stop flag in between, which lets
 * the destructor end them.
 */
#include "engine/net/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <strings.h>

namespace {

// send may take only part of the data, so this loops until the rest is gone. MSG_NOSIGNAL turns a
// write to a closed connection into an error return; otherwise SIGPIPE could end the test process.
bool sendAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

std::string answer(int status, const char* reason, const std::string& body) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body;
}

// On success the caller owns the returned descriptor and port is set; on failure the result is -1
// and port is left as it was.
int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;  // the system picks a free port
    if (::bind(fd, (sockaddr*)&addr, sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // The chosen port is known only after bind, so it is read back here and converted from network
    // byte order.
    socklen_t len = sizeof addr;
    ::getsockname(fd, (sockaddr*)&addr, &len);
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

std::string ReceivedRequest::header(const std::string& name) const {
    for (const std::string& h : headers) {
        size_t colon = h.find(':');
        // Requiring the colon right after the name rules out longer headers with the same
        // beginning. For "X-Trace: a  b;c" the colon is at 7, and the value starts at 9 with its
        // inner spaces kept.
        if (colon == name.size() && ::strncasecmp(h.c_str(), name.c_str(), name.size()) == 0) {
            size_t v = h.find_first_not_of(' ', colon + 1);
            return v == std::string::npos ? "" : h.substr(v);
        }
    }
    return "";
}

TestHttpServer::TestHttpServer(size_t hugeBytes) : hugeBytes_(hugeBytes) {
    listenFd_ = bindLoopback(port_);
    // If binding or listening fails, listenFd_ is -1 and no accept thread starts; the destructor
    // copes with both.
    if (listenFd_ >= 0 && ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    if (listenFd_ >= 0) acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
    stopping_ = true;
    // The accept thread is joined first, so no new worker can appear while the existing ones are
    // collected.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // This wakes workers blocked on their sockets but leaves closing to them, since each
        // worker closes its own descriptor.
        for (int fd : openFds_) ::shutdown(fd, SHUT_RDWR);
        workers.swap(workers_);
    }
    // Joined after the lock is released: a worker takes the same mutex at its end, so joining
    // under it would deadlock.
    for (auto& t : workers) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TestHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> TestHttpServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool TestHttpServer::waitForRequests(size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before waiting, so requests that arrived earlier count too.
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return requests_.size() >= count; });
}

int TestHttpServer::unusedPort() {
    int port = 0;
    int fd = bindLoopback(port);
    if (fd >= 0) ::close(fd);  // bound but never listening: connections are refused
    return port;
}

void TestHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) != 1) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Listed before its worker starts, so the removal at the end of serve finds it.
        openFds_.push_back(fd);
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void TestHttpServer::serve(int fd) {
    std::string data;
    char buf[65536];
    size_t headerEnd = std::string::npos;
    // Returns true only after adding at least one byte to data. A closed connection, an error or
    // the stop flag gives false, while a poll timeout just looks at the flag again.
    auto readMore = [&]() {
        while (!stopping_) {
            pollfd p{fd, POLLIN, 0};
            int r = ::poll(&p, 1, 50);
            if (r == 0) continue;
            if (r < 0) return false;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, (size_t)n);
            return true;
        }
        return false;
    };
    ReceivedRequest req;
    bool complete = false;
    // The whole buffer is searched after each read because the blank line may be split between two
    // reads. Without one, reading stops once 1 << 20 bytes have been collected.
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < (1 << 20))
        if (!readMore()) break;
    if (headerEnd != std::string::npos) {
        std::string head = data.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        std::string requestLine = head.substr(0, lineEnd);
        // For "GET /ok HTTP/1.1" the spaces are at 3 and 7, so the path is the 7 - 3 - 1 = 3
        // characters from index 4.
        size_t sp1 = requestLine.find(' ');
        size_t sp2 = requestLine.find(' ', sp1 + 1);
        req.method = requestLine.substr(0, sp1);
        req.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
        while (pos < head.size()) {
            size_t e = head.find("\r\n", pos);
            // The blank line was cut off with head, so the last header has no line end of its own.
            if (e == std::string::npos) e = head.size();
            req.headers.push_back(head.substr(pos, e - pos));
            pos = e + 2;
        }
        // A request without this header gets length 0 and is complete at once with an empty body.
        size_t length = std::strtoul(req.header("Content-Length").c_str(), nullptr, 10);
        // A client that sent this header may hold its body back until told to continue, so the
        // reply must go out before the body is read.
        if (::strcasecmp(req.header("Expect").c_str(), "100-continue") == 0)
            sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
        complete = true;
        // The 4 skips the blank-line marker. Body bytes that came in with the headers are already
        // in data and count.
        while (data.size() < headerEnd + 4 + length)
            if (!readMore()) {
                complete = false;
                break;
            }
        if (complete) req.body = data.substr(headerEnd + 4, length);
    }
    if (complete) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the answer is sent, so a test that has its response is sure to find
            // the request here.
            requests_.push_back(req);
        }
        changed_.notify_all();
        if (req.path == "/ok") {
            sendAll(fd, answer(200, "OK", "hello"));
        } else if (req.path == "/echo") {
            sendAll(fd, answer(200, "OK", req.body));
        } else if (req.path == "/huge" || req.path == "/stream") {
            // /stream announces no length, so only the client's own count can stop it.
            std::string head = "HTTP/1.1 200 OK\r\n";
            if (req.path == "/huge") head += "Content-Length: " + std::to_string(hugeBytes_) + "\r\n";
            head += "Connection: close\r\n\r\n";
            if (sendAll(fd, head)) {
                std::string chunk(65536, 'x');
                // Stops early when the client hangs up or the server is stopping. The min trims
                // the last chunk if the size is not a multiple of 65536; 4194304 bytes are exactly
                // 64 chunks.
                for (size_t sent = 0; sent < hugeBytes_ && !stopping_; sent += chunk.size()) {
                    if (!sendAll(fd, chunk.substr(0, std::min(chunk.size(), hugeBytes_ - sent)))) break;
                }
            }
        } else if (req.path == "/slow") {
            while (readMore()) {
            }  // until the client hangs up or the server stops
        } else {
            sendAll(fd, answer(404, "Not Found", "not found"));
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Removed before the close, because the system may reuse the number at once and the
        // destructor would then shut down a different connection.
        openFds_.erase(std::remove(openFds_.begin(), openFds_.end(), fd), openFds_.end());
    }
    ::close(fd);
}
