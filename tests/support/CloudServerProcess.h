// The cloud-save development server as a child process on a free loopback port, for the tests
// that need a real peer.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace testsupport {

class CloudServerProcess {
public:
    CloudServerProcess() = default;
    CloudServerProcess(const CloudServerProcess&) = delete;
    CloudServerProcess& operator=(const CloudServerProcess&) = delete;
    ~CloudServerProcess();
    // Starts quorvex-cloud with its database in dbPath; false with the reason in error.
    bool start(const std::string& dbPath, std::string& error);
    // Ends the server (SIGTERM) and waits for it; the port stays reserved for restart().
    void stop();
    // Starts it again on the same port and database.
    bool restart(std::string& error);
    int port() const { return port_; }
    std::string baseUrl() const;

private:
    bool launch(const std::string& port, std::string& error);

    int pid_ = -1;
    int port_ = 0;
    std::string dbPath_;
};

// The account's record on the server the game's cloud address names, as JSON (null when there
// is none or the query fails), asked through the game's own HTTP client and answer reader.
nlohmann::json fetchCloudRecord(int uid);

}  // namespace testsupport
