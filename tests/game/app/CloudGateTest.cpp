// The login gate's cloud paths against the real development server on loopback: a stored
// account whose record exists, one without a record (the guest path), and a failed fetch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/HostCallbacks.h"
#include "director/TaskQueue.h"
#include "game/app/BootFixture.h"
#include "net/HttpClient.h"
#include "progress/GameData.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "support/CloudServerProcess.h"

namespace {

class CloudGate : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        std::string error;
        ASSERT_TRUE(server.start(data.path() + "/cloud.db", error)) << error;
        host.baseUrl = server.baseUrl();
    }

    // Stores a record for `uid` through the service's own update call.
    void seed(int uid, const GameData& snapshot) {
        qv::HttpRequest r;
        r.method = qv::HttpRequest::Method::Post;
        r.url = server.baseUrl() + "api/player/kv/update";
        r.headers = {"Content-Type: application/json; charset=utf-8"};
        r.body = GameData::getUploadBody(snapshot, uid);
        bool done = false, ok = false;
        qv::HttpClient::getInstance()->send(r, [&](const qv::HttpResponse& resp) {
            done = true;
            ok = resp.succeeded;
        });
        qv::HttpClient::getInstance()->drain();
        qv::TaskQueue::runPending();
        ASSERT_TRUE(done && ok) << "seeding the record failed";
    }

    // Frames until the scene changes or about five seconds pass; the frame at which loginResult
    // first read 1 after a frame goes to `readyFrame`.
    void runUntilSceneChanges(int& readyFrame) {
        readyFrame = -1;
        for (int i = 0; i < 500 && sceneName() == "SplashScene"; ++i) {
            ASSERT_TRUE(frame());
            if (readyFrame < 0 && loginResult == 1) readyFrame = frameNo;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    testsupport::CloudServerProcess server;
};

TEST_F(CloudGate, StoredAccountWithARecordPlaysOnTheCloudProgress) {
    GameData snapshot(GameData::Source::Defaults);
    snapshot.gold = 555;
    snapshot.guide = 0;
    snapshot.heroLv = 4;
    seed(42, snapshot);
    qv::UserDefault::getInstance()->setIntegerForKey("uid", 42);
    boot();
    int ready = -1;
    runUntilSceneChanges(ready);
    EXPECT_EQ(sceneName(), "MapScene");
    EXPECT_EQ(heroJinbi, 555);
    EXPECT_EQ(heroLv, 4);
    EXPECT_TRUE(host.callsOf("startLogin").empty()) << "a stored account is fetched, not asked for";
    const auto points = host.callsOf("uploadDataPointThree");
    ASSERT_EQ(points.size(), 2u) << "the login's point, then the hub's entry";
    EXPECT_EQ(points[0].a, 2);
    EXPECT_EQ(points[0].b, -1);
    EXPECT_EQ(points[0].c, -1);
    EXPECT_EQ(points[1].a, 16);
    EXPECT_EQ(points[1].c, 1);
    // The scene leaves one frame after the data arrived, which is never before the eight loading
    // steps are through (a quick answer can be there in the ninth frame).
    ASSERT_GE(ready, 9);
    EXPECT_EQ(frameNo, ready + 1);
}

TEST_F(CloudGate, StoredAccountWithoutARecordPlaysOnTheLocalProgress) {
    qv::UserDefault::getInstance()->setIntegerForKey("uid", 43);
    qv::UserDefault::getInstance()->setIntegerForKey("HEROJINBI", 77);
    boot();
    int ready = -1;
    runUntilSceneChanges(ready);
    EXPECT_EQ(sceneName(), "GuideScene");
    EXPECT_EQ(heroJinbi, 77);
    EXPECT_FALSE(framesLogging("visitor start loading,1").empty());
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("uid", -1), 43);
}

TEST_F(CloudGate, FailedFetchAsksTheHostForALoginAgain) {
    host.baseUrl = "http://127.0.0.1:1/";  // nothing listens there
    qv::UserDefault::getInstance()->setIntegerForKey("uid", 44);
    boot();
    for (int i = 0; i < 300 && host.toasts().empty(); ++i) {
        ASSERT_TRUE(frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(host.toasts().size(), 1u);
    EXPECT_EQ(host.toasts()[0], "获取游戏数据失败，请检查网络后重试");
    EXPECT_EQ(loginUid, 0);
    EXPECT_FALSE(qv::UserDefault::getInstance()->hasKey("uid"));
    EXPECT_TRUE(host.callsOf("startLogin").empty()) << "a stored account is fetched first";
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(frame());
    // The host's login decides what comes next (the desktop host plays on as a guest, an Android
    // host shows its login); asked once, not every frame.
    EXPECT_EQ(host.callsOf("startLogin").size(), 1u) << "a failed fetch must not leave the player waiting";
    EXPECT_EQ(sceneName(), "SplashScene");
    EXPECT_EQ(host.toasts().size(), 1u) << "the toast is shown once";

    loginSuccess(0, "");
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(sceneName(), "GuideScene");
}

}  // namespace
