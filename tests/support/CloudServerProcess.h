// The cloud-save development server as a child process on a free loopback port, for the tests
// that need a real peer.
#pragma once
#include <string>

namespace testsupport {

class CloudServerProcess {
public:
    CloudServerProcess() = default;
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;
    ~CloudServerProcess();
    // Starts quorvex-cloud with its database in dbPath; false with the reason in error.
    bool start(const std::string& dbPath, std::string& error);
    int port() const { return port_; }
    std::string baseUrl() const;

private:
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
