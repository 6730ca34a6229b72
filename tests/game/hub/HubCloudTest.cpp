// With a stored account, what a fight earned is on the cloud server once the hub opens, and a
// fresh install of the same account (after the server restarted) plays on with it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "director/TaskQueue.h"
#include "fight/FightScene.h"
#include "game/hub/HubFixture.h"
#include "net/HttpClient.h"
#include "progress/NetworkHelper.h"
#include "progress/ProgressData.h"
#include "support/CloudServerProcess.h"

namespace {

constexpr int kUid = 77;

class HubCloud : public HubFixture {
protected:
    void SetUp() override {
        HubFixture::SetUp();
        startServer();
        prefs()->setIntegerForKey("uid", kUid);
    }

    void startServer() {
        server = std::make_unique<testsupport::CloudServerProcess>();
        std::string error;
        ASSERT_TRUE(server->start(db.path() + "/cloud.db", error)) << error;
        host.baseUrl = server->baseUrl();
        baseUrl = server->baseUrl();
    }

    // The account's record on the server as JSON (null when there is none).
    nlohmann::json record() { return testsupport::fetchCloudRecord(kUid); }

    // Frames (with the network's time to answer) until the hub runs.
    void runToHub() {
        boot();
        for (int i = 0; i < 500 && sceneName() != "MapScene"; ++i) {
            ASSERT_TRUE(frame());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(sceneName(), "MapScene");
    }

    testsupport::TempDir db;
    std::unique_ptr<testsupport::CloudServerProcess> server;
};

TEST_F(HubCloud, ProgressEarnedInAFightReachesTheServerAndSurvivesARestart) {
    runToHub();  // a stored account without a record: the local progress
    // What a won fight leaves in the progress variables, then its way back to the hub.
    heroJinbi = 6543;
    heroExp = 120;
    passedLevel = 1;
    prefs()->setIntegerForKey("PASSED_LEVEL", 1);  // the victory stores the opened task at once
    FightScene::toMapScene();
    ASSERT_TRUE(frame());
    ASSERT_EQ(sceneName(), "MapScene");
    qv::HttpClient::getInstance()->drain();
    const nlohmann::json saved = record();
    ASSERT_TRUE(saved.is_object()) << "nothing reached the server";
    EXPECT_EQ(saved.value("gold", -1), 6543);
    EXPECT_EQ(saved.value("passedLevel", -1), 1);
    EXPECT_EQ(saved.value("heroExp", -1), 120);

    // The server restarts on its database; the player reinstalls on a fresh data folder.
    qv::Director::reset();
    app.reset();
    server.reset();
    startServer();
    ASSERT_EQ(record().value("gold", -1), 6543) << "the record did not survive the restart";
    testsupport::TempDir fresh;
    qv::removeLogSink(sink);  // prepare() adds its own again
    prepare();
    qv::UserDefault::setDataDirectory(fresh.path());
    prefs()->setIntegerForKey("uid", kUid);
    host.baseUrl = server->baseUrl();
    runToHub();
    EXPECT_EQ(heroJinbi, 6543);
    EXPECT_EQ(passedLevel, 1);
}

}  // namespace
