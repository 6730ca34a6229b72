/*
 * Drives the cloud key-value handler in-process, with no network: each request is a method, a
 * target and a body passed straight to handle(), and the checks read the status and JSON of the
 * response. A fresh in-memory SQLite store sits behind the handler in each test, so what an update
 * wrote can be read back through a query. The first tests cover storing, replacing and telling
 * records apart by game, uid and key. Later ones cover path matching, a store that was not opened,
 * and a table of requests that must be refused without leaving a record.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "cloud/CloudHandler.h"
#include "cloud/SqliteStore.h"

using nlohmann::json;
using qv::cloud::CloudHandler;
using qv::cloud::CloudResponse;
using qv::cloud::SqliteStore;

namespace {

// A snapshot text as the game embeds it: compact JSON with quotes, so escaping must round-trip.
const std::string kSnapshot =
    R"({"bloodBottle":3,"fanpai":[3,7],"gold":120,"guide":0,"heroExp":5,"heroLv":2,"loginDate":"20240131"})";

// The uid is taken as json so a test can send it as a number (42) or as text ("42"). The value
// goes in as a string, so dump() escapes its quotes: {"gold":1} travels as "{\"gold\":1}".
std::string gameUpdateBody(const json& uid, const std::string& value, const std::string& gameId = "quorvex",
                           const std::string& key = "user_info") {
    // Members in ascending key order, compact, like the game's upload body.
    return json{{"gameId", gameId}, {"key", key}, {"uid", uid}, {"value", value}}.dump();
}

// Nothing is percent-encoded here: the arguments land in the target as given, which lets a test
// pass in a broken escape such as quor%zzvex.
std::string queryTarget(const std::string& uid, const std::string& gameId = "quorvex",
                        const std::string& key = "user_info") {
    return "/api/player/kv/query?gameId=" + gameId + "&uid=" + uid + "&key=" + key;
}

// GoogleTest builds a new fixture object for each test, so records never carry over from one test
// to the next.
class CloudHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a store
        // that did not open.
        ASSERT_TRUE(store.open(":memory:", error)) << error;
    }

    CloudResponse update(const std::string& body) {
        return handler.handle("POST", "/api/player/kv/update", body);
    }
    // Gives back the "data" member: null for a missing record, otherwise an object holding
    // "value". The checks are EXPECT because ASSERT returns without a value and so does not
    // compile in a function that returns json. A missing member makes at() throw, which fails the
    // test.
    json queryData(const std::string& target) {
        const CloudResponse response = handler.handle("GET", target, "");
        EXPECT_EQ(response.status, 200) << response.body;
        const json answer = json::parse(response.body);
        EXPECT_EQ(answer.at("code"), 200);
        return answer.at("data");
    }

    // Must stay declared before the handler, which is constructed from it: members are built in
    // this order and destroyed in reverse.
    SqliteStore store;
    CloudHandler handler{store};
};

// A record that was never written is an ordinary answer, 200 with null data, and not a 404.
TEST_F(CloudHandlerTest, QueryOfMissingRecordAnswersNullData) {
    const CloudResponse response = handler.handle("GET", queryTarget("42"), "");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(json::parse(response.body), json::parse(R"({"code":200,"data":null})"));
}

TEST_F(CloudHandlerTest, UpdateThenQueryGivesTheValueBackAndLaterUpdatesReplaceIt) {
    const CloudResponse answer = update(gameUpdateBody(42, kSnapshot));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(json::parse(answer.body).at("code"), 200);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(queryData(queryTarget("42")), (json{{"value", kSnapshot}}));

    const std::string later = R"({"gold":999,"loginDate":"20240201","note":"\u6e38\u620f"})";
    ASSERT_EQ(update(gameUpdateBody(42, later)).status, 200);
    EXPECT_EQ(queryData(queryTarget("42")).at("value"), later);
}

TEST_F(CloudHandlerTest, RecordsAreKeptApartByGameUidAndKey) {
    // With only (quorvex, 42, user_info) stored, the next three queries change one part of that
    // key each, and each must find nothing.
    ASSERT_EQ(update(gameUpdateBody(42, "A")).status, 200);
    EXPECT_TRUE(queryData(queryTarget("43")).is_null());
    EXPECT_TRUE(queryData(queryTarget("42", "othergame")).is_null());
    EXPECT_TRUE(queryData(queryTarget("42", "quorvex", "other_key")).is_null());

    ASSERT_EQ(update(gameUpdateBody(43, "B")).status, 200);
    ASSERT_EQ(update(gameUpdateBody(42, "C", "othergame")).status, 200);
    ASSERT_EQ(update(gameUpdateBody(42, "D", "quorvex", "other_key")).status, 200);
    // "A" must have survived the three writes that share two of its three key parts.
    EXPECT_EQ(queryData(queryTarget("42")).at("value"), "A");
    EXPECT_EQ(queryData(queryTarget("43")).at("value"), "B");
    EXPECT_EQ(queryData(queryTarget("42", "othergame")).at("value"), "C");
    EXPECT_EQ(queryData(queryTarget("42", "quorvex", "other_key")).at("value"), "D");
}

TEST_F(CloudHandlerTest, UidAsNumberOrDecimalTextNamesTheSameAccount) {
    // The game sends the uid as a JSON integer in updates and as text in the query string.
    ASSERT_EQ(update(gameUpdateBody("42", "from text")).status, 200);
    // The record written under "42" is found, then replaced under the number 42, so both forms
    // lead to one record and not to two.
    EXPECT_EQ(queryData(queryTarget("42")).at("value"), "from text");
    ASSERT_EQ(update(gameUpdateBody(42, "from number")).status, 200);
    EXPECT_EQ(queryData(queryTarget("42")).at("value"), "from number");

    // A query may also come as a POST with its parameters in a JSON body, here with the uid as
    // text.
    const CloudResponse byPost = handler.handle("POST", "/api/player/kv/query",
                                                R"({"gameId":"quorvex","key":"user_info","uid":"42"})");
    ASSERT_EQ(byPost.status, 200);
    EXPECT_EQ(json::parse(byPost.body).at("data").at("value"), "from number");
}

TEST_F(CloudHandlerTest, ConfiguredPrefixAndPercentEscapesAreUnderstood) {
    // Works on the same store as the fixture's handler, so a record written through the prefix is
    // readable without it.
    CloudHandler prefixed(store, "/save");
    ASSERT_EQ(prefixed.handle("POST", "/save/api/player/kv/update", gameUpdateBody(7, "v")).status, 200);
    // %5F decodes to "_" and %76 to "v", giving user_info and quorvex. The parameters are also in
    // another order, and the unknown "extra" is ignored.
    EXPECT_EQ(queryData("/api/player/kv/query?key=user%5Finfo&gameId=quor%76ex&uid=7&extra=1").at("value"),
              "v");
    const CloudResponse viaPrefix =
        prefixed.handle("GET", "/save/api/player/kv/query?gameId=quorvex&uid=7&key=user_info", "");
    ASSERT_EQ(viaPrefix.status, 200);
    EXPECT_EQ(json::parse(viaPrefix.body).at("data").at("value"), "v");
    // With a prefix configured, the bare path is no longer served.
    EXPECT_EQ(prefixed.handle("GET", queryTarget("7"), "").status, 404);
}

TEST_F(CloudHandlerTest, OnlyTheExactCallPathsAreServed) {
    // Paths are compared as they stand: dot segments are not resolved, and doubled, trailing or
    // missing slashes are not forgiven. The prefixed path is here because the fixture's handler
    // has no prefix.
    const char* const paths[] = {
        "/save/api/player/kv/query",      "/x/y/../api/player/kv/query", "/api/player/kv/../kv/query",
        "//api/player/kv/query",          "/api/player/kv/query/",       "/api/player/kv/queryx",
        "/api/player/kv/update/../query", "api/player/kv/query",
    };
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(handler.handle("GET", std::string(path) + "?gameId=quorvex&uid=7&key=user_info", "").status,
                  404);
        // The body is a valid update, so only the path can be the cause of the 404. The query
        // after the loop confirms that nothing was stored.
        EXPECT_EQ(handler.handle("POST", path, gameUpdateBody(7, "v")).status, 404);
    }
    EXPECT_TRUE(queryData(queryTarget("7")).is_null());
}

TEST_F(CloudHandlerTest, UnusableStoreAnswersServerErrorNotSuccess) {
    // open() is never called on this store, so both the write and the read must fail in it.
    SqliteStore closed;
    CloudHandler broken(closed);
    EXPECT_EQ(broken.handle("POST", "/api/player/kv/update", gameUpdateBody(1, "x")).status, 500);
    EXPECT_EQ(broken.handle("GET", queryTarget("1"), "").status, 500);
}

// One row of the table below. The status is expected twice: as the HTTP status and as "code" in
// the JSON body.
struct BadRequest {
    const char* name;
    const char* method;
    std::string target;
    std::string body;
    int status;
};

// Brackets inside a text are the snapshot's own business, not nesting of the body.
TEST_F(CloudHandlerTest, BracketsInsideTheValueAreNotNesting) {
    // The quote in the middle is sent as \" in the body. A depth check that missed the escape
    // would take the text as ended there and count the 5000 braces after it as nesting.
    const std::string value = std::string(5000, '[') + "\"" + std::string(5000, '{');
    ASSERT_EQ(update(gameUpdateBody(7, value)).status, 200);
    EXPECT_EQ(queryData(queryTarget("7")), (json{{"value", value}}));
}

TEST_F(CloudHandlerTest, MalformedRequestsGetClientErrorsWithMessage) {
    const std::string upd = "/api/player/kv/update";
    // One byte over the limit, the smallest length that must be refused.
    const std::string longKey(CloudHandler::kMaxNameBytes + 1, 'k');
    // The update rows each spoil one thing in an otherwise complete request, so the status can be
    // put down to that. The uid 18446744073709551615 is 2^64-1: it fits an unsigned 64-bit integer
    // but not a signed one. The deep bodies must be refused with 400 whether or not their brackets
    // are closed, and 100 levels are already too many.
    const BadRequest cases[] = {
        {"body not JSON", "POST", upd, "{\"gameId\":", 400},
        {"body empty", "POST", upd, "", 400},
        {"body an array", "POST", upd, "[1,2]", 400},
        {"gameId missing", "POST", upd, R"({"uid":1,"key":"k","value":"v"})", 400},
        {"gameId a number", "POST", upd, R"({"gameId":5,"uid":1,"key":"k","value":"v"})", 400},
        {"gameId empty", "POST", upd, R"({"gameId":"","uid":1,"key":"k","value":"v"})", 400},
        {"uid missing", "POST", upd, R"({"gameId":"g","key":"k","value":"v"})", 400},
        {"uid fractional", "POST", upd, R"({"gameId":"g","uid":4.5,"key":"k","value":"v"})", 400},
        {"uid boolean", "POST", upd, R"({"gameId":"g","uid":true,"key":"k","value":"v"})", 400},
        {"uid text not a number", "POST", upd, R"({"gameId":"g","uid":"4x","key":"k","value":"v"})", 400},
        {"uid beyond 64 bits", "POST", upd,
         R"({"gameId":"g","uid":18446744073709551615,"key":"k","value":"v"})", 400},
        {"key missing", "POST", upd, R"({"gameId":"g","uid":1,"value":"v"})", 400},
        {"key too long", "POST", upd,
         json{{"gameId", "g"}, {"uid", 1}, {"key", longKey}, {"value", "v"}}.dump(), 400},
        {"value missing", "POST", upd, R"({"gameId":"g","uid":1,"key":"k"})", 400},
        {"value an object", "POST", upd, R"({"gameId":"g","uid":1,"key":"k","value":{"gold":1}})", 400},
        {"value null", "POST", upd, R"({"gameId":"g","uid":1,"key":"k","value":null})", 400},
        {"update by GET", "GET", upd, "", 405},
        {"query by PUT", "PUT", queryTarget("1"), "", 405},
        {"unknown call", "POST", "/api/player/kv/delete", R"({"gameId":"g","uid":1,"key":"k"})", 404},
        {"root path", "GET", "/", "", 404},
        {"query without uid", "GET", "/api/player/kv/query?gameId=quorvex&key=user_info", "", 400},
        {"query without gameId", "GET", "/api/player/kv/query?uid=1&key=user_info", "", 400},
        {"query without key", "GET", "/api/player/kv/query?gameId=quorvex&uid=1", "", 400},
        {"query without parameters", "GET", "/api/player/kv/query", "", 400},
        {"query uid not a number", "GET", queryTarget("abc"), "", 400},
        {"query uid empty", "GET", queryTarget(""), "", 400},
        {"query uid twice", "GET", queryTarget("1") + "&uid=2", "", 400},
        {"query bad escape", "GET", queryTarget("1", "quor%zzvex"), "", 400},
        {"query cut escape", "GET", "/api/player/kv/query?uid=1&key=user_info&gameId=q%7", "", 400},
        {"query empty key", "GET", queryTarget("1", "quorvex", ""), "", 400},
        {"query by POST without JSON", "POST", "/api/player/kv/query", "gameId=quorvex", 400},
        {"body nested deeply", "POST", upd,
         R"({"gameId":"g","uid":1,"key":"k","value":"v","x":)" + std::string(120000, '[') +
             std::string(120000, ']') + "}",
         400},
        {"body nested deeply, never closed", "POST", upd, std::string(240000, '{'), 400},
        {"query body nested deeply", "POST", "/api/player/kv/query",
         R"({"gameId":"g","uid":1,"key":"k","x":)" + std::string(100, '[') + std::string(100, ']') + "}",
         400},
    };
    for (const BadRequest& c : cases) {
        SCOPED_TRACE(c.name);
        const CloudResponse response = handler.handle(c.method, c.target, c.body);
        EXPECT_EQ(response.status, c.status) << response.body;
        // With exceptions turned off, a body that is not JSON gives a discarded value, which is no
        // object, so the next line reports it along with the body.
        const json answer = json::parse(response.body, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << response.body;
        EXPECT_EQ(answer.value("code", 0), c.status);
        EXPECT_TRUE(answer.contains("message") && answer["message"].is_string() &&
                    !answer["message"].get<std::string>().empty());
        // A 405 must also name the methods that are allowed.
        if (c.status == 405) {
            EXPECT_FALSE(response.allow.empty());
        }
    }
    // None of the refused updates may have left a record behind.
    EXPECT_TRUE(queryData("/api/player/kv/query?gameId=g&uid=1&key=k").is_null());
}

}  // namespace
