#include "cloud/CloudServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "cloud/HttpRequestHead.h"

namespace qv::cloud {

namespace {

using Clock = std::chrono::steady_clock;

const char* reasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 417:
            return "Expectation Failed";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Error";
    }
}

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for fd to become ready for events until deadline.
bool waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        const int ms = remainingMs(deadline);
        if (ms == 0) return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, ms);
        if (rc > 0) return true;
        if (rc == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool sendAll(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            data.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
        } else {
            return false;
        }
    }
    return true;
}

enum class ReadResult { Data, Closed, Timeout, Failed };

ReadResult readSome(int fd, std::string& buffer, Clock::time_point deadline) {
    char chunk[8192];
    for (;;) {
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
            return ReadResult::Data;
        }
        if (n == 0) return ReadResult::Closed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return ReadResult::Failed;
        if (!waitFor(fd, POLLIN, deadline)) return ReadResult::Timeout;
    }
}

std::string responseText(const CloudResponse& response) {
    std::string text =
        "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    text += "Content-Type: application/json; charset=utf-8\r\n";
    text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    if (!response.allow.empty()) text += "Allow: " + response.allow + "\r\n";
    text += "Connection: close\r\n\r\n";
    text += response.body;
    return text;
}

// Paths go to the log; keep them short and printable.
std::string loggable(std::string_view target) {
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

// Reads what the client still sends (up to a limit) after our answer, so that closing does not reset the
// connection before the client has read the answer.
void closeGracefully(int fd) {
    ::shutdown(fd, SHUT_WR);
    const auto deadline = Clock::now() + std::chrono::milliseconds(500);
    std::string sink;
    while (sink.size() < 1024 * 1024) {
        sink.clear();
        if (readSome(fd, sink, deadline) != ReadResult::Data) break;
    }
    ::close(fd);
}

}  // namespace

CloudServer::CloudServer(CloudHandler& handler, CloudServerOptions options)
    : handler_(handler), options_(std::move(options)) {}

CloudServer::~CloudServer() {
    if (listenFd_ >= 0) ::close(listenFd_);
}

bool CloudServer::listen(std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(options_.port);
    if (const int rc = ::getaddrinfo(options_.host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = "bad host address " + options_.host + ": " + ::gai_strerror(rc);
        return false;
    }
    const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        ::freeaddrinfo(found);
        return false;
    }
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ipv6_ = found->ai_family == AF_INET6;
    const bool bound = ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 64) == 0;
    ::freeaddrinfo(found);
    if (!bound) {
        error = "cannot listen on " + options_.host + ":" + service + ": " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(ipv6_ ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                        : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    listenFd_ = fd;
    return true;
}

std::string CloudServer::address() const {
    return (ipv6_ ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

void CloudServer::run(const std::atomic<bool>& stop) {
    while (!stop.load()) {
        pollfd p{listenFd_, POLLIN, 0};
        // Wake regularly to notice stop; signals also interrupt poll.
        if (::poll(&p, 1, 250) <= 0) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        {
            std::lock_guard lock(mutex_);
            if (active_ >= options_.maxConnections) {
                const auto deadline = Clock::now() + std::chrono::milliseconds(200);
                sendAll(fd, responseText(CloudHandler::error(503, "too many connections")), deadline);
                ::close(fd);
                continue;
            }
            ++active_;
        }
        try {
            std::thread([this, fd] {
                serveConnection(fd);
                finishConnection();
            }).detach();
        } catch (const std::system_error&) {
            ::close(fd);
            finishConnection();
        }
    }
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return active_ == 0; });
}

void CloudServer::finishConnection() {
    std::lock_guard lock(mutex_);
    --active_;
    idle_.notify_all();
}

void CloudServer::serveConnection(int fd) {
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::milliseconds(options_.requestTimeoutMs);
    std::string buffer;
    HttpRequestHead head;
    CloudResponse response;
    std::size_t headEnd = std::string::npos;
    bool answer = true;

    for (;;) {
        headEnd = buffer.find("\r\n\r\n");
        if (headEnd != std::string::npos) break;
        if (buffer.size() > options_.maxHeadBytes) break;
        const ReadResult r = readSome(fd, buffer, deadline);
        if (r == ReadResult::Timeout) break;
        if (r != ReadResult::Data) {
            answer = false;  // the client went away before sending a request
            break;
        }
    }

    std::size_t bodySize = 0;
    int headStatus = 0;
    std::string headReason;
    if (!answer) {
        ::close(fd);
        return;
    } else if (headEnd == std::string::npos || headEnd > options_.maxHeadBytes) {
        response = buffer.size() > options_.maxHeadBytes ? CloudHandler::error(431, "request head too large")
                                                         : CloudHandler::error(408, "request timed out");
    } else if (!HttpRequestHead::parse(std::string_view(buffer).substr(0, headEnd), head, headStatus,
                                       headReason)) {
        response = CloudHandler::error(headStatus, headReason);
    } else if (head.contentLength > options_.maxBodyBytes) {
        response = CloudHandler::error(413, "request body too large");
    } else {
        const std::size_t bodyStart = headEnd + 4;
        bool complete = buffer.size() - bodyStart >= head.contentLength;
        if (!complete && head.expectContinue) sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n", deadline);
        while (!complete) {
            const ReadResult r = readSome(fd, buffer, deadline);
            if (r != ReadResult::Data) break;
            complete = buffer.size() - bodyStart >= head.contentLength;
        }
        if (complete) {
            bodySize = head.contentLength;
            response = handler_.handle(head.method, head.target,
                                       std::string_view(buffer).substr(bodyStart, head.contentLength));
        } else {
            response = CloudHandler::error(408, "request body incomplete");
        }
    }

    const bool sent = sendAll(fd, responseText(response), deadline);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
    std::fprintf(stderr, "quorvex-cloud: %s %s -> %d (request body %zu B, answer %zu B, %lld ms)%s\n",
                 head.method.empty() ? "-" : loggable(head.method).c_str(),
                 head.target.empty() ? "-" : loggable(head.target).c_str(), response.status, bodySize,
                 response.body.size(), static_cast<long long>(ms), sent ? "" : " [answer not delivered]");
    closeGracefully(fd);
}

}  // namespace qv::cloud
