// Servers and helpers for the cloud-save tests: the real development server as a child process,
// a scripted loopback server that records requests and answers badly on purpose, and a pump that
// runs main-thread completions until a condition holds.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/CloudServerProcess.h"

namespace cloudtest {

// Runs pending main-thread tasks until done() or the limit; true when done() held.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10.0);
// Lets the HTTP worker finish what it has, then runs the completions.
void settle();

using testsupport::CloudServerProcess;

// One request as the scripted server read it.
struct SeenRequest {
    std::string method, target, head, body;
};

// A loopback HTTP server that answers every request with the same raw reply, or never answers.
class ScriptedServer {
public:
    ScriptedServer();
    ~ScriptedServer();
    // A complete reply with status 200 and this body.
    void answerJson(const std::string& body, int status = 200);
    // Reads the request and then keeps the connection open without a word.
    void neverAnswer();
    int port() const { return port_; }
    std::string baseUrl() const;
    std::vector<SeenRequest> requests();

private:
    void run();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::string reply_;
    bool silent_ = false;
    std::vector<SeenRequest> seen_;
    std::vector<int> held_;
    std::thread thread_;
};

}  // namespace cloudtest
