// The message box on its own: text, focus frame (opening on cancel), keys and touches, and
// the screen base's key guard: no key pressed before the box showed, or in its first 0.4 s.
#include <gtest/gtest.h>

#include "screenkit/MsgboxGlobals.h"
#include "screenkit/MsgboxLayer.h"
#include "config/ConfigData.h"
#include "config/ConfigLoader.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "director/Director.h"
#include "game/app/BootFixture.h"
#include "scene/Label.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Widget.h"

namespace {

class Msgbox : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        ConfigLoader::loadingMiscData();
        qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        msgType = 1;
        msgResult = 3;
        qv::Scene* scene = qv::Scene::create();
        box = MsgboxLayer::create();
        scene->addChild(box, 11);
        qv::Director::getInstance()->runWithScene(scene);
        frame();
        opened = frameNo;
        ok = qv::ui::Helper::seekWidgetByName(box, "Button_OK");
        quit = qv::ui::Helper::seekWidgetByName(box, "Button_Quit");
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(quit, nullptr);
    }
    std::string focusedName() const { return box->getFocused() ? box->getFocused()->getName() : "(none)"; }

    MsgboxLayer* box = nullptr;
    int opened = 0;
    qv::ui::Widget* ok = nullptr;
    qv::ui::Widget* quit = nullptr;
};

TEST_F(Msgbox, ShowsTheExitTextAndFramesCancel) {
    EXPECT_EQ(ok->getTag(), 6);
    EXPECT_EQ(quit->getTag(), 7);
    ASSERT_FALSE(msgData[1].empty());
    EXPECT_EQ(box->getTextLabel()->getString(), msgData[1]);
    EXPECT_EQ(box->getTextLabel()->getPosition(), qv::Vec2(403, 255));
    // The focus opens on cancel, so Back then OK never quits.
    EXPECT_EQ(focusedName(), "Button_Quit");
    qv::ui::ImageView* f = box->getFocusFrame();
    ASSERT_NE(f->getSpriteFrame(), nullptr) << "ui_tv_select3.png is not in the sprite-frame cache";
    EXPECT_EQ(f->getContentSize(), qv::Size(92, 50));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->getLocalZOrder(), quit->getLocalZOrder() + 1);
    EXPECT_EQ(box->convertToWorldSpace(f->getPosition()), quit->getWorldPosition());
}

// The box answers no key in its first 0.4 s (24 frames), then the next one.
TEST_F(Msgbox, KeysInTheFirstFortyHundredthsOfASecondDoNothing) {
    while (frameNo - opened < 23) {
        press(qv::KeyCode::ENTER);
        frame();
        ASSERT_TRUE(box->isVisible()) << "OK answered " << frameNo - opened << " frames after the box opened";
        ASSERT_EQ(msgResult, 3);
    }
    frame();
    EXPECT_TRUE(box->keysReady());
    press(qv::KeyCode::ENTER);
    frame();
    EXPECT_FALSE(box->isVisible()) << "the first OK after the guard answers";
    EXPECT_EQ(msgResult, 2) << "on the focused cancel";
}

// A key already down when the box opened does nothing when let go; pressed again, it acts.
TEST_F(Msgbox, AKeyHeldWhenTheBoxOpenedIsIgnoredUntilPressedAgain) {
    TearDown();
    prepare();
    ConfigLoader::loadingMiscData();
    qv::Scene* scene = qv::Scene::create();
    qv::Director::getInstance()->runWithScene(scene);
    keyDown(qv::KeyCode::BACK);  // held on the screen behind
    frame();
    msgType = 1;
    msgResult = 3;
    box = MsgboxLayer::create();
    scene->addChild(box, 11);
    pastKeyGuard();
    keyUp(qv::KeyCode::BACK);
    frame();
    EXPECT_TRUE(box->isVisible()) << "the Back held before the box opened closed it";
    EXPECT_EQ(msgResult, 3);
    press(qv::KeyCode::BACK);
    frame();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(msgResult, 2);
}

// Key sequences (released keys) and what they leave.
struct KeyCase {
    const char* name;
    std::vector<int> keys;
    const char* focused;
    int result;    // msgResult afterwards
    bool visible;  // the box afterwards
};

class MsgboxKeys : public Msgbox, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MsgboxKeys, Act) {
    const KeyCase& c = GetParam();
    pastKeyGuard();
    for (int k : c.keys) press(k);
    frame();
    EXPECT_EQ(focusedName(), c.focused);
    EXPECT_EQ(msgResult, c.result);
    EXPECT_EQ(box->isVisible(), c.visible);
}

using K = std::vector<int>;
namespace kc = qv::KeyCode;
INSTANTIATE_TEST_SUITE_P(
    Keys, MsgboxKeys,
    ::testing::Values(
        KeyCase{"LeftMovesToOK", K{kc::LEFT_ARROW}, "Button_OK", 3, true},
        KeyCase{"DpadLeftMovesToOK", K{kc::DPAD_LEFT}, "Button_OK", 3, true},
        KeyCase{"LeftAtOKStays", K{kc::LEFT_ARROW, kc::LEFT_ARROW}, "Button_OK", 3, true},
        KeyCase{"RightBackToQuit", K{kc::LEFT_ARROW, kc::DPAD_RIGHT}, "Button_Quit", 3, true},
        KeyCase{"UpDownDoNothing", K{kc::UP_ARROW, kc::DOWN_ARROW}, "Button_Quit", 3, true},
        KeyCase{"EnterDeclines", K{kc::ENTER}, "Button_Quit", 2, false},
        KeyCase{"CentreOnOKConfirms", K{kc::LEFT_ARROW, kc::DPAD_CENTER}, "Button_OK", 1, false},
        KeyCase{"BackDeclines", K{kc::BACK}, "Button_Quit", 2, false},
        KeyCase{"HiddenBoxIgnoresKeys", K{kc::BACK, kc::LEFT_ARROW, kc::ENTER}, "Button_Quit", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Msgbox, KeysStopAtTheBoxWhileShown) {
    // A listener behind the box (lower in the scene) must not hear the keys the box takes.
    int heard = 0;
    auto* behind = qv::Layer::create();
    auto* l = qv::EventListenerKeyboard::create();
    l->onKeyReleased = [&heard](int, qv::Event*) { ++heard; };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
    box->getParent()->addChild(behind, 0);
    press(qv::KeyCode::RIGHT_ARROW);  // ignored in the box's first 0.4 s, and stopped all the same
    frame();
    EXPECT_EQ(heard, 0);
    pastKeyGuard();
    press(qv::KeyCode::RIGHT_ARROW);
    frame();
    EXPECT_EQ(heard, 0);
    press(qv::KeyCode::BACK);
    frame();
    press(qv::KeyCode::RIGHT_ARROW);  // hidden now: the key goes on
    frame();
    EXPECT_EQ(heard, 1);
}

TEST_F(Msgbox, TouchesAnswerLikeTheKeys) {
    const qv::Vec2 p = quit->getWorldPosition();
    // Begin and end fall on the same point, which makes a tap on the button.
    touch(p.x, p.y);
    frame();
    EXPECT_EQ(msgResult, 2);
    EXPECT_FALSE(box->isVisible());
}

TEST_F(Msgbox, TouchOnOKConfirms) {
    const qv::Vec2 p = ok->getWorldPosition();
    touch(p.x, p.y);
    frame();
    EXPECT_EQ(msgResult, 1);
}

}  // namespace
