// A tiny HTTP/1.1 server on 127.0.0.1 for the client tests. Each connection gets one answer and is
// closed. Paths:
//   /ok       200 "hello"
//   /echo     200, the request body sent back unchanged
//   /missing  404 "not found"
//   /huge     200 with a body of hugeBytes bytes, length announced
//   /stream   200 with a body of hugeBytes bytes, no length announced (ends when the connection closes)
//   /slow     never answers (the connection stays open until the client gives up or the server stops)
#pragma once
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::vector<std::string> headers;  // "Name: value" lines as received
    std::string body;
    // Value of the first header with this name (case-insensitive), "" when absent.
    std::string header(const std::string& name) const;
};

class TestHttpServer {
public:
    explicit TestHttpServer(size_t hugeBytes = 8 << 20);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<ReceivedRequest> requests();
    // Waits until `count` requests have been received (false after a few seconds without them).
    bool waitForRequests(size_t count);

    // A port on 127.0.0.1 that nobody listens on (bound once, then released).
    static int unusedPort();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    size_t hugeBytes_;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
    std::vector<int> openFds_;
    std::vector<ReceivedRequest> requests_;
};
