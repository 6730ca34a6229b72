#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "cloud/CloudHandler.h"

namespace qv::cloud {

class CloudHttpServer;

struct CloudServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                           // 0: the system picks a free port
    std::size_t maxHeadBytes = 16 * 1024;   // larger heads get 431 (a single line past 8 KiB gets 400)
    std::size_t maxBodyBytes = 256 * 1024;  // larger bodies get 413
    int readTimeoutMs = 2000;               // a client that stops sending loses its connection after this
    int headTimeoutMs = 3000;               // the whole request head must have arrived by then
    int bodyTimeoutMs = 5000;               // and the whole body this long after the head
    int workers = 96;                       // connections served at once
    std::size_t maxQueued = 256;            // connections waiting for a worker; beyond, they get 503
    int maxWaitMs = 250;                    // a connection that finds no worker this long gets 503
    int maxInFlight = 64;                   // requests being answered at once; beyond, 503
};

// HTTP/1.1 front of CloudHandler. One request per connection ("Connection: close"). A bounded
// pool serves connections; a connection that finds no worker within a short wait, or arrives
// while too many requests are in flight, is answered 503 at once instead of waiting. A request
// must arrive whole within its deadlines, however slowly it trickles in, and a stop cuts the
// connections still being read at once.
class CloudServer {
public:
    CloudServer(CloudHandler& handler, CloudServerOptions options);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    bool listen(std::string& error);
    int port() const { return port_; }
    std::string address() const;  // "host:port", IPv6 in brackets

    // Serves until stop becomes true, then waits for the requests being answered to finish.
    void run(const std::atomic<bool>& stop);

private:
    class Pool;
    void setUpRoutes();

    CloudHandler& handler_;
    CloudServerOptions options_;
    std::unique_ptr<CloudHttpServer> server_;
    int port_ = 0;
    std::atomic<int> inFlight_{0};
};

}  // namespace qv::cloud
