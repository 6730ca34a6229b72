#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>

#include "cloud/CloudHandler.h"

namespace qv::cloud {

struct CloudServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                           // 0: the system picks a free port
    std::size_t maxHeadBytes = 16 * 1024;   // larger heads get 431
    std::size_t maxBodyBytes = 256 * 1024;  // larger bodies get 413
    int requestTimeoutMs = 10000;           // whole request and answer, so a slow client cannot hold a thread
    int maxConnections = 64;                // beyond this, new connections get 503
};

// HTTP/1.1 front of CloudHandler: one thread per connection, one request per connection
// ("Connection: close"), bodies by Content-Length only.
class CloudServer {
public:
    CloudServer(CloudHandler& handler, CloudServerOptions options);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    bool listen(std::string& error);
    int port() const { return port_; }
    std::string address() const;  // "host:port", IPv6 in brackets

    // Accepts until stop becomes true, then waits for running connections to finish.
    void run(const std::atomic<bool>& stop);

private:
    void serveConnection(int fd);
    void finishConnection();

    CloudHandler& handler_;
    CloudServerOptions options_;
    int listenFd_ = -1;
    int port_ = 0;
    bool ipv6_ = false;

    std::mutex mutex_;
    std::condition_variable idle_;
    int active_ = 0;
};

}  // namespace qv::cloud
