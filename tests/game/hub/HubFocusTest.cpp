// The hub's focus as a TV player and a touch player meet it: the tab row's own focus frame, its
// index after a quick Right then Left, a touch that moves the focus (and the focus area) to what
// it touched, the start button after the card flip, OK on the login box once its tick has played
// and the ten-level buttons of the skill, weapon and garage screens handing over to the hub as their
// neighbours do.
#include <gtest/gtest.h>

#include "app/SceneRouter.h"
#include "event/Event.h"
#include "fight/FightScene.h"
#include "game/hub/HubFixture.h"
#include "hub/reward/FanPaiLayer.h"
#include "hub/reward/FreeBoxLayer.h"
#include "hub/stage/MapLayer.h"
#include "progress/DataManager.h"
#include "ui/Helper.h"

namespace {

namespace kc = qv::KeyCode;
constexpr int kSlide = 40;  // frames for a slide out and in, with room to spare

class TvFocus : public HubFixture {
protected:
    std::string focus() { return dump()["focus"]; }
    int area() { return dump()["focusArea"]; }
    qv::ui::Widget* hubWidget(const char* name) const {
        return qv::ui::Helper::seekWidgetByName(hub()->getRootWidget(), name);
    }
    qv::ui::Widget* subWidget(const char* name) const {
        SubLayer* sub = hub()->getSubLayer(hub()->getCurrentTab());
        return sub ? qv::ui::Helper::seekWidgetByName(sub->getRootWidget(), name) : nullptr;
    }
    // The tab row's frame is shown, around tab `tab`.
    bool markOnTab(int tab) const {
        qv::Node* mark = hub()->getTabFocusMark();
        qv::ui::Widget* t = hub()->getTab(tab);
        if (!mark || !t || !mark->isVisible() || !mark->isVisibleInTree()) return false;
        const qv::Vec2 at = mark->getParent()->convertToWorldSpace(mark->getPosition());
        return at == t->getWorldPosition() && mark->getContentSize().width > t->getContentSize().width &&
               mark->getContentSize().height > t->getContentSize().height;
    }
    bool markShown() const { return hub()->getTabFocusMark() && hub()->getTabFocusMark()->isVisible(); }
    static bool inFight() {
        return pFightScene && qv::Director::getInstance()->getRunningScene() == FightScene::parentScene;
    }
    FreeBoxLayer* loginBox() const {
        std::vector<qv::Node*> todo{qv::Director::getInstance()->getRunningScene()};
        while (!todo.empty()) {
            qv::Node* n = todo.back();
            todo.pop_back();
            if (auto* box = dynamic_cast<FreeBoxLayer*>(n)) return box;
            for (qv::Node* c : n->getChildren()) todo.push_back(c);
        }
        return nullptr;
    }
};

// --- the tab row ----------------------------------------------------------------------------------

TEST_F(TvFocus, TheTabRowShowsAFocusFrameOfItsOwnOnlyWhileItHasTheFocus) {
    bootToHub();
    ASSERT_NE(hub()->getTabFocusMark(), nullptr);
    EXPECT_EQ(area(), 0);
    EXPECT_TRUE(markOnTab(0)) << "the focused tab shows the frame";
    key(kc::RIGHT_ARROW, kSlide);
    EXPECT_TRUE(markOnTab(1)) << "the frame follows the row's focus";
    key(kc::DOWN_ARROW);
    ASSERT_EQ(area(), 1);
    EXPECT_FALSE(markShown()) << "inside the tab the row shows no focus (the highlight stays on the tab)";
    EXPECT_TRUE(hub()->getFrontHighlight()->isVisible());
    handOver();
    key(kc::UP_ARROW);
    EXPECT_TRUE(markOnTab(1));
    toSettingsRow();
    ASSERT_EQ(area(), 2);
    EXPECT_FALSE(markShown()) << "the settings row shows its focus by its own images";
}

TEST_F(TvFocus, TheRowsIndexFollowsTheTabShownAfterRightThenLeftInTheSlide) {
    bootToHub();
    key(kc::RIGHT_ARROW, kSlide);  // the hero tab
    ASSERT_EQ(hub()->getCurrentTab(), 1);
    // Right then Left before the slide has ended.
    key(kc::RIGHT_ARROW, 2);
    key(kc::LEFT_ARROW, 2);
    frames(kSlide);
    EXPECT_EQ(hub()->getCurrentTab(), hub()->getTabIndex()) << "the row's index is not on the tab shown";
    EXPECT_EQ(hub()->getCurrentTab(), 1) << "Left took the player back to where they were";
    EXPECT_EQ(focus(), "Button_Renwu");
    EXPECT_TRUE(markOnTab(1));
    // The next Right switches again, as the row shows.
    key(kc::RIGHT_ARROW, kSlide);
    EXPECT_EQ(hub()->getCurrentTab(), 2);
    EXPECT_EQ(hub()->getTabIndex(), 2);
    EXPECT_EQ(focus(), "Button_Jineng");
    // And Left, Right, Left in a row lands one tab to the left, shown and indexed alike.
    key(kc::LEFT_ARROW, 1);
    key(kc::RIGHT_ARROW, 1);
    key(kc::LEFT_ARROW, 1);
    frames(kSlide);
    EXPECT_EQ(hub()->getCurrentTab(), 1);
    EXPECT_EQ(hub()->getTabIndex(), 1);
}

TEST_F(TvFocus, WhileAPopupShowsOnlyItsFocusIsMarked) {
    bootToHub(false);  // a day already rewarded: the bulletin board opens on entry
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}));
    EXPECT_FALSE(markShown()) << "the tab row's frame showed behind the bulletin board";
    closePopups();
    frames(2);
    EXPECT_TRUE(markOnTab(0)) << "the tab row's frame is back once the board has gone";
    key(kc::BACK);  // the exit box
    EXPECT_FALSE(markShown());
    pastKeyGuard();
    key(kc::BACK, 2);
    EXPECT_TRUE(markOnTab(0));
}

// --- touches move the remote's focus --------------------------------------------------------------

TEST_F(TvFocus, ATouchMovesTheFocusAndItsAreaToWhatItTouched) {
    bootToHub();
    frames(kSlide);
    ASSERT_EQ(area(), 0);
    // A motorbike of the stage selection: the focus goes into the tab, onto it.
    touchWidget(subWidget("Button_Che1"));
    EXPECT_EQ(area(), 1);
    EXPECT_EQ(focus(), "Button_Che1");
    EXPECT_FALSE(markShown());
    key(kc::RIGHT_ARROW);
    EXPECT_EQ(focus(), "Button_Che2") << "the remote carries on from the touched motorbike";
    // The scene arrow stands for the scene title, which Left and Right turn.
    touchWidget(subWidget("Button_Jiantou2"));
    EXPECT_EQ(focus(), "Image_Biaoti");
    // A settings-row button: the row has the focus, its image shows it.
    auto* bulletin = dynamic_cast<qv::ui::Button*>(hubWidget("Button_Bulletin"));
    ASSERT_NE(bulletin, nullptr);
    touchWidget(hubWidget("Button_Voice"));
    EXPECT_EQ(area(), 2);
    EXPECT_EQ(focus(), "Button_Voice");
    EXPECT_EQ(subWidget("Image_FocusImage")->isVisible(), false) << "the tab's own frame went with its focus";
    key(kc::LEFT_ARROW);
    EXPECT_EQ(focus(), "Button_Bulletin");
    EXPECT_EQ(bulletin->getNormalFile(), "ui_tv_gonggao1.png");
    // A tab: the row has the focus (and the frame), on the touched tab once it is chosen.
    touchWidget(hub()->getTab(2));
    EXPECT_EQ(area(), 0);
    EXPECT_EQ(bulletin->getNormalFile(), "ui_tv_gonggao2.png") << "the row lost its focus look";
    frames(kSlide);
    EXPECT_EQ(focus(), "Button_Jineng");
    EXPECT_EQ(hub()->getTabIndex(), 2);
    EXPECT_TRUE(markOnTab(2));
    key(kc::DOWN_ARROW);
    EXPECT_EQ(area(), 1);
    EXPECT_EQ(focus(), "Button_Jinbishengji");
}

// --- after the card flip --------------------------------------------------------------------------

TEST_F(TvFocus, AfterTheFirstClearsCardFlipTheStartButtonHasTheFocus) {
    bootToHub();
    // A won fight that was a first clear comes back to the hub.
    passedLevel = 9;
    flashScene = 1;
    currentLevel = 2 + 1;
    fromFightScene = 1;
    qv::Director::getInstance()->replaceScene(SceneRouter::hubScene());
    frame();
    fromFightScene2 = 1;  // once the old hub is gone, as the fight leaves it
    frames(2);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    qv::Node* stageMark = hub()->getSubLayer(0)->getFocusMark();
    ASSERT_NE(stageMark, nullptr);
    EXPECT_FALSE(stageMark->isVisible()) << "a second focus frame showed behind the card flip";
    pastKeyGuard();
    key(kc::ENTER, 150);  // turn a card and let it show its prize
    key(kc::BACK, 3);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array());
    EXPECT_EQ(area(), 1);
    EXPECT_EQ(focus(), "Button_Kaishi");
    EXPECT_TRUE(stageMark->isVisible()) << "the start button's frame is back";
    // The first key starts the next task.
    key(kc::DPAD_CENTER, 2);
    EXPECT_TRUE(inFight()) << "the first OK after the card flip did nothing";
    EXPECT_EQ(sceneid, 1);
    EXPECT_EQ(taskid, 3);
}

// The first clear of the tour's first task: once the card flip closes, the tour opens the hero
// screen, and its upgrade button (the one the tour points at) has the focus: the first OK buys.
TEST_F(TvFocus, AfterTheToursCardFlipTheHeroUpgradeHasTheFocus) {
    prefs()->setIntegerForKey("UI_GUIDESTAGE", 1);
    prefs()->setIntegerForKey("HEROJINBI", 20000);
    fromFightScene = 1;
    fromFightScene2 = 1;
    bootToHub(false);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FanPaiLayer"}));
    pastKeyGuard();
    key(kc::ENTER, 150);
    key(kc::BACK, kSlide);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array());
    ASSERT_EQ(hub()->getCurrentTab(), 1);
    EXPECT_EQ(area(), 1);
    EXPECT_EQ(focus(), "Button_Jinbishshengji");
    const int level = DataManager::getHeroLv();
    key(kc::DPAD_CENTER, 2);
    EXPECT_EQ(DataManager::getHeroLv(), level + 1) << "the first OK after the card flip did nothing";
    EXPECT_EQ(prefs()->getIntegerForKey("UI_GUIDESTAGE", -1), 2);
}

// --- the login box --------------------------------------------------------------------------

TEST_F(TvFocus, OKClosesTheLoginBoxOnceItsTickHasPlayed) {
    prefs()->setStringForKey("LOGINDATE", "20250609");
    prefs()->setIntegerForKey("LOGINDAYS", 1);
    bootToHub(false);
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FreeBoxLayer"}));
    FreeBoxLayer* box = loginBox();
    ASSERT_NE(box, nullptr);
    // While the tick plays, OK waits for it (Back would close and grant at once).
    ASSERT_TRUE(box->isGrantPending());
    for (int i = 0; i < 60 && !box->keysReady(); ++i) frames(1);
    if (box->isGrantPending()) {
        key(kc::ENTER, 2);
        EXPECT_EQ(dump()["popups"][0], "FreeBoxLayer") << "OK closed the box before its tick had played";
    }
    frames(60);
    ASSERT_FALSE(box->isGrantPending());
    EXPECT_EQ(DataManager::getHeroJinbi(), 10000);
    key(kc::ENTER, 30);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array({"BulletinBoardLayer"}))
        << "OK did not close the login box";
    EXPECT_EQ(DataManager::getHeroJinbi(), 10000) << "granted once";
}

TEST_F(TvFocus, OKClosesTheLoginBoxOpenedAgainTheSameDayAtOnce) {
    bootToHub();
    touchWidget(hubWidget("Button_Sign"));
    ASSERT_EQ(dump()["popups"], nlohmann::ordered_json::array({"FreeBoxLayer"}));
    pastKeyGuard();
    key(kc::ENTER, 30);
    EXPECT_EQ(dump()["popups"], nlohmann::ordered_json::array());
}

// --- the skill screen's ten-level button ----------------------------------------------------

TEST_F(TvFocus, UpAndDownOnTheTenLevelSkillButtonHandOverToTheHub) {
    bootToHub();
    key(kc::RIGHT_ARROW, kSlide);
    key(kc::RIGHT_ARROW, kSlide);
    ASSERT_EQ(hub()->getCurrentTab(), 2);
    for (const int k : {kc::UP_ARROW, kc::DPAD_UP, kc::DOWN_ARROW, kc::DPAD_DOWN}) {
        SCOPED_TRACE(k);
        if (area() == 2) key(kc::UP_ARROW);  // back into the screen from the settings row
        if (area() == 0) key(kc::DOWN_ARROW);
        ASSERT_EQ(area(), 1);
        key(kc::RIGHT_ARROW);
        ASSERT_EQ(focus(), "Button_Shiji");
        key(k);
        const bool up = k == kc::UP_ARROW || k == kc::DPAD_UP;
        EXPECT_EQ(area(), up ? 0 : 2);
        EXPECT_EQ(focus(), up ? "Button_Jineng" : "Button_Setting");
        EXPECT_EQ(hub()->getSubLayer(2)->getFocusName(), "") << "the skill screen let go of its focus";
    }
}

// The weapon and garage screens' ten-level buttons sit beside the one-level buttons on the bottom
// row: Down hands over to the hub's settings row as there, Up goes to the title as there.
TEST_F(TvFocus, UpAndDownOnTheTenLevelWeaponAndGarageButtonsFollowTheirNeighbours) {
    struct Screen {
        int tab;
        const char* one;  // the one-level button
        const char* ten;  // the ten-level button
    };
    const Screen screens[] = {{3, "Button_Upjinbi", "Button_Up10ji"},
                              {4, "Button_Jinbishnegji", "Button_UP10"}};
    struct Case {
        int key;
        int area;           // the hub's focus area afterwards
        const char* focus;  // and its focus
    };
    const Case cases[] = {{kc::UP_ARROW, 1, "Image_Biaoti"},
                          {kc::DPAD_UP, 1, "Image_Biaoti"},
                          {kc::DOWN_ARROW, 2, "Button_Setting"},
                          {kc::DPAD_DOWN, 2, "Button_Setting"}};
    bootToHub();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.ten);
        for (int i = 0; i < 4 && area() != 0; ++i) key(kc::UP_ARROW);  // up to the tab row
        ASSERT_EQ(area(), 0);
        while (hub()->getCurrentTab() < s.tab) key(kc::RIGHT_ARROW, kSlide);
        ASSERT_EQ(hub()->getCurrentTab(), s.tab);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            // Onto the one-level button from wherever the last key left the focus.
            if (area() == 0) key(kc::DOWN_ARROW);
            if (area() == 2) key(kc::UP_ARROW);
            if (focus() == "Image_Biaoti") key(kc::DOWN_ARROW);
            ASSERT_EQ(area(), 1);
            ASSERT_EQ(focus(), s.one);
            key(kc::RIGHT_ARROW);
            ASSERT_EQ(focus(), s.ten);
            key(c.key);
            EXPECT_EQ(area(), c.area);
            EXPECT_EQ(focus(), c.focus);
            EXPECT_EQ(hub()->getSubLayer(s.tab)->getFocusName(), c.area == 1 ? c.focus : "")
                << "the screen keeps a focus only while it has the hub's";
        }
    }
}

}  // namespace
