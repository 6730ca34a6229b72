#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace qv::cloud {

// One text record per (game id, account, key) in an SQLite file. Every write is committed with a full
// sync before put() returns, so an answered update survives the process being killed.
class CloudStore {
public:
    enum class Lookup { Found, Missing, Error };

    CloudStore() = default;
    ~CloudStore();
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    // Opens (creating if needed) the database at path; ":memory:" gives a private in-memory store.
    bool open(const std::string& path, std::string& error);

    Lookup get(std::string_view gameId, std::int64_t uid, std::string_view key, std::string& value);
    bool put(std::string_view gameId, std::int64_t uid, std::string_view key, std::string_view value);

private:
    bool exec(const char* sql, std::string& error);
    void close();

    std::mutex mutex_;  // one connection shared by all connection threads
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace qv::cloud
