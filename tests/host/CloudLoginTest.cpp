// End to end: a player whose account is stored starts the real program against the cloud-save
// server; the loading gate fetches the record and the next scene opens with the server's numbers.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "director/TaskQueue.h"
#include "net/HttpClient.h"
#include "progress/GameData.h"
#include "support/CloudServerProcess.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

// Stores `data` as account `uid`'s record, the way the game uploads it.
bool storeRecord(const std::string& baseUrl, const GameData& data, int uid) {
    qv::HttpRequest req;
    req.method = qv::HttpRequest::Method::Post;
    req.url = baseUrl + "api/player/kv/update";
    req.headers.push_back("Content-Type: application/json; charset=utf-8");
    req.body = GameData::getUploadBody(data, uid);
    bool done = false, ok = false;
    qv::HttpClient::getInstance()->send(req, [&](const qv::HttpResponse& r) {
        done = true;
        ok = r.succeeded;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::runPending();
    }
    return ok;
}

TEST(CloudLogin, StoredAccountLeavesTheLoadingSceneWithTheServersProgress) {
    testsupport::TempDir tmp;
    testsupport::CloudServerProcess server;
    std::string error;
    ASSERT_TRUE(server.start(tmp.path() + "/cloud.db", error)) << error;

    GameData record(GameData::Source::Defaults);
    record.heroLv = 7;
    record.gold = 12345;
    record.passedLevel = 4;
    record.guide = 0;
    ASSERT_TRUE(storeRecord(server.baseUrl(), record, 42));

    // The account this device remembers from an earlier login.
    tmp.write("data/prefs.json", "{\"uid\": 42}");
    const std::string dump = tmp.path() + "/state.json";
    const testsupport::ProgramRun r =
        testsupport::runQuorvex("--headless --realtime --frames 90 --cloud '" + server.baseUrl() +
                                "' --data '" + tmp.path() + "/data' --dump-state '" + dump + "'");
    ASSERT_EQ(r.status, 0);
    const auto state = nlohmann::json::parse(testsupport::readFile(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_NE(state.value("scene", ""), "SplashScene") << "the login gate never opened";
    ASSERT_TRUE(state.contains("progress"));
    const auto& p = state["progress"];
    EXPECT_EQ(p.value("loginUid", 0), 42);
    EXPECT_EQ(p.value("heroLv", 0), 7);
    EXPECT_EQ(p.value("heroJinbi", 0), 12345);
    EXPECT_EQ(p.value("passedLevel", 0), 4);
    EXPECT_EQ(p.value("guide_or_not", 1), 0);
}

}  // namespace
