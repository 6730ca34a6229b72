/*
 * Gives the cloud tests two HTTP servers on the loopback address and a way to run queued tasks on
 * the calling thread. CloudServerProcess starts the server binary as a child and learns its port
 * from the first line it prints. ScriptedServer answers from a thread of its own with one prepared
 * reply, or holds connections open in silence, and records each request. The reply, the silent
 * flag and the record are shared with the test under one mutex. Both servers end in their
 * destructors, and baseUrl is useful only once the port is known.
 */
#include "game/cloud/CloudTestSupport.h"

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

// Handed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace cloudtest {

using Clock = std::chrono::steady_clock;

// Runs queued tasks before each check, and checks before looking at the clock, so `done` is asked
// at least once even with zero seconds.
bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        qv::TaskQueue::runPending();
        if (done()) return true;
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Draining comes first so that tasks it leaves in the queue are run by the pass that follows.
void settle() {
    qv::HttpClient::getInstance()->drain();
    qv::TaskQueue::runPending();
}

// ---- the real server ----

CloudServerProcess::~CloudServerProcess() {
    // Only a real child is signalled: kill with 0 or -1 would reach a whole group of processes.
    // Waiting afterwards reaps the child.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool CloudServerProcess::start(const std::string& dbPath, std::string& error) {
    const std::string binary = std::string(QUORVEX_BINARY_DIR) + "/quorvex-cloud";
    int out[2];
    // The comma stores the message and then yields false as the return value; the other failure
    // returns do the same.
    if (::pipe(out) != 0) return error = "pipe failed", false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, and its copies of both original ends are
    // closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args = {binary, "--port", "0", "--db", dbPath};
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn
    // call has returned.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next; while it stayed open, a child that died early would
    // never show as end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        // Keeps the destructor from signalling a child that was never started.
        pid_ = -1;
        return error = "cannot start " + binary, false;
    }
    std::string line;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The line may arrive in pieces, so reading goes on until a newline, end of file or the
    // deadline; the short poll lets the deadline be noticed.
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char c[256];
        const ssize_t n = ::read(out[0], c, sizeof c);
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const std::string prefix = "quorvex-cloud listening on 127.0.0.1:";
    // The prefix must stand at the very start. With 40123 after it, atoi reads 40123 and stops at
    // the newline; a port of 0 counts as failure.
    if (line.rfind(prefix, 0) != 0) return error = "unexpected first line: " + line, false;
    port_ = std::atoi(line.c_str() + prefix.size());
    return port_ > 0 || (error = "no port in " + line, false);
}

std::string CloudServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

// ---- the scripted server ----

ScriptedServer::ScriptedServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listenFd_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // A reply is in place before the thread starts, so an early request gets an empty JSON object.
    answerJson("{}");
    thread_ = std::thread([this] { run(); });
}

ScriptedServer::~ScriptedServer() {
    // Both loops look at this flag between polls of 50 ms. The join comes before the closes, so
    // the thread no longer uses the descriptors and held_ needs no lock.
    stop_ = true;
    thread_.join();
    for (int fd : held_) ::close(fd);
    ::close(listenFd_);
}

// Replaces the reply for requests read from now on and ends an earlier neverAnswer.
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

// Returns a copy, so the caller can look through it while the thread goes on recording.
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

// Reads one request, records it, then answers or holds the connection. Connections are served one
// at a time.
void ScriptedServer::serve(int fd) {
    std::string in;
    size_t headEnd = std::string::npos, want = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline && !stop_) {
        if (headEnd == std::string::npos) {
            headEnd = in.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                // A match behind the end of the head belongs to the body and is ignored. The 16 is
                // the length of the searched text; without the header no body is awaited.
                const size_t cl = in.find("Content-Length: ");
                want = cl != std::string::npos && cl < headEnd
                           ? std::strtoul(in.c_str() + cl + 16, nullptr, 10)
                           : 0;
            }
        }
        // The 4 is the blank line's two line ends: a head of 100 bytes with a body of 20 is
        // complete at 124.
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
        // For "POST /save HTTP/1.1" the spaces are at 4 and 10, giving the method "POST" and the
        // five characters "/save".
        const size_t sp1 = r.head.find(' '), sp2 = r.head.find(' ', sp1 + 1);
        r.method = r.head.substr(0, sp1);
        r.target = r.head.substr(sp1 + 1, sp2 - sp1 - 1);
    }
    std::string reply;
    bool silent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the reply is sent, so a client holding its answer can already find the
        // request in requests().
        seen_.push_back(r);
        reply = reply_;
        silent = silent_;
    }
    if (silent) {
        // Kept open until the destructor, since closing it would tell the client that the exchange
        // had ended.
        held_.push_back(fd);
        return;
    }
    size_t sent = 0;
    while (sent < reply.size()) {
        // May send only part, hence the loop. Without MSG_NOSIGNAL, writing to a closed connection
        // would raise SIGPIPE and end the test process.
        const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the client gave up (the size cap)
        sent += static_cast<size_t>(n);
    }
    ::close(fd);
}

}  // namespace cloudtest
