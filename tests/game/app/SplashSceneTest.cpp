// The loading scene booted on the real asset pack: bar values frame by frame, when the login
// gate runs, where it goes, and the exit box.
#include <gtest/gtest.h>

#include "screenkit/MsgboxGlobals.h"
#include "app/HostCallbacks.h"
#include "screenkit/MsgboxLayer.h"
#include "app/SceneRouter.h"
#include "app/SplashScene.h"
#include "armature/ArmatureDataManager.h"
#include "base/FileUtils.h"
#include "config/ConfigData.h"
#include "event/Event.h"
#include "fight/FightGlobals.h"
#include "fight/FightScene.h"
#include "game/app/BootFixture.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "storage/UserDefault.h"
#include "ui/Widget.h"
#include "scene/Label.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"

namespace {

using Splash = BootFixture;

TEST_F(Splash, BarAdvancesOneStepAFrameAndTheGateFirstRunsOnTheNinth) {
    boot();
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(sceneName(), "SplashScene");
    ASSERT_NE(splash()->getProgressBar(), nullptr) << "the layout lacks ProgressBar_Loading";
    EXPECT_EQ(splash()->getPercent(), 0);

    const float expected[] = {29, 39, 49, 59, 69, 79, 89, 99, 100, 100, 100};
    for (float want : expected) {
        ASSERT_TRUE(frame());
        ASSERT_NE(splash(), nullptr) << "left the loading scene at frame " << frameNo;
        EXPECT_EQ(splash()->getProgressBar()->getPercent(), want) << "after frame " << frameNo;
    }
    const std::vector<int> gate = framesLogging("SplashScene update");
    ASSERT_FALSE(gate.empty());
    EXPECT_EQ(gate.front(), 9);
    EXPECT_EQ(gate.size(), 3u) << "the gate runs every frame once the bar is full";

    // The work of the steps happened: tables, progress, preloaded content.
    EXPECT_FALSE(msgData[1].empty());
    EXPECT_FALSE(TaskData[35].waveTexts.empty());
    EXPECT_EQ(canPlaySound, 1);
    EXPECT_NE(qv::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_tv_select3.png"), nullptr);

    // A fresh install has no account: the host is asked for its login, once.
    EXPECT_EQ(host.callsOf("startLogin").size(), 1u);
    EXPECT_TRUE(host.callsOf("uploadDataPointThree").empty());
}

// The host's login callback (from any thread) moves the waiting scene on, to the tutorial while
// it is due and to the hub after it.
struct LoginCase {
    const char* name;
    int storedGuide;  // -1: no stored value (fresh install)
    int uid;
    const char* snapshot;
    const char* next;
    int gold;
};

class HostLogin : public BootFixture, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(HostLogin, GoesToTheNextScene) {
    const LoginCase& c = GetParam();
    if (c.storedGuide >= 0) qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", c.storedGuide);
    boot();
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
    ASSERT_EQ(host.callsOf("startLogin").size(), 1u);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(frame());
    EXPECT_EQ(sceneName(), "SplashScene") << "without a login the scene waits at 100 %";

    loginSuccess(c.uid, c.snapshot);
    ASSERT_TRUE(frame());  // the callback runs on the main thread during this frame
    EXPECT_EQ(loginResult, 1);
    EXPECT_EQ(sceneName(), "SplashScene");
    ASSERT_TRUE(frame());  // the gate sees it and replaces the scene
    EXPECT_EQ(sceneName(), c.next);
    EXPECT_EQ(loginResult, 0) << "the loading scene consumes the flag";
    EXPECT_EQ(heroJinbi, c.gold);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("uid", -1), c.uid);
}

const char* const kSnapshotAfterTutorial =
    R"({"bloodBottle":5,"fanpai":[0],"gold":1234,"guide":0,"hasMoto2":0,"hasMoto3":0,"hasWeapon2":1,)"
    R"("hasWeapon3":0,"heroExp":10,"heroLv":3,"loginDate":"20240102","loginDays":2,"moto1Lv":1,"moto2Lv":1,)"
    R"("moto3Lv":1,"passedLevel":1,"skill2Lv":1,"weapon1Lv":2,"weapon2Lv":1,"weapon3Lv":1})";

INSTANTIATE_TEST_SUITE_P(Gate, HostLogin,
                         ::testing::Values(LoginCase{"GuestFreshInstall", -1, 0, "", "GuideScene", 0},
                                           LoginCase{"GuestAfterTutorial", 0, 0, "", "MapScene", 0},
                                           LoginCase{"GuestTutorialDue", 1, 0, "", "GuideScene", 0},
                                           LoginCase{"AccountWithSnapshot", -1, 7, kSnapshotAfterTutorial,
                                                     "MapScene", 1234}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tip under the bar names the remote's keys or the touch screen's taps: the device's own
// input until the player uses one, then the input used last.
// Reading the weapon table, in the first loading step, starts the current weapon and motorbike
// over; the stored progress read in the next step sets them again.
TEST_F(Splash, TheFirstStepResetsTheCurrentWeaponAndMotorbike) {
    boot();
    weapon = 2;
    motoType = 1;
    ASSERT_TRUE(frame());
    EXPECT_EQ(splash()->getPercent(), 29);
    EXPECT_EQ(weapon, 0);
    EXPECT_EQ(motoType, 0);
}

TEST_F(Splash, TheTipNamesTheInputUsedLast) {
    for (bool touchScreen : {false, true}) {
        SCOPED_TRACE(touchScreen ? "a phone" : "a TV box");
        host.touchScreen = touchScreen;
        boot();
        ASSERT_NE(splash(), nullptr);
        qv::ui::Widget* remote = qv::ui::Helper::seekWidgetByName(splash(), "Label_Tips");
        qv::ui::Widget* touch = qv::ui::Helper::seekWidgetByName(splash(), "Label_TipsTouch");
        ASSERT_TRUE(remote && touch);
        auto shown = [&] { return std::make_pair(remote->isVisible(), touch->isVisible()); };
        EXPECT_EQ(shown(), std::make_pair(!touchScreen, touchScreen));
        frame();
        EXPECT_EQ(shown(), std::make_pair(!touchScreen, touchScreen));
        this->touch(400, 300);
        frame();
        EXPECT_EQ(shown(), std::make_pair(false, true));
        press(qv::KeyCode::DPAD_LEFT);
        frame();
        EXPECT_EQ(shown(), std::make_pair(true, false));
        EXPECT_EQ(host.callsOf("hasTouchScreen").size(), 1u);
        // The next start, afresh.
        qv::Director::reset();
        app.reset();
        resetHostCallbacks();
        host.calls.clear();
    }
}

TEST_F(Splash, StartFightRequestOpensTheFightInsteadOfTheHub) {
    qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", 0);
    startFightScene = 2;
    startFightTask = 4;
    int asked[2] = {-1, -1};
    boot();  // the application installs the real fight; this test watches the request instead
    fightSceneFactory = [&asked](int s, int t) -> qv::Scene* {
        asked[0] = s;
        asked[1] = t;
        return nullptr;  // no scene: the hub stands in
    };
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
    loginSuccess(0, "");
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    fightSceneFactory = nullptr;
    EXPECT_EQ(asked[0], 2);
    EXPECT_EQ(asked[1], 4);
    EXPECT_EQ(sceneName(), "MapScene");
    // The stage selection after that fight shows its task.
    EXPECT_EQ(flashScene, 2);
    EXPECT_EQ(currentLevel, 4);
}

TEST_F(Splash, BackDuringLoadingShowsTheBoxAtOnceAndAConfirmedExitWaitsForTheFullBar) {
    boot();
    press(qv::KeyCode::BACK);  // dispatched at the start of frame 1, before any loading step
    ASSERT_TRUE(frame());
    ASSERT_EQ(boxes().size(), 1u);
    MsgboxLayer* box = boxes().front();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->getTextLabel()->getString(), msgData[1]) << "the box opened before the texts were read";
    EXPECT_FALSE(msgData[1].empty());
    EXPECT_NE(box->getFocusFrame()->getSpriteFrame(), nullptr) << "the focus frame needs its sheet loaded";
    EXPECT_EQ(box->getLocalZOrder(), 11);
    EXPECT_EQ(box->getParent(), splash()->getParent()) << "the box belongs to the loading layer's scene";
    EXPECT_EQ(msgType, 1);
    EXPECT_EQ(msgResult, 3);

    EXPECT_EQ(box->getFocusName(), "Button_Quit") << "the box opens on cancel";
    ASSERT_TRUE(frame());
    // A touch on "Button_OK" (no key could answer yet: the box ignores keys for 0.4 s).
    qv::ui::Widget* confirm = box->getButtonOK();
    ASSERT_NE(confirm, nullptr);
    touch(confirm->getWorldPosition().x, confirm->getWorldPosition().y);
    ASSERT_TRUE(frame());  // frame 3
    EXPECT_EQ(msgResult, 1);
    EXPECT_FALSE(box->isVisible());
    for (int f = 4; f <= 8; ++f) {
        ASSERT_TRUE(frame()) << "ended at frame " << f << ", before the bar was full";
        EXPECT_FALSE(qv::Director::getInstance()->isEnded());
    }
    frame();  // frame 9: the bar is full, the confirmed exit is acted on
    EXPECT_TRUE(qv::Director::getInstance()->isEnded());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(msgResult, 3);
}

TEST_F(Splash, BackWhileABoxExistsOpensNoSecondOneAndAHiddenBoxTakesNoKeys) {
    boot();
    ASSERT_TRUE(frame());
    press(qv::KeyCode::BACK);
    ASSERT_TRUE(frame());
    ASSERT_EQ(boxes().size(), 1u);
    // The box takes a touch on cancel at once (keys only after its first 0.4 s): declined, hidden.
    qv::ui::Widget* cancel = boxes().front()->getButtonQuit();
    ASSERT_NE(cancel, nullptr);
    touch(cancel->getWorldPosition().x, cancel->getWorldPosition().y);
    ASSERT_TRUE(frame());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(msgResult, 2);
    EXPECT_FALSE(boxes().front()->isVisible());
    press(qv::KeyCode::BACK);   // the hidden box still exists until the bar is full
    press(qv::KeyCode::ENTER);  // and must not confirm the exit now
    ASSERT_TRUE(frame());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(msgResult, 2);

    while (frameNo < 9) ASSERT_TRUE(frame());
    EXPECT_TRUE(boxes().empty()) << "a declined box is removed once the bar is full";
    EXPECT_EQ(msgResult, 3);
    EXPECT_FALSE(qv::Director::getInstance()->isEnded());

    press(qv::KeyCode::BACK);  // a new box may open now
    ASSERT_TRUE(frame());
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(boxes().front()->isVisible());
}

TEST_F(Splash, MissingPreloadFilesAreNotFatal) {
    // An asset root without any animation or sheet: loading still reaches 100 % and the gate.
    testsupport::TempDir empty;
    qv::FileUtils::setAssetRoot(empty.path());
    qv::armature::ArmatureDataManager::getInstance()->clear();
    boot();
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(splash()->getPercent(), 100);
    EXPECT_EQ(framesLogging("SplashScene update").size(), 1u);
    EXPECT_FALSE(framesLogging("armature/baoli.ExportJson").empty())
        << "a missing file is logged with its path";
}

}  // namespace

TEST_F(Splash, TheTutorialWhileDueIsTheRealOneAndBuiltOnce) {
    boot();
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(frame());
    loginSuccess(0, "");
    ASSERT_TRUE(frame());
    ASSERT_TRUE(frame());
    EXPECT_EQ(sceneName(), "GuideScene");
    ASSERT_TRUE(frame());  // the tutorial's first frame enters its first stage
    EXPECT_EQ(framesLogging("case ATTACK_GUIDE_TALK").size(), 1u);
    EXPECT_TRUE(framesLogging("MapScene init").empty());
}
