// The title screen as a player meets it: OK or a touch starts (the tutorial while it is due,
// else the hub), once; the sound switch is stored at once; Back asks before quitting; the first
// frame records the day played.
#include <gtest/gtest.h>

#include "screenkit/Today.h"
#include "screenkit/MsgboxGlobals.h"
#include "app/HostCallbacks.h"
#include "title/MainMenuScene.h"
#include "screenkit/MsgboxLayer.h"
#include "audio/AudioEngine.h"
#include "director/Director.h"
#include "event/Event.h"
#include "game/app/BootFixture.h"
#include "hub/HubDump.h"
#include "hub/common/HubGlobals.h"
#include "hub/MapScene.h"
#include "progress/ProgressData.h"
#include "storage/UserDefault.h"
#include "base/Language.h"
#include "config/ConfigData.h"
#include "ui/Widget.h"
#include "ui/WidgetDump.h"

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
    EXPECT_FALSE(menu()->focusFrame->isVisible()) << "only the box's focus is marked while it shows";
    pastKeyGuard();  // the box answers keys after its first 0.4 s
    // The box takes the second Back: it declines, and no second box appears.
    press(qv::KeyCode::BACK);
    frame();
    frame();
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(menu()->focusFrame->isVisible()) << "the title's focus frame is back";
    EXPECT_EQ(menu()->exitBox, nullptr);
    EXPECT_EQ(sceneName(), "MainMenuScene");
    // The box opens on cancel, so Back then OK keeps the game.
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    pastKeyGuard();
    press(qv::KeyCode::ENTER);
    frame();
    frame();
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(sceneName(), "MainMenuScene");
    // OK under no box acts on the title; with a box open it belongs to the box: Left, OK quits.
    press(qv::KeyCode::BACK);
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    pastKeyGuard();
    press(qv::KeyCode::LEFT_ARROW);
    press(qv::KeyCode::ENTER);
    bool ended = false;
    for (int i = 0; i < 5 && !ended; ++i) ended = !frame();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(framesLogging("MainMenuScene::keyBackClicked").empty());
}

// The remote reaches the sound switch. The focus frame opens on the start button; Left/Right
// and Up/Down move it around the ring of the start button and the two switches; OK acts on the
// focused one.
TEST_F(MainMenuTest, TheArrowsMoveAVisibleFocusBetweenStartAndTheSoundSwitchAndOKActsOnIt) {
    openTitle(0);
    MainMenuScene* m = menu();
    ASSERT_NE(m->focusFrame, nullptr);
    auto markOn = [&](qv::ui::Widget* w) {
        return m->focusFrame->isVisible() && m->focusFrame->getWorldPosition() == w->getWorldPosition() &&
               m->focusFrame->getContentSize().width > w->getContentSize().width &&
               m->focusFrame->getContentSize().height > w->getContentSize().height;
    };
    EXPECT_EQ(m->getFocusName(), "Button_Start");
    EXPECT_TRUE(markOn(m->startButton)) << "the frame marks the start button";
    const struct {
        int key;
        const char* focus;
    } moves[] = {{qv::KeyCode::RIGHT_ARROW, "Button_Sound"},   {qv::KeyCode::LEFT_ARROW, "Button_Start"},
                 {qv::KeyCode::DPAD_UP, "Button_Sound"},       {qv::KeyCode::DPAD_DOWN, "Button_Start"},
                 {qv::KeyCode::LEFT_ARROW, "Button_Language"}, {qv::KeyCode::DPAD_RIGHT, "Button_Start"},
                 {qv::KeyCode::UP_ARROW, "Button_Sound"}};
    for (const auto& mv : moves) {
        press(mv.key);
        frame();
        EXPECT_EQ(m->getFocusName(), mv.focus) << "after key " << mv.key;
    }
    EXPECT_TRUE(markOn(m->soundButton)) << "the frame follows to the sound switch";
    // OK on the switch turns the sound off (stored at once) and stays on the title.
    ASSERT_EQ(canPlaySound, 1);
    press(qv::KeyCode::ENTER);
    frame();
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_EQ(qv::UserDefault::getInstance()->getIntegerForKey("CAN_PLAYSOUND", 1), 0);
    EXPECT_FALSE(qv::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    press(qv::KeyCode::DPAD_CENTER);
    frame();
    EXPECT_EQ(canPlaySound, 1);
    runFrames(3);
    EXPECT_EQ(sceneName(), "MainMenuScene") << "OK on the switch does not start";
    // Back on the start button, OK starts.
    press(qv::KeyCode::DOWN_ARROW);
    press(qv::KeyCode::ENTER);
    runFrames(3);
    EXPECT_EQ(sceneName(), "MapScene");
    EXPECT_EQ(framesLogging("MapScene init").size(), 1u);
}

// A touch moves the remote's focus to what it touched: the next OK acts on it again.
TEST_F(MainMenuTest, ATouchOnTheSoundSwitchMovesTheFocusThere) {
    openTitle(0);
    touchWidget(menu()->soundButton);
    frame();
    EXPECT_EQ(canPlaySound, 0);
    EXPECT_EQ(menu()->getFocusName(), "Button_Sound");
    press(qv::KeyCode::ENTER);
    frame();
    EXPECT_EQ(canPlaySound, 1) << "OK acts where the finger left the focus";
    EXPECT_EQ(sceneName(), "MainMenuScene");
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

// The language switch: OK on it (the remote) or a touch changes the language at once, stores the
// choice, and the next screen and the settings' texts are in the new language; levels and the
// rest of the tables stay. A new start plays in the stored language.
TEST_F(MainMenuTest, TheLanguageSwitchWorksByRemoteAndByTouchAndIsKeptForTheNextStart) {
    openTitle(0);
    const std::string chineseTask = TaskData[0].INTRO;
    const int weaponAttack = WeaponData[0].ATTACK;
    WeaponData[0].LV = 7;  // a level of the player's, in a table the texts are read into
    ASSERT_EQ(qv::currentLanguage(), qv::Language::Chinese);

    press(qv::KeyCode::LEFT_ARROW);  // start -> the language switch (the ring's other way round)
    frame();
    ASSERT_EQ(menu()->getFocusName(), "Button_Language");
    press(qv::KeyCode::ENTER);
    frame();
    EXPECT_EQ(qv::currentLanguage(), qv::Language::English);
    EXPECT_EQ(qv::UserDefault::getInstance()->getStringForKey("LANGUAGE", ""), "en") << "stored at once";
    EXPECT_EQ(sceneName(), "MainMenuScene") << "the switch does not start";
    EXPECT_EQ(TaskData[0].INTRO, "Outskirts Road 1-1 Street Taunts");
    EXPECT_EQ(WeaponData[0].LV, 7);
    EXPECT_EQ(WeaponData[0].ATTACK, weaponAttack);

    // The next screen is English throughout.
    qv::Director::getInstance()->replaceScene(MainMenuScene::scene());
    frame();
    for (const auto& t : qv::ui::dumpVisibleTexts(qv::Director::getInstance()->getRunningScene()))
        EXPECT_EQ(t.get<std::string>().find_first_of("\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEF"), std::string::npos)
            << t;

    touchWidget(menu()->languageButton);
    frame();
    EXPECT_EQ(qv::currentLanguage(), qv::Language::Chinese);
    EXPECT_EQ(qv::UserDefault::getInstance()->getStringForKey("LANGUAGE", ""), "zh");
    EXPECT_EQ(TaskData[0].INTRO, chineseTask);
    EXPECT_EQ(menu()->getFocusName(), "Button_Language") << "the touch leaves the focus on the switch";

    // Stored English, a new start: the game opens in English.
    qv::UserDefault::getInstance()->setStringForKey("LANGUAGE", "en");
    TearDown();
    prepare();
    openTitle(0);
    EXPECT_EQ(qv::currentLanguage(), qv::Language::English);
    EXPECT_EQ(TaskData[0].INTRO, "Outskirts Road 1-1 Street Taunts");
}

}  // namespace
