// The real quorvex-cloud binary as a child process on loopback, and raw HTTP to it over sockets.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace cloudtest {

using nlohmann::json;

#ifdef QUORVEX_CLOUD_BINARY
inline const char* const kServerBinary = QUORVEX_CLOUD_BINARY;
#else
inline const char* const kServerBinary = QUORVEX_BINARY_DIR "/tools/cloud/quorvex-cloud";
#endif

using Clock = std::chrono::steady_clock;

// The server as a child process; its first stdout line tells the port.
class ServerProcess {
public:
    ~ServerProcess() { kill(SIGKILL); }

    // Starts the server on `port` (0: a free one) with the given database (a path or a URI);
    // returns false with a reason on failure.
    bool start(const std::string& dbPath, std::string& error, int port = 0) {
        int out[2];
        if (::pipe(out) != 0) return error = "pipe failed", false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        std::vector<std::string> args = {kServerBinary, "--port", std::to_string(port), "--db", dbPath};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, kServerBinary, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            pid_ = -1;
            return error = std::string("cannot start ") + kServerBinary, false;
        }
        std::string line;
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0) continue;
            char c[256];
            const ssize_t n = ::read(out[0], c, sizeof c);
            if (n <= 0) break;
            line.append(c, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        const std::string prefix = "quorvex-cloud listening on 127.0.0.1:";
        if (line.rfind(prefix, 0) != 0) return error = "unexpected start line: " + line, false;
        port_ = std::atoi(line.c_str() + prefix.size());
        return port_ > 0 || (error = "no port in " + line, false);
    }

    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Sends SIGTERM; true when the server has ended within `ms`.
    bool terminatesWithin(int ms) {
        if (pid_ <= 0) return true;
        ::kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

inline int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline void sendText(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early (e.g. after 413); the answer is still read
        sent += static_cast<std::size_t>(n);
    }
}

// Reads until the server closes (it answers "Connection: close") or the time runs out.
inline std::string readAll(int fd, int timeoutMs = 5000) {
    std::string text;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    return text;
}

struct HttpAnswer {
    int status = 0;
    std::string head;
    std::string body;
};

// An answer cut short (a server killed between its head and its body) is no answer, as it is to
// the game's client: status 0.
inline HttpAnswer parseAnswer(const std::string& text) {
    HttpAnswer answer;
    const auto end = text.find("\r\n\r\n");
    answer.head = text.substr(0, end);
    if (end != std::string::npos) answer.body = text.substr(end + 4);
    if (text.rfind("HTTP/1.1 ", 0) == 0) answer.status = std::atoi(text.c_str() + 9);
    std::string head = answer.head;
    for (char& ch : head) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto length = head.find("\r\ncontent-length:");
    if (end == std::string::npos ||
        (length != std::string::npos &&
         answer.body.size() < static_cast<size_t>(std::atol(head.c_str() + length + 17))))
        answer.status = 0;
    return answer;
}

inline HttpAnswer roundTrip(int port, const std::string& request) {
    const int fd = connectTo(port);
    if (fd < 0) return {};
    sendText(fd, request);
    const std::string text = readAll(fd);
    ::close(fd);
    return parseAnswer(text);
}

// The two calls as the game builds them.
inline std::string gameUpdate(int uid, const std::string& snapshot) {
    const std::string body =
        json{{"gameId", "quorvex"}, {"key", "user_info"}, {"uid", uid}, {"value", snapshot}}.dump();
    return "POST /api/player/kv/update HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n"
           "Content-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline std::string gameQuery(int uid) {
    return "GET /api/player/kv/query?gameId=quorvex&uid=" + std::to_string(uid) +
           "&key=user_info HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\n\r\n";
}

}  // namespace cloudtest
