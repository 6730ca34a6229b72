// Against the real development server on loopback: restoring a stored record on start, the guest
// path, the upload round trip, host logins and logging out.
#include <nlohmann/json.hpp>

#include "app/HostCallbacks.h"
#include "config/ConfigData.h"
#include "game/progress/cloud/CloudFixture.h"
#include "game/progress/cloud/CloudTestSupport.h"
#include "progress/DataManager.h"
#include "progress/GameData.h"
#include "progress/ProgressStore.h"

namespace {

using cloudtest::CloudServerProcess;
using cloudtest::pumpUntil;
using cloudtest::settle;

// A player well into the campaign, written as the service would hold it.
const std::string kStoredSnapshot =
    R"({"bloodBottle":9,"fanpai":[3,7],"gold":5000,"guide":0,"hasMoto2":1,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":120,"heroLv":7,"loginDate":"20261223","loginDays":4,"moto1Lv":3,)"
    R"("moto2Lv":2,"moto3Lv":1,"passedLevel":11,"skill2Lv":5,"weapon1Lv":6,"weapon2Lv":2,"weapon3Lv":1})";

// Every key the account owns in the store.
const char* const kAccountKeys[] = {
    "uid",        "HEROJINBI", "GUIDE_OR_NOT", "HEROXUEPING", "LOGINDAYS",     "LOGINDATE",  "PASSED_LEVEL",
    "HEROLV",     "HEROEXP",   "SKILL2_LV",    "WEAPON1_LV",  "WEAPON2_JIHUO", "WEAPON2_LV", "WEAPON3_JIHUO",
    "WEAPON3_LV", "MOTO1_LV",  "MOTO2_JIHUO",  "MOTO2_LV",    "MOTO3_JIHUO",   "MOTO3_LV"};

class CloudServerTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        std::string error;
        ASSERT_TRUE(server.start(serverDir.path() + "/cloud.db", error)) << error;
        useCloud(server.baseUrl());
    }

    // Puts a record on the server the way another device would have uploaded it.
    void seed(int uid, const std::string& snapshot) {
        qv::HttpRequest r;
        r.method = qv::HttpRequest::Method::Post;
        r.url = server.baseUrl() + "api/player/kv/update";
        r.headers = {"Content-Type: application/json; charset=utf-8"};
        r.body =
            nlohmann::json{{"gameId", "quorvex"}, {"uid", uid}, {"key", "user_info"}, {"value", snapshot}}
                .dump();
        bool done = false, ok = false;
        qv::HttpClient::getInstance()->send(r, [&](const qv::HttpResponse& res) {
            done = true;
            ok = res.succeeded;
        });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_TRUE(ok);
    }

    // What the server holds for the account (the query answer's "data"."value"), "" for nothing.
    std::string stored(int uid) {
        qv::HttpRequest r;
        r.url = NetworkHelper::queryUrl(uid);
        std::string value;
        bool done = false;
        qv::HttpClient::getInstance()->send(r, [&](const qv::HttpResponse& res) {
            done = true;
            NetworkHelper::parseQueryAnswer(res.body, value);
        });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return value;
    }

    // Loading step 29 followed by the login gate of a logged-in player.
    void startGame() {
        ProgressStore::loadingSaveData();
        ASSERT_TRUE(DataManager::isLogin());
        DataManager::fetchGameData();
    }

    testsupport::TempDir serverDir;
    CloudServerProcess server;
};

TEST_F(CloudServerTest, StoredSnapshotIsRestoredIntoTheStoreOnStart) {
    seed(42, kStoredSnapshot);
    store()->setIntegerForKey("uid", 42);
    store()->setIntegerForKey("FANPAI20", 1);  // granted on this device, not in the record
    startGame();
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));

    EXPECT_TRUE(host.toasts().empty());
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(store()->getIntegerForKey("uid", -1), 42);
    // The store, then the variables loaded from it.
    EXPECT_EQ(store()->getIntegerForKey("HEROJINBI", -1), 5000);
    EXPECT_EQ(store()->getStringForKey("LOGINDATE", ""), "20261223");
    EXPECT_EQ(store()->getIntegerForKey("LOGINDAYS", -1), 4);
    EXPECT_EQ(store()->getIntegerForKey("WEAPON2_JIHUO", -1), 1);
    EXPECT_EQ(store()->getIntegerForKey("MOTO2_JIHUO", -1), 1);
    EXPECT_EQ(heroJinbi, 5000);
    EXPECT_EQ(heroLv, 7);
    EXPECT_EQ(heroExp, 120);
    EXPECT_EQ(heroXueping, 9);
    EXPECT_EQ(guide_or_not, 0);
    EXPECT_EQ(passedLevel, 11);
    EXPECT_EQ(skill2_lv, 5);
    EXPECT_EQ(weapon2_jihuo, 1);
    EXPECT_EQ(DataManager::getWeaponLv(0), 6);
    EXPECT_EQ(DataManager::getMotoLv(0), 3);
    EXPECT_EQ(DataManager::getMotoLv(1), 2);
    // Card flips: the record's 3 and 7 granted, this device's 20 kept, nothing else invented.
    EXPECT_EQ(DataManager::getFanPai(0, 3), 1);
    EXPECT_EQ(DataManager::getFanPai(1, 1), 1);
    EXPECT_EQ(DataManager::getFanPai(3, 2), 1);
    EXPECT_EQ(DataManager::getFanPai(0, 4), 0);
    EXPECT_EQ(GameData().fanpai, (std::vector<int>{3, 7, 20}));
}

TEST_F(CloudServerTest, AccountWithoutRecordPlaysOnTheLocalProgress) {
    store()->setIntegerForKey("uid", 77);
    store()->setIntegerForKey("HEROJINBI", 123);
    store()->setIntegerForKey("GUIDE_OR_NOT", 0);
    startGame();
    heroJinbi = -1;  // proves the guest path loads the store again
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
    EXPECT_EQ(heroJinbi, 123);
    EXPECT_EQ(guide_or_not, 0);
    EXPECT_TRUE(host.toasts().empty());
    EXPECT_EQ(store()->getIntegerForKey("uid", -1), 77);
}

TEST_F(CloudServerTest, FreshInstallationUploadIsWhatTheNextDeviceRestores) {
    DataManager::setUid(42);
    NetworkHelper::postGameData();
    settle();
    EXPECT_EQ(stored(42), GameData(GameData::Source::Defaults).toJson());
    EXPECT_EQ(stored(42).find(R"("loginDate":"19000101")") != std::string::npos, true);

    // Progress made, uploaded, restored in another data folder.
    DataManager::setHeroJinbi(4321);
    DataManager::setFanPai(5, 5);
    NetworkHelper::postGameData();
    settle();
    testsupport::TempDir other;
    qv::UserDefault::setDataDirectory(other.path());
    resetProgressData();
    store()->setIntegerForKey("uid", 42);
    startGame();
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
    EXPECT_EQ(heroJinbi, 4321);
    EXPECT_EQ(DataManager::getFanPai(5, 5), 1);
}

TEST_F(CloudServerTest, HostLoginBringsTheAccountAndItsSnapshot) {
    loginSuccess(42, kStoredSnapshot);
    EXPECT_EQ(loginResult, 0) << "the callback waits for the main thread";
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(loginUid, 42);
    EXPECT_EQ(store()->getIntegerForKey("uid", -1), 42);
    EXPECT_EQ(heroJinbi, 5000);

    // A second account's login without a snapshot: guest play on what the store holds.
    loginResult = 0;
    loginSuccess(43, "");
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(store()->getIntegerForKey("uid", -1), 43);

    // A broken snapshot from the host: failure branch, store untouched.
    loginResult = 0;
    const std::string before = GameData().toJson();
    loginSuccess(44, R"({"gold":1})");
    qv::TaskQueue::runPending();
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(loginUid, 0);
    EXPECT_FALSE(store()->hasKey("uid"));
    EXPECT_EQ(GameData().toJson(), before);
    EXPECT_EQ(host.toasts(), std::vector<std::string>{kFetchFailedToast});
}

TEST_F(CloudServerTest, LogoutDeletesTheAccountsKeysAndTheNextStartAsksForALogin) {
    seed(42, kStoredSnapshot);
    store()->setIntegerForKey("uid", 42);
    store()->setIntegerForKey("FANPAI35", 1);
    store()->setIntegerForKey("SKILL1_LV", 4);  // not part of the account's record
    startGame();
    ASSERT_TRUE(pumpUntil([] { return loginResult == 1; }));
    DataManager::setMotoType(2);
    weapon = 1;

    loginOut();
    qv::TaskQueue::runPending();
    for (const char* key : kAccountKeys) EXPECT_FALSE(store()->hasKey(key)) << key;
    for (int n = 0; n < campaignTasks(); ++n)
        EXPECT_FALSE(store()->hasKey("FANPAI" + std::to_string(n))) << n;
    EXPECT_EQ(store()->getIntegerForKey("SKILL1_LV", 0), 4);
    EXPECT_EQ(loginUid, 0);
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(weapon, 0);
    EXPECT_EQ(motoType, 0);
    EXPECT_EQ(store()->getIntegerForKey("MOTO_TYPE", -1), 0);
    EXPECT_EQ(stored(42), kStoredSnapshot) << "logging out leaves the cloud record alone";

    ProgressStore::loadingSaveData();
    EXPECT_FALSE(DataManager::isLogin());
}

}  // namespace
