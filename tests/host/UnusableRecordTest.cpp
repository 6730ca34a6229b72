// End to end: a cloud record that is well-formed as an answer but carries a snapshot the game
// cannot use never leaves the loading scene waiting. Through the start-up fetch of a stored
// account and through the desktop host's login alike, the player is told, the account forgotten
// and the game goes on as a guest.
#include <gtest/gtest.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "ProgramOutput.h"
#include "director/TaskQueue.h"
#include "net/HttpClient.h"
#include "support/CloudServerProcess.h"
#include "support/QuorvexRun.h"
#include "support/TestSupport.h"

namespace {

const std::string kGood =
    R"({"bloodBottle":9,"fanpai":[3,7],"gold":5000,"guide":0,"hasMoto2":1,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":120,"heroLv":7,"loginDate":"20261223","loginDays":4,"moto1Lv":3,)"
    R"("moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,"weapon2Lv":2,"weapon3Lv":1})";

std::string with(const std::string& key, const std::string& raw) {
    nlohmann::json j = nlohmann::json::parse(kGood);
    if (raw.empty())
        j.erase(key);
    else
        j[key] = nlohmann::json::parse(raw);
    return j.dump();
}

// Stores `value` as the record of account `uid`, as any client could.
bool putRecord(const std::string& baseUrl, int uid, const std::string& value) {
    qv::HttpRequest req;
    req.method = qv::HttpRequest::Method::Post;
    req.url = baseUrl + "api/player/kv/update";
    req.headers.push_back("Content-Type: application/json; charset=utf-8");
    req.body =
        nlohmann::json{{"gameId", "quorvex"}, {"uid", uid}, {"key", "user_info"}, {"value", value}}.dump();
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

struct Unusable {
    const char* name;
    std::string value;
};

TEST(UnusableRecord, EveryUnusableSnapshotLeadsOnAsAGuest) {
    const Unusable cases[] = {
        {"not JSON", "gold=5000"},
        {"an empty object", "{}"},
        {"a key missing", with("heroLv", "")},
        {"a number as text", with("gold", "\"5000\"")},
        {"a number as a real", with("heroLv", "7.5")},
        {"a number past 32 bits", with("gold", "4294967296")},
        {"a card-flip list holding text", with("fanpai", "[3,\"7\"]")},
        {"over 64 KiB", with("loginDate", "\"" + std::string(64 * 1024, '1') + "\"")},
        {"deeply nested", std::string(30000, '[') + std::string(30000, ']')},
    };
    testsupport::TempDir tmp;
    testsupport::CloudServerProcess server;
    std::string error;
    ASSERT_TRUE(server.start(tmp.path() + "/cloud.db", error)) << error;

    int run = 0;
    for (const Unusable& c : cases) {
        ASSERT_TRUE(putRecord(server.baseUrl(), 42, c.value)) << c.name;
        // The account stored from an earlier login (the start-up fetch), or given to the host.
        for (const bool stored : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (stored ? ", stored account" : ", host login"));
            const std::string dir = tmp.path() + "/run" + std::to_string(++run);
            tmp.write("run" + std::to_string(run) + "/data/prefs.json",
                      stored ? R"({"uid":42,"HEROJINBI":321})" : R"({"HEROJINBI":321})");
            const std::string dump = dir + "/state.json", log = dir + "/run.log";
            std::vector<std::string> args = {"--headless", "--realtime",  "--frames",     "90",
                                             "--data",     dir + "/data", "--dump-state", dump,
                                             "--log",      log,           "--cloud",      server.baseUrl()};
            if (!stored) args.insert(args.end(), {"--uid", "42"});
            const programoutput::Result r = programoutput::run(args);
            ASSERT_EQ(r.status, 0) << r.output;
            const auto state = nlohmann::json::parse(testsupport::readFile(dump), nullptr, false);
            ASSERT_TRUE(state.is_object());
            EXPECT_NE(state.value("scene", ""), "SplashScene") << "the loading scene waits for ever";
            EXPECT_EQ(state["progress"].value("loginUid", -1), 0) << "plays as a guest";
            EXPECT_EQ(state["progress"].value("heroJinbi", 0), 321) << "on the local progress";
            const std::string text = testsupport::readFile(log);
            EXPECT_GE(testsupport::countLines(text, "toast: "), 1u) << text;
        }
    }
}

}  // namespace
