#include "cloud/PostgresStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace qv::cloud {

namespace {

// The columns are bytes, not text: the service keeps whatever bytes a call names and stores (as the
// SQLite store does), and a text column would refuse a NUL or a byte sequence that is not UTF-8.
constexpr const char* kSchema =
    "BEGIN;"
    // Several servers starting at once would otherwise race on creating the same table.
    "SELECT pg_advisory_xact_lock(7361023);"
    "CREATE TABLE IF NOT EXISTS kv ("
    " game_id BYTEA NOT NULL,"
    " uid BIGINT NOT NULL,"
    " key BYTEA NOT NULL,"
    " value BYTEA NOT NULL,"
    " updated_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
    " PRIMARY KEY (game_id, uid, key));"
    "COMMIT;";
constexpr const char* kSelectName = "qv_select";
constexpr const char* kSelectSql = "SELECT value FROM kv WHERE game_id = $1 AND uid = $2 AND key = $3";
constexpr const char* kUpsertName = "qv_upsert";
// A write carries the time its server took it in. One whose server died before answering may still
// be running in the database after its client has had a later write acknowledged by another
// server; the guard keeps that older write from landing over the newer one.
constexpr const char* kUpsertSql =
    "INSERT INTO kv (game_id, uid, key, value, updated_at)"
    " VALUES ($1, $2, $3, $4, to_timestamp($5::float8 / 1000000))"
    " ON CONFLICT (game_id, uid, key) DO UPDATE SET value = EXCLUDED.value, updated_at = EXCLUDED.updated_at"
    " WHERE kv.updated_at <= EXCLUDED.updated_at";

// A call that finds every connection busy waits this long for one, then is refused as unavailable.
constexpr auto kPoolWait = std::chrono::milliseconds(1000);

// A call whose answer has not arrived by then (a database host that stopped answering, not one that
// refuses) is given up, so the client hears 503 well within its own time-out.
constexpr auto kCallDeadline = std::chrono::seconds(5);
// A live database cancels a statement itself a little earlier, so a call given up on never lands later.
constexpr const char* kStatementTimeout = "SET statement_timeout = 4500";

// SQLSTATE classes that say the database is going away or cannot serve now, not that the call failed.
bool unavailableState(const char* state) {
    return state && (std::strncmp(state, "08", 2) == 0 || std::strncmp(state, "57", 2) == 0);
}

}  // namespace

// One prepared statement with its parameters: byte strings in binary form, the uid as decimal text.
struct PostgresStore::Call {
    const char* statement;
    int count;
    const char* values[5];
    int lengths[5];
    int formats[5];
};

PostgresStore::PostgresStore(std::string uri, int connections)
    : uri_(std::move(uri)), capacity_(connections < 1 ? 1 : connections) {}

PostgresStore::~PostgresStore() {
    for (pg_conn* conn : idle_) PQfinish(conn);
}

std::string PostgresStore::describe(const std::string& uri) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(uri.c_str(), &message);
    if (!options) {
        PQfreemem(message);
        return "PostgreSQL (unparsable URI)";
    }
    std::string user, host, port, dbname;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        if (std::strcmp(o->keyword, "user") == 0) user = o->val;
        if (std::strcmp(o->keyword, "host") == 0) host = o->val;
        if (std::strcmp(o->keyword, "port") == 0) port = o->val;
        if (std::strcmp(o->keyword, "dbname") == 0) dbname = o->val;
    }
    PQconninfoFree(options);
    std::string out = "PostgreSQL database " + (dbname.empty() ? std::string("(default)") : dbname);
    out += " on " + (host.empty() ? std::string("the default socket") : host);
    if (!port.empty()) out += " port " + port;
    if (!user.empty()) out += " as " + user;
    return out;
}

pg_conn* PostgresStore::connect(std::string& error, bool prepare) {
    // Keywords before dbname are defaults that the URI's own parameters override.
    const char* const keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* const values[] = {"2", "quorvex-cloud", uri_.c_str(), nullptr};
    pg_conn* conn = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!conn) {
        error = "out of memory";
        return nullptr;
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
        while (!error.empty() && error.back() == '\n') error.pop_back();
        PQfinish(conn);
        return nullptr;
    }
    // The server's notices ("relation already exists") are no news to anyone reading the log.
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
    const char* const names[] = {nullptr, kSelectName, kUpsertName};
    const char* const sqls[] = {kStatementTimeout, kSelectSql, kUpsertSql};
    for (int i = 0; i < (prepare ? 3 : 1); ++i) {
        PGresult* r = names[i] ? PQprepare(conn, names[i], sqls[i], 0, nullptr) : PQexec(conn, sqls[i]);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        if (!ok) error = PQresultErrorMessage(r);
        PQclear(r);
        if (!ok) {
            PQfinish(conn);
            return nullptr;
        }
    }
    return conn;
}

bool PostgresStore::open(std::string& error) {
    // Statements are prepared on the pool's connections, once the table exists.
    pg_conn* conn = connect(error, false);
    if (!conn) return false;
    PGresult* r = PQexec(conn, kSchema);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok) error = PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(conn);
    return ok;
}

pg_conn* PostgresStore::acquire() {
    {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, kPoolWait, [this] { return !idle_.empty() || open_ < capacity_; }))
            return nullptr;
        if (!idle_.empty()) {
            pg_conn* conn = idle_.back();
            idle_.pop_back();
            return conn;
        }
        ++open_;
    }
    std::string error;
    pg_conn* conn = connect(error, true);
    if (!conn) {
        std::fprintf(stderr, "quorvex-cloud: database unreachable: %s\n", error.c_str());
        std::lock_guard lock(mutex_);
        --open_;
        freed_.notify_one();
    }
    return conn;
}

void PostgresStore::release(pg_conn* conn, bool lost) {
    std::lock_guard lock(mutex_);
    if (lost) {
        PQfinish(conn);
        --open_;
    } else {
        idle_.push_back(conn);
    }
    freed_.notify_one();
}

// Sends the call and collects its result, waiting at most kCallDeadline; null when it could not be
// sent, the connection broke or the time ran out (`timedOut`).
PGresult* PostgresStore::execute(pg_conn* conn, const Call& call, bool& timedOut) {
    timedOut = false;
    if (!PQsendQueryPrepared(conn, call.statement, call.count, call.values, call.lengths, call.formats,
                             /*resultFormat=binary*/ 1))
        return nullptr;
    const auto deadline = std::chrono::steady_clock::now() + kCallDeadline;
    PGresult* last = nullptr;
    for (;;) {
        while (!PQisBusy(conn)) {
            PGresult* r = PQgetResult(conn);
            if (!r) return last;
            PQclear(last);
            last = r;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{PQsocket(conn), POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0) timedOut = true;
        if (ready <= 0 || !PQconsumeInput(conn)) {
            PQclear(last);
            return nullptr;
        }
    }
}

PostgresStore::Outcome PostgresStore::run(const Call& call, pg_result*& result) {
    // A pooled connection may have been cut since its last use (the database restarted): one more
    // try on a fresh connection. Both statements may be repeated: an upsert of the same value twice
    // leaves the same record. A call that timed out is not repeated: the database is not answering.
    for (int attempt = 0; attempt < 2; ++attempt) {
        pg_conn* conn = acquire();
        if (!conn) return Outcome::Unavailable;
        bool timedOut = false;
        PGresult* r = execute(conn, call, timedOut);
        if (timedOut) {
            std::fprintf(stderr, "quorvex-cloud: database call timed out\n");
            release(conn, true);
            return Outcome::Unavailable;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
            release(conn, false);
            result = r;
            return Outcome::Ok;
        }
        const bool lost = !r || PQstatus(conn) != CONNECTION_OK;
        const bool unavailable = lost || unavailableState(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        // The primary message only: the detail may quote the record's values.
        const char* message = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        std::fprintf(stderr, "quorvex-cloud: database call failed: %s\n",
                     message ? message : (lost ? "connection lost" : "unknown error"));
        PQclear(r);
        release(conn, unavailable);
        if (!unavailable) return Outcome::Error;
        if (!lost) return Outcome::Unavailable;  // the database answered that it cannot serve now
    }
    return Outcome::Unavailable;
}

CloudStore::Lookup PostgresStore::get(std::string_view gameId, std::int64_t uid, std::string_view key,
                                      std::string& value) {
    const std::string uidText = std::to_string(uid);
    const Call call{kSelectName,
                    3,
                    {gameId.data(), uidText.c_str(), key.data()},
                    {static_cast<int>(gameId.size()), 0, static_cast<int>(key.size())},
                    {1, 0, 1}};
    PGresult* r = nullptr;
    switch (run(call, r)) {
        case Outcome::Unavailable:
            return Lookup::Unavailable;
        case Outcome::Error:
            return Lookup::Error;
        case Outcome::Ok:
            break;
    }
    Lookup found = Lookup::Missing;
    if (PQntuples(r) > 0) {
        value.assign(PQgetvalue(r, 0, 0), static_cast<std::size_t>(PQgetlength(r, 0, 0)));
        found = Lookup::Found;
    }
    PQclear(r);
    return found;
}

CloudStore::Write PostgresStore::put(std::string_view gameId, std::int64_t uid, std::string_view key,
                                     std::string_view value) {
    // The wall clock: servers on several hosts compare these times, so their clocks must agree to
    // better than the time between one client's two writes (docs/cloud.md).
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return putTakenAt(gameId, uid, key, value,
                      std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

CloudStore::Write PostgresStore::putTakenAt(std::string_view gameId, std::int64_t uid, std::string_view key,
                                            std::string_view value, std::int64_t takenAtMicros) {
    const std::string uidText = std::to_string(uid);
    const std::string takenAt = std::to_string(takenAtMicros);
    // A null pointer would be SQL NULL, not an empty value.
    const char* valueBytes = value.data() ? value.data() : "";
    const Call call{
        kUpsertName,
        5,
        {gameId.data(), uidText.c_str(), key.data(), valueBytes, takenAt.c_str()},
        {static_cast<int>(gameId.size()), 0, static_cast<int>(key.size()), static_cast<int>(value.size()), 0},
        {1, 0, 1, 1, 0}};
    PGresult* r = nullptr;
    switch (run(call, r)) {
        case Outcome::Unavailable:
            return Write::Unavailable;
        case Outcome::Error:
            return Write::Error;
        case Outcome::Ok:
            break;
    }
    PQclear(r);
    return Write::Done;
}

}  // namespace qv::cloud
