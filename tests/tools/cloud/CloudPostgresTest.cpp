// The PostgreSQL store against a real server: the URI of one is given in QUORVEX_TEST_PG_URI
// (scripts/test.sh starts a throwaway one); without it these tests say so and skip.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/CloudHandler.h"
#include "cloud/PostgresStore.h"
#include "tools/cloud/CloudWire.h"

using nlohmann::json;
using qv::cloud::CloudHandler;

namespace {

using namespace cloudtest;

// The URI with its database name replaced (the path after the authority, before any query).
std::string withDatabase(const std::string& uri, const std::string& name) {
    // Expects a URI with "://" and searches behind it, so the scheme's own slashes are not taken
    // for the start of the path.
    const auto scheme = uri.find("://");
    const auto pathStart = uri.find('/', scheme + 3);
    const auto query = uri.find('?', scheme + 3);
    const std::string tail = query == std::string::npos ? std::string() : uri.substr(query);
    const auto authorityEnd = std::min(pathStart, query);
    return uri.substr(0, authorityEnd) + "/" + name + tail;
}

// A database of its own for one test, dropped afterwards, so tests running at once never meet.
class PgDatabase {
public:
    explicit PgDatabase(const std::string& adminUri) : adminUri_(adminUri) {
        static std::atomic<int> counter{0};
        // The process id separates test programs running at once, the counter the databases within
        // one program. The name has only lower-case letters, digits and underscores, so it can
        // stand unquoted in SQL.
        name_ = "quorvex_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        // Process ids come round again, so a database left by a run that was cut short is dropped
        // first. The two statements go separately because PostgreSQL refuses both inside a
        // transaction block, and several statements in one PQexec form one.
        ok_ =
            admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)") && admin("CREATE DATABASE " + name_);
    }
    // FORCE ends sessions still connected to the database; without it a single open connection
    // would make the drop fail.
    ~PgDatabase() { admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)"); }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    std::string uri() const { return withDatabase(adminUri_, name_); }
    const std::string& name() const { return name_; }

    // Runs SQL on the admin connection (names made here only, never from outside).
    bool admin(const std::string& sql) {
        // Connects to the database named in the admin URI, not to the test's own. That is why a
        // test can drop its database, cut its sessions or close it to connections from here.
        PGconn* conn = PQconnectdb(adminUri_.c_str());
        // Silences notices, such as the one DROP ... IF EXISTS sends when there is nothing to
        // drop.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        bool ok = PQstatus(conn) == CONNECTION_OK;
        if (ok) {
            PGresult* r = PQexec(conn, sql.c_str());
            // Commands such as CREATE DATABASE end in COMMAND_OK, a SELECT in TUPLES_OK. Both
            // count as success because tests also run SELECT pg_terminate_backend(...) through
            // here.
            ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            // Copied into the string before PQclear frees the result that owns the text.
            if (!ok) error_ = PQresultErrorMessage(r);
            PQclear(r);
        } else {
            error_ = PQerrorMessage(conn);
        }
        // Needed after a failed connection too, since libpq hands out a connection object even
        // then.
        PQfinish(conn);
        return ok;
    }

private:
    std::string adminUri_;
    std::string name_;
    std::string error_;
    bool ok_ = false;
};

// Each test gets its own database and its own temporary directory. The database is dropped when
// the fixture is destroyed, after the test's local stores are gone.
class CloudPostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* uri = std::getenv("QUORVEX_TEST_PG_URI");
        if (!uri || !*uri)
            GTEST_SKIP() << "no PostgreSQL to test against: QUORVEX_TEST_PG_URI is not set (scripts/test.sh "
                            "starts a throwaway server and sets it)";
        if (::access(kServerBinary, X_OK) != 0) GTEST_SKIP() << "server binary not built: " << kServerBinary;
        db = std::make_unique<PgDatabase>(uri);
        ASSERT_TRUE(db->ok()) << db->error();
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/quorvex-cloud-pgtest-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Runs after a skipped or failed SetUp as well. The directory name is set only once mkdtemp
    // has succeeded, so an empty one means there is nothing to remove.
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    std::unique_ptr<PgDatabase> db;
    std::string dir;
};

// Content-Length counts the bytes of the body, so bodies with NUL or multi-byte characters are
// framed correctly.
std::string post(const std::string& path, const std::string& body) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}
std::string get(const std::string& target) {
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}
// All four members are json, so a case can send the uid as a number or as text. The body is dumped
// compactly, with its strings escaped.
std::string update(const json& gameId, const json& uid, const json& key, const json& value) {
    return post("/api/player/kv/update",
                json{{"gameId", gameId}, {"key", key}, {"uid", uid}, {"value", value}}.dump());
}
// Puts the arguments in unescaped: callers encode them themselves, or use this to slip in a second
// parameter, as with "1&uid=2".
std::string query(const std::string& gameId, const std::string& uid, const std::string& key) {
    return get("/api/player/kv/query?gameId=" + gameId + "&uid=" + uid + "&key=" + key);
}

struct WireCase {
    const char* name;
    std::string request;
    int status;
};

// The requests, in order (later queries read what earlier updates wrote), with the status each must get.
std::vector<WireCase> wireCases() {
    const std::string snapshot = R"({"bloodBottle":3,"fanpai":[3,7],"gold":120,"loginDate":"20240131"})";
    const std::string sqlKey = "user_info'; DROP TABLE kv; --";
    const std::string sqlValue = "x' OR '1'='1'); DELETE FROM kv WHERE ('1'='1";
    const std::string bigValue(200 * 1024, 'v');
    // The two ends of the signed 64-bit range, both of which are valid accounts. One more than the
    // largest, 9223372036854775808, must get 400.
    const std::string max = std::to_string(std::numeric_limits<std::int64_t>::max());
    const std::string min = std::to_string(std::numeric_limits<std::int64_t>::min());
    // Order matters: a "read" row checks what the rows before it stored. The rows that look like
    // SQL must be kept as plain data, and the table must still answer after them. A 200 KiB value
    // is accepted while a 300 KiB body gets 413. Status alone does not show what was read; that is
    // checked by comparing the two servers' answers.
    return {
        {"missing record", query("quorvex", "42", "user_info"), 200},
        {"update", update("quorvex", 42, "user_info", snapshot), 200},
        {"read back", query("quorvex", "42", "user_info"), 200},
        {"replace", update("quorvex", 42, "user_info", snapshot + " "), 200},
        {"read the replacement", query("quorvex", "42", "user_info"), 200},
        {"largest account", update("quorvex", json::parse(max), "user_info", "max"), 200},
        {"read largest", query("quorvex", max, "user_info"), 200},
        {"smallest account", update("quorvex", json::parse(min), "user_info", "min"), 200},
        {"read smallest", query("quorvex", min, "user_info"), 200},
        {"account -1", update("quorvex", -1, "user_info", "minus one"), 200},
        {"account 0 as text", update("quorvex", "0", "user_info", "zero"), 200},
        {"read -1", query("quorvex", "-1", "user_info"), 200},
        {"read 0", query("quorvex", "0", "user_info"), 200},
        {"account past 64 bits", query("quorvex", "9223372036854775808", "user_info"), 400},
        {"account past 64 bits, update", update("quorvex", json::parse("18446744073709551615"), "k", "v"),
         400},
        {"key like SQL", update("quorvex", 42, sqlKey, sqlValue), 200},
        {"read key like SQL",
         post("/api/player/kv/query", json{{"gameId", "quorvex"}, {"key", sqlKey}, {"uid", 42}}.dump()), 200},
        {"game id like SQL", update("q\" OR 1=1 --", 42, "user_info", "; SELECT pg_sleep(10); --"), 200},
        {"read game id like SQL", query("q%22%20OR%201%3D1%20--", "42", "user_info"), 200},
        {"the table is still there", query("quorvex", "42", "user_info"), 200},
        {"value with NUL and escapes", update("quorvex", 7, "user_info", std::string("a\0b\\x00\\'\"", 10)),
         200},
        {"read NUL", query("quorvex", "7", "user_info"), 200},
        {"value in Chinese", update("quorvex", 8, "user_info", "\xe6\xb8\xb8\xe6\x88\x8f"), 200},
        {"read Chinese", query("quorvex", "8", "user_info"), 200},
        {"empty value", update("quorvex", 9, "user_info", ""), 200},
        {"read empty", query("quorvex", "9", "user_info"), 200},
        {"bytes that are not UTF-8 in a name", query("quor%FF%00vex", "42", "user_info"), 200},
        {"key of the longest length",
         update("quorvex", 42, std::string(CloudHandler::kMaxNameBytes, 'k'), "long"), 200},
        {"read longest key", query("quorvex", "42", std::string(CloudHandler::kMaxNameBytes, 'k')), 200},
        {"key too long", update("quorvex", 42, std::string(CloudHandler::kMaxNameBytes + 1, 'k'), "v"), 400},
        {"large value", update("quorvex", 10, "user_info", bigValue), 200},
        {"read large value", query("quorvex", "10", "user_info"), 200},
        {"body too large", post("/api/player/kv/update", std::string(300 * 1024, 'x')), 413},
        {"body not JSON", post("/api/player/kv/update", "{\"gameId\":"), 400},
        {"value an object", post("/api/player/kv/update", R"({"gameId":"g","key":"k","uid":1,"value":{}})"),
         400},
        {"body nested deeply", post("/api/player/kv/update", std::string(2000, '[') + std::string(2000, ']')),
         400},
        {"uid given twice", query("quorvex", "1&uid=2", "user_info"), 400},
        {"bad escape", query("quor%zzvex", "1", "user_info"), 400},
        {"unknown path", get("/api/player/kv/delete?gameId=quorvex&uid=1&key=user_info"), 404},
        {"dotted path", get("/x/../api/player/kv/query?gameId=quorvex&uid=42&key=user_info"), 404},
        {"update by GET", get("/api/player/kv/update"), 405},
        {"query by PUT", "PUT /api/player/kv/query HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 405},
        {"not HTTP", "garbage\r\n\r\n", 400},
        {"records unchanged at the end", query("quorvex", "42", "user_info"), 200},
    };
}

// The whole answer but the headers that may differ between two runs of the same server.
std::string comparable(const HttpAnswer& a) {
    std::string head;
    std::size_t at = 0;
    while (at < a.head.size()) {
        // The last line has no line end after it, so find() gives npos and the size is used
        // instead; adding 2 then takes the position past the end and stops the loop. "A\r\nDate:
        // x\r\nB" becomes "A\nB\n".
        const auto end = std::min(a.head.find("\r\n", at), a.head.size());
        const std::string line = a.head.substr(at, end - at);
        // rfind with position 0 matches only at the start of the line. The date is left out
        // because the two answers can fall in different seconds.
        if (line.rfind("Date:", 0) != 0) head += line + "\n";
        at = end + 2;
    }
    return head + a.body;
}

TEST_F(CloudPostgresTest, BothStoresGiveTheSameAnswerToEveryCase) {
    ServerProcess sqlite, postgres;
    std::string error;
    // The same server binary runs twice, picking its store from the argument: a file path for
    // SQLite, a URI for PostgreSQL.
    ASSERT_TRUE(sqlite.start(dir + "/cloud.db", error)) << error;
    ASSERT_TRUE(postgres.start(db->uri(), error)) << error;
    for (const WireCase& c : wireCases()) {
        SCOPED_TRACE(c.name);
        // Both servers get the same requests in the same order, so their records stay in step and
        // the answers can be compared case by case.
        const HttpAnswer fromSqlite = roundTrip(sqlite.port(), c.request);
        const HttpAnswer fromPostgres = roundTrip(postgres.port(), c.request);
        EXPECT_EQ(fromSqlite.status, c.status) << fromSqlite.head << "\n" << fromSqlite.body.substr(0, 200);
        // The status is checked against the table only for SQLite; PostgreSQL is held to the same
        // result by this comparison, which covers headers and body as well.
        EXPECT_EQ(comparable(fromPostgres), comparable(fromSqlite));
    }
}

// The database's connections cut under the store (as a restart of the database does) are reopened
// on the next call; while the database refuses connections, calls get 503 at once, never a success.
// An update whose server died before answering can reach the database after its client's next
// update was acknowledged by another server: the older one must not land over the newer.
TEST_F(CloudPostgresTest, AnOlderUpdateArrivingLateKeepsTheNewerRecord) {
    qv::cloud::PostgresStore store(db->uri(), 1);
    std::string error;
    ASSERT_TRUE(store.open(error)) << error;
    using W = qv::cloud::CloudStore::Write;
    const std::int64_t t = 1767225600000000;  // 2026-01-01, in microseconds
    ASSERT_EQ(store.putTakenAt("quorvex", 9, "user_info", "first", t), W::Done);
    ASSERT_EQ(store.putTakenAt("quorvex", 9, "user_info", "newer", t + 2000), W::Done);
    // Stamped 1000 µs after the first write but 1000 µs before the newer one. It still reports
    // Done: being overtaken is not a failure, the record is just left alone.
    EXPECT_EQ(store.putTakenAt("quorvex", 9, "user_info", "older, late", t + 1000), W::Done);
    std::string value;
    ASSERT_EQ(store.get("quorvex", 9, "user_info", value), qv::cloud::CloudStore::Lookup::Found);
    EXPECT_EQ(value, "newer");
    // A later stamp is still accepted after the late write, so the record has not become frozen.
    EXPECT_EQ(store.putTakenAt("quorvex", 9, "user_info", "newest", t + 3000), W::Done);
    ASSERT_EQ(store.get("quorvex", 9, "user_info", value), qv::cloud::CloudStore::Lookup::Found);
    EXPECT_EQ(value, "newest");
}

TEST_F(CloudPostgresTest, LostConnectionsAreReopenedAndAnUnreachableDatabaseGetsBusyAtOnce) {
    qv::cloud::PostgresStore store(db->uri(), 4);
    std::string error;
    ASSERT_TRUE(store.open(error)) << error;
    CloudHandler handler(store);
    const std::string body = R"({"gameId":"quorvex","key":"user_info","uid":5,"value":"first"})";
    const std::string target = "/api/player/kv/query?gameId=quorvex&uid=5&key=user_info";
    ASSERT_EQ(handler.handle("POST", "/api/player/kv/update", body).status, 200);

    // Picks sessions by database name, so the admin connection that runs this, being in another
    // database, does not cut itself.
    const std::string cutAll =
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + db->name() + "'";
    ASSERT_TRUE(db->admin(cutAll)) << db->error();
    const auto read = handler.handle("GET", target, "");
    EXPECT_EQ(read.status, 200) << read.body;
    EXPECT_EQ(json::parse(read.body), (json{{"code", 200}, {"data", {{"value", "first"}}}}));

    // This refuses new connections only; those already open would go on working, which is why they
    // are cut again right after.
    ASSERT_TRUE(db->admin("ALTER DATABASE " + db->name() + " ALLOW_CONNECTIONS false")) << db->error();
    ASSERT_TRUE(db->admin(cutAll)) << db->error();
    const auto asked = std::chrono::steady_clock::now();
    const auto refusedWrite = handler.handle(
        "POST", "/api/player/kv/update", R"({"gameId":"quorvex","key":"user_info","uid":5,"value":"lost"})");
    const auto refusedRead = handler.handle("GET", target, "");
    // The limit covers both refused calls together: waiting for the database to come back, or
    // trying again for long, would exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(3));
    EXPECT_EQ(refusedWrite.status, 503) << refusedWrite.body;
    EXPECT_EQ(refusedRead.status, 503) << refusedRead.body;
    EXPECT_EQ(json::parse(refusedWrite.body).value("code", 0), 503);
    EXPECT_TRUE(json::parse(refusedWrite.body).contains("message"));

    ASSERT_TRUE(db->admin("ALTER DATABASE " + db->name() + " ALLOW_CONNECTIONS true")) << db->error();
    const auto back = handler.handle("GET", target, "");
    ASSERT_EQ(back.status, 200) << back.body;
    // Still "first": the write refused with 503 was not kept somewhere and carried out later.
    EXPECT_EQ(json::parse(back.body).at("data").at("value"), "first");
}

// A call the database does not answer (here: the table locked by another session) is given up
// with 503 well inside the game's 15 s time-out, and does not land once the lock is gone.
TEST_F(CloudPostgresTest, CallTheDatabaseDoesNotAnswerGetsBusyInsideTheClientsTimeOut) {
    qv::cloud::PostgresStore store(db->uri(), 2);
    std::string error;
    ASSERT_TRUE(store.open(error)) << error;
    CloudHandler handler(store);
    const std::string target = "/api/player/kv/query?gameId=quorvex&uid=6&key=user_info";
    ASSERT_EQ(handler
                  .handle("POST", "/api/player/kv/update",
                          R"({"gameId":"quorvex","key":"user_info","uid":6,"value":"first"})")
                  .status,
              200);

    // A session of its own, outside the store's pool, so that it can hold the lock while the
    // store's call waits.
    PGconn* locker = PQconnectdb(db->uri().c_str());
    ASSERT_EQ(PQstatus(locker), CONNECTION_OK) << PQerrorMessage(locker);
    // ACCESS EXCLUSIVE conflicts with every other lock mode, so even a plain read would wait. The
    // BEGIN keeps the lock until the ROLLBACK below. PQexec returns the result of the last
    // statement only, here that of LOCK.
    PGresult* locked = PQexec(locker, "BEGIN; LOCK TABLE kv IN ACCESS EXCLUSIVE MODE;");
    EXPECT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK) << PQresultErrorMessage(locked);
    PQclear(locked);
    const auto asked = std::chrono::steady_clock::now();
    const auto stuck = handler.handle("POST", "/api/player/kv/update",
                                      R"({"gameId":"quorvex","key":"user_info","uid":6,"value":"late"})");
    // Taken before the lock is released, so it measures the store giving up by itself and not
    // being let through.
    const auto waited = std::chrono::steady_clock::now() - asked;
    PQclear(PQexec(locker, "ROLLBACK"));
    PQfinish(locker);
    EXPECT_EQ(stuck.status, 503) << stuck.body;
    EXPECT_LT(waited, std::chrono::seconds(8));

    const auto after = handler.handle("GET", target, "");
    ASSERT_EQ(after.status, 200) << after.body;
    // With the lock gone, a statement still queued in the database could now go through. Reading
    // "first" shows that the update answered with 503 did not land.
    EXPECT_EQ(json::parse(after.body).at("data").at("value"), "first");
}

// The database's process for the store's connection stops answering (stopped, as a hung host
// would be): the call is given up with 503 inside the game's time-out, and the next call, on a
// fresh connection, is served.
TEST_F(CloudPostgresTest, DatabaseThatStopsAnsweringGetsBusyInsideTheClientsTimeOut) {
    qv::cloud::PostgresStore store(db->uri(), 1);
    std::string error;
    ASSERT_TRUE(store.open(error)) << error;
    CloudHandler handler(store);
    const std::string target = "/api/player/kv/query?gameId=quorvex&uid=4&key=user_info";
    ASSERT_EQ(handler.handle("GET", target, "").status, 200);  // the pool's one connection is open

    PGconn* admin = PQconnectdb(db->uri().c_str());
    ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
    // The application name tells the store's session from this admin connection, which is in the
    // same database.
    PGresult* found =
        PQexec(admin, ("SELECT pid FROM pg_stat_activity WHERE application_name = 'quorvex-cloud'"
                       " AND datname = '" +
                       db->name() + "'")
                          .c_str());
    std::vector<pid_t> backends;
    for (int i = 0; i < PQntuples(found); ++i) backends.push_back(std::atoi(PQgetvalue(found, i, 0)));
    PQclear(found);
    PQfinish(admin);
    // The pool holds one connection, so exactly one process is expected; stopping it leaves the
    // store no other open connection to use.
    ASSERT_EQ(backends.size(), 1u);
    // Resumes the process on every way out of the test, including a failed ASSERT. A stopped
    // process does not act on the request to end, so dropping the database would be held up by it.
    // Declared after the list it refers to, it is destroyed first, and before the fixture drops
    // the database.
    struct Resume {
        std::vector<pid_t>& pids;
        ~Resume() {
            for (pid_t pid : pids) ::kill(pid, SIGCONT);
        }
    } resume{backends};
    // Signals the process directly, so the database has to run on this machine under a user the
    // test may signal.
    ASSERT_EQ(::kill(backends[0], SIGSTOP), 0) << "cannot stop the database's process";

    const auto asked = std::chrono::steady_clock::now();
    // The connection stays open while nobody answers on it, so the store gets no error to react to
    // and has to rely on a time limit.
    const auto stuck = handler.handle("GET", target, "");
    const auto waited = std::chrono::steady_clock::now() - asked;
    EXPECT_EQ(stuck.status, 503) << stuck.body;
    EXPECT_LT(waited, std::chrono::seconds(8));
    ::kill(backends[0], SIGCONT);
    EXPECT_EQ(handler.handle("GET", target, "").status, 200);
}

// Three servers on one database, 30 clients for 10 s, one server killed and restarted: every write
// a server acknowledged is read back at once from another server, and is in the database at the
// end with the last value its client had acknowledged.
TEST_F(CloudPostgresTest, ThreeServersLoseNoAcknowledgedWriteThroughAServerKill) {
    constexpr int kServers = 3;
    constexpr int kClients = 30;
    constexpr auto kRunFor = std::chrono::seconds(10);
    std::array<ServerProcess, kServers> servers;
    // Client threads read the ports while the main thread restarts a server. The restart asks for
    // the same port again, so this array is not written once the threads run.
    std::array<int, kServers> ports{};
    std::string error;
    for (int i = 0; i < kServers; ++i) {
        ASSERT_TRUE(servers[i].start(db->uri(), error)) << error;
        ports[i] = servers[i].port();
    }

    // Each thread writes only its own entry, and the main thread reads them after joining, so no
    // lock is needed.
    struct Client {
        std::string acked;   // the last value a server acknowledged
        std::string unsure;  // a later write without an answer: it may or may not have landed
        int acknowledged = 0, refused = 0, failed = 0, stale = 0;
        std::string staleSeen;  // the first read that missed its write, for the failure message
    };
    // Sized in full before the threads start, so the references they hold stay valid.
    std::vector<Client> clients(kClients);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            Client& me = clients[c];
            // One account per client, so nobody else writes to it and the last acknowledged value
            // is known.
            const int uid = 700000 + c;
            for (int n = 0; !stop; ++n) {
                const std::string value = "client " + std::to_string(c) + " write " + std::to_string(n);
                // Moves on by one server with each write: client 4 starts at server 1, then goes
                // to 2, 0 and 1 again. So each client also meets the server that is killed.
                const int server = (c + n) % kServers;
                const HttpAnswer a = roundTrip(ports[server], gameUpdate(uid, value));
                if (a.status != 200) {
                    // A 503 is a refusal by a running server; any other status counts as
                    // unanswered. The value is noted as unsure in both cases, because without an
                    // acknowledgement the database may hold it or not.
                    ++(a.status == 503 ? me.refused : me.failed);
                    me.unsure = value;
                    continue;
                }
                me.acked = value;
                // This write came after the unsure one, so from here on only the acknowledged
                // value may be in the database.
                me.unsure.clear();
                ++me.acknowledged;
                // Asks a different server than the one that took the write, so a value held only
                // in that server's memory would show up as stale.
                const HttpAnswer r = roundTrip(ports[(server + 1) % kServers], gameQuery(uid));
                if (r.status != 200) continue;  // that server is down: nothing read, nothing wrong
                // Parsed without exceptions, since one escaping from a thread would end the whole
                // test program.
                const json answer = json::parse(r.body, nullptr, false);
                const bool same =
                    answer.is_object() && answer["data"].is_object() && answer["data"]["value"] == value;
                if (!same && me.stale == 0)
                    me.staleSeen = "acknowledged \"" + value + "\" at server " + std::to_string(server) +
                                   ", read " + r.body;
                me.stale += !same;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    servers[1].kill(SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The result is only noted here and asserted after the join: leaving the test now would
    // destroy running threads, which terminates the program.
    const bool restarted = servers[1].start(db->uri(), error, ports[1]);
    // The 3 s before the kill and the 0.5 s of downtime are already spent, so 6.5 s remain of the
    // 10.
    std::this_thread::sleep_for(kRunFor - std::chrono::milliseconds(3500));
    stop = true;
    for (auto& t : threads) t.join();
    ASSERT_TRUE(restarted) << error;

    // Reads the database through a store of its own, so the final check does not depend on what
    // any of the servers answers.
    qv::cloud::PostgresStore check(db->uri(), 1);
    ASSERT_TRUE(check.open(error)) << error;
    int acknowledged = 0, refused = 0, failed = 0, lost = 0, stale = 0;
    for (int c = 0; c < kClients; ++c) {
        const Client& me = clients[c];
        acknowledged += me.acknowledged;
        refused += me.refused;
        failed += me.failed;
        stale += me.stale;
        if (me.stale) ADD_FAILURE() << "client " << c << ": " << me.staleSeen;
        std::string stored;
        const auto found = check.get("quorvex", 700000 + c, "user_info", stored);
        // A client without an acknowledged write was promised nothing, so there is nothing to
        // compare.
        if (me.acked.empty()) continue;
        // For example, after write 6 was acknowledged and write 7 got no answer, the database may
        // rightly hold either of them.
        const bool kept = found == qv::cloud::CloudStore::Lookup::Found &&
                          (stored == me.acked || (!me.unsure.empty() && stored == me.unsure));
        lost += !kept;
        EXPECT_TRUE(kept) << "client " << c << " acknowledged \"" << me.acked << "\", the database holds \""
                          << stored << "\"";
    }
    std::printf("writes: %d acknowledged, %d refused (503), %d unanswered, %d acknowledged but lost\n",
                acknowledged, refused, failed, lost);
    // Clients with nothing acknowledged are passed over above, so a run in which all writes failed
    // would show no loss. More than one acknowledged write per client on average is required to
    // make the result mean something.
    EXPECT_GT(acknowledged, kClients);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(stale, 0) << "reads from another server that missed an acknowledged write";
}

}  // namespace

// A URI's password stays out of what the server prints, on a failed start and in a usage error.
TEST(CloudServerSecretsTest, PasswordOfTheDatabaseUriIsNeverPrinted) {
    // Without the binary the shell would itself print a message and exit with an error, and the
    // checks below would pass without testing anything.
    if (::access(kServerBinary, X_OK) != 0) GTEST_SKIP() << "server binary not built: " << kServerBinary;
    // The socket directory does not exist, so connecting fails without any PostgreSQL running, and
    // this test needs no fixture.
    const std::string uri = "postgresql://player:s3cr3t-pw@/quorvex?host=/nonexistent-quorvex-socket-dir";
    // The URI is given as the database, as a stray argument and as the port, so it passes through
    // different error messages. Single quotes keep the shell from interpreting it, and 2>&1 is
    // needed because popen reads standard output only.
    const std::string runs[] = {
        std::string(kServerBinary) + " --port 0 --db '" + uri + "' 2>&1",
        std::string(kServerBinary) + " '" + uri + "' 2>&1",
        std::string(kServerBinary) + " --port '" + uri + "' 2>&1",
    };
    for (const std::string& command : runs) {
        SCOPED_TRACE(command);
        FILE* out = ::popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char chunk[512];
        while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
        const int status = ::pclose(out);
        // The server has to end by itself with an error code; this also shows that the failing
        // path was really taken.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << text;
        EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
        // Some message must have been printed, or the missing password would prove nothing.
        EXPECT_FALSE(text.empty());
    }
}
