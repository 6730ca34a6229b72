// Runs the real quorvex-cloud binary on loopback and talks HTTP to it over sockets.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/CloudHandler.h"
#include "cloud/CloudServer.h"
#include "cloud/SqliteStore.h"
#include "tools/cloud/CloudWire.h"

using nlohmann::json;

namespace {

using namespace cloudtest;

class CloudServerProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kServerBinary, X_OK) != 0) GTEST_SKIP() << "server binary not built: " << kServerBinary;
        // A writable array, because mkdtemp() replaces the X characters in place with the name it
        // chose.
        char pattern[] = "/tmp/quorvex-cloud-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // Stays the same for the whole test, so a second startServer() opens the data the first
        // one left.
        dbPath = dir + "/cloud.db";
    }
    void TearDown() override {
        // The server goes first, so it cannot write into the folder while it is being removed.
        server.kill(SIGKILL);
        // gtest calls TearDown() after a skipped SetUp() too, and then dir is still empty.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    void startServer() {
        std::string error;
        ASSERT_TRUE(server.start(dbPath, error)) << error;
    }

    std::string dir;
    std::string dbPath;
    ServerProcess server;
};

TEST_F(CloudServerProcessTest, AnsweredUpdateSurvivesSigkillAndRestart) {
    startServer();
    // Seeing null first shows that the value found later comes from this test's own update.
    const HttpAnswer missing = roundTrip(server.port(), gameQuery(42));
    ASSERT_EQ(missing.status, 200) << missing.head;
    EXPECT_EQ(json::parse(missing.body), json::parse(R"({"code":200,"data":null})"));

    const std::string snapshot = R"({"bloodBottle":3,"fanpai":[],"gold":0,"guide":1,"loginDate":"19000101"})";
    const HttpAnswer updated = roundTrip(server.port(), gameUpdate(42, snapshot));
    ASSERT_EQ(updated.status, 200) << updated.head << updated.body;
    EXPECT_EQ(json::parse(updated.body).at("code"), 200);
    // readAll() relies on this close to know that the answer is complete.
    EXPECT_NE(updated.head.find("Connection: close"), std::string::npos);
    server.kill(SIGKILL);  // no chance to flush anything after the answer

    startServer();
    // The restarted server has a new port, so port() is asked again instead of being kept from
    // before.
    const HttpAnswer found = roundTrip(server.port(), gameQuery(42));
    ASSERT_EQ(found.status, 200) << found.head;
    EXPECT_EQ(json::parse(found.body), (json{{"code", 200}, {"data", {{"value", snapshot}}}}));
}

TEST_F(CloudServerProcessTest, StalledClientDoesNotHoldUpOthers) {
    startServer();
    const int stalled = connectTo(server.port());
    ASSERT_GE(stalled, 0);
    // Announces 100 bytes of body and sends 5, so the server has to go on waiting for the other 95
    // while the next clients are served.
    sendText(stalled, "POST /api/player/kv/update HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"gam");

    ASSERT_EQ(roundTrip(server.port(), gameUpdate(5, "v")).status, 200);
    EXPECT_EQ(roundTrip(server.port(), gameQuery(5)).status, 200);
    ::close(stalled);
}

TEST_F(CloudServerProcessTest, OversizedAndMalformedRequestsAreRefusedOverTheWire) {
    startServer();
    const int port = server.port();

    // Four headers of 5 KiB each: it is their sum of more than 20 KiB that has to be refused.
    std::string manyHeaders;
    for (int i = 0; i < 4; ++i)
        manyHeaders += "X-Fill-" + std::to_string(i) + ": " + std::string(5 * 1024, 'a') + "\r\n";
    const HttpAnswer bigHead =
        roundTrip(port, "GET /api/player/kv/query HTTP/1.1\r\n" + manyHeaders + "\r\n");
    EXPECT_EQ(bigHead.status, 431);
    const HttpAnswer longLine = roundTrip(
        port, "GET /api/player/kv/query HTTP/1.1\r\nX-Fill: " + std::string(20 * 1024, 'a') + "\r\n\r\n");
    // For a single overlong header line the test asks just for some client error, not for one
    // particular status.
    EXPECT_GE(longLine.status, 400);
    EXPECT_LT(longLine.status, 500);

    // 307200 bytes. The server may refuse on the Content-Length alone and close before it has
    // taken them, in which case sendText() stops early.
    const std::string bigBody(300 * 1024, 'x');
    const HttpAnswer tooLarge = roundTrip(port, "POST /api/player/kv/update HTTP/1.1\r\nContent-Length: " +
                                                    std::to_string(bigBody.size()) + "\r\n\r\n" + bigBody);
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(json::parse(tooLarge.body, nullptr, false).value("code", 0), 413);

    // The length fits the three bytes, so the request is well framed and the 400 is about its
    // content.
    const HttpAnswer notJson =
        roundTrip(port, "POST /api/player/kv/update HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
    EXPECT_EQ(notJson.status, 400);
    EXPECT_NE(notJson.head.find("Content-Type: application/json"), std::string::npos);

    EXPECT_EQ(roundTrip(port, "garbage\r\n\r\n").status, 400);

    // The server is still serving after all of that.
    EXPECT_EQ(roundTrip(port, gameQuery(1)).status, 200);
}

TEST_F(CloudServerProcessTest, ExpectContinueGetsTheInterimAnswerBeforeTheBody) {
    startServer();
    const std::string body =
        json{{"gameId", "quorvex"}, {"key", "user_info"}, {"uid", 9}, {"value", "x"}}.dump();
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    // Sends the head alone. With Expect: 100-continue a client holds the body back until told to
    // go on, so a server that silently waited for the body would leave both sides waiting.
    sendText(fd, "POST /api/player/kv/update HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n");
    std::string interim;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // readAll() would not do here: the connection stays open for the body, so it would sit out its
    // whole time-out. This loop stops at the blank line that ends the interim answer.
    while (interim.find("\r\n\r\n") == std::string::npos && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c[256];
        const ssize_t n = ::recv(fd, c, sizeof c, 0);
        if (n <= 0) break;
        interim.append(c, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(interim.rfind("HTTP/1.1 100 Continue\r\n\r\n", 0), 0u) << interim;
    sendText(fd, body);
    // The final answer follows on the same connection once the body has arrived.
    EXPECT_EQ(parseAnswer(readAll(fd)).status, 200);
    ::close(fd);
}

TEST_F(CloudServerProcessTest, PathsAreMatchedExactlyOverTheWire) {
    startServer();
    // Written straight to the socket because many HTTP clients resolve dot segments before they
    // send a request.
    const std::string dotted =
        "GET /x/y/../api/player/kv/query?gameId=quorvex&uid=3&key=user_info HTTP/1.1\r\n\r\n";
    EXPECT_EQ(roundTrip(server.port(), dotted).status, 404);
    // The same parameters on the plain path are accepted, so the 404 above was due to the path.
    EXPECT_EQ(roundTrip(server.port(), gameQuery(3)).status, 200);
}

// Every one of many clients at once gets an answer within the deadline: served, or told the
// server is busy; none is left hanging.
TEST_F(CloudServerProcessTest, TwoHundredParallelClientsAreAllAnswered) {
    startServer();
    constexpr int kClients = 200;
    std::vector<int> fds;
    // Every connection is open before the first request goes out, so the server faces the 200
    // clients together rather than one after another.
    for (int i = 0; i < kClients; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0) << "connection " << i;
        fds.push_back(fd);
    }
    // Even numbers send an update and odd ones a query, 100 of each, with the client's number as
    // uid.
    for (int i = 0; i < kClients; ++i) sendText(fds[i], i % 2 ? gameQuery(i) : gameUpdate(i, "v"));
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    int served = 0;
    for (int i = 0; i < kClients; ++i) {
        // The three seconds are shared by all clients, so each gets what the ones before it left
        // over. At least 1 ms remains, enough to pick up an answer that is already waiting in the
        // socket.
        const int left = static_cast<int>(std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
        const HttpAnswer a = parseAnswer(readAll(fds[i], left));
        ::close(fds[i]);
        // A client left without an answer has status 0 and fails here.
        EXPECT_TRUE(a.status == 200 || a.status == 503) << "client " << i << " got " << a.status;
        served += a.status == 200;
    }
    // Without this, a server that told every client it was busy would pass.
    EXPECT_GT(served, 0);
}

TEST_F(CloudServerProcessTest, IdleSocketsDoNotLockOutTheRest) {
    startServer();
    std::vector<int> idle;
    // These clients connect and send nothing, so a server that gave each one a worker until its
    // time-out would have none left for the request below.
    for (int i = 0; i < 64; ++i) {
        const int fd = connectTo(server.port());
        ASSERT_GE(fd, 0);
        idle.push_back(fd);
    }
    const int fd = connectTo(server.port());
    ASSERT_GE(fd, 0);
    sendText(fd, gameUpdate(77, "fresh"));
    // Well inside the idle sockets' read time-out: the request must not queue behind them.
    EXPECT_EQ(parseAnswer(readAll(fd, 1500)).status, 200);
    ::close(fd);
    // Closed after the answer was read, so they were still idle while the request was served.
    for (int s : idle) ::close(s);
}

// Clients that each send one header line a second, each line well inside the read time-out, as
// a slow or hostile client would: they hold a worker each until their heads' deadline.
class TricklingClients {
public:
    TricklingClients(int port, int count) {
        for (int i = 0; i < count; ++i) {
            const int fd = connectTo(port);
            if (fd < 0) continue;
            sendText(fd, "POST /api/player/kv/update HTTP/1.1\r\n");
            fds_.push_back(fd);
        }
        thread_ = std::thread([this] {
            for (int line = 0; !stop_; ++line) {
                for (int i = 0; i < 10 && !stop_; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                for (int fd : fds_) sendText(fd, "X-Line-" + std::to_string(line) + ": 1\r\n");
            }
        });
    }
    ~TricklingClients() {
        stop_ = true;
        thread_.join();
        for (int fd : fds_) ::close(fd);
    }
    std::size_t size() const { return fds_.size(); }
    // How many of them the server has given up on: it never answers a head that has not ended, so
    // anything to read (a refusal, the end, a reset) means the connection was cut.
    int closedByServer() const {
        int closed = 0;
        for (int fd : fds_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) ++closed;
        }
        return closed;
    }

private:
    std::vector<int> fds_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A bounded load test: the server's workers all held by trickling clients must still answer a
// normal request at once (served, or told it is busy), cut the trickling ones at their heads'
// deadline, and end within two seconds of SIGTERM.
TEST_F(CloudServerProcessTest, TricklingClientsCannotStallTheServer) {
    startServer();
    TricklingClients slow(server.port(), 100);
    ASSERT_EQ(slow.size(), 100u);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every worker taken

    const auto asked = Clock::now();
    const HttpAnswer busy = roundTrip(server.port(), gameQuery(1));
    EXPECT_TRUE(busy.status == 200 || busy.status == 503) << busy.status;
    EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2)) << "the request waited for a worker";

    // The heads never end: each connection is cut at its deadline, a few seconds in.
    const auto deadline = Clock::now() + std::chrono::seconds(8);
    while (slow.closedByServer() < 100 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(slow.closedByServer(), 100);
    EXPECT_EQ(roundTrip(server.port(), gameQuery(1)).status, 200);

    TricklingClients more(server.port(), 100);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(server.terminatesWithin(2000)) << "SIGTERM with trickling clients connected";
}

// A deeply nested body is refused before it is parsed, over the wire too.
TEST_F(CloudServerProcessTest, DeeplyNestedBodyIsRefused) {
    startServer();
    const std::string body = std::string(120000, '[') + std::string(120000, ']');
    const HttpAnswer a = roundTrip(server.port(),
                                   "POST /api/player/kv/update HTTP/1.1\r\nContent-Type: application/json\r\n"
                                   "Content-Length: " +
                                       std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(a.status, 400) << a.body;
    EXPECT_EQ(roundTrip(server.port(), gameQuery(1)).status, 200);
}

// A server whose workers and wait list are all taken by idle clients answers the next one 503
// at once instead of keeping it waiting behind them.
TEST(CloudServerBusyTest, FullPoolAnswersBusyAtOnce) {
    qv::cloud::SqliteStore store;
    std::string error;
    ASSERT_TRUE(store.open(":memory:", error)) << error;
    qv::cloud::CloudHandler handler(store);
    qv::cloud::CloudServerOptions options;
    options.workers = 2;
    options.maxQueued = 1;
    options.readTimeoutMs = 8000;
    qv::cloud::CloudServer server(handler, options);
    ASSERT_TRUE(server.listen(error)) << error;
    std::atomic<bool> stop{false};
    std::thread serving([&] { server.run(stop); });

    std::vector<int> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(connectTo(server.port()));  // two served, one waiting
    const int fd = connectTo(server.port());
    sendText(fd, gameQuery(1));
    const HttpAnswer busy = parseAnswer(readAll(fd, 2000));
    ::close(fd);
    for (int s : idle) ::close(s);
    stop = true;
    serving.join();
    EXPECT_EQ(busy.status, 503) << busy.head;
    const json message = json::parse(busy.body, nullptr, false);
    EXPECT_TRUE(message.is_object() && message.value("code", 0) == 503) << busy.body;
}

}  // namespace
