// What the game sends: the query and update calls byte for byte, and when it sends nothing.
#include <nlohmann/json.hpp>

#include "game/progress/cloud/CloudFixture.h"
#include "game/progress/cloud/CloudTestSupport.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"

namespace {

using cloudtest::pumpUntil;
using cloudtest::ScriptedServer;
using cloudtest::settle;

// A fresh installation's snapshot, keys ascending, as the service stores it.
const std::string kFreshSnapshot =
    R"({"bloodBottle":3,"fanpai":[],"gold":0,"guide":1,"hasMoto2":0,"hasMoto3":0,"hasWeapon2":0,)"
    R"("hasWeapon3":0,"heroExp":0,"heroLv":1,"loginDate":"19000101","loginDays":0,"moto1Lv":1,)"
    R"("moto2Lv":1,"moto3Lv":1,"passedLevel":0,"skill2Lv":1,"weapon1Lv":1,"weapon2Lv":1,"weapon3Lv":1})";

// Escapes quotes only, which is enough because the snapshot holds no backslashes or control
// characters: "gold" becomes \"gold\". The expected body is thus built without the JSON library.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out;
}

using CloudRequestTest = CloudFixture;

TEST_F(CloudRequestTest, QueryAsksForTheStoredAccountByDecimalNumber) {
    ScriptedServer server;
    server.answerJson(R"({"code":200,"data":null})");
    // The base address ends in a slash and may carry a path of its own, which must be kept in
    // front of "api/" in the request target.
    useCloud(server.baseUrl() + "game/");
    store()->setIntegerForKey("uid", 42);
    loginUid = 42;

    DataManager::fetchGameData();
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, "/game/api/player/kv/query?gameId=quorvex&uid=42&key=user_info");
}

TEST_F(CloudRequestTest, FreshInstallationUploadsTheDefaultSnapshotByteForByte) {
    ScriptedServer server;
    server.answerJson(R"({"code":200,"data":null})");
    useCloud(server.baseUrl());
    DataManager::setUid(42);

    NetworkHelper::postGameData();
    // An upload reports nothing the test could wait for, so it lets the traffic settle before
    // looking at what the server received.
    settle();
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/api/player/kv/update");
    // The line breaks on both sides pin the whole header line, so a longer value or a different
    // header ending in the same text does not match.
    EXPECT_NE(seen[0].head.find("\r\nContent-Type: application/json; charset=utf-8\r\n"), std::string::npos)
        << seen[0].head;
    // The outer members are in ascending order too, uid is a bare number, and the snapshot travels
    // as an escaped string.
    const std::string expected =
        R"({"gameId":"quorvex","key":"user_info","uid":42,"value":")" + escaped(kFreshSnapshot) + R"("})";
    EXPECT_EQ(seen[0].body, expected);
    EXPECT_TRUE(host.toasts().empty()) << "an upload is silent";
}

TEST_F(CloudRequestTest, SnapshotListsGrantedCardFlipsAscendingAndRestoresThem) {
    // Stored as 7 before 3 to show that the list is ordered by number. FANPAI5 exists but holds 0,
    // so it counts as not granted and is neither listed nor restored.
    store()->setIntegerForKey("FANPAI7", 1);
    store()->setIntegerForKey("FANPAI3", 1);
    store()->setIntegerForKey("FANPAI5", 0);
    store()->setStringForKey("LOGINDATE", "20261223");
    const std::string text = GameData().toJson();
    EXPECT_NE(text.find(R"("fanpai":[3,7])"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("loginDate":"20261223")"), std::string::npos) << text;

    testsupport::TempDir other;
    // The switch comes after the text is taken, because GameData() reads whichever store is
    // current. From here on, values can only arrive through the text.
    qv::UserDefault::setDataDirectory(other.path());
    GameData restored(GameData::Source::Defaults);
    std::string error;
    ASSERT_TRUE(GameData::fromJson(text, restored, error)) << error;
    GameData::setServerData(restored);
    EXPECT_EQ(store()->getIntegerForKey("FANPAI3", 0), 1);
    EXPECT_EQ(store()->getIntegerForKey("FANPAI7", 0), 1);
    EXPECT_FALSE(store()->hasKey("FANPAI5"));
    // Building the snapshot again from the new folder must give the same bytes, which covers the
    // members not checked one by one.
    EXPECT_EQ(GameData().toJson(), text);
}

// Without an account or an address nothing goes out and nobody is called back.
TEST_F(CloudRequestTest, NoAccountOrNoAddressSendsNothing) {
    ScriptedServer server;
    server.answerJson(R"({"code":200,"data":null})");
    struct Case {
        const char* name;
        bool withUrl;
        int uid;  // -1: no "uid" key
    };
    const Case cases[] = {
        {"no uid", true, -1}, {"uid 0", true, 0}, {"negative uid", true, -7}, {"no address", false, 42}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store()->deleteValueForKey("uid");
        if (c.uid != -1) store()->setIntegerForKey("uid", c.uid);
        // Forgets the address given in the previous case. Without this, "no address" would still
        // have one to send to.
        resetNetworkHelper();
        if (c.withUrl) useCloud(server.baseUrl());
        DataManager::fetchGameData();
        NetworkHelper::postGameData();
        settle();
        // The server is shared and its list is not cleared, so a request from any case so far
        // would show here.
        EXPECT_TRUE(server.requests().empty());
        EXPECT_EQ(loginResult, 0);
        EXPECT_TRUE(host.toasts().empty());
    }
}

TEST_F(CloudRequestTest, FailedUploadIsSilentAndKeepsTheStore) {
    int closedPort;
    {
        // The server lives only in this block. Once it is destroyed nothing listens on its port,
        // and the upload fails to connect.
        ScriptedServer gone;
        closedPort = gone.port();
    }
    useCloud("http://127.0.0.1:" + std::to_string(closedPort) + "/");
    DataManager::setUid(42);
    DataManager::setHeroJinbi(777);
    const std::string before = GameData().toJson();
    NetworkHelper::postGameData();
    settle();
    // The single call comes from useCloud asking for the address.
    EXPECT_TRUE(host.calls.size() == 1 && host.calls[0].op == "getBaseUrl") << "no toast, no other host call";
    EXPECT_EQ(GameData().toJson(), before);
    EXPECT_EQ(store()->getIntegerForKey("uid", -1), 42);
    EXPECT_EQ(loginUid, 42);
}

// A fetch answered after the player logged out belongs to nobody any more.
TEST_F(CloudRequestTest, AnswerArrivingAfterLogoutIsDropped) {
    ScriptedServer server;
    nlohmann::json answer = {{"code", 200}, {"data", {{"value", kFreshSnapshot}}}};
    // The text "gold":0 is exactly 8 characters long, quotes and colon included. A gold of 900
    // makes this a record worth restoring, so a wrongly accepted answer would leave HEROJINBI in
    // the store.
    answer["data"]["value"] =
        std::string(kFreshSnapshot).replace(kFreshSnapshot.find("\"gold\":0"), 8, "\"gold\":900");
    server.answerJson(answer.dump());
    useCloud(server.baseUrl());
    DataManager::setUid(42);
    DataManager::fetchGameData();
    // Logging out before the queue is pumped guarantees that the answer is handled with the
    // account already gone.
    DataManager::loginOut();
    settle();
    // Proves that the query did go out, so the unchanged state below comes from dropping its
    // answer.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(loginResult, 0);
    EXPECT_FALSE(store()->hasKey("HEROJINBI"));
    EXPECT_FALSE(store()->hasKey("uid"));
}

}  // namespace
