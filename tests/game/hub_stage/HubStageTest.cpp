// The stage selection and the reward pop-ups inside the real hub, booted on the real asset pack:
// the way in and out of the stage selection with the remote, the start after a won fight, the
// guided tour's gate, and the pop-ups a hub entry opens.
#include <gtest/gtest.h>

#include "app/SceneRouter.h"
#include "event/Event.h"
#include "fight/FightGlobals.h"
#include "fight/FightScene.h"
#include "game/hub/HubFixture.h"
#include "hub/reward/FanPaiLayer.h"
#include "hub/reward/FreeBoxLayer.h"
#include "hub/stage/MapLayer.h"
#include "progress/DataManager.h"
#include "progress/ProgressData.h"
#include "ui/Helper.h"

namespace {

namespace kc = qv::KeyCode;

class HubStage : public HubFixture {
protected:
    MapLayer* stage() const { return hub() ? dynamic_cast<MapLayer*>(hub()->getSubLayer(0)) : nullptr; }
    std::string focus() { return dump()["focus"]; }
    int area() { return dump()["focusArea"]; }
    static bool inFight() {
        return pFightScene && qv::Director::getInstance()->getRunningScene() == FightScene::parentScene;
    }
    qv::ui::Widget* signButton() const {
        return qv::ui::Helper::seekWidgetByName(hub()->getRootWidget(), "Button_Sign");
    }
};

TEST_F(HubStage, TheRemoteWalksInAndOut) {
    prefs()->setIntegerForKey("PASSED_LEVEL", 8);
    bootToHub();
    ASSERT_NE(stage(), nullptr);
    frames(20);  // the slide-in
    const struct {
        int key;
        int area;
        const char* focus;
    } walk[] = {
        {kc::DOWN_ARROW, 1, "Image_Biaoti"},    // from the tab row
        {kc::DOWN_ARROW, 1, "Button_Guanka3"},  // the selected task
        {kc::LEFT_ARROW, 1, "Button_Guanka2"},
        {kc::DOWN_ARROW, 1, "Button_Kaishi"},
        {kc::LEFT_ARROW, 1, "Button_Che3"},
        {kc::DOWN_ARROW, 2, "Button_Setting"},  // the bottom row hands over to the settings row
        {kc::UP_ARROW, 1, "Button_Kaishi"},     // and the settings row comes back to the start
        {kc::UP_ARROW, 1, "Button_Guanka2"},
        {kc::UP_ARROW, 1, "Image_Biaoti"},
        {kc::UP_ARROW, 0, "Button_Fight"},  // the title hands over to the tab row
    };
    for (const auto& s : walk) {
        key(s.key);
        EXPECT_EQ(area(), s.area) << "to " << s.focus;
        EXPECT_EQ(focus(), s.focus);
    }
    EXPECT_EQ(currentLevel, 1);
    EXPECT_EQ(stage()->getFocusName(), "");  // handed over: its own frame is gone
}

TEST_F(HubStage, OneOkStartsTheNextTaskAfterAWonFight) {
    bootToHub();
    // A won fight of scene 1, task 4 (index 3) that was no first clear comes back to the hub.
    passedLevel = 9;
    flashScene = 0;
    currentLevel = 3 + 1;
    fromFightScene = 1;
    qv::Director::getInstance()->replaceScene(SceneRouter::hubScene());
    frames(2);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array());
    EXPECT_EQ(area(), 1);
    EXPECT_EQ(focus(), "Button_Kaishi");
    key(kc::DPAD_CENTER, 2);
    EXPECT_TRUE(inFight());
    EXPECT_EQ(sceneid, 0);
    EXPECT_EQ(taskid, 4);
}

TEST_F(HubStage, TheTourLetsOnlyTheStartButtonThrough) {
    prefs()->setIntegerForKey("UI_GUIDESTAGE", 0);
    prefs()->setIntegerForKey("PASSED_LEVEL", 8);
    bootToHub(false);  // the tour opens no board
    frames(20);
    ASSERT_EQ(currentGuideStage, 0);
    MapLayer* s = stage();
    ASSERT_NE(s, nullptr);
    const int scene = flashScene, task = currentLevel;
    // Keys reach the same gate as touches: the arrows and the tasks do nothing.
    s->requestFocusView(qv::ui::Helper::seekWidgetByName(s->getRootWidget(), "Image_Biaoti"));
    key(kc::RIGHT_ARROW);
    EXPECT_EQ(flashScene, scene);
    touchWidget(s->getTaskButton(0));
    EXPECT_EQ(currentLevel, task);
    s->requestFocusView(qv::ui::Helper::seekWidgetByName(s->getRootWidget(), "Button_Che2"));
    key(kc::ENTER);
    EXPECT_EQ(DataManager::getMotoJihuo(1), 0);
    // The start button ends the first stage and starts the fight.
    touchWidget(qv::ui::Helper::seekWidgetByName(s->getRootWidget(), "Button_Kaishi"));
    frame();
    EXPECT_TRUE(inFight());
    EXPECT_EQ(prefs()->getIntegerForKey("UI_GUIDESTAGE", -1), 1);
}

TEST_F(HubStage, CardFlipAfterAFirstClearGrantsOnePrize) {
    bootToHub();
    DataManager::setHeroJinbi(0);
    DataManager::setHeroXueping(0);
    fromFightScene2 = 1;
    frames(2);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    EXPECT_EQ(focus(), "Fanpai_Button_a");
    pastKeyGuard();  // the card flip answers keys after its first 0.4 s
    key(kc::RIGHT_ARROW);
    EXPECT_EQ(focus(), "Fanpai_Button_b");
    EXPECT_EQ(area(), 0);  // the hub's own focus did not move under the pop-up
    key(kc::DPAD_CENTER);
    const int prizes = DataManager::getHeroJinbi() + DataManager::getHeroXueping();
    EXPECT_GT(prizes, 0);
    key(kc::BACK, 2);  // during the animation
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array());
    EXPECT_EQ(DataManager::getHeroJinbi() + DataManager::getHeroXueping(), prizes);
}

// A flip that was due when the game ended (stored with the victory, never turned) opens on the
// next hub entry, in place of the entry's other pop-ups, until a card is drawn.
TEST_F(HubStage, AFlipNotTurnedOpensOnTheNextHubEntry) {
    prefs()->setIntegerForKey("PASSED_LEVEL", 5);
    prefs()->setIntegerForKey("FANPAI4", 1);
    prefs()->setIntegerForKey("FANPAI_PENDING", 4);
    bootToHub(false);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    // The hub goes while the flip shows (a login reloads it): the next entry offers it again.
    MapScene* first = hub();
    loginResult = 1;
    frames(3);
    ASSERT_NE(hub(), first);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    DataManager::setHeroJinbi(0);
    DataManager::setHeroXueping(0);
    frames(25);  // the flip answers keys once it has shown for 0.4 s
    key(kc::DPAD_CENTER);
    EXPECT_GT(DataManager::getHeroJinbi() + DataManager::getHeroXueping(), 0);
    EXPECT_FALSE(prefs()->hasKey("FANPAI_PENDING")) << "drawn: no longer due";
    // Gone before its animation ended: the prize is kept and no flip comes back.
    loginResult = 1;
    frames(3);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}));
}

TEST_F(HubStage, LoginRewardOnALaterDayThenTheBoard) {
    prefs()->setStringForKey("LOGINDATE", "20250609");
    prefs()->setIntegerForKey("LOGINDAYS", 1);
    bootToHub(false);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FreeBoxLayer"}));
    frames(60);
    EXPECT_EQ(DataManager::getHeroJinbi(), 10000);
    EXPECT_EQ(prefs()->getStringForKey("LOGINDATE", ""), "20250610");
    key(kc::BACK, 30);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}));
    EXPECT_EQ(focus(), "btn_buy_1");
    // The sign button opens the box again: the same day grants nothing.
    pastKeyGuard();
    key(kc::BACK, 30);
    touchWidget(signButton());
    frames(60);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FreeBoxLayer"}));
    EXPECT_EQ(DataManager::getHeroJinbi(), 10000);
    EXPECT_EQ(prefs()->getIntegerForKey("LOGINDAYS", -1), 2);
}

TEST_F(HubStage, AnEarlierDayGrantsNothing) {
    prefs()->setStringForKey("LOGINDATE", "20250611");  // the clock went back
    bootToHub(false);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}));
    touchWidget(signButton());
    frames(60);
    EXPECT_EQ(DataManager::getHeroXueping(), 3);
    EXPECT_EQ(prefs()->getStringForKey("LOGINDATE", ""), "20250611");
}

}  // namespace

namespace {

TEST_F(HubStage, PopupsKeepTouchesFromTheHubBehind) {
    const struct {
        const char* popup;
        const char* loginDate;
        int firstClear;
    } cases[] = {
        {"BulletinBoardLayer", "20250610", 0},
        {"FreeBoxLayer", "20250601", 0},
        {"FanPaiLayer", "20250610", 1},
    };
    for (const auto& c : cases) {
        prefs()->setStringForKey("LOGINDATE", c.loginDate);
        if (app) {
            // A new hub; the flag is set once the old one is gone, as a fight would leave it.
            qv::Director::getInstance()->replaceScene(MapScene::scene());
            frame();
            fromFightScene2 = c.firstClear;
            frames(2);
        } else {
            fromFightScene2 = c.firstClear;
            bootToHub(false);
            frame();
        }
        ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({c.popup}));
        touchWidget(hub()->getTab(1));  // the hero tab, visible at the top beside the pop-up
        EXPECT_EQ(hub()->getTargetTab(), 0) << c.popup;
        EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({c.popup}));
    }
}

}  // namespace
