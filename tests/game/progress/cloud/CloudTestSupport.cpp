/*
 * Gives the cloud-save tests a main-thread pump and a small HTTP server on a loopback port chosen
 * by the system. The server runs one thread that accepts a connection, reads one request, records
 * it, then sends the configured reply or holds the socket open. Connections are served one after
 * another, so requests are recorded in the order they were accepted. The test thread changes the
 * reply and copies the records under the same mutex the server thread takes. The pump runs queued
 * tasks on the calling thread, so completions can be seen without a running game.
 */
#include "game/progress/cloud/CloudTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "director/TaskQueue.h"
#include "net/HttpClient.h"

extern char** environ;

namespace cloudtest {

using Clock = std::chrono::steady_clock;

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        qv::TaskQueue::runPending();
        // The condition is tested after the tasks run and before the clock, so even a limit of
        // zero gives it one pass.
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void settle() {
    qv::HttpClient::getInstance()->drain();
    qv::TaskQueue::runPending();
}

// ---- the real server ----

// ---- the scripted server ----

ScriptedServer::ScriptedServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so parallel tests do not collide; getsockname reads
    // the choice back after the bind.
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The reply must exist before the thread starts, or an early request would get an empty one.
    answerJson("{}");
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    stop_ = true;
    // Joining first means the server thread can no longer touch held_ or accept on the listening
    // socket when they are closed. Its polls last at most 50 ms, so it soon sees stop_.
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listenFd_);
}

void ScriptedServer::answerJson(const std::string& body, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
             "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n\r\n" + body;
    silent_ = false;
}

void ScriptedServer::neverAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_ = true;
}

std::string ScriptedServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<SeenRequest> ScriptedServer::requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
}

void ScriptedServer::run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd >= 0) serve(fd);
    }
}

void ScriptedServer::serve(int fd) {
    std::string in;
    size_t headEnd = std::string::npos, want = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline && !stop_) {
        if (headEnd == std::string::npos) {
            headEnd = in.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const size_t cl = in.find("Content-Length: ");
                // The 16 skips "Content-Length: " itself. Without that header in the head, no body
                // is awaited.
                want = cl != std::string::npos && cl < headEnd
                           ? std::strtoul(in.c_str() + cl + 16, nullptr, 10)
                           : 0;
            }
        }
        // With headEnd at 60 and a body of 10, the request is complete at 74 bytes; the 4 is the
        // blank-line separator.
        if (headEnd != std::string::npos && in.size() >= headEnd + 4 + want) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
    }
    SeenRequest r;
    if (headEnd != std::string::npos) {
        r.head = in.substr(0, headEnd);
        r.body = in.substr(headEnd + 4);
        const size_t sp1 = r.head.find(' '), sp2 = r.head.find(' ', sp1 + 1);
        r.method = r.head.substr(0, sp1);
        // For "POST /a HTTP/1.1" the spaces are at 4 and 7, so the target is the 2 characters from
        // 5.
        r.target = r.head.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    std::string reply;
    bool silent;
    {
        // Copying the reply here lets the send below run without the lock.
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back(r);
        reply = reply_;
        silent = silent_;
    }
    if (silent) {
        // Closing the socket would end the client's wait, so it stays open until the destructor.
        held_.push_back(fd);
        return;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would kill the test program.
        const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (the size cap)
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace cloudtest
