/*
 * Keeps one text value per game, uid and key in a single table, reached through one connection and
 * two statements prepared once and reused. open() must succeed before get() or put() can do
 * anything but return Error. Those three take the same mutex, because the statements carry
 * bindings and a cursor from call to call. Each call binds, steps, then resets and clears, which
 * leaves the statement ready for the next caller.
 */
#include "cloud/SqliteStore.h"

#include <sqlite3.h>

#include <cstdio>

namespace qv::cloud {

namespace {

// The length is passed because a string_view need not end in a zero byte; SQLITE_TRANSIENT makes
// SQLite take its own copy.
bool bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

// Fills ?1 to ?3, which both statements number alike; put() adds ?4 itself.
bool bindRecordKey(sqlite3_stmt* stmt, std::string_view gameId, std::int64_t uid, std::string_view key) {
    return bindText(stmt, 1, gameId) && sqlite3_bind_int64(stmt, 2, uid) == SQLITE_OK &&
           bindText(stmt, 3, key);
}

}  // namespace

SqliteStore::~SqliteStore() { close(); }

// Statements go before the connection, since sqlite3_close refuses while any is unfinalized.
// Finalizing null does nothing, so this also cleans up a half-finished open() and can run twice.
void SqliteStore::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = nullptr;
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool SqliteStore::open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    close();
    // NOMUTEX turns off SQLite's own locking of the connection; mutex_ takes its place.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // the text is copied first.
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        close();
        return false;
    }
    // Set before the first statement, so that one too waits up to 5 seconds for another
    // connection's lock.
    sqlite3_busy_timeout(db_, 5000);
    // WAL with a full sync on every commit: a commit that returned is on disk.
    const bool ok = exec("PRAGMA journal_mode=WAL;", error) && exec("PRAGMA synchronous=FULL;", error) &&
                    exec(
                        "CREATE TABLE IF NOT EXISTS kv ("
                        " game_id TEXT NOT NULL,"
                        " uid INTEGER NOT NULL,"
                        " key TEXT NOT NULL,"
                        " value TEXT NOT NULL,"
                        " updated_at INTEGER NOT NULL,"
                        " PRIMARY KEY (game_id, uid, key));",
                        error);
    if (!ok) {
        close();
        return false;
    }
    const char* selectSql = "SELECT value FROM kv WHERE game_id = ?1 AND uid = ?2 AND key = ?3;";
    const char* upsertSql =
        "INSERT INTO kv (game_id, uid, key, value, updated_at) VALUES (?1, ?2, ?3, ?4, strftime('%s','now'))"
        " ON CONFLICT (game_id, uid, key) DO UPDATE SET value = excluded.value, updated_at = "
        "excluded.updated_at;";
    if (sqlite3_prepare_v2(db_, selectSql, -1, &select_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, upsertSql, -1, &upsert_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        close();
        return false;
    }
    return true;
}

CloudStore::Lookup SqliteStore::get(std::string_view gameId, std::int64_t uid, std::string_view key,
                                    std::string& value) {
    std::lock_guard lock(mutex_);
    if (!select_) return Lookup::Error;
    Lookup result = Lookup::Error;
    if (bindRecordKey(select_, gameId, uid, key)) {
        const int rc = sqlite3_step(select_);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
            // The byte count is asked for after the text, as it refers to that form, and it keeps
            // embedded zero bytes.
            value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
            result = Lookup::Found;
        } else if (rc == SQLITE_DONE) {
            result = Lookup::Missing;
        }
    }
    if (result == Lookup::Error)
        std::fprintf(stderr, "quorvex-cloud: read failed: %s\n", sqlite3_errmsg(db_));
    // Without the reset the row's read transaction would stay open and the next bind would fail.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

CloudStore::Write SqliteStore::put(std::string_view gameId, std::int64_t uid, std::string_view key,
                                   std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!upsert_) return Write::Error;
    // Outside an explicit transaction the step also commits, so SQLITE_DONE means the commit
    // succeeded.
    const bool ok = bindRecordKey(upsert_, gameId, uid, key) && bindText(upsert_, 4, value) &&
                    sqlite3_step(upsert_) == SQLITE_DONE;
    if (!ok) std::fprintf(stderr, "quorvex-cloud: write failed: %s\n", sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return ok ? Write::Done : Write::Error;
}

}  // namespace qv::cloud
