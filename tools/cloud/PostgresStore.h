#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "cloud/CloudStore.h"

struct pg_conn;
struct pg_result;

namespace qv::cloud {

// Records in a PostgreSQL database shared by any number of servers. A small pool of connections,
// opened as needed; a connection found lost is dropped and the call tried once more on a fresh one.
// While the database cannot be reached, calls report Unavailable at once.
class PostgresStore : public CloudStore {
public:
    // `uri`: a libpq connection URI; `connections`: at most this many open at once.
    PostgresStore(std::string uri, int connections);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    // Connects once and creates the table if it is missing.
    bool open(std::string& error);

    Lookup get(std::string_view gameId, std::int64_t uid, std::string_view key, std::string& value) override;
    Write put(std::string_view gameId, std::int64_t uid, std::string_view key,
              std::string_view value) override;
    // The same, taken in at `takenAtMicros` (wall clock, microseconds): a record written with a later
    // time stays.
    Write putTakenAt(std::string_view gameId, std::int64_t uid, std::string_view key, std::string_view value,
                     std::int64_t takenAtMicros);

    // The URI as it may be logged: user, host, port and database, never the password.
    static std::string describe(const std::string& uri);

private:
    enum class Outcome { Ok, Error, Unavailable };
    struct Call;

    pg_conn* connect(std::string& error, bool prepare);
    pg_conn* acquire();
    void release(pg_conn* conn, bool lost);
    Outcome run(const Call& call, pg_result*& result);
    static pg_result* execute(pg_conn* conn, const Call& call, bool& timedOut);

    std::string uri_;
    int capacity_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> idle_;
    int open_ = 0;  // connections idle or in use
};

}  // namespace qv::cloud
