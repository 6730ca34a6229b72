#pragma once

#include <mutex>
#include <string>

#include "cloud/CloudStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qv::cloud {

// Records in an SQLite file. Every write is committed with a full sync before put() returns.
class SqliteStore : public CloudStore {
public:
    SqliteStore() = default;
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens (creating if needed) the database at path; ":memory:" gives a private in-memory store.
    bool open(const std::string& path, std::string& error);

    Lookup get(std::string_view gameId, std::int64_t uid, std::string_view key, std::string& value) override;
    Write put(std::string_view gameId, std::int64_t uid, std::string_view key,
              std::string_view value) override;

private:
    bool exec(const char* sql, std::string& error);
    void close();

    std::mutex mutex_;  // one connection shared by all connection threads
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace qv::cloud
