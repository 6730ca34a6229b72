#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace qv::cloud {

// Where the records live: one text record per (game id, account, key). An update that put() reports
// Done is durable: it survives the server process being killed right after.
class CloudStore {
public:
    enum class Lookup { Found, Missing, Error, Unavailable };
    enum class Write { Done, Error, Unavailable };

    virtual ~CloudStore() = default;

    // Unavailable: the database cannot be reached just now (the caller answers 503, worth a retry);
    // Error: it answered with a failure.
    virtual Lookup get(std::string_view gameId, std::int64_t uid, std::string_view key,
                       std::string& value) = 0;
    virtual Write put(std::string_view gameId, std::int64_t uid, std::string_view key,
                      std::string_view value) = 0;
};

// True for a libpq connection URI ("postgresql://…" or "postgres://…"); anything else is a file path.
bool isPostgresUri(std::string_view db);

// `db`: an SQLite path or a PostgreSQL URI; `connections`: the PostgreSQL pool size. Null with a
// reason (never the URI's password) when the store cannot be opened.
std::unique_ptr<CloudStore> openCloudStore(const std::string& db, int connections, std::string& error);

// `db` as it may be logged: a URI without its password.
std::string describeDatabase(const std::string& db);

}  // namespace qv::cloud
