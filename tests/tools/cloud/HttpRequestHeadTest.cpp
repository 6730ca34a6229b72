/*
 * Checks HttpRequestHead::parse from both sides. One test feeds it two well-formed heads and
 * compares the fields it fills in; the other walks a table of heads it has to refuse and compares
 * the status given for each. The heads are passed without the blank line that ends them on the
 * wire.
 */
#include <gtest/gtest.h>

#include <string>

#include "cloud/HttpRequestHead.h"

using qv::cloud::HttpRequestHead;

namespace {

TEST(HttpRequestHeadTest, ReadsRequestLineLengthAndExpect) {
    HttpRequestHead head;
    int status = 0;
    std::string reason;
    ASSERT_TRUE(HttpRequestHead::parse(
        "POST /api/player/kv/update HTTP/1.1\r\nHost: 127.0.0.1\r\ncontent-LENGTH:  42 \r\n"
        "Content-Type: application/json; charset=utf-8\r\nExpect: 100-continue",
        head, status, reason))
        << reason;
    EXPECT_EQ(head.method, "POST");
    EXPECT_EQ(head.target, "/api/player/kv/update");
    EXPECT_EQ(head.contentLength, 42u);
    EXPECT_TRUE(head.expectContinue);

    // head still holds 42 and true from the parse above, so the two checks below also prove that
    // absent headers reset the fields.
    ASSERT_TRUE(HttpRequestHead::parse("GET /x?a=1 HTTP/1.0", head, status, reason));
    EXPECT_EQ(head.contentLength, 0u);
    EXPECT_FALSE(head.expectContinue);
}

TEST(HttpRequestHeadTest, RefusesHeadsThatWouldBeReadAmbiguously) {
    struct Case {
        const char* head;
        int status;
    };
    // An unsupported version gives 505, a transfer coding 411, an unknown expectation 417, and the
    // other rows 400.
    const Case cases[] = {
        {"", 400},
        {"GET /", 400},
        {"GET  / HTTP/1.1", 400},
        {"GET api HTTP/1.1", 400},
        {"GET / HTTP/2.0", 505},
        {"G(T / HTTP/1.1", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6", 400},
        {"POST / HTTP/1.1\r\nContent-Length: -1", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 1x", 400},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999", 400},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked", 411},
        {"POST / HTTP/1.1\r\nExpect: something", 417},
        {"GET / HTTP/1.1\r\nHost: a\r\n folded", 400},
        {"GET / HTTP/1.1\r\nBad Name: a", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        HttpRequestHead head;
        // No row expects 0, so a refusal that forgets to set the status fails here.
        int status = 0;
        std::string reason;
        EXPECT_FALSE(HttpRequestHead::parse(c.head, head, status, reason));
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(reason.empty());
    }
}

}  // namespace
