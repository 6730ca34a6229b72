/*
 * Runs the cloud server as a child process and reads back what it stored. start() and restart()
 * both go through launch(), which spawns the binary and learns the port from its first line of
 * output. port_ and dbPath_ outlive stop(), so a restart comes back at the same address with the
 * same database.
 */
#include "support/CloudServerProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "director/TaskQueue.h"
#include "net/HttpClient.h"
#include "progress/NetworkHelper.h"

extern char** environ;

namespace testsupport {
namespace {
using Clock = std::chrono::steady_clock;
}

CloudServerProcess::~CloudServerProcess() { stop(); }

void CloudServerProcess::stop() {
    // Without a child pid_ is -1, and kill() with -1 would signal every process the user may
    // signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool CloudServerProcess::start(const std::string& dbPath, std::string& error) {
    dbPath_ = dbPath;
    // Port 0 leaves the choice of a free port to the system; launch() reads the chosen one from
    // the server's output.
    return launch("0", error);
}

bool CloudServerProcess::restart(std::string& error) {
    stop();
    // The old socket may linger for a moment after the process ends.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    // The deadline is checked only after a failed launch, so at least one attempt is made; error
    // keeps the last reason.
    while (!launch(std::to_string(port_), error))
        if (Clock::now() > deadline) return false;
    return true;
}

bool CloudServerProcess::launch(const std::string& port, std::string& error) {
    const std::string dbPath = dbPath_;
    const std::string binary = std::string(QUORVEX_BINARY_DIR) + "/quorvex-cloud";
    int out[2];
    if (::pipe(out) != 0) return error = "pipe failed", false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args = {binary, "--port", port, "--db", dbPath};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        pid_ = -1;
        return error = "cannot start " + binary, false;
    }
    std::string line;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char c[256];
        const ssize_t n = ::read(out[0], c, sizeof c);
        // The parent has already closed its copy of the write end, so a child that exits early
        // gives end of file here instead of a wait until the deadline.
        if (n <= 0) break;
        line.append(c, static_cast<size_t>(n));
    }
    ::close(out[0]);
    const std::string prefix = "quorvex-cloud listening on 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return error = "unexpected first line: " + line, false;
    }
    // atoi stops at the newline: a line ending in :40123 gives 40123, and one without digits gives
    // 0, which counts as a failure.
    port_ = std::atoi(line.c_str() + prefix.size());
    return port_ > 0 || (error = "no port in " + line, false);
}

std::string CloudServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

nlohmann::json fetchCloudRecord(int uid) {
    qv::HttpRequest r;
    r.url = NetworkHelper::queryUrl(uid);
    std::string body;
    bool done = false;
    // The callback writes to this function's locals by reference, so it has to run before the
    // function returns.
    qv::HttpClient::getInstance()->send(r, [&](const qv::HttpResponse& resp) {
        done = true;
        body = resp.body;
    });
    qv::HttpClient::getInstance()->drain();
    qv::TaskQueue::runPending();
    std::string data;
    if (!done || !NetworkHelper::parseQueryAnswer(body, data) || data.empty()) return nullptr;
    // With exceptions off, malformed text comes back as a discarded value, not as null.
    return nlohmann::json::parse(data, nullptr, false);
}

}  // namespace testsupport
