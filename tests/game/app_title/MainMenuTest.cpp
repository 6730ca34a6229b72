// The title screen as a player meets it: OK or a touch starts (the tutorial while it is due,
// else the hub), once; the sound switch is stored at once; Back asks before quitting; the first
// frame records the day played.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/HostCallbacks.h"
#include "app/MainMenuScene.h"
#include "app/MsgboxLayer.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "event/Event.h"
#include "game/app/BootFixture.h"
#include "hub/HubDump.h"
#include "hub/HubGlobals.h"
#include "hub/MapScene.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "ui/Widget.h"

namespace {

class MainMenuTest : public BootFixture {
protected:
    void TearDown() override {
        todayOverride.clear();
        BootFixture::TearDown();
    }
    // Boots past the loading scene as a guest (with the tutorial flag stored as `guide`), then
    // opens the title screen the way the hub does.
    void openTitle(int guide) {
        qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", guide);
        boot();
        for (int i = 0; i < 10; ++i) frame();
        loginSuccess(0, "");
        for (int i = 0; i < 3; ++i) frame();
        qv::Director::getInstance()->replaceScene(MainMenuScene::scene());
        frame();
        ASSERT_NE(menu(), nullptr);
        logLines.clear();
    }
    MainMenuScene* menu() const {
        qv::Scene* s = qv::Director::getInstance()->getRunningScene();
        if (!s) return nullptr;
        for (qv::Node* c : s->getChildren())
            if (auto* m = dynamic_cast<MainMenuScene*>(c)) return m;
        return nullptr;
    }
    void touchWidget(qv::ui::Widget* w) {
        ASSERT_NE(w, nullptr);
        touch(w->getWorldPosition().x, w->getWorldPosition().y);
    }
    // A pop-up of the hub's entry is still up (its dump lists them).
    bool boxesOrPopupsShown() const {
        const auto j = hubToJson();
        return j.is_object() && j.contains("popups") && !j["popups"].empty();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
};

TEST_F(MainMenuTest, OkOrATouchStartsTheTutorialWhileDueElseTheHubAndOnlyOnce) {
    struct Row {
        const char* name;
        int guide;
        int how;  // 0 OK twice in one frame, 1 touch on the start button, 2 touch anywhere once ready
        const char* next;
        const char* builtOnce;  // log line of the next scene's creation
    };
    const Row rows[] = {
        {"ok, tutorial due", 1, 0, "GuideScene", "case ATTACK_GUIDE_TALK"},
        {"ok, tutorial done", 0, 0, "MapScene", "MapScene init"},
        {"start button", 0, 1, "MapScene", "MapScene init"},
        {"anywhere, tutorial due", 1, 2, "GuideScene", "case ATTACK_GUIDE_TALK"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        prepare();
        openTitle(r.guide);
        if (r.how == 0) {
            press(qv::KeyCode::ENTER);
            press(qv::KeyCode::DPAD_CENTER);
        } else if (r.how == 1) {
            touchWidget(menu()->startButton);
        } else {
            ASSERT_TRUE([&] {
                for (int i = 0; i < 300 && !menu()->titleDone; ++i) frame();
                return menu()->titleDone;
            }());
            touch(200, 300);
        }
        runFrames(3);
        EXPECT_EQ(sceneName(), r.next);
        EXPECT_EQ(framesLogging(r.builtOnce).size(), 1u);
    }
}

// The hub's settings row ends with the way to the title screen; a touch player reaches it too.
TEST_F(MainMenuTest, TheHubsBackButtonOpensTheTitleByTouch) {
    qv::UserDefault::getInstance()->setIntegerForKey("GUIDE_OR_NOT", 0);
    boot();
    for (int i = 0; i < 10; ++i) frame();
    loginSuccess(0, "");
    for (int i = 0; i < 5 && !pMapScene; ++i) frame();
    ASSERT_NE(pMapScene, nullptr);
    frame();
    // The entry's pop-ups (login reward, bulletin board) go first.
    for (int i = 0; i < 6 && boxesOrPopupsShown(); ++i) {
        press(qv::KeyCode::BACK);
        runFrames(30);
    }
    ASSERT_FALSE(pMapScene->settingsRow().empty());
    qv::ui::Widget* back = pMapScene->settingsRow().back();
    ASSERT_EQ(back->getName(), "Button_Back");
    touchWidget(back);
    runFrames(3);
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

TEST_F(MainMenuTest, ATouchBeforeTheTitleHasDroppedInDoesNothing) {
    openTitle(0);
    ASSERT_FALSE(menu()->titleDone);
    touch(200, 300);
    frame();
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

TEST_F(MainMenuTest, TheSoundSwitchStopsAndRestartsTheMusicAndIsStoredAtOnce) {
    openTitle(0);
    auto* audio = qv::AudioEngine::getInstance();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    touchWidget(menu()->soundButton);
    frame();
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("CAN_PLAYSOUND", 1), 0);
    touchWidget(menu()->soundButton);
    frame();
    EXPECT_EQ(canPlaySound, 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("CAN_PLAYSOUND", 0), 1);
    EXPECT_EQ(sceneName(), "MainMenuScene");
}

TEST_F(MainMenuTest, BackAsksOnceDecliningKeepsTheScreenConfirmingQuits) {
    openTitle(0);
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    // The box takes the second Back: it declines, and no second box appears.
    press(qv::KeyCode::BACK);
    frame();
    frame();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(menu()->exitBox, nullptr);
    EXPECT_EQ(sceneName(), "MainMenuScene");
    // OK under no box starts; with a box open it belongs to the box.
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    press(qv::KeyCode::ENTER);  // the box's focused button: confirm
    bool ended = false;
    for (int i = 0; i < 5 && !ended; ++i) ended = !frame();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(framesLogging("MainMenuScene::keyBackClicked").empty());
}

TEST_F(MainMenuTest, TheFirstFrameRecordsTheDayPlayedWhenItIsNewer) {
    struct Row {
        const char* name;
        int year, month, day;  // stored; 0 = none
        const char* today;
        int wantYear, wantMonth, wantDay;
    };
    const Row rows[] = {
        {"none stored", 0, 0, 0, "20260105", 2026, 1, 5},
        {"older", 2025, 12, 31, "20260105", 2026, 1, 5},
        {"same day", 2026, 1, 5, "20260105", 2026, 1, 5},
        {"clock turned back", 2026, 3, 1, "20260105", 2026, 3, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        prepare();
        todayOverride = r.today;
        auto* store = qv::UserDefault::getInstance();
        if (r.year) {
            store->setIntegerForKey("BFYEAR", r.year);
            store->setIntegerForKey("BFMONTH", r.month);
            store->setIntegerForKey("BFDAY", r.day);
        }
        openTitle(0);
        frame();
        EXPECT_EQ(store->getIntegerForKey("BFYEAR", 0), r.wantYear);
        EXPECT_EQ(store->getIntegerForKey("BFMONTH", 0), r.wantMonth);
        EXPECT_EQ(store->getIntegerForKey("BFDAY", 0), r.wantDay);
        EXPECT_EQ(now_year, 2026);
    }
}

}  // namespace
