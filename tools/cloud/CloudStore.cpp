/*
 * Chooses the store from the form of the database string, a PostgreSQL URI or else an SQLite path,
 * and hands it out only once it has opened.
 */
#include "cloud/CloudStore.h"

#include "cloud/PostgresStore.h"
#include "cloud/SqliteStore.h"

namespace qv::cloud {

bool isPostgresUri(std::string_view db) {
    return db.starts_with("postgresql://") || db.starts_with("postgres://");
}

std::unique_ptr<CloudStore> openCloudStore(const std::string& db, int connections, std::string& error) {
    if (isPostgresUri(db)) {
        auto store = std::make_unique<PostgresStore>(db, connections);
        // This connection is closed again after the table is created; the pool connects on the
        // first get or put.
        if (!store->open(error)) return nullptr;
        return store;
    }
    auto store = std::make_unique<SqliteStore>();
    if (!store->open(db, error)) return nullptr;
    return store;
}

std::string describeDatabase(const std::string& db) {
    return isPostgresUri(db) ? PostgresStore::describe(db) : "SQLite file " + db;
}

}  // namespace qv::cloud
