// The message box on its own: text, focus frame, keys and touches.
#include <gtest/gtest.h>

#include "app/AppGlobals.h"
#include "app/MsgboxLayer.h"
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

// Shows one box in a bare scene without booting the application, so nothing but the box reacts to
// the input. The button pointers lead into the box's own widget tree and are valid only while it
// lives.
class Msgbox : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        // The base SetUp() has just emptied the texts and the sprite-frame cache, so both are
        // loaded again before the box is created.
        ConfigLoader::loadingMiscData();
        qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        msgType = 1;
        // 3 stands for no answer yet; confirming leaves 1 and declining leaves 2.
        msgResult = 3;
        qv::Scene* scene = qv::Scene::create();
        box = MsgboxLayer::create();
        scene->addChild(box, 11);
        qv::Director::getInstance()->runWithScene(scene);
        frame();
        ok = qv::ui::Helper::seekWidgetByName(box, "Button_OK");
        quit = qv::ui::Helper::seekWidgetByName(box, "Button_Quit");
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests may use
        // both buttons without checking them.
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(quit, nullptr);
    }
    std::string focusedName() const { return box->getFocused() ? box->getFocused()->getName() : "(none)"; }

    MsgboxLayer* box = nullptr;
    qv::ui::Widget* ok = nullptr;
    qv::ui::Widget* quit = nullptr;
};

TEST_F(Msgbox, ShowsTheExitTextAndFramesButtonOK) {
    EXPECT_EQ(ok->getTag(), 6);
    EXPECT_EQ(quit->getTag(), 7);
    ASSERT_FALSE(msgData[1].empty());
    EXPECT_EQ(box->getTextLabel()->getString(), msgData[1]);
    EXPECT_EQ(box->getTextLabel()->getPosition(), qv::Vec2(403, 255));
    EXPECT_EQ(focusedName(), "Button_OK");
    qv::ui::ImageView* f = box->getFocusFrame();
    ASSERT_NE(f->getSpriteFrame(), nullptr) << "ui_tv_select3.png is not in the sprite-frame cache";
    EXPECT_EQ(f->getContentSize(), qv::Size(92, 50));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->getLocalZOrder(), ok->getLocalZOrder() + 1);
    // The frame's position is relative to the box, so it is converted to world space before it is
    // compared with the button's.
    EXPECT_EQ(box->convertToWorldSpace(f->getPosition()), ok->getWorldPosition());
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
    // The whole sequence is queued before a single frame, so order within that frame matters. In
    // HiddenBoxIgnoresKeys, BACK sets 2 and hides the box, then RIGHT must not move the focus and
    // ENTER must not turn the 2 into 1.
    for (int k : c.keys) press(k);
    frame();
    EXPECT_EQ(focusedName(), c.focused);
    EXPECT_EQ(msgResult, c.result);
    EXPECT_EQ(box->isVisible(), c.visible);
}

using K = std::vector<int>;
namespace kc = qv::KeyCode;
// The lambda makes each row's name part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, MsgboxKeys,
    ::testing::Values(
        KeyCase{"RightMovesToQuit", K{kc::RIGHT_ARROW}, "Button_Quit", 3, true},
        KeyCase{"DpadRightMovesToQuit", K{kc::DPAD_RIGHT}, "Button_Quit", 3, true},
        KeyCase{"RightAtQuitStays", K{kc::RIGHT_ARROW, kc::RIGHT_ARROW}, "Button_Quit", 3, true},
        KeyCase{"LeftBackToOK", K{kc::RIGHT_ARROW, kc::DPAD_LEFT}, "Button_OK", 3, true},
        KeyCase{"UpDownDoNothing", K{kc::UP_ARROW, kc::DOWN_ARROW}, "Button_OK", 3, true},
        KeyCase{"EnterConfirms", K{kc::ENTER}, "Button_OK", 1, false},
        KeyCase{"CentreOnQuitDeclines", K{kc::RIGHT_ARROW, kc::DPAD_CENTER}, "Button_Quit", 2, false},
        KeyCase{"BackDeclines", K{kc::BACK}, "Button_OK", 2, false},
        KeyCase{"HiddenBoxIgnoresKeys", K{kc::BACK, kc::RIGHT_ARROW, kc::ENTER}, "Button_OK", 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Msgbox, KeysStopAtTheBoxWhileShown) {
    // A listener behind the box (lower in the scene) must not hear the keys the box takes.
    int heard = 0;
    auto* behind = qv::Layer::create();
    auto* l = qv::EventListenerKeyboard::create();
    l->onKeyReleased = [&heard](int, qv::Event*) { ++heard; };
    // Scene-graph priority offers an event to the front node first; at z-order 0 this layer lies
    // behind the box at 11.
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
    box->getParent()->addChild(behind, 0);
    press(qv::KeyCode::RIGHT_ARROW);
    frame();
    EXPECT_EQ(heard, 0);
    press(qv::KeyCode::BACK);
    frame();
    press(qv::KeyCode::RIGHT_ARROW);  // hidden now: the key goes on
    frame();
    // Exactly 1 also proves that the BACK which closed the box was not passed on, or the count
    // would be 2.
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
