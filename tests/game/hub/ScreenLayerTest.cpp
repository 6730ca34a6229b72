// The screen base on a real layout: look-ups, touch routing, OK as a touch end, keys while hidden,
// and the sub-layer's hand-over of keys to the hub.
#include <gtest/gtest.h>

#include "audio/AudioEngine.h"
#include "audio/SilentAudio.h"
#include "director/Director.h"
#include "event/Event.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "game/app/BootFixture.h"
#include "hub/KeyCodeHelper.h"
#include "hub/SubLayer.h"
#include "progress/ProgressData.h"
#include "scene/Scene.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Widget.h"

namespace {

namespace kc = qv::KeyCode;

// A screen on the prompt's layout: Button_OK (tag 6) and Button_Buy (tag 7).
class ProbeScreen : public SubLayer {
public:
    // The layout has to be loaded before bindButton() can find its buttons. The new object is
    // autoreleased, so it lives on only if something retains it, as the scene does when SetUp()
    // adds it.
    static ProbeScreen* create() {
        auto* p = new ProbeScreen();
        p->loadLayout("PromptLayerScene.json", 10004);
        p->ok = p->bindButton("Button_OK");
        p->buy = p->bindButton("Button_Buy");
        p->listenForKeys();
        p->autorelease();
        return p;
    }
    using ScreenLayer::findButton;
    using ScreenLayer::findWidget;
    using ScreenLayer::setFocusMark;

    std::vector<int> clicked;
    std::vector<int> keys;
    // Answer for keys that are neither OK nor Up: true uses the key up, false would let it go on
    // to the listener behind.
    bool consume = true;
    qv::ui::Widget* ok = nullptr;
    qv::ui::Widget* buy = nullptr;

protected:
    void onButtonClicked(qv::ui::Widget*, int tag) override { clicked.push_back(tag); }
    // Records the key before acting on it, so keys shows what reached the screen even if it is
    // then passed on. OK becomes a press of the focused widget; Up plays the edge of the focus
    // graph and hands over.
    bool onKeyReleased(int key) override {
        keys.push_back(key);
        if (KeyCodeHelper::isOkKeyCode(key)) return pressFocused();
        if (KeyCodeHelper::isUpKeyCode(key)) return handOver();
        return consume;
    }
};

class ScreenBase : public BootFixture {
protected:
    // The silent backend and canPlaySound are set first so that button sounds can be counted. The
    // screen is added with order 3 over the layer behind at 0, so it is offered a key first; the
    // listener behind records what the screen lets through.
    void SetUp() override {
        BootFixture::SetUp();
        qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("publish/ui/ui_tv.plist");
        auto audio = std::make_unique<qv::SilentAudio>();
        sound = audio.get();
        qv::AudioEngine::getInstance()->setBackend(std::move(audio));
        canPlaySound = 1;
        qv::Scene* scene = qv::Scene::create();
        // What stands behind the screen: the hub, counting the keys that reach it.
        auto* behind = qv::Layer::create();
        auto* l = qv::EventListenerKeyboard::create();
        l->onKeyReleased = [this](int key, qv::Event*) { reachedBehind.push_back(key); };
        qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind);
        scene->addChild(behind, 0);
        screen = ProbeScreen::create();
        scene->addChild(screen, 3);
        qv::Director::getInstance()->runWithScene(scene);
        frame();
        ASSERT_NE(screen->ok, nullptr);
        ASSERT_NE(screen->buy, nullptr);
    }
    size_t buttonSounds() const { return sound->requestsOf("playEffect").size(); }

    ProbeScreen* screen = nullptr;
    qv::SilentAudio* sound = nullptr;
    std::vector<int> reachedBehind;
};

TEST_F(ScreenBase, MissingWidgetIsNullAndLoggedOnce) {
    EXPECT_EQ(screen->findWidget("Button_Nowhere"), nullptr);
    EXPECT_EQ(screen->findButton("Button_Nowhere"), nullptr);
    EXPECT_EQ(screen->findButton("Label_Title"), nullptr) << "a text is not a button";
    // Both failed look-ups ask for the same name, and one log line covers them. The next check
    // shows that the line also names the layout file.
    EXPECT_EQ(framesLogging("has no widget \"Button_Nowhere\"").size(), 1u);
    EXPECT_EQ(framesLogging("publish/PromptLayerScene.json has no widget").size(), 1u);
    EXPECT_EQ(screen->getFocusName(), "");
}

TEST_F(ScreenBase, TouchPlaysTheSoundOnBeginAndActsOnEnd) {
    const qv::Vec2 p = screen->buy->getWorldPosition();
    touch(p.x, p.y);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{7});
    EXPECT_EQ(buttonSounds(), 1u);
}

TEST_F(ScreenBase, OkOnTheFocusedWidgetIsItsTouchEndWithoutTheSound) {
    screen->requestFocusView(screen->ok);
    EXPECT_EQ(screen->getFocusName(), "Button_OK");
    press(kc::ENTER);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{6});
    // The touch test counts one sound for the same act; OK goes straight to the touch end, past
    // the begin that plays it.
    EXPECT_EQ(buttonSounds(), 0u);
    EXPECT_TRUE(reachedBehind.empty());

    // Touch off: OK is used up but does nothing, as a touch could not reach the button either.
    screen->ok->setTouchEnabled(false);
    press(kc::DPAD_CENTER);
    frame();
    EXPECT_EQ(screen->clicked, std::vector<int>{6});
    EXPECT_TRUE(reachedBehind.empty());
}

TEST_F(ScreenBase, FocusMarkFollowsTheWidget) {
    auto* mark = qv::ui::Widget::create();
    screen->addChild(mark);
    // The size is a margin added to the widget's own: a button of 100 by 40 would get a mark of
    // 115 by 55.
    screen->setFocusMark(mark, qv::Size(15, 15));
    EXPECT_FALSE(mark->isVisible()) << "nothing focused yet";
    screen->requestFocusView(screen->buy);
    EXPECT_TRUE(mark->isVisible());
    // The mark is a child of the screen, so its position is converted to world space before it is
    // compared with the button's.
    EXPECT_EQ(screen->convertToWorldSpace(mark->getPosition()), screen->buy->getWorldPosition());
    const qv::Size s = screen->buy->getContentSize();
    EXPECT_EQ(mark->getContentSize(), qv::Size(s.width + 15, s.height + 15));
    EXPECT_EQ(mark->getLocalZOrder(), screen->buy->getLocalZOrder() + 1);
    screen->requestFocusView(nullptr);
    EXPECT_FALSE(mark->isVisible());
}

// Which keys the screen looks at and which go on to the hub behind it.
struct KeyRouteCase {
    const char* name;
    bool hideLayer;
    bool hidePanel;
    bool focused;
    int key;
    // Not the opposite of hubSees: in EdgeHandsOver the screen gets the key and the hub gets it as
    // well.
    bool screenSees;
    bool hubSees;
};

class ScreenKeyRoute : public ScreenBase, public ::testing::WithParamInterface<KeyRouteCase> {};

TEST_P(ScreenKeyRoute, Route) {
    const KeyRouteCase& c = GetParam();
    // The focus is set before the hiding, so in the hidden cases the screen had a focused widget
    // and it is the hiding that keeps the key away.
    if (c.focused) screen->requestFocusView(screen->ok);
    if (c.hideLayer) screen->setVisible(false);
    if (c.hidePanel) screen->getRootPanel()->setVisible(false);
    press(c.key);
    frame();
    EXPECT_EQ(!screen->keys.empty(), c.screenSees);
    EXPECT_EQ(!reachedBehind.empty(), c.hubSees);
    EXPECT_TRUE(screen->clicked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScreenKeyRoute,
    ::testing::Values(KeyRouteCase{"FocusedTakesAKey", false, false, true, kc::LEFT_ARROW, true, false},
                      KeyRouteCase{"HiddenLayerIgnoresKeys", true, false, true, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"HiddenPanelIgnoresKeys", false, true, true, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"HiddenIgnoresOk", true, false, true, kc::ENTER, false, true},
                      KeyRouteCase{"NoFocusGoesToTheHub", false, false, false, kc::LEFT_ARROW, false, true},
                      KeyRouteCase{"BackAlwaysGoesToTheHub", false, false, true, kc::BACK, false, true},
                      KeyRouteCase{"EdgeHandsOver", false, false, true, kc::DPAD_UP, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Up reaches the screen, is recorded, clears the focus and goes on to the hub; Left then skips the
// screen. So keys ends with 1 entry and reachedBehind with 2.
TEST_F(ScreenBase, HandOverClearsTheFocus) {
    screen->requestFocusView(screen->ok);
    press(kc::UP_ARROW);
    frame();
    EXPECT_EQ(screen->getFocused(), nullptr);
    press(kc::LEFT_ARROW);  // nothing focused now: straight to the hub
    frame();
    EXPECT_EQ(screen->keys.size(), 1u);
    EXPECT_EQ(reachedBehind.size(), 2u);
}

}  // namespace
