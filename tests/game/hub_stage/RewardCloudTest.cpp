// With a stored account, what a reward pop-up grants is on the cloud server at once: the login
// reward of a new day, the card flip's prize and the bulletin board's motorbikes each post the
// snapshot after the grant.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "director/TaskQueue.h"
#include "event/Event.h"
#include "game/hub/HubFixture.h"
#include "hub/reward/FanPaiLayer.h"
#include "net/HttpClient.h"
#include "progress/DataManager.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "support/CloudServerProcess.h"

namespace {

constexpr int kUid = 91;

class RewardCloud : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        server = std::make_unique<testsupport::CloudServerProcess>();
        std::string error;
        ASSERT_TRUE(server->start(db.path() + "/cloud.db", error)) << error;
        host.baseUrl = server->baseUrl();
        baseUrl = server->baseUrl();
        prefs()->setIntegerForKey("uid", kUid);
    }

    // The account's record on the server (null when there is none), after every upload sent.
    nlohmann::json record() {
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::runPending();
        return testsupport::fetchCloudRecord(kUid);
    }

    // Frames (with the network's time to answer) until the hub runs and has opened its pop-ups.
    void runToHub() {
        boot();
        for (int i = 0; i < 500 && sceneName() != "MapScene"; ++i) {
            ASSERT_TRUE(frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(sceneName(), "MapScene");
        ASSERT_TRUE(frame());
    }

    testsupport::TempDir db;
    std::unique_ptr<testsupport::CloudServerProcess> server;
};

TEST_F(RewardCloud, TheLoginRewardReachesTheServer) {
    prefs()->setStringForKey("LOGINDATE", "20250609");
    prefs()->setIntegerForKey("LOGINDAYS", 3);  // the fourth step: 15000 gold
    prefs()->setIntegerForKey("HEROJINBI", 500);
    runToHub();
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FreeBoxLayer"}));
    frames(60);  // the tick plays, then the grant
    ASSERT_EQ(heroJinbi, 15500);
    const nlohmann::json saved = record();
    ASSERT_TRUE(saved.is_object()) << "nothing reached the server";
    EXPECT_EQ(saved.value("gold", -1), 15500);
}

TEST_F(RewardCloud, TheCardPrizeReachesTheServer) {
    prefs()->setIntegerForKey("HEROJINBI", 500);
    prefs()->setIntegerForKey("HEROXUEPING", 3);
    runToHub();
    closePopups();
    fromFightScene2 = 1;
    frames(2);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    pastKeyGuard();
    key(qv::KeyCode::ENTER);
    const nlohmann::json saved = record();
    ASSERT_TRUE(saved.is_object()) << "nothing reached the server";
    const int gold[] = {500, 2500, 8500};
    ASSERT_GE(jiang, 1);
    ASSERT_LE(jiang, 3);
    EXPECT_EQ(saved.value("gold", -1), gold[jiang - 1]);
    EXPECT_EQ(saved.value("bloodBottle", -1), jiang == 1 ? 4 : 3);
}

// The board's prompt activates both motorbikes and uploads them there and then, not at some
// later hub action.
TEST_F(RewardCloud, ThePromptsMotorbikesReachTheServer) {
    runToHub();
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}));
    ASSERT_EQ(dump()["focus"], "btn_buy_1");
    frames(25);                  // a pop-up answers keys once it has shown for 0.4 s
    key(qv::KeyCode::ENTER, 2);  // below level 50 and 24 tasks: the prompt
    ASSERT_EQ(dump()["focus"], "Button_Buy");
    ASSERT_EQ(record().value("hasMoto2", -1), 0) << "the hub's entry sent the record before";
    frames(25);
    key(qv::KeyCode::ENTER);
    ASSERT_EQ(moto2_jihuo, 1);
    ASSERT_EQ(moto3_jihuo, 1);
    const nlohmann::json saved = record();
    EXPECT_EQ(saved.value("hasMoto2", -1), 1);
    EXPECT_EQ(saved.value("hasMoto3", -1), 1);
}

}  // namespace
