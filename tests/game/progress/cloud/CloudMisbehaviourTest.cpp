// A server that answers badly on purpose: every kind of bad answer ends in the failure branch
// (toast, account forgotten) with the rest of the store exactly as it was.
#include <nlohmann/json.hpp>

#include "game/progress/cloud/CloudFixture.h"
#include "game/progress/cloud/CloudTestSupport.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"

namespace {

using cloudtest::pumpUntil;
using cloudtest::ScriptedServer;

// The base for the single-member changes below, so such a case differs from a restorable record in
// one place only. It holds every integer member, the date text and the fanpai list.
const std::string kGoodSnapshot =
    R"({"bloodBottle":9,"fanpai":[3,7],"gold":5000,"guide":0,"hasMoto2":1,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":120,"heroLv":7,"loginDate":"20261223","loginDays":4,"moto1Lv":3,)"
    R"("moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,"weapon2Lv":2,"weapon3Lv":1})";

// The good snapshot with one member's text replaced ("" removes the member).
std::string snapshotWith(const std::string& key, const std::string& rawValue) {
    nlohmann::json j = nlohmann::json::parse(kGoodSnapshot);
    // rawValue is itself JSON text, so a string value needs its own quotes: "\"5000\"" puts a text
    // in the member, while "4294967296" puts a number. Text that doesn't parse throws here.
    if (rawValue.empty())
        j.erase(key);
    else
        j[key] = nlohmann::json::parse(rawValue);
    return j.dump();
}

// A service answer carrying this snapshot text.
std::string answerWith(const std::string& snapshot) {
    // The snapshot goes in as a string, so dump() escapes its quotes and the client has to parse
    // twice. Even "gold=5000" therefore sits in a well-formed answer, and only the inner parse can
    // reject it.
    return nlohmann::json{{"code", 200}, {"data", {{"value", snapshot}}}}.dump();
}

// Rows normally give just a name and a body; the defaults make them a plain 200 reply. With silent
// set, body and status go unused.
struct BadAnswer {
    const char* name;
    std::string body;
    int status = 200;
    bool silent = false;
};

std::vector<BadAnswer> badAnswers() {
    // The rows work inward from the outer answer to the snapshot's members, then turn to transport
    // and size. 4294967296 is 2^32, which would become 0 if cut to 32 bits. The padded row has
    // "data":null, which counts as a guest answer at normal size, so only its length can make it
    // fail.
    return {
        {"not JSON", "<html>busy</html>"},
        {"truncated JSON", R"({"code":200,"data":{"value":")"},
        {"empty body", ""},
        {"JSON but no object", "[200]"},
        {"code missing", R"({"data":null})"},
        {"code as text", R"({"code":"200","data":null})"},
        {"code null", R"({"code":null,"data":null})"},
        {"code 500", R"({"code":500,"message":"down"})"},
        {"code 200.5", R"({"code":200.5,"data":null})"},
        {"data missing", R"({"code":200})"},
        {"data a text", R"({"code":200,"data":"x"})"},
        {"data an array", R"({"code":200,"data":[1]})"},
        {"value missing", R"({"code":200,"data":{"other":1}})"},
        {"value a number", R"({"code":200,"data":{"value":5}})"},
        {"value an object", R"({"code":200,"data":{"value":{"gold":1}}})"},
        {"snapshot not JSON", answerWith("gold=5000")},
        {"snapshot not an object", answerWith("[1,2]")},
        {"snapshot an empty object", answerWith("{}")},
        {"snapshot over 64 KiB",
         answerWith(snapshotWith("loginDate", "\"" + std::string(64 * 1024, '1') + "\""))},
        {"snapshot deeply nested", answerWith(std::string(20000, '[') + std::string(20000, ']'))},
        {"snapshot lacks a key", answerWith(snapshotWith("moto3Lv", ""))},
        {"snapshot lacks fanpai", answerWith(snapshotWith("fanpai", ""))},
        {"snapshot lacks loginDate", answerWith(snapshotWith("loginDate", ""))},
        {"integer as text", answerWith(snapshotWith("gold", "\"5000\""))},
        {"integer as real", answerWith(snapshotWith("heroLv", "7.5"))},
        {"integer past 32 bits", answerWith(snapshotWith("gold", "4294967296"))},
        {"date as number", answerWith(snapshotWith("loginDate", "20261223"))},
        {"fanpai not an array", answerWith(snapshotWith("fanpai", "3"))},
        {"fanpai holds text", answerWith(snapshotWith("fanpai", "[3,\"7\"]"))},
        {"HTTP 500 with a good body", answerWith(kGoodSnapshot), 500},
        {"answer past the cap", R"({"code":200,"data":{"value":")" + std::string(3u << 20, 'a') + "\"}}"},
        {"answer past the game's own limit",
         R"({"code":200,"data":null,"pad":")" + std::string(NetworkHelper::kMaxAnswerBytes, ' ') + "\"}"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
        {"no answer at all", "", 200, true},
    };
}

class CloudMisbehaviourTest : public CloudFixture {};

TEST_F(CloudMisbehaviourTest, EveryBadAnswerTakesTheFailureBranchAndWritesNothing) {
    ScriptedServer server;
    useCloud(server.baseUrl());
    // All rows share one server and one store, so each pass sets up again whatever the previous
    // failure changed, the forgotten account included.
    for (const BadAnswer& c : badAnswers()) {
        SCOPED_TRACE(c.name);
        // A device with progress of its own and a logged-in account.
        store()->setIntegerForKey("HEROJINBI", 250);
        store()->setIntegerForKey("FANPAI1", 1);
        store()->setStringForKey("LOGINDATE", "20260101");
        DataManager::setUid(42);
        loginResult = 0;
        // The wait below ends at the first toast, so one left from the previous row would end it
        // before this answer arrived.
        host.calls.clear();
        // Taken after the local values are written. The snapshot has no uid member, so forgetting
        // the account doesn't disturb the comparison.
        const std::string before = GameData().toJson();
        if (c.silent) {
            server.neverAnswer();
            // Short timeouts let the silent row fail well within the 20-second wait; the other
            // branch sets the usual ones again.
            qv::HttpClient::getInstance()->setTimeouts(1, 1);
        } else {
            server.answerJson(c.body, c.status);
            qv::HttpClient::getInstance()->setTimeouts(5, 15);
        }

        DataManager::fetchGameData();
        ASSERT_TRUE(pumpUntil([&] { return !host.toasts().empty(); }, 20.0)) << "no failure reported";
        // Runs whatever is still queued, so a late store write or a second toast would show in the
        // checks.
        qv::TaskQueue::runPending();
        EXPECT_EQ(host.toasts(), std::vector<std::string>{kFetchFailedToast});
        EXPECT_EQ(loginResult, 0);
        EXPECT_EQ(loginUid, 0);
        EXPECT_FALSE(store()->hasKey("uid"));
        EXPECT_EQ(GameData().toJson(), before) << "the store must not be written";
    }
}

// Numbers the snapshot cannot name a reward by are dropped; the rest restores normally.
TEST_F(CloudMisbehaviourTest, CardFlipNumbersOutsideTheCampaignAreDropped) {
    ScriptedServer server;
    useCloud(server.baseUrl());
    // The campaign's numbers run from 0 to 35: 36 and 1000 lie above, -1 below, and the repeated 3
    // counts once, which leaves {3}.
    server.answerJson(answerWith(snapshotWith("fanpai", "[36,-1,3,3,1000]")));
    DataManager::setUid(42);
    DataManager::fetchGameData();
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
    EXPECT_TRUE(host.toasts().empty());
    EXPECT_EQ(GameData().fanpai, std::vector<int>{3});
    // Looks at the keys directly, since a stray one need not appear in the list read back.
    EXPECT_FALSE(store()->hasKey("FANPAI36"));
    EXPECT_FALSE(store()->hasKey("FANPAI-1"));
}

// The "data" forms that mean "no record": guest play.
TEST_F(CloudMisbehaviourTest, NullOrEmptyDataIsTheGuestPath) {
    ScriptedServer server;
    useCloud(server.baseUrl());
    // The third body shows that 200.0 passes as 200, unlike 200.5 in the table above, and that an
    // unknown member is ignored.
    for (const char* body : {R"({"code":200,"data":null})", R"({"code":200,"data":{}})",
                             R"({"code":200.0,"data":null,"extra":[1,2]})"}) {
        SCOPED_TRACE(body);
        server.answerJson(body);
        store()->setIntegerForKey("HEROJINBI", 250);
        DataManager::setUid(42);
        loginResult = 0;
        // Differs from the stored 250, so the check below passes only if the guest path loads the
        // store again.
        heroJinbi = 0;
        DataManager::fetchGameData();
        ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
        EXPECT_EQ(heroJinbi, 250);
        EXPECT_TRUE(host.toasts().empty());
        // Unlike the failure branch, guest play keeps the account.
        EXPECT_EQ(store()->getIntegerForKey("uid", -1), 42);
    }
}

}  // namespace
