/*
 * Runs the HTTP client against a local test server and checks results, ordering, limits and
 * cancellation. Completions are not delivered by the transfer itself but wait in TaskQueue, so a
 * test has to run that queue before it can see a response. The fixture's fetch does this for a
 * single request; tests about timing call send, drain and runPending themselves. The client is one
 * shared instance, so the fixture puts its limits back around each test.
 */
#include "net/HttpClient.h"

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "director/TaskQueue.h"
#include "engine/net/TestHttpServer.h"

using qv::HttpClient;
using qv::HttpRequest;
using qv::HttpResponse;
using qv::TaskQueue;

namespace {

// Records a completion and the thread it ran on.
struct Outcome {
    std::optional<HttpResponse> response;
    std::thread::id thread;
};

// The callback keeps a reference, so the Outcome must still exist when the queue runs it. An empty
// response afterwards means that no completion was delivered.
std::function<void(const HttpResponse&)> recordInto(Outcome& out) {
    return [&out](const HttpResponse& r) {
        out.response = r;
        out.thread = std::this_thread::get_id();
    };
}

// Runs the main-thread queue, as the director does each frame, until `done` holds.
bool runFramesUntil(const std::function<bool()>& done) {
    // Thirty seconds is longer than the 15-second total limit the fixture sets, so a stuck request
    // ends with the client's own error before this helper gives up.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the clock and the queue, so one that already holds returns
    // true without running any task.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        TaskQueue::runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

HttpRequest get(const std::string& url, const std::string& tag = "") {
    HttpRequest r;
    r.url = url;
    r.tag = tag;
    return r;
}

class Http : public ::testing::Test {
protected:
    void SetUp() override {
        client = HttpClient::getInstance();
        client->setTimeouts(5, 15);
        client->setMaxResponseSize(1 << 20);
        // Drops tasks left by earlier tests, whose callbacks may refer to variables that no longer
        // exist.
        TaskQueue::clear();
    }
    // Members are destroyed only after TearDown, so the server can still answer while drain waits.
    // Draining comes before runPending so that the last completions are already queued when it
    // runs.
    void TearDown() override {
        client->drain();
        TaskQueue::runPending();
        client->setTimeouts(5, 15);
        client->setMaxResponseSize(1 << 20);
    }
    // Sends one request and pumps the queue until its answer arrives. If none arrives in time, the
    // test is marked as failed and a default response is returned, so the caller can go on.
    HttpResponse fetch(const HttpRequest& request) {
        Outcome out;
        client->send(request, recordInto(out));
        EXPECT_TRUE(runFramesUntil([&] { return out.response.has_value(); })) << request.url;
        return out.response.value_or(HttpResponse{});
    }

    HttpClient* client = nullptr;
    // 4 << 20 is 4194304 bytes, four times the default cap of 1 << 20, so the two oversized paths
    // are sure to exceed it.
    TestHttpServer server{4 << 20};
};

}  // namespace

TEST_F(Http, GetCompletesOnTheMainThreadOnlyWhenTheQueueRuns) {
    Outcome out;
    client->send(get(server.url("/ok"), "first"), recordInto(out));
    client->drain();  // the transfer is over, but its completion waits for the main loop
    EXPECT_FALSE(out.response.has_value());
    TaskQueue::runPending();
    ASSERT_TRUE(out.response.has_value());
    // The callback ran inside runPending, so it must have recorded the thread of this test and not
    // one of the client's.
    EXPECT_EQ(out.thread, std::this_thread::get_id());
    EXPECT_TRUE(out.response->succeeded);
    EXPECT_EQ(out.response->statusCode, 200);
    EXPECT_EQ(out.response->body, "hello");
    EXPECT_EQ(out.response->tag, "first");
    EXPECT_EQ(out.response->error, "");
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests()[0].method, "GET");
}

TEST_F(Http, PostDeliversBodyAndHeadersByteForByte) {
    std::string body = "{\"gameId\":\"quorvex\",\"value\":\"{\\\"gold\\\":5}\"}";
    // The length is given because the literal begins with a zero byte, where a plain C string
    // would end at once. Eleven covers the ten written characters and the terminating zero.
    body += std::string("\0\r\n\xff\xfe tail", 11);
    body += std::string(5000, 'z');  // long enough for the client to ask the server to continue first
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = server.url("/echo");
    // The double space and the semicolon in the second value show whether header text is passed on
    // unaltered.
    r.headers = {"Content-Type: application/json; charset=utf-8", "X-Trace: a  b;c"};
    r.body = body;
    HttpResponse resp = fetch(r);
    EXPECT_TRUE(resp.succeeded) << resp.error;
    EXPECT_EQ(resp.body, body);

    ASSERT_TRUE(server.waitForRequests(1));
    const ReceivedRequest got = server.requests()[0];
    EXPECT_EQ(got.method, "POST");
    EXPECT_EQ(got.path, "/echo");
    EXPECT_EQ(got.body, body);
    EXPECT_EQ(got.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(got.header("X-Trace"), "a  b;c");
}

TEST_F(Http, CompletionsArriveInSendingOrder) {
    std::vector<std::string> order;
    // Odd numbers ask for a missing page, so failures and successes alternate and neither kind may
    // overtake the other.
    for (int i = 0; i < 5; ++i)
        client->send(get(server.url(i % 2 ? "/missing" : "/ok"), std::to_string(i)),
                     [&order](const HttpResponse& r) { order.push_back(r.tag); });
    ASSERT_TRUE(runFramesUntil([&] { return order.size() == 5; }));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

// Each way a request can go wrong reaches the caller as a failure with a reason.
TEST_F(Http, EveryFailureIsReportedAsFailure) {
    struct Case {
        const char* name;
        HttpRequest request;
        long totalSeconds;
        size_t maxBytes;
        // Zero stands for no status received. The oversized bodies still expect 200, because the
        // status line arrives before the body is rejected.
        long status;
        const char* errorPart;
    };
    HttpRequest injected = get(server.url("/ok"));
    // Sent as it stands, this one entry would reach the server as two header lines, so the client
    // has to refuse it.
    injected.headers = {"X-A: 1\r\nX-Injected: 2"};
    const std::vector<Case> cases = {
        {"not found", get(server.url("/missing")), 15, 1 << 20, 404, "HTTP status 404"},
        {"connection refused",
         get("http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/ok"), 15, 1 << 20, 0, ""},
        {"server never answers", get(server.url("/slow")), 1, 1 << 20, 0, "timed out"},
        {"announced body too large", get(server.url("/huge")), 15, 1 << 20, 200, "response too large"},
        {"streamed body too large", get(server.url("/stream")), 15, 1 << 20, 200, "response too large"},
        {"body one byte over the cap", get(server.url("/ok")), 15, 4, 200, "response too large"},
        {"scheme other than http", get("file:///etc/hostname"), 15, 1 << 20, 0, ""},
        {"header with a line break", injected, 15, 1 << 20, 0, "line break"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both limits are set again for each row because they stay in the shared client. Only the
        // unanswered request uses a total of 1 second, to keep the test short.
        client->setTimeouts(1, c.totalSeconds);
        client->setMaxResponseSize(c.maxBytes);
        HttpResponse r = fetch(c.request);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_FALSE(r.error.empty());
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        // A rejected body must not be kept beyond the cap: "hello" has 5 bytes, and with a cap of
        // 4 at most 4 may be left.
        EXPECT_LE(r.body.size(), c.maxBytes);
    }
    // The exact cap is still accepted.
    client->setMaxResponseSize(5);
    EXPECT_TRUE(fetch(get(server.url("/ok"))).succeeded);
}

TEST_F(Http, ShutdownCancelsWorkInsteadOfWaitingForIt) {
    // With 120 seconds allowed, the held request cannot end by timing out, so its failure must
    // come from the shutdown.
    client->setTimeouts(5, 120);
    Outcome slow, queued;
    client->send(get(server.url("/slow")), recordInto(slow));
    client->send(get(server.url("/ok")), recordInto(queued));
    // Makes sure a request has really reached the server, so that shutdown interrupts a transfer
    // in progress.
    ASSERT_TRUE(server.waitForRequests(1));
    client->shutdown();
    // Cancelled requests are completed through the queue as well, so it has to run before either
    // Outcome is filled.
    TaskQueue::runPending();
    ASSERT_TRUE(slow.response && queued.response);
    EXPECT_FALSE(slow.response->succeeded);
    EXPECT_NE(slow.response->error.find("cancelled"), std::string::npos) << slow.response->error;
    EXPECT_FALSE(queued.response->succeeded);
    EXPECT_NE(queued.response->error.find("cancelled"), std::string::npos);

    // The client starts again on the next request.
    EXPECT_TRUE(fetch(get(server.url("/ok"))).succeeded);
}

TEST_F(Http, BoundedDrainReturnsOnceTheQueueIsDoneOrWhenItsTimeIsUp) {
    // Idle: nothing to wait for.
    EXPECT_TRUE(client->drainFor(0));
    Outcome fast;
    client->send(get(server.url("/ok")), recordInto(fast));
    EXPECT_TRUE(client->drainFor(5000)) << "an answered request empties the queue";
    // A request the server holds: the wait gives up instead of hanging the caller.
    client->setTimeouts(5, 120);
    Outcome slow;
    client->send(get(server.url("/slow")), recordInto(slow));
    // The server's count is never reset: the answered request was the first, so the held one is
    // the second.
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_FALSE(client->drainFor(50));
    client->shutdown();
    TaskQueue::runPending();
    // Nothing ran the queue earlier in this test, so the completion of the fast request was still
    // waiting and arrives together with the cancelled one.
    ASSERT_TRUE(fast.response && slow.response);
    EXPECT_TRUE(fast.response->succeeded);
    EXPECT_FALSE(slow.response->succeeded);
}
